// Packed DNG samples: most significant bit first, rows padded to a byte.
#include "formats/rawdecode/DngPackedRows.h"

#include "formats/rawdecode/SampleLoop.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// A row length of 0 would match the counter only before the first sample, so no later row would be
// realigned; hence the minimum of 1.
DngPackedRows::DngPackedRows(BaseReadWrite* stream, int bits, qint32 rowSamples)
    : BaseCodec(stream), m_bits(stream), m_depth(std::min(std::max(bits, 1), 15)),
      m_rowSamples(std::max<qint32>(rowSamples, 1))
{
}

DngPackedRows::~DngPackedRows() = default;

template <typename T> qint32 DngPackedRows::Decode(T* row, qint32 count)
{
    qint32 inRow = 0;
    m_bits.Restart();
    return DecodeSamples(m_bits.Source(), row, count, [this, &inRow] {
        // Tested before the read, so padding is dropped only when another row follows: with rows
        // of 3 samples of 10 bits, the fourth sample drops 2 bits and starts at byte 5.
        if (inRow == m_rowSamples) {
            m_bits.Restart();
            inRow = 0;
        }
        ++inRow;
        return m_bits.GetBits(m_depth);
    });
}

qint32 DngPackedRows::DecodeRow(quint8* row, qint32 count)
{
    return Decode(row, count);
}

qint32 DngPackedRows::DecodeRow(quint16* row, qint32 count)
{
    return Decode(row, count);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
