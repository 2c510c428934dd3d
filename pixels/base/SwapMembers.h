// The member-wise swap of the classes that swap their state member by
// member (planes, channels, colour tables): one call naming the members.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Qorva {

namespace Private {

template <class T, class = void> struct HasMemberSwap : std::false_type
{
};
template <class T>
struct HasMemberSwap<T, std::void_t<decltype(std::declval<T&>().swap(std::declval<T&>()))>> : std::true_type
{
};

// A member with a swap of its own goes through it: std::swap would copy a
// class that declares its own copy constructor (it has no move), a lookup
// table's whole grid among them, and would pass over a plane's locks. Arrays
// go element by element.
template <class T> void SwapMember(T& a, T& b)
{
    if constexpr (std::is_array_v<T>) {
        for (std::size_t i = 0; i < std::extent_v<T>; ++i)
            SwapMember(a[i], b[i]);
    } else if constexpr (HasMemberSwap<T>::value) {
        a.swap(b);
    } else {
        std::swap(a, b);
    }
}

} // namespace Private

// Exchanges the listed members of a and b; the others stay.
template <class T, class... Member> void SwapMembers(T& a, T& b, Member T::*... members)
{
    (Private::SwapMember(a.*members, b.*members), ...);
}

} // namespace Qorva
