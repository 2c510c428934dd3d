// Block averaging, area summing and bicubic interpolation of image planes,
// instantiated for 8-bit, 16-bit and float samples.
#include "publish/core/Rescale.h"

#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Qorva {
namespace DataStorage {

namespace ns_Bicubic {

namespace {

// The two pieces of the cubic convolution kernel with a = -0.75, evaluated in
// the nested forms whose rounding the weights depend on.
inline float inner(float u)
{
    return ((1.25f * u + 0.75f - 3.0f) * u) * u + 1.0f;
}

inline float outer(float u)
{
    return u * ((u - 5.0f) * (-0.75f) * u - 6.0f) + 3.0f;
}

} // namespace

void calcWeights(std::vector<RescaleWeights>& weights, int sourceSize, int destinationSize)
{
    weights.assign(std::max(destinationSize, 0), RescaleWeights{{0, 0, 0, 0}, 0, false});
    const float s = float(sourceSize);
    const float d = float(destinationSize);
    for (int j = 0; j < destinationSize; ++j) {
        float p = ((float(j) + 0.5f) * s) / d - 0.5f;
        if (p < 0) p = 0;
        const int base = int(p);
        const float t = p - float(base);
        RescaleWeights& e = weights[j];
        e.w[0] = outer(t + 1.0f);
        e.w[1] = inner(t);
        e.w[2] = inner(1.0f - t);
        e.w[3] = outer(2.0f - t);
        e.base = base;
        e.border = base <= 0 || base >= sourceSize - 2;
    }
}

} // namespace ns_Bicubic

namespace {

using ns_Bicubic::RescaleWeights;

// Opens an isolation range on entry and closes it at every exit.
class ProgressRange
{
public:
    explicit ProgressRange(ProgressData* progress) : m_progress(progress)
    {
        if (m_progress) m_progress->startIsolation();
    }
    ~ProgressRange()
    {
        if (m_progress) m_progress->endIsolation();
    }
    ProgressRange(const ProgressRange&) = delete;
    ProgressRange& operator=(const ProgressRange&) = delete;

private:
    ProgressData* m_progress;
};

inline bool stopped(const ProgressData* progress)
{
    return progress && progress->stop.load();
}

// Integer results are rounded half away from zero and clamped to the sample
// range; float results are kept unless clamping is asked for.
template <class T> inline T convertResult(float v, bool clamp)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (!clamp) return v;
        const float a = v + std::fabs(v);
        return (2.0f + a - std::fabs(a - 2.0f)) * 0.25f;
    } else {
        (void)clamp;
        const float r = v >= 0 ? std::trunc(v + 0.5f) : std::trunc(v - 0.5f);
        if (r < 0) return 0;
        if (r > float(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
        return T(r);
    }
}

// Fills the destination channels of the set's uniform channels with their
// value and removes them from the set.
template <class T, class S, class D>
void fillUniformChannels(const S& source, D& destination, ChannelSet& channels)
{
    ChannelSet uniform;
    for (int id : channels) {
        const DataChannel* src = source.channelReadOnly(id);
        T value{};
        if (src && src->isMonotone(&value)) {
            DataChannel* dst = destination.channelWriteOnly(id);
            if (dst) dst->fillRect(RectT<int>(0, 0, destination.width(), destination.height()), &value);
            uniform |= ChannelSet(1, id);
        }
    }
    channels -= uniform;
}

template <class T, class S, class D>
bool bicubicStage(const S& source, D& destination, const ChannelSet& channels, ProgressData* progress,
                  bool clamp)
{
    const int sw = source.width();
    const int sh = source.height();
    const int dw = destination.width();
    const int dh = destination.height();
    std::vector<RescaleWeights> cols;
    std::vector<RescaleWeights> rows;
    ns_Bicubic::calcWeights(cols, sw, dw);
    ns_Bicubic::calcWeights(rows, sh, dh);

    // The band must hold every tap row of its 64 destination rows; the
    // estimate below covers reductions and enlargements alike, the maximum
    // guards against float rounding of the bases.
    int q = (64 * sh) / dh + 5;
    for (int y0 = 0; y0 < dh; y0 += 64) {
        const int y1 = std::min(dh, y0 + 64) - 1;
        q = std::max(q, rows[y1].base + 3 - (rows[y0].base - 1));
    }
    std::vector<T> band(size_t(sw) * size_t(q));
    std::vector<T> out(size_t(dw) * 64);

    int channelCount = 0;
    for (int id : channels) {
        (void)id;
        ++channelCount;
    }
    if (progress) progress->setEstimate(channelCount * dh);

    for (int id : channels) {
        const DataChannel* src = source.channelReadOnly(id);
        DataChannel* dst = destination.channelWriteOnly(id);
        if (!src || !dst) continue;
        for (int y0 = 0; y0 < dh; y0 += 64) {
            const int yEnd = std::min(dh, y0 + 64);
            const int top = rows[y0].base - 1;
            const RectT<int> want(0, std::max(top, 0), sw, std::min(sh, top + q));
            if (!want.isEmpty())
                getData(*src, want, band.data() + size_t(want.top - top) * sw, unsigned(sw * sizeof(T)));
            for (int y = y0; y < yEnd; ++y) {
                const RescaleWeights& ry = rows[y];
                T* row = out.data() + size_t(y - y0) * dw;
                for (int x = 0; x < dw; ++x) {
                    const RescaleWeights& cx = cols[x];
                    float sum = 0;
                    if (!ry.border && !cx.border) {
                        const T* p = band.data() + size_t(ry.base - 1 - top) * sw + (cx.base - 1);
                        for (int r = 0; r < 4; ++r, p += sw) {
                            const float w = ry.w[r];
                            sum += float(p[0]) * cx.w[0] * w;
                            sum += float(p[1]) * cx.w[1] * w;
                            sum += float(p[2]) * cx.w[2] * w;
                            sum += float(p[3]) * cx.w[3] * w;
                        }
                    } else {
                        for (int r = 0; r < 4; ++r) {
                            const int sy = std::clamp(ry.base - 1 + r, 0, sh - 1);
                            const T* p = band.data() + size_t(sy - top) * sw;
                            for (int c = 0; c < 4; ++c) {
                                const int sx = std::clamp(cx.base - 1 + c, 0, sw - 1);
                                sum += float(p[sx]) * cx.w[c] * ry.w[r];
                            }
                        }
                    }
                    row[x] = convertResult<T>(sum, clamp);
                }
                if (progress) {
                    if (stopped(progress)) return false;
                    progress->incStep();
                }
            }
            setData(*dst, RectT<int>(0, y0, dw, yEnd), out.data(), unsigned(dw * sizeof(T)));
        }
    }
    return true;
}

} // namespace

template <class T>
void reduceBoxed(const DataChannel* source, DataChannel* destination, int fx, int fy, ProgressData* progress)
{
    ProgressRange range(progress);
    const int sw = source->width();
    const int sh = source->height();
    const int dw = destination->width();
    const int dh = destination->height();
    const int tilesAcross = (dw + 63) / 64;
    const int tilesDown = (dh + 63) / 64;
    if (progress) progress->setEstimate(tilesAcross * tilesDown);

    using Sum = std::conditional_t<std::is_floating_point_v<T>, float, std::uint32_t>;
    const int blockStride = 64 * fx;
    std::vector<T> block(size_t(blockStride) * size_t(64 * fy));
    std::vector<T> tile(64 * 64);
    for (int ty = 0; ty < tilesDown; ++ty) {
        for (int tx = 0; tx < tilesAcross; ++tx) {
            const int x0 = tx * 64, y0 = ty * 64;
            const int x1 = std::min(dw, x0 + 64), y1 = std::min(dh, y0 + 64);
            const RectT<int> from(fx * x0, fy * y0, std::min(sw, fx * x0 + 64 * fx),
                                  std::min(sh, fy * y0 + 64 * fy));
            if (!from.isEmpty()) getData(*source, from, block.data(), unsigned(blockStride * sizeof(T)));
            for (int y = y0; y < y1; ++y) {
                const int by0 = fy * y, by1 = std::min(fy * (y + 1), sh);
                for (int x = x0; x < x1; ++x) {
                    const int bx0 = fx * x, bx1 = std::min(fx * (x + 1), sw);
                    Sum sum = 0;
                    unsigned n = 0;
                    for (int sy = by0; sy < by1; ++sy) {
                        const T* p = block.data() + size_t(sy - from.top) * blockStride - from.left;
                        for (int sx = bx0; sx < bx1; ++sx)
                            sum += Sum(p[sx]);
                        n += unsigned(std::max(0, bx1 - bx0));
                    }
                    T v{};
                    if (n) {
                        if constexpr (std::is_floating_point_v<T>)
                            v = sum / float(n);
                        else
                            v = T((sum + n / 2) / n);
                    }
                    tile[size_t(y - y0) * 64 + (x - x0)] = v;
                }
            }
            setData(*destination, RectT<int>(x0, y0, x1, y1), tile.data(), unsigned(64 * sizeof(T)));
            if (progress) {
                if (stopped(progress)) return;
                progress->incStep();
            }
        }
    }
}

// The source rows that the summing's horizontal step takes at once, and
// one source column of them as floats, one row in each lane.
constexpr int kSummedRows = 4;
typedef float Lanes __attribute__((vector_size(kSummedRows * sizeof(float))));
typedef int IntLanes __attribute__((vector_size(kSummedRows * sizeof(int))));

inline Lanes lanesAt(const float* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Lays kSummedRows rows of width samples side by side as floats: sample i
// of row r goes to out[i * kSummedRows + r].
template <class T> void sideBySide(const T* const* rows, int width, float* out)
{
    int i = 0;
#if defined(__SSE2__)
    // 8-bit rows are the common case and their conversion one sample at a
    // time was as costly as the sums themselves: sixteen columns at once.
    if constexpr (std::is_same_v<T, unsigned char> && kSummedRows == 4) {
        const __m128i zero = _mm_setzero_si128();
        auto load = [&](int r) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + i)); };
        for (; i + 16 <= width; i += 16) {
            const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
            const __m128i low01 = _mm_unpacklo_epi8(r0, r1), high01 = _mm_unpackhi_epi8(r0, r1);
            const __m128i low23 = _mm_unpacklo_epi8(r2, r3), high23 = _mm_unpackhi_epi8(r2, r3);
            // Four columns each, a column's four rows in four bytes.
            const __m128i quads[4] = {_mm_unpacklo_epi16(low01, low23), _mm_unpackhi_epi16(low01, low23),
                                      _mm_unpacklo_epi16(high01, high23), _mm_unpackhi_epi16(high01, high23)};
            float* o = out + size_t(i) * kSummedRows;
            for (const __m128i& quad : quads) {
                const __m128i first = _mm_unpacklo_epi8(quad, zero), second = _mm_unpackhi_epi8(quad, zero);
                _mm_storeu_ps(o, _mm_cvtepi32_ps(_mm_unpacklo_epi16(first, zero)));
                _mm_storeu_ps(o + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(first, zero)));
                _mm_storeu_ps(o + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(second, zero)));
                _mm_storeu_ps(o + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(second, zero)));
                o += 16;
            }
        }
    }
#endif
    for (; i < width; ++i) {
        Lanes column;
        if constexpr (std::is_floating_point_v<T>) {
            column = Lanes{rows[0][i], rows[1][i], rows[2][i], rows[3][i]};
        } else {
            const IntLanes samples = {rows[0][i], rows[1][i], rows[2][i], rows[3][i]};
            column = __builtin_convertvector(samples, Lanes);
        }
        std::memcpy(out + size_t(i) * kSummedRows, &column, sizeof column);
    }
}

template <class T, class S, class D>
void rescaleSumming(const S& source, D& destination, ProgressData* progress, bool clamp)
{
    ProgressRange range(progress);
    ChannelSet channels = source.channelSet(ChannelFilterColor | ChannelFilterExtra | ChannelFilterUser);
    fillUniformChannels<T>(source, destination, channels);

    const int sw = source.width();
    const int sh = source.height();
    const int dw = destination.width();
    const int dh = destination.height();
    const float sx = float(dw) / float(sw);
    const float sy = float(dh) / float(sh);
    const float area = sx * sy;

    // Each source column or row straddles at most two destination samples:
    // the share that falls into the first, the rest into the next.
    auto axis = [](int n, float scale, std::vector<int>& start, std::vector<float>& fraction) {
        start.resize(size_t(n));
        fraction.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            const float edge = float(i) * scale;
            start[i] = int(edge);
            fraction[i] = std::min(1.0f, (float(start[i]) + 1.0f - edge) / scale);
        }
    };
    std::vector<int> startX, startY;
    std::vector<float> fracX, fracY;
    axis(sw, sx, startX, fracX);
    axis(sh, sy, startY, fracY);

    // The horizontal step gathers each destination column's sum from its
    // source columns instead of scattering each source sample into two
    // sums: a scattered sum is stored and loaded again for every sample,
    // and that chain of dependent stores was most of the call's time. A
    // column's sum takes the same products in the same order (ascending
    // source column), so the results are unchanged. Since start is
    // ascending, destination column c takes the source columns from
    // lead[c] (start c - 1, their rest) through own[c] (start c, their
    // share) up to end[c].
    // Both weights of each source column, as vectors of four.
    std::vector<Lanes> shareX(static_cast<size_t>(sw)), restX(shareX);
    for (int i = 0; i < sw; ++i) {
        shareX[i] = Lanes{fracX[i], fracX[i], fracX[i], fracX[i]};
        const float rest = 1 - fracX[i];
        restX[i] = Lanes{rest, rest, rest, rest};
    }
    std::vector<int> lead(static_cast<size_t>(dw)), own(lead), end(lead);
    for (int c = 0, i = 0; c < dw; ++c) {
        while (i < sw && startX[i] < c - 1)
            ++i;
        lead[c] = i;
        while (i < sw && startX[i] < c)
            ++i;
        own[c] = i;
        int j = i;
        while (j < sw && startX[j] <= c)
            ++j;
        end[c] = j;
        i = lead[c];
    }

    int channelCount = 0;
    for (int id : channels) {
        (void)id;
        ++channelCount;
    }
    const int tilesAcross = (dw + 63) / 64;
    const int tilesDown = (dh + 63) / 64;
    if (progress) progress->setEstimate(tilesAcross * tilesDown * channelCount);

    std::vector<float> acc(64 * 64);
    std::vector<float> spread(64 * kSummedRows);
    std::vector<T> tile(64 * 64);
    std::vector<T> rowBuffer;
    std::vector<float> side;
    for (int id : channels) {
        const DataChannel* src = source.channelReadOnly(id);
        DataChannel* dst = destination.channelReadWrite(id);
        if (!src || !dst) continue;
        for (int ty = 0; ty < tilesDown; ++ty) {
            for (int tx = 0; tx < tilesAcross; ++tx) {
                const int x0 = tx * 64, y0 = ty * 64;
                const int x1 = std::min(dw, x0 + 64), y1 = std::min(dh, y0 + 64);
                const int rowFrom = std::max(0, int((std::int64_t(y0) * sh) / dh) - 1);
                const int rowTo = std::min<std::int64_t>(sh, (std::int64_t(y1) * sh + dh - 1) / dh + 1);
                const int colFrom = std::max(0, int((std::int64_t(x0) * sw) / dw) - 1);
                const int colTo = std::min<std::int64_t>(sw, (std::int64_t(x1) * sw + dw - 1) / dw + 1);
                const int width = colTo - colFrom;
                std::fill(acc.begin(), acc.end(), 0.0f);
                rowBuffer.resize(size_t(std::max(width, 0)) * size_t(std::max(rowTo - rowFrom, 0)));
                if (width > 0 && rowTo > rowFrom)
                    getData(*src, RectT<int>(colFrom, rowFrom, colTo, rowTo), rowBuffer.data(),
                            unsigned(width * sizeof(T)));
                // Each source row is first summed into the tile's columns,
                // then that row of sums spread over the two destination
                // rows it reaches: two products per sample instead of four.
                // Four rows are summed together, one in each lane of a
                // vector, from their samples laid side by side as floats;
                // a lane does the scalar sum's operations in its order.
                // The spreading keeps the rows' order.
                const int tileW = x1 - x0;
                const int tileH = y1 - y0;
                side.resize(size_t(std::max(width, 0)) * kSummedRows);
                for (int j0 = rowFrom; j0 < rowTo; j0 += kSummedRows) {
                    const T* p[kSummedRows];
                    for (int r = 0; r < kSummedRows; ++r)
                        p[r] = rowBuffer.data() + size_t(std::min(j0 + r, rowTo - 1) - rowFrom) * width;
                    sideBySide(p, width, side.data());
                    const float* v = side.data() - std::ptrdiff_t(colFrom) * kSummedRows;
                    for (int x = x0; x < x1; ++x) {
                        // Only the visited source columns count.
                        const int from = std::max(lead[x], colFrom);
                        const int middle = std::clamp(own[x], from, colTo);
                        const int to = std::min(end[x], colTo);
                        Lanes sum = {0, 0, 0, 0};
                        for (int i = from; i < middle; ++i)
                            sum += lanesAt(v + size_t(i) * kSummedRows) * restX[i];
                        for (int i = middle; i < to; ++i)
                            sum += lanesAt(v + size_t(i) * kSummedRows) * shareX[i];
                        float* sums = spread.data() + (x - x0);
                        sums[0] = sum[0];
                        sums[64] = sum[1];
                        sums[128] = sum[2];
                        sums[192] = sum[3];
                    }
                    for (int j = j0; j < std::min(j0 + kSummedRows, rowTo); ++j) {
                        const int cy = startY[j] - y0;
                        const float wy = fracY[j];
                        const float* row = spread.data() + (j - j0) * 64;
                        // Whole vectors: the lanes past the tile's width are
                        // never converted.
                        const auto spreadRow = [&](int destinationRow, float weight) {
                            float* out = acc.data() + destinationRow * 64;
                            const Lanes w = {weight, weight, weight, weight};
                            for (int x = 0; x < tileW; x += kSummedRows) {
                                const Lanes sum = lanesAt(out + x) + lanesAt(row + x) * w;
                                std::memcpy(out + x, &sum, sizeof sum);
                            }
                        };
                        if (cy >= 0 && cy < tileH) spreadRow(cy, wy);
                        if (cy + 1 >= 0 && cy + 1 < tileH) spreadRow(cy + 1, 1 - wy);
                    }
                }
                for (int y = 0; y < y1 - y0; ++y)
                    for (int x = 0; x < x1 - x0; ++x)
                        tile[size_t(y) * 64 + x] = convertResult<T>(area * acc[size_t(y) * 64 + x], clamp);
                setData(*dst, RectT<int>(x0, y0, x1, y1), tile.data(), unsigned(64 * sizeof(T)));
                if (progress) {
                    progress->incStep();
                    if (stopped(progress)) return;
                }
            }
        }
    }
}

template <class T, class S, class D>
void rescaleBicubic(const S* source, D* destination, ProgressData* progress, bool clamp)
{
    ProgressRange range(progress);
    const int sw = source->width();
    const int sh = source->height();
    const int dw = destination->width();
    const int dh = destination->height();
    if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return;
    const bool twoStage = dw < sw / 2 || dh < sh / 2;
    const double firstWeight = twoStage ? 0.25 : 0.0;
    const double secondWeight = twoStage ? 0.75 : 1.0;

    ChannelSet channels = source->channelSet(ChannelFilterColor | ChannelFilterExtra | ChannelFilterUser);
    fillUniformChannels<T>(*source, *destination, channels);
    int n = 0;
    for (int id : channels) {
        (void)id;
        ++n;
    }
    if (n == 0) return;

    const int gx = std::max(1, sw / dw);
    const int gy = std::max(1, sh / dh);
    const int rx = (sw + gx - 1) / gx;
    const int ry = (sh + gy - 1) / gy;

    if (dw > sw / 2 && dh > sh / 2) {
        if (progress) progress->setComplexity(secondWeight);
        bicubicStage<T>(*source, *destination, channels, progress, clamp);
    } else if (rx == dw && ry == dh) {
        for (int id : channels) {
            if (progress) progress->setComplexity(1.0 / n);
            reduceBoxed<T>(source->channelReadOnly(id), destination->channelWriteOnly(id), gx, gy, progress);
            if (stopped(progress)) return;
        }
    } else if (sw < dw || sh < dh) {
        PixelPlane intermediate(*source);
        intermediate.resize(SizeT<int>(rx, ry), false);
        if (progress) progress->setComplexity(firstWeight);
        rescaleSumming<T>(*source, intermediate, progress, clamp);
        if (stopped(progress)) return;
        if (progress) progress->setComplexity(secondWeight);
        bicubicStage<T>(intermediate, *destination, channels, progress, clamp);
    } else {
        rescaleSumming<T>(*source, *destination, progress, clamp);
    }
}

#define QORVA_RESCALE_INSTANCES(T)                                                                           \
    template void reduceBoxed<T>(const DataChannel*, DataChannel*, int, int, ProgressData*);                 \
    template void rescaleSumming<T, PixelPlane, PixelPlane>(const PixelPlane&, PixelPlane&, ProgressData*,   \
                                                            bool);                                           \
    template void rescaleBicubic<T, PixelPlane, PixelPlane>(const PixelPlane*, PixelPlane*, ProgressData*,   \
                                                            bool);

QORVA_RESCALE_INSTANCES(unsigned char)
QORVA_RESCALE_INSTANCES(unsigned short)
QORVA_RESCALE_INSTANCES(float)

} // namespace DataStorage
} // namespace Qorva
