// Region helpers of the compositing graph.
#include "document/compositing/cDirtySG.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace Detail {

// Keeps dirt as a list of rectangles plus one channel set that holds for all of them. Adding dirt
// therefore unites the two parts separately and can mark more than was reported: red in one
// rectangle and blue in another become both channels in both.
void cDirtySG::clear()
{
    region.SetEmpty();
    channels.clear();
}

void cDirtySG::add(const cDirtySG& other)
{
    add(other.region, other.channels);
}

void cDirtySG::add(const tRegion<int>& r, const DataStorage::ChannelSet& c)
{
    includeRegion(region, r);
    channels |= c;
}

void cDirtySG::set(const RectT<int>& rect, const DataStorage::ChannelSet& c)
{
    region.SetEmpty();
    region.Include(rect);
    channels = c;
}

void cDirtySG::clipTo(const SizeT<int>& size)
{
    if (size.width > 0 && size.height > 0) clipRegion(region, RectT<int>(0, 0, size.width, size.height));
    if (region.isEmpty()) channels.clear();
}

void clipRegion(tRegion<int>& region, const RectT<int>& rect)
{
    auto& rects = region.rects;
    // Runs backwards so that erasing an entry does not shift the ones still to be visited.
    for (int i = int(rects.size()) - 1; i >= 0; --i) {
        rects[i] = rects[i] & rect;
        if (rects[i].isEmpty()) rects.erase(rects.begin() + i);
    }
    region.boundsStale = true;
}

void includeRegion(tRegion<int>& region, const tRegion<int>& other)
{
    // Including a region into itself would change the list while it is being walked.
    if (&region == &other) return;
    for (const RectT<int>& r : other.rects)
        region.Include(r);
}

RectT<int> boxOf(const tRegion<int>& region)
{
    return region.isEmpty() ? RectT<int>(0, 0, 0, 0) : region.BoundsBox();
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
