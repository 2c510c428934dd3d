// Radiance new-style run-length scanlines: a four-byte header, then the red,
// green, blue and exponent components coded one after another.
#pragma once

#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Rows are 4 x width bytes, each pixel's R, G, B, E together. No state
// between rows; never lets an exception out.
class NewRleCodec : public BaseCodec
{
public:
    explicit NewRleCodec(BaseReadWrite* stream);
    ~NewRleCodec() override;

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    // The bytes stored; a short count for a malformed or cut-off scanline.
    qint32 DecodeRow(quint8* row, qint32 count) override;
    // The bytes written after the scanline header; 0 after a write error.
    qint32 EncodeRow(const quint8* row, qint32 count) override;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
