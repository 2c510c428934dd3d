// Deflate and inflate of PNG image data through the stream's 8-bit buffer
// reads and writes, so that a chunk proxy sees exactly the compressed bytes.
#include "formats/stream/PngZipCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/ZlibError.h"

#include <QtDebug>

#include <algorithm>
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
    m_aheadAt = m_aheadEnd = 0;
    m_aheadEnding = Inflated::Full;
    m_error.reset();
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

PngZipCodec::Inflated PngZipCodec::Inflate(quint8* out, qint32 count, qint32& produced)
{
    const Inflated ending = InflateBlock(out, count, produced);
    m_lastEnding = ending;
    return ending;
}

PngZipCodec::Inflated PngZipCodec::InflateBlock(quint8* out, qint32 count, qint32& produced)
{
    m_zstream.next_out = out;
    m_zstream.avail_out = uInt(count);
    produced = 0;
    for (;;) {
        if (m_zstream.avail_in == 0) {
            const qint64 got = m_stream->ReadBuffer(m_buffer, qint64(sizeof m_buffer));
            if (got < 0) {
                produced = count - qint32(m_zstream.avail_out);
                m_error.reset(new FileFormatError(ZlibError(m_zstream, Z_ERRNO)));
                EndInflate();
                return Inflated::Failed;
            }
            if (got == 0 && m_state == State::InflatingNoData) return Inflated::NoData;
            if (got > 0) m_state = State::Inflating;
            m_zstream.next_in = m_buffer;
            m_zstream.avail_in = uInt(got);
        }
        const int rc = inflate(&m_zstream, Z_SYNC_FLUSH);
        produced = count - qint32(m_zstream.avail_out);
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            m_error.reset(new FileFormatError(ZlibError(m_zstream, rc)));
            EndInflate();
            return Inflated::Failed;
        }
        if (rc == Z_BUF_ERROR) {
            EndInflate();
            return Inflated::Cut;
        }
        if (rc == Z_STREAM_END) {
            EndInflate();
            return Inflated::Ended;
        }
        if (m_zstream.avail_out == 0) return Inflated::Full;
    }
}

qint32 PngZipCodec::DecodeRow(quint8* row, qint32 count)
{
    // An ending that DecodeSome left for the next call is met first.
    if (m_aheadAt == m_aheadEnd && m_aheadEnding == Inflated::Full && m_state != State::Inflating &&
        m_state != State::InflatingNoData) {
        FlushData();
        std::memset(&m_zstream, 0, sizeof m_zstream);
        const int rc = m_rawDeflate ? inflateInit2(&m_zstream, -15) : inflateInit(&m_zstream);
        if (rc != Z_OK) throw ZlibError(m_zstream, rc);
        m_state = State::InflatingNoData;
        m_aheadEnding = Inflated::Full;
        m_lastEnding = Inflated::Full;
    }
    if (count <= 0) return 0;
    // Short rows (a picture of one column has rows of a byte or two) are
    // served from a block inflated ahead: zlib's cost per call would
    // otherwise be paid once a row. What the stream holds after the block is
    // not looked at until a row needs it, and a row meets the stream's end,
    // its cut or its damage where it would have without the block.
    qint32 done = 0;
    for (;;) {
        const qint32 take = std::min(count - done, qint32(m_aheadEnd - m_aheadAt));
        if (take > 0) {
            std::memcpy(row + done, m_ahead.data() + m_aheadAt, size_t(take));
            m_aheadAt += size_t(take);
            done += take;
        }
        const bool drained = m_aheadAt == m_aheadEnd;
        if (drained && m_aheadEnding != Inflated::Full) {
            const Inflated ending = m_aheadEnding;
            m_aheadEnding = Inflated::Full;
            m_aheadAt = m_aheadEnd = 0;
            if (ending == Inflated::Failed) {
                const FileFormatError error = *m_error;
                m_error.reset();
                throw error;
            }
            // The stream's end gives the row what it holds; a cut stream or
            // no data at all gives no row.
            if (ending == Inflated::Ended) return done;
            if (done == count) return count;
            return 0;
        }
        if (done == count) return count;
        if (m_state != State::Inflating && m_state != State::InflatingNoData) return 0;
        const qint32 left = count - done;
        if (left >= qint32(AheadBytes)) {
            // A long row is inflated into itself.
            qint32 produced = 0;
            const Inflated got = Inflate(row + done, left, produced);
            switch (got) {
            case Inflated::Full:
                return count;
            case Inflated::Ended:
                return done + produced;
            case Inflated::Failed: {
                const FileFormatError error = *m_error;
                m_error.reset();
                throw error;
            }
            default:
                return 0;
            }
        }
        m_ahead.resize(AheadBytes);
        qint32 produced = 0;
        m_aheadEnding = Inflate(m_ahead.data(), qint32(AheadBytes), produced);
        m_aheadAt = 0;
        m_aheadEnd = size_t(produced);
    }
}

PngZipCodec::Rest PngZipCodec::InflateRest()
{
    // The block inflated ahead may hold bytes past the rows, and how the
    // stream ended after them.
    bool past = m_aheadAt != m_aheadEnd;
    m_aheadAt = m_aheadEnd = 0;
    m_aheadEnding = Inflated::Full;
    if (m_lastEnding == Inflated::Full &&
        (m_state == State::Inflating || m_state == State::InflatingNoData)) {
        std::vector<quint8> scratch(AheadBytes);
        for (;;) {
            qint32 produced = 0;
            const Inflated got = Inflate(scratch.data(), qint32(scratch.size()), produced);
            if (got != Inflated::Full) {
                past = past || produced > 0;
                break;
            }
            past = true;
        }
    }
    const Inflated ending = m_lastEnding;
    FlushData();
    switch (ending) {
    case Inflated::Ended:
        return Rest::Ended;
    case Inflated::Failed:
        return past ? Rest::DamagedLater : Rest::DamagedNext;
    default:
        return Rest::Cut;
    }
}

qint32 PngZipCodec::TakeAhead(quint8* out, qint32 count)
{
    const qint32 take = std::min(count, qint32(m_aheadEnd - m_aheadAt));
    if (take <= 0) return 0;
    std::memcpy(out, m_ahead.data() + m_aheadAt, size_t(take));
    m_aheadAt += size_t(take);
    // The stream's end and a cut are over once their bytes are out, as
    // DecodeRow has them; damage waits for the call after them.
    if (m_aheadAt == m_aheadEnd && m_aheadEnding != Inflated::Full && m_aheadEnding != Inflated::Failed) {
        m_aheadEnding = Inflated::Full;
        m_aheadAt = m_aheadEnd = 0;
    }
    return take;
}

qint32 PngZipCodec::DecodeSome(quint8* out, qint32 count)
{
    if (count <= 0 || m_aheadAt == m_aheadEnd) {
        // What a row would meet now, a fresh block or the ending of the last
        // one, through a row of one byte; then the rest of the block. Never
        // more is inflated than the rows read so far needed.
        if (DecodeRow(out, std::min(count, qint32(1))) < 1) return 0;
        return 1 + TakeAhead(out + 1, count - 1);
    }
    return TakeAhead(out, count);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
