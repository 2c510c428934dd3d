// Grid interpolation kernels; every result is specified to the bit, so the
// arithmetic follows the fixed-point steps exactly. Each input has its own
// domain, so grids of 5 x 9 x 17 points interpolate as cubes do.
#include "color/cmm/cIpol3D.h"

#include "color/cmm/cLinearIpol1D.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Qorva {
namespace CMM {

namespace {

// Interpolates output words from a multidimensional grid that is passed in with each call. The
// constructor works out a stride and a domain per axis, numbered from the last input, and
// CalcEvaluator picks the kernel for the input count. A kernel turns each input word into two node
// offsets and a remainder, then blends the nodes. Four or more inputs are split into pairs of
// slices until three remain, which are interpolated in a tetrahedron.
struct Axis
{
    int lower; // word offset of the lower node
    int upper; // word offset of the upper node
    int rest;
};

// For the top word both offsets name the same node, so nothing beyond the end of the axis is read.
// Otherwise cell 4 with stride 3 gives 12 and 15.
inline Axis Along(std::uint16_t w, int domain, int stride)
{
    const Detail::AxisPosition p = Detail::Locate(w, domain);
    const int lower = p.cell * stride;
    return Axis{lower, w == 0xFFFF ? lower : lower + stride, p.rest};
}

} // namespace

cIpol3D::cIpol3D(int points, int inputs, int outputs, bool tetra)
{
    const int uniform[8] = {points, points, points, points, points, points, points, points};
    *this = cIpol3D(uniform, inputs, outputs, tetra);
}

// `points` is read for up to eight inputs, and its first element even when there are none.
// inputCount keeps the number as given, so Nodes and CalcEvaluator can still reject a bad one.
cIpol3D::cIpol3D(const int* points, int inputs, int outputs, bool tetra)
    : inputCount(inputs), outputCount(outputs), tetrahedral(tetra)
{
    const int axes = std::clamp(inputs, 0, 8);
    for (int t = 0; t < axes; ++t)
        axisPoints[t] = points[t];
    // Axes past the input count are never used; they repeat the first input's
    // count, so that a uniform grid keeps its strides, and saturate instead of overflowing.
    const int fill = axes > 0 ? axisPoints[0] : points[0];
    // Strides count words, and the last input varies fastest. Points 5, 9, 17 with 3 outputs give
    // strides 3, 51, 459 and domains 16, 8, 4.
    std::int64_t s = outputs;
    for (int k = 0; k < 8; ++k) {
        const int g = k < axes ? axisPoints[axes - 1 - k] : fill;
        strides[k] = std::int32_t(std::min<std::int64_t>(s, std::numeric_limits<std::int32_t>::max()));
        domains[k] = g > 0 ? g - 1 : 0;
        // Both factors fit 32 bits, so the 64-bit product cannot overflow before it is limited.
        s = std::min<std::int64_t>(s * g, std::numeric_limits<std::int32_t>::max());
    }
    // Zero marks a grid with differing axes; such a grid must be read through domains and
    // axisPoints.
    gridPoints = IsUniform() ? fill : 0;
    domain = gridPoints > 0 ? gridPoints - 1 : 0;
}

void cIpol3D::swap(cIpol3D& o)
{
    std::swap(*this, o);
}

bool cIpol3D::IsUniform() const
{
    const int axes = std::clamp(inputCount, 0, 8);
    for (int t = 1; t < axes; ++t)
        if (axisPoints[t] != axisPoints[0]) return false;
    return true;
}

// Counts nodes, not words, and gives -1 for a bad input count, a negative axis or a product above
// `limit`. Points 5, 9, 17 give 765. Testing after each factor keeps the product within 64 bits as
// long as `limit` is below 2^32.
std::int64_t cIpol3D::Nodes(std::int64_t limit) const
{
    if (inputCount < 0 || inputCount > 8) return -1;
    std::int64_t nodes = 1;
    for (int t = 0; t < inputCount; ++t) {
        if (axisPoints[t] < 0) return -1;
        nodes *= axisPoints[t];
        if (nodes > limit) return -1;
    }
    return nodes;
}

// Returns null for input counts without a kernel, two among them, so the result must be tested
// before use. The tetrahedral flag matters for three inputs only.
cIpol3D::Evaluator cIpol3D::CalcEvaluator() const
{
    switch (inputCount) {
    case 1:
        return &cIpol3D::Eval1Input;
    case 3:
        return tetrahedral ? &cIpol3D::EvalTetrahedral16 : &cIpol3D::Eval3Inputs;
    case 4:
        return &cIpol3D::Eval4Inputs;
    case 5:
        return &cIpol3D::Eval5Inputs;
    case 6:
        return &cIpol3D::Eval6Inputs;
    case 7:
        return &cIpol3D::Eval7Inputs;
    case 8:
        return &cIpol3D::Eval8Inputs;
    default:
        qCritical("Unsupported restoration (%d channels)\n", inputCount);
        return nullptr;
    }
}

void cIpol3D::Eval1Input(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const
{
    const Axis x = Along(in[0], domains[0], strides[0]);
    for (int k = 0; k < outputCount; ++k)
        out[k] = Detail::Lerp(grid[x.lower + k], grid[x.upper + k], x.rest);
}

void cIpol3D::Eval3Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const
{
    // The first input has the largest stride, so it uses index 2 and the last input index 0.
    const Axis X = Along(in[0], domains[2], strides[2]);
    const Axis Y = Along(in[1], domains[1], strides[1]);
    const Axis Z = Along(in[2], domains[0], strides[0]);
    using Detail::Lerp;
    for (int k = 0; k < outputCount; ++k) {
        auto d = [&](int x, int y, int z) { return int(grid[x + y + z + k]); };
        // Blends along x, then y, then z. Each step works on the integer result of the one before,
        // so another order could change the lowest bits. The digits in the names stand for y and
        // z, with 1 for the upper node.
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
    const Axis X = Along(in[0], domains[2], strides[2]);
    const Axis Y = Along(in[1], domains[1], strides[1]);
    const Axis Z = Along(in[2], domains[0], strides[0]);
    // The steps are relative to the lower corner. An input of 0xFFFF gives a step of 0, which
    // folds the cell flat along that axis.
    const Detail::sTetrahedron t = Detail::TetrahedronOf(X.upper - X.lower, Y.upper - Y.lower,
                                                         Z.upper - Z.lower, X.rest, Y.rest, Z.rest);
    Detail::TetrahedralInterpolate<0>(grid + X.lower + Y.lower + Z.lower, t, out, outputCount);
}

// N inputs: two slices along input 0, each evaluated with N - 1 inputs, then
// blended. Three inputs below four are always tetrahedral.
template <int N>
void cIpol3D::EvalSliced(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const
{
    // Because axes are numbered from the last input, the remaining inputs keep their indices when
    // the first one is split off. Each further input doubles the work: four inputs need 2
    // tetrahedra and eight need 32.
    const Axis K = Along(in[0], domains[N - 1], strides[N - 1]);
    // The slice buffers limit these kernels to 16 outputs.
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

// Gives the word offset of the node that the input hits exactly, or -1 if it lies between nodes or
// the input count is unsupported. `inputs` must match the grid's own count, since it selects the
// domains and strides.
int cIpol3D::PatchLUTIndex(const std::uint16_t* at, int inputs) const
{
    if (inputs != 1 && inputs != 3 && inputs != 4) {
        qCritical("(internal) %d Channels are not supported on PatchLUT\n", inputs);
        return -1;
    }
    int x[4] = {};
    for (int t = 0; t < inputs; ++t) {
        // The constant is 1 / 65535. On an axis of 16 points the word 4369 gives exactly 1 and
        // counts as a node, while 4370 leaves a fraction and is refused.
        const float v = float(at[t]) * (float(domains[inputs - 1 - t]) * 1.52590219e-05f);
        if (v - std::trunc(v) != 0.0f) return -1;
        x[t] = int(v);
    }
    switch (inputs) {
    case 1:
        return x[0] * strides[0];
    case 3:
        return x[0] * strides[2] + x[1] * strides[1] + x[2] * strides[0];
    default:
        return x[0] * strides[3] + x[1] * strides[2] + x[2] * strides[1] + x[3] * strides[0];
    }
}

} // namespace CMM
} // namespace Qorva
