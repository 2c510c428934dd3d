// The wrapping difference of two channels of any sample types: general channel
// arithmetic offered through the factories.
#pragma once

#include "pixels/processing/ElementProcessing.h"

namespace Qorva {
namespace DataStorage {

struct SubElements;

// r = a - b in the working type of the inputs, wrapping in 8-bit and 16-bit,
// not limited in float; converted to R.
template <int R, int A, int B> class DataProcessing_sub : public ElementProcessing<SubElements, R, A, B>
{
};

LARKFEN_ELEMENT_PROCESSOR_TRIPLES(extern, DataProcessing_sub, SubElements)

} // namespace DataStorage
} // namespace Qorva
