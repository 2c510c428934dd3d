// One area-fill call: the work area (the marked area plus the search margin)
// is copied into 8-bit RGB work buffers, filled there patch by patch, and the
// filled pixels are written back. Only pixels of the area go back into the
// plane; every other pixel keeps its stored samples, whether it lies under
// other marks (excluded strokes, other selected areas) or not.
#include "retouch/engine/LarkfenCore.h"

#include "color/planes/PixelPlane.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/ChannelOperations.h"
#include "retouch/engine/FillOrder.h"
#include "retouch/engine/FillThreads.h"
#include "retouch/engine/FrontRows.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/engine/LarkfenOptions.h"
#include "retouch/engine/MaxFlow.h"
#include "retouch/engine/MultiGrid.h"
#include "retouch/engine/SourceSearch.h"
#include "retouch/engine/WorkBufferAccess.h"
#include "retouch/engine/seeRectOfMap.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

namespace {

// Enough for the correction to settle over a mark some twenty pixels wide;
// over a wider one it reaches that far in from the edge, where the seams
// show most.
constexpr int BlendSweeps = 200;
// How much larger a chosen source's mismatch is on the pixels of its window
// that the search did not compare than on those it did (predictedDetail).
constexpr double MismatchBias = 2.0;
// Targets of one front whose patches a fill with a wide mark searches side by
// side: fixed, so that the bytes never depend on the thread count.
constexpr int BatchTargets = 8;
// The least priority, as a share of the first target's, of the others: more
// targets filled at once, on the fronts of blobs and strokes, showed more
// straight seams where their patches met. With the reduced-scale search, at
// the higher share more than half of a blob's passes took one target
// and ran on one thread; at the lower one, blobs, strokes, wide scratches,
// hairs into stains and the border fill their masks and rims as well or
// better. The full-scale search keeps the higher share: its blobs lost a
// little at the lower one.
constexpr float BatchPriority = 0.97f;
constexpr float ReducedBatchPriority = 0.8f;

// The edges of a map a border test looks at.
struct MapEdges
{
    bool top = true, bottom = true, left = true, right = true;
};

// Whether a pixel of value lies on one of the w x h map m's edges that count.
bool marksBorder(const unsigned char* m, int w, int h, unsigned char value, MapEdges edges = {})
{
    if (w <= 0 || h <= 0) return false;
    auto o = [w](int x, int y) { return std::size_t(y) * w + x; };
    for (int x = 0; x < w; ++x)
        if ((edges.top && m[o(x, 0)] == value) || (edges.bottom && m[o(x, h - 1)] == value)) return true;
    for (int y = 0; y < h; ++y)
        if ((edges.left && m[o(0, y)] == value) || (edges.right && m[o(w - 1, y)] == value)) return true;
    return false;
}

// The seams between reduced-scale patches that repairSeams mends: a step of
// the luminance of at least SeamStep levels across the line where two
// sources meet, SeamRun pixels long or more, reopened SeamBand pixels each
// side, looked for again up to SeamRounds times. A band of 3 each side left
// a few fewer seams than one of 2 but cost brush strokes half as much again.
constexpr int SeamStep = 24;
constexpr int SeamRun = 3;
constexpr int SeamBand = 2;
constexpr int SeamRounds = 3;
// A band's patch weighs the sources of the patches around it, each give or
// take a pixel, as a thin mark's do, beside 1 / RepairShare of the random
// candidates of the full-scale search: the source that continues both sides
// of a seam is most often one of those, and the whole search over every band
// cost brush strokes a tenth of their fill.
constexpr int RepairShare = 4;

int floor64(int v)
{
    return v >= 0 ? v / 64 * 64 : -((-v + 63) / 64 * 64);
}
int ceil64(int v)
{
    return -floor64(-v);
}

// Gives every unfilled pixel of the map inside box the mean of the nearest
// known pixels to its left, right, top and bottom, each weighted by the
// inverse of its distance, whatever the shape of the area. All pixels
// outside box are known, so the search need not leave it by more than one
// pixel. A pixel with no known pixel in its row or column there takes the
// mean of the known pixels around the box; with none, the map stays as it is.
// The map holds channels interleaved values a pixel, which share the weights.
// Each run of unfilled pixels along a row or a column takes its two ends at
// once, so that the cost follows the unfilled pixels and not the box; rows,
// then columns, run in bands, and each pixel takes its four terms in the
// same order (left, right, top, bottom) whatever the bands.
void fillFromNearestKnown(float* map, int channels, const unsigned char* known, int w, int h,
                          const FillBox& box, int threads)
{
    if (box.isEmpty()) return;
    const int x0 = std::max(0, box.x0 - 1), x1 = std::min(w - 1, box.x1 + 1);
    const int y0 = std::max(0, box.y0 - 1), y1 = std::min(h - 1, box.y1 + 1);
    const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    const std::size_t C = std::size_t(channels);
    auto knownAt = [&](int x, int y) { return known[std::size_t(y) * w + x] != 0; };
    // The unfilled pixels row by row: row r's are xs[start[r]] ... xs[start[r + 1] - 1].
    std::vector<std::size_t> start(std::size_t(bh) + 1, 0);
    forBands(threads, bh, bw, [&](int r0, int r1) {
        for (int r = r0; r < r1; ++r) {
            std::size_t count = 0;
            for (int x = x0; x <= x1; ++x)
                count += !knownAt(x, y0 + r);
            start[std::size_t(r) + 1] = count;
        }
    });
    for (int r = 0; r < bh; ++r)
        start[std::size_t(r) + 1] += start[std::size_t(r)];
    const std::size_t unknown = start[std::size_t(bh)];
    if (unknown == 0) return;
    std::vector<int> xs(unknown);
    std::vector<float> sum(unknown * C, 0.0f), weight(unknown, 0.0f);
    auto add = [&](std::size_t k, int fromX, int fromY, int distance) {
        const float* last = map + C * (std::size_t(fromY) * w + fromX);
        const float inverse = 1.0f / float(distance);
        for (std::size_t c = 0; c < C; ++c)
            sum[C * k + c] += last[c] * inverse;
        weight[k] += inverse;
    };
    forBands(threads, bh, 2 * bw, [&](int r0, int r1) {
        for (int r = r0; r < r1; ++r) {
            const int y = y0 + r;
            std::size_t k = start[std::size_t(r)];
            for (int x = x0; x <= x1;) {
                if (knownAt(x, y)) {
                    ++x;
                    continue;
                }
                int b = x;
                while (b + 1 <= x1 && !knownAt(b + 1, y))
                    ++b;
                for (int v = x; v <= b; ++v, ++k) {
                    xs[k] = v;
                    if (x > x0) add(k, x - 1, y, v - (x - 1));
                    if (b < x1) add(k, b + 1, y, b + 1 - v);
                }
                x = b + 1;
            }
        }
    });
    // Columns in blocks of neighbouring ones, each row's unfilled pixels
    // met left to right: a cursor a row finds each pixel's place.
    constexpr int block = 16;
    forBands(threads, (bw + block - 1) / block, 2 * block * bh, [&](int b0, int b1) {
        const int bx0 = x0 + b0 * block, bx1 = std::min(x1, x0 + b1 * block - 1);
        std::vector<std::size_t> cursor(static_cast<std::size_t>(bh));
        for (int r = 0; r < bh; ++r)
            cursor[std::size_t(r)] =
                std::size_t(std::lower_bound(xs.begin() + std::ptrdiff_t(start[std::size_t(r)]),
                                             xs.begin() + std::ptrdiff_t(start[std::size_t(r) + 1]), bx0) -
                            xs.begin());
        for (int x = bx0; x <= bx1; ++x)
            for (int y = y0; y <= y1;) {
                if (knownAt(x, y)) {
                    ++y;
                    continue;
                }
                int b = y;
                while (b + 1 <= y1 && !knownAt(x, b + 1))
                    ++b;
                for (int v = y; v <= b; ++v) {
                    const std::size_t k = cursor[std::size_t(v - y0)]++;
                    if (y > y0) add(k, x, y - 1, v - (y - 1));
                    if (b < y1) add(k, x, b + 1, b + 1 - v);
                }
                y = b + 1;
            }
    });
    // The mean of the known pixels serves only pixels that no sweep reached.
    const bool unreached = std::any_of(weight.begin(), weight.end(), [](float v) { return v <= 0.0f; });
    std::vector<double> knownSum(C, 0.0);
    std::size_t knownCount = 0;
    for (int y = y0; y <= y1 && unreached; ++y)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (!known[i]) continue;
            for (std::size_t c = 0; c < C; ++c)
                knownSum[c] += map[C * i + c];
            ++knownCount;
        }
    if (unreached && knownCount == 0) return;
    forBands(threads, bh, bw * channels, [&](int r0, int r1) {
        for (int r = r0; r < r1; ++r)
            for (std::size_t k = start[std::size_t(r)]; k < start[std::size_t(r) + 1]; ++k) {
                const std::size_t i = std::size_t(y0 + r) * w + xs[k];
                for (std::size_t c = 0; c < C; ++c)
                    map[C * i + c] = weight[k] > 0.0f ? sum[C * k + c] / weight[k]
                                                      : float(knownSum[c] / double(knownCount));
            }
    });
}

// Closes the isolation range on every way out.
struct IsolationGuard
{
    ProgressData* p;
    explicit IsolationGuard(ProgressData* progress) : p(progress) { p->startIsolation(); }
    ~IsolationGuard() { p->endIsolation(); }
};

// The fill keeps its work area's large buffers as a FillBuffers, so that
// Run can lend them from one fill to the next.
class AreaFill : private FillBuffers
{
public:
    AreaFill(LarkfenEngineData& filter, eStrokeValue value, ProgressData& progress, bool batch,
             RandomSource& random, const FillShare* share)
        : f(filter), value(value), progress(progress), batch(batch), random(random), share(share)
    {
    }

    bool run(RectT<int> rect);

private:
    bool stopped() const { return progress.stop.load(std::memory_order_relaxed); }
    // Whether the steps of a batch, a few microseconds each, take the pool's
    // threads: alone, or as the Run's only fill.
    bool batchesSideBySide() const { return !share || share->only; }
    // Held over the reads and writes of the filter's plane, map and region
    // when other fills run beside this one.
    std::unique_lock<std::mutex> lockFilter() const
    {
        return share ? std::unique_lock<std::mutex>(share->lock) : std::unique_lock<std::mutex>();
    }
    void fail(const QString& text) const { (share ? share->errorText : f.errorText) = text; }
    std::size_t at(int x, int y) const { return std::size_t(y) * Ww + x; }

    // The steps of run, in the order it takes them.
    bool prepare();
    RectT<int> markedArea(RectT<int> rect) const;
    bool openWorkArea(const RectT<int>& area);
    void hideDamage();
    void initMaps();
    std::vector<unsigned char> readChoiceMap(const RectT<int>& area);
    void chooseSearch(const std::vector<unsigned char>& m);
    void placeSearchChoice();
    void blurConfidence();
    void computeLuminance();
    // The edge energy at i as gradientEnergy would have made it before the
    // fill; kept where made by keepEnergy.
    float energyOf(std::size_t i) const;
    float keepEnergy(std::size_t i);
    bool solveMembrane();
    void prepareSeam();
    void startFront();
    void prepareSearchMaps();
    bool fillPatches();
    bool repairSeams();
    void blendPatches();

    // One target of a pass of the fill loop and what its search found.
    struct Target
    {
        PointT<int> at;
        RandomSource* random = nullptr;
        PointT<int> source;
        float gain = 1.0f;
        unsigned char detail = 255; // the share of its patch's detail the blend keeps
        bool found = false;
        std::vector<PointT<int>> candidates; // followNeighbours' scratch
        FillBox update{};
        // A patch, laid out as the seam's source, and the cut's memory: the
        // patches of a batch are merged side by side, each band of them with
        // those of its first target, which stay in the core's cache.
        std::vector<unsigned char> buffer;
        MaxFlow::Scratch scratch;
        int filled = 0; // unfilled pixels its patch made known
    };
    void startBatches();
    int pickBatch(int px, int py);
    // Reads the maps only, but for the reduced tiles its windows make: the
    // targets of a batch search side by side.
    bool findSource(Target& t, int searchThreads);
    void followNeighbours(Target& t) const;
    unsigned char predictedDetail(PointT<int> target, PointT<int> source, float gain) const;
    // Merges t's patch in memory's buffer and cut memory. Writes only within
    // t's patch square, and reads the picture only there and in its source's
    // square; with keep, the energies its source gives are kept where made,
    // which no patch merged at the same time may share.
    void copyPatch(Target& t, bool keep, Target& memory);
    void keepOffsets(const Target& t, const std::vector<unsigned char>& buffer);
    // Whether the square of half-size r at a meets that of half-size q at b.
    static bool squaresMeet(PointT<int> a, int r, PointT<int> b, int q)
    {
        return std::abs(a.x - b.x) <= r + q && std::abs(a.y - b.y) <= r + q;
    }
    bool copyBatch(int targets);
    void includePatch(PointT<int> t);
    void includeBox(const FillBox& b);
    // The priorities and reduced maps around the patch at t, which read and
    // write only within update grown by 3 (and W) pixels; then the front.
    FillBox updateBox(PointT<int> t) const;
    void updatePriorities(PointT<int> t, const FillBox& update);
    void updateFront(const FillBox& update);
    bool coarseAt(PointT<int> t) const { return !coarse.empty() && coarse[at(t.x, t.y)]; }
    // Deep inside a wide mark, where the reduced-scale search chose the
    // source, the patch reaches W - 1 pixels further than PatchSize: fewer
    // patches, but far short of W x PatchSize, whose squares show their
    // outlines along rows and columns. Nearer the edge of a mark no broader
    // than twice the wide limit (a wide scratch) the refined source fits a larger
    // square no better than the full-scale search's fits its own: where such
    // squares meet the first ring's patches or each other, the seams run
    // straight along rows and columns. There the patch keeps PatchSize.
    int patchHalf(PointT<int> t) const
    {
        return !coarse.empty() && coarse[at(t.x, t.y)] == Deep ? coarseHalf : opt.PatchSize;
    }
    static constexpr unsigned char Deep = 2;
    // The edge energy (squared gradient) of fine strong structure: from a
    // slope of about 8 levels a pixel, above the grain of a noisy picture,
    // up to about 20, the hard edges of bands and outlines, whose steps the
    // reduced maps keep. A square whose known pixels hold at least
    // FineShare of it, and less than HardShare of hard edges (beside which
    // the energy also passes through that range), counts as fine strong
    // structure.
    static constexpr float FineFrom = 300.0f, FineTo = 2000.0f, FineShare = 0.08f, HardShare = 0.02f;
    void fitGap(PointT<int> t);
    // Deep in a broad mark the blurred confidence runs down its far tail to
    // the round-off of the blur's subnormal values, where the priorities are
    // ties and the front takes the first pixels of the scan. From 2^-30, well
    // above that, fitGap's rule for such pixels takes hold before the front
    // breaks into columns (on a photograph of wood at 42 MP 1 straight edge
    // where the subnormal range alone left 31, against 2 without Fast
    // Processing).
    static constexpr float LostConfidence = 0x1p-30f;
    // Whether a mark of the area reaches the picture's edge.
    bool cutByEdge = false;
    bool onWideMark(std::size_t i) const { return !wideMark.empty() && wideMark[i]; }
    bool insideWideMark(std::size_t i) const { return !wideMark.empty() && wideMark[i] == 2; }
    void writeBack();

    LarkfenEngineData& f;
    const eStrokeValue value;
    ProgressData& progress;
    const bool batch;
    RandomSource& random;
    const FillShare* share;

    OptCore opt{};
    int threads = 1; // of the worker pool, for the steps that run in bands
    int W = 1, X = 0, side = 1, coarseHalf = 0;
    int filled = 0; // unfilled pixels made known so far
    int left = 0, top = 0, Ww = 0, Hw = 0;
    // The confidence's blur width: the shorter side of the work area the
    // full-scale fill would open, whatever margin this fill's search takes.
    int blurSide = 0;
    std::size_t n = 0; // pixels of the work area
    std::unique_ptr<WorkBufferAccess> access;
    MaxFlow seam;
    // The patches' tiles not yet written back.
    tRegion<int> pending;
    // Where the offsets (FillBuffers) have no source.
    static constexpr std::int32_t NoOffset = INT32_MIN;
    bool repairing = false; // filling the bands repairSeams reopened

    // The pass's targets: the front's best, then up to BatchTargets - 1 more,
    // each the best pixel of the front at least batchGap pixels (chessboard)
    // from every one taken and of nearly the first's priority, so that no
    // patch meets another's search window and every search reads the maps as
    // they stood before the pass. The first draws from the fill's generator,
    // as a pass of one target did; each other place of the batch from its
    // own, seeded from the fill's. Only targets inside a wide mark, beyond its
    // first ring, are taken together: a thin mark's fill follows its
    // neighbours' offsets patch by patch, and the first ring's patches, which
    // make the rim that joins the picture, fit best one after the other,
    // each overlapping the last.
    int batchGap = 0;
    std::vector<Target> pass;
    std::vector<RandomSource> placeRandom;
    std::vector<FillBox> taken;
    std::vector<unsigned char> covered; // per row: whether a box of taken crosses it
    std::vector<int> nearRows;          // the rows that can give a target of the pass

    // The fill front: the bounds of the unfilled pixels (shrunk to them every
    // 20 patches, from the rows of the front), their count at the start, and
    // the row maxima of their priorities.
    FillBox box{};
    int total = 0;
    FrontRows front{0, 0};
    QElapsedTimer timer;
    int N = 0; // candidates per search

    // The same before the work area is opened, over wideRect (plane
    // coordinates): 2 on a wide mark's pixels, empty when the area has none.
    std::vector<unsigned char> wide;
    RectT<int> wideRect;

    // The maps the search reads: at full scale, and reduced by W when W > 1.
    FillMaps full;
    int half = 0, sw = 0, sh = 0;
    std::vector<unsigned char> rColour, rKnown, rForbidden;
    std::vector<float> rLuminance;
    FillMaps reduced;
    ReducedTiles reducedTiles;
};

bool AreaFill::run(RectT<int> rect)
{
    struct Lend
    {
        AreaFill& fill;
        FillBuffers* lent;
        Lend(AreaFill& f, FillBuffers* b) : fill(f), lent(b)
        {
            if (lent) static_cast<FillBuffers&>(fill).exchange(*lent);
        }
        ~Lend()
        {
            if (lent) static_cast<FillBuffers&>(fill).exchange(*lent);
        }
        Lend(const Lend&) = delete;
        Lend& operator=(const Lend&) = delete;
    } lend(*this, share ? share->buffers : nullptr);
    const FillStopScope stopScope(progress.stop);
    if (!prepare()) return false;
    RectT<int> area;
    std::vector<unsigned char> marks;
    {
        const std::unique_lock<std::mutex> hold = lockFilter();
        area = markedArea(rect);
        if (stopped()) return false;
        if (area.isEmpty()) return true; // nothing to fill, nothing written
        marks = readChoiceMap(area);
    }
    // The fills Run lets overlap in time write nothing this one reads: the
    // choice, which other fills need not wait for, is made without the lock.
    chooseSearch(marks);
    {
        const std::unique_lock<std::mutex> hold = lockFilter();
        if (!openWorkArea(area)) return false;
    }
    hideDamage();
    initMaps();
    // A stop leaves bands of the maps unset.
    if (stopped()) return false;
    placeSearchChoice();
    blurConfidence();
    if (stopped()) return false;
    box = FillBox{0, Ww - 1, 0, Hw - 1};
    unfilledBounds(Ww, Hw, box, known.data(), &total, threads);
    computeLuminance();
    if (!share) progress.setEstimate(total);
    if (stopped()) return false;
    if (opt.levinten && !solveMembrane()) return false;
    prepareSeam();
    startFront();
    if (stopped()) return false;
    if (!batch) timer.start();
    N = opt.NumPoints * 100;
    prepareSearchMaps();
    if (share && share->settled) share->settled();
    if (!fillPatches()) return false;
    if (stopped()) return false;
    if (!repairSeams()) return false;
    if (stopped()) return false;
    blendPatches();
    if (stopped()) return false;
    writeBack();
    return true;
}

// Options, the search scale and the patch size; false when the stroke map
// does not fit the plane.
bool AreaFill::prepare()
{
    if (!share) f.dirtyRegion.SetEmpty();
    opt = f.fillOptions;
    opt.PatchSize = std::max(0, opt.PatchSize);
    opt.SRegion = std::max(0, opt.SRegion);
    threads = fillThreads(f.fillThreads);
    const PixelPlane& plane = f.workPlane;
    const DataChannel& strokeMap = f.strokeMap;
    if (strokeMap.type() != ChannelTypeUInt8 || strokeMap.size() != plane.size()) {
        qCritical("The stroke map (%d x %d) does not match the working plane (%d x %d)", strokeMap.width(),
                  strokeMap.height(), plane.width(), plane.height());
        return false;
    }
    W = fillScale(plane.width(), plane.height(), f.coarsening);
    X = W * opt.PatchSize;
    side = 2 * X + 1;
    coarseHalf = std::min(X, opt.PatchSize + W - 1);
    return true;
}

RectT<int> AreaFill::markedArea(RectT<int> rect) const
{
    const DataChannel& strokeMap = f.strokeMap;
    seeRectOfMap<unsigned char> see(&strokeMap, static_cast<unsigned char>(value), strokeMap.bounds());
    see.process(rect);
    return see.result();
}

// The work area (the marked area and the search margin, cut at the plane's
// edges) read into the map and colour buffers.
bool AreaFill::openWorkArea(const RectT<int>& area)
{
    PixelPlane& plane = f.workPlane;
    CMM::cProcessing::ptr_t forward, backward;
    const bool convertible = workConverters(plane, forward, backward);
    access.reset(new WorkBufferAccess(plane, forward, backward));
    if (!convertible || access->kind() == WorkBufferAccess::Unsupported) {
        qCritical("The area fill cannot read this plane's colour channels as RGB");
        return false;
    }

    const int margin = 2 * opt.SRegion + X;
    left = std::max(0, area.left - margin);
    top = std::max(0, area.top - margin);
    const int right = std::min(plane.width() - 1, area.right + margin);
    const int bottom = std::min(plane.height() - 1, area.bottom + margin);
    Ww = right + 1 - left;
    Hw = bottom + 1 - top;
    // A blur that grew with the reduced-scale search's wider margin would
    // reorder the priorities of the first ring, whose patches take the
    // full-scale search: the rim would then be another draw of that search
    // instead of the full-scale fill's own.
    const int fullMargin = 2 * opt.SRegion + opt.PatchSize;
    blurSide = std::min(
        std::min(plane.width() - 1, area.right + fullMargin) + 1 - std::max(0, area.left - fullMargin),
        std::min(plane.height() - 1, area.bottom + fullMargin) + 1 - std::max(0, area.top - fullMargin));
    const RectT<int> workRect(left, top, left + Ww, top + Hw);
    n = std::size_t(Ww) * Hw;

    map.assign(n, 0);
    getData(f.strokeMap, workRect, map.data(), unsigned(Ww));
    colour.assign(3 * n, 0);
    access->read(plane, workRect, colour);
    return true;
}

// Pixels under any mark but the excluded strokes hold damage: this area's
// and those of other areas still to fill (Run fills its groups one by one).
// Nothing reads the colour of this area's pixels before the fill gives it
// them, but the pixels of other areas are known and forbidden here: they
// lie in target windows, in the seam's overlap and under the energy and
// the reduced maps. Their colour in the work copy becomes that of the
// nearest picture pixels first, so that no step sees what lies under a
// mark. They are never written back but by the fill of their own area.
void AreaFill::hideDamage()
{
    FillBox others{Ww, -1, Hw, -1};
    for (int y = 0; y < Hw; ++y)
        for (int x = 0; x < Ww; ++x) {
            const unsigned char v = map[at(x, y)];
            if (v == StrokeFree || v == StrokeExcluded || v == value) continue;
            others.x0 = std::min(others.x0, x);
            others.x1 = std::max(others.x1, x);
            others.y0 = std::min(others.y0, y);
            others.y1 = std::max(others.y1, y);
        }
    if (others.isEmpty()) return;
    // The sweeps read the box and one pixel around it: a copy of that much.
    const int x0 = std::max(0, others.x0 - 1), x1 = std::min(Ww - 1, others.x1 + 1);
    const int y0 = std::max(0, others.y0 - 1), y1 = std::min(Hw - 1, others.y1 + 1);
    const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    std::vector<unsigned char> picture(std::size_t(bw) * bh);
    std::vector<float> values(3 * picture.size());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t i = at(x, y), o = std::size_t(y - y0) * bw + (x - x0);
            picture[o] = map[i] == StrokeFree || map[i] == StrokeExcluded;
            for (int c = 0; c < 3; ++c)
                values[3 * o + c] = float(colour[3 * i + c]);
        }
    fillFromNearestKnown(values.data(), 3, picture.data(), bw, bh,
                         FillBox{others.x0 - x0, others.x1 - x0, others.y0 - y0, others.y1 - y0}, threads);
    for (int y = others.y0; y <= others.y1; ++y)
        for (int x = others.x0; x <= others.x1; ++x) {
            const std::size_t i = at(x, y), o = std::size_t(y - y0) * bw + (x - x0);
            if (picture[o] || map[i] == value) continue;
            for (int c = 0; c < 3; ++c)
                colour[3 * i + c] =
                    static_cast<unsigned char>(std::clamp(std::round(values[3 * o + c]), 0.0f, 255.0f));
        }
}

void AreaFill::initMaps()
{
    // Each written whole below.
    known.resize(n);
    forbidden.resize(n);
    marked.resize(n);
    confidence.resize(n);
    priority.resize(n);
    const unsigned char* __restrict m = map.data();
    unsigned char *__restrict isMarked = marked.data(), *__restrict isKnown = known.data(),
                              *__restrict isForbidden = forbidden.data();
    float* __restrict sure = confidence.data(), * __restrict first = priority.data();
    const unsigned char v = static_cast<unsigned char>(value);
    forBands(threads, Hw, Ww, [&](int r0, int r1) {
        for (std::size_t i = at(0, r0), end = at(0, r1); i < end; ++i) {
            const bool target = m[i] == v;
            isMarked[i] = target;
            isKnown[i] = !target;
            isForbidden[i] = !target && m[i] != StrokeFree;
            sure[i] = target ? 0.0f : 1.0f;
            first[i] = -1.0f;
        }
    });
}

// The stroke map over the marks' bounds and a ring of one pixel around
// them, cut at the plane (wideRect): the ring holds no pixel of the area.
std::vector<unsigned char> AreaFill::readChoiceMap(const RectT<int>& area)
{
    const DataChannel& strokeMap = f.strokeMap;
    wideRect = RectT<int>(std::max(0, area.left - 1), std::max(0, area.top - 1),
                          std::min(strokeMap.width(), area.right + 1),
                          std::min(strokeMap.height(), area.bottom + 1));
    std::vector<unsigned char> m(std::size_t(wideRect.width()) * wideRect.height());
    getData(strokeMap, wideRect, m.data(), unsigned(wideRect.width()));
    return m;
}

// Scratches and dust are a few pixels wide: the reduced maps average them
// away and the reduced candidates miss the fine texture around them, so
// their fill is best with the full-scale search, which costs little over so
// few pixels. Over a wide mark (a blob, a brush stroke) the reduced-scale
// search finds sources faster, and the full-scale refinement makes them fit.
// The depth of a pixel is its chessboard distance from an unmarked one
// (outside the picture counts as unmarked). Decided from the stroke map
// before the work area is opened: without a wide part, the work area's
// margin is that of the full-scale fill. At every scale, the choice also
// tells the thin marks, whose patches are refined and blended, from the
// wide ones, which are filled as they are.
void AreaFill::chooseSearch(const std::vector<unsigned char>& m)
{
    wide.clear();
    std::vector<unsigned char> seen = wideMarks(m.data(), wideRect.width(), wideRect.height(),
                                                static_cast<unsigned char>(value), opt.PatchSize);
    if (seen.empty()) {
        X = opt.PatchSize;
        side = 2 * X + 1;
        return;
    }
    wide = std::move(seen);
}

// The choice in work-area coordinates.
void AreaFill::placeSearchChoice()
{
    coarse.clear();
    wideMark.clear();
    if (wide.empty()) return;
    wideMark.assign(n, 0);
    const int w = wideRect.width();
    for (int y = wideRect.top; y < wideRect.bottom; ++y)
        for (int x = wideRect.left; x < wideRect.right; ++x)
            wideMark[at(x - left, y - top)] = wide[std::size_t(y - wideRect.top) * w + (x - wideRect.left)];
    if (W > 1) {
        coarse.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i)
            coarse[i] = wideMark[i] == 4 || wideMark[i] == 5 ? Deep : wideMark[i] == 2;
    }
    for (unsigned char& v : wideMark)
        v = v == 2 || v == 4 ? 2 : v == 3 || v == 5 ? 1 : 0;
    // Only a mark that reaches the picture's edge meets the work area's edge
    // there: elsewhere the margin lies between.
    if (coarse.empty()) return;
    const PixelPlane& plane = f.workPlane;
    cutByEdge = marksBorder(marked.data(), Ww, Hw, 1,
                            {top == 0, top + Hw == plane.height(), left == 0, left + Ww == plane.width()});
}

// The edge-energy buffer serves the blur as scratch before it takes the energy.
void AreaFill::blurConfidence()
{
    // Each empty or of n pixels, set whole in bands of rows.
    energy.resize(n);
    offset.resize(n <= std::size_t(INT32_MAX) ? n : 0);
    offsetGain.resize(opt.levinten ? offset.size() : 0);
    detail.resize(offset.size());
    reducedCopy.resize(coarse.empty() ? 0 : offset.size());
    forBands(threads, Hw, Ww, [&](int r0, int r1) {
        const std::size_t from = at(0, r0), to = at(0, r1);
        auto set = [&](auto& v, auto value) {
            if (!v.empty())
                std::fill(v.begin() + std::ptrdiff_t(from), v.begin() + std::ptrdiff_t(to), value);
        };
        set(energy, 0.0f);
        set(offset, NoOffset);
        set(offsetGain, 1.0f);
        set(detail, static_cast<unsigned char>(255));
        set(reducedCopy, static_cast<unsigned char>(0));
    });
    if (stopped()) return;
    const float sigma = 0.003f * float(blurSide);
    if (sigma <= 0.0f) return;
    // Only the priorities of unfilled pixels read the confidence, and a row
    // without any holds ones alone.
    std::vector<unsigned char> rows(std::size_t(Hw), 0), columns(std::size_t(Ww), 0);
    for (int y = 0; y < Hw; ++y) {
        const unsigned char* row = &marked[at(0, y)];
        for (int x = 0; x < Ww; ++x)
            if (row[x]) {
                rows[std::size_t(y)] = 1;
                columns[std::size_t(x)] = 1;
            }
    }
    blurRecursiveWhere(confidence.data(), Ww, Hw, sigma, energy.data(), rows.data(), 1.0f, columns.data(),
                       threads);
}

void AreaFill::computeLuminance()
{
    luminance.resize(n); // written whole below
    const bool gray = access->kind() == WorkBufferAccess::Gray;
    forBands(threads, Hw, Ww, [&](int r0, int r1) {
        for (std::size_t i = at(0, r0), end = at(0, r1); i < end; ++i) {
            const unsigned char* c = &colour[3 * i];
            luminance[i] =
                gray ? float(c[0]) : 0.299f * float(c[0]) + 0.587f * float(c[1]) + 0.114f * float(c[2]);
        }
    });
    if (stopped()) return;
    // The edge energy of a known pixel reaches four pixels into the area,
    // where the damage still lies: at the front, the priorities would follow
    // the contrast between the picture and the damage. The unfilled pixels
    // take the luminance of the nearest known ones first, at every scale, so
    // that the energy is the picture's alone. Nothing else reads their
    // luminance before the membrane replaces it (with Smoothing) or at all
    // (without).
    fillFromNearestKnown(luminance.data(), 1, known.data(), Ww, Hw, box, threads);
    // The priorities read the energy of the known pixels within their window
    // of the unfilled ones: that is made now. A filled pixel takes its
    // source's, made when first copied (energyOf), from this luminance.
    std::fill(energy.begin(), energy.end(), -1.0f);
    if (box.isEmpty()) return;
    const int r = 3;
    std::vector<int> first(std::size_t(Hw), Ww), last(std::size_t(Hw), -1);
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
            if (!known[at(x, y)]) {
                first[std::size_t(y)] = std::min(first[std::size_t(y)], x);
                last[std::size_t(y)] = x;
            }
    const int y0 = std::max(0, box.y0 - r), y1 = std::min(Hw - 1, box.y1 + r);
    forBands(threads, y1 - y0 + 1, 8 * (box.x1 - box.x0 + 1 + 2 * r), [&](int b0, int b1) {
        for (int y = y0 + b0; y < y0 + b1; ++y) {
            int x0 = Ww, x1 = -1;
            for (int v = std::max(box.y0, y - r); v <= std::min(box.y1, y + r); ++v) {
                x0 = std::min(x0, first[std::size_t(v)]);
                x1 = std::max(x1, last[std::size_t(v)]);
            }
            for (int x = std::max(0, x0 - r); x <= std::min(Ww - 1, x1 + r); ++x)
                energy[at(x, y)] = energyAt(luminance.data(), Ww, Hw, x, y);
        }
    });
}

// The luminance stays as it is through the patches, so an energy made again
// is the same. Every pixel the priorities read (within their window of an
// unfilled one) has its energy from the start: a source pixel that has none
// is read by no update, and only patches whose sources meet share it.
float AreaFill::energyOf(std::size_t i) const
{
    if (energy[i] >= 0.0f) return energy[i];
    const float* L = energyLuminance.empty() ? luminance.data() : energyLuminance.data();
    return energyAt(L, Ww, Hw, int(i % std::size_t(Ww)), int(i / std::size_t(Ww)));
}

float AreaFill::keepEnergy(std::size_t i)
{
    if (energy[i] < 0.0f) energy[i] = energyOf(i);
    return energy[i];
}

// The luminance of the unfilled pixels guessed by a membrane over the known
// ones; false when stopped.
bool AreaFill::solveMembrane()
{
    ns_multigrid::Grid values(Ww, Hw);
    ns_multigrid::Mask free(Ww, Hw);
    for (std::size_t i = 0; i < n; ++i) {
        values.data[i] = known[i] ? luminance[i] : 127.0f;
        free.data[i] = known[i] ? 0 : 1;
    }
    ns_multigrid::FullMultiGrid(values, free);
    if (stopped()) return false;
    energyLuminance = luminance;
    std::copy(values.data, values.data + n, luminance.begin());
    return true;
}

void AreaFill::prepareSeam()
{
    // Each patch comes in a target's buffer of this layout.
    seam.setSource(nullptr, side, side, 3, 3);
    seam.setResult(colour.data(), Ww, Hw, 3);
    seam.clear();
    // Every pixel outside the area is tied to the image side of each cut,
    // not only the excluded ones: a seam that wandered out of the area would
    // rewrite untouched photograph around the marks. Inside the area, pixels
    // an earlier patch filled stay open to later ones.
    std::vector<unsigned char>& marks = scratch;
    marks.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        marks[i] = marked[i] ? 0 : MaxFlow::ProtectedMark;
    seam.copyMarks(marks.data());
}

void AreaFill::startFront()
{
    updatePriority(box, 1.0f, 3, Ww, Hw, known.data(), priority.data(), energy.data(), confidence.data());
    front = FrontRows(Ww, Hw);
    front.update(box.y0, box.y1, box, Ww, known.data(), priority.data());
}

void AreaFill::prepareSearchMaps()
{
    full = FillMaps{Ww, Hw, colour.data(), known.data(), forbidden.data(), luminance.data()};
    half = W / 2;
    sw = (Ww + half) / W, sh = (Hw + half) / W;
    if (!coarse.empty()) {
        const std::size_t rn = std::size_t(sw) * sh;
        rColour.assign(3 * rn, 0);
        rKnown.assign(rn, 0);
        rForbidden.assign(rn, 0);
        rLuminance.assign(rn, 0.0f);
        reduced = FillMaps{sw, sh, rColour.data(), rKnown.data(), rForbidden.data(), rLuminance.data()};
        reducedTiles.start(W, full, reduced, box, (half + opt.SRegion) / W + opt.PatchSize, threads);
    }
}

// The batches' spacing and generators. The spacing is that of the search at
// the scale Fast Processing would take, in both modes, so that the full-scale
// fill's first ring is taken in the same batches as the default's.
void AreaFill::startBatches()
{
    pass.clear();
    pass.emplace_back();
    pass[0].random = &random;
    pass[0].buffer.assign(std::size_t(side) * side * 3, 0);
    placeRandom.clear();
    taken.clear();
    if (wideMark.empty()) return;
    const int scale = fillScale(f.workPlane.width(), f.workPlane.height(), true);
    const int reach = scale * opt.PatchSize, patch = std::min(reach, opt.PatchSize + scale - 1);
    batchGap = reach + patch + 2 * scale + 8;
    // Seeded from the fill's next draw without taking it: the first target
    // of every batch draws what a fill without batches would.
    RandomSource peek = random;
    const std::uint32_t seed = std::uint32_t(peek());
    placeRandom.reserve(BatchTargets - 1);
    for (int k = 1; k < BatchTargets; ++k) {
        std::seed_seq seq{seed, std::uint32_t(k)};
        placeRandom.emplace_back(seq);
    }
    covered.assign(std::size_t(Hw), 0);
    pass.resize(BatchTargets);
    for (int k = 1; k < BatchTargets; ++k) {
        pass[std::size_t(k)].random = &placeRandom[std::size_t(k - 1)];
        pass[std::size_t(k)].buffer.assign(std::size_t(side) * side * 3, 0);
    }
}

// The targets of the pass whose first is (px, py); their count.
int AreaFill::pickBatch(int px, int py)
{
    pass[0].at = PointT<int>(px, py);
    if (pass.size() == 1 || !insideWideMark(at(px, py))) return 1;
    taken.clear();
    int count = 1;
    auto take = [&](PointT<int> t) {
        const FillBox b{t.x - batchGap + 1, t.x + batchGap - 1, t.y - batchGap + 1, t.y + batchGap - 1};
        taken.push_back(b);
        std::fill(covered.begin() + std::max(0, b.y0), covered.begin() + std::min(Hw, b.y1 + 1), 1);
    };
    take(pass[0].at);
    // A target well below the first waits for its turn: filled out of turn,
    // it would put patches where the front does not reach yet. Only the rows
    // that hold a pixel near the first's priority are looked at again.
    const float least =
        (W > 1 ? ReducedBatchPriority : BatchPriority) * priority[at(pass[0].at.x, pass[0].at.y)];
    front.rowsAtLeast(box, least, nearRows);
    while (count < BatchTargets && front.pickOutside(nearRows, least, box, Ww, known.data(), priority.data(),
                                                     taken, covered.data(), px, py)) {
        take(PointT<int>(px, py));
        if (insideWideMark(at(px, py))) pass[std::size_t(count++)].at = PointT<int>(px, py);
    }
    for (const FillBox& b : taken)
        std::fill(covered.begin() + std::max(0, b.y0), covered.begin() + std::min(Hw, b.y1 + 1), 0);
    return count;
}

// Pass by pass from the front inwards until no pixel is left unfilled; false
// when stopped or when no source is found (the error text is set).
bool AreaFill::fillPatches()
{
    const QString blocked = QCoreApplication::translate(
        "Larkfen", "Can not find a suitable patch, the boundary is blocked by a forbidden stroke");
    int reported = 0;
    int count = 0;
    startBatches();
    const long long searchCost = (long long)N * (2 * opt.PatchSize + 1) * (2 * opt.PatchSize + 1);
    for (;;) {
        // The same choice as pickFrontPixel over the box, from the row maxima.
        int px = 0, py = 0;
        const int remaining = total - filled;
        if (remaining <= 0 || !front.pick(box, px, py)) break;
        if (stopped()) return false;
        const int done = total - remaining;
        if (done > reported && !repairing) {
            progress.addStep(done - reported);
            reported = done;
        }
        const int targets = pickBatch(px, py);
        for (int k = 0; k < targets; ++k)
            fitGap(pass[std::size_t(k)].at);
        if (targets == 1) {
            pass[0].found = findSource(pass[0], threads);
        } else {
            forBands(batchesSideBySide() ? threads : 1, targets, searchCost, [&](int k0, int k1) {
                for (int k = k0; k < k1; ++k)
                    pass[std::size_t(k)].found = findSource(pass[std::size_t(k)], 1);
            });
            if (stopped()) return false;
        }
        if (!pass[0].found) {
            fail(blocked);
            return false;
        }
        if (targets == 1) {
            Target& t = pass[0];
            copyPatch(t, true, t);
            filled += t.filled;
            includePatch(t.at);
            t.update = updateBox(t.at);
            updatePriorities(t.at, t.update);
        } else if (!copyBatch(targets)) {
            return false;
        }
        bool shrink = false;
        for (int k = 0; k < targets; ++k) {
            if (!pass[std::size_t(k)].found) continue;
            updateFront(pass[std::size_t(k)].update);
            if (++count % 20 == 10) shrink = true;
        }
        if (shrink) {
            box = front.unfilledBounds(box, Ww);
            if (!batch && timer.elapsed() >= 200) {
                writeBack();
                if (!share) f.SendSignalToGUI(LarkfenEngineData::SignalRedraw, nullptr);
                timer.restart();
            }
            if (share && share->tick) share->tick();
        }
    }
    return true;
}

// The batch's patches in its order, as if one after the other: a source under
// a patch copied before it is no longer what its search compared, and looks
// again on the maps as they are. The patches from one such search to the
// next are merged side by side, up to one whose square an earlier one's
// source reads; then the priorities and reduced maps around them. The
// patches lie so far apart that no update reads what another patch or update
// writes, and the copies read neither: without a search made again, which
// reads the reduced maps as they stood before the batch, each patch's update
// follows its copy. False when stopped.
bool AreaFill::copyBatch(int targets)
{
    const int R = std::max(coarseHalf, opt.PatchSize);
    const long long copyCost = 64LL * (2 * R + 1) * (2 * R + 1);
    // The priorities' windows over the update box of the largest patch.
    const long long updateCost = 49LL * (2 * R + 9) * (2 * R + 9);
    // Whether the square at p of target k's size meets the patch square, or
    // with sources the source square, of a found target of [from, to) but k.
    auto meets = [&](int k, PointT<int> p, int from, int to, bool sources) {
        for (int j = from; j < to; ++j) {
            const Target& o = pass[std::size_t(j)];
            if (j != k && o.found &&
                squaresMeet(p, patchHalf(pass[std::size_t(k)].at), sources ? o.source : o.at,
                            patchHalf(o.at)))
                return true;
        }
        return false;
    };
    auto meetsEarlier = [&](int k) { return meets(k, pass[std::size_t(k)].source, 0, k, false); };
    bool again = false;
    for (int k = 1; k < targets && !again; ++k)
        again = pass[std::size_t(k)].found && meetsEarlier(k);
    auto copy = [&](Target& t, bool keep, Target& memory) {
        copyPatch(t, keep, memory);
        t.update = updateBox(t.at);
        if (!again) updatePriorities(t.at, t.update);
    };
    for (int k = 0; k < targets;) {
        int end = k;
        while (end < targets &&
               (!pass[std::size_t(end)].found ||
                (!meetsEarlier(end) && !meets(end, pass[std::size_t(end)].at, k, end, true))))
            ++end;
        if (end == k) {
            Target& t = pass[std::size_t(k)];
            // A later target whose search found nothing waits for a later pass.
            t.found = findSource(t, threads);
            end = k + 1;
            if (t.found) copy(t, true, t);
        } else {
            forBands(batchesSideBySide() ? threads : 1, end - k, copyCost + (again ? 0 : updateCost),
                     [&](int k0, int k1) {
                         for (int j = k + k0; j < k + k1; ++j) {
                             Target& t = pass[std::size_t(j)];
                             if (t.found)
                                 copy(t, !meets(j, t.source, k, end, true), pass[std::size_t(k + k0)]);
                         }
                     });
            if (stopped()) return false;
        }
        for (; k < end; ++k) {
            Target& t = pass[std::size_t(k)];
            if (!t.found) continue;
            filled += t.filled;
            includePatch(t.at);
        }
    }
    if (again)
        forBands(batchesSideBySide() ? threads : 1, targets, updateCost, [&](int k0, int k1) {
            for (int k = k0; k < k1; ++k)
                if (pass[std::size_t(k)].found)
                    updatePriorities(pass[std::size_t(k)].at, pass[std::size_t(k)].update);
        });
    return !stopped();
}

// Where the fronts from the sides of a wide mark meet, the last unfilled
// pixels are gaps a pixel or two across. A patch over such a gap lies on
// filled pixels nearly everywhere, so the seam cut has no room and runs
// straight along the gap's sides, and the reduced-scale source was matched
// over the whole square, not over the gap's sides: there the seams showed
// as edges along rows and columns, deep in stains and on the centre lines
// of wide scratches. Deep in a broad mark such a target takes a patch of
// PatchSize, still from the reduced-scale search (up to 15 % of its square
// unfilled, where the cheaper comparison pays for the few patches it adds:
// brush strokes and blobs cost no more); near the edge of a wide scratch,
// up to 30 %, it takes the full-scale search. Where the square's known
// pixels hold fine strong structure (the pores of wood, a ladybird's spots),
// the reduced maps blur it away: the source found there and refined within
// a few pixels puts specks where the square's own continue none, and the
// seam, with no agreement to follow, cuts them along rows and columns. Such
// a target takes the full-scale search with PatchSize, as without Fast
// Processing; smooth squares, most of a stroke or a blob, keep the cheaper
// search. Deep in a broad mark cut by the picture's edge the confidence
// has run out (LostConfidence): there the front follows the scan, and a
// pass's targets are the first pixels it meets, the batch's spacing apart.
// With the larger patch those targets ran ahead of the rest, in columns
// down the mark, and the strips left between them were filled last from
// their far end, copying along their length what lay there: a pale band
// from the blob's corner, a streak of pores from its foot, hundreds of
// pixels into the blob. Such a target takes PatchSize, as without Fast
// Processing, whose front keeps to the rows, still from the reduced-scale
// search. Only in a mark cut by the picture's edge, filled from one side,
// do such strips run far; elsewhere the choice is kept. Decided before the
// pass's searches, from the maps as they stand, and kept, so that every
// later step of the target sees the same half-size.
void AreaFill::fitGap(PointT<int> t)
{
    if (coarse.empty()) return;
    unsigned char& choice = coarse[at(t.x, t.y)];
    if (!choice) return;
    if (choice == Deep && cutByEdge && confidence[at(t.x, t.y)] < LostConfidence) {
        choice = 1;
        return;
    }
    const int R = patchHalf(t);
    int unknown = 0, seen = 0, detail = 0, hard = 0;
    for (int y = std::max(0, t.y - R); y <= std::min(Hw - 1, t.y + R); ++y)
        for (int x = std::max(0, t.x - R); x <= std::min(Ww - 1, t.x + R); ++x) {
            const std::size_t i = at(x, y);
            if (!known[i]) {
                ++unknown;
            } else if (energy[i] >= 0.0f) {
                ++seen;
                detail += energy[i] >= FineFrom && energy[i] < FineTo;
                hard += energy[i] >= FineTo;
            }
        }
    if (seen > 0 && float(detail) >= FineShare * float(seen) && float(hard) < HardShare * float(seen)) {
        choice = 0;
        return;
    }
    const int square = (2 * R + 1) * (2 * R + 1);
    if (choice == Deep && 20 * unknown <= 3 * square)
        choice = 1;
    else if (choice != Deep && 10 * unknown <= 3 * square)
        choice = 0;
}

// At full scale, or on the reduced maps and then refined at full scale.
bool AreaFill::findSource(Target& t, int searchThreads)
{
    const int px = t.at.x, py = t.at.y;
    t.detail = 255; // unless followNeighbours weighs it
    t.gain = 1.0f;
    if (!coarseAt(t.at)) {
        const int candidates = repairing ? std::max(1, N / RepairShare) : N;
        if (!searchSource(*t.random, opt.SRegion, candidates, opt.PatchSize, t.at, full, opt.levinten,
                          t.source, t.gain, searchThreads))
            return false;
        followNeighbours(t);
        return true;
    }
    const PointT<int> rt(std::min(sw - 1, (half + px) / W), std::min(sh - 1, (half + py) / W));
    PointT<int> coarse;
    return searchSource(*t.random, (half + opt.SRegion) / W, (half + N) / W, opt.PatchSize, rt, reduced,
                        opt.levinten, coarse, t.gain, searchThreads, &reducedTiles) &&
           refineAtFullScale(W, coarse, rt, patchHalf(t.at), t.at, full, opt.levinten, t.source, t.gain);
}

// The random candidates seldom hit the one source that continues the
// texture of the patches already copied next to the target; on a thin mark
// that source lies at the offset of a filled neighbour, give or take a pixel.
// Each such offset, and the pixels around the source found, compete with it.
void AreaFill::followNeighbours(Target& t) const
{
    const PointT<int> target = t.at;
    PointT<int>& source = t.source;
    std::vector<PointT<int>>& candidates = t.candidates;
    if (offset.empty() || (onWideMark(at(target.x, target.y)) && !repairing)) return;
    const int R = opt.PatchSize;
    candidates.clear();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) candidates.emplace_back(source.x + dx, source.y + dy);
    const std::size_t around = candidates.size();
    for (int y = std::max(0, target.y - R); y <= std::min(Hw - 1, target.y + R); ++y)
        for (int x = std::max(0, target.x - R); x <= std::min(Ww - 1, target.x + R); ++x) {
            const std::int32_t o = offset[at(x, y)];
            if (o == NoOffset) continue;
            const std::int64_t s = std::int64_t(at(target.x, target.y)) + o;
            if (s < 0 || s >= std::int64_t(n)) continue;
            const PointT<int> c(int(s % Ww), int(s / Ww));
            if (std::find(candidates.begin() + std::ptrdiff_t(around), candidates.end(), c) ==
                candidates.end())
                candidates.push_back(c);
        }
    improveSource(R, target, candidates.data(), int(candidates.size()), full, opt.levinten, source, t.gain);
    t.detail = predictedDetail(target, source, t.gain);
}

// How much of the source's detail the known pixels of the target's window
// confirm: with the window's detail of variance V around its mean and the
// source's mismatch E per sample, the two details correlate by about
// 1 - E / 2V (E = 2V for detail that is not related at all), and that is
// the share of the detail that makes the least error in the blend. The
// search picked the source of least mismatch out of hundreds, which fits
// the window's own grain too: the mismatch on the pixels it cannot see is
// about twice what it shows (MismatchBias). Grain and fine texture that the
// match cannot predict fade to the membrane; texture it follows stays.
unsigned char AreaFill::predictedDetail(PointT<int> target, PointT<int> source, float gain) const
{
    const int R = opt.PatchSize;
    double sum[3] = {0.0, 0.0, 0.0}, squares = 0.0, mismatch = 0.0;
    int count = 0;
    for (int dy = -R; dy <= R; ++dy)
        for (int dx = -R; dx <= R; ++dx) {
            const int tx = target.x + dx, ty = target.y + dy, sx = source.x + dx, sy = source.y + dy;
            if (tx < 0 || ty < 0 || tx >= Ww || ty >= Hw || sx < 0 || sy < 0 || sx >= Ww || sy >= Hw)
                continue;
            const std::size_t ti = at(tx, ty), si = at(sx, sy);
            if (!known[ti]) continue;
            for (int c = 0; c < 3; ++c) {
                const double t = colour[3 * ti + c],
                             d = t - std::min(255.0, double(gain) * colour[3 * si + c]);
                sum[c] += t;
                squares += t * t;
                mismatch += d * d;
            }
            ++count;
        }
    if (count < 2) return 0;
    double variance = squares;
    for (double v : sum)
        variance -= v * v / count;
    variance /= 3.0 * count;
    if (variance <= 0.0) return 0;
    const double share = 1.0 - MismatchBias * mismatch / (3.0 * count) / (2.0 * variance);
    return static_cast<unsigned char>(std::lround(std::clamp(share, 0.0, 1.0) * 255.0));
}

// Where two patches the reduced-scale search found meet, their sources were
// matched over their whole squares at reduced scale, and the cut between
// them has little room once the squares around are filled: where the two
// sources do not continue each other the result steps sharply along the
// meeting line, a straight row or column of the patches' squares, which
// shows as a block's edge. An edge the picture has lies within one source
// and is copied whole: only a step across a line where the source changes
// counts. On photographs such a step of SeamStep levels is some 40 times as
// common where two sources meet as between the picture's own neighbours
// (smaller steps only a few times). Each such seam, SeamRun pixels long or
// more, is reopened in a band of SeamBand pixels each side and along it,
// over the reduced-scale search's pixels alone (never a pixel outside the
// marks or one the full-scale search filled), and the bands are filled again
// as the full-scale fill fills a gap: the full-scale search and PatchSize
// patches, reading known and filled pixels only. The band's own patches
// meet the reduced-scale ones around it: up to SeamRounds times, the seams
// left are looked for again. Decided on one thread from the filled area, so
// the result does not depend on the thread count; false when stopped or
// when a band finds no source.
bool AreaFill::repairSeams()
{
    if (reducedCopy.empty() || offset.empty()) return true;
    auto gray = [&](std::size_t i) {
        const unsigned char* c = &colour[3 * i];
        return (77 * int(c[0]) + 150 * int(c[1]) + 29 * int(c[2]) + 128) >> 8;
    };
    // Whether the neighbours i and j lie on patches of different sources, at
    // least one from the reduced-scale search, and the result steps there.
    auto seamAt = [&](std::size_t i, std::size_t j) {
        return marked[i] && marked[j] && (reducedCopy[i] || reducedCopy[j]) && offset[i] != NoOffset &&
               offset[j] != NoOffset && offset[i] != offset[j] && std::abs(gray(i) - gray(j)) >= SeamStep;
    };
    std::vector<unsigned char>& reopen = scratch;
    reopen.assign(n, 0);
    std::vector<std::size_t> band;
    auto open = [&](int x0, int x1, int y0, int y1) {
        for (int y = std::max(0, y0); y <= std::min(Hw - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(Ww - 1, x1); ++x) {
                const std::size_t i = at(x, y);
                if (!marked[i] || !reducedCopy[i] || reopen[i]) continue;
                reopen[i] = 1;
                band.push_back(i);
            }
    };
    // The seams are looked for along each row between the first and the
    // last pixel the reduced-scale search filled there: a seam needs one
    // such pixel, and a band's refill, full-scale, adds none, so the spans
    // of the first round hold every seam of the later ones.
    std::vector<int> first(std::size_t(Hw), Ww), last(std::size_t(Hw), -1);
    int y0 = Hw, y1 = -1;
    for (int y = 0; y < Hw; ++y) {
        const unsigned char* row = &reducedCopy[at(0, y)];
        for (int x = 0; x < Ww; ++x)
            if (row[x]) {
                first[std::size_t(y)] = std::min(first[std::size_t(y)], x);
                last[std::size_t(y)] = x;
            }
        if (last[std::size_t(y)] >= 0) {
            y0 = std::min(y0, y);
            y1 = y;
        }
    }
    if (y1 < 0) return true;
    y0 = std::max(0, y0 - 1);
    y1 = std::min(Hw - 1, y1 + 1);
    // The columns a pair of row y may need, with those of row v: the pixels
    // beside each span's ends meet it too.
    auto span = [&](int y, int v, int& from, int& to) {
        from = Ww;
        to = -1;
        for (const int r : {y, v})
            if (r >= 0 && r < Hw && last[std::size_t(r)] >= 0) {
                from = std::min(from, std::max(0, first[std::size_t(r)] - 1));
                to = std::max(to, std::min(Ww - 1, last[std::size_t(r)] + 1));
            }
    };
    std::vector<int> runs(std::size_t(Ww), 0);
    for (int round = 0; round < SeamRounds; ++round) {
        if (stopped()) return false;
        band.clear();
        // Row by row, in the order the pixels lie: the seams between columns
        // x and x + 1 down to row y, each column with its own run (a run
        // ends in the first row past it, whose columns include the last
        // row's), and those between rows y and y + 1 along the row.
        std::fill(runs.begin(), runs.end(), 0);
        for (int y = y0; y <= y1 + 1; ++y) {
            int from, to;
            span(y, y - 1, from, to);
            for (int x = from; x < std::min(to + 1, Ww - 1); ++x) {
                int& run = runs[std::size_t(x)];
                if (y <= y1 && seamAt(at(x, y), at(x + 1, y))) {
                    ++run;
                    continue;
                }
                if (run >= SeamRun)
                    open(x - SeamBand + 1, x + SeamBand, y - run - SeamBand, y - 1 + SeamBand);
                run = 0;
            }
            if (y >= y1) continue;
            span(y, y + 1, from, to);
            int run = 0;
            for (int x = from; x <= to + 1; ++x) {
                if (x <= to && seamAt(at(x, y), at(x, y + 1))) {
                    ++run;
                    continue;
                }
                if (run >= SeamRun)
                    open(x - run - SeamBand, x - 1 + SeamBand, y - SeamBand + 1, y + SeamBand);
                run = 0;
            }
        }
        if (band.empty()) break;
        box = FillBox{Ww, -1, Hw, -1};
        for (const std::size_t i : band) {
            const int x = int(i % std::size_t(Ww)), y = int(i / std::size_t(Ww));
            reopen[i] = 0;
            known[i] = 0;
            coarse[i] = 0;
            offset[i] = NoOffset;
            reducedCopy[i] = 0;
            seam.reopen(i);
            box.x0 = std::min(box.x0, x);
            box.x1 = std::max(box.x1, x);
            box.y0 = std::min(box.y0, y);
            box.y1 = std::max(box.y1, y);
        }
        total = int(band.size());
        filled = 0;
        startFront();
        repairing = true;
        const bool done = fillPatches();
        repairing = false;
        if (!done) return false;
    }
    return true;
}

// The copied patches keep their own brightness and colour cast, which shows
// along the mark's edge and at the cuts between patches, most of all on a
// thin mark where every pixel lies next to one. The area's pixels are solved
// again so that each keeps the differences to its neighbours it had in its
// patch's source (gradient-domain blend), with the pixels around the area
// fixed: the membrane over the mismatches. A neighbour that lies under
// another mark, or whose counterpart in the source does, is left out, so
// that the blend reads no damage. Gauss-Seidel sweeps, forward and back, in
// the pixels' order: the result does not depend on the thread count. The
// same sweeps solve the membrane of the area (the same neighbours, no
// patch), and each pixel keeps of the difference between the two the share
// of its patch's detail that the match confirms (predictedDetail). Wide
// marks keep their patches as copied: over a blob, whose seams lie far from
// the picture, the blend drifts and scores lower.
void AreaFill::blendPatches()
{
    if (offset.empty()) return;
    auto damage = [&](std::size_t i) {
        const unsigned char v = map[i];
        return v != StrokeFree && v != StrokeExcluded && v != value;
    };
    std::vector<std::size_t> pixels;
    FillBox bounds{Ww, -1, Hw, -1};
    for (int y = 0; y < Hw; ++y)
        for (int x = 0; x < Ww; ++x) {
            const std::size_t i = at(x, y);
            if (!marked[i] || offset[i] == NoOffset || onWideMark(i)) continue;
            pixels.push_back(i);
            bounds.x0 = std::min(bounds.x0, x);
            bounds.x1 = std::max(bounds.x1, x);
            bounds.y0 = std::min(bounds.y0, y);
            bounds.y1 = std::max(bounds.y1, y);
        }
    if (pixels.empty()) return;
    const int bw = bounds.x1 - bounds.x0 + 1;
    std::vector<std::int32_t> slot(std::size_t(bw) * (bounds.y1 - bounds.y0 + 1), -1);
    auto slotOf = [&](int x, int y) -> std::int32_t& {
        return slot[std::size_t(y - bounds.y0) * bw + (x - bounds.x0)];
    };
    for (std::size_t k = 0; k < pixels.size(); ++k)
        slotOf(int(pixels[k] % Ww), int(pixels[k] / Ww)) = std::int32_t(k);
    // Per pixel: the sum of the fixed terms, the free neighbours and their count.
    struct Equation
    {
        float fixed[3];
        float plain[3];
        std::int32_t free[4];
        int freeCount;
        int count;
    };
    std::vector<Equation> equations(pixels.size());
    std::vector<float> value3(3 * pixels.size());
    std::vector<float> smooth3(3 * pixels.size());
    const std::int64_t size = std::int64_t(n);
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        const std::size_t p = pixels[k];
        const int x = int(p % Ww), y = int(p / Ww);
        const std::int64_t o = offset[p];
        const float g = offsetGain.empty() ? 1.0f : offsetGain[p];
        auto source = [&](std::int64_t i, int c) { return std::min(255.0f, g * float(colour[3 * i + c])); };
        Equation& e = equations[k];
        e = Equation{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {-1, -1, -1, -1}, 0, 0};
        for (int c = 0; c < 3; ++c)
            smooth3[3 * k + c] = value3[3 * k + c] = float(colour[3 * p + c]);
        const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
        for (int j = 0; j < 4; ++j) {
            if (nx[j] < 0 || ny[j] < 0 || nx[j] >= Ww || ny[j] >= Hw) continue;
            const std::size_t q = at(nx[j], ny[j]);
            const std::int64_t sp = std::int64_t(p) + o, sq = std::int64_t(q) + o;
            if (sq < 0 || sq >= size || damage(q) || damage(std::size_t(sq))) continue;
            // The source's neighbour must be the pixel's neighbour's counterpart, not a wrap to another row.
            if (std::abs(int(sq % Ww) - int(sp % Ww)) > 1) continue;
            const std::int32_t neighbour = marked[q] ? slotOf(nx[j], ny[j]) : -1;
            for (int c = 0; c < 3; ++c) {
                e.fixed[c] +=
                    source(sp, c) - source(sq, c) + (neighbour < 0 ? float(colour[3 * q + c]) : 0.0f);
                e.plain[c] += neighbour < 0 ? float(colour[3 * q + c]) : 0.0f;
            }
            if (neighbour >= 0) e.free[e.freeCount++] = neighbour;
            ++e.count;
        }
    }
    auto sweep = [&](std::size_t k) {
        const Equation& e = equations[k];
        if (e.count == 0) return 0.0f;
        float change = 0.0f;
        // One Gauss-Seidel step of channel c of the values v with the fixed terms f.
        auto step = [&](std::vector<float>& v, float f, int c) {
            for (int j = 0; j < e.freeCount; ++j)
                f += v[3 * std::size_t(e.free[j]) + c];
            const float u = f / float(e.count);
            change = std::max(change, std::abs(u - v[3 * k + c]));
            v[3 * k + c] = u;
        };
        for (int c = 0; c < 3; ++c) {
            step(value3, e.fixed[c], c);
            step(smooth3, e.plain[c], c);
        }
        return change;
    };
    for (int pass = 0; pass < BlendSweeps; ++pass) {
        if (pass % 16 == 15 && stopped()) return;
        float change = 0.0f;
        if (pass % 2 == 0)
            for (std::size_t k = 0; k < pixels.size(); ++k)
                change = std::max(change, sweep(k));
        else
            for (std::size_t k = pixels.size(); k-- > 0;)
                change = std::max(change, sweep(k));
        if (change < 0.05f) break;
    }
    auto shareOf = [&](std::size_t p) { return float(detail[p]) / 255.0f; };
    for (std::size_t k = 0; k < pixels.size(); ++k)
        for (int c = 0; c < 3; ++c)
            colour[3 * pixels[k] + c] = static_cast<unsigned char>(
                std::clamp(std::round(smooth3[3 * k + c] +
                                      shareOf(pixels[k]) * (value3[3 * k + c] - smooth3[3 * k + c])),
                           0.0f, 255.0f));
    includeBox(bounds);
}

// Priorities and front around the last patch, grown by one pixel more than
// the priority's half-window; the reduced maps over the patch alone, the
// only pixels whose colour or state it changed.
FillBox AreaFill::updateBox(PointT<int> t) const
{
    const int R = patchHalf(t);
    return FillBox{std::max(box.x0, t.x - R - 4), std::min(box.x1, t.x + R + 4),
                   std::max(box.y0, t.y - R - 4), std::min(box.y1, t.y + R + 4)};
}

void AreaFill::updatePriorities(PointT<int> t, const FillBox& update)
{
    const int px = t.x, py = t.y, R = patchHalf(t);
    updatePriority(update, 1.0f, 3, Ww, Hw, known.data(), priority.data(), energy.data(), confidence.data());
    if (!coarse.empty() && !repairing)
        downscaleMaps(W,
                      FillBox{std::max(0, px - R), std::min(Ww - 1, px + R), std::max(0, py - R),
                              std::min(Hw - 1, py + R)},
                      full, reduced);
}

void AreaFill::updateFront(const FillBox& update)
{
    front.update(update.y0, update.y1, update.x0, update.x1, box, Ww, known.data(), priority.data());
}

// A patch of half-size R fills the middle of the patch buffer, which holds the largest.
void AreaFill::copyPatch(Target& target, bool keep, Target& memory)
{
    std::vector<unsigned char>& buffer = memory.buffer;
    const PointT<int> s = target.source, t = target.at;
    const float gain = target.gain;
    const int R = patchHalf(t);
    target.filled = 0;
    const int sx0 = std::max(-R, -s.x), sx1 = std::min(R, Ww - s.x - 1);
    const int sy0 = std::max(-R, -s.y), sy1 = std::min(R, Hw - s.y - 1);
    const int tx0 = std::max(-R, -t.x), tx1 = std::min(R, Ww - t.x - 1);
    const int ty0 = std::max(-R, -t.y), ty1 = std::min(R, Hw - t.y - 1);
    for (int dy = -R; dy <= R; ++dy) {
        for (int dx = -R; dx <= R; ++dx) {
            const std::size_t si = at(s.x + std::clamp(dx, sx0, sx1), s.y + std::clamp(dy, sy0, sy1));
            unsigned char* cell = &buffer[3 * (std::size_t(X + dy) * side + (X + dx))];
            for (int c = 0; c < 3; ++c) {
                const float v = std::round(float(colour[3 * si + c]) * gain);
                cell[c] = static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f));
            }
            const std::size_t ti = at(t.x + std::clamp(dx, tx0, tx1), t.y + std::clamp(dy, ty0, ty1));
            if (!known[ti]) {
                known[ti] = 1;
                ++target.filled;
                energy[ti] = keep ? keepEnergy(si) : energyOf(si);
            }
        }
    }
    seam.patch(buffer.data(), PointT<int>(X - R, X - R), PointT<int>(t.x - R, t.y - R),
               SizeT<int>(2 * R + 1, 2 * R + 1), memory.scratch);
    keepOffsets(target, buffer);
}

// The pixels of the area that took the patch's colour in the merge.
void AreaFill::keepOffsets(const Target& target, const std::vector<unsigned char>& buffer)
{
    if (offset.empty()) return;
    const PointT<int> s = target.source, t = target.at;
    const float gain = target.gain;
    const unsigned char patchDetail = target.detail;
    const unsigned char reducedSearch = coarseAt(t);
    const int R = patchHalf(t);
    const std::int32_t o = std::int32_t(std::int64_t(at(s.x, s.y)) - std::int64_t(at(t.x, t.y)));
    for (int dy = std::max(-R, -t.y); dy <= std::min(R, Hw - 1 - t.y); ++dy)
        for (int dx = std::max(-R, -t.x); dx <= std::min(R, Ww - 1 - t.x); ++dx) {
            const std::size_t ti = at(t.x + dx, t.y + dy);
            if (!marked[ti]) continue;
            const unsigned char* cell = &buffer[3 * (std::size_t(X + dy) * side + (X + dx))];
            if (std::equal(cell, cell + 3, &colour[3 * ti])) {
                offset[ti] = o;
                if (!offsetGain.empty()) offsetGain[ti] = gain;
                detail[ti] = patchDetail;
                if (!reducedCopy.empty()) reducedCopy[ti] = reducedSearch;
            }
        }
}

void AreaFill::includePatch(PointT<int> t)
{
    const int R = patchHalf(t);
    includeBox(FillBox{t.x - R, t.x + R, t.y - R, t.y + R});
}

void AreaFill::includeBox(const FillBox& b)
{
    const int qx = b.x0 + left, qy = b.y0 + top;
    pending.Include(RectT<int>(std::max(left, floor64(qx)), std::max(top, floor64(qy)),
                               std::min(left + Ww, ceil64(b.x1 + left + 1)),
                               std::min(top + Hw, ceil64(b.y1 + top + 1))));
}

// Writes the pixels filled since the last write back and adds their tiles to
// the filter's changed region.
void AreaFill::writeBack()
{
    const RectT<int> B = pending.BoundsBox() & RectT<int>(left, top, left + Ww, top + Hw);
    if (B.isEmpty()) return;
    changed.assign(colour.size() / 3, 0);
    for (int y = B.top; y < B.bottom; ++y)
        for (int x = B.left; x < B.right; ++x) {
            const std::size_t i = at(x - left, y - top);
            if (map[i] == value && known[i]) map[i] = StrokeFree;
            // Only filled pixels of the area go back: the work copy is 8-bit,
            // and a pixel outside the area must keep its stored samples.
            changed[i] = marked[i] && known[i];
        }
    const std::unique_lock<std::mutex> hold = lockFilter();
    setData(f.strokeMap, B, &map[at(B.left - left, B.top - top)], unsigned(Ww));
    access->writeChanged(f.workPlane, RectT<int>(left, top, left + Ww, top + Hw), colour, changed.data(), B);
    for (const RectT<int>& r : pending.rects)
        f.dirtyRegion.Include(r);
    pending.SetEmpty();
}

thread_local RandomSource threadRandom;

} // namespace

namespace {

// The limit of depth beyond which a mark counts as wide.
int wideLimit(int patchSize)
{
    return std::min(2 * std::max(0, patchSize) + 2, 254);
}

// The chessboard depth of each pixel of the marks of value (0 elsewhere),
// capped at 255, forward and back.
std::vector<unsigned char> markDepth(const unsigned char* m, int w, int h, unsigned char value,
                                     bool outsideMarked = false)
{
    const std::size_t n = std::size_t(std::max(0, w)) * std::size_t(std::max(0, h));
    auto o = [w](int x, int y) { return std::size_t(y) * w + x; };
    std::vector<unsigned char> d(n, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (m[o(x, y)] != value) continue;
            // Beyond the map's edge lies no mark: a bar along the picture's
            // edge is as thin as the same bar inside.
            int v = !outsideMarked && (x == 0 || y == 0 || x + 1 == w || y + 1 == h) ? 0 : 254;
            if (x > 0) v = std::min<int>(v, d[o(x - 1, y)]);
            if (y > 0) {
                v = std::min<int>(v, d[o(x, y - 1)]);
                if (x > 0) v = std::min<int>(v, d[o(x - 1, y - 1)]);
                if (x + 1 < w) v = std::min<int>(v, d[o(x + 1, y - 1)]);
            }
            d[o(x, y)] = static_cast<unsigned char>(v + 1);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            if (m[o(x, y)] != value) continue;
            int v = d[o(x, y)] - 1;
            if (x + 1 < w) v = std::min<int>(v, d[o(x + 1, y)]);
            if (y + 1 < h) {
                v = std::min<int>(v, d[o(x, y + 1)]);
                if (x + 1 < w) v = std::min<int>(v, d[o(x + 1, y + 1)]);
                if (x > 0) v = std::min<int>(v, d[o(x - 1, y + 1)]);
            }
            d[o(x, y)] = static_cast<unsigned char>(v + 1);
        }
    return d;
}

// 1 on the pixels within the square of half-size radius around a pixel
// deeper than depth, rows then columns.
std::vector<unsigned char> nearDeeper(const std::vector<unsigned char>& d, int w, int h, int depth,
                                      int radius)
{
    auto o = [w](int x, int y) { return std::size_t(y) * w + x; };
    std::vector<int> run(std::size_t(std::max(std::max(w, h), 0)) + 1);
    std::vector<unsigned char> rows(d.size(), 0), near(d.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            run[std::size_t(x) + 1] = run[std::size_t(x)] + (d[o(x, y)] > depth);
        for (int x = 0; x < w; ++x)
            rows[o(x, y)] =
                run[std::size_t(std::min(w, x + radius + 1))] > run[std::size_t(std::max(0, x - radius))];
    }
    if (w <= 0 || h <= 0) return near;
    // The columns row by row: per column, the count of such row pixels
    // within radius of the row, kept as the rows go by.
    std::vector<int> count(std::size_t(std::max(0, w)), 0);
    auto add = [&](int y, int step) {
        const unsigned char* row = &rows[o(0, y)];
        for (int x = 0; x < w; ++x)
            count[std::size_t(x)] += step * row[x];
    };
    for (int y = 0; y < std::min(h, radius); ++y)
        add(y, 1);
    for (int y = 0; y < h; ++y) {
        if (y + radius < h) add(y + radius, 1);
        if (y - radius - 1 >= 0) add(y - radius - 1, -1);
        unsigned char* out = &near[o(0, y)];
        for (int x = 0; x < w; ++x)
            out[x] = count[std::size_t(x)] > 0;
    }
    return near;
}

} // namespace

// A pixel deeper than both the limit and the first ring is wide itself, and
// every wide pixel lies near one deeper than the limit, which is deeper than
// the ring too where the ring is not the deeper. Depths stop at 255.
WideMarkRows::WideMarkRows(int w, int h, int patchSize) : m_w(std::max(0, w)), m_h(std::max(0, h))
{
    const int deeper = std::max(wideLimit(patchSize), std::max(0, patchSize) + 1);
    m_side = deeper < 255 ? 2 * deeper + 1 : INT_MAX;
    if (possible()) m_column.assign(std::size_t(m_w), 0);
}

bool WideMarkRows::add(const unsigned char* row, unsigned char value)
{
    if (!possible()) return false;
    // A row's squares: the centres of runs of side marked pixels.
    const int D = m_side / 2;
    int run = 0, x = 0;
    for (; x < D && x < m_w; ++x)
        run = row[x] == value ? run + 1 : 0;
    for (; x < m_w; ++x) {
        run = row[x] == value ? run + 1 : 0;
        int& c = m_column[std::size_t(x - D)];
        c = run >= m_side ? c + 1 : 0;
        if (c >= m_side) return true;
    }
    return false;
}

bool holdsWideMark(const unsigned char* m, int w, int h, unsigned char value, int patchSize)
{
    WideMarkRows rows(w, h, patchSize);
    if (!rows.possible()) return false;
    for (int y = 0; y < h; ++y)
        if (rows.add(m + std::size_t(y) * w, value)) return true;
    return false;
}

std::vector<unsigned char> wideMarks(const unsigned char* m, int w, int h, unsigned char value, int patchSize)
{
    const int limit = wideLimit(patchSize);
    const std::size_t n = std::size_t(std::max(0, w)) * std::size_t(std::max(0, h));
    auto o = [w](int x, int y) { return std::size_t(y) * w + x; };
    const std::vector<unsigned char> d = markDepth(m, w, h, value);
    // The wide parts: the pixels deeper than the limit and every pixel of the
    // mark within the limit of one (a square of side 2 x limit + 1 around
    // each, rows then columns). A hair that runs into a blob stays thin but
    // where it joins it; a blob is wide to its edge.
    const std::vector<unsigned char> nearWide = nearDeeper(d, w, h, limit, limit);
    // The targets of the first ring of patches inside the edge keep the
    // full-scale search: their windows hold the picture's fine detail, which
    // the reduced maps average away, and their patches make the rim that
    // joins the picture.
    const int rim = patchSize + 1;
    // Patches of the larger half-size start beyond the first ring's and the
    // wide limit's depth together: their squares meet neither the first
    // ring's patches nor those from the far side of a wide scratch. A mark
    // broader than twice the limit (a brush stroke, a blob) takes them to its
    // first ring: there the fewer patches keep the fill fast, and its seams
    // lie far enough apart.
    const int deep = rim + limit;
    const std::vector<unsigned char> broad = nearDeeper(d, w, h, 2 * limit, 2 * limit);
    std::vector<unsigned char> seen(n, 0);
    bool anyWide = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (m[i] != value) continue;
        const bool wide = d[i] > rim && nearWide[i];
        seen[i] = !wide ? 1 : d[i] > deep || broad[i] ? 4 : 2;
        anyWide = anyWide || wide;
    }
    if (!anyWide) {
        seen.clear();
        return seen;
    }
    // The other pixels of an 8-connected mark that holds a wide part (its
    // rim, a hair where it leaves a blob) belong to a wide mark too: they are
    // filled by copying alone, as the blend suits thin marks only.
    std::vector<unsigned char> done(n, 0);
    std::vector<std::size_t> pixels;
    for (std::size_t start = 0; start < n; ++start) {
        if (m[start] != value || done[start]) continue;
        pixels.assign(1, start);
        done[start] = 1;
        bool holdsWide = false;
        for (std::size_t k = 0; k < pixels.size(); ++k) {
            const std::size_t i = pixels[k];
            holdsWide = holdsWide || seen[i] == 2 || seen[i] == 4;
            const int cx = int(i % std::size_t(w)), cy = int(i / std::size_t(w));
            for (int ny = std::max(0, cy - 1); ny <= std::min(h - 1, cy + 1); ++ny)
                for (int nx = std::max(0, cx - 1); nx <= std::min(w - 1, cx + 1); ++nx) {
                    const std::size_t j = o(nx, ny);
                    if (m[j] != value || done[j]) continue;
                    done[j] = 1;
                    pixels.push_back(j);
                }
        }
        if (!holdsWide) continue;
        for (std::size_t i : pixels)
            if (seen[i] == 1) seen[i] = 3;
    }
    // Where a broad mark is cut by the picture's edge, the pixels along the
    // edge lie as far from the known ones as the middle of a blob: the fronts
    // reach them last, from one side. As the first ring's they took the
    // full-scale search with the small patch, a strip of other sources beside
    // the larger patches that fill the rest of the mark, whose edge they then
    // no longer continue. By their depth from the known pixels alone they
    // are as deep as the rest, and take its patches (5); without Fast
    // Processing they stay what they were.
    // Only a mark that reaches the map's edge has pixels whose depth the
    // edge shortens: elsewhere an unmarked pixel of the map lies nearer.
    if (!marksBorder(m, w, h, value)) return seen;
    const std::vector<unsigned char> inner = markDepth(m, w, h, value, true);
    for (std::size_t i = 0; i < n; ++i)
        if (seen[i] == 3 && nearWide[i] && inner[i] > rim && (inner[i] > deep || broad[i])) seen[i] = 5;
    return seen;
}

int fillScale(int width, int height, bool coarsening)
{
    if (!coarsening) return 1;
    const int w = (std::min(width, height) + 650) / 1300;
    return w > 0 ? w : 1;
}

bool LarkfenCore(LarkfenEngineData* filter, int value, RectT<int> rect, ProgressData* progress,
                 RandomSource& random)
{
    if (!filter) return false;
    ProgressData fallback;
    ProgressData* p = progress ? progress : filter->jobProgress ? filter->jobProgress : &fallback;
    IsolationGuard isolation(p);
    // The value travels as an int, as the filter's callers pass it.
    AreaFill fill(*filter, static_cast<eStrokeValue>(value), *p, progress != nullptr, random, nullptr);
    return fill.run(rect);
}

bool LarkfenCore(LarkfenEngineData* filter, int value, RectT<int> rect, ProgressData* progress,
                 RandomSource& random, const FillShare& share)
{
    if (!filter) return false;
    ProgressData fallback;
    ProgressData* p = progress ? progress : filter->jobProgress ? filter->jobProgress : &fallback;
    AreaFill fill(*filter, static_cast<eStrokeValue>(value), *p, progress != nullptr, random, &share);
    return fill.run(rect);
}

std::size_t FillBuffers::bytes() const
{
    std::size_t sum = 0;
    each(*this, [&sum](const auto& v) { sum += v.capacity() * sizeof(v[0]); });
    return sum;
}

void FillBuffers::exchange(FillBuffers& other)
{
    each(*this, [](auto& v) { v.clear(); });
    each(other, [](auto& v) { v.clear(); });
    std::swap(*this, other);
}

bool LarkfenCore(LarkfenEngineData* filter, int value, RectT<int> rect, ProgressData* progress)
{
    return LarkfenCore(filter, value, rect, progress, threadRandom);
}

RandomSource& threadFillRandom()
{
    return threadRandom;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
