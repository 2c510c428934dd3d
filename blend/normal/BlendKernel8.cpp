// The blend kernels that write 8-bit results, for every combination of input types.
#include "blend/normal/BlendKernelImpl.h"
#include "blend/normal/BlendRow8.h"

namespace Qorva {
namespace DataStorage {

// Blends several 8-bit colour channels that share their alphas, row by row: a vector run covers a
// prefix of each row for all channels together, and the one-channel kernel finishes the rest.
// Paths in which the backdrop alpha plays no part go straight to that kernel, channel by channel.
// The file also instantiates the kernels with 8-bit results.
void blendChannels8(int path, std::uint8_t coeff, void* const* dst, const void* const* x1v, const void* a1v,
                    const void* const* x2v, const void* a2v, int count, const SizeT<int>& size)
{
    using Kernel = BlendKernel<-1, -1, -1, -1>;
    const auto* a1 = static_cast<const std::uint8_t*>(a1v);
    const auto* a2 = static_cast<const std::uint8_t*>(a2v);
    const BlendPath p = static_cast<BlendPath>(path);
    const bool shared =
        p == BlendPath::General || p == BlendPath::UniformSourceAlpha || p == BlendPath::UnitCoeff;
    // A path value outside 0 to 5 also lands here, and run() then treats it as General.
    if (!shared) {
        // The interpolations of an opaque backdrop never read a1: nothing to share.
        for (int c = 0; c < count; ++c)
            Kernel::run(path, coeff, dst[c], x1v[c], a1v, x2v[c], a2v, size);
        return;
    }
    // Paths 1 and 4 read only a2[0]: the factor of the whole piece.
    const std::uint16_t s =
        p == BlendPath::UniformSourceAlpha ? convertSample<-2, -1>(productSample<-1>(a2[0], coeff)) : 0;
    // Eight entries match the limit on count; a larger count would write past these arrays.
    std::uint8_t* d[8];
    const std::uint8_t* x1[8];
    const std::uint8_t* x2[8];
    const int width = size.width;
    for (int y = 0; y < size.height; ++y) {
        const std::ptrdiff_t row = std::ptrdiff_t(y) * 64;
        for (int c = 0; c < count; ++c) {
            d[c] = static_cast<std::uint8_t*>(dst[c]) + row;
            x1[c] = static_cast<const std::uint8_t*>(x1v[c]) + row;
            x2[c] = static_cast<const std::uint8_t*>(x2v[c]) + row;
        }
        std::size_t done;
        switch (p) {
        case BlendPath::UniformSourceAlpha:
            done = BlendRow8::blendUniformChannels(d, x1, a1 + row, x2, s, count, std::size_t(width));
            break;
        case BlendPath::UnitCoeff:
            done = BlendRow8::blendUnitChannels(d, x1, a1 + row, x2, a2 + row, count, std::size_t(width));
            break;
        // Only General reaches this label, since the test of shared has sent all other values
        // away.
        default:
            done = BlendRow8::blendGeneralChannels(d, x1, a1 + row, x2, a2 + row, coeff, count,
                                                   std::size_t(width));
            break;
        }
        // A run that returns 0 leaves the whole row to the loop below.
        if (done >= std::size_t(width)) continue;
        // The tail, shorter than one vector, by the one-channel kernel.
        const SizeT<int> rest(width - static_cast<int>(done), 1);
        // run() takes a2[0] as the factor of the whole piece in path 1, so that pointer must not
        // advance. Otherwise it moves with the colours: in row 1 with done = 32 it starts at
        // sample 96.
        const std::uint8_t* a2Rest = p == BlendPath::UniformSourceAlpha ? a2 : a2 + row + done;
        for (int c = 0; c < count; ++c)
            Kernel::run(path, coeff, d[c] + done, x1[c] + done, a1 + row + done, x2[c] + done, a2Rest, rest);
    }
}

#define LARKFEN_BLEND_KERNEL_INSTANCE(R, X1, X2, A2) template struct BlendKernel<R, X1, X2, A2>;
// The header declares these 27 combinations extern, so their definitions have to be emitted here
// for other files to link.
LARKFEN_BLEND_FOR_INPUTS(LARKFEN_BLEND_KERNEL_INSTANCE, -1)
#undef LARKFEN_BLEND_KERNEL_INSTANCE

} // namespace DataStorage
} // namespace Qorva
