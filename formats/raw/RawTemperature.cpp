// Temperature and tint by the isotherms of the black-body locus in CIE 1960
// uv; chromatic adaptation by the linear Bradford cone space.
#include "formats/raw/RawTemperature.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Inverse temperature (mired), u, v of the black body, and the isotherm's slope.
struct Isotherm
{
    double r, u, v, t;
};

const Isotherm kIsotherms[31] = {
    {0, 0.18006, 0.26352, -0.24341},   {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.30470},  {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.18740, 0.28668, -0.40955},
    {90, 0.18880, 0.28997, -0.44278},  {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},  {325, 0.24702, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.26400, 0.35200, -3.5814},  {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.31320, 0.35968, -15.628},  {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45},
};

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

void RawTemperature::Set_xy_coord(const Chromaticity& xy)
{
    const double d = 1.5 - xy.first + 6.0 * xy.second;
    const double u = 2.0 * xy.first / d;
    const double v = 3.0 * xy.second / d;

    double lastDt = 0, lastDu = 0, lastDv = 0;
    double dt = 0, du = 0, dv = 0;
    int index = 1;
    for (; index <= 30; ++index) {
        const double t = kIsotherms[index].t;
        const double len = std::sqrt(1.0 + t * t);
        du = 1.0 / len;
        dv = t / len;
        dt = (v - kIsotherms[index].v) * du - (u - kIsotherms[index].u) * dv;
        if (dt <= 0 || index == 30) break;
        lastDt = dt;
        lastDu = du;
        lastDv = dv;
    }
    if (dt > 0) dt = 0;
    dt = -dt;
    const double f = index == 1 ? 0.0 : dt / (lastDt + dt);
    const Isotherm& a = kIsotherms[index - 1];
    const Isotherm& b = kIsotherms[index];
    temperature = 1.0e6 / (a.r * f + b.r * (1.0 - f));
    const double ub = a.u * f + b.u * (1.0 - f);
    const double vb = a.v * f + b.v * (1.0 - f);
    double uu = du * (1.0 - f) + lastDu * f;
    double vv = dv * (1.0 - f) + lastDv * f;
    const double len = std::sqrt(uu * uu + vv * vv);
    uu /= len;
    vv /= len;
    tint = ((u - ub) * uu + (v - vb) * vv) * -3000.0;
}

Chromaticity RawTemperature::Get_xy_coord() const
{
    const double r = 1.0e6 / temperature;
    const double offset = tint * (-1.0 / 3000.0);
    int i = 0;
    while (i < 29 && !(r < kIsotherms[i + 1].r))
        ++i;
    const Isotherm& a = kIsotherms[i];
    const Isotherm& b = kIsotherms[i + 1];
    const double f = (b.r - r) / (b.r - a.r);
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
        a[i] = w1[i] <= 0 ? 10.0 : std::min(std::max(w2[i] / w1[i], 0.1), 10.0);
    }
    return Invert(bradford()) * MatrixDynamic<double>::AsDiagonal(a) * bradford();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
