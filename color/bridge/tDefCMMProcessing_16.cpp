// Instances of the specialised converters from the 16-bit canonical codes to
// every 8-bit and 16-bit canonical code.
#include "color/bridge/tDefCMMProcessing.h"

namespace Qorva {
namespace DataStorage {
namespace Detail {

template ConverterMaker IntegerMaker<2>(int input, int output);

} // namespace Detail
} // namespace DataStorage
} // namespace Qorva
