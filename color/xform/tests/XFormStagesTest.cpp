// Exact values of the transform machinery: PCS stages, matrix-shaper
// pipelines, routine and grid choice, alarm and settings, built-in profiles,
// black points, black preservation and the failure messages.
#include "color/xform/BlackPoint.h"
#include "color/xform/cConversion.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cInternalProcessing.h"
#include "color/xform/cLUT.h"
#include "color/xform/cMatrixShaper.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace Qorva::CMM;
using Qorva::TestSupport::MessageCapture;

namespace {

const sCIEXYZ kD50{kD50X, kD50Y, kD50Z};
const mat33real_t kUnit = mat33real_t::Identity();

cProfile::ptr_t Lab()
{
    sCIExyY d50;
    d50.Set(kD50);
    return cProfile::CreateLab(&d50);
}

// Copies the words through zeroed buffers of 32, the upper bound for N and M. A braced argument
// cannot deduce N, so callers spell out both sizes, and inside a test macro they add parentheses
// so that the comma does not split the macro's arguments.
template <std::size_t N, std::size_t M>
std::array<std::uint16_t, M> Eval(const cXForm& x, std::array<std::uint16_t, N> in)
{
    std::uint16_t a[32] = {}, b[32] = {};
    std::copy(in.begin(), in.end(), a);
    x.Eval(a, b);
    std::array<std::uint16_t, M> r{};
    std::copy(b, b + M, r.begin());
    return r;
}

} // namespace

// Conversions that change nothing must leave the stage without an evaluator. One object is
// configured three times, so a later call must also not leave an evaluator behind.
TEST(PCSStage, RelativeXYZToXYZHasNoEvaluator)
{
    cConversion c;
    c.CalcEvaluator(false, 0, sCIEXYZ{}, kD50, kD50, kUnit, 0, sCIEXYZ{}, kD50, kD50, kUnit, false, 0.0f);
    EXPECT_FALSE(c.HasEvaluator());
    // Equal black points, whites and illuminants: compensation is the identity and is dropped.
    const sCIEXYZ black{0.01f, 0.01f, 0.01f};
    // Compensation is requested here, yet equal black points on both sides leave nothing to scale.
    c.CalcEvaluator(false, 0, black, kD50, kD50, kUnit, 0, black, kD50, kD50, kUnit, true, 0.0f);
    EXPECT_FALSE(c.HasEvaluator());
    // Absolute Lab to Lab with equal whites and unit adaptation is dropped as well.
    c.CalcEvaluator(true, 1, sCIEXYZ{}, kD50, kD50, kUnit, 1, sCIEXYZ{}, kD50, kD50, kUnit, false, 0.0f);
    EXPECT_FALSE(c.HasEvaluator());
}

// Pins the two word encodings against each other. In XYZ 0x8000 stands for 1.0, so 0x7B6B is
// 31595/32768 = 0.9642 and 0x6996 is 0.8249, the D50 white. In Lab the same white is L 0xFF00 with
// a and b at their zero point 0x8000.
TEST(PCSStage, XYZToLabOfD50IsWhite)
{
    cConversion c;
    c.CalcEvaluator(false, 0, sCIEXYZ{}, kD50, kD50, kUnit, 1, sCIEXYZ{}, kD50, kD50, kUnit, false, 0.0f);
    ASSERT_TRUE(c.evaluator == &cConversion::XYZ2Lab);
    const std::uint16_t d50[3] = {0x7B6B, 0x8000, 0x6996};
    std::uint16_t lab[3];
    c.Eval(d50, lab);
    EXPECT_NEAR(lab[0], 0xFF00, 1);
    EXPECT_NEAR(lab[1], 0x8000, 1);
    EXPECT_NEAR(lab[2], 0x8000, 1);
    // Black has to be exact, without the tolerance of one word: L is 0 and a and b stay at 0x8000,
    // not at 0.
    const std::uint16_t zero[3] = {0, 0, 0};
    c.Eval(zero, lab);
    EXPECT_EQ(lab[0], 0);
    EXPECT_EQ(lab[1], 0x8000);
    EXPECT_EQ(lab[2], 0x8000);
}

// The unit matrix with offsets past the word range, and rows of the
// extreme s15.16 entries with extreme offsets: their sums pass 32 bits.
TEST(PCSStage, XYZToXYZPackingLimits)
{
    cConversion c;
    // This call serves to get XYZ2XYZ selected: the output white of 0.5 differs from D50, so the
    // stage is not dropped as an identity. The matrix and offset it computes are overwritten in
    // the loop below.
    c.CalcEvaluator(true, 0, sCIEXYZ{}, kD50, kD50, kUnit, 0, sCIEXYZ{}, sCIEXYZ{0.5f, 0.5f, 0.5f}, kD50,
                    kUnit, false, 1.0f);
    ASSERT_TRUE(c.evaluator == &cConversion::XYZ2XYZ);
    // The middle row holds the smallest fixed-point value and the outer rows the largest, so one
    // evaluation drives the channels to opposite ends.
    mat33fixed_t extreme;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            extreme[i][j].value = i == 1 ? INT32_MIN : INT32_MAX;
    // In the first case an offset of 0x20000 is 2.0 in s15.16, enough to push 0x4000 below 0 or
    // above 0xFFFF, while offset 0 returns it unchanged. In the second, 0xFFFF is nearly 2.0, so
    // three products near 65536 outweigh an offset of -32768 and the last channel still saturates
    // high.
    const struct
    {
        mat33fixed_t matrix;
        vec3fixed_t offset;
        std::uint16_t in;
        std::uint16_t out[3];
    } cases[] = {
        {mat33fixed_t::Unit(), {{{-0x20000}, {0x20000}, {0}}}, 0x4000, {0, 0xFFFF, 0x4000}},
        // Three of the largest products outweigh the smallest offset.
        {extreme, {{{INT32_MAX}, {INT32_MIN}, {INT32_MIN}}}, 0xFFFF, {0xFFFF, 0, 0xFFFF}},
    };
    for (const auto& k : cases) {
        c.matrix = k.matrix;
        c.offset = k.offset;
        const std::uint16_t in[3] = {k.in, k.in, k.in};
        std::uint16_t out[3];
        c.Eval(in, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(out[i], k.out[i]) << "input " << k.in << ", channel " << i;
    }
}

// Input modes 0 and 1 are used above for XYZ and Lab; 2 is neither. The statement runs in a child
// process, which has to die with a matching message on stderr, so the abort does not end the test
// program.
TEST(PCSStageDeathTest, UnknownInputModeIsFatal)
{
    cConversion c;
    EXPECT_DEATH(
        c.CalcEvaluator(false, 2, sCIEXYZ{}, kD50, kD50, kUnit, 0, sCIEXYZ{}, kD50, kD50, kUnit, false, 0),
        "phase error");
}

TEST(MatrixShaper, IdentityPipelines)
{
    // Full scale changes its word on the way to the PCS: 1.0 is 0xFFFF on the device side and
    // 0x8000 in XYZ. A unit matrix therefore halves the words, though the colour stays the same.
    const cMatrixShaper toPCS(kUnit, nullptr, MtxShaper_ToPCS);
    ASSERT_TRUE(toPCS.evaluator == &cMatrixShaper::Eval_ToPCS<0>);
    std::uint16_t in[3] = {0xFFFF, 0, 0x8000}, out[3];
    toPCS.Eval(in, out);
    EXPECT_EQ(out[0], 0x8000);
    EXPECT_EQ(out[1], 0);
    // With no PCS on either side both ends use device words, so here the unit matrix returns the
    // input unchanged.
    const cMatrixShaper none(kUnit, nullptr, nullptr, MtxShaper_NonePCS);
    none.Eval(in, out);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0x8000);
}

// A curve counts as straight when its entries lie within 3 words of the ideal ramp. The ramps
// start 3 off and are dropped; then a single entry moves to 4 off.
TEST(MatrixShaper, StraightCurvesAreDroppedOffByFourKept)
{
    cGammaTable ramp[3];
    // The ideal entry is j * 257, which reaches 65535 at j = 255. The last entry gets no offset,
    // since 65535 + 3 would wrap to 2 in 16 bits.
    for (auto& c : ramp) {
        c.table.resize(256);
        for (int j = 0; j < 256; ++j)
            c.table[std::size_t(j)] = std::uint16_t(j * 257 + (j < 255 ? 3 : 0));
    }
    EXPECT_EQ(cMatrixShaper(kUnit, ramp, MtxShaper_ToPCS).flags & MtxShaper_HasCurves, 0u);
    // One bent entry in one channel is enough to keep the curves for the whole shaper.
    ramp[2].table[100] = std::uint16_t(100 * 257 + 4);
    const cMatrixShaper kept(kUnit, ramp, MtxShaper_ToPCS);
    EXPECT_NE(kept.flags & MtxShaper_HasCurves, 0u);
    EXPECT_EQ(kept.curveSamples, 256);
}

// Rows at the ends of the s15.16 range, all three rows alike: their products
// pass the range of `int` (three of them add up past 64 bits' worth of
// rounding room), so every stage must limit them instead of wrapping.
TEST(MatrixShaper, ExtremeMatricesClampLikeTheirSign)
{
    // The two ends of the s15.16 range as floats. The 1e6 entries in the table lie outside it and
    // have to be limited when the matrix is converted to fixed point.
    const float top = 32767.99f, bottom = -32768.0f;
    // The expected words differ per pipeline because the encodings do. In the last case the huge
    // terms cancel and 0.5 times the third input remains. To the PCS, 0x8000 is about 0.5, so the
    // result 0.25 is 0x2000. From the PCS, 0x8000 is 1.0 and the result 0.5 is 0x8000.
    const struct
    {
        float row[3];
        std::uint16_t in[3];
        std::uint16_t toPCS, fromPCS, nonePCS;
    } cases[] = {
        // One product at the top of the range, where rounding added before the clamp overflowed.
        {{top, 0, 0}, {0xFFFF, 0, 0}, 0xFFFF, 0xFFFF, 0xFFFF},
        {{top, top, top}, {0xFFFF, 0xFFFF, 0xFFFF}, 0xFFFF, 0xFFFF, 0xFFFF},
        {{bottom, bottom, bottom}, {0xFFFF, 0xFFFF, 0xFFFF}, 0, 0, 0},
        {{1e6f, -1e6f, 0}, {0xFFFF, 0x8000, 0}, 0xFFFF, 0xFFFF, 0xFFFF},
        // Huge terms that cancel leave the small one exact: half of 0x8000,
        // which reads as 0x8001 in 15.16, is 0x4001 once rounded.
        {{32767.0f, -32767.0f, 0.5f}, {0xFFFF, 0xFFFF, 0x8000}, 0x2000, 0x8000, 0x4001},
    };
    for (const auto& c : cases) {
        // With three equal rows the channels must agree, so one expected word per pipeline is
        // enough.
        mat33real_t m;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = c.row[j];
        const cMatrixShaper to(m, nullptr, MtxShaper_ToPCS);
        const cMatrixShaper from(m, nullptr, MtxShaper_FromPCS);
        const cMatrixShaper none(m, nullptr, nullptr, MtxShaper_NonePCS);
        // A table without grid that just carries the matrix. It uses device words on both sides,
        // so it has to match the shaper that has no PCS.
        cLUT lut(0, 3, 3, false);
        lut.SetMatrix(m);
        std::uint16_t a[3], b[3], d[3], l[3];
        to.Eval(c.in, a);
        from.Eval(c.in, b);
        none.Eval(c.in, d);
        lut.Eval(c.in, l);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(testing::Message()
                         << "row " << c.row[0] << " " << c.row[1] << " " << c.row[2] << ", channel " << k);
            EXPECT_EQ(a[k], c.toPCS);
            EXPECT_EQ(b[k], c.fromPCS);
            EXPECT_EQ(d[k], c.nonePCS);
            EXPECT_EQ(l[k], c.nonePCS);
        }
    }
}

// A profile without the needed tags must yield a pipeline that reports itself as not set up,
// rather than one that evaluates with defaults. The gray profile is checked in both directions, as
// they have separate builders.
TEST(MatrixShaper, MissingTagsGiveEmptyPipelines)
{
    cMatrixShaper m;
    const cProfile::ptr_t bare = cProfile::CreateRGB(nullptr, nullptr, nullptr);
    EXPECT_FALSE(cMatrixShaper::BuildToPCS(*bare, m).IsSetUp());
    const cProfile::ptr_t gray = cProfile::CreateGray(nullptr, nullptr);
    EXPECT_FALSE(cMatrixShaper::BuildGrayToPCS(*gray, m).IsSetUp());
    EXPECT_FALSE(cMatrixShaper::BuildGrayFromPCS(*gray, m).IsSetUp());
}

TEST(MatrixShaper, GrayOutputDividesByIlluminantY)
{
    // Gray gamma 2.2 to PCS and back: the gray value returns where it started;
    // a division by the illuminant's X would make it about 3.7% brighter.
    const float g[1] = {2.2f};
    // 1024 entries for a plain gamma of 2.2. The same curve is applied on the way to the PCS and
    // inverted on the way back, so the round trip should cancel.
    cGammaTable curve;
    curve.Build(1024, 1, g);
    const cProfile::ptr_t gray = cProfile::CreateGray(nullptr, &curve);
    cMatrixShaper to, from;
    cMatrixShaper::BuildGrayToPCS(*gray, to);
    cMatrixShaper::BuildGrayFromPCS(*gray, from);
    for (std::uint16_t v : {std::uint16_t(0x2000), std::uint16_t(0x8000), std::uint16_t(0xF000)}) {
        std::uint16_t in[3] = {v, v, v}, pcs[3], out[3];
        to.Eval(in, pcs);
        from.Eval(pcs, out);
        // The tolerance still tells the two divisors apart. A factor of 1.037 in linear light is
        // about 1.017 after the inverse 2.2 curve, which would move 0x2000 by some 137 words.
        EXPECT_NEAR(out[0], v, 40) << v;
    }
}

// The grid shrinks as channels are added because nodes grow with the power of the input count:
// 33^3 is 35937, 17^4 is 83521 and 7^6 is 117649. When both resolution flags are set, high
// resolution wins, and gray keeps 33 points even at low resolution.
TEST(XForm, GridPointsByColourSpace)
{
    const icColorSpaceSignature cmyk = Sig('C', 'M', 'Y', 'K'), rgb = Sig('R', 'G', 'B', ' '),
                                gray = Sig('G', 'R', 'A', 'Y'), mch6 = Sig('M', 'C', 'H', '6');
    EXPECT_EQ(ReasonableGridpointsByColorspace(rgb, eXForm_Flags()), 33);
    EXPECT_EQ(ReasonableGridpointsByColorspace(cmyk, eXForm_Flags()), 17);
    EXPECT_EQ(ReasonableGridpointsByColorspace(mch6, eXForm_Flags()), 7);
    EXPECT_EQ(ReasonableGridpointsByColorspace(cmyk, XForm_HighResPrecalc), 23);
    EXPECT_EQ(ReasonableGridpointsByColorspace(rgb, XForm_HighResPrecalc | XForm_LowResPrecalc), 49);
    EXPECT_EQ(ReasonableGridpointsByColorspace(rgb, XForm_LowResPrecalc), 17);
    EXPECT_EQ(ReasonableGridpointsByColorspace(gray, XForm_LowResPrecalc), 33);
    EXPECT_EQ(ReasonableGridpointsByColorspace(mch6, XForm_LowResPrecalc), 6);
}

TEST(XForm, RoutineChoiceAndWhiteOnWhite)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    ASSERT_TRUE(srgb && cmyk);
    // Without precalculation, two matrix-shaper profiles are merged into one shaper; with default
    // flags, the same pair is sampled into a grid instead.
    const cXForm smelted(srgb.get(), 0x6001A, srgb.get(), 0x6001A, 0, XForm_NoPrecalculation, nullptr, 3);
    EXPECT_TRUE(smelted.transformRoutine == &cXForm::DoMatrixShaper);
    const cXForm sampled(srgb.get(), 0x6001A, srgb.get(), 0x6001A, 0, eXForm_Flags(), nullptr, 3);
    EXPECT_EQ(sampled.deviceLink.gridParams.gridPoints, 33);
    EXPECT_TRUE(sampled.deviceLink.gridParams.tetrahedral);
    const cXForm press(srgb.get(), 0x6001A, cmyk.get(), 0x80022, 0, eXForm_Flags(), nullptr, 3);
    ASSERT_TRUE(press.IsValid());
    // White is checked for equality: even one word of ink would tint the bare paper. The way back
    // has to give full white from zero ink as well.
    EXPECT_EQ((Eval<3, 4>(press, {0xFFFF, 0xFFFF, 0xFFFF})), (std::array<std::uint16_t, 4>{0, 0, 0, 0}));
    const cXForm back(cmyk.get(), 0x80022, srgb.get(), 0x6001A, 1, eXForm_Flags(), nullptr, 3);
    EXPECT_EQ(back.deviceLink.gridParams.gridPoints, 17);
    EXPECT_EQ((Eval<4, 3>(back, {0, 0, 0, 0})), (std::array<std::uint16_t, 3>{0xFFFF, 0xFFFF, 0xFFFF}));
}

// The alarm must appear whether the gamut check is built into a precalculated transform or runs
// beside the direct one, so both flag sets see the same two pixels.
TEST(XForm, GamutCheckShowsTheAlarmColour)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    for (const eXForm_Flags flags :
         {eXForm_Flags(XForm_GamutCheck), XForm_GamutCheck | XForm_NoPrecalculation}) {
        const cXForm x(srgb.get(), 0x60019, srgb.get(), 0x60019, 1, flags, cmyk.get(), 1);
        ASSERT_TRUE(x.IsValid());
        const cInternalProcessing p(&x, 0x60019, 0x60019);
        // The first pixel is a saturated primary outside the press gamut and the second a pale
        // colour inside it. Converting both in one call also shows that the alarm does not carry
        // over to the next pixel.
        const unsigned char in[6] = {0, 0, 255, 200, 190, 180};
        unsigned char out[6];
        p.Do(in, out, 2);
        // 143 is 0x8F. The alarm colour is static state of cXForm, so this holds only while no
        // other test leaves a different colour set.
        EXPECT_EQ(out[0], 143);
        EXPECT_EQ(out[1], 143);
        EXPECT_EQ(out[2], 143);
        EXPECT_NE(out[3], 143); // a pale colour prints
    }
    // Without a proof profile the flag does nothing.
    const cXForm plain(srgb.get(), 0x60019, srgb.get(), 0x60019, 1, XForm_GamutCheck, nullptr, 1);
    EXPECT_FALSE(plain.transformRoutine == &cXForm::DoPrecalGamutCheck);
}

TEST(XForm, SettingsAlarmAndAdaptation)
{
    // Components are cut to eight bits: 300 is 0x12C and becomes 0x2C. Read back with an opaque
    // top byte, the three make 0xFF2C00FF.
    cXForm::SetAlarmCodes(300, 0, 255);
    unsigned rgb = 0;
    cXForm::GetAlarmCodes(rgb);
    EXPECT_EQ(rgb, 0xFF2C00FFu);
    // Puts back the colour that the gamut check test expects to find.
    cXForm::SetAlarmCodes(0x8F, 0x8F, 0x8F);
    // A negative value queries the state without changing it. The next call writes the same value
    // back and returns the one it replaces, which shows that the query changed nothing.
    const float before = cXForm::SetAdaptationState(-1.0f);
    EXPECT_EQ(cXForm::SetAdaptationState(before), before);
}

TEST(XForm, FailureMessages)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t bare = cProfile::CreateRGB(nullptr, nullptr, nullptr);
    const cProfile::ptr_t lab = Lab();
    // usable is the expected IsValid(). Some messages are only warnings: a proof profile that
    // lacks the needed tables costs the proof or the gamut check, but the transform itself still
    // works.
    struct Case
    {
        const cProfile* in;
        std::uint32_t inCode;
        const cProfile* out;
        eXForm_Flags flags;
        const cProfile* proof;
        const char* message;
        bool usable;
    };
    // The first two rows differ only in black point compensation. Without it the bare profile
    // fails while the matrix-shapers are merged; with it, the failure is reported as an unsuitable
    // input profile.
    const Case cases[] = {
        {bare.get(), 0x6001A, srgb.get(), XForm_NoPrecalculation, nullptr,
         "Unable to smelt shaper-matrix, required tags missing", false},
        {bare.get(), 0x6001A, srgb.get(), XForm_NoPrecalculation | XForm_BlackPointCompensation, nullptr,
         "Profile is unsuitable for input", false},
        {srgb.get(), 0x6001A, bare.get(), XForm_NoPrecalculation | XForm_BlackPointCompensation, nullptr,
         "Profile is unsuitable for output", false},
        {srgb.get(), 0x8001A, srgb.get(), eXForm_Flags(), nullptr,
         "Input profile is operating on wrong colorspace\n", false},
        {srgb.get(), 0x6001A, srgb.get(), XForm_SoftProofing, bare.get(),
         "Sorry, the proof profile has not previewing capabilities\n", true},
        {lab.get(), 0x4001A, srgb.get(), XForm_GamutCheck | XForm_NoPrecalculation, bare.get(),
         "Sorry, the proof profile has not gamut checking capabilities\n", true},
    };
    for (const Case& c : cases) {
        // A new capture for each case, created before the transform, so a message from an earlier
        // row cannot satisfy this one.
        MessageCapture messages;
        const cXForm x(c.in, c.inCode, c.out, 0x6001A, 0, c.flags, c.proof, 0);
        EXPECT_TRUE(messages.containsCritical(QString::fromLatin1(c.message)))
            << c.message << messages.critical().join('|').toStdString();
        EXPECT_EQ(x.IsValid(), c.usable) << c.message;
    }
}

// The remaining messages of construction, each on the smallest profile that shows it.
TEST(XForm, MoreFailureMessages)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cProfile::ptr_t lab = Lab();
    // The faulty profiles are made from copies, because srgb itself serves as the working partner
    // in the same table.
    cProfile::ptr_t named(new cProfile(*srgb));
    named->SetDeviceClass(Sig('n', 'm', 'c', 'l'));
    cProfile::ptr_t oddPcs(new cProfile(*srgb));
    oddPcs->SetPCS(Sig('C', 'M', 'Y', 'K'));
    // A present but unusable 'A2B0' is not replaced by the matrix-shaper.
    cProfile::ptr_t brokenTable(new cProfile(*srgb));
    brokenTable->SetTag(Sig('A', '2', 'B', '0'), cLUT());
    // Fifteen inputs: the table works, but no grid of 7^15 nodes can be made.
    cProfile::ptr_t fifteen(new cProfile);
    fifteen->SetDeviceClass(Sig('s', 'c', 'n', 'r'));
    fifteen->SetColorSpace(Sig('F', 'C', 'L', 'R'));
    fifteen->SetPCS(Sig('L', 'a', 'b', ' '));
    // Fifteen input channels, three outputs and no grid. The table is usable by itself; the
    // failure comes later, when sampling would need 7^15, about 4.7 * 10^12, nodes.
    fifteen->SetTag(Sig('A', '2', 'B', '0'), cLUT(0, 15, 3, false));
    const cXForm press(srgb.get(), 0x6001A, cmyk.get(), 0x80022, 0, eXForm_Flags(), nullptr, 3);
    // The link takes RGB and gives CMYK, so 0x6001A and 0x80022 are its matching codes; the link
    // rows below change one of them at a time.
    const cProfile::ptr_t link = cProfile::CreateDeviceLink(press, 0);
    ASSERT_TRUE(link);
    cProfile::ptr_t emptyLink(new cProfile(*link));
    emptyLink->SetTag(Sig('A', '2', 'B', '0'), cLUT());

    // A null message asks for complete silence. The named colour row with code 10 uses it: the
    // format is accepted without complaint, yet no usable transform results.
    struct Case
    {
        const cProfile* in;
        std::uint32_t inCode;
        const cProfile* out;
        std::uint32_t outCode;
        const cProfile* proof;
        const char* message; // null: none at all
        bool usable;
    };
    // Link rows pass a null output profile, as the link already holds the whole transform. An
    // added proof profile is reported but leaves the link usable, whereas an invalid PCS is
    // reported and the transform still counts as valid.
    const Case cases[] = {
        {srgb.get(), 0x6001A, srgb.get(), 0x8001A, nullptr,
         "Output profile is operating on wrong colorspace\n", false},
        {named.get(), 0x6001A, srgb.get(), 0x6001A, nullptr, "Named color needs FMT_NAMED_COLOR_INDEX\n",
         false},
        {named.get(), 10, srgb.get(), 0x6001A, nullptr, nullptr, false},
        {srgb.get(), 0x6001A, named.get(), 0x6001A, nullptr,
         "Named color profiles are not supported as output\n", false},
        {oddPcs.get(), 0x6001A, srgb.get(), 0x6001A, nullptr, "Invalid PCS\n", true},
        {brokenTable.get(), 0x6001A, srgb.get(), 0x6001A, nullptr, "Profile is unsuitable for input", false},
        {fifteen.get(), (15u << 3) | 2, srgb.get(), 0x6001A, nullptr,
         "Cannot precalculate 15->3 channels transform!\n", false},
        {link.get(), 0x8001A, nullptr, 0x80022, nullptr,
         "Device link is operating on wrong colorspace on input\n", false},
        {link.get(), 0x6001A, nullptr, 0x6001A, nullptr,
         "Device link is operating on wrong colorspace on output\n", false},
        {link.get(), 0x6001A, nullptr, 0x80022, cmyk.get(),
         "Proofing not supported on device link transforms\n", true},
        {emptyLink.get(), 0x6001A, nullptr, 0x80022, nullptr, "Noncompliant device-link profile\n", false},
    };
    for (const Case& c : cases) {
        MessageCapture messages;
        const cXForm x(c.in, c.inCode, c.out, c.outCode, 0, eXForm_Flags(), c.proof, 0);
        // The null case checks that nothing critical was logged at all, which is stricter than the
        // search for one text.
        if (c.message)
            EXPECT_TRUE(messages.containsCritical(QString::fromLatin1(c.message)))
                << c.message << " got: " << messages.critical().join('|').toStdString();
        else
            EXPECT_TRUE(messages.critical().isEmpty()) << messages.critical().join('|').toStdString();
        EXPECT_EQ(x.IsValid(), c.usable) << (c.message ? c.message : "named colour, code 10");
    }

    MessageCapture messages;
    // An unknown direction is not fatal: it is logged and answered with false.
    EXPECT_FALSE(srgb->IsIntentSupported(0, 5));
    EXPECT_TRUE(messages.containsCritical("Unexpected direction (5)\n"));
    EXPECT_TRUE(srgb->IsIntentSupported(3, 0)); // matrix-shaper tags serve every intent
}

// These are errors of the caller, not of a profile, so they abort instead of giving an invalid
// transform. Intents run from 0 to 3; the first line breaks the upper bound with the main intent,
// the second the lower bound with the last argument.
TEST(XFormDeathTest, BrokenContractsAreFatal)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    EXPECT_DEATH(cXForm(srgb.get(), 0, srgb.get(), 0, 4, eXForm_Flags(), nullptr, 0), "intent mismatch");
    EXPECT_DEATH(cXForm(srgb.get(), 0, srgb.get(), 0, 0, eXForm_Flags(), nullptr, -1), "intent mismatch");
    EXPECT_DEATH(cXForm(nullptr, 0, srgb.get(), 0, 0, eXForm_Flags(), nullptr, 0),
                 "Input profile cannot be NULL!");
    EXPECT_DEATH(cXForm(srgb.get(), 0, nullptr, 0, 0, eXForm_Flags(), nullptr, 0),
                 "Output profile cannot be NULL!");
    EXPECT_DEATH(cProfile::CreateInkLimitingDeviceLink(Sig('R', 'G', 'B', ' '), 200),
                 "InkLimiting: Only CMYK currently supported");
}

TEST(XForm, DeviceLinkProfileIsTheWholeTransform)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cXForm x(srgb.get(), 0x6001A, cmyk.get(), 0x80022, 0, eXForm_Flags(), nullptr, 3);
    const cProfile::ptr_t link = cProfile::CreateDeviceLink(x, 0);
    ASSERT_TRUE(link);
    MessageCapture messages;
    // An output profile is passed on purpose. With a device link it is reported and then ignored,
    // so the result stays CMYK although the profile given is sRGB.
    const cXForm viaLink(link.get(), 0x6001A, srgb.get(), 0x80022, 0, eXForm_Flags(), nullptr, 3);
    EXPECT_TRUE(messages.containsCritical(
        "Output Profile profile should be NULL, since this is a device-link transform\n"));
    ASSERT_TRUE(viaLink.IsValid());
    // Equality without tolerance is justified because the link carries the table of x, so both
    // transforms interpolate the same nodes.
    for (std::uint16_t v : {std::uint16_t(0), std::uint16_t(0x4567), std::uint16_t(0xFFFF)})
        EXPECT_EQ((Eval<3, 4>(viaLink, {v, 0x1234, 0x9876})), (Eval<3, 4>(x, {v, 0x1234, 0x9876})));
}

TEST(BuiltIn, BareRGBHasThreeTags)
{
    const cProfile::ptr_t p = cProfile::CreateRGB(nullptr, nullptr, nullptr);
    // With null arguments no white point, colorants or curves are stored, which is why other tests
    // use this profile as the one with missing tags.
    EXPECT_EQ(p->Tags().size(), 3u);
    EXPECT_EQ(*p->Tag<QString>(Tags::desc), QStringLiteral("RGB virtual profile"));
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    EXPECT_EQ(srgb->Tags().size(), 11u);
    // The colorants add up to D50.
    float sum[3] = {};
    // Device white is the sum of the three colorants, so they must add up to the PCS white;
    // otherwise white would come out tinted.
    for (icTagSignature s : {Sig('r', 'X', 'Y', 'Z'), Sig('g', 'X', 'Y', 'Z'), Sig('b', 'X', 'Y', 'Z')}) {
        const sCIEXYZ* c = srgb->Tag<sCIEXYZ>(s);
        sum[0] += c->X, sum[1] += c->Y, sum[2] += c->Z;
    }
    EXPECT_NEAR(sum[0], kD50X, 1e-3);
    EXPECT_NEAR(sum[1], kD50Y, 1e-3);
    EXPECT_NEAR(sum[2], kD50Z, 1e-3);
}

TEST(BuiltIn, InkLimiting)
{
    // Full C, M and Y make 300%. A limit of 200 scales them by 2/3, to 43690, and a limit of 300
    // leaves them alone. In the last case black stays at 100% although the limit is 50, since the
    // reduction applies to the three colours alone.
    struct Case
    {
        float limit;
        std::array<std::uint16_t, 4> in, out;
    };
    const Case cases[] = {{200, {65535, 65535, 65535, 0}, {43690, 43690, 43690, 0}},
                          {300, {65535, 65535, 65535, 0}, {65535, 65535, 65535, 0}},
                          {50, {0, 0, 0, 65535}, {0, 0, 0, 65535}}};
    for (const Case& c : cases) {
        const cProfile::ptr_t p = cProfile::CreateInkLimitingDeviceLink(Sig('C', 'M', 'Y', 'K'), c.limit);
        std::array<std::uint16_t, 4> out{};
        p->Tag<cLUT>(Sig('A', '2', 'B', '0'))->Eval(c.in.data(), out.data());
        EXPECT_EQ(out, c.out) << c.limit;
    }
    MessageCapture messages;
    // A limit out of range is logged, but a profile is still returned.
    EXPECT_TRUE(cProfile::CreateInkLimitingDeviceLink(Sig('C', 'M', 'Y', 'K'), 500));
    EXPECT_TRUE(messages.containsCritical("InkLimiting: limit should be between 0..400\n"));
}

TEST(BuiltIn, NeutralBCHSWIsTheIdentity)
{
    const cProfile::ptr_t p = cProfile::CreateAbstractBCHSW(0, 1, 0, 0, 5000, 5000);
    const cLUT* lut = p->Tag<cLUT>(Sig('A', '2', 'B', '0'));
    ASSERT_TRUE(lut);
    int worst = 0;
    // Three words per node, with the last channel running fastest. Node 1090 splits into 1, 0, 1,
    // because 1090 = 1 * 33 * 33 + 0 * 33 + 1, and index 1 stands for the word 2048.
    for (std::size_t i = 0; i < lut->gridValues.size(); i += 3) {
        const int n = int(i / 3);
        const int idx[3] = {n / (33 * 33), (n / 33) % 33, n % 33};
        for (int k = 0; k < 3; ++k) {
            // L runs only to 0xFF00 (L 100) in the version 2 encoding.
            const int node = int(std::floor(idx[k] * 65535.0f / 32.0f + 0.5f));
            const int expected = k == 0 ? std::min(node, 0xFF00) : node;
            const int d = std::abs(int(lut->gridValues[i + std::size_t(k)]) - expected);
            // Keeps the largest deviation and asserts once, instead of checking over a hundred
            // thousand words one by one. One word of rounding is allowed.
            worst = std::max(worst, d);
        }
    }
    EXPECT_LE(worst, 1);
}

TEST(BlackPoint, FixedPerceptualBlackOfVersion4AndUnsupportedIntent)
{
    const cProfile::ptr_t lab = Lab();
    sCIExyY d50;
    d50.Set(kD50);
    const cProfile::ptr_t v4 = cProfile::CreateLab_V4(&d50);
    sCIEXYZ black;
    // For version 4 with intent 0 the black is a set of constants and not measured, so the floats
    // are compared for equality.
    EXPECT_TRUE(DetectBlackPoint(black, *v4, 0, true, lab.get()));
    EXPECT_EQ(black.X, 0.00336f);
    EXPECT_EQ(black.Y, 0.0034731f);
    EXPECT_EQ(black.Z, 0.00287f);
    const cProfile::ptr_t bare = cProfile::CreateRGB(nullptr, nullptr, nullptr);
    // black still holds the values from the call above, so the zero shows that a failed detection
    // clears its result.
    EXPECT_FALSE(DetectBlackPoint(black, *bare, 0, false, lab.get()));
    EXPECT_EQ(black.Y, 0.0f);
    // A press black: L limited to 50, neutral.
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    // The press black is estimated from the profile, so only its properties are checked after
    // conversion to Lab: neutral, darker than or equal to L 50, and not the zero that a failure
    // leaves.
    ASSERT_TRUE(DetectBlackPoint(black, *cmyk, 1, true, lab.get()));
    sCIELab l;
    l.Set(black);
    EXPECT_LE(l.L, 50.0f);
    EXPECT_NEAR(l.a, 0.0f, 0.01f);
    EXPECT_GT(l.L, 0.0f);
}

TEST(BlackPreservation, PureBlackStaysBlack)
{
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    // The same press profile as a second object, so black in and black out are directly
    // comparable.
    const cProfile::ptr_t other(new cProfile);
    ASSERT_TRUE(other->Load(QStringLiteral(":/profile/cmyk.icc")));
    const cXForm keep(cmyk.get(), 0x80022, other.get(), 0x80022, 0, XForm_PreserveBlack, nullptr, 3);
    const cXForm plain(cmyk.get(), 0x80022, other.get(), 0x80022, 0, eXForm_Flags(), nullptr, 3);
    ASSERT_TRUE(keep.IsValid());
    // These values lie within one word of nodes 4, 8 and 12 of a 17-point grid, so the result
    // shows the preserved nodes and hardly any interpolation.
    for (std::uint16_t k : {std::uint16_t(0x4000), std::uint16_t(0x8000), std::uint16_t(0xC000)}) {
        const auto out = Eval<4, 4>(keep, {0, 0, 0, k});
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[1], 0);
        EXPECT_EQ(out[2], 0);
        EXPECT_NEAR(out[3], k, 0x300); // the same press on both sides
        // The counter-check: without the flag, pure black picks up cyan even between equal
        // presses, so the zeros above come from the flag.
        EXPECT_NE((Eval<4, 4>(plain, {0, 0, 0, k})[0]), 0);
    }
    // Other nodes follow the colorimetric transform.
    EXPECT_EQ((Eval<4, 4>(keep, {0xFFFF, 0, 0xFFFF, 0})), (Eval<4, 4>(plain, {0xFFFF, 0, 0xFFFF, 0})));
    // Not CMYK to CMYK, or not precalculated: no effect.
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    // The input is RGB, so there is no black channel to keep, and the flagged transform must give
    // the same words as the plain one.
    const cXForm rgb(srgb.get(), 0x6001A, cmyk.get(), 0x80022, 0, XForm_PreserveBlack, nullptr, 3);
    const cXForm rgbPlain(srgb.get(), 0x6001A, cmyk.get(), 0x80022, 0, eXForm_Flags(), nullptr, 3);
    EXPECT_EQ((Eval<3, 4>(rgb, {0x1000, 0x1000, 0x1000})), (Eval<3, 4>(rgbPlain, {0x1000, 0x1000, 0x1000})));
}
