// Black-point detection: the darkest colour a profile produces for a
// rendering intent, found by converting its black through private transforms.
// Transforms use it for black-point compensation.
#pragma once

#include "color/cmm/CIE.h"
#include "color/cmm/IccTypes.h"

namespace Qorva {
namespace CMM {

class cProfile;

// keepD50 gives the point relative to D50; otherwise it is adapted to the
// profile's media white. False (and black 0, 0, 0) when the profile cannot
// be used in the input direction or its space has no black colorant.
bool DetectBlackPoint(sCIEXYZ& out, const cProfile& profile, icRenderingIntent intent, bool keepD50,
                      const cProfile* labProfile);
bool BlackPointFromBlackColorant(sCIEXYZ& out, const cProfile& profile, icRenderingIntent intent,
                                 bool keepD50, const cProfile* labProfile);

} // namespace CMM
} // namespace Qorva
