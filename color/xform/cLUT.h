// The engine's general colour table: a chain of optional stages (curves,
// 15.16 matrices, a multi-dimensional grid) mapping 1 to 16 input channels of
// 16-bit words to 1 to 16 output channels, evaluated one pixel at a time in
// integer arithmetic.
#pragma once

#include "color/cmm/FixedPoint.h"
#include "color/cmm/IccTypes.h"
#include "color/cmm/Matrix33.h"
#include "color/cmm/cIpol3D.h"
#include "color/cmm/cLinearIpol1D.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cGridWords.h"

#include <QFlags>

#include <cstdint>
#include <vector>

namespace Qorva {
namespace CMM {

struct sTagIO;
class cProfile;
class cProcessing;

enum eLUT_Flag : std::uint32_t
{
    LUT_HasMatrix = 0x0001,
    LUT_HasInputCurves = 0x0002,
    LUT_Has3DGrid = 0x0004,
    LUT_HasOutputCurves = 0x0008,
    LUT_HasPreGridMatrix = 0x0400,
    LUT_HasPreGridCurves = 0x0800,
    LUT_HasPostGridMatrix = 0x1000,
    LUT_HasPostGridCurves = 0x2000,
    LUT_V4OutputLab = 0x4000,
    LUT_V4InputLab = 0x8000,
};
Q_DECLARE_FLAGS(eLUT_Flags, eLUT_Flag)

enum eSampler_Flag : std::uint32_t
{
    Sampler_HasInputCurves = 0x0002,
    Sampler_HasOutputCurves = 0x0008,
    Sampler_Inspect = 0x40000000,
};
Q_DECLARE_FLAGS(eSampler_Flags, eSampler_Flag)

// Compile-time channel counts of the specialised evaluation routines.
template <int In, int Out> struct Channels2Type
{
    static constexpr int inputs = In;
    static constexpr int outputs = Out;
};

// The most channels a table side can have: the curve sets and working buffers hold 16.
constexpr int kMaxLUTChannels = 16;

class cLUT
{
public:
    using Evaluator = void (cLUT::*)(const std::uint16_t* in, std::uint16_t* out) const;
    // Returns 0 to stop the sampling.
    using Sampler = int (*)(const std::uint16_t* in, std::uint16_t* out, void* context);

    cLUT();
    cLUT(int gridPoints, int inputs, int outputs, bool tetrahedral);
    cLUT(const cLUT& other);
    cLUT& operator=(const cLUT& other);
    ~cLUT();
    void swap(cLUT& other);

    // Set up: a routine was chosen and both channel counts are non-zero.
    bool IsSetUp() const { return evaluator != nullptr && inputChannels != 0 && outputChannels != 0; }
    void Eval(const std::uint16_t* in, std::uint16_t* out) const { (this->*evaluator)(in, out); }

    cLUT& SetFlags(eLUT_Flags newFlags);
    cLUT& Set3DGrid(int gridPoints, int inputs, int outputs, bool tetrahedral);
    // A grid whose inputs may differ in point count: points[t] is the count of
    // input t (at most 8 inputs; all counts 0 remove the grid).
    cLUT& Set3DGrid(const int* points, int inputs, int outputs, bool tetrahedral);
    cLUT& SetLinearTable(int kind, const cGammaTable* curves);
    cLUT& SetMatrix(const mat33fixed_t& m);
    cLUT& SetMatrix(const mat33real_t& m);
    cLUT& SetMatrix(eLUT_Flag stage, const mat33fixed_t& m, const vec3fixed_t& offset);
    cLUT& SetMatrix(eLUT_Flag stage, const mat33real_t& m, const vec3real_t& offset);
    void SetTetrahedralCLUT(bool tetrahedral);
    void CalcEvaluators();

    bool Sample3DGrid(Sampler sampler, void* context, eSampler_Flags samplerFlags);
    float EvalReverse(const std::uint16_t* target, std::uint16_t* result, const std::uint16_t* guess) const;
    void PatchLUT(const std::uint16_t* at, const std::uint16_t* values, int outputs, int inputs);

    // Tables computed through transforms (defined with the proofing code):
    // the soft-proof Lab table, the gamut-check table, and input curves
    // measured through a chain of processings.
    void ComputeSoftProof(const cProfile* proof, icRenderingIntent intent, const cProfile* lab);
    void ComputeGamutWithInput(const cProfile* input, const cProfile* proof, icRenderingIntent intent,
                               const cProfile* lab);
    void ComputePrelinearizationTables(const cProcessing** list, int count);

    // Words of a grid of these dimensions, or -1 when the count would exceed `limit`.
    static std::int64_t GridWords(int gridPoints, int inputs, int outputs, std::int64_t limit);
    static std::int64_t GridWords(const int* points, int inputs, int outputs, std::int64_t limit);

    // Which reading of an element of the given type the tag signature asks
    // for: two tags of one variant naming the same element read the same
    // table out of it, tags of different variants may not (the Lab
    // encodings of 8-bit and version 4 tables depend on the table's role).
    static int ReadingVariant(icTagSignature tag, icTagTypeSignature elementType);

    // Tag element reading and writing ('mft1', 'mft2', 'mAB ', 'mBA ').
    bool Load(sTagIO& io);
    bool Save(sTagIO& io) const;
    bool Load_8(sTagIO& io);
    bool Load_16(sTagIO& io);
    bool Load_AtoB_V4(sTagIO& io);
    bool Load_BtoA_V4(sTagIO& io);
    bool Save_8(sTagIO& io) const;
    bool Save_16(sTagIO& io) const;
    bool Save_AtoB_V4(sTagIO& io) const;
    bool Save_BtoA_V4(sTagIO& io) const;

    // Evaluation routines (chosen by CalcEvaluators).
    void EvalLUT_Empty(const std::uint16_t* in, std::uint16_t* out) const;
    void EvalLUT_CLUT(const std::uint16_t* in, std::uint16_t* out) const;
    void EvalLUT_TL1_CLUT(const std::uint16_t* in, std::uint16_t* out) const;
    void EvalLUT_Full(const std::uint16_t* in, std::uint16_t* out) const;
    template <class C> void EvalLUT_Empty_XX(const std::uint16_t* in, std::uint16_t* out) const;
    template <class C> void EvalLUT_TL1_CLUT_XX(const std::uint16_t* in, std::uint16_t* out) const;
    template <class C> void EvalLUT_Full_XX(const std::uint16_t* in, std::uint16_t* out) const;

    eLUT_Flags flags;
    bool matrixOption = false;
    mat33fixed_t matrix;
    std::int32_t inputChannels = 0;
    cLinearIpol1D inputCurveParams;
    cGammaTable inputCurves[kMaxLUTChannels];
    cIpol3D gridParams;
    cGridWords gridValues;
    cIpol3D::Evaluator gridEvaluator = nullptr;
    std::int32_t outputChannels = 0;
    cLinearIpol1D outputCurveParams;
    cGammaTable outputCurves[kMaxLUTChannels];
    mat33fixed_t preGridMatrix;
    vec3fixed_t preGridOffset;
    cLinearIpol1D preGridCurveParams;
    cGammaTable preGridCurves[kMaxLUTChannels];
    mat33fixed_t postGridMatrix;
    vec3fixed_t postGridOffset;
    cLinearIpol1D postGridCurveParams;
    cGammaTable postGridCurves[kMaxLUTChannels];
    icTagTypeSignature elementType;
    std::int32_t gridPrecision = 2;
    Evaluator evaluator = nullptr;

private:
    template <int In, int Out>
    void FullStages(const std::uint16_t* in, std::uint16_t* out, int inputs, int outputs) const;
    template <int In, int Out>
    void CurvesAndGrid(const std::uint16_t* in, std::uint16_t* out, int inputs, int outputs) const;
    bool ReadCurveSet(sTagIO& io, std::uint32_t at, int count, int kind);
    bool WriteCurveSet(sTagIO& io, const cGammaTable* curves, int count) const;
    friend bool ReadCLUT_V4(sTagIO& io, cLUT& lut, unsigned int at);
};

bool ReadCLUT_V4(sTagIO& io, cLUT& lut, unsigned int at);

// Number of channels of the space, with its white and black device words
// (static tables); 0 for spaces without end points.
int EndPointsBySpace(icColorSpaceSignature space, const std::uint16_t** white, const std::uint16_t** black);
int ChannelsOf(icColorSpaceSignature space);

} // namespace CMM
} // namespace Qorva

Q_DECLARE_OPERATORS_FOR_FLAGS(Qorva::CMM::eLUT_Flags)
Q_DECLARE_OPERATORS_FOR_FLAGS(Qorva::CMM::eSampler_Flags)
