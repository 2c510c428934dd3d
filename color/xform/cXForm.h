// A colour transform from an input profile to an output profile, optionally
// simulating a proof profile on the way, for a pair of CMM pixel-format codes.
// It is built whole by its constructor (stages copied from the profiles, PCS
// conversions, proofing and gamut tables, and usually one precalculated table
// of the whole chain) and is then only read: one transform serves any number
// of threads. A transform whose construction failed has no routine.
#pragma once

#include "color/cmm/CIE.h"
#include "color/cmm/IccTypes.h"
#include "color/xform/cConversion.h"
#include "color/xform/cLUT.h"
#include "color/xform/cMatrixShaper.h"
#include "pixels/base/RefCounted.h"
#include "pixels/base/SmartPtr.h"

#include <QFlags>
#include <QMetaType>

#include <cstdint>

class QColor;

namespace Qorva {
namespace CMM {

class cGammaTable;
class cProfile;

enum eXForm_Flag : std::uint32_t
{
    XForm_GamutCheck = 0x0001,
    XForm_SoftProofing = 0x0002,
    XForm_BlackPointCompensation = 0x0004,
    XForm_PreserveBlack = 0x0008,
    XForm_IgnoreInputLUT = 0x0010,
    XForm_IgnoreOutputLUT = 0x0020,
    XForm_NoPrecalculation = 0x0040,
    XForm_HighResPrecalc = 0x0080,
    XForm_LowResPrecalc = 0x0100,
    XForm_NoWhiteOnWhiteFixup = 0x0200,
    XForm_NoPrelinearization = 0x0400,
    XForm_GuessDeviceClass = 0x0800,
};
Q_DECLARE_FLAGS(eXForm_Flags, eXForm_Flag)

int ReasonableGridpointsByColorspace(icColorSpaceSignature space, eXForm_Flags flags);

class cXForm : public RefCounted<MultiThreadedLocks>
{
public:
    using ptr_t = SmartPtr<cXForm>;
    using Routine = void (cXForm::*)(const std::uint16_t* in, std::uint16_t* out) const;

    enum ePreserveStrategy
    {
        PreserveKOnly = 0,
        PreserveKPlane = 1
    };

    cXForm();
    // A transform that only records the two codes; it has no routine.
    cXForm(std::uint32_t input, std::uint32_t output);
    cXForm(const cProfile* input, unsigned inputFormat, const cProfile* output, unsigned outputFormat,
           icRenderingIntent intent, eXForm_Flags flags, const cProfile* proof,
           icRenderingIntent proofIntent);
    cXForm(const cXForm& other);
    cXForm& operator=(const cXForm&) = delete;
    ~cXForm() override;
    void swap(cXForm& other);

    std::uint32_t InputFormat() const { return inputFormat; }
    std::uint32_t OutputFormat() const { return outputFormat; }
    bool IsValid() const { return transformRoutine != nullptr; }
    // Runs the routine on one pixel of working words (buffers of 16 words at least).
    void Eval(const std::uint16_t* in, std::uint16_t* out) const { (this->*transformRoutine)(in, out); }

    void PrecalculateDeviceLink(cLUT& result, eXForm_Flags precalcFlags) const;
    void BuildKToneCurve(cGammaTable& curve, const cProfile* input, const cProfile* output,
                         const cProfile* lab, int points) const;
    void PrecalculateBlackPreservingDeviceLink(cLUT& result, const cProfile* input, const cProfile* output,
                                               const cProfile* lab, eXForm_Flags precalcFlags) const;

    // Transform routines.
    void DoNormal(const std::uint16_t* in, std::uint16_t* out) const;
    void DoPrecalc(const std::uint16_t* in, std::uint16_t* out) const;
    void DoPrecalc3Inputs(const std::uint16_t* in, std::uint16_t* out) const;
    void DoPrecalcTetra16(const std::uint16_t* in, std::uint16_t* out) const;
    void DoMatrixShaper(const std::uint16_t* in, std::uint16_t* out) const;
    void DoPrecalGamutCheck(const std::uint16_t* in, std::uint16_t* out) const;
    // Stage routines of DoNormal.
    void LUTtoPCS(const std::uint16_t* in, std::uint16_t* out) const;
    void ShaperMatrixToPCS(const std::uint16_t* in, std::uint16_t* out) const;
    void PCStoLUT(const std::uint16_t* in, std::uint16_t* out) const;
    void PCStoShaperMatrix(const std::uint16_t* in, std::uint16_t* out) const;

    // Process-wide settings: plain globals, to be set before transforms are built.
    static void SetAlarmCodes(int r, int g, int b);
    static void GetAlarmCodes(int& r, int& g, int& b);
    static void GetAlarmCodes(unsigned& rgb);
    static void GetAlarmCodes(QColor& color);
    static float SetAdaptationState(float state);
    static ePreserveStrategy SetCMYKPreservationStrategy(ePreserveStrategy strategy);
    static ePreserveStrategy CMYKPreservationStrategy();

    eXForm_Flags flags;
    std::uint32_t inputFormat = 0;
    std::uint32_t outputFormat = 0;
    bool inputIsV4 = false;
    bool outputIsV4 = false;
    icRenderingIntent intent = -1;
    icRenderingIntent proofIntent = -1;
    const std::uint16_t* outputWhite = nullptr;
    icColorSpaceSignature entrySpace = 0xFFFFFFFF;
    icColorSpaceSignature exitSpace = 0xFFFFFFFF;
    Routine transformRoutine = nullptr;
    Routine fromInput = nullptr;
    cConversion inputConversion;
    cConversion proofConversion;
    Routine toOutput = nullptr;
    cLUT inputLut;
    cLUT outputLut;
    cLUT gamutLut;
    cLUT previewLut;
    cLUT deviceLink;
    cLUT deviceGamutLut;
    cMatrixShaper inputShaper;
    cMatrixShaper outputShaper;
    cMatrixShaper deviceShaper;
    int inputPcs = -1;
    int proofPcs = -1;
    int outputPcs = -1;
    float adaptationState = 0.0f;

private:
    void Build(const cProfile* input, const cProfile* output, const cProfile* proof);
    bool PickTransformRoutine(const cProfile& input, icTagSignature fromTag, const cProfile& output,
                              icTagSignature toTag, const cProfile* proof);
    void TakeConversionRoutines(const cProfile& input, const cProfile& output, const cProfile* proof,
                                const cProfile* lab, bool blackPointCompensation);
    void CreateProof(const cProfile*& proof, icTagSignature& toTag, const cProfile* lab);
    void CreateDeviceLinkTransform(const cProfile& link, const cProfile* output, const cProfile* proof);
    void SetPrecalculatedTransform();
    bool FixWhiteMisalignment(const cProfile* proof);
    void AlarmOutput(std::uint16_t* out) const;
    void WhiteOutput(std::uint16_t* out) const;
};

namespace Detail {
// The device-to-PCS, PCS-to-device and preview tags of an intent (absolute
// colorimetric reads the relative colorimetric tables).
icTagSignature DeviceToPCSTag(icRenderingIntent intent);
icTagSignature PCSToDeviceTag(icRenderingIntent intent);
icTagSignature PreviewTag(icRenderingIntent intent);
} // namespace Detail

} // namespace CMM
} // namespace Qorva

Q_DECLARE_OPERATORS_FOR_FLAGS(Qorva::CMM::eXForm_Flags)
Q_DECLARE_METATYPE(Qorva::CMM::cXForm::ptr_t)
