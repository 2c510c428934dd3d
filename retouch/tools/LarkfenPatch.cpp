// The destination square and a source square of the same clipped size are
// copied into 8-bit RGB work buffers, merged there by one graph cut, and the
// pixels the cut changed are written back; every other pixel keeps its
// stored samples. The source square is kept inside the image: where the
// destination lies near the edge, or the source point does, the source
// square slides inwards instead of reading pixels that do not exist.
#include "retouch/tools/LarkfenPatch.h"

#include "color/planes/PixelPlane.h"
#include "pixels/store/ChannelOperations.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/engine/MaxFlow.h"
#include "retouch/engine/WorkBufferAccess.h"
#include "retouch/tools/LarkfenToolOptions.h"

#include <algorithm>
#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

bool LarkfenPatch(LarkfenEngineData* filter, PointT<int> from, PointT<int> to)
{
    if (!filter) return false;
    PixelPlane& plane = filter->workPlane;
    DataChannel& strokeMap = filter->strokeMap;
    const RectT<int> bounds = plane.bounds();
    if (bounds.isEmpty() || from == to || !bounds.contains(from.x, from.y) || !bounds.contains(to.x, to.y))
        return false;
    if (strokeMap.type() != ChannelTypeUInt8 || strokeMap.size() != plane.size()) return false;
    if (strokeMap.getElementT<unsigned char>(from) != StrokeFree) return false;

    const int r = std::max(0, optStamp);
    const RectT<int> D = RectT<int>(to.x - r, to.y - r, to.x + r + 1, to.y + r + 1) & bounds;
    const int w = D.width(), h = D.height();
    RectT<int> S = D.translated(from.x - to.x, from.y - to.y);
    S = S.translated(std::clamp(S.left, 0, plane.width() - w) - S.left,
                     std::clamp(S.top, 0, plane.height() - h) - S.top);

    const std::size_t n = std::size_t(w) * h;
    std::vector<unsigned char> map(n), marks(n);
    getData(strokeMap, D, map.data(), unsigned(w));
    bool anySelected = false;
    for (std::size_t i = 0; i < n; ++i) {
        marks[i] = map[i] == StrokeSelected ? 0 : 1;
        anySelected = anySelected || map[i] == StrokeSelected;
    }
    if (!anySelected) return false;

    CMM::cProcessing::ptr_t forward, backward;
    if (!workConverters(plane, forward, backward)) return false;
    const WorkBufferAccess access(plane, forward, backward);
    if (access.kind() == WorkBufferAccess::Unsupported) return false;
    std::vector<unsigned char> destination(3 * n, 0), source(3 * n, 0);
    access.read(plane, D, destination);
    access.read(plane, S, source);
    const std::vector<unsigned char> before = destination;
    // The selected pixels hold the defect, and the seam weighs every pixel
    // of the square: they take the source anyway, so they take it first and
    // the defect cannot steer the cut.
    for (std::size_t i = 0; i < n; ++i)
        if (marks[i] == 0) std::copy_n(&source[3 * i], 3, &destination[3 * i]);

    MaxFlow seam;
    seam.setSource(source.data(), w, h, 3, 3);
    seam.setResult(destination.data(), w, h, 3);
    seam.clear();
    seam.copyMarks(marks.data());
    seam.patch(PointT<int>(0, 0), PointT<int>(0, 0), SizeT<int>(w, h));

    std::vector<unsigned char> changed(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool differs = destination[3 * i] != before[3 * i] ||
                             destination[3 * i + 1] != before[3 * i + 1] ||
                             destination[3 * i + 2] != before[3 * i + 2];
        changed[i] = map[i] == StrokeSelected || differs;
        if (map[i] == StrokeSelected) map[i] = StrokeFree;
    }
    access.writeChanged(plane, D, destination, changed.data(), D);
    setData(strokeMap, D, map.data(), unsigned(w));
    filter->dirtyRegion.Include(D);
    return true;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
