// The batches a pass over a plane takes through a bounded buffer: whole rows
// while they fit, a row in pieces once it does not, and never a buffer or a
// row stride that grows with the width.
#include "formats/core/PixelBatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

TEST(PixelBatch, RowsWhileTheyFitAndPiecesOfTilesOnceARowDoesNot)
{
    const std::size_t limit = PixelBatchBytes;
    struct Case
    {
        const char* name;
        int width, height;
        std::size_t pixelBytes;
        int rows, columns;
    } cases[] = {
        {"a small page: a tile row of rows", 65, 130, 4, 64, 65},
        {"fewer rows than a tile row", 65, 3, 4, 3, 65},
        {"rows of a quarter of the buffer", int(limit / 16), 100, 4, 4, int(limit / 16)},
        {"a row of exactly the buffer", int(limit / 4), 2, 4, 1, int(limit / 4)},
        {"one pixel past it: whole tiles across", int(limit / 4) + 1, 2, 4, 1, int(limit / 4)},
        {"padded 24-bit pixels", int(limit / 3) + 1, 2, 3, 1, int(limit / 3 - (limit / 3) % 64)},
        // 2^29 RGBA pixels a row make a stride of 2^31 bytes, 2^30 one
        // that wraps to 0 in 32 bits.
        {"a row of 2^31 bytes", 1 << 29, 2, 4, 1, int(limit / 4)},
        {"a row of 2^32 bytes", 1 << 30, 2, 4, 1, int(limit / 4)},
        {"the widest plane, float RGBA", std::numeric_limits<int>::max(), 1, 16, 1, int(limit / 16)},
        {"a pixel larger than the buffer", 10, 10, limit * 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelBatch batch = PixelBatch::Within(c.width, c.height, c.pixelBytes, limit, 64);
        EXPECT_EQ(batch.rows, c.rows);
        EXPECT_EQ(batch.columns, c.columns);
        EXPECT_TRUE(batch.rows == 1 || batch.columns == c.width) << "several rows are whole rows";
        if (c.pixelBytes <= limit) {
            EXPECT_LE(batch.Pixels() * c.pixelBytes, limit);
            EXPECT_LE(std::size_t(batch.columns) * c.pixelBytes, std::size_t(INT32_MAX));
        }
    }
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
