// The DNG structure's row codecs and its cursor over the raw image's strips
// or tiles.
#include "formats/dng/DngFileStruct.h"

#include "formats/rawdecode/DNGPackBitsCodec.h"
#include "formats/rawdecode/Dng10Bit.h"
#include "formats/rawdecode/Dng8Bit.h"
#include "formats/rawdecode/Raw12Bit.h"
#include "formats/rawdecode/StripJpegCodec.h"
#include "formats/rawdecode/TileJpegCodec.h"
#include "formats/rawlossy/StripLossyJpegCodec.h"
#include "formats/rawlossy/TileLossyJpegCodec.h"
#include "formats/stream/FileFormatError.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using Codecs::BaseCodec;

bool DngFileStruct::SeekSegment()
{
    if (segmentIndex < 0 || std::size_t(segmentIndex) >= segmentOffsets.size()) return false;
    return Seek(segmentOffsets[std::size_t(segmentIndex++)]);
}

void DngFileStruct::SetCodec()
{
    const bool tiled = tileWidth != 0 && tileLength != 0;
    // DNG 1.0 files wrote the lossless JPEG length field differently.
    const bool oldVersion = dngVersion != 0 && dngVersion <= 0x0100FFFFu;
    boost::shared_ptr<BaseCodec> codec;
    switch (compression) {
    case 7:
        if (!tiled) {
            SeekSegment();
            rowsInSegment = 0;
            codec.reset(new Codecs::StripJpegCodec(this, oldVersion));
        } else {
            codec.reset(new Codecs::TileJpegCodec(this, oldVersion));
        }
        break;
    case 34892:
        if (!tiled) {
            SeekSegment();
            rowsInSegment = 0;
            codec.reset(new Codecs::StripLossyJpegCodec(this));
        } else {
            codec.reset(new Codecs::TileLossyJpegCodec(this));
        }
        break;
    case 32773:
        codec.reset(new Codecs::DNGPackBitsCodec(this));
        break;
    default:
        if (bitsPerSample == 12)
            codec.reset(new Codecs::Raw12Bit(this));
        else if (bitsPerSample == 10)
            codec.reset(new Codecs::Dng10Bit(this));
        else if (bitsPerSample == 8)
            codec.reset(new Codecs::Dng8Bit(this));
        break;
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
        if (!tiled && (compression == 7 || compression == 34892)) {
            const bool oldVersion = dngVersion != 0 && dngVersion <= 0x0100FFFFu;
            try {
                boost::shared_ptr<BaseCodec> codec;
                if (compression == 7)
                    codec.reset(new Codecs::StripJpegCodec(this, oldVersion));
                else
                    codec.reset(new Codecs::StripLossyJpegCodec(this));
                TiffFileStruct::SetCodec(codec);
            } catch (const FileFormatError&) {
                return false;
            }
        }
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
