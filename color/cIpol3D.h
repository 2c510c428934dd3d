// Interpolation in a regular grid of 16-bit words with 1 or 3 to 8 inputs:
// trilinear or tetrahedral for three inputs, sliced recursion above.
#pragma once

#include <cstdint>

namespace Qorva {
namespace CMM {

class cIpol3D
{
public:
    using Evaluator = void (cIpol3D::*)(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const;

    cIpol3D() = default;
    cIpol3D(int gridPoints, int inputs, int outputs, bool tetrahedral);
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

    std::int32_t gridPoints = 0;
    std::int32_t inputCount = 0;
    std::int32_t outputCount = 0;
    std::int32_t domain = 0;
    // strides[k] = outputs x points^k: the step between neighbours along input n - 1 - k.
    std::int32_t strides[8] = {};
    bool tetrahedral = false;

private:
    template <int N>
    void EvalSliced(const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* grid) const;
};

} // namespace CMM
} // namespace Qorva
