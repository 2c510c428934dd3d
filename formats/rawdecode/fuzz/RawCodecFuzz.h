// The frame of the raw decoder fuzz targets whose codecs never throw: the
// first byte chooses the kind and, by its top bit, the byte order; a word the
// row length (below 4,200) and a byte the row count (1 to 8). The target
// then reads its codec's construction values and says how to make the codec,
// and the rest of the input is decoded row after row.
#pragma once

#include "formats/stream/fuzz/FuzzSupport.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace LarkfenFuzz {

using CodecMaker = std::function<BaseCodec*(BaseReadWrite*)>;

// choose(kind, header) reads the codec's values from header and returns its maker.
template <class Choose> int FuzzRawCodec(const std::uint8_t* data, std::size_t size, Choose choose)
{
    Quiet();
    Header h(data, size);
    // A braced list is evaluated left to right: the input's order.
    const struct Frame
    {
        std::uint8_t kind;
        quint32 n;
        int rows;
    } frame{h.Byte(), h.Word() % 4200u, 1 + h.Byte() % 8};
    const CodecMaker make = choose(frame.kind, h);
    FuzzStream f(h.Rest(), (frame.kind & 0x80) ? 0x4D4D : 0x4949);
    f.stream->SetCodec(boost::shared_ptr<BaseCodec>(make(f.stream.get())));
    DecodeRows<quint16>(*f.stream, frame.rows, frame.n, /*mayThrow=*/false);
    return 0;
}

} // namespace LarkfenFuzz
