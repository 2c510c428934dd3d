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

    bool inDisc(int x, int y) const
    {
        return (long long)(x - cx) * (x - cx) + (long long)(y - cy) * (y - cy) <= (long long)r * r;
    }

    // Only the surroundings of the spot, the pixels of the window outside its
    // disc, are compared: the disc holds the speck being removed, and a
    // source chosen to look like it would bring it back. For the same reason
    // a candidate's window corner that reaches into the disc costs as much
    // as one outside the context.
    float windowCost(int x, int y)
    {
        const float outside = float(nc) * 65025.0f;
        float cost = 0.0f;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if ((long long)dx * dx + (long long)dy * dy <= (long long)r * r) continue;
                const int ax = x + dx, ay = y + dy, bx = cx + dx, by = cy + dy;
                if (ax < 0 || ay < 0 || ax >= cw || ay >= ch || bx < 0 || by < 0 || bx >= cw || by >= ch ||
                    inDisc(ax, ay)) {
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

    // Every disc pixel of the context is rebuilt, those on the plane's edge
    // too, with the neighbours that exist (no flux across the edge). A pixel
    // whose source (or a neighbour of it) is missing or lies in the disc
    // itself has no texture to take and is only smoothed from its
    // neighbours: left as it was read, it would keep the speck and feed it
    // to the pixels around it.
    void relaxDisc(PointT<int> o, std::vector<unsigned char>& updated)
    {
        const int xa = std::max(0, cx - r), xb = std::min(cw - 1, cx + r);
        const int ya = std::max(0, cy - r), yb = std::min(ch - 1, cy + r);
        const int sw = xb - xa + 1;
        auto guided = [&](int x, int y) {
            const int sx = x + o.x, sy = y + o.y;
            if ((o.x == 0 && o.y == 0) || sx <= 0 || sx >= cw - 1 || sy <= 0 || sy >= ch - 1) return false;
            return !inDisc(sx, sy) && !inDisc(sx + 1, sy) && !inDisc(sx - 1, sy) && !inDisc(sx, sy - 1) &&
                   !inDisc(sx, sy + 1);
        };
        // Per pixel of the square: 0 outside the disc, 1 guided, 2 smoothed only.
        std::vector<unsigned char> kind(std::size_t(sw) * (yb - ya + 1), 0);
        auto kindAt = [&](int x, int y) -> unsigned char& {
            return kind[std::size_t(y - ya) * sw + (x - xa)];
        };

        // A smoothed pixel starts from the mean of the ring around the disc.
        std::vector<double> ring(std::size_t(nc), 0.0);
        int ringCount = 0;
        for (int y = std::max(0, ya - 1); y <= std::min(ch - 1, yb + 1); ++y)
            for (int x = std::max(0, xa - 1); x <= std::min(cw - 1, xb + 1); ++x) {
                if (inDisc(x, y)) continue;
                if (!inDisc(x + 1, y) && !inDisc(x - 1, y) && !inDisc(x, y + 1) && !inDisc(x, y - 1))
                    continue;
                ++ringCount;
                for (int c = 0; c < nc; ++c)
                    ring[std::size_t(c)] += at(x, y, c);
            }

        // The disc starts as the source's pixels, not as the speck: the sweeps
        // then only have the seam with the border to smooth out, which they
        // do at any spot size, while a speck's own colour would linger in a
        // large disc long after the last sweep.
        for (int y = ya; y <= yb; ++y)
            for (int x = xa; x <= xb; ++x) {
                if (!inDisc(x, y)) continue;
                const bool g = guided(x, y);
                if (!g && ringCount == 0) continue; // nothing around the disc to rebuild it from
                kindAt(x, y) = g ? 1 : 2;
                updated[std::size_t(y) * cw + x] = 1;
                for (int c = 0; c < nc; ++c)
                    at(x, y, c) = g ? at(x + o.x, y + o.y, c) : float(ring[std::size_t(c)] / ringCount);
            }
        for (int sweep = 0; sweep < Sweeps; ++sweep) {
            for (int y = ya; y <= yb; ++y)
                for (int x = xa; x <= xb; ++x) {
                    const unsigned char k = kindAt(x, y);
                    if (!k) continue;
                    const bool left = x > 0, right = x<cw - 1, up = y> 0, down = y < ch - 1;
                    const float n = float(int(left) + int(right) + int(up) + int(down));
                    const int sx = x + o.x, sy = y + o.y;
                    for (int c = 0; c < nc; ++c) {
                        float around = 0.0f, source = 0.0f;
                        if (right) around += at(x + 1, y, c);
                        if (left) around += at(x - 1, y, c);
                        if (up) around += at(x, y - 1, c);
                        if (down) around += at(x, y + 1, c);
                        if (k == 2) {
                            at(x, y, c) = around / n;
                            continue;
                        }
                        if (right) source += at(sx + 1, sy, c);
                        if (left) source += at(sx - 1, sy, c);
                        if (up) source += at(sx, sy - 1, c);
                        if (down) source += at(sx, sy + 1, c);
                        at(x, y, c) = at(sx, sy, c) + (around - source) / n;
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
