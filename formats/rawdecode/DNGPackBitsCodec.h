// The row codec of DNG data compressed with PackBits, in 8- and 16-bit rows.
#pragma once

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Keeps no state between calls: a run never continues into the next row.
// Reads through a byte source whose read-ahead goes back at each call's end.
class DNGPackBitsCodec : public BaseCodec
{
public:
    explicit DNGPackBitsCodec(BaseReadWrite* stream);
    ~DNGPackBitsCodec() override;

    using BaseCodec::DecodeRow;
    // n bytes; a run longer than the row is cut there (the rest of a literal
    // run stays unread). Fewer when the data ends; n itself when n <= 0.
    qint32 DecodeRow(quint8* row, qint32 count) override;
    // n samples of two bytes in the stream's byte order, in host order.
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    ByteSource m_source;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
