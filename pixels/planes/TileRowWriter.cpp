// The tile-row writer: the write cursors opened once, every row converted
// into them piece by piece, and the rows never written given back their
// value when the cursors close.
#include "pixels/planes/TileRowWriter.h"

#include "pixels/core/FillBySample.h"
#include "pixels/planes/PixelPlane.h"
#include "raster/convert/ConvertMemory.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Qorva {
namespace DataStorage {

namespace {

// The written rows are kept as bits of one 64-bit mask, so this must not exceed 64.
constexpr int Side = DataChannel::TileSide;

} // namespace

// Opens the cursor on one tile. With a value the old contents are discarded, which obliges the
// writer to write or refill every row; without one they are kept.
TileRowWriter::Target::Target(DataChannel* channel, int index, int position, int left, int width,
                              const unsigned char* value)
    : tile(channel, index, DataChannel::TileReadWrite::EagerMonotone,
           value ? DataChannel::TileReadWrite::DiscardContents : DataChannel::TileReadWrite::KeepContents),
      position(position), left(left), width(width), restore(value != nullptr)
{
    // Copied because the caller's buffer lives for one loop pass only.
    if (value) std::memcpy(this->value, value, sizeof this->value);
}

// Rows are clipped to the plane before the tile-row check. With a side of 64 and a height of 100,
// top 74 and 60 rows become 26 rows from row 10 of the tile and pass.
TileRowWriter::TileRowWriter(PixelPlane& plane, int top, int rows, const PixelFormat& format)
    : m_format(format), m_rows(std::max(0, std::min(rows, plane.height() - top))), m_firstRow(top % Side)
{
    if (top < 0 || m_firstRow + m_rows > Side) throw std::invalid_argument("rows beyond one tile row");
    if (m_rows == 0) return;
    const int tileRow = top / Side;
    const bool wholeRows = m_firstRow == 0 && m_rows == Side;
    const int across = plane.tilesAcross();
    // An upper bound on the targets, so that emplace_back never reallocates and moves open
    // cursors.
    m_targets.reserve(std::size_t(format.count) * std::size_t(across));
    try {
        for (int p = 0; p < format.count; ++p) {
            const int c = format.descriptors[p].channel;
            // A channel named twice is written from its first position, as setData does.
            if (c == ChannelNone || format.indexOf[c] != p || !plane.hasChannel(c)) continue;
            // Not the write-only access: rows left unwritten keep their tiles.
            DataChannel* channel = plane.channelReadWrite(c);
            if (!channel) continue;
            // Converts zero elements, just to learn whether this pair of types can be converted;
            // if not, the tile keeps its contents.
            const bool converts =
                convertMemory(nullptr, nullptr, channel->type(), format.descriptors[p].type, 0);
            for (int column = 0; column < across; ++column) {
                const int left = column * Side;
                // The last column may be narrower: a plane 150 wide has columns of 64, 64 and 22.
                const int width = std::min(Side, plane.width() - left);
                const int index = tileRow * across + column;
                unsigned char value[sizeof Target::value];
                // The value must be read before the cursor opens, since opening may discard it.
                // Partly covered tiles are excluded because their other elements have to survive.
                const bool restore =
                    converts && wholeRows && width == Side && channel->peekTileMonotoneValue(index, value);
                m_targets.emplace_back(channel, index, p, left, width, restore ? value : nullptr);
            }
        }
    } catch (...) {
        // The cursors opened so far close with their tiles as they were.
        restoreUnwritten();
        // The destructor does not run when the constructor throws, hence the call above; the
        // cursors close only once this rethrow unwinds m_targets.
        throw;
    }
}

// The body runs before the members are destroyed, so the cursors are still open for the refill.
TileRowWriter::~TileRowWriter()
{
    restoreUnwritten();
}

void TileRowWriter::restoreUnwritten()
{
    // Shifting a 64-bit value by 64 is undefined, so the full tile row has its own case; 36 rows
    // give the low 36 bits.
    const std::uint64_t all = m_rows == Side ? ~std::uint64_t(0) : (std::uint64_t(1) << m_rows) - 1;
    if (m_written == all) return;
    for (Target& target : m_targets) {
        unsigned char* data = target.tile.data();
        // A target without restore kept its contents, so its unwritten rows are already right.
        if (!target.restore || !data) continue;
        const int es = target.tile.channel()->elementSize();
        for (int r = 0; r < m_rows; ++r)
            if (!(m_written >> r & 1))
                fillBySample2D(data + std::size_t(m_firstRow + r) * Side * es, target.value, es, Side, 1,
                               Side * es);
    }
}

// Row r counts from top, and pixels points to the plane's column 0. Each target reads from its own
// left edge, stepping pixelSize in the source and es in the tile.
void TileRowWriter::setRow(int r, const void* pixels)
{
    if (r < 0 || r >= m_rows) return;
    const unsigned char* row = static_cast<const unsigned char*>(pixels);
    for (Target& target : m_targets) {
        unsigned char* data = target.tile.data();
        if (!data) continue;
        const DataChannel* channel = target.tile.channel();
        const int es = channel->elementSize();
        convertMemory(data + std::size_t(m_firstRow + r) * Side * es,
                      row + std::size_t(target.left) * m_format.pixelSize + m_format.offsets[target.position],
                      channel->type(), m_format.descriptors[target.position].type, target.width, es,
                      m_format.pixelSize);
    }
    // Set after all targets are done, so the refill skips this row.
    m_written |= std::uint64_t(1) << r;
}

} // namespace DataStorage
} // namespace Qorva
