// The libjpeg source and destination callbacks and the three source managers.
#include "formats/jpeg/JpegSourceMgr.h"

#include "formats/jpeg/JpegFileStruct.h"
#include "formats/stream/BaseReadWrite.h"

#include <QIODevice>

#include <jerror.h>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

MyJpegSourceMgr* sourceOf(j_decompress_ptr info)
{
    return static_cast<MyJpegSourceMgr*>(info->src);
}

// libjpeg calls this at every header read, so each read starts again at the
// JPEG's first byte.
void JpegSourceInit(j_decompress_ptr info)
{
    MyJpegSourceMgr* source = sourceOf(info);
    source->seek(0);
    source->bytes_in_buffer = 0;
    source->impliedZeros = 0;
    source->impliedZeroBudget = 0;
    // The segments of the image-resource block are joined as they come, and
    // the XMP packets gathered: a read again gathers the same ones anew.
    source->photoshopData.clear();
    source->xmpData.clear();
    source->earlierXmp.clear();
}

// Whether the decoder stands inside the entropy-coded data of an arithmetic
// scan: the rows of a scan count up to the total as it is decoded, and stand
// at the total between scans.
bool insideArithmeticScan(j_decompress_ptr info)
{
    return info->arith_code && info->input_iMCU_row < info->total_iMCU_rows;
}

// The zero bytes an intact arithmetic scan may still need when its data end
// where it stands: the coder reads up to 3 bytes past its last blocks' data,
// and encoders leave out the scan's final zero bytes, which an all-zero tail
// of blocks (a flat picture's end) codes in. Such a tail costs each adaptive
// context it uses about 14 bits before the context has learnt it, and then a
// 32768th of a bit per decision, two decisions a block. A sequential scan's
// flat blocks use up to four contexts per component, a progressive DC or AC
// scan's two (measured on flat, half-flat and photographic pictures of every
// scan kind: none needs more), and a DC refinement codes every block's bit
// at a fixed estimate, up to a bit each. A cut scan needs more than this as
// soon as a few of its bytes are gone; only a cut DC refinement cannot show.
long long impliedZeroBudget(j_decompress_ptr info)
{
    unsigned long long blocks = 0;
    const unsigned long long rows =
        info->total_iMCU_rows - std::min(info->total_iMCU_rows, info->input_iMCU_row);
    for (int i = 0; i < info->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i)
        if (const jpeg_component_info* component = info->cur_comp_info[i])
            blocks += rows * unsigned(component->v_samp_factor) * component->width_in_blocks;
    constexpr unsigned long long lookahead = 3;
    const unsigned long long tail = blocks / 131072;
    const unsigned long long components = unsigned(std::max(1, info->comps_in_scan));
    unsigned long long budget = lookahead + tail;
    if (!info->progressive_mode)
        budget += 4 * components;
    else if (info->Ss == 0 && info->Ah != 0)
        budget += blocks / 8 + 1;
    else
        budget += 2 * components;
    return static_cast<long long>(std::min<unsigned long long>(budget, 1ull << 40));
}

// The end of the data, or a failed read, reads as an EOI marker, so a
// truncated file decodes as far as it goes, as libjpeg's own readers do, and
// says so with their warning: the arithmetic decoder takes the marker for the
// regular end of its data and would fill the rest of the image silently.
// Inside an arithmetic scan the end gives zero bytes first, as many as an
// intact scan ending there may need (impliedZeroBudget), so that a scan that
// ends with the file (one without its EOI) decodes whole from them, exactly
// as from the zeros that follow a marker. A scan that needs more of them
// than that has lost data.
boolean JpegFillInputBuffer(j_decompress_ptr info)
{
    MyJpegSourceMgr* source = sourceOf(info);
    source->next_input_byte = source->buffer;
    const long long count =
        source->read(reinterpret_cast<char*>(source->buffer), MyJpegSourceMgr::BufferSize);
    if (count > 0) {
        source->bytes_in_buffer = static_cast<std::size_t>(count);
        return TRUE;
    }
    if (insideArithmeticScan(info) && source->impliedZeros == 0 && source->impliedZeroBudget == 0)
        source->impliedZeroBudget = impliedZeroBudget(info);
    if (insideArithmeticScan(info) && source->impliedZeros < source->impliedZeroBudget) {
        ++source->impliedZeros;
        source->buffer[0] = 0;
        source->bytes_in_buffer = 1;
    } else {
        // No zeros once the end has been told: the marker stands from here on.
        source->impliedZeroBudget = 0;
        source->impliedZeros = 1;
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        source->bytes_in_buffer = 2;
    }
    return TRUE;
}

void JpegSkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0) return;
    MyJpegSourceMgr* source = sourceOf(info);
    std::size_t n = static_cast<std::size_t>(count);
    while (n > source->bytes_in_buffer) {
        n -= source->bytes_in_buffer;
        JpegFillInputBuffer(info);
    }
    source->next_input_byte += n;
    source->bytes_in_buffer -= n;
}

// Leaves the stream right after the last byte libjpeg consumed, so that a
// caller reading on after the JPEG finds the next byte.
void JpegTermSource(j_decompress_ptr info)
{
    MyJpegSourceMgr* source = sourceOf(info);
    source->seek(source->Position() - static_cast<long long>(source->bytes_in_buffer));
}

JpegFileStruct* ownerOf(j_compress_ptr info)
{
    return static_cast<JpegFileStruct*>(info->client_data);
}

void JpegInitDestination(j_compress_ptr) {}

// A failed or short write leaves through libjpeg's error exit; the guard then
// reports it as the device's failure.
bool writeAll(j_compress_ptr info, std::size_t count)
{
    auto* destination = static_cast<my_jpeg_destination_mgr*>(info->dest);
    qint64 written = -1;
    try {
        written = destination->device->write(reinterpret_cast<const char*>(destination->buffer),
                                             static_cast<qint64>(count));
    } catch (...) {
        written = -1;
    }
    return written == static_cast<qint64>(count);
}

boolean JpegEmptyOutputBuffer(j_compress_ptr info)
{
    if (!writeAll(info, my_jpeg_destination_mgr::BufferSize)) {
        ownerOf(info)->writeFailed = true;
        ERREXIT(info, JERR_FILE_WRITE);
    }
    info->dest->next_output_byte = static_cast<my_jpeg_destination_mgr*>(info->dest)->buffer;
    info->dest->free_in_buffer = my_jpeg_destination_mgr::BufferSize;
    return TRUE;
}

void JpegTermDestination(j_compress_ptr info)
{
    const std::size_t used = my_jpeg_destination_mgr::BufferSize - info->dest->free_in_buffer;
    if (used > 0 && !writeAll(info, used)) {
        ownerOf(info)->writeFailed = true;
        ERREXIT(info, JERR_FILE_WRITE);
    }
}

} // namespace

MyJpegSourceMgr::MyJpegSourceMgr() : jpeg_source_mgr()
{
    init_source = JpegSourceInit;
    fill_input_buffer = JpegFillInputBuffer;
    skip_input_data = JpegSkipInputData;
    resync_to_restart = jpeg_resync_to_restart;
    term_source = JpegTermSource;
    bytes_in_buffer = 0;
    next_input_byte = buffer;
}

MyJpegSourceMgr::~MyJpegSourceMgr() = default;

FileJpegSourceMgr::FileJpegSourceMgr(QIODevice* target) : device(target)
{
    device->seek(0);
}

bool FileJpegSourceMgr::seek(long long position)
{
    return position >= 0 && device->seek(position);
}

long long FileJpegSourceMgr::Position()
{
    return device->pos();
}

long long FileJpegSourceMgr::read(char* data, long long maxSize)
{
    try {
        return device->read(data, maxSize);
    } catch (...) {
        return -1;
    }
}

bool FileJpegSourceMgr::getChar(unsigned char& c)
{
    char byte = 0;
    if (!device->getChar(&byte)) return false;
    c = static_cast<unsigned char>(byte);
    return true;
}

long long FileJpegSourceMgr::size()
{
    return device->isSequential() ? -1 : device->size();
}

ExternalJpegSourceMgr::ExternalJpegSourceMgr(BaseReadWrite* source, unsigned start)
    : stream(source), offset(start)
{
}

bool ExternalJpegSourceMgr::seek(long long position)
{
    if (position < 0) return false;
    try {
        return stream->Seek(static_cast<quint64>(offset) + static_cast<quint64>(position));
    } catch (...) {
        return false;
    }
}

long long ExternalJpegSourceMgr::Position()
{
    try {
        return stream->Position() - static_cast<long long>(offset);
    } catch (...) {
        return 0;
    }
}

long long ExternalJpegSourceMgr::read(char* data, long long maxSize)
{
    try {
        return stream->ReadBuffer(reinterpret_cast<quint8*>(data), maxSize);
    } catch (...) {
        return -1;
    }
}

bool ExternalJpegSourceMgr::getChar(unsigned char& c)
{
    return read(reinterpret_cast<char*>(&c), 1) > 0;
}

long long ExternalJpegSourceMgr::size()
{
    try {
        const long long whole = stream->Size();
        return whole < 0 ? -1 : std::max(0LL, whole - static_cast<long long>(offset));
    } catch (...) {
        return -1;
    }
}

my_jpeg_destination_mgr::my_jpeg_destination_mgr(QIODevice* target) : jpeg_destination_mgr(), device(target)
{
    init_destination = JpegInitDestination;
    empty_output_buffer = JpegEmptyOutputBuffer;
    term_destination = JpegTermDestination;
    next_output_byte = buffer;
    free_in_buffer = BufferSize;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
