// Every combination of every mode through the four-input tile driver, as the
// compositing runs it: in place on the backdrop colour, the source placed at
// offsets that cut tiles, over per-pixel, opaque, transparent and uniformly
// partial alpha tiles, on both coefficient paths. Each element must match the
// separable compositing formula in double precision within a tolerance
// derived from the rounding steps of the working and result types.
#include "blend/modes/tests/CombinerTestSupport.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace CombinerTest;
using Qorva::PointT;
using Qorva::RectT;

namespace {

void fillChannel(DataChannel& c, const std::function<double(int, int)>& f)
{
    for (int t = 0; t < c.tileCount(); ++t) {
        const RectT<int> r = c.tileRect(t);
        DataChannel::TileReadWrite w(&c, t);
        unsigned char* d = w.prepareForWrite();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                put(c.type(), d, (y - r.top) * 64 + (x - r.left), f(x, y));
    }
}

// One uniform tile: the driver sees it as monotone and asks the hint.
void fillTileUniform(DataChannel& c, int tile, double v)
{
    unsigned char value[4];
    put(c.type(), value, 0, v);
    c.tileFill(tile, value);
}

double at(const DataChannel& c, int x, int y)
{
    const PointT<int> p(x, y);
    switch (c.type()) {
    case -1:
        return c.getElementT<std::uint8_t>(p);
    case -2:
        return c.getElementT<std::uint16_t>(p);
    default:
        return c.getElementT<float>(p);
    }
}

// The working coefficient SetMasterCoeff gives, as a real number.
double workingReal(int w, float c)
{
    if (w == -3) return c;
    const float full = static_cast<float>(fullOf(w));
    const float y = c * full;
    return static_cast<int>(y + 0.5f) / fullOf(w);
}

double randomSample(int code, std::mt19937& rng)
{
    // One in eight is exactly zero, one in eight exactly full.
    const unsigned pick = rng() % 8;
    if (pick == 0) return 0.0;
    if (pick == 1) return fullOf(code);
    if (code == -3) return static_cast<float>(std::uniform_real_distribution<double>(0.0, 1.0)(rng));
    return static_cast<double>(rng() % (static_cast<unsigned>(fullOf(code)) + 1));
}

// With invert the processor works on complemented colours: the reference is
// the formula on complemented colours, complemented back.
void checkCombination(int mode, int r, int cx1, int cx2, int ca2, bool invert = false)
{
    const int w = std::min({cx1, cx2, ca2});
    std::mt19937 rng(77u + unsigned(mode * 1000 - r * 100 - cx1 * 10 - cx2) * 7u - unsigned(ca2));
    const SizeT<int> size(130, 66), sourceSize(65, 65);
    DataChannel x1(size, cx1), a1(size, cx1), x2(sourceSize, cx2), a2(sourceSize, ca2);
    fillChannel(x1, [&](int, int) { return randomSample(cx1, rng); });
    // Backdrop alpha by tile column: per pixel, opaque, transparent; the
    // second tile row uniformly partial.
    fillChannel(a1, [&](int, int) { return randomSample(cx1, rng); });
    fillTileUniform(a1, 1, fullOf(cx1));
    fillTileUniform(a1, 2, 0.0);
    fillTileUniform(a1, 4, cx1 == -3 ? 0.4 : std::floor(fullOf(cx1) * 0.4));
    fillChannel(x2, [&](int, int) { return randomSample(cx2, rng); });
    // Source alpha: per pixel in the first tile, uniformly zero in the one
    // right of it, uniformly partial below.
    fillChannel(a2, [&](int, int) { return randomSample(ca2, rng); });
    fillTileUniform(a2, 1, 0.0);
    fillTileUniform(a2, 2, ca2 == -3 ? 0.7 : std::floor(fullOf(ca2) * 0.7));
    fillTileUniform(a2, 3, fullOf(ca2));

    for (const PointT<int> offset : {PointT<int>(0, 0), PointT<int>(1, 1), PointT<int>(63, 1)}) {
        for (float coeff : {1.0f, 0.6f}) {
            const SmartPtr<BaseDataProcessing> p = modeInfo(mode).factory(r, cx1, cx1, cx2, ca2);
            p->SetMasterCoeff(coeff);
            p->invertColors = invert;
            // In place when the result has the backdrop's type, as the compositing runs it.
            DataChannel result = r == cx1 ? DataChannel(x1) : DataChannel(size, r);
            DataProcessingResult res;
            res.channel = &result;
            res.region.Include(
                RectT<int>(offset.x, offset.y, offset.x + sourceSize.width, offset.y + sourceSize.height));
            const DataProcessingArgument b1{r == cx1 ? &result : &x1, PointT<int>(0, 0)};
            const DataProcessingArgument b2{&a1, PointT<int>(0, 0)};
            const DataProcessingArgument s1{&x2, offset}, s2{&a2, offset};
            DataProcessing(*p, res, b1, b2, s1, s2, nullptr);

            const double k = workingReal(w, coeff);
            for (int y = offset.y; y < offset.y + sourceSize.height && y < size.height; ++y)
                for (int x = offset.x; x < offset.x + sourceSize.width && x < size.width; ++x) {
                    const int sx = x - offset.x, sy = y - offset.y;
                    const double vx1 = real(cx1, at(x1, x, y));
                    const double va1 = real(cx1, at(a1, x, y));
                    const double vx2 = real(cx2, at(x2, sx, sy));
                    const double va2 = real(ca2, at(a2, sx, sy));
                    std::vector<double> wants =
                        invert ? compositeSides(mode, 1.0 - vx1, va1, 1.0 - vx2, va2, k, unitOf(w))
                               : compositeSides(mode, vx1, va1, vx2, va2, k, unitOf(w));
                    if (invert)
                        for (double& v : wants)
                            v = 1.0 - v;
                    const double got = real(r, at(result, x, y));
                    const double as = k * va2;
                    const double ar = va1 + as - va1 * as;
                    // Rounded products shift co by at most 3.5 steps of the
                    // working type and ar by one, the quotient truncates by
                    // one more, and the result type rounds by half of its own
                    // (129/257 of a step from 16 to 8 bits).
                    double tol = 0.51 * unitOf(r) + unitOf(w) + 1e-6;
                    if (ar > 0.0) tol += 5.0 * unitOf(w) / ar;
                    // The unclipped plus in float: the clamp errs by up to
                    // 2^-24 before the division, its other steps by a few
                    // units of the last place of the result.
                    if (mode == PlusNoclip && w == -3)
                        tol = 0.51 * unitOf(r) + (ar > 0.0 ? 0x1p-23 / ar : 0.0);
                    double want = wants[0];
                    for (double side : wants)
                        if (std::fabs(got - side) < std::fabs(got - want)) want = side;
                    ASSERT_NEAR(got, want, tol)
                        << "at " << x << ", " << y << " offset " << offset.x << ", " << offset.y << " coeff "
                        << coeff << " x1 " << vx1 << " a1 " << va1 << " x2 " << vx2 << " a2 " << va2;
                }
        }
    }
}

using ModeAndResult = std::tuple<int, int>;

class CombinerReference : public ::testing::TestWithParam<ModeAndResult>
{
};

// One test per mode and result type, over the 27 input combinations.
TEST_P(CombinerReference, MatchesTheCompositingFormulaThroughTheDriver)
{
    const auto [mode, r] = GetParam();
    for (int x1 : {-1, -2, -3})
        for (int x2 : {-1, -2, -3})
            for (int a2 : {-1, -2, -3}) {
                SCOPED_TRACE(std::string("X1 ") + typeName(x1) + ", X2 " + typeName(x2) + ", A2 " +
                             typeName(a2));
                checkCombination(mode, r, x1, x2, a2);
                if (::testing::Test::HasFatalFailure()) return;
            }
}

INSTANTIATE_TEST_SUITE_P(AllCombinations, CombinerReference,
                         ::testing::Combine(::testing::Values(Darken, Multiply, Lighten, Screen, ColorBurn,
                                                              ColorDodge, Overlay, HardLight, SoftLight,
                                                              Difference, Exclusion, LinearDodge, Subtract,
                                                              Divide, PlusNoclip),
                                            ::testing::Values(-1, -2, -3)),
                         [](const ::testing::TestParamInfo<ModeAndResult>& info) {
                             return std::string(modeInfo(std::get<0>(info.param)).name) + "_R" +
                                    typeName(std::get<1>(info.param));
                         });

class CombinerReferenceComplemented : public ::testing::TestWithParam<ModeAndResult>
{
};

// The arithmetic modes over an ink backdrop: complemented colours in and out.
TEST_P(CombinerReferenceComplemented, MatchesTheFormulaOnComplementedColours)
{
    const auto [mode, r] = GetParam();
    for (int x1 : {-1, -2, -3})
        for (int x2 : {-1, -2, -3})
            for (int a2 : {-1, -2, -3}) {
                SCOPED_TRACE(std::string("X1 ") + typeName(x1) + ", X2 " + typeName(x2) + ", A2 " +
                             typeName(a2));
                checkCombination(mode, r, x1, x2, a2, true);
                if (::testing::Test::HasFatalFailure()) return;
            }
}

INSTANTIATE_TEST_SUITE_P(AllCombinations, CombinerReferenceComplemented,
                         ::testing::Combine(::testing::Values(Difference, Exclusion, LinearDodge, Subtract,
                                                              Divide, PlusNoclip),
                                            ::testing::Values(-1, -2, -3)),
                         [](const ::testing::TestParamInfo<ModeAndResult>& info) {
                             return std::string(modeInfo(std::get<0>(info.param)).name) + "_R" +
                                    typeName(std::get<1>(info.param));
                         });
} // namespace
