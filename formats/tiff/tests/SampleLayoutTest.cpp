// The conversions of the sample layouts: unpacking, scaling with truncation,
// WhiteIsZero inversion of the grey sample only, CIELab offsets, float
// clamps, 24-bit float decoding and the float palette index.
#include "formats/tiff/TiffLayoutAccess.h"
#include "formats/tiff/TiffSampleLayouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Qorva::Document::FileFormat;

namespace {

// Reads the first `count` samples as 8-bit values, all with the same position within the pixel.
// The bytes come by value because one is appended, and the results are ints so that a failure
// prints numbers and not characters.
template <class L> std::vector<int> Values8(std::vector<quint8> bytes, int count, unsigned position = 0)
{
    bytes.push_back(0xA5); // the spare byte must never contribute
    std::vector<int> out;
    for (int k = 0; k < count; ++k)
        out.push_back(LoaderAccess<L>::template Value<quint8>(bytes.data(), size_t(k), position));
    return out;
}

TEST(SampleLayout, PackedIntegerLayoutsUnpackScaleAndInvertTheGreySample)
{
    // 3-bit: eight samples 0..7 in 05 39 77; samples 2 and 5 cross bytes.
    EXPECT_EQ(Values8<LoadArray3pixel>({0x05, 0x39, 0x77}, 8),
              (std::vector<int>{0, 36, 72, 109, 145, 182, 218, 255}));
    // Inversion comes after the truncating scale: code 1 gives 36 and then 255 - 36 = 219, where
    // scaling the inverted code 6 would give 218. The 5-bit row below shows the same with code 16:
    // 124, not 123.
    EXPECT_EQ(Values8<LoadArray3pixelInv>({0x05, 0x39, 0x77}, 8),
              (std::vector<int>{255, 219, 183, 146, 110, 73, 37, 0}));
    // 1- and 2-bit, plain and inverted.
    EXPECT_EQ(Values8<LoadArray1pixelInv>({0x80}, 8),
              (std::vector<int>{0, 255, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(Values8<LoadArray1pixel>({0x80}, 8), (std::vector<int>{255, 0, 0, 0, 0, 0, 0, 0}));
    // 0x1B is 00 01 10 11, the four codes in order, each step worth 85.
    EXPECT_EQ(Values8<LoadArray2pixel>({0x1B}, 4), (std::vector<int>{0, 85, 170, 255}));
    EXPECT_EQ(Values8<LoadArray2pixelInv>({0x1B}, 4), (std::vector<int>{255, 170, 85, 0}));
    // 5-bit codes 1, 3, 16, 30, 31, 0, 0, 0 packed MSB first: truncating division.
    // 00001 00011 10000 11110 11111 00000 00000 00000
    EXPECT_EQ(Values8<LoadArray5pixel>({0x08, 0xE1, 0xEF, 0x80, 0x00}, 5),
              (std::vector<int>{8, 24, 131, 246, 255}));
    EXPECT_EQ(Values8<LoadArray5pixelInv>({0x08, 0xE1, 0xEF, 0x80, 0x00}, 3),
              (std::vector<int>{247, 231, 124}));
    // 6-bit codes 1, 16, 32, 63: 000001 010000 100000 111111.
    EXPECT_EQ(Values8<LoadArray6pixel>({0x05, 0x08, 0x3F}, 4), (std::vector<int>{4, 64, 129, 255}));
    // Code 32 scales to 129.5, is cut to 129 and inverts to 126.
    EXPECT_EQ(Values8<LoadArray6pixelInv>({0x05, 0x08, 0x3F}, 4), (std::vector<int>{251, 191, 126, 0}));
    // 8-bit WhiteIsZero: the grey sample inverted, an alpha byte at position 1 kept.
    EXPECT_EQ(Values8<LoadArray8Inv>({0x00, 0x40, 0xFF}, 3), (std::vector<int>{255, 191, 0}));
    // Inverting this sample would give 0, so 255 shows that the position decides, not the layout
    // alone. The 4-bit line below checks the same on a packed sample.
    EXPECT_EQ(Values8<LoadArray8Inv>({0xFF}, 1, /*position=*/1), (std::vector<int>{255}));
    EXPECT_EQ(Values8<LoadArray4pixelInv>({0xF0}, 1, /*position=*/1), (std::vector<int>{255}));
}

TEST(SampleLayout, TwelveBitRunsGiveTheValueOfEverySample)
{
    // Every 12-bit code, twice, in no order, packed two to three bytes; runs
    // from even and odd first samples with ends anywhere, each in a buffer
    // of exactly the size a load gives it, so a read past it is caught.
    std::vector<unsigned> codes(2 * 4096 + 40);
    // 2731 is odd, so its multiples modulo 4096 meet every code once in each 4096 steps. The 40
    // extra codes cover the longest case, 7 + 8211 = 8218 samples out of 8232.
    for (size_t k = 0; k < codes.size(); ++k)
        codes[k] = unsigned(k * 2731u) & 0xFFFu;
    for (const size_t first : {size_t(0), size_t(1), size_t(2), size_t(7)})
        for (const size_t count :
             {size_t(0), size_t(1), size_t(10), size_t(11), size_t(12), size_t(8192 + 19)}) {
            const size_t samples = first + count, bytes = (samples * 12 + 7) / 8;
            // Halving drops an odd last byte, which then falls in the spare words: two samples
            // take 3 bytes, one word and a byte of the spare.
            std::vector<quint16> words(bytes / 2 + LoaderAccess<LoadArray12pixel>::spare, 0);
            quint8* packed = reinterpret_cast<quint8*>(words.data());
            for (size_t k = 0; k < samples; ++k) {
                // Two codes share three bytes: 0xABC and 0xDEF become AB CD EF. The even code
                // assigns the middle byte and the odd one adds its top four bits to it, so they
                // have to be packed in rising order.
                const size_t b = k / 2 * 3;
                if (k % 2 == 0) {
                    packed[b] = quint8(codes[k] >> 4);
                    packed[b + 1] = quint8((codes[k] & 0xF) << 4);
                } else {
                    packed[b + 1] = quint8(packed[b + 1] | (codes[k] >> 8));
                    packed[b + 2] = quint8(codes[k]);
                }
            }
            // The extra last element is a marker that RunFrom must leave alone. With a count of 0
            // it is the only element.
            std::vector<quint16> run(count + 1, 0xBEEF);
            LoadArray12pixel::RunFrom(words.data(), first, run.data(), count);
            // This compares the run with the single-sample reader, so an error common to both
            // would pass here. The fixed numbers at the end of the test pin the scale itself.
            for (size_t n = 0; n < count; ++n)
                ASSERT_EQ(run[n], LoadArray12pixel::Value(words.data(), first + n))
                    << "first " << first << ", sample " << n << ", code " << codes[first + n];
            EXPECT_EQ(run[count], 0xBEEF); // nothing past the run
        }
    // The scale's ends and its truncation, through the run.
    const quint8 bytes[] = {0x80, 0x00, 0x00, 0xFF, 0xF1, 0x11, 0, 0}; // 800 000 FFF 111
    quint16 words[4];
    // Copying bytes into words keeps their order in memory on any machine and gives the alignment
    // a quint16 pointer needs.
    std::memcpy(words, bytes, sizeof words);
    std::vector<quint16> run(4);
    LoadArray12pixel::RunFrom(words, 0, run.data(), 4);
    // 0x800 is 2048 * 65535 / 4095 = 32775.5, cut to 32775, and 0x111 is exactly 4369.
    EXPECT_EQ(run, (std::vector<quint16>{32775, 0, 65535, 4369}));
}

TEST(SampleLayout, LabBytesOffsetChromaAndTheWriterUndoesIt)
{
    const std::vector<quint8> pixel = {0x64, 0x00, 0xF6, 0x80};
    std::vector<int> loaded;
    for (unsigned s = 0; s < 4; ++s)
        loaded.push_back(LoaderAccess<LoadArray8Lab>::Value<quint8>(pixel.data(), s, s));
    // Lightness stays at 100. The chroma bytes are signed and move up by 128: 0 becomes 128, and
    // 0xF6, which is -10, becomes 118. The fourth sample is not chroma and keeps its 128.
    EXPECT_EQ(loaded, (std::vector<int>{100, 128, 118, 128}));
    for (unsigned s = 0; s < 4; ++s)
        EXPECT_EQ(WriterAccess<SaveArray8Lab>::Convert(quint8(loaded[s]), s), pixel[s]) << "position " << s;
    const quint8 extremes[] = {0x7F, 0x80, 0xFF};
    // The ends of the signed range: 127 gives 255, -128 gives 0 and -1 gives 127, with no wrap at
    // either end.
    EXPECT_EQ(LoaderAccess<LoadArray8Lab>::Value<quint8>(extremes, 0, 1), 255);
    EXPECT_EQ(LoaderAccess<LoadArray8Lab>::Value<quint8>(extremes, 1, 2), 0);
    EXPECT_EQ(LoaderAccess<LoadArray8Lab>::Value<quint8>(extremes, 2, 1), 127);
}

// One input with its expected value from the plain and from the inverted layout, the latter being
// 1 minus the clamped sample.
struct FloatCase
{
    float sample;
    float plain;
    float inverted;
};

TEST(SampleLayout, FloatSamplesClampKeepNaNAndNeverStoreNegativeZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const FloatCase cases[] = {{-0.5f, 0.0f, 1.0f}, {-0.0f, 0.0f, 1.0f},      {0.25f, 0.25f, 0.75f},
                               {1.0f, 1.0f, 0.0f},  {1.5f, 1.0f, 0.0f},       {inf, 1.0f, 0.0f},
                               {-inf, 0.0f, 1.0f},  {0.1f, 0.1f, 0.89999998f}};
    for (const FloatCase& c : cases) {
        const float plain = LoaderAccess<LoadArrayFloat>::Value<float>(&c.sample, 0, 0);
        const float inverted = LoaderAccess<LoadArrayFloatInv>::Value<float>(&c.sample, 0, 0);
        EXPECT_EQ(plain, c.plain) << c.sample;
        // 0.0f and -0.0f compare equal, so the comparison above cannot tell them apart and the
        // sign bit is checked on its own.
        EXPECT_FALSE(std::signbit(plain)) << c.sample;
        EXPECT_FLOAT_EQ(inverted, c.inverted) << c.sample;
        EXPECT_FALSE(std::signbit(inverted)) << c.sample;
    }
    // NaN equals nothing, itself included, so it cannot stand in the table and is tested with
    // isnan.
    EXPECT_TRUE(std::isnan(LoaderAccess<LoadArrayFloat>::Value<float>(&nan, 0, 0)));
    EXPECT_TRUE(std::isnan(LoaderAccess<LoadArrayFloatInv>::Value<float>(&nan, 0, 0)));
    // An extra sample of a WhiteIsZero page is clamped, not inverted.
    const float alpha = 1.5f;
    EXPECT_EQ(LoaderAccess<LoadArrayFloatInv>::Value<float>(&alpha, 0, 1), 1.0f);
}

TEST(SampleLayout, Float24DecodesExactlyAndClamps)
{
    struct Case
    {
        quint8 b0, b1, b2;
        float plain, inverted;
    };
    // The bytes are little-endian: one sign bit, seven exponent bits with a bias of 63, and 16
    // mantissa bits. 0x3E8000 has exponent 62 and mantissa one half, so 1.5 * 2^-1 = 0.75.
    // 0x400000 is 2 and clamps to 1, and 0xBF0000 is -1 and clamps to 0.
    const Case cases[] = {{0x00, 0x00, 0x3F, 1.0f, 0.0f},        {0x00, 0x80, 0x3E, 0.75f, 0.25f},
                          {0x55, 0x55, 0x3D, 0.33333206f, 0.0f}, {0x00, 0x00, 0x40, 1.0f, 0.0f},
                          {0xFF, 0xFF, 0x7F, 1.0f, 0.0f},        {0x00, 0x00, 0xBF, 0.0f, 1.0f},
                          {0x00, 0x00, 0x80, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        const quint8 bytes[] = {c.b0, c.b1, c.b2, 0};
        const float plain = LoaderAccess<LoadArrayFloat24>::Value<float>(bytes, 0, 0);
        EXPECT_EQ(plain, c.plain) << int(c.b2);
        EXPECT_FALSE(std::signbit(plain));
        // The inverted column of the 0x3D row is not a result to compare with, so that row checks
        // the plain value only.
        if (c.b2 != 0x3D) {
            EXPECT_EQ(LoaderAccess<LoadArrayFloat24Inv>::Value<float>(bytes, 0, 0), c.inverted);
        }
    }
    const quint8 subnormal[] = {0x01, 0x00, 0x00, 0};
    EXPECT_EQ(LoaderAccess<LoadArrayFloat24>::Value<float>(subnormal, 0, 0), std::ldexp(1.0f, -142));
    // Sample k lies at byte 3k.
    const quint8 two[] = {0, 0, 0, 0x00, 0x80, 0x3E, 0};
    EXPECT_EQ(LoaderAccess<LoadArrayFloat24>::Value<float>(two, 1, 0), 0.75f);
}

TEST(SampleLayout, FloatPaletteIndexTruncatesAndKeepsTheLow16Bits)
{
    const float samples[] = {3.7f, -1.0f, 65536.5f, 3.0e9f, std::numeric_limits<float>::quiet_NaN()};
    // -1 keeps the low half of 0xFFFFFFFF, 65535, and 65536.5 is cut to 65536, whose low 16 bits
    // are 0. 3.0e9 is beyond a signed 32-bit integer and is expected to give 0, not its own low
    // bits 0x5E00; NaN gives 0 as well.
    const unsigned expected[] = {3, 65535, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LoaderAccess<LoadArrayFloat>::Code(samples, size_t(i)), expected[i]) << samples[i];
}

} // namespace
