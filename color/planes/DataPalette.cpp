// Palette equality by content, shared by planes and pyramids.
#include "color/planes/DataPalette.h"

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace DataStorage {

bool DataPalette::operator==(const DataPalette& other) const
{
    if (count != other.count || smooth != other.smooth) return false;
    const int n = std::clamp(count, 0, MaxEntries);
    return std::memcmp(entries, other.entries, sizeof(entries[0]) * n) == 0;
}

bool paletteDiffers(const DataPalette* held, const DataPalette* offered)
{
    if (held == offered) return false;
    if (held && offered && *held == *offered) return false;
    return true;
}

} // namespace DataStorage
} // namespace Qorva
