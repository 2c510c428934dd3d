// The row codec of DNG tiles compressed with lossless JPEG: one whole stream
// per call.
#pragma once

#include "formats/rawdecode/JpegCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Adds nothing to JpegCodec: every call starts afresh at the stream's position.
class TileJpegCodec : public JpegCodec
{
public:
    TileJpegCodec(BaseReadWrite* stream, bool length16ReadsBits);
    ~TileJpegCodec() override;

    using JpegCodec::DecodeRow;
    // The whole tile at the stream's position, height x components x width
    // samples (low 8 bits in 8-bit rows), into a buffer of `count` samples:
    // returns count. 0 when the header fails or the tile does not fit; the
    // samples of the whole rows decoded when the data ends early.
    qint32 DecodeRow(quint8* row, qint32 count) override;
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    template <typename T> qint32 Decode(T* row, qint32 count);
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
