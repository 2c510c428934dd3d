// The product of two channels of any sample types: how alpha channels are
// multiplied by masks and selections.
#pragma once

#include "pixels/processing/ElementProcessing.h"

namespace Qorva {
namespace DataStorage {

struct MulElements;

// r = a * b in the working type of the inputs (integer product rounded to the
// nearest step, single-precision product for float), converted to R.
template <int R, int A, int B> class DataProcessing_mul : public ElementProcessing<MulElements, R, A, B>
{
};

LARKFEN_ELEMENT_PROCESSOR_TRIPLES(extern, DataProcessing_mul, MulElements)

} // namespace DataStorage
} // namespace Qorva
