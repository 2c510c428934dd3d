// Which read profiles give way to the registry's standard profile.
#include "formats/core/FileFormatBase.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/cmm/CIE.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cProfile.h"

#include <QFile>

#include <cstdio>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;

// Checks when a profile read from a file is exchanged for the registry's standard one, and when a
// profile counts as sRGB. Profiles made here carry only a colour space and perhaps a description,
// so signature and name have to decide. Those from rgbProfile or copied from the standard one also
// carry primaries and curves, and for them the colours decide and the name does not.
FileFormatBase::ProfilePtr makeProfile(CMM::icColorSpaceSignature signature, const char* description)
{
    FileFormatBase::ProfilePtr profile(new CMM::cProfile);
    profile->SetColorSpace(signature);
    // A null description leaves the tag out altogether, which is a case of its own in the table.
    if (description) profile->SetTag(CMM::Tags::desc, QString::fromLatin1(description));
    return profile;
}

TEST(VerificationProfileTest, TableOfCases)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    ASSERT_NE(registry, nullptr);
    // The table compares with the profiles found under these names, so they are pinned down first.
    EXPECT_EQ(registry->ProfileName(ColorSpaceRGB), "*sRGB");
    EXPECT_EQ(registry->ProfileName(ColorSpaceGray), "*Gray22");
    struct Case
    {
        const char* name;
        ColorSpace space;
        CMM::icColorSpaceSignature signature;
        const char* description;
        bool replaced;
    };
    // Signatures are four characters, and shorter names are padded with a space.
    const CMM::icColorSpaceSignature rgb = CMM::Sig('R', 'G', 'B', ' '), gray = CMM::Sig('G', 'R', 'A', 'Y'),
                                     cmyk = CMM::Sig('C', 'M', 'Y', 'K'), lab = CMM::Sig('L', 'a', 'b', ' ');
    // A signature that does not fit the data's colour space is enough for a replacement, whatever
    // the description says. With a fitting signature the description decides, and without one the
    // profile stays. Indexed data keeps its profile even when it is Gray and named sRGB.
    const Case cases[] = {
        {"RGB named sRGB", ColorSpaceRGB, rgb, "sRGB IEC61966-2.1", true},
        {"RGB with another name", ColorSpaceRGB, rgb, "Adobe-like wide gamut", false},
        {"RGB data, Gray profile", ColorSpaceRGB, gray, "Dot gain 20%", true},
        {"RGB without description, right signature", ColorSpaceRGB, rgb, nullptr, false},
        {"RGB without description, wrong signature", ColorSpaceRGB, cmyk, nullptr, true},
        {"Gray virtual", ColorSpaceGray, gray, "Gray D50 virtual profile", true},
        {"Gray of its own", ColorSpaceGray, gray, "Dot gain 20%", false},
        {"CMYK virtual", ColorSpaceCMYK, cmyk, "CMYK virtual profile", true},
        {"CMYK press", ColorSpaceCMYK, cmyk, "Coated press", false},
        {"Lab identity", ColorSpaceLab, lab, "Lab D50 identity", true},
        {"Lab with RGB signature", ColorSpaceLab, rgb, "x", true},
        {"indexed never", ColorSpaceIndexed, gray, "sRGB", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileFormatBase::ProfilePtr original = makeProfile(c.signature, c.description);
        // A second pointer to the same profile: the call may redirect this one, and original still
        // tells what was passed in.
        FileFormatBase::ProfilePtr profile = original;
        FileFormatBase::VerificationProfile(profile, c.space);
        // Objects are compared, not contents: a replaced profile must be the registry's own
        // object, and a kept one the very object handed in.
        if (c.replaced)
            EXPECT_EQ(profile.get(), registry->Get(registry->ProfileName(c.space)).get());
        else
            EXPECT_EQ(profile.get(), original.get());
    }
    // A null profile stays null; the standard one is not put in its place.
    FileFormatBase::ProfilePtr none;
    FileFormatBase::VerificationProfile(none, ColorSpaceRGB);
    EXPECT_FALSE(none);
}

// An RGB matrix-shaper with the given primaries and one power curve.
FileFormatBase::ProfilePtr rgbProfile(const CMM::sCIExyYTriple& primaries, float gamma,
                                      const char* description)
{
    CMM::sCIExyY white;
    // 6504 K is the colour temperature of D65, the white point of sRGB.
    white.SetWhitePointFromTemp(6504);
    CMM::cGammaTable curves[3];
    curves[0].Build(1024, 1, &gamma);
    curves[1] = curves[2] = curves[0];
    FileFormatBase::ProfilePtr profile = CMM::cProfile::CreateRGB(&white, &primaries, curves);
    // The description is set apart from the colours, so a test can give a profile a name its
    // colorimetry contradicts.
    profile->SetTag(CMM::Tags::desc, QString::fromLatin1(description));
    return profile;
}

TEST(VerificationProfileTest, RgbProfileIsTheStandardOneByItsColorimetryNotItsName)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    ASSERT_NE(registry, nullptr);
    const FileFormatBase::ProfilePtr standard = registry->Get(registry->ProfileName(ColorSpaceRGB));
    ASSERT_TRUE(standard);
    auto renamed = [](FileFormatBase::ProfilePtr profile, const char* description) {
        // Works on a copy, because the registry hands out a shared profile and a new description
        // on it would reach its other users.
        FileFormatBase::ProfilePtr copy(new CMM::cProfile(*profile));
        copy->SetTag(CMM::Tags::desc, QString::fromLatin1(description));
        return copy;
    };
    auto fromFile = [&](const char* path, const char* description) {
        FileFormatBase::ProfilePtr profile(new CMM::cProfile);
        // An empty pointer stands for a file that is not there or does not load, and the loop
        // below skips such a case.
        if (!QFile::exists(QString::fromLatin1(path)) || !profile->Load(QString::fromLatin1(path)))
            return FileFormatBase::ProfilePtr();
        return description ? renamed(profile, description) : profile;
    };
    // Each primary is x, y and a luminance of 1.
    const CMM::sCIExyYTriple srgb{{0.64f, 0.33f, 1}, {0.30f, 0.60f, 1}, {0.15f, 0.06f, 1}};
    const CMM::sCIExyYTriple wide{{0.7347f, 0.2653f, 1}, {0.1596f, 0.8404f, 1}, {0.0366f, 0.0001f, 1}};
    struct Case
    {
        const char* name;
        FileFormatBase::ProfilePtr profile;
        bool replaced;
    };
    // Where colorimetry is present the name counts neither for nor against. Primaries alone are
    // not enough either: the sRGB curve is no pure power, so even gamma 2.2 with the right
    // primaries keeps its profile.
    const Case cases[] = {
        {"the built-in's colorimetry under another name", renamed(standard, "Office monitor"), true},
        {"wide primaries named sRGB", rgbProfile(wide, 2.2f, "sRGB IEC61966-2.1"), false},
        {"sRGB primaries, gamma 1.8, named sRGB", rgbProfile(srgb, 1.8f, "sRGB v1.31"), false},
        {"sRGB primaries, gamma 2.2, named sRGB", rgbProfile(srgb, 2.2f, "sRGB"), false},
        {"installed sRGB", fromFile("/usr/share/color/icc/sRGB.icc", nullptr), true},
        {"installed L*-RGB renamed sRGB", fromFile("/usr/share/color/icc/LStar-RGB.icc", "sRGB"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The installed profiles depend on the machine, so their absence is reported but does not
        // fail the test.
        if (!c.profile) {
            std::printf("skipped: profile not installed\n");
            continue;
        }
        FileFormatBase::ProfilePtr profile = c.profile;
        FileFormatBase::VerificationProfile(profile, ColorSpaceRGB);
        // A kept profile must still be the same object, not an equal copy.
        EXPECT_EQ(profile.get(), c.replaced ? standard.get() : c.profile.get());
    }
}

// The one test of "is sRGB" that the readers and the EXIF writers share.
TEST(VerificationProfileTest, SrgbIsTakenByColoursThenByName)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    ASSERT_NE(registry, nullptr);
    const FileFormatBase::ProfilePtr standard = registry->Get(registry->ProfileName(ColorSpaceRGB));
    ASSERT_TRUE(standard);
    // Copying takes the standard profile's colours along; only the description differs afterwards.
    FileFormatBase::ProfilePtr editors(new CMM::cProfile(*standard));
    editors->SetTag(CMM::Tags::desc, QStringLiteral("Editor built-in sRGB"));
    const CMM::sCIExyYTriple wide{{0.7347f, 0.2653f, 1}, {0.1596f, 0.8404f, 1}, {0.0366f, 0.0001f, 1}};
    const struct
    {
        const char* name;
        FileFormatBase::ProfilePtr profile;
        // The name is asked only when there are no colours to compare: wide primaries named sRGB
        // fail, while a bare RGB profile of that name passes. A Gray profile fails whatever its
        // name.
        bool srgb;
    } cases[] = {
        {"the standard one", standard, true},
        {"its colours under an editor's name", editors, true},
        {"wide primaries named sRGB", rgbProfile(wide, 2.2f, "sRGB IEC61966-2.1"), false},
        {"no colorimetry, named sRGB", makeProfile(CMM::Sig('R', 'G', 'B', ' '), "sRGB"), true},
        {"no colorimetry, another name", makeProfile(CMM::Sig('R', 'G', 'B', ' '), "Monitor"), false},
        {"Gray named sRGB", makeProfile(CMM::Sig('G', 'R', 'A', 'Y'), "sRGB"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileFormatBase::IsSrgbProfile(*c.profile), c.srgb) << c.name;
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
