// The bytes of a stream as the bit readers of the raw decoders consume them:
// read ahead in chunks, with the read-ahead given back at the end of a row.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

class BaseReadWrite;

// Holds a chunk read ahead from the stream (not owned). A device read per
// byte costs more than the decoding itself, so the decoders pull bytes from
// here and call GiveBack() when a row ends: the stream then seeks back over
// the bytes not used, standing right after the last byte taken, as if the
// bytes had been read one at a time. A sequential device, which cannot seek
// back, is read one byte at a time. The end of the data surfaces as the
// stream's own FileFormatError, thrown by its GetChar.
class ByteSource
{
public:
    explicit ByteSource(BaseReadWrite* stream);

    quint8 Next() { return m_next < m_size ? m_chunk[m_next++] : Refill(); }
    void GiveBack();

    // For decoders that unpack whole groups at a time: the bytes read ahead
    // and not yet taken, reading first when none are left (0 at the end of
    // the data or on a sequential device), Ahead() the first of them, and
    // Take() consumes n <= Available() of them. `wanted`, the bytes the
    // caller knows it needs (up to 1 MiB), sizes that read, so that little
    // has to be given back at the row's end.
    std::size_t Available(std::size_t wanted = 0)
    {
        return m_next < m_size ? m_size - m_next : ReadAhead(wanted);
    }
    const quint8* Ahead() const { return m_chunk.data() + m_next; }
    void Take(std::size_t n) { m_next += n; }

    // Gives the read-ahead back when a decoding call ends, by any way out.
    class RowScope
    {
    public:
        explicit RowScope(ByteSource& source) : m_source(source) {}
        RowScope(const RowScope&) = delete;
        RowScope& operator=(const RowScope&) = delete;
        ~RowScope() { m_source.GiveBack(); }

    private:
        ByteSource& m_source;
    };

private:
    quint8 Refill();
    std::size_t ReadAhead(std::size_t wanted);

    BaseReadWrite* m_stream;
    std::vector<quint8> m_chunk;
    std::size_t m_next = 0;
    std::size_t m_size = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
