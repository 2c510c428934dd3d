// White-point maths: primaries to XYZ, Bradford adaptation, correlated colour
// temperature and the names given to white points.
#include "color/cmm/WhitePoint.h"

#include "color/cmm/IsoTemperatureLines.h"
#include "color/cmm/Rounding.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Qorva {
namespace CMM {

// Turns chromaticities into matrices, colour temperatures and names. Primaries and a white give an
// RGB-to-XYZ matrix, which the adaptation functions then carry to or from D50 through cone
// responses. Naming first searches a table of known whites, built afresh on the stack for each
// call, and falls back to a temperature interpolated between the isotemperature lines below. Those
// lines must stay in ascending order, since the search compares neighbours.
const IsoTemperatureLine IsoTemperatureLines[IsoTemperatureLineCount] = {
    {0, 0.18006, 0.26352, -0.24341},   {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.30470},  {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.18740, 0.28668, -0.40955},
    {90, 0.18880, 0.28997, -0.44278},  {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},  {325, 0.24792, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.26400, 0.35200, -3.5814},  {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.31320, 0.35968, -15.628},  {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45},
};

namespace {

// Three fixed entries plus 110 daylight ones. BuildWhitePointTable fills its argument without a
// bounds check, so this count must grow with either group.
constexpr int kWhitePointCount = 113;

int BuildWhitePointTable(WhitePointName* table)
{
    const WhitePointName fixed[3] = {
        {"CIE illuminant A", {0.4476f, 0.4074f, 1.0f}},
        {"CIE illuminant C", {0.3101f, 0.3162f, 1.0f}},
        {"D65 (daylight)", {0.3127f, 0.3291f, 1.0f}},
    };
    for (int i = 0; i < 3; ++i)
        table[i] = fixed[i];
    // The fixed names come first, so they win over a daylight entry within the same tolerance.
    return 3 + FillDaylightWhitePoints(table + 3);
}

// Returns the first entry within about 0.0022 in the x-y plane, which need not be the nearest; Y
// is ignored. The pointer leads into the caller's table and ends with it.
const WhitePointName* FindWhitePoint(const WhitePointName* table, int count, const sCIExyY& w)
{
    for (int i = 0; i < count; ++i) {
        const float dx = w.x - table[i].value.x;
        const float dy = w.y - table[i].value.y;
        if (dx * dx + dy * dy <= 5e-6f) return &table[i];
    }
    return nullptr;
}

sCIEXYZ D50()
{
    return sCIEXYZ{kD50X, kD50Y, kD50Z};
}

} // namespace

const mat33real_t& BradfordMatrix()
{
    static const mat33real_t m{
        {{{0.8951f, 0.2664f, -0.1614f}}, {{-0.7502f, 1.7135f, 0.0367f}}, {{0.0389f, -0.0685f, 1.0296f}}}};
    return m;
}

bool BuildRGB2XYZ_TransferMatrix(mat33real_t& out, const sCIExyY& white, const sCIExyYTriple& primaries)
{
    const sCIExyY* p[3] = {&primaries.Red, &primaries.Green, &primaries.Blue};
    mat33real_t P;
    for (int j = 0; j < 3; ++j) {
        P[0][j] = p[j]->x;
        P[1][j] = p[j]->y;
        // The columns hold x, y and z of a primary, with z from x + y + z = 1. Primaries on one
        // line make the matrix singular, and the inversion below then fails.
        P[2][j] = 1 - p[j]->x - p[j]->y;
    }
    mat33real_t Pinv;
    if (!P.Inverse(Pinv)) return false;
    // White scaled to Y = 1: x = 0.3127 and y = 0.3291 give about (0.950, 1, 1.088).
    const vec3real_t W{{white.x / white.y, 1.0f, (1 - white.x - white.y) / white.y}};
    const vec3real_t S = Pinv * W;
    for (int j = 0; j < 3; ++j) {
        out[0][j] = P[0][j] * S[j];
        out[1][j] = P[1][j] * S[j];
        out[2][j] = float(double(P[2][j]) * double(S[j]));
    }
    return true;
}

namespace {

// x + y may pass 1 by what a file's rounding to a few digits leaves: a
// primary on the edge of the diagram, such as (0, 1), is written that way.
constexpr float kChromaticityRounding = 1e-3f;

bool IsChromaticity(const sCIExyY& c)
{
    // Written so that a value that is not a number fails every comparison.
    return c.x >= 0.0f && c.x <= 1.0f && c.y >= 0.0f && c.y <= 1.0f &&
           c.x + c.y <= 1.0f + kChromaticityRounding;
}

} // namespace

bool IsRGBColorSpace(const sCIExyY& white, const sCIExyYTriple& primaries)
{
    // These tests must come first, because building the matrix divides by white.y.
    if (!IsChromaticity(white) || !(white.y > 0.0f) || !IsChromaticity(primaries.Red) ||
        !IsChromaticity(primaries.Green) || !IsChromaticity(primaries.Blue))
        return false;
    sCIExyY w = white;
    w.Y = 1.0f;
    mat33real_t m, inverse;
    if (!BuildRGB2XYZ_TransferMatrix(m, w, primaries)) return false;
    // A tiny positive white.y can still overflow the quotients. The check comes before the
    // inversion because a NaN pivot would pass the 1e-6 test there.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!std::isfinite(m[i][j])) return false;
    return m.Inverse(inverse);
}

// Transforms to cone responses, scales each by the ratio of the two whites and transforms back.
// Each response of `from` is a divisor and must be nonzero. Equal whites give a unit matrix apart
// from rounding.
bool AdaptationMatrix(mat33real_t& out, const sCIEXYZ& from, const sCIEXYZ& to, const mat33real_t* cone)
{
    const mat33real_t& C = cone ? *cone : BradfordMatrix();
    mat33real_t Cinv;
    if (!C.Inverse(Cinv)) return false;
    const vec3real_t rho = C * vec3real_t{{from.X, from.Y, from.Z}};
    const vec3real_t rhoTo = C * vec3real_t{{to.X, to.Y, to.Z}};
    mat33real_t D{};
    for (int k = 0; k < 3; ++k)
        D[k][k] = rhoTo[k] / rho[k];
    // Matrices act on column vectors, so the rightmost factor is applied first.
    out = Cinv * (D * C);
    return true;
}

bool AdaptToIlluminant(sCIEXYZ& out, const sCIEXYZ& sourceWhite, const sCIEXYZ& illuminant,
                       const sCIEXYZ& value)
{
    mat33real_t m;
    if (!AdaptationMatrix(m, sourceWhite, illuminant, nullptr)) return false;
    const vec3real_t r = m * vec3real_t{{value.X, value.Y, value.Z}};
    out = sCIEXYZ{r[0], r[1], r[2]};
    return true;
}

bool AdaptMatrixToD50(mat33real_t& m, const sCIExyY& white)
{
    sCIEXYZ w;
    w.Set(white);
    mat33real_t a;
    if (!AdaptationMatrix(a, w, D50(), nullptr)) return false;
    // Adaptation multiplies from the left because it acts on the XYZ that m produces. On failure m
    // stays unchanged.
    m = a * m;
    return true;
}

// Undoes AdaptMatrixToD50 for the same white, apart from rounding; m must yield XYZ relative to
// D50.
bool AdaptMatrixFromD50(mat33real_t& m, const sCIExyY& white)
{
    sCIEXYZ w;
    w.Set(white);
    mat33real_t a;
    if (!AdaptationMatrix(a, D50(), w, nullptr)) return false;
    m = a * m;
    return true;
}

// `entries` needs room for 110 elements. Names are hundreds of kelvin: 4000 becomes D40 and 14900
// becomes D149.
int FillDaylightWhitePoints(WhitePointName* entries)
{
    int n = 0;
    auto add = [&](int kelvin) {
        WhitePointName& e = entries[n++];
        std::memset(e.name, 0, sizeof e.name);
        std::snprintf(e.name, sizeof e.name, "D%d", kelvin / 100);
        sCIExyY xyY{0, 0, 1.0f};
        xyY.SetWhitePointFromTemp(kelvin);
        e.value = sCIExyY{xyY.x, xyY.y, 1.0f};
    };
    add(4000);
    for (int t = 4100; t <= 14900; t += 100)
        add(t);
    return n;
}

float TemperatureFromWhitePoint(const sCIExyY& w)
{
    // Converts x and y to the CIE 1960 u and v, the plane in which the table is given.
    const double c = 6.0 * w.y - w.x + 1.5;
    const double us = 2.0 * w.x / c;
    const double vs = 3.0 * w.y / c;
    double dPrev = 0;
    for (int i = 0; i < IsoTemperatureLineCount; ++i) {
        const IsoTemperatureLine& l = IsoTemperatureLines[i];
        // Signed distance from the isotemperature line. A change of sign between neighbours means
        // that the colour lies between these two lines.
        const double d = ((vs - l.v) - l.t * (us - l.u)) / std::sqrt(1 + l.t * l.t);
        if (i > 0 && dPrev / d < 0) {
            const double m0 = IsoTemperatureLines[i - 1].mired;
            // Interpolates in mired, not kelvin. Distances 0.002 and -0.001 at 150 and 175 mired
            // give 150 + 25 * 2/3 = 166.7 mired, or about 6000 K.
            return float(1e6 / (m0 + (l.mired - m0) * dPrev / (dPrev - d)));
        }
        dPrev = d;
    }
    // No change of sign up to 600 mired, about 1667 K. Callers recognise this by testing for a
    // value above 0.
    return -1;
}

// Tries a table name, then a temperature rounded to whole kelvin, and returns a null string if
// neither is found.
QString ShortIdentifyWhitePoint(const sCIExyY& white)
{
    WhitePointName table[kWhitePointCount];
    const int n = BuildWhitePointTable(table);
    if (const WhitePointName* e = FindWhitePoint(table, n, white)) return QString::fromLatin1(e->name);
    const float t = TemperatureFromWhitePoint(white);
    if (t > 0) return QStringLiteral("%1K").arg(qint64(std::floor(double(t) + 0.5)));
    return QString();
}

QString IdentifyWhitePoint(const sCIExyY& white)
{
    WhitePointName table[kWhitePointCount];
    const int n = BuildWhitePointTable(table);
    if (const WhitePointName* e = FindWhitePoint(table, n, white))
        return QStringLiteral("WhitePoint : ") + QString::fromLatin1(e->name);
    const float t = TemperatureFromWhitePoint(white);
    if (t > 0) return QStringLiteral("White point near %1K").arg(qint64(std::floor(double(t) + 0.5)));
    // Coordinates are written with two significant digits, so 0.3127 appears as 0.31.
    return QStringLiteral("Unknown white point (x:%1, y:%2, Y:%3)")
        .arg(QString::number(white.x, 'g', 2), QString::number(white.y, 'g', 2),
             QString::number(white.Y, 'g', 2));
}

} // namespace CMM
} // namespace Qorva
