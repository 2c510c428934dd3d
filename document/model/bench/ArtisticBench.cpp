// Artistic layer rendering: a full render (paint over the whole layer, a
// two-colour background and a canvas texture) and a background-only render
// into a reused scratch plane, as the property panel does on every slider
// tick, each against a flat loop over one contiguous RGBA buffer computing
// the same background blend and dither: the speed bound of the arithmetic.
#include "document/model/ArtisticLayer.h"

#include <benchmark/benchmark.h>

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using Qorva::DataStorage::ChannelSet;
using Qorva::DataStorage::DataChannel;
using Qorva::DataStorage::PixelPlane;
using Holder = ArtisticLayer::sDataHolder;

namespace {

bool smoke()
{
    // getenv returns null when the variable is unset, so the null test has to come before strcmp.
    // The value must be exactly "1"; "true" or "01" still gives the full sizes.
    const char* v = std::getenv("LARKFEN_BENCH_SMOKE");
    return v && std::strcmp(v, "1") == 0;
}

SizeT<int> fullSize()
{
    return smoke() ? SizeT<int>(600, 400) : SizeT<int>(6000, 4000);
}

// 12 megapixels.
SizeT<int> backgroundSize()
{
    return smoke() ? SizeT<int>(400, 300) : SizeT<int>(4000, 3000);
}

ChannelSet rgba()
{
    return ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, /*withAlpha=*/true);
}

// The flat loop below repeats these colours, the 0.2 and the 0.9 as literals of its own, so a
// change here must be made there too or the two timings stop covering the same blend.
void blendBackground(Holder& h)
{
    // This assigns backType rather than adding to it, so it must run before canvasTexture, which
    // ORs in the texture flag; the other way round the texture would be dropped.
    h.backType = Holder::eBackColor;
    h.colorOpacity = 0.9f;
    h.colorTrans = 0.2f;
    h.backColor1 = DataStorage::ColorExchange(QColor(230, 220, 200));
    h.backColor2 = DataStorage::ColorExchange(QColor(90, 110, 140));
}

// Paint over the whole layer: colour and coverage in 64-pixel bands, a bump
// of ridges, so that no tile is uniform.
void wholePaint(Holder& h)
{
    // The size comes from visualPlane, which the caller must have set first, or the paint planes
    // would not match the layer.
    const SizeT<int> size = h.visualPlane.size();
    PixelPlane* paint = new PixelPlane(rgba(), DataStorage::ChannelTypeUInt8, size);
    DataChannel* bump = new DataChannel(size, DataStorage::ChannelTypeFloat);
    // Bands are 7 rows high, which does not divide a 64-pixel tile side, so band edges fall inside
    // tiles. min() clips the last one: with 4000 rows it starts at 3997 and ends at 4000, not
    // 4004.
    for (int y = 0; y < size.height; y += 7) {
        const RectT<int> row(0, y, size.width, std::min(y + 7, size.height));
        // The moduli keep each value inside a byte: red 40..239, green 51..200, alpha 120..255.
        // The band at y = 7 gets red 47, green 193 and alpha 121.
        const std::uint8_t r = std::uint8_t(40 + y % 200), g = std::uint8_t(200 - y % 150), b = 90,
                           a = std::uint8_t(120 + (y / 7) % 136);
        paint->channelReadWrite(DataStorage::ChannelRed)->fillRect(row, &r);
        paint->channelReadWrite(DataStorage::ChannelGreen)->fillRect(row, &g);
        paint->channelReadWrite(DataStorage::ChannelBlue)->fillRect(row, &b);
        paint->channelReadWrite(DataStorage::ChannelAlpha)->fillRect(row, &a);
    }
    // Ridges are columns 3 pixels wide whose heights cycle through 0, 1, 2, 3, 4, so the pattern
    // repeats every 15 pixels.
    for (int x = 0; x < size.width; x += 3) {
        const float v = float((x / 3) % 5);
        bump->fillRect(RectT<int>(x, 0, std::min(x + 3, size.width), size.height), &v);
    }
    // The planes are filled through plain pointers first and handed to the holder's smart pointers
    // last; nothing here deletes them by hand.
    h.paintColor = Holder::PlanePtr(SmartPtr<PixelPlane>(paint));
    h.paintBump = Holder::ChannelPtr(SmartPtr<DataChannel>(bump));
    h.paintDamp =
        Holder::ChannelPtr(SmartPtr<DataChannel>(new DataChannel(size, DataStorage::ChannelTypeUInt8)));
}

void canvasTexture(Holder& h)
{
    DataChannel* texture = new DataChannel(SizeT<int>(128, 128), DataStorage::ChannelTypeUInt8);
    std::vector<std::uint8_t> bytes(128 * 128);
    // A fixed formula gives the same uneven pattern on every run without a random generator: x =
    // 1, y = 1 gives 7 ^ 13 = 10, and x = 2, y = 1 gives 14 ^ 13 = 3. The mask keeps the low byte
    // of larger products.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            bytes[std::size_t(y * 128 + x)] = std::uint8_t(((x * 7) ^ (y * 13)) & 0xff);
    // fillRect takes a pointer to one sample for the whole rectangle, so differing samples are
    // written through 1 x 1 rectangles. The slow copy is setup and is not timed.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            texture->fillRect(RectT<int>(x, y, x + 1, y + 1), &bytes[std::size_t(y * 128 + x)]);
    h.textureBump = Holder::ChannelPtr(SmartPtr<DataChannel>(texture));
    h.textureRough = 3;
    h.textureScale = 1.5f;
    h.backType |= Holder::eBackTexture;
}

void BM_FullRender(benchmark::State& state)
{
    const SizeT<int> size = fullSize();
    Holder h;
    // The plane must exist before wholePaint reads its size, and blendBackground must precede
    // canvasTexture because it overwrites backType.
    h.visualPlane = PixelPlane(rgba(), DataStorage::ChannelTypeUInt8, size);
    blendBackground(h);
    canvasTexture(h);
    wholePaint(h);
    PixelPlane scratch(rgba(), DataStorage::ChannelTypeUInt8, size);
    for (auto _ : state) {
        h.UpdateRasterPlane(h.visualPlane.bounds(), &scratch);
        benchmark::ClobberMemory();
    }
    // The counter is the work of one pass; the flag makes the library multiply it by the
    // iterations and divide by the time. At full size one pass is 6000 * 4000 * 1e-6 = 24
    // megapixels.
    state.counters["Mpixel/s"] = benchmark::Counter(double(size.width) * size.height * 1e-6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FullRender)->Unit(benchmark::kMillisecond);

void BM_BackgroundOnly(benchmark::State& state)
{
    const SizeT<int> size = backgroundSize();
    Holder h;
    h.visualPlane = PixelPlane(rgba(), DataStorage::ChannelTypeUInt8, size);
    // With neither canvasTexture nor wholePaint called, the holder keeps the plain colour blend,
    // the case the flat loop reproduces.
    blendBackground(h);
    PixelPlane scratch(rgba(), DataStorage::ChannelTypeUInt8, size);
    for (auto _ : state) {
        h.UpdateRasterPlane(h.visualPlane.bounds(), &scratch);
        benchmark::ClobberMemory();
    }
    state.counters["Mpixel/s"] = benchmark::Counter(double(size.width) * size.height * 1e-6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BackgroundOnly)->Unit(benchmark::kMillisecond);

inline int rnd(float v)
{
    return v < 0 ? int(v - 0.5f) : int(v + 0.5f);
}

// The values stay in -0.4..255.4, where rounding half away from zero is a
// truncation after adding 0.5: the render and this loop both use that.
// The same blend, dither generator and opacity as the render, row by row over
// one interleaved buffer: no tiles, no conversion, no copy.
void BM_FlatLoopBackground(benchmark::State& state)
{
    const SizeT<int> size = backgroundSize();
    const int w = size.width, h = size.height;
    std::vector<std::uint8_t> buffer(std::size_t(w) * std::size_t(h) * 4);
    const float c1[3] = {230, 220, 200}, c2[3] = {90, 110, 140};
    const float m = 0.2f;
    // The blend starts a fifth of the way in and ends on the last pixel. For 4000 x 3000, x0 =
    // rnd(799.6) = 800, x1 = 3999, y0 = rnd(599.6) = 600 and y1 = 2999.
    const int x0 = rnd(float(w - 2) * m), x1 = rnd(float(w - 1)), y0 = rnd(float(h - 2) * m),
              y1 = rnd(float(h - 1));
    const std::uint8_t alpha = std::uint8_t(rnd(255.0f * 0.9f));
    std::vector<float> tx(static_cast<std::size_t>(w)), ty(static_cast<std::size_t>(h));
    // Position along each axis is worked out once, outside the timed loop. Column 800 gives 0 and
    // column 3999 gives 1, while column 0 gives -0.25, which the clamp on t deals with later.
    for (int x = 0; x < w; ++x)
        tx[std::size_t(x)] = float(x - x0) / float(x1 - x0);
    for (int y = 0; y < h; ++y)
        ty[std::size_t(y)] = float(y - y0) / float(y1 - y0);
    std::vector<float> noise(static_cast<std::size_t>(w));
    float steps[11];
    // Eleven dither offsets from -0.4 to 0.4 in steps of 0.08, with index 5 being zero. Staying
    // below half a level, they leave a whole colour value unchanged after rounding and move only
    // values that lie between two levels.
    for (int i = 0; i < 11; ++i)
        steps[i] = float(i - 5) / 5.0f * 0.4f;
    for (auto _ : state) {
        // Restarting the seed gives every pass the same dither and so the same work.
        std::uint32_t seed = 0;
        std::uint8_t* p = buffer.data();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The first
                // seed is 1013904223; its bits 16 to 30 give 15470, and 15470 % 11 = 4 picks the
                // offset -0.08.
                seed = seed * 1664525u + 1013904223u;
                noise[std::size_t(x)] = steps[((seed >> 16) & 0x7fff) % 11];
            }
            for (int x = 0; x < w; ++x, p += 4) {
                const float t = (tx[std::size_t(x)] + ty[std::size_t(y)]) * 0.5f;
                // Averaging the two axes makes a diagonal blend. Before the start t is negative
                // and the weight is clamped to 0, leaving pure c1, so the first red sample is
                // int(230 - 0.08 + 0.5) = 230.
                const float w2 = t < 0 ? 0.0f : std::min(t, 1.0f);
                const float w1 = 1.0f - w2;
                const float n = noise[std::size_t(x)];
                for (int c = 0; c < 3; ++c)
                    p[c] = std::uint8_t(int(c1[c] * w1 + c2[c] * w2 + n + 0.5f));
                p[3] = alpha;
            }
        }
        // Exposing the buffer and clobbering memory keep the compiler from dropping pixel writes
        // that nothing else reads.
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(w) * h * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FlatLoopBackground)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
