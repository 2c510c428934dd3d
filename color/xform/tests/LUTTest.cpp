/*
 * Builds cLUT tables in memory and checks which evaluation routine they choose, what that routine
 * returns for given 16-bit words, and how unusable tables are refused. The public fields
 * evaluator, flags and gridValues are read directly, so a change to the stage flags or grid layout
 * shows up here. Where a test needs a known answer from a grid, a sampler fills it so that output
 * equals input. Stages are set before Eval is called, because each setter may change the routine
 * Eval runs.
 */
#include "color/cmm/CIE.h"
#include "color/xform/cLUT.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qorva::CMM;

namespace {

cGammaTable Gamma(unsigned long n, float g)
{
    const float p[1] = {g};
    cGammaTable t;
    t.Build(n, 1, p);
    return t;
}

// Fills a grid with the node's own input words: the table is then the identity.
int IdentitySampler(const std::uint16_t* in, std::uint16_t* out, void* context)
{
    // The context must point to an int that outlives the sampling call, and the table needs at
    // least that many inputs and outputs.
    const int channels = *static_cast<int*>(context);
    for (int i = 0; i < channels; ++i)
        out[i] = in[i];
    // A nonzero result lets the sampling go on; zero ends it, as the stop sampler further down
    // shows.
    return 1;
}

} // namespace

TEST(LUT, DefaultIsNotSetUp)
{
    const cLUT lut;
    EXPECT_FALSE(lut.IsSetUp());
    EXPECT_EQ(lut.elementType, Sig('m', 'f', 't', '2'));
    EXPECT_EQ(lut.gridPrecision, 2);
    Qorva::TestSupport::MessageCapture messages;
    const std::uint16_t target[4] = {0x8000, 0x8000, 0x8000, 0};
    std::uint16_t result[4] = {1, 2, 3, 4};
    // A refused reverse lookup returns 0, which could also mean a perfect match, so the seeded
    // result words are what prove that nothing was written.
    EXPECT_EQ(lut.EvalReverse(target, result, target), 0);
    EXPECT_EQ(result[0], 1);
    EXPECT_TRUE(messages.containsCritical("cLUT::EvalReverse, LUT is not valid\n"));
}

TEST(LUT, RoutineChoiceFollowsStages)
{
    cLUT lut(33, 3, 3, false);
    EXPECT_TRUE(lut.IsSetUp());
    // 33 points on each of 3 inputs give 35937 nodes, and 3 output words for each node make
    // 107811.
    EXPECT_EQ(lut.gridValues.size(), 107811u);
    EXPECT_TRUE(lut.evaluator == &cLUT::EvalLUT_CLUT);
    const cGammaTable curves[3] = {Gamma(256, 2.2f), Gamma(256, 2.2f), Gamma(256, 2.2f)};
    lut.SetLinearTable(1, curves);
    // The second pair of parentheses keeps the comma in Channels2Type<3, 3> from splitting the
    // macro argument.
    EXPECT_TRUE((lut.evaluator == &cLUT::EvalLUT_TL1_CLUT_XX<Channels2Type<3, 3>>));
    // SetFlags replaces the flags, so the present ones are ORed in to keep the grid and curve
    // stages. An encoding stage beside them needs the routine that runs the full chain.
    lut.SetFlags(lut.flags | LUT_V4InputLab);
    EXPECT_TRUE((lut.evaluator == &cLUT::EvalLUT_Full_XX<Channels2Type<3, 3>>));

    cLUT five(3, 5, 3, false);
    const cGammaTable five_curves[5] = {Gamma(16, 1), Gamma(16, 1), Gamma(16, 1), Gamma(16, 1), Gamma(16, 1)};
    five.SetLinearTable(1, five_curves);
    // Five inputs get the routine that is not bound to fixed channel counts, while 3 to 3 gets a
    // template instance.
    EXPECT_TRUE(five.evaluator == &cLUT::EvalLUT_TL1_CLUT);

    cLUT labOnly(0, 3, 3, false);
    labOnly.SetFlags(LUT_V4OutputLab);
    EXPECT_TRUE((labOnly.evaluator == &cLUT::EvalLUT_Empty_XX<Channels2Type<3, 3>>));
    // An output encoding flag alone selects the plain copy, so these words come out unchanged.
    // With LUT_HasMatrix beside it, the same flag turns 0xFFFF into 0xFF00 in LabEncodingStages.
    const std::uint16_t in[3] = {0xFFFF, 0x8080, 0x8080};
    std::uint16_t out[3];
    labOnly.Eval(in, out);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0x8080);
}

TEST(LUT, GridWithoutRoutineIsNotSetUp)
{
    Qorva::TestSupport::MessageCapture messages;
    const cLUT two(17, 2, 3, false);
    EXPECT_FALSE(two.IsSetUp());
    EXPECT_TRUE(messages.containsCritical("Unsupported restoration (2 channels)\n"));
    // 2 to the power 17 nodes with 3 outputs are just 393216 words, so this table is refused for
    // its 17 inputs rather than for its size.
    const cLUT tooMany(2, 17, 3, false);
    EXPECT_FALSE(tooMany.IsSetUp());
    // 255 to the power 8 is about 1.79e19 and still fits 64 bits, but three outputs for each node
    // overflow them. The size must be rejected before anything is allocated.
    const cLUT huge(255, 8, 3, false);
    EXPECT_FALSE(huge.IsSetUp());
    EXPECT_TRUE(huge.gridValues.empty());
}

TEST(LUT, CurveSetsOfUnequalLengthAreRefused)
{
    Qorva::TestSupport::MessageCapture messages;
    cLUT lut(0, 3, 3, false);
    const cGammaTable curves[3] = {Gamma(256, 1), Gamma(16, 1), Gamma(256, 1)};
    lut.SetLinearTable(1, curves);
    EXPECT_FALSE(lut.flags & LUT_HasInputCurves);
    cGammaTable one;
    // The three curves agree in length here, so it is the single entry that is refused:
    // interpolation needs two neighbours.
    one.table = {0x1234};
    const cGammaTable ones[3] = {one, one, one};
    lut.SetLinearTable(2, ones);
    EXPECT_FALSE(lut.flags & LUT_HasOutputCurves);
    EXPECT_EQ(messages.critical().size(), 2);
}

TEST(LUT, LabEncodingStages)
{
    cLUT lut(0, 3, 3, false);
    // The matrix flag is set without a matrix, which leaves the values as they are but selects a
    // routine that runs the encoding stages. The input stage scales by 257/256: 0xFF00 becomes
    // 0xFFFF and 0x8000 becomes 0x8080.
    lut.SetFlags(LUT_V4InputLab | LUT_HasMatrix);
    const std::uint16_t white[3] = {0xFF00, 0x8000, 0x8000};
    std::uint16_t out[3];
    lut.Eval(white, out);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0x8080);
    EXPECT_EQ(out[2], 0x8080);
    // This drops the input stage as well. The output stage scales by 256/257, exactly here, since
    // 0x8080 is 128 * 257 and becomes 128 * 256 = 0x8000.
    lut.SetFlags(LUT_V4OutputLab | LUT_HasMatrix);
    const std::uint16_t v4[3] = {0xFFFF, 0x8080, 0x8080};
    lut.Eval(v4, out);
    EXPECT_EQ(out[0], 0xFF00);
    EXPECT_EQ(out[1], 0x8000);
    EXPECT_EQ(out[2], 0x8000);
}

TEST(LUT, MatrixStagesSaturateAndThreshold)
{
    cLUT lut(0, 3, 3, false);
    mat33real_t m = mat33real_t::Identity();
    // A deviation of 0.00005 still counts as the identity and leaves the stage off, while 0.0002
    // switches it on.
    m[0][0] = 1.00005f;
    lut.SetMatrix(m);
    EXPECT_FALSE(lut.flags & LUT_HasMatrix);
    m[0][0] = 1.0002f;
    lut.SetMatrix(m);
    EXPECT_TRUE(lut.flags & LUT_HasMatrix);

    m = mat33real_t::Identity();
    // Twice 0xC000 is 0x18000 and saturates to 0xFFFF; minus 0x4000 saturates to 0. Without the
    // clamp both would wrap in 16 bits.
    m[0][0] = 2.0f;
    m[1][1] = -1.0f;
    lut.SetMatrix(m);
    const std::uint16_t in[3] = {0xC000, 0x4000, 0x1234};
    std::uint16_t out[3];
    lut.Eval(in, out);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0x1234);

    cLUT post(0, 3, 3, false);
    // An identity matrix still needs its stage when the offset is not zero. The 0.5 is held in
    // fixed point with 16 fraction bits, hence 0x8000.
    post.SetMatrix(LUT_HasPostGridMatrix, mat33real_t::Identity(), vec3real_t{{0.5f, 0, 0}});
    EXPECT_TRUE(post.flags & LUT_HasPostGridMatrix);
    EXPECT_EQ(post.postGridOffset[0].value, 0x8000);
    const std::uint16_t zero[3] = {0, 0, 0};
    post.Eval(zero, out);
    EXPECT_EQ(out[0], 0x8000);
    EXPECT_EQ(out[1], 0);
    post.SetMatrix(LUT_HasPostGridMatrix, mat33real_t::Identity(), vec3real_t{{0, 0, 0}});
    EXPECT_FALSE(post.flags & LUT_HasPostGridMatrix);
    EXPECT_EQ(post.postGridOffset[0].value, 0);
}

TEST(LUT, EmptyRoutinesCopyAndPad)
{
    const std::uint16_t in[4] = {11, 22, 33, 44};
    // The nines make a missing zero in the padded channels visible.
    std::uint16_t out[4] = {9, 9, 9, 9};
    cLUT(0, 1, 3, false).Eval(in, out);
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
    cLUT(0, 4, 3, false).Eval(in, out);
    EXPECT_EQ(out[2], 33);
    cLUT general(0, 2, 5, false);
    EXPECT_TRUE(general.evaluator == &cLUT::EvalLUT_Empty);
    std::uint16_t five[5] = {9, 9, 9, 9, 9};
    general.Eval(in, five);
    EXPECT_EQ(five[1], 22);
    EXPECT_EQ(five[2], 0);
    EXPECT_EQ(five[4], 0);
}

TEST(LUT, SampleGridVisitsNodesInOrder)
{
    cLUT lut(2, 3, 3, false);
    std::vector<std::vector<std::uint16_t>> visited;
    // The lambda captures nothing so that it converts to a plain function pointer; its state
    // travels through the context.
    auto record = [](const std::uint16_t* in, std::uint16_t* out, void* context) -> int {
        static_cast<std::vector<std::vector<std::uint16_t>>*>(context)->push_back({in[0], in[1], in[2]});
        out[0] = 7;
        return 1;
    };
    ASSERT_TRUE(lut.Sample3DGrid(record, &visited, Sampler_Inspect));
    ASSERT_EQ(visited.size(), 8u);
    // The last input runs fastest, so node i has the bits of i as its coordinates: node 1 is (0,
    // 0, 1) and node 4 is (1, 0, 0).
    EXPECT_EQ(visited[1], (std::vector<std::uint16_t>{0, 0, 0xFFFF}));
    EXPECT_EQ(visited[2], (std::vector<std::uint16_t>{0, 0xFFFF, 0}));
    EXPECT_EQ(visited[4], (std::vector<std::uint16_t>{0xFFFF, 0, 0}));
    // With Sampler_Inspect the 7 written by the sampler is not stored.
    EXPECT_EQ(lut.gridValues[0], 0);

    auto stop = [](const std::uint16_t*, std::uint16_t* out, void*) -> int {
        out[0] = 5;
        return 0;
    };
    EXPECT_FALSE(lut.Sample3DGrid(stop, nullptr, {}));
    // The node at which the sampler stops is not stored either, although its output was already
    // written.
    EXPECT_EQ(lut.gridValues[0], 0);

    int channels = 3;
    cLUT id(17, 3, 3, true);
    ASSERT_TRUE(id.Sample3DGrid(&IdentitySampler, &channels, {}));
    const std::uint16_t probe[3] = {0x1234, 0x8000, 0xFEDC};
    std::uint16_t out[3];
    id.Eval(probe, out);
    EXPECT_NEAR(out[0], 0x1234, 2);
    EXPECT_NEAR(out[1], 0x8000, 2);
    EXPECT_NEAR(out[2], 0xFEDC, 2);
}

TEST(LUT, CopyEvaluatesLikeSource)
{
    int channels = 3;
    cLUT lut(9, 3, 3, false);
    lut.Sample3DGrid(&IdentitySampler, &channels, {});
    // Three different exponents make curves swapped between channels show up in the result.
    const cGammaTable curves[3] = {Gamma(256, 2.2f), Gamma(256, 1.8f), Gamma(256, 1.0f)};
    lut.SetLinearTable(2, curves);
    const cLUT copy(lut);
    cLUT assigned;
    assigned = lut;
    const std::uint16_t in[3] = {0x4000, 0x9000, 0xF000};
    std::uint16_t a[3], b[3], c[3];
    lut.Eval(in, a);
    copy.Eval(in, b);
    assigned.Eval(in, c);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a[i], b[i]);
        EXPECT_EQ(a[i], c[i]);
    }
    EXPECT_TRUE(copy.outputCurves[3].table.empty());
}

TEST(LUT, EvalReverseFindsInputOfLabTable)
{
    // A table whose output is its input read as Lab: the reverse of a Lab colour is that colour.
    int channels = 3;
    cLUT lut(17, 3, 3, true);
    lut.Sample3DGrid(&IdentitySampler, &channels, {});
    std::uint16_t target[4];
    sCIELab{60, 20, -30}.ToFixed(target);
    target[3] = 0;
    // The search starts at the far corner, so the result has to come from the iteration and not
    // from a lucky guess.
    const std::uint16_t guess[4] = {0, 0, 0, 0};
    std::uint16_t result[4];
    const float error = lut.EvalReverse(target, result, guess);
    EXPECT_LT(error, 0.5f);
    EXPECT_NEAR(result[0], target[0], 64);
    EXPECT_NEAR(result[1], target[1], 64);
    EXPECT_NEAR(result[2], target[2], 64);
}

TEST(LUT, EvalReverseKeepsBlackOfFourInputs)
{
    // The grid is left at zero, so no input can reach the target colour. The fourth word must
    // still be taken over from the target, not from the guess, which holds 0.
    cLUT lut(3, 4, 3, false);
    std::uint16_t target[4];
    sCIELab{50, 0, 0}.ToFixed(target);
    target[3] = 0x4321;
    const std::uint16_t guess[4] = {0x1000, 0x1000, 0x1000, 0};
    std::uint16_t result[4];
    lut.EvalReverse(target, result, guess);
    EXPECT_EQ(result[3], 0x4321);
}

// 2 x 3 x 5 points: each input is sampled at its own node positions (the
// last input fastest), the sampled identity evaluates as the identity, and
// patching finds the last node by the per-input strides.
TEST(LUT, GridOfUnequalAxesSamplesAndPatchesPerInput)
{
    const int points[3] = {2, 3, 5};
    cLUT lut;
    lut.Set3DGrid(points, 3, 3, false);
    ASSERT_TRUE(lut.IsSetUp());
    EXPECT_EQ(lut.gridValues.size(), 90u);
    std::vector<std::vector<std::uint16_t>> visited;
    auto record = [](const std::uint16_t* in, std::uint16_t* out, void* context) -> int {
        static_cast<std::vector<std::vector<std::uint16_t>>*>(context)->push_back({in[0], in[1], in[2]});
        std::copy(in, in + 3, out);
        return 1;
    };
    ASSERT_TRUE(lut.Sample3DGrid(record, &visited, {}));
    ASSERT_EQ(visited.size(), 30u);
    // A quarter of 65535 is 16383.75, which rounds to 0x4000; one step on the three-point axis is
    // 32767.5 and rounds to 0x8000.
    EXPECT_EQ(visited[1], (std::vector<std::uint16_t>{0, 0, 0x4000}));
    EXPECT_EQ(visited[5], (std::vector<std::uint16_t>{0, 0x8000, 0}));
    EXPECT_EQ(visited[15], (std::vector<std::uint16_t>{0xFFFF, 0, 0}));
    EXPECT_EQ(visited[29], (std::vector<std::uint16_t>{0xFFFF, 0xFFFF, 0xFFFF}));

    for (const bool tetrahedral : {false, true}) {
        lut.SetTetrahedralCLUT(tetrahedral);
        const std::uint16_t probe[3] = {0x1234, 0x9876, 0xFEDC};
        std::uint16_t out[3];
        lut.Eval(probe, out);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[c], probe[c], 2) << c;
    }

    const std::uint16_t values[3] = {1, 2, 3};
    const std::uint16_t last[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    lut.PatchLUT(last, values, 3, 3);
    // One step on the three inputs moves 15, 5 and 1 nodes. The last node is 15 + 2 * 5 + 4 = 29,
    // so its words are 87 to 89.
    EXPECT_EQ(lut.gridValues[87], 1);
    EXPECT_EQ(lut.gridValues[89], 3);
}

TEST(LUT, PatchOnlyOnNodes)
{
    cLUT lut(17, 3, 3, false);
    const std::uint16_t values[3] = {1, 2, 3};
    const std::uint16_t last[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    lut.PatchLUT(last, values, 3, 3);
    EXPECT_EQ(lut.gridValues[lut.gridValues.size() - 1], 3);
    const std::uint16_t first[3] = {0, 0, 0};
    lut.PatchLUT(first, values, 3, 3);
    EXPECT_EQ(lut.gridValues[0], 1);
    // The middle of an odd grid lies at 32767.5, which no 16-bit word hits. So 0x8000 is off the
    // nodes for each of these sizes, even where sampling reports that rounded value, and the patch
    // must leave the grid alone.
    const std::uint16_t mid[3] = {0x8000, 0x8000, 0x8000};
    for (int g : {2, 3, 17, 33}) {
        cLUT t(g, 3, 3, false);
        t.PatchLUT(mid, values, 3, 3);
        for (std::uint16_t v : t.gridValues)
            ASSERT_EQ(v, 0) << g;
    }
}

TEST(LUT, EndPointsAndChannels)
{
    // An address that is never dereferenced marks the pointers, so that an unsupported space can
    // be seen to leave both untouched.
    const std::uint16_t* white = reinterpret_cast<const std::uint16_t*>(0x1);
    const std::uint16_t* black = white;
    EXPECT_EQ(EndPointsBySpace(Sig('X', 'Y', 'Z', ' '), &white, &black), 0);
    EXPECT_EQ(white, reinterpret_cast<const std::uint16_t*>(0x1));
    // Either output pointer may be null when the caller wants one end point.
    EXPECT_EQ(EndPointsBySpace(Sig('C', 'M', 'Y', 'K'), &white, nullptr), 4);
    EXPECT_EQ(white[0], 0);
    EXPECT_EQ(EndPointsBySpace(Sig('L', 'a', 'b', ' '), nullptr, &black), 3);
    EXPECT_EQ(black[1], 0x8000);
    EXPECT_EQ(ChannelsOf(Sig('X', 'Y', 'Z', ' ')), 3);
    // The channel count is a hex digit, at the end of the MCH signatures and at the start of the
    // CLR ones.
    EXPECT_EQ(ChannelsOf(Sig('M', 'C', 'H', 'A')), 10);
    EXPECT_EQ(ChannelsOf(Sig('F', 'C', 'L', 'R')), 15);
    EXPECT_EQ(ChannelsOf(Sig('G', 'R', 'A', 'Y')), 1);
    EXPECT_EQ(ChannelsOf(Sig('C', 'M', 'Y', 'K')), 4);
}
