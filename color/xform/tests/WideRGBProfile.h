// The wide-gamut RGB profile the transform tests and benchmarks convert sRGB
// into: the sRGB white, wider primaries and gamma 2.2, matrix and curves
// only, so that the transform between them is precalculated into one grid
// with input curves.
#pragma once

#include "color/cmm/CIE.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cProfile.h"

namespace Qorva {
namespace CMM {
namespace Test {

inline cProfile::ptr_t WideRGB()
{
    sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    const sCIExyYTriple wide{{0.64f, 0.33f, 1.0f}, {0.21f, 0.71f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    const float g[1] = {2.2f};
    cGammaTable curves[3];
    curves[0].Build(1024, 1, g);
    curves[1] = curves[2] = curves[0];
    return cProfile::CreateRGB(&white, &wide, curves);
}

} // namespace Test
} // namespace CMM
} // namespace Qorva
