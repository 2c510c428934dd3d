// A codec installed on a read-only memory stream, and rows read through the
// stream as a raw reader reads them.
#pragma once

#include "formats/stream/BaseCodec.h"
#include "formats/stream/tests/TestStreams.h"

#include <boost/make_shared.hpp>

#include <vector>

namespace RawTest {

// Positions a decoder leaves unwritten keep this value.
constexpr quint16 Unwritten = 0xDEAD;

template <typename Codec> struct Decoding
{
    template <typename... Args>
    explicit Decoding(const QByteArray& data, quint16 order, Args&&... args)
        : memory(order, data, QIODevice::ReadOnly)
    {
        codec = boost::make_shared<Codec>(memory.stream.get(), std::forward<Args>(args)...);
        memory.stream->SetCodec(codec);
    }
    // One row of n samples; *count gets the decoder's result.
    std::vector<quint16> Row(quint32 n, qint32* count = nullptr)
    {
        std::vector<quint16> row(n, Unwritten);
        const qint32 got = memory.stream->ReadDecoded(row.data(), n);
        if (count) *count = got;
        return row;
    }

    LarkfenTest::MemoryStream memory;
    boost::shared_ptr<Codec> codec;
};

} // namespace RawTest
