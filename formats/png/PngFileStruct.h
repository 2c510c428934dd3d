// One PNG file being read or written: the chunk table of the scan, the header
// chunks, the unfiltering and filtering of scanlines, the colour chunks and
// the transfer of rows between the image data and pixel planes.
#pragma once

#include "formats/core/FlatFileStruct.h"
#include "pixels/core/ChannelTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace Codecs {
class PngZipCodec;
}

// One text chunk as read: its keyword and its text, with the language and
// translated keyword of an iTXt.
struct PngText
{
    QByteArray keyword;
    QString text;
    QByteArray language;
    QString translated;
};

// The TIFF structure of an EXIF block without the "Exif\0\0" header of a
// JPEG segment before it.
QByteArray WithoutExifHeader(const QByteArray& block);

template <typename T> struct RGBstruct
{
    T red;
    T green;
    T blue;
};

// Orders (type, entropy) pairs of the filter choice: true when the second
// pair's entropy is greater than the first's.
struct Greater
{
    template <typename Pair> bool operator()(const Pair& first, const Pair& second) const
    {
        return second.second > first.second;
    }
};

// Big-endian stream over the file's device (not owned). Serves one read or
// one write and is then destroyed; the row buffers are reused between rows
// and only grow. One thread at a time.
class PngFileStruct : public FlatFileStruct
{
public:
    explicit PngFileStruct(QIODevice* device);
    ~PngFileStruct() override;

    // Chunk stream.
    void ReadHeader();
    // Whether ReadHeader checks only the CRC of a palette chunk in a file
    // without indices, whatever its length, as a whole read by the toolkit's
    // decoder does: for the strokes map, which the toolkit is the judge of.
    // The window's reader keeps its own rule (a chunk past 768 bytes is an
    // invalid palette, the CRC read after the last whole entry).
    bool paletteChunkOfGreyOrColourOnlyChecked = false;
    // The chunk table and IHDR alone, without the checks ReadHeader makes of
    // the chunks a full read needs.
    void ReadChunkTable();
    // What a read may make of the declared size: open it, refuse the picture
    // as too large to open (an area past what a plane takes, a row past what
    // the codec reads at once), or refuse the file as damaged (a side the
    // format cannot have, or compressed image data too short for the rows:
    // a header of a few bytes may claim gigabytes). Gives the IDAT
    // positions in file order. Needs the chunk table and the IHDR.
    enum class DeclaredSize
    {
        Opens,
        TooLarge,
        Damaged
    };
    DeclaredSize WeighDeclaredSize(std::vector<unsigned long long>& offsets);
    void ReadIHDR();
    void ReadPLTE();
    bool ReadpHYs();
    bool ReadtRNS();
    bool ReadbKGD();
    bool ReadtIME();
    bool IsGrayPalette() const;
    // The data of the chunk recorded at the position; false when it runs
    // past the end of the file or its CRC is wrong.
    bool ReadChunkAt(unsigned long long position, QByteArray& data);
    // The TIFF structure of the first eXIf chunk; empty when there is none
    // or it is damaged.
    QByteArray ReadeXIf();
    // The EXIF block of the file: the eXIf chunk's, else that of a raw
    // profile text; empty without one.
    QByteArray ExifBlock();
    // Fills `texts`, `xmpPacket`, the raw profiles and `textsLeftOut` from
    // the text chunks, once; damaged ones are passed over.
    void ReadTexts();
    bool ReadScanLine(quint8* row, unsigned int bytes);
    bool ReadScanLine(quint16* row, unsigned int samples);
    // Up to `most` scanlines of n bytes (samples of 16-bit rows), each
    // `stride` bytes (samples) after the one before, from rows + stride on;
    // rows holds the row before the first, which each row's filter reads, as
    // each row does for the next. A stride of 0 reads every row into rows,
    // over the one before. The count read whole: fewer where the data end.
    // The bytes between two rows of one byte are scratch: they may be written.
    unsigned ReadScanLines(quint8* rows, size_t stride, unsigned int n, unsigned int most);
    unsigned ReadScanLines(quint16* rows, size_t stride, unsigned int samples, unsigned int most);

    void WriteHeader();
    void WritetIME();
    void WritetEXt();
    void WritepHYs(unsigned int x, unsigned int y);
    void WriteEnd();
    // A tEXt where Latin-1 holds the text and no language is given, else an
    // iTXt.
    void WriteText(const QByteArray& keyword, const QString& text, const QByteArray& language = QByteArray(),
                   const QString& translated = QString());
    void WriteeXIf(const QByteArray& tiff);
    void WriteXmp(const QByteArray& packet);
    qint64 WriteScanline(const quint8* row, size_t bytes);
    qint64 WriteScanline(const quint16* row, size_t samples);

    // Colour chunks and whole images.
    void ReadProfile(ProfilePtr& profile);
    void WriteProfile(const ProfilePtr& profile);
    static bool InflateProfile(std::vector<quint8>& out, const quint8* data, size_t size, bool raw);
    void ReadScaledImage(PixelPlane& plane, unsigned int factor, ProgressData* progress);
    void ReadImage(PixelPlane& plane, ProgressData* progress);
    void ReadImage(PixelPlane& plane, PixelPlane& reduced, unsigned int target, ProgressData* progress);

    // The image data of a picture of one sample a pixel (grey or palette),
    // row by row as one byte a pixel, without a plane of its size: the
    // palette index or grey level as the file stores it (bit depths up to 8).
    // For every row of every pass, in file order (a file without interlace
    // is one pass of step 1): row(y, firstColumn, columnStep, samples,
    // count), the pixels of image row y at columns firstColumn + i *
    // columnStep. Throws what reading the picture throws, "Damaged file!"
    // where the image data ends before its last row. As a full read of the
    // picture, takes as image data the IDAT chunks that follow the first one
    // by one, and checks the file on after the last row (see ReadEnd).
    using SampleRow = std::function<void(quint32 y, quint32 firstColumn, quint32 columnStep,
                                         const quint8* samples, quint32 count)>;
    void ReadSampleRows(const SampleRow& row);

    // Pixel transfer.
    template <typename Converter>
    void Processing(PixelPlane& plane, unsigned int factor, bool alpha, ProgressData* progress);
    template <typename Converter>
    void Processing(PixelPlane& plane, PixelPlane& reduced, unsigned int factor, bool alpha,
                    ProgressData* progress);
    template <typename Converter>
    void WriteImage(const PixelPlane& plane, bool alpha, int level, ProgressData* progress);

    // The keyword written for an ICC profile's description: printable
    // Latin-1, no leading, trailing or double spaces, at most 79 bytes, "P"
    // when nothing is left.
    static QByteArray ProfileKeyword(const QString& description);

    quint32 width = 0;
    quint32 height = 0;
    quint8 bitDepth = 0;
    quint8 colorType = 0;
    quint8 compressionMethod = 0;
    quint8 filterMethod = 0;
    quint8 interlaceMethod = 0;
    quint8 samplesPerPixel = 0;
    double xResolution = 72.0;
    double yResolution = 72.0;
    quint8 resolutionUnit = 2;
    quint8 backgroundIndex = 0;
    quint16 backgroundGray = 0;
    quint16 transparentGray = 0;
    quint16 backgroundRed = 0, backgroundGreen = 0, backgroundBlue = 0;
    quint16 transparentRed = 0, transparentGreen = 0, transparentBlue = 0;
    std::vector<quint8> paletteAlpha;
    DataStorage::ColorSpace colorSpace = DataStorage::ColorSpaceNone;
    DataStorage::ChannelType channelType = DataStorage::ChannelTypeInvalid;
    // The position of each chunk's length field by type, from the chunk
    // table; of the IDAT chunks only the first.
    std::multimap<quint32, unsigned long long> chunks;
    // The IDAT chunks in file order: where each one's length field is and the
    // length it declares, as the chunk table read them. The image data's
    // checks and reads take them from here rather than from the file again:
    // a file of a million empty chunks would cost as many seeks a walk.
    struct ChunkPlace
    {
        unsigned long long position;
        quint32 length;
    };
    std::vector<ChunkPlace> imageChunks;
    std::vector<RGBstruct<quint8>> palette;
    // Reading: a piece of the filtered bytes of a row, at most kRawPiece.
    // Writing: the filtered row.
    std::vector<quint8> rawRow;
    // The row before, for writing.
    std::vector<quint8> priorRow;
    std::vector<quint8> filteredRows[5];
    QDateTime modificationTime;
    // Whether a pHYs chunk gave the resolution.
    bool resolutionRead = false;
    // The text chunks but the XMP packet, in file order, and the packet.
    std::vector<PngText> texts;
    QByteArray xmpPacket;
    // The blocks of the raw profile texts ("Raw profile type exif", "iptc",
    // "xmp", "8bim", "APP1"): EXIF, IPTC datasets and image resources; an XMP
    // one stands in `xmpPacket` where no XMP chunk does.
    QByteArray rawExif;
    QByteArray rawIptc;
    QByteArray rawPhotoshop;
    // The keywords of the texts left out for the file's text budget, and
    // whether the XMP packet was one of them.
    QStringList textsLeftOut;
    bool xmpLeftOut = false;
    bool textsRead = false;
    bool isCgBI = false;
    // Set by the last image read when its data ended before the last row;
    // the rows after it are left empty.
    bool imageDataEnded = false;
    // Set by ReadProfile when the cHRM chunk is not a colour space: the
    // image is read as sRGB, as other readers, which drop such a chunk, read it.
    bool chromaticitiesIgnored = false;
    // The calls into the image data's codec since the file was opened: the
    // bytes of short rows come many rows a call, so that a picture of one
    // column makes about as many as its square.
    std::uint64_t codecCalls = 0;

private:
    // The filtered bytes of a row inflated at once; an even number, so that
    // a piece holds whole 16-bit samples.
    static constexpr unsigned kRawPiece = 1u << 20;
    // The length of the row being unfiltered.
    unsigned rowLength = 0;
    // The bytes asked of the codec at a time for short rows.
    static constexpr unsigned kInflatedPiece = 1u << 14;
    // The longest row unfiltered by a short loop where its bytes came.
    static constexpr unsigned kShortRow = 64;
    // The codec StartInflate set, while it is the stream's codec, and the
    // bytes it handed over that no row took yet, [inflatedAt, inflatedEnd).
    Codecs::PngZipCodec* inflating = nullptr;
    std::vector<quint8> inflated;
    size_t inflatedAt = 0;
    size_t inflatedEnd = 0;

    // Seeks to the first chunk of the type; false when the table has none.
    bool SeekChunk(quint32 type);
    // Passes over a chunk's data and CRC, length + 4 bytes, in the chunk
    // table's walk: a short one is read through the device's buffer, as a
    // seek costs a call to the system each. False at the end of the file.
    bool PassChunk(quint32 length);
    // Bytes [start, start + n) of the row, unfiltered in place from the
    // filtered bytes x; carry keeps the last bytes of the row before that
    // the Paeth filter needs from one piece to the next.
    void Unfilter(int type, const quint8* x, quint8* row, unsigned int start, unsigned int n,
                  unsigned int bpp, quint8* carry);
    // One scanline of n bytes inflated into row, which holds the row before.
    bool ReadFiltered(quint8* row, unsigned int n, unsigned int bpp, bool wordSwap);
    // The image data's codec for the rows of an image read next, through
    // the chunk proxy.
    void StartInflate(BaseReadWrite* proxy);
    // The next n bytes of the image data into out: from those the codec
    // handed over ahead, which it is asked for many short rows at a time,
    // or (a long row) straight from it. Fewer where the data end.
    unsigned ReadInflated(quint8* out, unsigned int n);
    // ReadScanLines of rows of n bytes, their filters over bpp bytes, 16-bit
    // samples swapped to host order when wordSwap.
    unsigned ReadRows(quint8* rows, size_t stride, unsigned int n, unsigned int bpp, bool wordSwap,
                      unsigned int most);
    qint64 FilterAndWrite(const quint8* row, size_t n, size_t bpp);
    // How many of the IDAT chunks at the offsets (ascending) follow one
    // another from the first, with no other chunk between.
    size_t ImageDataRun(const std::vector<unsigned long long>& offsets);
    // Walks the chunks from the first IDAT, at start, to IEND, the first
    // `verified` of them being IDAT chunks whose CRC was checked, and throws
    // where a full read refuses the file after its rows: indices whose
    // palette does not come before the image data, a chunk cut short by the
    // end of the file or IEND missing, a length past 2^31 - 1, a type of
    // other bytes than letters, a wrong CRC of a critical chunk (an
    // ancillary one is passed over), IHDR again, a PLTE where one came before
    // the image data, a critical chunk the standard does not define. Bytes
    // after IEND are not read.
    void ReadEnd(unsigned long long start, size_t verified);
    void WriteChunk(quint32 type, const QByteArray& data);
    void StartImageData(std::vector<unsigned long long>& offsets);
};

// The chunk type words.
enum : quint32
{
    ChunkIHDR = 0x49484452,
    ChunkPLTE = 0x504C5445,
    ChunkIDAT = 0x49444154,
    ChunkIEND = 0x49454E44,
    ChunkCgBI = 0x43674249,
    ChunkpHYs = 0x70485973,
    ChunktRNS = 0x74524E53,
    ChunkbKGD = 0x624B4744,
    ChunktIME = 0x74494D45,
    ChunktEXt = 0x74455874,
    ChunkiCCP = 0x69434350,
    ChunksRGB = 0x73524742,
    ChunkcHRM = 0x6348524D,
    ChunkgAMA = 0x67414D41,
    ChunkzTXt = 0x7A545874,
    ChunkiTXt = 0x69545874,
    ChunkeXIf = 0x65584966,
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
