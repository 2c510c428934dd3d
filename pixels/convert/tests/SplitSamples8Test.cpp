// The 8-bit sample moves against plain loops, for three and four samples,
// every count from 0 to 70 (none, part of, one and several blocks of 16 with
// every remainder) and every offset of the run in its buffer; and the
// strided conversion that picks one sample, which reads no byte beyond it.
#include "pixels/convert/SplitSamples8.h"
#include "pixels/convert/ConvertMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Qorva::DataStorage;

namespace {

std::vector<unsigned char> bytes(std::size_t size, int seed)
{
    std::vector<unsigned char> out(size);
    std::uint32_t x = 2463534242u + std::uint32_t(seed);
    for (unsigned char& b : out) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = static_cast<unsigned char>(x >> 24);
    }
    return out;
}

class SplitSamples8 : public ::testing::TestWithParam<int>
{
};

TEST_P(SplitSamples8, SplitJoinAndPickEqualPlainLoopsForEveryCountAndOffset)
{
    const int n = GetParam();
    for (int count = 0; count <= 70; ++count)
        for (int offset = 0; offset < 4; ++offset) {
            SCOPED_TRACE(testing::Message() << "count " << count << ", offset " << offset);
            const std::vector<unsigned char> pixels = bytes(std::size_t(count) * n + offset + 8, count);
            const unsigned char* src = pixels.data() + offset;

            // Rows one byte longer than the run: the extra byte must stay as
            // it was. Streamed, the rows start aligned (from the allocator)
            // and one byte after.
            for (const int shift : {0, 1})
                for (const bool streaming : {false, true}) {
                    std::vector<std::vector<unsigned char>> rows(std::size_t(n),
                                                                 std::vector<unsigned char>(count + 2, 0xA5));
                    unsigned char* dst[4];
                    for (int c = 0; c < n; ++c)
                        dst[c] = rows[std::size_t(c)].data() + shift;
                    splitSamples8(src, dst, n, count, streaming);
                    for (int c = 0; c < n; ++c) {
                        for (int i = 0; i < count; ++i)
                            ASSERT_EQ(src[i * n + c], dst[c][i]);
                        EXPECT_EQ(0xA5, dst[c][count]);
                    }
                }

            const unsigned char* planes[4];
            std::vector<std::vector<unsigned char>> sources;
            for (int c = 0; c < n; ++c)
                sources.push_back(bytes(std::size_t(count), 100 * c + count));
            for (int c = 0; c < n; ++c)
                planes[c] = sources[std::size_t(c)].data();
            std::vector<unsigned char> joined(std::size_t(count) * n + offset + 1, 0x5A);
            joinSamples8(planes, joined.data() + offset, n, count);
            for (int i = 0; i < offset; ++i)
                EXPECT_EQ(0x5A, joined[std::size_t(i)]);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < n; ++c)
                    ASSERT_EQ(planes[c][i], joined[std::size_t(offset + i * n + c)]);
            EXPECT_EQ(0x5A, joined.back());

            for (int c = 0; c < n; ++c) {
                std::vector<unsigned char> picked(std::size_t(count) + 1, 0xA5);
                pickSamples8(src + c, picked.data(), n, count);
                for (int i = 0; i < count; ++i)
                    ASSERT_EQ(src[i * n + c], picked[std::size_t(i)]);
                EXPECT_EQ(0xA5, picked.back());
            }
        }
}

// The last sample picked is the last byte of a buffer allocated to fit it;
// under the address sanitizer a read past it fails the test.
TEST_P(SplitSamples8, PickingReadsNothingPastTheLastSample)
{
    const int n = GetParam();
    for (int count = 1; count <= 70; ++count) {
        const std::vector<unsigned char> whole = bytes(std::size_t(count) * n, count);
        std::vector<unsigned char> exact(whole.begin(), whole.begin() + std::ptrdiff_t((count - 1) * n + 1));
        std::vector<unsigned char> picked(std::size_t(count), 0);
        ASSERT_TRUE(convertMemory(picked.data(), exact.data(), -1, -1, count, 1, n));
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(whole[std::size_t(i) * n], picked[std::size_t(i)]) << count;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SplitSamples8, ::testing::Values(3, 4));

} // namespace
