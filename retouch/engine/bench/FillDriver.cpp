// Runs the area fill on an image file and a mask file the way Run does in
// batch mode (connected marked areas grouped and filled as Run fills them,
// a fixed seed) and writes the result, so that fills can be compared with
// other tools on real photographs.
//
// larkfen_fill IMAGE MASK OUTPUT [--seed N] [--no-fast] [--smoothing]
//              [--sample-size N] [--sample-number N] [--search-radius N]
//              [--threads N]
// The mask marks the pixels where any of its colour components is not zero.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/ChannelOperations.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/engine/LarkfenOptions.h"
#include "retouch/engine/bench/FillRun.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::Filters;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: larkfen_fill IMAGE MASK OUTPUT [--seed N] [--no-fast] [--smoothing] "
                         "[--sample-size N] [--sample-number N] [--search-radius N] [--threads N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return usage();
    unsigned seed = 1;
    bool fast = true;
    OptCore options = kOptCoreDefaults;
    int threads = 0;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> int { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (a == "--seed")
            seed = unsigned(next());
        else if (a == "--no-fast")
            fast = false;
        else if (a == "--smoothing")
            options.levinten = true;
        else if (a == "--sample-size")
            options.PatchSize = next();
        else if (a == "--sample-number")
            options.NumPoints = next();
        else if (a == "--search-radius")
            options.SRegion = next();
        else if (a == "--threads")
            threads = next();
        else
            return usage();
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    QImage mask(QString::fromLocal8Bit(argv[2]));
    if (image.isNull() || mask.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", image.isNull() ? argv[1] : argv[2]);
        return 1;
    }
    if (image.size() != mask.size()) {
        std::fprintf(stderr, "image and mask differ in size\n");
        return 1;
    }
    image = image.convertToFormat(QImage::Format_RGB888);
    mask = mask.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();

    LarkfenEngineData filter;
    filter.coarsening = fast;
    filter.fillOptions = options;
    filter.fillThreads = threads;
    const PixelFormat rgb8(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8);
    filter.workPlane =
        PixelPlane(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8, SizeT<int>(w, h));
    for (int y = 0; y < h; ++y)
        setData(filter.workPlane, RectT<int>(0, y, w, y + 1), image.constScanLine(y), unsigned(3 * w), rgb8);

    std::vector<unsigned char> marks(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x)
            marks[std::size_t(y) * w + x] = (row[x] & 0xFFFFFFu) ? 1 : 0;
    }
    filter.strokeMap = DataChannel(SizeT<int>(w, h), ChannelTypeUInt8);
    setData(filter.strokeMap, filter.strokeMap.bounds(), marks.data(), unsigned(w));

    RandomSource random(seed);
    long long ms = 0;
    if (!fillSelectedAreas(filter, random, &ms)) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(filter.errorText));
        return 1;
    }

    QImage out(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        getData(filter.workPlane, RectT<int>(0, y, w, y + 1), out.scanLine(y), unsigned(3 * w), rgb8);
    if (!out.save(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("%d x %d, filled in %lld ms\n", w, h, ms);
    return 0;
}
