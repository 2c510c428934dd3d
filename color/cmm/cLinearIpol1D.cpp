// One-dimensional 16-bit table interpolation and its reverse by binary search.
#include "color/cmm/cLinearIpol1D.h"

#include "color/cmm/Rounding.h"

#include <cmath>

namespace Qorva {
namespace CMM {

std::uint16_t cLinearIpol1D::Eval016(std::uint16_t v, const std::uint16_t* table) const
{
    // Locate puts 0xFFFF in cell `domain` with rest 0, so the code below would read table[domain +
    // 1], past the end of the table.
    if (v == 0xFFFF) return table[domain];
    const Detail::AxisPosition p = Detail::Locate(v, domain);
    return Detail::Lerp(table[p.cell], table[p.cell + 1], p.rest);
}

fixed15_16_t cLinearIpol1D::Eval016To1516(std::uint16_t v, const std::uint16_t* table) const
{
    if (v == 0xFFFF) return fixed15_16_t{table[domain]};
    const Detail::AxisPosition p = Detail::Locate(v, domain);
    const int lo = table[p.cell];
    const int hi = table[p.cell + 1];
    // The sum keeps the same half-up rounding as Lerp but stays 32 bits wide; its raw value is the
    // table word, so an entry of 0x8000 reads as 0.5.
    return fixed15_16_t{std::int32_t(lo + ((std::int64_t(hi - lo) * p.rest + 0x8000) >> 16))};
}

// Bisects over input words, calling Eval016 for each candidate, so the entries must not fall along
// the table. When no word gives y exactly, the line through the two nodes around the last
// candidate is solved for y.
std::uint16_t cLinearIpol1D::EvalReverse016(std::uint16_t y, const std::uint16_t* table) const
{
    const int D = domain;
    int zeros = 0;
    if (table[0] == 0 && D > 0) {
        zeros = D;
        for (int i = 1; i <= D; ++i) {
            if (table[i] != 0) {
                zeros = i;
                break;
            }
        }
    }
    if (zeros == 0 && y == 0) return 0;
    int poles = 0;
    if (table[D] == 0xFFFF && D > 0) {
        // The count stops at D, which keeps D - poles from going negative when every entry is
        // 0xFFFF.
        for (int i = D; i >= 0 && poles < D && table[i] == 0xFFFF; --i)
            ++poles;
    }
    int lo = 1;
    int hi = 0x10000;
    if (zeros > 1 || poles > 1) {
        // table[0] is 0 here, since a y of 0 with a non-zero first entry has already returned.
        if (y == 0) return 0;
        if (zeros > 1) lo = int((std::int64_t(zeros - 1) * 0xFFFF) / D) - 1;
        if (poles > 1) hi = int((std::int64_t(D - poles) * 0xFFFF) / D) + 1;
    }
    if (lo >= hi) return 1;
    // The last candidate of the range is tested too: a search that stopped one
    // short would miss exact hits (the identity ramp would not reverse to itself).
    int x = 0;
    // lo, hi and x run one above the word under test: 1 to 0x10000 stand for the words 0 to
    // 0xFFFF.
    while (lo <= hi) {
        x = (lo + hi) / 2;
        const int at = x - 1 < 0 ? 0 : x - 1;
        const int e = Eval016(std::uint16_t(at), table);
        if (e == y) return std::uint16_t(at);
        if (y < e)
            hi = x - 1;
        else
            lo = x + 1;
    }
    if (x <= 0) return 1;
    const float s = float(x - 1) * 1.52590219e-05f * float(D);
    const int c0 = int(std::floor(s));
    const int c1 = int(std::ceil(s));
    // On a node both ends coincide and x1 - x0 below would be 0.
    if (c0 == c1) return std::uint16_t(x);
    const float x0 = float(c0) * 65535.0f / float(D);
    const float x1 = float(c1) * 65535.0f / float(D);
    const float slope = (float(table[c1]) - float(table[c0])) / (x1 - x0);
    if (std::fabs(slope) < 0.01f) return std::uint16_t(x);
    const float offset = float(table[c0]) - slope * x0;
    return RoundToWord((float(y) - offset) / slope);
}

} // namespace CMM
} // namespace Qorva
