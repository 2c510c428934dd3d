// Chunked reading for the bit readers, and the seek back over the unused part.
#include "formats/rawdecode/ByteSource.h"

#include "formats/stream/BaseReadWrite.h"

#include <QIODevice>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {
constexpr std::size_t kChunkSize = 4096;
constexpr std::size_t kLargestRead = std::size_t(1) << 20;
} // namespace

ByteSource::ByteSource(BaseReadWrite* stream) : m_stream(stream)
{
    const QIODevice* device = stream ? stream->Device() : nullptr;
    if (device && !device->isSequential()) m_chunk.resize(kChunkSize);
}

quint8 ByteSource::Refill()
{
    m_next = m_size = 0;
    if (!m_chunk.empty()) {
        const qint64 got = m_stream->ReadBuffer(m_chunk.data(), qint64(kChunkSize));
        if (got > 0) {
            m_size = std::size_t(got);
            return m_chunk[m_next++];
        }
    }
    // One byte at a time, or the end of the data: the stream's own read
    // throws its error there.
    return m_stream->GetChar();
}

std::size_t ByteSource::ReadAhead(std::size_t wanted)
{
    if (m_chunk.empty()) return 0;
    const std::size_t size = wanted == 0 ? kChunkSize : std::min(wanted, kLargestRead);
    if (m_chunk.size() < size) m_chunk.resize(size);
    const qint64 got = m_stream->ReadBuffer(m_chunk.data(), qint64(size));
    m_next = 0;
    m_size = got > 0 ? std::size_t(got) : 0;
    return m_size;
}

void ByteSource::GiveBack()
{
    if (m_next < m_size) {
        const qint64 unused = qint64(m_size - m_next);
        m_stream->Seek(quint64(m_stream->Position() - unused));
    }
    m_next = m_size = 0;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
