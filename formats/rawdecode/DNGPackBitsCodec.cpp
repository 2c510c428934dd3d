// PackBits rows of DNG files: literal and repeat runs cut at the row's end.
#include "formats/rawdecode/DNGPackBitsCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

DNGPackBitsCodec::DNGPackBitsCodec(BaseReadWrite* stream) : BaseCodec(stream), m_source(stream) {}

DNGPackBitsCodec::~DNGPackBitsCodec() = default;

qint32 DNGPackBitsCodec::DecodeRow(quint8* row, qint32 count)
{
    if (count <= 0) return count;
    const ByteSource::RowScope giveBack(m_source);
    qint32 stored = 0;
    try {
        while (stored < count) {
            const int header = qint8(m_source.Next());
            if (header >= 0) {
                const qint32 take = std::min<qint32>(header + 1, count - stored);
                for (qint32 i = 0; i < take; ++i)
                    row[stored++] = m_source.Next();
            } else {
                // -128 repeats 129 times: it is no no-op in these files.
                const quint8 byte = m_source.Next();
                const qint32 take = std::min<qint32>(1 - header, count - stored);
                std::memset(row + stored, byte, std::size_t(take));
                stored += take;
            }
        }
    } catch (const FileFormatError&) {
    }
    return stored;
}

qint32 DNGPackBitsCodec::DecodeRow(quint16* row, qint32 count)
{
    if (count > std::numeric_limits<qint32>::max() / 2) return 0;
    // Through the virtual slot, as the byte rows of a subclass would be.
    const qint32 bytes = DecodeRow(reinterpret_cast<quint8*>(row), 2 * count);
    if (bytes <= 0) return bytes;
    const qint32 samples = bytes / 2;
    const bool bigEndian = m_stream->IsBigEndian();
    for (qint32 i = 0; i < samples; ++i) {
        quint8 pair[2];
        std::memcpy(pair, row + i, 2);
        row[i] = bigEndian ? qFromBigEndian<quint16>(pair) : qFromLittleEndian<quint16>(pair);
    }
    return samples;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
