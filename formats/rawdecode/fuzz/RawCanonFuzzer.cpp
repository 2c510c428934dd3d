// Fuzz target of the Canon decoders, which never throw: the first bytes
// choose the codec and its construction values (CR2: DHT payload, initial
// predictor, component and extra counts; CRW: row width, row count, table
// index, with or without low parts), the byte order and the row length and
// count; the rest is decoded row after row.
#include "formats/rawdecode/CRWHuffmanCodec.h"
#include "formats/rawdecode/CanonHuffmanCodec.h"
#include "formats/stream/fuzz/FuzzSupport.h"

#include <boost/shared_ptr.hpp>

#include <vector>

using namespace LarkfenFuzz;
using namespace Qorva::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Quiet();
    Header h(data, size);
    const std::uint8_t kind = h.Byte();
    const std::uint16_t order = (kind & 0x80) ? 0x4D4D : 0x4949;
    const quint32 n = h.Word() % 4200;
    const int rows = 1 + h.Byte() % 8;
    BaseCodec* codec = nullptr;
    std::unique_ptr<FuzzStream> f;
    switch (kind % 3) {
    case 0: {
        std::vector<quint8> payload(h.Byte());
        for (auto& b : payload)
            b = h.Byte();
        const qint32 initial = h.Word();
        // Up to 7 components and extra counts up to 7 reach the refused set-ups.
        const quint32 components = h.Byte() % 8;
        const quint32 extra = h.Byte() % 8;
        f = std::make_unique<FuzzStream>(h.Rest(), order);
        codec = new CanonHuffmanCodec(f->stream.get(), payload, initial, components, extra);
        break;
    }
    case 1: {
        const quint32 width = h.Word();
        const quint32 rowCount = h.Word();
        const quint32 table = h.Byte();
        f = std::make_unique<FuzzStream>(h.Rest(), order);
        codec = new CRWHuffmanCodec(f->stream.get(), width, rowCount, table);
        break;
    }
    default: {
        const quint32 width = h.Word();
        const quint32 table = h.Byte();
        f = std::make_unique<FuzzStream>(h.Rest(), order);
        codec = new CRWHuffmanCodec(f->stream.get(), width, table);
        break;
    }
    }
    f->stream->SetCodec(boost::shared_ptr<BaseCodec>(codec));
    DecodeRows<quint16>(*f->stream, rows, n, /*mayThrow=*/false);
    return 0;
}
