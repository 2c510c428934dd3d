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

namespace {

template <class Codec> BaseCodec* Make(BaseReadWrite* s)
{
    return new Codec(s);
}

// In the order the kind chooses them; the first two also give 8-bit rows.
BaseCodec* (*const kMakers[])(BaseReadWrite*) = {
    &Make<DNGPackBitsCodec>, &Make<Dng8Bit>,   &Make<Dng10Bit>,    &Make<Raw12Bit>,     &Make<Raw12BitR>,
    &Make<Nikon12Bit>,       &Make<PackedRaw>, &Make<Packed12Bit>, &Make<Packed12BitR>, &Make<Canon10Bit>};
constexpr unsigned kWithByteRows = 2;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzRawCodec(data, size, [](std::uint8_t kind, Header&) {
        const unsigned index = (kind & 0x3Fu) % 10u;
        return CodecChoice(kMakers[index], /*byteRows=*/index < kWithByteRows && (kind & 0x40));
    });
}
