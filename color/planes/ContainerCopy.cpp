// The same-format transfers: one generic algorithm per geometry form over the
// container accesses, the whole-image test that lets a plane be assigned or a
// pyramid take over channel objects instead, and the one-channel pyramid refresh.
#include "color/planes/ContainerCopy.h"

#include "color/planes/ContainerAccess.h"

#include <initializer_list>
#include <type_traits>

namespace Qorva {
namespace DataStorage {

namespace {

using Rect = RectT<int>;
using Point = PointT<int>;
using Region = tRegion<int>;

// The ids that take part, ascending: a set's members or the one id.
struct Ids
{
    // Copies the set into a plain array, so that the transfers loop over one channel and over many
    // in the same way.
    explicit Ids(const ChannelSet& set)
    {
        for (Channel id : set)
            ids[count++] = id;
    }
    explicit Ids(int id) { ids[count++] = id; }
    const int* begin() const { return ids; }
    const int* end() const { return ids + count; }
    // Room for ChannelIdCount ids. The constructors do not check the bound, so a set must not
    // yield more members than that.
    int ids[ChannelIdCount] = {};
    int count = 0;
};

// Cuts the wanted target rectangle down to what the target can hold and the source can supply. The
// source extent is moved by s into target coordinates first. With a target spanning x 0 to 100, a
// source spanning 0 to 50 and s.x = 20, a wanted 0 to 100 becomes 20 to 70.
template <class T, class S>
Rect clipDestination(const T& target, const S& source, const Rect& wanted, const Point& s)
{
    return (wanted & ContainerAccess<T>::targetExtent(target)) &
           ContainerAccess<S>::sourceExtent(source).translated(s.x, s.y);
}

// Takes rect in source coordinates and point as the target position of its top-left corner. For
// rect (10, 10, 30, 30) and point (0, 5), s is (-10, -5) and the wanted target area is (0, 5, 20,
// 25); moving that back by -s gives the source rectangle again.
template <class T, class S>
void rectTransfer(T& target, const S& source, const Ids& ids, const Rect& rect, const Point& point)
{
    const Point s(point.x - rect.left, point.y - rect.top);
    const Rect d = clipDestination(
        target, source, Rect(point.x, point.y, point.x + rect.width(), point.y + rect.height()), s);
    if (d.isEmpty()) return;
    // Derived from the clipped target area rather than from rect, so that source and target
    // rectangles keep the same size after clipping.
    const Rect sr = d.translated(-s.x, -s.y);
    for (int id : ids) {
        // A channel missing on either side is skipped without a report, and the other channels are
        // still copied.
        if (!ContainerAccess<T>::has(target, id) || !ContainerAccess<S>::has(source, id)) continue;
        const DataChannel* from = ContainerAccess<S>::read(source, sr, id);
        DataChannel* to = ContainerAccess<T>::write(target, d, id);
        if (from && to) to->copy(*from, sr, d.topLeft());
    }
}

// The region in source coordinates (targetCoords false) or in target
// coordinates; s is the displacement either way.
template <class T, class S>
void regionTransfer(T& target, const S& source, const Ids& ids, const Region& region, const Point& s,
                    bool targetCoords)
{
    // The box is used only to clip and to set the extent of the read access; the copying below
    // goes rectangle by rectangle.
    const Rect b = region.BoundsBox();
    const Rect d = clipDestination(target, source, targetCoords ? b : b.translated(s.x, s.y), s);
    if (d.isEmpty()) return;
    const Rect sr = d.translated(-s.x, -s.y);
    for (int id : ids) {
        if (!ContainerAccess<T>::has(target, id) || !ContainerAccess<S>::has(source, id)) continue;
        // One read access per channel: a level source is brought up to date
        // over the bounding box once.
        const DataChannel* from = ContainerAccess<S>::read(source, sr, id);
        // Tested before any write access is requested, so a channel with nothing to read does not
        // invalidate anything in the target.
        if (!from) continue;
        // Write access is requested per rectangle, so the gaps between them are not declared as
        // written. For rectangles (0, 0, 10, 10) and (90, 90, 100, 100) the read covers the whole
        // 100 by 100 box, but only two 10 by 10 areas are written.
        for (const Rect& r : region.rects) {
            // Each rectangle needs its own clipping: a box that overlaps both extents can still
            // contain rectangles that stick out or lie wholly outside.
            const Rect dr = clipDestination(target, source, targetCoords ? r : r.translated(s.x, s.y), s);
            if (dr.isEmpty()) continue;
            DataChannel* to = ContainerAccess<T>::write(target, dr, id);
            if (to) to->copy(*from, dr.translated(-s.x, -s.y), dr.topLeft());
        }
    }
}

// --- Whole-image fast paths -------------------------------------------------

template <class T, class S> bool sameShape(const T& target, const S& source, const ChannelSet& set)
{
    using AT = ContainerAccess<T>;
    using AS = ContainerAccess<S>;
    // Type 0 is refused even when both sides report it; an empty pyramid gives that value.
    const int type = AS::sampleType(source);
    return AT::targetExtent(target) == AS::sourceExtent(source) && type != 0 &&
           AT::sampleType(target) == type && AT::profile(target) == AS::profile(source) &&
           AT::hasPalette(target) == AS::hasPalette(source) && set == AS::channels(source) &&
           set == AT::channels(target);
}

// In this form point is the target position of the rectangle's corner.
template <class S> bool coversWhole(const S& source, const Rect& rect, const Point& point)
{
    return rect == ContainerAccess<S>::sourceExtent(source) && point == Point(0, 0);
}

// Here point is a displacement. A region that covers the image with several rectangles does not
// qualify and is copied the ordinary way.
template <class S> bool coversWhole(const S& source, const Region& region, const Point& point)
{
    return region.rects.size() == 1 && region.rects[0] == ContainerAccess<S>::sourceExtent(source) &&
           point == Point(0, 0);
}

// Shares instead of copying when the transfer is a whole-image one; true when it did.
template <class T, class S, class Geometry>
bool tryWholeImage(T& target, const S& source, const ChannelSet& set, const Geometry& geometry,
                   const Point& point)
{
    // The choice is made at compile time, so the assignment is compiled only for plane targets and
    // FastUpdate only for pyramid targets. Other targets, such as a pyramid level, fall through to
    // false.
    if constexpr (std::is_same_v<T, PixelPlane>) {
        if (coversWhole(source, geometry, point) && sameShape(target, source, set)) {
            // Replaces the whole plane, which is why sameShape demands that the requested set
            // equal all channels of both sides: with a smaller set, channels nobody asked for
            // would be replaced too.
            target = source;
            return true;
        }
    } else if constexpr (std::is_same_v<T, DataPyramid>) {
        if (coversWhole(source, geometry, point) && sameShape(target, source, set)) {
            if constexpr (std::is_same_v<Geometry, Region>) {
                target.FastUpdate(source, geometry);
            } else {
                // FastUpdate takes a region, so a rectangle is wrapped in one first.
                Region region;
                region.Include(geometry);
                target.FastUpdate(source, region);
            }
            return true;
        }
    }
    return false;
}

// The whole-image test serves this form as well, because it accepts only a zero point, where
// source and target coordinates coincide. The ordinary route must still be told that region is in
// target coordinates, which tCopy would not do.
template <class T, class S>
void targetRegionCopy(T& target, const Region& region, const S& source, const ChannelSet& set,
                      const Point& point)
{
    if (tryWholeImage(target, source, set, region, point)) return;
    regionTransfer(target, source, Ids(set), region, point, /*targetCoords=*/true);
}

// The one-channel refresh of a pyramid from the channel it mirrors; true when taken.
bool refreshPyramid(DataPyramid& target, const DataChannel& source, int id, const Region& region,
                    bool displaced)
{
    // The order matters: level(0) may be asked for only once the level count is known not to be
    // zero. A displaced transfer is left to the ordinary copy, since a refresh puts each pixel at
    // its own position.
    if (target.levelCount() == 0 || !target.level(0).hasChannel(id) || displaced) return false;
    // The pyramid's extent starts at (0, 0), so a channel of the same size whose bounds start
    // elsewhere does not match.
    if (ContainerAccess<DataPyramid>::targetExtent(target) != source.bounds()) return false;
    const int type = target.level(0).channelType(0);
    if (type == 0 || source.type() != type) return false;
    // The region is handed on as it came, without clipping.
    target.FastUpdate(id, source, region);
    return true;
}

} // namespace

// Tries sharing first and copies only when that is refused. When sharing is taken, Ids is not
// built and no read or write access is requested here.
template <class Target, class Source>
void tCopy(Target& target, const Source& source, const ChannelSet& channels, const RectT<int>& rect,
           const PointT<int>& point)
{
    if (tryWholeImage(target, source, channels, rect, point)) return;
    rectTransfer(target, source, Ids(channels), rect, point);
}

template <class Target, class Source>
void tCopy(Target& target, const Source& source, const ChannelSet& channels, const tRegion<int>& region,
           const PointT<int>& point)
{
    if (tryWholeImage(target, source, channels, region, point)) return;
    regionTransfer(target, source, Ids(channels), region, point, /*targetCoords=*/false);
}

// The tCopy bodies are in this source file, so callers elsewhere can link only against the pairs
// instantiated here. A new pair needs a line in the list below, which produces both the rectangle
// and the source-region form.
#define LARKFEN_TCOPY(T, S)                                                                                  \
    template void tCopy<T, S>(T&, const S&, const ChannelSet&, const RectT<int>&, const PointT<int>&);       \
    template void tCopy<T, S>(T&, const S&, const ChannelSet&, const tRegion<int>&, const PointT<int>&);
LARKFEN_TCOPY(PixelPlane, PixelPlane)
LARKFEN_TCOPY(PixelPlane, PyramidLevel)
LARKFEN_TCOPY(PyramidLevel, PixelPlane)
LARKFEN_TCOPY(PyramidLevel, PyramidLevel)
LARKFEN_TCOPY(DataPyramid, PixelPlane)
LARKFEN_TCOPY(DataPyramid, PyramidLevel)
LARKFEN_TCOPY(DataPyramid, DataPyramid)
#undef LARKFEN_TCOPY

// --- One channel into a DataChannel -------------------------------------------

#define LARKFEN_CHANNEL_TARGET(S)                                                                            \
    void copy(DataChannel& target, const S& source, Channel id, const Rect& rect, const Point& point)        \
    {                                                                                                        \
        rectTransfer(target, source, Ids(id), rect, point);                                                  \
    }                                                                                                        \
    void copy(DataChannel& target, const S& source, Channel id, const Region& region, const Point& point)    \
    {                                                                                                        \
        regionTransfer(target, source, Ids(id), region, point, false);                                       \
    }                                                                                                        \
    void copy(DataChannel& target, const Region& region, const S& source, Channel id, const Point& point)    \
    {                                                                                                        \
        regionTransfer(target, source, Ids(id), region, point, true);                                        \
    }
LARKFEN_CHANNEL_TARGET(PixelPlane)
LARKFEN_CHANNEL_TARGET(PyramidLevel)
LARKFEN_CHANNEL_TARGET(DataPyramid)
#undef LARKFEN_CHANNEL_TARGET

// --- One channel from a DataChannel ---------------------------------------------

#define LARKFEN_CHANNEL_SOURCE(T)                                                                            \
    void copy(T& target, const DataChannel& source, Channel id, const Rect& rect, const Point& point)        \
    {                                                                                                        \
        rectTransfer(target, source, Ids(id), rect, point);                                                  \
    }                                                                                                        \
    void copy(T& target, const DataChannel& source, Channel id, const Region& region, const Point& point)    \
    {                                                                                                        \
        regionTransfer(target, source, Ids(id), region, point, false);                                       \
    }                                                                                                        \
    void copy(T& target, const Region& region, const DataChannel& source, Channel id, const Point& point)    \
    {                                                                                                        \
        regionTransfer(target, source, Ids(id), region, point, true);                                        \
    }
LARKFEN_CHANNEL_SOURCE(PixelPlane)
LARKFEN_CHANNEL_SOURCE(PyramidLevel)
#undef LARKFEN_CHANNEL_SOURCE

void copy(DataPyramid& target, const DataChannel& source, Channel id, const Rect& rect, const Point& point)
{
    // With no levels there is no channel to write, so the call does nothing.
    if (target.levelCount() == 0) return;
    Region region;
    region.Include(rect);
    // Point is a position in this form, so the transfer counts as undisplaced when it equals the
    // rectangle's corner. Rect (10, 10, 30, 30) to point (10, 10) may refresh; the same rect to
    // (0, 0) is displaced and is copied.
    if (refreshPyramid(target, source, id, region, rect.left != point.x || rect.top != point.y)) return;
    rectTransfer(target, source, Ids(id), rect, point);
}

void copy(DataPyramid& target, const DataChannel& source, Channel id, const Region& region,
          const Point& point)
{
    if (target.levelCount() == 0) return;
    // Point is a displacement in this form, so it is compared with zero and not with a corner.
    if (refreshPyramid(target, source, id, region, point != Point(0, 0))) return;
    regionTransfer(target, source, Ids(id), region, point, false);
}

void copy(DataPyramid& target, const Region& region, const DataChannel& source, Channel id,
          const Point& point)
{
    if (target.levelCount() == 0) return;
    // With zero displacement the target region is also the source region, so it can go to the
    // refresh unchanged. Only the fallback below has to know which coordinates it is in.
    if (refreshPyramid(target, source, id, region, point != Point(0, 0))) return;
    regionTransfer(target, source, Ids(id), region, point, true);
}

// --- Channel sets --------------------------------------------------------------

#define LARKFEN_SET_COPY(T, S)                                                                               \
    void copy(T& target, const S& source, const ChannelSet& channels, const Rect& rect, const Point& point)  \
    {                                                                                                        \
        tCopy(target, source, channels, rect, point);                                                        \
    }                                                                                                        \
    void copy(T& target, const S& source, const ChannelSet& channels, const Region& region,                  \
              const Point& point)                                                                            \
    {                                                                                                        \
        tCopy(target, source, channels, region, point);                                                      \
    }                                                                                                        \
    void copy(T& target, const Region& region, const S& source, const ChannelSet& channels,                  \
              const Point& point)                                                                            \
    {                                                                                                        \
        targetRegionCopy(target, region, source, channels, point);                                           \
    }
// Each line defines three overloads: rectangle, source region and target region. A plane filled
// from a pyramid is not in the list, since its first two forms go through level 0 and are written
// out below.
LARKFEN_SET_COPY(PixelPlane, PixelPlane)
LARKFEN_SET_COPY(PixelPlane, PyramidLevel)
LARKFEN_SET_COPY(PyramidLevel, PixelPlane)
LARKFEN_SET_COPY(PyramidLevel, PyramidLevel)
LARKFEN_SET_COPY(DataPyramid, PixelPlane)
LARKFEN_SET_COPY(DataPyramid, PyramidLevel)
LARKFEN_SET_COPY(DataPyramid, DataPyramid)
#undef LARKFEN_SET_COPY

void copy(PixelPlane& target, const DataPyramid& source, const ChannelSet& channels, const Rect& rect,
          const Point& point)
{
    // Handing over level 0 makes this a plane-from-level transfer, with the level's bounds as
    // source extent and the level as the object that may be assigned. An empty pyramid leaves the
    // target as it was.
    if (source.levelCount() > 0) tCopy(target, source.level(0), channels, rect, point);
}

void copy(PixelPlane& target, const DataPyramid& source, const ChannelSet& channels, const Region& region,
          const Point& point)
{
    if (source.levelCount() > 0) tCopy(target, source.level(0), channels, region, point);
}

void copy(PixelPlane& target, const Region& region, const DataPyramid& source, const ChannelSet& channels,
          const Point& point)
{
    // Passes the pyramid itself, so the source extent is size(true) and reads go through the
    // pyramid's own access. No level test is needed: for an empty pyramid type 0 rules out sharing
    // and has() is false for every id.
    targetRegionCopy(target, region, source, channels, point);
}

} // namespace DataStorage
} // namespace Qorva
