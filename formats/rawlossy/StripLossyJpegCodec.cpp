// Lossy DNG strips: libjpeg's scanlines, one per row.
#include "formats/rawlossy/StripLossyJpegCodec.h"

#include "formats/jpeg/JpegFileStruct.h"
#include "formats/stream/FileFormatError.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

StripLossyJpegCodec::StripLossyJpegCodec(BaseReadWrite* stream, quint64 rowBytes, quint64 rows)
    : BaseCodec(stream)
{
    const qint64 position = stream->Position();
    auto jpeg = std::make_unique<JpegFileStruct>(stream, unsigned(position < 0 ? 0 : position));
    jpeg->ReadHeader(/*requireImage=*/true, /*installMarkerParsers=*/false);
    // The frame is held to the strip before the decoder starts, which reads
    // every scan of a progressive one into the whole frame.
    const JpegFileStruct::Extent extent = jpeg->DecodedExtent();
    if (extent.scanline > rowBytes || extent.rows > rows)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    jpeg->StartDecompress();
    m_jpeg = std::move(jpeg);
}

StripLossyJpegCodec::~StripLossyJpegCodec() = default;

qint32 StripLossyJpegCodec::DecodeRow(quint8* row, qint32 count)
{
    const jpeg_decompress_struct* info = m_jpeg->decompressInfo;
    const qint64 scanline = qint64(info->output_width) * info->output_components;
    if (count <= 0 || scanline > count || info->output_scanline >= info->output_height) return 0;
    try {
        unsigned char* rows[1] = {row};
        if (m_jpeg->ReadScanlines(rows, 1) != 1) return 0;
        // Past the end of its data libjpeg makes up the rest of the strip;
        // those rows, however many the strip declares, are not the file's.
        if (m_jpeg->dataDamaged) return 0;
    } catch (const FileFormatError&) {
        return 0;
    }
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
