// The conversion processor factory: the converter between two pixel formats
// with their profiles (null when nothing is to be converted or nothing can
// be), and the converter for a given transform.
#pragma once

#include "color/cmm/IccTypes.h"
#include "color/cmm/cProcessing.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"

namespace Qorva {
namespace DataStorage {

class PixelFormat;

// A null profile stands for the default profile of the format's colour space;
// -1 intents and flags select the transform cache's defaults.
CMM::cProcessing::ptr_t GetProcessingCMM(const PixelFormat& input, CMM::cProfile::ptr_t inputProfile,
                                         const PixelFormat& output, CMM::cProfile::ptr_t outputProfile,
                                         CMM::icRenderingIntent intent, CMM::icRenderingIntent proofIntent,
                                         CMM::eXForm_Flags flags);

// The specialised converter for two canonical codes of one kind, otherwise
// the dynamic converter; null (after a critical message) for an invalid
// transform or codes no converter can read.
CMM::cProcessing::ptr_t GetXFormProcessing(const CMM::cXForm* xform);

} // namespace DataStorage

namespace GPU {

// The display-format converter for a transform into a texture code, chosen
// by the transform's input code alone; null for a colour space other than
// Lab, Gray, RGB and CMYK, or an input with more than one extra channel.
CMM::cProcessing::ptr_t GetXFormForTextures(const CMM::cXForm* xform);

} // namespace GPU
} // namespace Qorva
