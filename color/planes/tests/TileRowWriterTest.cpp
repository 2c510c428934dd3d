// The tile-row writer against setData of the same rows: whole and cut tile
// rows, edge tiles, conversions, channels the plane or the format lacks, rows
// never written, rows read back, a plane sharing the tiles, and several tile
// rows written on threads at once.
#include "color/planes/TileRowWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using R = RectT<int>;

namespace {

const ChannelSet RGB(3, ChannelRed, ChannelGreen, ChannelBlue);

// Pixel (x, y) of the rows written, sample c: a value that tells them apart.
std::uint16_t Sample(int x, int y, int c)
{
    return std::uint16_t(x * 7 + y * 131 + c * 4099 + 1);
}

std::vector<std::uint16_t> Row(int width, int y, int samples)
{
    std::vector<std::uint16_t> row(size_t(width) * samples);
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < samples; ++c)
            row[size_t(x) * samples + c] = Sample(x, y, c);
    return row;
}

// The plane's samples of `channels` over its whole extent, as float.
std::vector<float> All(const PixelPlane& plane, const ChannelSet& channels)
{
    const PixelFormat f(channels, ChannelTypeFloat);
    std::vector<float> out(size_t(plane.width()) * plane.height() * size_t(f.count));
    getData(plane, plane.bounds(), out.data(), unsigned(plane.width() * f.pixelSize), f);
    return out;
}

// Rows [top, top + rows) of 16-bit RGB written by setData, the reference.
void SetRows(PixelPlane& plane, int top, int rows, const PixelFormat& f, int samples)
{
    for (int y = top; y < top + rows; ++y) {
        const std::vector<std::uint16_t> row = Row(plane.width(), y, samples);
        setData(plane, R(0, y, plane.width(), y + 1), row.data(), unsigned(plane.width() * f.pixelSize), f);
    }
}

TEST(TileRowWriter, WholeAndCutTileRowsEqualSetData)
{
    // 130 x 150: two whole tile columns and an edge of 2; tile rows of 64, 64 and 22.
    const PixelFormat f(RGB, ChannelTypeUInt16);
    for (const R& span : {R(0, 0, 0, 64), R(0, 64, 0, 128), R(0, 128, 0, 150), R(0, 70, 0, 100)}) {
        const int top = span.top, rows = span.bottom - span.top;
        PixelPlane written(ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha),
                           ChannelTypeFloat, SizeT<int>(130, 150));
        PixelPlane reference(written.channelSet(7), ChannelTypeFloat, written.size());
        {
            TileRowWriter writer(written, top, rows, f);
            for (int r = 0; r < rows; ++r)
                writer.setRow(r, Row(130, top + r, 3).data());
        }
        SetRows(reference, top, rows, f, 3);
        EXPECT_EQ(All(written, written.channelSet(7)), All(reference, reference.channelSet(7)))
            << "rows " << top << " to " << top + rows;
    }
}

// Rows [top, top + rows) of pixels of `f`, laid out back to back: sample c of
// pixel (x, y) is Sample's value in the format's sample type.
std::vector<unsigned char> Block(const PixelFormat& f, int width, int top, int rows)
{
    std::vector<unsigned char> block(size_t(width) * rows * f.pixelSize);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < f.count; ++c) {
                unsigned char* at = &block[(size_t(y) * width + x) * f.pixelSize + f.offsets[c]];
                const std::uint16_t v = Sample(x, top + y, c);
                if (f.descriptors[c].type == ChannelTypeUInt8)
                    *at = std::uint8_t(v);
                else if (f.descriptors[c].type == ChannelTypeUInt16)
                    std::memcpy(at, &v, 2);
                else {
                    const float x = float(v) / 65535.0f;
                    std::memcpy(at, &x, 4);
                }
            }
    return block;
}

TEST(TileRowWriter, RowsOfThePlanesOwnTypesSplitAsSetDataStoresThem)
{
    // The plane's own sample types (no conversion), one to five channels,
    // rows handed over a few at a time with a stride and one by one; rows
    // outside the writer's are skipped. 130 x 150: an edge tile of 2 columns.
    const ChannelSet sets[] = {
        ChannelSet(1, ChannelGray), RGB, ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha),
        ChannelSet(5, ChannelCyan, ChannelMagenta, ChannelYellow, ChannelBlack, ChannelAlpha)};
    for (const ChannelType type : {ChannelTypeUInt8, ChannelTypeUInt16, ChannelTypeFloat})
        for (const ChannelSet& set : sets)
            for (const int top : {0, 128}) {
                const PixelFormat f(set, type);
                const int rows = std::min(64, 150 - top);
                const std::vector<unsigned char> block = Block(f, 130, top, rows);
                const size_t stride = size_t(130) * f.pixelSize;
                PixelPlane written(set, type, SizeT<int>(130, 150));
                PixelPlane reference(set, type, written.size());
                {
                    TileRowWriter writer(written, top, rows, f);
                    // Rows -3 to -1 are skipped: three rows of junk before the block.
                    std::vector<unsigned char> padded(3 * stride, 0xEE);
                    padded.insert(padded.end(), block.begin(), block.begin() + 5 * stride);
                    writer.setRows(-3, 8, padded.data(), stride);
                    for (int r = 5; r < rows; r += 7)
                        writer.setRows(r, 7, block.data() + r * stride, stride); // the last runs past the end
                    writer.setRow(0, block.data());                              // written again, the same
                }
                setData(reference, R(0, top, 130, top + rows), block.data(), unsigned(stride), f);
                EXPECT_EQ(All(written, set), All(reference, set))
                    << "type " << type << ", " << f.count << " channels, top " << top;
            }
}

TEST(TileRowWriter, ShuffledSplitsOfEveryRunLengthEqualSetData)
{
    // Edge tiles of 1 to 63 columns after a whole one: runs of whole
    // shuffle steps (16 bytes of a channel), of a part of one, and of both.
    // Two rounds: the first keeps every plane, so that in a new process the
    // tiles come in memory never written before (plain stores); the second
    // writes into the memory the first gave back (stores past the cache).
    const ChannelSet RGBA(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);
    for (const bool reused : {false, true}) {
        std::vector<std::unique_ptr<PixelPlane>> kept;
        for (const ChannelType type : {ChannelTypeUInt8, ChannelTypeUInt16, ChannelTypeFloat})
            for (const ChannelSet& set : {RGB, RGBA})
                for (const int edge : {1, 7, 8, 9, 15, 16, 17, 31, 33, 63}) {
                    const PixelFormat f(set, type);
                    const int width = 64 + edge, rows = 5;
                    const std::vector<unsigned char> block = Block(f, width, 0, rows);
                    const size_t stride = size_t(width) * f.pixelSize;
                    kept.push_back(std::make_unique<PixelPlane>(set, type, SizeT<int>(width, rows)));
                    kept.push_back(std::make_unique<PixelPlane>(set, type, SizeT<int>(width, rows)));
                    PixelPlane& written = *kept[kept.size() - 2];
                    PixelPlane& reference = *kept.back();
                    {
                        TileRowWriter writer(written, 0, rows, f);
                        writer.setRows(0, rows, block.data(), stride);
                    }
                    setData(reference, R(0, 0, width, rows), block.data(), unsigned(stride), f);
                    EXPECT_EQ(All(written, set), All(reference, set))
                        << "type " << type << ", " << f.count << " channels, edge " << edge
                        << (reused ? ", memory reused" : "");
                    if (reused) kept.clear();
                }
    }
}

TEST(TileRowWriter, RowsNeverWrittenKeepTheirValue)
{
    // 130 x 64 of 16-bit RGB filled with 9: rows 5 and 40 only are written.
    const PixelFormat f(RGB, ChannelTypeUInt16);
    PixelPlane plane(RGB, ChannelTypeUInt16, SizeT<int>(130, 64));
    const std::uint16_t nine[3] = {9, 9, 9};
    fill(plane, plane.bounds(), nine, f);
    PixelPlane reference(plane);
    {
        TileRowWriter writer(plane, 0, 64, f);
        writer.setRow(40, Row(130, 40, 3).data());
        writer.setRow(5, Row(130, 5, 3).data());
    }
    SetRows(reference, 5, 1, f, 3);
    SetRows(reference, 40, 1, f, 3);
    EXPECT_EQ(All(plane, RGB), All(reference, RGB));
    // A tile of one value again stays the shared tile of that value.
    PixelPlane untouched(RGB, ChannelTypeUInt16, SizeT<int>(64, 64));
    fill(untouched, untouched.bounds(), nine, f);
    {
        TileRowWriter writer(untouched, 0, 64, f);
    }
    EXPECT_TRUE(untouched.channelReadOnly(ChannelGreen)->isTileMonotone(0));
    EXPECT_EQ(All(untouched, RGB), std::vector<float>(64 * 64 * 3, 9.0f / 65535.0f));
}

// The rows of one 64 x 64 tile of 8-bit RGB, every sample 7 but where a
// case writes otherwise, and whether the tile then holds one value.
struct OneValueCase
{
    const char* name;
    bool variedRow;    // row 5 is written with a sample 8 at pixel `at`
    int at;            // 1, 30 or 63
    bool steps;        // each row's samples are its row number
    bool rewriteFive;  // row 5 is written again, all 7s
    bool rewriteOther; // row 6 is written again, all 7s
    bool oneValue;
};

TEST(TileRowWriter, ATileIsOneValueExactlyWhenItsRowsAsLastWrittenAre)
{
    const OneValueCase cases[] = {
        {"all sevens", false, 0, false, false, false, true},
        {"second sample differs", true, 1, false, false, false, false},
        {"middle sample differs", true, 30, false, false, false, false},
        {"last sample differs", true, 63, false, false, false, false},
        {"rows differ, each of one value", false, 0, true, false, false, false},
        {"differing row rewritten as the rest", true, 1, false, true, false, true},
        {"another row rewritten", true, 1, false, false, true, false},
    };
    const PixelFormat f(RGB, ChannelTypeUInt8);
    for (const OneValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane plane(RGB, ChannelTypeUInt8, SizeT<int>(64, 64));
        std::vector<unsigned char> rows(64 * 64 * 3);
        for (int y = 0; y < 64; ++y)
            std::fill_n(&rows[size_t(y) * 64 * 3], 64 * 3, c.steps ? y : 7);
        if (c.variedRow) rows[(5 * 64 + c.at) * 3 + 1] = 8;
        const std::vector<unsigned char> sevens(64 * 3, 7);
        {
            TileRowWriter writer(plane, 0, 64, f);
            writer.setRows(0, 64, rows.data(), 64 * 3);
            if (c.rewriteFive) writer.setRow(5, sevens.data());
            if (c.rewriteOther) writer.setRow(6, sevens.data());
        }
        EXPECT_EQ(plane.channelReadOnly(ChannelGreen)->isTileMonotone(0), c.oneValue);
        EXPECT_TRUE(plane.channelReadOnly(ChannelRed)->isTileMonotone(0) || c.steps);
        std::vector<unsigned char> back(rows.size());
        getData(plane, plane.bounds(), back.data(), 64 * 3, f);
        if (c.rewriteFive) std::copy(sevens.begin(), sevens.end(), &rows[5 * 64 * 3]);
        if (c.rewriteOther) std::copy(sevens.begin(), sevens.end(), &rows[6 * 64 * 3]);
        EXPECT_EQ(back, rows);
    }
}

TEST(TileRowWriter, RowsReadBackAsWrittenOrAsTheyWere)
{
    // 130 x 64, whole tile rows and a cut one, over a plane whose left part
    // holds rows of their own and the rest one value: 8-bit RGB and RGBA
    // (the joined layouts), 16-bit RGB and 8-bit rows of a 16-bit plane.
    struct Case
    {
        ChannelSet channels;
        ChannelType planeType, formatType;
        int top, rows;
    } cases[] = {
        {RGB, ChannelTypeUInt8, ChannelTypeUInt8, 0, 64},
        {ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, ChannelTypeUInt8, 0, 64},
        {RGB, ChannelTypeUInt8, ChannelTypeUInt8, 70, 9},
        {RGB, ChannelTypeUInt16, ChannelTypeUInt16, 0, 64},
        {RGB, ChannelTypeUInt16, ChannelTypeUInt8, 64, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.planeType << " " << c.formatType << " " << c.top);
        const PixelFormat f(c.channels, c.formatType), wide(c.channels, ChannelTypeUInt16);
        const int W = 130, n = f.count;
        PixelPlane plane(c.channels, c.planeType, SizeT<int>(W, 128));
        const std::uint16_t nine[4] = {9, 9, 9, 9};
        fill(plane, plane.bounds(), nine, wide);
        // The first tile column holds rows of its own.
        for (int y = 0; y < 128; ++y) {
            std::vector<std::uint16_t> row = Row(64, y, n);
            for (std::uint16_t& v : row)
                v = std::uint16_t(v & 0xFF);
            setData(plane, R(0, y, 64, y + 1), row.data(), unsigned(64 * wide.pixelSize), wide);
        }
        const PixelPlane before(plane);
        auto expect = [&](const PixelPlane& from, int y) {
            std::vector<std::uint8_t> bytes(size_t(W) * f.pixelSize);
            getData(from, R(0, y, W, y + 1), bytes.data(), unsigned(W * f.pixelSize), f);
            return bytes;
        };
        TileRowWriter writer(plane, c.top, c.rows, f);
        std::vector<std::uint8_t> written = expect(before, c.top + 2);
        std::reverse(written.begin(), written.end());
        writer.setRow(2, written.data());
        for (int r = 0; r < c.rows; ++r) {
            std::vector<std::uint8_t> got(size_t(W) * f.pixelSize, 0xEE);
            writer.getRow(r, got.data());
            EXPECT_EQ(got, r == 2 ? written : expect(before, c.top + r)) << "row " << r;
        }
    }
}

TEST(TileRowWriter, ChannelsTheFormatOrThePlaneLacksAreLeftAlone)
{
    // The plane has Red and Alpha; the format carries Green, Red and a skipped slot.
    PixelPlane plane(ChannelSet(2, ChannelRed, ChannelAlpha), ChannelTypeUInt8, SizeT<int>(70, 10));
    const std::uint8_t seven = 7;
    plane.channelWriteOnly(ChannelAlpha)->fillRect(plane.bounds(), &seven);
    PixelFormat f;
    f.addChannel(ChannelGreen, ChannelTypeUInt16);
    f.addChannel(ChannelRed, ChannelTypeUInt16);
    f.addChannel(ChannelNone, ChannelTypeUInt16);
    f.buildTables();
    PixelPlane reference(plane);
    {
        TileRowWriter writer(plane, 0, 10, f);
        for (int r = 0; r < 10; ++r)
            writer.setRow(r, Row(70, r, 3).data());
    }
    SetRows(reference, 0, 10, f, 3);
    EXPECT_EQ(All(plane, plane.channelSet(7)), All(reference, reference.channelSet(7)));
    std::uint8_t alpha = 0;
    EXPECT_TRUE(plane.channelReadOnly(ChannelAlpha)->isMonotone(&alpha));
    EXPECT_EQ(alpha, 7);
}

TEST(TileRowWriter, APlaneSharingTheTilesKeepsThem)
{
    // Tile row 1 of a 128 x 192 copy written over: the original's stays 0.
    const PixelFormat f(RGB, ChannelTypeUInt16);
    const PixelPlane original(RGB, ChannelTypeUInt16, SizeT<int>(128, 192));
    PixelPlane copy(original);
    {
        TileRowWriter writer(copy, 64, 64, f);
        for (int r = 0; r < 64; ++r)
            writer.setRow(r, Row(128, 64 + r, 3).data());
    }
    EXPECT_EQ(All(original, RGB), std::vector<float>(128 * 192 * 3, 0.0f));
    PixelPlane reference(RGB, ChannelTypeUInt16, original.size());
    SetRows(reference, 64, 64, f, 3);
    EXPECT_EQ(All(copy, RGB), All(reference, RGB));
}

TEST(TileRowWriter, PiecesOfWholeTileColumnsEqualSetDataOfTheirColumns)
{
    // 200 x 64 filled with 9, its tile columns 0-63, 64-127, 128-191 and
    // the edge 192-199: pieces of one and of two columns in their own
    // buffers, the edge alone, and column 64-127 never written. The plane's
    // own type (the split) and a converted one; rows never written keep 9
    // in the columns written too.
    for (const ChannelType type : {ChannelTypeUInt16, ChannelTypeFloat}) {
        const PixelFormat f(RGB, ChannelTypeUInt16);
        PixelPlane plane(RGB, type, SizeT<int>(200, 64));
        const std::uint16_t nine[3] = {9, 9, 9};
        fill(plane, plane.bounds(), nine, f);
        PixelPlane reference(plane);
        const std::vector<unsigned char> block = Block(f, 200, 0, 64);
        const size_t stride = size_t(200) * f.pixelSize;
        // Columns [left, left + width) of rows [r, r + count) that the plane
        // has, packed as a file tile holds them.
        auto piece = [&](int left, int width, int r, int count) {
            std::vector<unsigned char> out;
            for (int y = r; y < std::min(r + count, 64); ++y) {
                const unsigned char* row = block.data() + y * stride + size_t(left) * f.pixelSize;
                out.insert(out.end(), row, row + size_t(width) * f.pixelSize);
            }
            return out;
        };
        struct Piece
        {
            int left, width, r, count;
        };
        const Piece pieces[] = {{0, 64, 0, 64}, {128, 72, 3, 50}, {192, 8, 60, 10}};
        {
            TileRowWriter writer(plane, 0, 64, f);
            for (const Piece& p : pieces) {
                const std::vector<unsigned char> rows = piece(p.left, p.width, p.r, p.count);
                writer.setColumns(p.r, p.count, p.left, p.width, rows.data(), size_t(p.width) * f.pixelSize);
            }
            std::vector<std::uint16_t> back(200 * 3);
            writer.getRow(2, back.data());
            EXPECT_EQ(back[0], Sample(0, 2, 0));
            EXPECT_EQ(back[130 * 3], 9) << "column 130, row 2: not written";
        }
        for (const Piece& p : pieces) {
            const int bottom = std::min(64, p.r + p.count);
            setData(reference, R(p.left, p.r, p.left + p.width, bottom),
                    block.data() + p.r * stride + size_t(p.left) * f.pixelSize, unsigned(stride), f);
        }
        EXPECT_EQ(All(plane, RGB), All(reference, RGB)) << "type " << type;
    }
    PixelPlane plane(RGB, ChannelTypeUInt8, SizeT<int>(200, 64));
    TileRowWriter writer(plane, 0, 64, PixelFormat(RGB, ChannelTypeUInt8));
    const std::vector<unsigned char> row(200 * 3);
    // Columns that start or end inside a tile, or pass the plane's width.
    for (const auto& [left, width] :
         {std::pair{10, 54}, std::pair{0, 65}, std::pair{128, 65}, std::pair{192, 9}})
        EXPECT_THROW(writer.setColumns(0, 1, left, width, row.data(), 0), std::invalid_argument)
            << left << " + " << width;
}

TEST(TileRowWriter, RowsBeyondOneTileRowAreRefused)
{
    PixelPlane plane(RGB, ChannelTypeUInt8, SizeT<int>(10, 200));
    const PixelFormat f(RGB, ChannelTypeUInt8);
    EXPECT_THROW(TileRowWriter(plane, 60, 10, f), std::invalid_argument);
    EXPECT_NO_THROW(TileRowWriter(plane, 192, 64, f)); // cut at the plane's bottom
}

TEST(TileRowWriter, SeveralTileRowsFromATileRowsStartEqualSetData)
{
    // A narrow plane's writer over several tile rows: a column of 1 and of
    // 70 (an edge of 6), rows to the plane's cut bottom or part way down
    // (the rest never written), in pieces that cross the tile rows, an
    // unwritten row read back and a one-value tile kept where nothing was
    // written.
    const PixelFormat f(RGB, ChannelTypeUInt16);
    for (int width : {1, 70}) {
        for (int rows : {300, 200}) {
            PixelPlane written(RGB, ChannelTypeFloat, SizeT<int>(width, 300));
            PixelPlane reference(RGB, ChannelTypeFloat, written.size());
            const std::uint16_t grey[3] = {500, 500, 500};
            fill(written, written.bounds(), grey, f);
            fill(reference, reference.bounds(), grey, f);
            {
                TileRowWriter writer(written, 64, rows, f);
                const int writtenRows = std::min(rows, 300 - 64) - 1;
                std::vector<std::uint16_t> back(size_t(width) * 3);
                writer.getRow(writtenRows, back.data());
                EXPECT_EQ(back, std::vector<std::uint16_t>(back.size(), 500));
                std::vector<std::uint16_t> block;
                for (int r = 0; r < writtenRows; ++r) {
                    const std::vector<std::uint16_t> row = Row(width, 64 + r, 3);
                    block.insert(block.end(), row.begin(), row.end());
                }
                // 50 rows, then the rest: both pieces cross tile rows.
                writer.setRows(0, 50, block.data(), size_t(width) * f.pixelSize);
                writer.setRows(50, writtenRows - 50, block.data() + size_t(50) * width * 3,
                               size_t(width) * f.pixelSize);
                writer.getRow(70, back.data());
                EXPECT_EQ(back, Row(width, 134, 3));
            }
            SetRows(reference, 64, std::min(rows, 300 - 64) - 1, f, 3);
            EXPECT_EQ(All(written, RGB), All(reference, RGB)) << width << " wide, " << rows << " rows";
            // The first tile row and the rows past the writer's stay grey.
            EXPECT_TRUE(written.channelReadOnly(ChannelRed)->isTileMonotone(0));
        }
    }
}

TEST(TileRowWriter, TileRowsOnThreadsAtOnce)
{
    // 300 x 640 float RGB: ten tile rows, each written by a thread of its own.
    const PixelFormat f(RGB, ChannelTypeUInt16);
    PixelPlane plane(RGB, ChannelTypeFloat, SizeT<int>(300, 640));
    std::vector<std::thread> threads;
    for (int band = 0; band < 10; ++band)
        threads.emplace_back([&plane, &f, band] {
            TileRowWriter writer(plane, band * 64, 64, f);
            for (int r = 0; r < 64; ++r)
                writer.setRow(r, Row(300, band * 64 + r, 3).data());
        });
    for (std::thread& t : threads)
        t.join();
    PixelPlane reference(RGB, ChannelTypeFloat, plane.size());
    SetRows(reference, 0, 640, f, 3);
    EXPECT_EQ(All(plane, RGB), All(reference, RGB));
}

// The tiles a writer leaves of one value become the shared tiles of their
// values as it ends, with one look at a channel's table for them all rather
// than one a tile: whole tiles and tiles cut by the border, values taking
// turns from tile to tile, and a tile of two values that stays as written.
TEST(TileRowWriter, OneValueTilesCloseTogetherIntoSharedTiles)
{
    const ChannelSet grey(1, ChannelGray);
    const int width = 4 * 64 - 3, height = 2 * 64 + 5;
    auto value = [](int x, int y) { return (x / 64 + y / 64) % 2 ? 9 : 200; };
    std::vector<unsigned char> rows(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[size_t(y) * width + x] = static_cast<unsigned char>(value(x, y));
    // Tile (1, 1) holds a second value.
    rows[size_t(64 + 10) * width + 64 + 3] = 1;
    PixelPlane plane(grey, ChannelTypeUInt8, SizeT<int>(width, height));
    const PixelFormat f(grey, ChannelTypeUInt8);
    const DataChannel* channel = plane.channelReadOnly(ChannelGray);
    std::uint64_t beforeClose = 0;
    {
        TileRowWriter writer(plane, 0, height, f);
        writer.setRows(0, height, rows.data(), size_t(width));
        beforeClose = channel->tableLooks();
    }
    EXPECT_LE(channel->tableLooks() - beforeClose, 1u);
    ASSERT_EQ(channel->tileCount(), 12);
    for (int i = 0; i < channel->tileCount(); ++i) {
        SCOPED_TRACE(i);
        const bool varied = i == 1 * 4 + 1;
        EXPECT_EQ(channel->pointer_by_number(i)->refCount() > 1, !varied);
        EXPECT_EQ(channel->isTileMonotone(i), !varied);
    }
    std::vector<unsigned char> back(rows.size());
    getData(plane, plane.bounds(), back.data(), unsigned(width), f);
    EXPECT_EQ(back, rows);
}

} // namespace

TEST(TileRowBands, RowsFromEitherEndAndRowsLeftOutEqualSetData)
{
    // A column past several bands and a plane of 70 (an edge of 6), its rows
    // handed over from the top or from the bottom, all or with runs left out
    // that start and end inside tile rows and bands: the rows left out keep
    // their grey, the others equal setData, the band written when the rows
    // leave it, and the last by flush.
    const PixelFormat f(RGB, ChannelTypeUInt16);
    for (int width : {1, 70}) {
        const int height = width == 1 ? 9000 : 700;
        for (bool fromBottom : {false, true}) {
            for (bool gaps : {false, true}) {
                PixelPlane written(RGB, ChannelTypeFloat, SizeT<int>(width, height));
                PixelPlane reference(RGB, ChannelTypeFloat, written.size());
                const std::uint16_t grey[3] = {500, 500, 500};
                fill(written, written.bounds(), grey, f);
                fill(reference, reference.bounds(), grey, f);
                TileRowBands bands(written, f, std::size_t(64) << 20);
                for (int k = 0; k < height; ++k) {
                    const int y = fromBottom ? height - 1 - k : k;
                    if (gaps && (y % 97 < 30 || y % 1000 == 999)) continue;
                    const std::vector<std::uint16_t> row = Row(width, y, 3);
                    std::memcpy(bands.row(y), row.data(), row.size() * sizeof(row[0]));
                    SetRows(reference, y, 1, f, 3);
                }
                bands.flush();
                EXPECT_EQ(All(written, RGB), All(reference, RGB))
                    << width << " wide, " << (fromBottom ? "from the bottom" : "from the top")
                    << (gaps ? ", rows left out" : "");
            }
        }
    }
}
