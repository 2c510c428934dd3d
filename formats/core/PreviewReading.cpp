/*
 * Settles a reduced plane's profile from its colour space, then renders the plane as a thumbnail.
 */
#include "formats/core/PreviewReading.h"

#include "color/xform/cProfile.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

bool ProfiledThumbnail(QImage& image, DataStorage::PixelPlane& plane, FileFormatBase::ProfilePtr profile,
                       unsigned size)
{
    const DataStorage::ColorSpace space = plane.channelSet(1).colorSpace();
    // VerificationProfile may replace the pointer it gets by reference, so setProfile has to
    // follow it.
    if (profile)
        FileFormatBase::VerificationProfile(profile, space);
    else
        profile = FileFormatBase::StandardProfile(space);
    plane.setProfile(profile);
    return ThumbnailToQImage(image, plane, int(size));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
