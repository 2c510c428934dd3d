// Replacing a read profile that does not fit the data, or that is one of the
// built-in virtual profiles, by the registry's standard profile of the space.
#include "formats/core/FileFormatBase.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/xform/cProfile.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

void FileFormatBase::VerificationProfile(ProfilePtr& profile, DataStorage::ColorSpace space)
{
    if (!profile) return;
    // A profile without a description is judged by its signature alone.
    const QString* tag = profile->Tag<QString>(CMM::Tags::desc);
    const QString description = tag ? *tag : QString();
    const CMM::icColorSpaceSignature signature = profile->ColorSpace();
    bool replace = false;
    switch (space) {
    case DataStorage::ColorSpaceGray:
        replace = description == QLatin1String("Gray D50 virtual profile") ||
                  signature != CMM::Sig('G', 'R', 'A', 'Y');
        break;
    case DataStorage::ColorSpaceRGB:
        if (signature != CMM::Sig('R', 'G', 'B', ' ')) {
            replace = true;
        } else {
            const ProfilePtr standard = StandardProfile(space);
            replace = standard.get() != profile.get() && IsSrgbProfile(*profile);
        }
        break;
    case DataStorage::ColorSpaceCMYK:
        replace =
            description == QLatin1String("CMYK virtual profile") || signature != CMM::Sig('C', 'M', 'Y', 'K');
        break;
    case DataStorage::ColorSpaceLab:
        replace =
            description == QLatin1String("Lab D50 identity") || signature != CMM::Sig('L', 'a', 'b', ' ');
        break;
    default:
        break;
    }
    if (!replace) return;
    if (DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile()) {
        const QString name = registry->ProfileName(space);
        if (!name.isEmpty()) profile = registry->Get(name);
    }
}

bool FileFormatBase::IsSrgbProfile(const CMM::cProfile& profile)
{
    if (profile.ColorSpace() != CMM::Sig('R', 'G', 'B', ' ')) return false;
    // A profile is sRGB by what it does to colours: a renamed wide-gamut
    // profile keeps its own primaries, and an editor's own sRGB (named after
    // the editor) is sRGB all the same. Only one that holds no colorimetry to
    // compare goes by its name.
    if (!profile.HasColorimetry()) {
        const QString* description = profile.Tag<QString>(CMM::Tags::desc);
        return description && description->startsWith(QLatin1String("sRGB"));
    }
    const ProfilePtr standard = StandardProfile(DataStorage::ColorSpaceRGB);
    return standard && (standard.get() == &profile || profile.HasColorimetryOf(*standard));
}

FileFormatBase::ProfilePtr FileFormatBase::StandardProfile(DataStorage::ColorSpace space)
{
    DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
    return registry ? registry->Get(registry->ProfileName(space)) : ProfilePtr();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
