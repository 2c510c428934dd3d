// Choosing and building converters.
#include "color/bridge/ProcessingFactoryCMM.h"

#include "color/bridge/CMMPixelFormat.h"
#include "color/bridge/cDefCMMProcessing.h"
#include "color/bridge/cManagerCMM_Profile.h"
#include "color/bridge/cManagerCMM_XForm.h"
#include "color/bridge/cPrecalc8BitConverter.h"
#include "color/bridge/tDefCMMProcessing.h"
#include "pixels/core/PixelFormat.h"

#include <QtGlobal>

namespace Qorva {
namespace DataStorage {

using CMM::cColorFormat;
using CMM::cProcessing;
using CMM::cProfile;

namespace {

cProfile::ptr_t DefaultProfile(ColorSpace space)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    if (!registry) return cProfile::ptr_t();
    return registry->Get(registry->ProfileName(space));
}

} // namespace

cProcessing::ptr_t GetProcessingCMM(const PixelFormat& input, cProfile::ptr_t inputProfile,
                                    const PixelFormat& output, cProfile::ptr_t outputProfile,
                                    CMM::icRenderingIntent intent, CMM::icRenderingIntent proofIntent,
                                    CMM::eXForm_Flags flags)
{
    const ColorSpace inSpace = input.channels().colorSpace();
    const ColorSpace outSpace = output.channels().colorSpace();
    if (inputProfile == outputProfile && inSpace == outSpace) return cProcessing::ptr_t();
    if (!inputProfile && inSpace != ColorSpaceNone) inputProfile = DefaultProfile(inSpace);
    if (!outputProfile && outSpace != ColorSpaceNone) outputProfile = DefaultProfile(outSpace);
    if (inputProfile == outputProfile && inSpace == outSpace) return cProcessing::ptr_t();
    if (!inputProfile || !outputProfile) return cProcessing::ptr_t();
    const unsigned inCode = PixelFormat2CMM_PF(input);
    const unsigned outCode = PixelFormat2CMM_PF(output);
    if (inCode == 0 || outCode == 0) return cProcessing::ptr_t();
    cManagerCMM_XForm* cache = ManagerCMM_XForm();
    if (!cache) return cProcessing::ptr_t();
    const CMM::cXForm::ptr_t xform = cache->Get(inputProfile, inCode, outputProfile, outCode,
                                                cProfile::ptr_t(), intent, proofIntent, flags);
    if (!xform || !xform->IsValid()) return cProcessing::ptr_t();
    return GetXFormProcessing(xform.get());
}

cProcessing::ptr_t GetXFormProcessing(const CMM::cXForm* xform)
{
    if (!xform->IsValid()) {
        qCritical("XForm not valid\n");
        return cProcessing::ptr_t();
    }
    const std::uint32_t in = xform->InputFormat();
    const std::uint32_t out = xform->OutputFormat();
    if ((in | out) & (kCodeFlavor | kCodeBit12)) {
        qCritical("Pixel format not supported\n");
        return cProcessing::ptr_t();
    }
    // A code whose sample size has no adapter, or whose pixel does not fit the
    // working words, gets no converter rather than a truncated reading.
    if (!GetUnpackAdapter(in) || !GetPackAdapter(out)) return cProcessing::ptr_t();
    if (!cDefCMMProcessing::Fits(in, out)) {
        qCritical("Pixel format not supported\n");
        return cProcessing::ptr_t();
    }
    // Only the canonical layouts have specialised converters: layout bits,
    // a mix of integer and float samples, more than one extra channel or an
    // unusual colour-channel count go to the dynamic converter, which reads
    // the layout from the codes.
    // 8-bit pixels through one precalculated grid: the engine's kernel gives
    // the same samples as the converters below, several times faster.
    if (cProcessing* fast = cPrecalc8BitConverter::Create(xform, in, out)) return cProcessing::ptr_t(fast);
    if (cProcessing* specialised = Detail::NewSpecialised(in, out, xform))
        return cProcessing::ptr_t(specialised);
    return cProcessing::ptr_t(new cDefCMMProcessing(xform));
}

} // namespace DataStorage

namespace GPU {

CMM::cProcessing::ptr_t GetXFormForTextures(const CMM::cXForm* xform)
{
    using DataStorage::Detail::CanonicalCode;
    const std::uint32_t in = xform->InputFormat();
    const int space = CMM::cColorFormat::Space(in);
    if (space != 4 && space != 5 && space != 6 && space != 8) return CMM::cProcessing::ptr_t();
    // The member with alpha reads exactly one extra channel: a pixel with
    // more would be read with the wrong size.
    const int extras = CMM::cColorFormat::Extras(in);
    if (extras > 1) return CMM::cProcessing::ptr_t();
    const int bytes = CMM::cColorFormat::Bytes(in);
    const int size = bytes == 1 || bytes == 2 ? bytes : 0;
    // The member reads the canonical layout of the input and writes the
    // texture layout; the kernel serves that pair when the grid allows.
    const std::uint32_t canonical = CanonicalCode(space, extras == 1, size);
    if (size == 1)
        if (CMM::cProcessing* fast = DataStorage::cPrecalc8BitConverter::Create(
                xform, canonical,
                extras == 1 ? DataStorage::Detail::kTextureBGRA : DataStorage::Detail::kTextureBGR))
            return CMM::cProcessing::ptr_t(fast);
    return CMM::cProcessing::ptr_t(DataStorage::Detail::NewTextureConverter(canonical, xform));
}

} // namespace GPU
} // namespace Qorva
