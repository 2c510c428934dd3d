// Building blocks of the concrete processors: the element loops over blocks in
// tile layout, the ArgumentType answer of a fixed list of sample type codes,
// and the macro that instantiates a two-input processor template for all 27
// triples of 8-bit, 16-bit and float.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/processing/SampleArithmetic.h"

namespace Qorva {
namespace DataStorage {

// Rows of every buffer handed to Do lie this many elements apart.
constexpr int kTileRowElements = 64;

// r[i] = f(a[i], b[i]) over size.height rows of size.width elements. Each
// element is written after both inputs at its place are read, so dst may be
// the very buffer of an input. No restrict qualifiers for that reason; the
// compiler versions the loop on a runtime overlap check instead.
template <int R, int A, int B, class F>
inline void forEachElement(void* dst, const void* s1, const void* s2, const SizeT<int>& size, F f)
{
    auto* d = static_cast<SampleT<R>*>(dst);
    auto* a = static_cast<const SampleT<A>*>(s1);
    auto* b = static_cast<const SampleT<B>*>(s2);
    const int w = size.width;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < w; ++x)
            d[x] = f(a[x], b[x]);
        d += kTileRowElements;
        a += kTileRowElements;
        b += kTileRowElements;
    }
}

// r[i] = f(b[i]): input 1 is not read (its tile is known to hold one value).
template <int R, int B, class F>
inline void forEachElementOfSecond(void* dst, const void* s2, const SizeT<int>& size, F f)
{
    auto* d = static_cast<SampleT<R>*>(dst);
    auto* b = static_cast<const SampleT<B>*>(s2);
    const int w = size.width;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < w; ++x)
            d[x] = f(b[x]);
        d += kTileRowElements;
        b += kTileRowElements;
    }
}

// r[i] = v over the window.
template <int R> inline void fillWindow(void* dst, SampleT<R> v, const SizeT<int>& size)
{
    auto* d = static_cast<SampleT<R>*>(dst);
    const int w = size.width;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < w; ++x)
            d[x] = v;
        d += kTileRowElements;
    }
}

template <int R, int A, int B> constexpr int argumentType3(int index)
{
    return index == 0 ? R : index == 1 ? A : index == 2 ? B : 0;
}

} // namespace DataStorage
} // namespace Qorva

// Explicit instantiation of a processor template over (R, A, B) for every
// combination of the codes -1, -2 and -3: LARKFEN_PROCESSOR_TRIPLES(extern, Op)
// in the header, LARKFEN_PROCESSOR_TRIPLES(, Op) in the one .cpp that defines
// the members. LARKFEN_EACH_TRIPLE(EACH, ...) writes EACH(R, A, B, ...) for
// each of the 27 triples.
#define LARKFEN_EACH_TRIPLE_R_A(EACH, R, A, ...)                                                             \
    EACH(R, A, -1, __VA_ARGS__) EACH(R, A, -2, __VA_ARGS__) EACH(R, A, -3, __VA_ARGS__)
#define LARKFEN_EACH_TRIPLE_R(EACH, R, ...)                                                                  \
    LARKFEN_EACH_TRIPLE_R_A(EACH, R, -1, __VA_ARGS__)                                                        \
    LARKFEN_EACH_TRIPLE_R_A(EACH, R, -2, __VA_ARGS__)                                                        \
    LARKFEN_EACH_TRIPLE_R_A(EACH, R, -3, __VA_ARGS__)
#define LARKFEN_EACH_TRIPLE(EACH, ...)                                                                       \
    LARKFEN_EACH_TRIPLE_R(EACH, -1, __VA_ARGS__)                                                             \
    LARKFEN_EACH_TRIPLE_R(EACH, -2, __VA_ARGS__)                                                             \
    LARKFEN_EACH_TRIPLE_R(EACH, -3, __VA_ARGS__)
#define LARKFEN_PROCESSOR_TRIPLE(R, A, B, prefix, Op) prefix template class Op<R, A, B>;
#define LARKFEN_PROCESSOR_TRIPLES(prefix, Op) LARKFEN_EACH_TRIPLE(LARKFEN_PROCESSOR_TRIPLE, prefix, Op)
