// Unpacks the 12-bit samples of ORF and RW2 files: two in three bytes, low
// bits first, with every sixteenth byte a filler.
#pragma once

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the saved byte, the half-done flag and the count of bytes read since
// construction, which places the fillers; all carry over between rows.
class PackedRaw : public BaseCodec
{
public:
    explicit PackedRaw(BaseReadWrite* stream);
    ~PackedRaw() override;

    // The next data byte: of every 16 bytes counted from the first, the last
    // is dropped.
    int GetByte();
    // As Raw12BitR over the data bytes.
    int Get12Bits();

    using BaseCodec::DecodeRow;
    // n, or the samples formed before the data ended.
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    ByteSource m_source;
    quint8 m_saved = 0;
    bool m_halfDone = false;
    // Wraps at a multiple of 16, so the fillers stay in place however long the data.
    quint32 m_byteCounter = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
