// Fuzz target of the Canon decoders, which never throw: the first bytes
// choose the codec and its construction values (CR2: DHT payload, initial
// predictor, component and extra counts; CRW: row width, row count, table
// index, with or without low parts), the byte order and the row length and
// count; the rest is decoded row after row.
#include "formats/rawdecode/CRWHuffmanCodec.h"
#include "formats/rawdecode/CanonHuffmanCodec.h"
#include "formats/stream/fuzz/RawCodecFuzz.h"

#include <vector>

using namespace LarkfenFuzz;
using namespace Qorva::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzRawCodec(data, size, [](std::uint8_t kind, Header& h) {
        CodecMaker make;
        switch (kind % 3) {
        case 0: {
            std::vector<quint8> payload(h.Byte());
            for (auto& b : payload)
                b = h.Byte();
            const qint32 initial = h.Word();
            // Up to 7 components and extra counts up to 7 reach the refused set-ups.
            const quint32 components = h.Byte() % 8;
            const quint32 extra = h.Byte() % 8;
            make = [=](BaseReadWrite* s) {
                return new CanonHuffmanCodec(s, payload, initial, components, extra);
            };
            break;
        }
        case 1: {
            const quint32 width = h.Word();
            const quint32 rowCount = h.Word();
            const quint32 table = h.Byte();
            make = [=](BaseReadWrite* s) { return new CRWHuffmanCodec(s, width, rowCount, table); };
            break;
        }
        default: {
            const quint32 width = h.Word();
            const quint32 table = h.Byte();
            make = [=](BaseReadWrite* s) { return new CRWHuffmanCodec(s, width, table); };
            break;
        }
        }
        return make;
    });
}
