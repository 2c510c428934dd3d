// Bound expansion and smoothing ring of the magic wand's selection map.
#include "raster/select/WandingEdge.h"

#include "pixels/store/DataChannel.h"
#include "raster/select/PointProcessingWithNeighborsT.h"
#include "raster/select/SimplePointProcessingT.h"
#include "raster/select/WandSource.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace DataStorage {

namespace {

// Tests for selection compare with exactly this value. Disc values stop at 250 and raw ring values
// at 251, so neither can be mistaken for it while a pass is still running.
constexpr unsigned char Selected = 255;

// Tiles are numbered row by row: with 3 tiles across, element (70, 130) lies in tile 2 * 3 + 1 =
// 7.
inline int tileIndexOf(const DataChannel& c, int x, int y)
{
    return (y >> 6) * c.tilesAcross() + (x >> 6);
}

// The masks drop the tile part, so (70, 130) gives 2 * 64 + 6 = 134. A coordinate of -1 becomes
// 63, the last column or row of the tile before.
inline unsigned int tilePos(int x, int y)
{
    return static_cast<unsigned int>(((y & 63) << 6) | (x & 63));
}

bool constantTile(const DataChannel& c, int tile, unsigned char& value)
{
    if (!c.isTileMonotone(tile)) return false;
    c.getTileMonotoneValue(tile, &value);
    return true;
}

// Reads map elements around one tile: the tile itself and, opened when first
// needed, the tiles beside it.
class MapNeighbourhood
{
public:
    MapNeighbourhood(const DataChannel& map, int tile) : m_map(map), m_tile(tile), m_centre(&map, tile) {}

    // Elements outside the map count as selected, so that the map's edge makes no border.
    bool selected(int x, int y)
    {
        if (!m_map.bounds().contains(x, y)) return true;
        const int tile = tileIndexOf(m_map, x, y);
        const unsigned char* data = m_centre.data();
        if (tile != m_tile) {
            DataChannel::TileReadOnly* slot = nullptr;
            for (DataChannel::TileReadOnly& c : m_others)
                if (c.index() == tile || c.index() == -1) {
                    slot = &c;
                    break;
                }
            // The border test steps one element in x or in y, not in both, so only the four side
            // tiles turn up and each finds a slot of its own before this fallback is needed.
            if (!slot) slot = &m_others[0];
            if (slot->index() != tile) *slot = DataChannel::TileReadOnly(&m_map, tile);
            data = slot->data();
        }
        return data[tilePos(x, y)] == Selected;
    }

private:
    const DataChannel& m_map;
    int m_tile;
    DataChannel::TileReadOnly m_centre;
    DataChannel::TileReadOnly m_others[4];
};

// Stamps the disc around every point into the map, tile by tile of the
// squares they cover, taking the larger of element and mask.
void stamp(DataChannel& map, const std::vector<PointT<int>>& points, const std::vector<unsigned char>& mask,
           int r)
{
    if (points.empty()) return;
    RectT<int> reach(points[0].x, points[0].y, points[0].x + 1, points[0].y + 1);
    for (const PointT<int>& p : points)
        reach = reach | RectT<int>(p.x, p.y, p.x + 1, p.y + 1);
    // The box around all points, grown by the radius, limits the tiles to visit; discs that leave
    // the map are cut off here.
    reach = RectT<int>(reach.left - r, reach.top - r, reach.right + r, reach.bottom + r) & map.bounds();
    const RectT<int> grid = tileGridRect(reach);
    const int side = 2 * r + 1;
    for (int ty = grid.top; ty < grid.bottom; ++ty) {
        for (int tx = grid.left; tx < grid.right; ++tx) {
            const int tile = ty * map.tilesAcross() + tx;
            unsigned char value = 0;
            // The mask never exceeds 250: a selected tile cannot change.
            if (constantTile(map, tile, value) && value == Selected) continue;
            const RectT<int> tileRect = map.tileRect(tile) & map.bounds();
            DataChannel::TileReadWrite writer;
            unsigned char* data = nullptr;
            for (const PointT<int>& p : points) {
                const RectT<int> sq = RectT<int>(p.x - r, p.y - r, p.x + r + 1, p.y + r + 1) & tileRect;
                if (sq.isEmpty()) continue;
                // Opened at the first disc that reaches the tile, so a tile in the box that no
                // disc touches is not opened for writing.
                if (!data) {
                    writer = DataChannel::TileReadWrite(&map, tile, DataChannel::TileReadWrite::LazyMonotone);
                    data = writer.data();
                }
                const int width = sq.width();
                for (int y = sq.top; y < sq.bottom; ++y) {
                    // Maps the clipped corner back into the mask. With r = 2 and a point at x = 1,
                    // the square is cut off at 0 and the row starts at mask column 0 - 1 + 2 = 1.
                    const unsigned char* m =
                        mask.data() + static_cast<std::size_t>(y - p.y + r) * side + (sq.left - p.x + r);
                    unsigned char* d = data + tilePos(sq.left, y);
                    // The maximum keeps 255 in place and makes the result of overlapping discs
                    // independent of their order.
                    for (int i = 0; i < width; ++i)
                        d[i] = std::max(d[i], m[i]);
                }
            }
        }
    }
}

// Turns full coverage (250) into 255 and partial coverage into 1 to 254.
class ApplyExpand_PP : public SimplePointProcessingT<ApplyExpand_PP, ProgressIsolation>
{
public:
    explicit ApplyExpand_PP(DataChannel& map) : m_mapChannel(&map), m_map(&map, -1) {}

    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        const int index = tile.y * m_mapChannel->tilesAcross() + tile.x;
        unsigned char value = 0;
        if (constantTile(*m_mapChannel, index, value) && (value == 0 || value > m_full)) return SkipTile;
        m_map.switchTo(index);
        m_data = m_map.data();
        return ProcessAll;
    }
    void processPoint(unsigned int pos)
    {
        const unsigned int v = m_data[pos];
        // Integer scaling: 250 becomes 255, 249 becomes 253, 125 becomes 127 and 1 stays 1, so
        // partial coverage neither reaches 255 nor falls to 0. The pass must run once per
        // expansion, since a second run would raise partial values again.
        if (v >= 1 && v <= m_full) m_data[pos] = static_cast<unsigned char>(v * m_target / m_full);
    }

private:
    DataChannel* m_mapChannel;
    DataChannel::TileReadWrite m_map;
    unsigned char* m_data = nullptr;
    unsigned int m_full = 250;
    unsigned int m_target = 255;
};

// Finds the ring: every unselected (0) element with a selected one among its
// eight neighbours, and writes its raw value from the colour distance.
template <class T, class Source>
class ScanBorder_PP : public PointProcessingWithNeighborsT<ScanBorder_PP<T, Source>, ProgressNoOp>
{
public:
    // Entry i of the seed colour, the cursors and the buffers belongs to the same channel, so both
    // lists must have the same order and length.
    ScanBorder_PP(DataChannel& map, const std::vector<const DataChannel*>& channels,
                  const std::vector<T>& seedColor)
        : m_seedColor(seedColor), m_mapChannel(&map), m_write(&map, -1)
    {
        for (const DataChannel* c : channels)
            m_cursors.emplace_back(c, -1);
        m_buffers.assign(channels.size(), nullptr);
    }

    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        const DataChannel& map = *m_mapChannel;
        const int across = map.tilesAcross();
        const int index = tile.y * across + tile.x;
        unsigned char value = 0;
        // A uniform tile of 0 must still be scanned, because its edge elements can touch a
        // selection in an adjacent tile.
        if (constantTile(map, index, value) && value != 0) return SkipTile;
        m_index = index;
        // The map's tile index serves for the channels as well, which holds because wandChannels
        // admits only channels of the map's size.
        for (std::size_t i = 0; i < m_cursors.size(); ++i) {
            m_cursors[i].switchTo(index);
            m_buffers[i] = reinterpret_cast<const T*>(m_cursors[i].data());
        }
        // Ring values never read as selected and selected elements never
        // change, so the neighbours may be read from the tiles as they were
        // when opened; the write cursor is opened only for a tile with a ring.
        m_centre = DataChannel::TileReadOnly(&map, index);
        // An index of -1 stands for no tile on that side; the neighbour test checks the data
        // pointer before it reads.
        m_up = DataChannel::TileReadOnly(&map, tile.y > 0 ? index - across : -1);
        m_left = DataChannel::TileReadOnly(&map, tile.x > 0 ? index - 1 : -1);
        m_right = DataChannel::TileReadOnly(&map, tile.x + 1 < across ? index + 1 : -1);
        m_down = DataChannel::TileReadOnly(&map, tile.y + 1 < map.tilesDown() ? index + across : -1);
        m_out = nullptr;
        return ProcessNeeded;
    }

    bool needProcessPoint(unsigned int pos) const { return m_centre.data()[pos] == 0; }

    // The walk picks OnEdge = false for elements without flags, whose eight neighbours all lie in
    // this tile, so plain offsets are enough there.
    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags flags)
    {
        if (!(OnEdge ? touchesSelectionAcross(pos, flags) : touchesSelectionInside(pos))) return;
        // The largest channel distance counts. With an 8-bit seed of (100, 50, 20) and an element
        // of (110, 90, 20), d is 40 and the value is 1 + 10000 / 255 = 40. Without usable channels
        // each ring element gets 1.
        typename WandSample<T>::Distance d = 0;
        for (std::size_t i = 0; i < m_buffers.size(); ++i)
            d = std::max(d, WandSample<T>::distance(m_buffers[i][pos], m_seedColor[i]));
        const unsigned char v = m_buffers.empty() ? 1 : WandSample<T>::ringValue(d);
        if (!m_out) {
            m_write.switchTo(m_index);
            m_out = m_write.data();
        }
        m_out[pos] = v;
        m_low = std::min(m_low, v);
        m_high = std::max(m_high, v);
        m_ring = true;
    }

    unsigned char low() const { return m_low; }
    unsigned char high() const { return m_high; }
    bool ring() const { return m_ring; }

private:
    bool touchesSelectionInside(unsigned int pos) const
    {
        const unsigned char* c = m_centre.data();
        return c[pos - 65] == Selected || c[pos - 64] == Selected || c[pos - 63] == Selected ||
               c[pos - 1] == Selected || c[pos + 1] == Selected || c[pos + 63] == Selected ||
               c[pos + 64] == Selected || c[pos + 65] == Selected;
    }

    // The neighbour rules of the walk: a flagged side leads outside the area
    // when the tile lies on that side of the area's tile range, else into the
    // adjacent tile; a corner across two sides lies in the diagonal tile.
    bool touchesSelectionAcross(unsigned int pos, BorderFlags flags) const
    {
        const int x = int(pos & 63), y = int(pos >> 6);
        for (int dy = -1; dy <= 1; ++dy) {
            const PositionOnBorder vs = dy < 0 ? PositionOnBorder::Top : PositionOnBorder::Bottom;
            const bool vCross = dy != 0 && flags.testFlag(vs);
            // The area may end in the middle of a tile. Skipping what lies beyond it loses no
            // selected element as long as the caller's rect holds the whole selection, because the
            // area is one element wider.
            if (vCross && this->m_tileBorder.testFlag(vs)) continue;
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                const PositionOnBorder hs = dx < 0 ? PositionOnBorder::Left : PositionOnBorder::Right;
                const bool hCross = dx != 0 && flags.testFlag(hs);
                if (hCross && this->m_tileBorder.testFlag(hs)) continue;
                const unsigned int at = tilePos(x + dx, y + dy);
                const unsigned char* data;
                if (!hCross && !vCross)
                    data = m_centre.data();
                else if (hCross && !vCross)
                    data = dx < 0 ? m_left.data() : m_right.data();
                else if (vCross && !hCross)
                    data = dy < 0 ? m_up.data() : m_down.data();
                else {
                    // Only an element at a tile corner gets here, so the diagonal tile is opened
                    // on demand. Its index exists, since steps across the area's outer sides were
                    // skipped above.
                    const DataChannel::TileReadOnly diagonal(m_mapChannel,
                                                             m_index + dy * m_mapChannel->tilesAcross() + dx);
                    if (diagonal.data() && diagonal.data()[at] == Selected) return true;
                    continue;
                }
                if (data && data[at] == Selected) return true;
            }
        }
        return false;
    }

    std::vector<T> m_seedColor;
    std::vector<DataChannel::TileReadOnly> m_cursors;
    std::vector<const T*> m_buffers;
    DataChannel* m_mapChannel;
    DataChannel::TileReadOnly m_centre, m_up, m_left, m_right, m_down;
    DataChannel::TileReadWrite m_write;
    unsigned char* m_out = nullptr;
    int m_index = -1;
    // The range starts reversed so that the first ring value sets both ends.
    unsigned char m_low = 255;
    unsigned char m_high = 0;
    bool m_ring = false;
};

// Stretches the ring values low..high to 255..0.
class ApplyBorder_PP : public SimplePointProcessingT<ApplyBorder_PP, ProgressIsolation>
{
public:
    // low must be less than high, because processPoint divides by their difference;
    // wanding_antialias checks this before it builds the object.
    ApplyBorder_PP(DataChannel& map, unsigned char low, unsigned char high)
        : m_mapChannel(&map), m_map(&map, -1), m_low(low), m_high(high)
    {
    }

    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        const int index = tile.y * m_mapChannel->tilesAcross() + tile.x;
        unsigned char value = 0;
        if (constantTile(*m_mapChannel, index, value) && (value == 0 || value == m_top)) return SkipTile;
        m_map.switchTo(index);
        m_data = m_map.data();
        return ProcessAll;
    }
    void processPoint(unsigned int pos)
    {
        const int v = m_data[pos];
        // The range test passes over 0, as low is at least 1, and over selected elements, as high
        // is at most 251. With low = 11 and high = 61, a value of 36 becomes 255 - 6375 / 50 =
        // 128. The closest colour becomes 255 and the farthest 0.
        if (v >= m_low && v <= m_high)
            m_data[pos] = static_cast<unsigned char>(255 - ((v - m_low) * 255) / (m_high - m_low));
    }

private:
    DataChannel* m_mapChannel;
    DataChannel::TileReadWrite m_map;
    unsigned char* m_data = nullptr;
    int m_low;
    int m_high;
    int m_top = 255;
};

} // namespace

std::vector<unsigned char> wandingDiscMask(int r, bool antialias)
{
    const int side = 2 * r + 1;
    std::vector<unsigned char> mask(static_cast<std::size_t>(side) * side, 0);
    const float rf = float(r);
    for (int row = 0; row < side; ++row) {
        for (int col = 0; col < side; ++col) {
            const int dx = col - r, dy = row - r;
            const float d2 = float(dx * dx + dy * dy);
            unsigned char& cell = mask[static_cast<std::size_t>(row) * side + col];
            if (!antialias) {
                // The extra quarter rounds out the hard-edged disc: for r = 2 the limit is 5.0625,
                // so offset (2, 1) with 5 is in and (2, 2) with 8 is out.
                const float reach = rf + 0.25f;
                cell = reach * reach >= d2 ? 250 : 0;
                continue;
            }
            const float u = std::sqrt(d2);
            // 0.71 is just over half the diagonal of a cell, so cells past either limit lie wholly
            // outside or inside the circle and only the rim is sampled.
            if (u > rf + 0.71f) {
                cell = 0;
            } else if (u <= rf - 0.71f) {
                cell = 250;
            } else {
                // Coverage of the cell by the circle, sampled on a 9 x 9 grid.
                int count = 0;
                // In this grid cell n spans n to n + 1, which puts the circle's centre at r + 0.5.
                // Samples sit in the middle of each ninth, hence the 1/18.
                const float c = rf + 0.5f;
                for (int l = 0; l < 9; ++l) {
                    const float sy = float(row) + 1.f / 18.f + float(l) / 9.f - c;
                    for (int k = 0; k < 9; ++k) {
                        const float sx = float(col) + 1.f / 18.f + float(k) / 9.f - c;
                        if (sx * sx + sy * sy <= rf * rf) ++count;
                    }
                }
                // All 81 hits give 250, the same as the inner cells; 40 hits give 123.
                cell = static_cast<unsigned char>(float(count) / 81.f * 250.f + 0.5f);
            }
        }
    }
    return mask;
}

// On entry rect must cover the selection, as discs start only from selected elements inside it; on
// return it has grown by the radius, clipped to the map. A radius below 1 leaves map and rect
// alone.
bool wanding_expand(DataChannel& map, int radius, bool antialias, RectT<int>& rect)
{
    if (radius < 1) return true;
    // From any element every other element of the map lies within w + h, so a
    // larger disc stamps the same values; the cap keeps the mask's size in range.
    const int r = std::min(radius, map.width() + map.height() + 1);
    const std::vector<unsigned char> mask = wandingDiscMask(r, antialias);
    const RectT<int> area = rect & map.bounds();
    if (!area.isEmpty()) {
        const RectT<int> grid = tileGridRect(area);
        std::vector<PointT<int>> border;
        for (int ty = grid.top; ty < grid.bottom; ++ty) {
            for (int tx = grid.left; tx < grid.right; ++tx) {
                const int tile = ty * map.tilesAcross() + tx;
                unsigned char value = 0;
                const bool constant = constantTile(map, tile, value);
                if (constant && value != Selected) continue;
                const RectT<int> block = map.tileRect(tile) & area;
                // Clipped to the map but not to the area, because the shortcut below depends on
                // the tile's own edges, where a neighbour lies in another tile.
                const RectT<int> tileRect = map.tileRect(tile) & map.bounds();
                border.clear();
                {
                    MapNeighbourhood around(map, tile);
                    for (int y = block.top; y < block.bottom; ++y) {
                        // Inside a selected constant tile only its edges can border.
                        const bool edgeRow = y == tileRect.top || y == tileRect.bottom - 1;
                        for (int x = block.left; x < block.right; ++x) {
                            if (constant && !edgeRow && x != tileRect.left && x != tileRect.right - 1) {
                                // The loop's increment follows, so in a tile spanning 64 to 128
                                // the scan goes from x = 65 to 126 and then to 127, the last
                                // column.
                                x = tileRect.right - 2;
                                continue;
                            }
                            if (!around.selected(x, y)) continue;
                            // The selected element nearest to an unselected one has an unselected
                            // side, for a step towards it would come nearer still. The discs of
                            // border elements therefore reach as far as those of the whole
                            // selection would.
                            if (!around.selected(x, y - 1) || !around.selected(x - 1, y) ||
                                !around.selected(x + 1, y) || !around.selected(x, y + 1))
                                border.emplace_back(x, y);
                        }
                    }
                }
                // The readers of the block above are closed by now. Stamped values stay at or
                // below 250, so tiles still to be scanned show the same selection as before.
                stamp(map, border, mask, r);
            }
        }
    }
    rect = RectT<int>(std::max(0, rect.left - r), std::max(0, rect.top - r),
                      std::min(map.width(), rect.right + r), std::min(map.height(), rect.bottom + r));
    // Must wait until all stamping is done: a 250 turned into 255 would read as selected and grow
    // discs of its own. The grown rect holds every stamped element.
    ApplyExpand_PP apply(map);
    apply.process(rect);
    return true;
}

// T must be the source's sample type: with another, wandChannels returns no channel, every ring
// value is 1 and no stretch follows. On entry rect must hold the whole selection.
template <class T, class Source>
bool wanding_antialias(DataChannel& map, const Source& source, const ChannelSet& channels, PointT<int> seed,
                       RectT<int>& rect)
{
    const RectT<int> grown =
        RectT<int>(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1) & map.bounds();
    if (grown.isEmpty() || !map.bounds().contains(seed.x, seed.y)) return true;
    const std::vector<const DataChannel*> list =
        wandChannels(source, channels, WandSample<T>::type, map.size());
    std::vector<T> seedColor;
    for (const DataChannel* c : list)
        seedColor.push_back(c->getElementT<T>(seed));
    ScanBorder_PP<T, Source> scan(map, list, seedColor);
    scan.process(grown);
    if (!scan.ring()) return true;
    // Equal ends leave nothing to stretch and would divide by zero, so a ring of one value keeps
    // that raw value.
    if (scan.low() < scan.high()) {
        ApplyBorder_PP apply(map, scan.low(), scan.high());
        apply.process(grown);
    }
    // Also when the ring was not stretched: its raw values lie outside rect.
    rect = grown;
    return true;
}

// The template's body is in this source file, so other files can link only to the pairs of sample
// type and source listed here; a further pair needs its own line.
template bool wanding_antialias<unsigned char, PixelPlane>(DataChannel&, const PixelPlane&, const ChannelSet&,
                                                           PointT<int>, RectT<int>&);
template bool wanding_antialias<unsigned short, PixelPlane>(DataChannel&, const PixelPlane&,
                                                            const ChannelSet&, PointT<int>, RectT<int>&);
template bool wanding_antialias<float, PixelPlane>(DataChannel&, const PixelPlane&, const ChannelSet&,
                                                   PointT<int>, RectT<int>&);
template bool wanding_antialias<unsigned char, DataPyramid>(DataChannel&, const DataPyramid&,
                                                            const ChannelSet&, PointT<int>, RectT<int>&);
template bool wanding_antialias<unsigned short, DataPyramid>(DataChannel&, const DataPyramid&,
                                                             const ChannelSet&, PointT<int>, RectT<int>&);
template bool wanding_antialias<float, DataPyramid>(DataChannel&, const DataPyramid&, const ChannelSet&,
                                                    PointT<int>, RectT<int>&);

} // namespace DataStorage
} // namespace Qorva
