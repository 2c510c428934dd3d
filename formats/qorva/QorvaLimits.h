// What the readers of the layered document file accept before they allocate:
// sizes are checked against what the window holding them can carry.
#pragma once

#include <cstdint>

namespace Qorva {
namespace Document {
namespace FileFormat {

// A packed number never needs more groups than its width calls for.
constexpr int MaxPackedLongGroups = 5;
constexpr int MaxPackedLongLongGroups = 10;
// zlib inflates at most about 1032 times; a text block or profile that
// claims more than this many bytes per compressed byte is damaged.
constexpr std::uint64_t MaxInflateRatio = 1032;
// Groups within groups and sections within sections.
constexpr int MaxNesting = 512;
// The tile descriptors the pixel store can hold at once (32 chunks of
// 116,508): a channel of more tiles cannot be built.
constexpr std::uint64_t MaxChannelTiles = 116508ull * 32;
// The largest side of a JPEG thumbnail the readers decode.
constexpr unsigned MaxThumbnailPixels = 64u * 1024 * 1024;

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
