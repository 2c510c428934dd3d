// BMP pixels of 32 bits split into blue, green, red and alpha bytes by masks.
#pragma once

#include "formats/stream/BaseCodec.h"
#include "formats/stream/BitFieldChannel.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

class BitFields32 : public BaseCodec
{
public:
    // Reads the red, green, blue and alpha masks (four ReadLong) at the
    // stream's position.
    explicit BitFields32(BaseReadWrite* stream);
    ~BitFields32() override;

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
