// The matrix-shaper pipeline of profiles without lookup tables: per-channel
// tone curves and a 3 x 3 matrix in 15.16 fixed point, device to PCS XYZ,
// PCS XYZ to device, or two RGB profiles merged device to device. The
// evaluator is chosen for the stages present; identity stages are dropped.
#pragma once

#include "color/cmm/FixedPoint.h"
#include "color/cmm/Matrix33.h"
#include "color/xform/Int2Type.h"

#include <QFlags>

#include <cstdint>
#include <vector>

namespace Qorva {
namespace CMM {

class cGammaTable;
class cProfile;

enum eMtxShaper_Flag : std::uint32_t
{
    MtxShaper_HasMatrix = 0x01,
    MtxShaper_HasCurves = 0x02,
    MtxShaper_HasPreCurves = 0x04,
    MtxShaper_ToPCS = 0x08,
    MtxShaper_FromPCS = 0x10,
    MtxShaper_NonePCS = 0x18,
};
Q_DECLARE_FLAGS(eMtxShaper_Flags, eMtxShaper_Flag)

class cMatrixShaper
{
public:
    using Evaluator = void (cMatrixShaper::*)(const std::uint16_t* in, std::uint16_t* out) const;

    cMatrixShaper();
    cMatrixShaper(const mat33real_t& m, const cGammaTable* curves, eMtxShaper_Flags direction);
    cMatrixShaper(const mat33real_t& m, const cGammaTable* preCurves, const cGammaTable* curves,
                  eMtxShaper_Flags direction);
    cMatrixShaper(const cMatrixShaper&) = default;
    cMatrixShaper& operator=(const cMatrixShaper&) = default;
    void swap(cMatrixShaper& other);

    bool IsSetUp() const { return evaluator != nullptr; }
    void Eval(const std::uint16_t* in, std::uint16_t* out) const { (this->*evaluator)(in, out); }
    void CalcEvaluator();

    template <int N> void Eval_ToPCS(const std::uint16_t* in, std::uint16_t* out) const;
    template <int N> void Eval_FromPCS(const std::uint16_t* in, std::uint16_t* out) const;
    template <int N> void Eval_NonePCS(const std::uint16_t* in, std::uint16_t* out) const;

    static cMatrixShaper& BuildToPCS(const cProfile& profile, cMatrixShaper& result);
    static cMatrixShaper& BuildFromPCS(const cProfile& profile, cMatrixShaper& result);
    static cMatrixShaper& BuildNonePCS(const cProfile& input, const cProfile& output, cMatrixShaper& result);
    static cMatrixShaper& BuildGrayToPCS(const cProfile& profile, cMatrixShaper& result);
    static cMatrixShaper& BuildGrayFromPCS(const cProfile& profile, cMatrixShaper& result);

    eMtxShaper_Flags flags;
    mat33fixed_t matrix;
    std::int32_t curveSamples = 0;
    std::int32_t curveDomain = 0;
    std::vector<std::uint16_t> curves[3];
    std::int32_t preCurveSamples = 0;
    std::int32_t preCurveDomain = 0;
    std::vector<std::uint16_t> preCurves[3];
    Evaluator evaluator = nullptr;

private:
    void SetMatrix(const mat33real_t& m);
    // Copies a curve set (brought to one entry count); false when all three are straight.
    bool TakeCurves(const cGammaTable* source, std::vector<std::uint16_t>* target, std::int32_t& samples,
                    std::int32_t& domain);
};

} // namespace CMM
} // namespace Qorva

Q_DECLARE_OPERATORS_FOR_FLAGS(Qorva::CMM::eMtxShaper_Flags)
