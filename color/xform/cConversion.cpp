// PCS conversion stages: choice of evaluator and the 15.16 coefficients.
#include "color/xform/cConversion.h"

#include "color/cmm/Rounding.h"
#include "color/cmm/WhitePoint.h"

#include <QtGlobal>

#include <cmath>
#include <utility>

namespace Qorva {
namespace CMM {

// Carries a colour from one side of a transform to the next as three 16-bit words of XYZ or Lab.
// CalcEvaluator runs first: it clears the evaluator, lets FromRelLUT choose one and fill a
// real-valued matrix and offset, drops an evaluator that would change nothing, and otherwise
// stores the coefficients in 15.16. Each colour then goes through Eval, which calls the chosen
// function. All four evaluators pass through ApplyMatrix, so scaling takes place in XYZ even when
// both sides are Lab. A null evaluator means that the words pass unchanged, so HasEvaluator has to
// be tested before Eval.
void cConversion::swap(cConversion& other)
{
    std::swap(evaluator, other.evaluator);
    std::swap(matrix, other.matrix);
    std::swap(offset, other.offset);
}

void cConversion::ComputeAbsoluteCoefficients(const sCIEXYZ& whiteIn, const mat33real_t& adaptationIn,
                                              const sCIEXYZ& whiteOut, const mat33real_t& adaptationOut,
                                              float adaptationState, mat33real_t& m, vec3real_t& o)
{
    // Each white goes through its own side's adaptation before the two are compared. The divisions
    // by wo below need an output white without a zero component.
    const vec3real_t wi = adaptationIn * vec3real_t{{whiteIn.X, whiteIn.Y, whiteIn.Z}};
    const vec3real_t wo = adaptationOut * vec3real_t{{whiteOut.X, whiteOut.Y, whiteOut.Z}};
    // The state is compared with exactly 1, and every other value takes the matrix path without a
    // blend between the two. Here a diagonal is enough: an input white of 0.8 over an output white
    // of 1.0 gives a factor of 0.8.
    if (adaptationState == 1.0f) {
        m = mat33real_t{};
        for (int k = 0; k < 3; ++k)
            m[k][k] = wi[k] / wo[k];
    } else {
        // An observer who is not adapted sees the colours under each side's own
        // white: scale the input's relative values to its white in the PCS, undo
        // its adaptation, adapt to the output side, and scale from the output's
        // white. Scaling both ways in one step before the adaptations would tie
        // the result to the order of the two matrices, and the direct transform
        // would then disagree with the same two steps taken through Lab at D50.
        const float d50[3] = {kD50X, kD50Y, kD50Z};
        mat33real_t toPcsWhite{}, fromPcsWhite{};
        for (int k = 0; k < 3; ++k) {
            toPcsWhite[k][k] = wi[k] / d50[k];
            fromPcsWhite[k][k] = d50[k] / wo[k];
        }
        // A singular adaptation matrix leaves the partly reduced inverse, as documented.
        mat33real_t inv;
        adaptationIn.Inverse(inv);
        // The factors act on a colour from right to left and do not commute, so their order must
        // stay. With equal whites and equal invertible adaptations they cancel to the identity, up
        // to rounding.
        m = fromPcsWhite * (adaptationOut * (inv * toPcsWhite));
    }
    o = vec3real_t{{0.0f, 0.0f, 0.0f}};
}

// Fits one line per component. When both sides share an illuminant, the line keeps that illuminant
// fixed and sends the input black to the output black. With illuminant 1.0 and blacks 0.01 and
// 0.03, t is -0.99, the slope 0.9798 and the offset 0.0202, so 0.01 maps to 0.03 and 1.0 stays
// 1.0.
void cConversion::ComputeBlackPointCompensation(const sCIEXYZ& blackIn, const sCIEXYZ& whiteIn,
                                                const sCIEXYZ& illuminantIn, const sCIEXYZ& blackOut,
                                                const sCIEXYZ& whiteOut, const sCIEXYZ& illuminantOut,
                                                mat33real_t& m, vec3real_t& o)
{
    sCIEXYZ bi = blackIn;
    sCIEXYZ bo = blackOut;
    AdaptToIlluminant(bi, whiteIn, illuminantIn, blackIn);
    AdaptToIlluminant(bo, whiteOut, illuminantOut, blackOut);
    const float biv[3] = {bi.X, bi.Y, bi.Z};
    const float bov[3] = {bo.X, bo.Y, bo.Z};
    const float iiv[3] = {illuminantIn.X, illuminantIn.Y, illuminantIn.Z};
    const float iov[3] = {illuminantOut.X, illuminantOut.Y, illuminantOut.Z};
    m = mat33real_t{};
    for (int k = 0; k < 3; ++k) {
        // The adapted black must differ from the illuminant in each component, or t is zero and
        // both divisions fail.
        const float t = biv[k] - iiv[k];
        m[k][k] = (bov[k] - iov[k]) / t;
        o[k] = -iov[k] * (bov[k] - biv[k]) / t;
    }
}

void cConversion::FromRelLUT(int inputMode, bool absolute, const sCIEXYZ& blackIn, const sCIEXYZ& whiteIn,
                             const sCIEXYZ& illuminantIn, const mat33real_t& adaptationIn, int outputMode,
                             const sCIEXYZ& blackOut, const sCIEXYZ& whiteOut, const sCIEXYZ& illuminantOut,
                             const mat33real_t& adaptationOut, bool blackPointCompensation,
                             float adaptationState, mat33real_t& m, vec3real_t& o)
{
    // Indexed by input mode, then output mode.
    static constexpr Evaluator kEvaluators[2][2] = {{&cConversion::XYZ2XYZ, &cConversion::XYZ2Lab},
                                                    {&cConversion::Lab2XYZ, &cConversion::Lab2XYZ2Lab}};
    // Both early returns leave evaluator, m and o as the caller set them, which is why
    // CalcEvaluator starts from null, the identity and a zero offset.
    if (outputMode != XYZRelative && outputMode != LabRelative) return;
    // Between two sides of one PCS the values pass unchanged unless they are scaled.
    if (outputMode == inputMode && !absolute && !blackPointCompensation) return;
    // The mode values serve directly as indexes, so XYZRelative must stay 0 and LabRelative 1. Lab
    // in and XYZ out, for example, pick row 1, column 0: Lab2XYZ.
    evaluator = kEvaluators[inputMode][outputMode];
    // Absolute scaling wins when both flags are set. With neither, only the space changes and the
    // matrix stays the identity.
    if (absolute)
        ComputeAbsoluteCoefficients(whiteIn, adaptationIn, whiteOut, adaptationOut, adaptationState, m, o);
    else if (blackPointCompensation)
        ComputeBlackPointCompensation(blackIn, whiteIn, illuminantIn, blackOut, whiteOut, illuminantOut, m,
                                      o);
}

void cConversion::FromXYZRelLUT(bool absolute, const sCIEXYZ& blackIn, const sCIEXYZ& whiteIn,
                                const sCIEXYZ& illuminantIn, const mat33real_t& adaptationIn, int outputMode,
                                const sCIEXYZ& blackOut, const sCIEXYZ& whiteOut,
                                const sCIEXYZ& illuminantOut, const mat33real_t& adaptationOut,
                                bool blackPointCompensation, float adaptationState, mat33real_t& m,
                                vec3real_t& o)
{
    FromRelLUT(XYZRelative, absolute, blackIn, whiteIn, illuminantIn, adaptationIn, outputMode, blackOut,
               whiteOut, illuminantOut, adaptationOut, blackPointCompensation, adaptationState, m, o);
}

void cConversion::FromLabRelLUT(bool absolute, const sCIEXYZ& blackIn, const sCIEXYZ& whiteIn,
                                const sCIEXYZ& illuminantIn, const mat33real_t& adaptationIn, int outputMode,
                                const sCIEXYZ& blackOut, const sCIEXYZ& whiteOut,
                                const sCIEXYZ& illuminantOut, const mat33real_t& adaptationOut,
                                bool blackPointCompensation, float adaptationState, mat33real_t& m,
                                vec3real_t& o)
{
    FromRelLUT(LabRelative, absolute, blackIn, whiteIn, illuminantIn, adaptationIn, outputMode, blackOut,
               whiteOut, illuminantOut, adaptationOut, blackPointCompensation, adaptationState, m, o);
}

void cConversion::CalcEvaluator(bool absolute, int inputMode, const sCIEXYZ& blackIn, const sCIEXYZ& whiteIn,
                                const sCIEXYZ& illuminantIn, const mat33real_t& adaptationIn, int outputMode,
                                const sCIEXYZ& blackOut, const sCIEXYZ& whiteOut,
                                const sCIEXYZ& illuminantOut, const mat33real_t& adaptationOut,
                                bool blackPointCompensation, float adaptationState)
{
    evaluator = nullptr;
    mat33real_t m = mat33real_t::Identity();
    vec3real_t o{{0.0f, 0.0f, 0.0f}};
    switch (inputMode) {
    case XYZRelative:
        FromXYZRelLUT(absolute, blackIn, whiteIn, illuminantIn, adaptationIn, outputMode, blackOut, whiteOut,
                      illuminantOut, adaptationOut, blackPointCompensation, adaptationState, m, o);
        break;
    case LabRelative:
        FromLabRelLUT(absolute, blackIn, whiteIn, illuminantIn, adaptationIn, outputMode, blackOut, whiteOut,
                      illuminantOut, adaptationOut, blackPointCompensation, adaptationState, m, o);
        break;
    default:
        qFatal("(internal) phase error\n");
        return;
    }
    // Only evaluators that deliver the space they receive can be dropped. XYZ2Lab and Lab2XYZ
    // still have to change the space when the matrix is the identity.
    if (evaluator == &cConversion::XYZ2XYZ || evaluator == &cConversion::Lab2XYZ2Lab) {
        bool identity = true;
        for (int i = 0; i < 3; ++i) {
            // The tolerance lies below one 15.16 step, which is about 1.53e-5.
            for (int j = 0; j < 3; ++j)
                identity = identity && std::fabs(m[i][j] - (i == j ? 1.0f : 0.0f)) <= 1e-5f;
            identity = identity && std::fabs(o[i]) <= 1e-5f;
        }
        if (identity) {
            evaluator = nullptr;
            return;
        }
    }
    for (int i = 0; i < 3; ++i) {
        // The scale of 65536 puts the coefficients in 15.16: 0.9798 is stored as 64212.
        for (int j = 0; j < 3; ++j)
            matrix[i][j].value = RoundToInt32(double(m[i][j]) * 65536.0);
        offset[i].value = RoundToInt32(double(o[i]) * 65536.0);
    }
}

void cConversion::ApplyMatrix(const std::int32_t* v, std::uint16_t* out) const
{
    vec3fixed_t x;
    for (int k = 0; k < 3; ++k)
        x[k].value = v[k];
    const vec3wide_t r = matrix * x;
    for (int k = 0; k < 3; ++k) {
        // The sum is in 15.16, like v and offset, and the shift drops one fraction bit to reach
        // 1.15, where 1.0 is 0x8000. Under the identity, 0x10000 thus leaves as 0x8000. The clamp
        // comes before the cast because a negative or too large sum would otherwise wrap to an
        // unrelated word.
        const std::int64_t p = (r[k] + offset[k].value) >> 1;
        out[k] = std::uint16_t(p < 0 ? 0 : (p > 0xFFFF ? 0xFFFF : p));
    }
}

void cConversion::XYZ2XYZ(const std::uint16_t* in, std::uint16_t* out) const
{
    // Doubling turns 1.15 into 15.16. All three words are read before ApplyMatrix writes, so in
    // and out may be the same buffer.
    const std::int32_t v[3] = {std::int32_t(in[0]) * 2, std::int32_t(in[1]) * 2, std::int32_t(in[2]) * 2};
    ApplyMatrix(v, out);
}

void cConversion::Lab2XYZ(const std::uint16_t* in, std::uint16_t* out) const
{
    sCIELab lab;
    lab.SetFromFixed(in);
    sCIEXYZ xyz;
    xyz.Set(lab);
    std::uint16_t w[3];
    xyz.ToFixed115(w);
    // The converted XYZ is already rounded to 1.15 words here, so the matrix gets the same kind of
    // input as in XYZ2XYZ.
    const std::int32_t v[3] = {std::int32_t(w[0]) * 2, std::int32_t(w[1]) * 2, std::int32_t(w[2]) * 2};
    ApplyMatrix(v, out);
}

namespace {

void WordsXYZToLab(const std::uint16_t* w, std::uint16_t* out)
{
    // Zero XYZ is answered directly, with a zero lightness word and both colour words at the
    // midpoint 0x8000, without the float conversion.
    if (w[0] == 0 && w[1] == 0 && w[2] == 0) {
        out[0] = 0;
        out[1] = out[2] = 0x8000;
        return;
    }
    sCIEXYZ xyz;
    xyz.SetFromFixed115(w);
    sCIELab lab;
    lab.Set(xyz);
    lab.ToFixed(out);
}

} // namespace

void cConversion::XYZ2Lab(const std::uint16_t* in, std::uint16_t* out) const
{
    std::uint16_t w[3];
    // The matrix has to run before the change of space, since its coefficients apply to XYZ and
    // not to Lab.
    XYZ2XYZ(in, w);
    WordsXYZToLab(w, out);
}

void cConversion::Lab2XYZ2Lab(const std::uint16_t* in, std::uint16_t* out) const
{
    std::uint16_t w[3];
    // Lab2XYZ has already applied matrix and offset, so the step back to Lab must not scale again.
    Lab2XYZ(in, w);
    WordsXYZToLab(w, out);
}

} // namespace CMM
} // namespace Qorva
