// The large-document entry of the format registry: the PSD format under
// its own name, extension and side limit, saving files of version 2.
#pragma once

#include "formats/psd/FileFormatPSD.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Reads exactly as the PSD format does; only what a save writes differs.
class FileFormatPSB : public FileFormatPSD
{
public:
    FileFormatPSB();
    ~FileFormatPSB() override;

    const char* Extension() const override { return "psb"; }
    const char* SupportedExtensions() const override { return "Large Document Photoshop Format (*.psb)"; }
    uint32_t MaxImageDimension() const override { return 300000; }
    eFileType FileFormatType() const override { return FileTypePSB; }

protected:
    quint16 Version() const override { return 2; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
