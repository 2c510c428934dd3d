// The publish dialog's encoding thread: writes the image as JPEG or PNG into
// an in-memory device while the user signs in.
#pragma once

#include "color/planes/PixelPlane.h"
#include "formats/core/FileFormatBase.h"
#include "pixels/core/ProgressData.h"

#include <QThread>

#include <atomic>

namespace Qorva {
namespace Document {
namespace FileFormat {
class FileFormatManager;
}
} // namespace Document

namespace Publish {

// Owns its format manager. The save options are made on the encoding
// thread, where they neither write back to the user's settings nor are read
// back from them after the forced quality or compression is set: a crash while
// publishing cannot lose the user's choices. `progress` is the only state
// shared with the GUI thread, under its own mutex.
class SaveThread : public QThread
{
public:
    using MetaDataPtr = Document::FileFormat::FileFormatBase::MetaDataPtr;

    // The JPEG quality and PNG compression every upload is encoded with.
    static constexpr int ForcedJpegQuality = 90;
    static constexpr int ForcedPngCompression = 6;

    SaveThread(QIODevice* device, const QString& format, const DataStorage::PixelPlane& plane,
               const MetaDataPtr& metadata);
    ~SaveThread() override;

    DataStorage::ProgressData progress;

    // After the thread has ended: whether the whole file was written.
    bool succeeded() const { return m_succeeded.load(); }

protected:
    void run() override;

private:
    void encode();

    QIODevice* m_device;
    QString m_format;
    DataStorage::PixelPlane m_plane;
    MetaDataPtr m_metadata;
    Document::FileFormat::FileFormatManager* m_manager;
    std::atomic<bool> m_succeeded{false};
    std::atomic<bool> m_ended{false};
};

} // namespace Publish
} // namespace Qorva
