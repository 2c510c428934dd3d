// Differencing around ZipCodec's own rows; all arithmetic wraps around.
#include "formats/stream/ZipPredCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"

#include <cstring>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Stores each sample as its difference from the one to its left and sums the differences back when
// decoding. Every row starts from its own first value, so no sum carries over between rows. The
// results pass through the base codec's EncodeBytes, DecodeBytes and typed helpers, which keep the
// zlib stream open across rows.
ZipPredCodec::ZipPredCodec(BaseReadWrite* stream) : ZipCodec(stream) {}

ZipPredCodec::~ZipPredCodec() = default;

qint32 ZipPredCodec::EncodeRow(const quint8* row, qint32 count)
{
    if (count <= 0) return EncodeBytes(row, 0);
    m_scratch8.resize(std::size_t(count));
    // The row 10, 12, 11 is stored as 10, 2, 255; decoding adds 255 to 12 and wraps to 11.
    m_scratch8[0] = row[0];
    for (qint32 i = 1; i < count; ++i)
        m_scratch8[std::size_t(i)] = quint8(row[i] - row[i - 1]);
    return EncodeBytes(m_scratch8.data(), count);
}

qint32 ZipPredCodec::DecodeRow(quint8* row, qint32 count)
{
    const qint32 got = DecodeBytes(row, count);
    if (got > 1 && count != 1) {
        // Left to right, since each sum needs its left neighbour already restored.
        for (qint32 i = 1; i < count; ++i)
            row[i] = quint8(row[i] + row[i - 1]);
    }
    return got;
}

qint32 ZipPredCodec::EncodeRow(const quint16* row, qint32 count)
{
    if (count <= 0) return EncodeBytes(nullptr, 0);
    // The differences need a buffer of their own, because EncodeTyped takes m_scratch16 for the
    // reordered row. They are taken on host-order values, before any swap; decoding swaps first
    // and sums after.
    m_diff16.resize(std::size_t(count));
    m_diff16[0] = row[0];
    for (qint32 i = 1; i < count; ++i)
        m_diff16[std::size_t(i)] = quint16(row[i] - row[i - 1]);
    return EncodeTyped(m_diff16.data(), count, m_scratch16);
}

qint32 ZipPredCodec::DecodeRow(quint16* row, qint32 count)
{
    const qint32 got = DecodeTyped(row, count);
    if (got > 1 && count != 1) {
        for (qint32 i = 1; i < count; ++i)
            row[i] = quint16(row[i] + row[i - 1]);
    }
    return got;
}

// Four planes, most significant bytes first, differenced as one sequence; each
// plane is one 8-bit row of ZipCodec.
qint32 ZipPredCodec::EncodeRow(const float* row, qint32 count)
{
    if (count <= 0) return EncodeBytes(nullptr, 0);
    if (count > std::numeric_limits<qint32>::max() / 4)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
    const std::size_t n = std::size_t(count);
    m_scratch8.resize(4 * n);
    for (std::size_t i = 0; i < n; ++i) {
        quint32 bits;
        // Copies the bit pattern, not the value. The shifts then fix the byte order, so no swap
        // for the stream follows.
        std::memcpy(&bits, row + i, 4);
        for (std::size_t p = 0; p < 4; ++p)
            m_scratch8[p * n + i] = quint8(bits >> (24 - 8 * p));
    }
    // Not reset between planes: two values of 1.0 (3F800000) give planes 3F 3F, 80 80, 00 00, 00
    // 00, stored as 3F 00 41 00 80 00 00 00.
    quint8 previous = 0;
    for (std::size_t i = 0; i < 4 * n; ++i) {
        const quint8 b = m_scratch8[i];
        m_scratch8[i] = quint8(b - previous);
        previous = b;
    }
    qint32 written = 0;
    for (std::size_t p = 0; p < 4; ++p)
        written += EncodeBytes(m_scratch8.data() + p * n, count);
    return written;
}

qint32 ZipPredCodec::DecodeRow(float* row, qint32 count)
{
    if (count <= 0) return DecodeBytes(nullptr, 0);
    if (count > std::numeric_limits<qint32>::max() / 4) return 0;
    const std::size_t n = std::size_t(count);
    // Zeroed so that bytes the stream does not deliver act as differences of 0.
    m_scratch8.assign(4 * n, 0);
    qint32 got = 0;
    // The last plane's count is the one returned, so a stream that ended before that plane gives
    // 0.
    for (std::size_t p = 0; p < 4; ++p)
        got = DecodeBytes(m_scratch8.data() + p * n, count);
    quint8 sum = 0;
    std::vector<quint32>& bits = m_bits;
    bits.assign(n, 0);
    for (std::size_t p = 0; p < 4; ++p) {
        for (std::size_t i = 0; i < n; ++i) {
            sum = quint8(sum + m_scratch8[p * n + i]);
            // The planes rebuild a value from the top: 3F, 3F80, 3F8000, 3F800000.
            bits[i] = (bits[i] << 8) + sum;
        }
    }
    std::memcpy(row, bits.data(), 4 * n);
    return got;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
