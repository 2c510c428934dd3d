// A distinct type for every integer: selects template variants by a number
// known at compile time (pixel layouts, pipeline stage sets).
#pragma once

namespace Qorva {

template <int N> struct Int2Type
{
    static constexpr int value = N;
};

} // namespace Qorva
