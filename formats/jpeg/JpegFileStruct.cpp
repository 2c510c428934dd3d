// The reading and writing core of the JPEG stream object: constructors, the
// libjpeg error guard, the marker parsers and the scaled decode.
#include "formats/jpeg/JpegFileStruct.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/planes/TileRowWriter.h"
#include "formats/core/DeclaredSize.h"
#include "formats/core/ProgressHelper.h"
#include "formats/jpeg/DuckySegment.h"
#include "formats/jpeg/JpegSourceMgr.h"
#include "formats/raw/CameraSensor.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QTextCodec>
#include <QtDebug>

#include <jerror.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// Sets the jump point right before a libjpeg call; an error exit comes back
// here and leaves as FileFormatError. Nothing with a destructor may be made
// between the jump point and the libjpeg call.
#define JPEG_GUARDED(call)                                                                                   \
    do {                                                                                                     \
        if (setjmp(errorJump)) throwError();                                                                 \
        call;                                                                                                \
    } while (0)

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

const char kXmpIdentifier[] = "http://ns.adobe.com/xap/1.0/";
constexpr unsigned kXmpIdentifierLength = 28;
// The extension segments of a packet too long for one: 35 bytes with the
// terminating zero, then the packet's GUID, the whole extension's length and
// where this part stands in it.
const char kXmpExtensionIdentifier[] = "http://ns.adobe.com/xmp/extension/";
constexpr unsigned kXmpExtensionIdentifierLength = 35;
constexpr long kXmpExtensionHeaderLength = 32 + 4 + 4;

MyJpegSourceMgr* sourceOf(jpeg_decompress_struct* info)
{
    return static_cast<MyJpegSourceMgr*>(info->src);
}

void skipBytes(jpeg_decompress_struct* info, long count)
{
    if (count > 0) info->src->skip_input_data(info, count);
}

// Appends count bytes of the input to target, a buffer at a time.
void appendBytes(jpeg_decompress_struct* info, QByteArray& target, long count)
{
    while (count > 0) {
        if (info->src->bytes_in_buffer == 0 && !info->src->fill_input_buffer(info))
            ERREXIT(info, JERR_CANT_SUSPEND);
        const long take = std::min<long>(count, static_cast<long>(info->src->bytes_in_buffer));
        target.append(reinterpret_cast<const char*>(info->src->next_input_byte), static_cast<int>(take));
        info->src->next_input_byte += take;
        info->src->bytes_in_buffer -= static_cast<std::size_t>(take);
        count -= take;
    }
}

void appendBytes(jpeg_decompress_struct* info, std::vector<unsigned char>& target, long count)
{
    while (count > 0) {
        if (info->src->bytes_in_buffer == 0 && !info->src->fill_input_buffer(info))
            ERREXIT(info, JERR_CANT_SUSPEND);
        const long take = std::min<long>(count, static_cast<long>(info->src->bytes_in_buffer));
        target.insert(target.end(), info->src->next_input_byte, info->src->next_input_byte + take);
        info->src->next_input_byte += take;
        info->src->bytes_in_buffer -= static_cast<std::size_t>(take);
        count -= take;
    }
}

// The segment length; what follows the two length bytes, never below zero.
long segmentRest(jpeg_decompress_struct* info)
{
    const unsigned high = jpeg_getc(info);
    const unsigned length = (high << 8) | jpeg_getc(info);
    return length > 2 ? static_cast<long>(length) - 2 : 0;
}

// The parsers' bodies run inside this wrapper so that no C++ exception
// reaches libjpeg: an exception becomes libjpeg's out-of-memory error, raised
// after the handler has finished.
template <class Body> int runParser(jpeg_decompress_struct* info, Body body)
{
    bool failed = false;
    try {
        body();
    } catch (...) {
        failed = true;
    }
    if (failed) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    return TRUE;
}

// The components that the scans read so far have coded, gathered by
// libjpeg's progress hook, which it calls before each step of input: a file
// may code its components in scans of their own.
struct ScanWatch
{
    jpeg_progress_mgr manager;
    unsigned components;
    // The bit each coefficient of each component was last coded down to (a
    // scan's Al), -1 before its first scan: what the scans read so far have
    // taken the progression to.
    signed char coded[MAX_COMPONENTS][DCTSIZE2];
};

// Notes the components of the scan whose header was read last.
void noteScan(jpeg_decompress_struct* d)
{
    auto* watch = reinterpret_cast<ScanWatch*>(d->progress);
    if (!watch) return;
    for (int i = 0; i < d->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i)
        if (d->cur_comp_info[i]) watch->components |= 1u << d->cur_comp_info[i]->component_index;
}

// Also the poll of a background job's stop and CPU cap: libjpeg calls it
// before each step of input and each call for rows, so that a decode of a
// long progression or of a huge picture gives up within a row.
void watchScans(j_common_ptr info)
{
    if (MemoryBudget::Stopped()) {
        static_cast<JpegFileStruct*>(info->client_data)->stopped = true;
        ERREXIT(info, JERR_NOT_COMPILED);
    }
    if (info->is_decompressor) noteScan(reinterpret_cast<jpeg_decompress_struct*>(info));
}

// Whether the scan whose header was read last takes the progression a step
// further, noting what it codes: each coefficient it codes is coded for the
// first time (after the component's DC, for an AC band) or refined by the
// next bit, as every scan an encoder's script holds does. A sequential scan
// codes its components' coefficients whole, once. A scan that codes again
// what the scans before it coded is no step.
bool stepsProgression(jpeg_decompress_struct* d)
{
    auto* watch = reinterpret_cast<ScanWatch*>(d->progress);
    if (!watch) return false;
    const bool progressive = d->progressive_mode != FALSE;
    const int first = progressive ? std::max(d->Ss, 0) : 0;
    const int last = progressive ? std::min(d->Se, DCTSIZE2 - 1) : DCTSIZE2 - 1;
    const int ah = progressive ? d->Ah : 0;
    const signed char al = static_cast<signed char>(progressive ? d->Al : 0);
    bool step = first <= last;
    for (int i = 0; i < d->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i) {
        if (!d->cur_comp_info[i]) continue;
        const int index = d->cur_comp_info[i]->component_index;
        if (index < 0 || index >= MAX_COMPONENTS) return false;
        signed char* coded = watch->coded[index];
        if (first > 0 && coded[0] < 0) step = false;
        for (int k = first; k <= last; ++k) {
            if (ah == 0 ? coded[k] >= 0 : coded[k] != ah) step = false;
            coded[k] = al;
        }
    }
    return step;
}

unsigned long long blocksOf(const jpeg_component_info& component)
{
    return static_cast<unsigned long long>(component.width_in_blocks) * component.height_in_blocks;
}

// The blocks one walk over every component of the picture visits.
unsigned long long pictureBlocks(const jpeg_decompress_struct* d)
{
    unsigned long long blocks = 0;
    for (int c = 0; c < d->num_components; ++c)
        blocks += blocksOf(d->comp_info[c]);
    return blocks;
}

// The blocks that the scan whose header was read last walks.
unsigned long long scanBlocks(const jpeg_decompress_struct* d)
{
    unsigned long long blocks = 0;
    for (int i = 0; i < d->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i)
        if (d->cur_comp_info[i]) blocks += blocksOf(*d->cur_comp_info[i]);
    return blocks;
}

// Whether the scans read so far hold every coefficient of every component:
// a progressive file refines each one to its full precision (the decoder
// keeps, per coefficient, the precision reached so far, -1 before any
// scan), a sequential one codes each component in one scan. Without a
// record of the scans the data count as whole.
bool everyScanRead(const jpeg_decompress_struct* d)
{
    if (d->progressive_mode) {
        if (!d->coef_bits) return false;
        for (int c = 0; c < d->num_components; ++c)
            for (int k = 0; k < DCTSIZE2; ++k)
                if (d->coef_bits[c][k] != 0) return false;
        return true;
    }
    const auto* watch = reinterpret_cast<const ScanWatch*>(d->progress);
    if (!watch || watch->components == 0 || d->num_components <= 0) return true;
    const unsigned all = (1u << std::min(d->num_components, MAX_COMPONENTS)) - 1;
    return (watch->components & all) == all;
}

// A comment's text: UTF-8 where its bytes are that, as the program writes
// comments and other readers take them; else one Latin-1 character a byte.
QString CommentText(const QByteArray& bytes)
{
    static QTextCodec* const codec = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    const QString utf8 = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0 ? utf8 : QString::fromLatin1(bytes);
}

} // namespace

unsigned jpeg_getc(jpeg_decompress_struct* info)
{
    jpeg_source_mgr* source = info->src;
    if (source->bytes_in_buffer == 0 && !source->fill_input_buffer(info)) ERREXIT(info, JERR_CANT_SUSPEND);
    --source->bytes_in_buffer;
    return *source->next_input_byte++;
}

JpegFileStruct::JpegFileStruct(QIODevice* device) : BaseReadWrite(nullptr, 0x4D4D)
{
    initErrorManager();
    compressInfo = new jpeg_compress_struct();
    compressInfo->err = &errorManager;
    compressInfo->client_data = this;
    destinationManager = new my_jpeg_destination_mgr(device);
    if (setjmp(errorJump)) {
        delete destinationManager;
        delete compressInfo;
        destinationManager = nullptr;
        compressInfo = nullptr;
        throwError();
    }
    jpeg_create_compress(compressInfo);
    compressInfo->dest = destinationManager;
}

JpegFileStruct::JpegFileStruct(QIODevice* device, bool) : BaseReadWrite(device, 0x4D4D)
{
    if (!device)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not create JpegFileStruct!"));
    initErrorManager();
    createDecompressor(new FileJpegSourceMgr(device));
    openAccount(*this);
}

JpegFileStruct::JpegFileStruct(BaseReadWrite* stream, unsigned offset) : BaseReadWrite(nullptr, 0x4D4D)
{
    initErrorManager();
    createDecompressor(new ExternalJpegSourceMgr(stream, offset));
    openAccount(*stream);
    stream->Seek(offset);
}

JpegFileStruct::~JpegFileStruct()
{
    if (decompressInfo) {
        jpeg_destroy_decompress(decompressInfo);
        delete sourceManager;
        delete decompressInfo;
    }
    if (compressInfo) {
        jpeg_destroy_compress(compressInfo);
        delete destinationManager;
        delete compressInfo;
    }
}

void JpegFileStruct::openAccount(BaseReadWrite& file)
{
    account = &file.Account();
    if (account->opened) return;
    qint64 size = 0;
    try {
        size = file.Size();
    } catch (...) {
        size = 0;
    }
    account->opened = true;
    const quint64 bytes = quint64(std::max<qint64>(size, 0));
    account->left = bytes > ~0ull / BlocksPerByte ? ~0ull : bytes * BlocksPerByte;
}

void JpegFileStruct::initErrorManager()
{
    std::memset(errorMessage, 0, sizeof errorMessage);
    jpeg_std_error(&errorManager);
    errorManager.error_exit = MyErrorExit;
    errorManager.output_message = MyOutputMessage;
    errorManager.emit_message = MyEmitMessage;
}

void JpegFileStruct::createDecompressor(MyJpegSourceMgr* source)
{
    sourceManager = source;
    decompressInfo = new jpeg_decompress_struct();
    decompressInfo->err = &errorManager;
    decompressInfo->client_data = this;
    if (setjmp(errorJump)) {
        delete decompressInfo;
        delete sourceManager;
        decompressInfo = nullptr;
        sourceManager = nullptr;
        throwError();
    }
    jpeg_create_decompress(decompressInfo);
    decompressInfo->src = sourceManager;
    decompressInfo->mem->max_memory_to_use = MaxDecoderMemory;
    auto* watch = static_cast<ScanWatch*>(decompressInfo->mem->alloc_small(
        reinterpret_cast<j_common_ptr>(decompressInfo), JPOOL_PERMANENT, sizeof(ScanWatch)));
    std::memset(watch, 0, sizeof(ScanWatch));
    watch->manager.progress_monitor = watchScans;
    decompressInfo->progress = &watch->manager;
}

void JpegFileStruct::MyErrorExit(j_common_ptr info)
{
    auto* self = static_cast<JpegFileStruct*>(info->client_data);
    info->err->format_message(info, self->errorMessage);
    // The decoder's parsers report an exception of their own as this code
    // with no memory request; libjpeg's own requests name theirs.
    self->sizeRefused = info->err->msg_code == JERR_NO_BACKING_STORE ||
                        info->err->msg_code == JERR_IMAGE_TOO_BIG ||
                        (info->err->msg_code == JERR_OUT_OF_MEMORY && info->err->msg_parm.i[0] != 0);
    std::longjmp(self->errorJump, 1);
}

// libjpeg's warnings (corrupt data, a premature end) go to the log.
void JpegFileStruct::MyOutputMessage(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    qWarning("libjpeg: %s", message);
}

// Warnings that mean the decoder filled blocks it could not read; the
// others (an unknown JFIF revision, extraneous bytes between markers) leave
// the picture whole.
void JpegFileStruct::MyEmitMessage(j_common_ptr info, int level)
{
    if (level >= 0) return;
    auto* self = static_cast<JpegFileStruct*>(info->client_data);
    switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
        // The Huffman decoder reads ahead and reports the blocks it misses
        // itself; the source tells the end inside an arithmetic scan only
        // once the scan has needed more than the zeros its coder may take
        // past its data, so there it means missing blocks.
        // An end between scans leaves the blocks with what the scans read
        // gave them: whole only when no scan is missing.
        if (info->is_decompressor) {
            const auto* d = reinterpret_cast<const jpeg_decompress_struct*>(info);
            if ((d->arith_code && d->input_iMCU_row < d->total_iMCU_rows) || !everyScanRead(d))
                self->dataDamaged = true;
        }
        break;
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
        self->dataDamaged = true;
        break;
    default:
        break;
    }
    if (info->err->num_warnings == 0) info->err->output_message(info);
    ++info->err->num_warnings;
}

void JpegFileStruct::CheckDecodedSize()
{
    JPEG_GUARDED(jpeg_calc_output_dimensions(decompressInfo));
    const jpeg_decompress_struct* info = decompressInfo;
    // Sides the frame may have whose area a plane cannot take make a picture
    // too large to open; a frame too large for its data is damage.
    if (!DeclaredSizeAllowed(info->output_width, info->output_height, 65535))
        throw FileFormatError::Translated(
            QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
    // Only what follows the header can hold entropy-coded data: large
    // metadata segments must not make room for a larger picture.
    const long long size = sourceManager->size();
    const long long header =
        sourceManager->Position() - static_cast<long long>(sourceManager->bytes_in_buffer);
    const long long stored = size < 0 ? -1 : std::max(0LL, size - std::max(0LL, header));
    // Huffman coding spends at least one bit on every block of the first
    // component (its DC difference), whatever the image holds. The adaptive
    // arithmetic coder has no such floor: it codes a flat picture of any size
    // in about a hundred bytes, so that its bytes cannot tell a valid file
    // from a crafted one, and such a file is held to the size limits alone,
    // as any picture of its size is.
    if (stored >= 0 && info->num_components > 0 && !info->arith_code &&
        blocksOf(info->comp_info[0]) > static_cast<unsigned long long>(stored) * 8)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

JpegFileStruct::Extent JpegFileStruct::DecodedExtent()
{
    JPEG_GUARDED(jpeg_calc_output_dimensions(decompressInfo));
    const jpeg_decompress_struct* info = decompressInfo;
    return {static_cast<unsigned long long>(info->output_width) *
                static_cast<unsigned>(info->output_components),
            info->output_height};
}

void JpegFileStruct::throwError() const
{
    if (writeFailed) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
    if (stopped) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Canceled by user"));
    // Memory libjpeg could not have for the picture, or sides past its own
    // limit: a refusal for size, in the words every reader gives it.
    if (sizeRefused)
        throw FileFormatError::Translated(
            QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
    throw FileFormatError(QString::fromLocal8Bit(errorMessage));
}

quint8 JpegFileStruct::GetChar()
{
    unsigned char c = 0;
    if (!sourceManager || !sourceManager->getChar(c))
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
    return c;
}

bool JpegFileStruct::Seek(quint64 position)
{
    return sourceManager && sourceManager->seek(static_cast<long long>(position));
}

qint64 JpegFileStruct::Position()
{
    return sourceManager ? sourceManager->Position() : 0;
}

int JpegFileStruct::ReadHeader(bool requireImage, bool installMarkerParsers)
{
    if (installMarkerParsers) {
        SetMarkerProcessor(JPEG_APP0 + 1, ExifMarkerParserMethod);
        SetMarkerProcessor(JPEG_APP0 + 2, ICCMarkerParserMethod);
        SetMarkerProcessor(JPEG_COM, ComMarkerParserMethod);
        SetMarkerProcessor(JPEG_APP0 + 13, App13MarkerParserMethod);
        SetMarkerProcessor(JPEG_APP0 + 12, App12MarkerParserMethod);
    }
    int result = 0;
    JPEG_GUARDED(result = jpeg_read_header(decompressInfo, requireImage ? TRUE : FALSE));
    noteFrame();
    return result;
}

bool JpegFileStruct::StartDecompress()
{
    // Before the decoder starts: a progressive one reads every scan there,
    // into coefficients of the whole picture declared.
    CheckDecodedSize();
    WeighDecode();
    // A decode of several scans holds the coefficients of the whole frame,
    // whatever its scale: two bytes a sample of each component, which the
    // sides just checked bound as they bound the picture's plane.
    {
        const jpeg_decompress_struct* d = decompressInfo;
        const unsigned long long samples = static_cast<unsigned long long>(d->image_width) * d->image_height *
                                           static_cast<unsigned>(std::max(d->num_components, 0));
        const unsigned long long memory = 2 * samples + static_cast<unsigned long long>(MaxDecoderMemory);
        decompressInfo->mem->max_memory_to_use = static_cast<long>(
            std::min<unsigned long long>(memory, static_cast<unsigned long long>(LONG_MAX)));
    }
    // Each decode gathers its own scans.
    if (decompressInfo->progress) {
        auto* watch = reinterpret_cast<ScanWatch*>(decompressInfo->progress);
        watch->components = 0;
        std::memset(watch->coded, -1, sizeof watch->coded);
    }
    scansLeftOut = false;
    // libjpeg reads every scan of a file of several before the first row and
    // counts none: they are read here instead, one at a time, so that the
    // reading can stop before a scan without touching what the scans before
    // it decoded. The rows then come from the coefficients read.
    boolean several = FALSE;
    JPEG_GUARDED(several = jpeg_has_multiple_scans(decompressInfo));
    decompressInfo->buffered_image = several;
    boolean result = FALSE;
    JPEG_GUARDED(result = jpeg_start_decompress(decompressInfo));
    if (!several) return result != FALSE;
    const int lastRead = readScans();
    JPEG_GUARDED(result = jpeg_start_output(decompressInfo, lastRead));
    return result != FALSE;
}

int JpegFileStruct::readScans()
{
    jpeg_decompress_struct* d = decompressInfo;
    const unsigned long long blocks = pictureBlocks(d);
    const unsigned long long allowed = MaxScanPasses * blocks;
    const unsigned long long free = FreeScanPasses * blocks;
    // The header read has reached the first scan's header, which walks no
    // more than the picture's blocks once and is read whatever it codes.
    unsigned long long walked = scanBlocks(d);
    // What the steps of the progression have walked of their free passes.
    unsigned long long stepped = walked;
    stepsProgression(d);
    noteScan(d);
    for (;;) {
        // Each call reads one row of blocks: a background job's stop and
        // CPU cap end a long progression here.
        if (MemoryBudget::Stopped()) {
            stopped = true;
            throwError();
        }
        const int status = ConsumeInput();
        if (status == JPEG_REACHED_EOI || status == JPEG_SUSPENDED) return d->input_scan_number;
        if (status != JPEG_REACHED_SOS) continue;
        const unsigned long long scan = scanBlocks(d);
        walked += scan;
        if (walked > allowed) break;
        // A step walks free while the steps have passes left; the rest of
        // its walk, and all of a scan that is no step, the bytes pay for.
        const bool step = stepsProgression(d);
        unsigned long long paid = scan;
        if (step && stepped < free) {
            const unsigned long long taken = std::min(scan, free - stepped);
            stepped += taken;
            paid -= taken;
        }
        if (paid > 0) {
            if (!account || paid > account->left) break;
            account->left -= paid;
        }
        noteScan(d);
    }
    // The scan whose header was just read and the rest of the file are left
    // out, as if the file ended before it.
    scansLeftOut = true;
    dataDamaged = true;
    ++errorManager.num_warnings;
    qWarning("libjpeg: scan %d and the scans after it are left out: they would walk the picture more than "
             "%llu times, or more often than its progression and the file's bytes pay for",
             d->input_scan_number, MaxScanPasses);
    return d->input_scan_number - 1;
}

bool JpegFileStruct::FinishDecompress()
{
    boolean result = FALSE;
    if (decompressInfo->buffered_image) {
        JPEG_GUARDED(result = jpeg_finish_output(decompressInfo));
        // The scans left out are not read up to the end of the file either.
        if (scansLeftOut) {
            JPEG_GUARDED(jpeg_abort_decompress(decompressInfo));
            return result != FALSE;
        }
    }
    JPEG_GUARDED(result = jpeg_finish_decompress(decompressInfo));
    return result != FALSE;
}

unsigned JpegFileStruct::ReadScanlines(unsigned char** rows, unsigned count)
{
    JDIMENSION result = 0;
    JPEG_GUARDED(result = jpeg_read_scanlines(decompressInfo, rows, count));
    return result;
}

void JpegFileStruct::SetMarkerProcessor(int marker, int (*routine)(jpeg_decompress_struct*))
{
    JPEG_GUARDED(jpeg_set_marker_processor(decompressInfo, marker,
                                           reinterpret_cast<jpeg_marker_parser_method>(routine)));
}

void JpegFileStruct::SaveMarkers(int marker, unsigned lengthLimit)
{
    JPEG_GUARDED(jpeg_save_markers(decompressInfo, marker, lengthLimit));
}

int JpegFileStruct::ConsumeInput()
{
    int result = 0;
    JPEG_GUARDED(result = jpeg_consume_input(decompressInfo));
    return result;
}

unsigned JpegFileStruct::Width() const
{
    return decompressInfo ? decompressInfo->image_width : 0;
}

unsigned JpegFileStruct::Height() const
{
    return decompressInfo ? decompressInfo->image_height : 0;
}

unsigned JpegFileStruct::ScanlineSize() const
{
    return decompressInfo->output_width * static_cast<unsigned>(decompressInfo->output_components);
}

void JpegFileStruct::ReadScaledImage(PixelPlane& plane, unsigned scaleDenominator, bool withAlpha,
                                     unsigned imageOrientation, ProgressData* progress, PixelPlane* picked,
                                     unsigned pickStep)
{
    decompressInfo->scale_num = 1;
    decompressInfo->scale_denom = std::max(1u, scaleDenominator);
    StartDecompress();
    const int width = static_cast<int>(decompressInfo->output_width);
    const int height = static_cast<int>(decompressInfo->output_height);
    std::unique_ptr<ProgressHelper> helper;
    if (progress) helper = std::make_unique<ProgressHelper>(progress, height);

    ColorSpace space = ColorSpaceRGB;
    switch (decompressInfo->out_color_space) {
    case JCS_RGB:
        space = ColorSpaceRGB;
        break;
    case JCS_CMYK:
        space = ColorSpaceCMYK;
        break;
    case JCS_GRAYSCALE:
        space = ColorSpaceGray;
        break;
    default:
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported color space!"));
    }
    PixelPlane fresh(ChannelSet::standardChannels(space, withAlpha), ChannelTypeUInt8,
                     SizeT<int>(width, height));
    plane.swap(fresh);
    const PixelFormat format(ChannelSet::standardChannels(space, false), ChannelTypeUInt8);
    const bool invert = space == ColorSpaceCMYK && decompressInfo->saw_Adobe_marker;

    const int step = int(std::max(1u, pickStep));
    const int components = decompressInfo->output_components;
    if (picked) {
        PixelPlane small(ChannelSet::standardChannels(space, false), ChannelTypeUInt8,
                         SizeT<int>((width + step - 1) / step, (height + step - 1) / step));
        picked->swap(small);
    }

    // The rows go straight into the tiles of their tile row, a few at a
    // time: a buffer of that many rows stays in the cache between the
    // decoder writing it and the tiles taking it apart.
    constexpr int chunk = 16;
    const std::size_t rowBytes = ScanlineSize();
    std::vector<unsigned char> rows(rowBytes * std::size_t(chunk), 0);
    std::vector<unsigned char*> pointers(std::size_t(chunk), nullptr);
    for (int i = 0; i < chunk; ++i)
        pointers[std::size_t(i)] = rows.data() + rowBytes * std::size_t(i);
    // A narrow picture's writer takes several tile rows (tileBandRows), and
    // its picked rows go to their tiles a band at a time, so that a picture
    // of one column looks at its tables once per band of tiles, not once
    // per tile row or picked row. The writer holds no rows: its band costs
    // its tiles' cursors.
    const int band = tileBandRows(plane, rowBytes, std::size_t(-1));
    std::unique_ptr<TileRowBands> pickedBands;
    if (picked) pickedBands = std::make_unique<TileRowBands>(*picked, format, std::size_t(64) << 20);
    try {
        bool ended = false;
        for (int top = 0; top < height && !ended; top += band) {
            const int bandRows = std::min(band, height - top);
            TileRowWriter writer(plane, top, bandRows, format);
            for (int done = 0; done < bandRows;) {
                const int want = std::min(chunk, bandRows - done);
                int filled = 0;
                while (filled < want) {
                    const unsigned read =
                        ReadScanlines(&pointers[std::size_t(filled)], unsigned(want - filled));
                    if (read == 0) break;
                    for (unsigned i = 0; i < read; ++i, ++filled) {
                        if (invert) {
                            unsigned char* row = pointers[std::size_t(filled)];
                            for (std::size_t x = 0; x < rowBytes; ++x)
                                row[x] = static_cast<unsigned char>(255 - row[x]);
                        }
                        if (picked && (top + done + filled) % step == 0) {
                            const unsigned char* row = pointers[std::size_t(filled)];
                            unsigned char* const to =
                                static_cast<unsigned char*>(pickedBands->row((top + done + filled) / step));
                            for (int x = 0; x < picked->width(); ++x)
                                std::memcpy(to + std::size_t(x) * components,
                                            row + std::size_t(x) * step * components,
                                            std::size_t(components));
                        }
                        if (helper) helper->NextStep();
                    }
                }
                writer.setRows(done, filled, rows.data(), rowBytes);
                done += filled;
                if (filled < want) {
                    ended = true;
                    break;
                }
            }
        }
    } catch (...) {
        if (pickedBands) pickedBands->flush();
        throw;
    }
    if (pickedBands) pickedBands->flush();
    if (withAlpha) {
        const unsigned char opaque = 255;
        plane.channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(0, 0, width, height), &opaque);
    }
    FinishDecompress();
    // The decoder stops after the end marker, and its source leaves the
    // stream there: what the file holds beyond it is no part of the picture.
    pictureEnd = sourceManager->Position();
    // Scans left out were not read through, nor handed back: the picture
    // goes on from the first of them (LeftOutParts).
    if (scansLeftOut) pictureEnd -= static_cast<long long>(sourceManager->bytes_in_buffer);
    CameraSensor::Rotate(plane, static_cast<unsigned short>(imageOrientation));
    if (picked) CameraSensor::Rotate(*picked, static_cast<unsigned short>(imageOrientation));
}

void JpegFileStruct::ReadImage(PixelPlane& plane, unsigned imageOrientation, ProgressData* progress,
                               PixelPlane* picked, unsigned pickStep)
{
    ReadScaledImage(plane, 1, true, imageOrientation, progress, picked, pickStep);
}

int JpegFileStruct::ExifMarkerParserMethod(jpeg_decompress_struct* info)
{
    MyJpegSourceMgr* source = sourceOf(info);
    return runParser(info, [&] {
        long rest = segmentRest(info);
        if (rest < 4) return skipBytes(info, rest);
        char identifier[kXmpIdentifierLength];
        for (int i = 0; i < 4; ++i)
            identifier[i] = static_cast<char>(jpeg_getc(info));
        rest -= 4;
        if (std::memcmp(identifier, "Exif", 4) == 0) {
            if (rest < 2) return skipBytes(info, rest);
            jpeg_getc(info);
            jpeg_getc(info);
            source->exifData.clear();
            appendBytes(info, source->exifData, rest - 2);
            return;
        }
        // Only a segment long enough for the whole identifier is compared further.
        if (rest + 6 > 31 && std::memcmp(identifier, kXmpIdentifier, 4) == 0) {
            for (unsigned i = 4; i < kXmpIdentifierLength; ++i)
                identifier[i] = static_cast<char>(jpeg_getc(info));
            rest -= kXmpIdentifierLength - 4;
            if (std::memcmp(identifier, kXmpIdentifier, kXmpIdentifierLength) == 0) {
                jpeg_getc(info);
                if (!source->xmpData.isEmpty()) source->earlierXmp.push_back(source->xmpData);
                source->xmpData.clear();
                appendBytes(info, source->xmpData, rest - 1);
                return;
            }
            const long tail = long(kXmpExtensionIdentifierLength - kXmpIdentifierLength);
            if (std::memcmp(identifier, kXmpExtensionIdentifier, kXmpIdentifierLength) == 0 &&
                rest >= tail + kXmpExtensionHeaderLength) {
                char ending[kXmpExtensionIdentifierLength - kXmpIdentifierLength];
                for (char& c : ending)
                    c = static_cast<char>(jpeg_getc(info));
                rest -= tail;
                if (std::memcmp(ending, kXmpExtensionIdentifier + kXmpIdentifierLength, std::size_t(tail)) !=
                    0)
                    return skipBytes(info, rest);
                ExtendedXmpPart part;
                appendBytes(info, part.guid, 32);
                for (int i = 0; i < 4; ++i)
                    part.fullLength = (part.fullLength << 8) | jpeg_getc(info);
                for (int i = 0; i < 4; ++i)
                    part.offset = (part.offset << 8) | jpeg_getc(info);
                rest -= kXmpExtensionHeaderLength;
                appendBytes(info, part.bytes, rest);
                source->xmpExtension.push_back(std::move(part));
                return;
            }
        }
        skipBytes(info, rest);
    });
}

int JpegFileStruct::ICCMarkerParserMethod(jpeg_decompress_struct* info)
{
    MyJpegSourceMgr* source = sourceOf(info);
    return runParser(info, [&] {
        long rest = segmentRest(info);
        if (rest < 11) return skipBytes(info, rest);
        char identifier[11];
        for (char& c : identifier)
            c = static_cast<char>(jpeg_getc(info));
        rest -= 11;
        if (std::memcmp(identifier, "MPF", 4) == 0 && source->mpfData.isEmpty()) {
            source->mpfData = QByteArray(identifier + 4, 7);
            source->mpfAt = source->Position() - static_cast<long long>(info->src->bytes_in_buffer) - 7;
            return appendBytes(info, source->mpfData, rest);
        }
        static const char kIsoGainMap[] = "urn:iso:std:iso:ts:21496:-1";
        if (std::memcmp(identifier, kIsoGainMap, 11) == 0 && rest >= long(sizeof kIsoGainMap) - 11) {
            char tail[sizeof kIsoGainMap - 11];
            for (char& c : tail)
                c = static_cast<char>(jpeg_getc(info));
            rest -= long(sizeof tail);
            if (std::memcmp(tail, kIsoGainMap + 11, sizeof tail) == 0) source->isoGainMap = true;
            return skipBytes(info, rest);
        }
        if (std::memcmp(identifier, "ICC_PROFILE", 11) != 0 || rest < 3) return skipBytes(info, rest);
        jpeg_getc(info);
        const unsigned sequence = jpeg_getc(info);
        const unsigned count = jpeg_getc(info);
        rest -= 3;
        if (source->iccChunks.empty()) source->iccChunks.resize(count);
        if (sequence - 1u < source->iccChunks.size())
            appendBytes(info, source->iccChunks[sequence - 1], rest);
        else
            skipBytes(info, rest);
    });
}

int JpegFileStruct::ComMarkerParserMethod(jpeg_decompress_struct* info)
{
    MyJpegSourceMgr* source = sourceOf(info);
    return runParser(info, [&] {
        long rest = segmentRest(info);
        if (source->comments.size() >= MyJpegSourceMgr::MaxComments) {
            ++source->commentsLeftOut;
            return skipBytes(info, rest);
        }
        QByteArray bytes;
        bytes.reserve(static_cast<int>(rest));
        for (; rest > 0; --rest)
            bytes.append(static_cast<char>(jpeg_getc(info)));
        source->comments.push_back(CommentText(bytes));
    });
}

int JpegFileStruct::App13MarkerParserMethod(jpeg_decompress_struct* info)
{
    MyJpegSourceMgr* source = sourceOf(info);
    return runParser(info, [&] {
        long rest = segmentRest(info);
        char identifier[17] = {};
        int length = 0;
        for (int read = 0; read < 16 && rest > 0; ++read) {
            const unsigned c = jpeg_getc(info);
            --rest;
            if (c == 0) break;
            identifier[length++] = static_cast<char>(c);
        }
        // A block too long for one segment goes on in the next ones: they
        // are joined, as its resources may run across a segment's end.
        if (length >= 9 && std::memcmp(identifier, "Photoshop", 9) == 0) {
            appendBytes(info, source->photoshopData, rest);
        } else {
            skipBytes(info, rest);
        }
    });
}

int JpegFileStruct::App12MarkerParserMethod(jpeg_decompress_struct* info)
{
    MyJpegSourceMgr* source = sourceOf(info);
    return runParser(info, [&] {
        long rest = segmentRest(info);
        const int identifier = int(sizeof(kDuckyIdentifier)) - 1;
        QByteArray head;
        for (; rest > 0 && head.size() < identifier; --rest)
            head.append(char(jpeg_getc(info)));
        if (head == kDuckyIdentifier) {
            source->duckyData.clear();
            appendBytes(info, source->duckyData, rest);
        } else {
            skipBytes(info, rest);
        }
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
