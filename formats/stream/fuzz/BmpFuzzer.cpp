// Fuzz target of the four BMP codecs. The first bytes choose the codec (RLE8,
// RLE4, BitFields16 with given masks or masks from the data, BitFields32), the
// row size and the number of rows; the rest is the data. RLE8 is also
// round-tripped.
#include "formats/stream/BitFields16.h"
#include "formats/stream/BitFields32.h"
#include "formats/stream/RLE4.h"
#include "formats/stream/RLE8.h"
#include "formats/stream/fuzz/RoundTrip.h"

using namespace LarkfenFuzz;
using namespace Qorva::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Quiet();
    Header h(data, size);
    const int kind = h.Byte() % 5;
    const quint32 n = h.Word() % 4200;
    const int rows = 1 + h.Byte() % 16;
    quint16 masks[4];
    for (quint16& m : masks)
        m = h.Word();
    const QByteArray rest = h.Rest();
    FuzzStream f(rest, 0x4949);
    BaseReadWrite& s = *f.stream;
    BaseCodec* codec = nullptr;
    switch (kind) {
    case 0:
        codec = new RLE8(&s);
        break;
    case 1:
        codec = new RLE4(&s);
        break;
    case 2:
        codec = new BitFields16(&s, masks[0], masks[1], masks[2], masks[3]);
        break;
    case 3:
        // Reading the masks may run out of data: the stream's "Read error!".
        if (!Step(true, [&] { codec = new BitFields16(&s); })) return 0;
        break;
    default:
        if (!Step(true, [&] { codec = new BitFields32(&s); })) return 0;
        break;
    }
    s.SetCodec(boost::shared_ptr<BaseCodec>(codec));
    DecodeRows<quint8>(s, rows, n, true);
    if (kind == 0) RoundTrip<quint8>(rest, 0x4949, n, rows, [](BaseReadWrite* st) { return new RLE8(st); });
    return 0;
}
