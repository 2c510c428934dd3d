// A streaming deflate across rows. zlib keeps part of each row back, so a row
// often reports 0 bytes and FlushData writes the rest.
#include "formats/stream/ZipCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/ByteSwap.h"
#include "formats/stream/ZlibError.h"

#include <QtDebug>

#include <cstring>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Runs rows through one zlib stream that stays open between calls, with m_state telling its
// direction. Typed rows settle size and byte order, then go through EncodeBytes or DecodeBytes,
// which open the stream on first use after flushing one left open in the other direction. Both
// share m_buffer: compressed output when encoding, unread input when decoding. FlushData has to
// end each stream, since deflate holds data back and a finished stream decodes nothing more until
// then.
ZipCodec::ZipCodec(BaseReadWrite* stream) : BaseCodec(stream)
{
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(&m_zstream, 0, sizeof m_zstream);
}

ZipCodec::~ZipCodec()
{
    // Destructors never throw; SetCodec finishes a codec before dropping it so
    // that such a failure normally surfaces there.
    try {
        ZipCodec::FlushData();
    } catch (const FileFormatError& e) {
        qCritical("ZipCodec::~ZipCodec() : exception caught %s", qPrintable(e.Message()));
    } catch (...) {
        qCritical("ZipCodec::~ZipCodec() : exception caught");
    }
}

void ZipCodec::PushBackInput()
{
    // Last byte first, because what is put back last is read first: left-over A B C goes back as
    // C, B, A and reads again as A B C.
    for (uInt i = m_zstream.avail_in; i > 0; --i)
        m_stream->ungetChar(m_zstream.next_in[i - 1]);
    // DecodeBytes pushes back at the stream's end and FlushData does so again; the zero keeps the
    // same bytes from going back twice.
    m_zstream.avail_in = 0;
}

qint32 ZipCodec::FlushData()
{
    qint32 written = 0;
    switch (m_state) {
    case State::Idle:
        return 0;
    case State::Deflating:
    case State::DeflatingFresh:
        try {
            written = FinishDeflate(m_zstream, m_buffer, sizeof m_buffer, *m_stream);
        } catch (...) {
            // FinishDeflate has already ended the stream when it throws, so a state left at
            // Deflating would make the destructor finish it again.
            m_state = State::Idle;
            throw;
        }
        break;
    case State::Inflating:
    case State::InflatingNoData:
    case State::Finished:
        try {
            PushBackInput();
        } catch (...) {
            inflateEnd(&m_zstream);
            m_state = State::Idle;
            throw;
        }
        inflateEnd(&m_zstream);
        break;
    }
    m_state = State::Idle;
    return written;
}

qint32 ZipCodec::EncodeBytes(const quint8* data, qint32 size)
{
    if (m_state != State::Deflating && m_state != State::DeflatingFresh) {
        FlushData(); // a decoding cycle left open ends before writing starts
        std::memset(&m_zstream, 0, sizeof m_zstream);
        const int rc = deflateInit(&m_zstream, Z_DEFAULT_COMPRESSION);
        if (rc != Z_OK) throw ZlibError(m_zstream, rc);
        m_state = State::DeflatingFresh;
    }
    qint32 written = 0;
    // An empty row writes nothing, yet it has opened the stream, so FlushData still emits a
    // complete zlib stream.
    if (size > 0) {
        m_zstream.next_in = const_cast<Bytef*>(data);
        m_zstream.avail_in = uInt(size);
        for (;;) {
            m_zstream.next_out = m_buffer;
            m_zstream.avail_out = sizeof m_buffer;
            const int rc = deflate(&m_zstream, Z_NO_FLUSH);
            // Z_BUF_ERROR only says that no progress was possible: the input is
            // used up and the last buffer happened to fill exactly.
            if (rc != Z_OK && rc != Z_BUF_ERROR) throw ZlibError(m_zstream, rc);
            const qint64 produced = qint64(sizeof m_buffer - m_zstream.avail_out);
            if (produced > 0) written += qint32(m_stream->WriteBuffer(m_buffer, produced));
            // Room left in the buffer means deflate has taken the whole input; a full 4096 bytes
            // may leave output pending, so the loop goes round again.
            if (m_zstream.avail_out > 0 || rc == Z_BUF_ERROR) break;
        }
    }
    m_state = State::Deflating;
    return written;
}

qint32 ZipCodec::DecodeBytes(quint8* data, qint32 size)
{
    if (m_state == State::Finished) return 0;
    if (m_state != State::Inflating && m_state != State::InflatingNoData) {
        FlushData(); // an encoding cycle left open ends before reading starts
        // Null allocator fields select zlib's default allocator, and a zero avail_in makes the
        // loop below read fresh input.
        std::memset(&m_zstream, 0, sizeof m_zstream);
        const int rc = inflateInit(&m_zstream);
        if (rc != Z_OK) throw ZlibError(m_zstream, rc);
        m_state = State::InflatingNoData;
    }
    if (size <= 0) return 0;
    m_zstream.next_out = data;
    m_zstream.avail_out = uInt(size);
    for (;;) {
        // Input left over from the previous row is still in m_buffer and must be used up before
        // the buffer is refilled.
        if (m_zstream.avail_in == 0) {
            const qint64 got = m_stream->ReadBuffer(m_buffer, qint64(sizeof m_buffer));
            if (got < 0) throw ZlibError(m_zstream, Z_ERRNO);
            // A source that is empty from the start gives 0 rather than an error.
            if (got == 0 && m_state == State::InflatingNoData) return 0;
            if (got > 0) m_state = State::Inflating;
            m_zstream.next_in = m_buffer;
            m_zstream.avail_in = uInt(got);
        }
        const int rc = inflate(&m_zstream, Z_SYNC_FLUSH);
        // The inflate stream stays allocated on this throw; a later FlushData, at the latest from
        // the destructor, releases it.
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
            throw ZlibError(m_zstream, rc);
        if (rc == Z_BUF_ERROR) return 0;
        if (rc == Z_STREAM_END) {
            m_state = State::Finished;
            PushBackInput();
            return size - qint32(m_zstream.avail_out);
        }
        // When a row fills exactly, zlib may not have reported the stream's end yet; the next call
        // then meets it.
        if (m_zstream.avail_out == 0) return size;
    }
}

template <typename T> qint32 ZipCodec::EncodeTyped(const T* row, qint32 count, std::vector<T>& scratch)
{
    // Keeps the byte count within qint32: for 4-byte values the limit is 536870911.
    if (count > std::numeric_limits<qint32>::max() / qint32(sizeof(T)))
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
    const T* ordered = InStreamOrder(row, count, m_stream->IsBigEndian(), scratch);
    return EncodeBytes(reinterpret_cast<const quint8*>(ordered), count * qint32(sizeof(T)));
}

template <typename T> qint32 ZipCodec::DecodeTyped(T* row, qint32 count)
{
    if (count > std::numeric_limits<qint32>::max() / qint32(sizeof(T))) return 0;
    const qint32 got = DecodeBytes(reinterpret_cast<quint8*>(row), count * qint32(sizeof(T)));
    if (got <= 0) return got;
    // Typed rows report values, not bytes: 7 bytes of quint16 count as 3, and the odd byte is not
    // swapped.
    const qint32 whole = got / qint32(sizeof(T));
    if (NeedsSwap(m_stream->IsBigEndian())) ReverseInPlace(row, whole);
    return whole;
}

qint32 ZipCodec::DecodeRow(quint8* row, qint32 count)
{
    return DecodeBytes(row, count);
}
qint32 ZipCodec::DecodeRow(quint16* row, qint32 count)
{
    return DecodeTyped(row, count);
}
qint32 ZipCodec::DecodeRow(float* row, qint32 count)
{
    return DecodeTyped(row, count);
}
qint32 ZipCodec::EncodeRow(const quint8* row, qint32 count)
{
    return EncodeBytes(row, count);
}
qint32 ZipCodec::EncodeRow(const quint16* row, qint32 count)
{
    return EncodeTyped(row, count, m_scratch16);
}

qint32 ZipCodec::EncodeRow(const float* row, qint32 count)
{
    return EncodeTyped(reinterpret_cast<const quint32*>(row), count, m_scratch32);
}

// ZipPredCodec's typed rows go through these.
template qint32 ZipCodec::EncodeTyped<quint16>(const quint16*, qint32, std::vector<quint16>&);
// The template bodies are visible only in this source file, so a derived codec that needs another
// type needs its instantiation here.
template qint32 ZipCodec::DecodeTyped<quint16>(quint16*, qint32);

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
