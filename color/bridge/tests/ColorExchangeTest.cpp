// Colour values: construction from pixels, comparison, conversion, and their
// stored form in the settings.
#include "color/bridge/ColorExchange.h"
#include "color/bridge/ColorExchangeSettings.h"
#include "color/bridge/cManagerCMM_Profile.h"
#include "pixels/settings/Settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace Qorva {
namespace DataStorage {
namespace {

using CMM::cProfile;

// PixelFormat gets a bare pointer with no length, so the list has to carry its own terminator.
// Taking the vector by value lets it be appended without touching the caller's list.
PixelFormat Format(std::vector<int> ids, ChannelType type)
{
    ids.push_back(ChannelListEnd);
    return PixelFormat(ids.data(), type);
}

// A null profile is a valid argument here, and the value still yields a colour. Alpha has to start
// at 255, because passing false to IsEqual makes alpha count in the comparison.
TEST(ColourValue, DefaultIsOpaqueBlack)
{
    const ColorExchange black;
    EXPECT_EQ(black.GetQColor(cProfile::ptr_t()), QColor(0, 0, 0, 255));
    EXPECT_TRUE(black.IsEqual(ColorExchange(), false));
}

// Scaled L is L / 100; a and b are shifted by 128 and divided by 255.99609375 (65535 / 256). The
// upper end gives (127.99609375 + 128) / 255.99609375 = 1, and -128 gives 0, so both limits of the
// range are covered.
TEST(ColourValue, LabScalingRoundTrips)
{
    CMM::sCIELab scaled, back;
    CIELabToQorvaLab(CMM::sCIELab{100.0f, 127.99609375f, -128.0f}, scaled);
    EXPECT_FLOAT_EQ(scaled.L, 1.0f);
    EXPECT_FLOAT_EQ(scaled.a, 1.0f);
    EXPECT_FLOAT_EQ(scaled.b, 0.0f);
    QorvaLabToCIELab(scaled, back);
    EXPECT_FLOAT_EQ(back.a, 127.99609375f);
    EXPECT_FLOAT_EQ(back.b, -128.0f);
}

TEST(ColourValue, EqualityAlphaAndProfiles)
{
    // QColor keeps 16-bit components, and these four fractions are exact there (0.8 x 65535 =
    // 52428), so the alpha survives the float comparison.
    QColor c;
    c.setRgbF(0.2, 0.4, 0.6, 0.8);
    const ColorExchange v(c);
    EXPECT_FLOAT_EQ(v.components()[3], 0.8f);
    QColor opaque = c;
    opaque.setAlphaF(1.0);
    EXPECT_FALSE(v.IsEqual(ColorExchange(opaque), false));
    // With true as the second argument, alpha is left out: 0.8 and 1.0 then compare equal.
    EXPECT_TRUE(v.IsEqual(ColorExchange(opaque), true));
    const PixelFormat rgb = Format({ChannelRed, ChannelGreen, ChannelBlue}, ChannelTypeFloat);
    const float px[3] = {0.1f, 0.2f, 0.3f};
    // A value without a profile equals one that carries the registry's "*sRGB" profile. A
    // separately created sRGB profile makes the values differ, even though the samples are the
    // same.
    const ColorExchange plain(rgb, cProfile::ptr_t(), px);
    EXPECT_TRUE(
        plain.IsEqual(ColorExchange(rgb, ManagerCMM_Profile()->Get(QStringLiteral("*sRGB")), px), false));
    EXPECT_FALSE(plain.IsEqual(ColorExchange(rgb, cProfile::Create_sRGB(), px), false));
    // An indexed value can be built from a null pixel pointer, and it is unequal even to itself,
    // so IsEqual is not reflexive for this format.
    const ColorExchange indexed(Format({ChannelIndexed}, ChannelTypeUInt8), cProfile::ptr_t(), nullptr);
    EXPECT_FALSE(indexed.IsEqual(indexed, false));
}

TEST(ColourValue, FromPixels)
{
    // A colour channel absent from the format reads as 0, here blue, while absent alpha reads as
    // 1. The 8-bit alpha is divided by 255: 51 / 255 = 0.2.
    const unsigned char rga[3] = {10, 20, 51};
    const ColorExchange v(Format({ChannelRed, ChannelGreen, ChannelAlpha}, ChannelTypeUInt8),
                          cProfile::ptr_t(), rga);
    EXPECT_EQ(v.colorSpace(), ColorSpaceRGB);
    EXPECT_EQ(v.components()[2], 0.0f);
    EXPECT_FLOAT_EQ(v.components()[3], 0.2f);
    const unsigned char rgb[3] = {10, 20, 30};
    EXPECT_EQ(ColorExchange(Format({ChannelRed, ChannelGreen, ChannelBlue}, ChannelTypeUInt8),
                            cProfile::ptr_t(), rgb)
                  .components()[3],
              1.0f);
    // A lone mask sample has no colour space; the value remembers which channel it came from and
    // keeps the sample, 65535 / 65535 = 1, in component 0.
    const unsigned short mask = 65535;
    const ColorExchange m(Format({ChannelMask}, ChannelTypeUInt16), cProfile::ptr_t(), &mask);
    EXPECT_EQ(m.colorSpace(), ColorSpaceNone);
    EXPECT_EQ(m.channel(), ChannelMask);
    EXPECT_FLOAT_EQ(m.components()[0], 1.0f);

    // The single sample fills gray, alpha and mask targets alike. The buffers are zeroed between
    // calls so that a 255 left from the previous conversion cannot pass the check.
    unsigned char out[2] = {0, 0};
    m.ConvertTo(Format({ChannelGray, ChannelAlpha}, ChannelTypeUInt8), cProfile::ptr_t(), out);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 255);
    out[0] = out[1] = 0;
    m.ConvertTo(Format({ChannelAlpha, ChannelMask}, ChannelTypeUInt8), cProfile::ptr_t(), out);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 255);
    unsigned char rgbOut[4] = {0, 0, 0, 0};
    m.ConvertTo(Format({ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha}, ChannelTypeUInt8),
                cProfile::ptr_t(), rgbOut);
    // The colour samples may land one level below full, but alpha must be exact.
    EXPECT_GE(rgbOut[0], 254);
    EXPECT_EQ(rgbOut[3], 255);
    // The -1 values are sentinels that show the buffer was left alone. A caller converting to
    // double must therefore initialise its own output.
    double d[3] = {-1, -1, -1};
    ColorExchange().ConvertTo(Format({ChannelRed, ChannelGreen, ChannelBlue}, ChannelTypeDouble),
                              cProfile::ptr_t(), d);
    EXPECT_EQ(d[0], -1) << "no common 8, 16 or 32-bit type: nothing is written";
}

TEST(ColourValue, ConvertsToLabAndQColor)
{
    const ColorExchange white(QColor(255, 255, 255));
    const CMM::sCIELab lab = white.GetCIELab();
    EXPECT_NEAR(lab.L, 100.0f, 0.5f);
    EXPECT_NEAR(lab.a, 0.0f, 0.5f);
    CMM::sCIELab fromQt{0, 0, 0};
    QColorToCIELab(QColor(255, 0, 0), fromQt);
    // 54.3 is the lightness of sRGB red relative to a D50 white. Relative to D65 it is about 53.2,
    // which falls just outside the tolerance.
    EXPECT_NEAR(fromQt.L, 54.3f, 1.0f);
    QColor back;
    CIELabToQColor(fromQt, back, nullptr);
    EXPECT_NEAR(back.red(), 255, 1);
    EXPECT_NEAR(back.green(), 0, 1);
    const ColorExchange labValue(CMM::sCIELab{50.0f, 0.0f, 0.0f});
    const QColor gray = labValue.GetQColor(cProfile::ptr_t());
    // The value's a' = 0.5 reaches the engine as a = -0.5 (float Lab samples
    // map 1.0 to 0xFF00), a slight blue cast.
    EXPECT_NEAR(gray.red(), gray.blue(), 3);
}

// Each test gets a fresh fixture, and so an empty settings file in its own temporary directory.
class ColourSettings : public ::testing::Test
{
protected:
    ColourSettings()
        : qsettings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat), settings(&qsettings)
    {
    }
    // The declaration order matters: the file path comes from dir, and settings points at
    // qsettings. Destruction runs in reverse, so qsettings writes its file before the directory is
    // removed.
    QTemporaryDir dir;
    QSettings qsettings;
    Settings settings;

    QStringList Keys(const char* group)
    {
        // The group must be closed again, since the tests read values by full path such as
        // "red/colorSpace". Sorting is case-sensitive, which puts the capital sample names before
        // colorSpace.
        qsettings.beginGroup(QString::fromLatin1(group));
        QStringList keys = qsettings.childKeys();
        keys.sort();
        qsettings.endGroup();
        return keys;
    }
};

TEST_F(ColourSettings, OpaqueRedAndHalfGray)
{
    SaveColorExchange(settings, "red", ColorExchange(QColor(255, 0, 0)));
    // An opaque colour is stored without a T key; the half-opaque gray below does get one.
    EXPECT_EQ(Keys("red"), (QStringList{"B", "G", "R", "colorSpace"}));
    EXPECT_EQ(qsettings.value("red/colorSpace").toInt(), 2);
    EXPECT_TRUE(
        LoadColorExchange(settings, "red", ColorExchange()).IsEqual(ColorExchange(QColor(255, 0, 0)), false));
    const float ga[2] = {0.5f, 0.5f};
    SaveColorExchange(settings, "gray",
                      ColorExchange(Format({ChannelGray, ChannelAlpha}, ChannelTypeFloat), nullptr, ga));
    EXPECT_EQ(qsettings.value("gray/L").toDouble(), 0.5);
    EXPECT_EQ(qsettings.value("gray/T").toDouble(), 0.5);
    // Saving and loading must leave the settings in the group they were called in, here the root.
    EXPECT_EQ(settings.group(), QString());
}

// The CMYK value is saved first under the same name, so the exact key list proves that none of its
// samples outlive the second save.
TEST_F(ColourSettings, SavingReplacesTheGroup)
{
    const float cmyk[5] = {0.1f, 0.2f, 0.3f, 0.4f, 1.0f};
    SaveColorExchange(
        settings, "c",
        ColorExchange(PixelFormat(ChannelSet::standardChannels(ColorSpaceCMYK, true), ChannelTypeFloat),
                      nullptr, cmyk));
    SaveColorExchange(settings, "c", ColorExchange(QColor(0, 0, 255)));
    EXPECT_EQ(Keys("c"), (QStringList{"B", "G", "R", "colorSpace"}));
}

TEST_F(ColourSettings, OtherProfilesAreStoredAsLab)
{
    const float rgba[4] = {1.0f, 1.0f, 1.0f, 0.5f};
    SaveColorExchange(
        settings, "p",
        ColorExchange(PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeFloat),
                      cProfile::Create_sRGB(), rgba));
    // A colour with a profile of its own is converted on saving: the stored space is 4, L is on
    // the 0 to 1 scale, so white gives 1, and the loaded value has no profile.
    EXPECT_EQ(qsettings.value("p/colorSpace").toInt(), 4);
    EXPECT_NEAR(qsettings.value("p/L").toDouble(), 1.0, 0.01);
    EXPECT_NEAR(qsettings.value("p/T").toDouble(), 0.5, 1e-4);
    const ColorExchange loaded = LoadColorExchange(settings, "p", ColorExchange());
    EXPECT_EQ(loaded.colorSpace(), ColorSpaceLab);
    EXPECT_FALSE(loaded.profile());
}

TEST_F(ColourSettings, SingleChannelValuesAndDefaults)
{
    const float quarter = 0.25f;
    SaveColorExchange(settings, "m",
                      ColorExchange(Format({ChannelMask}, ChannelTypeFloat), nullptr, &quarter));
    // Extra records which single channel the value holds; loading restores the channel from it.
    EXPECT_EQ(qsettings.value("m/Extra").toInt(), 14);
    const ColorExchange m = LoadColorExchange(settings, "m", ColorExchange());
    EXPECT_EQ(m.channel(), ChannelMask);
    EXPECT_FLOAT_EQ(m.components()[0], 0.25f);
    // A channel number that loading does not accept gives the caller's default instead of a partly
    // read value.
    qsettings.setValue("m/Extra", 20);
    const ColorExchange fallback(QColor(1, 2, 3));
    EXPECT_TRUE(LoadColorExchange(settings, "m", fallback).IsEqual(fallback, false));
    // A known colour space without samples does not fall back: it loads as opaque black, so absent
    // samples count as 0 and an absent T as opaque.
    qsettings.setValue("only/colorSpace", 2);
    EXPECT_TRUE(LoadColorExchange(settings, "only", fallback).IsEqual(ColorExchange(), false));
    // An indexed value is written with space 5, but loading it returns the caller's default, so it
    // does not round-trip.
    SaveColorExchange(settings, "idx",
                      ColorExchange(Format({ChannelIndexed}, ChannelTypeUInt8), nullptr, nullptr));
    EXPECT_EQ(qsettings.value("idx/colorSpace").toInt(), 5);
    EXPECT_TRUE(LoadColorExchange(settings, "idx", fallback).IsEqual(fallback, false));
}

} // namespace
} // namespace DataStorage
} // namespace Qorva
