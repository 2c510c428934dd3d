// The shared mosaic row writer: rows written in any order, across and back
// over tile-row bands, reach the plane exactly once they are written, rows
// never written stay black, and a row filled in two passes reads back what
// its first pass wrote.
#include "formats/rawfronts/MosaicRows.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace Qorva::Document::FileFormat;
using Qorva::DataStorage::PixelPlane;

namespace {

using Row = RGBstruct<unsigned short>;

unsigned short Value(int y, int x)
{
    return static_cast<unsigned short>(1 + y * 7 + x);
}

std::vector<Row> ReadRow(const PixelPlane& plane, int y)
{
    std::vector<Row> row(std::size_t(plane.width()));
    Qorva::DataStorage::getData(plane, Qorva::RectT<int>(0, y, plane.width(), y + 1), row.data(),
                                unsigned(row.size() * sizeof(Row)), plane.pixelFormat(1));
    return row;
}

// 5 x 200 crosses four bands of 64 rows; the order visits three bands in
// turn (more than the writer keeps) and returns to the first two.
TEST(MosaicRows, RowsInAnyOrderReachThePlaneAndUnwrittenRowsStayBlack)
{
    PixelPlane plane;
    CameraSensor sensor;
    const std::vector<int> order = {0, 199, 1, 198, 70, 2, 197, 130, 63, 64, 3};
    {
        MosaicRows rows(plane, sensor, 5, 200, /*withAlpha=*/true);
        for (int y : order) {
            for (int x = 0; x < 5; ++x)
                rows.Put(x, x & 1 ? 1 : (y & 1 ? 2 : 0), Value(y, x));
            rows.Write(y);
        }
        // Out of range: nothing happens.
        rows.Write(-1);
        rows.Write(200);
    }
    const std::set<int> written(order.begin(), order.end());
    for (int y = 0; y < 200; ++y) {
        const std::vector<Row> row = ReadRow(plane, y);
        for (int x = 0; x < 5; ++x) {
            const unsigned short v = written.count(y) ? Value(y, x) : 0;
            const int code = x & 1 ? 1 : (y & 1 ? 2 : 0);
            EXPECT_EQ(row[std::size_t(x)].red, code == 0 ? v : 0) << y << " " << x;
            EXPECT_EQ(row[std::size_t(x)].green, code == 1 ? v : 0) << y << " " << x;
            EXPECT_EQ(row[std::size_t(x)].blue, code == 2 ? v : 0) << y << " " << x;
        }
    }
    EXPECT_EQ(sensor.histograms[1][Value(199, 1)], 1u);
}

// Two passes over the same rows, as the two-frame reader does: the second
// pass loads each row, from a band still held or from the plane.
TEST(MosaicRows, LoadGivesTheRowAsWrittenSoFar)
{
    PixelPlane plane;
    CameraSensor sensor;
    const int height = 150;
    {
        MosaicRows rows(plane, sensor, 4, height, /*withAlpha=*/false);
        for (int pass = 0; pass < 2; ++pass)
            for (int y = 0; y < height; ++y) {
                rows.Load(y);
                for (int x = pass; x < 4; x += 2)
                    rows.Put(x, 1, Value(y, x));
                rows.Write(y);
            }
    }
    for (int y = 0; y < height; ++y) {
        const std::vector<Row> row = ReadRow(plane, y);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(row[std::size_t(x)].green, Value(y, x)) << y << " " << x;
    }
}

} // namespace
