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

    BaseReadWrite* m_stream;
    std::vector<quint8> m_chunk;
    std::size_t m_next = 0;
    std::size_t m_size = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
