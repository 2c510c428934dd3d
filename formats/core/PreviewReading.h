// The previews and thumbnails of the flat-image readers: the reduced plane
// read beside the full one, and the thumbnail of a plane read at a reduced
// size with the profile it is shown in.
#pragma once

#include "color/planes/PixelPlane.h"
#include "formats/core/FileFormatBase.h"
#include "raster/qt/QImageHelpers.h"

#include <QImage>

namespace Qorva {
namespace Document {
namespace FileFormat {

// The size toward which the reduced plane is read when a plane is loaded
// together with its preview.
constexpr unsigned TwoMaxThumbnailSize = 512;

// Reads the image into out, and with a preview also a reduced plane from
// which the 256-pixel preview is made in the given profile. File has
// ReadImage(out, progress) and ReadImage(out, reduced, size, progress).
template <class File>
void ReadImageWithPreview(File& file, DataStorage::PixelPlane& out, const FileFormatBase::ProfilePtr& profile,
                          QImage* preview, DataStorage::ProgressData* progress)
{
    if (!preview) {
        file.ReadImage(out, progress);
        return;
    }
    DataStorage::PixelPlane reduced;
    file.ReadImage(out, reduced, TwoMaxThumbnailSize, progress);
    reduced.setProfile(profile);
    ThumbnailToQImage(*preview, reduced, 256);
}

// The thumbnail of size from a plane read for it: the plane takes the file's
// profile checked against its colour space, or without one the standard
// profile of that space.
bool ProfiledThumbnail(QImage& image, DataStorage::PixelPlane& plane, FileFormatBase::ProfilePtr profile,
                       unsigned size);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
