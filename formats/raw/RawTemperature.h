// The colorimetric helpers of raw development: white points as CIE xy
// chromaticity or as colour temperature and tint, chromaticity and XYZ, the
// D50 white of the connection space and the Bradford adaptation between whites.
#pragma once

#include "pixels/matrix/MatrixDynamic.h"

#include <utility>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

using Chromaticity = std::pair<double, double>;

// A white point as correlated colour temperature (kelvin) and tint (offset
// from the black-body locus along the isotherm in CIE 1960 uv, in 1/3000 of
// a uv unit; positive towards green). Callers start from the zeroed value.
class RawTemperature
{
public:
    double temperature = 0;
    double tint = 0;

    // By the isotherm table; temperatures come out between 10^6/600 K and 100000 K.
    void Set_xy_coord(const Chromaticity& xy);
    // The inverse; needs a positive temperature.
    Chromaticity Get_xy_coord() const;
};

// (X, Y) / (X + Y + Z); the connection-space white for a sum that is not positive.
Chromaticity XYZtoXY(const std::vector<double>& xyz);
// (x / y, 1, (1 - x - y) / y) after clamping x and y into the open unit square.
std::vector<double> XYtoXYZ(const Chromaticity& xy);
Chromaticity PCStoXY();
std::vector<double> PCStoXYZ();
// XYZ relative to white1 to XYZ relative to white2, linear Bradford, each
// cone ratio limited to [0.1, 10].
MatrixDynamic<double> MapWhiteMatrix(const Chromaticity& white1, const Chromaticity& white2);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
