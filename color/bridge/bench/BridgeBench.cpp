// Converters of the colour bridge against a hand-written widen, transform and
// narrow loop over the same transform routine: RGBA 8-bit to RGBA 8-bit and
// RGB 16-bit to BGRA 8-bit, with an identity routine and a matrix-shaper
// transform, 4096 pixels a call. Then the application's usual case, a
// precalculated transform between two RGB profiles on 8-bit pixels, through
// the factory's converter, the view's texture converter and the 8-bit
// precalculated kernel alone, beside LittleCMS's cmsDoTransform (default
// flags) on the same two profiles. One core. LARKFEN_BENCH_SMOKE=1 picks 256 pixels.
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/bridge/tDefCMMProcessing.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cPrecalc8Bit.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"
#include "color/xform/tests/WideRGBProfile.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

#include <lcms2.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace Qorva;
using namespace Qorva::CMM;
using Qorva::CMM::Test::WideRGB;

namespace {

// Only the exact value 1 selects the short run; an unset variable or any other text gives 4096.
// Each benchmark reads it once, before its timed loop.
int Count()
{
    return qgetenv("LARKFEN_BENCH_SMOKE") == "1" ? 256 : 4096;
}

// A transform whose routine only copies three words, so a run with it measures the cost of
// reading, widening, narrowing and writing pixels rather than colour arithmetic.
class IdentityXForm : public cXForm
{
public:
    IdentityXForm(std::uint32_t in, std::uint32_t out) : cXForm(in, out)
    {
        // The converters and the loops call whatever transformRoutine holds, so setting it here
        // replaces the base class's work. The cast of a derived member pointer to the base type
        // holds because the routine is called on an object that really is an IdentityXForm.
        transformRoutine = static_cast<Routine>(&IdentityXForm::Copy);
    }
    void Copy(const std::uint16_t* in, std::uint16_t* out) const
    {
        // Only the three colour words are written. Words from index 3 on keep what the caller put
        // there, so a fourth sample has to be carried by the converter.
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
};

// A linear-light profile of the sRGB primaries.
cProfile::ptr_t LinearRGB()
{
    sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    const sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    cGammaTable curves[3];
    // An exponent of 1 makes each curve a straight line, which is what makes the profile
    // linear-light.
    const float one = 1.0f;
    for (cGammaTable& c : curves)
        c.Build(1024, 1, &one);
    return cProfile::CreateRGB(&white, &primaries, curves);
}

// sRGB into a linear-light profile of the same primaries: a matrix-shaper pipeline.
cXForm::ptr_t MatrixShaper(std::uint32_t in, std::uint32_t out)
{
    const cProfile::ptr_t src = cProfile::Create_sRGB();
    const cProfile::ptr_t dst = LinearRGB();
    // The flag sets this case apart from Precalculated, which builds a transform from the same two
    // profiles with empty flags when its wide argument is false.
    return cXForm::ptr_t(new cXForm(src.get(), in, dst.get(), out, 0, XForm_NoPrecalculation, nullptr, 0));
}

cXForm::ptr_t Transform(bool identity, std::uint32_t in, std::uint32_t out)
{
    // Both kinds carry the same two format codes, and a converter takes its pixel layout from
    // them. The hand-written loops fix their layout in code, so the codes they pass must describe
    // the same pixels.
    return identity ? cXForm::ptr_t(new IdentityXForm(in, out)) : MatrixShaper(in, out);
}

template <class T> std::vector<T> Input(int samples)
{
    // The fixed seed gives the same samples on every run, which keeps timings comparable. The cast
    // keeps the low bits of each 32-bit draw, so every value of an 8-bit or 16-bit sample can
    // occur.
    std::vector<T> v(static_cast<std::size_t>(samples));
    std::mt19937 rng(5);
    for (T& x : v)
        x = static_cast<T>(rng());
    return v;
}

void Converter(benchmark::State& state, bool identity, std::uint32_t in, std::uint32_t out, bool display)
{
    // Everything up to the loop is set-up and stays outside the timing: the transform, the
    // converter chosen for it and both pixel buffers.
    const int n = Count();
    const cXForm::ptr_t xform = Transform(identity, in, out);
    const cProcessing::ptr_t p =
        display ? GPU::GetXFormForTextures(xform.get()) : DataStorage::GetXFormProcessing(xform.get());
    // Low bits of 2 mean two bytes a sample. For 0x6001A that gives 3 colours + 0 extras, times 2,
    // so 6 bytes a pixel; 0x60099 gives (3 + 1) times 1, so 4. The rule covers 8-bit and 16-bit
    // input codes, the ones passed below.
    const int inSamples = (in & 7) == 2 ? 2 : 1;
    std::vector<unsigned char> src =
        Input<unsigned char>(n * int(((in >> 3) & 0xF) + ((in >> 7) & 7)) * inSamples);
    // Four bytes a pixel fit because the output codes used with this function are 0x60099 and
    // 0x60C99, both 8-bit with three colours and one extra. A wider output code would need a
    // larger buffer.
    std::vector<unsigned char> dst(std::size_t(n) * 4);
    for (auto _ : state) {
        p->Do(src.data(), dst.data(), n);
        // These two calls make the compiler treat the written pixels as used, so it can't drop or
        // move the conversion out of the loop.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    // Counts pixels, not bytes, so the reported rates compare directly between layouts of
    // different size.
    state.SetItemsProcessed(state.iterations() * n);
}

// The hand-written loops: widen, call the routine, narrow.
void LoopRGBA8(benchmark::State& state, bool identity)
{
    const int n = Count();
    // 0x60099 reads as 8-bit samples (low bits 1), three colours (bits 3 to 6), one extra (bits 7
    // to 9) and order bits of zero, which is the plain RGBA that the loop below walks.
    const cXForm::ptr_t xform = Transform(identity, 0x60099, 0x60099);
    const std::vector<unsigned char> src = Input<unsigned char>(n * 4);
    std::vector<unsigned char> dst(std::size_t(n) * 4);
    // Read once before the loop, as the dynamic converter does, so both sides pay for one call
    // through a member pointer per pixel.
    const cXForm::Routine routine = xform->transformRoutine;
    const cXForm* x = xform.get();
    for (auto _ : state) {
        // Sixteen words on each side match the dynamic converter's kWords. They are zeroed so that
        // the words beyond the three colours hold a defined value if a routine reads them.
        std::uint16_t w[16] = {}, o[16] = {};
        const unsigned char* s = src.data();
        unsigned char* d = dst.data();
        for (int i = 0; i < n; ++i, s += 4, d += 4) {
            // Multiplying by 257 maps 0 to 0 and 255 to 65535 exactly, the same step as
            // Sample<unsigned char>::In.
            w[0] = std::uint16_t(s[0] * 257);
            w[1] = std::uint16_t(s[1] * 257);
            w[2] = std::uint16_t(s[2] * 257);
            (x->*routine)(w, o);
            // Rounds to the nearest level and undoes the widening: word 385 gives 513 / 257 = 1,
            // word 386 gives 514 / 257 = 2. It must stay equal to Sample<unsigned char>::Out, or
            // loop and converter would do different work.
            d[0] = static_cast<unsigned char>((o[0] + 128) / 257);
            d[1] = static_cast<unsigned char>((o[1] + 128) / 257);
            d[2] = static_cast<unsigned char>((o[2] + 128) / 257);
            // Alpha skips the working words. The result is the same, since widening a byte and
            // narrowing it again returns that byte.
            d[3] = s[3];
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void LoopRGB16ToBGRA8(benchmark::State& state, bool identity)
{
    const int n = Count();
    // The input code has three 16-bit colours and no extra. The output code's order bits 0xC00
    // place standard positions 0, 1, 2 and 3 at memory indexes 2, 1, 0 and 3, which is BGRA.
    const cXForm::ptr_t xform = Transform(identity, 0x6001A, 0x60C99);
    const std::vector<unsigned short> src = Input<unsigned short>(n * 3);
    std::vector<unsigned char> dst(std::size_t(n) * 4);
    const cXForm::Routine routine = xform->transformRoutine;
    const cXForm* x = xform.get();
    for (auto _ : state) {
        std::uint16_t o[16] = {};
        const unsigned short* s = src.data();
        unsigned char* d = dst.data();
        // 16-bit samples already are working words, so the routine reads the source directly with
        // no widening copy. At the last pixel only three words remain, so the routine must not
        // read further.
        for (int i = 0; i < n; ++i, s += 3, d += 4) {
            (x->*routine)(s, o);
            // Red and blue change places here: output word 2 goes to byte 0 and word 0 to byte 2.
            d[0] = static_cast<unsigned char>((o[2] + 128) / 257);
            d[1] = static_cast<unsigned char>((o[1] + 128) / 257);
            d[2] = static_cast<unsigned char>((o[0] + 128) / 257);
            // The source has no alpha, so it is written as opaque. The dynamic converter gets the
            // same byte from its 0xFFFF fill: (65535 + 128) / 257 = 255.
            d[3] = 255;
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

QByteArray ProfileBytes(const cProfile& p)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QDataStream s(&buffer);
    // ICC profile data is big-endian, and LittleCMS parses these bytes as a profile file.
    s.setByteOrder(QDataStream::BigEndian);
    p.Save(s);
    return buffer.data();
}

int Samples(std::uint32_t code)
{
    // Colours plus extras, the same fields as in tCommonConv: 0x60019 gives 3 and 0x60099 gives 4.
    // The count equals bytes a pixel only for 8-bit codes.
    return int(((code >> 3) & 0xF) + ((code >> 7) & 7));
}

enum class Path
{
    Factory, // GetXFormProcessing, as loads, saves and copies get it
    Texture, // GetXFormForTextures, as the view's monitor conversion gets it
    Kernel   // the 8-bit precalculated kernel alone
};

void Precalculated(benchmark::State& state, bool wide, Path path, std::uint32_t in, std::uint32_t out)
{
    const int n = Count();
    const cProfile::ptr_t src = cProfile::Create_sRGB(), dst = wide ? WideRGB() : LinearRGB();
    // Empty flags leave out XForm_NoPrecalculation, which MatrixShaper sets, so the transform may
    // be precalculated.
    const cXForm::ptr_t xform(new cXForm(src.get(), in, dst.get(), out, 0, eXForm_Flags(), nullptr, 0));
    const cProcessing::ptr_t p = path == Path::Factory   ? DataStorage::GetXFormProcessing(xform.get())
                                 : path == Path::Texture ? GPU::GetXFormForTextures(xform.get())
                                                         : cProcessing::ptr_t();
    const std::shared_ptr<const cPrecalc8Bit> kernel = cPrecalc8Bit::Create(*xform, in, out);
    // Only the object that this path will run has to exist. On the Kernel path p is null by
    // design, and a missing kernel doesn't stop the other two.
    if (path == Path::Kernel ? !kernel : !p) {
        state.SkipWithError("no converter");
        return;
    }
    const std::vector<unsigned char> pixels = Input<unsigned char>(n * Samples(in));
    std::vector<unsigned char> dstPixels(std::size_t(n) * std::size_t(Samples(out)));
    for (auto _ : state) {
        // The path is tested once per call of n pixels, not per pixel, so the branch hardly weighs
        // on the result.
        if (path == Path::Kernel)
            kernel->Do(pixels.data(), dstPixels.data(), n);
        else
            p->Do(pixels.data(), dstPixels.data(), n);
        benchmark::DoNotOptimize(dstPixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The reference: the same profiles, saved and opened by LittleCMS, default flags.
void LittleCMS(benchmark::State& state, bool wide, cmsUInt32Number inType, cmsUInt32Number outType,
               int inSamples, int outSamples)
{
    const int n = Count();
    // Both sides start from the same profile definitions; here they pass through their saved form
    // because LittleCMS opens them from memory.
    const QByteArray a = ProfileBytes(*cProfile::Create_sRGB()),
                     b = ProfileBytes(wide ? *WideRGB() : *LinearRGB());
    const cmsHPROFILE pa = cmsOpenProfileFromMem(a.constData(), cmsUInt32Number(a.size()));
    const cmsHPROFILE pb = cmsOpenProfileFromMem(b.constData(), cmsUInt32Number(b.size()));
    // Flags of 0 leave alpha copying off in LittleCMS, so its RGBA cases don't write the fourth
    // output byte.
    const cmsHTRANSFORM t =
        pa && pb ? cmsCreateTransform(pa, inType, pb, outType, INTENT_PERCEPTUAL, 0) : nullptr;
    if (!t) {
        state.SkipWithError("LittleCMS refused the profiles");
    } else {
        // The sample counts must agree with the two type codes: cmsDoTransform gets bare pointers
        // and a pixel count and can't check the buffer sizes.
        const std::vector<unsigned char> pixels = Input<unsigned char>(n * inSamples);
        std::vector<unsigned char> dstPixels(std::size_t(n) * std::size_t(outSamples));
        for (auto _ : state) {
            cmsDoTransform(t, pixels.data(), dstPixels.data(), cmsUInt32Number(n));
            benchmark::DoNotOptimize(dstPixels.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * n);
        cmsDeleteTransform(t);
    }
    // Reached on the skipped path too. Each handle is tested by itself, as one profile may have
    // opened when the other did not.
    if (pa) cmsCloseProfile(pa);
    if (pb) cmsCloseProfile(pb);
}

// Each hand-written loop stands directly before the converter cases it is the yardstick for. The
// last argument of a Converter case selects the texture converter when true.
BENCHMARK_CAPTURE(LoopRGBA8, identity, true);
BENCHMARK_CAPTURE(Converter, RGBA8_identity, true, 0x60099u, 0x60099u, false);
BENCHMARK_CAPTURE(LoopRGBA8, matrix_shaper, false);
BENCHMARK_CAPTURE(Converter, RGBA8_matrix_shaper, false, 0x60099u, 0x60099u, false);
BENCHMARK_CAPTURE(LoopRGB16ToBGRA8, identity, true);
BENCHMARK_CAPTURE(Converter, RGB16_BGRA8_dynamic_identity, true, 0x6001Au, 0x60C99u, false);
// This input code has an extra sample, so the case reads 8 bytes a pixel where the RGB 16-bit loop
// above reads 6.
BENCHMARK_CAPTURE(Converter, RGBA16_BGRA8_display_identity, true, 0x6009Au, 0x60C99u, true);
BENCHMARK_CAPTURE(LoopRGB16ToBGRA8, matrix_shaper, false);
BENCHMARK_CAPTURE(Converter, RGB16_BGRA8_dynamic_matrix_shaper, false, 0x6001Au, 0x60C99u, false);
BENCHMARK_CAPTURE(Converter, RGBA16_BGRA8_display_matrix_shaper, false, 0x6009Au, 0x60C99u, true);
// Each precalculated case beside its reference, for the wide-gamut and the linear-light pair.
#define PRECALCULATED_CASES(pair, wide)                                                                      \
    BENCHMARK_CAPTURE(LittleCMS, RGB8_##pair, wide, TYPE_RGB_8, TYPE_RGB_8, 3, 3);                           \
    BENCHMARK_CAPTURE(Precalculated, RGB8_##pair##_factory, wide, Path::Factory, 0x60019u, 0x60019u);        \
    BENCHMARK_CAPTURE(Precalculated, RGB8_##pair##_kernel, wide, Path::Kernel, 0x60019u, 0x60019u);          \
    BENCHMARK_CAPTURE(LittleCMS, RGBA8_##pair, wide, TYPE_RGBA_8, TYPE_RGBA_8, 4, 4);                        \
    BENCHMARK_CAPTURE(Precalculated, RGBA8_##pair##_factory, wide, Path::Factory, 0x60099u, 0x60099u);       \
    BENCHMARK_CAPTURE(LittleCMS, RGBA8_BGRA8_##pair, wide, TYPE_RGBA_8, TYPE_BGRA_8, 4, 4);                  \
    BENCHMARK_CAPTURE(Precalculated, RGBA8_BGRA8_##pair##_texture, wide, Path::Texture, 0x60099u, 0x60C99u); \
    BENCHMARK_CAPTURE(Precalculated, RGBA8_BGRA8_##pair##_kernel, wide, Path::Kernel, 0x60099u, 0x60C99u)
// The first argument is pasted into the benchmark names; the second picks the destination profile,
// WideRGB when true and the linear-light one when false.
PRECALCULATED_CASES(wide, true);
PRECALCULATED_CASES(linear, false);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
