// The image data of a PNG file as one byte stream: reading walks the IDAT
// chunks found by the scan and checks their CRCs, writing cuts the compressed
// stream into IDAT chunks of at least 8192 bytes.
#pragma once

#include "formats/stream/BaseReadWrite.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Shares the device (and its position) with the PngFileStruct it serves; no
// chunk reader may run between two of its reads. Owns no codec of its own.
class PngProxy : public BaseReadWrite
{
public:
    // For writing.
    explicit PngProxy(QIODevice* device);
    // For reading: the positions of the IDAT chunks' length fields, ascending.
    PngProxy(QIODevice* device, const std::vector<unsigned long long>& offsets);
    // Closes an IDAT chunk that is still open; a failure then is lost, so
    // writers call Close() first.
    ~PngProxy() override;

    using BaseReadWrite::ReadBuffer;
    using BaseReadWrite::WriteBuffer;
    qint64 ReadBuffer(quint8* data, qint64 count) override;
    qint64 WriteBuffer(const quint8* data, qint64 count) override;

    // Completes the open chunk with its length and CRC.
    void Close();

    quint32 chunkIndex = 0;
    quint32 chunkBytes = 0;
    quint32 chunkCrc = 0;
    quint64 chunkStart = 0;
    std::vector<unsigned long long> chunkOffsets;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
