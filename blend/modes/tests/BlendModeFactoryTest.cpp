// The blend-mode factories and the processor objects they hand out: the
// order of the code checks and their messages, one class per mode and
// combination, the state of a new processor, the working coefficient and the
// uniform-tile hint. One table of modes drives every test, so that each later
// mode joins by adding its row.
#include "blend/modes/BlendModeClasses.h"
#include "blend/modes/tests/CombinerTestSupport.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

using namespace CombinerTest;

namespace {

const float kNaNf = std::numeric_limits<float>::quiet_NaN();

using Qorva::TestSupport::MessageCapture;

class BlendModeFactory : public ::testing::TestWithParam<int>
{
};
using BlendModeFactoryDeathTest = BlendModeFactory;

std::string modeName(const ::testing::TestParamInfo<int>& info)
{
    return modeInfo(info.param).name;
}

TEST_P(BlendModeFactoryDeathTest, DifferentBackdropTypesAreFatalBeforeAnyOtherCheck)
{
    const Factory f = modeInfo(GetParam()).factory;
    EXPECT_DEATH(f(-1, -1, -2, -1, -1), "Assert x1 channelType same as a1 channelType\n");
    // Unsupported R, X1 or A2 do not get their critical message first.
    EXPECT_DEATH(f(0, -1, -2, -1, 7), "Assert x1 channelType same as a1 channelType\n");
    EXPECT_DEATH(f(-1, -4, -1, -1, -1), "Assert x1 channelType same as a1 channelType\n");
}

TEST_P(BlendModeFactory, UnsupportedCodesReportRX1X2AndGiveNothing)
{
    struct Case
    {
        int r, x1, a1, x2, a2;
        const char* message;
    };
    // A faulty A2 is not shown; A1 equals X1 by the time the codes are tested.
    const Case cases[] = {
        {0, -1, -1, -1, -1, "( 0, -1, -1 ) unsupported parameters type\n"},
        {-1, -1, -1, -1, -4, "( -1, -1, -1 ) unsupported parameters type\n"},
        {-3, 5, 5, -2, -1, "( -3, 5, -2 ) unsupported parameters type\n"},
        {-2, -2, -2, 1, -3, "( -2, -2, 1 ) unsupported parameters type\n"},
        {-4, -1, -1, -1, 7, "( -4, -1, -1 ) unsupported parameters type\n"},
    };
    for (const Case& c : cases) {
        MessageCapture messages;
        EXPECT_FALSE(modeInfo(GetParam()).factory(c.r, c.x1, c.a1, c.x2, c.a2).get());
        ASSERT_EQ(messages.criticalStrings().size(), 1u);
        EXPECT_EQ(messages.criticalStrings()[0], c.message);
    }
}

// The class a factory made, its working coefficient as a double and the type
// of that coefficient, read through the mode class the codes name.
template <template <int, int, int, int, int> class Mode, int R, int X1, int X2, int A2>
bool isClass(const BaseDataProcessing* p, double& coeff, int& work)
{
    const auto* m = dynamic_cast<const Mode<R, X1, X1, X2, A2>*>(p);
    if (!m) return false;
    coeff = m->workingCoeff;
    work = m->work;
    return true;
}

using ClassCheck = bool (*)(const BaseDataProcessing*, double&, int&);

template <template <int, int, int, int, int> class Mode, std::size_t I> constexpr ClassCheck classCheckAt()
{
    constexpr int codes[3] = {-1, -2, -3};
    return &isClass<Mode, codes[I / 27], codes[(I / 9) % 3], codes[(I / 3) % 3], codes[I % 3]>;
}

template <template <int, int, int, int, int> class Mode, std::size_t... I>
constexpr std::array<ClassCheck, 81> classChecks(std::index_sequence<I...>)
{
    return {classCheckAt<Mode, I>()...};
}

// Whether p is the class of Mode for the codes, by a table indexed like the factories'.
template <template <int, int, int, int, int> class Mode>
bool isModeClass(const BaseDataProcessing* p, int r, int x1, int x2, int a2, double& coeff, int& work)
{
    static constexpr std::array<ClassCheck, 81> table = classChecks<Mode>(std::make_index_sequence<81>());
    return table[(-r - 1) * 27 + (-x1 - 1) * 9 + (-x2 - 1) * 3 + (-a2 - 1)](p, coeff, work);
}

bool isOwnClass(int mode, const BaseDataProcessing* p, int r, int x1, int x2, int a2, double& coeff,
                int& work)
{
    switch (mode) {
    case Darken:
        return isModeClass<DataProcessing_darken>(p, r, x1, x2, a2, coeff, work);
    case Multiply:
        return isModeClass<DataProcessing_multiply>(p, r, x1, x2, a2, coeff, work);
    case Lighten:
        return isModeClass<DataProcessing_lighten>(p, r, x1, x2, a2, coeff, work);
    case ColorBurn:
        return isModeClass<DataProcessing_color_burn>(p, r, x1, x2, a2, coeff, work);
    case ColorDodge:
        return isModeClass<DataProcessing_color_dodge>(p, r, x1, x2, a2, coeff, work);
    case Overlay:
        return isModeClass<DataProcessing_overlay>(p, r, x1, x2, a2, coeff, work);
    case HardLight:
        return isModeClass<DataProcessing_hard_light>(p, r, x1, x2, a2, coeff, work);
    case SoftLight:
        return isModeClass<DataProcessing_soft_light>(p, r, x1, x2, a2, coeff, work);
    case Difference:
        return isModeClass<DataProcessing_difference>(p, r, x1, x2, a2, coeff, work);
    case Exclusion:
        return isModeClass<DataProcessing_exclusion>(p, r, x1, x2, a2, coeff, work);
    case LinearDodge:
        return isModeClass<DataProcessing_plus>(p, r, x1, x2, a2, coeff, work);
    case Subtract:
        return isModeClass<DataProcessing_subtract>(p, r, x1, x2, a2, coeff, work);
    case Divide:
        return isModeClass<DataProcessing_divide>(p, r, x1, x2, a2, coeff, work);
    case PlusNoclip:
        return isModeClass<DataProcessing_plus_noclip>(p, r, x1, x2, a2, coeff, work);
    default:
        return isModeClass<DataProcessing_screen>(p, r, x1, x2, a2, coeff, work);
    }
}

TEST_P(BlendModeFactory, EveryCombinationGivesItsOwnClassAtFullCoefficient)
{
    const int codes[] = {-1, -2, -3};
    std::set<std::type_index> classes;
    int perWork[3] = {};
    for (int r : codes)
        for (int x1 : codes)
            for (int x2 : codes)
                for (int a2 : codes) {
                    SCOPED_TRACE(std::to_string(r) + " " + std::to_string(x1) + " " + std::to_string(x2) +
                                 " " + std::to_string(a2));
                    MessageCapture messages;
                    const SmartPtr<BaseDataProcessing> p = modeInfo(GetParam()).factory(r, x1, x1, x2, a2);
                    ASSERT_TRUE(p.get());
                    EXPECT_TRUE(messages.criticalStrings().empty());
                    const BaseDataProcessing& processor = *p;
                    classes.insert(typeid(processor));
                    double coeff = -1;
                    int work = 0;
                    ASSERT_TRUE(isOwnClass(GetParam(), p.get(), r, x1, x2, a2, coeff, work));
                    EXPECT_EQ(work, std::min({x1, x2, a2}));
                    EXPECT_EQ(coeff, fullOf(work));
                    ++perWork[-work - 1];
                    EXPECT_EQ(p->refCount(), 1);
                    EXPECT_EQ(p->masterCoeff, 1.0f);
                    EXPECT_FALSE(p->invertColors);
                    EXPECT_FALSE(p->ForceMonotoneHint());
                    const int want[] = {r, x1, x1, x2, a2};
                    for (int i = 0; i < 5; ++i)
                        EXPECT_EQ(p->ArgumentType(i), want[i]);
                    for (int i : {-1, 5, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
                        EXPECT_EQ(p->ArgumentType(i), 0);
                }
    EXPECT_EQ(classes.size(), 81u);
    EXPECT_EQ(perWork[0], 3);
    EXPECT_EQ(perWork[1], 21);
    EXPECT_EQ(perWork[2], 57);
}

TEST_P(BlendModeFactory, TwoCallsGiveIndependentProcessors)
{
    const SmartPtr<BaseDataProcessing> a = modeInfo(GetParam()).factory(-1, -1, -1, -1, -1);
    const SmartPtr<BaseDataProcessing> b = modeInfo(GetParam()).factory(-1, -1, -1, -1, -1);
    ASSERT_NE(a.get(), b.get());
    a->SetMasterCoeff(0.0f);
    EXPECT_TRUE(a->ForceMonotoneHint());
    EXPECT_FALSE(b->ForceMonotoneHint());
    const SmartPtr<BaseDataProcessing> c = a; // a second holder
    EXPECT_EQ(a->refCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendModeFactory,
                         ::testing::Values(Darken, Multiply, Lighten, Screen, ColorBurn, ColorDodge, Overlay,
                                           HardLight, SoftLight, Difference, Exclusion, LinearDodge, Subtract,
                                           Divide, PlusNoclip),
                         modeName);
INSTANTIATE_TEST_SUITE_P(Modes, BlendModeFactoryDeathTest,
                         ::testing::Values(Darken, Multiply, Lighten, Screen, ColorBurn, ColorDodge, Overlay,
                                           HardLight, SoftLight, Difference, Exclusion, LinearDodge, Subtract,
                                           Divide, PlusNoclip),
                         modeName);

// SetMasterCoeff in the three working types: 8-bit (every input 8-bit, even
// under a float result), 16-bit and float. The master coefficient keeps c.
struct CoeffCase
{
    const char* name;
    float c;
    int w8, w16;
    float wf;
};

void PrintTo(const CoeffCase& c, std::ostream* os)
{
    *os << c.name;
}

class CombinerCoefficient : public ::testing::TestWithParam<CoeffCase>
{
};

TEST_P(CombinerCoefficient, WorkingCoefficientAndForcedHint)
{
    const CoeffCase& k = GetParam();
    // 8-bit, 16-bit and float working types, with result types that do not widen them.
    const SmartPtr<BaseDataProcessing> p8 = GetDataProcessing_screen(-3, -1, -1, -1, -1);
    const SmartPtr<BaseDataProcessing> p16 = GetDataProcessing_darken(-1, -2, -2, -1, -1);
    const SmartPtr<BaseDataProcessing> pf = GetDataProcessing_multiply(-1, -1, -1, -1, -3);
    for (const auto& p : {p8, p16, pf})
        p->SetMasterCoeff(k.c);
    const auto& c8 = dynamic_cast<const DataProcessing_screen<-3, -1, -1, -1, -1>&>(*p8);
    const auto& c16 = dynamic_cast<const DataProcessing_darken<-1, -2, -2, -1, -1>&>(*p16);
    const auto& cf = dynamic_cast<const DataProcessing_multiply<-1, -1, -1, -1, -3>&>(*pf);
    EXPECT_EQ(c8.workingCoeff, k.w8);
    EXPECT_EQ(c16.workingCoeff, k.w16);
    EXPECT_EQ(cf.workingCoeff, k.wf);
    EXPECT_FALSE(std::signbit(cf.workingCoeff));
    EXPECT_EQ(p8->ForceMonotoneHint(), k.w8 == 0);
    EXPECT_EQ(p16->ForceMonotoneHint(), k.w16 == 0);
    EXPECT_EQ(pf->ForceMonotoneHint(), k.wf == 0.0f);
    for (const auto& p : {p8, p16, pf}) {
        if (std::isnan(k.c))
            EXPECT_TRUE(std::isnan(p->masterCoeff));
        else
            EXPECT_EQ(p->masterCoeff, k.c);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, CombinerCoefficient,
    ::testing::Values(CoeffCase{"half", 0.5f, 128, 32768, 0.5f},
                      CoeffCase{"quarter", 0.25f, 64, 16384, 0.25f},
                      CoeffCase{"point1", 0.1f, 26, 6554, 0.1f}, CoeffCase{"point3", 0.3f, 77, 19661, 0.3f},
                      CoeffCase{"point7", 0.7f, 179, 45875, 0.7f}, CoeffCase{"one", 1.0f, 255, 65535, 1.0f},
                      CoeffCase{"above", 1.5f, 255, 65535, 1.0f}, CoeffCase{"tiny", 0.001f, 0, 66, 0.001f},
                      CoeffCase{"point0019", 0.0019f, 0, 125, 0.0019f},
                      // The single nearest to 194.5 / 255 rounds up in single precision.
                      CoeffCase{"nearest194_5", 194.5f / 255.0f, 195, 49987, 194.5f / 255.0f},
                      CoeffCase{"justBelowOne", 0.99999994f, 255, 65535, 0.99999994f},
                      CoeffCase{"zero", 0.0f, 0, 0, 0.0f}, CoeffCase{"negativeZero", -0.0f, 0, 0, 0.0f},
                      CoeffCase{"negative", -0.25f, 0, 0, 0.0f},
                      // A NaN opacity blends nothing in every working type.
                      CoeffCase{"nan", kNaNf, 0, 0, 0.0f}),
    [](const ::testing::TestParamInfo<CoeffCase>& info) { return std::string(info.param.name); });

TEST(CombinerCoefficient, SmallestCoefficientsOfOneStep)
{
    const SmartPtr<BaseDataProcessing> p8 = GetDataProcessing_lighten(-1, -1, -1, -1, -1);
    const auto& c8 = dynamic_cast<const DataProcessing_lighten<-1, -1, -1, -1, -1>&>(*p8);
    // 255 x 0.0019607842 rounds to 0.49999997, and adding 0.5 rounds to 1.0.
    p8->SetMasterCoeff(0.0019607842f);
    EXPECT_EQ(c8.workingCoeff, 1);
    p8->SetMasterCoeff(std::nextafter(0.0019607842f, 0.0f));
    EXPECT_EQ(c8.workingCoeff, 0);
    const SmartPtr<BaseDataProcessing> p16 = GetDataProcessing_lighten(-1, -2, -2, -2, -2);
    p16->SetMasterCoeff(7.629511e-06f);
    EXPECT_EQ((dynamic_cast<const DataProcessing_lighten<-1, -2, -2, -2, -2>&>(*p16).workingCoeff), 1);
}

// The hint over the six classes of working-coefficient and source-alpha
// types: what it reads is the coefficient in the working type and the source
// alpha in its own type; the other pointers are only tested for null.
struct HintClass
{
    const char* name;
    int r, x1, x2, a2;
};

void PrintTo(const HintClass& h, std::ostream* os)
{
    *os << h.name;
}

class CombinerHint : public ::testing::TestWithParam<HintClass>
{
};

TEST_P(CombinerHint, FollowsTheUniformTileRule)
{
    const HintClass& h = GetParam();
    const double zeroAlpha = 0.0;
    const double someAlpha = h.a2 == -3 ? 0.5 : fullOf(h.a2) / 3;
    unsigned char x1[4] = {}, a1[4] = {}, x2[4] = {}, a2zero[4], a2some[4], a2negZero[4], a2nan[4], a2_256[4];
    put(h.a2, a2zero, 0, zeroAlpha);
    put(h.a2, a2some, 0, someAlpha);
    put(h.a2, a2negZero, 0, h.a2 == -3 ? -0.0 : 0.0);
    put(h.a2, a2nan, 0, h.a2 == -3 ? std::nan("") : 1.0);
    put(h.a2, a2_256, 0, h.a2 == -2 ? 256.0 : someAlpha);
    for (int mode : {Darken, Multiply, Lighten, Screen, ColorBurn, ColorDodge, Overlay, HardLight, SoftLight,
                     Difference, Exclusion, LinearDodge, Subtract, Divide, PlusNoclip}) {
        SCOPED_TRACE(modeInfo(mode).name);
        const SmartPtr<BaseDataProcessing> p = modeInfo(mode).factory(h.r, h.x1, h.x1, h.x2, h.a2);
        // A uniform zero source alpha keeps the backdrop whatever else is uniform.
        EXPECT_EQ(p->MonotoneHint(nullptr, nullptr, nullptr, a2zero), 1);
        EXPECT_EQ(p->MonotoneHint(x1, a1, x2, a2negZero), 1);
        EXPECT_EQ(p->MonotoneHint(x1, a1, x2, a2some), -1);
        EXPECT_EQ(p->MonotoneHint(x1, a1, x2, a2_256), -1);
        EXPECT_EQ(p->MonotoneHint(x1, a1, x2, a2nan), -1);
        EXPECT_EQ(p->MonotoneHint(nullptr, a1, x2, a2nan), 0);
        EXPECT_EQ(p->MonotoneHint(x1, a1, x2, nullptr), 0);
        // A uniform zero backdrop alpha gets no answer of its own.
        EXPECT_EQ(p->MonotoneHint(nullptr, a1, nullptr, nullptr), 0);
        // A zero coefficient keeps the backdrop everywhere, a NaN one too.
        for (float c : {0.0f, -0.0f, -1.0f, kNaNf}) {
            p->SetMasterCoeff(c);
            EXPECT_EQ(p->MonotoneHint(nullptr, nullptr, nullptr, nullptr), 1) << c;
            EXPECT_EQ(p->MonotoneHint(x1, a1, x2, a2some), 1) << c;
        }
        p->SetMasterCoeff(0.5f);
        EXPECT_EQ(p->MonotoneHint(x1, a1, x2, a2some), -1);
        // 0.001 is zero only on the 8-bit scale of the working type.
        p->SetMasterCoeff(0.001f);
        EXPECT_EQ(p->MonotoneHint(x1, a1, x2, a2some), std::min({h.x1, h.x2, h.a2}) == -1 ? 1 : -1);
        EXPECT_EQ(p->MonotoneHint(nullptr, a1, x2, a2some), std::min({h.x1, h.x2, h.a2}) == -1 ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SixClasses, CombinerHint,
    ::testing::Values(HintClass{"W8_A8", -2, -1, -1, -1}, HintClass{"W16_A8", -1, -2, -1, -1},
                      HintClass{"W16_A16", -3, -1, -1, -2}, HintClass{"Wf_A8", -1, -1, -3, -1},
                      HintClass{"Wf_A16", -2, -3, -1, -2}, HintClass{"Wf_Af", -1, -1, -1, -3},
                      // A float source colour over 8-bit alphas; a 16-bit blend into float of an 8-bit alpha.
                      HintClass{"WfByX2_A8", -1, -1, -3, -1}, HintClass{"W16IntoFloat_A8", -3, -2, -2, -1}),
    [](const ::testing::TestParamInfo<HintClass>& info) { return std::string(info.param.name); });

} // namespace
