// Deflate and inflate of PNG image data through the stream's 8-bit buffer
// reads and writes, so that a chunk proxy sees exactly the compressed bytes.
#include "formats/stream/PngZipCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/ZlibError.h"

#include <QtDebug>

#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

PngZipCodec::PngZipCodec(BaseReadWrite* stream, bool rawDeflate, int level)
    : BaseCodec(stream), m_level(level), m_rawDeflate(rawDeflate)
{
    std::memset(&m_zstream, 0, sizeof m_zstream);
    std::memset(m_buffer, 0, sizeof m_buffer);
}

PngZipCodec::~PngZipCodec()
{
    try {
        PngZipCodec::FlushData();
    } catch (const FileFormatError& e) {
        qCritical("PngZipCodec::~PngZipCodec() : exception caught %s", qPrintable(e.Message()));
    } catch (...) {
        qCritical("PngZipCodec::~PngZipCodec() : exception caught");
    }
}

void PngZipCodec::EndInflate()
{
    inflateEnd(&m_zstream);
    m_state = State::Idle;
}

qint32 PngZipCodec::FlushData()
{
    qint32 written = 0;
    if (m_state == State::Deflating || m_state == State::DeflatingFresh) {
        try {
            written = FinishDeflate(m_zstream, m_buffer, sizeof m_buffer, *m_stream);
        } catch (...) {
            m_state = State::Idle;
            throw;
        }
    } else if (m_state == State::Inflating || m_state == State::InflatingNoData) {
        inflateEnd(&m_zstream);
    }
    m_state = State::Idle;
    return written;
}

qint32 PngZipCodec::EncodeRow(const quint8* row, qint32 count)
{
    if (m_state != State::Deflating && m_state != State::DeflatingFresh) {
        FlushData();
        std::memset(&m_zstream, 0, sizeof m_zstream);
        const int rc = deflateInit(&m_zstream, m_level);
        if (rc != Z_OK) throw ZlibError(m_zstream, rc);
        m_state = State::DeflatingFresh;
    }
    qint32 written = 0;
    if (count > 0) {
        m_zstream.next_in = const_cast<Bytef*>(row);
        m_zstream.avail_in = uInt(count);
        m_zstream.next_out = m_buffer;
        m_zstream.avail_out = sizeof m_buffer;
        while (m_zstream.avail_in > 0) {
            const int rc = deflate(&m_zstream, Z_NO_FLUSH);
            if (rc != Z_OK) throw ZlibError(m_zstream, rc);
            if (m_zstream.avail_out == 0) {
                written += qint32(m_stream->WriteBuffer(m_buffer, qint64(sizeof m_buffer)));
                m_zstream.next_out = m_buffer;
                m_zstream.avail_out = sizeof m_buffer;
            }
        }
        const qint64 filled = qint64(sizeof m_buffer - m_zstream.avail_out);
        if (filled > 0) written += qint32(m_stream->WriteBuffer(m_buffer, filled));
    }
    m_state = State::Deflating;
    return written;
}

qint32 PngZipCodec::DecodeRow(quint8* row, qint32 count)
{
    if (m_state != State::Inflating && m_state != State::InflatingNoData) {
        FlushData();
        std::memset(&m_zstream, 0, sizeof m_zstream);
        const int rc = m_rawDeflate ? inflateInit2(&m_zstream, -15) : inflateInit(&m_zstream);
        if (rc != Z_OK) throw ZlibError(m_zstream, rc);
        m_state = State::InflatingNoData;
    }
    if (count <= 0) return 0;
    m_zstream.next_out = row;
    m_zstream.avail_out = uInt(count);
    for (;;) {
        if (m_zstream.avail_in == 0) {
            const qint64 got = m_stream->ReadBuffer(m_buffer, qint64(sizeof m_buffer));
            if (got < 0) {
                const FileFormatError error = ZlibError(m_zstream, Z_ERRNO);
                EndInflate();
                throw error;
            }
            if (got == 0 && m_state == State::InflatingNoData) return 0;
            if (got > 0) m_state = State::Inflating;
            m_zstream.next_in = m_buffer;
            m_zstream.avail_in = uInt(got);
        }
        const int rc = inflate(&m_zstream, Z_SYNC_FLUSH);
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            const FileFormatError error = ZlibError(m_zstream, rc);
            EndInflate();
            throw error;
        }
        if (rc == Z_BUF_ERROR) {
            EndInflate();
            return 0;
        }
        if (rc == Z_STREAM_END) {
            EndInflate();
            return count - qint32(m_zstream.avail_out);
        }
        if (m_zstream.avail_out == 0) return count;
    }
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
