// Byte-order helpers shared by the stream and the codecs: samples are held in
// host order in memory and in the stream's order in the file.
#pragma once

#include <QtGlobal>

#include <cstring>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

template <typename T> inline T ReverseBytes(T value)
{
    unsigned char b[sizeof(T)];
    std::memcpy(b, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
        const unsigned char t = b[i];
        b[i] = b[sizeof(T) - 1 - i];
        b[sizeof(T) - 1 - i] = t;
    }
    std::memcpy(&value, b, sizeof(T));
    return value;
}

// True when values in a stream of this order differ from host order.
inline bool NeedsSwap(bool streamBigEndian)
{
    return streamBigEndian != (Q_BYTE_ORDER == Q_BIG_ENDIAN);
}

template <typename T> inline void ReverseInPlace(T* data, qint64 count)
{
    for (qint64 i = 0; i < count; ++i)
        data[i] = ReverseBytes(data[i]);
}

// The row in the stream's order: the row itself when no swap is needed,
// otherwise a swapped copy in the scratch array.
template <typename T>
inline const T* InStreamOrder(const T* row, qint64 count, bool streamBigEndian, std::vector<T>& scratch)
{
    if (!NeedsSwap(streamBigEndian) || count <= 0) return row;
    scratch.resize(std::size_t(count));
    for (qint64 i = 0; i < count; ++i)
        scratch[std::size_t(i)] = ReverseBytes(row[i]);
    return scratch.data();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
