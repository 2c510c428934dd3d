// The stage between two profiles of a transform: converts the connection-space
// values that one side delivers (XYZ or Lab) into those that the next side
// expects, with absolute-colorimetric scaling or black-point compensation as a
// 15.16 matrix and offset set up once.
#pragma once

#include "color/cmm/CIE.h"
#include "color/cmm/FixedPoint.h"
#include "color/cmm/Matrix33.h"

#include <cstdint>

namespace Qorva {
namespace CMM {

class cConversion
{
public:
    enum eMode
    {
        XYZRelative = 0,
        LabRelative = 1
    };

    using Evaluator = void (cConversion::*)(const std::uint16_t* in, std::uint16_t* out) const;

    // No evaluator: the values pass unchanged (matrix and offset are read only with one).
    cConversion() : evaluator(nullptr), matrix(mat33fixed_t::Unit()), offset() {}
    cConversion(const cConversion&) = default;
    cConversion& operator=(const cConversion&) = default;
    void swap(cConversion& other);

    void CalcEvaluator(bool absolute, int inputMode, const sCIEXYZ& blackIn, const sCIEXYZ& whiteIn,
                       const sCIEXYZ& illuminantIn, const mat33real_t& adaptationIn, int outputMode,
                       const sCIEXYZ& blackOut, const sCIEXYZ& whiteOut, const sCIEXYZ& illuminantOut,
                       const mat33real_t& adaptationOut, bool blackPointCompensation, float adaptationState);

    void FromXYZRelLUT(bool absolute, const sCIEXYZ& blackIn, const sCIEXYZ& whiteIn,
                       const sCIEXYZ& illuminantIn, const mat33real_t& adaptationIn, int outputMode,
                       const sCIEXYZ& blackOut, const sCIEXYZ& whiteOut, const sCIEXYZ& illuminantOut,
                       const mat33real_t& adaptationOut, bool blackPointCompensation, float adaptationState,
                       mat33real_t& m, vec3real_t& o);
    void FromLabRelLUT(bool absolute, const sCIEXYZ& blackIn, const sCIEXYZ& whiteIn,
                       const sCIEXYZ& illuminantIn, const mat33real_t& adaptationIn, int outputMode,
                       const sCIEXYZ& blackOut, const sCIEXYZ& whiteOut, const sCIEXYZ& illuminantOut,
                       const mat33real_t& adaptationOut, bool blackPointCompensation, float adaptationState,
                       mat33real_t& m, vec3real_t& o);

    bool HasEvaluator() const { return evaluator != nullptr; }
    void Eval(const std::uint16_t* in, std::uint16_t* out) const { (this->*evaluator)(in, out); }

    void XYZ2Lab(const std::uint16_t* in, std::uint16_t* out) const;
    void Lab2XYZ2Lab(const std::uint16_t* in, std::uint16_t* out) const;
    void XYZ2XYZ(const std::uint16_t* in, std::uint16_t* out) const;
    void Lab2XYZ(const std::uint16_t* in, std::uint16_t* out) const;

    static void ComputeBlackPointCompensation(const sCIEXYZ& blackIn, const sCIEXYZ& whiteIn,
                                              const sCIEXYZ& illuminantIn, const sCIEXYZ& blackOut,
                                              const sCIEXYZ& whiteOut, const sCIEXYZ& illuminantOut,
                                              mat33real_t& m, vec3real_t& o);
    static void ComputeAbsoluteCoefficients(const sCIEXYZ& whiteIn, const mat33real_t& adaptationIn,
                                            const sCIEXYZ& whiteOut, const mat33real_t& adaptationOut,
                                            float adaptationState, mat33real_t& m, vec3real_t& o);

    Evaluator evaluator;
    mat33fixed_t matrix;
    vec3fixed_t offset;

private:
    // Matrix, offset and the 1.15 packing of a 15.16 XYZ.
    void ApplyMatrix(const std::int32_t* v, std::uint16_t* out) const;
    // Both halves of CalcEvaluator: the evaluator for the two modes and, where
    // the values are scaled, the real-valued matrix and offset.
    void FromRelLUT(int inputMode, bool absolute, const sCIEXYZ& blackIn, const sCIEXYZ& whiteIn,
                    const sCIEXYZ& illuminantIn, const mat33real_t& adaptationIn, int outputMode,
                    const sCIEXYZ& blackOut, const sCIEXYZ& whiteOut, const sCIEXYZ& illuminantOut,
                    const mat33real_t& adaptationOut, bool blackPointCompensation, float adaptationState,
                    mat33real_t& m, vec3real_t& o);
};

} // namespace CMM
} // namespace Qorva
