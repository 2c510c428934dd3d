// Tables that a transform computes through other transforms: the soft-proof
// preview, the gamut check and the prelinearisation curves of a precalculated
// table.
#include "color/xform/cLUT.h"

#include "color/cmm/CIE.h"
#include "color/cmm/Rounding.h"
#include "color/xform/cInternalProcessing.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Qorva {
namespace CMM {

namespace {

constexpr std::uint32_t kLab16 = 0x4001A;

// How far a measured prelinearisation curve may end from 0 and 0xFFFF and
// still count as spanning the whole range: one step of the sampled ramp.
constexpr std::uint16_t kEndSlack = 16;

struct sRoundTripContext
{
    const cProcessing* inputStep;
    const cProcessing* toDevice;
    const cProcessing* toLab;
    float threshold;
};

int ProofRoundTrip(const std::uint16_t* in, std::uint16_t* out, void* context)
{
    const auto* c = static_cast<const sRoundTripContext*>(context);
    std::uint16_t device[cInternalProcessing::kWords] = {};
    c->toDevice->Do(in, device, 1);
    c->toLab->Do(device, out, 1);
    return 1;
}

// The gamut value of one colour difference pair; saturates at 0xFFFF.
std::uint16_t GamutValue(float dE1, float dE2, float threshold)
{
    double result = 0.0;
    if (dE1 < threshold && dE2 < threshold) {
        result = 0.0;
    } else if (dE1 < threshold && dE2 > threshold) {
        result = 0.0;
    } else if (dE1 > threshold && dE2 < threshold) {
        result = double(dE1 - threshold);
    } else {
        const float ratio = std::fabs(dE2) <= 1e-6f ? dE1 : dE1 / dE2;
        result = ratio > threshold ? double(ratio - threshold) : 0.0;
    }
    return RoundToWord(result);
}

int GamutRoundTrip(const std::uint16_t* in, std::uint16_t* out, void* context)
{
    const auto* c = static_cast<const sRoundTripContext*>(context);
    std::uint16_t src[cInternalProcessing::kWords] = {};
    std::uint16_t p1[cInternalProcessing::kWords] = {};
    std::uint16_t c1[cInternalProcessing::kWords] = {};
    std::uint16_t p2[cInternalProcessing::kWords] = {};
    std::uint16_t c2[cInternalProcessing::kWords] = {};
    if (c->inputStep)
        c->inputStep->Do(in, src, 1);
    else
        std::copy(in, in + 3, src);
    c->toDevice->Do(src, p1, 1);
    c->toLab->Do(p1, c1, 1);
    c->toDevice->Do(c1, p2, 1);
    c->toLab->Do(p2, c2, 1);
    if (c1[0] == 0xFFFF && c1[1] == 0xFFFF && c1[2] == 0xFFFF) {
        out[0] = 0xFF00;
        return 1;
    }
    sCIELab labSrc, labC1, labC2;
    labSrc.SetFromFixed(src);
    labC1.SetFromFixed(c1);
    labC2.SetFromFixed(c2);
    out[0] = GamutValue(labSrc.DeltaE(labC1), labC1.DeltaE(labC2), c->threshold);
    return 1;
}

inline std::uint16_t RampWord(int i, int n)
{
    const float v = float(i) * 65535.0f / float(n - 1);
    return std::uint16_t(std::int64_t(v + 0.5f));
}

} // namespace

void cLUT::ComputeSoftProof(const cProfile* proof, icRenderingIntent intent, const cProfile* lab)
{
    if (intent == 3) intent = 1;
    const cXForm toDevice(lab, kLab16, proof, 0x22, intent, XForm_NoPrecalculation, nullptr, 3);
    const cXForm toLab(proof, 0x22, lab, kLab16, 1, XForm_NoPrecalculation, nullptr, 3);
    if (!toDevice.IsValid() || !toLab.IsValid()) {
        *this = cLUT();
        return;
    }
    const cInternalProcessing deviceStep(&toDevice, kLab16, 0x22);
    const cInternalProcessing labStep(&toLab, 0x22, kLab16);
    cLUT table(33, 3, 3, false);
    cGammaTable curves[3];
    cGammaTable::CreateLabPrelinearization(curves);
    table.SetLinearTable(1, curves);
    sRoundTripContext context{nullptr, &deviceStep, &labStep, 0.0f};
    table.Sample3DGrid(&ProofRoundTrip, &context, eSampler_Flags(std::uint32_t(table.flags) & 0x0A));
    swap(table);
}

void cLUT::ComputeGamutWithInput(const cProfile* input, const cProfile* proof, icRenderingIntent intent,
                                 const cProfile* lab)
{
    int n = 3;
    int g = 53;
    cXForm inputXForm;
    if (input) {
        n = ChannelsOf(input->ColorSpace());
        g = ReasonableGridpointsByColorspace(input->ColorSpace(), XForm_HighResPrecalc);
        cXForm built(input, (std::uint32_t(n) << 3) | 2, lab, kLab16, intent, XForm_NoPrecalculation, nullptr,
                     3);
        inputXForm.swap(built);
    }
    const int c = ChannelsOf(proof->ColorSpace());
    const std::uint32_t d = (std::uint32_t(c) << 3) | 2;
    const cXForm toDevice(lab, kLab16, proof, d, 1, XForm_NoPrecalculation, nullptr, 3);
    const cXForm toLab(proof, d, lab, kLab16, 1, XForm_NoPrecalculation, nullptr, 3);
    if (!toDevice.IsValid() || !toLab.IsValid()) {
        *this = cLUT();
        return;
    }
    const cInternalProcessing inputStep(&inputXForm, (std::uint32_t(n) << 3) | 2, kLab16);
    const cInternalProcessing deviceStep(&toDevice, kLab16, d);
    const cInternalProcessing labStep(&toLab, d, kLab16);
    cLUT table(g, n, 1, false);
    if (!input) {
        cGammaTable curves[3];
        cGammaTable::CreateLabPrelinearization(curves);
        table.SetLinearTable(1, curves);
    }
    const float threshold =
        (proof->IsIntentSupported(intent, 0) || proof->IsIntentSupported(intent, 1)) ? 5.0f : 1.0f;
    sRoundTripContext context{inputXForm.IsValid() ? &inputStep : nullptr, &deviceStep, &labStep, threshold};
    table.Sample3DGrid(&GamutRoundTrip, &context, eSampler_Flags(std::uint32_t(table.flags) & 0x0A));
    swap(table);
}

void cLUT::ComputePrelinearizationTables(const cProcessing** list, int count)
{
    if (count <= 0 || !list[0]->XForm() || !list[count - 1]->XForm()) return;
    const icColorSpaceSignature entry = list[0]->XForm()->entrySpace;
    const icColorSpaceSignature exit = list[count - 1]->XForm()->exitSpace;
    const icColorSpaceSignature lab = Sig('L', 'a', 'b', ' ');
    const auto grayOrRGB = [](icColorSpaceSignature s) {
        return s == Sig('G', 'R', 'A', 'Y') || s == Sig('R', 'G', 'B', ' ');
    };
    if (entry == lab && exit != lab) {
        cGammaTable curves[3];
        cGammaTable::CreateLabPrelinearization(curves);
        SetLinearTable(1, curves);
        return;
    }
    if (!grayOrRGB(entry) || !grayOrRGB(exit)) return;
    const int channels = inputChannels;
    if (channels <= 0 || channels > kMaxLUTChannels) return;
    cGammaTable curves[kMaxLUTChannels];
    for (int t = 0; t < channels; ++t)
        curves[t].table.assign(4096, 0);
    for (int i = 0; i < 4096; ++i) {
        std::uint16_t in[cInternalProcessing::kWords] = {};
        std::uint16_t buffer[cInternalProcessing::kWords] = {};
        const std::uint16_t w = RampWord(i, 4096);
        for (int t = 0; t < channels; ++t)
            in[t] = w;
        list[0]->Do(in, buffer, 1);
        for (int k = 1; k < count; ++k) {
            std::uint16_t next[cInternalProcessing::kWords] = {};
            list[k]->Do(buffer, next, 1);
            std::copy(next, next + cInternalProcessing::kWords, buffer);
        }
        for (int t = 0; t < channels; ++t)
            curves[t].table[std::size_t(i)] = buffer[t];
    }
    // Black and white may come out a few words off the ends: the colorants of
    // two profiles rarely sum to exactly the same white. The curves only choose
    // where the grid's nodes lie (each node is sampled at the input its curve
    // maps onto it), so ends that close are taken as the ends. Refusing the
    // curves for them would leave the darks to the first cell of a plain grid,
    // which follows the steep rise of an output gamma's inverse from black
    // very badly.
    for (int t = 0; t < channels; ++t) {
        std::uint16_t& first = curves[t].table.front();
        std::uint16_t& last = curves[t].table.back();
        if (first <= kEndSlack) first = 0;
        if (last >= 0xFFFF - kEndSlack) last = 0xFFFF;
    }
    for (int t = 0; t < channels; ++t) {
        bool straight = true;
        for (int i = 5; i < 4096 && straight; ++i)
            straight = std::abs(int(curves[t].table[std::size_t(i)]) - int(RampWord(i, 4096))) <= 0x300;
        if (straight || !curves[t].IsMonotonic() || !curves[t].HasProperEndpoints()) return;
    }
    for (int t = 0; t < channels; ++t)
        curves[t].SlopeLimiting();
    SetLinearTable(1, curves);
}

} // namespace CMM
} // namespace Qorva
