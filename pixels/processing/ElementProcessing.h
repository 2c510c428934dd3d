// The common frame of the two-input processors whose every result element
// depends on the two input elements at its place alone (sum, difference,
// product, minimum and their kin): one class template holds the argument
// types, the element loop in the working type and the hint, and each operation
// supplies only its element function and its hint rules.
#pragma once

#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/ProcessorKernels.h"

namespace Qorva {
namespace DataStorage {

// What an operation's Elements type may leave out: input 2 enters the working
// type unchanged. An operation that transforms input 2 in its own type before
// widening (the product with the complement) hides this with its own second().
struct ElementOperation
{
    template <int B> static SampleT<B> second(SampleT<B> b) { return b; }
};

// Elements supplies, as static member templates:
//   hint<A, B>(m1, m2) -> int   the two-input MonotoneHint;
//   element<W>(x, y) -> SampleT<W>   r from the widened inputs in the working
//                                    type W of A and B, converted to R after;
//   second<B>(b)   input 2 before widening (ElementOperation's by default).
// The members are defined below but instantiated only in the .cpp of each
// operation, which defines Elements; every other translation unit sees the
// extern declarations and so compiles none of the loops.
template <class Elements, int R, int A, int B> class ElementProcessing : public BaseDataProcessing
{
public:
    int ArgumentType(int index) const override { return argumentType3<R, A, B>(index); }
    int MonotoneHint(const void* m1, const void* m2) const override;
    void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
};

template <class Elements, int R, int A, int B>
int ElementProcessing<Elements, R, A, B>::MonotoneHint(const void* m1, const void* m2) const
{
    return Elements::template hint<A, B>(m1, m2);
}

template <class Elements, int R, int A, int B>
void ElementProcessing<Elements, R, A, B>::Do(void* dst, const void* s1, const void* s2,
                                              const SizeT<int>& size, int) const
{
    constexpr int W = workingType(A, B);
    forEachElement<R, A, B>(dst, s1, s2, size, [](SampleT<A> a, SampleT<B> b) {
        const SampleT<W> x = convertSample<W, A>(a);
        const SampleT<W> y = convertSample<W, B>(Elements::template second<B>(b));
        return convertSample<R, W>(Elements::template element<W>(x, y));
    });
}

} // namespace DataStorage
} // namespace Qorva

// LARKFEN_ELEMENT_PROCESSOR_TRIPLES(extern, Op, Elements) in the header of an
// operation Op derived from ElementProcessing<Elements, R, A, B>, and
// LARKFEN_ELEMENT_PROCESSOR_TRIPLES(, Op, Elements) in its .cpp: the frame is
// instantiated with the operation, since instantiating Op alone does not
// instantiate the members of its base.
#define LARKFEN_ELEMENT_PROCESSOR_TRIPLE(R, A, B, prefix, Op, Elements)                                      \
    prefix template class ElementProcessing<Elements, R, A, B>;                                              \
    prefix template class Op<R, A, B>;
#define LARKFEN_ELEMENT_PROCESSOR_TRIPLES(prefix, Op, Elements)                                              \
    LARKFEN_EACH_TRIPLE(LARKFEN_ELEMENT_PROCESSOR_TRIPLE, prefix, Op, Elements)
