// The row codec of DNG strips compressed with lossless JPEG: one stream
// decoded row after row and handed out as one run of samples.
#pragma once

#include "formats/rawdecode/JpegCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Adds the current decoded row and the next row number to JpegCodec. The
// header is read once, at construction; the rows then continue across calls
// whatever length the caller asks for, and across strips when the reader
// moves the stream on (the bit reader and row numbers carry over).
class StripJpegCodec : public JpegCodec
{
public:
    // Reads the header at the stream's position; a header that fails leaves
    // a codec that decodes nothing.
    StripJpegCodec(BaseReadWrite* stream, bool length16ReadsBits);
    ~StripJpegCodec() override;

    using JpegCodec::DecodeRow;
    // The next n samples (low 8 bits in 8-bit rows); fewer when the data ends.
    qint32 DecodeRow(quint8* row, qint32 count) override;
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    template <typename T> qint32 Decode(T* row, qint32 count);

    const quint16* m_currentRow = nullptr;
    quint16 m_nextRow = 0;
    int m_rowPosition = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
