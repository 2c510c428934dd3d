// The strip walk and the plain mosaic read of the strip-based raw structures.
#include "formats/rawfronts/StripRawStruct.h"

#include "color/planes/PixelPlane.h"
#include "formats/core/ProgressHelper.h"
#include "formats/rawfronts/MosaicRows.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

StripRawStruct::StripRawStruct(QIODevice* device, uint32_t defaultWidth, uint32_t defaultHeight,
                               int32_t defaultUnit, quint16 byteOrder)
    : TagsRawStruct(device, byteOrder, defaultWidth, defaultHeight, defaultUnit)
{
}

StripRawStruct::~StripRawStruct() = default;

// The walk only moves forward: stripIndex names the next strip to open, so with rowsPerStrip 2 the
// third line seeks to the second offset. The first call seeks only if rowsReadInStrip already
// equals rowsPerStrip.
bool StripRawStruct::ReadScanline(unsigned short* line, unsigned int count)
{
    if (rowsReadInStrip == rowsPerStrip) {
        // No strip left, or none was read: fail rather than read from
        // wherever the stream happens to stand.
        if (stripIndex < 0 || std::size_t(stripIndex) >= stripOffsets.size()) return NoteRawRead(false);
        rowsReadInStrip = 0;
        // Taken before the seek below advances stripIndex, so the first strip does not trigger
        // LaterStripStarted.
        const bool laterStrip = stripIndex > 0;
        if (!Seek(stripOffsets[std::size_t(stripIndex++)])) return NoteRawRead(false);
        if (laterStrip) LaterStripStarted();
    }
    const qint32 read = ReadDecoded(line, count);
    // Counted even when the decode came up short, so the strip position still advances.
    ++rowsReadInStrip;
    return NoteRawRead(read == qint32(count));
}

void StripRawStruct::ReadMosaicLines(PixelPlane& plane, ProgressData* progress)
{
    const int width = int(visibleWidth);
    const int height = int(visibleHeight);
    MosaicRows rows(plane, *this, width, height, /*withAlpha=*/true);
    ProgressHelper helper(progress, height);
    std::vector<unsigned short> line(static_cast<std::size_t>(sensorWidth));

    // Rows above the crop must be decoded too, since lines can only be reached in order. A failure
    // here also skips the black-level estimate, while one in the loop below does not.
    for (int i = 0; i < cropTop; ++i)
        if (!ReadScanline(line.data(), unsigned(sensorWidth))) return;

    for (int y = 0; y < height; ++y) {
        if (!ReadScanline(line.data(), unsigned(sensorWidth))) break;
        // The pattern repeats every eight rows of two codes, counted from the visible corner: y =
        // 9 uses bytes 2 and 3.
        const char* codes = cfaPattern.constData() + (y & 7) * 2;
        for (int x = 0; x < width; ++x)
            rows.Put(x, codes[x & 1], line[std::size_t(cropLeft + x)]);
        rows.Write(y);
        helper.NextStep();
    }
    EstimateBlackLevels(*this, visibleWidth, visibleHeight);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
