// The binary reader and writer under every file structure of the format code:
// numbers in either byte order, reads at an explicit offset that leave the
// device position alone, and image rows through an exchangeable row codec.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <boost/shared_ptr.hpp>

class QIODevice;

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace Codecs {
class BaseCodec;
}

// Owns one reference to its current codec (never empty; a pass-through codec
// bound to this stream at first); the device is not owned and never opened or
// closed. Not thread-safe: a stream, its device and its codec stay with one
// thread, which is also why the codec pointer's count need not be atomic.
class BaseReadWrite
{
public:
    // Any byte order other than 0x4D4D ("MM") is taken as "II".
    BaseReadWrite(QIODevice* device, quint16 byteOrder);
    // Same device and byte order; the copy gets a pass-through codec of its
    // own, never the source's codec.
    BaseReadWrite(const BaseReadWrite& other);
    BaseReadWrite& operator=(const BaseReadWrite&) = delete;
    virtual ~BaseReadWrite();

    virtual quint8 GetChar();
    virtual quint8 GetChar(quint64& cursor);
    virtual void ungetChar(quint8 byte);
    virtual bool Seek(quint64 offset);
    virtual qint64 Position();
    virtual qint64 Size();

    virtual quint16 ReadWord();
    virtual quint16 ReadWord(quint64& cursor);
    virtual quint32 ReadLong();
    virtual quint32 ReadLong(quint64& cursor);
    virtual quint64 ReadLongLong();
    virtual quint64 ReadLongLong(quint64& cursor);
    virtual float ReadFloat();
    virtual float ReadFloat(quint64& cursor);
    virtual double ReadDouble();
    virtual double ReadDouble(quint64& cursor);

    // Buffer reads never throw: a short read shows in the count (-1 on a
    // device error for bytes; whole elements otherwise).
    virtual qint64 ReadBuffer(quint8* data, qint64 count);
    virtual qint64 ReadBuffer(quint16* data, qint64 count);
    virtual qint64 ReadBuffer(quint32* data, qint64 count);
    virtual qint64 ReadBuffer(float* data, qint64 count);
    virtual qint64 ReadBuffer(double* data, qint64 count);
    virtual qint64 ReadBuffer(quint8* data, qint64 count, quint64& cursor);

    virtual qint64 PutChar(quint8 byte);
    virtual qint64 WriteWord(quint16 value);
    virtual qint64 WriteLong(quint32 value);
    virtual qint64 WriteLongLong(quint64 value);
    virtual qint64 WriteFloat(float value);
    virtual qint64 WriteDouble(double value);
    virtual qint64 WriteBuffer(const quint8* data, qint64 count);
    virtual qint64 WriteBuffer(const quint16* data, qint64 count);
    virtual qint64 WriteBuffer(const quint32* data, qint64 count);
    virtual qint64 WriteBuffer(const float* data, qint64 count);
    virtual qint64 WriteBuffer(const double* data, qint64 count);
    // A null text writes nothing; otherwise its characters and one zero byte.
    virtual void WriteBuffer(const char* text);

    bool Skip(qint64 distance);
    QByteArray Read(qint64 maxSize);
    QByteArray ReadAll();

    // Makes the codec current. When this drops the last reference to the
    // previous codec, that codec is finished first (FlushData), so that a
    // failure while finishing a compressed stream reaches the caller.
    void SetCodec(const boost::shared_ptr<Codecs::BaseCodec>& codec);
    boost::shared_ptr<Codecs::BaseCodec> GetCodec() const { return m_codec; }

    // Each decoded row first polls the background job's stop and CPU cap
    // (StopWhenAsked).
    qint32 ReadDecoded(quint8* row, quint32 count);
    qint32 ReadDecoded(quint16* row, quint32 count);
    qint32 ReadDecoded(float* row, quint32 count);
    qint32 ReadDecoded(double* row, quint32 count);
    qint32 WriteEncoded(const quint8* row, quint32 count);
    qint32 WriteEncoded(const quint16* row, quint32 count);
    qint32 WriteEncoded(const float* row, quint32 count);
    qint32 WriteEncoded(const double* row, quint32 count);

    // "Canceled by user" where the calling thread's background job is to
    // give up (MemoryBudget::Stopped): the poll of readers' row and chunk
    // loops, a row or a chunk at a time.
    static void StopWhenAsked();

    quint16 ByteOrder() const { return m_byteOrder; }
    void SetByteOrder(quint16 byteOrder) { m_byteOrder = byteOrder; }
    bool IsBigEndian() const { return m_byteOrder != 0x4949; }
    QIODevice* Device() const { return m_device; }

    // The decoding work left to the file's coded pictures past what each
    // picture's own size gives it (JPEG scans that walk its blocks again,
    // which cost what the bytes of the file pay for): one account for every
    // decode over the stream, its tiles, strips and previews alike, opened
    // by the first decode. A copy of the stream opens its own.
    struct DecodeAccount
    {
        bool opened = false;
        quint64 left = 0;
    };
    DecodeAccount& Account() { return m_account; }

protected:
    QIODevice* m_device;
    boost::shared_ptr<Codecs::BaseCodec> m_codec;
    // Open state: readers set it from the file, decoders switch it for their
    // markers and restore it.
    quint16 m_byteOrder;

private:
    DecodeAccount m_account;
    template <typename T> T ReadValue();
    template <typename T> T ReadValueAt(quint64& cursor);
    template <typename T> qint64 WriteValue(T value);
    template <typename T> qint64 ReadElements(T* data, qint64 count);
    template <typename T> qint64 WriteElementsDirect(const T* data, qint64 count);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
