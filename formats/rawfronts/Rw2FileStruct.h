// The reader-side structure of a Panasonic RW2 (or RAW) camera raw file: a
// TIFF-like file whose IFD0 uses Panasonic's own small tag ids for the sensor
// geometry, levels, compression and raw data offset, and may carry a JPEG
// preview ("JpgFromRaw").
#pragma once

#include "formats/core/FileFormatTypes.h"
#include "formats/rawfronts/StripRawStruct.h"
#include "pixels/base/Geometry.h"

#include <cstdint>
#include <list>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Made for one operation of the RW2 format on one open device, which it does
// not own; one metadata pass, then the raw lines read once in file order
// (the thumbnail's raw path rewinds the strip walk itself).
class Rw2FileStruct : public StripRawStruct
{
public:
    // Throws FileFormatError "Can not create Rw2FileStruct!" for a null
    // device or a byte-order word other than "II" or "MM".
    explicit Rw2FileStruct(QIODevice* device);
    ~Rw2FileStruct() override;

    // The tag tree into node, then the sensor and strip fields. False when
    // the tag engine fails or the file has no IFD0; throws "Damaged file!"
    // for sizes no plane should be made of.
    bool ReadMetaData(PContainerNode node) override;
    // Panasonic's IFD0 ids; every other id gets the standard name.
    void SetDescription(PDataNode node) override;
    // Size and sample facts after a metadata pass of its own, no pixels.
    bool GetImageInfo(ImageInfoStruct& info);

    // Raw data and previews, after ReadMetaData.
    void SetCodec();
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Half size, each 2 x 2 cell one RGB pixel: the thumbnail's raw path.
    void ReadScaledImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    std::list<SizeT<int>> GetSizesOfImages(PContainerNode node);
    bool LoadThumbnail(PContainerNode node, DataStorage::PixelPlane& plane, unsigned int maxSize,
                       DataStorage::ProgressData* progress);

    // The colour matrices of modelId, or fallback A.
    void SetMatrix();

    int32_t codecKey = 34316;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
