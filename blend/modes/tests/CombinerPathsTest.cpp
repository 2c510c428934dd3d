// The full-coefficient path of every kernel against its product path: the
// first leaves out the product of the source alpha with the coefficient,
// which must not change any element of any combination of any mode.
#include "blend/modes/CombinerKernelImpl.h"
#include "blend/modes/tests/CombinerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>

using namespace CombinerTest;

namespace {

// Elements of random samples, every fifth with both alphas zero, through
// both paths with the full coefficient.
template <class Tag, int R, int X1, int X2, int A2> bool pathsAgree(std::mt19937& rng)
{
    using namespace Qorva::DataStorage::CombinerDetail;
    constexpr int W = combinerWorkingType<X1, X2, A2>();
    auto sample = [&](int code) -> double {
        if (code == -3) return std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        return double(rng() % (code == -1 ? 256u : 65536u));
    };
    for (int i = 0; i < 400; ++i) {
        unsigned char x1[4], a1[4], x2[4], a2[4];
        put(X1, x1, 0, sample(X1));
        // Every fifth element has both alphas zero: the carried backdrop.
        put(X1, a1, 0, i % 5 == 0 ? 0.0 : sample(X1));
        put(X2, x2, 0, sample(X2));
        put(A2, a2, 0, i % 5 == 0 ? 0.0 : sample(A2));
        const auto sx1 = *reinterpret_cast<const SampleT<X1>*>(x1);
        const auto sa1 = *reinterpret_cast<const SampleT<X1>*>(a1);
        const auto sx2 = *reinterpret_cast<const SampleT<X2>*>(x2);
        const auto sa2 = *reinterpret_cast<const SampleT<A2>*>(a2);
        const SampleT<R> full = element<Tag, R, X1, X2, A2, true>(sx1, sa1, sx2, sa2, Sample<W>::full);
        const SampleT<R> product = element<Tag, R, X1, X2, A2, false>(sx1, sa1, sx2, sa2, Sample<W>::full);
        if (std::memcmp(&full, &product, sizeof full) != 0) return false;
    }
    return true;
}

template <class Tag, int... I> int disagreeingCombinations(std::integer_sequence<int, I...>)
{
    constexpr int codes[3] = {-1, -2, -3};
    std::mt19937 rng(3);
    return (0 + ... +
            int(!pathsAgree<Tag, codes[I / 27], codes[(I / 9) % 3], codes[(I / 3) % 3], codes[I % 3]>(rng)));
}

TEST(CombinerPaths, FullCoefficientPathEqualsProductPathInEveryCombination)
{
    const auto all = std::make_integer_sequence<int, 81>();
    EXPECT_EQ(disagreeingCombinations<internalFuncDarken>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncMultiply>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncLighten>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncScreen>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncColorBurn>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncColorDodge>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncOverlay>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncHardLight>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncSoftLight>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncDifference>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncExclusion>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncPlus>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncPlusNoclip>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncSubtract>(all), 0);
    EXPECT_EQ(disagreeingCombinations<internalFuncDivide>(all), 0);
}

} // namespace
