// Test helpers: run one blend kernel, chosen by type codes at run time, on
// single samples given as doubles, and a double-precision source-over
// reference to compare whole combinations against.
#pragma once

#include "blend/normal/BlendKernel.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace BlendTest {

using namespace Qorva::DataStorage;
using Qorva::SizeT;

// Index 0, 1, 2 of the type codes -1, -2, -3.
constexpr int typeIndex(int code)
{
    return -code - 1;
}

// A sample value given as a double: integers exactly, floats rounded once.
template <int Code> inline SampleT<Code> fromDouble(double v)
{
    return static_cast<SampleT<Code>>(v);
}

// Runs the kernel over `count` samples; every input array holds `count`
// samples laid out as one run (rows of 64 for count > 64 do not matter for a
// one-row piece).
using RunFn = void (*)(int path, double coeff, void* dst, const void* x1, const void* a1, const void* x2,
                       const void* a2, const SizeT<int>& size);

template <int R, int X1, int X2, int A2>
void runTyped(int path, double coeff, void* dst, const void* x1, const void* a1, const void* x2,
              const void* a2, const SizeT<int>& size)
{
    using K = BlendKernel<R, X1, X2, A2>;
    K::run(path, static_cast<typename K::Work>(coeff), dst, x1, a1, x2, a2, size);
}

template <std::size_t I> constexpr RunFn runnerAt()
{
    constexpr int codes[3] = {-1, -2, -3};
    return &runTyped<codes[I / 27], codes[(I / 9) % 3], codes[(I / 3) % 3], codes[I % 3]>;
}

template <std::size_t... I> constexpr std::array<RunFn, 81> makeRunners(std::index_sequence<I...>)
{
    return {runnerAt<I>()...};
}

inline RunFn runner(int r, int x1, int x2, int a2)
{
    static constexpr std::array<RunFn, 81> table = makeRunners(std::make_index_sequence<81>());
    return table[typeIndex(r) * 27 + typeIndex(x1) * 9 + typeIndex(x2) * 3 + typeIndex(a2)];
}

inline int sampleSize(int code)
{
    return code == -1 ? 1 : code == -2 ? 2 : 4;
}

// Stores v into a buffer of samples of type code at index i.
inline void put(int code, std::uint8_t* buf, int i, double v)
{
    switch (code) {
    case -1:
        buf[i] = fromDouble<-1>(v);
        break;
    case -2: {
        const auto s = fromDouble<-2>(v);
        std::memcpy(buf + 2 * i, &s, 2);
        break;
    }
    default: {
        const auto s = fromDouble<-3>(v);
        std::memcpy(buf + 4 * i, &s, 4);
        break;
    }
    }
}

// Reads sample i of a buffer of type code as a double (floats exactly).
inline double get(int code, const std::uint8_t* buf, int i)
{
    switch (code) {
    case -1:
        return buf[i];
    case -2: {
        std::uint16_t s;
        std::memcpy(&s, buf + 2 * i, 2);
        return s;
    }
    default: {
        float s;
        std::memcpy(&s, buf + 4 * i, 4);
        return s;
    }
    }
}

// One sample through the kernel of (R, X1, X2, A2) on the given path.
inline double blendOne(int r, int cx1, int cx2, int ca2, int path, double coeff, double x1, double a1,
                       double x2, double a2)
{
    std::uint8_t d[4] = {}, bx1[4], ba1[4], bx2[4], ba2[4];
    put(cx1, bx1, 0, x1);
    put(cx1, ba1, 0, a1);
    put(cx2, bx2, 0, x2);
    put(ca2, ba2, 0, a2);
    runner(r, cx1, cx2, ca2)(path, coeff, d, bx1, ba1, bx2, ba2, SizeT<int>(1, 1));
    return get(r, d, 0);
}

// The real number a sample stands for.
inline double real(int code, double v)
{
    return code == -1 ? v / 255.0 : code == -2 ? v / 65535.0 : v;
}

// Source-over in double precision: k the coefficient, all values real.
inline double sourceOver(double x1, double a1, double x2, double a2, double k)
{
    const double as = k * a2;
    const double ar = a1 + as - a1 * as;
    if (ar == 0.0) return x1;
    return (x1 * a1 * (1.0 - as) + x2 * as) / ar;
}

} // namespace BlendTest
