// The size check of the readers: the limits of the format and of a channel,
// and the bound of what coded data can decode to.
#include "formats/core/DeclaredSize.h"

#include <gtest/gtest.h>

#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

TEST(DeclaredSize, SidesAndSamplesTable)
{
    const uint64_t any = std::numeric_limits<uint32_t>::max();
    struct Case
    {
        uint64_t width, height, maxDimension;
        bool allowed;
    } cases[] = {
        {1, 1, any, true},
        {0, 10, any, false},
        {10, 0, any, false},
        {65536, 32768, any, true},  // exactly 2^31 samples
        {65536, 32769, any, false}, // one row more
        {uint64_t(1) << 30, 2, any, true},
        {uint64_t(1) << 31, 1, any, false}, // wider than a plane's int side
        {2147483647, 1, any, true},
        {30001, 10, 30000, false}, // above the format's own limit
        {30000, 10, 30000, true},
        {any, any, any, false}, // the product must not wrap
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeclaredSizeAllowed(c.width, c.height, c.maxDimension), c.allowed)
            << c.width << " x " << c.height << " within " << c.maxDimension;
}

TEST(DeclaredSize, MostDecodedBytesSaturates)
{
    EXPECT_EQ(MostDecodedBytes(100, DeflateMostRatio), 103200u);
    EXPECT_EQ(MostDecodedBytes(0, DeflateMostRatio, 7), 7u);
    EXPECT_EQ(MostDecodedBytes(std::numeric_limits<uint64_t>::max() / 2, 4, 1),
              std::numeric_limits<uint64_t>::max());
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
