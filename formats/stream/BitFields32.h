// BMP pixels of 32 bits split into blue, green, red and alpha bytes by masks.
#pragma once

#include "formats/stream/BitFieldsCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Reads its four masks at the stream's position.
class BitFields32 : public BitFieldsCodec<quint32>
{
public:
    using BitFieldsCodec::BitFieldsCodec;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
