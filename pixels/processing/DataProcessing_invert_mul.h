// Input 1 times the complement of input 2: how a selected area is cleared from
// an alpha channel or a layer mask.
#pragma once

#include "pixels/processing/ElementProcessing.h"

namespace Qorva {
namespace DataStorage {

struct InvertMulElements;

// r = a * (full - b), the complement taken in input 2's own type before it is
// widened into the working type.
template <int R, int A, int B>
class DataProcessing_invert_mul : public ElementProcessing<InvertMulElements, R, A, B>
{
};

LARKFEN_ELEMENT_PROCESSOR_TRIPLES(extern, DataProcessing_invert_mul, InvertMulElements)

} // namespace DataStorage
} // namespace Qorva
