// The row codec of DNG tiles compressed with baseline (lossy) JPEG: one whole
// JPEG stream per call.
#pragma once

#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Keeps nothing between calls: each call decodes the stream at the stream's
// position with a decompressor of its own. The frame is held to the tile of
// `tileBytes` bytes (the buffer's when 0); a call for fewer bytes than the
// frame holds decodes its first scanlines only, so that of a tile reaching
// far past a small picture only the part the picture covers is made.
class TileLossyJpegCodec : public BaseCodec
{
public:
    explicit TileLossyJpegCodec(BaseReadWrite* stream, quint64 tileBytes = 0);
    ~TileLossyJpegCodec() override;

    using BaseCodec::DecodeRow;
    // The tile, scanline after scanline, into a buffer of n bytes: its first
    // n bytes, or all of a smaller frame: returns n. 0 when the frame is
    // larger than the tile (found from its header, before any scan is read)
    // or its header fails; the bytes of the scanlines completed when the
    // data ends or is damaged.
    qint32 DecodeRow(quint8* row, qint32 count) override;

private:
    quint64 m_tileBytes;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
