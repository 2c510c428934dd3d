// Instances of the specialised converters from the 8-bit canonical codes to
// every 8-bit and 16-bit canonical code.
#include "color/bridge/tDefCMMProcessing.h"

#include <array>
#include <utility>

namespace Qorva {
namespace DataStorage {
namespace Detail {

namespace {

template <std::size_t... K>
constexpr std::array<ConverterMaker, sizeof...(K)> table(std::index_sequence<K...>)
{
    return {{&MakeConverter<CanonicalAt(1, int(K / 16)), CanonicalAt(K % 16 < 8 ? 1 : 2, int(K % 8))>...}};
}

constexpr std::array<ConverterMaker, 128> kMakers = table(std::make_index_sequence<128>());

} // namespace

ConverterMaker Maker8(int input, int output)
{
    return kMakers[std::size_t(input * 16 + output)];
}

} // namespace Detail
} // namespace DataStorage
} // namespace Qorva
