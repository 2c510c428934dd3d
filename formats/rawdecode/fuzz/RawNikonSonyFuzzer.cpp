// Fuzz target of the Nikon and Sony raw decoders, which never throw: the first
// bytes choose the codec, the byte order, the row length and count and the
// codec's construction values (table index, split row, predictors and curve;
// or tone-curve points); the rest is decoded row after row.
#include "formats/rawdecode/NikonHuffmanCodec.h"
#include "formats/rawdecode/Sony8Bit.h"
#include "formats/rawdecode/SonyHuffmanCodec.h"
#include "formats/stream/fuzz/RawCodecFuzz.h"

#include <array>

using namespace LarkfenFuzz;
using namespace Qorva::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzRawCodec(data, size, [](std::uint8_t kind, Header& h) {
        CodecMaker make;
        switch (kind % 3) {
        case 0: {
            // Indices up to 7 and split rows up to 255 reach the refused tables.
            const quint32 table = h.Byte() % 8;
            const quint32 split = h.Byte();
            std::array<quint16, 4> predictors;
            for (auto& p : predictors)
                p = h.Word();
            std::vector<quint16> curve(h.Byte() % 40);
            for (auto& c : curve)
                c = h.Word();
            make = [=](BaseReadWrite* s) {
                return new NikonHuffmanCodec(s, table, split, predictors.data(), curve);
            };
            break;
        }
        case 1:
            make = [](BaseReadWrite* s) { return new SonyHuffmanCodec(s); };
            break;
        default: {
            std::vector<quint32> points(h.Byte() % 8);
            for (auto& p : points)
                p = quint32(h.Word()) << (h.Byte() % 17);
            make = [=](BaseReadWrite* s) { return new Sony8Bit(s, points); };
            break;
        }
        }
        return make;
    });
}
