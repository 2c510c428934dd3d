// The decoder of Samsung's compressed raw data: blocks of 16 samples whose
// four code lengths adapt from block to block, predicted from the previous
// block or from the rows above.
#pragma once

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/BaseCodec.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the bit buffer (restarted every row: the reader moves the stream to
// each row's data), the row counter and copies of the previous two rows.
class SamsungCodec : public BaseCodec
{
public:
    explicit SamsungCodec(BaseReadWrite* stream);
    ~SamsungCodec() override;

    // `count` bits (0 to 32) from the top of the held bits, refilled a 32-bit
    // word (stream byte order) at a time.
    quint32 GetBits(int count);

    using BaseCodec::DecodeRow;
    // n; 0 when the data ends within the row, the previous rows and the row
    // counter then staying as they were.
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    // The sample of a previous row; samples a previous row lacks count as 0.
    static int Above(const std::vector<quint16>& previous, qint32 x)
    {
        return std::size_t(x) < previous.size() ? previous[std::size_t(x)] : 0;
    }

    // Words are taken from here four bytes at a time, only as needed; the
    // read-ahead goes back to the stream when a row ends.
    ByteSource m_source;
    quint64 m_bitBuffer = 0;
    qint32 m_bitsHeld = 0;
    qint32 m_rowCounter = 0;
    std::vector<quint16> m_previous;
    std::vector<quint16> m_beforePrevious;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
