// The larger of two channels' elements, compared in the working type.
#pragma once

#include "pixels/processing/ElementProcessing.h"

namespace Qorva {
namespace DataStorage {

struct MaxElements;

// r = b when a < b, else a: ties and a NaN in input 1 give input 1's value,
// a NaN in input 2 gives input 1.
template <int R, int A, int B> class DataProcessing_max : public ElementProcessing<MaxElements, R, A, B>
{
};

LARKFEN_ELEMENT_PROCESSOR_TRIPLES(extern, DataProcessing_max, MaxElements)

} // namespace DataStorage
} // namespace Qorva
