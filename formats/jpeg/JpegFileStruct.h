// The JPEG stream object over libjpeg: decodes whole JPEG files and JPEG data
// inside other files into 8-bit Gray, RGB or CMYK planes, full size or scaled
// by 1/2, 1/4 or 1/8, collects the metadata segments of the header, and
// encodes planes with their Exif, IPTC and ICC markers.
#pragma once

#include "document/core/shared_ptr.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/NodeTree.h"
#include "formats/core/FormatForwards.h"
#include "formats/stream/BaseReadWrite.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/MemoryBudget.h"

#include <QByteArrayList>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include <list>

namespace Qorva {
namespace Document {
namespace FileFormat {

class MyJpegSourceMgr;
struct my_jpeg_destination_mgr;
struct ImageInfoStruct;

// A reading object owns a decompressor and a source manager, a writing object
// a compressor and a destination manager. Every libjpeg call runs under the
// error guard: libjpeg's error exit jumps back to the calling operation, which
// throws FileFormatError with libjpeg's own message. Made for one operation
// on one thread; not copyable.
class JpegFileStruct : public BaseReadWrite
{
public:
    // The decoder's working memory beside the coefficients of a
    // progressive picture, which take two bytes for each sample of each of
    // its components: a decode may hold those of the whole frame (twice
    // what its plane of one byte a sample takes) and this much more. The
    // frame's sides were held to what a plane may take before, so that any
    // picture that opens opens progressive too; what libjpeg cannot get
    // within it is a picture too large to open.
    static constexpr long MaxDecoderMemory = 512L * 1024 * 1024;
    // How many times the scans of one file may walk the blocks of the whole
    // picture (each scan walks every block of the components it codes),
    // which bounds the decoding work of a file of many small scans. The
    // standard's progression codes each of a component's 64 coefficients in
    // at most 14 scans, a first one and a refinement for each lower bit, so
    // that no valid progression walks the picture more than 896 times, and
    // libjpeg's own tools read a thousand scans whole: every file of up to
    // a thousand scans is read whole, as far as its bytes pay for it.
    static constexpr unsigned long long MaxScanPasses = 1000;
    // A scan walks its blocks whether or not its data hold anything (an
    // arithmetic-coded scan of nothing is a few bytes for any picture, a
    // Huffman one two bytes for 32,767 blocks), and most scans of a long
    // progression of a real photograph hold next to nothing: the refinement
    // of one high coefficient. So a decode's scans that take its
    // progression a step further (see StartDecompress) may walk its blocks
    // this many times, the cost of the picture itself: libjpeg's tools take
    // scripts of at most a hundred scans, each walking the picture at most
    // once, and cameras and editors write far fewer.
    static constexpr unsigned long long FreeScanPasses = 100;
    // The walks past those, and every walk of a scan that codes again what
    // the scans before it coded, are paid by the bytes of the file, this
    // many blocks a byte (a bit a block, what a Huffman-coded DC scan spends
    // at the least), from one account for every decode the file makes: a
    // JPEG named by every tile of a page, or a preview, pays with the
    // file's bytes once.
    static constexpr unsigned long long BlocksPerByte = 8;

    // Writing object over the target device.
    explicit JpegFileStruct(QIODevice* device);
    // Reading object over a whole device, rewound to 0; flag has no effect.
    JpegFileStruct(QIODevice* device, bool flag);
    // Reading object over the JPEG that starts at offset in stream.
    JpegFileStruct(BaseReadWrite* stream, unsigned offset);
    ~JpegFileStruct() override;
    JpegFileStruct(const JpegFileStruct&) = delete;
    JpegFileStruct& operator=(const JpegFileStruct&) = delete;

    quint8 GetChar() override;
    bool Seek(quint64 position) override;
    qint64 Position() override;

    // Reading.
    int ReadHeader(bool requireImage, bool installMarkerParsers);
    // Every decode starts here, after CheckDecodedSize. A file of several
    // scans is read here up to its end or up to the scan that would take it
    // past MaxScanPasses, or past the FreeScanPasses of its progression's
    // steps and what is left of the file's account, which and every scan
    // after it are left out (scansLeftOut, dataDamaged): the rows then come
    // from the scans read. A step codes each coefficient of its band for
    // the first time, after its component's DC, or refines it by the next
    // bit; a sequential scan codes components no scan coded before.
    bool StartDecompress();
    // Draws the decodes' walks past their free passes from another file's
    // account: a JPEG held inside that file (its EXIF thumbnail, a preview),
    // read through a buffer of its own. The account outlives this object.
    void ShareAccount(BaseReadWrite::DecodeAccount& shared) { account = &shared; }
    // Throws "The picture is too large to open!" for a decode at the scale
    // set in the decompressor whose size no plane may take, and "Damaged
    // file!" for one whose Huffman-coded data could not hold it.
    // StartDecompress checks so first.
    void CheckDecodedSize();
    // The decode's scanline in bytes (output width x components) and its
    // rows at the scale set, known before the decoder starts: what JPEG data
    // inside another file is held to, the tile or strip it fills.
    struct Extent
    {
        unsigned long long scanline;
        unsigned long long rows;
    };
    Extent DecodedExtent();
    bool FinishDecompress();
    unsigned ReadScanlines(unsigned char** rows, unsigned count);
    void SetMarkerProcessor(int marker, int (*routine)(jpeg_decompress_struct*));
    void SaveMarkers(int marker, unsigned lengthLimit);
    int ConsumeInput();
    unsigned Width() const;
    unsigned Height() const;
    unsigned ScanlineSize() const;
    // Decodes at 1/scaleDenominator into a new plane, rotated by the EXIF
    // orientation; alpha (opaque) only when asked. Needs ReadHeader(true, ...).
    // With `picked`, also every pickStep-th pixel of every pickStep-th row
    // (from the first) into a new plane of their own, rotated the same way:
    // a small picture of the image taken from the rows as they pass.
    void ReadScaledImage(DataStorage::PixelPlane& plane, unsigned scaleDenominator, bool withAlpha,
                         unsigned orientation, DataStorage::ProgressData* progress,
                         DataStorage::PixelPlane* picked = nullptr, unsigned pickStep = 1);
    void ReadImage(DataStorage::PixelPlane& plane, unsigned orientation, DataStorage::ProgressData* progress,
                   DataStorage::PixelPlane* picked = nullptr, unsigned pickStep = 1);

    // Metadata of the header just read (call before any later header read).
    bool ReadMetaData(PContainerNode root);
    // The parts of the file after the picture's data that no save writes,
    // as FileFormatBase::LeftOutParts names them, each only where the file
    // holds it: the images of the MPF index but for reduced copies of the
    // picture ("GainMap" for the first where the XMP or an ISO 21496-1
    // block announces an HDR gain map, else "MpfImages"), the items of the
    // packet's container directory and an older motion photo's video by
    // their meaning ("GainMap", "MotionPhotoVideo", "MpfImages" for a depth
    // map and other images), and a phone maker's trailer at the file's end
    // ("PhoneTrailer" where it holds records other than a motion photo's
    // video, "MotionPhotoVideo" where it holds the video);
    // once the picture is read, other data after it that none of these
    // explain and that is more than padding or a line end ("TrailingData").
    // Reads the file's end: call once the picture is read.
    QByteArrayList LeftOutParts();
    void GetResolution();
    bool LoadICCProfile(SmartPtr<CMM::cProfile>& profile);
    bool LoadExifICCProfile(PContainerNode root, SmartPtr<CMM::cProfile>& profile) const;
    // Whether a picture of width x height can stand for one of
    // pictureWidth x pictureHeight as its thumbnail or preview: neither of
    // its sides longer than the picture's, either way round. A larger one
    // costs more than the picture it would spare decoding.
    static bool PreviewFits(unsigned width, unsigned height, unsigned pictureWidth, unsigned pictureHeight);
    // 8, 4, 2 or 1: the smallest reduction that keeps one side at least limit.
    static unsigned ReductionFor(unsigned width, unsigned height, unsigned limit);
    // What a decode of the header read costs at 1/scaleDenominator, known
    // before it starts, in bytes and samples: its plane's samples, the
    // coefficients of the whole frame that a file of several scans is
    // decoded through, whatever the scale, and the frame's samples, which
    // the entropy decoder walks at every scale.
    struct DecodeCost
    {
        unsigned long long output = 0;
        unsigned long long coefficients = 0;
        unsigned long long walked = 0;
        unsigned long long total() const { return output + coefficients + walked; }
    };
    // From the last header read, also once the decode it began has ended.
    DecodeCost CostAt(unsigned scaleDenominator) const;
    // Whether decoding the preview whole (its header read) costs less than
    // this picture's own decode reduced for size, every walk of each one's
    // scans counted: where it does not, the picture itself is the cheaper
    // thumbnail.
    bool PreviewCostsLess(JpegFileStruct& preview, unsigned size);
    // The blocks the scans of the header read walk together, the first
    // scan's and each later one's over the components it codes, counted
    // from the data up to its end or until past `most` (then most + 1). The
    // reading position is left as it was.
    unsigned long long WalkedBlocks(unsigned long long most);
    // The picture's size, then the EXIF thumbnail's where its aspect is the
    // picture's, PreviewFits it and it costs less than the picture reduced
    // for the thumbnail's own longest side.
    std::list<SizeT<int>> GetSizesOfImages(PContainerNode root);
    // Decodes the EXIF thumbnail when its aspect is the picture's, its
    // longest side at least size, PreviewFits it and PreviewCostsLess for
    // size; its scans draw on this file's account.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned size,
                       DataStorage::ProgressData* progress);
    bool GetImageInfo(ImageInfoStruct& info);

    // Writing.
    void SetDefaults();
    void SetQuality(int quality);
    void StartCompress(int writeAllTables);
    unsigned WriteScanlines(unsigned char** rows, unsigned count);
    void FinishCompress();
    void WriteMarker(int marker, const unsigned char* data, unsigned length);
    void WriteProfile(const unsigned char* data, unsigned length);
    // The whole stream of an 8-bit RGB plane at quality 100 and 72 dpi, with
    // optimised codes and the colour-transform marker: the previews that
    // layered files embed.
    void WritePreview(const DataStorage::PixelPlane& rgb);
    // The Exif segment of the tree, fitted into one marker segment by
    // FitExif; nothing when no value is left to write.
    void WriteExif(const PContainerNode& ifd0);
    // The payload of the Exif segment made from the tree (nothing for a tree
    // without a value the directory writer writes), and whether it fits one
    // marker segment.
    static QByteArray ExifPayload(const PContainerNode& ifd0);
    static bool ExifFits(const QByteArray& payload);
    // Takes the largest values out of the tree (the caller's own for this
    // save) until its payload fits one marker segment, and gives the payload
    // that then fits (nothing when none does) and the names of the values
    // taken out, largest first.
    static QByteArrayList FitExif(const PContainerNode& ifd0, QByteArray& payload);
    void WriteIPTC(const shared_ptr<MetaData>& metadata);
    // The image-resource blocks in as many APP13 segments as they need, each
    // headed by the Photoshop identifier.
    void WritePhotoshopSegments(const QByteArray& resources);
    // The XMP packet of "/XMP" as read when it fits one marker segment;
    // a longer one in a standard segment that names the extension segments
    // holding the properties moved out of it.
    void WriteXMP(const shared_ptr<MetaData>& metadata);
    // One comment segment for each value of "/TEXT", in its order, one byte
    // per character as they are read.
    void WriteComments(const shared_ptr<MetaData>& metadata);
    // The "Ducky" segment of the records read, as DuckyRecordsToWrite gives them.
    void WriteDucky(const shared_ptr<MetaData>& metadata);
    // Whether WriteXMP writes the whole of the metadata's packet, if it has one.
    static bool XmpFits(const shared_ptr<MetaData>& metadata);
    // Whether the metadata's packet names an extension it has not got.
    static bool XmpLacksItsExtension(const shared_ptr<MetaData>& metadata);
    // Whether WriteComments leaves a value of "/TEXT" out: one a segment
    // cannot hold, or with characters that one byte each cannot give.
    static bool CommentsLeftOut(const shared_ptr<MetaData>& metadata);

    // The marker parsers that ReadHeader(..., true) installs.
    static int ExifMarkerParserMethod(jpeg_decompress_struct* info);
    static int ICCMarkerParserMethod(jpeg_decompress_struct* info);
    static int ComMarkerParserMethod(jpeg_decompress_struct* info);
    static int App13MarkerParserMethod(jpeg_decompress_struct* info);
    static int App12MarkerParserMethod(jpeg_decompress_struct* info);

    // The source manager of a reading object, for the metadata readers.
    MyJpegSourceMgr* Source() const { return sourceManager; }

    double xResolution = 72.0;
    double yResolution = 72.0;
    int resolutionUnit = 2;
    quint16 orientation = 1;
    // Set when the decoder met damaged or missing entropy-coded data (a cut
    // file, a corrupt segment) and filled what it could not decode: the image
    // read is incomplete.
    bool dataDamaged = false;
    // Set when the decode stopped before a scan that would have taken the
    // file past MaxScanPasses or past what its bytes pay for.
    bool scansLeftOut = false;
    // The standard XMP packets besides the one kept that ReadMetaData could
    // not combine with it and left out.
    int xmpPacketsLeftOut = 0;
    // Where the picture's data ended once ReadImage has read it, from the
    // JPEG's first byte; -1 before.
    long long pictureEnd = -1;
    jpeg_decompress_struct* decompressInfo = nullptr;
    jpeg_compress_struct* compressInfo = nullptr;
    jpeg_error_mgr errorManager;
    MyJpegSourceMgr* sourceManager = nullptr;
    my_jpeg_destination_mgr* destinationManager = nullptr;
    std::jmp_buf errorJump;
    char errorMessage[JMSG_LENGTH_MAX];
    // Set by the destination callbacks before they leave through the error
    // exit, so that the guard reports the device's failure.
    bool writeFailed = false;
    // Whether the error that left last refused the picture for its size.
    bool sizeRefused = false;
    // Whether the decode gave up for its background job's stop or CPU cap
    // (MemoryBudget::Stopped): it leaves as "Canceled by user".
    bool stopped = false;

private:
    // The account this object's decodes draw on: its stream's, opened with
    // the stream's bytes, or one shared with ShareAccount.
    BaseReadWrite::DecodeAccount* account = nullptr;
    // What this object's decode holds on the calling thread's memory
    // budget, from before it starts until the next or the object's end.
    DataStorage::MemoryBudget::Grant memoryGrant;
    // The frame the last header read declared, as CostAt weighs it: the
    // decoder's own fields go with the decode's memory.
    struct Frame
    {
        unsigned long long width = 0, height = 0, blocks = 0;
        unsigned components = 0;
        bool buffered = false;
        // For WalkedBlocks: each component's id and blocks, the blocks the
        // first scan walks and where its data starts (-1 unknown).
        int count = 0;
        int ids[MAX_COMPONENTS] = {};
        unsigned long long componentBlocks[MAX_COMPONENTS] = {};
        unsigned long long firstScanBlocks = 0;
        long long scanData = -1;
    };
    Frame frame;
    void noteFrame();
    // Weighs the decode about to start at the scale set (its plane and its
    // coefficients) on the thread's budget, waiting for room where a pool's
    // budget asks it to; "Canceled by user" when the job stopped the wait.
    void WeighDecode();
    void openAccount(BaseReadWrite& file);
    void initErrorManager();
    void createDecompressor(MyJpegSourceMgr* source);
    // The scans of a file of several, read under its allowance of passes;
    // the number of the last one read whole.
    int readScans();
    [[noreturn]] void throwError() const;
    static void MyErrorExit(j_common_ptr info);
    static void MyOutputMessage(j_common_ptr info);
    static void MyEmitMessage(j_common_ptr info, int level);
};

// "Units"/"ScreenResolution" of the application's settings, 72 without an
// application or without the key.
int ScreenResolutionSetting();

// The next byte of libjpeg's input buffer, refilled through the source;
// for the marker parsers.
unsigned jpeg_getc(jpeg_decompress_struct* info);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
