// The Canon CR2 format's entry in the registry's camera raw group: the probe,
// the summary and previews for the file dialog, the metadata-only load and
// the development of the raw data into a 16-bit sRGB plane.
#pragma once

#include "formats/rawfronts/Cr2FileStruct.h"
#include "formats/rawfronts/RawLightFront.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Stateless apart from the base's last error; every slot makes its own CR2
// structure on the caller's device and drops it before returning.
class FileFormatCr2 : public RawLightFront<Cr2FileStruct>
{
public:
    const char* Extension() const override { return "cr2"; }
    const char* SupportedExtensions() const override { return "Canon raw format(*.cr2)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return CapMetadata; }
    eFileType FileFormatType() const override { return FileTypeCR2; }

    bool LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* image, ProgressData* progress) const override;

protected:
    void WriteMetaInfoNodes(Cr2FileStruct& file, PContainerNode root) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
