// The Fujifilm RAF front on the shared raw pipeline: the header is read
// before the metadata, and the reader and demosaic follow the sensor layout.
#pragma once

#include "formats/rawfronts/RafFileStruct.h"
#include "formats/rawfronts/RawPipelineFront.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileFormatRaf : public RawPipelineFront<RafFileStruct>
{
public:
    const char* Extension() const override { return "raf"; }
    const char* SupportedExtensions() const override { return "Fujifilm raw format(*.raf)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return CapMetadata; }
    eFileType FileFormatType() const override { return FileTypeRAF; }

protected:
    const char* FormatWord() const override { return "RAF"; }
    const char* LoadLogName() const override { return "FileFormatRaf::LoadPlane"; }
    bool ReadHeader(RafFileStruct& file) const override { return file.ReadHeader(); }
    void ReadRaw(RafFileStruct& file, PixelPlane& plane, ProgressData* progress) const override;
    void Demosaic(RafFileStruct& file, PixelPlane& plane, RawProgress& progress) const override;
    void ReportedSize(RafFileStruct& file, int& width, int& height) const override
    {
        file.ReportedSize(width, height);
    }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
