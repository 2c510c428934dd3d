// The specialised converters: one class per pair of pixel-format codes, with
// the unpack and pack steps expanded inline and the loop lengths constant.
// Their results equal those of the dynamic converter for the same codes word
// for word, because both run the same row-adapter steps. Like the dynamic
// converter, each owns one counted reference on its transform.
#pragma once

#include "color/bridge/RowAdapters.h"
#include "color/bridge/tStaticProcessor.h"
#include "color/cmm/cProcessing.h"
#include "color/xform/cXForm.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Qorva {
namespace DataStorage {

template <std::uint32_t I, std::uint32_t O>
class tDefCMMProcessing : public CMM::cProcessing,
                          private CMM::tStaticProcessor<Detail::tInputConv<I>, Detail::tOutputConv<O>>
{
    using In = Detail::tInputConv<I>;
    using Out = Detail::tOutputConv<O>;

public:
    explicit tDefCMMProcessing(const CMM::cXForm* xform) : cProcessing(xform) { m_xform->addRef(); }
    ~tDefCMMProcessing() override { m_xform->release(); }

    void Do(const void* src, void* dst, int n) const override
    {
        constexpr int ci = In::colours, ei = In::extras, co = Out::colours, eo = Out::extras;
        constexpr int c = ci < 3 ? 3 : ci;
        if (n < 1) return;
        // Sixteen words on both sides whatever the layouts: the engine's
        // routines may touch more words than the codes' colour channels.
        unsigned short in[16] = {};
        unsigned short out[16] = {};
        if (eo > ei)
            for (int k = ei; k < eo; ++k)
                in[c + k] = 0xFFFF;
        const CMM::cXForm* xform = m_xform;
        const CMM::cXForm::Routine routine = xform->transformRoutine;
        for (int i = 0; i < n; ++i) {
            src = In::Unpack(src, in);
            (xform->*routine)(in, out);
#pragma GCC unroll 8
            for (int k = 0; k < eo; ++k)
                out[co + k] = in[c + k];
            dst = Out::Pack(out, dst);
        }
    }
};

namespace Detail {

// The 24 canonical codes: space field x 65536 + alpha x 128 + colours x 8 + size field.
constexpr std::uint32_t CanonicalCode(int spaceField, bool alpha, int sizeField)
{
    return std::uint32_t(spaceField) << 16 | (alpha ? 0x80u : 0u) |
           std::uint32_t(spaceField == 5   ? 1
                         : spaceField == 8 ? 4
                                           : 3)
               << 3 |
           std::uint32_t(sizeField);
}

constexpr std::uint32_t kTextureBGR = 0x60419;
constexpr std::uint32_t kTextureBGRA = 0x60C99;

using ConverterMaker = CMM::cProcessing* (*)(const CMM::cXForm*);

// The specialised converter for two canonical codes of one kind (both integer
// or both float), or null for any other pair.
CMM::cProcessing* NewSpecialised(std::uint32_t input, std::uint32_t output, const CMM::cXForm* xform);
// The display-format converter from a canonical code to its texture code.
CMM::cProcessing* NewTextureConverter(std::uint32_t input, const CMM::cXForm* xform);

// Index of a canonical code among the 8 codes of its sample size: Lab, Gray,
// RGB, CMYK, each without then with alpha; -1 for any other code.
constexpr int CanonicalIndex(std::uint32_t code)
{
    const int space = int((code >> 16) & 0x1F);
    const int s = space == 4 ? 0 : space == 5 ? 1 : space == 6 ? 2 : space == 8 ? 3 : -1;
    const bool alpha = (code & 0x380) == 0x80;
    if (s < 0 || (code & 0x380) > 0x80 || code != CanonicalCode(space, alpha, int(code & 7))) return -1;
    return s * 2 + (alpha ? 1 : 0);
}

// The canonical code of a sample-size field at an index of CanonicalIndex.
constexpr std::uint32_t CanonicalAt(int sizeField, int index)
{
    return CanonicalCode(index / 2 == 0   ? 4
                         : index / 2 == 1 ? 5
                         : index / 2 == 2 ? 6
                                          : 8,
                         index % 2 == 1, sizeField);
}

template <std::uint32_t I, std::uint32_t O> CMM::cProcessing* MakeConverter(const CMM::cXForm* xform)
{
    return new tDefCMMProcessing<I, O>(xform);
}

// Makers of the specialised converters from the inputs of one integer
// sample-size field (1 8-bit, 2 16-bit); the output index runs over the 8-bit
// codes (0 to 7), then the 16-bit ones. Each input size is instantiated in a
// file of its own (tDefCMMProcessing_8.cpp, tDefCMMProcessing_16.cpp): its
// 128 converter classes are most of the build's compile time.
template <int InSize, std::size_t... K>
constexpr std::array<ConverterMaker, sizeof...(K)> IntegerMakerTable(std::index_sequence<K...>)
{
    return {
        {&MakeConverter<CanonicalAt(InSize, int(K / 16)), CanonicalAt(K % 16 < 8 ? 1 : 2, int(K % 8))>...}};
}

template <int InSize> ConverterMaker IntegerMaker(int input, int output)
{
    static constexpr std::array<ConverterMaker, 128> kMakers =
        IntegerMakerTable<InSize>(std::make_index_sequence<128>());
    return kMakers[std::size_t(input * 16 + output)];
}

extern template ConverterMaker IntegerMaker<1>(int input, int output);
extern template ConverterMaker IntegerMaker<2>(int input, int output);

} // namespace Detail

} // namespace DataStorage
} // namespace Qorva
