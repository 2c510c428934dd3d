// Writing the rows of one tile row of a plane from interleaved pixels handed
// over a row at a time, straight into the tiles: a producer of rows (a file
// loader converting its scanlines) then needs no buffer of the whole tile row,
// and the pixels pass through memory once instead of through that buffer
// first. setData does the same for a block that the caller already holds.
#pragma once

#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qorva {
namespace DataStorage {

class PixelPlane;

// Owns one write cursor for every tile of its rows in every channel of the
// format that the plane has, from construction to destruction; the rows it
// writes are its own tile rows', so writers of different tile rows may work on
// one plane at the same time.
class TileRowWriter
{
public:
    // Rows [top, top + rows) of the plane, laid out as `format` describes:
    // all inside one tile row, or from a tile row's first row on over as many
    // tile rows as they reach. A narrow picture's writer takes several tile
    // rows, so that it opens their tiles, and looks at the plane's and the
    // channels' tables, once for them all rather than once a tile row. A
    // tile that the rows cover whole and that holds one value is not copied
    // first: the rows that are never written get that value back when the
    // writer ends, so they keep what they held.
    TileRowWriter(PixelPlane& plane, int top, int rows, const PixelFormat& format);
    ~TileRowWriter();
    TileRowWriter(const TileRowWriter&) = delete;
    TileRowWriter& operator=(const TileRowWriter&) = delete;

    // Row top + r from the plane's width of pixels of the format.
    void setRow(int r, const void* pixels);
    // Rows top + r to top + r + count - 1, each `stride` bytes after the one
    // before: the same as setRow for each, written a tile at a time.
    void setRows(int r, int count, const void* pixels, std::size_t stride);
    // Columns [left, left + width) of those rows, from `pixels` at the first
    // row's pixel `left`: the pieces of a producer whose own blocks cover
    // whole tile columns (the tiles of a file), which then go to the tiles
    // while they are still in the cache. `left` is a tile's first column and
    // left + width another's or the plane's width.
    void setColumns(int r, int count, int left, int width, const void* pixels, std::size_t stride);
    // Row top + r as the tiles hold it now, into the plane's width of pixels
    // of the format: what this writer wrote there, or else what the row held
    // before. Lets a producer that fills a row in several visits (the
    // interlace passes of a file) add to it without opening its tiles again.
    void getRow(int r, void* pixels);

private:
    struct Target
    {
        Target(DataChannel::TileReadWrite* tile, int position, int cell, int left, int width,
               const unsigned char* value);

        DataChannel::TileReadWrite* tile; // in m_cursors
        int position;                     // the format's position of the channel
        int cell;                         // the writer's tile row times m_columns, plus the tile column
        int left, width;                  // the tile's columns in the plane
        bool restore;                     // not copied first: unwritten rows get `value` back
        unsigned char value[4] = {};
        // Bit r: row r of the tile as last written holds two different
        // samples, so the tile is no one-value tile whatever the other rows hold.
        std::uint64_t varied = 0;
    };

    // The rows of the writer's tile row t, as bits of the rows of its tiles.
    std::uint64_t coveredRows(int t) const;

    // Row `row` (counted in elements from the tile's start) of one target
    // into its samples of the pixels at `out`.
    void getTargetRow(Target& target, bool written, std::size_t row, unsigned char* out);

    // Rows first to last - 1 of tile columns [begin, end), from `rows`, whose
    // first byte is the first row's pixel of column `begin`.
    void writeColumns(int first, int last, int begin, int end, const unsigned char* rows, std::size_t stride);
    // The same for rows first to last - 1 of the tiles of the writer's tile row t.
    void writeSpan(int t, int first, int last, int begin, int end, const unsigned char* rows,
                   std::size_t stride);

    // The rows not written of the tiles not copied first get their value back.
    void restoreUnwritten();

    // Notes in each target of `cell` whether rows first to last - 1 of its
    // tiles, just split into them from `src` (the first row's pixel of the
    // column), hold different samples: at the end a tile found so is closed
    // without reading it back. Once a row shows it, the rows after it are
    // not looked at until that row is written again.
    void noteVariedRows(int cell, int first, int last, const unsigned char* src, std::size_t stride);

    // The sample size when every position of the format is one channel
    // stored as it stands, in samples of one size (a row then splits into
    // its channels in one pass per tile, with no conversion to dispatch per
    // channel); 0 otherwise.
    int plainSplitSize() const;

    PixelFormat m_format;
    int m_splitSize = 0; // nonzero: m_targets position-major, one per cell
    int m_columns = 0;
    int m_tileRows = 0;
    int m_cells = 0;        // m_columns * m_tileRows
    int m_rows, m_firstRow; // m_firstRow: the first row's row inside its tiles
    int m_width = 0;
    std::vector<std::uint64_t> m_written; // of each cell, bit r: row r of its tiles was written there
    // The cursors of m_targets, a channel's tiles of all its cells together, opened in
    // one step; never resized once made.
    std::vector<DataChannel::TileReadWrite> m_cursors;
    std::vector<Target> m_targets;
};

// Rows [rect.top, rect.bottom) of columns [rect.left, rect.right) of the
// plane from `pixels` (rows `stride` bytes apart, laid out as `format`
// describes), when every pixel of them is one pixel stored as the plane's
// channels take it: each of the format's channels is then filled with its
// sample, which makes the tiles the rows cover whole into the shared tile of
// that value without opening them, as closing their writer would have. A
// picture of one column of one value then costs a look at the tables per 64
// tiles rather than a private copy of every tile. False, with nothing
// written, otherwise.
bool fillIfOneValue(PixelPlane& plane, const RectT<int>& rect, const void* pixels, std::size_t stride,
                    const PixelFormat& format);

// Whether every tile that rows [rect.top, rect.bottom) of the plane touch is
// known to hold one value in each of the format's channels, stored as the
// format lays it out: that pixel is then written to `pixel` (format.pixelSize
// bytes). One look at a channel's table per 32 tiles, no tile opened. A
// producer that adds rows to such tiles (the interlace passes of a file)
// need not open them for rows of that pixel, which change nothing there.
bool holdsOneValue(const PixelPlane& plane, const RectT<int>& rect, const PixelFormat& format, void* pixel);

// The rows of a band of tile rows that one writer takes: in a plane narrower
// than 64 tiles as many tile rows as make up 64 tiles, within `mostBytes` of
// rows of `rowBytes`, otherwise one tile row. A narrow picture's tiles then
// open, and its channels' tables are looked at, once per band of tiles
// rather than once per tile row: a picture of one column costs what its
// square does.
int tileBandRows(const PixelPlane& plane, std::size_t rowBytes, std::size_t mostBytes);

// Rows of a plane handed over one after the other, from its top down or
// from its bottom up, gathered and written a band of tileBandRows at a
// time: rows of a few bytes (a picture of one column) go to the tiles in
// blocks, not one store call a row. Rows left out keep what they hold; the
// rows gathered before such a gap are written first. A plane whose band of
// one tile row exceeds `mostBytes` gathers nothing: each row goes to its
// tiles as it comes.
class TileRowBands
{
public:
    TileRowBands(PixelPlane& plane, const PixelFormat& format, std::size_t mostBytes);
    TileRowBands(const TileRowBands&) = delete;
    TileRowBands& operator=(const TileRowBands&) = delete;

    // The buffer of row y (the row after or before the one before, or that
    // one again), the plane's width of pixels of the format; the rows
    // gathered are written first when y leaves their band or is not next to
    // them. Until the next call or flush().
    void* row(int y)
    {
        // The row after the last one, inside the band, inline: a picture of
        // one column asks for millions of rows of a byte.
        if (m_filled > 0 && y == m_first + m_filled && y < m_top + m_bandRows) {
            ++m_filled;
            return m_band.data() + m_rowBytes * std::size_t(y - m_top);
        }
        return nextBand(y);
    }
    // row(y), and with it the buffers of as many of the plane's rows y + 1
    // to y + most - 1 as follow y inside its band, one after another after
    // its own: `got` rows in all, at least one. A producer of rows of a few
    // bytes then asks once for many rows.
    void* rows(int y, int most, int& got)
    {
        unsigned char* const first = static_cast<unsigned char*>(row(y));
        got = 1;
        if (y == m_first + m_filled - 1) {
            got = std::max(1, std::min(most, m_top + m_bandRows - y));
            m_filled += got - 1;
        }
        return first;
    }
    // The rows of a band: row(y) and row(z) of one band, none left out
    // between them, are written together.
    int bandRows() const { return m_bandRows; }
    // Writes the rows handed out so far and not written yet: at the end, and
    // when the rows stop early (a read error), so that the plane keeps them.
    void flush();

private:
    // Writes the band before and moves on to the band of row y.
    // row(y) for every row but the one after the last inside the band.
    void* nextBand(int y);

    PixelPlane& m_plane;
    PixelFormat m_format;
    std::size_t m_rowBytes;
    int m_bandRows;
    int m_top = 0;
    int m_first = 0;  // the first row gathered
    int m_filled = 0; // rows gathered from m_first on
    std::vector<unsigned char> m_band;
};

} // namespace DataStorage
} // namespace Qorva
