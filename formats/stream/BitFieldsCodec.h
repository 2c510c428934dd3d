// BMP pixels of 16 or 32 bits split into blue, green, red and alpha bytes by
// masks: the row loop that both pixel sizes share.
#pragma once

#include "formats/stream/BaseCodec.h"
#include "formats/stream/BitFieldChannel.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Word is quint16 (pixels of 2 bytes in the stream's byte order) or quint32
// (of 4 bytes); instantiated for those two only.
template <typename Word> class BitFieldsCodec : public BaseCodec
{
public:
    // Reads the red, green, blue and alpha masks (four ReadLong) at the
    // stream's position.
    explicit BitFieldsCodec(BaseReadWrite* stream);

    using BaseCodec::DecodeRow;
    // count: output bytes, four (B, G, R, A) per pixel. Gives count, or
    // where the data end inside the row the bytes of the whole pixels they
    // held, the rest of the row left as it was.
    qint32 DecodeRow(quint8* row, qint32 count) override;

protected:
    // The masks as given; nothing is read.
    BitFieldsCodec(BaseReadWrite* stream, Word red, Word green, Word blue, Word alpha);

private:
    BitFieldChannel m_red, m_green, m_blue, m_alpha;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
