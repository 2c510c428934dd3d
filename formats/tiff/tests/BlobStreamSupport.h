// The bytes a blob writer gives through a blob stream, shared by the blob
// tests and the blob benchmark.
#pragma once

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/QorvaZipCodec.h"

#include <QBuffer>
#include <QByteArray>

#include <boost/make_shared.hpp>

#include <functional>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TiffTest {

// Bytes written through a blob stream: little-endian, zlib tile data.
inline QByteArray Written(const std::function<void(BaseReadWrite*)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    BaseReadWrite stream(&buffer, 0x4949);
    stream.SetCodec(boost::make_shared<Codecs::QorvaZipCodec>(&stream));
    write(&stream);
    return bytes;
}

} // namespace TiffTest
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
