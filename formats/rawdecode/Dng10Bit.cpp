// 10-bit DNG samples, most significant bit first, no byte stuffing.
#include "formats/rawdecode/Dng10Bit.h"

#include "formats/rawdecode/SampleLoop.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

Dng10Bit::Dng10Bit(BaseReadWrite* stream) : BaseCodec(stream), m_bits(stream) {}

Dng10Bit::~Dng10Bit() = default;

qint32 Dng10Bit::DecodeRow(quint16* row, qint32 count)
{
    return DecodeSamples(m_bits.Source(), row, count, [this] { return m_bits.GetBits(10); });
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
