// The decoder of Panasonic's compressed raw data: blocks of 14 samples in
// 16-byte groups, read from the file in 16 KiB buffers whose two halves may
// be stored swapped around a split offset.
#pragma once

#include "formats/stream/BaseCodec.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the block buffer with its bit position (running down from the end),
// the shift, which carries over between rows, and the predictions and
// non-zero values, which restart every 14 samples.
class PanasonicCodec : public BaseCodec
{
public:
    // `splitOffset`: where the file's block starts within the buffer, taken
    // within 0 to 16,384.
    PanasonicCodec(BaseReadWrite* stream, qint32 splitOffset);
    ~PanasonicCodec() override;

    // `count` bits (1 to 16) going down from the bit position, refilling the
    // buffer when the position is 0; a count of 0 moves the position to 0 so
    // that the next read starts a new buffer.
    int GetBits(int count);

    using BaseCodec::DecodeRow;
    // Always n: at the end of the data the buffer's remaining bytes are used.
    qint32 DecodeRow(quint16* row, qint32 count) override;

    static constexpr int BufferSize = 0x4000;

private:
    void Refill();

    // One byte more than a block: the 16-bit read at the last byte takes a
    // zero from beyond it.
    std::vector<quint8> m_buffer;
    qint32 m_bitPosition = 0;
    qint32 m_shift = 0;
    qint32 m_prediction[2] = {0, 0};
    qint32 m_nonZero[2] = {0, 0};
    qint32 m_splitOffset;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
