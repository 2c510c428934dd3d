// BMP pixels of 16 bits split into blue, green, red and alpha bytes by masks.
#pragma once

#include "formats/stream/BitFieldsCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

class BitFields16 : public BitFieldsCodec<quint16>
{
public:
    // Reads the four masks at the stream's position.
    using BitFieldsCodec::BitFieldsCodec;
    // The masks as given; nothing is read.
    BitFields16(BaseReadWrite* stream, quint16 red, quint16 green, quint16 blue, quint16 alpha)
        : BitFieldsCodec(stream, red, green, blue, alpha)
    {
    }
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
