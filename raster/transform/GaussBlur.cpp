// The exact separable Gaussian blur: raw buffers, one channel by strips along
// the tile grid (or in one piece when the work area is small), and a set of
// channels of a plane. Every path sums the same weights over the same samples
// in the same order, so the result inside the target does not depend on it.
#include "raster/transform/GaussBlur.h"

#include "color/planes/PixelPlane.h"
#include "pixels/core/ProgressData.h"
#include "pixels/core/SampleTypeSwitch.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "raster/transform/BlurGeometry.h"
#include "raster/transform/ProgressRangeGuard.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

namespace Qorva {
namespace DataStorage {
namespace ns_FastBlur {

namespace {

using Rect = RectT<int>;

// Rounds halves away from zero for integer types: 254.6 becomes 255.1 and is cut to 255. There is
// no clamp, so the value must already fit T. A mean under non-negative weights does, as it cannot
// leave the range of its samples; a kernel with negative weights would break this.
template <class T> T toSample(float v)
{
    if constexpr (std::is_integral<T>::value)
        return static_cast<T>(v < 0.f ? v - 0.5f : v + 0.5f);
    else
        return v;
}

// The weighted mean at every position of a line of n samples, `step` apart in
// the input; out receives n values `outStep` apart. Positions whose kernel
// reaches past an end use only the weights inside.
template <class S, class F>
void blurLine(const S* in, int step, int n, const std::vector<float>& kernel, F&& out)
{
    // The kernel must have odd length 2r + 1 with its centre weight at index r: five weights give
    // r = 2. An even length would let the index below run one past the end.
    const int r = static_cast<int>(kernel.size()) / 2;
    const float* k = kernel.data();
    for (int x = 0; x < n; ++x) {
        // With r = 2 and n = 10, x = 0 sums samples 0 to 2 under k[2] to k[4]. A line shorter than
        // the kernel is cut at both ends at once.
        const int a = std::max(0, x - r), b = std::min(n - 1, x + r);
        float sum = 0.f, weights = 0.f;
        for (int j = a; j <= b; ++j) {
            const float w = k[r + j - x];
            sum = sum + w * static_cast<float>(in[static_cast<ptrdiff_t>(j) * step]);
            weights = weights + w;
        }
        // Dividing by the weights actually used keeps a constant line constant right up to its
        // ends, and means the kernel need not sum to 1. The used weights must not sum to zero.
        // Later positions still read earlier samples, so out must not write into the input line.
        out(x, sum / weights);
    }
}

template <class T> void copyRows(int width, int height, const T* src, int srcStride, T* dst, int dstStride)
{
    // An in-place call has nothing to copy; this takes equal pointers to mean equal strides as
    // well.
    if (static_cast<const void*>(src) == static_cast<const void*>(dst)) return;
    for (int y = 0; y < height; ++y)
        std::memmove(dst + static_cast<ptrdiff_t>(y) * dstStride, src + static_cast<ptrdiff_t>(y) * srcStride,
                     sizeof(T) * static_cast<size_t>(width));
}

// The row pass fills work completely before the column pass, which reads only work, writes the
// first destination sample. That is why src and dst may be the same buffer. A stop during the rows
// leaves dst untouched; a stop during the columns leaves the finished columns blurred and the
// others as they were.
template <class T>
void classicRaw(int width, int height, const T* src, int srcStride, T* dst, int dstStride, const bool* flags,
                float* work, const std::vector<float>& kernel, ProgressData* progress)
{
    ProgressRangeGuard isolation(progress);
    // One step per row and one per column: 100 x 80 samples make 80 + 100 = 180 steps.
    if (progress) progress->setEstimate(width + height);
    std::vector<float> own;
    // A caller's buffer must hold width x height floats, packed without row padding. The
    // replacement is owned by this function, so the pointer stays valid through both passes.
    if (!work) {
        own.assign(static_cast<size_t>(std::max(0, width)) * std::max(0, height), 0.f);
        work = own.data();
    }
    // A channel switched off is copied, and its whole estimate is added at once so that the
    // progress total still comes out.
    if (!flags[0]) {
        copyRows(width, height, src, srcStride, dst, dstStride);
        if (progress && !progress->stop) progress->addStep(width + height);
        return;
    }
    for (int y = 0; y < height; ++y) {
        float* row = work + static_cast<ptrdiff_t>(y) * width;
        blurLine(src + static_cast<ptrdiff_t>(y) * srcStride, 1, width, kernel,
                 [&](int x, float v) { row[x] = v; });
        if (progress) {
            if (progress->stop) return;
            progress->incStep();
        }
    }
    for (int x = 0; x < width; ++x) {
        // Column x starts at work + x and its samples lie width apart, because work has no stride
        // of its own.
        blurLine(work + x, width, height, kernel,
                 [&](int y, float v) { dst[static_cast<ptrdiff_t>(y) * dstStride + x] = toSample<T>(v); });
        if (progress) {
            if (progress->stop) return;
            progress->incStep();
        }
    }
}

// Buffers of the tiled path, shared by the channels of a plane.
template <class T> struct Strips
{
    // One buffer serves both strip shapes, up to 64 rows of the work width or 64 columns of the
    // work height, hence the larger side times 64: a 300 x 200 work area needs 19200 entries.
    explicit Strips(const BlurGeometry& g)
        : temp(SizeT<int>(g.workWidth(), g.workHeight()), ChannelTypeFloat),
          samples(static_cast<size_t>(std::max(g.workWidth(), g.workHeight())) * 64), floats(samples.size())
    {
    }
    // Holds the row pass results as floats, so rounding happens only once, after the column pass.
    // Its origin is the work area's corner, not the plane's.
    DataChannel temp;
    // Must stay declared before floats, whose size is taken from it during construction.
    std::vector<T> samples;
    std::vector<float> floats;
};

// Row pass then column pass of one channel by strips. False when stopped.
template <class T>
bool tiledChannel(const DataChannel& src, const std::function<DataChannel*(const Rect&)>& dstFor,
                  const std::vector<float>& kernel, const BlurGeometry& g, Strips<T>& s,
                  ProgressData* progress)
{
    const int wa = g.workWidth(), ha = g.workHeight();
    for (const Rect& strip : g.rowStrips) {
        // Source and destination share coordinates, so the strip is read from the source
        // unshifted. All row strips are read before anything is written to the destination, which
        // lets a channel be blurred onto itself.
        getData(src, strip, s.samples.data(), static_cast<unsigned int>(wa * sizeof(T)));
        for (int y = 0; y < strip.height(); ++y) {
            float* row = s.floats.data() + static_cast<size_t>(y) * wa;
            blurLine(s.samples.data() + static_cast<size_t>(y) * wa, 1, wa, kernel,
                     [&](int x, float v) { row[x] = v; });
        }
        if (progress) {
            progress->incStep();
            if (progress->stop) return false;
        }
        // Shifts the strip into temp's coordinates: with work.top at 100, rows 128 to 192 land at
        // 28 to 92.
        setData(s.temp, Rect(0, strip.top - g.work.top, wa, strip.bottom - g.work.top), s.floats.data(),
                static_cast<unsigned int>(wa * sizeof(float)));
    }
    for (const Rect& strip : g.columnStrips) {
        const Rect part = g.targetPart(strip);
        // Strips wholly in the margin served only as input to the row pass. With the target
        // starting at 70 and the work area at 60, the strip from 60 to 64 is skipped and takes no
        // progress step.
        if (part.isEmpty()) continue;
        // The stride is 64 floats even for a narrower strip, so the samples of a column always lie
        // 64 apart.
        getData(s.temp, Rect(strip.left - g.work.left, 0, strip.right - g.work.left, ha), s.floats.data(),
                64 * sizeof(float));
        for (int x = part.left; x < part.right; ++x) {
            const int c = x - strip.left;
            T* column = s.samples.data() + c;
            blurLine(s.floats.data() + c, 64, ha, kernel, [&](int y, float v) {
                const int row = y + g.work.top;
                // The column runs over the full work height, but only target rows are stored. The
                // other rows of samples keep leftovers from earlier use, so the write below must
                // start at part.top.
                if (row >= part.top && row < part.bottom)
                    column[static_cast<size_t>(y) * 64] = toSample<T>(v);
            });
        }
        if (progress) {
            progress->incStep();
            if (progress->stop) return false;
        }
        // With work.top 40, part.top 50, strip.left 64 and part.left 70 the offset is 10 * 64 + 6
        // = 646.
        const T* first =
            s.samples.data() + static_cast<size_t>(part.top - g.work.top) * 64 + (part.left - strip.left);
        // The destination is requested only now, when every pixel of the part has been computed.
        setData(*dstFor(part), part, first, 64 * sizeof(T));
    }
    return true;
}

// The whole work area in one buffer, blurred in place by the raw kernel.
template <class T>
void untiledChannel(const DataChannel& src, DataChannel& dst, const std::vector<float>& kernel,
                    const BlurGeometry& g, ProgressData* progress)
{
    const int wa = g.workWidth(), ha = g.workHeight();
    std::vector<T> buffer(static_cast<size_t>(wa) * ha);
    std::vector<float> work(buffer.size());
    getData(src, g.work, buffer.data(), static_cast<unsigned int>(wa * sizeof(T)));
    // Input and output are the same buffer, which the raw form allows. It also sets the progress
    // estimate itself, so the caller sets none for this path.
    Bluring_classic<T, T, 1>(wa, ha, buffer.data(), wa, buffer.data(), wa, work.data(), kernel, progress);
    const T* first =
        buffer.data() + static_cast<size_t>(g.clip.top - g.work.top) * wa + (g.clip.left - g.work.left);
    setData(dst, g.clip, first, static_cast<unsigned int>(wa * sizeof(T)));
}

// Both sides must reach 64: a 64 x 64 work area is tiled, a 63 x 500 one is not.
bool tiled(const BlurGeometry& g)
{
    return g.workWidth() > 63 && g.workHeight() > 63;
}

} // namespace

template <class S, class D, int N>
void Bluring_classic(int width, int height, const S* src, int srcStride, D* dst, int dstStride,
                     const bool* channelFlags, float* work, const std::vector<float>& kernel,
                     ProgressData* progress)
{
    static_assert(std::is_same<S, D>::value && N == 1, "one sample per pixel of one type");
    classicRaw<S>(width, height, src, srcStride, dst, dstStride, channelFlags, work, kernel, progress);
}

template <class S, class D, int N>
void Bluring_classic(int width, int height, const S* src, int srcStride, D* dst, int dstStride, float* work,
                     const std::vector<float>& kernel, ProgressData* progress)
{
    const bool flags[1] = {true};
    Bluring_classic<S, D, N>(width, height, src, srcStride, dst, dstStride, flags, work, kernel, progress);
}

// The template bodies live in this source file, so other files can link only to the instances
// listed here; a further sample type needs its own line.
#define LARKFEN_RAW_FORMS(T)                                                                                 \
    template void Bluring_classic<T, T, 1>(int, int, const T*, int, T*, int, const bool*, float*,            \
                                           const std::vector<float>&, ProgressData*);                        \
    template void Bluring_classic<T, T, 1>(int, int, const T*, int, T*, int, float*,                         \
                                           const std::vector<float>&, ProgressData*);
LARKFEN_RAW_FORMS(std::uint8_t)
LARKFEN_RAW_FORMS(std::uint16_t)
LARKFEN_RAW_FORMS(float)
#undef LARKFEN_RAW_FORMS

void Bluring_classic(const DataChannel& src, DataChannel& dst, const std::vector<float>& kernel,
                     const RectT<int>& rect, ProgressData* progress)
{
    ProgressRangeGuard isolation(progress);
    // The margin is one more than the kernel's reach: five weights reach 2 samples and get 3.
    // Target pixels therefore lose weights only at the destination's border, never at the target's
    // edge.
    const BlurGeometry g(rect, static_cast<int>(kernel.size()) / 2 + 1, dst.width(), dst.height());
    if (g.clip.isEmpty()) return;
    withSampleType<std::uint8_t, std::uint16_t, float>(src.type(), [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        if (tiled(g)) {
            Strips<T> strips(g);
            if (progress) progress->setEstimate(static_cast<int>(g.rowStrips.size() + g.columnStrips.size()));
            tiledChannel<T>(
                src, [&](const Rect&) { return &dst; }, kernel, g, strips, progress);
        } else {
            untiledChannel<T>(src, dst, kernel, g, progress);
        }
    });
}

void Bluring_classic(const PixelPlane& src, PixelPlane& dst, const std::vector<float>& kernel,
                     const RectT<int>& rect, const ChannelSet& channels, ProgressData* progress)
{
    ProgressRangeGuard isolation(progress);
    const BlurGeometry g(rect, static_cast<int>(kernel.size()) / 2 + 1, dst.width(), dst.height());
    if (g.clip.isEmpty()) return;
    const int ids = channels.count;
    if (tiled(g)) {
        // A 200 x 130 work area at the origin has 3 row strips and 4 column strips, so three
        // channels make 21 steps.
        if (progress)
            progress->setEstimate(static_cast<int>(g.rowStrips.size() + g.columnStrips.size()) * ids);
        for (ChannelSet::const_iterator it = channels.begin(); it != channels.end(); ++it) {
            const int id = *it;
            if (!src.hasChannel(id)) continue;
            const DataChannel& channel = *src.channelReadOnly(id);
            bool stopped = false;
            withSampleType<std::uint8_t, std::uint16_t, float>(channel.type(), [&](auto* tag) {
                using T = std::remove_pointer_t<decltype(tag)>;
                // The buffers are built anew for each channel because the sample type is settled
                // per channel.
                Strips<T> strips(g);
                stopped = !tiledChannel<T>(
                    channel, [&](const Rect& part) { return dst.channelWriteOnly(part, id); }, kernel, g,
                    strips, progress);
            });
            // The flag carries the result out of the lambda, where a return would end only the
            // lambda and let the next channel start.
            if (stopped) return;
        }
        return;
    }
    if (progress) progress->setEstimate(ids);
    for (ChannelSet::const_iterator it = channels.begin(); it != channels.end(); ++it) {
        const int id = *it;
        if (src.hasChannel(id)) {
            const DataChannel& channel = *src.channelReadOnly(id);
            withSampleType<std::uint8_t, std::uint16_t, float>(channel.type(), [&](auto* tag) {
                using T = std::remove_pointer_t<decltype(tag)>;
                const int wa = g.workWidth(), ha = g.workHeight();
                std::vector<T> buffer(static_cast<size_t>(wa) * ha);
                std::vector<float> work(buffer.size());
                getData(channel, g.work, buffer.data(), static_cast<unsigned int>(wa * sizeof(T)));
                // No progress object is passed, since a whole channel counts as one step here and
                // the raw form would set its own estimate. A stop is thus noticed only between
                // channels, and a channel once begun is written in full.
                Bluring_classic<T, T, 1>(wa, ha, buffer.data(), wa, buffer.data(), wa, work.data(), kernel,
                                         nullptr);
                const T* first = buffer.data() + static_cast<size_t>(g.clip.top - g.work.top) * wa +
                                 (g.clip.left - g.work.left);
                setData(*dst.channelWriteOnly(g.clip, id), g.clip, first,
                        static_cast<unsigned int>(wa * sizeof(T)));
            });
        }
        // Ids that the source lacks are counted too, so the steps add up to the estimate.
        if (progress) {
            progress->incStep();
            if (progress->stop) return;
        }
    }
}

} // namespace ns_FastBlur
} // namespace DataStorage
} // namespace Qorva
