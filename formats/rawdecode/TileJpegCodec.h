// The row codec of DNG tiles compressed with lossless JPEG: one whole stream
// per call.
#pragma once

#include "formats/rawdecode/JpegCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Every call starts afresh at the stream's position. The frame is held to
// the tile of `tileSamples` samples (the buffer's `count` when 0); a call
// for fewer samples than the frame holds decodes its first rows only, so
// that of a tile reaching far past a small picture only the part the
// picture covers is made.
class TileJpegCodec : public JpegCodec
{
public:
    TileJpegCodec(BaseReadWrite* stream, bool length16ReadsBits, qint64 tileSamples = 0);
    ~TileJpegCodec() override;

    using JpegCodec::DecodeRow;
    // The tile at the stream's position, height x components x width
    // samples (low 8 bits in 8-bit rows), into a buffer of `count` samples:
    // its first `count` samples, or all of a smaller frame: returns count.
    // 0 when the header fails or the frame does not fit the tile; the
    // samples of the whole rows decoded when the data ends early.
    qint32 DecodeRow(quint8* row, qint32 count) override;
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    template <typename T> qint32 Decode(T* row, qint32 count);

    qint64 m_tileSamples;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
