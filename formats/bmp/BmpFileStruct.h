// One Windows bitmap being read or written: the file and info headers, the
// palette, the embedded or named colour profile, the row codec of the stored
// compression and the transfer of rows into pixel planes.
#pragma once

#include "formats/core/FlatFileStruct.h"
#include "pixels/core/ChannelTypes.h"

#include <utility>
#include <vector>

namespace Qorva {
namespace DataStorage {
class PixelFormat;
}
namespace Document {
namespace FileFormat {

namespace Codecs {
struct RleRowState;
}

namespace Private {
struct RGBQUAD
{
    quint8 rgbBlue;
    quint8 rgbGreen;
    quint8 rgbRed;
    quint8 rgbReserved;
};
} // namespace Private

// Little-endian stream over the file's device (not owned); serves one read or
// one write and is then destroyed. One thread at a time.
class BmpFileStruct : public FlatFileStruct
{
public:
    explicit BmpFileStruct(QIODevice* device);
    ~BmpFileStruct() override;

    void GetFileHeader();
    // Also reads the palette and sets the colour space and channel type.
    // Refuses sizes that no allocation or read may follow from.
    void GetInfoHeader();
    void GetPalette();
    bool IsGray() const;
    DataStorage::ColorSpace GetColorSpace(unsigned short bits) const;
    DataStorage::ChannelType GetChannelType(unsigned short bits) const;
    bool LoadICCProfile(ProfilePtr& profile);
    void WriteHeader();

    // Pixel transfer.
    void SetCodec(unsigned int compression, unsigned int bits);
    quint64 ScanlineSize() const;
    void ReadImage(PixelPlane& plane, ProgressData* progress);
    void ReadScaledImage(PixelPlane& plane, unsigned int scale, ProgressData* progress);
    void ReadImage(PixelPlane& plane, PixelPlane& preview, unsigned int previewSize, ProgressData* progress);
    template <typename Extractor>
    void Processing(PixelPlane& plane, unsigned int scale, bool alpha, ProgressData* progress);
    template <typename Extractor>
    void Processing(PixelPlane& plane, PixelPlane& preview, unsigned int factor, bool alpha,
                    ProgressData* progress);
    using BaseReadWrite::SetCodec;

    DataStorage::ColorSpace colorSpace = DataStorage::ColorSpaceNone;
    DataStorage::ChannelType channelType = DataStorage::ChannelTypeInvalid;

    // File header.
    quint16 bfType = 0;
    quint32 bfSize = 0;
    quint16 bfReserved1 = 0;
    quint16 bfReserved2 = 0;
    quint32 bfOffBits = 0;
    // Info header.
    quint32 biSize = 0;
    qint32 biWidth = 0;
    qint32 biHeight = 0;
    quint16 biPlanes = 0;
    quint16 biBitCount = 0;
    quint32 biCompression = 0;
    quint32 biSizeImage = 0;
    quint32 biXPelsPerMeter = 0;
    quint32 biYPelsPerMeter = 0;
    quint32 biClrUsed = 0;
    quint32 biClrImportant = 0;
    quint32 bV4RedMask = 0, bV4GreenMask = 0, bV4BlueMask = 0, bV4AlphaMask = 0;
    quint32 bV4CSType = 0;
    qint32 bV4Endpoints[9] = {};
    quint32 bV4GammaRed = 0, bV4GammaGreen = 0, bV4GammaBlue = 0;
    quint32 bV5Intent = 0;
    quint32 bV5ProfileData = 0;
    quint32 bV5ProfileSize = 0;

    std::vector<Private::RGBQUAD> palette;

private:
    // The four bit-field masks of a compression-3 image: from the header's own
    // fields when it holds them, else the words after a 40-byte header.
    void BitFieldMasks(quint32 masks[4]);
    // Target pixels first to width - 1 of a stored row read at 1/step, into
    // target from its start: width - first pixels.
    template <typename Extractor>
    void ConvertRow(const quint8* source, quint8* target, int width, unsigned step, bool alpha, int pixelSize,
                    int first = 0) const;
    // The rows of a palette image: the plane first becomes palette entry 0
    // throughout, then only the spans of each row whose bytes are not 0 (as
    // far as the run-length codes may have painted) are converted; a narrow
    // plane's rows are converted whole from a band's first such row on.
    bool PaletteSpans() const;
    template <typename Extractor>
    void FillEntryZero(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format,
                       bool alpha) const;
    // Finds the spans of a stored row read at 1/step, `width` target pixels,
    // whose bytes are not 0: whether there are any.
    bool PaintedRow(const quint8* source, unsigned step, int width);
    template <typename Extractor>
    void SetPaintedSpans(DataStorage::PixelPlane& plane, int y, const quint8* source, unsigned step,
                         bool alpha, const DataStorage::PixelFormat& format, std::vector<quint8>& buffer);
    // Target pixels x0 to x1 - 1 of row y, converted from the stored row at
    // 1/step through buffer (PieceBuffer) a piece at a time.
    template <typename Extractor>
    void PutPixels(DataStorage::PixelPlane& plane, int y, const quint8* source, int x0, int x1, unsigned step,
                   bool alpha, const DataStorage::PixelFormat& format, std::vector<quint8>& buffer) const;
    // Where the converted rows of one plane go, in bands of rows or a row at a time.
    class RowBands;
    // Row y of the plane from the stored row at 1/step, into the bands or
    // else straight into the plane.
    template <typename Extractor>
    void PutRow(RowBands& bands, DataStorage::PixelPlane& plane, int y, const quint8* source, unsigned step,
                bool alpha, const DataStorage::PixelFormat& format, std::vector<quint8>& buffer);
    std::vector<std::pair<int, int>> m_spans;
    // The run-length codec's row state while one is installed.
    Codecs::RleRowState* m_runState = nullptr;
    // Whether the codec hands the stored bytes over as they stand, so that
    // many rows may be read at once.
    bool m_plainRows = false;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
