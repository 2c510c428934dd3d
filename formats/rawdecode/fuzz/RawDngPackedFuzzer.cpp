// Fuzz target of the DNG sample codecs and the 10- and 12-bit packings, which
// never throw: the first bytes choose the codec, 8- or 16-bit rows where the
// codec has both, the byte order and the row length and count; the rest is
// decoded row after row.
#include "formats/rawdecode/Canon10Bit.h"
#include "formats/rawdecode/DNGPackBitsCodec.h"
#include "formats/rawdecode/Dng10Bit.h"
#include "formats/rawdecode/Dng8Bit.h"
#include "formats/rawdecode/Nikon12Bit.h"
#include "formats/rawdecode/Packed12Bit.h"
#include "formats/rawdecode/Packed12BitR.h"
#include "formats/rawdecode/PackedRaw.h"
#include "formats/rawdecode/Raw12Bit.h"
#include "formats/rawdecode/Raw12BitR.h"
#include "formats/stream/fuzz/RawCodecFuzz.h"

using namespace LarkfenFuzz;
using namespace Qorva::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzRawCodec(data, size, [](std::uint8_t kind, Header&) {
        CodecMaker make;
        bool hasByteRows = false;
        switch ((kind & 0x3F) % 10) {
        case 0:
            make = [](BaseReadWrite* s) { return new DNGPackBitsCodec(s); };
            hasByteRows = true;
            break;
        case 1:
            make = [](BaseReadWrite* s) { return new Dng8Bit(s); };
            hasByteRows = true;
            break;
        case 2:
            make = [](BaseReadWrite* s) { return new Dng10Bit(s); };
            break;
        case 3:
            make = [](BaseReadWrite* s) { return new Raw12Bit(s); };
            break;
        case 4:
            make = [](BaseReadWrite* s) { return new Raw12BitR(s); };
            break;
        case 5:
            make = [](BaseReadWrite* s) { return new Nikon12Bit(s); };
            break;
        case 6:
            make = [](BaseReadWrite* s) { return new PackedRaw(s); };
            break;
        case 7:
            make = [](BaseReadWrite* s) { return new Packed12Bit(s); };
            break;
        case 8:
            make = [](BaseReadWrite* s) { return new Packed12BitR(s); };
            break;
        default:
            make = [](BaseReadWrite* s) { return new Canon10Bit(s); };
            break;
        }
        return CodecChoice(make, /*byteRows=*/hasByteRows && (kind & 0x40));
    });
}
