// Builders for the PSD structure tests: big-endian byte strings and a
// structure over an in-memory device.
#pragma once

#include "formats/psd/PsdFileStruct.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/testsupport/Fixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <memory>
#include <string>

namespace PsdTest {

using Qorva::Document::FileFormat::FileFormatError;
using Qorva::Document::FileFormat::PsdFileStruct;

// The public PSD test files, read in place from the shared fixtures folder
// that the test environment names.
inline QString PsdFixtures()
{
    return Qorva::TestSupport::FixturePath(QStringLiteral("psd-tools/psd_files")) + QLatin1Char('/');
}

// Appends big-endian numbers and raw bytes.
struct Bytes
{
    QByteArray data;
    Bytes& U8(quint8 v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes& U16(quint16 v) { return U8(quint8(v >> 8)).U8(quint8(v)); }
    Bytes& U32(quint32 v) { return U16(quint16(v >> 16)).U16(quint16(v)); }
    Bytes& Raw(const QByteArray& b)
    {
        data.append(b);
        return *this;
    }
    Bytes& Zeros(int n) { return Raw(QByteArray(n, '\0')); }
};

// A structure over a buffer it owns; writes go to the buffer's data.
struct Memory
{
    explicit Memory(const QByteArray& bytes = QByteArray(), quint16 version = 1) : data(bytes)
    {
        buffer.setBuffer(&data);
        buffer.open(QIODevice::ReadWrite);
        psd = std::make_unique<PsdFileStruct>(&buffer, version);
    }
    QByteArray data;
    QBuffer buffer;
    std::unique_ptr<PsdFileStruct> psd;
};

template <class F> std::string ErrorOf(F&& f)
{
    try {
        f();
    } catch (const FileFormatError& e) {
        return e.Message().toStdString();
    }
    return "";
}

inline QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

} // namespace PsdTest
