#include "app/mainparts/FileLoadThread.h"

#include "formats/manager/FileFormatManager.h"
#include "pixels/core/QueuedPost.h"

FileLoadThread::FileLoadThread(QObject* parent) : QThread(parent) {}

FileLoadThread::~FileLoadThread() = default;

void FileLoadThread::run()
{
    // The manager catches every failure of the format code and answers false,
    // so nothing can leave run by an exception.
    result = manager->LoadData(path, snapshots, progress);
    m_runsEnded.fetch_add(1, std::memory_order_release);
    Qorva::QueuedPost::threadEnds();
}
