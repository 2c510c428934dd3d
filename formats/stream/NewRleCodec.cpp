// Radiance scanline packets: 129-255 is a run of c - 128 copies of the next
// byte, 1-128 a literal of c bytes, 0 is invalid. The encoder keeps runs and
// literals to 127 samples; the decoder accepts literals of 128.
#include "formats/stream/NewRleCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

NewRleCodec::NewRleCodec(BaseReadWrite* stream) : BaseCodec(stream) {}

NewRleCodec::~NewRleCodec() = default;

// Fills the row one component at a time, stepping 4 bytes, so a short count is not a prefix of
// whole pixels: with width 4, a result of 5 means four reds and one green.
qint32 NewRleCodec::DecodeRow(quint8* row, qint32 count)
{
    qint32 stored = 0;
    try {
        // The scanline header is neither examined nor compared with the width.
        m_stream->ReadWord();
        m_stream->ReadWord();
        for (qint32 component = 0; component < 4; ++component) {
            qint32 pos = component;
            while (pos < count) {
                const quint8 c = m_stream->GetChar();
                if (c == 0) return stored;
                if (c > 128) {
                    const qint32 run = c - 128;
                    // This bounds the run by the whole row only; the test inside the loop stops it
                    // at the component's end. With count 8, a first run of 3 passes here, stores
                    // bytes 0 and 4, and returns 2.
                    if (qint64(stored) + run > count) return stored;
                    const quint8 value = m_stream->GetChar();
                    for (qint32 i = 0; i < run; ++i) {
                        if (pos >= count) return stored;
                        row[pos] = value;
                        pos += 4;
                        ++stored;
                    }
                } else {
                    for (qint32 i = 0; i < c; ++i) {
                        if (pos >= count) return stored;
                        row[pos] = m_stream->GetChar();
                        pos += 4;
                        ++stored;
                    }
                }
                if (stored == count) return count;
            }
        }
    } catch (const FileFormatError&) {
        return stored;
    }
    // Reached only for a count of zero or less, after the header has been consumed; a positive
    // count returns from inside the loop.
    return count;
}

qint32 NewRleCodec::EncodeRow(const quint8* row, qint32 count)
{
    const qint32 width = count > 0 ? count / 4 : 0;
    qint32 written = 0;
    try {
        // Both bytes are equal, so this marker is the same in either byte order. The header's four
        // bytes are not added to written.
        m_stream->WriteWord(0x0202);
        m_stream->WriteWord(quint16(width));
        for (qint32 component = 0; component < 4; ++component) {
            auto sample = [&](qint32 i) { return row[4 * i + component]; };
            qint32 i = 0;
            while (i < width) {
                // The last sample goes out as a literal of one, because the next branch reads
                // sample(i + 1).
                if (i == width - 1) {
                    written += qint32(m_stream->PutChar(1));
                    written += qint32(m_stream->PutChar(sample(i)));
                    i += 1;
                } else if (sample(i + 1) == sample(i)) {
                    qint32 run = 2;
                    // Longer runs are split: 300 equal samples become runs of 127, 127 and 46,
                    // with count bytes 255, 255 and 174.
                    while (run < 127 && i + run < width && sample(i + run) == sample(i))
                        ++run;
                    written += qint32(m_stream->PutChar(quint8(128 + run)));
                    written += qint32(m_stream->PutChar(sample(i)));
                    i += run;
                } else {
                    qint32 length = 1;
                    while (length < 127 && i + length < width) {
                        const qint32 p = i + length;
                        // A literal ends before the next equal pair, and the width test keeps
                        // sample(p + 1) inside the row. Samples 5, 6, 7, 7, 7 become 2, 5, 6, 131,
                        // 7.
                        if (p != width - 1 && sample(p) == sample(p + 1)) break;
                        ++length;
                    }
                    written += qint32(m_stream->PutChar(quint8(length)));
                    for (qint32 k = 0; k < length; ++k)
                        written += qint32(m_stream->PutChar(sample(i + k)));
                    i += length;
                }
            }
        }
    } catch (const FileFormatError&) {
        // Packets put out before the failure are not undone, so 0 does not mean that the stream is
        // unchanged.
        return 0;
    }
    return written;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
