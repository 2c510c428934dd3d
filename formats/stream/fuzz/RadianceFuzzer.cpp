// Fuzz target of the Radiance scanline codec, which never throws: the first
// bytes choose the row size and the number of rows; the rest is decoded, then
// encoded and decoded back.
#include "formats/stream/NewRleCodec.h"
#include "formats/stream/fuzz/RoundTrip.h"

using namespace LarkfenFuzz;
using Qorva::Document::FileFormat::Codecs::NewRleCodec;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Quiet();
    Header h(data, size);
    const quint32 n = h.Word() % 4200;
    const int rows = 1 + h.Byte() % 16;
    const QByteArray rest = h.Rest();
    const MakeCodec make = [](BaseReadWrite* s) { return new NewRleCodec(s); };
    {
        FuzzStream f(rest, 0x4D4D);
        f.stream->SetCodec(boost::shared_ptr<BaseCodec>(make(f.stream.get())));
        DecodeRows<quint8>(*f.stream, rows, n, false);
    }
    // Whole pixels of widths the 16-bit header can hold.
    const quint32 bytes = (n / 4) * 4;
    if (bytes > 0) RoundTrip<quint8>(rest, 0x4D4D, bytes, rows, make);
    return 0;
}
