// Run-time dispatch from sample type codes to the processor class template
// instantiated for exactly those codes. The instantiations are generated here
// from the list of supported codes, so no combination is written out by hand.
#pragma once

#include "pixels/base/SmartPtr.h"
#include "pixels/processing/BaseDataProcessing.h"

#include <QtGlobal>

namespace Qorva {
namespace DataStorage {

namespace Detail {

// Picks the template argument for codes[sizeof...(Chosen)] and recurses until
// all N are chosen; null for a code other than -1, -2 or -3. `init` sees the
// new object with its own type (a factory's extra settings, such as a seed).
template <int N, template <int...> class Op, int... Chosen, class Init>
BaseDataProcessing* newProcessorFor(const int* codes, const Init& init)
{
    if constexpr (sizeof...(Chosen) == N) {
        auto* p = new Op<Chosen...>();
        init(*p);
        return p;
    } else {
        switch (codes[sizeof...(Chosen)]) {
        case -1:
            return newProcessorFor<N, Op, Chosen..., -1>(codes, init);
        case -2:
            return newProcessorFor<N, Op, Chosen..., -2>(codes, init);
        case -3:
            return newProcessorFor<N, Op, Chosen..., -3>(codes, init);
        default:
            return nullptr;
        }
    }
}

struct NoInit
{
    template <class P> void operator()(P&) const {}
};

} // namespace Detail

// One-input operations over (R, A); `init` is applied to the new object in
// its own type before it is handed out.
template <template <int...> class Op, class Init>
SmartPtr<BaseDataProcessing> tGetDataProcessingWith(const Init& init, int r, int a)
{
    const int codes[] = {r, a};
    BaseDataProcessing* p = Detail::newProcessorFor<2, Op>(codes, init);
    if (!p) qCritical("( %d, %d ) unsupported parameters type\n", r, a);
    return SmartPtr<BaseDataProcessing>(p);
}

template <template <int...> class Op> SmartPtr<BaseDataProcessing> tGetDataProcessing(int r, int a)
{
    return tGetDataProcessingWith<Op>(Detail::NoInit(), r, a);
}

// Two-input operations over (R, A, B).
template <template <int...> class Op> SmartPtr<BaseDataProcessing> tGetDataProcessing(int r, int a, int b)
{
    const int codes[] = {r, a, b};
    BaseDataProcessing* p = Detail::newProcessorFor<3, Op>(codes, Detail::NoInit());
    if (!p) qCritical("( %d, %d, %d ) unsupported parameters type\n", r, a, b);
    return SmartPtr<BaseDataProcessing>(p);
}

// Three-input operations over (R, A, B, C). The message shows the first three
// codes only, also when the fourth is the unsupported one.
template <template <int...> class Op>
SmartPtr<BaseDataProcessing> tGetDataProcessing4(int r, int a, int b, int c)
{
    const int codes[] = {r, a, b, c};
    BaseDataProcessing* p = Detail::newProcessorFor<4, Op>(codes, Detail::NoInit());
    if (!p) qCritical("( %d, %d, %d ) unsupported parameters type\n", r, a, b);
    return SmartPtr<BaseDataProcessing>(p);
}

} // namespace DataStorage
} // namespace Qorva
