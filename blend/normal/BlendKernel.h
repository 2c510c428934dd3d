// The per-pixel kernels of the normal blend, one per combination of result,
// backdrop, source colour and source alpha types, working on raw tile memory.
// The blend processor selects a blend path per piece and runs it here; the
// kernels are instantiated explicitly, one file per result type.
#pragma once

#include "blend/normal/BlendMath.h"
#include "pixels/base/Geometry.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {

// The per-piece shortcut chosen by the uniform-tile hint. Any value outside
// 1 to 5 runs General.
enum class BlendPath : int
{
    General = 0,
    UniformSourceAlpha = 1,
    UnitCoeff = 2,
    OpaqueBackdropUnitCoeff = 3,
    OpaqueBackdropUniformSourceAlpha = 4,
    OpaqueBackdrop = 5,
};

// Types derived from one combination. The backdrop alpha always has the
// backdrop colour's type X1; the result type R plays no part in any of them.
template <int X1, int X2, int A2> struct BlendTypes
{
    // Holds the coefficient; products of coefficient and source alpha in
    // paths 1, 4 and 5, and the interpolation of path 5, use it.
    static constexpr int work = workingType(X1, workingType(X2, A2));
    // Paths 0 to 2 blend in it: 16-bit even when everything is 8-bit.
    static constexpr int blend = work == -3 ? -3 : -2;
    // Paths 3 and 4 interpolate in it.
    static constexpr int lerp = workingType(X1, X2);
};

template <int R, int X1, int X2, int A2> struct BlendKernel
{
    using Types = BlendTypes<X1, X2, A2>;
    using Work = SampleT<Types::work>;

    // Computes size.height rows of size.width result samples; in every buffer
    // rows are 64 samples apart. dst may be the x1 buffer itself (in place).
    // Paths 1 and 4 read only a2[0]; paths 3 to 5 never read a1.
    static void run(int path, Work coeff, void* dst, const void* x1, const void* a1, const void* x2,
                    const void* a2, const SizeT<int>& size);
};

// The all-8-bit kernel over count colour channels (at most 8) that share the
// alphas a1 and a2: dst[c] from x1[c], a1, x2[c] and a2 as run() would compute
// it channel by channel, with what depends on the alphas alone computed once
// per sample. dst[c] may be x1[c] itself.
void blendChannels8(int path, std::uint8_t coeff, void* const* dst, const void* const* x1, const void* a1,
                    const void* const* x2, const void* a2, int count, const SizeT<int>& size);

// clang-format off
#define LARKFEN_BLEND_FOR_INPUTS(M, R)                                                                      \
    M(R, -1, -1, -1) M(R, -1, -1, -2) M(R, -1, -1, -3) M(R, -1, -2, -1) M(R, -1, -2, -2) M(R, -1, -2, -3)   \
    M(R, -1, -3, -1) M(R, -1, -3, -2) M(R, -1, -3, -3) M(R, -2, -1, -1) M(R, -2, -1, -2) M(R, -2, -1, -3)   \
    M(R, -2, -2, -1) M(R, -2, -2, -2) M(R, -2, -2, -3) M(R, -2, -3, -1) M(R, -2, -3, -2) M(R, -2, -3, -3)   \
    M(R, -3, -1, -1) M(R, -3, -1, -2) M(R, -3, -1, -3) M(R, -3, -2, -1) M(R, -3, -2, -2) M(R, -3, -2, -3)   \
    M(R, -3, -3, -1) M(R, -3, -3, -2) M(R, -3, -3, -3)
// clang-format on

#define LARKFEN_BLEND_KERNEL_EXTERN(R, X1, X2, A2) extern template struct BlendKernel<R, X1, X2, A2>;
LARKFEN_BLEND_FOR_INPUTS(LARKFEN_BLEND_KERNEL_EXTERN, -1)
LARKFEN_BLEND_FOR_INPUTS(LARKFEN_BLEND_KERNEL_EXTERN, -2)
LARKFEN_BLEND_FOR_INPUTS(LARKFEN_BLEND_KERNEL_EXTERN, -3)
#undef LARKFEN_BLEND_KERNEL_EXTERN

} // namespace DataStorage
} // namespace Qorva
