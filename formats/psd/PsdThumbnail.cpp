// The JPEG thumbnail that the image resources carry, made from the plane to
// be saved and decoded for quick previews, and the ICC profile resource made
// into a profile.
#include "formats/psd/PsdFileStruct.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "formats/core/FileFormatBase.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "raster/qt/QImageBridge.h"
#include "raster/qt/QImageHelpers.h"

#include <QBuffer>
#include <QImage>

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {
// Makes a JPEG preview of a plane together with its header fields, decodes the held preview into a
// plane, and builds a colour profile from the held ICC bytes. MakeThumbnail replaces the same
// m_thumbnailData that LoadThumbnail reads. Both loaders answer false when their bytes are empty.
constexpr int ThumbnailSide = 160;
}

void PsdFileStruct::MakeThumbnail(const PixelPlane& plane)
{
    QImage image;
    // Leaving here keeps any earlier thumbnail and header as they were.
    if (!ThumbnailToQImage(image, plane, ThumbnailSide) || image.isNull()) return;
    PixelPlane rgb;
    QImage2DataStorage(rgb, image.convertToFormat(QImage::Format_ARGB32), /*intoPlane=*/false,
                       /*addAlpha=*/true);
    // JPEG holds no transparency, so the alpha must be merged into the colours before encoding.
    FileFormatBase::UniteWithWhite(rgb);
    const int W = rgb.width();
    const int H = rgb.height();
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        JpegFileStruct(&buffer).WritePreview(rgb);
    }
    m_thumbnailData = data;
    m_thumbnailHeader.format = 1;
    m_thumbnailHeader.width = quint32(W);
    m_thumbnailHeader.height = quint32(H);
    // Rows of the unpacked 24-bit image are padded to four bytes: a width of 101 gives 303,
    // rounded up to 304.
    m_thumbnailHeader.widthBytes = (quint32(W) * 3 + 3) & ~3u;
    m_thumbnailHeader.totalSize = m_thumbnailHeader.widthBytes * quint32(H);
    m_thumbnailHeader.compressedSize = quint32(data.size());
    m_thumbnailHeader.bitsPerPixel = 24;
    m_thumbnailHeader.planes = 1;
}

bool PsdFileStruct::LoadThumbnail(PixelPlane& plane, unsigned size, ProgressData* progress)
{
    if (m_thumbnailData.isEmpty()) return false;
    try {
        QBuffer buffer(&m_thumbnailData);
        buffer.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&buffer, true);
        jpeg.ReadHeader(true, false);
        // The longer side decides: a 160 by 120 preview is refused for size 200, before the plane
        // is touched.
        if (qMax(jpeg.Width(), jpeg.Height()) < size) return false;
        jpeg.ReadScaledImage(plane, 1, /*withAlpha=*/false, /*orientation=*/1, progress);
        return true;
    } catch (...) {
        // A preview that cannot be decoded counts as none, so no exception reaches the caller.
        return false;
    }
}

bool PsdFileStruct::LoadICCProfile(SmartPtr<CMM::cProfile>& profile) const
{
    if (m_iccData.isEmpty()) return false;
    // From here the caller's profile is replaced even if Load then fails; only empty data leaves
    // it alone.
    profile = SmartPtr<CMM::cProfile>(new CMM::cProfile);
    return profile->Load(reinterpret_cast<const unsigned char*>(m_iccData.constData()),
                         (unsigned long)(m_iccData.size()));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
