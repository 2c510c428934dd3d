// The DNG format's entry in the registry's camera raw group: the probe, the
// summary and previews for the file dialog, the metadata-only load and the
// full development of the raw data into a 16-bit sRGB plane.
#pragma once

#include "formats/dng/DngFileStruct.h"
#include "formats/rawfronts/RawLightFront.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Stateless apart from the base's last error; every slot makes its own DNG
// structure on the caller's device and drops it before returning.
class FileFormatDng : public RawLightFront<DngFileStruct>
{
public:
    const char* Extension() const override { return "dng"; }
    const char* SupportedExtensions() const override { return "Adobe Digital Negative(*.dng)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return CapMetadata; }
    eFileType FileFormatType() const override { return FileTypeDNG; }

    bool LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* image, ProgressData* progress) const override;

protected:
    void WriteMetaInfoNodes(DngFileStruct& file, PContainerNode root) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
