// Lossy DNG tiles: every scanline of one JPEG stream per call.
#include "formats/rawlossy/TileLossyJpegCodec.h"

#include "formats/jpeg/JpegFileStruct.h"
#include "formats/stream/FileFormatError.h"

#include <algorithm>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

TileLossyJpegCodec::TileLossyJpegCodec(BaseReadWrite* stream, quint64 tileBytes)
    : BaseCodec(stream), m_tileBytes(tileBytes)
{
}

TileLossyJpegCodec::~TileLossyJpegCodec() = default;

qint32 TileLossyJpegCodec::DecodeRow(quint8* row, qint32 count)
{
    if (count <= 0) return 0;
    qint64 written = 0;
    try {
        const qint64 position = m_stream->Position();
        JpegFileStruct jpeg(m_stream, unsigned(position < 0 ? 0 : position));
        jpeg.ReadHeader(/*requireImage=*/true, /*installMarkerParsers=*/false);
        // The frame is held to the tile before the decoder starts, which
        // reads every scan of a progressive one into the whole frame.
        const JpegFileStruct::Extent extent = jpeg.DecodedExtent();
        if (extent.scanline * extent.rows > (m_tileBytes != 0 ? m_tileBytes : quint64(count))) return 0;
        jpeg.StartDecompress();
        const jpeg_decompress_struct* info = jpeg.decompressInfo;
        const qint64 scanline = qint64(extent.scanline);
        // The scanline that the buffer's end cuts is decoded beside it.
        std::vector<unsigned char> cut;
        while (info->output_scanline < info->output_height && written < count) {
            const bool whole = count - written >= scanline;
            if (!whole) cut.resize(std::size_t(scanline));
            unsigned char* rows[1] = {whole ? row + written : cut.data()};
            if (jpeg.ReadScanlines(rows, 1) != 1) return qint32(written);
            // The end of the data reads as an end marker, after which libjpeg
            // makes up the rest of the image with a warning: the scanline that
            // met it no longer counts.
            if (info->err->num_warnings != 0) return qint32(written);
            if (!whole) std::copy(cut.begin(), cut.begin() + (count - written), row + written);
            written = std::min(written + scanline, qint64(count));
        }
        // The rest of a frame past the buffer is not decoded: the
        // decompressor is dropped with it.
        if (info->output_scanline == info->output_height) jpeg.FinishDecompress();
    } catch (const FileFormatError&) {
        return qint32(written);
    }
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
