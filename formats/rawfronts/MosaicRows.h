// The row writer the Panasonic and Samsung image readers share: a mosaic
// plane of the visible size filled one row at a time, each pixel's sample in
// the channel of its filter colour, counted into the sensor's histograms,
// and the black-level estimate made from those counts.
#pragma once

#include "formats/core/CameraSensor.h"

#include <vector>

namespace Qorva {
namespace DataStorage {
class PixelPlane;
} // namespace DataStorage

namespace Document {
namespace FileFormat {

// Owns the output row; the plane and the sensor belong to the caller.
class MosaicRows
{
public:
    // Replaces plane by a new 16-bit RGB plane (alpha when asked) of width x
    // height and starts the three histograms of the sensor at zero.
    MosaicRows(DataStorage::PixelPlane& plane, CameraSensor& sensor, int width, int height, bool withAlpha);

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

private:
    DataStorage::PixelPlane& m_plane;
    CameraSensor& m_sensor;
    std::vector<RGBstruct<unsigned short>> m_row;
};

// Appends the levels below which 1/256 of each colour's expected samples
// (a quarter of width x height red and blue, half green) lie, unless the
// sensor already has black levels.
void EstimateBlackLevels(CameraSensor& sensor, unsigned width, unsigned height);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
