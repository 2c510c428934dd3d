// Fuzz target of the Panasonic, Fujifilm and Samsung raw decoders, which never
// throw: the first bytes choose the codec, the byte order, the row length and
// count and the codec's construction values (split offset; or bits per
// sample); the rest is decoded row after row.
#include "formats/rawdecode/FujiCodec.h"
#include "formats/rawdecode/PanasonicCodec.h"
#include "formats/rawdecode/PanasonicUnpacked.h"
#include "formats/rawdecode/SamsungCodec.h"
#include "formats/stream/fuzz/RawCodecFuzz.h"

using namespace LarkfenFuzz;
using namespace Qorva::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzRawCodec(data, size, [](std::uint8_t kind, Header& h) {
        CodecMaker make;
        switch (kind % 4) {
        case 0:
            // Signed 16-bit offsets: below 0 and above 16,384 too.
            make = [split = qint16(h.Word())](BaseReadWrite* s) { return new PanasonicCodec(s, split); };
            break;
        case 1:
            make = [bits = qint8(h.Byte())](BaseReadWrite* s) { return new PanasonicUnpacked(s, bits); };
            break;
        case 2:
            make = [](BaseReadWrite* s) { return new FujiCodec(s); };
            break;
        default:
            make = [](BaseReadWrite* s) { return new SamsungCodec(s); };
            break;
        }
        return make;
    });
}
