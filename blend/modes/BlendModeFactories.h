// The factories of the blend modes other than Normal: each hands out a new
// processor of its mode for the sample type codes of the result, backdrop
// colour, backdrop alpha, source colour and source alpha, with master
// coefficient 1.0 and the complement flag off.
//
// Every separable mode but Normal hands out its processors
// (BlendModeClasses.h) through these factories. The unclipped plus is for
// callers outside the layer compositing, which never selects it.
#pragma once

#include "pixels/base/SmartPtr.h"

namespace Qorva {
namespace DataStorage {

class BaseDataProcessing;

// Differing backdrop colour and alpha codes are fatal; a code other than -1,
// -2 or -3 gives a critical message and an empty pointer.
SmartPtr<BaseDataProcessing> GetDataProcessing_lighten(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_screen(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_color_dodge(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_plus(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_plus_noclip(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_difference(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_exclusion(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_subtract(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_divide(int r, int x1, int a1, int x2, int a2);

SmartPtr<BaseDataProcessing> GetDataProcessing_darken(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_multiply(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_color_burn(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_overlay(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_soft_light(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_hard_light(int r, int x1, int a1, int x2, int a2);

} // namespace DataStorage
} // namespace Qorva
