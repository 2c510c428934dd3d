// Interpolation in a regular grid of 16-bit words with 1 or 3 to 8 inputs:
// trilinear or tetrahedral for three inputs, sliced recursion above. Each
// input may have its own number of grid points.
#pragma once

#include <cstdint>

namespace Qorva {
namespace CMM {

namespace Detail {

// The tetrahedron of a cube cell that holds a point: word offsets from the
// cell's lower corner to the three further corners of the path from the lower
// to the upper corner, and the rests that weigh the three steps, largest first.
struct sTetrahedron
{
    int o1, o2, o3;
    int r1, r2, r3;
};

// dx, dy, dz: word steps to the upper neighbour along each axis (0 at the
// grid's last node); rx, ry, rz: the 16-bit rests. The axes are taken in
// order of falling rest. Where rests tie, either order of the tied axes gives
// the same sum to the bit, so the order is found without branches: random
// pixels would mispredict a chain of comparisons most of the time.
inline sTetrahedron TetrahedronOf(int dx, int dy, int dz, int rx, int ry, int rz)
{
    // Axis orders by (rx >= ry) | (ry >= rz) << 1 | (rx >= rz) << 2; keys 4 and 3
    // cannot occur and take an order that is valid for their neighbours.
    static constexpr unsigned char kOrder[8][3] = {{2, 1, 0}, {2, 0, 1}, {1, 2, 0}, {2, 1, 0},
                                                   {0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}};
    const int d[3] = {dx, dy, dz};
    const int r[3] = {rx, ry, rz};
    const unsigned char* o = kOrder[int(rx >= ry) | int(ry >= rz) << 1 | int(rx >= rz) << 2];
    return {d[o[0]], d[o[0]] + d[o[1]], dx + dy + dz, r[o[0]], r[o[1]], r[o[2]]};
}

// Tetrahedral interpolation of the outputs at `cell` (the lower corner's
// first word). Outputs is the output count when known at compile time, else 0
// and `outputs` holds it.
template <int Outputs>
inline void TetrahedralInterpolate(const std::uint16_t* cell, const sTetrahedron& t, std::uint16_t* out,
                                   int outputs)
{
    const int n = Outputs ? Outputs : outputs;
#pragma GCC unroll 4
    for (int k = 0; k < n; ++k) {
        const int c0 = cell[k];
        const int c1 = cell[t.o1 + k];
        const int c2 = cell[t.o2 + k];
        const int c3 = cell[t.o3 + k];
        const std::int64_t sum = std::int64_t(c1 - c0) * t.r1 + std::int64_t(c2 - c1) * t.r2 +
                                 std::int64_t(c3 - c2) * t.r3 + 0x7FFF;
        out[k] = std::uint16_t(c0 + int(sum / 0xFFFF));
    }
}

} // namespace Detail

class cIpol3D
{
public:
    using Evaluator = void (cIpol3D::*)(const std::uint16_t* in, std::uint16_t* out,
                                        const std::uint16_t* grid) const;

    cIpol3D() = default;
    cIpol3D(int gridPoints, int inputs, int outputs, bool tetrahedral);
    // A grid whose inputs may differ in point count: points[t] is the count of input t.
    cIpol3D(const int* points, int inputs, int outputs, bool tetrahedral);
    cIpol3D(const cIpol3D&) = default;
    cIpol3D& operator=(const cIpol3D&) = default;
    void swap(cIpol3D& other);

    // The grid routine for the input count, or null (with a message) when there is none.
    Evaluator CalcEvaluator() const;

    void Eval1Input(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const;
    void Eval3Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const;
    void EvalTetrahedral16(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const;
    void Eval4Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const;
    void Eval5Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const;
    void Eval6Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const;
    void Eval7Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const;
    void Eval8Inputs(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const;

    // Word index of the node that the inputs hit exactly, or -1.
    int PatchLUTIndex(const std::uint16_t* at, int inputs) const;

    // Grid points of input t (0 past the eighth input).
    int PointsOf(int input) const { return input >= 0 && input < 8 ? axisPoints[input] : 0; }
    // True when every input has the same number of points.
    bool IsUniform() const;
    // Nodes of the grid (points of every input multiplied), or -1 above `limit`.
    std::int64_t Nodes(std::int64_t limit) const;

    // Points on every axis; 0 when the inputs differ in point count.
    std::int32_t gridPoints = 0;
    std::int32_t inputCount = 0;
    std::int32_t outputCount = 0;
    // gridPoints - 1; 0 when the inputs differ in point count.
    std::int32_t domain = 0;
    // strides[k]: the step between neighbours along input n - 1 - k (outputs
    // times the points of every later input); domains[k]: that input's points - 1.
    // Both count from the last input, so a kernel for the last m inputs of a
    // grid reads the same entries as one for a grid of m inputs.
    std::int32_t strides[8] = {};
    std::int32_t domains[8] = {};
    // axisPoints[t]: grid points of input t.
    std::int32_t axisPoints[8] = {};
    bool tetrahedral = false;

private:
    template <int N>
    void EvalSliced(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const;
};

} // namespace CMM
} // namespace Qorva
