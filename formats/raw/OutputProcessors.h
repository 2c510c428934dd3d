// The per-pixel matrix steps of the output colour conversion: three camera
// colours to three output colours in place, and four colours (green, cyan,
// magenta, yellow) into the red, green and blue channels of another plane.
#pragma once

#include "formats/raw/SampleTables.h"

#include "pixels/matrix/MatrixDynamic.h"
#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "pixels/tileutils/RWDataChannelPositionHolder.h"
#include "raster/select/PointProcessingProgress.h"
#include "raster/select/SimplePointProcessingT.h"

#include <algorithm>

namespace Qorva {
namespace DataStorage {
class PixelPlane;
}
namespace Document {
namespace FileFormat {

// A four-colour camera-to-XYZ matrix (3 x 4) folded to the 3 x 3 matrix of
// the RGB plane the four-colour demosaic makes, as Transform folds it.
MatrixDynamic<double> ReduceFourColors(const MatrixDynamic<double>& cameraToXyz);

// Rounds half up and saturates: below 0 gives 0, from 65536 on 65535.
inline unsigned short roundToSample(double x)
{
    return saturateToUShort(x + 0.5);
}

// In place on the Red, Green and Blue channels of one plane. It reads and
// writes through the write cursors: a pixel's three inputs are read before
// its outputs are written and no pixel reads another's output, and one
// cursor per channel spares the copy a separate read pin would force on a
// tile shared with another plane.
class ProcessingABC_RGB
    : public DataStorage::SimplePointProcessingT<ProcessingABC_RGB, DataStorage::ProgressIsolation>
{
public:
    // The matrix is 3 x 3; its elements are copied.
    ProcessingABC_RGB(DataStorage::PixelPlane& plane, const MatrixDynamic<double>& m, unsigned short clip);

    DataStorage::TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        m_red.prepare(tile);
        m_green.prepare(tile);
        m_blue.prepare(tile);
        r = reinterpret_cast<unsigned short*>(m_red.data());
        g = reinterpret_cast<unsigned short*>(m_green.data());
        b = reinterpret_cast<unsigned short*>(m_blue.data());
        return r && g && b ? DataStorage::ProcessAll : DataStorage::SkipTile;
    }

    void processPoint(unsigned int pos)
    {
        const double x0 = std::min(r[pos], clip), x1 = std::min(g[pos], clip), x2 = std::min(b[pos], clip);
        r[pos] = roundToSample(m00 * x0 + m01 * x1 + m02 * x2);
        g[pos] = roundToSample(m10 * x0 + m11 * x1 + m12 * x2);
        b[pos] = roundToSample(m20 * x0 + m21 * x1 + m22 * x2);
    }

private:
    DataStorage::RWDataChannelPositionHolder m_red, m_green, m_blue;
    unsigned short clip;
    double m00, m01, m02, m10, m11, m12, m20, m21, m22;
    unsigned short *r = nullptr, *g = nullptr, *b = nullptr;
};

class ProcessingABCD_RGB
    : public DataStorage::SimplePointProcessingT<ProcessingABCD_RGB, DataStorage::ProgressIsolation>
{
public:
    // The matrix is 3 x 4; its elements are copied.
    ProcessingABCD_RGB(DataStorage::PixelPlane& destination, const DataStorage::PixelPlane& source,
                       const MatrixDynamic<double>& m, unsigned short clip);

    DataStorage::TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        m_green.prepare(tile);
        m_cyan.prepare(tile);
        m_magenta.prepare(tile);
        m_yellow.prepare(tile);
        m_red.prepare(tile);
        m_outGreen.prepare(tile);
        m_blue.prepare(tile);
        ig = reinterpret_cast<const unsigned short*>(m_green.data());
        ic = reinterpret_cast<const unsigned short*>(m_cyan.data());
        im = reinterpret_cast<const unsigned short*>(m_magenta.data());
        iy = reinterpret_cast<const unsigned short*>(m_yellow.data());
        r = reinterpret_cast<unsigned short*>(m_red.data());
        g = reinterpret_cast<unsigned short*>(m_outGreen.data());
        b = reinterpret_cast<unsigned short*>(m_blue.data());
        return ig && ic && im && iy && r && g && b ? DataStorage::ProcessAll : DataStorage::SkipTile;
    }

    void processPoint(unsigned int pos)
    {
        const double x0 = std::min(ig[pos], clip), x1 = std::min(ic[pos], clip), x2 = std::min(im[pos], clip),
                     x3 = std::min(iy[pos], clip);
        r[pos] = roundToSample(m00 * x0 + m01 * x1 + m02 * x2 + m03 * x3);
        g[pos] = roundToSample(m10 * x0 + m11 * x1 + m12 * x2 + m13 * x3);
        b[pos] = roundToSample(m20 * x0 + m21 * x1 + m22 * x2 + m23 * x3);
    }

private:
    DataStorage::RODataChannelPositionHolder m_green, m_cyan, m_magenta, m_yellow;
    DataStorage::RWDataChannelPositionHolder m_red, m_outGreen, m_blue;
    unsigned short clip;
    double m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23;
    const unsigned short *ig = nullptr, *ic = nullptr, *im = nullptr, *iy = nullptr;
    unsigned short *r = nullptr, *g = nullptr, *b = nullptr;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
