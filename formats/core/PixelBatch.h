// The rectangles that a pass over a plane takes through one buffer of a
// bounded size: whole rows, at most a tile row of them, and a row wider than
// the buffer in pieces across. The buffer then costs what the bound allows
// whatever the picture's width, and its row stride stays far below what the
// 32-bit strides of the pixel transfers can hold.
#pragma once

#include <cstddef>

namespace Qorva {
namespace Document {
namespace FileFormat {

// What a writer's or a reader's pass over a plane holds at a time: enough
// rows to keep a write or a conversion long, few enough to stay in the
// caches' reach.
constexpr std::size_t PixelBatchBytes = std::size_t(4) << 20;

struct PixelBatch
{
    // The rows one batch takes; more than one only when `columns` is the
    // whole width.
    int rows = 1;
    // The pixels of a row one batch takes: the width, or a piece of a row
    // wider than the buffer, a whole number of tiles across where it can be.
    int columns = 1;

    // The batch of a plane of width x height pixels of `pixelBytes` bytes
    // each that fits `bytes`, of at most `mostRows` rows. A row of one
    // pixel larger than `bytes` is still taken a pixel at a time.
    static PixelBatch Within(int width, int height, std::size_t pixelBytes, std::size_t bytes, int mostRows);

    std::size_t Pixels() const { return std::size_t(rows) * std::size_t(columns); }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
