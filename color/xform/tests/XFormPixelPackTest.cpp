// Pixel unpacking and packing of the engine's converter: sample conversions,
// layouts, extra samples and refused codes, through a word-copying transform.
#include "color/xform/cGammaTable.h"
#include "color/xform/cInternalProcessing.h"
#include "color/xform/cPrecalc8Bit.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"
#include "color/xform/tests/WideRGBProfile.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Qorva::CMM;

namespace {

// A transform whose routine copies the first `channels` words unchanged.
struct CopyXForm : cXForm
{
    CopyXForm(std::uint32_t in, std::uint32_t out, int channels) : cXForm(in, out)
    {
        deviceLink = cLUT(0, channels, channels, false);
        transformRoutine = &cXForm::DoPrecalc;
    }
};

constexpr std::uint32_t Code(int space, int channels, int extras, int bytes, std::uint32_t order = 0)
{
    return cColorFormat::Make(space, channels, extras, bytes) | order;
}

template <class In, class Out>
std::vector<Out> Convert(std::uint32_t inCode, std::uint32_t outCode, int words, const std::vector<In>& src,
                         int pixels)
{
    const CopyXForm xform(inCode, outCode, words);
    const cInternalProcessing p(&xform, inCode, outCode);
    std::vector<Out> dst(std::size_t(pixels) *
                         (cColorFormat::Channels(outCode) + cColorFormat::Extras(outCode)));
    p.Do(src.data(), dst.data(), pixels);
    return dst;
}

} // namespace

TEST(PixelPack, EightBitEdges)
{
    // 255 unpacks to 0xFFFF and back; words pack to the nearest level (0x80FF to 128, 256 to 1, 128 to 0).
    EXPECT_EQ(
        (Convert<unsigned char, unsigned short>(Code(6, 3, 0, 1), Code(6, 3, 0, 2), 3, {255, 0, 128}, 1)),
        (std::vector<unsigned short>{0xFFFF, 0, 128 * 257}));
    EXPECT_EQ((Convert<unsigned short, unsigned char>(Code(6, 3, 0, 2), Code(6, 3, 0, 1), 3,
                                                      {0x80FF, 0xFFFF, 256}, 1)),
              (std::vector<unsigned char>{128, 255, 1}));
    EXPECT_EQ((Convert<unsigned short, unsigned char>(Code(6, 3, 0, 2), Code(6, 3, 0, 1), 3,
                                                      {128, 129, 0xFFFE}, 1)),
              (std::vector<unsigned char>{0, 1, 255}));
}

TEST(PixelPack, FloatEdges)
{
    EXPECT_EQ(
        (Convert<float, unsigned short>(Code(6, 3, 0, 0), Code(6, 3, 0, 2), 3, {1.5f, -0.25f, 0.5f}, 1)),
        (std::vector<unsigned short>{0xFFFF, 0, 32768}));
    const auto f =
        Convert<unsigned short, float>(Code(6, 3, 0, 2), Code(6, 3, 0, 0), 3, {0xFFFF, 32768, 0}, 1);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_NEAR(f[1], 0.50000763f, 1e-8f);
    EXPECT_EQ(f[2], 0.0f);
}

TEST(PixelPack, LabFloatEdges)
{
    const std::uint32_t labF = 0x40018, lab16 = 0x4001A;
    EXPECT_EQ((Convert<float, unsigned short>(labF, lab16, 3, {50.0f, 0.0f, -129.0f}, 1)),
              (std::vector<unsigned short>{0x7F80, 0x8000, 0}));
    EXPECT_EQ((Convert<float, unsigned short>(labF, lab16, 3, {100.0f, 127.9961f, 200.0f}, 1)),
              (std::vector<unsigned short>{0xFF00, 0xFFFF, 0xFFFF}));
    EXPECT_EQ((Convert<float, unsigned short>(labF, lab16, 3, {101.0f, -128.0f, 0.5f}, 1)),
              (std::vector<unsigned short>{0xFF00, 0, 0x8080}));
    const auto back = Convert<unsigned short, float>(lab16, labF, 3, {0x7F80, 0x8000, 0}, 1);
    EXPECT_FLOAT_EQ(back[0], 50.0f);
    EXPECT_EQ(back[1], 0.0f);
    EXPECT_EQ(back[2], -128.0f);
}

TEST(PixelPack, BGRAOrderRoundTrip)
{
    // Bytes B, G, R, A become the words R, G, B, A and pack back to B, G, R, A.
    const std::uint32_t bgra = Code(6, 3, 1, 1, 0xC00);
    EXPECT_EQ((Convert<unsigned char, unsigned short>(bgra, Code(6, 3, 1, 2), 3, {10, 20, 30, 40}, 1)),
              (std::vector<unsigned short>{30 * 257, 20 * 257, 10 * 257, 40 * 257}));
    EXPECT_EQ((Convert<unsigned char, unsigned char>(bgra, bgra, 3, {10, 20, 30, 40}, 1)),
              (std::vector<unsigned char>{10, 20, 30, 40}));
}

TEST(PixelPack, GrayWithAlphaSpreadsToThreeWords)
{
    // The routine sees G, G, G, A: copy four words to a 3-channel output with one extra.
    const std::uint32_t grayA = Code(5, 1, 1, 1);
    const auto rgba = Convert<unsigned char, unsigned char>(grayA, Code(6, 3, 1, 1), 3, {77, 200}, 1);
    EXPECT_EQ(rgba, (std::vector<unsigned char>{77, 77, 77, 200}));
    // A one-channel output takes word 0 and its extra from word 3.
    EXPECT_EQ((Convert<unsigned char, unsigned char>(Code(6, 3, 1, 1), grayA, 3, {9, 8, 7, 6}, 1)),
              (std::vector<unsigned char>{9, 6}));
}

TEST(PixelPack, MissingInputExtraComesOutFull)
{
    EXPECT_EQ(
        (Convert<unsigned char, unsigned char>(Code(6, 3, 0, 1), Code(6, 3, 1, 1), 3, {1, 2, 3, 4, 5, 6}, 2)),
        (std::vector<unsigned char>{1, 2, 3, 255, 4, 5, 6, 255}));
}

TEST(PixelPack, UnsupportedSampleSizeIsRefused)
{
    Qorva::TestSupport::MessageCapture messages;
    const CopyXForm xform(Code(6, 3, 0, 3), Code(6, 3, 0, 1), 3);
    const cInternalProcessing p(&xform, Code(6, 3, 0, 3), Code(6, 3, 0, 1));
    EXPECT_FALSE(p.IsValid());
    EXPECT_TRUE(messages.containsCritical("Unsupported bytes size: 3\n"));
    unsigned char dst[3] = {1, 2, 3};
    const unsigned char src[9] = {};
    p.Do(src, dst, 1); // refused codes convert nothing
    EXPECT_EQ(dst[0], 1);
}

TEST(PixelPack, WidestCodesStayInsideTheBuffers)
{
    // 15 channels and 7 extras: 22 samples a pixel, beyond a 16-word buffer.
    const std::uint32_t wide = Code(0, 15, 7, 2);
    std::vector<unsigned short> src(22 * 2);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned short>(i * 100);
    const auto dst = Convert<unsigned short, unsigned short>(wide, wide, 15, src, 2);
    EXPECT_EQ(dst, src);
}

// Every layout of every sample type survives unpack then pack unchanged.
template <class T> class PixelPackRoundTrip : public ::testing::Test
{
};
using SampleTypes = ::testing::Types<unsigned char, unsigned short, float>;
TYPED_TEST_SUITE(PixelPackRoundTrip, SampleTypes);

TYPED_TEST(PixelPackRoundTrip, EveryLayout)
{
    const int bytes = sizeof(TypeParam) == 4 ? 0 : int(sizeof(TypeParam));
    struct Case
    {
        int space, channels, extras;
        std::uint32_t order;
    };
    const Case cases[] = {{6, 3, 0, 0},     {6, 3, 0, 0x400}, {6, 3, 1, 0},     {6, 3, 1, 0x400},
                          {6, 3, 1, 0x800}, {6, 3, 1, 0xC00}, {8, 4, 0, 0},     {8, 4, 1, 0x800},
                          {5, 1, 0, 0},     {5, 1, 1, 0},     {5, 1, 1, 0x400}, {5, 1, 1, 0x800},
                          {5, 1, 1, 0xC00}, {4, 3, 1, 0xC00}};
    for (const Case& c : cases) {
        const std::uint32_t code = Code(c.space, c.channels, c.extras, bytes, c.order);
        const int n = c.channels + c.extras;
        std::vector<TypeParam> src(std::size_t(n) * 3);
        for (std::size_t i = 0; i < src.size(); ++i) {
            if (sizeof(TypeParam) == 4)
                src[i] = TypeParam(c.space == 4 && i % std::size_t(n) == 0 ? 12.5f * float(i % 8)
                                                                           : float(i % 8) / 8.0f);
            else
                src[i] = TypeParam(37 * i + 5);
        }
        // A one-channel pixel is spread over three words, so copy all of them.
        const auto dst = Convert<TypeParam, TypeParam>(code, code, c.channels == 1 ? 3 : c.channels, src, 3);
        ASSERT_EQ(dst.size(), src.size());
        for (std::size_t i = 0; i < src.size(); ++i)
            EXPECT_NEAR(double(dst[i]), double(src[i]), sizeof(TypeParam) == 4 ? 2e-3 : 0.0)
                << "code " << std::hex << code << " sample " << i;
    }
}

// The 8-bit fast path of precalculated tetrahedral grids gives what the
// transform's own routine gives on the unpacked words, to the bit, in every
// layout it takes; extra samples are carried or come out full.
TEST(Precalc8Bit, SameAsTheWordPathInEveryLayout)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB(), cmyk = cProfile::Create_CMYK();
    const cProfile::ptr_t wideRGB = Qorva::CMM::Test::WideRGB();
    const cXForm toWide(srgb.get(), 0x6001A, wideRGB.get(), 0x6001A, 0, eXForm_Flags(), nullptr, 3);
    const cXForm toPress(srgb.get(), 0x6001A, cmyk.get(), 0x80022, 0, eXForm_Flags(), nullptr, 3);
    // A grid with input curves, as prelinearisation leaves it: the curves fold into the axis tables.
    cXForm curved(toWide);
    cGammaTable bend[3];
    const float g18[1] = {1.8f};
    bend[0].Build(4096, 1, g18);
    bend[1] = bend[2] = bend[0];
    curved.deviceLink.SetLinearTable(1, bend);
    ASSERT_TRUE(curved.deviceLink.IsSetUp());
    curved.transformRoutine = &cXForm::DoPrecalc;
    struct Case
    {
        const cXForm* x;
        std::uint32_t in, out;
        int outChannels;
    };
    const std::uint32_t rgb = 0x60019, bgr = 0x60419, rgba = 0x60099, argb = 0x60899, bgra = 0x60C99;
    const std::uint32_t cmyk8 = 0x80021, cmyka = 0x800A1, kcmy = 0x80421;
    const Case cases[] = {{&toWide, rgb, rgb, 3},   {&toWide, bgr, rgba, 3},   {&toWide, rgba, bgra, 3},
                          {&toWide, argb, rgb, 3},  {&toWide, bgra, argb, 3},  {&curved, rgb, rgb, 3},
                          {&curved, bgra, rgba, 3}, {&toPress, rgb, cmyk8, 4}, {&toPress, rgba, cmyka, 4},
                          {&toPress, bgr, kcmy, 4}, {&toPress, bgra, cmyka, 4}};
    std::vector<unsigned char> values;
    for (int v = 0; v < 256; v += 9)
        values.push_back(static_cast<unsigned char>(v));
    for (int v : {1, 127, 128, 254, 255})
        values.push_back(static_cast<unsigned char>(v));
    for (const Case& c : cases) {
        ASSERT_TRUE(cPrecalc8Bit::Create(*c.x, c.in, c.out)) << std::hex << c.in << " " << c.out;
        const int inN = cColorFormat::Channels(c.in) + cColorFormat::Extras(c.in);
        const int outN = cColorFormat::Channels(c.out) + cColorFormat::Extras(c.out);
        std::vector<unsigned char> src, dst, ref;
        for (unsigned char r : values)
            for (unsigned char gg : values)
                for (unsigned char b : values)
                    for (int k = 0; k < inN; ++k)
                        src.push_back(k < 3 ? (k == 0   ? r
                                               : k == 1 ? gg
                                                        : b)
                                            : static_cast<unsigned char>(r ^ b));
        const int count = int(src.size()) / inN;
        dst.assign(std::size_t(count * outN), 0);
        ref.assign(std::size_t(count * outN), 0);
        // The general path: a processing forced onto 16-bit words on both sides.
        const std::uint32_t in16 = (c.in & ~7u) | 2, out16 = (c.out & ~7u) | 2;
        const cInternalProcessing fast(c.x, c.in, c.out), words(c.x, in16, out16);
        fast.Do(src.data(), dst.data(), count);
        std::vector<std::uint16_t> w16(src.begin(), src.end()), o16(std::size_t(count * outN));
        for (auto& w : w16)
            w = std::uint16_t(w * 257);
        words.Do(w16.data(), o16.data(), count);
        for (std::size_t i = 0; i < o16.size(); ++i)
            ref[i] = static_cast<unsigned char>((o16[i] + 128) / 257);
        EXPECT_EQ(dst, ref) << std::hex << c.in << " -> " << c.out;
    }
    // Not taken: 16-bit samples, a matrix-shaper routine, a gray output.
    EXPECT_FALSE(cPrecalc8Bit::Create(toWide, 0x6001A, 0x6001A));
    const cXForm smelted(srgb.get(), rgb, wideRGB.get(), rgb, 0, XForm_NoPrecalculation, nullptr, 3);
    EXPECT_FALSE(cPrecalc8Bit::Create(smelted, rgb, rgb));
}
