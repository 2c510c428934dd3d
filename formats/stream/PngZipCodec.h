// The PNG image data: one zlib stream (or, for files with the CgBI chunk, one
// raw deflate stream) across all 8-bit rows of the image.
#pragma once

#include "formats/stream/BaseCodec.h"

#include <zlib.h>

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
    qint32 EncodeRow(const quint8* row, qint32 count) override;

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;

private:
    enum class State
    {
        Idle,
        Deflating,
        DeflatingFresh,
        Inflating,
        InflatingNoData
    };

    void EndInflate();

    int m_level;
    z_stream m_zstream;
    quint8 m_buffer[4096];
    bool m_rawDeflate;
    State m_state = State::Idle;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
