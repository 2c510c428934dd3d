// The 8-bit precalculated fast path against the transform's general 16-bit
// path on many pixels: every value of each axis against every other's edges,
// and random pixels, in the layouts the fast path takes; its vector build
// against its portable loop; short runs and conversion in place.
#include "color/xform/cColorFormat.h"
#include "color/xform/cInternalProcessing.h"
#include "color/xform/cPrecalc8Bit.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"
#include "color/xform/tests/WideRGBProfile.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Qorva::CMM;
using Qorva::CMM::Test::WideRGB;

namespace {

// Colour samples: each axis runs through all 256 values while the other two
// take the edge values 0, 1, 127, 128, 254 and 255; then random pixels.
std::vector<unsigned char> Pixels(int inN, unsigned seed)
{
    const int edges[] = {0, 1, 127, 128, 254, 255};
    std::vector<unsigned char> v;
    auto push = [&](int r, int g, int b, int extra) {
        const int c[4] = {r, g, b, extra};
        for (int k = 0; k < inN; ++k)
            v.push_back(static_cast<unsigned char>(c[k]));
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int a : edges)
            for (int b : edges)
                for (int x = 0; x < 256; ++x) {
                    const int c[3] = {axis == 0 ? x : a, axis == 1 ? x : (axis == 0 ? a : b),
                                      axis == 2 ? x : b};
                    push(c[0], c[1], c[2], x ^ a);
                }
    std::mt19937 rng(seed);
    for (int i = 0; i < 60000; ++i)
        push(int(rng() & 255), int(rng() & 255), int(rng() & 255), int(rng() & 255));
    // An odd count, so that a vector build's single last pixel is covered.
    if ((v.size() / std::size_t(inN)) % 2 == 0) push(3, 200, 77, 9);
    return v;
}

struct Layout
{
    std::uint32_t in, out;
};

void ExpectSameAsTheWordPath(const cXForm& x, const Layout& c)
{
    const std::shared_ptr<const cPrecalc8Bit> fastPath = cPrecalc8Bit::Create(x, c.in, c.out);
    ASSERT_TRUE(fastPath) << std::hex << c.in << " " << c.out;
    const int inN = cColorFormat::Channels(c.in) + cColorFormat::Extras(c.in);
    const int outN = cColorFormat::Channels(c.out) + cColorFormat::Extras(c.out);
    const std::vector<unsigned char> src = Pixels(inN, c.in ^ c.out);
    const int count = int(src.size()) / inN;

    // The general path: a processing forced onto 16-bit words on both sides.
    const std::uint32_t in16 = (c.in & ~7u) | 2, out16 = (c.out & ~7u) | 2;
    const cInternalProcessing words(&x, in16, out16);
    std::vector<std::uint16_t> w16(src.begin(), src.end()), o16(std::size_t(count) * std::size_t(outN));
    for (auto& w : w16)
        w = std::uint16_t(w * 257);
    words.Do(w16.data(), o16.data(), count);
    std::vector<unsigned char> ref(o16.size());
    for (std::size_t i = 0; i < o16.size(); ++i)
        ref[i] = static_cast<unsigned char>((o16[i] + 128) / 257);

    std::vector<unsigned char> fast(ref.size(), 0), portable(ref.size(), 0);
    fastPath->Do(src.data(), fast.data(), count);
    fastPath->DoPortable(src.data(), portable.data(), count);
    EXPECT_EQ(portable, ref) << std::hex << c.in << " -> " << c.out << " portable";
    EXPECT_EQ(fast, ref) << std::hex << c.in << " -> " << c.out << " vector build "
                         << fastPath->UsesVectorBuild();

    // Short runs: every count up to five from an odd offset.
    for (int n = 1; n <= 5; ++n) {
        std::vector<unsigned char> part(std::size_t(n * outN) + 8, 0xAB);
        fastPath->Do(src.data() + inN * 7, part.data(), n);
        EXPECT_TRUE(std::equal(part.begin(), part.begin() + n * outN, ref.begin() + 7 * outN))
            << "count " << n;
        for (std::size_t i = std::size_t(n * outN); i < part.size(); ++i)
            ASSERT_EQ(part[i], 0xAB) << "count " << n << ": written past the end";
    }

    // In place, where input and output share the layout (as an editor converting a layer's own pixels does).
    if (c.in == c.out) {
        std::vector<unsigned char> inPlace = src;
        fastPath->Do(inPlace.data(), inPlace.data(), count);
        inPlace.resize(ref.size());
        EXPECT_EQ(inPlace, ref) << std::hex << c.in << " -> " << c.out << " in place";
    }
}

} // namespace

TEST(Precalc8BitWide, EveryAxisValueAndRandomPixelsMatchTheWordPath)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB(), cmyk = cProfile::Create_CMYK(), wide = WideRGB();
    const std::uint32_t rgb = 0x60019, bgr = 0x60419, rgba = 0x60099, argb = 0x60899, bgra = 0x60C99;
    const std::uint32_t cmyk8 = 0x80021, cmyka = 0x800A1, kcmy = 0x80421;
    const cXForm toWide(srgb.get(), rgb, wide.get(), rgb, 0, eXForm_Flags(), nullptr, 3);
    const cXForm toPress(srgb.get(), rgb, cmyk.get(), cmyk8, 0, eXForm_Flags(), nullptr, 3);
    // Without prelinearisation the grid has no input curves.
    const cXForm plain(srgb.get(), rgb, wide.get(), rgb, 0, XForm_NoPrelinearization, nullptr, 3);
    for (const cXForm* x : {&toWide, &plain})
        for (const Layout& c : {Layout{rgb, rgb}, Layout{bgr, rgba}, Layout{rgba, bgra}, Layout{argb, rgb},
                                Layout{bgra, argb}, Layout{rgba, rgba}})
            ExpectSameAsTheWordPath(*x, c);
    for (const Layout& c : {Layout{rgb, cmyk8}, Layout{rgba, cmyka}, Layout{bgr, kcmy}, Layout{bgra, cmyka},
                            Layout{argb, cmyk8}})
        ExpectSameAsTheWordPath(toPress, c);
}
