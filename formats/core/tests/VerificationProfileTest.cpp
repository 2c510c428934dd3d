// Which read profiles give way to the registry's standard profile.
#include "formats/core/FileFormatBase.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/xform/cProfile.h"

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;

FileFormatBase::ProfilePtr makeProfile(CMM::icColorSpaceSignature signature, const char* description)
{
    FileFormatBase::ProfilePtr profile(new CMM::cProfile);
    profile->SetColorSpace(signature);
    if (description) profile->SetTag(CMM::Tags::desc, QString::fromLatin1(description));
    return profile;
}

TEST(VerificationProfileTest, TableOfCases)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    ASSERT_NE(registry, nullptr);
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
    const CMM::icColorSpaceSignature rgb = CMM::Sig('R', 'G', 'B', ' '), gray = CMM::Sig('G', 'R', 'A', 'Y'),
                                     cmyk = CMM::Sig('C', 'M', 'Y', 'K'), lab = CMM::Sig('L', 'a', 'b', ' ');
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
        FileFormatBase::ProfilePtr profile = original;
        FileFormatBase::VerificationProfile(profile, c.space);
        if (c.replaced)
            EXPECT_EQ(profile.get(), registry->Get(registry->ProfileName(c.space)).get());
        else
            EXPECT_EQ(profile.get(), original.get());
    }
    FileFormatBase::ProfilePtr none;
    FileFormatBase::VerificationProfile(none, ColorSpaceRGB);
    EXPECT_FALSE(none);
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
