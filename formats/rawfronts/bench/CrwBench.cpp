// The CRW load on an 8-megapixel compressed Bayer file (3504 x 2336 samples)
// made by the test writer, beside the system's raw developers on the same
// file; and the raw decode alone (Canon's block coding into the mosaic
// plane) beside the peer that only unpacks the raw samples.
// LARKFEN_BENCH_SMOKE shrinks the file.
#include "formats/rawfronts/bench/RawFrontBench.h"
#include "formats/rawfronts/tests/CrwWriter.h"

#include "formats/rawfronts/CrwFileStruct.h"
#include "formats/rawfronts/FileFormatCrw.h"

namespace {

using namespace Qorva::Document::FileFormat;
using namespace RawTestFiles;

struct CrwBench
{
    using Front = FileFormatCRW;
    using Struct = CrwFileStruct;
    static constexpr const char* FileName = "bench.crw";

    static QByteArray MakeFile()
    {
        CrwSpec spec;
        spec.model = "Canon EOS 20D";
        spec.borders = {42, 14, -1, -1};
        // The coded data where the cameras put it: 540 bytes into the file.
        spec.decoderSkip = 514;
        FillBenchSensor(spec, 3504, 2336, [](int x, int y) {
            return uint16_t(128 + (x * 7 + y * 13 + (x & 1) * 90 + (x * y) % 17) % 880);
        });
        return MakeCrw(spec);
    }
};

const bool registered = RawFrontBench<CrwBench>::Register();

} // namespace

int main(int argc, char** argv)
{
    return Qorva::Document::FileFormat::RawFrontBench<CrwBench>::Main(argc, argv);
}
