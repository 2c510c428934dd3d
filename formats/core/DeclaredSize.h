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
