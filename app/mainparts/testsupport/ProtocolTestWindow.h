// A window set up by the main window's form that opens and saves documents
// on the load and save threads exactly as the main window does, over the
// test-only formats of Qt's image reader, with a gate that holds a load at
// a known point. For the end-to-end tests; never linked by the application.
#pragma once

#include "app/mainparts/Ui_PluginUIClass.h"

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "formats/testsupport/QtImageFormat.h"

#include <QStringList>

#include <atomic>

class FileLoadThread;
class FileSaveThread;
class QProgressBar;
class progressObject;

namespace Qorva {
namespace Document {
namespace FileFormat {
class FileFormatManager;
}
} // namespace Document
} // namespace Qorva

namespace MainPartsTest {

// Kept by the test, so that it outlives the window and its formats.
struct Gate
{
    std::atomic<bool> open{true};
    std::atomic<bool> waiting{false};
    std::atomic<bool> sawStop{false};
};

// Qt's JPEG reader behind the gate: a load waits there, counting progress
// steps so that a cancel reaches it, until the gate opens.
class GatedJpegFormat : public Qorva::Document::FileFormat::testsupport::QtImageFormat
{
public:
    explicit GatedJpegFormat(Gate& gate);

    bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* thumbnail, ProgressData* progress) const override;

private:
    Gate& m_gate;
};

// The main window's protocol: one flag per thread, a load and a save never at
// once (they share the manager), the controls disabled over the same span,
// the progress object reset before each start, results read only in the
// queued finish handlers, and on destruction the load, then the save,
// stopped and waited for. Messages the window would show are collected.
class ProtocolTestWindow : public Qorva::GUI::QorvaMainWindow, public Ui::PluginUIClass
{
public:
    explicit ProtocolTestWindow(Gate& gate);
    ~ProtocolTestWindow() override;

    // False when refused: a load or a save is under way.
    bool loadImage(const QString& path);
    // Saves the loaded document's layer; false when refused or without one.
    bool saveImage(const QString& path);
    // The plane of the loaded document's one raster layer.
    const Qorva::DataStorage::PixelPlane& plane() const;

    progressObject* progress;
    QProgressBar* progressBar;
    FileLoadThread* loadThread;
    FileSaveThread* saveThread;
    Qorva::Document::FileFormat::FileFormatManager* manager;
    bool loading = false;
    bool saving = false;
    Qorva::Document::shared_ptr<Qorva::Document::DocumentData> document;
    QStringList messages;
    QString savedPath;

private:
    void startWork();
    void endWork();
    void loadFinishEvent();
    void saveFinishEvent();
};

} // namespace MainPartsTest
