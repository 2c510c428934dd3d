// Tile-grid arithmetic of the channel's sources that holds for every side a
// channel can have.
#pragma once

#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace DataStorage {

// How many tiles cover [0, end) along one side, for 0 <= end. The usual
// (end + 63) / 64 adds before it divides, which wraps for the sides within a
// tile of the largest int that sizeFits accepts; keep the two in step.
constexpr int tilesCovering(int end)
{
    return end / DataChannel::TileSide + (end % DataChannel::TileSide != 0 ? 1 : 0);
}

} // namespace DataStorage
} // namespace Qorva
