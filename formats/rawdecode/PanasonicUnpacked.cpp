// Panasonic unpacked rows: zero samples mended, then the samples moved down.
#include "formats/rawdecode/PanasonicUnpacked.h"

#include "formats/stream/BaseReadWrite.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

PanasonicUnpacked::PanasonicUnpacked(BaseReadWrite* stream, qint32 bitsPerSample)
    : BaseCodec(stream), m_bitsPerSample(std::clamp(bitsPerSample, 0, 16))
{
}

PanasonicUnpacked::~PanasonicUnpacked() = default;

qint32 PanasonicUnpacked::DecodeRow(quint16* row, qint32 count)
{
    if (count <= 0) return 0;
    const qint64 read = m_stream->ReadBuffer(row, qint64(count));
    if (read <= 0) return 0;
    const qint32 got = qint32(read);
    // A zero is a dead photosite: the mean of the same colour on either side
    // stands in for it, taking already mended samples on the left.
    if (got > 4) {
        for (qint32 p = 2; p < got - 2; ++p) {
            if (row[p] == 0) row[p] = quint16((row[p - 2] + row[p + 2]) >> 1);
        }
    }
    const int shift = 16 - m_bitsPerSample;
    for (qint32 p = 0; p < got; ++p)
        row[p] = quint16(row[p] >> shift);
    return got;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
