// The part the KDC, RW2, SRW and RAF structures share: a TIFF-based camera
// raw file whose sensor lines stand in strips (RAF: frames) at a list of
// offsets, read once in file order through the structure's codec.
#pragma once

#include "formats/rawfronts/TagsRawStruct.h"

#include <cstdint>
#include <vector>

namespace Qorva {
namespace DataStorage {
class PixelPlane;
class ProgressData;
} // namespace DataStorage

namespace Document {
namespace FileFormat {

// Owns the strip walk of a strip-based raw structure; the device belongs to
// the caller.
class StripRawStruct : public TagsRawStruct
{
public:
    // One sensor line of count samples through the codec, after seeking to
    // the next strip when the current one is used up.
    bool ReadScanline(unsigned short* line, unsigned int count);

    int32_t stripIndex = 0;
    int32_t rowsPerStrip = 0;
    int32_t rowsReadInStrip = 0;
    std::vector<uint32_t> stripOffsets;

protected:
    StripRawStruct(QIODevice* device, uint32_t defaultWidth, uint32_t defaultHeight, int32_t defaultUnit,
                   quint16 byteOrder = 0x4949);
    ~StripRawStruct() override;

    // Called once the walk stands at a strip after the first; a structure
    // whose codec carries bits from one strip into the next starts it afresh.
    virtual void LaterStripStarted() {}

    // The visible area of one stored line per image row into a new mosaic
    // plane, with the black-level estimate; stops at the first failed line.
    void ReadMosaicLines(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
