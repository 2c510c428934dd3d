// The frame of the raw decoder fuzz targets: the first byte chooses the kind
// and, by its top bit, the byte order; a word the row length (below the
// target's limit, 4,200 unless it says otherwise) and a byte the row count
// (1 to 8). The target then reads its codec's construction values and says
// how to make the codec and read its rows, and the rest of the input is
// decoded row after row.
#pragma once

#include "formats/stream/fuzz/FuzzSupport.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace LarkfenFuzz {

using CodecMaker = std::function<BaseCodec*(BaseReadWrite*)>;

// How the frame makes the chosen codec and reads its rows.
struct CodecChoice
{
    CodecChoice(CodecMaker maker, bool byteRows = false, bool makerMayThrow = false)
        : make(std::move(maker)), byteRows(byteRows), makerMayThrow(makerMayThrow)
    {
    }

    CodecMaker make;
    // Rows of 8-bit samples in place of 16-bit ones.
    bool byteRows;
    // The constructor may refuse its input with a FileFormatError, which
    // ends the input quietly; decoding never throws.
    bool makerMayThrow;
};

// choose(kind, header) reads the codec's values from header and returns its
// choice (a CodecChoice or a bare maker).
template <class Choose>
int FuzzRawCodec(const std::uint8_t* data, std::size_t size, Choose choose, quint32 rowLimit = 4200u)
{
    Quiet();
    Header h(data, size);
    // A braced list is evaluated left to right: the input's order.
    const struct Frame
    {
        std::uint8_t kind;
        quint32 n;
        int rows;
    } frame{h.Byte(), h.Word() % rowLimit, 1 + h.Byte() % 8};
    const CodecChoice choice = choose(frame.kind, h);
    FuzzStream f(h.Rest(), (frame.kind & 0x80) ? 0x4D4D : 0x4949);
    BaseCodec* codec = nullptr;
    if (!Step(choice.makerMayThrow, [&] { codec = choice.make(f.stream.get()); })) return 0;
    f.stream->SetCodec(boost::shared_ptr<BaseCodec>(codec));
    if (choice.byteRows)
        DecodeRows<quint8>(*f.stream, frame.rows, frame.n, /*mayThrow=*/false);
    else
        DecodeRows<quint16>(*f.stream, frame.rows, frame.n, /*mayThrow=*/false);
    return 0;
}

} // namespace LarkfenFuzz
