// Fuzz target of the lossless JPEG decoders, which never throw: the first
// bytes choose the codec (strip, tile or Leaf), 8- or 16-bit rows, the
// length-16 flag, the byte order and the row length and count; the rest is
// the JPEG stream, headers included, decoded row after row.
#include "formats/rawdecode/LeafJpegCodec.h"
#include "formats/rawdecode/StripJpegCodec.h"
#include "formats/rawdecode/TileJpegCodec.h"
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
    const bool length16ReadsBits = kind & 0x08;
    const bool byteRows = kind & 0x04;
    // Tiles need room for a whole frame in one call.
    const quint32 n = h.Word() % 20000;
    const int rows = 1 + h.Byte() % 8;
    FuzzStream f(h.Rest(), order);
    BaseCodec* codec = nullptr;
    switch (kind % 3) {
    case 0:
        codec = new StripJpegCodec(f.stream.get(), length16ReadsBits);
        break;
    case 1:
        codec = new TileJpegCodec(f.stream.get(), length16ReadsBits);
        break;
    default:
        codec = new LeafJpegCodec(f.stream.get());
        break;
    }
    f.stream->SetCodec(boost::shared_ptr<BaseCodec>(codec));
    if (f.stream->ByteOrder() != order) Fail(); // the header must give the order back
    if (byteRows)
        DecodeRows<quint8>(*f.stream, rows, n, /*mayThrow=*/false);
    else
        DecodeRows<quint16>(*f.stream, rows, n, /*mayThrow=*/false);
    return 0;
}
