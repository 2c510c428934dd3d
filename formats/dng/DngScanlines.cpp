// The DNG structure's row codecs and its cursor over the raw image's strips
// or tiles.
#include "formats/dng/DngFileStruct.h"

#include "formats/rawdecode/DNGPackBitsCodec.h"
#include "formats/rawdecode/Dng8Bit.h"
#include "formats/rawdecode/DngPackedRows.h"
#include "formats/rawdecode/StripJpegCodec.h"
#include "formats/rawdecode/TileJpegCodec.h"
#include "formats/rawlossy/StripLossyJpegCodec.h"
#include "formats/rawlossy/TileLossyJpegCodec.h"
#include "formats/stream/FileFormatError.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

using Codecs::BaseCodec;

bool DngFileStruct::SeekSegment()
{
    m_segmentLeftOut = false;
    if (segmentIndex < 0 || std::size_t(segmentIndex) >= segmentOffsets.size()) return false;
    const std::size_t segment = std::size_t(segmentIndex++);
    // A segment left out has no bytes to go to: its rows are zeros.
    m_segmentLeftOut = SegmentLeftOut(segment);
    return m_segmentLeftOut || Seek(segmentOffsets[segment]);
}

namespace {

FileFormatError unsupportedDepth()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported bit depth!"));
}

// The lossy strip at the stream's position, held to the sensor rows that
// one strip fills.
BaseCodec* lossyStrip(DngFileStruct& file)
{
    const quint64 rowSamples =
        quint64(std::max(file.sensorWidth, 1)) * quint64(std::max(file.samplesPerPixel, 1));
    const quint64 rows = quint64(std::max(std::min(file.rowsPerSegment, file.sensorHeight), 1));
    return new Codecs::StripLossyJpegCodec(&file, rowSamples, rows);
}

} // namespace

void DngFileStruct::SetCodec()
{
    const bool tiled = tileWidth != 0 && tileLength != 0;
    // DNG 1.0 files wrote the lossless JPEG length field differently.
    const bool oldVersion = dngVersion != 0 && dngVersion <= 0x0100FFFFu;
    const unsigned bits = storedBitsPerSample;
    // Floating-point samples, and depths beyond 16 bits, would be read as
    // integers of another size: noise shown as the picture.
    if (sampleFormat == 3 || bits == 0 || bits > 16) throw unsupportedDepth();
    boost::shared_ptr<BaseCodec> codec;
    // A tile's frame is held to the declared tile, while a read may take
    // only its first rows.
    const qint64 tileSamples = qint64(tileWidth) * qint64(tileLength) * qint64(std::max(samplesPerPixel, 1));
    switch (compression) {
    case 7:
        if (!tiled) {
            SeekSegment();
            rowsInSegment = 0;
            // A strip left out has no stream: the next strip's codec is made
            // when its rows are reached.
            if (!m_segmentLeftOut) codec.reset(new Codecs::StripJpegCodec(this, oldVersion));
        } else {
            codec.reset(new Codecs::TileJpegCodec(this, oldVersion, tileSamples));
        }
        break;
    case 34892:
        if (!tiled) {
            SeekSegment();
            rowsInSegment = 0;
            if (!m_segmentLeftOut) codec.reset(lossyStrip(*this));
        } else {
            codec.reset(new Codecs::TileLossyJpegCodec(this, quint64(tileSamples)));
        }
        break;
    case 32773:
        // The runs code whole bytes of 8- or 16-bit samples.
        if (bits != 8 && bits != 16) throw unsupportedDepth();
        codec.reset(new Codecs::DNGPackBitsCodec(this));
        break;
    case 1: {
        // One stored row: a strip's row of the sensor, or a tile's row.
        const long long rowSamples = (tiled ? (long long)tileWidth : (long long)std::max(sensorWidth, 1)) *
                                     std::max(samplesPerPixel, 1);
        if (bits == 8)
            codec.reset(new Codecs::Dng8Bit(this));
        else if (Codecs::DngPackedRows::Unpacks(bits))
            codec.reset(new Codecs::DngPackedRows(this, int(bits),
                                                  qint32(std::min<long long>(rowSamples, 1LL << 30))));
        else if (bits != 16)
            throw unsupportedDepth();
        // 16-bit samples keep the plain codec, in the file's byte order.
        break;
    }
    default:
        throw FileFormatError(
            FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported compression: %1"))
                .Message()
                .arg(compression));
    }
    if (codec) TiffFileStruct::SetCodec(codec);
}

template <class T> bool DngFileStruct::ReadSegmentRow(T* buffer, unsigned count)
{
    if (rowsInSegment == rowsPerSegment) {
        rowsInSegment = 0;
        if (!SeekSegment()) return false;
        // Each JPEG strip is a stream of its own: a codec carried on from the
        // previous strip would go on decoding that strip's frame.
        const bool tiled = tileWidth != 0 && tileLength != 0;
        if (!tiled && !m_segmentLeftOut && (compression == 7 || compression == 34892)) {
            const bool oldVersion = dngVersion != 0 && dngVersion <= 0x0100FFFFu;
            try {
                boost::shared_ptr<BaseCodec> codec;
                if (compression == 7)
                    codec.reset(new Codecs::StripJpegCodec(this, oldVersion));
                else
                    codec.reset(lossyStrip(*this));
                TiffFileStruct::SetCodec(codec);
            } catch (const FileFormatError&) {
                return false;
            }
        }
    }
    if (m_segmentLeftOut) {
        std::fill(buffer, buffer + count, T(0));
        ++rowsInSegment;
        return true;
    }
    qint32 read;
    if (sizeof(T) == 2 && compression == 32773 && bitsPerSample == 8) {
        // PackBits of 8-bit samples codes bytes: widen them for 16-bit rows.
        m_bytes.resize(count);
        read = ReadDecoded(m_bytes.data(), count);
        for (qint32 i = 0; i < read; ++i)
            buffer[i] = T(m_bytes[std::size_t(i)]);
    } else {
        read = ReadDecoded(buffer, count);
    }
    ++rowsInSegment;
    return read >= 0 && quint32(read) == count;
}

bool DngFileStruct::ReadScanline(unsigned char* buffer, unsigned count)
{
    return ReadSegmentRow(buffer, count);
}

bool DngFileStruct::ReadScanline(unsigned short* buffer, unsigned count)
{
    return ReadSegmentRow(buffer, count);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
