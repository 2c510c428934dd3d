// The compile-time counterpart of tDynamicProcessor: a converter's input and
// output conversion policies as empty bases, with the layouts in their types.
#pragma once

namespace Qorva {
namespace CMM {

template <class In, class Out> struct tStaticProcessor : In, Out
{
};

} // namespace CMM
} // namespace Qorva
