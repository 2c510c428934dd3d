// Matrix-shaper pipelines: construction from tags, stage dropping and the
// integer evaluators.
#include "color/xform/cMatrixShaper.h"

#include "color/cmm/CIE.h"
#include "color/cmm/Rounding.h"
#include "color/cmm/cLinearIpol1D.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cProfile.h"
#include "pixels/base/SwapMembers.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Qorva {
namespace CMM {

namespace {

constexpr icTagSignature kTRC[3] = {Sig('r', 'T', 'R', 'C'), Sig('g', 'T', 'R', 'C'),
                                    Sig('b', 'T', 'R', 'C')};
constexpr icTagSignature kXYZ[3] = {Sig('r', 'X', 'Y', 'Z'), Sig('g', 'X', 'Y', 'Z'),
                                    Sig('b', 'X', 'Y', 'Z')};
constexpr icTagSignature kGrayTRC = Sig('k', 'T', 'R', 'C');
constexpr icColorSpaceSignature kGray = Sig('G', 'R', 'A', 'Y');
constexpr icColorSpaceSignature kLab = Sig('L', 'a', 'b', ' ');

// Device word to 15.16: 0xFFFF becomes exactly 0x10000.
inline std::int32_t ToFixed(std::uint16_t v)
{
    return std::int32_t(v) + (std::int32_t(v) + 0x7FFF) / 0xFFFF;
}

// 15.16 to a device word, clamped. The value is a matrix product in 64 bits,
// which any matrix from a file may take far past the range of `int`.
inline std::uint16_t FromFixed(std::int64_t x)
{
    const std::int64_t d = x - ((x + 0x7FFF) >> 16);
    return std::uint16_t(d < 0 ? 0 : (d > 0xFFFF ? 0xFFFF : d));
}

inline std::uint16_t ToPCSWord(std::int64_t x)
{
    if (x < 0) return 0;
    if (x < 0x20000) return std::uint16_t(x >> 1);
    return 0xFFFF;
}

inline cLinearIpol1D Params(std::int32_t samples, std::int32_t domain)
{
    cLinearIpol1D p;
    p.samples = samples;
    p.domain = domain;
    return p;
}

// Device words into 15.16, through the three curves when the shaper has them.
template <bool Curves>
inline void ShapeIn(const std::uint16_t* in, vec3fixed_t& v, std::int32_t samples, std::int32_t domain,
                    const std::vector<std::uint16_t>* curves)
{
    if (Curves) {
        const cLinearIpol1D p = Params(samples, domain);
        for (int i = 0; i < 3; ++i)
            v[i] = p.Eval016To1516(in[i], curves[i].data());
    } else {
        for (int i = 0; i < 3; ++i)
            v[i].value = ToFixed(in[i]);
    }
}

// 15.16 back to device words, through the three curves when the shaper has them.
template <bool Curves>
inline void ShapeOut(const vec3wide_t& v, std::uint16_t* out, std::int32_t samples, std::int32_t domain,
                     const std::vector<std::uint16_t>* curves)
{
    if (Curves) {
        const cLinearIpol1D p = Params(samples, domain);
        for (int i = 0; i < 3; ++i)
            out[i] = p.Eval016(FromFixed(v[i]), curves[i].data());
    } else {
        for (int i = 0; i < 3; ++i)
            out[i] = FromFixed(v[i]);
    }
}

inline std::uint16_t EntryInput(int j, int n)
{
    const float v = float(j) * 65535.0f / float(n - 1);
    return std::uint16_t(std::int64_t(v + 0.5f));
}

// The primaries matrix: the colorant tags as columns.
bool PrimariesMatrix(const cProfile& profile, mat33real_t& m)
{
    for (int c = 0; c < 3; ++c) {
        const sCIEXYZ* p = profile.Tag<sCIEXYZ>(kXYZ[c]);
        if (!p) return false;
        m[0][c] = p->X;
        m[1][c] = p->Y;
        m[2][c] = p->Z;
    }
    return true;
}

bool RGBCurves(const cProfile& profile, cGammaTable* curves)
{
    for (int c = 0; c < 3; ++c) {
        const cGammaTable* t = profile.Tag<cGammaTable>(kTRC[c]);
        if (!t) return false;
        curves[c] = *t;
    }
    return true;
}

// A curve rising from black as a power above one (the plain gamma and the
// two forms offset along x) whose formula still holds: its inverse leaves
// black with an unbounded slope, where the first interval of a table of the
// curve's own entry count (4096, sixteen words apart) is far too coarse; the
// darkest 16-bit values would come out at a fraction of their level.
bool SteepInverseAtBlack(const cGammaTable& curve)
{
    return curve.type >= 1 && curve.type <= 3 && curve.params[0] > 1.0f && curve.crc == curve.CalcCrc32();
}

// Such an inverse is built with about one entry per input word instead.
constexpr int kSteepInverseEntries = 65530;

void ReverseAll(cGammaTable* curves)
{
    for (int c = 0; c < 3; ++c) {
        if (curves[c].table.size() >= 2)
            curves[c] = curves[c].Reverse(SteepInverseAtBlack(curves[c]) ? kSteepInverseEntries : 0);
    }
}

// The gray curve for all three channels, taken through L* when the PCS is Lab.
bool GrayCurves(const cProfile& profile, cGammaTable* curves)
{
    const cGammaTable* k = profile.Tag<cGammaTable>(kGrayTRC);
    if (!k) return false;
    if (profile.PCS() == kLab)
        k->FromLstarToXYZ(curves);
    else
        curves[0] = curves[1] = curves[2] = *k;
    return true;
}

} // namespace

cMatrixShaper::cMatrixShaper() : matrix(mat33fixed_t::Unit()) {}

cMatrixShaper::cMatrixShaper(const mat33real_t& m, const cGammaTable* curveSet, eMtxShaper_Flags direction)
    : flags(direction & MtxShaper_NonePCS), matrix(mat33fixed_t::Unit())
{
    SetMatrix(m);
    if (curveSet && TakeCurves(curveSet, curves, curveSamples, curveDomain)) flags |= MtxShaper_HasCurves;
    CalcEvaluator();
}

cMatrixShaper::cMatrixShaper(const mat33real_t& m, const cGammaTable* preCurveSet,
                             const cGammaTable* curveSet, eMtxShaper_Flags direction)
    : flags(direction & MtxShaper_NonePCS), matrix(mat33fixed_t::Unit())
{
    SetMatrix(m);
    if (preCurveSet && TakeCurves(preCurveSet, preCurves, preCurveSamples, preCurveDomain))
        flags |= MtxShaper_HasPreCurves;
    if (curveSet && TakeCurves(curveSet, curves, curveSamples, curveDomain)) flags |= MtxShaper_HasCurves;
    CalcEvaluator();
}

void cMatrixShaper::swap(cMatrixShaper& other)
{
    SwapMembers(*this, other, &cMatrixShaper::flags, &cMatrixShaper::matrix, &cMatrixShaper::curveSamples,
                &cMatrixShaper::curveDomain, &cMatrixShaper::preCurveSamples, &cMatrixShaper::preCurveDomain,
                &cMatrixShaper::curves, &cMatrixShaper::preCurves, &cMatrixShaper::evaluator);
}

void cMatrixShaper::SetMatrix(const mat33real_t& m)
{
    bool identity = true;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            identity = identity && std::fabs(m[i][j] - (i == j ? 1.0f : 0.0f)) <= 1e-5f;
    matrix = mat33fixed_t::Unit();
    if (identity) return;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            matrix[i][j].value = RoundToInt32(double(m[i][j]) * 65536.0);
    flags |= MtxShaper_HasMatrix;
}

bool cMatrixShaper::TakeCurves(const cGammaTable* source, std::vector<std::uint16_t>* target,
                               std::int32_t& samples, std::int32_t& domain)
{
    // One entry count for the set: the largest, at least two; curves of other
    // counts are resampled through their own interpolation.
    std::size_t n = 2;
    for (int c = 0; c < 3; ++c)
        n = std::max(n, source[c].table.size());
    for (int c = 0; c < 3; ++c) {
        if (source[c].table.size() == n) {
            target[c] = source[c].table;
        } else {
            target[c].resize(n);
            for (std::size_t j = 0; j < n; ++j)
                target[c][j] = source[c].Interp(EntryInput(int(j), int(n)));
        }
    }
    bool linear = true;
    for (int c = 0; c < 3 && linear; ++c) {
        for (std::size_t j = 0; j < n && linear; ++j) {
            const int expected = EntryInput(int(j), int(n));
            linear = std::abs(int(target[c][j]) - expected) <= 3;
        }
    }
    if (linear) {
        for (int c = 0; c < 3; ++c)
            std::vector<std::uint16_t>().swap(target[c]);
        samples = domain = 0;
        return false;
    }
    samples = std::int32_t(n);
    domain = samples - 1;
    return true;
}

void cMatrixShaper::CalcEvaluator()
{
    const std::uint32_t f = std::uint32_t(flags);
    const std::uint32_t dir = f & MtxShaper_NonePCS;
    if (dir == MtxShaper_NonePCS) {
        static constexpr Evaluator table[8] = {
            &cMatrixShaper::Eval_NonePCS<0>, &cMatrixShaper::Eval_NonePCS<1>, &cMatrixShaper::Eval_NonePCS<2>,
            &cMatrixShaper::Eval_NonePCS<3>, &cMatrixShaper::Eval_NonePCS<4>, &cMatrixShaper::Eval_NonePCS<5>,
            &cMatrixShaper::Eval_NonePCS<6>, &cMatrixShaper::Eval_NonePCS<7>};
        evaluator = table[f & 7];
        return;
    }
    if (f & MtxShaper_HasPreCurves) {
        qFatal("Unexpected flag combination: %x\n", f);
        evaluator = nullptr;
        return;
    }
    if (dir == MtxShaper_ToPCS) {
        static constexpr Evaluator table[4] = {&cMatrixShaper::Eval_ToPCS<0>, &cMatrixShaper::Eval_ToPCS<1>,
                                               &cMatrixShaper::Eval_ToPCS<2>, &cMatrixShaper::Eval_ToPCS<3>};
        evaluator = table[f & 3];
    } else {
        static constexpr Evaluator table[4] = {
            &cMatrixShaper::Eval_FromPCS<0>, &cMatrixShaper::Eval_FromPCS<1>, &cMatrixShaper::Eval_FromPCS<2>,
            &cMatrixShaper::Eval_FromPCS<3>};
        evaluator = table[f & 3];
    }
}

template <int N> void cMatrixShaper::Eval_ToPCS(const std::uint16_t* in, std::uint16_t* out) const
{
    vec3fixed_t v;
    ShapeIn<(N & MtxShaper_HasCurves) != 0>(in, v, curveSamples, curveDomain, curves);
    const vec3wide_t w = (N & MtxShaper_HasMatrix) ? matrix * v : vec3wide_t::Of(v);
    for (int i = 0; i < 3; ++i)
        out[i] = ToPCSWord(w[i]);
}

template <int N> void cMatrixShaper::Eval_FromPCS(const std::uint16_t* in, std::uint16_t* out) const
{
    vec3fixed_t v;
    for (int i = 0; i < 3; ++i)
        v[i].value = std::int32_t(in[i]) * 2;
    const vec3wide_t w = (N & MtxShaper_HasMatrix) ? matrix * v : vec3wide_t::Of(v);
    ShapeOut<(N & MtxShaper_HasCurves) != 0>(w, out, curveSamples, curveDomain, curves);
}

template <int N> void cMatrixShaper::Eval_NonePCS(const std::uint16_t* in, std::uint16_t* out) const
{
    vec3fixed_t v;
    ShapeIn<(N & MtxShaper_HasPreCurves) != 0>(in, v, preCurveSamples, preCurveDomain, preCurves);
    const vec3wide_t w = (N & MtxShaper_HasMatrix) ? matrix * v : vec3wide_t::Of(v);
    ShapeOut<(N & MtxShaper_HasCurves) != 0>(w, out, curveSamples, curveDomain, curves);
}

cMatrixShaper& cMatrixShaper::BuildToPCS(const cProfile& profile, cMatrixShaper& result)
{
    if (profile.ColorSpace() == kGray) return BuildGrayToPCS(profile, result);
    mat33real_t m;
    cGammaTable c[3];
    if (!PrimariesMatrix(profile, m) || !RGBCurves(profile, c)) {
        result = cMatrixShaper();
        return result;
    }
    result = cMatrixShaper(m, c, MtxShaper_ToPCS);
    return result;
}

cMatrixShaper& cMatrixShaper::BuildFromPCS(const cProfile& profile, cMatrixShaper& result)
{
    if (profile.ColorSpace() == kGray) return BuildGrayFromPCS(profile, result);
    mat33real_t m, inv;
    cGammaTable c[3];
    if (!PrimariesMatrix(profile, m) || !RGBCurves(profile, c) || !m.Inverse(inv)) {
        result = cMatrixShaper();
        return result;
    }
    ReverseAll(c);
    result = cMatrixShaper(inv, c, MtxShaper_FromPCS);
    return result;
}

cMatrixShaper& cMatrixShaper::BuildNonePCS(const cProfile& input, const cProfile& output,
                                           cMatrixShaper& result)
{
    mat33real_t mIn, mOut, invOut;
    cGammaTable pre[3], post[3];
    if (!PrimariesMatrix(input, mIn) || !PrimariesMatrix(output, mOut) || !RGBCurves(input, pre) ||
        !RGBCurves(output, post) || !mOut.Inverse(invOut)) {
        result = cMatrixShaper();
        return result;
    }
    ReverseAll(post);
    result = cMatrixShaper(invOut * mIn, pre, post, MtxShaper_NonePCS);
    return result;
}

cMatrixShaper& cMatrixShaper::BuildGrayToPCS(const cProfile& profile, cMatrixShaper& result)
{
    cGammaTable c[3];
    if (!GrayCurves(profile, c)) {
        result = cMatrixShaper();
        return result;
    }
    const sCIEXYZ& w = profile.Illuminant();
    const float row[3] = {w.X / 3.0f, w.Y / 3.0f, w.Z / 3.0f};
    mat33real_t m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = row[i];
    result = cMatrixShaper(m, c, MtxShaper_ToPCS);
    return result;
}

cMatrixShaper& cMatrixShaper::BuildGrayFromPCS(const cProfile& profile, cMatrixShaper& result)
{
    cGammaTable c[3];
    if (!GrayCurves(profile, c)) {
        result = cMatrixShaper();
        return result;
    }
    ReverseAll(c);
    // Every channel is taken from the PCS Y. The gray value, kept from channel
    // 0, is Y relative to the illuminant's Y: dividing by its X would make gray
    // output about 3.7% too bright and clip near-whites.
    const sCIEXYZ& w = profile.Illuminant();
    mat33real_t m{};
    m[0][1] = 1.0f / w.Y;
    m[1][1] = 1.0f / w.Y;
    m[2][1] = 1.0f / w.Z;
    result = cMatrixShaper(m, c, MtxShaper_FromPCS);
    return result;
}

} // namespace CMM
} // namespace Qorva
