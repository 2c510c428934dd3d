// Panasonic's unpacked raw data: 16-bit words holding each sample in their
// high bits, with isolated zero samples filled from their neighbours.
#pragma once

#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Holds only the bits per sample; nothing carries over between rows.
class PanasonicUnpacked : public BaseCodec
{
public:
    // `bitsPerSample` is taken within 0 to 16.
    PanasonicUnpacked(BaseReadWrite* stream, qint32 bitsPerSample);
    ~PanasonicUnpacked() override;

    using BaseCodec::DecodeRow;
    // The count of whole words read (words in the stream's byte order).
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    qint32 m_bitsPerSample;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
