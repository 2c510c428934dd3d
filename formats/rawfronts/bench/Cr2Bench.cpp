// The CR2 load on a 6000 x 4000 14-bit Bayer file of two slices made by the
// test writer, beside the system's raw developers on the same file; and the
// raw decode alone (lossless JPEG into the mosaic plane) beside the peer that
// only unpacks the raw samples. LARKFEN_BENCH_SMOKE shrinks the file.
#include "formats/rawfronts/bench/RawFrontBench.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "formats/rawfronts/Cr2FileStruct.h"
#include "formats/rawfronts/FileFormatCr2.h"

namespace {

using namespace Qorva::Document::FileFormat;
using namespace RawTestFiles;

struct Cr2Bench
{
    using Front = FileFormatCr2;
    using Struct = Cr2FileStruct;
    static constexpr const char* FileName = "bench.cr2";

    static QByteArray MakeFile()
    {
        Cr2Spec spec;
        spec.model = "Canon EOS 5D Mark II";
        spec.modelId = 0x80000218;
        spec.borders = {10, 5, -1, -1};
        FillBenchSensor(spec, 6000, 4000, [](int x, int y) {
            return uint16_t(1024 + (x * 7 + y * 13 + (x & 1) * 900) % 12000);
        });
        spec.slices = {1, uint32_t(spec.sensorWidth / 2), uint32_t(spec.sensorWidth / 2)};
        return MakeCr2(spec);
    }
};

const bool registered = RawFrontBench<Cr2Bench>::Register();

} // namespace

int main(int argc, char** argv)
{
    return Qorva::Document::FileFormat::RawFrontBench<Cr2Bench>::Main(argc, argv);
}
