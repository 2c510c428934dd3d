// The normal blend run by the four-input tile driver as the compositing runs
// it: in place on the backdrop colour, the source placed at offsets that cut
// tiles, with uniform tiles settled by the hint instead of per pixel.
#include "blend/normal/DataProcessing_blend.h"
#include "blend/normal/tests/BlendTestSupport.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

using namespace BlendTest;
using Qorva::PointT;
using Qorva::RectT;
using Qorva::SmartPtr;

namespace {

// Writes f(x, y) into every 8-bit element of the channel.
void fill8(DataChannel& c, const std::function<std::uint8_t(int, int)>& f)
{
    for (int t = 0; t < c.tileCount(); ++t) {
        const RectT<int> r = c.tileRect(t);
        DataChannel::TileReadWrite w(&c, t);
        unsigned char* d = w.prepareForWrite();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                d[(y - r.top) * 64 + (x - r.left)] = f(x, y);
    }
}

std::uint8_t at8(const DataChannel& c, int x, int y)
{
    return c.getElementT<std::uint8_t>(PointT<int>(x, y));
}

void runBlend(const BaseDataProcessing& p, DataChannel& result, const RectT<int>& region,
              const DataChannel& x1, const DataChannel& a1, const DataChannel& x2, const DataChannel& a2,
              PointT<int> sourceOffset)
{
    DataProcessingResult res;
    res.channel = &result;
    res.region.Include(region);
    DataProcessingArgument b1, b2, s1, s2;
    b1.channel = &x1;
    b2.channel = &a1;
    s1.channel = &x2;
    s1.offset = sourceOffset;
    s2.channel = &a2;
    s2.offset = sourceOffset;
    DataProcessing(p, res, b1, b2, s1, s2, nullptr);
}

TEST(BlendDriver, ZeroCoefficientSharesTheBackdropTiles)
{
    // 128 x 128 channels, all per-pixel: a zero coefficient copies X1 through the forced hint.
    const SizeT<int> size(128, 128);
    DataChannel x1(size, -1), a1(size, -1), x2(size, -1), a2(size, -1), result(size, -1);
    fill8(x1, [](int x, int y) { return std::uint8_t(x * 3 + y); });
    fill8(a1, [](int x, int y) { return std::uint8_t(x ^ y); });
    fill8(x2, [](int x, int y) { return std::uint8_t(x + 7 * y); });
    fill8(a2, [](int x, int y) { return std::uint8_t(x * y); });
    const SmartPtr<BaseDataProcessing> p = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    p->SetMasterCoeff(0.0f);
    runBlend(*p, result, result.bounds(), x1, a1, x2, a2, PointT<int>(0, 0));
    for (int t = 0; t < result.tileCount(); ++t)
        EXPECT_EQ(result.pointer_by_number(t), x1.pointer_by_number(t)) << "tile " << t;
    EXPECT_EQ(at8(result, 77, 100), at8(x1, 77, 100));
}

TEST(BlendDriver, TransparentBackdropCopiesTheSource)
{
    // A new backdrop alpha is one shared zero tile: every piece becomes X2.
    const SizeT<int> size(128, 64);
    DataChannel x1(size, -1), a1(size, -1), x2(size, -1), a2(size, -1), result(size, -1);
    fill8(x1, [](int x, int) { return std::uint8_t(x); });
    fill8(x2, [](int x, int y) { return std::uint8_t(3 * x + y); });
    fill8(a2, [](int x, int y) { return std::uint8_t(x + y); }); // zero at (0, 0): still the source colour
    const SmartPtr<BaseDataProcessing> p = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    p->SetMasterCoeff(0.5f);
    runBlend(*p, result, result.bounds(), x1, a1, x2, a2, PointT<int>(0, 0));
    for (int t = 0; t < result.tileCount(); ++t)
        EXPECT_EQ(result.pointer_by_number(t), x2.pointer_by_number(t)) << "tile " << t;
    EXPECT_EQ(at8(result, 0, 0), at8(x2, 0, 0));
}

// In place on the backdrop colour with the source at offsets that cut every
// tile, over tiles of every kind: per-pixel, uniformly opaque, uniformly
// transparent and uniformly partial alphas. Every element must match the
// double-precision source-over within the blend's rounding, except where the
// resulting alpha is zero (the hint and the kernels may differ there).
class BlendDriverOffsets : public ::testing::TestWithParam<PointT<int>>
{
};

TEST_P(BlendDriverOffsets, InPlaceMatchesSourceOver)
{
    const PointT<int> offset = GetParam();
    const SizeT<int> size(130, 129);
    DataChannel backdrop(size, -1), a1(size, -1), x2(SizeT<int>(65, 65), -1), a2(SizeT<int>(65, 65), -1);
    std::mt19937 rng(7);
    fill8(backdrop, [&](int, int) { return std::uint8_t(rng()); });
    // Backdrop alpha by tile column: per pixel, opaque, transparent.
    fill8(a1, [&](int x, int) {
        return x < 64 ? std::uint8_t(rng()) : x < 128 ? std::uint8_t(255) : std::uint8_t(0);
    });
    fill8(x2, [&](int, int) { return std::uint8_t(rng()); });
    // Source alpha: per pixel in the first tile row, uniformly partial in the second.
    fill8(a2, [&](int, int y) { return y < 64 ? std::uint8_t(rng()) : std::uint8_t(200); });

    const DataChannel before(backdrop); // copy-on-write: keeps the old values
    for (float coeff : {1.0f, 0.6f}) {
        DataChannel result(before);
        const SmartPtr<BaseDataProcessing> p = GetDataProcessing_blend(-1, -1, -1, -1, -1);
        p->SetMasterCoeff(coeff);
        runBlend(*p, result, result.bounds(), result, a1, x2, a2, offset);
        const double k = (coeff == 1.0f ? 255 : 153) / 255.0;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const int sx = x - offset.x, sy = y - offset.y;
                const bool inside = sx >= 0 && sy >= 0 && sx < 65 && sy < 65;
                const double vx1 = at8(before, x, y) / 255.0;
                if (!inside) {
                    ASSERT_EQ(at8(result, x, y), at8(before, x, y)) << x << "," << y;
                    continue;
                }
                const double va1 = at8(a1, x, y) / 255.0;
                const double vx2 = at8(x2, sx, sy) / 255.0;
                const double va2 = at8(a2, sx, sy) / 255.0;
                const double as = k * va2;
                const double ar = va1 + as - va1 * as;
                if (ar == 0.0) continue;
                const double want = sourceOver(vx1, va1, vx2, va2, k);
                const double tol = 2.5 / 255 + (3.0 / 65535 + 1.0 / 255) / ar;
                ASSERT_NEAR(at8(result, x, y) / 255.0, want, tol) << x << "," << y << " coeff " << coeff;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(SourceOffsets, BlendDriverOffsets,
                         ::testing::Values(PointT<int>(0, 0), PointT<int>(1, 1), PointT<int>(63, 1),
                                           PointT<int>(64, 63)));

} // namespace
