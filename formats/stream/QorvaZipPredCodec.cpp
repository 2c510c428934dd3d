// Tile rows with their leading byte; the byte is written as 0 and never read.
#include "formats/stream/QorvaZipPredCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/ByteSwap.h"

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Sends rows of exactly TileSamples samples through m_tile, where the leading byte sits before the
// samples, and hands rows of other lengths to the base class. Both directions end in the base
// class's byte steps, so a tile is still one zlib stream. The count alone selects the form and
// nothing in the data marks it, so a row must be read with the count it was written with.
QorvaZipPredCodec::QorvaZipPredCodec(BaseReadWrite* stream) : QorvaZipCodec(stream) {}

QorvaZipPredCodec::~QorvaZipPredCodec() = default;

template <typename T> qint32 QorvaZipPredCodec::EncodeTile(const T* row)
{
    // For quint16 this is 8192 bytes, so m_tile holds 8193.
    const std::size_t bytes = std::size_t(TileSamples) * sizeof(T);
    m_tile.resize(1 + bytes);
    m_tile[0] = 0;
    std::memcpy(m_tile.data() + 1, row, bytes);
    if (sizeof(T) > 1 && NeedsSwap(m_stream->IsBigEndian())) {
        // Swaps in the copy, leaving the caller's row untouched. Sample i starts at 1 + i *
        // sizeof(T): 16-bit sample 1 is bytes 3 and 4.
        for (std::size_t i = 0; i < std::size_t(TileSamples); ++i)
            std::reverse(m_tile.begin() + 1 + i * sizeof(T), m_tile.begin() + 1 + (i + 1) * sizeof(T));
    }
    return qint32(EncodeBytes(m_tile.data(), qint64(m_tile.size())));
}

template <typename T> qint32 QorvaZipPredCodec::DecodeTile(T* row)
{
    const std::size_t bytes = std::size_t(TileSamples) * sizeof(T);
    m_tile.resize(1 + bytes);
    const qint64 got = DecodeBytes(m_tile.data(), qint64(m_tile.size()));
    // With nothing decoded, got - 1 would turn into a huge copy size.
    if (got <= 0) return 0;
    std::memcpy(row, m_tile.data() + 1, std::size_t(got - 1));
    // A short tile counts whole samples only: 8190 bytes got are 8189 of data, or 4094 16-bit
    // samples.
    const qint64 whole = (got - 1) / qint64(sizeof(T));
    if (NeedsSwap(m_stream->IsBigEndian())) ReverseInPlace(row, whole);
    return qint32(whole);
}

qint32 QorvaZipPredCodec::DecodeRow(quint8* row, qint32 count)
{
    // The qualified call bypasses virtual dispatch, which would lead back to this override.
    return count == TileSamples ? DecodeTile(row) : QorvaZipCodec::DecodeRow(row, count);
}

qint32 QorvaZipPredCodec::DecodeRow(quint16* row, qint32 count)
{
    return count == TileSamples ? DecodeTile(row) : QorvaZipCodec::DecodeRow(row, count);
}

qint32 QorvaZipPredCodec::DecodeRow(float* row, qint32 count)
{
    return count == TileSamples ? DecodeTile(row) : QorvaZipCodec::DecodeRow(row, count);
}

qint32 QorvaZipPredCodec::DecodeRow(double* row, qint32 count)
{
    return count == TileSamples ? DecodeTile(row) : QorvaZipCodec::DecodeRow(row, count);
}

qint32 QorvaZipPredCodec::EncodeRow(const quint8* row, qint32 count)
{
    return count == TileSamples ? EncodeTile(row) : QorvaZipCodec::EncodeRow(row, count);
}

qint32 QorvaZipPredCodec::EncodeRow(const quint16* row, qint32 count)
{
    return count == TileSamples ? EncodeTile(row) : QorvaZipCodec::EncodeRow(row, count);
}

qint32 QorvaZipPredCodec::EncodeRow(const float* row, qint32 count)
{
    return count == TileSamples ? EncodeTile(row) : QorvaZipCodec::EncodeRow(row, count);
}

qint32 QorvaZipPredCodec::EncodeRow(const double* row, qint32 count)
{
    return count == TileSamples ? EncodeTile(row) : QorvaZipCodec::EncodeRow(row, count);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
