// Grouping of Run's marked areas.
#include "retouch/filter/AreaGroups.h"

namespace Qorva {
namespace Document {
namespace Filters {

std::vector<areaGroup_s> groupAreas(const std::vector<DataStorage::MarkedArea>& areas, long long& total)
{
    // Clearing the low six bits rounds down for negative values too: 70 gives 64 and -1 gives -64.
    // ceil64 leaves multiples alone: 64 stays 64, 65 becomes 128.
    auto floor64 = [](int v) { return v & ~63; };
    auto ceil64 = [](int v) { return (v + 63) & ~63; };
    std::vector<areaGroup_s> groups;
    total = 0;
    for (const DataStorage::MarkedArea& area : areas) {
        const RectT<int>& b = area.bounds;
        const long long weight = (long long)(b.bottom - b.top) * (b.right - b.left);
        const RectT<int> widened(floor64(b.left), floor64(b.top), ceil64(b.right), ceil64(b.bottom));
        total += weight;
        areaGroup_s* joined = nullptr;
        if (weight < 4096) {
            // The test uses the area's own box against the group's widened rectangle. The first
            // match wins, and groups that come to overlap as they grow are not merged. The pointer
            // stays valid because groups is extended only when joined is null.
            for (areaGroup_s& g : groups)
                if (!(g.rect & b).isEmpty()) {
                    joined = &g;
                    break;
                }
        }
        if (joined) {
            joined->weight += weight;
            joined->rect = joined->rect | widened;
            joined->labels.push_back(area.label);
        } else {
            groups.push_back(areaGroup_s{weight, widened, {area.label}});
        }
    }
    return groups;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
