// The normal blend processor's coefficient, argument types, uniform-tile
// hint and factory; the per-pixel kernels live in BlendKernel*.cpp.
#include "blend/normal/DataProcessing_blend.h"

#include <QtGlobal>

#include <array>
#include <cmath>
#include <utility>

namespace Qorva {
namespace DataStorage {

namespace {

// Settles a blend tile from the master coefficient and single-sample inputs where it can, and
// sends the rest to the kernels along a matching path. The coefficient and the alphas are sorted
// into zero, full or partial; MonotoneHint turns these levels into an answer and, where something
// is left to compute, stores the path in blendPath. Do or DoChannels takes that path and resets
// it, so a hint has to directly precede the run it is meant for. The factory turns run-time type
// codes into an index into a table of makers.
enum class Level
{
    Zero,
    Full,
    Partial
};

// Float tests are ordered comparisons: -0.0 is zero, NaN and values outside
// [0, 1] are partial.
template <int Code> inline Level levelOf(SampleT<Code> v)
{
    if (v == SampleT<Code>(0)) return Level::Zero;
    if (v == Sample<Code>::full) return Level::Full;
    return Level::Partial;
}

template <int Code> inline Level levelAt(const void* p)
{
    return levelOf<Code>(sampleAt<Code>(p));
}

} // namespace

template <int R, int X1, int A1, int X2, int A2>
DataProcessing_blend<R, X1, A1, X2, A2>::~DataProcessing_blend() = default;

template <int R, int X1, int A1, int X2, int A2>
bool DataProcessing_blend<R, X1, A1, X2, A2>::ForceMonotoneHint() const
{
    // At zero the hint answers 1 without a uniform input, and at full it can pick UnitCoeff. At a
    // partial coefficient, null alphas lead only to General.
    return levelOf<Types::work>(workingCoeff) != Level::Partial;
}

// A non-null pointer gives an input's one value for the tile. Answers 1 and 3 name x1 or x2 as the
// result, 0 leaves it to be computed per pixel, and -1 marks it as uniform. The path depends on
// the coefficient and alphas, not the colours, so it suits every colour channel.
template <int R, int X1, int A1, int X2, int A2>
int DataProcessing_blend<R, X1, A1, X2, A2>::MonotoneHint(const void* x1, const void* a1, const void* x2,
                                                          const void* a2) const
{
    const Level c = levelOf<Types::work>(workingCoeff);
    if (c == Level::Zero) return 1;
    const bool unitCoeff = c == Level::Full;

    if (a1) {
        const Level backdrop = levelAt<X1>(a1);
        // Tested before the source alpha, so two zero alphas answer 3, not 1.
        if (backdrop == Level::Zero) return 3;
        if (backdrop == Level::Full) {
            if (!a2) {
                // The resulting alpha stays full here: 1 + s - 1 * s = 1 for any source weight s.
                blendPath = static_cast<std::int32_t>(unitCoeff ? BlendPath::OpaqueBackdropUnitCoeff
                                                                : BlendPath::OpaqueBackdrop);
                return 0;
            }
            const Level source = levelAt<A2>(a2);
            if (source == Level::Zero) return 1;
            // Alpha 255 at coefficient 0.8 still lets the backdrop through, so it takes the path
            // below.
            if (source == Level::Full && unitCoeff) return 3;
            blendPath = static_cast<std::int32_t>(BlendPath::OpaqueBackdropUniformSourceAlpha);
            return (x1 && x2) ? -1 : 0;
        }
    }
    if (a2) {
        const Level source = levelAt<A2>(a2);
        if (source == Level::Zero) return 1;
        if (source == Level::Full && unitCoeff) return 3;
        blendPath = static_cast<std::int32_t>(BlendPath::UniformSourceAlpha);
        // The backdrop alpha may vary here, which would make the result vary even between uniform
        // colours, so a1 is required too.
        return (x1 && a1 && x2) ? -1 : 0;
    }
    blendPath = static_cast<std::int32_t>(unitCoeff ? BlendPath::UnitCoeff : BlendPath::General);
    return 0;
}

template <int R, int X1, int A1, int X2, int A2>
void DataProcessing_blend<R, X1, A1, X2, A2>::Do(void* dst, const void* x1, const void* a1, const void* x2,
                                                 const void* a2, const SizeT<int>& size, int) const
{
    BlendKernel<R, X1, X2, A2>::run(blendPath, workingCoeff, dst, x1, a1, x2, a2, size);
    // Left in place, an opaque-backdrop path could be applied to a later tile run without a hint.
    blendPath = static_cast<std::int32_t>(BlendPath::General);
}

template <int R, int X1, int A1, int X2, int A2>
bool DataProcessing_blend<R, X1, A1, X2, A2>::SupportsChannels() const
{
    return R == -1 && X1 == -1 && X2 == -1 && A2 == -1;
}

template <int R, int X1, int A1, int X2, int A2>
void DataProcessing_blend<R, X1, A1, X2, A2>::DoChannels(void* const* dst, const void* const* x1,
                                                         const void* a1, const void* const* x2,
                                                         const void* a2, int count, const SizeT<int>& size,
                                                         int) const
{
    // Reset before the size test, so an empty tile leaves no path behind.
    const std::int32_t path = blendPath;
    blendPath = static_cast<std::int32_t>(BlendPath::General);
    if (size.width <= 0 || size.height <= 0) return;
    if constexpr (R == -1 && X1 == -1 && X2 == -1 && A2 == -1) {
        blendChannels8(path, workingCoeff, dst, x1, a1, x2, a2, count, size);
    } else {
        for (int c = 0; c < count; ++c)
            BlendKernel<R, X1, X2, A2>::run(path, workingCoeff, dst[c], x1[c], a1, x2[c], a2, size);
    }
}

#define LARKFEN_BLEND_PROCESSOR_INSTANCE(R, X1, X2, A2)                                                      \
    template class DataProcessing_blend<R, X1, X1, X2, A2>;
LARKFEN_BLEND_FOR_INPUTS(LARKFEN_BLEND_PROCESSOR_INSTANCE, -1)
LARKFEN_BLEND_FOR_INPUTS(LARKFEN_BLEND_PROCESSOR_INSTANCE, -2)
LARKFEN_BLEND_FOR_INPUTS(LARKFEN_BLEND_PROCESSOR_INSTANCE, -3)
#undef LARKFEN_BLEND_PROCESSOR_INSTANCE

namespace {

using Maker = BaseDataProcessing* (*)();

template <std::size_t I> BaseDataProcessing* makeBlend()
{
    constexpr int codes[3] = {-1, -2, -3};
    constexpr int x1 = codes[(I / 9) % 3];
    return new DataProcessing_blend<codes[I / 27], x1, x1, codes[(I / 3) % 3], codes[I % 3]>();
}

template <std::size_t... I> constexpr std::array<Maker, 81> makers(std::index_sequence<I...>)
{
    return {&makeBlend<I>...};
}

// Keeps each index digit within 0 to 2.
bool supported(int code)
{
    return code == -2 || code == -1 || code == -3;
}

} // namespace

SmartPtr<BaseDataProcessing> GetDataProcessing_blend(int r, int x1, int a1, int x2, int a2)
{
    if (x1 != a1) qFatal("Assert x1 channelType same as a1 channelType\n");
    // A1 equals X1 by now and needs no test of its own; an unsupported A2 is
    // reported with the same three values.
    if (!supported(r) || !supported(x1) || !supported(x2) || !supported(a2)) {
        qCritical("( %d, %d, %d ) unsupported parameters type\n", r, x1, x2);
        return SmartPtr<BaseDataProcessing>();
    }
    static constexpr std::array<Maker, 81> table = makers(std::make_index_sequence<81>());
    // The inverse of makeBlend's digits: r = -2, x1 = -1, x2 = -3, a2 = -1 gives 27 + 0 + 6 + 0 =
    // 33.
    return SmartPtr<BaseDataProcessing>(table[(-r - 1) * 27 + (-x1 - 1) * 9 + (-x2 - 1) * 3 + (-a2 - 1)]());
}

} // namespace DataStorage
} // namespace Qorva
