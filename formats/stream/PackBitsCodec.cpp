// PackBits: literal packets of 1 to 128 bytes, repeat packets of 2 to 128.
// A packet that runs past the row's end is cut there; the end of the data
// inside a row is the stream's "Read error!".
#include "formats/stream/PackBitsCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/ByteSwap.h"

#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Packs and unpacks rows in the two 8-bit methods, which hold the packet logic; 16-bit and float
// rows pass through them as plain bytes. A typed row to be written is put in the stream's byte
// order before packing, and one being read is unpacked in place and swapped afterwards. Encoders
// return the sum of what PutChar returns, decoders a count of samples.
PackBitsCodec::PackBitsCodec(BaseReadWrite* stream) : BaseCodec(stream) {}

PackBitsCodec::~PackBitsCodec() = default;

qint32 PackBitsCodec::DecodeRow(quint8* row, qint32 count)
{
    // The loop tests for the row's end only after a store, so an empty row must leave here or
    // row[0] would be written.
    if (count <= 0) return 0;
    qint32 stored = 0;
    for (;;) {
        const qint8 header = qint8(m_stream->GetChar());
        if (header >= 0) {
            for (int i = 0; i <= header; ++i) {
                row[stored++] = m_stream->GetChar();
                if (stored == count) return count;
            }
        } else if (header != -128) {
            const quint8 value = m_stream->GetChar();
            // A repeat header h means 1 - h copies: -1 gives 2, -127 gives 128. Header -128
            // carries no data, and the loop goes on to the next header.
            for (int i = 0; i < 1 - header; ++i) {
                row[stored++] = value;
                if (stored == count) return count;
            }
        }
    }
}

// Bytes 5 5 5 7 8 become header -2 with 5, then header 1 with 7 8: five bytes in all.
qint32 PackBitsCodec::EncodeRow(const quint8* row, qint32 count)
{
    qint32 written = 0;
    qint32 pos = 0;
    while (pos < count) {
        if (pos == count - 1) {
            written += qint32(m_stream->PutChar(0));
            written += qint32(m_stream->PutChar(row[pos]));
            pos += 1;
        } else if (row[pos] == row[pos + 1]) {
            qint32 run = 2;
            while (run < 128 && pos + run < count && row[pos + run] == row[pos])
                ++run;
            written += qint32(m_stream->PutChar(quint8(1 - run)));
            written += qint32(m_stream->PutChar(row[pos]));
            pos += run;
        } else {
            qint32 length = 1;
            while (length < 128 && pos + length < count) {
                const qint32 p = pos + length;
                // Stops before an equal pair, which then opens its own repeat packet. The last
                // byte has no neighbour, so p is tested before row[p + 1] is read.
                if (p != count - 1 && row[p] == row[p + 1]) break;
                ++length;
            }
            written += qint32(m_stream->PutChar(quint8(length - 1)));
            for (qint32 i = 0; i < length; ++i)
                written += qint32(m_stream->PutChar(row[pos + i]));
            pos += length;
        }
    }
    return written;
}

template <typename T> qint32 PackBitsCodec::EncodeTyped(const T* row, qint32 count, std::vector<T>& scratch)
{
    // Keeps the byte count below within qint32: at most 1073741823 samples of two bytes.
    if (count > std::numeric_limits<qint32>::max() / qint32(sizeof(T)))
        count = std::numeric_limits<qint32>::max() / qint32(sizeof(T));
    const T* ordered = InStreamOrder(row, count, m_stream->IsBigEndian(), scratch);
    return EncodeRow(reinterpret_cast<const quint8*>(ordered), count * qint32(sizeof(T)));
}

template <typename T> qint32 PackBitsCodec::DecodeTyped(T* row, qint32 count)
{
    if (count > std::numeric_limits<qint32>::max() / qint32(sizeof(T)))
        count = std::numeric_limits<qint32>::max() / qint32(sizeof(T));
    const qint32 got = DecodeRow(reinterpret_cast<quint8*>(row), count * qint32(sizeof(T)));
    if (got <= 0) return got;
    // Bytes become samples here; a trailing part of a sample is not counted.
    const qint32 whole = got / qint32(sizeof(T));
    if (NeedsSwap(m_stream->IsBigEndian())) ReverseInPlace(row, whole);
    return whole;
}

qint32 PackBitsCodec::DecodeRow(quint16* row, qint32 count)
{
    return DecodeTyped(row, count);
}
qint32 PackBitsCodec::DecodeRow(float* row, qint32 count)
{
    return DecodeTyped(row, count);
}
qint32 PackBitsCodec::EncodeRow(const quint16* row, qint32 count)
{
    return EncodeTyped(row, count, m_scratch16);
}

// The float's bits are viewed as quint32, not converted, so reordering works on integers.
qint32 PackBitsCodec::EncodeRow(const float* row, qint32 count)
{
    return EncodeTyped(reinterpret_cast<const quint32*>(row), count, m_scratch32);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
