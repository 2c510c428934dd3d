// The engine's own pixel converter: unpacks one pixel of 8-bit, 16-bit or
// float samples in any sample order into 16-bit working words, runs the
// transform's routine on them, carries the extra (alpha) samples across and
// packs the result. The engine uses it wherever it drives a transform itself
// (sampling tables, proofing, black points, black preservation).
#pragma once

#include "color/cmm/cProcessing.h"
#include "color/xform/Int2Type.h"
#include "color/xform/cColorFormat.h"

#include <cstdint>
#include <memory>

namespace Qorva {
namespace CMM {

class cPrecalc8Bit;

namespace Detail {

using UnpackRoutine = const void* (*)(const void* src, std::uint16_t* words, int n);
using PackRoutine = void* (*)(const std::uint16_t* words, void* dst, int n);

struct sCommonConv : cColorFormat
{
    explicit sCommonConv(std::uint32_t code) : cColorFormat(code) {}
};

// Unpacking side: the routine is chosen from the code when constructed.
struct sInputConv : sCommonConv
{
    explicit sInputConv(std::uint32_t code);
    UnpackRoutine unpack;
};

// Packing side.
struct sOutputConv : sCommonConv
{
    explicit sOutputConv(std::uint32_t code);
    PackRoutine pack;
};

// Layout key of a code (sample order, one-channel spread, Lab float), or -1
// when the code's sample size has no adapter.
int AdapterKey(std::uint32_t code);

} // namespace Detail

template <class In, class Out> struct tDynamicProcessor : In, Out
{
    tDynamicProcessor(std::uint32_t input, std::uint32_t output) : In(input), Out(output) {}
};

// The transform is not owned: every user keeps it alive next to the processing.
class cInternalProcessing : public cProcessing,
                            private tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv>
{
public:
    cInternalProcessing(const cXForm* xform, std::uint32_t inputFormat, std::uint32_t outputFormat);
    ~cInternalProcessing() override;

    // Both routines were found for the codes.
    bool IsValid() const { return unpack != nullptr && pack != nullptr; }
    void Do(const void* source, void* destination, int count) const override;

    // Working-word buffers hold every channel count a code can express:
    // 15 channels plus 7 extras, plus two more words for a spread gray value.
    static constexpr int kWords = 32;

private:
    // 8-bit pixels into a tetrahedral grid skip the word buffers; null otherwise.
    std::shared_ptr<const cPrecalc8Bit> m_precalc8;
};

} // namespace CMM
} // namespace Qorva
