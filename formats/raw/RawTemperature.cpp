// Temperature and tint by the isotherms of the black-body locus in CIE 1960
// uv; chromatic adaptation by the linear Bradford cone space.
#include "formats/raw/RawTemperature.h"

#include "color/cmm/IsoTemperatureLines.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

using CMM::IsoTemperatureLine;
using CMM::IsoTemperatureLines;

// The matrix is filled once, on first use, and handed out by reference, so MapWhiteMatrix can ask
// for it repeatedly without rebuilding it.
const MatrixDynamic<double>& bradford()
{
    static const MatrixDynamic<double> m = [] {
        MatrixDynamic<double> b(3, 3);
        const double v[9] = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
        std::copy(v, v + 9, b.data);
        return b;
    }();
    return m;
}

} // namespace

// Walks the isotherms from entry 1 until the signed distance to one turns non-positive, then
// interpolates between that line and the one before. The table therefore needs entries 0 to 30.
void RawTemperature::Set_xy_coord(const Chromaticity& xy)
{
    // CIE xy to CIE 1960 uv; (0.3457, 0.3585) gives d = 3.3053 and uv of about (0.2092, 0.3254).
    const double d = 1.5 - xy.first + 6.0 * xy.second;
    const double u = 2.0 * xy.first / d;
    const double v = 3.0 * xy.second / d;

    double lastDt = 0, lastDu = 0, lastDv = 0;
    double dt = 0, du = 0, dv = 0;
    int index = 1;
    for (; index <= 30; ++index) {
        const double t = IsoTemperatureLines[index].t;
        const double len = std::sqrt(1.0 + t * t);
        du = 1.0 / len;
        dv = t / len;
        dt = (v - IsoTemperatureLines[index].v) * du - (u - IsoTemperatureLines[index].u) * dv;
        if (dt <= 0 || index == 30) break;
        lastDt = dt;
        lastDu = du;
        lastDv = dv;
    }
    // Past the last isotherm the distance is still positive; zeroing it makes f = 0, so the result
    // stays on entry 30 instead of extrapolating.
    if (dt > 0) dt = 0;
    dt = -dt;
    // f is the weight of the previous line: distances 0.003 and then -0.001 give 0.001 / 0.004 =
    // 0.25. A stop at entry 1 has no earlier distance, so that entry is taken whole.
    const double f = index == 1 ? 0.0 : dt / (lastDt + dt);
    const IsoTemperatureLine& a = IsoTemperatureLines[index - 1];
    const IsoTemperatureLine& b = IsoTemperatureLines[index];
    temperature = 1.0e6 / (a.mired * f + b.mired * (1.0 - f));
    const double ub = a.u * f + b.u * (1.0 - f);
    const double vb = a.v * f + b.v * (1.0 - f);
    double uu = du * (1.0 - f) + lastDu * f;
    double vv = dv * (1.0 - f) + lastDv * f;
    // A blend of two unit vectors is shorter than one, so it is rescaled before the projection
    // that measures tint.
    const double len = std::sqrt(uu * uu + vv * vv);
    uu /= len;
    vv /= len;
    tint = ((u - ub) * uu + (v - vb) * vv) * -3000.0;
}

Chromaticity RawTemperature::Get_xy_coord() const
{
    const double r = 1.0e6 / temperature;
    const double offset = tint * (-1.0 / 3000.0);
    // The index stops at 29 so that i + 1 stays within the table; a larger reciprocal temperature
    // extrapolates the last segment with a negative f.
    int i = 0;
    while (i < 29 && !(r < IsoTemperatureLines[i + 1].mired))
        ++i;
    const IsoTemperatureLine& a = IsoTemperatureLines[i];
    const IsoTemperatureLine& b = IsoTemperatureLines[i + 1];
    const double f = (b.mired - r) / (b.mired - a.mired);
    double u = f * a.u + (1.0 - f) * b.u;
    double v = f * a.v + (1.0 - f) * b.v;
    const double la = std::sqrt(1.0 + a.t * a.t), lb = std::sqrt(1.0 + b.t * b.t);
    double uu = f / la + (1.0 - f) / lb;
    double vv = f * a.t / la + (1.0 - f) * b.t / lb;
    const double len = std::sqrt(uu * uu + vv * vv);
    uu /= len;
    vv /= len;
    u += uu * offset;
    v += vv * offset;
    const double den = double(float(u - 4.0 * v + 2.0));
    return {1.5 * u / den, v / den};
}

Chromaticity PCStoXY()
{
    return {0.3457, 0.3585};
}

std::vector<double> PCStoXYZ()
{
    return XYtoXYZ(PCStoXY());
}

Chromaticity XYZtoXY(const std::vector<double>& xyz)
{
    if (xyz.size() < 3) return PCStoXY();
    const double s = xyz[0] + xyz[1] + xyz[2];
    if (s > 0) return {xyz[0] / s, xyz[1] / s};
    return PCStoXY();
}

std::vector<double> XYtoXYZ(const Chromaticity& xy)
{
    double x = std::min(std::max(xy.first, 0.000001), 0.999999);
    double y = std::min(std::max(xy.second, 0.000001), 0.999999);
    // Scaling both keeps their ratio and leaves z above zero: (0.8, 0.4) becomes about (0.6667,
    // 0.3333).
    if (x + y > 0.999999) {
        const double s = 0.999999 / (x + y);
        x *= s;
        y *= s;
    }
    return {x / y, 1.0, (1.0 - x - y) / y};
}

MatrixDynamic<double> MapWhiteMatrix(const Chromaticity& white1, const Chromaticity& white2)
{
    std::vector<double> w1 = bradford() * XYtoXYZ(white1);
    std::vector<double> w2 = bradford() * XYtoXYZ(white2);
    std::vector<double> a(3);
    for (int i = 0; i < 3; ++i) {
        w1[i] = std::max(w1[i], 0.0);
        w2[i] = std::max(w2[i], 0.0);
        // A cone response of zero in the source white cannot be divided by, so it takes the upper
        // limit as its gain.
        a[i] = w1[i] <= 0 ? 10.0 : std::min(std::max(w2[i] / w1[i], 0.1), 10.0);
    }
    // Applied right to left: XYZ to cone responses, one gain per cone, then back to XYZ.
    return Invert(bradford()) * MatrixDynamic<double>::AsDiagonal(a) * bradford();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
