// A save through a format into memory, for the tests that read back what a
// writer wrote.
#pragma once

#include "formats/core/FileFormatBase.h"
#include "formats/core/FileSaveOptionsBase.h"

#include <QBuffer>
#include <QByteArray>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Saves the options through the format into bytes, as into a file; answers
// the format's verdict, its error left in LastError().
inline bool SaveToBytes(const FileFormatBase& format, FileSaveOptionsBase* options, QByteArray& bytes)
{
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    options->SetTargetDevice(&device);
    const bool saved = format.Save(FileFormatBase::OptionsPtr(options), nullptr);
    // The buffer goes with this call; the options outlive it.
    options->SetTargetDevice(nullptr);
    return saved;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
