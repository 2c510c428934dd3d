// Fuzz target of the lossy DNG codecs: the first bytes choose the strip or
// tile codec, the byte order and the row length and count; the rest is the
// JPEG stream. Only the strip codec's constructor may throw (the header's
// failure); decoding never does.
#include "formats/rawlossy/StripLossyJpegCodec.h"
#include "formats/rawlossy/TileLossyJpegCodec.h"
#include "formats/stream/fuzz/RawCodecFuzz.h"

using namespace LarkfenFuzz;
using namespace Qorva::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzRawCodec(
        data, size,
        [](std::uint8_t kind, Header&) {
            if (kind & 1)
                return CodecChoice([](BaseReadWrite* s) { return new TileLossyJpegCodec(s); },
                                   /*byteRows=*/true);
            return CodecChoice([](BaseReadWrite* s) { return new StripLossyJpegCodec(s); }, /*byteRows=*/true,
                               /*makerMayThrow=*/true);
        },
        /*rowLimit=*/60000u);
}
