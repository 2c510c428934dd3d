// The PNG image data: one zlib stream (or, for files with the CgBI chunk, one
// raw deflate stream) across all 8-bit rows of the image.
#pragma once

#include "formats/stream/BaseCodec.h"
#include "formats/stream/FileFormatError.h"

#include <zlib.h>

#include <memory>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns one zlib stream at a time, opened by the first row; a decoding cycle
// ends at the stream's end or on an error, an encoding cycle in FlushData,
// which the destructor also calls.
class PngZipCodec : public BaseCodec
{
public:
    // level: zlib's scale, -1 for zlib's default. rawDeflate: the data carry
    // no zlib header and checksum.
    PngZipCodec(BaseReadWrite* stream, bool rawDeflate, int level);
    ~PngZipCodec() override;

    qint32 FlushData() override;
    qint32 DecodeRow(quint8* row, qint32 count) override;
    // Up to count bytes of what the rows read next would be handed (at most
    // a block inflated ahead), into out: for a reader of short rows that
    // splits them itself, one call for many rows. The count returned, 0 at
    // the stream's end, where the data is cut or missing; the bytes before a
    // cut or damage are handed out first, and the damage is thrown by the
    // call after them, as by the row that reads past them.
    qint32 DecodeSome(quint8* out, qint32 count);
    qint32 EncodeRow(const quint8* row, qint32 count) override;

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;

    // How the stream goes on after the last row a reader takes.
    enum class Rest
    {
        Ended,       // it ends within its data, whatever it holds past the rows
        Cut,         // the data end before the stream does
        DamagedNext, // damage or an unreadable device right after the rows
        DamagedLater // damage past bytes the rows did not take
    };
    // Inflates what the stream holds past the rows read, into a block of its
    // own, to the stream's end or the end of its data; ends the cycle.
    Rest InflateRest();

private:
    enum class State
    {
        Idle,
        Deflating,
        DeflatingFresh,
        Inflating,
        InflatingNoData
    };

    // How an inflate into a block ended.
    enum class Inflated
    {
        Full,   // the block is full, the stream goes on
        Ended,  // at the stream's end
        Cut,    // the data ended before the stream did
        NoData, // no data at all
        Failed  // damaged or unreadable, the error in m_error
    };
    static constexpr size_t AheadBytes = 16384;

    void EndInflate();
    // Up to count bytes of the block inflated ahead, none beyond it.
    qint32 TakeAhead(quint8* out, qint32 count);
    // Inflates up to count bytes into out; produced receives how many came.
    // The ending is kept in m_lastEnding; InflateBlock is the inflate alone.
    Inflated Inflate(quint8* out, qint32 count, qint32& produced);
    Inflated InflateBlock(quint8* out, qint32 count, qint32& produced);

    int m_level;
    z_stream m_zstream;
    quint8 m_buffer[4096];
    bool m_rawDeflate;
    State m_state = State::Idle;
    // Bytes inflated ahead for short rows, [m_aheadAt, m_aheadEnd) not yet
    // handed out, and how the inflate that made them ended.
    std::vector<quint8> m_ahead;
    size_t m_aheadAt = 0;
    size_t m_aheadEnd = 0;
    Inflated m_aheadEnding = Inflated::Full;
    // How the cycle's last inflate into a block ended, seen or not by a row.
    Inflated m_lastEnding = Inflated::Full;
    std::unique_ptr<FileFormatError> m_error;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
