// The byte-order stream: every failure of the device becomes a FileFormatError
// with one of three fixed texts, except the buffer reads, which count.
#include "formats/stream/BaseReadWrite.h"

#include "formats/stream/BaseCodec.h"
#include "formats/stream/ByteSwap.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/MemoryBudget.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction by lupdate and yields it unchanged.
[[noreturn]] void ThrowRead()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
}

[[noreturn]] void ThrowWrite()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
}

[[noreturn]] void ThrowSeek()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
}

// Element counts large enough to overflow a byte count are cut to what fits.
qint64 ByteCount(qint64 count, std::size_t size)
{
    // A count of zero or less gives 0 bytes, on which the callers return without touching the
    // device. A cut count still gives a multiple of the element size, so no element is split.
    if (count <= 0) return 0;
    const qint64 limit = std::numeric_limits<qint64>::max() / qint64(size);
    return (count > limit ? limit : count) * qint64(size);
}

} // namespace

// Any order but 0x4D4D is taken as 0x4949. The pass-through codec only stores the `this` it is
// given, so it can be made while the stream is still under construction.
BaseReadWrite::BaseReadWrite(QIODevice* device, quint16 byteOrder)
    : m_device(device), m_codec(new Codecs::BaseCodec(this)),
      m_byteOrder(byteOrder == 0x4D4D ? 0x4D4D : 0x4949)
{
}

// The copy uses the same device, so the two streams move one shared position. It starts with a
// pass-through codec of its own, not the other's, because a codec stays bound to the stream it was
// constructed with.
BaseReadWrite::BaseReadWrite(const BaseReadWrite& other)
    : m_device(other.m_device), m_codec(new Codecs::BaseCodec(this)), m_byteOrder(other.m_byteOrder)
{
}

BaseReadWrite::~BaseReadWrite()
{
    // Released here rather than with the members, so that a codec finishing
    // its output through this stream still finds the device and byte order.
    m_codec.reset();
}

quint8 BaseReadWrite::GetChar()
{
    char c;
    if (!m_device->getChar(&c)) ThrowRead();
    return quint8(c);
}

// Reads at the cursor and advances it by one; the device's position is put back.
quint8 BaseReadWrite::GetChar(quint64& cursor)
{
    return ReadValueAt<quint8>(cursor);
}

void BaseReadWrite::ungetChar(quint8 byte)
{
    m_device->ungetChar(char(byte));
}

bool BaseReadWrite::Seek(quint64 offset)
{
    // A larger offset would turn negative in the cast below, so it is refused before the device is
    // asked.
    if (offset > quint64(std::numeric_limits<qint64>::max())) return false;
    return m_device->seek(qint64(offset));
}

qint64 BaseReadWrite::Position()
{
    return m_device->pos();
}

qint64 BaseReadWrite::Size()
{
    return m_device->size();
}

template <typename T> T BaseReadWrite::ReadValue()
{
    // A single byte has no order, so it skips the swap; going through quint8 keeps 0xFF at 255
    // where char is signed.
    if constexpr (sizeof(T) == 1) {
        char c;
        if (!m_device->getChar(&c)) ThrowRead();
        return T(quint8(c));
    }
    unsigned char b[sizeof(T)];
    // A short read counts as a failure: a value is read whole or not at all.
    if (m_device->read(reinterpret_cast<char*>(b), qint64(sizeof(T))) != qint64(sizeof(T))) ThrowRead();
    T value;
    // Copied rather than read through a cast pointer, as the byte array need not be aligned for T.
    std::memcpy(&value, b, sizeof(T));
    // The bytes 12 34 give 0x1234 in 0x4D4D order and 0x3412 in 0x4949 order.
    return NeedsSwap(IsBigEndian()) ? ReverseBytes(value) : value;
}

// Reads one value at the cursor without disturbing sequential reading: the position is saved,
// moved and put back. The cursor moves only on success, so a quint32 read at 10 leaves it at 14,
// while a failed read leaves it at 10.
template <typename T> T BaseReadWrite::ReadValueAt(quint64& cursor)
{
    const qint64 saved = Position();
    if (!Seek(cursor)) ThrowSeek();
    T value;
    try {
        value = ReadValue<T>();
    } catch (const FileFormatError&) {
        // The position is restored on this path too, before the read error goes on to the caller.
        Seek(quint64(saved));
        throw;
    }
    Seek(quint64(saved));
    cursor += sizeof(T);
    return value;
}

quint16 BaseReadWrite::ReadWord()
{
    return ReadValue<quint16>();
}
quint16 BaseReadWrite::ReadWord(quint64& cursor)
{
    return ReadValueAt<quint16>(cursor);
}
quint32 BaseReadWrite::ReadLong()
{
    return ReadValue<quint32>();
}
quint32 BaseReadWrite::ReadLong(quint64& cursor)
{
    return ReadValueAt<quint32>(cursor);
}
quint64 BaseReadWrite::ReadLongLong()
{
    return ReadValue<quint64>();
}
quint64 BaseReadWrite::ReadLongLong(quint64& cursor)
{
    return ReadValueAt<quint64>(cursor);
}
float BaseReadWrite::ReadFloat()
{
    return ReadValue<float>();
}
float BaseReadWrite::ReadFloat(quint64& cursor)
{
    return ReadValueAt<float>(cursor);
}
double BaseReadWrite::ReadDouble()
{
    return ReadValue<double>();
}
double BaseReadWrite::ReadDouble(quint64& cursor)
{
    return ReadValueAt<double>(cursor);
}

qint64 BaseReadWrite::ReadBuffer(quint8* data, qint64 count)
{
    return m_device->read(reinterpret_cast<char*>(data), count);
}

// The cursor form for bytes reports by count rather than by exception: a failed seek gives 0, a
// failed read the device's -1. The cursor advances by the bytes actually read, so a caller can go
// on from a short read.
qint64 BaseReadWrite::ReadBuffer(quint8* data, qint64 count, quint64& cursor)
{
    const qint64 saved = Position();
    if (!Seek(cursor)) return 0;
    const qint64 got = m_device->read(reinterpret_cast<char*>(data), count);
    Seek(quint64(saved));
    if (got > 0) cursor += quint64(got);
    return got;
}

// Reads in one device call, then swaps in place if the order asks for it. The result counts whole
// elements: 5 bytes read into quint16 give 2, and the odd byte is neither counted nor swapped. End
// of data and a device error both give 0.
template <typename T> qint64 BaseReadWrite::ReadElements(T* data, qint64 count)
{
    const qint64 bytes = ByteCount(count, sizeof(T));
    if (bytes == 0) return 0;
    const qint64 got = m_device->read(reinterpret_cast<char*>(data), bytes);
    if (got <= 0) return 0;
    const qint64 whole = got / qint64(sizeof(T));
    if (NeedsSwap(IsBigEndian())) ReverseInPlace(data, whole);
    return whole;
}

qint64 BaseReadWrite::ReadBuffer(quint16* data, qint64 count)
{
    return ReadElements(data, count);
}
qint64 BaseReadWrite::ReadBuffer(quint32* data, qint64 count)
{
    return ReadElements(data, count);
}
qint64 BaseReadWrite::ReadBuffer(float* data, qint64 count)
{
    return ReadElements(data, count);
}
qint64 BaseReadWrite::ReadBuffer(double* data, qint64 count)
{
    return ReadElements(data, count);
}

qint64 BaseReadWrite::PutChar(quint8 byte)
{
    if (!m_device->putChar(char(byte))) ThrowWrite();
    return 1;
}

// The value is a copy, so swapping it leaves the caller's untouched. The byte count returned lets
// the array writes below add up their total.
template <typename T> qint64 BaseReadWrite::WriteValue(T value)
{
    if (NeedsSwap(IsBigEndian())) value = ReverseBytes(value);
    if (m_device->write(reinterpret_cast<const char*>(&value), qint64(sizeof(T))) != qint64(sizeof(T)))
        ThrowWrite();
    return qint64(sizeof(T));
}

qint64 BaseReadWrite::WriteWord(quint16 value)
{
    return WriteValue(value);
}
qint64 BaseReadWrite::WriteLong(quint32 value)
{
    return WriteValue(value);
}
qint64 BaseReadWrite::WriteLongLong(quint64 value)
{
    return WriteValue(value);
}
qint64 BaseReadWrite::WriteFloat(float value)
{
    return WriteValue(value);
}
qint64 BaseReadWrite::WriteDouble(double value)
{
    return WriteValue(value);
}

qint64 BaseReadWrite::WriteBuffer(const quint8* data, qint64 count)
{
    if (count <= 0) return 0;
    // A partial write is an error as well, so a normal return means the device took every byte.
    if (m_device->write(reinterpret_cast<const char*>(data), count) != count) ThrowWrite();
    return count;
}

// Writes the elements as they lie in memory, without a swap, which is why the overloads below take
// this path only when the order is not big-endian. Returns bytes, not elements: 3 floats give 12.
template <typename T> qint64 BaseReadWrite::WriteElementsDirect(const T* data, qint64 count)
{
    const qint64 bytes = ByteCount(count, sizeof(T));
    if (bytes == 0) return 0;
    if (m_device->write(reinterpret_cast<const char*>(data), bytes) != bytes) ThrowWrite();
    return bytes;
}

// In "MM" order every element goes through the virtual single-value write, so
// that a derived stream overriding it sees each one.
qint64 BaseReadWrite::WriteBuffer(const quint16* data, qint64 count)
{
    if (!IsBigEndian()) return WriteElementsDirect(data, count);
    // Summed in bytes, like the direct path's result: 3 words give 6 either way.
    qint64 total = 0;
    for (qint64 i = 0; i < count; ++i)
        total += WriteWord(data[i]);
    return total;
}

qint64 BaseReadWrite::WriteBuffer(const quint32* data, qint64 count)
{
    if (!IsBigEndian()) return WriteElementsDirect(data, count);
    qint64 total = 0;
    for (qint64 i = 0; i < count; ++i)
        total += WriteLong(data[i]);
    return total;
}

qint64 BaseReadWrite::WriteBuffer(const float* data, qint64 count)
{
    if (!IsBigEndian()) return WriteElementsDirect(data, count);
    qint64 total = 0;
    for (qint64 i = 0; i < count; ++i)
        total += WriteFloat(data[i]);
    return total;
}

qint64 BaseReadWrite::WriteBuffer(const double* data, qint64 count)
{
    if (!IsBigEndian()) return WriteElementsDirect(data, count);
    qint64 total = 0;
    for (qint64 i = 0; i < count; ++i)
        total += WriteDouble(data[i]);
    return total;
}

void BaseReadWrite::WriteBuffer(const char* text)
{
    // Null writes nothing, while an empty text still writes its terminator.
    if (!text) return;
    for (const char* p = text; *p; ++p)
        PutChar(quint8(*p));
    // The terminator belongs to the output: "ab" takes 3 bytes.
    PutChar(0);
}

bool BaseReadWrite::Skip(qint64 distance)
{
    // A negative distance goes back. From position 4, -6 would land at -2, which must be caught
    // here: cast to quint64 it would be a huge offset.
    const qint64 target = Position() + distance;
    if (target < 0) return false;
    return Seek(quint64(target));
}

QByteArray BaseReadWrite::Read(qint64 maxSize)
{
    // May return fewer bytes than asked for; a device error gives an empty array, just as the end
    // of the data does.
    if (maxSize <= 0) return QByteArray();
    return m_device->read(maxSize);
}

QByteArray BaseReadWrite::ReadAll()
{
    return m_device->readAll();
}

void BaseReadWrite::SetCodec(const boost::shared_ptr<Codecs::BaseCodec>& codec)
{
    // Ignoring null keeps m_codec always set, which ReadDecoded and WriteEncoded rely on when they
    // call through it unchecked.
    if (!codec || codec == m_codec) return;
    // This second reference keeps the old codec alive past the assignment below. A use count of 1
    // after it means that nobody else holds the codec, so its data is ended now; a codec still
    // shared is left open for its other holders.
    boost::shared_ptr<Codecs::BaseCodec> previous = m_codec;
    // Installed before the flush, so the new codec is in place even if ending the old one throws.
    m_codec = codec;
    // Finish here rather than in the destructor, which must not throw: a write
    // failure while ending a compressed stream is the caller's to see.
    if (previous.use_count() == 1) previous->FlushData();
}

namespace {
// Codecs take signed counts: 3000000000 becomes 2147483647 instead of a negative number.
qint32 RowCount(quint32 count)
{
    return count > quint32(std::numeric_limits<qint32>::max()) ? std::numeric_limits<qint32>::max()
                                                               : qint32(count);
}
} // namespace

// Each ReadDecoded overload calls this before its codec, so a canceled load ends at the next row
// with an exception, not with a short count that would look like damaged data.
void BaseReadWrite::StopWhenAsked()
{
    if (DataStorage::MemoryBudget::Stopped())
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Canceled by user"));
}

// The type of the row picks the codec's overload. The count is in samples, and a result below it
// means that the data ended or could not be decoded.
qint32 BaseReadWrite::ReadDecoded(quint8* row, quint32 count)
{
    StopWhenAsked();
    return m_codec->DecodeRow(row, RowCount(count));
}
qint32 BaseReadWrite::ReadDecoded(quint16* row, quint32 count)
{
    StopWhenAsked();
    return m_codec->DecodeRow(row, RowCount(count));
}
qint32 BaseReadWrite::ReadDecoded(float* row, quint32 count)
{
    StopWhenAsked();
    return m_codec->DecodeRow(row, RowCount(count));
}
qint32 BaseReadWrite::ReadDecoded(double* row, quint32 count)
{
    StopWhenAsked();
    return m_codec->DecodeRow(row, RowCount(count));
}
// Returns the bytes written during this call, not the samples taken. The stop request is not
// looked at when writing.
qint32 BaseReadWrite::WriteEncoded(const quint8* row, quint32 count)
{
    return m_codec->EncodeRow(row, RowCount(count));
}
qint32 BaseReadWrite::WriteEncoded(const quint16* row, quint32 count)
{
    return m_codec->EncodeRow(row, RowCount(count));
}
qint32 BaseReadWrite::WriteEncoded(const float* row, quint32 count)
{
    return m_codec->EncodeRow(row, RowCount(count));
}
qint32 BaseReadWrite::WriteEncoded(const double* row, quint32 count)
{
    return m_codec->EncodeRow(row, RowCount(count));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
