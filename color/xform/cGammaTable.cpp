// Tone curves: parametric building, the seed CRC, reversal, joining and the
// shape tests.
#include "color/xform/cGammaTable.h"

#include "color/cmm/CIE.h"
#include "color/cmm/Rounding.h"
#include "color/cmm/cLinearIpol1D.h"
#include "color/xform/cSampledCurve.h"

#include <QtGlobal>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Qorva {
namespace CMM {

namespace {

// Builds 16-bit tone curves and derives new ones from them. Build fills the entries from a
// parametric formula and then stamps them with a CRC over type, parameters and table, which lets
// Reverse choose between the inverse formula and a search through the entries. Join and the table
// route of Reverse set type to 0, so their results do not pass as parametric. Reverse, Join and
// FromLstarToXYZ rest on the lookups Interp and ReverseInterp. An edit that leaves crc alone, as
// in SlopeLimiting, makes the seed count as stale.
constexpr unsigned long kMaxBuildEntries = 65530;

// Input word of entry i of an n-entry table, rounded half away from zero.
std::uint16_t EntryInput(long i, long n)
{
    // Fewer than two entries leave no spacing to divide by. Entry 1 of 4096 lies at 65535 / 4095 =
    // 16.004 and gives word 16.
    if (n < 2) return 0;
    return RoundToWord(double(i) * 65535.0 / double(n - 1));
}

void FeedCrc(std::uint32_t& r, const void* data, std::size_t size)
{
    const std::uint8_t* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            const std::uint32_t top = r >> 31;
            // Data bits enter at the low end, highest bit first, and no zero bits are fed after
            // the data. The usual CRC-32 library routines give other values, so one of them can't
            // simply replace this loop.
            r = (r << 1) | ((p[i] >> bit) & 1u);
            if (top) r ^= 0x04C11DB7u;
        }
    }
}

void FeedLittleEndian32(std::uint32_t& r, std::uint32_t v)
{
    // The byte order is spelled out so that the CRC does not depend on the host.
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                               std::uint8_t(v >> 24)};
    FeedCrc(r, b, 4);
}

float Evaluate(int type, const float* p, float x)
{
    const float g = p[0], a = p[1], b = p[2], c = p[3], d = p[4], e = p[5], f = p[6];
    switch (type) {
    case 1:
        return std::pow(x, g);
    case 2:
        return (x >= -b / a && a * x + b > 0) ? std::pow(a * x + b, g) : 0.0f;
    case 3:
        return x >= -b / a ? std::pow(a * x + b, g) + c : c;
    case 4:
        if (x >= d) return a * x + b > 0 ? std::pow(a * x + b, g) : 0.0f;
        return c * x;
    case 5:
        return x >= d ? std::pow(a * x + b, g) + e : c * x + f;
    case -1:
        return std::pow(x, 1 / g);
    case -2:
        return (std::pow(x, 1 / g) - b) / a;
    case -3:
        return x >= c ? (std::pow(x - c, 1 / g) - b) / a : -b / a;
    case -4:
        // The inverse splits at the curve's value at d, not at d itself. With g 2, a 1, b 0, c 0.5
        // and d 0.5 the split is 0.25: 0.36 goes back to 0.6 by the power branch, 0.1 to 0.2 by
        // the linear one.
        return x >= std::pow(a * d + b, g) ? (std::pow(x, 1 / g) - b) / a : x / c;
    case -5:
        return x >= std::pow(a * d + b, g) + e ? (std::pow(x - e, 1 / g) - b) / a : (x - f) / c;
    default:
        return 0;
    }
}

} // namespace

int ParametricParamCount(int type)
{
    switch (std::abs(type)) {
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 5;
    case 5:
        return 7;
    default:
        return 0;
    }
}

cGammaTable::cGammaTable(const cSampledCurve& s, float max)
{
    table.resize(s.samples.size());
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        // Samples outside the range are settled before the scaling. Type stays 0, so the curve has
        // no seed.
        const float v = s.samples[i];
        if (v <= 0)
            table[i] = 0;
        else if (v >= max)
            table[i] = 0xFFFF;
        else
            table[i] = RoundToWord(double(v * 65535 / max));
    }
}

cGammaTable& cGammaTable::Build(unsigned long n, int newType, const float* p)
{
    // A larger request is cut without notice, so table.size() and not the requested n tells the
    // length.
    if (n > kMaxBuildEntries) n = kMaxBuildEntries;
    crc = 0;
    type = newType;
    std::memset(params, 0, sizeof params);
    if (newType != 0) std::memcpy(params, p, sizeof(float) * std::size_t(ParametricParamCount(newType)));
    if (newType == 0 || newType < -5 || newType > 5)
        qFatal("Unsupported parametric curve type=%d\n", std::abs(newType) - 1);
    table.resize(n);
    for (unsigned long i = 0; i < n; ++i) {
        // A one-entry curve takes its only entry at input 0.
        const float x = n > 1 ? float(i) / float(n - 1) : 0.0f;
        table[i] = RoundToWord(double(Evaluate(type, params, x) * 65535.0f));
    }
    // This has to come last, because the CRC covers the type, the parameters and the finished
    // entries.
    crc = CalcCrc32();
    return *this;
}

std::uint32_t cGammaTable::CalcCrc32() const
{
    std::uint32_t r = 0xFFFFFFFFu;
    FeedLittleEndian32(r, std::uint32_t(type));
    // All ten slots count, including those the type doesn't use, so they need fixed contents.
    for (float p : params) {
        std::uint32_t bits;
        std::memcpy(&bits, &p, 4);
        FeedLittleEndian32(r, bits);
    }
    FeedLittleEndian32(r, std::uint32_t(table.size()));
    for (std::uint16_t e : table) {
        const std::uint8_t b[2] = {std::uint8_t(e), std::uint8_t(e >> 8)};
        FeedCrc(r, b, 2);
    }
    return ~r;
}

bool cGammaTable::IsMonotonic() const
{
    // Equal neighbours are allowed, and a table with no entries or one passes.
    for (std::size_t i = 1; i < table.size(); ++i)
        if (table[i] < table[i - 1]) return false;
    return true;
}

bool cGammaTable::HasProperEndpoints() const
{
    return !table.empty() && table.front() == 0 && table.back() == 0xFFFF;
}

float cGammaTable::Estimate(float threshold) const
{
    const std::size_t n = table.size();
    double sum = 0, sumSq = 0;
    int count = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const float y = table[i] / 65535.0f;
        const float x = float(i) / float(n - 1);
        // Entries at 0 or full scale and the lowest 7% of the input are left out. Each other point
        // gives its own exponent: 0.25 at input 0.5 yields 2.
        if (y > 0 && y < 1 && x > 0.07f) {
            const double g = std::log(double(y)) / std::log(double(x));
            sum += g;
            sumSq += g * g;
            ++count;
        }
    }
    // NaN means that no point was usable, while the -1 below means that the exponents spread by
    // more than the threshold.
    if (n < 2 || count == 0) return std::nanf("");
    const double s = std::sqrt((sumSq * count - sum * sum) / (double(count - 1) * count));
    if (s > threshold) return -1;
    return float(sum / count);
}

void cGammaTable::SlopeLimiting()
{
    // The first fiftieth of the table becomes a straight line from 0 up to entry k. With 4096
    // entries k is 81; with fewer than 50 it is 0 and nothing changes.
    const std::size_t k = table.size() / 50;
    if (k < 1) return;
    const double end = table[k];
    for (std::size_t i = 0; i < k; ++i)
        table[i] = RoundToWord(double(i) * end / double(k));
}

std::uint16_t cGammaTable::Interp(std::uint16_t v) const
{
    if (table.size() < 2) return table.empty() ? v : table[0];
    return cLinearIpol1D(int(table.size())).Eval016(v, table.data());
}

std::uint16_t cGammaTable::ReverseInterp(std::uint16_t y) const
{
    if (table.size() < 2) return table.empty() ? y : 0;
    return cLinearIpol1D(int(table.size())).EvalReverse016(y, table.data());
}

cGammaTable& cGammaTable::Reverse(cGammaTable& out, int n) const
{
    if (n <= 0) n = int(table.size());
    // The inverse formula is used only while the CRC shows that the entries still match a forward
    // seed; edited curves take the table route.
    if (type >= 1 && type <= 5 && crc == CalcCrc32()) return out.Build(unsigned(n), -type, params);
    // The source may be `out` itself: reverse from a copy of the entries.
    const cGammaTable source = *this;
    out.crc = 0;
    out.type = 0;
    out.table.assign(std::size_t(n), 0);
    for (int i = 0; i < n; ++i)
        out.table[std::size_t(i)] = source.ReverseInterp(EntryInput(i, n));
    return out;
}

cGammaTable cGammaTable::Reverse(int n) const
{
    cGammaTable out;
    Reverse(out, n);
    return out;
}

cGammaTable& cGammaTable::Join(const cGammaTable& a, const cGammaTable& b)
{
    std::vector<std::uint16_t> t(256);
    // The factor 257 spreads 0..255 over the full range, as 255 * 257 = 65535. Results collect in
    // t, so a or b may be this curve.
    for (int i = 0; i < 256; ++i)
        t[std::size_t(i)] = b.ReverseInterp(a.Interp(std::uint16_t(i * 257)));
    crc = 0;
    type = 0;
    table.swap(t);
    return *this;
}

void cGammaTable::FromLstarToXYZ(cGammaTable* xyz) const
{
    std::vector<std::uint16_t> t[3];
    for (auto& v : t)
        v.resize(4096);
    for (int i = 0; i < 4096; ++i) {
        const std::uint16_t v = Interp(EntryInput(i, 4096));
        sCIEXYZ c;
        // A neutral Lab colour leaves only lightness to convert. X and Z are divided by the D50
        // white so that L* 100 reaches full scale in all three curves.
        c.Set(sCIELab{v * 100.0f / 65535.0f, 0, 0});
        // Stored into 16 bits as they come: XYZ of L* 0..100 stays within range.
        t[0][std::size_t(i)] = std::uint16_t(std::int64_t(RoundHalfAway(65535 * c.X / kD50X)));
        t[1][std::size_t(i)] = std::uint16_t(std::int64_t(RoundHalfAway(65535 * c.Y)));
        t[2][std::size_t(i)] = std::uint16_t(std::int64_t(RoundHalfAway(65535 * c.Z / kD50Z)));
    }
    // The swaps wait until all lookups are done, so xyz may include this curve.
    for (int k = 0; k < 3; ++k) {
        xyz[k].crc = 0;
        xyz[k].type = 0;
        xyz[k].table.swap(t[k]);
    }
}

void cGammaTable::CreateLabPrelinearization(cGammaTable* out)
{
    out[0].crc = 0;
    out[0].type = 0;
    out[0].table.resize(257);
    // Entry i sits at about input 256 * i but holds 257 * i, so 0xFF00 is raised to about 0xFFFF
    // and 0x8000 to about 0x8080. The other two curves are identities.
    for (int i = 0; i < 256; ++i)
        out[0].table[std::size_t(i)] = std::uint16_t(i * 257);
    out[0].table[256] = 0xFFFF;
    const float gamma[1] = {1.0f};
    out[1].Build(257, 1, gamma);
    out[2] = out[1];
}

} // namespace CMM
} // namespace Qorva
