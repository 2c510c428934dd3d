// The row codec of DNG tiles compressed with baseline (lossy) JPEG: one whole
// JPEG stream per call.
#pragma once

#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Keeps nothing between calls: each call decodes the stream at the stream's
// position with a decompressor of its own.
class TileLossyJpegCodec : public BaseCodec
{
public:
    explicit TileLossyJpegCodec(BaseReadWrite* stream);
    ~TileLossyJpegCodec() override;

    using BaseCodec::DecodeRow;
    // The whole tile, scanline after scanline, into a buffer of n bytes:
    // returns n. 0 when the frame is larger than n (found from its header,
    // before any scan is read) or its header fails; the bytes of the
    // scanlines completed when the data ends or is damaged.
    qint32 DecodeRow(quint8* row, qint32 count) override;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
