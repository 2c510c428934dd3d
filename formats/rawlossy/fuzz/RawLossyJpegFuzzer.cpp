// Fuzz target of the lossy DNG codecs: the first bytes choose the strip or
// tile codec, the byte order and the row length and count; the rest is the
// JPEG stream. Only the strip codec's constructor may throw (the header's
// failure); decoding never does.
#include "formats/rawlossy/StripLossyJpegCodec.h"
#include "formats/rawlossy/TileLossyJpegCodec.h"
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
    const quint32 n = h.Word() % 60000;
    const int rows = 1 + h.Byte() % 8;
    FuzzStream f(h.Rest(), order);
    BaseCodec* codec = nullptr;
    if (kind & 1) {
        codec = new TileLossyJpegCodec(f.stream.get());
    } else if (!Step(/*mayThrow=*/true, [&] { codec = new StripLossyJpegCodec(f.stream.get()); })) {
        return 0;
    }
    f.stream->SetCodec(boost::shared_ptr<BaseCodec>(codec));
    DecodeRows<quint8>(*f.stream, rows, n, /*mayThrow=*/false);
    return 0;
}
