// The packed-sample readers against rows whose bits are known by hand.
#include "formats/samples/SampleConverters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qorva::Document::FileFormat;

TEST(SampleConverters, PackedSamplesMostSignificantBitsFirstScaledToEightBits)
{
    const quint8 row[] = {0xB4, 0x1E}; // 1011 0100 0001 1110
    // The same 16 bits from left to right: sample 0 is the top bit of 0xB4, sample 8 the top bit
    // of 0x1E.
    const unsigned ones[] = {1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0};
    for (size_t k = 0; k < 16; ++k) {
        EXPECT_EQ(LoadArray1pixel::Code(row, k), ones[k]) << k;
        EXPECT_EQ(LoadArray1pixel::Value(row, k), ones[k] * 255) << k;
    }
    // The pairs 10 11 01 00 and 00 01 11 10. The step is 255 / 3 = 85, so code 2 becomes 170.
    const unsigned twos[] = {2, 3, 1, 0, 0, 1, 3, 2};
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ(LoadArray2pixel::Value(row, k), twos[k] * 85) << k;
    // One hex digit a sample, high digit first; the step is 255 / 15 = 17, so 0xB becomes 187.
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
        // 7 of 4 bits gives 7 * 255 / 15 = 119. The last case is out of range: 9 is cut to 3, the
        // largest 2-bit code, and so gives 255.
        unsigned code, bits, target, expected;
    } cases[] = {{1, 1, 8, 255},    {2, 2, 8, 170},           {7, 4, 8, 119}, {200, 8, 8, 200},
                 {3, 2, 16, 65535}, {0x1234, 16, 16, 0x1234}, {9, 2, 8, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleCode(c.code, c.bits, c.target), c.expected) << c.code << "/" << c.bits;
}
