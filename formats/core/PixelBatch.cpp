/*
 * Turns a byte bound into a pixel count, then shapes it as whole rows or, when one row does not
 * fit, part of a row.
 */
#include "formats/core/PixelBatch.h"

#include "pixels/store/DataChannel.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

PixelBatch PixelBatch::Within(int width, int height, std::size_t pixelBytes, std::size_t bytes, int mostRows)
{
    PixelBatch batch;
    // The floors of 1 prevent division by zero and keep both batch dimensions positive.
    const std::size_t pixel = std::max<std::size_t>(pixelBytes, 1);
    const std::size_t across = std::size_t(std::max(width, 1));
    const std::size_t fit = std::max<std::size_t>(bytes / pixel, 1);
    if (fit >= across) {
        batch.columns = int(across);
        batch.rows = int(std::max<std::size_t>(1, std::min({fit / across, std::size_t(std::max(height, 1)),
                                                            std::size_t(std::max(mostRows, 1))})));
        return batch;
    }
    // Pieces of whole tiles read and write each tile once.
    const std::size_t side = std::size_t(DataStorage::DataChannel::TileSide);
    // With a tile side of 64, a fit of 1000 becomes 960; below one side, rounding would give 0.
    batch.columns = int(fit >= side ? fit - fit % side : fit);
    return batch;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
