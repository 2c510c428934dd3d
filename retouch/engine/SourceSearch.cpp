// Distances are summed in 64 bits and reported saturated below the
// "unusable" mark: large full-scale windows (a wide patch on a big image)
// would overflow a 32-bit sum.
#include "retouch/engine/SourceSearch.h"

#include "retouch/engine/FillThreads.h"

#include <algorithm>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

constexpr long long LargestAccepted = 2147483645;

struct Offsets
{
    int dx0, dx1, dy0, dy1;
};

Offsets cutOffsets(int R, PointT<int> t, const FillMaps& m)
{
    return Offsets{std::max(-R, -t.x), std::min(R, m.width - t.x - 1), std::max(-R, -t.y),
                   std::min(R, m.height - t.y - 1)};
}

int saturated(long long total)
{
    return int(std::min(total, LargestAccepted));
}

// The window's distance row by row: stop(total) after each whole row ends
// the scan with that total when it returns true. NoDistance where the window
// leaves the maps or meets an unusable pixel first.
template <bool WithGain, class Stop>
int scanRows(int R, PointT<int> t, PointT<int> c, const FillMaps& m, float gain, const Stop& stop)
{
    const Offsets o = cutOffsets(R, t, m);
    if (c.y + o.dy0 < 0 || c.y + o.dy1 >= m.height || c.x + o.dx0 < 0 || c.x + o.dx1 >= m.width)
        return NoDistance;
    long long total = 0;
    for (int dy = o.dy0; dy <= o.dy1; ++dy) {
        const std::size_t crow = std::size_t(c.y + dy) * m.width;
        const std::size_t trow = std::size_t(t.y + dy) * m.width;
        for (int dx = o.dx0; dx <= o.dx1; ++dx) {
            const std::size_t ci = crow + std::size_t(c.x + dx);
            if (!m.known[ci] || m.forbidden[ci]) return NoDistance;
            const std::size_t ti = trow + std::size_t(t.x + dx);
            if (!m.known[ti]) continue;
            const unsigned char* a = m.colour + 3 * ti;
            const unsigned char* b = m.colour + 3 * ci;
            if constexpr (WithGain) {
                float s = 0.0f;
                for (int k = 0; k < 3; ++k) {
                    const float v = std::min(float(b[k]) * gain, 255.0f);
                    const float d = float(a[k]) - v;
                    s += d * d;
                }
                total = (long long)(float(total) + s);
            } else {
                for (int k = 0; k < 3; ++k) {
                    const int d = int(a[k]) - int(b[k]);
                    total += d * d;
                }
            }
        }
        if (stop(total)) return saturated(total);
    }
    return saturated(total);
}

template <bool WithGain>
int distance(int R, PointT<int> t, PointT<int> c, const FillMaps& m, int bound, float gain)
{
    return scanRows<WithGain>(R, t, c, m, gain, [bound](long long total) { return total >= bound; });
}

float gainOf(const FillMaps& m, PointT<int> c, bool levinten, float Lt)
{
    if (!levinten) return 1.0f;
    const float Lc = m.luminance[std::size_t(c.y) * m.width + c.x];
    return Lc > 0.0f ? Lt / Lc : 1.0f;
}

// Distance and gain of one usable centre.
int evaluate(int R, PointT<int> t, PointT<int> c, const FillMaps& m, bool levinten, float Lt, int bound,
             float& gain)
{
    gain = gainOf(m, c, levinten, Lt);
    return levinten ? patchDistanceGain(R, t, c, m, bound, gain) : patchDistance(R, t, c, m, bound);
}

// The totals after each whole row of a candidate's window, so that its
// distance under any bound can be read off afterwards exactly as the scan
// with that bound would have given it.
struct RowTotals
{
    int rows = 0;          // whole rows scanned
    bool complete = false; // false: the window left the maps or met an unusable pixel
    float gain = 1.0f;

    int under(const long long* totals, int bound) const
    {
        for (int k = 0; k < rows; ++k)
            if (totals[k] >= bound) return saturated(totals[k]);
        return complete ? saturated(totals[rows - 1]) : NoDistance;
    }
};

RowTotals rowTotals(int R, PointT<int> t, PointT<int> c, const FillMaps& m, bool levinten, float Lt,
                    long long* totals)
{
    RowTotals r;
    r.gain = gainOf(m, c, levinten, Lt);
    auto keep = [&](long long total) {
        totals[r.rows++] = total;
        return false;
    };
    const int d =
        levinten ? scanRows<true>(R, t, c, m, r.gain, keep) : scanRows<false>(R, t, c, m, r.gain, keep);
    r.complete = d != NoDistance;
    return r;
}

// One draw of the search: the centre it found (valid) or not, and the
// generator's draws of points it took.
struct Draw
{
    PointT<int> c;
    bool valid = false;
    long long attempts = 0;
    RowTotals totals;
};

// Fewer candidates than this per batch are not worth the workers.
constexpr long long kParallelCost = 65536;

bool usable(const FillMaps& m, int x, int y)
{
    const std::size_t i = std::size_t(y) * m.width + x;
    return m.known[i] && !m.forbidden[i];
}

} // namespace

int patchDistance(int R, PointT<int> target, PointT<int> candidate, const FillMaps& maps, int bound)
{
    return distance<false>(R, target, candidate, maps, bound, 1.0f);
}

int patchDistanceGain(int R, PointT<int> target, PointT<int> candidate, const FillMaps& maps, int bound,
                      float gain)
{
    return distance<true>(R, target, candidate, maps, bound, gain);
}

bool searchSource(RandomSource& random, int r, int N, int R, PointT<int> target, const FillMaps& maps,
                  bool levinten, PointT<int>& source, float& gain, int threads, ReducedTiles* tiles)
{
    if (maps.width <= 0 || maps.height <= 0) return false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long long maxTries = 0;
    auto window = [&]() {
        x0 = std::max(0, target.x - r);
        y0 = std::max(0, target.y - r);
        x1 = std::min(maps.width - 1, target.x + r);
        y1 = std::min(maps.height - 1, target.y + r);
        maxTries = (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1)) / 4;
        // The window's centres and their patches' pixels.
        if (tiles)
            tiles->ready(FillBox{std::max(0, x0 - R), std::min(maps.width - 1, x1 + R), std::max(0, y0 - R),
                                 std::min(maps.height - 1, y1 + R)});
    };
    window();
    const float Lt = maps.luminance[std::size_t(target.y) * maps.width + target.x];
    if (N <= 0) return false;
    const Offsets o = cutOffsets(R, target, maps);
    const int rows = o.dy1 - o.dy0 + 1;
    const long long cost = (long long)(rows) * (o.dx1 - o.dx0 + 1);
    int accepted = 0;
    long long fails = 0;
    int best = 2147483646;
    std::vector<PointT<int>> list;
    std::vector<Draw> draws;
    std::vector<long long> totals;
    while (accepted < N) {
        // A draw depends on the ones before only through the radius, which
        // doubles once the failed tries since the last accepted candidate
        // pass maxTries. Counting every draw of the batch as failed, the
        // draws up to the one that passes it (the first at least) are made
        // whatever the distances say: exactly those, and no more, are drawn
        // before any is measured.
        draws.clear();
        long long unsure = fails;
        for (int k = accepted; k < N;) {
            Draw d;
            long long tries = 0;
            const unsigned int w = unsigned(x1 - x0 + 1), h = unsigned(y1 - y0 + 1);
            for (;;) {
                d.c.x = x0 + int(random() % w);
                d.c.y = y0 + int(random() % h);
                ++d.attempts;
                if (usable(maps, d.c.x, d.c.y)) {
                    d.valid = true;
                    break;
                }
                ++tries;
                if (tries > maxTries) break;
            }
            if (!d.valid) {
                list.clear();
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        if (usable(maps, x, y)) list.emplace_back(x, y);
                if (!list.empty()) {
                    d.c = list[random() % list.size()];
                    d.valid = true;
                }
            }
            draws.push_back(d);
            unsure += d.attempts;
            if (d.valid) ++k;
            if (unsure > maxTries) break;
        }
        // The distances side by side, each whole: the bound each one is
        // compared with is known only in draw order below.
        const bool parallel = threads > 1 && cost * (long long)(draws.size()) >= kParallelCost;
        if (parallel) {
            totals.resize(draws.size() * std::size_t(rows));
            forBands(threads, int(draws.size()), cost, [&](int b0, int b1) {
                for (int i = b0; i < b1; ++i)
                    if (draws[i].valid)
                        draws[i].totals = rowTotals(R, target, draws[i].c, maps, levinten, Lt,
                                                    &totals[std::size_t(i) * rows]);
            });
        }
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const Draw& d = draws[i];
            fails += d.attempts;
            if (d.valid) {
                float g = 1.0f;
                int dist;
                if (parallel) {
                    dist = d.totals.under(&totals[i * std::size_t(rows)], best);
                    g = d.totals.gain;
                } else {
                    dist = evaluate(R, target, d.c, maps, levinten, Lt, best, g);
                }
                if (dist <= LargestAccepted) {
                    ++accepted;
                    fails = 0;
                    // The first of equal distances wins: ties break in draw order.
                    if (dist < best) {
                        best = dist;
                        source = d.c;
                        gain = g;
                    }
                }
            }
            // Only after the batch's last draw can the tries have run out.
            if (fails <= maxTries) continue;
            if (r >= maps.width && r >= maps.height) return accepted > 0;
            r *= 2;
            window();
        }
    }
    return true;
}

bool improveSource(int R, PointT<int> target, const PointT<int>* candidates, int count, const FillMaps& maps,
                   bool levinten, PointT<int>& source, float& gain)
{
    const float Lt = maps.luminance[std::size_t(target.y) * maps.width + target.x];
    float g = 1.0f;
    int best = evaluate(R, target, source, maps, levinten, Lt, NoDistance, g);
    bool changed = false;
    for (int k = 0; k < count; ++k) {
        const PointT<int> c = candidates[k];
        if (c.x < 0 || c.y < 0 || c.x >= maps.width || c.y >= maps.height || !usable(maps, c.x, c.y))
            continue;
        const int d = evaluate(R, target, c, maps, levinten, Lt, best, g);
        if (d < best) {
            best = d;
            source = c;
            gain = g;
            changed = true;
        }
    }
    return changed;
}

namespace {

// One reduced pixel from the full-scale pixels of its box.
void downscaleOne(int W, int i, int j, const FillMaps& full, FillMaps& reduced)
{
    const int E = (W + 1) / 2;
    const int fx0 = std::max(0, i * W - E), fx1 = std::min(full.width - 1, i * W + E);
    const int fy0 = std::max(0, j * W - E), fy1 = std::min(full.height - 1, j * W + E);
    int sum[3] = {0, 0, 0}, known = 0, forbidden = 0, c = 0;
    float lumKnown = 0.0f, lumAll = 0.0f;
    for (int y = fy0; y <= fy1; ++y)
        for (int x = fx0; x <= fx1; ++x) {
            const std::size_t k = std::size_t(y) * full.width + x;
            ++c;
            forbidden += full.forbidden[k];
            lumAll += full.luminance[k];
            if (!full.known[k]) continue;
            ++known;
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += full.colour[3 * k + ch];
            lumKnown += full.luminance[k];
        }
    if (c == 0) return;
    const std::size_t o = std::size_t(j) * reduced.width + i;
    for (int ch = 0; ch < 3; ++ch)
        reduced.colour[3 * o + ch] = known ? static_cast<unsigned char>((known / 2 + sum[ch]) / known) : 0;
    reduced.known[o] = static_cast<unsigned char>((c / 2 + known) / c);
    reduced.forbidden[o] = static_cast<unsigned char>((c / 2 + forbidden) / c);
    reduced.luminance[o] = known ? lumKnown / float(known) : lumAll / float(c);
}

// The reduced pixels of columns i0..i1 and rows j0..j1, each from full-scale
// pixels alone, as downscaleOne makes them. Most boxes lie in the picture,
// every pixel known and none forbidden: their colour sums are read off the
// sums of the columns over the row's boxes, and the luminance of all their
// pixels, which is that of the known ones, is summed once, in the same
// order (so to the same float).
void downscaleRange(int W, int i0, int i1, int j0, int j1, const FillMaps& full, FillMaps& reduced)
{
    const int E = (W + 1) / 2;
    const int cx0 = std::max(0, i0 * W - E), cx1 = std::min(full.width - 1, i1 * W + E);
    if (i1 < i0 || cx1 < cx0) return;
    const std::size_t span = std::size_t(cx1 - cx0 + 1);
    std::vector<unsigned char> open(span);
    std::vector<int> sums(3 * span);
    for (int j = j0; j <= j1; ++j) {
        const int fy0 = std::max(0, j * W - E), fy1 = std::min(full.height - 1, j * W + E);
        if (fy1 < fy0) continue;
        std::fill(open.begin(), open.end(), 1);
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = fy0; y <= fy1; ++y) {
            const std::size_t row = std::size_t(y) * full.width + std::size_t(cx0);
            const unsigned char* known = full.known + row;
            const unsigned char* forbidden = full.forbidden + row;
            const unsigned char* colour = full.colour + 3 * row;
            for (std::size_t x = 0; x < span; ++x)
                open[x] &= static_cast<unsigned char>((known[x] != 0) & (forbidden[x] == 0));
            for (std::size_t x = 0; x < 3 * span; ++x)
                sums[x] += colour[x];
        }
        for (int i = i0; i <= i1; ++i) {
            const int fx0 = std::max(0, i * W - E), fx1 = std::min(full.width - 1, i * W + E);
            bool clean = fx0 <= fx1;
            for (int x = fx0; x <= fx1; ++x)
                clean = clean && open[std::size_t(x - cx0)];
            if (!clean) {
                downscaleOne(W, i, j, full, reduced);
                continue;
            }
            int sum[3] = {0, 0, 0};
            for (int x = fx0; x <= fx1; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    sum[ch] += sums[3 * std::size_t(x - cx0) + std::size_t(ch)];
            float lum = 0.0f;
            for (int y = fy0; y <= fy1; ++y) {
                const float* L = full.luminance + std::size_t(y) * full.width;
                for (int x = fx0; x <= fx1; ++x)
                    lum += L[x];
            }
            const int c = (fx1 - fx0 + 1) * (fy1 - fy0 + 1);
            const std::size_t o = std::size_t(j) * reduced.width + i;
            for (int ch = 0; ch < 3; ++ch)
                reduced.colour[3 * o + ch] = static_cast<unsigned char>((c / 2 + sum[ch]) / c);
            reduced.known[o] = static_cast<unsigned char>((c / 2 + c) / c);
            reduced.forbidden[o] = static_cast<unsigned char>((c / 2) / c);
            reduced.luminance[o] = lum / float(c);
        }
    }
}

} // namespace

// A reduced pixel's colour and luminance are the means of the known pixels of
// its box only: an unfilled pixel still holds the damage the fill replaces,
// and averaged in, it would make the search pick sources that look like the
// damage along every edge of the area. A box without a known pixel keeps the
// mean luminance of the whole box, which brightness matching reads of a
// target: the engine's unfilled pixels hold a luminance guessed from the
// known ones (the membrane's, with Smoothing), never the damage's. Its colour
// is never read: such a pixel is not known.
void downscaleMaps(int W, const FillBox& box, const FillMaps& full, FillMaps& reduced, int threads)
{
    if (W <= 1 || reduced.width <= 0 || reduced.height <= 0) return;
    const int half = W / 2;
    const int i0 = std::min(reduced.width - 1, (box.x0 + half) / W),
              i1 = std::min(reduced.width - 1, (box.x1 + half) / W);
    const int j0 = std::min(reduced.height - 1, (box.y0 + half) / W),
              j1 = std::min(reduced.height - 1, (box.y1 + half) / W);
    const int first = std::max(0, j0);
    if (j1 < first) return;
    // Each reduced pixel reads full-scale pixels only: the rows are independent.
    forBands(threads, j1 - first + 1, (long long)(i1 - i0 + 1) * (W + 1) * (W + 1), [&](int b0, int b1) {
        downscaleRange(W, std::max(0, i0), i1, first + b0, first + b1 - 1, full, reduced);
    });
}

void ReducedTiles::start(int W, const FillMaps& full, const FillMaps& reduced, const FillBox& unknownBox,
                         int reach, int threads)
{
    m_W = W;
    m_full = full;
    m_reduced = reduced;
    const int sw = reduced.width, sh = reduced.height;
    m_columns = sw > 0 ? (sw + Tile - 1) / Tile : 0;
    m_rows = sh > 0 ? (sh + Tile - 1) / Tile : 0;
    const int tiles = m_columns * m_rows;
    m_made.reset(new std::atomic<bool>[std::size_t(tiles)]);
    for (int t = 0; t < tiles; ++t)
        m_made[std::size_t(t)].store(false, std::memory_order_relaxed);
    if (tiles == 0) return;
    // The reduced targets of the unknown pixels, counted over every rectangle
    // from the corner: whether a tile lies within reach of one is one lookup.
    const int half = W / 2;
    std::vector<int> below(std::size_t(sw + 1) * std::size_t(sh + 1), 0);
    auto count = [&](int i, int j) -> int& {
        return below[std::size_t(j) * std::size_t(sw + 1) + std::size_t(i)];
    };
    for (int y = std::max(0, unknownBox.y0); y <= std::min(full.height - 1, unknownBox.y1); ++y) {
        const unsigned char* known = full.known + std::size_t(y) * full.width;
        const int j = std::min(sh - 1, (half + y) / W);
        for (int x = std::max(0, unknownBox.x0); x <= std::min(full.width - 1, unknownBox.x1); ++x)
            if (!known[x]) count(std::min(sw - 1, (half + x) / W) + 1, j + 1) = 1;
    }
    for (int j = 1; j <= sh; ++j)
        for (int i = 1; i <= sw; ++i)
            count(i, j) += count(i - 1, j) + count(i, j - 1) - count(i - 1, j - 1);
    // A pixel within one of an unknown pixel's target can hold it in its box.
    reach = std::max(1, reach);
    std::vector<int> first;
    for (int ty = 0; ty < m_rows; ++ty)
        for (int tx = 0; tx < m_columns; ++tx) {
            const int i0 = std::max(0, tx * Tile - reach), i1 = std::min(sw, (tx + 1) * Tile + reach);
            const int j0 = std::max(0, ty * Tile - reach), j1 = std::min(sh, (ty + 1) * Tile + reach);
            if (count(i1, j1) - count(i0, j1) - count(i1, j0) + count(i0, j0) > 0)
                first.push_back(ty * m_columns + tx);
        }
    forBands(threads, int(first.size()), (long long)Tile * Tile * (W + 1) * (W + 1), [&](int b0, int b1) {
        for (int k = b0; k < b1; ++k)
            make(first[std::size_t(k)]);
    });
}

void ReducedTiles::make(int tile)
{
    const int tx = tile % m_columns, ty = tile / m_columns;
    downscaleRange(m_W, tx * Tile, std::min(m_reduced.width, (tx + 1) * Tile) - 1, ty * Tile,
                   std::min(m_reduced.height, (ty + 1) * Tile) - 1, m_full, m_reduced);
    m_made[std::size_t(tile)].store(true, std::memory_order_release);
}

void ReducedTiles::ready(const FillBox& box)
{
    if (box.isEmpty() || !m_made) return;
    const int tx0 = std::max(0, box.x0 / Tile), tx1 = std::min(m_columns - 1, box.x1 / Tile);
    const int ty0 = std::max(0, box.y0 / Tile), ty1 = std::min(m_rows - 1, box.y1 / Tile);
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) {
            const int t = ty * m_columns + tx;
            if (m_made[std::size_t(t)].load(std::memory_order_acquire)) continue;
            const std::lock_guard<std::mutex> hold(m_lock);
            if (!m_made[std::size_t(t)].load(std::memory_order_relaxed)) make(t);
        }
}

namespace {

// The squared differences of 16 x chunks bytes where mask is 0xff.
long long maskedSquares(const unsigned char* a, const unsigned char* mask, const unsigned char* b, int chunks)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i sum = _mm_setzero_si128();
    for (int k = 0; k < chunks; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * k));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * k));
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + 16 * k));
        const __m128i lo = _mm_and_si128(
            _mm_sub_epi16(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero)), _mm_unpacklo_epi8(m, m));
        const __m128i hi = _mm_and_si128(
            _mm_sub_epi16(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero)), _mm_unpackhi_epi8(m, m));
        sum = _mm_add_epi32(sum, _mm_add_epi32(_mm_madd_epi16(lo, lo), _mm_madd_epi16(hi, hi)));
    }
    alignas(16) int lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sum);
    return (long long)lanes[0] + lanes[1] + lanes[2] + lanes[3];
#else
    long long sum = 0;
    for (int k = 0; k < 16 * chunks; ++k)
        if (mask[k]) {
            const int d = int(a[k]) - int(b[k]);
            sum += d * d;
        }
    return sum;
#endif
}

// patchDistance for the centres of one window, from copies of the target's
// rows (its unknown pixels masked), of the pixels the centres' windows
// cover and of their unusable pixels counted along each row: the same
// totals row by row, the same stops, the same NoDistance.
class WindowDistances
{
public:
    WindowDistances(int R, PointT<int> target, const FillMaps& maps, int x0, int x1, int y0, int y1)
        : m_maps(maps), m_o(cutOffsets(R, target, maps))
    {
        const int L = m_o.dx1 - m_o.dx0 + 1, rows = m_o.dy1 - m_o.dy0 + 1;
        m_chunks = (3 * L + 15) / 16;
        const std::size_t stride = std::size_t(16 * m_chunks);
        m_target.assign(stride * std::size_t(rows), 0);
        m_mask.assign(m_target.size(), 0);
        for (int dy = m_o.dy0; dy <= m_o.dy1; ++dy)
            for (int dx = m_o.dx0; dx <= m_o.dx1; ++dx) {
                const std::size_t k = std::size_t(target.y + dy) * maps.width + std::size_t(target.x + dx);
                const std::size_t o = std::size_t(dy - m_o.dy0) * stride + 3 * std::size_t(dx - m_o.dx0);
                for (int c = 0; c < 3; ++c) {
                    m_target[o + std::size_t(c)] = maps.colour[3 * k + std::size_t(c)];
                    m_mask[o + std::size_t(c)] = maps.known[k] ? 0xff : 0;
                }
            }
        m_x0 = std::max(0, x0 + m_o.dx0);
        m_y0 = std::max(0, y0 + m_o.dy0);
        const int gx1 = std::min(maps.width - 1, x1 + m_o.dx1), gy1 = std::min(maps.height - 1, y1 + m_o.dy1);
        m_width = std::max(0, gx1 - m_x0 + 1);
        const int height = std::max(0, gy1 - m_y0 + 1);
        // A row's loads reach 16 bytes past its last pixel at most.
        m_stride = 3 * std::size_t(m_width) + 16;
        m_colour.assign(m_stride * std::size_t(height), 0);
        m_unusable.assign(std::size_t(m_width + 1) * std::size_t(height), 0);
        for (int y = 0; y < height; ++y) {
            const std::size_t row = std::size_t(m_y0 + y) * maps.width + std::size_t(m_x0);
            std::copy(maps.colour + 3 * row, maps.colour + 3 * (row + std::size_t(m_width)),
                      m_colour.begin() + std::ptrdiff_t(std::size_t(y) * m_stride));
            int* count = &m_unusable[std::size_t(y) * std::size_t(m_width + 1)];
            for (int x = 0; x < m_width; ++x)
                count[x + 1] =
                    count[x] + (!maps.known[row + std::size_t(x)] || maps.forbidden[row + std::size_t(x)]);
        }
    }

    int operator()(PointT<int> c, int bound) const
    {
        const Offsets& o = m_o;
        if (c.y + o.dy0 < 0 || c.y + o.dy1 >= m_maps.height || c.x + o.dx0 < 0 || c.x + o.dx1 >= m_maps.width)
            return NoDistance;
        const int left = c.x + o.dx0 - m_x0;
        const std::size_t stride = std::size_t(16 * m_chunks);
        long long total = 0;
        for (int dy = o.dy0; dy <= o.dy1; ++dy) {
            const std::size_t y = std::size_t(c.y + dy - m_y0);
            const int* count = &m_unusable[y * std::size_t(m_width + 1)];
            if (count[left + (o.dx1 - o.dx0 + 1)] != count[left]) return NoDistance;
            const std::size_t t = std::size_t(dy - o.dy0) * stride;
            total += maskedSquares(&m_target[t], &m_mask[t], &m_colour[y * m_stride + 3 * std::size_t(left)],
                                   m_chunks);
            if (total >= bound) return saturated(total);
        }
        return saturated(total);
    }

private:
    const FillMaps& m_maps;
    Offsets m_o;
    int m_chunks = 0, m_x0 = 0, m_y0 = 0, m_width = 0;
    std::size_t m_stride = 0;
    std::vector<unsigned char> m_target, m_mask, m_colour;
    std::vector<int> m_unusable; // per row of the copy, the unusable pixels before each column
};

// Every usable centre of the window of that radius around centre, rows
// outer, the radius doubling until a pass finds one; false when the window
// holds the whole work area and no usable centre.
bool exhaustiveAround(PointT<int> centre, int radius, int R, PointT<int> target, const FillMaps& maps,
                      bool levinten, PointT<int>& source, float& gain)
{
    const float Lt = maps.luminance[std::size_t(target.y) * maps.width + target.x];
    radius = std::max(1, radius);
    int best = NoDistance;
    bool any = false;
    // The centre, the likeliest match, is measured first: every other centre
    // is then bounded by it from the start. A centre as close as it that
    // comes first in the window's order still wins, and the centre wins in
    // its turn only over worse ones, so the source is the one the plain
    // scan finds.
    // Without brightness matching, the first window's distances come from
    // the window's own copies.
    std::unique_ptr<WindowDistances> copies;
    if (!levinten)
        copies = std::make_unique<WindowDistances>(
            R, target, maps, std::max(0, centre.x - radius), std::min(maps.width - 1, centre.x + radius),
            std::max(0, centre.y - radius), std::min(maps.height - 1, centre.y + radius));
    auto distanceOf = [&](PointT<int> c, int bound, float& g) {
        if (copies) {
            g = 1.0f;
            return (*copies)(c, bound);
        }
        return evaluate(R, target, c, maps, levinten, Lt, bound, g);
    };
    bool measured = false;
    int centreDistance = NoDistance;
    float centreGain = 1.0f;
    if (centre.x >= 0 && centre.y >= 0 && centre.x < maps.width && centre.y < maps.height &&
        usable(maps, centre.x, centre.y)) {
        centreDistance = distanceOf(centre, NoDistance, centreGain);
        measured = centreDistance < NoDistance;
        if (measured) best = centreDistance + 1;
    }
    auto consider = [&](int x, int y) {
        if (!usable(maps, x, y)) return;
        float g = centreGain;
        const int d = measured && x == centre.x && y == centre.y ? centreDistance
                                                                 : distanceOf(PointT<int>(x, y), best, g);
        if (d < best) {
            best = d;
            source = PointT<int>(x, y);
            gain = g;
            any = true;
        }
    };
    for (;;) {
        const int x0 = std::max(0, centre.x - radius), x1 = std::min(maps.width - 1, centre.x + radius);
        const int y0 = std::max(0, centre.y - radius), y1 = std::min(maps.height - 1, centre.y + radius);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                consider(x, y);
        if (any) return true;
        // The window already holds the whole work area: there is nothing further to look at.
        if (x0 == 0 && y0 == 0 && x1 == maps.width - 1 && y1 == maps.height - 1) return false;
        copies.reset();
        radius *= 2;
    }
}

} // namespace

bool refineSource(int W, PointT<int> found, int X, PointT<int> target, const FillMaps& maps, bool levinten,
                  PointT<int>& source, float& gain)
{
    return exhaustiveAround(PointT<int>(W * found.x, W * found.y), (W + 1) / 2, X, target, maps, levinten,
                            source, gain);
}

bool refineAtFullScale(int W, PointT<int> found, PointT<int> reducedTarget, int R, PointT<int> target,
                       const FillMaps& maps, bool levinten, PointT<int>& source, float& gain)
{
    const PointT<int> centre(target.x + W * (found.x - reducedTarget.x),
                             target.y + W * (found.y - reducedTarget.y));
    return exhaustiveAround(centre, W / 2 + 1, R, target, maps, levinten, source, gain);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
