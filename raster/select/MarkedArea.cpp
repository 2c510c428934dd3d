// Marked-area labelling: one scan over the tiles with a union table over
// provisional labels, carried labels along tile edges, then the relabelling
// of the label channel and the merging of the records.
#include "raster/select/MarkedArea.h"

#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Qorva {
namespace DataStorage {

namespace {

// The union table and the records of one call. Every root is the smallest
// label of its set; the record of label l sits at index l - 1.
class Labeller
{
public:
    // Label 0 stands for unmarked and is its own root from the start, so find(0) gives 0 and the
    // first area gets label 1.
    Labeller(bool bounds, bool tiles) : m_bounds(bounds), m_tiles(tiles)
    {
        parent.push_back(0);
        inTile.push_back(0);
    }

    // A parent is never larger than its child, because unions hang the larger root under the
    // smaller, so the walk ends at the smallest label of the set.
    int find(int l)
    {
        while (parent[l] != l) {
            parent[l] = parent[parent[l]];
            l = parent[l];
        }
        return l;
    }

    // A tile of -1 leaves the tile list empty, and a count of 0 leaves the counting to the caller.
    // The push may move the records, so a reference to one must not be held across this call.
    int newLabel(const RectT<int>& rect, int tile, int count)
    {
        const int label = static_cast<int>(parent.size());
        parent.push_back(label);
        inTile.push_back(0);
        MarkedArea area;
        area.label = label;
        area.bounds = rect;
        if (tile >= 0 && m_tiles) area.tiles.push_back(tile);
        area.pixelCount = count;
        records.push_back(std::move(area));
        return label;
    }

    // Unites root r into the running root c as a uniform tile does.
    void uniteInto(int& c, int r)
    {
        // Both arguments must be roots, or an existing link would be overwritten and its set
        // split. With c = 5 and r = 2, parent[5] becomes 2 and c goes on as 2.
        if (r == 0 || r == c) return;
        if (c == 0)
            c = r;
        else if (r > c)
            parent[r] = c;
        else {
            parent[c] = r;
            c = r;
        }
    }

    void addTile(MarkedArea& area, int tile)
    {
        // Tiles are visited in ascending order, so a new index goes at the end.
        if (area.tiles.empty() || area.tiles.back() < tile)
            area.tiles.push_back(tile);
        else if (!std::binary_search(area.tiles.begin(), area.tiles.end(), tile))
            area.tiles.insert(std::lower_bound(area.tiles.begin(), area.tiles.end(), tile), tile);
    }

    // The carried labels of the columns of one tile column (or of the rows of
    // the current tile row) are either the array entries or, while `state` is
    // 0 or more, that one label for all of them; uniform tiles then cost one
    // step instead of one per column and row.
    void uniteCarried(int& c, const std::vector<int>& carried, int from, int to, int state)
    {
        if (state >= 0) {
            if (state) uniteInto(c, find(state));
            return;
        }
        // No label is -1, so the first entry is looked at in any case. A run of equal entries
        // costs one find, which is needed because a carried label may have stopped being a root
        // since it was stored.
        int last = -1;
        for (int i = from; i < to; ++i) {
            if (carried[i] != last) {
                last = carried[i];
                if (last) uniteInto(c, find(last));
            }
        }
    }

    // Returns the label of the tile.
    int uniformMarked(const RectT<int>& rect, int tile, const std::vector<int>& columns, int columnState,
                      const std::vector<int>& rows, int rowState, DataChannel& labels)
    {
        int c = 0;
        uniteCarried(c, columns, rect.left, rect.right, columnState);
        uniteCarried(c, rows, rect.top, rect.bottom, rowState);
        const int count = rect.width() * rect.height();
        if (c == 0) {
            c = newLabel(rect, tile, count);
        } else {
            // Only the running root's record gets this tile's figures. Roots joined to it above
            // keep their own until markAreas folds the records together, so nothing is counted
            // twice.
            MarkedArea& area = records[c - 1];
            area.pixelCount += count;
            if (m_bounds) area.bounds = area.bounds | rect;
            if (m_tiles) addTile(area, tile);
        }
        const std::int32_t value = c;
        labels.tileFill(tile, &value);
        return c;
    }

    void mixed(const RectT<int>& rect, int tile, const unsigned char* marks, const bool* marked,
               std::int32_t* labels, std::vector<int>& columns, std::vector<int>& rows)
    {
        const int x0 = rect.left, y0 = rect.top, x1 = rect.right, y1 = rect.bottom;
        for (int y = y0; y < y1; ++y) {
            const int row = (y & 63) << 6;
            for (int x = x0; x < x1; ++x) {
                const int pos = row | (x & 63);
                if (!marked[marks[pos]]) {
                    labels[pos] = 0;
                    continue;
                }
                // In the tile's first column or row the neighbour lies in another tile, so its
                // label comes from the carried arrays.
                int l = x > x0 ? labels[pos - 1] : rows[y];
                int u = y > y0 ? labels[pos - 64] : columns[x];
                // Stored labels are resolved before they are compared, since a later union may
                // have put their root under another; linking unresolved ones would break up sets.
                if (l) l = find(l);
                if (u) u = find(u);
                int c;
                if (l == 0 && u == 0) {
                    // Starts with no pixels and no tile, because the shared steps below add both
                    // for every marked pixel.
                    c = newLabel(RectT<int>(x, y, x + 1, y + 1), -1, 0);
                } else if (l == 0) {
                    c = u;
                } else if (u == 0 || u == l) {
                    c = l;
                } else if (l < u) {
                    // Two areas meet here. In a U shape whose arms carry 1 and 2, the pixel at the
                    // foot of the right arm has l = 1 and u = 2, so parent[2] becomes 1 and the
                    // pixel takes 1.
                    parent[u] = l;
                    c = l;
                } else {
                    parent[l] = u;
                    c = u;
                }
                labels[pos] = c;
                MarkedArea& area = records[c - 1];
                ++area.pixelCount;
                if (m_bounds) {
                    RectT<int>& b = area.bounds;
                    if (x < b.left) b.left = x;
                    if (x >= b.right) b.right = x + 1;
                    if (y < b.top) b.top = y;
                    if (y >= b.bottom) b.bottom = y + 1;
                }
                // The flag lets a label enter the list once per tile, so addTile runs per label
                // and not per pixel.
                if (m_tiles && !inTile[c]) {
                    inTile[c] = 1;
                    flagged.push_back(c);
                }
            }
        }
        for (int x = x0; x < x1; ++x)
            columns[x] = labels[(((y1 - 1) & 63) << 6) | (x & 63)];
        for (int y = y0; y < y1; ++y)
            rows[y] = labels[((y & 63) << 6) | ((x1 - 1) & 63)];
        for (int c : flagged) {
            addTile(records[c - 1], tile);
            inTile[c] = 0;
        }
        flagged.clear();
    }

    std::vector<int> parent;
    std::vector<MarkedArea> records;

private:
    bool m_bounds;
    bool m_tiles;
    std::vector<unsigned char> inTile;
    std::vector<int> flagged;
};

// Both lists must be ascending without repeats: {1, 4} and {4, 7} give {1, 4, 7}.
void uniteTiles(std::vector<int>& into, const std::vector<int>& from)
{
    std::vector<int> both;
    both.reserve(into.size() + from.size());
    std::set_union(into.begin(), into.end(), from.begin(), from.end(), std::back_inserter(both));
    into.swap(both);
}

} // namespace

// The labels are built in a separate channel and swapped in on every return path, so labels keeps
// its old content until then.
void markAreas(DataChannel& labels, std::vector<MarkedArea>& areas, const DataChannel* marks, int value,
               MarkedArea::ValueMode mode, MarkedArea::StatMode stat)
{
    areas.clear();
    areas.reserve(8);
    const bool usable = marks && marks->type() == ChannelTypeUInt8;
    DataChannel result(marks ? marks->size() : SizeT<int>(), 4);
    if (!usable) {
        labels.swap(result);
        return;
    }

    // One lookup per sample replaces the comparison. A value of 300 marks nothing with Equal and
    // all 256 samples with NotEqual.
    bool marked[256];
    for (int s = 0; s < 256; ++s)
        marked[s] = mode == MarkedArea::NotEqual ? s != value : s == value;

    Labeller labeller((stat & MarkedArea::Bounds) != 0, (stat & MarkedArea::Tiles) != 0);
    std::vector<int> columns(static_cast<std::size_t>(marks->width()), 0);
    std::vector<int> rows(static_cast<std::size_t>(marks->height()), 0);
    const RectT<int> bounds = marks->bounds();
    const int across = marks->tilesAcross();
    std::vector<int> columnState(static_cast<std::size_t>(across), 0);
    for (int ty = 0; ty < marks->tilesDown(); ++ty) {
        // Nothing lies to the left of a row's first tile, and 0 says so; the zeros in columnState
        // do the same above the first tile row.
        int rowState = 0;
        for (int tx = 0; tx < across; ++tx) {
            const int tile = ty * across + tx;
            const RectT<int> rect = RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & bounds;
            if (marks->isTileMonotone(tile)) {
                unsigned char u = 0;
                marks->getTileMonotoneValue(tile, &u);
                // An unmarked uniform tile is not written, so this relies on a new channel reading
                // as 0. Its state of 0 also cuts the connection for the tiles to the right and
                // below.
                const int c = marked[u] ? labeller.uniformMarked(rect, tile, columns, columnState[tx], rows,
                                                                 rowState, result)
                                        : 0;
                columnState[tx] = rowState = c;
                continue;
            }
            // mixed reads the arrays per pixel, so a single carried label is spread over them
            // first. The -1 then tells the next tiles that the arrays hold the labels.
            if (columnState[tx] >= 0)
                std::fill(columns.begin() + rect.left, columns.begin() + rect.right, columnState[tx]);
            if (rowState >= 0) std::fill(rows.begin() + rect.top, rows.begin() + rect.bottom, rowState);
            columnState[tx] = rowState = -1;
            DataChannel::TileReadOnly reader(marks, tile);
            DataChannel::TileReadWrite writer(&result, tile, DataChannel::TileReadWrite::LazyMonotone);
            labeller.mixed(rect, tile, reader.data(), marked, reinterpret_cast<std::int32_t*>(writer.data()),
                           columns, rows);
        }
    }

    const int count = static_cast<int>(labeller.parent.size());
    if (count == 1) {
        labels.swap(result);
        return;
    }
    std::vector<std::int32_t> root(static_cast<std::size_t>(count));
    bool merged = false;
    for (int l = 0; l < count; ++l) {
        root[l] = labeller.find(l);
        merged = merged || root[l] != l;
    }

    if (merged) {
        for (int tile = 0; tile < result.tileCount(); ++tile) {
            if (result.isTileMonotone(tile)) {
                std::int32_t v = 0;
                result.getTileMonotoneValue(tile, &v);
                if (v > 0 && v < count && root[v] != v) result.tileFill(tile, &root[v]);
                continue;
            }
            DataChannel::TileReadWrite writer(&result, tile, DataChannel::TileReadWrite::LazyMonotone);
            std::int32_t* data = reinterpret_cast<std::int32_t*>(writer.data());
            for (int i = 0; i < 4096; ++i)
                data[i] = root[data[i]];
        }
    }

    std::vector<MarkedArea>& records = labeller.records;
    std::vector<char> dead(records.size(), 0);
    // Stops at index 1, since label 1 is the smallest and therefore a root. Each record is added
    // straight to its final root, which is never folded away itself.
    for (std::size_t i = records.size(); i-- > 1;) {
        const int label = static_cast<int>(i) + 1;
        const int r = root[label];
        if (r == label) continue;
        MarkedArea& into = records[r - 1];
        MarkedArea& from = records[i];
        into.pixelCount += from.pixelCount;
        if (stat & MarkedArea::Bounds) into.bounds = into.bounds | from.bounds;
        if (stat & MarkedArea::Tiles) uniteTiles(into.tiles, from.tiles);
        dead[i] = 1;
    }
    // Ascending label order is kept, and the folded labels become the gaps. In the U shape root is
    // {0, 1, 1}, and the one record left has label 1 and the pixels of both arms.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!dead[i]) areas.push_back(std::move(records[i]));
    labels.swap(result);
}

} // namespace DataStorage
} // namespace Qorva
