// The profiles of the application bundle: they parse with the colour engine
// and convert as their colour spaces should.
#include "app/resources/AppResources.h"
#include "color/cmm/CIE.h"
#include "color/cmm/IccTypes.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qorva::CMM;

namespace {

cProfile::ptr_t load(const char* path)
{
    Qorva::initApplicationResources();
    cProfile::ptr_t profile(new cProfile);
    if (!profile->Load(QString::fromLatin1(path))) return cProfile::ptr_t();
    return profile;
}

struct ProfileCase
{
    const char* path;
    // The colorants adapted to D50, red, green and blue columns (X, Y, Z).
    float colorant[3][3];
    // The encoding of a linear 0.5.
    double gamma;
};

void PrintTo(const ProfileCase& c, std::ostream* os)
{
    *os << c.path;
}

class BundleProfile : public ::testing::TestWithParam<ProfileCase>
{
};

// What a 16-bit RGB transform into sRGB makes of one pixel.
void toSRGB(const cProfile& source, const std::uint16_t in[3], std::uint16_t out[3])
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cXForm xform(&source, 0x6001A, srgb.get(), 0x6001A, /*intent=*/0, eXForm_Flags(), nullptr, 3);
    ASSERT_TRUE(xform.IsValid());
    std::uint16_t inWords[16] = {in[0], in[1], in[2]}, outWords[16] = {};
    xform.Eval(inWords, outWords);
    for (int c = 0; c < 3; ++c)
        out[c] = outWords[c];
}

double srgbEncode(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

} // namespace

TEST_P(BundleProfile, ParsesAsAnRgbDisplayProfileWithItsPrimariesAndCurve)
{
    const ProfileCase& c = GetParam();
    const cProfile::ptr_t profile = load(c.path);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->ColorSpace(), Sig('R', 'G', 'B', ' '));
    EXPECT_EQ(profile->PCS(), Sig('X', 'Y', 'Z', ' '));
    EXPECT_EQ(profile->DeviceClass(), Sig('m', 'n', 't', 'r'));
    const icTagSignature colorants[3] = {Sig('r', 'X', 'Y', 'Z'), Sig('g', 'X', 'Y', 'Z'),
                                         Sig('b', 'X', 'Y', 'Z')};
    for (int i = 0; i < 3; ++i) {
        const sCIEXYZ* xyz = profile->Tag<sCIEXYZ>(colorants[i]);
        ASSERT_NE(xyz, nullptr) << "colorant " << i;
        EXPECT_NEAR(xyz->X, c.colorant[i][0], 0.003) << "colorant " << i;
        EXPECT_NEAR(xyz->Y, c.colorant[i][1], 0.003) << "colorant " << i;
        EXPECT_NEAR(xyz->Z, c.colorant[i][2], 0.003) << "colorant " << i;
    }

    // White stays white in sRGB; a neutral keeps its lightness through the curves.
    std::uint16_t out[3];
    const std::uint16_t white[3] = {65535, 65535, 65535};
    toSRGB(*profile, white, out);
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(out[ch], 65535, 400) << "channel " << ch;
    const std::uint16_t v = std::uint16_t(std::lround(std::pow(0.5, 1 / c.gamma) * 65535));
    const std::uint16_t grey[3] = {v, v, v};
    toSRGB(*profile, grey, out);
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(out[ch] / 65535.0, srgbEncode(0.5), 0.006) << "channel " << ch;
}

INSTANTIATE_TEST_SUITE_P(
    AppResources, BundleProfile,
    ::testing::Values(
        ProfileCase{":/profiles/Resources/ProPhoto.icm",
                    {{0.7977f, 0.2880f, 0.0f}, {0.1352f, 0.7119f, 0.0f}, {0.0313f, 0.0001f, 0.8249f}},
                    1.8},
        ProfileCase{":/profiles/Resources/AdobeRGB1998.icc",
                    {{0.6097f, 0.3111f, 0.0195f}, {0.2053f, 0.6257f, 0.0609f}, {0.1492f, 0.0632f, 0.7446f}},
                    563.0 / 256.0}));

TEST(BundleProfile, TheWideGamutSharesSrgbsRedPrimary)
{
    // Same red primary, same white: pure red lands on sRGB's pure red.
    const cProfile::ptr_t wide = load(":/profiles/Resources/AdobeRGB1998.icc");
    ASSERT_TRUE(wide);
    const std::uint16_t red[3] = {65535, 0, 0};
    std::uint16_t out[3];
    toSRGB(*wide, red, out);
    EXPECT_NEAR(out[0], 65535, 400);
    EXPECT_LT(out[1], 600);
    EXPECT_LT(out[2], 600);
}

TEST(BundleProfile, TheBuiltInCmykProfileLoadsFromItsPath)
{
    const cProfile::ptr_t cmyk = load(":/profile/cmyk.icc");
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(cmyk->ColorSpace(), Sig('C', 'M', 'Y', 'K'));
}
