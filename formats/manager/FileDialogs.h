// The seam between the format manager and the application's open and save
// dialogs: the dialogs are widgets above the engine, so the manager reaches
// them through this interface, which the dialog library installs at start-up
// and tests script.
#pragma once

#include "formats/core/FileFormatBase.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace Qorva {
namespace Document {
class snapshots_t;

namespace FileFormat {

class FileFormatManager;

// What a save dialog is made from: the proposed format (possibly none), the
// folder and file name to start with, and the data to save, either the
// snapshots with the plane or the plane with its metadata.
struct SaveDialogRequest
{
    QWidget* parent = nullptr;
    const FileFormatManager* manager = nullptr;
    const FileFormatBase* proposed = nullptr;
    QString folder;
    QString fileName;
    const snapshots_t* snapshots = nullptr;
    const DataStorage::PixelPlane* plane = nullptr;
    FileFormatBase::MetaDataPtr metadata;
};

// Implemented by the dialog library; each call runs one modal dialog.
class FileDialogs
{
public:
    virtual ~FileDialogs();

    // The load dialog: whether the user accepted, and the files chosen.
    virtual bool ExecLoadDialog(QWidget* parent, const FileFormatManager& manager, const QString& path,
                                bool multiple, QStringList& selected) = 0;
    // The save dialog: whether the user accepted, and the options it made.
    virtual bool ExecSaveDialog(const SaveDialogRequest& request, FileFormatBase::OptionsPtr& options) = 0;

    // The dialogs of this process (not owned), or null before any is
    // installed; a manager without dialogs answers as if the user cancelled.
    static FileDialogs* Installed();
    static void Install(FileDialogs* dialogs);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
