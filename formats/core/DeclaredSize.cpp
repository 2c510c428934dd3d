/*
 * Bounds sizes read from a file in unsigned 64-bit arithmetic, ordered so that the checks
 * themselves do not wrap.
 */
#include "formats/core/DeclaredSize.h"

#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

bool DeclaredSizeAllowed(uint64_t width, uint64_t height, uint64_t maxDimension)
{
    if (width == 0 || height == 0) return false;
    if (width > maxDimension || height > maxDimension) return false;
    // Planes count their sides in ints.
    const uint64_t side = uint64_t(std::numeric_limits<int32_t>::max());
    if (width > side || height > side) return false;
    // Dividing avoids an overflowing product, and height is nonzero by now: 65536 x 32768 is
    // exactly 2^31 samples and passes.
    return width <= MaxSamplesPerChannel / height;
}

bool PictureSidesAllowed(uint64_t width, uint64_t height)
{
    return width <= MaxPictureSide && height <= MaxPictureSide;
}

uint64_t MostDecodedBytes(uint64_t stored, uint64_t ratio, uint64_t slack)
{
    const uint64_t most = std::numeric_limits<uint64_t>::max();
    // A ratio of 0 must not reach the division; it leaves just the slack.
    if (ratio != 0 && stored > (most - slack) / ratio) return most;
    return stored * ratio + slack;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
