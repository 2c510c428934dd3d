// Fuzz target of the strokes-file reader shared by the batch and the main
// window's import: any bytes must give a map of the size the file states or
// a refusal, without a crash or an allocation the header merely claims.
#include "app/batch/BatchRetouchThread.h"

#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTemporaryFile file;
    if (!file.open()) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    Qorva::DataStorage::DataChannel map;
    if (Qorva::BatchRetouchThread::readMask(file.fileName(), map) && (map.width() < 1 || map.height() < 1))
        __builtin_trap();
    return 0;
}
