// Fuzz target of the PackBits codec: the first bytes choose the byte order,
// the sample type, the row length and the number of rows; the rest is decoded
// (running out of data is the stream's "Read error!"), then round-tripped.
#include "formats/stream/PackBitsCodec.h"
#include "formats/stream/fuzz/RoundTrip.h"

using namespace LarkfenFuzz;
using Qorva::Document::FileFormat::Codecs::PackBitsCodec;

namespace {

template <typename T> void Exercise(const QByteArray& data, std::uint16_t order, quint32 n, int rows)
{
    const MakeCodec make = [](BaseReadWrite* s) { return new PackBitsCodec(s); };
    {
        FuzzStream f(data, order);
        f.stream->SetCodec(boost::shared_ptr<BaseCodec>(make(f.stream.get())));
        DecodeRows<T>(*f.stream, rows, n, true);
    }
    RoundTrip<T>(data, order, n, rows, make);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Quiet();
    Header h(data, size);
    const std::uint16_t order = (h.Byte() & 1) ? 0x4D4D : 0x4949;
    const int type = h.Byte() % 4;
    const quint32 n = h.Word() % 4200;
    const int rows = 1 + h.Byte() % 8;
    const QByteArray rest = h.Rest();
    switch (type) {
    case 0:
        Exercise<quint8>(rest, order, n, rows);
        break;
    case 1:
        Exercise<quint16>(rest, order, n, rows);
        break;
    case 2:
        Exercise<float>(rest, order, n, rows);
        break;
    default:
        Exercise<double>(rest, order, n, rows);
        break;
    }
    return 0;
}
