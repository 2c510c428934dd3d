// BMP pixels of 16 bits split into blue, green, red and alpha bytes by masks.
#pragma once

#include "formats/stream/BaseCodec.h"
#include "formats/stream/BitFieldChannel.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

class BitFields16 : public BaseCodec
{
public:
    // Reads the red, green, blue and alpha masks (four ReadLong) at the
    // stream's position.
    explicit BitFields16(BaseReadWrite* stream);
    // The masks as given; nothing is read.
    BitFields16(BaseReadWrite* stream, quint16 red, quint16 green, quint16 blue, quint16 alpha);
    ~BitFields16() override;

    using BaseCodec::DecodeRow;
    // count: output bytes, four (B, G, R, A) per pixel.
    qint32 DecodeRow(quint8* row, qint32 count) override;

private:
    BitFieldChannel m_red, m_green, m_blue, m_alpha;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
