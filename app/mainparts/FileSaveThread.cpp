#include "app/mainparts/FileSaveThread.h"

#include "formats/manager/FileFormatManager.h"

FileSaveThread::FileSaveThread(QObject* parent) : FileWorkThread(parent) {}

FileSaveThread::~FileSaveThread() = default;

bool FileSaveThread::work()
{
    // The manager writes a temporary file and renames it over the target only
    // once it is complete; a failure or a cancel leaves the target as it was.
    return manager->Save(options, progress);
}
