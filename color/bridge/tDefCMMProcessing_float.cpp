// Instances of the specialised converters between the float canonical codes
// and of the display-format converters (every canonical code to its texture
// code), and the lookup of a converter for a pair of codes.
#include "color/bridge/tDefCMMProcessing.h"

#include <array>
#include <utility>

namespace Qorva {
namespace DataStorage {
namespace Detail {

namespace {

template <std::size_t... K>
constexpr std::array<ConverterMaker, sizeof...(K)> floatTable(std::index_sequence<K...>)
{
    return {{&MakeConverter<CanonicalAt(0, int(K / 8)), CanonicalAt(0, int(K % 8))>...}};
}

// Index K: sample-size field (K / 8: 0 float, 1 8-bit, 2 16-bit), canonical index K % 8.
template <std::size_t... K>
constexpr std::array<ConverterMaker, sizeof...(K)> textureTable(std::index_sequence<K...>)
{
    return {
        {&MakeConverter<CanonicalAt(int(K / 8), int(K % 8)), (K % 2 == 1 ? kTextureBGRA : kTextureBGR)>...}};
}

constexpr std::array<ConverterMaker, 64> kFloatMakers = floatTable(std::make_index_sequence<64>());
constexpr std::array<ConverterMaker, 24> kTextureMakers = textureTable(std::make_index_sequence<24>());

} // namespace

CMM::cProcessing* NewSpecialised(std::uint32_t input, std::uint32_t output, const CMM::cXForm* xform)
{
    const int i = CanonicalIndex(input);
    const int o = CanonicalIndex(output);
    if (i < 0 || o < 0) return nullptr;
    const int inSize = int(input & 7);
    const int outSize = int(output & 7);
    if (inSize == 0 || outSize == 0)
        return inSize == outSize ? kFloatMakers[std::size_t(i * 8 + o)](xform) : nullptr;
    const int column = (outSize == 1 ? 0 : 8) + o;
    return (inSize == 1 ? IntegerMaker<1>(i, column) : IntegerMaker<2>(i, column))(xform);
}

CMM::cProcessing* NewTextureConverter(std::uint32_t input, const CMM::cXForm* xform)
{
    const int i = CanonicalIndex(input);
    if (i < 0) return nullptr;
    return kTextureMakers[std::size_t(int(input & 7) * 8 + i)](xform);
}

} // namespace Detail
} // namespace DataStorage
} // namespace Qorva
