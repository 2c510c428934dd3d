// The one switch from a channel's sample type code to the element type a
// per-type template is instantiated for, so code written once for several
// sample types is entered the same way everywhere.
#pragma once

#include "pixels/core/ChannelTypes.h"

#include <cstdint>
#include <type_traits>

namespace Qorva {
namespace DataStorage {

// The type code of element type T; ChannelTypeInvalid for types the store
// does not name.
template <class T> constexpr int channelTypeOf()
{
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return ChannelTypeUInt8;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return ChannelTypeUInt16;
    else if constexpr (std::is_same_v<T, float>)
        return ChannelTypeFloat;
    else if constexpr (std::is_same_v<T, double>)
        return ChannelTypeDouble;
    else
        return ChannelTypeInvalid;
}

namespace SampleTypeDetail {
template <class T, class F> bool callWithNull(F& f)
{
    if constexpr (std::is_void_v<decltype(f(static_cast<T*>(nullptr)))>) {
        f(static_cast<T*>(nullptr));
        return true;
    } else {
        return bool(f(static_cast<T*>(nullptr)));
    }
}
} // namespace SampleTypeDetail

// Calls f with a null pointer of the element type `type` names when that
// type is one of Ts. Gives f's result (true when f returns nothing), and
// false, without calling f, for any other type.
template <class... Ts, class F> bool withSampleType(int type, F&& f)
{
    bool result = false;
    const bool handled =
        ((type == channelTypeOf<Ts>() && (result = SampleTypeDetail::callWithNull<Ts>(f), true)) || ...);
    return handled && result;
}

} // namespace DataStorage
} // namespace Qorva
