// Shared pieces of the codec fuzz targets: the construction values taken from
// the first bytes, a stream over the rest, and the oracle (counts within
// 0..n; a FileFormatError only where the codec may throw one).
#pragma once

#include "formats/stream/BaseCodec.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"

#include <QBuffer>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace LarkfenFuzz {

using Qorva::Document::FileFormat::BaseReadWrite;
using Qorva::Document::FileFormat::FileFormatError;
using Qorva::Document::FileFormat::Codecs::BaseCodec;

inline void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

inline void Quiet()
{
    static const bool quiet = (qInstallMessageHandler(&Silent), true);
    (void)quiet;
}

// Takes construction values from the front of the input; zeros once it runs out.
class Header
{
public:
    Header(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::uint16_t Word()
    {
        const std::uint16_t hi = Byte();
        return std::uint16_t(hi << 8 | Byte());
    }
    QByteArray Rest() const
    {
        return m_pos < m_size ? QByteArray(reinterpret_cast<const char*>(m_data + m_pos), int(m_size - m_pos))
                              : QByteArray();
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A stream over a read-only buffer holding the data (a writable buffer would
// grow when a cursor seeks past its end).
struct FuzzStream
{
    FuzzStream(const QByteArray& data, std::uint16_t order)
    {
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        stream = std::make_unique<BaseReadWrite>(&buffer, order);
    }
    QBuffer buffer;
    std::unique_ptr<BaseReadWrite> stream;
};

[[noreturn]] inline void Fail()
{
    std::abort();
}

inline void CheckCount(qint64 got, qint64 n)
{
    if (got < 0 || got > n) Fail();
}

// Runs fn; a FileFormatError ends the step quietly where allowed, and is a
// finding where the codec promises not to throw. Returns false after one.
template <typename F> bool Step(bool mayThrow, F&& fn)
{
    try {
        fn();
        return true;
    } catch (const FileFormatError&) {
        if (!mayThrow) Fail();
        return false;
    }
}

// Decodes `rows` rows of exactly n samples of T (a row buffer of n samples, so
// that the sanitizer sees any write past it).
template <typename T> void DecodeRows(BaseReadWrite& s, int rows, quint32 n, bool mayThrow)
{
    for (int r = 0; r < rows; ++r) {
        std::vector<T> row(n);
        qint32 got = 0;
        if (!Step(mayThrow, [&] { got = s.ReadDecoded(row.data(), n); })) return;
        CheckCount(got, qint64(n));
    }
}

} // namespace LarkfenFuzz
