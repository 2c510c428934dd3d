// The base of the DNG lossless JPEG row codecs: the stream's lossless JPEG
// decoder behind the row codec interface. Never installed by itself.
#pragma once

#include "formats/rawdecode/LosslessJpegDecoder.h"
#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the decoder (bit reader, tables, predictors and rows), which persists
// from call to call; the subclasses decide when a header is read.
class JpegCodec : public BaseCodec
{
public:
    // `length16ReadsBits`: whether a difference length of 16 is followed by
    // 16 bits (DNG files older than version 1.1 wrote them).
    JpegCodec(BaseReadWrite* stream, bool length16ReadsBits);
    ~JpegCodec() override;

    int GetBit() { return m_decoder.Bits().GetBit(); }
    int GetBits(unsigned count) { return m_decoder.Bits().GetBits(int(count)); }
    int GetHufValue(const HuffmanNode* tree) { return m_decoder.Bits().GetHufValue(tree); }

    // The markers from the stream's position up to the scan; see
    // LosslessJpegDecoder::ReadHeader for what makes it false.
    bool ReadJpegHeader() { return m_decoder.ReadHeader(); }
    // Row `row` of the frame (components x width samples); null when no
    // header succeeded. The end of the data throws FileFormatError.
    const quint16* ReadJpegRow(int row);

    // Bits restart from a new byte and the tables are dropped.
    void Reset() override;

    const LosslessJpegDecoder& Decoder() const { return m_decoder; }

protected:
    LosslessJpegDecoder m_decoder;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
