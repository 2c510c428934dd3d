// The normal blend processor as an object: factory contracts, the working
// coefficient, argument types, the uniform-tile hint and the blend path's
// hand-over from the hint to Do.
#include "blend/normal/DataProcessing_blend.h"
#include "blend/normal/tests/BlendTestSupport.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace BlendTest;
using Qorva::SmartPtr;

namespace {

// NaN compares unequal to everything, itself included, so a test that uses this value needs
// std::isnan where it checks what was stored.
const float kNaNf = std::numeric_limits<float>::quiet_NaN();

using Qorva::TestSupport::MessageCapture;

// In both calls x1 and a1 carry different codes. EXPECT_DEATH runs each call in a child process
// and matches the text against its stderr, so the fatal assertion does not end the test run.
TEST(BlendFactoryDeathTest, DifferentBackdropTypesAreFatal)
{
    EXPECT_DEATH(GetDataProcessing_blend(-1, -1, -2, -1, -1), "Assert x1 channelType same as a1 channelType");
    // The equality is tested before the codes themselves.
    EXPECT_DEATH(GetDataProcessing_blend(-1, -4, -1, -1, -1), "Assert x1 channelType same as a1 channelType");
}

// One factory call with at least one code outside -1, -2, -3, and the critical message expected
// for it.
struct Unsupported
{
    int r, x1, a1, x2, a2;
    // Compared as a whole, trailing newline included. The three numbers are r, x1 and x2, so a bad
    // a2 of -4 is reported as ( -1, -1, -1 ), with no sign of the offending code.
    const char* message;
};

class BlendFactoryUnsupported : public ::testing::TestWithParam<Unsupported>
{
};

TEST_P(BlendFactoryUnsupported, ReportsCriticalAndGivesEmptyPointer)
{
    const Unsupported& u = GetParam();
    // Has to exist before the factory call, since the message is raised inside that call.
    MessageCapture messages;
    const SmartPtr<BaseDataProcessing> p = GetDataProcessing_blend(u.r, u.x1, u.a1, u.x2, u.a2);
    EXPECT_FALSE(p.get());
    // ASSERT rather than EXPECT, because the next line indexes element 0 and must not run on an
    // empty list.
    ASSERT_EQ(messages.criticalStrings().size(), 1u);
    EXPECT_EQ(messages.criticalStrings()[0], u.message);
}

// Every row keeps x1 equal to a1. A row where they differ would hit the fatal equality assertion
// and end the process instead of reporting a message.
INSTANTIATE_TEST_SUITE_P(
    Codes, BlendFactoryUnsupported,
    ::testing::Values(Unsupported{-4, -1, -1, -1, -1, "( -4, -1, -1 ) unsupported parameters type\n"},
                      Unsupported{-1, -1, -1, -1, -4, "( -1, -1, -1 ) unsupported parameters type\n"},
                      Unsupported{-1, 0, 0, -2, -1, "( -1, 0, -2 ) unsupported parameters type\n"},
                      Unsupported{-1, -1, -1, 5, -1, "( -1, -1, 5 ) unsupported parameters type\n"}));

// Walks all 3 * 3 * 3 * 3 = 81 supported combinations. There are four loops for five arguments
// because x1 also serves as a1, which the factory requires to match.
TEST(BlendFactory, EveryCombinationGivesItsOwnClassAtFullCoefficient)
{
    const int codes[] = {-1, -2, -3};
    for (int r : codes)
        for (int x1 : codes)
            for (int x2 : codes)
                for (int a2 : codes) {
                    MessageCapture messages;
                    const SmartPtr<BaseDataProcessing> p = GetDataProcessing_blend(r, x1, x1, x2, a2);
                    ASSERT_TRUE(p.get());
                    EXPECT_TRUE(messages.criticalStrings().empty());
                    // The returned pointer must be the sole owner: a second count here would keep
                    // the processor alive after p goes out of scope.
                    EXPECT_EQ(p->refCount(), 1);
                    EXPECT_EQ(p->masterCoeff, 1.0f);
                    EXPECT_FALSE(p->invertColors);
                    // Argument order is result, x1, a1, x2, a2. Positions outside 0 to 4 answer 0,
                    // which is not one of the three type codes.
                    const int want[] = {r, x1, x1, x2, a2};
                    for (int i = 0; i < 5; ++i)
                        EXPECT_EQ(p->ArgumentType(i), want[i]);
                    EXPECT_EQ(p->ArgumentType(-1), 0);
                    EXPECT_EQ(p->ArgumentType(5), 0);
                    // True because the coefficient is still at full strength; BlendCoefficient
                    // checks how the answer changes with other values.
                    EXPECT_TRUE(p->ForceMonotoneHint());
                }
}

// The working type follows the inputs and not the result. One float input (x2 here) gives a float
// coefficient of 1.0, while a float result over 8-bit inputs still works in 8 bits, with full
// strength at 255.
TEST(BlendFactory, NewProcessorStartsAtFullWorkingCoefficientAndGeneralPath)
{
    const SmartPtr<BaseDataProcessing> f = GetDataProcessing_blend(-1, -2, -2, -3, -1);
    const auto* pf = dynamic_cast<const DataProcessing_blend<-1, -2, -2, -3, -1>*>(f.get());
    ASSERT_TRUE(pf);
    EXPECT_EQ(pf->workingCoeff, 1.0f);
    EXPECT_EQ(pf->blendPath, 0);
    const SmartPtr<BaseDataProcessing> i = GetDataProcessing_blend(-3, -1, -1, -1, -1);
    const auto* pi = dynamic_cast<const DataProcessing_blend<-3, -1, -1, -1, -1>*>(i.get());
    ASSERT_TRUE(pi);
    EXPECT_EQ(pi->workingCoeff, 255);
}

TEST(BlendFactory, TwoProcessorsOfTheSameCodesAreIndependent)
{
    const SmartPtr<BaseDataProcessing> a = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    const SmartPtr<BaseDataProcessing> b = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    ASSERT_NE(a.get(), b.get());
    // 0.25 * 255 = 63.75, which rounds to 64. Only a may change, so b is read afterwards and must
    // still hold 255 and a master coefficient of 1.
    a->SetMasterCoeff(0.25f);
    using Blend8 = DataProcessing_blend<-1, -1, -1, -1, -1>;
    EXPECT_EQ(dynamic_cast<const Blend8&>(*b).workingCoeff, 255);
    EXPECT_EQ(dynamic_cast<const Blend8&>(*a).workingCoeff, 64);
    EXPECT_EQ(b->masterCoeff, 1.0f);
}

// SetMasterCoeff in the three working types: 8-bit (all inputs 8-bit, even
// under a float result), 16-bit and float.
struct CoeffCase
{
    const char* name;
    float c;
    // The coefficient clamped to 0..1, scaled by 255 or 65535 and rounded to nearest. For 0.5 that
    // is 127.5 to 128 and 32767.5 to 32768; for 0.75 it is 191.25 to 191 and 49151.25 to 49151.
    int w8, w16;
    float wf;
};

// Small enough to vanish in 8 bits but not in 16: 0.255 rounds to 0, while 65.535 rounds to 66.
const float kTiny = 0.001f;

class BlendCoefficient : public ::testing::TestWithParam<CoeffCase>
{
};

TEST_P(BlendCoefficient, ClampsIntoWorkingType)
{
    const CoeffCase& k = GetParam();
    // The widest input decides the working type, wherever it sits: p16 gets it from x1 and a1
    // although x2 and a2 are 8-bit, and pf from a2 alone.
    DataProcessing_blend<-3, -1, -1, -1, -1> p8;
    DataProcessing_blend<-1, -2, -2, -1, -1> p16;
    DataProcessing_blend<-2, -2, -2, -2, -3> pf;
    p8.SetMasterCoeff(k.c);
    p16.SetMasterCoeff(k.c);
    pf.SetMasterCoeff(k.c);
    EXPECT_EQ(p8.workingCoeff, k.w8);
    EXPECT_EQ(p16.workingCoeff, k.w16);
    EXPECT_EQ(pf.workingCoeff, k.wf);
    // -0.0f == 0.0f holds, so the comparison above cannot tell them apart; the sign bit shows that
    // a coefficient of -0.0 is stored as plain zero.
    EXPECT_FALSE(std::signbit(pf.workingCoeff));
    // The master coefficient keeps the value as given.
    for (const BaseDataProcessing* p :
         {static_cast<const BaseDataProcessing*>(&p8), static_cast<const BaseDataProcessing*>(&p16),
          static_cast<const BaseDataProcessing*>(&pf)}) {
        // NaN is checked by kind, everything else bit by bit, so that -0.0 must come back with its
        // sign and 1.5 or -0.25 unclamped.
        if (std::isnan(k.c))
            EXPECT_TRUE(std::isnan(p->masterCoeff));
        else
            EXPECT_EQ(std::memcmp(&p->masterCoeff, &k.c, sizeof(float)), 0);
    }
    // The hint is worth forcing only at the two ends of the working range, judged after rounding.
    // With 0.999 the 8-bit coefficient becomes 255 and answers true, while 65469 in 16 bits and
    // 0.999 in float answer false.
    EXPECT_EQ(p8.ForceMonotoneHint(), k.w8 == 0 || k.w8 == 255);
    EXPECT_EQ(p16.ForceMonotoneHint(), k.w16 == 0 || k.w16 == 65535);
    EXPECT_EQ(pf.ForceMonotoneHint(), k.wf == 0.0f || k.wf == 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BlendCoefficient,
    ::testing::Values(
        CoeffCase{"half", 0.5f, 128, 32768, 0.5f}, CoeffCase{"quarter", 0.25f, 64, 16384, 0.25f},
        CoeffCase{"threeQuarters", 0.75f, 191, 49151, 0.75f}, CoeffCase{"tenth", 0.1f, 26, 6554, 0.1f},
        CoeffCase{"tiny", kTiny, 0, 66, kTiny}, CoeffCase{"nearOne", 0.999f, 255, 65469, 0.999f},
        CoeffCase{"negative", -0.25f, 0, 0, 0.0f}, CoeffCase{"aboveOne", 1.5f, 255, 65535, 1.0f},
        CoeffCase{"one", 1.0f, 255, 65535, 1.0f}, CoeffCase{"zero", 0.0f, 0, 0, 0.0f},
        CoeffCase{"negativeZero", -0.0f, 0, 0, 0.0f}, CoeffCase{"nanCountsAsZero", kNaNf, 0, 0, 0.0f}),
    [](const ::testing::TestParamInfo<CoeffCase>& info) { return std::string(info.param.name); });

// The hint's decision table. Values are given as doubles in each input's own
// type; "none" means the input's tile is not uniform (null pointer).
const double none = std::numeric_limits<double>::infinity();
// Outside the paths 0 to 5 that the table expects, so a path the hint left alone cannot be
// mistaken for one it chose.
const int unchanged = 7; // the blend path is preset to this before the hint

struct HintCase
{
    const char* name;
    int x1Type, x2Type, a2Type; // result type -1
    float coeff;
    double x1, a1, x2, a2;
    // 1 and 3 are the positions of x1 and x2, for results that are simply that input. The first
    // match wins: zero coefficient gives 1, transparent backdrop 3, transparent source 1, opaque
    // source at full coefficient 3. Otherwise -1 means all four inputs are uniform, and 0 that
    // they are not.
    int answer;
    // Set only with answers 0 and -1. A uniform a2 gives 4 over an opaque backdrop, else 1; a
    // per-pixel a2 gives 3 or 2 at full coefficient and 5 or 0 at a partial one, the first of each
    // pair again for an opaque backdrop.
    int path;
};

class BlendHint : public ::testing::TestWithParam<HintCase>
{
};

TEST_P(BlendHint, AnswersAndSetsBlendPath)
{
    const HintCase& h = GetParam();
    const SmartPtr<BaseDataProcessing> p =
        GetDataProcessing_blend(-1, h.x1Type, h.x1Type, h.x2Type, h.a2Type);
    ASSERT_TRUE(p.get());
    p->SetMasterCoeff(h.coeff);
    std::uint8_t bx1[4], ba1[4], bx2[4], ba2[4];
    auto ptr = [](int type, std::uint8_t* buf, double v) -> const void* {
        // Infinity marks a missing input, so it cannot serve as a sample value here. NaN can,
        // since it never equals none and goes on to put.
        if (v == none) return nullptr;
        put(type, buf, 0, v);
        return buf;
    };
    const void* m1 = ptr(h.x1Type, bx1, h.x1);
    const void* m2 = ptr(h.x1Type, ba1, h.a1);
    const void* m3 = ptr(h.x2Type, bx2, h.x2);
    const void* m4 = ptr(h.a2Type, ba2, h.a2);

    // blendPath belongs to the concrete class of the combination.
    std::int32_t* path = nullptr;
    // One cast for each type combination in the table. A row with a new combination needs its own
    // branch, or path stays null and the assertion below fails.
    if (auto* q = dynamic_cast<DataProcessing_blend<-1, -1, -1, -1, -1>*>(p.get()))
        path = &q->blendPath;
    else if (auto* q = dynamic_cast<DataProcessing_blend<-1, -3, -3, -3, -3>*>(p.get()))
        path = &q->blendPath;
    else if (auto* q = dynamic_cast<DataProcessing_blend<-1, -1, -1, -3, -1>*>(p.get()))
        path = &q->blendPath;
    else if (auto* q = dynamic_cast<DataProcessing_blend<-1, -2, -2, -2, -2>*>(p.get()))
        path = &q->blendPath;
    ASSERT_TRUE(path);
    *path = unchanged;

    EXPECT_EQ(p->MonotoneHint(m1, m2, m3, m4), h.answer);
    EXPECT_EQ(*path, h.path);

    if (h.answer == 0 || h.answer == -1) {
        // Do follows and puts the path back to General, also for a 1 x 1 area.
        std::uint8_t d[4 * 64] = {}, in[4 * 64] = {};
        p->Do(d, in, in, in, in, SizeT<int>(1, 1), 0);
        EXPECT_EQ(*path, 0);
        *path = 3;
        // The path was moved to 3 first because the previous Do had already left 0, which would
        // hide a missing reset when the area is empty.
        p->Do(d, in, in, in, in, SizeT<int>(0, 0), 0);
        EXPECT_EQ(*path, 0);
    }
}

// Combinations: all 8-bit (-1,-1,-1), all float (-3,-3,-3), float colour with
// 8-bit alphas (-1,-3,-1), all 16-bit (-2,-2,-2).
INSTANTIATE_TEST_SUITE_P(
    DecisionTable, BlendHint,
    ::testing::Values(
        HintCase{"zeroCoeffNoUniformInput", -1, -1, -1, 0.0f, none, none, none, none, 1, unchanged},
        HintCase{"zeroCoeffTransparentBackdrop", -1, -1, -1, 0.0f, 5, 0, 5, 200, 1, unchanged},
        HintCase{"nanCoeffCountsAsZero", -3, -3, -3, kNaNf, none, 0.5, none, 0.5, 1, unchanged},
        HintCase{"transparentBackdrop", -1, -1, -1, 0.5f, none, 0, none, none, 3, unchanged},
        HintCase{"transparentBackdropTransparentSource", -1, -1, -1, 1.0f, none, 0, none, 0, 3, unchanged},
        HintCase{"opaqueBackdropTransparentSource", -1, -1, -1, 0.5f, none, 255, none, 0, 1, unchanged},
        HintCase{"opaqueBackdropOpaqueSourceUnitCoeff", -1, -1, -1, 1.0f, none, 255, none, 255, 3, unchanged},
        HintCase{"opaqueBackdropOpaqueSourcePartialCoeffAllUniform", -1, -1, -1, 0.5f, 9, 255, 9, 255, -1, 4},
        HintCase{"opaqueBackdropUniformSourceColoursMissing", -1, -1, -1, 1.0f, 9, 255, none, 100, 0, 4},
        HintCase{"opaqueBackdropPerPixelSourceUnitCoeff", -1, -1, -1, 1.0f, none, 255, none, none, 0, 3},
        HintCase{"opaqueBackdropPerPixelSourcePartialCoeff", -1, -1, -1, 0.5f, none, 255, none, none, 0, 5},
        HintCase{"perPixelBackdropTransparentSource", -1, -1, -1, 0.5f, none, none, none, 0, 1, unchanged},
        HintCase{"partialBackdropTransparentSource", -1, -1, -1, 0.5f, 3, 100, 3, 0, 1, unchanged},
        HintCase{"partialBackdropOpaqueSourceUnitCoeff", -1, -1, -1, 1.0f, none, 100, none, 255, 3,
                 unchanged},
        HintCase{"allUniformPartial", -1, -1, -1, 0.5f, 9, 100, 9, 255, -1, 1},
        HintCase{"perPixelBackdropAlphaUniformSource", -1, -1, -1, 0.5f, 9, none, 9, 100, 0, 1},
        HintCase{"partialBackdropSourceColourMissing", -1, -1, -1, 1.0f, 9, 100, none, 100, 0, 1},
        HintCase{"partialBackdropPerPixelSourceUnitCoeff", -1, -1, -1, 1.0f, none, 100, none, none, 0, 2},
        HintCase{"partialBackdropPerPixelSourcePartialCoeff", -1, -1, -1, 0.5f, none, 100, none, none, 0, 0},
        HintCase{"noUniformInputUnitCoeff", -1, -1, -1, 1.0f, none, none, none, none, 0, 2},
        HintCase{"noUniformInputPartialCoeff", -1, -1, -1, 0.5f, none, none, none, none, 0, 0},
        HintCase{"sixteenBitOpaqueBackdrop", -2, -2, -2, 1.0f, none, 65535, none, none, 0, 3},
        HintCase{"sixteenBitNearlyOpaqueBackdrop", -2, -2, -2, 1.0f, none, 65534, none, none, 0, 2},
        HintCase{"floatOpaqueSource", -3, -3, -3, 1.0f, none, none, none, 1.0, 3, unchanged},
        HintCase{"floatNegativeZeroSource", -3, -3, -3, 0.5f, none, none, none, -0.0, 1, unchanged},
        HintCase{"floatNegativeZeroBackdrop", -3, -3, -3, 0.5f, none, -0.0, none, none, 3, unchanged},
        HintCase{"floatSourceJustAboveOne", -3, -3, -3, 1.0f, none, none, none, 1.0000001, 0, 1},
        HintCase{"floatSourceTwoOpaqueBackdrop", -3, -3, -3, 1.0f, none, 1.0, none, 2.0, 0, 4},
        HintCase{"floatSourceNaN", -3, -3, -3, 1.0f, none, none, none, std::nan(""), 0, 1},
        HintCase{"floatBackdropNaNIsPartial", -3, -3, -3, 1.0f, none, std::nan(""), none, none, 0, 2},
        HintCase{"mixedFloatCoeffIntegerAlphas", -1, -3, -1, 1.0f, none, none, none, 255, 3, unchanged},
        HintCase{"mixedFloatCoeffOpaqueBackdrop", -1, -3, -1, 0.5f, none, 255, none, none, 0, 5}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

// Do runs the path the hint chose: paths 1 and 4 read only A2's first sample.
TEST(BlendDo, UniformSourceAlphaPathReadsFirstSampleOnly)
{
    DataProcessing_blend<-1, -1, -1, -1, -1> p;
    p.SetMasterCoeff(0.5f);
    const std::uint8_t a2uniform = 200;
    // Only a2 is uniform, so the answer is 0 and path 1 is set. The hint sees a2uniform while Do
    // reads a2[0]; both hold 200.
    ASSERT_EQ(p.MonotoneHint(nullptr, nullptr, nullptr, &a2uniform), 0);
    std::uint8_t x1[2] = {200, 200}, a1[2] = {128, 128}, x2[2] = {50, 50}, a2[2] = {200, 0}, d[2] = {};
    p.Do(d, x1, a1, x2, a2, SizeT<int>(2, 1), 0);
    // The coefficient 0.5 works as 128, and 200 * 128 / 255 = 100.39 is rounded to a source alpha
    // of 100 for the whole run. The blend then comes to about 115.6, so 116. The second pixel gets
    // the same although its own a2 is 0.
    EXPECT_EQ(d[0], 116);
    EXPECT_EQ(d[1], 116);
    EXPECT_EQ(p.blendPath, 0);
    // Without a hint the same call runs General, per pixel.
    p.Do(d, x1, a1, x2, a2, SizeT<int>(2, 1), 0);
    // General takes alpha and coefficient per pixel; with the product left at 100.39 the blend is
    // about 115.4, so 115. The second pixel has source alpha 0 and keeps its backdrop colour of
    // 200.
    EXPECT_EQ(d[0], 115);
    EXPECT_EQ(d[1], 200);
}

} // namespace
