// Three-byte groups of two 12-bit samples, high bits first.
#include "formats/rawdecode/Raw12Bit.h"

#include "formats/stream/FileFormatError.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

int Raw12Bit::Get12Bits()
{
    if (!m_halfDone) {
        const int b0 = m_source.Next();
        m_saved = m_source.Next();
        m_halfDone = true;
        return b0 << 4 | m_saved >> 4;
    }
    const int b2 = m_source.Next();
    m_halfDone = false;
    return (m_saved & 0x0F) << 8 | b2;
}

qint32 Raw12Bit::DecodeRow(quint16* row, qint32 count)
{
    if (count <= 0) return 0;
    const ByteSource::RowScope giveBack(m_source);
    qint32 stored = 0;
    try {
        if (m_halfDone) row[stored++] = quint16(Get12Bits());
        // Whole groups straight from the bytes read ahead: this codec carries
        // the uncompressed data of most cameras, where the loop is the cost.
        while (count - stored >= 2) {
            const std::size_t groups =
                std::min<std::size_t>(std::size_t(count - stored) / 2, m_source.Available() / 3);
            if (groups == 0) {
                // A group split between chunks, or the end of the data.
                row[stored++] = quint16(Get12Bits());
                row[stored++] = quint16(Get12Bits());
                continue;
            }
            const quint8* p = m_source.Ahead();
            const quint8* end = p + 3 * groups;
            quint16* to = row + stored;
            // Two groups from one 8-byte load while 8 bytes are there to load.
            for (; end - p >= 8; p += 6, to += 4) {
                quint64 v;
                std::memcpy(&v, p, 8);
                v = qFromBigEndian(v);
                to[0] = quint16(v >> 52);
                to[1] = quint16(v >> 40 & 0x0FFF);
                to[2] = quint16(v >> 28 & 0x0FFF);
                to[3] = quint16(v >> 16 & 0x0FFF);
            }
            for (; p < end; p += 3, to += 2) {
                to[0] = quint16(p[0] << 4 | p[1] >> 4);
                to[1] = quint16((p[1] & 0x0F) << 8 | p[2]);
            }
            m_source.Take(groups * 3);
            stored += qint32(groups * 2);
        }
        if (stored < count) row[stored++] = quint16(Get12Bits());
    } catch (const FileFormatError&) {
    }
    return stored;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
