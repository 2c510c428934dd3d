// The file the DNG benchmarks read: a 6000 x 4000 14-bit Bayer mosaic made by
// the test writer (256 x 160 under LARKFEN_BENCH_SMOKE), either uncompressed
// in strips of 64 rows or lossless JPEG in 256-pixel tiles. Each is made once
// a run.
#pragma once

#include "formats/dng/tests/DngWriter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace DngTestFiles {

inline DngSpec BayerBenchSpec(bool tiled)
{
    const bool smoke = std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
    DngSpec spec;
    spec.width = smoke ? 256 : 6000;
    spec.height = smoke ? 160 : 4000;
    spec.bits = 14;
    spec.whiteLevel = 16383;
    spec.samples.resize(std::size_t(spec.width) * spec.height);
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            spec.samples[std::size_t(y) * spec.width + x] =
                uint16_t((x * 7 + y * 13 + (x & 1) * 900) % 16384);
    if (tiled) {
        spec.compression = 7;
        spec.tileWidth = spec.tileLength = 256;
    } else {
        spec.rowsPerStrip = 64;
    }
    return spec;
}

inline const QByteArray& BayerBenchFile(bool tiled)
{
    static const QByteArray strips = MakeDng(BayerBenchSpec(false));
    static const QByteArray tiles = MakeDng(BayerBenchSpec(true));
    return tiled ? tiles : strips;
}

} // namespace DngTestFiles
