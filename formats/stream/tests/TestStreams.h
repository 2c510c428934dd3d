// Small streams and devices shared by the stream and codec tests: a memory
// stream, a device that takes only so many bytes, and byte-list helpers.
#pragma once

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"

#include <QBuffer>
#include <QByteArray>

#include <initializer_list>
#include <memory>
#include <vector>

namespace LarkfenTest {

using Qorva::Document::FileFormat::BaseReadWrite;
using Qorva::Document::FileFormat::FileFormatError;

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

inline std::vector<quint8> ToVector(const QByteArray& b)
{
    return std::vector<quint8>(b.begin(), b.end());
}

// A buffer device with a stream over it; data() is what was written.
struct MemoryStream
{
    explicit MemoryStream(quint16 order, const QByteArray& data = QByteArray(),
                          QIODevice::OpenMode mode = QIODevice::ReadWrite)
        : buffer(std::make_unique<QBuffer>())
    {
        buffer->setData(data);
        buffer->open(mode);
        stream = std::make_unique<BaseReadWrite>(buffer.get(), order);
    }
    QByteArray data() const { return buffer->data(); }

    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<BaseReadWrite> stream;
};

// A write-only device that accepts `limit` bytes and then refuses, like a full disk.
class LimitedDevice : public QIODevice
{
public:
    explicit LimitedDevice(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 take = std::min(size, m_limit - qint64(written.size()));
        if (take <= 0) return -1;
        written.append(data, int(take));
        return take;
    }

private:
    qint64 m_limit;
};

// The message of the FileFormatError that fn throws, or "no exception".
template <typename F> QString ErrorOf(F&& fn)
{
    try {
        fn();
    } catch (const FileFormatError& e) {
        return e.Message();
    }
    return QStringLiteral("no exception");
}

} // namespace LarkfenTest
