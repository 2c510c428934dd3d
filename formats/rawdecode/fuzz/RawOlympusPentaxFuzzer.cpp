// Fuzz target of the Olympus and Pentax raw decoders, which never throw: the
// first bytes choose the codec, the byte order, the row length and count and
// the codec's construction values (row width; or the code description); the
// rest is decoded row after row.
#include "formats/rawdecode/OlympusHuffmanCodec.h"
#include "formats/rawdecode/PentaxHuffmanCodec.h"
#include "formats/stream/fuzz/RawCodecFuzz.h"

using namespace LarkfenFuzz;
using namespace Qorva::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzRawCodec(data, size, [](std::uint8_t kind, Header& h) {
        CodecMaker make;
        if (kind & 1) {
            const quint32 width = h.Word() % 4200;
            make = [=](BaseReadWrite* s) { return new OlympusHuffmanCodec(s, width); };
        } else {
            // Up to 14 + 3 x 15 bytes: every count of codes, and descriptions
            // cut short.
            std::vector<quint8> description(h.Byte() % 64);
            for (auto& b : description)
                b = h.Byte();
            make = [=](BaseReadWrite* s) { return new PentaxHuffmanCodec(s, description); };
        }
        return make;
    });
}
