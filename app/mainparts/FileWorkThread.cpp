/*
 * Runs the job, then publishes its result with a release increment that takeOverFinishedRun
 * acquires.
 */
#include "app/mainparts/FileWorkThread.h"

#include "pixels/core/QueuedPost.h"

FileWorkThread::FileWorkThread(QObject* parent) : QThread(parent) {}

void FileWorkThread::run()
{
    result = work();
    m_runsEnded.fetch_add(1, std::memory_order_release);
    Qorva::QueuedPost::threadEnds();
}
