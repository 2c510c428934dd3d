// Sample sizes of the channel types as the save options count them.
#pragma once

#include "pixels/core/ChannelTypes.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Bytes per sample: 2 to the power (-t - 1) for the numeric types (-1 gives 1,
// -4 gives 8), the element size itself for an opaque type, 0 for invalid.
constexpr unsigned BytesPerSample(DataStorage::ChannelType type)
{
    return type < 0 ? (type >= -8 ? 1u << (-int(type) - 1) : 0u) : unsigned(type);
}

constexpr int BitDepth(DataStorage::ChannelType type)
{
    return int(BytesPerSample(type) * 8);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
