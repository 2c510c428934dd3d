// Encoding the upload on a thread of its own.
#include "publish/dialog/SaveThread.h"

#include "formats/manager/FileFormatManager.h"
#include "formats/options/FileSaveOptionsJpeg.h"
#include "formats/options/FileSaveOptionsPNG.h"
#include "pixels/core/QueuedPost.h"

namespace Qorva {
namespace Publish {

using Document::FileFormat::FileFormatManager;

SaveThread::SaveThread(QIODevice* device, const QString& format, const DataStorage::PixelPlane& plane,
                       const MetaDataPtr& metadata)
    : m_device(device), m_format(format), m_plane(plane), m_metadata(metadata),
      m_manager(new FileFormatManager(nullptr))
{
    progress.displayOffset = 0;
    progress.displayRange = 10000;
    m_manager->SetSilentMode(true);
}

SaveThread::~SaveThread()
{
    wait();
    // The encoder's last act, read after the join: the manager it used is
    // then this thread's to delete.
    m_ended.load(std::memory_order_acquire);
    delete m_manager;
}

void SaveThread::run()
{
    encode();
    m_ended.store(true, std::memory_order_release);
    QueuedPost::threadEnds();
}

void SaveThread::encode()
{
    using namespace Document::FileFormat;
    // Made here, off the application's thread, the options take the batch's
    // mode: they read the user's other choices but never write any back.
    FileFormatManager::OptionsPtr options =
        m_manager->GetNativeSaveOptions(m_device, m_format, m_plane, m_metadata);
    if (!options) return;
    if (auto* jpeg = dynamic_cast<FileSaveOptionsJpeg*>(options.get())) jpeg->quality = ForcedJpegQuality;
    if (auto* png = dynamic_cast<FileSaveOptionsPNG*>(options.get())) png->compression = ForcedPngCompression;
    m_succeeded = m_manager->Save(options, &progress);
}

} // namespace Publish
} // namespace Qorva
