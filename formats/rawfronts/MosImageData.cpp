// The MOS structure's pixels: plain or Leaf lossless-JPEG lines into a
// mosaic plane, top down or paired from both ends, and the maker note's
// JPEG preview for thumbnails and the list of sizes.
#include "formats/rawfronts/MosFileStruct.h"

#include "color/planes/PixelPlane.h"
#include "formats/core/ProgressHelper.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/rawdecode/LeafJpegCodec.h"
#include "formats/rawfronts/MosaicRows.h"

#include <QBuffer>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// An empty array stands for a missing note, a missing packet and an empty value alike;
// GetSizesOfImages then returns no sizes and LoadThumbnail returns false.
QByteArray previewBytes(const PContainerNode& root)
{
    const PContainerNode note = root.FindContainer("TMP/MakerNote");
    if (!note) return QByteArray();
    const PDataNode preview = note.GetDataNode("JPEG_preview_data");
    if (preview.isEmpty()) return QByteArray();
    return preview.GetValue(0).toByteArray();
}

} // namespace

void MosFileStruct::SetCodec()
{
    if (compression == 1) return;
    TagsFileStruct::SetCodec(boost::shared_ptr<Codecs::BaseCodec>(new Codecs::LeafJpegCodec(this)));
}

// count is in samples. A short line fails like an error does, since only a result equal to count
// passes.
bool MosFileStruct::ReadScanline(unsigned short* line, unsigned int count)
{
    return NoteRawRead(ReadDecoded(line, count) == qint32(count));
}

void MosFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    const int width = int(visibleWidth);
    const int height = int(visibleHeight);
    MosaicRows rows(plane, *this, width, height, /*withAlpha=*/true);
    const int steps = height >> rowsData;
    ProgressHelper helper(progress, steps);
    // Holds the full sensor width, as margin samples are stored too and must be read past; convert
    // starts at cropLeft.
    std::vector<unsigned short> line(static_cast<std::size_t>(sensorWidth), 0);
    const auto convert = [&](int y) {
        // The pattern has two codes for each of eight rows, so row 9 uses bytes 2 and 3. Columns
        // count from the visible edge, not from the sensor's.
        const char* codes = cfaPattern.constData() + (y & 7) * 2;
        for (int x = 0; x < width; ++x)
            rows.Put(x, codes[x & 1], line[std::size_t(cropLeft + x)]);
        rows.Write(y);
    };
    for (int i = 0; i < steps; ++i) {
        if (!ReadScanline(line.data(), unsigned(sensorWidth))) break;
        convert(i);
        if (rowsData != 0) {
            if (!ReadScanline(line.data(), unsigned(sensorWidth))) break;
            convert(height - 1 - i);
        }
        helper.NextStep();
    }
    // Works from the histograms that rows.Put filled, so it need not wait for the last bands to
    // reach the plane.
    EstimateBlackLevels(*this, visibleWidth, visibleHeight);
}

std::list<SizeT<int>> MosFileStruct::GetSizesOfImages(PContainerNode root)
{
    std::list<SizeT<int>> sizes;
    QByteArray bytes = previewBytes(root);
    if (bytes.isEmpty()) return sizes;
    // The buffer reads from bytes without copying, so bytes must outlive it and the JPEG reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    JpegFileStruct jpeg(&buffer, false);
    jpeg.ReadHeader(false, false);
    const int w = int(jpeg.Width());
    const int h = int(jpeg.Height());
    // Needs the visible size from ReadMetaData. For a 4000 x 5000 image (0.8), a 640 x 480 preview
    // (1.33) is listed as 480 x 640.
    const double aspect = double(visibleWidth) / double(visibleHeight);
    const double previewAspect = double(w) / double(h);
    // A preview stored the other way round from the image is reported turned.
    if ((aspect >= 1 && previewAspect >= 1) || (aspect <= 1 && previewAspect <= 1))
        sizes.push_back(SizeT<int>(w, h));
    else
        sizes.push_back(SizeT<int>(h, w));
    return sizes;
}

bool MosFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned int /*size*/,
                                  ProgressData* progress)
{
    QByteArray bytes = previewBytes(root);
    if (bytes.isEmpty()) return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    JpegFileStruct jpeg(&buffer, false);
    jpeg.ReadHeader(true, false);
    jpeg.ReadScaledImage(plane, 1, /*withAlpha=*/false, 1, progress);
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
