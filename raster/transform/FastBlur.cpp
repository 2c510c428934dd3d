// The fast Gaussian blur. Large sigmas take the recursive filter of Young and
// van Vliet: per sample four multiplications and three additions per pass and
// direction, whatever sigma. Lines are filtered in place, 64 at a time,
// interleaved so that the same step of every line lies side by side in memory
// (a column strip already is laid out so; a row strip is transposed): the
// arithmetic of each line is unchanged, but the steps of the 64 lines run as
// vector operations instead of one long dependency chain.
#include "raster/transform/FastBlur.h"

#include "color/planes/ContainerCopy.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/ProgressData.h"
#include "pixels/core/SampleTypeSwitch.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "raster/transform/BlurGeometry.h"
#include "raster/transform/GaussBlur.h"
#include "raster/transform/GaussKernel.h"
#include "raster/transform/ProgressRangeGuard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

// The steps of the lanes never overlap (each line's samples are its own),
// which GCC cannot prove from the pointers. Clang's vectorizer tests the
// overlap at run time by itself, and its forced form warns wherever the
// sanitizers' instrumentation stops it.
#if defined(__clang__)
#define LANES_INDEPENDENT
#else
#define LANES_INDEPENDENT _Pragma("GCC ivdep")
#endif

namespace Qorva {
namespace DataStorage {

namespace {

using Rect = RectT<int>;
constexpr int Lanes = 64;
constexpr int KernelLimit = 255;

struct Coefficients
{
    double a1, a2, a3, S, B;
    // Maps the last three forward values, less the line's end value, to the
    // three backward values just past the end (less the same), as if the line
    // went on with its end value for ever: tail[i][j], i past the end, j = 0
    // the last forward value.
    double tail[3][3];

    explicit Coefficients(double sigma)
    {
        const double q =
            sigma >= 2.5 ? 0.98711 * sigma - 0.9633 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
        const double q2 = q * q, q3 = q2 * q;
        const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
        a1 = (2.44413 * q + 2.85619 * q2 + 1.26661 * q3) / b0;
        a2 = -(1.4281 * q2 + 1.26661 * q3) / b0;
        a3 = 0.422205 * q3 / b0;
        S = a1 + a2 + a3;
        B = 1 - S;
        // The deviation from the end value is linear in the last three
        // forward values; follow each of them through the forward filter far
        // into the extension, where it has died out, and back.
        const int far = static_cast<int>(40.0 * std::max(sigma, 1.0)) + 100;
        std::vector<double> w(static_cast<size_t>(far) + 3), y(w.size() + 3, 0.0);
        for (int j = 0; j < 3; ++j) {
            std::fill(w.begin(), w.end(), 0.0);
            w[2 - j] = 1.0; // w[0..2] are the forward values at n - 3, n - 2, n - 1
            for (size_t i = 3; i < w.size(); ++i)
                w[i] = (a1 * w[i - 1] + a2 * w[i - 2]) + a3 * w[i - 3];
            std::fill(y.begin(), y.end(), 0.0);
            for (size_t i = w.size(); i-- > 3;)
                y[i] = ((B * w[i] + a1 * y[i + 1]) + a2 * y[i + 2]) + a3 * y[i + 3];
            for (int i = 0; i < 3; ++i)
                tail[i][j] = y[3 + i];
        }
    }
};

// Filters `lanes` (at most Lanes) lines of n >= 4 values in place; value k of
// lane l lies at p[k * stride + l]. The forward pass starts from the first
// value held (its steady state for a line extended by its first sample). The
// backward pass does not simply hold the last forward value: the forward
// filter lags, so near the end that value still carries samples far before
// it (a dark corner under a bright region came out up to 105 levels too
// bright at sigma 10). It starts instead from the exact values of a line
// extended by its last sample.
void recursiveLines(double* p, int n, int stride, int lanes, const Coefficients& c)
{
    const double B = c.B, S = c.S, a1 = c.a1, a2 = c.a2, a3 = c.a3, a23 = c.a2 + c.a3;
    double end[Lanes], t0[Lanes], t1[Lanes], t2[Lanes];
    const double* xLast = p + static_cast<ptrdiff_t>(n - 1) * stride;
    for (int l = 0; l < lanes; ++l)
        end[l] = xLast[l];
    {
        const double* w0 = p;
        double* x1 = p + stride;
        double* x2 = p + 2 * stride;
        LANES_INDEPENDENT
        for (int l = 0; l < lanes; ++l)
            x1[l] = B * x1[l] + S * w0[l];
        LANES_INDEPENDENT
        for (int l = 0; l < lanes; ++l)
            x2[l] = (B * x2[l] + a1 * x1[l]) + a23 * w0[l];
    }
    for (int k = 3; k < n; ++k) {
        double* x = p + static_cast<ptrdiff_t>(k) * stride;
        const double* w1 = x - stride;
        const double* w2 = w1 - stride;
        const double* w3 = w2 - stride;
        LANES_INDEPENDENT
        for (int l = 0; l < lanes; ++l)
            x[l] = ((B * x[l] + a1 * w1[l]) + a2 * w2[l]) + a3 * w3[l];
    }
    {
        const double* w1 = p + static_cast<ptrdiff_t>(n - 1) * stride;
        const double* w2 = w1 - stride;
        const double* w3 = w2 - stride;
        for (int l = 0; l < lanes; ++l) {
            const double u0 = w1[l] - end[l], u1 = w2[l] - end[l], u2 = w3[l] - end[l];
            t0[l] = (c.tail[0][0] * u0 + c.tail[0][1] * u1 + c.tail[0][2] * u2) + end[l];
            t1[l] = (c.tail[1][0] * u0 + c.tail[1][1] * u1 + c.tail[1][2] * u2) + end[l];
            t2[l] = (c.tail[2][0] * u0 + c.tail[2][1] * u1 + c.tail[2][2] * u2) + end[l];
        }
    }
    {
        double* y1 = p + static_cast<ptrdiff_t>(n - 1) * stride;
        double* y2 = y1 - stride;
        double* y3 = y2 - stride;
        LANES_INDEPENDENT
        for (int l = 0; l < lanes; ++l)
            y1[l] = ((B * y1[l] + a1 * t0[l]) + a2 * t1[l]) + a3 * t2[l];
        LANES_INDEPENDENT
        for (int l = 0; l < lanes; ++l)
            y2[l] = ((B * y2[l] + a1 * y1[l]) + a2 * t0[l]) + a3 * t1[l];
        LANES_INDEPENDENT
        for (int l = 0; l < lanes; ++l)
            y3[l] = ((B * y3[l] + a1 * y2[l]) + a2 * y1[l]) + a3 * t0[l];
    }
    for (int k = n - 4; k >= 0; --k) {
        double* w = p + static_cast<ptrdiff_t>(k) * stride;
        const double* y1 = w + stride;
        const double* y2 = y1 + stride;
        const double* y3 = y2 + stride;
        LANES_INDEPENDENT
        for (int l = 0; l < lanes; ++l)
            w[l] = ((B * w[l] + a1 * y1[l]) + a2 * y2[l]) + a3 * y3[l];
    }
}

template <class T> T toSample(double v, bool clampToUnit)
{
    if constexpr (std::is_integral<T>::value) {
        constexpr double top = std::numeric_limits<T>::max();
        const double r = v < 0 ? v - 0.5 : v + 0.5;
        if (!(r > 0)) return T(0);
        if (r >= top) return std::numeric_limits<T>::max();
        return static_cast<T>(r);
    } else {
        const float f = static_cast<float>(v);
        return clampToUnit ? std::min(std::max(f, 0.f), 1.f) : f;
    }
}

int margin(float sigma)
{
    const float m = 3.f * sigma;
    return static_cast<int>(m < 0.f ? m - 0.5f : m + 0.5f);
}

// Buffers of the recursive path, shared by the channels of a plane.
template <class T> struct Buffers
{
    Buffers(const BlurGeometry& g)
        : temp(SizeT<int>(g.workWidth(), g.workHeight()), ChannelTypeDouble),
          samples(static_cast<size_t>(std::max(g.workWidth(), g.workHeight())) * Lanes),
          doubles(samples.size()), lanes(static_cast<size_t>(g.workWidth()) * Lanes)
    {
    }
    DataChannel temp;
    std::vector<T> samples;
    std::vector<double> doubles;
    std::vector<double> lanes;
};

// Row pass then column pass of one channel over the work area. False when stopped.
template <class T>
bool recursiveChannel(const std::function<const DataChannel*(const Rect&)>& srcFor,
                      const std::function<DataChannel*(const Rect&)>& dstFor, const BlurGeometry& g,
                      const Coefficients& c, Buffers<T>& b, ProgressData* progress, bool clampToUnit)
{
    const int wa = g.workWidth(), ha = g.workHeight();
    constexpr int Block = 64;
    for (const Rect& strip : g.rowStrips) {
        const int h = strip.height();
        getData(*srcFor(strip), strip, b.samples.data(), static_cast<unsigned int>(wa * sizeof(T)));
        for (int n0 = 0; n0 < wa; n0 += Block) {
            const int n1 = std::min(wa, n0 + Block);
            for (int n = n0; n < n1; ++n)
                for (int r = 0; r < h; ++r)
                    b.lanes[static_cast<size_t>(n) * Lanes + r] =
                        static_cast<double>(b.samples[static_cast<size_t>(r) * wa + n]);
        }
        recursiveLines(b.lanes.data(), wa, Lanes, h, c);
        for (int n0 = 0; n0 < wa; n0 += Block) {
            const int n1 = std::min(wa, n0 + Block);
            for (int r = 0; r < h; ++r)
                for (int n = n0; n < n1; ++n)
                    b.doubles[static_cast<size_t>(r) * wa + n] = b.lanes[static_cast<size_t>(n) * Lanes + r];
        }
        if (progress) {
            progress->incStep();
            if (progress->stop) return false;
        }
        setData(b.temp, Rect(0, strip.top - g.work.top, wa, strip.bottom - g.work.top), b.doubles.data(),
                static_cast<unsigned int>(wa * sizeof(double)));
    }
    for (const Rect& strip : g.columnStrips) {
        const Rect part = g.targetPart(strip);
        if (part.isEmpty()) continue;
        const int cw = strip.width();
        getData(b.temp, Rect(strip.left - g.work.left, 0, strip.right - g.work.left, ha), b.doubles.data(),
                Lanes * sizeof(double));
        recursiveLines(b.doubles.data(), ha, Lanes, cw, c);
        for (int y = part.top; y < part.bottom; ++y) {
            const double* in = b.doubles.data() + static_cast<size_t>(y - g.work.top) * Lanes;
            T* out = b.samples.data() + static_cast<size_t>(y - g.work.top) * Lanes;
            for (int x = part.left - strip.left; x < part.right - strip.left; ++x)
                out[x] = toSample<T>(in[x], clampToUnit);
        }
        if (progress) {
            progress->incStep();
            if (progress->stop) return false;
        }
        const T* first =
            b.samples.data() + static_cast<size_t>(part.top - g.work.top) * Lanes + (part.left - strip.left);
        setData(*dstFor(part), part, first, Lanes * sizeof(T));
    }
    return true;
}

} // namespace

template <class S, class D, int N>
void Bluring_fast(int width, int height, const S* src, int srcStride, D* dst, int dstStride,
                  const bool* channelFlags, float* work, float sigma, ProgressData* progress,
                  bool /*clampToUnit*/)
{
    static_assert(std::is_same<S, std::uint8_t>::value && std::is_same<D, std::uint8_t>::value && N == 1,
                  "the raw fast blur exists for 8-bit samples only");
    const bool same = static_cast<const void*>(src) == static_cast<const void*>(dst);
    auto copyRows = [&] {
        if (same) return;
        for (int y = 0; y < height; ++y)
            std::memmove(dst + static_cast<ptrdiff_t>(y) * dstStride,
                         src + static_cast<ptrdiff_t>(y) * srcStride,
                         static_cast<size_t>(std::max(0, width)));
    };
    if (!(sigma > 0.f)) {
        copyRows();
        return;
    }
    if (sigma < 0.5f || width <= 3 || height <= 3) {
        std::vector<float> kernel;
        ns_FastBlur::BuildGaussKernel1D(kernel, sigma, KernelLimit);
        ns_FastBlur::Bluring_classic<S, D, N>(width, height, src, srcStride, dst, dstStride, channelFlags,
                                              work, kernel, progress);
        return;
    }
    ProgressRangeGuard isolation(progress);
    if (progress) progress->setEstimate(width + height);
    const Coefficients c(sigma);
    std::vector<double> line(static_cast<size_t>(std::max(width, height)));
    if (!channelFlags[0]) {
        copyRows();
        if (progress && !progress->stop) progress->addStep(width + height);
        return;
    }
    for (int y = 0; y < height; ++y) {
        const S* in = src + static_cast<ptrdiff_t>(y) * srcStride;
        for (int x = 0; x < width; ++x)
            line[x] = in[x];
        recursiveLines(line.data(), width, 1, 1, c);
        float* row = work + static_cast<ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<float>(line[x]);
        if (progress) {
            if (progress->stop) return;
            progress->incStep();
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            line[y] = work[static_cast<ptrdiff_t>(y) * width + x];
        recursiveLines(line.data(), height, 1, 1, c);
        for (int y = 0; y < height; ++y)
            dst[static_cast<ptrdiff_t>(y) * dstStride + x] = toSample<D>(line[y], false);
        if (progress) {
            if (progress->stop) return;
            progress->incStep();
        }
    }
}

template void Bluring_fast<std::uint8_t, std::uint8_t, 1>(int, int, const std::uint8_t*, int, std::uint8_t*,
                                                          int, const bool*, float*, float, ProgressData*,
                                                          bool);

void Bluring_fast(const DataChannel& src, DataChannel& dst, float sigma, const RectT<int>& rect,
                  ProgressData* progress, bool clampToUnit)
{
    if (!(sigma > 0.f)) {
        if (&src != &dst) dst.copy(src, rect, rect.topLeft());
        return;
    }
    const BlurGeometry g(rect, margin(sigma), dst.width(), dst.height());
    if (sigma < 0.5f || g.workWidth() < 4 || g.workHeight() < 4) {
        std::vector<float> kernel;
        ns_FastBlur::BuildGaussKernel1D(kernel, sigma, KernelLimit);
        ns_FastBlur::Bluring_classic(src, dst, kernel, rect, progress);
        return;
    }
    ProgressRangeGuard isolation(progress);
    if (g.clip.isEmpty()) return;
    const Coefficients c(sigma);
    withSampleType<std::uint8_t, std::uint16_t, float>(src.type(), [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        Buffers<T> buffers(g);
        if (progress) progress->setEstimate(static_cast<int>(g.rowStrips.size() + g.columnStrips.size()));
        recursiveChannel<T>([&](const Rect&) { return &src; }, [&](const Rect&) { return &dst; }, g, c,
                            buffers, progress, clampToUnit);
    });
}

void Bluring_fast(const PixelPlane& src, PixelPlane& dst, float sigma, const RectT<int>& rect,
                  const ChannelSet& channels, ProgressData* progress, bool clampToUnit)
{
    if (!(sigma > 0.f)) {
        // A plane copied onto itself stays as it is; the copy would only risk
        // trading a shared channel for a blank one.
        if (&src != &dst) copy(dst, src, channels, rect, rect.topLeft());
        return;
    }
    const BlurGeometry g(rect, margin(sigma), dst.width(), dst.height());
    if (sigma < 0.5f || g.workWidth() < 4 || g.workHeight() < 4) {
        std::vector<float> kernel;
        ns_FastBlur::BuildGaussKernel1D(kernel, sigma, KernelLimit);
        ns_FastBlur::Bluring_classic(src, dst, kernel, rect, channels, progress);
        return;
    }
    ProgressRangeGuard isolation(progress);
    if (g.clip.isEmpty()) return;
    const Coefficients c(sigma);
    if (progress)
        progress->setEstimate(static_cast<int>(g.rowStrips.size() + g.columnStrips.size()) * channels.count);
    for (ChannelSet::const_iterator it = channels.begin(); it != channels.end(); ++it) {
        const int id = *it;
        if (!src.hasChannel(id)) continue;
        bool stopped = false;
        withSampleType<std::uint8_t, std::uint16_t, float>(src.channelReadOnly(id)->type(), [&](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            Buffers<T> buffers(g);
            stopped = !recursiveChannel<T>([&](const Rect& r) { return src.channelReadOnly(r, id); },
                                           [&](const Rect& r) { return dst.channelWriteOnly(r, id); }, g, c,
                                           buffers, progress, clampToUnit);
        });
        if (stopped) return;
    }
}

} // namespace DataStorage
} // namespace Qorva
