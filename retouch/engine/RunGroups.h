// Run's fill of all its groups of marked areas, side by side on the worker
// pool where their work areas keep clear of each other's marks.
#pragma once

#include "pixels/base/Geometry.h"
#include "retouch/engine/FillMaps.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Qorva {
namespace DataStorage {
class DataChannel;
class ProgressData;
} // namespace DataStorage
namespace Document {
namespace Filters {

class LarkfenEngineData;

// One group of Run: the rectangle its fill takes and the labels of its areas.
// Groups of one plan may share labels where their rectangles do not
// overlap (the cells of a large group): a pixel then belongs to the group
// whose rectangle holds it.
struct RunGroup
{
    RectT<int> rect;
    std::vector<int> labels;
};

// What fillRunGroups fills one at a time: a whole group, or a cell of a
// large one, its pixels inside a square of the grid fixed by the picture's
// origin (cellX, cellY; -1 for a whole group).
struct RunCell
{
    RunGroup group;    // the rectangle cut to the cell
    std::size_t index; // of the group among the groups
    int cellX, cellY;
};
// The side of that grid's squares: four times the widest margin a fill of
// the filter's options takes, and at least 768, so that cells one apart
// keep clear of each other's marks.
int runCellSide(const LarkfenEngineData& filter);
// The groups, and in place of each whose rectangle spans three squares of
// the grid or more, its cells in rows of the grid.
std::vector<RunCell> splitRunGroups(const LarkfenEngineData& filter, const std::vector<RunGroup>& groups);

// Fills every group: mark(k) gives group k's areas the processed value in the
// stroke map (the caller's labels channel holds each pixel's area label),
// then the area fill fills them. A large group is filled cell by cell
// (splitRunGroups), each cell's pixels marked in turn, so that the cells
// that keep clear of each other fill side by side; each cell draws from a
// generator seeded from its place. Two groups where the work area of one
// (its marks' bounds and the search margin) holds a mark of the other are
// filled one after the other, others side by side, in an order that leaves
// the most room for that; each group draws from a generator of its own,
// seeded from one draw of random. So the bytes are those of filling the
// groups one by one in that order, whatever the number of threads. A single
// group is filled as Local Run fills its area, from random itself.
// progress null means an interactive run, as for LarkfenCore: intermediate
// results are shown every 200 ms. False when stopped or when a group could
// not be filled (the filter's error text says why); what was filled stays.
bool fillRunGroups(LarkfenEngineData& filter, const DataStorage::DataChannel& labels,
                   const std::vector<RunGroup>& groups, const std::function<void(std::size_t group)>& mark,
                   DataStorage::ProgressData* progress, RandomSource& random);

// The order whose fill one group after the other gives fillRunGroups' bytes
// and, for each group, the groups before it in that order that it waits for;
// exposed for the tests. Of the groups that wait for nothing more, the Run
// starts first the one that heads the longest chain of such waits.
// Per group, in the groups' own order: the groups it waits for, the pixels
// of its work area and its marked pixels.
struct RunPlan
{
    std::vector<std::size_t> order;
    std::vector<std::vector<std::size_t>> after;
    std::vector<long long> area, marks;
};
RunPlan planRunGroups(const LarkfenEngineData& filter, const DataStorage::DataChannel& labels,
                      const std::vector<RunGroup>& groups);

} // namespace Filters
} // namespace Document
} // namespace Qorva
