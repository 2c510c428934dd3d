// The packed-sample readers against rows whose bits are known by hand.
#include "formats/samples/SampleConverters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qorva::Document::FileFormat;

TEST(SampleConverters, PackedSamplesMostSignificantBitsFirstScaledToEightBits)
{
    const quint8 row[] = {0xB4, 0x1E}; // 1011 0100 0001 1110
    const unsigned ones[] = {1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0};
    for (size_t k = 0; k < 16; ++k) {
        EXPECT_EQ(LoadArray1pixel::Code(row, k), ones[k]) << k;
        EXPECT_EQ(LoadArray1pixel::Value(row, k), ones[k] * 255) << k;
    }
    const unsigned twos[] = {2, 3, 1, 0, 0, 1, 3, 2};
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ(LoadArray2pixel::Value(row, k), twos[k] * 85) << k;
    const unsigned fours[] = {0xB, 0x4, 0x1, 0xE};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(LoadArray4pixel::Value(row, k), fours[k] * 17) << k;
}

TEST(SampleConverters, WholeSamplesPassUnchanged)
{
    const quint16 words[] = {0, 0x1234, 65535};
    EXPECT_EQ(LoadArray16::Value(words, 1), 0x1234);
    EXPECT_EQ(LoadArray8::Scale(200), 200);
    quint16 out[2] = {};
    SaveArray16::Store(out, 1, 4660);
    EXPECT_EQ(out[1], 4660);
}

TEST(SampleConverters, ScaleCodeTable)
{
    struct Case
    {
        unsigned code, bits, target, expected;
    } cases[] = {{1, 1, 8, 255},    {2, 2, 8, 170},           {7, 4, 8, 119}, {200, 8, 8, 200},
                 {3, 2, 16, 65535}, {0x1234, 16, 16, 0x1234}, {9, 2, 8, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleCode(c.code, c.bits, c.target), c.expected) << c.code << "/" << c.bits;
}

TEST(SampleConverters, InvertedAndClampedConverters)
{
    const quint8 bits[] = {0x80, 0x00}; // one black pixel, then white
    EXPECT_EQ(LoadArray1pixelInv::Value(bits, 0), 0);
    EXPECT_EQ(LoadArray1pixelInv::Value(bits, 1), 255);
    EXPECT_EQ(LoadArray1pixelInv::Value(bits, 9), 255);
    const quint8 bytes[] = {0, 200};
    EXPECT_EQ(LoadArray8Inv::Value(bytes, 0), 255);
    EXPECT_EQ(LoadArray8Inv::Value(bytes, 1), 55);
    const quint16 words[] = {0, 1000};
    EXPECT_EQ(LoadArray16Inv::Value(words, 1), 64535);
    const float floats[] = {-0.5f, 0.25f, 3.0f, std::nanf("")};
    const float loaded[] = {0.0f, 0.25f, 1.0f, 0.0f};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(LoadArrayFloat::Value(floats, k), loaded[k]) << k;
    quint8 out8[1];
    SaveArray8Inv::Store(out8, 0, 10);
    EXPECT_EQ(out8[0], 245);
    quint16 out16[1];
    SaveArray16Inv::Store(out16, 0, 0);
    EXPECT_EQ(out16[0], 65535);
    float outF[3];
    SaveArrayFloat::Store(outF, 0, -1.0f);
    SaveArrayFloat::Store(outF, 1, 0.5f);
    SaveArrayFloat::Store(outF, 2, 2.0f);
    EXPECT_EQ(outF[0], 0.0f);
    EXPECT_EQ(outF[1], 0.5f);
    EXPECT_EQ(outF[2], 1.0f);
}
