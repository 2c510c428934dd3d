#include "app/mainparts/FileLoadThread.h"

#include "formats/manager/FileFormatManager.h"

FileLoadThread::FileLoadThread(QObject* parent) : FileWorkThread(parent) {}

FileLoadThread::~FileLoadThread() = default;

bool FileLoadThread::work()
{
    // The manager catches every failure of the format code and answers false,
    // so nothing can leave run by an exception.
    return manager->LoadData(path, snapshots, progress);
}
