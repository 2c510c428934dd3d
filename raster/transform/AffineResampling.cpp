// The affine resampling frame shared by the bilinear and the bicubic
// interpolation: clipping, pre-fill, source boxes, uniform-source shortcuts,
// the 64 x 64 tile walk with one contiguous source window per computed tile,
// progress and cancellation, and for planes the channel selection, the
// effective alpha and the coverage rules. The interpolations are policies.
#include "raster/transform/AffineResampling.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "raster/transform/ProgressRangeGuard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace Qorva {
namespace DataStorage {

namespace {

// Offsets inside a tile are taken with & (Side - 1), so this has to stay a power of two.
constexpr int Side = DataChannel::TileSide;
using Rect = RectT<int>;
using Matrix = tAffineTransform<double>;

// Every source pixel that an interpolation of a pixel of a box can read lies
// within this many pixels of the box.
constexpr int WindowMargin = 2;

// Coverage at or below this leaves the pre-filled pixel alone, which also keeps the later division
// by h away from zero.
constexpr float CoverageNone = 0.00001f;
// Coverage above this counts as full, so rounding in the summed weights does not turn an opaque
// pixel into a slightly transparent one.
constexpr float CoverageFull = 0.99999f;

// Converts between stored samples and the float values used for summing. Integer samples keep
// their own scale, 0 to 255 for 8 bits, while float samples run from 0 to 1; unit is full
// intensity and full opacity on either scale.
template <class T> struct Sample
{
    static constexpr float unit = std::is_integral<T>::value ? float(std::numeric_limits<T>::max()) : 1.f;

    static T out(float v)
    {
        // Rounds to nearest and clamps before the cast, because casting a float outside the range
        // of T is undefined. In 8 bits 127.5 becomes 128, 254.6 becomes 255 and -0.3 becomes 0;
        // NaN fails the first test and gives 0. The clamp matters for the bicubic, whose negative
        // weights can overshoot both ends.
        if constexpr (std::is_integral<T>::value) {
            const float r = v < 0.f ? v - 0.5f : v + 0.5f;
            if (!(r > 0.f)) return T(0);
            if (r >= unit) return std::numeric_limits<T>::max();
            return static_cast<T>(r);
        } else {
            // Branch-free clamp to [0, 1].
            const float t = (0.f + v) + std::fabs(v);
            // t is 2v for positive v and 0 otherwise, and this line yields min(t, 2) / 2. So 0.3
            // gives (2.6 - 1.4) / 4 = 0.3, 1.5 gives (5 - 1) / 4 = 1, and -0.2 gives 0.
            return ((t + 2.f) - std::fabs(t - 2.f)) * 0.25f;
        }
    }
    // Alpha of a coverage h.
    static T alpha(float h)
    {
        // In 8 bits a coverage of 0.5 is 127.5 and is stored as 128.
        if constexpr (std::is_integral<T>::value)
            return out(unit * h);
        else
            return out(h);
    }
    // A tap's alpha as a factor on its weight.
    static float alphaFactor(float weight, T a)
    {
        // With weight 1 this is the coverage of a uniform alpha: 128 in 8 bits gives 128 / 255,
        // about 0.502.
        if constexpr (std::is_integral<T>::value)
            return (weight * float(a)) / unit;
        else
            return weight * a;
    }
};

Rect grown(const Rect& r, int by)
{
    return Rect(r.left - by, r.top - by, r.right + by, r.bottom + by);
}
long long area(const Rect& r)
{
    // Widened before multiplying: 50000 x 50000 pixels exceed the int range. Callers cap the
    // result, or pass a part of one tile, before narrowing it.
    return static_cast<long long>(r.width()) * r.height();
}
bool reaches(const Rect& box, const Rect& bounds)
{
    return !(box & bounds).isEmpty();
}

// The area of the destination that a tile part fills whole.
// part lies in one tile of the grid, inside the bounds.
bool isWholeTile(const Rect& part, const Rect& bounds)
{
    // Integer division finds the tile's origin, which relies on part having no negative
    // coordinates. The tile is cut to the bounds before comparing, so in a channel 100 wide a part
    // spanning 64 to 100 still counts as a whole tile's width.
    const int x = part.left / Side * Side, y = part.top / Side * Side;
    return part == (Rect(x, y, x + Side, y + Side) & bounds);
}

void setRect(DataChannel& channel, const Rect& part, int tile, bool whole, const void* value)
{
    // tileFill replaces the tile's entire content, so it may be used just when part covers all of
    // the tile that lies inside the bounds; otherwise pixels outside the clip would be lost.
    if (whole)
        channel.tileFill(tile, value);
    else
        channel.fillRect(part, value);
}

// Source window of one computed tile, and the sample position of each pixel.
struct Window
{
    // The part of the tile's footprint that lies inside the source. Taps beyond it have no stored
    // sample, so contains has to be asked before index unless the taps are known to be interior.
    Rect rect;
    int stride = 0; // in pixels

    bool contains(int x, int y) const
    {
        return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
    }
    // With rect starting at (10, 5) and a stride of 8, pixel (12, 6) has index 1 * 8 + 2 = 10.
    int index(int x, int y) const { return (y - rect.top) * stride + (x - rect.left); }
};

// Sample point of every pixel in a tile part: per column and per row terms,
// summed in the order of the mapping (x m0 + y m3) + m6.
struct SamplePoints
{
    // Indexed from the part's left edge, not by destination x. A part never spans more than one
    // tile, so Side entries suffice, and one preparation serves all its rows.
    double cx0[Side], cx1[Side];

    void prepare(const Rect& part, const Matrix& m)
    {
        // The 0.5 maps pixel centres rather than corners; forEachSamplePoint takes the 0.5 off
        // again on the source side.
        for (int x = part.left; x < part.right; ++x) {
            cx0[x - part.left] = (x + 0.5) * m[0];
            cx1[x - part.left] = (x + 0.5) * m[1];
        }
    }
};

// --- Interpolation policies ------------------------------------------------

struct Bilinear
{
    // Accepts the floors from which at least one of the two taps hits the source. For size 100,
    // floor -1 reaches pixel 0 with its second tap and floor 99 reaches pixel 99 with its first.
    static bool inRange(double fl, int size) { return fl >= -1.0 && fl <= size - 1.0; }

    struct Taps
    {
        int ix, iy;
        float w[4]; // TL, TR, BL, BR
    };

    static void weights(Taps& t, float fx, float fy)
    {
        // The four weights sum to 1: fx 0.25 and fy 0.5 give 0.375, 0.125, 0.375 and 0.125.
        t.w[0] = (1.f - fx) * (1.f - fy);
        t.w[1] = fx * (1.f - fy);
        t.w[2] = (1.f - fx) * fy;
        t.w[3] = fx * fy;
    }
    static bool interior(const Taps& t, const Window& win)
    {
        // True when the whole 2 x 2 block is stored in the window, which allows reads without a
        // test for each tap.
        return t.ix >= win.rect.left && t.ix + 1 < win.rect.right && t.iy >= win.rect.top &&
               t.iy + 1 < win.rect.bottom;
    }

    // Visits the taps in the order TL, TR, BL, BR with their weight.
    template <class F> static void forEach(const Taps& t, F&& f)
    {
        f(t.ix, t.iy, t.w[0]);
        f(t.ix + 1, t.iy, t.w[1]);
        f(t.ix, t.iy + 1, t.w[2]);
        f(t.ix + 1, t.iy + 1, t.w[3]);
    }

    // s points at the top left tap and the taps must be interior. The terms are added in the same
    // order as in channelTested, so both paths round alike and no seam appears where they meet.
    template <class T> static float channelInterior(const Taps& t, const T* s, int stride)
    {
        return (((0.f + float(s[0]) * t.w[0]) + float(s[1]) * t.w[1]) + float(s[stride]) * t.w[2]) +
               float(s[stride + 1]) * t.w[3];
    }
    template <class T> static float channelTested(const Taps& t, const T* win, const Window& w, T fill)
    {
        // A tap outside the window contributes the fill value at its full weight, so edges fade
        // into the fill: a sample of 200 at weight 0.5 beside fill 0 gives 100.
        float v = 0.f;
        forEach(t, [&](int x, int y, float wt) {
            v = v + float(w.contains(x, y) ? win[w.index(x, y)] : fill) * wt;
        });
        return v;
    }

    // Plane terms: the sample times the weight, then times the alpha factor.
    template <class T> static float alphaTerm(float c, float w, T a)
    {
        // Gives a colour already multiplied by alpha; dividing the sum of these terms by the sum
        // of alphaWeight restores the plain colour. In 8 bits c 200, w 0.5 and a 128 give about
        // 50.2 against a weight of about 0.251, and the quotient is 200 again.
        if constexpr (std::is_integral<T>::value)
            return ((c * w) * float(a)) / Sample<T>::unit;
        else
            return (c * w) * a;
    }
    template <class T> static float alphaWeight(float w, T a)
    {
        if constexpr (std::is_integral<T>::value)
            return (float(a) * w) / Sample<T>::unit;
        else
            return a * w;
    }
};

struct Bicubic
{
    // The upper limit is one more than the bilinear one, because the first tap lies one pixel
    // before the floor: at floor 100 of a 100 pixel source it still reads pixel 99.
    static bool inRange(double fl, int size) { return fl >= -1.0 && fl <= double(size); }

    struct Taps
    {
        int ix, iy;
        float wx[4], wy[4];
    };

    // The cubic convolution kernel with parameter -0.75, for distances from 1 to 2. It is 0 at
    // both ends, so it joins inner without a jump.
    static float outer(float u) { return (((u - 5.f) * -0.75f) * u - 6.f) * u + 3.f; }
    // The same kernel for distances from 0 to 1. It is 1 at 0 and 0 at 1, so a sample point
    // exactly on a pixel reproduces that pixel.
    static float inner(float u) { return (((1.25f * u + 0.75f) - 3.f) * u) * u + 1.f; }
    static void axis(float* w, float f)
    {
        // The taps sit at -1, 0, 1 and 2 from the floor, so their distances are 1 + f, f, 1 - f
        // and 2 - f. For f = 0.25 the weights are -0.10546875, 0.87890625, 0.26171875 and
        // -0.03515625, which sum to 1.
        w[0] = outer(1.0f + f);
        w[1] = inner(f);
        w[2] = inner(1.0f - f);
        w[3] = outer(2.0f - f);
    }
    static void weights(Taps& t, float fx, float fy)
    {
        axis(t.wx, fx);
        axis(t.wy, fy);
    }
    static bool interior(const Taps& t, const Window& win)
    {
        // The 4 x 4 block reaches one pixel before the floor and two after it, on both axes.
        return t.ix - 1 >= win.rect.left && t.ix + 2 < win.rect.right && t.iy - 1 >= win.rect.top &&
               t.iy + 2 < win.rect.bottom;
    }

    template <class F> static void forEach(const Taps& t, F&& f)
    {
        // Goes row by row from the top left tap, the order channelInterior also sums in, so the
        // two paths accumulate alike.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                f(t.ix - 1 + c, t.iy - 1 + r, t.wy[r] * t.wx[c]);
    }

    template <class T> static float channelInterior(const Taps& t, const T* s, int stride)
    {
        // s points at the tap on the floor position, so the block starts one row up and one column
        // left. This is in the window just when interior holds.
        const T* p = s - stride - 1;
        float v = 0.f;
        for (int r = 0; r < 4; ++r, p += stride)
            for (int c = 0; c < 4; ++c)
                v = v + (t.wy[r] * t.wx[c]) * float(p[c]);
        return v;
    }
    template <class T> static float channelTested(const Taps& t, const T* win, const Window& w, T fill)
    {
        float v = 0.f;
        forEach(t, [&](int x, int y, float wt) {
            v = v + wt * float(w.contains(x, y) ? win[w.index(x, y)] : fill);
        });
        return v;
    }

    // Plane terms: the alpha is applied to the weight first.
    template <class T> static float alphaTerm(float c, float w, T a) { return c * alphaWeight(w, a); }
    template <class T> static float alphaWeight(float w, T a)
    {
        // The sum of these over the taps is the pixel's coverage. Single values can be negative,
        // because the outer weights are.
        if constexpr (std::is_integral<T>::value)
            return (w * float(a)) / Sample<T>::unit;
        else
            return w * a;
    }
};

// The integer part and the fraction of a sample coordinate; false when the
// coordinate fails the interpolation's range test (NaN included).
template <class Ipol> bool split(double s, int size, int& i, float& f)
{
    // floor, not a cast, so that negative coordinates split correctly: -0.25 gives -1 and 0.75,
    // where truncation would give 0 and -0.25. The range test comes before the cast, as converting
    // NaN or a huge double to int is undefined.
    const double fl = std::floor(s);
    if (!Ipol::inRange(fl, size)) return false;
    i = static_cast<int>(fl);
    f = static_cast<float>(s - fl);
    return true;
}

// Calls f(part, tile, reach) for every tile of the destination grid that clip
// cuts and whose source footprint reaches the source, part being the cut and
// reach the footprint grown by the interpolation window; tiles the source
// does not reach count as done. Stops, giving false, when f gives false.
template <class F>
bool forEachReachedTile(const Rect& clip, int tilesAcross, const Matrix& m, const Rect& srcBounds,
                        ProgressData* progress, F&& f)
{
    // Tile numbers, with the right and bottom edges rounded up so that a partly cut tile is
    // included: a clip from 10 to 130 gives tiles 0 to 2. The clip has to be non-negative, which
    // both callers ensure by cutting it to the destination's bounds.
    const Rect grid(clip.left / Side, clip.top / Side, (clip.right + Side - 1) / Side,
                    (clip.bottom + Side - 1) / Side);
    for (int ty = grid.top; ty < grid.bottom; ++ty) {
        for (int tx = grid.left; tx < grid.right; ++tx) {
            const Rect part = Rect(tx * Side, ty * Side, tx * Side + Side, ty * Side + Side) & clip;
            // The ungrown footprint decides whether the tile is visited; the margin is added just
            // for f, which needs room for the taps. A skipped tile keeps the caller's pre-fill,
            // and its pixels still count so that the progress total adds up.
            const Rect tileBox = transformedBounds(part, m);
            if (!reaches(tileBox, srcBounds)) {
                if (progress) progress->addStep(static_cast<int>(area(part)));
                continue;
            }
            if (!f(part, ty * tilesAcross + tx, grown(tileBox, WindowMargin))) return false;
        }
    }
    return true;
}

// Calls f(x, y, taps) for every pixel of part whose sample point lies where
// the interpolation can reach, with the taps' weights set.
template <class Ipol, class F>
void forEachSamplePoint(const Rect& part, const Matrix& m, int sw, int sh, SamplePoints& points, F&& f)
{
    points.prepare(part, m);
    for (int y = part.top; y < part.bottom; ++y) {
        // The row's share of the source coordinates, computed once per row.
        const double ry0 = (y + 0.5) * m[3], ry1 = (y + 0.5) * m[4];
        for (int x = part.left; x < part.right; ++x) {
            // Subtracting 0.5 turns a position measured from the source's edge into one where
            // whole numbers are pixel centres. Under the identity, x = 10 gives 10.5 - 0.5 = 10
            // with fraction 0, so the image is copied unchanged.
            const double sx = ((points.cx0[x - part.left] + ry0) + m[6]) - 0.5;
            const double sy = ((points.cx1[x - part.left] + ry1) + m[7]) - 0.5;
            typename Ipol::Taps t;
            float fx, fy;
            // A pixel out of reach on either axis is not passed to f at all, so callers have to
            // have filled the destination beforehand.
            if (!split<Ipol>(sx, sw, t.ix, fx) || !split<Ipol>(sy, sh, t.iy, fy)) continue;
            Ipol::weights(t, fx, fy);
            f(x, y, t);
        }
    }
}

// --- Channel form -----------------------------------------------------------

template <class Ipol, class T>
bool transformChannel(const DataChannel& src, DataChannel& dst, const Rect& rect, const Matrix& m,
                      ProgressData* progress, T fill)
{
    ProgressRangeGuard isolation(progress);
    const Rect clip = rect & dst.bounds();
    if (clip.isEmpty()) return true;
    const Rect srcBounds = src.bounds();
    const Rect box = transformedBounds(clip, m);
    // No source pixel is reached, so the fill value is the complete result.
    if (!reaches(box, srcBounds)) {
        dst.fillRect(clip, &fill);
        return true;
    }
    T uniform;
    const Rect reach = grown(box, WindowMargin);
    // If the whole footprint, margin included, is one value, each result is that value, since the
    // weights sum to 1. The footprint must lie inside the source, because taps beyond the edge
    // would mix in the fill.
    if (srcBounds.contains(reach) && src.isMonotone(reach, &uniform)) {
        if (progress) progress->setEstimate(1);
        dst.fillRect(clip, &uniform);
        if (progress) progress->incStep();
        return true;
    }
    // Progress is counted in destination pixels and capped because the estimate is an int.
    if (progress) progress->setEstimate(static_cast<int>(std::min<long long>(area(clip), INT32_MAX)));
    // Has to come before the tile walk: the walk writes neither skipped tiles nor pixels whose
    // sample point is out of reach, and those must show the fill.
    dst.fillRect(clip, &fill);

    // One writer moves from tile to tile. Each tile is visited once, so setRect below never
    // touches the tile that the writer currently holds.
    DataChannel::TileReadWrite writer(&dst, -1);
    std::vector<T> window;
    SamplePoints points;
    const int sw = src.width(), sh = src.height();
    return forEachReachedTile(
        clip, dst.tilesAcross(), m, srcBounds, progress,
        [&](const Rect& part, int tile, const Rect& tileReach) {
            // The same shortcut as for the whole clip, now per tile, so flat areas inside a varied
            // image are filled without sampling.
            if (srcBounds.contains(tileReach) && src.isMonotone(tileReach, &uniform)) {
                setRect(dst, part, tile, isWholeTile(part, dst.bounds()), &uniform);
                if (progress) progress->addStep(static_cast<int>(area(part)));
                return true;
            }
            Window win;
            // Not empty, because the walk calls this just for tiles whose footprint meets the
            // source.
            win.rect = tileReach & srcBounds;
            win.stride = win.rect.width();
            // The vector lives outside the lambda, so its memory is reused from tile to tile.
            window.resize(static_cast<size_t>(area(win.rect)));
            getData(src, win.rect, window.data(), static_cast<unsigned int>(win.stride * sizeof(T)));
            writer.switchTo(tile);
            T* out = reinterpret_cast<T*>(writer.data());
            forEachSamplePoint<Ipol>(
                part, m, sw, sh, points, [&](int x, int y, const typename Ipol::Taps& t) {
                    // Most of a large source takes the untested path; the slower one serves pixels
                    // whose taps cross the source's edge.
                    const float v =
                        Ipol::interior(t, win)
                            ? Ipol::channelInterior(t, window.data() + win.index(t.ix, t.iy), win.stride)
                            : Ipol::channelTested(t, window.data(), win, fill);
                    // The masks give the offset inside the tile: pixel (70, 65) lies at row 1,
                    // column 6, so at 1 * 64 + 6 = 70.
                    out[(y & (Side - 1)) * Side + (x & (Side - 1))] = Sample<T>::out(v);
                });
            if (progress) {
                // Cancellation is noticed after a computed tile. The destination then holds the
                // finished tiles and the pre-fill elsewhere, and false goes up through the walk to
                // the caller.
                if (progress->stop) return false;
                progress->addStep(static_cast<int>(area(part)));
            }
            return true;
        });
}

// --- Plane form -------------------------------------------------------------

constexpr int MaxColors = 12;

// Source colours are stored plain, not multiplied by alpha. Each pixel sums alpha-weighted colours
// in U and the matching coverage in h, then either stores colour U / h with alpha h, or, when the
// destination has no alpha, blends U over the fill colour.
template <class Ipol, class T>
bool transformPlane(const PixelPlane& src, PixelPlane& dst, const Rect& rect, const Matrix& m,
                    ProgressData* progress, const T* fillArg)
{
    const Rect clip = rect & dst.bounds();
    if (clip.isEmpty()) return true;
    ProgressRangeGuard isolation(progress);
    if (progress) progress->setEstimate(static_cast<int>(std::min<long long>(area(clip), INT32_MAX)));

    const PixelFormat format = src.pixelFormat(ChannelFilterColor);
    // Capped so that the fixed arrays below cannot overflow.
    const int n = std::min(format.count, MaxColors);
    const T unitValue = static_cast<T>(Sample<T>::unit);

    // With a null srcAlpha, coverage depends just on how many taps fall inside the source, and
    // interior pixels are opaque without reading any alpha.
    const DataChannel* srcAlpha = src.channelReadOnly(ChannelAlpha);
    if (srcAlpha && srcAlpha->isMonotone(nullptr)) {
        T a;
        srcAlpha->isMonotone(&a);
        if (a == unitValue) srcAlpha = nullptr; // uniformly opaque counts as absent
    }
    DataChannel* dstAlpha = dst.hasChannel(ChannelAlpha) ? dst.channelReadWrite(ChannelAlpha) : nullptr;

    T fill[MaxColors];
    DataChannel* dstColor[MaxColors];
    const DataChannel* srcColor[MaxColors];
    for (int k = 0; k < n; ++k) {
        // fillArg is indexed in the order of the source format's descriptors, not by channel id; a
        // null pointer means full intensity in each colour.
        fill[k] = fillArg ? fillArg[k] : unitValue;
        const int id = format.descriptors[k].channel;
        srcColor[k] = src.channelReadOnly(id);
        // A destination without one of the source's colour channels is a
        // caller's error; that channel is then simply not written.
        dstColor[k] = dst.hasChannel(id) ? dst.channelReadWrite(id) : nullptr;
    }

    // Uncovered pixels become transparent when the destination has an alpha, and their colours are
    // left as they were. Without an alpha the fill colour has to stand there instead.
    if (dstAlpha) {
        const T zero = T(0);
        dstAlpha->fillRect(clip, &zero);
    } else {
        for (int k = 0; k < n; ++k)
            if (dstColor[k]) dstColor[k]->fillRect(clip, &fill[k]);
    }
    DataChannel::TileReadWrite alphaWriter(dstAlpha, -1);
    std::vector<DataChannel::TileReadWrite> colorWriters;
    // Reserved up front so that adding a writer does not relocate those already built.
    colorWriters.reserve(n);
    for (int k = 0; k < n; ++k)
        colorWriters.emplace_back(dstColor[k], -1);

    const Rect srcBounds = src.bounds();
    // The pre-fill above is already the complete result here.
    if (!reaches(transformedBounds(clip, m), srcBounds)) return true;

    std::vector<T> window, alphaWindow;
    SamplePoints points;
    const int sw = src.width(), sh = src.height();
    // pixelSize is in bytes: 6 bytes of 16-bit samples give 3. The pixel step uses this rather
    // than n, since n may be capped below the format's count.
    const int px = format.pixelSize / static_cast<int>(sizeof(T)); // samples per window pixel
    const Rect dstBounds = dst.bounds();
    return forEachReachedTile(
        clip, dst.tilesAcross(), m, srcBounds, progress,
        [&](const Rect& part, int tile, const Rect& tileReach) {
            // Tries to settle the tile without sampling. That takes a footprint wholly inside the
            // source, a uniform or absent alpha and uniform colours; if one fails, the tile is
            // computed below.
            if (srcBounds.contains(tileReach)) {
                const bool whole = isWholeTile(part, dstBounds);
                bool computed = false;
                float h = 1.f;
                if (srcAlpha) {
                    T a;
                    if (!srcAlpha->isMonotone(tileReach, &a)) {
                        computed = true;
                    } else if (a == T(0)) {
                        // A fully transparent footprint leaves the pre-fill as the result,
                        // whatever the colours are.
                        if (progress) progress->addStep(static_cast<int>(area(part)));
                        return true;
                    } else {
                        h = Sample<T>::alphaFactor(1.f, a);
                        // Written before the colours are examined. If one of them varies, the
                        // computed path below writes this tile's alpha again, pixel by pixel.
                        if (dstAlpha) setRect(*dstAlpha, part, tile, whole, &a);
                    }
                } else if (dstAlpha) {
                    setRect(*dstAlpha, part, tile, whole, &unitValue);
                }
                T values[MaxColors];
                // Stops at the first varying colour, so values is completely set just when
                // computed stays false.
                for (int k = 0; k < n && !computed; ++k)
                    computed = !srcColor[k]->isMonotone(tileReach, &values[k]);
                if (!computed) {
                    for (int k = 0; k < n; ++k) {
                        if (!dstColor[k]) continue;
                        // Without a destination alpha a partly transparent
                        // uniform source is composited over the fill colour,
                        // as the computed pixels beside it are.
                        T v = values[k];
                        // In 8 bits, fill 255 and value 0 under alpha 128 give 255 * (1 - 0.502) =
                        // 127. With a destination alpha the colour is stored plain, since the
                        // alpha itself was set above.
                        if (!dstAlpha && h <= CoverageFull)
                            v = Sample<T>::out(float(fill[k]) * (1.f - h) + float(values[k]) * h);
                        setRect(*dstColor[k], part, tile, whole, &v);
                    }
                    if (progress) progress->addStep(static_cast<int>(area(part)));
                    return true;
                }
            }

            Window win;
            win.rect = tileReach & srcBounds;
            win.stride = win.rect.width();
            // Colours are fetched interleaved, px samples to a pixel, so one index finds all the
            // colours of a tap.
            window.resize(static_cast<size_t>(area(win.rect)) * px);
            getData(src, win.rect, window.data(), static_cast<unsigned int>(win.stride * format.pixelSize),
                    format);
            if (srcAlpha) {
                // Covers the same rectangle with one sample per pixel, so a tap's window index
                // serves both buffers once the colour side is scaled by px.
                alphaWindow.resize(static_cast<size_t>(area(win.rect)));
                getData(*srcAlpha, win.rect, alphaWindow.data(),
                        static_cast<unsigned int>(win.stride * sizeof(T)));
            }
            T* out[MaxColors];
            for (int k = 0; k < n; ++k) {
                // A colour that the destination lacks stays on tile -1, and the pixel loop checks
                // out[k] before each write.
                colorWriters[k].switchTo(dstColor[k] ? tile : -1);
                out[k] = reinterpret_cast<T*>(colorWriters[k].data());
            }
            T* outAlpha = nullptr;
            if (dstAlpha) {
                alphaWriter.switchTo(tile);
                outAlpha = reinterpret_cast<T*>(alphaWriter.data());
            }
            const T* win0 = window.data();
            const T* alpha0 = alphaWindow.data();
            forEachSamplePoint<Ipol>(
                part, m, sw, sh, points, [&](int x, int y, const typename Ipol::Taps& t) {
                    float U[MaxColors] = {};
                    float h = 0.f;
                    bool opaque = false;
                    const bool inside = Ipol::interior(t, win);
                    if (srcAlpha) {
                        Ipol::forEach(t, [&](int sx_, int sy_, float w) {
                            // Unlike the channel form, a tap outside the source adds nothing here,
                            // not even the fill; it lowers h, and the fill comes in later through
                            // the coverage.
                            if (!inside && !win.contains(sx_, sy_)) return;
                            const int i = win.index(sx_, sy_);
                            const T a = alpha0[i];
                            const T* c = win0 + static_cast<size_t>(i) * px;
                            for (int k = 0; k < n; ++k)
                                U[k] = U[k] + Ipol::alphaTerm(float(c[k]), w, a);
                            h = h + Ipol::alphaWeight(w, a);
                        });
                    } else if (inside) {
                        // All weights are present and sum to 1, so h need not be summed and stays
                        // unused.
                        opaque = true;
                        Ipol::forEach(t, [&](int sx_, int sy_, float w) {
                            const T* c = win0 + static_cast<size_t>(win.index(sx_, sy_)) * px;
                            for (int k = 0; k < n; ++k)
                                U[k] = U[k] + float(c[k]) * w;
                        });
                    } else {
                        Ipol::forEach(t, [&](int sx_, int sy_, float w) {
                            if (!win.contains(sx_, sy_)) return;
                            const T* c = win0 + static_cast<size_t>(win.index(sx_, sy_)) * px;
                            for (int k = 0; k < n; ++k)
                                U[k] = U[k] + float(c[k]) * w;
                            // With half the weight outside, a colour of 200 gives U 100 and h 0.5:
                            // alpha 128 and colour 200 if the destination has an alpha, otherwise
                            // 100 over a fill of 0.
                            h = h + w;
                        });
                    }
                    const int pos = (y & (Side - 1)) * Side + (x & (Side - 1));
                    // U is used undivided, as h is 1 up to rounding or, with bicubic weights, even
                    // above 1 when the missing taps had negative ones.
                    if (opaque || h > CoverageFull) {
                        for (int k = 0; k < n; ++k)
                            if (out[k]) out[k][pos] = Sample<T>::out(U[k]);
                        if (outAlpha) outAlpha[pos] = unitValue;
                    } else if (h <= CoverageNone) {
                        // Also catches the negative coverage that bicubic outer taps alone can
                        // produce. The pixel keeps its pre-fill.
                        return;
                    } else if (outAlpha) {
                        outAlpha[pos] = Sample<T>::alpha(h);
                        // Dividing by h undoes the weighting, so a soft edge keeps the pure source
                        // colour and just its alpha fades.
                        for (int k = 0; k < n; ++k)
                            if (out[k]) out[k][pos] = Sample<T>::out(U[k] / h);
                    } else {
                        // U already carries the factor h, so the fill alone is scaled here.
                        for (int k = 0; k < n; ++k)
                            if (out[k]) out[k][pos] = Sample<T>::out(float(fill[k]) * (1.f - h) + U[k]);
                    }
                });
            if (progress) {
                // As in the channel form, a stop takes effect between computed tiles, never inside
                // one.
                if (progress->stop) return false;
                progress->addStep(static_cast<int>(area(part)));
            }
            return true;
        });
}

} // namespace

RectT<int> transformedBounds(const RectT<int>& rect, const tAffineTransform<double>& m)
{
    // An affine map takes a rectangle to a parallelogram, so the extremes lie at the four mapped
    // corners, and their box bounds the sample points of all pixels in rect.
    const double L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const double xLT = m.mapX(L, T), xRT = m.mapX(R, T), xRB = m.mapX(R, B), xLB = m.mapX(L, B);
    const double yLT = m.mapY(L, T), yRT = m.mapY(R, T), yRB = m.mapY(R, B), yLB = m.mapY(L, B);
    const double minX = std::min(std::min(xLT, xRT), std::min(xRB, xLB));
    const double minY = std::min(std::min(yLT, yRT), std::min(yRB, yLB));
    // The small addition lifts a right or bottom edge that rounding left just under a whole
    // number, so that truncation does not lose a pixel.
    const double maxX = std::max(std::max(xRT + 0.00001, xLB + 0.00001), std::max(xLT, xRB));
    const double maxY = std::max(std::max(yRT + 0.00001, yLB + 0.00001), std::max(yLT, yRB));
    // Far-away or non-finite corners are held to the int range; such a box
    // never reaches a real source anyway.
    auto toInt = [](double v) {
        // Both tests are negated so that NaN takes a branch and never reaches the cast. The limit
        // of 1e9 leaves room for the + 1, for the window margin and for the width of such a box
        // within int.
        if (!(v > -1e9)) return -1000000000;
        if (!(v < 1e9)) return 1000000000;
        return static_cast<int>(v);
    };
    // Adding 1 makes the right and bottom edges exclusive after truncation. Under the identity, a
    // span from 0 to 64 gives 0 to 65, so the box errs on the large side.
    return Rect(toInt(minX), toInt(minY), toInt(maxX) + 1, toInt(maxY) + 1);
}

// The channel form takes one fill value, used both for unreached pixels and for taps beyond the
// source's edge.
template <class T>
bool bilinearTransform(const DataChannel& source, DataChannel& destination, const RectT<int>& rect,
                       const tAffineTransform<double>& matrix, ProgressData* progress, T fill)
{
    return transformChannel<Bilinear, T>(source, destination, rect, matrix, progress, fill);
}

template <class T>
bool bicubicTransform(const DataChannel& source, DataChannel& destination, const RectT<int>& rect,
                      const tAffineTransform<double>& matrix, ProgressData* progress, T fill)
{
    return transformChannel<Bicubic, T>(source, destination, rect, matrix, progress, fill);
}

// The plane form takes a pointer to one fill value per colour; null selects full intensity.
template <class T, class Src, class Dst, class>
bool bilinearTransform(const Src& source, Dst& destination, const RectT<int>& rect,
                       const tAffineTransform<double>& matrix, ProgressData* progress, const T* fill)
{
    return transformPlane<Bilinear, T>(source, destination, rect, matrix, progress, fill);
}

template <class T, class Src, class Dst, class>
bool bicubicTransform(const Src& source, Dst& destination, const RectT<int>& rect,
                      const tAffineTransform<double>& matrix, ProgressData* progress, const T* fill)
{
    return transformPlane<Bicubic, T>(source, destination, rect, matrix, progress, fill);
}

// The templates are defined in this source file, so other files can link just to the types
// instantiated here. The bilinear channel form exists for 8 bits alone, the bicubic one for all
// three sample types.
template bool bilinearTransform<unsigned char>(const DataChannel&, DataChannel&, const RectT<int>&,
                                               const tAffineTransform<double>&, ProgressData*, unsigned char);
template bool bicubicTransform<unsigned char>(const DataChannel&, DataChannel&, const RectT<int>&,
                                              const tAffineTransform<double>&, ProgressData*, unsigned char);
template bool bicubicTransform<unsigned short>(const DataChannel&, DataChannel&, const RectT<int>&,
                                               const tAffineTransform<double>&, ProgressData*,
                                               unsigned short);
template bool bicubicTransform<float>(const DataChannel&, DataChannel&, const RectT<int>&,
                                      const tAffineTransform<double>&, ProgressData*, float);

// Instantiates both plane interpolations for one sample type. The final void fills the unnamed
// fourth template parameter, which has to match for callers to link.
#define LARKFEN_PLANE_FORMS(T)                                                                               \
    template bool bilinearTransform<T, PixelPlane, PixelPlane, void>(                                        \
        const PixelPlane&, PixelPlane&, const RectT<int>&, const tAffineTransform<double>&, ProgressData*,   \
        const T*);                                                                                           \
    template bool bicubicTransform<T, PixelPlane, PixelPlane, void>(                                         \
        const PixelPlane&, PixelPlane&, const RectT<int>&, const tAffineTransform<double>&, ProgressData*,   \
        const T*);
LARKFEN_PLANE_FORMS(unsigned char)
LARKFEN_PLANE_FORMS(unsigned short)
LARKFEN_PLANE_FORMS(float)
#undef LARKFEN_PLANE_FORMS

} // namespace DataStorage
} // namespace Qorva
