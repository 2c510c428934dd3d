// One complete zlib stream per row. Decoding pushes back what it read past its
// row's stream, so rows follow one another with no length between them.
#include "formats/stream/QorvaZipCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/ByteSwap.h"
#include "formats/stream/ZlibError.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

namespace {

// Ends the zlib stream on every way out, exceptions from the stream included.
struct DeflateGuard
{
    z_stream& s;
    ~DeflateGuard() { deflateEnd(&s); }
};

struct InflateGuard
{
    z_stream& s;
    ~InflateGuard() { inflateEnd(&s); }
};

} // namespace

QorvaZipCodec::QorvaZipCodec(BaseReadWrite* stream) : BaseCodec(stream)
{
    std::memset(m_buffer, 0, sizeof m_buffer);
}

QorvaZipCodec::~QorvaZipCodec() = default;

qint64 QorvaZipCodec::EncodeBytes(const quint8* data, qint64 size)
{
    if (size < 0) size = 0;
    if (size > qint64(std::numeric_limits<uInt>::max()))
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
    z_stream s{};
    int rc = deflateInit(&s, Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK) throw ZlibError(s, rc);
    DeflateGuard guard{s};
    s.next_in = const_cast<Bytef*>(data);
    s.avail_in = uInt(size);
    for (;;) {
        s.next_out = m_buffer;
        s.avail_out = sizeof m_buffer;
        rc = deflate(&s, Z_FINISH);
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK) throw ZlibError(s, rc);
        if (s.avail_out > 0) break;
        m_stream->WriteBuffer(m_buffer, qint64(sizeof m_buffer));
    }
    const qint64 filled = qint64(sizeof m_buffer - s.avail_out);
    if (filled > 0) m_stream->WriteBuffer(m_buffer, filled);
    return qint64(s.total_out);
}

qint64 QorvaZipCodec::DecodeBytes(quint8* data, qint64 size)
{
    if (size < 0) size = 0;
    if (size > qint64(std::numeric_limits<uInt>::max())) size = qint64(std::numeric_limits<uInt>::max());
    z_stream s{};
    int rc = inflateInit(&s);
    if (rc != Z_OK) throw ZlibError(s, rc);
    InflateGuard guard{s};
    s.next_out = data;
    s.avail_out = uInt(size);
    bool full = false;
    quint8 spare = 0;
    for (;;) {
        if (s.avail_in == 0) {
            const qint64 got = m_stream->ReadBuffer(m_buffer, qint64(sizeof m_buffer));
            if (got < 0) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
            if (got == 0) break;
            s.next_in = m_buffer;
            s.avail_in = uInt(got);
        }
        rc = inflate(&s, Z_SYNC_FLUSH);
        if (rc == Z_STREAM_END) break;
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR) throw ZlibError(s, rc);
        if (s.avail_out == 0) {
            // A stream longer than its row: stop at the row's end.
            if (full) break;
            // The row is complete, but the end of its stream (the last
            // block's end and the checksum) may still lie ahead, and the next
            // row starts after it: inflate on into one spare byte, which a
            // stream of exactly the row leaves empty.
            full = true;
            s.next_out = &spare;
            s.avail_out = 1;
        }
    }
    // Leave the stream right after this row's zlib stream, whatever was read ahead.
    for (uInt i = s.avail_in; i > 0; --i)
        m_stream->ungetChar(s.next_in[i - 1]);
    return std::min(size, qint64(s.total_out));
}

template <typename T> qint32 QorvaZipCodec::EncodeTyped(const T* row, qint32 count, std::vector<T>& scratch)
{
    const T* ordered = InStreamOrder(row, count, m_stream->IsBigEndian(), scratch);
    return qint32(EncodeBytes(reinterpret_cast<const quint8*>(ordered), qint64(count) * qint64(sizeof(T))));
}

template <typename T> qint32 QorvaZipCodec::DecodeTyped(T* row, qint32 count)
{
    const qint64 got = DecodeBytes(reinterpret_cast<quint8*>(row), qint64(count) * qint64(sizeof(T)));
    if (got <= 0) return qint32(got);
    const qint64 whole = got / qint64(sizeof(T));
    if (NeedsSwap(m_stream->IsBigEndian())) ReverseInPlace(row, whole);
    return qint32(whole);
}

qint32 QorvaZipCodec::DecodeRow(quint8* row, qint32 count)
{
    return qint32(DecodeBytes(row, count));
}
qint32 QorvaZipCodec::DecodeRow(quint16* row, qint32 count)
{
    return DecodeTyped(row, count);
}
qint32 QorvaZipCodec::DecodeRow(float* row, qint32 count)
{
    return DecodeTyped(row, count);
}
qint32 QorvaZipCodec::DecodeRow(double* row, qint32 count)
{
    return DecodeTyped(row, count);
}
qint32 QorvaZipCodec::EncodeRow(const quint8* row, qint32 count)
{
    return qint32(EncodeBytes(row, count));
}
qint32 QorvaZipCodec::EncodeRow(const quint16* row, qint32 count)
{
    return EncodeTyped(row, count, m_scratch16);
}

qint32 QorvaZipCodec::EncodeRow(const float* row, qint32 count)
{
    return EncodeTyped(reinterpret_cast<const quint32*>(row), count, m_scratch32);
}

qint32 QorvaZipCodec::EncodeRow(const double* row, qint32 count)
{
    return EncodeTyped(reinterpret_cast<const quint64*>(row), count, m_scratch64);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
