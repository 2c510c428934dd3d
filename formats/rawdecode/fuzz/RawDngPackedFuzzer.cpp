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
#include "formats/stream/fuzz/FuzzSupport.h"

#include <boost/shared_ptr.hpp>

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
    FuzzStream f(h.Rest(), order);
    BaseReadWrite* s = f.stream.get();
    BaseCodec* codec = nullptr;
    bool hasByteRows = false;
    switch ((kind & 0x3F) % 10) {
    case 0:
        codec = new DNGPackBitsCodec(s);
        hasByteRows = true;
        break;
    case 1:
        codec = new Dng8Bit(s);
        hasByteRows = true;
        break;
    case 2:
        codec = new Dng10Bit(s);
        break;
    case 3:
        codec = new Raw12Bit(s);
        break;
    case 4:
        codec = new Raw12BitR(s);
        break;
    case 5:
        codec = new Nikon12Bit(s);
        break;
    case 6:
        codec = new PackedRaw(s);
        break;
    case 7:
        codec = new Packed12Bit(s);
        break;
    case 8:
        codec = new Packed12BitR(s);
        break;
    default:
        codec = new Canon10Bit(s);
        break;
    }
    s->SetCodec(boost::shared_ptr<BaseCodec>(codec));
    if (hasByteRows && (kind & 0x40))
        DecodeRows<quint8>(*s, rows, n, /*mayThrow=*/false);
    else
        DecodeRows<quint16>(*s, rows, n, /*mayThrow=*/false);
    return 0;
}
