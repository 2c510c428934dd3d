// The black-preserving CMYK link: a precalculated CMYK to CMYK table in which
// pure-black inputs stay pure black, their K mapped from the input press to
// the output press by a lightness-matching tone curve.
#include "color/xform/cXForm.h"

#include "color/cmm/Rounding.h"
#include "color/cmm/cLinearIpol1D.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cInternalProcessing.h"
#include "color/xform/cProfile.h"

#include <algorithm>
#include <memory>

namespace Qorva {
namespace CMM {

namespace {

// Each format code is passed both to the transform and to the cInternalProcessing step that runs
// it, so the two agree on the pixel layout.
constexpr std::uint32_t kCMYK16 = 0x80022;
constexpr std::uint32_t kLab16 = 0x4001A;
constexpr icColorSpaceSignature kCMYK = Sig('C', 'M', 'Y', 'K');

// State handed through the sampler's void pointer. The three processing pointers are not owned:
// they point at locals of PrecalculateBlackPreservingDeviceLink and are good only while its grid
// is being sampled.
struct sPreserveContext
{
    const cProcessing* cmykToCmyk;
    const cProcessing* cmykToLab;
    cGammaTable kCurve;
    cLinearIpol1D kCurveParams;
    cLUT outputTable;
    const cProcessing* roundTrip;
    // Four full channels add up to 262140, which is too large for a 16-bit word.
    std::int32_t maxInk;

    std::uint16_t K(std::uint16_t k) const { return kCurveParams.Eval016(k, kCurve.table.data()); }
};

// First pass over the grid. It writes no output and only keeps the largest channel sum that the
// round trip through the output profile yields, which FullSampler then uses as its ink limit.
int InkLimitEstimate(const std::uint16_t* in, std::uint16_t*, void* context)
{
    auto* c = static_cast<sPreserveContext*>(context);
    std::uint16_t r[cInternalProcessing::kWords] = {};
    c->roundTrip->Do(in, r, 1);
    c->maxInk = std::max(c->maxInk, std::int32_t(r[0]) + r[1] + r[2] + r[3]);
    return 1;
}

// Treats only inputs without C, M and Y specially. Any other colour, even one with much K, takes
// the normal colour link with no ink limit applied here.
int BlackOnlySampler(const std::uint16_t* in, std::uint16_t* out, void* context)
{
    const auto* c = static_cast<const sPreserveContext*>(context);
    if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
        out[0] = out[1] = out[2] = 0;
        out[3] = c->K(in[3]);
        return 1;
    }
    c->cmykToCmyk->Do(in, out, 1);
    return 1;
}

// Keeps the curve's K for every input, not just pure black, and searches for the CMY that still
// gives the input's Lab colour beside that K.
int FullSampler(const std::uint16_t* in, std::uint16_t* out, void* context)
{
    const auto* c = static_cast<const sPreserveContext*>(context);
    const std::uint16_t k = c->K(in[3]);
    if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
        out[0] = out[1] = out[2] = 0;
        out[3] = k;
        return 1;
    }
    c->cmykToCmyk->Do(in, out, 1);
    // The link already chose the wanted K, so its CMY fits and the costly reverse search is not
    // needed.
    if (out[3] == k) return 1;
    std::uint16_t target[cInternalProcessing::kWords] = {};
    c->cmykToLab->Do(in, target, 1);
    target[3] = k;
    // The search gets Lab in the first three words and the wanted K in the fourth, and starts from
    // the link's own answer. The copy keeps that start apart from the buffer being written.
    std::uint16_t guess[4] = {out[0], out[1], out[2], out[3]};
    c->outputTable.EvalReverse(target, out, guess);
    const float sumCMY = float(out[0]) + float(out[1]) + float(out[2]);
    const float sum = sumCMY + float(out[3]);
    if (sum > float(c->maxInk)) {
        // Only CMY is cut, so K stays as it is. With CMY 150000, K 50000 and a limit of 180000,
        // the ratio is 1 - 20000 / 150000 = 0.867, which brings CMY to 130000 and the sum to the
        // limit. If K alone exceeds the limit, the ratio is clamped to 0.
        float ratio = 1.0f - (sum - float(c->maxInk)) / sumCMY;
        if (ratio < 0.0f) ratio = 0.0f;
        for (int i = 0; i < 3; ++i)
            out[i] = RoundToWord(double(float(out[i]) * ratio));
    }
    return 1;
}

} // namespace

// Samples lightness against K for both profiles and joins the two curves. An empty curve tells the
// caller that a transform failed or the result was not monotonic; with other colour spaces or
// fewer than two points the curve is left untouched.
void cXForm::BuildKToneCurve(cGammaTable& curve, const cProfile* input, const cProfile* output,
                             const cProfile* lab, int points) const
{
    if (entrySpace != kCMYK || exitSpace != kCMYK || points < 2) return;
    const auto lightnessCurve = [&](const cProfile* profile, cGammaTable& c) {
        const cXForm toLab(profile, kCMYK16, lab, kLab16, intent, flags | XForm_NoPrecalculation, nullptr, 3);
        c.crc = 0;
        c.type = 0;
        c.table.assign(std::size_t(points), 0);
        if (!toLab.IsValid()) return false;
        const cInternalProcessing step(&toLab, kCMYK16, kLab16);
        for (int i = 0; i < points; ++i) {
            // Spreads the points over the whole word range: with 256 points the step is 257, and
            // the last point is exactly 65535.
            const float k = float(i) * 65535.0f / float(points - 1);
            const std::uint16_t cmyk[4] = {0, 0, 0, std::uint16_t(std::int64_t(k + 0.5f))};
            std::uint16_t labWords[cInternalProcessing::kWords] = {};
            step.Do(cmyk, labWords, 1);
            // Lightness falls as K grows, so it is inverted to give a curve that rises with K.
            c.table[std::size_t(i)] = std::uint16_t(0xFFFF - labWords[0]);
        }
        return true;
    };
    cGammaTable in, out;
    if (!lightnessCurve(input, in) || !lightnessCurve(output, out)) {
        curve = cGammaTable();
        return;
    }
    curve.Join(in, out);
    if (!curve.IsMonotonic()) curve = cGammaTable();
}

// Builds the link in a local grid and swaps it into the result only when complete. The early
// returns leave the result as it was, while a failed sampling pass empties it.
void cXForm::PrecalculateBlackPreservingDeviceLink(cLUT& result, const cProfile* input,
                                                   const cProfile* output, const cProfile* lab,
                                                   eXForm_Flags precalcFlags) const
{
    const cLUT* table = output->Tag<cLUT>(Detail::DeviceToPCSTag(intent));
    if (!table || !table->IsSetUp()) return;
    auto context = std::make_unique<sPreserveContext>();
    context->outputTable = *table;
    BuildKToneCurve(context->kCurve, input, output, lab, 256);
    if (context->kCurve.table.empty()) return;
    context->kCurveParams = cLinearIpol1D(int(context->kCurve.table.size()));

    // Of this transform's flags only black point compensation is carried over; black preservation
    // in particular is not passed to the helper transforms.
    const eXForm_Flags own = XForm_NoPrecalculation | (flags & XForm_BlackPointCompensation);
    const cXForm cmykToCmyk(input, kCMYK16, output, kCMYK16, intent, own, nullptr, 3);
    const cXForm cmykToLab(input, kCMYK16, lab, kLab16, intent, own, nullptr, 3);
    const cXForm roundTrip(output, kCMYK16, output, kCMYK16, intent, XForm_NoPrecalculation, nullptr, 3);
    if (!cmykToCmyk.IsValid() || !cmykToLab.IsValid() || !roundTrip.IsValid()) return;
    const cInternalProcessing p1(&cmykToCmyk, kCMYK16, kCMYK16);
    const cInternalProcessing p2(&cmykToLab, kCMYK16, kLab16);
    const cInternalProcessing p3(&roundTrip, kCMYK16, kCMYK16);
    context->cmykToCmyk = &p1;
    context->cmykToLab = &p2;
    context->roundTrip = &p3;

    cLUT grid(ReasonableGridpointsByColorspace(entrySpace, precalcFlags), 4, 4, false);
    // The limit must be gathered over the entire grid before the second pass, because FullSampler
    // compares each node with the final maximum.
    context->maxInk = 0;
    if (!grid.Sample3DGrid(&InkLimitEstimate, context.get(), eSampler_Flags())) {
        result = cLUT();
        return;
    }
    const cLUT::Sampler sampler =
        CMYKPreservationStrategy() == PreserveKOnly ? &BlackOnlySampler : &FullSampler;
    if (!grid.Sample3DGrid(sampler, context.get(), eSampler_Flags())) {
        result = cLUT();
        return;
    }
    result.swap(grid);
}

} // namespace CMM
} // namespace Qorva
