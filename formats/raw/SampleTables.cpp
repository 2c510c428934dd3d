// The two lookups' tables and tile loops. Tile rows are 64 samples apart; a
// piece of whole rows arrives as one run, which the same loop covers.
#include "formats/raw/SampleTables.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

constexpr int kRow = 64;

template <class Map> void mapTile(void* dst, const void* src, const SizeT<int>& size, const Map& map)
{
    auto* out = static_cast<unsigned short*>(dst);
    const auto* in = static_cast<const unsigned short*>(src);
    for (int y = 0; y < size.height; ++y) {
        unsigned short* o = out + y * kRow;
        const unsigned short* i = in + y * kRow;
        for (int x = 0; x < size.width; ++x)
            o[x] = map(i[x]);
    }
}

} // namespace

ProcessingWhiteBalance<-2>::ProcessingWhiteBalance(double multiplier_, unsigned short black_)
    : multiplier(multiplier_), black(black_), table(65536)
{
    for (int v = 0; v < 65536; ++v)
        table[std::size_t(v)] = saturateToUShort((double(v) - double(black)) * multiplier + 0.5);
}

void ProcessingWhiteBalance<-2>::Do(void* dst, const void* s1, const SizeT<int>& size, int) const
{
    const unsigned short* t = table.data();
    mapTile(dst, s1, size, [t](unsigned short v) { return t[v]; });
}

ProcessingToneCurve<-2>::ProcessingToneCurve(const std::vector<unsigned short>& curve)
    : table(curve), lastIndex(static_cast<unsigned short>(curve.size() - 1))
{
}

void ProcessingToneCurve<-2>::Do(void* dst, const void* s1, const SizeT<int>& size, int) const
{
    const unsigned short* t = table.data();
    const unsigned short last = lastIndex;
    mapTile(dst, s1, size, [t, last](unsigned short v) { return t[std::min(v, last)]; });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
