// The row codec of DNG strips compressed with baseline (lossy) JPEG: one JPEG
// stream per strip, decoded one scanline per call.
#pragma once

#include "formats/stream/BaseCodec.h"

#include <memory>

namespace Qorva {
namespace Document {
namespace FileFormat {

class JpegFileStruct;

namespace Codecs {

// Owns the decompressor of the strip at which the stream stood when the codec
// was made; it lives as long as the codec.
class StripLossyJpegCodec : public BaseCodec
{
public:
    // Reads the header at the stream's position and starts decompression;
    // a failure there throws FileFormatError (libjpeg's message or the
    // stream's), with nothing left allocated. The strip holds rows of
    // rowBytes bytes each: a frame of wider scanlines or more rows throws
    // "Damaged file!" before any scan is read.
    StripLossyJpegCodec(BaseReadWrite* stream, quint64 rowBytes, quint64 rows);
    ~StripLossyJpegCodec() override;

    using BaseCodec::DecodeRow;
    // One scanline (output width x components bytes) into dst: returns n.
    // 0 when the scanline is larger than n, when no scanline is left, or
    // when decoding fails.
    qint32 DecodeRow(quint8* row, qint32 count) override;

private:
    std::unique_ptr<JpegFileStruct> m_jpeg;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
