// The shared part of the DNG lossless JPEG codecs.
#include "formats/rawdecode/JpegCodec.h"

#include "formats/rawdecode/ByteSource.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

JpegCodec::JpegCodec(BaseReadWrite* stream, bool length16ReadsBits)
    : BaseCodec(stream), m_decoder(stream, /*leaf=*/false, length16ReadsBits)
{
}

JpegCodec::~JpegCodec() = default;

const quint16* JpegCodec::ReadJpegRow(int row)
{
    if (!m_decoder.Usable()) return nullptr;
    const ByteSource::RowScope giveBack(m_decoder.Bits().Source());
    return m_decoder.ReadRow(row);
}

void JpegCodec::Reset()
{
    m_decoder.Reset();
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
