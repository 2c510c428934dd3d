// Fuzz target of the five deflate row codecs. The first bytes choose the codec
// (and PNG's raw-deflate flag), the byte order, the sample type, the row length
// and the number of rows; the rest is decoded, then encoded and decoded back.
#include "formats/stream/PngZipCodec.h"
#include "formats/stream/QorvaZipCodec.h"
#include "formats/stream/QorvaZipPredCodec.h"
#include "formats/stream/ZipCodec.h"
#include "formats/stream/ZipPredCodec.h"
#include "formats/stream/fuzz/RoundTrip.h"

using namespace LarkfenFuzz;
using namespace Qorva::Document::FileFormat::Codecs;

namespace {

MakeCodec Factory(int kind, bool raw, int level)
{
    switch (kind) {
    case 0:
        return [](BaseReadWrite* s) { return new QorvaZipCodec(s); };
    case 1:
        return [](BaseReadWrite* s) { return new QorvaZipPredCodec(s); };
    case 2:
        return [](BaseReadWrite* s) { return new ZipCodec(s); };
    case 3:
        return [](BaseReadWrite* s) { return new ZipPredCodec(s); };
    default:
        return [raw, level](BaseReadWrite* s) { return new PngZipCodec(s, raw, level); };
    }
}

// encoderPair: the codec as a writer sets it up, for the round trip (PNG's
// writer never sets the raw-deflate flag).
template <typename T>
void Exercise(const QByteArray& data, std::uint16_t order, quint32 n, int rows, const MakeCodec& make,
              const MakeCodec& encoderPair)
{
    {
        FuzzStream f(data, order);
        f.stream->SetCodec(boost::shared_ptr<BaseCodec>(make(f.stream.get())));
        DecodeRows<T>(*f.stream, rows, n, true);
        Step(true, [&] { f.stream->GetCodec()->FlushData(); });
    }
    RoundTrip<T>(data, order, n, rows, encoderPair);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Quiet();
    Header h(data, size);
    const std::uint8_t select = h.Byte();
    const int kind = select % 5;
    const bool raw = select & 0x08;
    const std::uint16_t order = (h.Byte() & 1) ? 0x4D4D : 0x4949;
    const int type = h.Byte() % 4;
    const quint32 n = h.Word() % 4200;
    const int rows = 1 + h.Byte() % 8;
    const int level = int(h.Byte() % 11) - 1;
    const QByteArray rest = h.Rest();
    const MakeCodec make = Factory(kind, raw, level);
    const MakeCodec writer = Factory(kind, /*raw=*/false, level);
    switch (type) {
    case 0:
        Exercise<quint8>(rest, order, n, rows, make, writer);
        break;
    case 1:
        Exercise<quint16>(rest, order, n, rows, make, writer);
        break;
    case 2:
        Exercise<float>(rest, order, n, rows, make, writer);
        break;
    default:
        Exercise<double>(rest, order, n, rows, make, writer);
        break;
    }
    return 0;
}
