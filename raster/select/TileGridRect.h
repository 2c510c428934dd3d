// The rectangle of 64 x 64 tile indices that covers a rectangle of elements:
// the bridge between element coordinates and the tile grid for every walk
// over the tiles of a channel.
#pragma once

#include "pixels/base/Geometry.h"

namespace Qorva {
namespace DataStorage {

// Half-open: (left / 64, top / 64, (right + 63) / 64, (bottom + 63) / 64),
// by logical shifts on the unsigned values, so coordinates must not be negative.
inline RectT<int> tileGridRect(const RectT<int>& rect)
{
    return RectT<int>(static_cast<int>(static_cast<unsigned int>(rect.left) >> 6),
                      static_cast<int>(static_cast<unsigned int>(rect.top) >> 6),
                      static_cast<int>((static_cast<unsigned int>(rect.right) + 63u) >> 6),
                      static_cast<int>((static_cast<unsigned int>(rect.bottom) + 63u) >> 6));
}

} // namespace DataStorage
} // namespace Qorva
