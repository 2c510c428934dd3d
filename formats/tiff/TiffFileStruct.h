// One open TIFF file over the TIFF library on a QIODevice: the directory
// queries, row reading, profile access and image reading that every TIFF
// reader and writer shares, and the sample-layout loader and writer
// templates. The tag engine underneath reads the same device in the file's
// byte order.
#pragma once

#include "formats/core/DeclaredSize.h"
#include "formats/core/FormatForwards.h"
#include "formats/tags/TagsFileStruct.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

typedef struct tiff TIFF;

namespace Qorva {
namespace Document {
namespace FileFormat {

struct TIFFLayerStruct;
class FileSaveOptionsBase;
class TiffSharedChunks;
class OptionsSettings;

// How the writer lays out image data.
enum ImageDivision : int
{
    ImageDivisionWhole = 0,  // the whole image as one strip
    ImageDivisionStrips = 1, // strips of a given number of rows
    ImageDivisionTiles = 2,  // tiles of a given size
};

// Owns the library handle (closed by the destructor, which in write mode
// writes the pending directory) and the strip buffer of subsampled reading;
// the device belongs to the caller and stays open. Message handlers belong to
// the handle, so objects on different threads never see each other's
// messages. Used by the thread that created it only.
class TiffFileStruct : public TagsFileStruct
{
public:
    using PixelPlane = DataStorage::PixelPlane;
    using ProgressData = DataStorage::ProgressData;

    // Reading from offset 0 whatever the device's position; when the first
    // directory cannot be read, the header alone is opened and a library
    // error of that attempt becomes a FileFormatError with its message. A
    // first directory of more than MaxDirectoryEntries entries is refused
    // before the library reads it: "Too many tags in a TIFF directory!".
    explicit TiffFileStruct(QIODevice* device);
    // Writing in the byte order 0x4D4D (big-endian) or any other (little).
    TiffFileStruct(QIODevice* device, quint16 byteOrder);
    ~TiffFileStruct() override;
    TiffFileStruct(const TiffFileStruct&) = delete;
    TiffFileStruct& operator=(const TiffFileStruct&) = delete;

    // Shares the device position with the library's own reads.
    bool Seek(quint64 position) override;

    TIFF* Handle() const { return m_tiff; }
    // Makes the directory at offset the current one, as TIFFSetSubDirectory
    // does; false also, without asking the library, for a directory of more
    // than MaxDirectoryEntries entries.
    bool SetDirectory(quint64 offset);

    // The photometric interpretation, guessed from the sample counts when
    // the tag is absent.
    quint16 GetPhotometric();
    // The colour space the loaders fill; none (0) for what is not modelled.
    // A JPEG-compressed YCbCr page is switched to RGB delivery here.
    DataStorage::ColorSpace GetColorSpace();
    static DataStorage::ChannelType GetChannelType(quint16 bitsPerSample);
    // The application settings that reading and saving take the screen
    // resolution from (group "Units", key "ScreenResolution").
    static OptionsSettings ResolutionSettings();
    // The size as displayed: orientations 5 to 8 exchange the sides.
    quint32 Width() const;
    quint32 Height() const;
    // The file's resolution when it states an absolute unit, else the
    // screen resolution setting per inch.
    void GetResolution();
    double XResolution() const { return m_xResolution; }
    double YResolution() const { return m_yResolution; }
    quint16 ResolutionUnit() const { return m_resolutionUnit; }

    // One contiguous row and one row of one sample plane, cut out of their
    // strip, which is decoded once (YCbCr-subsampled rows and JBIG strips
    // always; others while a strip fits StripBufferLimit, else row by row).
    // Both throw "Read error!" when the library cannot decode the row.
    void ReadScanline(void* buffer, quint32 row);
    void ReadScanline(void* buffer, quint32 row, quint16 sample);
    // The same rows without the copy: where ReadScanline would cut the row
    // out of its decoded strip, the row inside the strip buffer, followed by
    // at least StripRowSpare readable bytes and valid until the next read;
    // null where rows are read one by one. Throws as ReadScanline does.
    const quint8* StripRow(quint32 row);
    const quint8* StripRow(quint32 row, quint16 sample);
    static constexpr size_t StripRowSpare = 16;
    // Strip `strip` decoded whole into `buffer` of `size` bytes, outside the
    // strip buffer of the rows above; returns the decoded length and throws
    // "Read error!" likewise. The library serves one call at a time: callers
    // on several threads take turns.
    quint64 ReadStrip(quint32 strip, void* buffer, quint64 size);
    // One tile of one sample plane; throws "Read error!" likewise.
    void ReadTile(void* buffer, quint32 x, quint32 y, quint16 sample);
    // The first `bytes` of the same tile decoded, its top rows where `bytes`
    // holds whole rows: the decoders stop there, so a tile reaching far past
    // a small page costs only the rows the page covers.
    void ReadTile(void* buffer, quint32 x, quint32 y, quint16 sample, quint64 bytes);
    // The first `rows` rows of the same tile decoded one at a time, the
    // first `keep` bytes of row r put at into + r * stride: a tile far wider
    // than its page costs the page's columns, not a buffer of its whole
    // width for every row. False, with nothing read, where the tile cannot
    // be read so (then it is read whole); throws "Read error!" where a row
    // does not decode.
    bool ReadTileColumns(quint32 x, quint32 y, quint16 sample, quint32 rows, quint64 keep, quint8* into,
                         quint64 stride);

    // How many strips or tiles the current directory lists in the file (the
    // library numbers more where a page needs more, or where it reads one
    // plain strip as many).
    quint64 ListedChunks();
    // Whether strip or tile `chunk` of the current directory is one that a
    // sparse file leaves out, listed with offset 0 and byte count 0: every
    // read above gives it as zeros.
    bool ChunkLeftOut(quint32 chunk);
    // Which chunks of the current directory name the same stored bytes, and
    // the reads of those bytes kept for them: every read above of such a
    // chunk after the first gives what the first gave. Asked on the loading
    // thread before the bands of a page start; its own calls are safe from
    // any band.
    TiffSharedChunks& SharedChunks();

    bool LoadICCProfile(SmartPtr<CMM::cProfile>& profile);
    int WriteProfile(const quint8* data, quint32 length);

    // The current directory's image with a preview reduced by 1, 2, 4 or 8
    // so that one side reaches minSide, both turned upright.
    void ReadImage(PixelPlane& full, PixelPlane& preview, unsigned minSide, ProgressData* progress);
    // The image at 1/step (every step-th pixel), turned upright by the
    // Orientation tag, or by the default orientation when the tag is absent.
    void ReadScaledImage(PixelPlane& plane, unsigned step, unsigned defaultOrientation,
                         ProgressData* progress);
    void ReadImage(PixelPlane& plane, ProgressData* progress);

    // Writes the plane as the image data of the directory being built, with
    // the writer of its sample type (and Lab for CIELab planes); every other
    // field of the directory is the caller's. "Unsupported bit depth!" for
    // planes without a writer.
    void WriteImageData(const PixelPlane& plane, bool alpha, ImageDivision division, quint16 planar,
                        unsigned rowsPerStrip, const SizeT<int>& tileSize, ProgressData* progress);

    // Saving. Each writer works on the directory being built; the common
    // tags, IPTC and the profile therefore land in the first directory only.
    using OptionsPtr = SmartPtr<FileSaveOptionsBase>;
    using MetaDataPtr = shared_ptr<MetaData>;
    // The resolution written into every directory of the file.
    void SetResolution(double x, double y, quint16 unit);
    // Names, dates, author and copyright of IFD0, DateTime and Software.
    void WriteCommonTags(const MetaDataPtr& metadata);
    // Whether a save writes the "/TMP/IFD0" value of this name, or one of
    // its own in its place.
    static bool KeepsFirstDirectoryTag(const QByteArray& name);
    // The metadata's IPTC records as tag 33723, when there are any.
    void WriteIPTC(const MetaDataPtr& metadata);
    // The source's other Photoshop resources (copyright flag, URL) as tag
    // 34377, when there are any, and the digest of the IPTC records that
    // WriteIPTC wrote.
    void WritePhotoshopResources(const MetaDataPtr& metadata);
    // The "/XMP" packet as read, as tag 700, with what it repeats of the
    // save (the orientation, the size of the picture written, its samples
    // of bits each, its colour space, the profile the file holds (null:
    // none), the compression WriteImage stores its samples with and the time
    // of WriteCommonTags) set to the save's.
    void WriteXMP(const MetaDataPtr& metadata, int width, int height, int samples, int bits,
                  DataStorage::ColorSpace space, const SmartPtr<CMM::cProfile>& profile, int compression);
    // The section (the "/EXIF" or "/GPS" one) as a directory of its own at
    // the device's position after `reserve` zero bytes; the bytes written
    // after them, 0 when the section writes no entry.
    int WriteSubDirectory(const MetaDataSection::Ptr& section, int reserve, bool gps = false);
    // The private layer directory of the options' records, appended at the
    // device's position, and tag 51071 of the current directory aimed at it;
    // the block's size.
    int WriteQorvaInfo(const OptionsPtr& options);
    // The flat image, the layer pages, and the thumbnail directory.
    void WriteImage(const OptionsPtr& options, const PixelPlane& plane, ProgressData* progress);
    void WriteLayerData(const OptionsPtr& options, ProgressData* progress);
    void WriteThumbnail(const OptionsPtr& options, const PixelPlane& plane);
    // Writes what is pending and closes the library handle; "Write error!"
    // when the library could not write it all. The entries the library
    // cannot write as TIFF has them are then put right in the file.
    void Close();

    // The loader template, one-plane form: the page at 1/step into plane.
    template <typename T, class Layout, DataStorage::ChannelType Type>
    void Processing(DataStorage::ColorSpace space, PixelPlane& plane, unsigned step, ProgressData* progress);
    // Two-plane form: the full page and a preview in one pass.
    template <typename T, class Layout, DataStorage::ChannelType Type>
    void Processing(DataStorage::ColorSpace space, PixelPlane& full, PixelPlane& preview, unsigned minSide,
                    ProgressData* progress);
    // The writer template.
    template <typename T, class Layout>
    void SaveProcessing(const PixelPlane& plane, bool alpha, ImageDivision division, quint16 planar,
                        unsigned rowsPerStrip, const SizeT<int>& tileSize, ProgressData* progress);

    // The layer records of the file: one per full-resolution page in page
    // order, group records of the private directory before the records they
    // hold. Appends to records; blob errors pass through, leaving what was
    // appended so far.
    void GetLayerInfo(std::vector<TIFFLayerStruct>& records, PContainerNode root);
    // The offset of the directory at `path` of the tag tree, which the
    // image list names `listed` (the JPEG data of an old-style JPEG page);
    // `listed` where the tree holds no such directory.
    static quint64 PageDirectory(PContainerNode root, const QByteArray& path, quint64 listed);

    // Adds "/STD" (resolution, displayed size of the current directory),
    // "/TMP/FileHints" "FileFormat" and, from the first directory's tag 700,
    // "/XMP" "XMP" to the tree; GetResolution comes first.
    void AddStdContainer(PContainerNode root);
    // The best embedded picture whose kind shares a bit with kindMask, read
    // upright into plane: the last listed one whose longer side reaches
    // minSize, else the first listed. False when none could be read; raises
    // nothing.
    bool LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned kindMask, unsigned minSize,
                       ProgressData* progress);
    // Where LoadThumbnail takes its picture from, settled before anything is
    // decoded, so that a loader that decodes that page anyway can make the
    // thumbnail from it.
    struct ThumbnailChoice
    {
        QByteArray path;          // the picture's container in the tree
        quint64 directory = 0;    // the picture's directory; 0 for JPEG data
        unsigned orientation = 1; // the turn upright the picture is read with
    };
    // Whether the planes read carry an Alpha channel where the page stores
    // none, filled opaque: the document's layers expect one, while a
    // thumbnail would only hold a quarter more than its page does.
    bool FillsMissingAlpha() const { return m_fillsMissingAlpha; }
    void SetFillsMissingAlpha(bool fills) { m_fillsMissingAlpha = fills; }
    // The two halves of LoadThumbnail; neither raises anything.
    bool ChooseThumbnail(PContainerNode root, unsigned kindMask, unsigned minSize, ThumbnailChoice& choice);
    bool ReadThumbnail(PContainerNode root, const ThumbnailChoice& choice, PixelPlane& plane,
                       ProgressData* progress);

    // What the pages of one file may cost between them, in samples: every
    // page, mask, preview and layer read through one file structure spends
    // from the same budget. It is what a CMYK page with alpha at the largest
    // size a plane takes costs, so that any one valid page of the format
    // opens whatever its coding, and a file of many pages or many samples a
    // pixel costs no more than that page.
    static constexpr quint64 MaxFileSamples = 5 * MaxSamplesPerChannel;
    // What reading a page of this size and layout costs: every sample of
    // its pixels that the library decodes (separate planes are read only as
    // far as the plane's channels go), or the plane's channels (alpha
    // included) where those are more.
    static quint64 PageSamples(quint64 width, quint64 height, unsigned samples, bool separate,
                               unsigned channels);
    // What reading the current directory's page costs.
    quint64 CurrentPageSamples();
    // Whether the budget has `samples` left.
    bool BudgetHolds(quint64 samples) const { return samples <= m_samplesLeft; }
    // Takes `samples` from the budget; false, taking nothing, where fewer are left.
    bool Spend(quint64 samples);

    // The last message the library reported on this handle.
    const QString& LastLibraryMessage() const { return m_libraryMessage; }

    // The largest single allocation the library may make for one file.
    static constexpr qint64 MaxLibraryAllocation = qint64(1) << 30;
    // The most entries a directory may declare. Cameras write a few dozen
    // (raw converters' DNGs about a hundred); the library's time for a
    // directory grows with the square of its unknown tags, to a fifth of a
    // second at its own limit of 4,096, and an open reads a directory
    // several times.
    static constexpr quint64 MaxDirectoryEntries = 1000;
    // The largest strip decoded whole for reading rows out of it.
    static constexpr qint64 StripBufferLimit = qint64(16) << 20;

private:
    // The directory fields every image or page shares: size, sample layout,
    // compression, orientation, resolution, photometric and sample format;
    // "Unsupported color space!" for a plane of any space but Gray, RGB,
    // CMYK and Lab.
    // SamplesPerPixel and ExtraSamples follow the alpha decision.
    void SetImageTags(const FileSaveOptionsBase& options, const PixelPlane& plane, bool alpha);
    void WritePixels(const FileSaveOptionsBase& options, const PixelPlane& plane, bool alpha,
                     ProgressData* progress);
    // Flush, checkpoint; the EXIF block and the private directory after the
    // first directory's image data, each at a word boundary; then the final
    // directory write. Every library failure is "Write error!".
    void FinishDirectory(const OptionsPtr& options, bool first, bool privateDirectory);
    void AlignDevice();
    // ExtraSamples of the directory being built: one unassociated alpha.
    void SetExtraSample();
    void RestoreExtraSample();
    // PageNumber of the directory being built. A byte-swapped checkpoint
    // turns the library's own pair in place, so it is set again after it.
    void SetPageNumber(quint16 index, quint16 count);
    // The library holds rationals as floats and stores IPTC-NAA as bytes:
    // after it has closed the file, the rationals of m_exactRationals are
    // given the fractions of their values (28.35 is no 28.35000038) in every
    // directory of the chain, and IPTC-NAA of the first becomes the LONGs
    // TIFF gives it, the same bytes. A file that cannot be read back is
    // left as the library wrote it.
    void WriteExactEntries();
    static int HandleMessage(TIFF* tiff, void* self, const char* module, const char* format, va_list args);
    void Open(const char* mode);
    // Throws the library's message when the handle runs in header-only mode
    // and the library has reported an error since the last check; otherwise
    // the given message.
    [[noreturn]] void ThrowReadError();
    bool StripFitsBuffer() const;
    void ReadRowFromStrip(void* buffer, quint32 row, quint16 sample);
    bool RowsComeFromStrips() const;
    const quint8* DecodedRow(quint32 row, quint16 sample);
    // Some of the library's decoders read the picture's size from the
    // stream itself and allocate from it before they decode anything: what
    // such a stream of strip or tile `chunk` of the current directory
    // declares is held to what the page expects of that chunk before the
    // library sees it. "Read error!" where it declares more. Each chunk is
    // looked at once.
    void CheckDeclaredSize(quint32 chunk);
    // The columns and rows the page expects of strip or tile `chunk`.
    std::pair<quint32, quint32> ChunkSides(quint32 chunk) const;
    // RowsComeFromStrips (contiguous) or StripFitsBuffer (separate) of the
    // current directory, asked of the library once per directory: row by
    // row, the tag lookups cost a one-column page more than its pixels.
    bool RowsWhole(bool separate);

    TIFF* m_tiff = nullptr;
    quint32 m_bufferedStrip = 0;
    quint64 m_bufferedDirectory = 0;
    std::vector<quint8> m_stripBuffer;
    qint64 m_stripDecoded = 0;
    // The directory and chunk CheckDeclaredSize passed last.
    std::optional<std::pair<quint64, quint32>> m_checkedChunk;
    // The buffered strip's rows: their length and how many a strip holds.
    quint64 m_bufferedLineSize = 0;
    quint32 m_bufferedRowsPerStrip = 0;
    // Which directory RowsWhole answered for, and its answers.
    quint64 m_wholeDirectory = ~quint64(0);
    bool m_wholeContiguous = false;
    bool m_wholeSeparate = false;
    // Which directory ListedChunks counted, and its count.
    quint64 m_listedDirectory = ~quint64(0);
    quint64 m_listedChunks = 0;
    // Which chunk ChunkLeftOut answered for last, and its answer.
    quint64 m_leftOutDirectory = ~quint64(0);
    quint32 m_leftOutChunk = 0;
    bool m_leftOut = false;
    // Which directory m_shared was prepared for.
    quint64 m_sharedDirectory = ~quint64(0);
    std::unique_ptr<TiffSharedChunks> m_shared;
    bool m_fillsMissingAlpha = true;
    // The DateTime that WriteCommonTags wrote.
    QDateTime m_savedAt;
    // The IPTC digest resource of the records WriteIPTC wrote; empty without.
    QByteArray m_iptcDigest;
    double m_xResolution = 72.0;
    double m_yResolution = 72.0;
    quint16 m_resolutionUnit = 2;
    QString m_libraryMessage;
    bool m_libraryErrorPending = false;
    bool m_messagesThrow = false;
    bool m_extraSample = false;
    // What is left of the budget of MaxFileSamples.
    quint64 m_samplesLeft = MaxFileSamples;
    // The PageNumber of the directory being built, while it has one.
    std::optional<std::pair<quint16, quint16>> m_pageNumber;
    // Tag and values of the rationals WriteExactEntries puts right.
    std::map<quint16, std::vector<double>> m_exactRationals;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
