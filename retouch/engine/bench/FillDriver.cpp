// Runs the area fill on an image file and a mask file the way Run does in
// batch mode (connected marked areas filled group by group, one thread, a
// fixed seed) and writes the result, so that fills can be compared with
// other tools on real photographs.
//
// larkfen_fill IMAGE MASK OUTPUT [--seed N] [--no-fast] [--smoothing]
//              [--sample-size N] [--sample-number N] [--search-radius N]
// The mask marks the pixels where any of its colour components is not zero.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/ChannelOperations.h"
#include "raster/select/MarkedArea.h"
#include "retouch/engine/LarkfenCore.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/engine/LarkfenOptions.h"

#include <QElapsedTimer>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::Filters;

namespace {

struct Group
{
    long long weight;
    RectT<int> rect;
    std::vector<int> labels;
};

int down64(int v)
{
    return v / 64 * 64;
}
int up64(int v)
{
    return (v + 63) / 64 * 64;
}

// Run's grouping: an area of 4096 pixels of bounding box or more starts a
// group; a smaller one joins the first group whose rectangle meets its box.
std::vector<Group> groupAreas(const std::vector<MarkedArea>& areas)
{
    std::vector<Group> groups;
    for (const MarkedArea& a : areas) {
        const RectT<int>& b = a.bounds;
        const long long weight = (long long)(b.bottom - b.top) * (b.right - b.left);
        const RectT<int> wide(down64(b.left), down64(b.top), up64(b.right), up64(b.bottom));
        Group* target = nullptr;
        if (weight < 4096)
            for (Group& g : groups)
                if (!(g.rect & b).isEmpty()) {
                    target = &g;
                    break;
                }
        if (!target) {
            groups.push_back(Group{weight, wide, {a.label}});
            continue;
        }
        target->weight += weight;
        target->rect = target->rect | wide;
        target->labels.push_back(a.label);
    }
    return groups;
}

int usage()
{
    std::fprintf(stderr, "usage: larkfen_fill IMAGE MASK OUTPUT [--seed N] [--no-fast] [--smoothing] "
                         "[--sample-size N] [--sample-number N] [--search-radius N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return usage();
    unsigned seed = 1;
    bool fast = true;
    OptCore options = kOptCoreDefaults;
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

    DataChannel labels;
    std::vector<MarkedArea> areas;
    markAreas(labels, areas, &filter.strokeMap, StrokeSelected, MarkedArea::Equal, MarkedArea::Bounds);
    std::vector<std::int32_t> labelOf(std::size_t(w) * h);
    getData(labels, labels.bounds(), labelOf.data(), unsigned(4 * w));
    const std::vector<Group> groups = groupAreas(areas);

    ProgressData progress;
    RandomSource random(seed);
    QElapsedTimer timer;
    timer.start();
    for (const Group& g : groups) {
        const RectT<int> r = g.rect & filter.strokeMap.bounds();
        std::vector<unsigned char> m(std::size_t(r.width()) * r.height());
        getData(filter.strokeMap, r, m.data(), unsigned(r.width()));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const std::int32_t l = labelOf[std::size_t(y) * w + x];
                for (int label : g.labels)
                    if (l == label) m[std::size_t(y - r.top) * r.width() + (x - r.left)] = StrokeProcessed;
            }
        setData(filter.strokeMap, r, m.data(), unsigned(r.width()));
        if (!LarkfenCore(&filter, StrokeProcessed, r, &progress, random)) {
            std::fprintf(stderr, "fill failed: %s\n", qPrintable(filter.errorText));
            return 1;
        }
    }
    const qint64 ms = timer.elapsed();

    QImage out(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        getData(filter.workPlane, RectT<int>(0, y, w, y + 1), out.scanLine(y), unsigned(3 * w), rgb8);
    if (!out.save(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("%d x %d, %zu areas in %zu groups, filled in %lld ms\n", w, h, areas.size(), groups.size(),
                (long long)ms);
    return 0;
}
