// The row codec of Leaf raw data compressed with lossless JPEG, whose frames
// restart their predictors every so many samples behind a restart marker.
#pragma once

#include "formats/rawdecode/LosslessJpegDecoder.h"
#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns its decoder and the row number; the header is read once, at
// construction, and each call decodes the next row of the frame.
class LeafJpegCodec : public BaseCodec
{
public:
    // Reads the header at the stream's position; a header that fails (among
    // other things, a restart interval of 0) leaves a codec that decodes
    // nothing.
    explicit LeafJpegCodec(BaseReadWrite* stream);
    ~LeafJpegCodec() override;

    int GetBit() { return m_decoder.Bits().GetBit(); }
    int GetBits(unsigned count) { return m_decoder.Bits().GetBits(int(count)); }
    int GetHufValue(const HuffmanNode* tree) { return m_decoder.Bits().GetHufValue(tree); }
    bool ReadJpegHeader() { return m_decoder.ReadHeader(); }
    // The next row (components x width samples) without advancing the row
    // number; null when no header succeeded. The end of the data throws
    // FileFormatError.
    const quint16* ReadJpegRow();

    using BaseCodec::DecodeRow;
    // One frame row: min(n, row length) samples, the rest of the row dropped;
    // 0, with the row number kept, when the data ends.
    qint32 DecodeRow(quint16* row, qint32 count) override;

    const LosslessJpegDecoder& Decoder() const { return m_decoder; }

private:
    LosslessJpegDecoder m_decoder;
    qint32 m_rowNumber = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
