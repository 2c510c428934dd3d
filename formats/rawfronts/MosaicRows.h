// The row writer the Panasonic, Samsung, Fujifilm and Leaf image readers
// share: a mosaic plane of the visible size filled one row at a time, each
// pixel's sample in the channel of its filter colour, counted into the
// sensor's histograms, and the black-level estimate made from those counts.
#pragma once

#include "formats/raw/CameraSensor.h"

#include <array>
#include <bitset>
#include <vector>

namespace Qorva {
namespace DataStorage {
class PixelPlane;
} // namespace DataStorage

namespace Document {
namespace FileFormat {

// Owns the output row and the bands of written rows not yet in the plane;
// the plane and the sensor belong to the caller. Written rows reach the
// plane by bands of one tile row (the store is tiled, so a tile is entered
// once per band instead of once per row), at the latest when the writer is
// destroyed, also while an exception leaves the reader.
class MosaicRows
{
public:
    // Replaces plane by a new 16-bit RGB plane (alpha when asked) of width x
    // height and starts the three histograms of the sensor at zero.
    MosaicRows(DataStorage::PixelPlane& plane, CameraSensor& sensor, int width, int height, bool withAlpha);
    ~MosaicRows();
    MosaicRows(const MosaicRows&) = delete;
    MosaicRows& operator=(const MosaicRows&) = delete;

    // Pixel x of the current row gets v in the channel of code (0 red,
    // 2 blue, anything else green) and 0 in the others; v is counted.
    void Put(int x, int code, unsigned short v)
    {
        RGBstruct<unsigned short>& pixel = m_row[std::size_t(x)];
        pixel = {0, 0, 0};
        Add(pixel, code, v);
    }
    // As Put without clearing the pixel first: the half-size cells.
    void Add(RGBstruct<unsigned short>& pixel, int code, unsigned short v)
    {
        switch (code & 3) {
        case 0:
            pixel.red = v;
            ++m_sensor.histograms[0][v];
            break;
        case 2:
            pixel.blue = v;
            ++m_sensor.histograms[2][v];
            break;
        default:
            pixel.green = v;
            ++m_sensor.histograms[1][v];
            break;
        }
    }
    RGBstruct<unsigned short>& Pixel(int x) { return m_row[std::size_t(x)]; }
    // Writes the row into row y of the colour channels.
    void Write(int y);
    // The current row becomes row y as written so far (zeros where nothing
    // was), for readers that fill a row in several passes.
    void Load(int y);
    // Every written row into the plane.
    void Flush();

private:
    static constexpr int BandRows = 64;
    using Row = RGBstruct<unsigned short>;

    // Rows top to top + BandRows - 1; written tells which hold data.
    struct Band
    {
        int top = -1;
        std::bitset<BandRows> written;
        std::vector<Row> rows;
        unsigned long long used = 0;
    };

    // The band holding row y, made by flushing the least recently used one.
    Band& BandOf(int y);
    void FlushBand(Band& band);

    DataStorage::PixelPlane& m_plane;
    CameraSensor& m_sensor;
    std::vector<Row> m_row;
    // Two bands, so that readers storing rows from both ends at once
    // (Leaf's row order) still write whole bands.
    std::array<Band, 2> m_bands;
    unsigned long long m_clock = 0;
};

// Appends the levels below which 1/256 of each colour's expected samples
// (a quarter of width x height red and blue, half green) lie, unless the
// sensor already has black levels.
void EstimateBlackLevels(CameraSensor& sensor, unsigned width, unsigned height);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
