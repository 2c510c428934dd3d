// The processor factories: callers ask for an operation by name with the
// sample type codes of the channels they are about to process (result first,
// then the inputs in order) and get the instance for exactly those codes, or a
// null pointer and a critical message for a code other than -1, -2 or -3.
// Every call creates a new processor holding one reference.
#pragma once

#include "pixels/base/SmartPtr.h"
#include "pixels/processing/BaseDataProcessing.h"

namespace Qorva {
namespace DataStorage {

using DataProcessingPtr = SmartPtr<BaseDataProcessing>;

DataProcessingPtr GetDataProcessing_invert(int r, int a);
// A non-zero seed is stored in the new processor (a new one has seed 0).
DataProcessingPtr GetDataProcessing_alpha_dissolve(int r, int a, int seed);

DataProcessingPtr GetDataProcessing_add(int r, int a, int b);
DataProcessingPtr GetDataProcessing_sub(int r, int a, int b);
DataProcessingPtr GetDataProcessing_sub_sat(int r, int a, int b);
DataProcessingPtr GetDataProcessing_mul(int r, int a, int b);
DataProcessingPtr GetDataProcessing_invert_mul(int r, int a, int b);
DataProcessingPtr GetDataProcessing_min(int r, int a, int b);
DataProcessingPtr GetDataProcessing_max(int r, int a, int b);
DataProcessingPtr GetDataProcessing_add_sat(int r, int a, int b);
DataProcessingPtr GetDataProcessing_alpha_blend(int r, int a, int b);
DataProcessingPtr GetDataProcessing_ipol(int r, int a, int b);
DataProcessingPtr GetDataProcessing_copy_not_zero(int r, int a, int b);

// Three inputs: the interpolation of A and B through the weight T, and the
// product of three inputs (an overload beside the two-input product).
DataProcessingPtr GetDataProcessing_ipol3(int r, int a, int b, int t);
DataProcessingPtr GetDataProcessing_mul(int r, int a, int b, int c);

} // namespace DataStorage
} // namespace Qorva
