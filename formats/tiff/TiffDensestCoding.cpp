// The densest form of each compression the TIFF reader decodes.
#include "formats/tiff/TiffDensestCoding.h"

#include "formats/core/DeclaredSize.h"

#include <tiffio.h>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// What a stream may add from its end codes and tables.
constexpr uint64_t kStreamSlack = 4096;

} // namespace

DecodedBound DensestCoding(quint16 compression, quint16 bits, quint16 samples, uint64_t rowBytes)
{
    const uint64_t sampleBits = std::max<uint64_t>(bits, 1);
    // Codings that bound pixels rather than bytes: each pixel decodes to
    // all of its samples.
    const uint64_t pixelSamples = std::max<uint64_t>(samples, 1);
    switch (compression) {
    case COMPRESSION_NONE:
        return {1, 0};
    case COMPRESSION_PACKBITS:
        return {64, kStreamSlack}; // 2 bytes repeat one byte 128 times
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        return {DeflateMostRatio, kStreamSlack};
    case COMPRESSION_PIXARLOG:
        // Deflate of 16-bit values, each given as up to 32 bits.
        return {2 * DeflateMostRatio, kStreamSlack};
    case COMPRESSION_LZW:
        return {2731, kStreamSlack}; // a 12-bit code stands for at most 4096 bytes
    case COMPRESSION_JPEG:
        // At least one bit codes each 8 x 8 block of each component, and the
        // library takes the first component at full size (the others at most
        // as large): one byte stands for at most 512 pixels.
        return {64 * sampleBits * pixelSamples, kStreamSlack};
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
        // A two-dimensional code repeats the row above in one bit.
        return {8 * std::max<uint64_t>(rowBytes, 1), kStreamSlack};
    case COMPRESSION_NEXT:
        // Every row takes at least its code byte; a run byte stands for at
        // most 63 two-bit pixels.
        return {std::max<uint64_t>(rowBytes, 16 * pixelSamples), kStreamSlack};
    case COMPRESSION_THUNDERSCAN:
        return {32 * pixelSamples, kStreamSlack}; // a run byte repeats at most 63 four-bit pixels
    case COMPRESSION_SGILOG:
    case COMPRESSION_SGILOG24:
        // Runs of at most 129 bytes for 2 in each of up to four byte planes,
        // a pixel given as up to 32 bits a sample.
        return {64 * pixelSamples, kStreamSlack};
    case COMPRESSION_LZMA:
        // A repeated match of 273 bytes costs about 0.3 bits at the range
        // coder's surest odds: about 7,000 bytes a byte (6,850 measured on
        // zeros).
        return {8192, kStreamSlack};
    case COMPRESSION_ZSTD:
        return {32768, kStreamSlack}; // a run block: 4 bytes for 128 KiB
    case COMPRESSION_JBIG:
    case COMPRESSION_WEBP:
    case COMPRESSION_LERC:
        return {NoByteBound, 0};
    default:
        // A compression the library does not decode fails when it is read.
        return {1, kStreamSlack};
    }
}

uint64_t MostChunkBytes(uint64_t offset, uint64_t count, uint64_t fileSize, uint64_t chunkBytes,
                        const DecodedBound& bound)
{
    // A chunk a sparse file leaves out (offset and count 0) decodes to its
    // zeros; anything else stored nowhere decodes to nothing, end codes
    // included.
    if (offset == 0 && count == 0) return chunkBytes;
    if (offset >= fileSize || count == 0) return 0;
    const uint64_t stored = std::min(count, fileSize - offset);
    return std::min(chunkBytes, MostDecodedBytes(stored, bound.ratio, bound.slack));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
