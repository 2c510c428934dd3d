// Reading the channel records of the private layer directory's blobs: a small
// valid channel of zlib tiles and the 12-byte form of a larger constant
// channel, beside records that give every tile as one constant value (8-bit
// and double), which cost no more than the shared tile of their value. The
// counter own_tile_bytes is the memory of the tiles the channel holds alone.
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/QorvaZipCodec.h"
#include "formats/tiff/TiffBlobs.h"
#include "formats/tiff/tests/BlobStreamSupport.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <cstring>
#include <functional>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::FileFormat;

namespace {

using TiffTest::Written;

QByteArray Header(int header, quint32 width, quint32 height)
{
    QByteArray out(1, char(header));
    for (quint32 v : {width, height})
        for (int k = 0; k < 4; ++k)
            out.append(char((v >> (8 * k)) & 0xFF));
    return out;
}

QByteArray Blob(int which)
{
    switch (which) {
    case 0: {
        // 256 x 256 8-bit with grain: 16 zlib tiles.
        DataChannel channel(SizeT<int>{256, 256}, ChannelTypeUInt8);
        std::vector<quint8> pixels(256 * 256);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = quint8((i * 2654435761u) >> 24);
        for (int t = 0; t < channel.tileCount(); ++t) {
            DataChannel::TileReadWrite tile(&channel, t);
            std::memcpy(tile.data(), pixels.data() + 4096 * t, 4096);
        }
        return Written([&](BaseReadWrite* s) { WriteDataChannel(s, channel); });
    }
    case 1:
        // The constant form of a 16384 x 16384 16-bit channel.
        return Header(0x19, 16384, 16384) + QByteArray("\x09\x34\x12", 3);
    case 2: {
        // 256 x 256 tiles of 8-bit constant records: 131 KB.
        QByteArray bytes = Header(0x10, 256 * 64, 256 * 64);
        for (int i = 0; i < 256 * 256; ++i)
            bytes += QByteArray("\x08\x42", 2);
        return bytes;
    }
    default: {
        // 128 x 128 tiles of double constant records: 147 KB.
        QByteArray bytes = Header(0x13, 128 * 64, 128 * 64);
        const double one = 1.0;
        QByteArray record(1, char(0x0B));
        record.append(reinterpret_cast<const char*>(&one), sizeof one);
        for (int i = 0; i < 128 * 128; ++i)
            bytes += record;
        return bytes;
    }
    }
}

void BM_ReadBlobChannel(benchmark::State& state)
{
    QByteArray bytes = Blob(int(state.range(0)));
    double own = 0;
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&buffer, 0x4949);
        stream.SetCodec(boost::make_shared<Codecs::QorvaZipCodec>(&stream));
        DataChannel channel;
        ReadDataChannel(&stream, channel);
        own = double(channel.tileCount() - channel.sharedTileCount(0, channel.tileCount())) * 4096 *
              channel.elementSize();
        benchmark::DoNotOptimize(channel);
    }
    state.counters["blob_bytes"] = double(bytes.size());
    state.counters["own_tile_bytes"] = own;
}
BENCHMARK(BM_ReadBlobChannel)->ArgName("blob")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
