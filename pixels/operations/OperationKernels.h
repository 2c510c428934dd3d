// Building blocks of the one- and three-input processors, beside the two-input
// ones in ProcessorKernels.h: element loops over blocks in tile layout, the
// ArgumentType answers of two and four sample type codes, and the macros that
// instantiate a processor template for every pair (9) or quadruple (81) of the
// codes -1, -2 and -3.
#pragma once

#include "pixels/processing/ProcessorKernels.h"

namespace Qorva {
namespace DataStorage {

// r[i] = f(a[i]) over size.height rows of size.width elements, rows 64
// elements apart. dst may be the very buffer of the input: each element is
// read before its result is written.
template <int R, int A, class F>
inline void forEachElement1(void* dst, const void* s1, const SizeT<int>& size, F f)
{
    auto* d = static_cast<SampleT<R>*>(dst);
    auto* a = static_cast<const SampleT<A>*>(s1);
    const int w = size.width;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < w; ++x)
            d[x] = f(a[x]);
        d += kTileRowElements;
        a += kTileRowElements;
    }
}

// r[i] = f(a[i], b[i], c[i]); the same in-place guarantee.
template <int R, int A, int B, int C, class F>
inline void forEachElement3(void* dst, const void* s1, const void* s2, const void* s3, const SizeT<int>& size,
                            F f)
{
    auto* d = static_cast<SampleT<R>*>(dst);
    auto* a = static_cast<const SampleT<A>*>(s1);
    auto* b = static_cast<const SampleT<B>*>(s2);
    auto* c = static_cast<const SampleT<C>*>(s3);
    const int w = size.width;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < w; ++x)
            d[x] = f(a[x], b[x], c[x]);
        d += kTileRowElements;
        a += kTileRowElements;
        b += kTileRowElements;
        c += kTileRowElements;
    }
}

template <int R, int A> constexpr int argumentType2(int index)
{
    return index == 0 ? R : index == 1 ? A : 0;
}

template <int R, int A, int B, int C> constexpr int argumentType4(int index)
{
    return index == 3 ? C : argumentType3<R, A, B>(index);
}

// The widest of three sample types: float, then 16-bit, then 8-bit, which with
// the codes -1, -2, -3 is the smallest code.
constexpr int workingType(int a, int b, int c)
{
    return workingType(workingType(a, b), c);
}

} // namespace DataStorage
} // namespace Qorva

// LARKFEN_PROCESSOR_PAIRS(extern, Op) in the header of a one-input processor,
// LARKFEN_PROCESSOR_PAIRS(, Op) in the .cpp that defines its members.
#define LARKFEN_PROCESSOR_PAIRS_R(prefix, Op, R)                                                             \
    prefix template class Op<R, -1>;                                                                         \
    prefix template class Op<R, -2>;                                                                         \
    prefix template class Op<R, -3>;
#define LARKFEN_PROCESSOR_PAIRS(prefix, Op)                                                                  \
    LARKFEN_PROCESSOR_PAIRS_R(prefix, Op, -1)                                                                \
    LARKFEN_PROCESSOR_PAIRS_R(prefix, Op, -2)                                                                \
    LARKFEN_PROCESSOR_PAIRS_R(prefix, Op, -3)

// The same for a three-input processor over (R, A, B, C).
#define LARKFEN_PROCESSOR_QUADRUPLES_R_A_B(prefix, Op, R, A, B)                                              \
    prefix template class Op<R, A, B, -1>;                                                                   \
    prefix template class Op<R, A, B, -2>;                                                                   \
    prefix template class Op<R, A, B, -3>;
#define LARKFEN_PROCESSOR_QUADRUPLES_R_A(prefix, Op, R, A)                                                   \
    LARKFEN_PROCESSOR_QUADRUPLES_R_A_B(prefix, Op, R, A, -1)                                                 \
    LARKFEN_PROCESSOR_QUADRUPLES_R_A_B(prefix, Op, R, A, -2)                                                 \
    LARKFEN_PROCESSOR_QUADRUPLES_R_A_B(prefix, Op, R, A, -3)
#define LARKFEN_PROCESSOR_QUADRUPLES_R(prefix, Op, R)                                                        \
    LARKFEN_PROCESSOR_QUADRUPLES_R_A(prefix, Op, R, -1)                                                      \
    LARKFEN_PROCESSOR_QUADRUPLES_R_A(prefix, Op, R, -2)                                                      \
    LARKFEN_PROCESSOR_QUADRUPLES_R_A(prefix, Op, R, -3)
#define LARKFEN_PROCESSOR_QUADRUPLES(prefix, Op)                                                             \
    LARKFEN_PROCESSOR_QUADRUPLES_R(prefix, Op, -1)                                                           \
    LARKFEN_PROCESSOR_QUADRUPLES_R(prefix, Op, -2)                                                           \
    LARKFEN_PROCESSOR_QUADRUPLES_R(prefix, Op, -3)
