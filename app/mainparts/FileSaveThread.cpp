#include "app/mainparts/FileSaveThread.h"

#include "formats/manager/FileFormatManager.h"
#include "pixels/core/QueuedPost.h"

FileSaveThread::FileSaveThread(QObject* parent) : QThread(parent) {}

FileSaveThread::~FileSaveThread() = default;

void FileSaveThread::run()
{
    // The manager writes a temporary file and renames it over the target only
    // once it is complete; a failure or a cancel leaves the target as it was.
    result = manager->Save(options, progress);
    m_runsEnded.fetch_add(1, std::memory_order_release);
    Qorva::QueuedPost::threadEnds();
}
