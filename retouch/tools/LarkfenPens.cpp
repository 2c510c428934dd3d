// The pens work on one rectangular window of the stroke map (and of the brush
// mask) per call: the window is read once, changed in memory, and only the
// rectangle of the pixels that really changed is written back and reported.
#include "retouch/tools/LarkfenPens.h"

#include "color/planes/PixelPlane.h"
#include "pixels/store/ChannelOperations.h"
#include "raster/select/MagicWand.h"
#include "retouch/tools/WandApply_PP.h"
#include "retouch/tools/cPotting.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

namespace {

// No protected value: a byte the map never holds.
constexpr unsigned char NoProtection = 10;
// Diagonal segments whose box exceeds this many pixels are halved.
constexpr long long SplitArea = 16384;

// Integer division truncates towards zero, so negatives take their own branch to round down: -1
// gives -64 and -64 stays -64, where plain v / 64 * 64 would turn -1 into 0.
int floor64(int v)
{
    return v >= 0 ? v / 64 * 64 : -((-v + 63) / 64 * 64);
}
// Rounds up by mirroring floor64: 65 becomes -65, floors to -128 and returns as 128. Exact
// multiples stay put.
int ceil64(int v)
{
    return -floor64(-v);
}

// Grows the rectangle outwards to multiples of 64. Right and bottom are exclusive, so an edge
// already at 64 adds no further tile.
RectT<int> tileAligned(const RectT<int>& r)
{
    return RectT<int>(floor64(r.left), floor64(r.top), ceil64(r.right), ceil64(r.bottom));
}

// The brush diameter in pixels, rounded half up.
int diameter(float radius)
{
    return int(std::floor(2.0f * radius + 0.5f));
}

// Odd diameters centre the footprint on a pixel, even ones between pixels,
// so that a footprint of diameter D is D pixels wide either way.
float snap(float v, int d)
{
    // With diameter 5 and v = 10.3 the centre is 10, and radius 2.5 reaches pixels 8 to 12. With
    // diameter 4 it is 9.5, and radius 2 reaches 8 to 11.
    if (d % 2 != 0) return std::floor(v);
    return std::round(v) - 0.5f;
}

// Picks the one byte value that markStroke must leave alone. A pen needs no guard for its own
// kind, because pixels that already hold the drawn value are skipped there anyway.
unsigned char protectedValue(LarkfenPens::eDrawType draw, bool protectSelected, bool protectExcluded)
{
    unsigned char p = NoProtection;
    if ((draw == LarkfenPens::DrawSelect || draw == LarkfenPens::DrawErase) && protectExcluded)
        p = StrokeExcluded;
    if ((draw == LarkfenPens::DrawExclude || draw == LarkfenPens::DrawErase) && protectSelected)
        p = StrokeSelected;
    return p;
}

// Bounding box of the changed pixels, with exclusive right and bottom. While any is false, rect is
// only a placeholder, so the first pixel replaces it instead of being united with it.
struct Touched
{
    RectT<int> rect{0, 0, 0, 0};
    bool any = false;
    void add(int x, int y)
    {
        const RectT<int> p(x, y, x + 1, y + 1);
        rect = any ? (rect | p) : p;
        any = true;
    }
};

// The buffer may be larger than the current window and hold bytes of an earlier one. Callers
// therefore load the window with getData first and index it by the window's own width, never by
// the buffer's size.
void grow(std::vector<unsigned char>& buffer, std::size_t n)
{
    if (buffer.size() < n) buffer.resize(n);
}

// Gives `draw` to each pixel of the window that `inside` covers, except those
// that already hold it and those of the protected kind `prot`.
template <class Inside>
void markStroke(unsigned char* stroke, const RectT<int>& box, unsigned char draw, unsigned char prot,
                const Inside& inside, Touched& touched)
{
    const int bw = box.width();
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const std::size_t i = std::size_t(y - box.top) * bw + (x - box.left);
            const unsigned char v = stroke[i];
            // Skipping pixels that already hold draw also keeps them out of touched, so going over
            // a marked area again writes and reports nothing. The byte tests come first because
            // inside costs more.
            if (v == draw || v == prot || !inside(x, y)) continue;
            stroke[i] = draw;
            touched.add(x, y);
        }
}

} // namespace

LarkfenPens::LarkfenPens() = default;

LarkfenPens::~LarkfenPens() = default;

void LarkfenPens::penStroke(PointT<float> p0, PointT<float> p1, float radius, float hardness)
{
    if (p0.x == p1.x && p0.y == p1.y) return;
    const int D = diameter(radius);
    const float P0x = snap(p0.x, D), P0y = snap(p0.y, D), P1x = snap(p1.x, D), P1y = snap(p1.y, D);
    // Two different points can snap to the same centre. Returning here keeps dd, the divisor in
    // covered, above zero.
    if (P0x == P1x && P0y == P1y) return;

    const int left = int(std::floor(std::min(p0.x, p1.x) - radius));
    const int top = int(std::floor(std::min(p0.y, p1.y) - radius));
    const int right = int(std::floor(std::max(p0.x, p1.x) + radius)) + 1;
    const int bottom = int(std::floor(std::max(p0.y, p1.y) + radius)) + 1;
    const long long w = right - left, h = bottom - top;
    // Splits long diagonals, whose box is mostly empty corners. Radius 10 from (100,100) to
    // (300,300) gives a box 221 square, 48841 pixels, and 201 x 201 exceeds half of that; each
    // half is 121 square, below SplitArea. A horizontal stroke of any length has h - D near 1 and
    // stays whole.
    if (w * h > SplitArea && (h - D) * (w - D) > (w * h) / 2) {
        const PointT<float> m((p0.x + p1.x) / 2.0f, (p0.y + p1.y) / 2.0f);
        penStroke(p0, m, radius, hardness);
        penStroke(m, p1, radius, hardness);
        return;
    }

    const RectT<int> box = RectT<int>(left, top, right, bottom) & clampRect & strokeMap.bounds();
    if (box.isEmpty()) return;
    const int bw = box.width(), bh = box.height();
    const std::size_t n = std::size_t(bw) * bh;
    grow(strokeBuffer, n);
    getData(strokeMap, box, strokeBuffer.data(), unsigned(bw));

    // Segments draw nothing for the Clone Stamp; its paint comes from the footprints of penCircle
    // alone.
    if (jobKind == JobCloneStampStroke) return;

    const float dx = P1x - P0x, dy = P1y - P0y;
    const float dd = dx * dx + dy * dy;
    const float r2 = radius * radius;
    // Compares the squared distance to the segment with the squared radius. Behind P0 or beyond P1
    // the distance to that end point counts, which rounds the ends; between them it is the
    // perpendicular distance. From (10,10) to (20,10) with radius 2.5, pixel (15,12) gives 400 /
    // 100 = 4 and is covered, while (22,12) gives 8 against 6.25 and is not.
    auto covered = [&](int x, int y) {
        const float ax = float(x) - P0x, ay = float(y) - P0y;
        float d2;
        if (ax * dx + ay * dy < 0.0f) {
            d2 = ax * ax + ay * ay;
        } else {
            const float bx = P1x - float(x), by = P1y - float(y);
            if (bx * dx + by * dy < 0.0f) {
                d2 = bx * bx + by * by;
            } else {
                const float cross = ax * dy - ay * dx;
                d2 = cross * cross / dd;
            }
        }
        return d2 <= r2;
    };

    const unsigned char draw = static_cast<unsigned char>(drawType);
    Touched touched;
    // A mask value of 255 means the pixel was already painted in this stroke, so overlapping
    // segments and footprints take it once. The protected kinds are not consulted on this path.
    if (jobKind == JobVariselStroke) {
        grow(maskBuffer, n);
        getData(brushMask, box, maskBuffer.data(), unsigned(bw));
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const std::size_t i = std::size_t(y - box.top) * bw + (x - box.left);
                if (maskBuffer[i] == 255 || !covered(x, y)) continue;
                maskBuffer[i] = 255;
                strokeBuffer[i] = draw;
                touched.add(x, y);
            }
        setData(brushMask, box, maskBuffer.data(), unsigned(bw));
    } else {
        markStroke(strokeBuffer.data(), box, draw, protectedValue(drawType, protectSelected, protectExcluded),
                   covered, touched);
    }
    // report copies out of strokeBuffer, so it must run while the buffer still holds this window.
    if (touched.any) report(box, touched.rect);
}

void LarkfenPens::penCircle(PointT<float> centre, float radius, float hardness)
{
    const int D = diameter(radius);
    const int left = int(std::floor(centre.x - radius)), top = int(std::floor(centre.y - radius));
    // A footprint D pixels wide at a fractional position can touch D + 1 columns and rows, hence
    // the extra one.
    const RectT<int> box = RectT<int>(left, top, left + D + 1, top + D + 1) & clampRect & strokeMap.bounds();
    if (box.isEmpty()) return;
    const float Cx = snap(centre.x, D), Cy = snap(centre.y, D);
    const float r2 = radius * radius;
    auto inDisc = [&](int x, int y) {
        const float ax = float(x) - Cx, ay = float(y) - Cy;
        return ax * ax + ay * ay <= r2;
    };

    const int bw = box.width(), bh = box.height();
    const std::size_t n = std::size_t(bw) * bh;
    grow(strokeBuffer, n);
    getData(strokeMap, box, strokeBuffer.data(), unsigned(bw));
    const bool clone = jobKind == JobVariselStroke || jobKind == JobCloneStampStroke;
    if (clone) {
        grow(maskBuffer, n);
        getData(brushMask, box, maskBuffer.data(), unsigned(bw));
    }

    const unsigned char draw = static_cast<unsigned char>(drawType);
    Touched touched;
    if (jobKind == JobVariselStroke) {
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const std::size_t i = std::size_t(y - box.top) * bw + (x - box.left);
                if (maskBuffer[i] == 255 || !inDisc(x, y)) continue;
                maskBuffer[i] = 255;
                strokeBuffer[i] = draw;
                touched.add(x, y);
            }
    } else if (jobKind == JobCloneStampStroke) {
        // The footprint is rebuilt only when a radius changes. The exact comparison works because
        // the same radius and hardness give the same product each time.
        const float inner = radius * hardness;
        if (inner != maskBuild.innerRadius || radius != maskBuild.outerRadius)
            maskBuild.buildMaskForBrush(inner, radius);
        const int W = maskBuild.maskWidth, H = maskBuild.maskHeight;
        if (W <= 0 || H <= 0 || maskBuild.mask.size() < std::size_t(W) * H) return;
        // Sub-pixel placement: the footprint is sampled bilinearly between its
        // four nearest whole-pixel positions, weights in units of 1/10000.
        int ix = int(std::floor(centre.x)), iy = int(std::floor(centre.y));
        float fx = centre.x - float(ix), fy = centre.y - float(iy);
        // Brings the fraction into -0.5 to 0.5 for either parity. For an even width, 10.7 becomes
        // whole position 11 with fraction -0.3; an odd width has its centre in the middle of a
        // pixel, so 0.5 is taken off below.
        if (W % 2 == 0 && fx >= 0.5f) {
            ++ix;
            fx = centre.x - float(ix);
        }
        if (H % 2 == 0 && fy >= 0.5f) {
            ++iy;
            fy = centre.y - float(iy);
        }
        if (W % 2 != 0) fx -= 0.5f;
        if (H % 2 != 0) fy -= 0.5f;
        // The second sample lies opposite to the shift: a fraction of -0.3 moves the footprint
        // left, so 0.7 of entry i is mixed with 0.3 of entry i + 1.
        const int sx = fx < 0.0f ? 1 : -1, sy = fy < 0.0f ? 1 : -1;
        const int ax = int(std::round(std::fabs(fx) * 10000.0f)),
                  ay = int(std::round(std::fabs(fy) * 10000.0f));
        // Truncation can leave the weights summing to as little as 9997, but the 5000 added for
        // rounding still turns four samples of 255 into 255.
        const int w00 = (10000 - ax) * (10000 - ay) / 10000, w10 = ax * (10000 - ay) / 10000;
        const int w01 = (10000 - ax) * ay / 10000, w11 = ax * ay / 10000;
        const unsigned char* m = maskBuild.mask.data();
        // Entries outside the footprint count as 0; the neighbour index can be -1 or W at the rim,
        // and the window is wider than the mask.
        auto at = [&](int i, int j) -> int {
            return (i < 0 || j < 0 || i >= W || j >= H) ? 0 : m[std::size_t(j) * W + i];
        };
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const std::size_t k = std::size_t(y - box.top) * bw + (x - box.left);
                const int o = maskBuffer[k];
                if (o == 255) continue;
                const int i = x - ix + W / 2, j = y - iy + H / 2;
                const int v = (at(i, j) * w00 + at(i + sx, j) * w10 + at(i + sx, j + sy) * w11 +
                               at(i, j + sy) * w01 + 5000) /
                              10000;
                if (v == 0) continue;
                // Coverage builds up with each footprint: 128 over 128 gives 256 - 64 = 192. The
                // truncated quotient lets it reach full: 245 over 235 gives 480 - 225 = 255.
                const int mixed = v + o - (v * o) / 255;
                maskBuffer[k] = static_cast<unsigned char>(std::min(255, mixed));
                // The stroke map is marked only at full coverage, yet partly painted pixels also
                // count as touched, since their mask value has to be stored.
                if (maskBuffer[k] == 255) strokeBuffer[k] = draw;
                touched.add(x, y);
            }
    } else {
        markStroke(strokeBuffer.data(), box, draw, protectedValue(drawType, protectSelected, protectExcluded),
                   inDisc, touched);
    }
    if (!touched.any) return;
    report(box, touched.rect);
    if (clone) {
        const std::size_t offset =
            std::size_t(touched.rect.top - box.top) * bw + (touched.rect.left - box.left);
        setData(brushMask, touched.rect, maskBuffer.data() + offset, unsigned(bw));
    }
}

// Expects touched to lie inside box and strokeBuffer to hold box. The rows keep the stride of box:
// at width 40, a rectangle starting 2 rows down and 10 columns in begins at offset 90.
void LarkfenPens::report(const RectT<int>& box, const RectT<int>& touched)
{
    const int bw = box.width();
    const std::size_t offset = std::size_t(touched.top - box.top) * bw + (touched.left - box.left);
    setData(strokeMap, touched, strokeBuffer.data() + offset, unsigned(bw));
    // Widening to tiles can pass the edge of the layer, so the result is clipped again and may end
    // off a multiple of 64 there.
    const RectT<int> aligned = tileAligned(touched) & clampRect;
    dirtyRegion.Include(aligned);
    pendingCloneRegion.Include(aligned);
    paintedRegion.Include(touched);
}

// The bounds and type tests must precede reading the seed as a byte. The fill works on the map
// passed in and ignores the protection flags.
bool LarkfenPens::penPotting(DataChannel& map, PointT<int> point, eDrawType draw)
{
    if (!map.bounds().contains(point.x, point.y) || map.type() != ChannelTypeUInt8) return false;
    const unsigned char seed = map.getElementT<unsigned char>(point);
    if (seed == static_cast<unsigned char>(draw)) return false;
    dirtyRegion.SetEmpty();
    cPotting wave(&map);
    wave.setMarks(seed, static_cast<unsigned char>(draw), NoProtection);
    wave.processSeed(point);
    // The bounds of the filled area are read only after processSeed has run. Unlike report, this
    // replaces the dirty region and leaves the pending and painted regions alone.
    dirtyRegion.Include(tileAligned(wave.m_bounds) & map.bounds());
    return true;
}

// Selects into a temporary map the size of the working plane, then transfers the selection to map
// as draw. Antialiasing is off because the stroke map stores a kind per pixel, not a coverage.
bool LarkfenPens::penWanding(DataChannel& map, PointT<int> point, eDrawType draw, int tolerance,
                             bool contiguous, int expansion)
{
    DataChannel wand(workPlane.size(), ChannelTypeUInt8);
    const RectT<int> marked =
        magicWandMap(wand, workPlane, point, tolerance, contiguous, /*antialias=*/false, expansion) &
        map.bounds();
    // One rectangle addresses both maps, so they must be of equal size before the selection is
    // applied.
    if (!marked.isEmpty() && map.size() == wand.size()) {
        WandApply_PP<unsigned char> apply(&map, &wand, static_cast<unsigned char>(draw));
        apply.process(marked, jobProgress);
    }
    dirtyRegion.SetEmpty();
    dirtyRegion.Include(tileAligned(marked) & map.bounds());
    return true;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
