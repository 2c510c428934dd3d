// The Canon CRW format's entry in the registry's camera raw group: the probe
// of CIFF files and of headerless sensor dumps, the summary and previews for
// the file dialog, the metadata-only load and the development of the raw
// data into a 16-bit sRGB plane. Read only.
#pragma once

#include "formats/rawfronts/CrwFileStruct.h"
#include "formats/rawfronts/RawLightFront.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Stateless apart from the base's last error; every slot makes its own CRW
// structure on the caller's device and drops it before returning. Nothing
// of it writes to the log.
class FileFormatCRW : public RawLightFront<CrwFileStruct>
{
public:
    const char* Extension() const override { return "crw"; }
    const char* SupportedExtensions() const override { return "Canon raw format(*.crw)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    eFileType FileFormatType() const override { return FileTypeCRW; }

    bool LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* image, ProgressData* progress) const override;

protected:
    void WriteMetaInfoNodes(CrwFileStruct& file, PContainerNode root) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
