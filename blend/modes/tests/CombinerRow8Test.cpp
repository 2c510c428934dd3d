// The vector rows of the all-8-bit blend modes against the scalar element,
// for every instruction set the processor has: the exact division
// substitutes over their whole input ranges, then whole rows over boundary
// and random samples on both coefficient paths.
#include "blend/modes/CombinerKernelImpl.h"
#include "blend/modes/tests/CombinerTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace CombinerTest;
namespace Row = Qorva::DataStorage::CombinerRow8;

namespace {

// Pairs a table of row functions with the label that SCOPED_TRACE prints, so a failure names the
// instruction set it came from.
struct Isa
{
    const char* name;
    const Row::Detail::Table* table;
};

// Lists the tables that can run here. The result may be empty, so callers test for that and skip
// before they loop.
std::vector<Isa> availableTables()
{
    std::vector<Isa> isas;
    if (Row::Detail::tableSse2()) isas.push_back({"SSE2", Row::Detail::tableSse2()});
    // Both conditions are needed: the processor must have AVX2 and the table pointer must be
    // non-null, since the tests call through it unchecked.
    if (Row::Detail::hasAvx2() && Row::Detail::tableAvx2())
        isas.push_back({"AVX2", Row::Detail::tableAvx2()});
    return isas;
}

TEST(CombinerRow8Division, ExactOverWholeRanges)
{
    const std::vector<Isa> isas = availableTables();
    if (isas.empty()) GTEST_SKIP() << "no vector build on this processor";
    for (const Isa& isa : isas) {
        SCOPED_TRACE(isa.name);
        // n / 255 for every n the rows form: products of two samples plus 127
        // and Multiply's sum of two such products plus 127.
        const std::uint32_t max255 = 65152, max65025 = 255u * 255u * 255u + 32258u;
        for (const auto& [divisor, top, fn] : {std::make_tuple(255u, max255, isa.table->divide255),
                                               std::make_tuple(65025u, max65025, isa.table->divide65025)}) {
            // The range up to 65152 fits in one chunk of 65536 values; the one up to 16613633
            // takes 254.
            const std::size_t chunk = 1 << 16;
            std::vector<std::uint32_t> n(chunk), q(chunk);
            for (std::uint32_t start = 0; start <= top; start += chunk) {
                // Values past the top are clamped to it, so the last chunk stays full length
                // without leaving the tested range. In the 255 case, entries 65153 to 65535 all
                // hold 65152.
                for (std::size_t i = 0; i < chunk; ++i)
                    n[i] = std::min<std::uint32_t>(start + std::uint32_t(i), top);
                fn(n.data(), q.data(), chunk);
                for (std::size_t i = 0; i < chunk; ++i)
                    if (q[i] != n[i] / divisor) FAIL() << n[i] << " / " << divisor << " gave " << q[i];
            }
        }
        // t * 255 / ar for every t < ar <= 255.
        std::vector<std::uint32_t> t, ar;
        // Starting at 1 keeps zero out of the divisors. The pairs number 1 + 2 + ... + 255 =
        // 32640.
        for (std::uint32_t a = 1; a <= 255; ++a)
            for (std::uint32_t v = 0; v < a; ++v) {
                t.push_back(v);
                ar.push_back(a);
            }
        // Keeps the length a multiple of 8. The filler pair 0 / 1 has quotient 0, so it passes the
        // same check as the real pairs.
        while (t.size() % 8) {
            t.push_back(0);
            ar.push_back(1);
        }
        std::vector<std::uint32_t> q(t.size());
        isa.table->quotient(t.data(), ar.data(), q.data(), t.size());
        // The expected quotient truncates: t = 1 with ar = 2 must give 127, not 128.
        for (std::size_t i = 0; i < t.size(); ++i)
            ASSERT_EQ(q[i], t[i] * 255 / ar[i]) << t[i] << " / " << ar[i];
    }
}

// The coefficient path is a template argument while c is known only at run time, so both
// instantiations exist and c picks one: 255 takes the full path, anything lower the product path.
template <class Tag>
std::uint8_t scalar(std::uint8_t x1, std::uint8_t a1, std::uint8_t x2, std::uint8_t a2, std::uint8_t c)
{
    using namespace Qorva::DataStorage::CombinerDetail;
    return c == 255 ? element<Tag, -1, -1, -1, -1, true>(x1, a1, x2, a2, c)
                    : element<Tag, -1, -1, -1, -1, false>(x1, a1, x2, a2, c);
}

// Tag selects the scalar reference and mode the vector run, so both must name the same blend mode.
// The enumerator's value is the index into runs.
template <class Tag> void checkRows(CombinerRowMode mode)
{
    const std::vector<Isa> isas = availableTables();
    if (isas.empty()) GTEST_SKIP() << "no vector build on this processor";
    // Every quadruple of boundary values, then random samples.
    const std::uint8_t edges[] = {0, 1, 2, 3, 64, 127, 128, 129, 191, 253, 254, 255};
    std::vector<std::uint8_t> x1, a1, x2, a2;
    // The four vectors are parallel: index i across them is one element. The 12 edge values give
    // 12^4 = 20736 quadruples ahead of the random ones.
    for (std::uint8_t v1 : edges)
        for (std::uint8_t va1 : edges)
            for (std::uint8_t v2 : edges)
                for (std::uint8_t va2 : edges) {
                    x1.push_back(v1);
                    a1.push_back(va1);
                    x2.push_back(v2);
                    a2.push_back(va2);
                }
    // The fixed seed repeats the same samples on every run, so a reported failure can be
    // reproduced.
    std::mt19937 rng(99);
    for (int i = 0; i < 200000; ++i) {
        x1.push_back(std::uint8_t(rng()));
        a1.push_back(std::uint8_t(rng()));
        x2.push_back(std::uint8_t(rng()));
        a2.push_back(std::uint8_t(rng()));
    }
    const std::size_t n = x1.size();
    for (const Isa& isa : isas) {
        SCOPED_TRACE(isa.name);
        for (int c : {255, 254, 200, 128, 1, 0}) {
            // The copy of x1 is renewed for each coefficient because the in-place run overwrites
            // it.
            std::vector<std::uint8_t> d(n, 0), inPlace(x1);
            const std::size_t done = isa.table->runs[int(mode)](d.data(), x1.data(), a1.data(), x2.data(),
                                                                a2.data(), std::uint8_t(c), n);
            // A run handles whole vectors only and returns how many elements it wrote; the
            // comparison below stops at that count.
            EXPECT_EQ(done, n - n % isa.table->lanes);
            // Destination and backdrop are the same buffer here, so a run that wrote an element
            // before reading it would differ from d.
            isa.table->runs[int(mode)](inPlace.data(), inPlace.data(), a1.data(), x2.data(), a2.data(),
                                       std::uint8_t(c), n);
            for (std::size_t i = 0; i < done; ++i) {
                const std::uint8_t want = scalar<Tag>(x1[i], a1[i], x2[i], a2[i], std::uint8_t(c));
                ASSERT_EQ(int(d[i]), int(want)) << "coeff " << c << " x1 " << int(x1[i]) << " a1 "
                                                << int(a1[i]) << " x2 " << int(x2[i]) << " a2 " << int(a2[i]);
                ASSERT_EQ(inPlace[i], d[i]) << i;
            }
        }
    }
}

TEST(CombinerRow8, DarkenMatchesScalar)
{
    checkRows<internalFuncDarken>(CombinerRowMode::Darken);
}
TEST(CombinerRow8, MultiplyMatchesScalar)
{
    checkRows<internalFuncMultiply>(CombinerRowMode::Multiply);
}
TEST(CombinerRow8, LightenMatchesScalar)
{
    checkRows<internalFuncLighten>(CombinerRowMode::Lighten);
}
TEST(CombinerRow8, ScreenMatchesScalar)
{
    checkRows<internalFuncScreen>(CombinerRowMode::Screen);
}

} // namespace
