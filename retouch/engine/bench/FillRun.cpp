// Run's grouping and the fill of each group, as the filter's Run job does
// them in batch mode.
#include "retouch/engine/bench/FillRun.h"

#include "pixels/core/ProgressData.h"
#include "pixels/store/ChannelOperations.h"
#include "raster/select/MarkedArea.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/engine/RunGroups.h"

#include <chrono>
#include <cstdint>
#include <vector>

#include <sys/resource.h>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

namespace {

struct Group
{
    long long weight;
    // Union of the members' boxes, each rounded outward to multiples of 64, so it can reach past
    // the map's right and bottom edges and overlap another group's.
    RectT<int> rect;
    std::vector<int> labels;
};

// Division truncates toward zero, so this rounds down only for v >= 0: 130 gives 128.
int down64(int v)
{
    return v / 64 * 64;
}
// A multiple of 64 stays as it is: 128 gives 128, while 130 gives 192.
int up64(int v)
{
    return (v + 63) / 64 * 64;
}

// Run's grouping: an area of 4096 pixels of bounding box or more starts a
// group; a smaller one joins the first group whose rectangle meets its box.
std::vector<Group> groupAreas(const std::vector<MarkedArea>& areas)
{
    // The result depends on the order of areas: each is placed once, and groups that come to
    // overlap as they grow are not merged.
    std::vector<Group> groups;
    for (const MarkedArea& a : areas) {
        const RectT<int>& b = a.bounds;
        const long long weight = (long long)(b.bottom - b.top) * (b.right - b.left);
        const RectT<int> wide(down64(b.left), down64(b.top), up64(b.right), up64(b.bottom));
        Group* target = nullptr;
        // A 64 x 64 box weighs 4096 and starts a group even inside another's rectangle; a 63 x 65
        // box weighs 4095 and may join one.
        if (weight < 4096)
            for (Group& g : groups)
                if (!(g.rect & b).isEmpty()) {
                    target = &g;
                    break;
                }
        if (!target) {
            groups.push_back(Group{weight, wide, {a.label}});
            continue;
        }
        target->weight += weight;
        // The grown rectangle can catch later small areas that the group's first box would have
        // missed.
        target->rect = target->rect | wide;
        target->labels.push_back(a.label);
    }
    return groups;
}

// Minor and major faults of the whole process since it began, so only the difference of two calls
// measures a stretch of work.
long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

} // namespace

bool fillSelectedAreas(LarkfenEngineData& filter, RandomSource& random, long long* fillMs,
                       ProgressData* progress, bool interactive, long* fillFaults)
{
    const int w = filter.strokeMap.width(), h = filter.strokeMap.height();
    DataChannel labels;
    std::vector<MarkedArea> areas;
    markAreas(labels, areas, &filter.strokeMap, StrokeSelected, MarkedArea::Equal, MarkedArea::Bounds);
    std::vector<std::int32_t> labelOf(std::size_t(w) * h);
    getData(labels, labels.bounds(), labelOf.data(), unsigned(4 * w));
    ProgressData own;
    ProgressData* p = interactive ? nullptr : progress ? progress : &own;
    const std::vector<Group> groups = groupAreas(areas);
    // Kept in the order of groups, because mark looks up groups by the same index k.
    std::vector<RunGroup> run;
    run.reserve(groups.size());
    for (const Group& g : groups)
        run.push_back(RunGroup{g.rect, g.labels});
    auto mark = [&](std::size_t k) {
        // Clipped because of the rounding: a map 100 wide can have a group rectangle ending at
        // 128.
        const RectT<int> r = groups[k].rect & filter.strokeMap.bounds();
        std::vector<unsigned char> m(std::size_t(r.width()) * r.height());
        getData(filter.strokeMap, r, m.data(), unsigned(r.width()));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const std::int32_t l = labelOf[std::size_t(y) * w + x];
                // Matching by label leaves other groups' pixels inside this rectangle with the
                // values just read.
                for (int label : groups[k].labels)
                    if (l == label) m[std::size_t(y - r.top) * r.width() + (x - r.left)] = StrokeProcessed;
            }
        setData(filter.strokeMap, r, m.data(), unsigned(r.width()));
    };
    const long faults = pageFaults();
    const auto start = std::chrono::steady_clock::now();
    // On failure fillMs and fillFaults are left unwritten.
    if (!fillRunGroups(filter, labels, run, mark, p, random)) return false;
    if (fillFaults) *fillFaults = pageFaults() - faults;
    if (fillMs)
        *fillMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
    return true;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
