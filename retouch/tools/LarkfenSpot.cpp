// The spot remover works in 32-bit float on the plane's colour channels, so it
// serves every colour space and sample type. A random search picks the source
// disc whose surroundings look most like the spot's; a guided relaxation then
// rebuilds the disc, starting from the source, with the source's local
// differences and the spot's own border as boundary. Only the pixels the relaxation updates are written with
// new values; every other pixel goes back with the samples it was read with.
#include "retouch/tools/LarkfenSpot.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/core/ProgressData.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/tools/LarkfenToolOptions.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

namespace {

constexpr int Sweeps = 251;
// Rejection draws per trial before the search gives up on finding a position
// far enough from the spot (the area may hold very few of them).
constexpr int MaxDraws = 4096;

struct Isolation
{
    ProgressData& p;
    explicit Isolation(ProgressData& progress) : p(progress) { p.startIsolation(); }
    ~Isolation() { p.endIsolation(); }
};

class SpotRemoval
{
public:
    SpotRemoval(std::vector<float>& buffer, int cw, int ch, int nc, int cx, int cy, int r, int m,
                ProgressData& progress)
        : u(buffer), cw(cw), ch(ch), nc(nc), cx(cx), cy(cy), r(r), m(m), progress(progress)
    {
    }

    // Fills updated (cw x ch) with the pixels the relaxation rewrote.
    void run(std::vector<unsigned char>& updated)
    {
        Isolation own(progress);
        progress.setComplexity(0.2);
        PointT<int> offset(0, 0);
        {
            Isolation search(progress);
            progress.setEstimate(2 * r);
            offset = findSource();
        }
        if (stopped()) return;
        progress.setComplexity(0.8);
        Isolation relax(progress);
        progress.setEstimate(Sweeps);
        relaxDisc(offset, updated);
    }

    bool stopped() const { return progress.stop.load(std::memory_order_relaxed); }

private:
    float& at(int x, int y, int c) { return u[(std::size_t(y) * cw + x) * nc + c]; }

    PointT<int> findSource()
    {
        const int x0 = std::max(0, cx - m), x1 = std::min(cw - 1, cx + m);
        const int y0 = std::max(0, cy - m), y1 = std::min(ch - 1, cy + m);
        const long long minD2 = 4LL * r * r;
        // Whether any position of the area lies at least one diameter away:
        // the farthest position of a rectangle is one of its corners.
        long long farthest = 0;
        for (int x : {x0, x1})
            for (int y : {y0, y1})
                farthest =
                    std::max(farthest, (long long)(x - cx) * (x - cx) + (long long)(y - cy) * (y - cy));
        PointT<int> result(cx, cy);
        if (farthest < minD2) return PointT<int>(0, 0);
        float best = float(2 * r + 1) * float(2 * r + 1) * float(nc) * 65025.0f * 1000.0f;
        for (int trial = 0; trial < 2 * r; ++trial) {
            int x = 0, y = 0, draws = 0;
            do {
                x = x0 + std::rand() % (x1 - x0 + 1);
                y = y0 + std::rand() % (y1 - y0 + 1);
            } while ((long long)(x - cx) * (x - cx) + (long long)(y - cy) * (y - cy) < minD2 &&
                     ++draws < MaxDraws);
            if (draws >= MaxDraws) break;
            const float cost = windowCost(x, y);
            progress.incStep();
            if (stopped()) break;
            if (cost < best) {
                best = cost;
                result = PointT<int>(x, y);
            }
        }
        return PointT<int>(result.x - cx, result.y - cy);
    }

    // Only the surroundings of the spot, the pixels of the window outside its
    // disc, are compared: the disc holds the speck being removed, and a
    // source chosen to look like it would bring it back.
    float windowCost(int x, int y)
    {
        const float outside = float(nc) * 65025.0f;
        const long long r2 = (long long)r * r;
        float cost = 0.0f;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if ((long long)dx * dx + (long long)dy * dy <= r2) continue;
                const int ax = x + dx, ay = y + dy, bx = cx + dx, by = cy + dy;
                if (ax < 0 || ay < 0 || ax >= cw || ay >= ch || bx < 0 || by < 0 || bx >= cw || by >= ch) {
                    cost += outside;
                    continue;
                }
                for (int c = 0; c < nc; ++c) {
                    const float d = (at(ax, ay, c) - at(bx, by, c)) * 255.0f;
                    cost += d * d;
                }
            }
        return cost;
    }

    void relaxDisc(PointT<int> o, std::vector<unsigned char>& updated)
    {
        const int xa = std::max(1, cx - r), xb = std::min(cw - 2, cx + r);
        const int ya = std::max(1, cy - r), yb = std::min(ch - 2, cy + r);
        const long long r2 = (long long)r * r;
        auto inside = [&](int x, int y) {
            const int sx = x + o.x, sy = y + o.y;
            return (long long)(x - cx) * (x - cx) + (long long)(y - cy) * (y - cy) <= r2 && sx > 0 &&
                   sx < cw - 1 && sy > 0 && sy < ch - 1;
        };
        // The disc starts as the source's pixels, not as the speck: the sweeps
        // then only have the seam with the border to smooth out, which they
        // do at any spot size, while a speck's own colour would linger in a
        // large disc long after the last sweep.
        for (int y = ya; y <= yb; ++y)
            for (int x = xa; x <= xb; ++x) {
                updated[std::size_t(y) * cw + x] = inside(x, y) ? 1 : 0;
                if (!inside(x, y)) continue;
                for (int c = 0; c < nc; ++c)
                    at(x, y, c) = at(x + o.x, y + o.y, c);
            }
        for (int sweep = 0; sweep < Sweeps; ++sweep) {
            for (int y = ya; y <= yb; ++y)
                for (int x = xa; x <= xb; ++x) {
                    if (!updated[std::size_t(y) * cw + x]) continue;
                    const int sx = x + o.x, sy = y + o.y;
                    for (int c = 0; c < nc; ++c) {
                        const float around =
                            at(x + 1, y, c) + at(x - 1, y, c) + at(x, y - 1, c) + at(x, y + 1, c);
                        const float source =
                            at(sx + 1, sy, c) + at(sx - 1, sy, c) + at(sx, sy - 1, c) + at(sx, sy + 1, c);
                        at(x, y, c) = at(sx, sy, c) + 0.25f * (around - source);
                    }
                }
            progress.incStep();
            if (stopped()) return;
        }
        for (int y = ya; y <= yb; ++y)
            for (int x = xa; x <= xb; ++x)
                if (updated[std::size_t(y) * cw + x])
                    for (int c = 0; c < nc; ++c)
                        at(x, y, c) = std::clamp(at(x, y, c), 0.0f, 1.0f);
        progress.incStep();
    }

    std::vector<float>& u;
    const int cw, ch, nc, cx, cy, r, m;
    ProgressData& progress;
};

} // namespace

bool LarkfenSpot(LarkfenEngineData* filter, PointT<int> point)
{
    if (!filter) return false;
    PixelPlane& plane = filter->workPlane;
    if (plane.width() <= 0 || plane.height() <= 0 || !plane.bounds().contains(point.x, point.y)) return false;
    const ChannelSet colours = plane.channelSet(ChannelFilterColor);
    const PixelFormat format(colours, ChannelTypeFloat);
    if (format.count <= 0) return false;
    ProgressData fallback;
    ProgressData& progress = filter->jobProgress ? *filter->jobProgress : fallback;
    Isolation isolation(progress);

    const int r = std::max(0, optSpot / 2);
    const int m = r * 254 / 100;
    const RectT<int> spot =
        RectT<int>(point.x - r, point.y - r, point.x + r + 1, point.y + r + 1) & plane.bounds();
    const RectT<int> context =
        RectT<int>(spot.left - m, spot.top - m, spot.right + m, spot.bottom + m) & plane.bounds();
    const int cw = context.width(), ch = context.height(), nc = format.count;
    const unsigned int stride = unsigned(cw) * unsigned(format.pixelSize);
    std::vector<float> buffer(std::size_t(cw) * ch * nc, 0.0f);
    getData(plane, context, buffer.data(), stride, format);
    const std::vector<float> original = buffer;

    std::vector<unsigned char> updated(std::size_t(cw) * ch, 0);
    SpotRemoval removal(buffer, cw, ch, nc, point.x - context.left, point.y - context.top, r, m, progress);
    removal.run(updated);
    if (removal.stopped()) return false;

    // Pixels the relaxation left alone go back exactly as they were read.
    for (std::size_t i = 0; i < updated.size(); ++i)
        if (!updated[i])
            std::copy(original.begin() + i * nc, original.begin() + (i + 1) * nc, buffer.begin() + i * nc);
    const std::size_t offset = (std::size_t(spot.top - context.top) * cw + (spot.left - context.left)) * nc;
    setData(plane, spot, buffer.data() + offset, stride, format);
    filter->dirtyRegion.Include(spot);
    return true;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
