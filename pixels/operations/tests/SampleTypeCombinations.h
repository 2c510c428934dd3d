// Type lists for typed tests over every combination of the sample type codes
// -1, -2 and -3: Codes<R, A> for one-input processors (9), Codes<R, A, B> for
// two-input ones (27) and Codes<R, A, B, C> for three-input ones (81). The
// lists are generated, so no combination can be missed or repeated.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace LarkfenTest {

template <int... C> struct Codes
{
    static constexpr int count = sizeof...(C);
    static constexpr int at(int i)
    {
        constexpr int list[] = {C...};
        return list[i];
    }
};

// Combination k of n codes: digit p (base 3) of k picks code -1, -2 or -3 for
// position p.
constexpr int codeOf(int k, int position)
{
    int scale = 1;
    for (int p = 0; p < position; ++p)
        scale *= 3;
    return -1 - (k / scale) % 3;
}

template <int K, class Positions> struct CodesAt;
template <int K, std::size_t... P> struct CodesAt<K, std::index_sequence<P...>>
{
    using type = Codes<codeOf(K, int(P))...>;
};

template <int N, class Ks> struct AllCodesOf;
template <int N, std::size_t... K> struct AllCodesOf<N, std::index_sequence<K...>>
{
    using type = ::testing::Types<typename CodesAt<int(K), std::make_index_sequence<N>>::type...>;
};

constexpr std::size_t power3(int n)
{
    return n == 0 ? 1 : 3 * power3(n - 1);
}

template <int N> using AllCodes = typename AllCodesOf<N, std::make_index_sequence<power3(N)>>::type;

// The combinations whose first code (the result) is First: a third of
// AllCodes<N>, so that each result type's instantiations can build in a
// translation unit of their own.
template <int N, int First, class Js> struct CodesFromOf;
template <int N, int First, std::size_t... J> struct CodesFromOf<N, First, std::index_sequence<J...>>
{
    using type =
        ::testing::Types<typename CodesAt<int(3 * J) + (-1 - First), std::make_index_sequence<N>>::type...>;
};

template <int N, int First>
using AllCodesFrom = typename CodesFromOf<N, First, std::make_index_sequence<power3(N - 1)>>::type;

// The combinations that begin with First, Second: a ninth of AllCodes<N>.
template <int N, int First, int Second, class Js> struct CodesFrom2Of;
template <int N, int First, int Second, std::size_t... J>
struct CodesFrom2Of<N, First, Second, std::index_sequence<J...>>
{
    using type = ::testing::Types<typename CodesAt<int(9 * J) + (-1 - First) + 3 * (-1 - Second),
                                                   std::make_index_sequence<N>>::type...>;
};

template <int N, int First, int Second>
using AllCodesFrom2 = typename CodesFrom2Of<N, First, Second, std::make_index_sequence<power3(N - 2)>>::type;

// Test names such as "u8_u16_f32" instead of a running number.
struct CodesName
{
    template <class T> static std::string GetName(int)
    {
        std::string name;
        for (int i = 0; i < T::count; ++i) {
            if (i) name += '_';
            const int c = T::at(i);
            name += c == -1 ? "u8" : c == -2 ? "u16" : "f32";
        }
        return name;
    }
};

} // namespace LarkfenTest
