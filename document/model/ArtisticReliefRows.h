// The row kernels of the artistic layer's relief pass: one row of a tile's
// interior points lit and composited at once, in the widest vector build the
// processor runs.
#pragma once

#include <cstdint>

namespace Qorva {
namespace Document {
namespace ArtisticRelief {

struct Vec3
{
    float x, y, z;
};

// One row of count points inside a tile, every pointer at the row's first
// point. tx and ty: the texture's height differences (read only with a
// relief); bump: the paint bump, whose four neighbours of every point lie in
// the tile (rows 64 apart); paint and back: alpha, red, green and blue of the
// paint and of the background; out: the first of four planes of a tile's
// positions (alpha, red, green, blue), 64 x 64 bytes each.
struct sReliefRow
{
    int count = 0;
    Vec3 light{0, 0, 1};
    float depth = 0;
    const float* tx = nullptr;
    const float* ty = nullptr;
    const float* bump = nullptr;
    const std::uint8_t* paint[4] = {nullptr, nullptr, nullptr, nullptr};
    const std::uint8_t* back[4] = {nullptr, nullptr, nullptr, nullptr};
    std::uint8_t* out = nullptr;
};

using ReliefRowKernel = void (*)(const sReliefRow&);

// A relief needs the texture; without texture there is paint.
struct sReliefRowKernels
{
    ReliefRowKernel reliefPaint = nullptr;
    ReliefRowKernel relief = nullptr;
    ReliefRowKernel texturePaint = nullptr;
    ReliefRowKernel texture = nullptr;
    ReliefRowKernel paint = nullptr;
};

// The kernels of the widest build the processor supports, chosen once.
const sReliefRowKernels& reliefRowKernels();

// The builds behind it; the AVX2 one exists on x86-64 only.
namespace Detail {
const sReliefRowKernels& reliefRowKernelsBase();
const sReliefRowKernels& reliefRowKernelsAvx2();
} // namespace Detail

} // namespace ArtisticRelief
} // namespace Document
} // namespace Qorva
