// Bringing the options' plane into what the format stores just before the
// format writes it: colour space, sample type and channels, and
// transparency composited over white when the format keeps none.
#include "formats/core/FileFormatBase.h"
#include "formats/core/FileSaveOptionsBase.h"

#include "color/bridge/ColorManagedCopy.h"
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/planes/PixelPlane.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

void FileFormatBase::ConvertDataToCaps(const OptionsPtr& options) const
{
    if (!options) return;
    const BaseCapsFlags features = options->Features();
    const LostFeaturesFlags lost = options->LostFeatures();
    const bool keepsProfile =
        features.testFlag(CapProfile) && (options->UsedOptions() & FileSaveOptionsBase::UsedProfile);
    const bool convert = (lost & (LostProfile | LostColorSpace | LostBitDepth)) ||
                         (features.testFlag(CapProfile) && !keepsProfile);
    if (convert) {
        using namespace DataStorage;
        PixelPlane& source = options->Plane();
        const ChannelSet sourceSet = source.channelSet(ChannelFilter(3));
        // The format decides the colour channels; the alpha goes with the data.
        const ChannelSet alpha(1, ChannelAlpha);
        ChannelSet targetSet = TrueChannelSet(sourceSet);
        targetSet -= alpha;
        if (sourceSet.hasChannels(alpha)) targetSet |= alpha;
        const ChannelType targetType = TrueChannelType(static_cast<ChannelType>(source.colorChannelType()));
        PixelPlane target(targetSet, targetType, source.size());

        const CMM::cProcessing::ptr_t processing =
            GetProcessingCMM(source.pixelFormat(ChannelFilterColor), source.profile(),
                             target.pixelFormat(ChannelFilterColor), ProfilePtr(), /*intent=*/-1,
                             /*proofIntent=*/-1, CMM::eXForm_Flags(-1));
        // Without a colour conversion, or with the profile kept, the new plane
        // takes the old profile and the copy converts the sample type only;
        // otherwise the colour channels go from the source's profile to the
        // standard profile of the target's space and the alpha is copied as is.
        if (!processing || keepsProfile) target.setProfile(source.profile());
        copy(target, source, source.bounds(), PointT<int>(0, 0));
        source.swap(target);
    }
    if (lost.testFlag(LostTransparency)) UniteWithWhite(options->Plane());
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
