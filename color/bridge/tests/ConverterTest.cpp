// Row adapters, the specialised and dynamic converters and the display-format
// converters, through transforms with a known pixel routine.
#include "color/bridge/CMMPixelFormat.h"
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/bridge/cDefCMMProcessing.h"
#include "color/bridge/cPrecalc8BitConverter.h"
#include "color/bridge/tDefCMMProcessing.h"
#include "color/bridge/tests/BridgeTestSupport.h"
#include "color/xform/cProfile.h"
#include "color/xform/tests/WideRGBProfile.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace Qorva {
namespace DataStorage {
namespace {

using CMM::cProcessing;
using Test::IdentityXForm;
using TestSupport::MessageCapture;

SmartPtr<IdentityXForm> Identity(std::uint32_t in, std::uint32_t out)
{
    return SmartPtr<IdentityXForm>(new IdentityXForm(in, out));
}

// Runs the adapter over one pixel whose samples, extras included, are given in memory order. The
// sixteen words start at zero and leave room for adapters that write more words than they read.
// The returned pointer must stand just past the last sample, since a row loop moves on by it.
template <class T> std::vector<unsigned short> Unpack(std::uint32_t code, std::vector<T> samples)
{
    std::vector<unsigned short> words(16, 0);
    const void* end = GetUnpackAdapter(code)(samples.data(), words.data(), int(samples.size()));
    EXPECT_EQ(end, samples.data() + samples.size());
    return words;
}

// The reverse of Unpack for one pixel: n counts the samples to write, colours and extras together,
// and the words are in the standard order whatever order the code stores.
template <class T> std::vector<T> Pack(std::uint32_t code, std::vector<unsigned short> words, int n)
{
    std::vector<T> samples(std::size_t(n), T(0));
    GetPackAdapter(code)(words.data(), samples.data(), n);
    return samples;
}

TEST(RowAdapter, EightBitSamples)
{
    // Plain 8-bit samples widen by 257, so 128 becomes 0x8080 and 255 fills the word. Lab samples
    // widen by 256, so 255 becomes 0xFF00 and 128 becomes 0x8000.
    EXPECT_EQ(Unpack<unsigned char>(0x60019, {0, 128, 255})[1], 0x8080);
    EXPECT_EQ(Unpack<unsigned char>(0x60019, {0, 128, 255})[2], 0xFFFF);
    EXPECT_EQ(Unpack<unsigned char>(0x40019, {255, 128, 0})[0], 0xFF00);
    EXPECT_EQ(Unpack<unsigned char>(0x40019, {255, 128, 0})[1], 0x8000);
    // Packing rounds to the nearest level: 128 / 257 is below a half, 129 / 257 above.
    const std::vector<unsigned char> plain =
        Pack<unsigned char>(0x60119, {0x80, 0x81, 0x7FFF, 0x8080, 0xFF00}, 5);
    EXPECT_EQ(plain, (std::vector<unsigned char>{0, 1, 127, 128, 254}));
    // 0xFF7E / 257 is 254.498 and rounds down to 254, just short of the next level.
    EXPECT_EQ(Pack<unsigned char>(0x60019, {0xFFFE, 0xFFFF, 0xFF7E}, 3),
              (std::vector<unsigned char>{255, 255, 254}));
    // Lab divides by 256, so 0xFFFF would round to 256 and has to be held at 255 instead of
    // wrapping to 0.
    EXPECT_EQ(Pack<unsigned char>(0x40019, {0x8000, 0xFF00, 0xFFFF}, 3),
              (std::vector<unsigned char>{128, 255, 255}));
    // Halves round up on the Lab scale: 0x7F80 / 256 is exactly 127.5 and gives 128, while 0x7F7F
    // stays at 127.
    EXPECT_EQ(Pack<unsigned char>(0x40019, {0x7F7F, 0x7F80, 0x0080}, 3),
              (std::vector<unsigned char>{127, 128, 1}));
}

TEST(RowAdapter, SixteenBitLab)
{
    // Stored 16-bit Lab has its top at 0xFFFF, the working words at 0xFF00, so colours are scaled
    // by 256 / 257: 0x8080 becomes 0x8000. The fourth sample is an extra and passes unscaled.
    const std::vector<unsigned short> w = Unpack<unsigned short>(0x4009A, {0x8080, 0xFFFF, 0x0101, 0x7FFF});
    EXPECT_EQ(w[0], 0x8000);
    EXPECT_EQ(w[1], 0xFF00);
    EXPECT_EQ(w[2], 0x0100);
    EXPECT_EQ(w[3], 0x7FFF) << "an extra channel is not Lab";
    // 32767 * 256 / 257 is 32639.502, which rounds up to 0x7F80.
    EXPECT_EQ(Unpack<unsigned short>(0x4001A, {0x7FFF, 0, 0})[0], 0x7F80);
    // Packing scales by 257 / 256. The smallest value here, 0x0080, gives 128.5 and rounds up to
    // 0x0081.
    EXPECT_EQ(Pack<unsigned short>(0x4001A, {0x8000, 0xFF00, 0x0080}, 3),
              (std::vector<unsigned short>{0x8080, 0xFFFF, 0x0081}));
    // Working words above 0xFF00 would pass 16 bits after scaling: 0xFFFF gives about 65791 and
    // must saturate, not wrap.
    EXPECT_EQ(Pack<unsigned short>(0x4001A, {0xFFFF, 0, 0}, 3)[0], 0xFFFF);
}

TEST(RowAdapter, FloatSamplesSaturate)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The code takes ten samples per pixel, three colours and seven extras, so one call covers
    // many inputs. Values are scaled by 65535 and rounded: 0.00001 gives 0.655 and so 1, 0.0000076
    // gives 0.498 and so 0. Values below zero and NaN become 0, values above one become 65535.
    const std::vector<unsigned short> w =
        Unpack<float>(0x60398, {0.5f, 1.0f, 1.5f, -0.25f, nan, 0.00001f, 0.0000076f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(std::vector<unsigned short>(w.begin(), w.begin() + 7),
              (std::vector<unsigned short>{32768, 65535, 65535, 0, 0, 1, 0}));
    // Lab colours scale by 65280 instead, so 1.0 gives 0xFF00 and 0.5 gives 0x7F80. The limit is
    // still the full word: 1.004 comes to about 65541 and is held at 0xFFFF. The negative fourth
    // sample is an extra.
    const std::vector<unsigned short> lab = Unpack<float>(0x40098, {1.0f, 0.5f, 1.004f, -0.25f});
    EXPECT_EQ(std::vector<unsigned short>(lab.begin(), lab.begin() + 4),
              (std::vector<unsigned short>{0xFF00, 0x7F80, 0xFFFF, 0}));
    const std::vector<float> f = Pack<float>(0x60018, {0, 0x8000, 0xFFFF}, 3);
    EXPECT_EQ(f[0], 0.0f);
    EXPECT_FLOAT_EQ(f[1], 0.50000763f);
    EXPECT_EQ(f[2], 1.0f);
    // 0x8000 / 65280 is 0.50196. The last word would give 1.0039 and is held at 1.0, so packed Lab
    // floats stay within 0..1 here.
    const std::vector<float> l = Pack<float>(0x40018, {0x8000, 0xFF00, 0xFFFF}, 3);
    EXPECT_FLOAT_EQ(l[0], 0.50196081f);
    EXPECT_EQ(l[1], 1.0f);
    EXPECT_EQ(l[2], 1.0f);
}

TEST(RowAdapter, OrderVariantsUnpackToStandardOrderAndPackBack)
{
    struct Case
    {
        std::uint32_t code;
        std::vector<unsigned char> stored;
    };
    // Red 10, Green 20, Blue 30, Alpha 40 in four memory orders.
    for (const Case& c : {Case{0x60C99, {30, 20, 10, 40}}, Case{0x60899, {40, 10, 20, 30}},
                          Case{0x60499, {40, 30, 20, 10}}, Case{0x60099, {10, 20, 30, 40}}}) {
        // Whatever the memory order, the transform must see red, green, blue and then alpha.
        // Packing the same words with the same code has to restore the stored bytes, which shows
        // that both directions agree on the order.
        const std::vector<unsigned short> w = Unpack<unsigned char>(c.code, c.stored);
        EXPECT_EQ(std::vector<unsigned short>(w.begin(), w.begin() + 4),
                  (std::vector<unsigned short>{10 * 257, 20 * 257, 30 * 257, 40 * 257}))
            << std::hex << c.code;
        EXPECT_EQ(Pack<unsigned char>(c.code, w, 4), c.stored) << std::hex << c.code;
    }
    // With a single sample there is nothing to reorder, so each order flag has to leave it as it
    // is.
    for (std::uint32_t order : {0u, 0x400u, 0x800u, 0xC00u})
        EXPECT_EQ(Pack<unsigned char>(0x50009 | order, Unpack<unsigned char>(0x50009 | order, {77}), 1),
                  (std::vector<unsigned char>{77}));
}

TEST(RowAdapter, OneColourChannelSpreadsToThreeWords)
{
    // Gray 200 fills the three colour words as 0xC8C8, and alpha 100 follows in the fourth as
    // 0x6464. The second code stores alpha first, so its samples are swapped but the words must be
    // the same.
    const std::vector<unsigned short> expected{0xC8C8, 0xC8C8, 0xC8C8, 0x6464};
    std::vector<unsigned short> w = Unpack<unsigned char>(0x50089, {200, 100});
    EXPECT_EQ(std::vector<unsigned short>(w.begin(), w.begin() + 4), expected);
    w = Unpack<unsigned char>(0x50889, {100, 200});
    EXPECT_EQ(std::vector<unsigned short>(w.begin(), w.begin() + 4), expected);
}

// Every canonical code of a sample-size field, and the two texture codes.
std::vector<std::uint32_t> Canonical(int size)
{
    // Eight codes come from each size. The pair total checked in
    // SpecialisedAndDynamicAgreeOnEveryPair depends on that number.
    std::vector<std::uint32_t> codes;
    for (int i = 0; i < 8; ++i)
        codes.push_back(Detail::CanonicalAt(size, i));
    return codes;
}

std::vector<unsigned char> RandomPixels(std::uint32_t code, int n, std::mt19937& rng)
{
    const int samples = CMM::cColorFormat::Channels(code) + CMM::cColorFormat::Extras(code);
    std::vector<unsigned char> bytes(std::size_t(CMM_PixelSize(code) * n));
    // A sample size of 0 marks float samples. They are drawn from -0.25 to 1.25 so that both ends
    // of the saturation are met; random bytes would give mostly meaningless floats and some NaNs.
    // Integer samples can take any bit pattern, so plain random bytes do.
    if (CMM::cColorFormat::Bytes(code) == 0) {
        std::uniform_real_distribution<float> d(-0.25f, 1.25f);
        for (int i = 0; i < n * samples; ++i) {
            const float v = d(rng);
            std::memcpy(bytes.data() + 4 * i, &v, 4);
        }
    } else {
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(rng());
    }
    return bytes;
}

// One table over all pairs with a specialised converter: identical bytes
// from the specialised and the dynamic converter.
TEST(Converter, SpecialisedAndDynamicAgreeOnEveryPair)
{
    std::mt19937 rng(7);
    // 67 is 64 + 3, so loops that take pixels in blocks also have a remainder to handle. The fixed
    // seed repeats the same pixels on each run.
    const int n = 67;
    int pairs = 0;
    auto check = [&](std::uint32_t in, std::uint32_t out, cProcessing* specialised,
                     const IdentityXForm* xform) {
        // Inside the lambda this leaves only the lambda, so the remaining pairs still run. A pair
        // without a converter isn't counted and also shows up in the total.
        ASSERT_NE(specialised, nullptr) << std::hex << in << " " << out;
        // The smart pointer takes over the raw converter here, so callers pass a fresh one and
        // don't keep it.
        const cProcessing::ptr_t a(specialised);
        const cProcessing::ptr_t b(new cDefCMMProcessing(xform));
        const std::vector<unsigned char> src = RandomPixels(in, n, rng);
        // Both outputs start with the same filler, so a byte that just one of the converters
        // writes makes them differ unless it happens to be 0xAB.
        std::vector<unsigned char> x(std::size_t(CMM_PixelSize(out) * n), 0xAB), y = x;
        a->Do(src.data(), x.data(), n);
        b->Do(src.data(), y.data(), n);
        EXPECT_EQ(x, y) << std::hex << in << " -> " << out;
        ++pairs;
    };
    // The 8-bit and 16-bit formats are paired in all four combinations; float formats are paired
    // just with float in the next loop.
    for (int inSize : {1, 2})
        for (int outSize : {1, 2})
            for (std::uint32_t in : Canonical(inSize))
                for (std::uint32_t out : Canonical(outSize)) {
                    const SmartPtr<IdentityXForm> xform = Identity(in, out);
                    check(in, out, Detail::NewSpecialised(in, out, xform.get()), xform.get());
                }
    for (std::uint32_t in : Canonical(0))
        for (std::uint32_t out : Canonical(0)) {
            const SmartPtr<IdentityXForm> xform = Identity(in, out);
            check(in, out, Detail::NewSpecialised(in, out, xform.get()), xform.get());
        }
    for (int size : {0, 1, 2})
        for (std::uint32_t in : Canonical(size)) {
            // The 0x380 bits hold the number of extra channels. Inputs with an extra go to the
            // texture layout with alpha, the others to the one without.
            const std::uint32_t out = (in & 0x380) ? Detail::kTextureBGRA : Detail::kTextureBGR;
            const SmartPtr<IdentityXForm> xform = Identity(in, out);
            check(in, out, Detail::NewTextureConverter(in, xform.get()), xform.get());
        }
    // Four size combinations of 8 x 8 give 256, float to float adds 64, and three sizes of eight
    // texture inputs add 24: 344 in all. This catches a loop that silently covers less.
    EXPECT_EQ(pairs, 344);
    // 8-bit into float is a mixed pair without a specialised converter, so the lookup answers null
    // and leaves it to the dynamic one.
    EXPECT_EQ(Detail::NewSpecialised(0x60019, 0x60018, nullptr), nullptr);
}

TEST(Converter, FactorySelection)
{
    struct Case
    {
        std::uint32_t in, out;
        bool dynamic;
    };
    // Canonical pairs must get a specialised converter. Mixed integer and float samples, a changed
    // memory order on one side, or two extra channels must fall back to the dynamic one, which the
    // cast tells apart.
    for (const Case& c :
         {Case{0x60099, 0x4009A, false}, Case{0x80022, 0x50089, false}, Case{0x40018, 0x60098, false},
          Case{0x6001A, 0x60018, true}, Case{0x60419, 0x60019, true}, Case{0x800A2, 0x50008, true},
          Case{0x60899, 0x60099, true}, Case{0x60119, 0x60099, true}}) {
        const SmartPtr<IdentityXForm> xform = Identity(c.in, c.out);
        const cProcessing::ptr_t p = GetXFormProcessing(xform.get());
        ASSERT_TRUE(p);
        EXPECT_EQ(dynamic_cast<cDefCMMProcessing*>(p.get()) != nullptr, c.dynamic) << std::hex << c.in;
    }
    MessageCapture messages;
    // The 0x400 order flag alone is accepted in the table above, so here the 0x1000 bit is what
    // makes the factory refuse the format. It answers with an empty pointer and a critical
    // message.
    const SmartPtr<IdentityXForm> flagged = Identity(0x60019 | 0x1000 | 0x400, 0x60019);
    EXPECT_FALSE(GetXFormProcessing(flagged.get()));
    EXPECT_TRUE(messages.containsCritical("Pixel format not supported\n"));
    // A transform built from two format codes alone, without profiles, isn't usable. The factory
    // has to notice this itself and report it with a different message from the one for formats.
    const SmartPtr<CMM::cXForm> invalid(new CMM::cXForm(0x60019, 0x60019));
    EXPECT_FALSE(GetXFormProcessing(invalid.get()));
    EXPECT_TRUE(messages.containsCritical("XForm not valid\n"));
    // Fifteen colour channels and seven extras need more working words than a converter has.
    const SmartPtr<IdentityXForm> huge = Identity(0x1103F9, 0x60019);
    EXPECT_FALSE(GetXFormProcessing(huge.get()));
}

TEST(Converter, CountsBelowOneDoNothing)
{
    const SmartPtr<IdentityXForm> xform = Identity(0x60019, 0x60099);
    const cProcessing::ptr_t p = GetXFormProcessing(xform.get());
    unsigned char src[4] = {1, 2, 3, 4}, dst[4] = {9, 9, 9, 9};
    // A negative count must be treated like zero. Taken as unsigned it would run far past these
    // four-byte buffers. The call counter shows that the transform isn't even entered.
    p->Do(src, dst, 0);
    p->Do(src, dst, -5);
    EXPECT_EQ(xform->calls.load(), 0);
    EXPECT_EQ(dst[0], 9);
}

TEST(Converter, ExtraChannelsAreCarriedFilledOrDropped)
{
    {
        // The source has no alpha and the target has, so alpha is filled as opaque. Two pixels are
        // converted to show that the fill happens for each pixel and not just once.
        const SmartPtr<IdentityXForm> xform = Identity(0x60019, 0x60099);
        const unsigned char src[6] = {1, 2, 3, 4, 5, 6};
        unsigned char dst[8];
        GetXFormProcessing(xform.get())->Do(src, dst, 2);
        EXPECT_EQ(dst[3], 255);
        EXPECT_EQ(dst[7], 255);
    }
    {
        // An extra channel bypasses the transform but still changes its sample size: 0x6464 / 257
        // = 100.
        const SmartPtr<IdentityXForm> xform = Identity(0x5008A, 0x50089);
        const unsigned short src[2] = {1000, 0x6464};
        unsigned char dst[2];
        GetXFormProcessing(xform.get())->Do(src, dst, 1);
        EXPECT_EQ(dst[1], 100);
    }
    {
        // Two extra channels in, one out: the first is carried, the second dropped.
        const SmartPtr<IdentityXForm> xform = Identity(0x60119, 0x60099);
        const unsigned char src[5] = {1, 2, 3, 40, 50};
        unsigned char dst[4];
        GetXFormProcessing(xform.get())->Do(src, dst, 1);
        EXPECT_EQ(dst[3], 40);
    }
    {
        // None in, two out: both full.
        const SmartPtr<IdentityXForm> xform = Identity(0x6001A, 0x6011A);
        const unsigned short src[3] = {1, 2, 3};
        unsigned short dst[5];
        GetXFormProcessing(xform.get())->Do(src, dst, 1);
        EXPECT_EQ(dst[3], 0xFFFF);
        EXPECT_EQ(dst[4], 0xFFFF);
    }
    {
        // Extras are saturated like colours, so a float alpha of 1.5 becomes 255 and doesn't wrap.
        const SmartPtr<IdentityXForm> xform = Identity(0x60098, 0x60099);
        const float src[4] = {0.f, 0.f, 0.f, 1.5f};
        unsigned char dst[4];
        GetXFormProcessing(xform.get())->Do(src, dst, 1);
        EXPECT_EQ(dst[3], 255);
    }
}

TEST(Converter, TransformReceivesWorkingWords)
{
    // Looks at what the pixel routine was handed, not at the output. Gray has to arrive spread
    // over three words, because 200 in the first word alone would reach the transform as a red.
    const SmartPtr<IdentityXForm> gray = Identity(0x50009, 0x60019);
    const unsigned char g = 200;
    unsigned char rgb[3];
    GetXFormProcessing(gray.get())->Do(&g, rgb, 1);
    EXPECT_EQ(gray->lastInput[0], 0xC8C8);
    EXPECT_EQ(gray->lastInput[2], 0xC8C8);
    // 16-bit Lab has to be rescaled before the transform sees it. The neutral 0x8080 must arrive
    // as 0x8000; an identity transform would hide a missing step, as packing undoes it.
    const SmartPtr<IdentityXForm> lab = Identity(0x4001A, 0x4001A);
    const unsigned short in[3] = {0xFFFF, 0x8080, 0x8080};
    unsigned short out[3];
    GetXFormProcessing(lab.get())->Do(in, out, 1);
    EXPECT_EQ(lab->lastInput[1], 0x8000);
    EXPECT_EQ(lab->lastInput[2], 0x8000);
}

TEST(Converter, InPlaceMatchesSeparateBuffers)
{
    std::mt19937 rng(3);
    for (std::uint32_t code : {0x60C99u, 0x60099u}) {
        const SmartPtr<IdentityXForm> xform = Identity(code, 0x60099);
        const cProcessing::ptr_t p = GetXFormProcessing(xform.get());
        // Input and output pixels are both four bytes, which in-place conversion needs: a larger
        // output pixel would overwrite source pixels not read yet. The first code also reorders
        // channels, so each pixel must be read whole before it is written.
        std::vector<unsigned char> row = RandomPixels(code, 65, rng), copy(row.size());
        // The run into the separate buffer has to come first, because the second call replaces the
        // source row with its result.
        p->Do(row.data(), copy.data(), 65);
        p->Do(row.data(), row.data(), 65);
        EXPECT_EQ(row, copy);
    }
}

TEST(DisplayConverter, WritesBlueFirst)
{
    auto convert = [](std::uint32_t in, const void* src, int n, unsigned char* dst) {
        const std::uint32_t out = (in & 0x380) ? Detail::kTextureBGRA : Detail::kTextureBGR;
        const SmartPtr<IdentityXForm> xform = Identity(in, out);
        const cProcessing::ptr_t p = GPU::GetXFormForTextures(xform.get());
        ASSERT_TRUE(p);
        p->Do(src, dst, n);
    };
    unsigned char d[8] = {};
    const unsigned char rgba[4] = {10, 20, 30, 40};
    convert(0x60099, rgba, 1, d);
    EXPECT_EQ(std::vector<unsigned char>(d, d + 4), (std::vector<unsigned char>{30, 20, 10, 40}));
    convert(0x60019, rgba, 1, d);
    EXPECT_EQ(std::vector<unsigned char>(d, d + 3), (std::vector<unsigned char>{30, 20, 10}));
    const unsigned short rgb16[3] = {0xFFFF, 0xFF00, 0x8080};
    // Red, green and blue come out reversed and narrowed with rounding: 0x8080 gives 128, and
    // 0xFF00 gives 254.008 and so 254.
    convert(0x6001A, rgb16, 1, d);
    EXPECT_EQ(std::vector<unsigned char>(d, d + 3), (std::vector<unsigned char>{128, 254, 255}));
    // Alpha keeps its place at the end while the colours turn round. 0.5 becomes the word 32768,
    // and 32768 / 257 = 127.502 rounds to 128; -0.25 and 1.5 are held at 0 and 255.
    const float rgbaf[4] = {1.0f, 0.5f, -0.25f, 1.5f};
    convert(0x60098, rgbaf, 1, d);
    EXPECT_EQ(std::vector<unsigned char>(d, d + 4), (std::vector<unsigned char>{0, 128, 255, 255}));
    const unsigned short grayA[2] = {0x1234, 0x8080};
    convert(0x5008A, grayA, 1, d);
    EXPECT_EQ(d[3], 128);
    // Every 8-bit value comes through unchanged.
    std::vector<unsigned char> all(256 * 4), out(256 * 4);
    // All four samples of a pixel carry the same value, so the swap of red and blue can't be seen
    // and the output must equal the input byte for byte. This covers widening and narrowing over
    // all 256 levels.
    for (int v = 0; v < 256; ++v)
        for (int k = 0; k < 4; ++k)
            all[std::size_t(v * 4 + k)] = static_cast<unsigned char>(v);
    convert(0x60099, all.data(), 256, out.data());
    EXPECT_EQ(out, all);
}

// 8-bit transforms precalculated into one grid go to the engine's 8-bit
// kernel, from the factory and for the view's textures, and give the same
// bytes as the general converters; Lab 8-bit, 16-bit samples and
// unprecalculated transforms do not.
TEST(Converter, PrecalculatedEightBitGoesToTheKernel)
{
    const CMM::cProfile::ptr_t srgb = CMM::cProfile::Create_sRGB(), wideRGB = CMM::Test::WideRGB(),
                               cmyk = CMM::cProfile::Create_CMYK();
    std::mt19937 rng(11);
    const int n = 4099; // past a whole number of vector steps
    struct Case
    {
        std::uint32_t in, out;
        bool cmykOut;
    };
    // The pairs vary alpha on either side, the memory order, and the number of output colours up
    // to CMYK with and without an extra, so the kernel has to handle each layout and not just
    // plain RGB.
    for (const Case& c :
         {Case{0x60019, 0x60019, false}, Case{0x60099, 0x60099, false}, Case{0x60019, 0x60099, false},
          Case{0x60099, 0x60019, false}, Case{0x60419, 0x60C99, false}, Case{0x60019, 0x80021, true},
          Case{0x60099, 0x800A1, true}}) {
        // Unlike the identity transforms elsewhere in these tests, this one is built from real
        // profiles. The empty flags leave precalculation on, which the kernel needs.
        const CMM::cXForm::ptr_t x(new CMM::cXForm(srgb.get(), c.in, c.cmykOut ? cmyk.get() : wideRGB.get(),
                                                   c.out, 0, CMM::eXForm_Flags(), nullptr, 0));
        const cProcessing::ptr_t fast = GetXFormProcessing(x.get());
        ASSERT_TRUE(fast);
        EXPECT_TRUE(dynamic_cast<cPrecalc8BitConverter*>(fast.get())) << std::hex << c.in << " -> " << c.out;
        // Built on the same transform, so any difference in bytes comes from the converter and not
        // from the colour calculation. The comparison is exact, with no tolerance.
        const cProcessing::ptr_t general(new cDefCMMProcessing(x.get()));
        const std::vector<unsigned char> src = RandomPixels(c.in, n, rng);
        std::vector<unsigned char> a(std::size_t(CMM_PixelSize(c.out) * n), 0xAB), b = a;
        fast->Do(src.data(), a.data(), n);
        general->Do(src.data(), b.data(), n);
        EXPECT_EQ(a, b) << std::hex << c.in << " -> " << c.out;
    }
    for (const std::uint32_t in : {0x60019u, 0x60099u}) {
        const std::uint32_t texture = in == 0x60099u ? Detail::kTextureBGRA : Detail::kTextureBGR;
        const CMM::cXForm::ptr_t x(
            new CMM::cXForm(srgb.get(), in, wideRGB.get(), texture, 0, CMM::eXForm_Flags(), nullptr, 0));
        const cProcessing::ptr_t fast = GPU::GetXFormForTextures(x.get());
        ASSERT_TRUE(fast);
        EXPECT_TRUE(dynamic_cast<cPrecalc8BitConverter*>(fast.get())) << std::hex << in;
        // For textures the reference is the converter that would serve this input without the
        // kernel, created directly so that the factory's choice can't affect it.
        const cProcessing::ptr_t member(Detail::NewTextureConverter(in, x.get()));
        const std::vector<unsigned char> src = RandomPixels(in, n, rng);
        std::vector<unsigned char> a(std::size_t(CMM_PixelSize(texture) * n), 0xAB), b = a;
        fast->Do(src.data(), a.data(), n);
        member->Do(src.data(), b.data(), n);
        EXPECT_EQ(a, b) << std::hex << in << " to the texture";
    }
    CMM::sCIExyY d50;
    d50.Set(CMM::sCIEXYZ{CMM::kD50X, CMM::kD50Y, CMM::kD50Z});
    const CMM::cProfile::ptr_t lab = CMM::cProfile::CreateLab(&d50);
    // Each of these three transforms misses one condition: the first reads 8-bit Lab, whose words
    // are scaled differently from RGB, the second has 16-bit samples, and the third is built
    // without precalculation.
    const CMM::cXForm::ptr_t fromLab(
        new CMM::cXForm(lab.get(), 0x40019, srgb.get(), 0x60019, 0, CMM::eXForm_Flags(), nullptr, 0));
    const CMM::cXForm::ptr_t words(
        new CMM::cXForm(srgb.get(), 0x6001A, wideRGB.get(), 0x6001A, 0, CMM::eXForm_Flags(), nullptr, 0));
    const CMM::cXForm::ptr_t unprecalculated(new CMM::cXForm(srgb.get(), 0x60019, cmyk.get(), 0x80021, 0,
                                                             CMM::XForm_NoPrecalculation, nullptr, 0));
    for (const CMM::cXForm::ptr_t& x : {fromLab, words, unprecalculated}) {
        const cProcessing::ptr_t p = GetXFormProcessing(x.get());
        ASSERT_TRUE(p);
        // A converter must still be returned for them; it just may not be the 8-bit kernel.
        EXPECT_FALSE(dynamic_cast<cPrecalc8BitConverter*>(p.get())) << std::hex << x->InputFormat();
    }
}

TEST(DisplayConverter, Selection)
{
    // An input of this kind has no display converter, and the answer is an empty pointer rather
    // than a fallback. The second code does get one.
    EXPECT_FALSE(GPU::GetXFormForTextures(Identity(0x30019, 0x60419).get()));
    EXPECT_TRUE(GPU::GetXFormForTextures(Identity(0x6001D, 0x60419).get()));
    // An RGB 8-bit code with one extra channel whose colour count reads 4.
    const cProcessing::ptr_t p = GPU::GetXFormForTextures(Identity(0x600A1, 0x60C99).get());
    ASSERT_TRUE(p);
    const unsigned char rgba[4] = {1, 2, 3, 4};
    unsigned char d[4];
    p->Do(rgba, d, 1);
    EXPECT_EQ(std::vector<unsigned char>(d, d + 4), (std::vector<unsigned char>{3, 2, 1, 4}));
}

} // namespace
} // namespace DataStorage
} // namespace Qorva
