// The KDC structure's pixels: the 12-bit sensor strips into a mosaic plane,
// and the JPEG preview of IFD0 for thumbnails and the list of preview sizes.
#include "formats/rawfronts/KdcFileStruct.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/core/ProgressHelper.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/rawdecode/Raw12Bit.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>

#include <memory>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// The IFD0 preview's bytes, or an empty array when the file has none.
QByteArray previewBytes(const PContainerNode& node)
{
    const PContainerNode ifd0 = node.FindContainer("TMP/IFD0");
    if (!ifd0) return QByteArray();
    const PDataNode preview = ifd0.GetDataNode("JPEGInterchangeFormatArray");
    if (preview.isEmpty()) return QByteArray();
    return preview.GetValue(0).toByteArray();
}

} // namespace

void KdcFileStruct::SetCodec()
{
    TagsFileStruct::SetCodec(boost::shared_ptr<Codecs::BaseCodec>(new Codecs::Raw12Bit(this)));
}

void KdcFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    const int width = int(visibleWidth);
    const int height = int(visibleHeight);
    PixelPlane mosaic(DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true),
                      DataStorage::ChannelTypeUInt16, SizeT<int>(width, height));
    plane.swap(mosaic);
    const DataStorage::PixelFormat format = plane.pixelFormat(1);

    ProgressHelper helper(progress, height);
    std::vector<unsigned short> line(static_cast<std::size_t>(sensorWidth));
    std::vector<RGBstruct<unsigned short>> row(static_cast<std::size_t>(width));

    for (int i = 0; i < cropTop; ++i)
        if (!ReadScanline(line.data(), unsigned(sensorWidth))) return;

    for (int y = 0; y < height; ++y) {
        if (!ReadScanline(line.data(), unsigned(sensorWidth))) return;
        const char* codes = cfaPattern.constData() + (y & 7) * 2;
        for (int x = 0; x < width; ++x) {
            RGBstruct<unsigned short>& pixel = row[std::size_t(x)];
            pixel = {0, 0, 0};
            const unsigned short sample = line[std::size_t(cropLeft + x)];
            switch (codes[x & 1] & 3) {
            case 0:
                pixel.red = sample;
                break;
            case 2:
                pixel.blue = sample;
                break;
            default:
                pixel.green = sample;
                break;
            }
        }
        DataStorage::setData(plane, RectT<int>(0, y, width, y + 1), row.data(),
                             unsigned(width) * sizeof(RGBstruct<unsigned short>), format);
        helper.NextStep();
    }
}

bool KdcFileStruct::PreviewStandsForTheSensor(unsigned width, unsigned height) const
{
    // The metadata pass refused a sensor its raw data cannot hold, so a
    // preview no larger than the sensor costs no more than the file holds.
    if (sensorWidth <= 0 || sensorHeight <= 0) return false;
    return JpegFileStruct::PreviewFits(width, height, unsigned(sensorWidth), unsigned(sensorHeight));
}

std::list<SizeT<int>> KdcFileStruct::GetSizesOfImages(PContainerNode node)
{
    std::list<SizeT<int>> sizes;
    QByteArray bytes = previewBytes(node);
    if (bytes.isEmpty()) return sizes;
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&buffer, false);
        if (jpeg.ReadHeader(false, true) != JPEG_HEADER_OK) return sizes;
        if (!PreviewStandsForTheSensor(jpeg.Width(), jpeg.Height())) return sizes;
        // A preview without EXIF or comments has no metadata to report, but
        // its own size stands: LoadThumbnail decodes it all the same.
        PContainerNode container;
        jpeg.ReadMetaData(container);
        sizes = jpeg.GetSizesOfImages(container);
    } catch (...) {
        // A damaged preview leaves the sizes found so far.
    }
    return sizes;
}

bool KdcFileStruct::LoadThumbnail(PContainerNode node, PixelPlane& plane, unsigned int maxSize,
                                  ProgressData* progress)
{
    QByteArray bytes = previewBytes(node);
    if (bytes.isEmpty()) return false;
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&buffer, false);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK) return false;
        const unsigned w = jpeg.Width();
        const unsigned h = jpeg.Height();
        if (!PreviewStandsForTheSensor(w, h)) return false;
        PContainerNode container;
        if (jpeg.ReadMetaData(container) && jpeg.LoadThumbnail(container, plane, maxSize, progress))
            return true;
        if (maxSize > w && maxSize > h) return false;
        // The coarsest DCT scale at which one side still reaches maxSize.
        unsigned n = 8;
        for (int i = 0; i < 3; ++i) {
            if (maxSize <= w / n || maxSize <= h / n) break;
            n /= 2;
        }
        jpeg.ReadScaledImage(plane, n, /*withAlpha=*/false, orientation, progress);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
