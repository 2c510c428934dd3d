// The SRW structure's pixels: the codec of the raw compression, the stored
// lines (single or in compressed pairs) into a mosaic plane, and the two
// embedded JPEG previews for thumbnails and the list of sizes.
#include "formats/rawfronts/SrwFileStruct.h"

#include "color/planes/PixelPlane.h"
#include "formats/core/ProgressHelper.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/rawdecode/Raw12Bit.h"
#include "formats/rawdecode/Raw12BitR.h"
#include "formats/rawdecode/SamsungCodec.h"
#include "formats/rawfronts/MosaicRows.h"

#include <QBuffer>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// The raw samples are little-endian in every SRW file; the stream's own
// order comes back when the read ends by any way out.
class LittleEndianRead
{
public:
    explicit LittleEndianRead(BaseReadWrite& stream) : m_stream(stream), m_order(stream.ByteOrder())
    {
        m_stream.SetByteOrder(0x4949);
    }
    ~LittleEndianRead() { m_stream.SetByteOrder(m_order); }
    LittleEndianRead(const LittleEndianRead&) = delete;
    LittleEndianRead& operator=(const LittleEndianRead&) = delete;

private:
    BaseReadWrite& m_stream;
    quint16 m_order;
};

// The JPEG bytes of a preview directory, or an empty array.
QByteArray previewBytes(const PContainerNode& root, const QByteArray& path)
{
    const PContainerNode directory = root.FindContainer(path);
    if (!directory) return QByteArray();
    const PDataNode preview = directory.GetDataNode("JPEGInterchangeFormatArray");
    if (preview.isEmpty()) return QByteArray();
    return preview.GetValue(0).toByteArray();
}

// Decodes one preview at the coarsest scale at which a side still reaches
// size (any scale when fit is false); false when it is too small or fails.
bool decodePreview(QByteArray bytes, bool fit, unsigned size, unsigned orientation, PixelPlane& plane,
                   ProgressData* progress)
{
    if (bytes.isEmpty()) return false;
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&buffer, false);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK) return false;
        const unsigned w = jpeg.Width();
        const unsigned h = jpeg.Height();
        if (fit && std::max(w, h) < size) return false;
        unsigned d = 8;
        for (int i = 0; i < 3 && w / d < size && h / d < size; ++i)
            d /= 2;
        jpeg.ReadScaledImage(plane, d, /*withAlpha=*/false, orientation, progress);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void SrwFileStruct::SetCodec()
{
    Codecs::BaseCodec* codec = nullptr;
    switch (compression) {
    case 32770:
        codec = new Codecs::Raw12Bit(this);
        break;
    case 32771:
        codec = new Codecs::Raw12BitR(this);
        break;
    case 32772:
        codec = new Codecs::SamsungCodec(this);
        break;
    default:
        return;
    }
    TagsFileStruct::SetCodec(boost::shared_ptr<Codecs::BaseCodec>(codec));
}

void SrwFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    LittleEndianRead order(*this);
    ReadMosaicLines(plane, progress);
}

void SrwFileStruct::ReadImage2(PixelPlane& plane, ProgressData* progress)
{
    const int width = int(visibleWidth);
    const int height = int(visibleHeight);
    MosaicRows rows(plane, *this, width, height, /*withAlpha=*/true);
    LittleEndianRead order(*this);
    ProgressHelper helper(progress, height);
    // One spare sample: an odd last column of the first row reads B[s], of
    // the second row A[s + 1].
    std::vector<unsigned short> a(std::size_t(sensorWidth) + 1, 0);
    std::vector<unsigned short> b(std::size_t(sensorWidth) + 1, 0);

    for (int i = 0; i < cropTop; ++i)
        if (!ReadScanline(a.data(), unsigned(sensorWidth))) return;

    for (int y = 0; y < height; y += 2) {
        if (!ReadScanline(a.data(), unsigned(sensorWidth)) || !ReadScanline(b.data(), unsigned(sensorWidth)))
            break;
        for (int half = 0; half < 2 && y + half < height; ++half) {
            const char* codes = cfaPattern.constData() + ((y + half) & 7) * 2;
            for (int x = 0; x < width; ++x) {
                const std::size_t s = std::size_t(cropLeft + x);
                const unsigned short v =
                    (s & 1) == 0 ? a[s + std::size_t(half)] : b[s - 1 + std::size_t(half)];
                rows.Put(x, codes[x & 1], v);
            }
            rows.Write(y + half);
            helper.NextStep();
        }
    }
    EstimateBlackLevels(*this, visibleWidth, visibleHeight);
}

std::list<SizeT<int>> SrwFileStruct::GetSizesOfImages(PContainerNode node)
{
    std::list<SizeT<int>> sizes;
    for (const char* path : {"TMP/IFD0/SubIFD0", "TMP/IFD1/SubIFD2"}) {
        QByteArray bytes = previewBytes(node, path);
        if (bytes.isEmpty()) continue;
        try {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            JpegFileStruct jpeg(&buffer, false);
            if (jpeg.ReadHeader(false, false) == JPEG_HEADER_OK)
                sizes.push_back(SizeT<int>(int(jpeg.Width()), int(jpeg.Height())));
        } catch (...) {
            // A damaged preview is left out.
        }
    }
    return sizes;
}

bool SrwFileStruct::LoadThumbnail(PContainerNode node, PixelPlane& plane, unsigned int size,
                                  ProgressData* progress)
{
    if (decodePreview(previewBytes(node, "TMP/IFD1/SubIFD2"), /*fit=*/true, size, orientation, plane,
                      progress))
        return true;
    return decodePreview(previewBytes(node, "TMP/IFD0/SubIFD0"), /*fit=*/false, size, orientation, plane,
                         progress);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
