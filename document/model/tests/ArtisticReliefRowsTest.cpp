// The relief row kernels of every build the processor runs against the
// point-by-point arithmetic, byte for byte, over random tiles that reach
// every branch: uncovered, opaque and partly covered paint, no, opaque and
// translucent background, steep and flat reliefs, and a texture depth so
// small that the texture normal falls back to the flat one.
#include "document/model/ArtisticReliefKernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Qorva {
namespace Document {
namespace ArtisticRelief {
namespace {

// Input planes of Side by Side pixels, each stored row by row, so pixel (x, y) is at y * Side + x.
// In paint and back, plane 0 is alpha and planes 1 to 3 are colour. The same seed gives the same
// tile, so a failure repeats.
struct sTile
{
    std::vector<float> tx, ty, bump;
    std::vector<std::uint8_t> paint[4], back[4];

    explicit sTile(std::uint32_t seed) : tx(Side * Side), ty(Side * Side), bump(Side * Side)
    {
        for (auto* planes : {paint, back})
            for (int k = 0; k < 4; ++k)
                planes[k].resize(Side * Side);
        // The shift drops the low bits of the state, which repeat after short cycles in a
        // generator that wraps at a power of two. Adding or moving a draw changes all values after
        // it.
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (int i = 0; i < Side * Side; ++i) {
            tx[i] = float(int(next() % 511) - 255);
            ty[i] = float(int(next() % 511) - 255);
            // Some flat stretches, some steep ones.
            bump[i] = next() % 4 == 0 ? 1.0f : float(next() % 4000) / 100.0f;
            for (int k = 0; k < 4; ++k) {
                paint[k][i] = std::uint8_t(next());
                back[k][i] = std::uint8_t(next());
            }
            // Random bytes would seldom hit exactly 0 or 255, so about half the paint alphas are
            // forced to one of them, and about two thirds of the background alphas below.
            const std::uint32_t cover = next() % 4;
            paint[0][i] = cover == 0 ? 0 : cover == 1 ? 255 : paint[0][i];
            const std::uint32_t under = next() % 3;
            back[0][i] = under == 0 ? 0 : under == 1 ? 255 : back[0][i];
        }
    }
};

struct Combination
{
    const char* name;
    bool paint;
    // A pointer to member, so one table serves whichever build is passed in.
    ReliefRowKernel sReliefRowKernels::*kernel;
    void (*point)(const Vec3&, float, float, float, float, float, float, float, int, int, const int*,
                  const int*, std::uint8_t*);
};

// Fixes the three flags at compile time, which gives the table an ordinary function pointer. Paint
// must agree with the entry's paint flag.
template <bool Relief, bool Texture, bool Paint>
void pointOf(const Vec3& light, float tx, float ty, float depth, float l, float r, float u, float d, int f,
             int g, const int* paint, const int* back, std::uint8_t* out)
{
    renderPoint<Relief, Texture, Paint>(light, tx, ty, depth, l, r, u, d, f, g, paint, back, out);
}

const Combination Combinations[] = {
    {"relief and paint", true, &sReliefRowKernels::reliefPaint, &pointOf<true, true, true>},
    {"relief", false, &sReliefRowKernels::relief, &pointOf<true, true, false>},
    {"flat texture and paint", true, &sReliefRowKernels::texturePaint, &pointOf<false, true, true>},
    {"flat texture", false, &sReliefRowKernels::texture, &pointOf<false, true, false>},
    {"paint", true, &sReliefRowKernels::paint, &pointOf<false, false, true>},
};

// Stops at the first differing byte: ASSERT_EQ returns from the function, which must therefore
// return void.
void expectRowsMatchPoints(const sReliefRowKernels& build)
{
    // Unit length, to rounding.
    const Vec3 light{-0.38302f, -0.66341f, 0.64279f};
    for (const Combination& c : Combinations)
        for (float depth : {85.0f, 1e-4f}) {
            SCOPED_TRACE(testing::Message() << c.name << ", depth " << depth);
            // Depth 85 gives seed 102 and depth 1e-4 truncates to seed 17, so the depths use
            // different tiles while all combinations share them.
            const sTile tile(17u + std::uint32_t(depth));
            std::vector<std::uint8_t> out(4 * Side * Side, 0);
            // Whole interior rows, and a short run starting mid-row.
            for (int y = 1; y < Side - 1; ++y) {
                // Odd rows cover columns 1 to Side - 2, and even rows columns 23 to 27. The outer
                // border stays out because the bump lookups reach one pixel left, right, up and
                // down. Five pixels are fewer than the eight floats of an AVX2 register.
                const int left = y % 2 ? 1 : 23, count = y % 2 ? Side - 2 : 5;
                const int pos = y * Side + left;
                sReliefRow row;
                row.count = count;
                row.light = light;
                row.depth = depth;
                row.tx = &tile.tx[pos];
                row.ty = &tile.ty[pos];
                row.bump = &tile.bump[pos];
                for (int k = 0; k < 4; ++k) {
                    row.paint[k] = &tile.paint[k][pos];
                    row.back[k] = &tile.back[k][pos];
                }
                // Only the address in plane 0 is passed; the comparison expects plane k to lie k *
                // Side * Side bytes further on.
                row.out = &out[pos];
                (build.*(c.kernel))(row);
                for (int i = pos; i < pos + count; ++i) {
                    // Without paint the paint's alpha is 0 (c.paint below).
                    const int paint[3] = {tile.paint[1][i], tile.paint[2][i], tile.paint[3][i]};
                    const int back[3] = {tile.back[1][i], tile.back[2][i], tile.back[3][i]};
                    std::uint8_t want[4];
                    c.point(light, tile.tx[i], tile.ty[i], depth, tile.bump[i - 1], tile.bump[i + 1],
                            tile.bump[i - Side], tile.bump[i + Side], c.paint ? tile.paint[0][i] : 0,
                            tile.back[0][i], paint, back, want);
                    for (int k = 0; k < 4; ++k)
                        ASSERT_EQ(int(out[k * Side * Side + i]), int(want[k]))
                            << "plane " << k << " at (" << i % Side << ", " << i / Side << ")";
                }
            }
        }
}

TEST(ArtisticReliefRows, BaseBuildMatchesThePointArithmetic)
{
    expectRowsMatchPoints(Detail::reliefRowKernelsBase());
}

TEST(ArtisticReliefRows, Avx2BuildMatchesThePointArithmetic)
{
#if defined(__x86_64__)
    // Must come before the kernels run, since AVX2 instructions fault on a processor without them.
    // GTEST_SKIP returns from the test.
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2";
    expectRowsMatchPoints(Detail::reliefRowKernelsAvx2());
#else
    GTEST_SKIP() << "x86-64 only";
#endif
}

} // namespace
} // namespace ArtisticRelief
} // namespace Document
} // namespace Qorva
