// Lookup tables: stage installation, choice of the evaluation routine, the
// routines themselves, grid sampling, reverse evaluation and node patching.
#include "color/xform/cLUT.h"

#include "color/cmm/CIE.h"
#include "color/cmm/Rounding.h"
#include "pixels/base/SwapMembers.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Qorva {
namespace CMM {

namespace {

// Largest grid a table accepts: far beyond any real profile, small enough to allocate.
constexpr std::int64_t kMaxGridWords = std::int64_t(1) << 28;

// Maps 0..0xFFFF onto 16.16 fixed point so that full scale is exactly 1.0: words from 0x8000 up
// gain one, and 0xFFFF becomes 0x10000.
inline std::int32_t WordToFixed(int w)
{
    return w + (w + 0x7FFF) / 0xFFFF;
}

// Undoes WordToFixed: 0x10000 returns to 0xFFFF. Matrix results can fall outside 0..1, so they are
// clipped instead of wrapping.
inline std::uint16_t FixedToWord(std::int64_t y)
{
    const std::int64_t r = y - ((y + 0x7FFF) >> 16);
    return std::uint16_t(r < 0 ? 0 : (r > 0xFFFF ? 0xFFFF : r));
}

// Works in place on the first three channels, and a fourth passes unchanged. All three inputs are
// copied to v before any is overwritten. ch must have room for three words even when the table has
// fewer channels.
inline void MatrixStage(const mat33fixed_t& m, const vec3fixed_t* offset, std::uint16_t* ch)
{
    const vec3fixed_t v{{{WordToFixed(ch[0])}, {WordToFixed(ch[1])}, {WordToFixed(ch[2])}}};
    const vec3wide_t r = m * v;
    for (int i = 0; i < 3; ++i)
        ch[i] = FixedToWord(r[i] + (offset ? (*offset)[i].value : 0));
}

// One set of interpolation parameters serves all curves, which is why they must have equal
// lengths.
inline void CurveStage(const cLinearIpol1D& params, const cGammaTable* curves, std::uint16_t* ch, int count)
{
    for (int c = 0; c < count; ++c)
        ch[c] = params.Eval016(ch[c], curves[c].table.data());
}

// The tolerance of 0.0001 is about 6.5 units of 16.16, so a fixed element of 65542 still counts as
// 1 while 65543 does not.
bool IsIdentity(const float m[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(m[i][j] - (i == j ? 1.0f : 0.0f)) > 0.0001f) return false;
    return true;
}

bool IsIdentity(const mat33fixed_t& m)
{
    float f[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            f[i][j] = float(m[i][j].value) / 65536.0f;
    return IsIdentity(f);
}

bool IsIdentity(const mat33real_t& m)
{
    float f[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            f[i][j] = m[i][j];
    return IsIdentity(f);
}

// Scales to 16.16 with rounding: 1.0 becomes 65536 and 0.5 becomes 32768.
mat33fixed_t ToFixed(const mat33real_t& m)
{
    mat33fixed_t r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j].value = RoundToInt32(double(m[i][j]) * 65536.0);
    return r;
}

vec3fixed_t ToFixed(const vec3real_t& v)
{
    vec3fixed_t r;
    for (int i = 0; i < 3; ++i)
        r[i].value = RoundToInt32(double(v[i]) * 65536.0);
    return r;
}

// A curve set is usable when every curve in use has the set's entry count, two at least.
bool CurveSetUsable(const cLinearIpol1D& params, const cGammaTable* curves, int count)
{
    // Interpolation needs two entries to run between.
    if (params.samples < 2) return false;
    for (int c = 0; c < count; ++c)
        if (curves[c].table.size() != std::size_t(params.samples)) return false;
    return true;
}

} // namespace

cLUT::cLUT()
    : matrix(mat33fixed_t::Unit()), preGridMatrix(mat33fixed_t::Unit()), preGridOffset{},
      postGridMatrix(mat33fixed_t::Unit()), postGridOffset{}, elementType(Sig('m', 'f', 't', '2'))
{
}

// Delegating first matters: Set3DGrid modifies the flags and picks evaluators, so the other
// members must already have their defaults.
cLUT::cLUT(int gridPoints, int inputs, int outputs, bool tetrahedral) : cLUT()
{
    Set3DGrid(gridPoints, inputs, outputs, tetrahedral);
}

// The grid words are shared with the source until one table writes them. The evaluators are
// pointers to members, so the copied ones work on this object's data. A new member has to be added
// here and in swap().
cLUT::cLUT(const cLUT& o)
    : flags(o.flags), matrixOption(o.matrixOption), matrix(o.matrix), inputChannels(o.inputChannels),
      inputCurveParams(o.inputCurveParams), gridParams(o.gridParams), gridValues(o.gridValues),
      gridEvaluator(o.gridEvaluator), outputChannels(o.outputChannels),
      outputCurveParams(o.outputCurveParams), preGridMatrix(o.preGridMatrix), preGridOffset(o.preGridOffset),
      preGridCurveParams(o.preGridCurveParams), postGridMatrix(o.postGridMatrix),
      postGridOffset(o.postGridOffset), postGridCurveParams(o.postGridCurveParams),
      elementType(o.elementType), gridPrecision(o.gridPrecision), evaluator(o.evaluator)
{
    // The counts may be out of range, as CalcEvaluators also allows for; clamping keeps the loops
    // inside the curve arrays. Curves beyond the channels in use are not copied.
    const int in = std::clamp(o.inputChannels, 0, kMaxLUTChannels);
    const int out = std::clamp(o.outputChannels, 0, kMaxLUTChannels);
    for (int i = 0; i < in; ++i) {
        inputCurves[i] = o.inputCurves[i];
        preGridCurves[i] = o.preGridCurves[i];
    }
    for (int i = 0; i < out; ++i) {
        outputCurves[i] = o.outputCurves[i];
        postGridCurves[i] = o.postGridCurves[i];
    }
}

cLUT& cLUT::operator=(const cLUT& o)
{
    // All copying is done before this table changes, so an exception leaves it intact, and
    // self-assignment works.
    cLUT copy(o);
    swap(copy);
    return *this;
}

cLUT::~cLUT() = default;

// Assignment goes through this list, so a member left out would keep its old value after `a = b`.
void cLUT::swap(cLUT& o)
{
    SwapMembers(*this, o, &cLUT::flags, &cLUT::matrixOption, &cLUT::matrix, &cLUT::inputChannels,
                &cLUT::inputCurveParams, &cLUT::gridParams, &cLUT::gridValues, &cLUT::gridEvaluator,
                &cLUT::outputChannels, &cLUT::outputCurveParams, &cLUT::preGridMatrix, &cLUT::preGridOffset,
                &cLUT::preGridCurveParams, &cLUT::postGridMatrix, &cLUT::postGridOffset,
                &cLUT::postGridCurveParams, &cLUT::inputCurves, &cLUT::outputCurves, &cLUT::preGridCurves,
                &cLUT::postGridCurves, &cLUT::elementType, &cLUT::gridPrecision, &cLUT::evaluator);
}

// Multiplies outputs by gridPoints once per input, or returns -1 for negative arguments and
// results above limit. With 33 points, 3 inputs and 4 outputs: 4, 132, 4356, 143748.
std::int64_t cLUT::GridWords(int gridPoints, int inputs, int outputs, std::int64_t limit)
{
    if (gridPoints < 0 || inputs < 0 || outputs < 0) return -1;
    std::int64_t words = outputs;
    for (int i = 0; i < inputs; ++i) {
        words *= gridPoints;
        // Checking after each factor keeps the product small enough for the next one: with a limit
        // of 2^28 and an int factor it stays below 2^63.
        if (words > limit) return -1;
    }
    // Without inputs the loop never runs, so the output count is compared here.
    return words > limit ? -1 : words;
}

// Same count with a point number per axis. Only the first `inputs` entries are read, and an axis
// of 0 makes the result 0.
std::int64_t cLUT::GridWords(const int* points, int inputs, int outputs, std::int64_t limit)
{
    if (inputs < 0 || outputs < 0) return -1;
    std::int64_t words = outputs;
    for (int i = 0; i < inputs; ++i) {
        if (points[i] < 0) return -1;
        words *= points[i];
        if (words > limit) return -1;
    }
    return words > limit ? -1 : words;
}

// Setting a flag does not supply the stage's data. CalcEvaluators checks for it and leaves the
// table without a routine when it does not fit.
cLUT& cLUT::SetFlags(eLUT_Flags newFlags)
{
    flags = newFlags;
    CalcEvaluators();
    return *this;
}

// All slots are filled, not just `inputs` of them, because the other overload reads points[0] even
// when it refuses the counts or there are no inputs.
cLUT& cLUT::Set3DGrid(int gridPoints, int inputs, int outputs, bool tetrahedral)
{
    int points[kMaxLUTChannels];
    std::fill(std::begin(points), std::end(points), gridPoints);
    return Set3DGrid(points, inputs, outputs, tetrahedral);
}

cLUT& cLUT::Set3DGrid(const int* points, int inputs, int outputs, bool tetrahedral)
{
    // `points` holds at most kMaxLUTChannels counts: larger tables are refused before it is read.
    const bool fits = inputs >= 0 && outputs >= 0 && inputs <= kMaxLUTChannels && outputs <= kMaxLUTChannels;
    // Counts that are all zero ask for a table without a grid and are not an error: words is then
    // 0 and the grid is cleared below.
    const bool grid = fits && (inputs > 0 ? std::any_of(points, points + inputs, [](int p) { return p != 0; })
                                          : points[0] != 0);
    const std::int64_t words = !fits ? -1 : (grid ? GridWords(points, inputs, outputs, kMaxGridWords) : 0);
    if (words < 0) {
        // Refused: the table is left without channels, so nobody evaluates it.
        qCritical("Invalid CLUT dimensions: %d points, %d inputs, %d outputs\n", points[0], inputs, outputs);
        inputChannels = outputChannels = 0;
        flags &= ~eLUT_Flags(LUT_Has3DGrid);
        gridValues.clear();
        gridParams = cIpol3D();
        CalcEvaluators();
        return *this;
    }
    inputChannels = inputs;
    outputChannels = outputs;
    if (grid) {
        flags |= LUT_Has3DGrid;
        // Words already present are kept as far as they fit and only added ones become 0, so after
        // a change of layout the nodes still have to be filled.
        gridValues.resize(std::size_t(words), 0);
    } else {
        flags &= ~eLUT_Flags(LUT_Has3DGrid);
        gridValues.clear();
    }
    // Must precede CalcEvaluators, which compares these parameters with the channel counts.
    gridParams = cIpol3D(points, inputs, outputs, tetrahedral);
    CalcEvaluators();
    return *this;
}

// Installs curves by kind: 1 input, 2 output, 3 pre-grid, 4 post-grid; other kinds change nothing.
// The number of curves read comes from the channel counts, so these must be set first.
cLUT& cLUT::SetLinearTable(int kind, const cGammaTable* curves)
{
    cLinearIpol1D* params;
    cGammaTable* targetSlots;
    int count;
    eLUT_Flag flag;
    switch (kind) {
    case 1:
        params = &inputCurveParams, targetSlots = inputCurves, count = inputChannels,
        flag = LUT_HasInputCurves;
        break;
    case 2:
        params = &outputCurveParams, targetSlots = outputCurves, count = outputChannels,
        flag = LUT_HasOutputCurves;
        break;
    case 3:
        params = &preGridCurveParams, targetSlots = preGridCurves, count = inputChannels,
        flag = LUT_HasPreGridCurves;
        break;
    case 4:
        params = &postGridCurveParams, targetSlots = postGridCurves, count = outputChannels,
        flag = LUT_HasPostGridCurves;
        break;
    default:
        return *this;
    }
    count = std::clamp(count, 0, kMaxLUTChannels);
    const std::size_t n = count > 0 ? curves[0].table.size() : 0;
    // The whole set is checked before anything is stored, so a refused set leaves the earlier
    // curves and flags in place.
    for (int c = 0; c < count; ++c) {
        // Every curve of a set is interpolated with the set's entry count.
        if (curves[c].table.size() != n || n < 2) {
            qCritical("Invalid curve set: curves of unequal or too small length\n");
            return *this;
        }
    }
    *params = cLinearIpol1D(int(n));
    for (int c = 0; c < count; ++c)
        targetSlots[c] = curves[c];
    flags |= flag;
    CalcEvaluators();
    return *this;
}

// A matrix close enough to identity switches the stage off instead of being stored, which lets
// CalcEvaluators choose a shorter routine.
cLUT& cLUT::SetMatrix(const mat33fixed_t& m)
{
    if (IsIdentity(m)) {
        if (flags & LUT_HasMatrix) matrix = mat33fixed_t::Unit();
        flags &= ~eLUT_Flags(LUT_HasMatrix);
    } else {
        flags |= LUT_HasMatrix;
        matrix = m;
    }
    CalcEvaluators();
    return *this;
}

// Testing before the conversion passes on an exact unit matrix, free of rounding remains.
cLUT& cLUT::SetMatrix(const mat33real_t& m)
{
    if (IsIdentity(m)) return SetMatrix(mat33fixed_t::Unit());
    return SetMatrix(ToFixed(m));
}

// The first matrix stage has no offset, so the one given for LUT_HasMatrix is ignored. A flag that
// names no matrix stage changes nothing.
cLUT& cLUT::SetMatrix(eLUT_Flag stage, const mat33fixed_t& m, const vec3fixed_t& offset)
{
    if (stage == LUT_HasMatrix) return SetMatrix(m);
    mat33fixed_t* target;
    vec3fixed_t* targetOffset;
    if (stage == LUT_HasPreGridMatrix)
        target = &preGridMatrix, targetOffset = &preGridOffset;
    else if (stage == LUT_HasPostGridMatrix)
        target = &postGridMatrix, targetOffset = &postGridOffset;
    else
        return *this;
    const bool zeroOffset = offset[0].value == 0 && offset[1].value == 0 && offset[2].value == 0;
    // An identity matrix with an offset still shifts the channels, so the stage goes only when
    // both have no effect.
    if (IsIdentity(m) && zeroOffset) {
        if (flags & stage) {
            *target = mat33fixed_t::Unit();
            *targetOffset = vec3fixed_t{};
        }
        flags &= ~eLUT_Flags(stage);
    } else {
        flags |= stage;
        *target = m;
        *targetOffset = offset;
    }
    CalcEvaluators();
    return *this;
}

// A tiny offset can pass the test here and still vanish in conversion: 0.000001 * 65536 rounds to
// 0. The fixed-point overload then drops the stage.
cLUT& cLUT::SetMatrix(eLUT_Flag stage, const mat33real_t& m, const vec3real_t& offset)
{
    if (stage == LUT_HasMatrix) return SetMatrix(m);
    const bool zeroOffset = offset[0] == 0 && offset[1] == 0 && offset[2] == 0;
    if (IsIdentity(m) && zeroOffset) return SetMatrix(stage, mat33fixed_t::Unit(), vec3fixed_t{});
    return SetMatrix(stage, ToFixed(m), ToFixed(offset));
}

// Only the grid routine changes. The table's evaluator calls it through gridEvaluator each time,
// so the new choice takes effect without CalcEvaluators.
void cLUT::SetTetrahedralCLUT(bool tetrahedral)
{
    if (tetrahedral != gridParams.tetrahedral) gridParams.tetrahedral = tetrahedral;
    if (flags & LUT_Has3DGrid) gridEvaluator = gridParams.CalcEvaluator();
}

// Checks that the stages fit together, then picks the shortest routine that covers the flags. It
// must run after any change to flags, channel counts, curves or grid, since the routines
// themselves check nothing.
void cLUT::CalcEvaluators()
{
    // Cleared first, so each early return below leaves the table not set up.
    evaluator = nullptr;
    gridEvaluator = (flags & LUT_Has3DGrid) ? gridParams.CalcEvaluator() : nullptr;

    // A table that could read or write outside its buffers is never given a
    // routine: it is then not set up, and every user treats it as absent.
    if (inputChannels < 0 || inputChannels > kMaxLUTChannels || outputChannels < 0 ||
        outputChannels > kMaxLUTChannels)
        return;
    if (flags & LUT_Has3DGrid) {
        const std::int64_t nodes = gridParams.Nodes(kMaxGridWords);
        bool axesUsable = true;
        for (int t = 0; t < gridParams.inputCount; ++t)
            axesUsable = axesUsable && gridParams.PointsOf(t) >= 2;
        // The grid must match the table's channel counts, have two points or more on each axis and
        // enough words for all nodes: 33 points, 3 inputs and 3 outputs need 107811. Surplus words
        // are accepted.
        if (!gridEvaluator || !axesUsable || gridParams.inputCount != inputChannels ||
            gridParams.outputCount != outputChannels || nodes < 0 ||
            std::int64_t(gridValues.size()) < nodes * outputChannels)
            return;
    }
    if ((flags & LUT_HasInputCurves) && !CurveSetUsable(inputCurveParams, inputCurves, inputChannels)) return;
    if ((flags & LUT_HasOutputCurves) && !CurveSetUsable(outputCurveParams, outputCurves, outputChannels))
        return;
    if ((flags & LUT_HasPreGridCurves) && !CurveSetUsable(preGridCurveParams, preGridCurves, inputChannels))
        return;
    if ((flags & LUT_HasPostGridCurves) &&
        !CurveSetUsable(postGridCurveParams, postGridCurves, outputChannels))
        return;

    const std::uint32_t bits = std::uint32_t(flags);
    const int in = inputChannels, out = outputChannels;
    // The Lab flags are masked out, so a table carrying nothing else copies its words without the
    // Lab conversions.
    if ((bits & ~std::uint32_t(LUT_V4OutputLab | LUT_V4InputLab)) == 0) {
        evaluator = &cLUT::EvalLUT_Empty;
// The general routine is assigned first; a matching channel pair then replaces it with one whose
// loop counts are compile-time constants.
#define QORVA_EMPTY(I, O)                                                                                    \
    if (in == I && out == O) evaluator = &cLUT::EvalLUT_Empty_XX<Channels2Type<I, O>>
        QORVA_EMPTY(1, 1);
        QORVA_EMPTY(1, 3);
        QORVA_EMPTY(1, 4);
        QORVA_EMPTY(3, 1);
        QORVA_EMPTY(3, 3);
        QORVA_EMPTY(3, 4);
        QORVA_EMPTY(4, 1);
        QORVA_EMPTY(4, 3);
        QORVA_EMPTY(4, 4);
#undef QORVA_EMPTY
    } else if (bits == LUT_Has3DGrid) {
        // No variants by channel count here, as the grid routine does all the work.
        evaluator = &cLUT::EvalLUT_CLUT;
    } else if (bits == (LUT_Has3DGrid | LUT_HasInputCurves)) {
        evaluator = &cLUT::EvalLUT_TL1_CLUT;
#define QORVA_TL1(I, O)                                                                                      \
    if (in == I && out == O) evaluator = &cLUT::EvalLUT_TL1_CLUT_XX<Channels2Type<I, O>>
        QORVA_TL1(1, 1);
        QORVA_TL1(1, 3);
        QORVA_TL1(1, 4);
        QORVA_TL1(3, 1);
        QORVA_TL1(3, 3);
        QORVA_TL1(3, 4);
        QORVA_TL1(4, 1);
        QORVA_TL1(4, 3);
        QORVA_TL1(4, 4);
#undef QORVA_TL1
    } else {
        // Handles every other combination, for example a grid with output curves. A pair outside
        // the four below, such as 1 to 3, keeps the run-time counts.
        evaluator = &cLUT::EvalLUT_Full;
#define QORVA_FULL(I, O)                                                                                     \
    if (in == I && out == O) evaluator = &cLUT::EvalLUT_Full_XX<Channels2Type<I, O>>
        QORVA_FULL(3, 3);
        QORVA_FULL(3, 4);
        QORVA_FULL(4, 3);
        QORVA_FULL(4, 4);
#undef QORVA_FULL
    }
}

// Copies the channels both sides have and zeroes the remaining outputs: 3 to 4 sets out[3] to 0,
// while 4 to 3 drops the last input. FullStages also uses it in place of a missing grid.
void cLUT::EvalLUT_Empty(const std::uint16_t* in, std::uint16_t* out) const
{
    const int n = std::min(inputChannels, outputChannels);
    for (int i = 0; i < n; ++i)
        out[i] = in[i];
    for (int i = inputChannels; i < outputChannels; ++i)
        out[i] = 0;
}

template <class C> void cLUT::EvalLUT_Empty_XX(const std::uint16_t* in, std::uint16_t* out) const
{
    constexpr int n = C::inputs < C::outputs ? C::inputs : C::outputs;
    for (int i = 0; i < n; ++i)
        out[i] = in[i];
    for (int i = C::inputs; i < C::outputs; ++i)
        out[i] = 0;
}

void cLUT::EvalLUT_CLUT(const std::uint16_t* in, std::uint16_t* out) const
{
    (gridParams.*gridEvaluator)(in, out, gridValues.data());
}

// Template counts of 0 mean "use the arguments", so one body serves the general and the fixed-size
// routines.
template <int In, int Out>
void cLUT::CurvesAndGrid(const std::uint16_t* in, std::uint16_t* out, int inputs, int outputs) const
{
    const int ni = In ? In : inputs;
    const int no = Out ? Out : outputs;
    // Curves work in place, so the constant input is copied first. As out is written only at the
    // end, it may be the same buffer as in.
    std::uint16_t abc[kMaxLUTChannels] = {};
    std::uint16_t lmn[kMaxLUTChannels] = {};
    for (int i = 0; i < ni; ++i)
        abc[i] = in[i];
    CurveStage(inputCurveParams, inputCurves, abc, ni);
    (gridParams.*gridEvaluator)(abc, lmn, gridValues.data());
    for (int i = 0; i < no; ++i)
        out[i] = lmn[i];
}

void cLUT::EvalLUT_TL1_CLUT(const std::uint16_t* in, std::uint16_t* out) const
{
    CurvesAndGrid<0, 0>(in, out, inputChannels, outputChannels);
}

template <class C> void cLUT::EvalLUT_TL1_CLUT_XX(const std::uint16_t* in, std::uint16_t* out) const
{
    CurvesAndGrid<C::inputs, C::outputs>(in, out, C::inputs, C::outputs);
}

// Runs the stages present in fixed order: Lab input, matrix, input curves, pre-grid matrix and
// curves, grid, post-grid curves and matrix, output curves, Lab output. After the grid, curves
// come before the matrix.
template <int In, int Out>
void cLUT::FullStages(const std::uint16_t* in, std::uint16_t* out, int inputs, int outputs) const
{
    const int ni = In ? In : inputs;
    const int no = Out ? Out : outputs;
    const std::uint32_t f = std::uint32_t(flags);
    std::uint16_t abc[kMaxLUTChannels] = {};
    std::uint16_t lmn[kMaxLUTChannels] = {};
    for (int i = 0; i < ni; ++i)
        abc[i] = in[i];
    if (f & LUT_V4InputLab) {
        // Stretches words whose full scale is 0xFF00 to 0xFFFF, and 0x8000 to 0x8080. Larger
        // inputs are limited first because 0xFFFF * 257 / 256 no longer fits 16 bits.
        for (int i = 0; i < 3; ++i)
            abc[i] = std::uint16_t((std::min<std::uint32_t>(abc[i], 0xFF00) * 257 + 0x80) >> 8);
    }
    if (f & LUT_HasMatrix) {
        if (matrixOption) {
            // Moves the neutral point from 0x8080 to 0x8000 before the matrix; words below 128
            // stop at 0 instead of wrapping.
            abc[1] = abc[1] < 128 ? 0 : std::uint16_t(abc[1] - 128);
            abc[2] = abc[2] < 128 ? 0 : std::uint16_t(abc[2] - 128);
        }
        MatrixStage(matrix, nullptr, abc);
    }
    if (f & LUT_HasInputCurves) CurveStage(inputCurveParams, inputCurves, abc, ni);
    if (f & LUT_HasPreGridMatrix) MatrixStage(preGridMatrix, &preGridOffset, abc);
    if (f & LUT_HasPreGridCurves) CurveStage(preGridCurveParams, preGridCurves, abc, ni);
    // Without a grid the channels go straight across, and outputs that have no input start at 0.
    if (f & LUT_Has3DGrid)
        (gridParams.*gridEvaluator)(abc, lmn, gridValues.data());
    else
        EvalLUT_Empty(abc, lmn);
    if (f & LUT_HasPostGridCurves) CurveStage(postGridCurveParams, postGridCurves, lmn, no);
    if (f & LUT_HasPostGridMatrix) MatrixStage(postGridMatrix, &postGridOffset, lmn);
    if (f & LUT_HasOutputCurves) CurveStage(outputCurveParams, outputCurves, lmn, no);
    int i = 0;
    if (f & LUT_V4OutputLab) {
        // Only the channels the table has: a table of fewer than three outputs
        // must not write past them.
        for (; i < 3 && i < no; ++i)
            out[i] = std::uint16_t(((std::uint32_t(lmn[i]) << 8) + 0x80) / 257);
    }
    // Continues where the Lab conversion stopped, so a fourth channel is copied as it is; without
    // that conversion i is still 0 and all channels are copied.
    for (; i < no; ++i)
        out[i] = lmn[i];
}

void cLUT::EvalLUT_Full(const std::uint16_t* in, std::uint16_t* out) const
{
    FullStages<0, 0>(in, out, inputChannels, outputChannels);
}

template <class C> void cLUT::EvalLUT_Full_XX(const std::uint16_t* in, std::uint16_t* out) const
{
    FullStages<C::inputs, C::outputs>(in, out, C::inputs, C::outputs);
}

// Covers the same nine channel pairs that CalcEvaluators offers for these two routines;
// EvalLUT_Full_XX has only the four listed below.
#define QORVA_INSTANTIATE(I, O)                                                                              \
    template void cLUT::EvalLUT_Empty_XX<Channels2Type<I, O>>(const std::uint16_t*, std::uint16_t*) const;   \
    template void cLUT::EvalLUT_TL1_CLUT_XX<Channels2Type<I, O>>(const std::uint16_t*, std::uint16_t*) const;
QORVA_INSTANTIATE(1, 1)
QORVA_INSTANTIATE(1, 3)
QORVA_INSTANTIATE(1, 4)
QORVA_INSTANTIATE(3, 1)
QORVA_INSTANTIATE(3, 3)
QORVA_INSTANTIATE(3, 4)
QORVA_INSTANTIATE(4, 1)
QORVA_INSTANTIATE(4, 3)
QORVA_INSTANTIATE(4, 4)
#undef QORVA_INSTANTIATE
template void cLUT::EvalLUT_Full_XX<Channels2Type<3, 3>>(const std::uint16_t*, std::uint16_t*) const;
template void cLUT::EvalLUT_Full_XX<Channels2Type<3, 4>>(const std::uint16_t*, std::uint16_t*) const;
template void cLUT::EvalLUT_Full_XX<Channels2Type<4, 3>>(const std::uint16_t*, std::uint16_t*) const;
template void cLUT::EvalLUT_Full_XX<Channels2Type<4, 4>>(const std::uint16_t*, std::uint16_t*) const;

// Calls the sampler once per node with the node's input words and current output, and stores what
// it leaves in Out unless Sampler_Inspect is set. A false from the sampler stops the walk, but
// nodes already written stay changed.
bool cLUT::Sample3DGrid(Sampler sampler, void* context, eSampler_Flags samplerFlags)
{
    const int n = inputChannels;
    if (n > kMaxLUTChannels) return false;
    // Grids of more than eight inputs are uniform (they are never interpolated).
    int points[kMaxLUTChannels];
    for (int t = 0; t < kMaxLUTChannels; ++t)
        points[t] = t < 8 ? gridParams.PointsOf(t) : gridParams.gridPoints;
    // Passing one output makes the word count a node count.
    const std::int64_t nodes = GridWords(points, n, 1, kMaxGridWords);
    if (n > 0 && nodes <= 0) return true;
    if (nodes < 0 || outputChannels > kMaxLUTChannels ||
        std::int64_t(gridValues.size()) < nodes * outputChannels)
        return false;
    // Nodes after each input: the first input varies slowest.
    std::int64_t after[kMaxLUTChannels];
    std::int64_t m = 1;
    // Builds the strides from the last input back: three axes of 33 points give 1089, 33 and 1.
    for (int t = n - 1; t >= 0; --t) {
        after[t] = m;
        m *= points[t];
    }
    std::uint16_t In[kMaxLUTChannels] = {};
    std::uint16_t Out[kMaxLUTChannels] = {};
    for (std::int64_t i = 0; i < nodes; ++i) {
        for (int t = 0; t < n; ++t) {
            const int g = points[t];
            // Takes one axis position out of the node number: with those strides node 1200 is (1,
            // 3, 12).
            const int c = int((i / after[t]) % g);
            // Spreads the positions over the full range: point 1 of 4 is 21845. An axis with a
            // single point gets 0, which avoids dividing by zero.
            In[t] = g > 1 ? RoundToWord(double(float(c) * 65535.0f / float(g - 1))) : 0;
            // The grid sits behind the input curves, so the sampler gets the table input that the
            // curve maps to this node.
            if (samplerFlags & Sampler_HasInputCurves) In[t] = inputCurves[t].ReverseInterp(In[t]);
        }
        // Non-const access gives this table words of its own when copies share them, so other
        // tables do not see the writes.
        std::uint16_t* node = gridValues.data() + i * outputChannels;
        for (int t = 0; t < outputChannels; ++t) {
            Out[t] = node[t];
            // The sampler sees what the table would put out after its output curves, not the raw
            // node.
            if (samplerFlags & Sampler_HasOutputCurves) Out[t] = outputCurves[t].Interp(Out[t]);
        }
        if (!sampler(In, Out, context)) return false;
        if (!(samplerFlags & Sampler_Inspect)) {
            // Stores the value that the output curves will turn back into the sampler's result.
            for (int t = 0; t < outputChannels; ++t)
                node[t] =
                    (samplerFlags & Sampler_HasOutputCurves) ? outputCurves[t].ReverseInterp(Out[t]) : Out[t];
        }
    }
    return true;
}

// Searches by Newton's method for the three inputs whose output is the Lab value in target. With
// four inputs the last is held at target[3]. Writes four words to result and returns the colour
// difference reached; a table that is not set up gives 0 and leaves result untouched.
float cLUT::EvalReverse(const std::uint16_t* target, std::uint16_t* result, const std::uint16_t* guess) const
{
    if (!IsSetUp()) {
        qCritical("cLUT::EvalReverse, LUT is not valid\n");
        return 0;
    }
    sCIELab goal;
    goal.SetFromFixed(target);
    const std::uint16_t K = inputChannels == 4 ? target[3] : 0;
    float x[3];
    // A nonzero fourth word marks the guess as filled in, so guess needs four words. Otherwise all
    // three channels start at 0.3.
    for (int i = 0; i < 3; ++i)
        x[i] = guess[3] != 0 ? guess[i] / 65535.0f : 0.3f;

    // Evaluates the table at a point in 0..1 and also reports the rounded words used, so the
    // caller can keep exactly the input that was measured.
    auto evaluate = [&](const float* at, std::uint16_t* words) {
        std::uint16_t in[kMaxLUTChannels] = {};
        std::uint16_t out[kMaxLUTChannels] = {};
        for (int i = 0; i < 3; ++i)
            in[i] = words[i] = RoundToWord(double(65535.0f * at[i]));
        in[3] = K;
        Eval(in, out);
        sCIELab lab;
        lab.SetFromFixed(out);
        return lab;
    };

    // Larger than any real colour difference, so the first step is accepted.
    float lastError = 1e20f;
    std::uint16_t best[3] = {0, 0, 0};
    for (int step = 0; step < 30; ++step) {
        std::uint16_t words[3];
        const sCIELab f = evaluate(x, words);
        const float error = f.DeltaE(goal);
        // Stops at the first step that brings no gain; best and lastError still describe the step
        // before it.
        if (error >= lastError) break;
        std::memcpy(best, words, sizeof best);
        float J[3][3];
        for (int j = 0; j < 3; ++j) {
            float xp[3] = {x[0], x[1], x[2]};
            // A step of 0.001 is about 65 words, enough to survive rounding to 16 bits. Near the
            // upper end it goes down so that the input stays in range.
            xp[j] += x[j] < 0.999f ? 0.001f : -0.001f;
            std::uint16_t ignored[3];
            const sCIELab fp = evaluate(xp, ignored);
            J[0][j] = (fp.L - f.L) / 0.001f;
            J[1][j] = (fp.a - f.a) / 0.001f;
            J[2][j] = (fp.b - f.b) / 0.001f;
        }
        // Gauss-Jordan elimination: the row operations that turn J into the unit matrix turn this
        // unit matrix into the inverse of J.
        float inv[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        bool singular = false;
        for (int c = 0; c < 3 && !singular; ++c) {
            // Picks the largest remaining element of the column as pivot, which avoids dividing by
            // a tiny one. When even that is near zero, J has no usable inverse.
            int p = c;
            for (int r = c + 1; r < 3; ++r)
                if (std::fabs(J[r][c]) > std::fabs(J[p][c])) p = r;
            if (std::fabs(J[p][c]) <= 1e-6f) {
                singular = true;
                break;
            }
            for (int k = 0; k < 3; ++k) {
                std::swap(J[p][k], J[c][k]);
                std::swap(inv[p][k], inv[c][k]);
            }
            // Copied because the loop overwrites J[c][c] with 1 and the later divisions still need
            // the old value; m below is kept for the same reason.
            const float d = J[c][c];
            for (int k = 0; k < 3; ++k) {
                J[c][k] /= d;
                inv[c][k] /= d;
            }
            for (int r = 0; r < 3; ++r) {
                if (r == c) continue;
                const float m = J[r][c];
                for (int k = 0; k < 3; ++k) {
                    J[r][k] -= m * J[c][k];
                    inv[r][k] -= m * inv[c][k];
                }
            }
        }
        // No further step can be computed, but the current point is already in best, so only its
        // error is recorded.
        if (singular) {
            lastError = error;
            break;
        }
        const float diff[3] = {f.L - goal.L, f.a - goal.a, f.b - goal.b};
        for (int i = 0; i < 3; ++i) {
            const float dx = inv[i][0] * diff[0] + inv[i][1] * diff[1] + inv[i][2] * diff[2];
            // Keeps the next point inside the table's input range. diff and inv do not depend on
            // x, so it can be updated channel by channel.
            x[i] = std::clamp(x[i] - dx, 0.0f, 1.0f);
        }
        lastError = error;
    }
    // Returns the best measured words, not x, which may already have moved on to a worse or
    // untried point.
    result[0] = best[0];
    result[1] = best[1];
    result[2] = best[2];
    result[3] = K;
    return lastError;
}

// Overwrites the outputs of a single grid node, for instance to pin an exact white. Nothing is
// interpolated and neighbouring nodes stay as they are.
void cLUT::PatchLUT(const std::uint16_t* at, const std::uint16_t* values, int outputs, int inputs)
{
    // With input curves, `at` is not a position in the grid, so no node can be matched to it
    // directly.
    if (flags & LUT_HasInputCurves) return;
    const int index = gridParams.PatchLUTIndex(at, inputs);
    // A negative index means no node to patch. The end of the write is checked too, so a wrong
    // output count cannot run past the grid.
    if (index < 0 || outputs < 0 || std::size_t(index) + std::size_t(outputs) > gridValues.size()) return;
    for (int i = 0; i < outputs; ++i)
        gridValues[std::size_t(index + i)] = values[i];
}

// Returns the number of channels and points the caller at static tables, which stay valid and must
// not be freed. An unlisted space returns 0 and leaves both pointers as they were.
int EndPointsBySpace(icColorSpaceSignature space, const std::uint16_t** white, const std::uint16_t** black)
{
    static const std::uint16_t grayWhite[] = {0xFFFF}, grayBlack[] = {0};
    static const std::uint16_t rgbWhite[] = {0xFFFF, 0xFFFF, 0xFFFF}, rgbBlack[] = {0, 0, 0};
    // Lab white is L at 0xFF00 with a and b at the neutral 0x8000; black differs only in L.
    static const std::uint16_t labWhite[] = {0xFF00, 0x8000, 0x8000}, labBlack[] = {0, 0x8000, 0x8000};
    // Ink spaces run the other way: no ink is white and full ink is black.
    static const std::uint16_t cmykWhite[] = {0, 0, 0, 0}, cmykBlack[] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    static const std::uint16_t cmyWhite[] = {0, 0, 0}, cmyBlack[] = {0xFFFF, 0xFFFF, 0xFFFF};
    const std::uint16_t* w;
    const std::uint16_t* b;
    int n;
    if (space == Sig('G', 'R', 'A', 'Y'))
        w = grayWhite, b = grayBlack, n = 1;
    else if (space == Sig('R', 'G', 'B', ' '))
        w = rgbWhite, b = rgbBlack, n = 3;
    else if (space == Sig('L', 'a', 'b', ' '))
        w = labWhite, b = labBlack, n = 3;
    else if (space == Sig('C', 'M', 'Y', 'K'))
        w = cmykWhite, b = cmykBlack, n = 4;
    else if (space == Sig('C', 'M', 'Y', ' '))
        w = cmyWhite, b = cmyBlack, n = 3;
    else
        return 0;
    // Either pointer may be null when only one end point or just the count is wanted.
    if (white) *white = w;
    if (black) *black = b;
    return n;
}

int ChannelsOf(icColorSpaceSignature space)
{
    if (space == Sig('G', 'R', 'A', 'Y')) return 1;
    if (space == Sig('2', 'C', 'L', 'R')) return 2;
    if (space == Sig('C', 'M', 'Y', 'K') || space == Sig('L', 'u', 'v', 'K') ||
        space == Sig('4', 'C', 'L', 'R'))
        return 4;
    // The position in the string gives the count: '6' is at index 1, so 5 + 1 = 6 channels, and
    // 'F' at index 10 gives 15.
    const char* digits = "56789ABCDEF";
    for (int i = 0; i < 11; ++i)
        if (space == Sig(digits[i], 'C', 'L', 'R') || space == Sig('M', 'C', 'H', digits[i])) return 5 + i;
    // Every other signature counts as three channels, unknown ones included, so this result does
    // not show that a space is supported.
    return 3;
}

} // namespace CMM
} // namespace Qorva
