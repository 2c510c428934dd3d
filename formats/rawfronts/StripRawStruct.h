// The part the KDC, RW2 and SRW structures share: a TIFF-based camera raw
// file whose sensor lines stand in strips at a list of offsets, read once in
// file order through the structure's codec.
#pragma once

#include "formats/raw/CameraSensor.h"
#include "formats/tags/TagsFileStruct.h"

#include <cstdint>
#include <vector>

class QIODevice;

namespace Qorva {
namespace DataStorage {
class PixelPlane;
class ProgressData;
} // namespace DataStorage

namespace Document {
namespace FileFormat {

// Owns the visible size, the resolution and the strip walk of a strip-based
// raw structure; the device belongs to the caller. The fields' first values
// are the derived format's own defaults, given to the constructor.
class StripRawStruct : public TagsFileStruct, public CameraSensor
{
public:
    // One sensor line of count samples through the codec, after seeking to
    // the next strip when the current one is used up.
    bool ReadScanline(unsigned short* line, unsigned int count);

    uint32_t visibleWidth;
    uint32_t visibleHeight;
    double xResolution = 72.0;
    double yResolution = 72.0;
    int32_t resolutionUnit;
    int32_t stripIndex = 0;
    int32_t rowsPerStrip = 0;
    int32_t rowsReadInStrip = 0;
    std::vector<uint32_t> stripOffsets;

protected:
    StripRawStruct(QIODevice* device, uint32_t defaultWidth, uint32_t defaultHeight, int32_t defaultUnit);
    ~StripRawStruct() override;

    // The visible area of one stored line per image row into a new mosaic
    // plane, with the black-level estimate; stops at the first failed line.
    void ReadMosaicLines(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
