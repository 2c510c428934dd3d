// The check every reader makes of an image size read from a file before it
// makes a plane of that size: a damaged or hostile header must be refused
// with the format's message, never turned into an allocation.
#pragma once

#include <cstdint>

namespace Qorva {
namespace Document {
namespace FileFormat {

// The most samples one channel of a read image may hold.
constexpr uint64_t MaxSamplesPerChannel = uint64_t(1) << 31;

// Whether an image of width x height may be read: both sides at least 1 and
// at most maxDimension, and at most MaxSamplesPerChannel samples a channel.
bool DeclaredSizeAllowed(uint64_t width, uint64_t height, uint64_t maxDimension);

// The longest side of a picture a reader opens. A channel is cut into tiles
// of 64 x 64, so a picture of one row or one column takes 64 times the tiles
// of a square of its area, in every channel and pyramid level of the window:
// bounding the side bounds that excess to 131,072 tiles a channel (a
// megabyte of table). It is eight times the side past which other editors
// open nothing, and admits what cameras, scanners and stitching programs
// make. A reader refuses a longer side with "The picture is too large to
// open!", once the file has passed its checks for damage.
constexpr uint64_t MaxPictureSide = uint64_t(1) << 22;

bool PictureSidesAllowed(uint64_t width, uint64_t height);

// The most bytes that `stored` bytes of coded data can decode to when the
// code turns one byte into at most `ratio` bytes, plus `slack` bytes that a
// stream may produce from its end codes; saturates instead of wrapping.
uint64_t MostDecodedBytes(uint64_t stored, uint64_t ratio, uint64_t slack = 0);

// Deflate never produces more than 1032 bytes from one byte of input (a
// run of 258 bytes coded in two bits), so a zlib stream of n bytes holds at
// most this many bytes of image data.
constexpr uint64_t DeflateMostRatio = 1032;

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
