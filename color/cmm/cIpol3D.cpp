// Grid interpolation kernels; every result is specified to the bit, so the
// arithmetic follows the fixed-point steps exactly.
#include "color/cmm/cIpol3D.h"

#include "color/cmm/cLinearIpol1D.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Qorva {
namespace CMM {

namespace {

struct Axis
{
    int lower; // word offset of the lower node
    int upper; // word offset of the upper node
    int rest;
};

inline Axis Along(std::uint16_t w, int domain, int stride)
{
    const Detail::AxisPosition p = Detail::Locate(w, domain);
    const int lower = p.cell * stride;
    return Axis{lower, w == 0xFFFF ? lower : lower + stride, p.rest};
}

} // namespace

cIpol3D::cIpol3D(int points, int inputs, int outputs, bool tetra)
    : gridPoints(points), inputCount(inputs), outputCount(outputs), domain(points > 0 ? points - 1 : 0), tetrahedral(tetra)
{
    // Strides past the input count are never used; they saturate instead of overflowing.
    std::int64_t s = outputs;
    for (int k = 0; k < 8; ++k) {
        strides[k] = std::int32_t(std::min<std::int64_t>(s, std::numeric_limits<std::int32_t>::max()));
        s = std::min<std::int64_t>(s * points, std::numeric_limits<std::int32_t>::max());
    }
}

void cIpol3D::swap(cIpol3D& o)
{
    std::swap(gridPoints, o.gridPoints);
    std::swap(inputCount, o.inputCount);
    std::swap(outputCount, o.outputCount);
    std::swap(domain, o.domain);
    std::swap(strides, o.strides);
    std::swap(tetrahedral, o.tetrahedral);
}

cIpol3D::Evaluator cIpol3D::CalcEvaluator() const
{
    switch (inputCount) {
    case 1: return &cIpol3D::Eval1Input;
    case 3: return tetrahedral ? &cIpol3D::EvalTetrahedral16 : &cIpol3D::Eval3Inputs;
    case 4: return &cIpol3D::Eval4Inputs;
    case 5: return &cIpol3D::Eval5Inputs;
    case 6: return &cIpol3D::Eval6Inputs;
    case 7: return &cIpol3D::Eval7Inputs;
    case 8: return &cIpol3D::Eval8Inputs;
    default:
        qCritical("Unsupported restoration (%d channels)\n", inputCount);
        return nullptr;
    }
}

void cIpol3D::Eval1Input(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const
{
    const Axis x = Along(in[0], domain, strides[0]);
    for (int k = 0; k < outputCount; ++k)
        out[k] = Detail::Lerp(grid[x.lower + k], grid[x.upper + k], x.rest);
}

void cIpol3D::Eval3Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const
{
    const Axis X = Along(in[0], domain, strides[2]);
    const Axis Y = Along(in[1], domain, strides[1]);
    const Axis Z = Along(in[2], domain, strides[0]);
    using Detail::Lerp;
    for (int k = 0; k < outputCount; ++k) {
        auto d = [&](int x, int y, int z) { return int(grid[x + y + z + k]); };
        const int dx00 = Lerp(d(X.lower, Y.lower, Z.lower), d(X.upper, Y.lower, Z.lower), X.rest);
        const int dx01 = Lerp(d(X.lower, Y.lower, Z.upper), d(X.upper, Y.lower, Z.upper), X.rest);
        const int dx10 = Lerp(d(X.lower, Y.upper, Z.lower), d(X.upper, Y.upper, Z.lower), X.rest);
        const int dx11 = Lerp(d(X.lower, Y.upper, Z.upper), d(X.upper, Y.upper, Z.upper), X.rest);
        const int dxy0 = Lerp(dx00, dx10, Y.rest);
        const int dxy1 = Lerp(dx01, dx11, Y.rest);
        out[k] = Lerp(dxy0, dxy1, Z.rest);
    }
}

void cIpol3D::EvalTetrahedral16(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const
{
    const Axis X = Along(in[0], domain, strides[2]);
    const Axis Y = Along(in[1], domain, strides[1]);
    const Axis Z = Along(in[2], domain, strides[0]);
    const Detail::sTetrahedron t = Detail::TetrahedronOf(X.upper - X.lower, Y.upper - Y.lower, Z.upper - Z.lower,
                                                         X.rest, Y.rest, Z.rest);
    Detail::TetrahedralInterpolate<0>(grid + X.lower + Y.lower + Z.lower, t, out, outputCount);
}

// N inputs: two slices along input 0, each evaluated with N - 1 inputs, then
// blended. Three inputs below four are always tetrahedral.
template <int N>
void cIpol3D::EvalSliced(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const
{
    const Axis K = Along(in[0], domain, strides[N - 1]);
    std::uint16_t t1[16];
    std::uint16_t t2[16];
    if constexpr (N == 4) {
        EvalTetrahedral16(in + 1, t1, grid + K.lower);
        EvalTetrahedral16(in + 1, t2, grid + K.upper);
    } else {
        EvalSliced<N - 1>(in + 1, t1, grid + K.lower);
        EvalSliced<N - 1>(in + 1, t2, grid + K.upper);
    }
    for (int i = 0; i < outputCount; ++i)
        out[i] = Detail::Lerp(t1[i], t2[i], K.rest);
}

void cIpol3D::Eval4Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const
{
    EvalSliced<4>(in, out, grid);
}

void cIpol3D::Eval5Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const
{
    EvalSliced<5>(in, out, grid);
}

void cIpol3D::Eval6Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const
{
    EvalSliced<6>(in, out, grid);
}

void cIpol3D::Eval7Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const
{
    EvalSliced<7>(in, out, grid);
}

void cIpol3D::Eval8Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const
{
    EvalSliced<8>(in, out, grid);
}

int cIpol3D::PatchLUTIndex(const std::uint16_t* at, int inputs) const
{
    if (inputs != 1 && inputs != 3 && inputs != 4) {
        qCritical("(internal) %d Channels are not supported on PatchLUT\n", inputs);
        return -1;
    }
    const float scale = float(domain) * 1.52590219e-05f;
    int x[4] = {};
    for (int t = 0; t < inputs; ++t) {
        const float v = float(at[t]) * scale;
        if (v - std::trunc(v) != 0.0f)
            return -1;
        x[t] = int(v);
    }
    switch (inputs) {
    case 1: return x[0] * strides[0];
    case 3: return x[0] * strides[2] + x[1] * strides[1] + x[2] * strides[0];
    default: return x[0] * strides[3] + x[1] * strides[2] + x[2] * strides[1] + x[3] * strides[0];
    }
}

} // namespace CMM
} // namespace Qorva
