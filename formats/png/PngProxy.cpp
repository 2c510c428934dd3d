/*
 * Holds the state of one current IDAT chunk between calls. Reading counts chunkBytes down to zero,
 * checks the CRC and goes on to the next offset; writing counts it up until the chunk is large
 * enough to complete. One object must therefore keep to one direction.
 */
#include "formats/png/PngProxy.h"

#include "formats/png/PngCrc.h"
#include "formats/stream/FileFormatError.h"

#include <QIODevice>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {
constexpr quint32 kIDAT = 0x49444154;
}

PngProxy::PngProxy(QIODevice* device) : BaseReadWrite(device, 0x4D4D) {}

PngProxy::PngProxy(QIODevice* device, const std::vector<unsigned long long>& offsets)
    : BaseReadWrite(device, 0x4D4D), chunkOffsets(offsets)
{
}

PngProxy::~PngProxy()
{
    try {
        Close();
    } catch (...) {
    }
}

qint64 PngProxy::ReadBuffer(quint8* data, qint64 count)
{
    // Loops past empty chunks, whose CRC the check after the data read would never reach.
    while (chunkBytes == 0) {
        if (chunkIndex >= chunkOffsets.size()) return 0;
        // Chunks that follow one another need no seek.
        if (quint64(Position()) != chunkOffsets[chunkIndex] && !Seek(chunkOffsets[chunkIndex]))
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
        ++chunkIndex;
        chunkBytes = ReadLong();
        chunkCrc = Crc32UpdateLong(0, ReadLong());
        if (chunkBytes == 0 && ReadLong() != chunkCrc)
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "CRC error!"));
    }
    // A call stops at the chunk's end, so it may return less than count: with 100 bytes left, a
    // request for 4096 gets 100.
    const qint64 take = std::min<qint64>(count, chunkBytes);
    const qint64 got = m_device->read(reinterpret_cast<char*>(data), take);
    if (got < 0) return got;
    chunkCrc = Crc32UpdateBytes(chunkCrc, data, size_t(got));
    // A chunk cut short by the end of the file ends here too; its CRC read
    // then fails as a read error.
    chunkBytes -= quint32(take);
    if (chunkBytes == 0 && ReadLong() != chunkCrc)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "CRC error!"));
    return got;
}

qint64 PngProxy::WriteBuffer(const quint8* data, qint64 count)
{
    if (chunkBytes == 0 && chunkStart == 0) {
        chunkStart = quint64(Position());
        // Holds the place of the length until Close() knows it.
        WriteLong(0);
        chunkCrc = Crc32UpdateLong(0, kIDAT);
        WriteLong(kIDAT);
    }
    chunkCrc = Crc32UpdateBytes(chunkCrc, data, size_t(count));
    BaseReadWrite::WriteBuffer(data, count);
    chunkBytes += quint32(count);
    // Data of one call is not split: 8000 bytes and then 500 make one chunk of 8500.
    if (chunkBytes > 8191) Close();
    return count;
}

void PngProxy::Close()
{
    // Reading leaves chunkStart at 0, so the destructor then writes nothing.
    if (chunkStart == 0) return;
    WriteLong(chunkCrc);
    // Length and type take 8 bytes, the CRC 4: 8500 bytes in a chunk at 100 end at 8612.
    const quint64 end = chunkStart + 8 + chunkBytes + 4;
    if (!Seek(chunkStart)) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    WriteLong(chunkBytes);
    if (!Seek(end)) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    chunkBytes = 0;
    chunkStart = 0;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
