// Fuzz target of the JPEG reader: any bytes go through the header, the
// marker parsers, the metadata, the ICC profile, the EXIF thumbnail, a
// scaled decode and the parts after the picture's data, and, read as a TIFF
// structure, through the embedded picture lists; the XMP packet read goes
// through the edits a save makes of it, a conversion's too. Decoding is skipped above
// a few megapixels so that a tiny input declaring a huge image costs no
// memory; the size check is made for all.
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "formats/jpeg/EmbeddedImageList.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/XmpSaveFacts.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tags/TagsFileStruct.h"

#include "formats/core/FileFormatTypes.h"

#include <QBuffer>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

using namespace Qorva;
using namespace Qorva::Document::FileFormat;

namespace {

constexpr unsigned long long kMaxPixels = 4ull * 1024 * 1024;

void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

bool small(unsigned long long width, unsigned long long height)
{
    return width * height <= kMaxPixels;
}

void ReadJpeg(QByteArray bytes, unsigned scale)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        JpegFileStruct jpeg(&buffer, false);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK) return;
        PContainerNode root;
        jpeg.GetResolution();
        jpeg.ReadMetaData(root);
        const PContainerNode xmp = root.GetSubContainer("XMP");
        const PDataNode packet = xmp ? xmp.GetDataNode("XMP") : PDataNode();
        if (!packet.isEmpty()) {
            XmpSaveFacts facts{40, 30, QDateTime()};
            facts.bitsPerSample = SampleBits(3, 8);
            facts.format = "image/png";
            TakeColour(facts, DataStorage::ColorSpaceRGB, {});
            facts.instanceId = "xmp.iid:fuzz";
            facts.converted = scale > 1;
            XmpMatchingSave(packet.GetValue(0).toByteArray(), facts);
        }
        SmartPtr<CMM::cProfile> profile;
        jpeg.LoadExifICCProfile(root, profile);
        jpeg.LoadICCProfile(profile);
        const std::list<SizeT<int>> sizes = jpeg.GetSizesOfImages(root);
        if (sizes.size() > 1 && small(unsigned(sizes.back().width), unsigned(sizes.back().height))) {
            DataStorage::PixelPlane thumbnail;
            jpeg.LoadThumbnail(root, thumbnail, 1, nullptr);
        }
        ImageInfoStruct info;
        jpeg.GetImageInfo(info);
        // The size check runs whatever the size, so that a small input that
        // declares a huge image still meets it.
        jpeg.decompressInfo->scale_num = 1;
        jpeg.decompressInfo->scale_denom = scale;
        jpeg.CheckDecodedSize();
        if (small(jpeg.Width(), jpeg.Height())) {
            DataStorage::PixelPlane plane;
            jpeg.ReadScaledImage(plane, scale, scale == 1, jpeg.orientation, nullptr);
        }
        // The MPF index and the trailer at the file's end.
        jpeg.LeftOutParts();
    } catch (const FileFormatError&) {
    }
}

void ListPictures(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&buffer, 0x4949);
    PContainerNode root;
    tags.ReadMetaData(root);
    EmbeddedImageList::GetImageDataList(tags, root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (qInstallMessageHandler(&Silent), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // The last byte picks the reduction, so every scale is reached.
    const unsigned scale = size ? 1u << (data[size - 1] & 3) : 1u;
    ReadJpeg(bytes, scale);
    ListPictures(bytes);
    return 0;
}
