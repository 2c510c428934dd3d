// Sample fills with fast paths for the element sizes of the pixel store
// (1, 2, 4 and 8 bytes); other sizes copy the sample as a block per element.
#include "pixels/core/FillBySample.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Qorva {

namespace {

using Bytes = unsigned char;

// The destination may be unaligned for T, so stores go through memcpy, which
// the compiler turns into plain (vectorisable) stores.
template <class T>
void fillRun(Bytes* __restrict dst, const void* sample, std::ptrdiff_t count, std::ptrdiff_t stride)
{
    T v;
    std::memcpy(&v, sample, sizeof(T));
    if (stride == std::ptrdiff_t(sizeof(T))) {
        // Contiguous elements (a tile's rows, the pieces of a copy) go 32
        // bytes at a time: the element loop is not vectorised at -O2, and
        // these fills clear whole planes.
        constexpr std::ptrdiff_t per = 32 / std::ptrdiff_t(sizeof(T));
        T block[per];
        for (std::ptrdiff_t k = 0; k < per; ++k)
            block[k] = v;
        std::ptrdiff_t i = 0;
        for (; i + per <= count; i += per)
            std::memcpy(dst + i * stride, block, sizeof(block));
        for (; i < count; ++i)
            std::memcpy(dst + i * stride, &v, sizeof(T));
        return;
    }
    for (std::ptrdiff_t i = 0; i < count; ++i)
        std::memcpy(dst + i * stride, &v, sizeof(T));
}

void fillBlocks(Bytes* dst, const void* sample, int size, std::ptrdiff_t count, std::ptrdiff_t stride)
{
    for (std::ptrdiff_t i = 0; i < count; ++i)
        std::memcpy(dst + i * stride, sample, size_t(size));
}

// count copies, stride bytes apart.
void fillStrided(Bytes* dst, const void* sample, int size, std::ptrdiff_t count, std::ptrdiff_t stride)
{
    if (count <= 0 || size <= 0) return;
    switch (size) {
    case 1:
        if (stride == 1)
            std::memset(dst, *static_cast<const Bytes*>(sample), size_t(count));
        else
            fillRun<std::uint8_t>(dst, sample, count, stride);
        break;
    case 2:
        fillRun<std::uint16_t>(dst, sample, count, stride);
        break;
    case 4:
        fillRun<std::uint32_t>(dst, sample, count, stride);
        break;
    case 8:
        fillRun<std::uint64_t>(dst, sample, count, stride);
        break;
    default:
        fillBlocks(dst, sample, size, count, stride);
        break;
    }
}

} // namespace

void fillBySample(void* destination, const void* sample, int size, int count)
{
    fillStrided(static_cast<Bytes*>(destination), sample, size, count, size);
}

void fillBySample2D(void* destination, const void* sample, int size, int count, int rows, int rowStride)
{
    if (count <= 0 || rows <= 0 || size <= 0) return;
    Bytes* dst = static_cast<Bytes*>(destination);
    // Contiguous rows (a whole tile, say) are one run.
    if (std::ptrdiff_t(rowStride) == std::ptrdiff_t(size) * count) {
        fillStrided(dst, sample, size, std::ptrdiff_t(count) * rows, size);
        return;
    }
    for (int r = 0; r < rows; ++r)
        fillStrided(dst + std::ptrdiff_t(r) * rowStride, sample, size, count, size);
}

void fillBySample2D(void* destination, const void* sample, int size, int count, int rows, int sampleStride,
                    int rowStride)
{
    if (sampleStride == size) {
        fillBySample2D(destination, sample, size, count, rows, rowStride);
        return;
    }
    if (count <= 0 || rows <= 0 || size <= 0) return;
    Bytes* dst = static_cast<Bytes*>(destination);
    for (int r = 0; r < rows; ++r)
        fillStrided(dst + std::ptrdiff_t(r) * rowStride, sample, size, count, sampleStride);
}

int gcd(int a, int b)
{
    // Callers pass non-negative values; negative ones are taken by magnitude so
    // that the remainders never meet INT_MIN % -1 or loop on negative values.
    unsigned ua = a < 0 ? 0u - unsigned(a) : unsigned(a);
    unsigned ub = b < 0 ? 0u - unsigned(b) : unsigned(b);
    while (ua != 0 && ub != 0) {
        if (ua < ub)
            ub %= ua;
        else
            ua %= ub;
    }
    return int(ua + ub);
}

} // namespace Qorva
