// The colour table of an indexed image: up to 256 32-bit colours and the
// smoothing setting that goes with them. Planes and pyramids hold it through
// a copy-on-write pointer and compare it by content.
#pragma once

#include "pixels/base/RefCounted.h"
#include "pixels/base/SharedPtr.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {

class DataPalette : public RefCounted<MultiThreadedLocks>
{
public:
    static constexpr int MaxEntries = 256;

    DataPalette() = default;
    DataPalette(const DataPalette&) = default;
    DataPalette& operator=(const DataPalette&) = default;
    ~DataPalette() override = default;

    // Equal counts, equal smooth flags and byte-equal entries below count;
    // entries beyond count take no part.
    bool operator==(const DataPalette& other) const;
    bool operator!=(const DataPalette& other) const { return !(*this == other); }

    int count = 0;
    bool smooth = false;
    std::uint32_t entries[MaxEntries] = {};
};

using DataPalettePtr = SharedPtr<DataPalette>;

// Whether a holder of `held` must take `offered`: false when both are the same
// object or both exist and are equal by content (the holder keeps its own).
bool paletteDiffers(const DataPalette* held, const DataPalette* offered);

} // namespace DataStorage
} // namespace Qorva
