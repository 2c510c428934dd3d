// What one save is made of: the format that writes, the data (a plane and its
// metadata), where it goes (a path or an open device), and which features the
// data holds, which of them the save keeps and which it loses.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/core/shared_ptr.h"
#include "document/metadata/MetaData.h"
#include "formats/core/FileFormatTypes.h"
#include "pixels/base/RefCounted.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;

namespace Qorva {
namespace Document {

namespace FileFormat {

class FileFormatBase;

// Shared through SmartPtr between the save dialog, the save thread, the batch
// and the encoder; the count is atomic, the fields are not locked: one thread
// works on the options at a time. The options panel is a widget, but this
// engine class holds it as a guarded QObject so it never links the widgets;
// a panel without a parent is deleted with the options, one that the save
// dialog has adopted belongs to the dialog.
class FileSaveOptionsBase : public RefCounted<MultiThreadedLocks>
{
public:
    // The bits of the used options, one per feature the save can keep.
    enum eUsedOption : uint32_t
    {
        UsedAlpha = 0x2,
        UsedProfile = 0x4,
        UsedExif = 0x8,
        UsedSnapshots = 0x10,
        UsedLayers = 0x20,
        UsedQorvaSpecific = 0x40,
    };

    FileSaveOptionsBase(const FileFormatBase* format, BaseCapsFlags features, LostFeaturesFlags lost);
    ~FileSaveOptionsBase() override;

    // Sets each lost bit of the five feature pairs from the features and the
    // used options; snapshots, colour space and bit depth are left alone.
    virtual void OptionsToLostFeatures();

    void SetUsedAlpha(bool use) { setUsed(UsedAlpha, use); }
    void SetUsedProfile(bool use) { setUsed(UsedProfile, use); }
    void SetUsedExif(bool use) { setUsed(UsedExif, use); }
    void SetUsedSnapshots(bool use) { setUsed(UsedSnapshots, use); }
    void SetUsedLayers(bool use) { setUsed(UsedLayers, use); }
    void SetUsedQorvaSpecific(bool use) { setUsed(UsedQorvaSpecific, use); }

    BaseCapsFlags Features() const { return m_features; }
    void SetFeatures(BaseCapsFlags features) { m_features = features; }
    uint32_t UsedOptions() const { return m_usedOptions; }
    void SetUsedOptions(uint32_t used) { m_usedOptions = used; }
    LostFeaturesFlags LostFeatures() const { return m_lostFeatures; }
    void SetLostFeatures(LostFeaturesFlags lost) { m_lostFeatures = lost; }

    const DataStorage::PixelPlane& Plane() const { return m_plane; }
    DataStorage::PixelPlane& Plane() { return m_plane; }
    void SetPlane(const DataStorage::PixelPlane& plane) { m_plane = plane; }
    const shared_ptr<MetaData>& Metadata() const { return m_metadata; }
    void SetMetadata(const shared_ptr<MetaData>& metadata) { m_metadata = metadata; }

    // The options panel (a QWidget); null once the widget is gone.
    QObject* Panel() const { return m_panel.data(); }
    void SetPanel(QObject* panel) { m_panel = panel; }

    const FileFormatBase* Format() const { return m_format; }
    const QString& TargetPath() const { return m_targetPath; }
    void SetTargetPath(const QString& path) { m_targetPath = path; }
    // When set, the format writes to this device (not owned).
    QIODevice* TargetDevice() const { return m_targetDevice; }
    void SetTargetDevice(QIODevice* device) { m_targetDevice = device; }

private:
    void setUsed(uint32_t bit, bool use)
    {
        m_usedOptions = use ? (m_usedOptions | bit) : (m_usedOptions & ~bit);
    }

    BaseCapsFlags m_features;
    uint32_t m_usedOptions = 0;
    LostFeaturesFlags m_lostFeatures;
    DataStorage::PixelPlane m_plane;
    shared_ptr<MetaData> m_metadata;
    QPointer<QObject> m_panel;
    const FileFormatBase* m_format;
    QString m_targetPath;
    QIODevice* m_targetDevice = nullptr;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
