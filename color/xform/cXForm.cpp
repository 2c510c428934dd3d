// Colour transforms: construction from profiles (stage choice, PCS
// conversions, proofing, precalculation), the evaluation routines, the
// process-wide settings and the profile's intent query.
#include "color/xform/cXForm.h"

#include "color/cmm/Rounding.h"
#include "color/cmm/WhitePoint.h"
#include "color/xform/BlackPoint.h"
#include "color/xform/cInternalProcessing.h"
#include "color/xform/cProfile.h"
#include "pixels/base/SwapMembers.h"

#include <QColor>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Qorva {
namespace CMM {

namespace {

// Process-wide settings. They are plain globals: the application never
// changes them, and any change belongs before transforms are built.
std::uint16_t g_alarm[3] = {0x8FFF, 0x8FFF, 0x8FFF};
// Constructors other than the copy constructor take this value into the new transform, so a later
// change does not reach existing ones. The alarm colour, by contrast, is read at evaluation time.
float g_adaptationState = 0.0f;
cXForm::ePreserveStrategy g_preserveStrategy = cXForm::PreserveKOnly;

// Stands for "no table": the stage choice then builds a matrix-shaper for that side instead.
constexpr icTagSignature kNone = 0;
constexpr icProfileClassSignature kNamedColor = Sig('n', 'm', 'c', 'l');
constexpr icProfileClassSignature kLink = Sig('l', 'i', 'n', 'k');
constexpr icProfileClassSignature kAbstract = Sig('a', 'b', 's', 't');
constexpr icProfileClassSignature kDisplay = Sig('m', 'n', 't', 'r');
constexpr icColorSpaceSignature kRGB = Sig('R', 'G', 'B', ' ');
constexpr icColorSpaceSignature kCMY = Sig('C', 'M', 'Y', ' ');
constexpr icColorSpaceSignature kCMYK = Sig('C', 'M', 'Y', 'K');
constexpr icColorSpaceSignature kGray = Sig('G', 'R', 'A', 'Y');
constexpr icColorSpaceSignature kLabSpace = Sig('L', 'a', 'b', ' ');
constexpr icColorSpaceSignature kXYZSpace = Sig('X', 'Y', 'Z', ' ');
constexpr icTagSignature kA2B0 = Sig('A', '2', 'B', '0');
constexpr icTagSignature kB2A0 = Sig('B', '2', 'A', '0');
constexpr icTagSignature kPre0 = Sig('p', 'r', 'e', '0');
constexpr icTagSignature kGamt = Sig('g', 'a', 'm', 't');

// Output of a space without end points.
const std::uint16_t kZeroWords[16] = {};

// The table under a tag when present and set up, else null.
const cLUT* UsableLUT(const cProfile& profile, icTagSignature sig)
{
    // Callers copy the table they get into the transform instead of keeping this pointer into the
    // profile.
    if (sig == kNone) return nullptr;
    const cLUT* lut = profile.Tag<cLUT>(sig);
    return lut && lut->IsSetUp() ? lut : nullptr;
}

int PcsKind(icColorSpaceSignature pcs)
{
    if (pcs == kLabSpace) return cConversion::LabRelative;
    // An unknown connection space is only reported, and the transform goes on as if it were XYZ.
    if (pcs != kXYZSpace) qCritical("Invalid PCS\n");
    return cConversion::XYZRelative;
}

// Illuminant, media white, media black and adaptation matrix of one side.
struct sSide
{
    sCIEXYZ illuminant;
    sCIEXYZ white;
    sCIEXYZ black;
    mat33real_t adaptation;

    explicit sSide(const cProfile& p)
        : illuminant(p.Illuminant()), white(p.MediaWhitePoint()), black(p.MediaBlackPoint()),
          adaptation(mat33real_t::Identity())
    {
        // The profile's own adaptation matrix wins. Without one, a matrix from media white to
        // illuminant is computed for display profiles or when bit 0 of the header flags is set; in
        // other cases, or if that computation fails, the identity stays.
        if (const mat33real_t* chad = p.Tag<mat33real_t>(Tags::chad)) {
            adaptation = *chad;
        } else if (p.DeviceClass() == kDisplay || (p.HeaderFlags() & 1) != 0) {
            if (!AdaptationMatrix(adaptation, white, illuminant, nullptr))
                adaptation = mat33real_t::Identity();
        }
    }
};

bool SameXYZ(const sCIEXYZ& a, const sCIEXYZ& b)
{
    // Exact comparison is enough here: it only spares a compensation between two black points that
    // are the same.
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

// Sampler of the precalculation: one pixel through the processing.
int XFormSampler(const std::uint16_t* in, std::uint16_t* out, void* context)
{
    static_cast<const cProcessing*>(context)->Do(in, out, 1);
    return 1;
}

} // namespace

namespace Detail {

icTagSignature DeviceToPCSTag(icRenderingIntent intent)
{
    // Intent 3, absolute colorimetric, shares table 1 with relative colorimetric; the difference
    // is made later by the conversion between the two sides. The unsigned cast below sends
    // negative values out of range too, so they give kNone.
    static constexpr icTagSignature tags[4] = {Sig('A', '2', 'B', '0'), Sig('A', '2', 'B', '1'),
                                               Sig('A', '2', 'B', '2'), Sig('A', '2', 'B', '1')};
    return std::uint32_t(intent) < 4 ? tags[intent] : kNone;
}

icTagSignature PCSToDeviceTag(icRenderingIntent intent)
{
    static constexpr icTagSignature tags[4] = {Sig('B', '2', 'A', '0'), Sig('B', '2', 'A', '1'),
                                               Sig('B', '2', 'A', '2'), Sig('B', '2', 'A', '1')};
    return std::uint32_t(intent) < 4 ? tags[intent] : kNone;
}

icTagSignature PreviewTag(icRenderingIntent intent)
{
    static constexpr icTagSignature tags[4] = {Sig('p', 'r', 'e', '0'), Sig('p', 'r', 'e', '1'),
                                               Sig('p', 'r', 'e', '2'), Sig('p', 'r', 'e', '1')};
    return std::uint32_t(intent) < 4 ? tags[intent] : kNone;
}

} // namespace Detail

int ReasonableGridpointsByColorspace(icColorSpaceSignature space, eXForm_Flags flags)
{
    // The node count is the grid size raised to the number of channels, so the size falls as
    // channels grow: 33 points give 35937 nodes for RGB, and 17 points give 83521 for CMYK. When
    // both resolution flags are set, the high one wins.
    const int n = ChannelsOf(space);
    if (flags & XForm_HighResPrecalc) return n >= 5 ? 7 : (n == 4 ? 23 : 49);
    if (flags & XForm_LowResPrecalc) return n >= 5 ? 6 : (n == 4 ? 17 : (n == 1 ? 33 : 17));
    return n >= 5 ? 7 : (n == 4 ? 17 : 33);
}

// ---------------------------------------------------------------------------
// Construction

cXForm::cXForm() : adaptationState(g_adaptationState) {}

cXForm::cXForm(std::uint32_t input, std::uint32_t output)
    : inputFormat(input), outputFormat(output), adaptationState(g_adaptationState)
{
}

cXForm::cXForm(const cXForm& other) = default;

cXForm::~cXForm() = default;

void cXForm::swap(cXForm& other)
{
    // A member missing from this list would stay behind in its old object, so a new member must be
    // added here. PrecalculateDeviceLink relies on this to move a complete copy.
    SwapMembers(*this, other, &cXForm::flags, &cXForm::inputFormat, &cXForm::outputFormat, &cXForm::inputIsV4,
                &cXForm::outputIsV4, &cXForm::intent, &cXForm::proofIntent, &cXForm::outputWhite,
                &cXForm::entrySpace, &cXForm::exitSpace, &cXForm::transformRoutine, &cXForm::fromInput,
                &cXForm::inputConversion, &cXForm::proofConversion, &cXForm::toOutput, &cXForm::inputLut,
                &cXForm::outputLut, &cXForm::gamutLut, &cXForm::previewLut, &cXForm::deviceLink,
                &cXForm::deviceGamutLut, &cXForm::inputShaper, &cXForm::outputShaper, &cXForm::deviceShaper,
                &cXForm::inputPcs, &cXForm::proofPcs, &cXForm::outputPcs, &cXForm::adaptationState);
}

cXForm::cXForm(const cProfile* input, unsigned inFormat, const cProfile* output, unsigned outFormat,
               icRenderingIntent renderingIntent, eXForm_Flags options, const cProfile* proof,
               icRenderingIntent proofingIntent)
    : flags(options), inputFormat(inFormat), outputFormat(outFormat), intent(renderingIntent),
      proofIntent(proofingIntent), adaptationState(g_adaptationState)
{
    // Build reports problems through messages and not through a result. The failures it meets from
    // the stage choice onwards set transformRoutine back to null.
    Build(input, output, proof);
}

void cXForm::Build(const cProfile* input, const cProfile* output, const cProfile* proof)
{
    if (std::uint32_t(intent) > 3 || std::uint32_t(proofIntent) > 3) {
        qFatal("CreateTransform: intent mismatch\n");
        return;
    }
    if (!input) {
        qFatal("Input profile cannot be NULL!\n");
        return;
    }
    // A named-colour input gets no stages and no evaluation routine here; a format other than the
    // index format is reported, but both cases end the same way.
    if (input->DeviceClass() == kNamedColor) {
        if (inputFormat != 10) qCritical("Named color needs FMT_NAMED_COLOR_INDEX\n");
        return;
    }
    // Handled before the output checks, because a device link already contains both sides and is
    // meant to come without an output profile.
    if (input->DeviceClass() == kLink) {
        CreateDeviceLinkTransform(*input, output, proof);
        return;
    }
    // A format with colour space 0 names no space and passes the check with whatever profile is
    // given.
    const int inSpace = cColorFormat::Space(inputFormat);
    if (inSpace != 0 && inSpace != ColorSpace_ICC2CMM(input->ColorSpace())) {
        qCritical("Input profile is operating on wrong colorspace\n");
        return;
    }
    entrySpace = input->ColorSpace();
    if (!output) {
        qFatal("Output profile cannot be NULL!\n");
        return;
    }
    if (output->DeviceClass() == kNamedColor) {
        qCritical("Named color profiles are not supported as output\n");
        return;
    }
    const int outSpace = cColorFormat::Space(outputFormat);
    if (outSpace != 0 && outSpace != ColorSpace_ICC2CMM(output->ColorSpace())) {
        qCritical("Output profile is operating on wrong colorspace\n");
        return;
    }
    exitSpace = output->ColorSpace();
    const std::uint16_t* white = nullptr;
    outputWhite = EndPointsBySpace(exitSpace, &white, nullptr) ? white : kZeroWords;
    // The major version sits in the top byte of the version word, so 0x04200000 is above the limit
    // and counts as version 4, while 0x02400000 does not.
    inputIsV4 = input->FormatVersion() > 0x03FFFFFF;
    outputIsV4 = output->FormatVersion() > 0x03FFFFFF;
    inputPcs = PcsKind(input->PCS());
    outputPcs = PcsKind(output->PCS());

    icTagSignature fromTag = Detail::DeviceToPCSTag(intent);
    // The fallback order is the intent's own table, then A2B0, then the matrix-shaper. For intent
    // 0 the first two are the same tag, so there is nothing more to try.
    if (!input->HasTag(fromTag)) fromTag = (intent != 0 && input->HasTag(kA2B0)) ? kA2B0 : kNone;
    icTagSignature toTag = Detail::PCSToDeviceTag(intent);

    sCIExyY d50;
    d50.Set(sCIEXYZ{kD50X, kD50Y, kD50Z});
    // The holder keeps the Lab profile alive until Build returns; the helpers below get only the
    // plain pointer.
    const cProfile::ptr_t labHolder = cProfile::CreateLab(&d50);
    const cProfile* lab = labHolder.get();

    // Must come before the output table is settled: CreateProof can replace toTag with the
    // proofing intent's tag, and it can set proof to null when the profile offers no preview. The
    // code below works with both changed values.
    if (proof) CreateProof(proof, toTag, lab);
    if (flags & XForm_IgnoreInputLUT) fromTag = kNone;
    if (flags & XForm_IgnoreOutputLUT) {
        toTag = kNone;
    } else if (toTag != kNone && !output->HasTag(toTag)) {
        toTag = kB2A0;
        // An abstract profile maps the connection space to itself and keeps its table under A2B0,
        // so that tag is tried when B2A0 is absent.
        if (output->DeviceClass() == kAbstract && !output->HasTag(kB2A0)) toTag = kA2B0;
        if (!output->HasTag(toTag)) toTag = kNone;
    }

    // Set before the stage choice, which replaces it with DoMatrixShaper when the shortcut
    // applies.
    transformRoutine = &cXForm::DoNormal;
    if (!PickTransformRoutine(*input, fromTag, *output, toTag, proof)) {
        transformRoutine = nullptr;
        return;
    }
    // Follows the stage choice, because a matrix-shaper stage changes inputPcs or outputPcs to XYZ
    // and the conversions are computed from those values.
    TakeConversionRoutines(*input, *output, proof, lab, (flags & XForm_BlackPointCompensation) != 0);
    if (flags & XForm_NoPrecalculation) return;

    cLUT link;
    if (entrySpace == kCMYK && exitSpace == kCMYK && (flags & XForm_PreserveBlack))
        PrecalculateBlackPreservingDeviceLink(link, input, output, lab, flags);
    // The ordinary sampling is also the fallback when the black-preserving one leaves no table. It
    // needs the stages and conversions chosen above to be in place.
    if (!link.IsSetUp()) PrecalculateDeviceLink(link, flags);
    if (proof && (flags & XForm_GamutCheck)) deviceGamutLut.ComputeGamutWithInput(input, proof, intent, lab);
    if (!link.IsSetUp()) {
        transformRoutine = nullptr;
        qCritical("Cannot precalculate %d->%d channels transform!\n", cColorFormat::Channels(inputFormat),
                  cColorFormat::Channels(outputFormat));
        return;
    }
    // The interpolation is chosen before SetPrecalculatedTransform, which looks at the grid's
    // interpolator to pick a direct routine.
    if (entrySpace == kRGB || entrySpace == kCMY) link.SetTetrahedralCLUT(true);
    deviceLink.swap(link);
    // Absolute colorimetric is left out, since there the white of the medium is meant to show in
    // the output.
    if (intent != 3 && !(flags & XForm_NoWhiteOnWhiteFixup)) FixWhiteMisalignment(proof);
    SetPrecalculatedTransform();
}

bool cXForm::PickTransformRoutine(const cProfile& input, icTagSignature fromTag, const cProfile& output,
                                  icTagSignature toTag, const cProfile* proof)
{
    // Two RGB matrix profiles can be joined into one shaper with no stop in the connection space.
    // A proof, absolute intent or black point compensation needs the conversions that DoNormal
    // applies and DoMatrixShaper does not.
    if (fromTag == kNone && toTag == kNone && !proof && intent != 3 && entrySpace == kRGB &&
        exitSpace == kRGB && !(flags & XForm_BlackPointCompensation)) {
        transformRoutine = &cXForm::DoMatrixShaper;
        cMatrixShaper::BuildNonePCS(input, output, deviceShaper);
        if (!deviceShaper.IsSetUp()) {
            qCritical("Unable to smelt shaper-matrix, required tags missing");
            return false;
        }
        inputPcs = outputPcs = cConversion::XYZRelative;
        return true;
    }
    if (fromTag != kNone) {
        fromInput = &cXForm::LUTtoPCS;
        const cLUT* lut = UsableLUT(input, fromTag);
        if (!lut) {
            qCritical("Profile is unsuitable for input");
            return false;
        }
        inputLut = *lut;
    } else {
        fromInput = &cXForm::ShaperMatrixToPCS;
        cMatrixShaper::BuildToPCS(input, inputShaper);
        if (!inputShaper.IsSetUp()) {
            qCritical("Profile is unsuitable for input");
            return false;
        }
        // A matrix-shaper delivers XYZ whatever connection space the header names, so the earlier
        // value is replaced. The output side does the same below.
        inputPcs = cConversion::XYZRelative;
    }
    if (toTag != kNone) {
        toOutput = &cXForm::PCStoLUT;
        // A tag that is present but holds no usable table does not fall back to the shaper;
        // control drops to the shared error at the end.
        if (const cLUT* lut = UsableLUT(output, toTag)) {
            outputLut = *lut;
            // A table read with XYZ scaled to the white holds the neutrals on
            // its grid's diagonal. Trilinear interpolation blends in the
            // corners off the diagonal, clipped saturated colours on coarse
            // grids, and tints the greys; tetrahedral interpolation keeps a
            // colour on the diagonal between diagonal nodes. (On a Lab table
            // the neutrals run along an axis, where both agree.)
            if (outputPcs == cConversion::XYZRelative) outputLut.SetTetrahedralCLUT(true);
            return true;
        }
    } else {
        toOutput = &cXForm::PCStoShaperMatrix;
        cMatrixShaper::BuildFromPCS(output, outputShaper);
        if (outputShaper.IsSetUp()) {
            outputPcs = cConversion::XYZRelative;
            return true;
        }
    }
    qCritical("Profile is unsuitable for output");
    return false;
}

void cXForm::TakeConversionRoutines(const cProfile& input, const cProfile& output, const cProfile* proof,
                                    const cProfile* lab, bool blackPointCompensation)
{
    sSide in(input);
    sSide out(output);
    const bool absolute = intent == 3;
    // With a preview or gamut table the path has two legs, input to proof and proof to output, and
    // each gets its own conversion. Otherwise a single conversion goes straight from input to
    // output.
    if (proof && (previewLut.IsSetUp() || gamutLut.IsSetUp())) {
        sSide pr(*proof);
        bool compensate = false;
        if (blackPointCompensation) {
            // Detected black points replace the ones read from the profiles only when compensation
            // is wanted. Equal blacks on the first leg switch it off again, as there would be
            // nothing to shift.
            DetectBlackPoint(pr.black, *proof, intent, false, lab);
            DetectBlackPoint(in.black, input, intent, false, lab);
            DetectBlackPoint(out.black, output, intent, false, lab);
            compensate = !SameXYZ(in.black, pr.black);
        }
        inputConversion.CalcEvaluator(absolute, inputPcs, in.black, in.white, in.illuminant, in.adaptation,
                                      proofPcs, pr.black, pr.white, pr.illuminant, pr.adaptation, compensate,
                                      adaptationState);
        // The second leg follows the proofing intent: 3 keeps the proof medium's white visible in
        // the output. It has no black point compensation of its own.
        proofConversion.CalcEvaluator(proofIntent == 3, proofPcs, pr.black, pr.white, pr.illuminant,
                                      pr.adaptation, outputPcs, out.black, out.white, out.illuminant,
                                      out.adaptation, false, 0.0f);
        return;
    }
    bool compensate = blackPointCompensation;
    // Perceptual and saturation intents turn compensation on without being asked when either
    // profile is version 4. The two tests after this one come later so that they win: absolute
    // intent and device links go without it, even if the caller set the flag.
    if ((intent == 0 || intent == 2) && (inputIsV4 || outputIsV4)) compensate = true;
    if (intent == 3) compensate = false;
    if (input.DeviceClass() == kLink || output.DeviceClass() == kLink) compensate = false;
    if (compensate) {
        DetectBlackPoint(in.black, input, intent, false, lab);
        DetectBlackPoint(out.black, output, intent, false, lab);
        if (SameXYZ(in.black, out.black)) compensate = false;
    }
    inputConversion.CalcEvaluator(absolute, inputPcs, in.black, in.white, in.illuminant, in.adaptation,
                                  outputPcs, out.black, out.white, out.illuminant, out.adaptation, compensate,
                                  adaptationState);
    proofConversion = cConversion();
}

void cXForm::CreateProof(const cProfile*& proof, icTagSignature& toTag, const cProfile* lab)
{
    if (flags & XForm_SoftProofing) {
        // The output is rendered with the proofing intent, while the preview table is made with
        // the main intent. For example, intent 0 with proofIntent 1 selects B2A1 on the output
        // side.
        toTag = Detail::PCSToDeviceTag(proofIntent);
        proofPcs = cConversion::LabRelative;
        previewLut.ComputeSoftProof(proof, intent, lab);
        // If no preview table can be computed, the profile's own is used: the intent's tag first,
        // then pre0. Such a table works in the profile's connection space, so proofPcs is set
        // again to match.
        if (!previewLut.IsSetUp()) {
            icTagSignature tag = Detail::PreviewTag(intent);
            if (!proof->HasTag(tag) && intent != 0) tag = kPre0;
            if (const cLUT* lut = UsableLUT(*proof, tag)) {
                previewLut = *lut;
                proofPcs = PcsKind(proof->PCS());
            } else {
                // This clears the caller's pointer too, so the rest of Build goes on as a
                // transform without proofing.
                proof = nullptr;
                qCritical("Sorry, the proof profile has not previewing capabilities\n");
            }
        }
    }
    // Only a transform evaluated stage by stage needs the gamut table here. With precalculation,
    // Build makes deviceGamutLut instead, which is looked up with device values.
    if ((flags & XForm_GamutCheck) && (flags & XForm_NoPrecalculation)) {
        if (!proof) {
            qCritical("Sorry, the proof profile has not gamut checking capabilities\n");
            return;
        }
        proofPcs = cConversion::LabRelative;
        // With null as the input profile the table is looked up with connection-space values,
        // which is what DoNormal has at hand when it tests the gamut.
        gamutLut.ComputeGamutWithInput(nullptr, proof, intent, lab);
        if (!gamutLut.IsSetUp()) {
            if (const cLUT* lut = UsableLUT(*proof, kGamt))
                gamutLut = *lut;
            else
                qCritical("Sorry, the proof profile has not gamut checking capabilities\n");
        }
    }
}

void cXForm::PrecalculateDeviceLink(cLUT& result, eXForm_Flags precalcFlags) const
{
    // The grid is sampled without the gamut alarm. Rather than moving the
    // gamut table out of a transform that other threads may be reading, a
    // private copy without it does the sampling.
    const cXForm* source = this;
    // Declared outside the block because source may point to it until the sampling is finished.
    cXForm withoutGamut;
    if (gamutLut.IsSetUp()) {
        cXForm copy(*this);
        copy.gamutLut = cLUT();
        withoutGamut.swap(copy);
        source = &withoutGamut;
    }
    const int nIn = ChannelsOf(entrySpace);
    const int nOut = ChannelsOf(exitSpace);
    const int points = ReasonableGridpointsByColorspace(entrySpace, precalcFlags);
    cLUT grid(points, nIn, nOut, false);
    // The channel count goes in bits 3 to 6 with 2 in the low bits, so 3 channels give 26 and 4
    // give 34.
    const std::uint32_t inCode = (std::uint32_t(nIn & 0xF) << 3) | 2;
    const std::uint32_t outCode = (std::uint32_t(nOut & 0xF) << 3) | 2;
    const cInternalProcessing processing(source, inCode, outCode);
    if (!(precalcFlags & XForm_NoPrelinearization)) {
        const cProcessing* list[1] = {&processing};
        grid.ComputePrelinearizationTables(list, 1);
    }
    // Read after prelinearization, since that step can add curves to the grid and so change its
    // flags. The mask passes on bits 1 and 3.
    const eSampler_Flags samplerFlags(std::uint32_t(grid.flags) & 0x0A);
    if (!grid.Sample3DGrid(&XFormSampler, const_cast<cInternalProcessing*>(&processing), samplerFlags))
        grid = cLUT();
    result.swap(grid);
}

void cXForm::SetPrecalculatedTransform()
{
    // The gamut check comes first, because the direct routines below do not look at the alarm
    // table. If that table could not be made, the transform runs without the check.
    if ((flags & XForm_GamutCheck) && deviceGamutLut.IsSetUp()) {
        transformRoutine = &cXForm::DoPrecalGamutCheck;
        return;
    }
    transformRoutine = &cXForm::DoPrecalc;
    // The direct routines call the grid interpolation and skip whatever else deviceLink.Eval would
    // do, so they are chosen only when the table's evaluator is the plain grid one.
    if (deviceLink.evaluator == &cLUT::EvalLUT_CLUT) {
        if (deviceLink.gridEvaluator == &cIpol3D::Eval3Inputs)
            transformRoutine = &cXForm::DoPrecalc3Inputs;
        else if (deviceLink.gridEvaluator == &cIpol3D::EvalTetrahedral16)
            transformRoutine = &cXForm::DoPrecalcTetra16;
    }
}

bool cXForm::FixWhiteMisalignment(const cProfile* proof)
{
    // Absolute proofing is excluded as well, because it has to show the proof medium's white and
    // not a clean one.
    if (!deviceLink.IsSetUp() || intent == 3 || (proof && proofIntent == 3)) return false;
    const std::uint16_t* inWhite = nullptr;
    const std::uint16_t* outWhite = nullptr;
    const int nIn = EndPointsBySpace(entrySpace, &inWhite, nullptr);
    const int nOut = EndPointsBySpace(exitSpace, &outWhite, nullptr);
    if (nIn == 0 || nOut == 0 || nIn != deviceLink.inputChannels || nIn > 8) return false;
    // The node the input white is read from: the table's input curves first,
    // when precalculation added them (the table's own patch then does nothing),
    // and then the nearest node. Lab's white has a and b at 0x8000, within one
    // word of the middle node of an odd grid but not on it; the patched node
    // then carries all but a negligible share of the interpolation.
    const cIpol3D& g = deviceLink.gridParams;
    const bool curves = (deviceLink.flags & LUT_HasInputCurves) != 0;
    std::int64_t index = 0;
    for (int t = 0; t < nIn; ++t) {
        std::uint16_t w = inWhite[t];
        if (curves) w = deviceLink.inputCurveParams.Eval016(w, deviceLink.inputCurves[t].table.data());
        // The grid parameters are stored in reverse channel order: for three inputs, channel 0
        // uses entry 2.
        const int domain = g.domains[nIn - 1 - t];
        const double at = double(w) * domain / 65535.0;
        const double node = std::round(at);
        // Gives up if the white is more than one word from a node. With 33 points, 0x8000 falls at
        // 16.00024, half a word from node 16, and passes; with 6 points it falls at 2.50004, some
        // 6553 words from node 3, and is refused. An empty domain is tested first to avoid
        // dividing by zero.
        if (domain <= 0 || std::fabs(at - node) * 65535.0 / domain > 1.0) return false;
        index += std::int64_t(node) * g.strides[nIn - 1 - t];
    }
    // Checked before the first write, so the grid is either patched with the whole white or left
    // untouched.
    if (index + nOut > std::int64_t(deviceLink.gridValues.size())) return false;
    for (int k = 0; k < nOut; ++k)
        deviceLink.gridValues[std::size_t(index + k)] = outWhite[k];
    return true;
}

void cXForm::CreateDeviceLinkTransform(const cProfile& link, const cProfile* output, const cProfile* proof)
{
    const int inSpace = cColorFormat::Space(inputFormat);
    if (inSpace != 0 && inSpace != ColorSpace_ICC2CMM(link.ColorSpace())) {
        qCritical("Device link is operating on wrong colorspace on input\n");
        return;
    }
    const int outSpace = cColorFormat::Space(outputFormat);
    // In a device link the header's PCS field names the colour space of the output side.
    if (outSpace != 0 && outSpace != ColorSpace_ICC2CMM(link.PCS())) {
        qCritical("Device link is operating on wrong colorspace on output\n");
        return;
    }
    // A proof or output profile passed along with a link is reported and then ignored; the link is
    // still set up.
    if (proof) qCritical("Proofing not supported on device link transforms\n");
    if (output) qCritical("Output Profile profile should be NULL, since this is a device-link transform\n");
    const cLUT* lut = UsableLUT(link, kA2B0);
    if (!lut) {
        qCritical("Noncompliant device-link profile\n");
        return;
    }
    deviceLink = *lut;
    // A link has no connection space between its two sides, so the three kinds are marked with -1.
    inputPcs = proofPcs = outputPcs = -1;
    SetPrecalculatedTransform();
    entrySpace = link.ColorSpace();
    exitSpace = link.PCS();
    if (entrySpace == kRGB || entrySpace == kCMY) deviceLink.SetTetrahedralCLUT(true);
}

// ---------------------------------------------------------------------------
// Evaluation

void cXForm::WhiteOutput(std::uint16_t* out) const
{
    // The cap of 16 matches the length of kZeroWords, which stands in when no white has been set.
    const int n = std::min(ChannelsOf(exitSpace), 16);
    const std::uint16_t* white = outputWhite ? outputWhite : kZeroWords;
    std::copy(white, white + n, out);
}

void cXForm::AlarmOutput(std::uint16_t* out) const
{
    // Four words are written whatever the output space, so out needs room for four even with three
    // channels.
    out[0] = g_alarm[0];
    out[1] = g_alarm[1];
    out[2] = g_alarm[2];
    out[3] = 0;
}

void cXForm::DoNormal(const std::uint16_t* in, std::uint16_t* out) const
{
    std::uint16_t pcs[16];
    (this->*fromInput)(in, pcs);
    if (inputConversion.HasEvaluator()) {
        std::uint16_t t[3];
        inputConversion.Eval(pcs, t);
        // A full-scale triple counts as white and goes straight to the output white. This skips
        // the gamut test, the preview and the output stage, so rounding in them cannot tint it.
        if (t[0] == 0xFFFF && t[1] == 0xFFFF && t[2] == 0xFFFF) {
            WhiteOutput(out);
            return;
        }
        std::copy(t, t + 3, pcs);
    }
    // The gamut test comes before the preview, which would already have moved the colour into the
    // proof's range. A nonzero first word means out of gamut.
    if (gamutLut.IsSetUp()) {
        std::uint16_t g[16];
        gamutLut.Eval(pcs, g);
        if (g[0] != 0) {
            AlarmOutput(out);
            return;
        }
    }
    if (previewLut.IsSetUp()) {
        std::uint16_t t[16];
        previewLut.Eval(pcs, t);
        std::copy(t, t + 3, pcs);
    }
    if (proofConversion.HasEvaluator()) {
        // Here the white test looks at the values before the conversion, unlike the first one,
        // which looks at the converted result.
        if (pcs[0] == 0xFFFF && pcs[1] == 0xFFFF && pcs[2] == 0xFFFF) {
            WhiteOutput(out);
            return;
        }
        std::uint16_t t[3];
        proofConversion.Eval(pcs, t);
        std::copy(t, t + 3, pcs);
    }
    (this->*toOutput)(pcs, out);
}

void cXForm::DoPrecalc(const std::uint16_t* in, std::uint16_t* out) const
{
    deviceLink.Eval(in, out);
}

void cXForm::DoPrecalc3Inputs(const std::uint16_t* in, std::uint16_t* out) const
{
    // Works on the raw grid, so it is valid only under the condition SetPrecalculatedTransform
    // checks.
    deviceLink.gridParams.Eval3Inputs(in, out, deviceLink.gridValues.data());
}

void cXForm::DoPrecalcTetra16(const std::uint16_t* in, std::uint16_t* out) const
{
    deviceLink.gridParams.EvalTetrahedral16(in, out, deviceLink.gridValues.data());
}

void cXForm::DoMatrixShaper(const std::uint16_t* in, std::uint16_t* out) const
{
    deviceShaper.Eval(in, out);
}

void cXForm::DoPrecalGamutCheck(const std::uint16_t* in, std::uint16_t* out) const
{
    std::uint16_t g[16];
    // This table takes the device values of the input, so the alarm is decided before any colour
    // is computed.
    deviceGamutLut.Eval(in, g);
    if (g[0] != 0)
        AlarmOutput(out);
    else
        deviceLink.Eval(in, out);
}

void cXForm::LUTtoPCS(const std::uint16_t* in, std::uint16_t* out) const
{
    // This routine and the three after it share one signature, so that DoNormal can call its first
    // and last stage through fromInput and toOutput.
    inputLut.Eval(in, out);
}

void cXForm::ShaperMatrixToPCS(const std::uint16_t* in, std::uint16_t* out) const
{
    inputShaper.Eval(in, out);
}

void cXForm::PCStoLUT(const std::uint16_t* in, std::uint16_t* out) const
{
    outputLut.Eval(in, out);
}

void cXForm::PCStoShaperMatrix(const std::uint16_t* in, std::uint16_t* out) const
{
    outputShaper.Eval(in, out);
}

// ---------------------------------------------------------------------------
// Process-wide settings

void cXForm::SetAlarmCodes(int r, int g, int b)
{
    // Multiplying by 257 repeats the byte in both halves of the word, so 255 becomes 65535 and 143
    // becomes 0x8F8F. The mask keeps only the low byte: 256 turns into 0.
    g_alarm[0] = std::uint16_t((r & 0xFF) * 257);
    g_alarm[1] = std::uint16_t((g & 0xFF) * 257);
    g_alarm[2] = std::uint16_t((b & 0xFF) * 257);
}

void cXForm::GetAlarmCodes(int& r, int& g, int& b)
{
    // The division drops the remainder, so the initial 0x8FFF reads as 143; setting that value
    // again stores 0x8F8F.
    r = g_alarm[0] / 257;
    g = g_alarm[1] / 257;
    b = g_alarm[2] / 257;
}

void cXForm::GetAlarmCodes(unsigned& rgb)
{
    int r, g, b;
    GetAlarmCodes(r, g, b);
    // Packed as opaque ARGB; the initial alarm colour gives 0xFF8F8F8F.
    rgb = 0xFF000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b);
}

void cXForm::GetAlarmCodes(QColor& color)
{
    int r, g, b;
    GetAlarmCodes(r, g, b);
    color = QColor(r, g, b, 255);
}

float cXForm::SetAdaptationState(float state)
{
    const float previous = g_adaptationState;
    // A negative value changes nothing, which lets a caller read the current state without setting
    // it.
    if (state >= 0.0f) g_adaptationState = state;
    return previous;
}

cXForm::ePreserveStrategy cXForm::SetCMYKPreservationStrategy(ePreserveStrategy strategy)
{
    // The old strategy is returned so that a caller can put it back afterwards.
    const ePreserveStrategy previous = g_preserveStrategy;
    g_preserveStrategy = strategy;
    return previous;
}

cXForm::ePreserveStrategy cXForm::CMYKPreservationStrategy()
{
    return g_preserveStrategy;
}

// ---------------------------------------------------------------------------
// The profile's intent query

bool cProfile::IsIntentSupported(icRenderingIntent renderingIntent, int direction) const
{
    // The header's intent comes from the file (or from an image format's own
    // codes) unchecked: one outside 0..3 names no intent, so the link supports none.
    if (DeviceClass() == kLink)
        return std::uint32_t(RenderingIntent()) <= 3 && renderingIntent == RenderingIntent();
    icTagSignature tag;
    // Direction 0 asks about the profile as input, 1 as output and 2 as preview; other values are
    // reported and refused.
    switch (direction) {
    case 0:
        tag = Detail::DeviceToPCSTag(renderingIntent);
        break;
    case 1:
        tag = Detail::PCSToDeviceTag(renderingIntent);
        break;
    case 2:
        tag = Detail::PreviewTag(renderingIntent);
        break;
    default:
        qCritical("Unexpected direction (%d)\n", direction);
        return false;
    }
    // The exact table for the intent settles the question. Without it, the tags of a matrix-shaper
    // can still answer yes, and they do so for every intent and direction.
    if (tag != kNone && HasTag(tag)) return true;
    if (ColorSpace() == kGray) return HasTag(Sig('k', 'T', 'R', 'C'));
    if (ColorSpace() == kRGB) {
        // An RGB shaper needs the three colorants and the three tone curves, so one missing tag is
        // enough for a no; grey above needs just its single curve.
        for (icTagSignature t : {Sig('r', 'X', 'Y', 'Z'), Sig('g', 'X', 'Y', 'Z'), Sig('b', 'X', 'Y', 'Z'),
                                 Sig('r', 'T', 'R', 'C'), Sig('g', 'T', 'R', 'C'), Sig('b', 'T', 'R', 'C')})
            if (!HasTag(t)) return false;
        return true;
    }
    return false;
}

} // namespace CMM
} // namespace Qorva
