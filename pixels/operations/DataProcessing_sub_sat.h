// The difference of two channels held at 0 from below (and for float limited
// to 0..1): general channel arithmetic offered through the factories.
#pragma once

#include "pixels/processing/ElementProcessing.h"

namespace Qorva {
namespace DataStorage {

struct SubSatElements;

// r = a - b in the working type of the inputs, 0 where b exceeds a; in float
// limited by the comparison-free clamp. Converted to R.
template <int R, int A, int B>
class DataProcessing_sub_sat : public ElementProcessing<SubSatElements, R, A, B>
{
};

LARKFEN_ELEMENT_PROCESSOR_TRIPLES(extern, DataProcessing_sub_sat, SubSatElements)

} // namespace DataStorage
} // namespace Qorva
