// Fuzz target of the lossy DNG codecs: the first bytes choose the strip or
// tile codec, the byte order and the row length and count, and for the strip
// codec the strip's row bytes (a word) and rows (a byte, plus one); the rest
// is the JPEG stream. Only the strip codec's constructor may throw (the
// header's failure, a frame past the strip); decoding never does.
#include "formats/rawlossy/StripLossyJpegCodec.h"
#include "formats/rawlossy/TileLossyJpegCodec.h"
#include "formats/stream/fuzz/RawCodecFuzz.h"

using namespace LarkfenFuzz;
using namespace Qorva::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzRawCodec(
        data, size,
        [](std::uint8_t kind, Header& h) {
            if (kind & 1)
                return CodecChoice([](BaseReadWrite* s) { return new TileLossyJpegCodec(s); },
                                   /*byteRows=*/true);
            const quint64 rowBytes = h.Word();
            const quint64 rows = 1u + h.Byte();
            return CodecChoice(
                [rowBytes, rows](BaseReadWrite* s) { return new StripLossyJpegCodec(s, rowBytes, rows); },
                /*byteRows=*/true, /*makerMayThrow=*/true);
        },
        /*rowLimit=*/60000u);
}
