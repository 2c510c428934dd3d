// Run's groups side by side. A fill reads the plane and the stroke map only
// inside its work area (its marks' bounds and a margin of twice the search
// radius and the patch half-size) and writes only its own marks (and, to
// mark them, its rectangle). Where neither of two groups' work areas holds a
// mark of the other, and neither's rectangle does, the two fills see the same
// pixels whichever runs first or whether they overlap in time: only the
// groups that touch each other in that sense keep an order. That order is a
// greedy colouring of the touch graph, the costliest groups coloured first:
// the groups of one colour share no touch, so a thread pool can run them
// together, where the order of the labels (rows of the picture) would chain
// neighbour after neighbour. The plane, the stroke map and the changed region
// are touched under one lock, and only the job thread signals the GUI.
#include "retouch/engine/RunGroups.h"

#include "pixels/core/ProgressData.h"
#include "pixels/core/WorkerPool.h"
#include "pixels/store/ChannelOperations.h"
#include "retouch/engine/FillThreads.h"
#include "retouch/engine/LarkfenCore.h"
#include "retouch/engine/LarkfenEngineData.h"

#include <QElapsedTimer>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

namespace {

// The touch test works on cells of the picture that hold a group's marks.
constexpr int kCell = 16;
// The least side of the cells a large group is filled in.
constexpr int kCellSideLeast = 768;
// About the bytes a fill holds a work-area pixel (colour, masks, the float
// maps and the energy's scratch).
constexpr long long kBytesPerPixel = 48;
// Fills side by side hold at most this much together, one alone whatever it
// needs: the order, and so the bytes, stay the same.
constexpr long long kSideBySideBytes = 1LL << 30;

struct Zone
{
    RectT<int> rect;  // the work area and the rectangle, cut at the plane
    long long pixels; // its size, the measure of the group's cost
};

} // namespace

RunPlan planRunGroups(const LarkfenEngineData& filter, const DataChannel& labels,
                      const std::vector<RunGroup>& groups)
{
    const std::size_t G = groups.size();
    const int w = filter.strokeMap.width(), h = filter.strokeMap.height();
    const RectT<int> bounds = filter.strokeMap.bounds();
    // The margins a fill of these groups takes: the reduced-scale search's
    // patches of W x PatchSize only where a group holds a wide mark.
    const OptCore& o = filter.fillOptions;
    const int W = fillScale(w, h, filter.coarsening);
    auto marginOf = [&](int scale) {
        return std::min<long long>(INT_MAX / 4, 2LL * std::max(0, o.SRegion) +
                                                    (long long)scale * std::max(0, o.PatchSize) + 1);
    };

    int largest = 0;
    for (const RunGroup& g : groups)
        for (int l : g.labels)
            largest = std::max(largest, l);
    // Per label, the groups holding it: one, or the cells of a split group,
    // whose rectangles do not overlap.
    std::vector<std::vector<int>> groupsOf(std::size_t(largest) + 1);
    for (std::size_t k = 0; k < G; ++k)
        for (int l : groups[k].labels)
            if (l > 0 && (groupsOf[std::size_t(l)].empty() || groupsOf[std::size_t(l)].back() != int(k)))
                groupsOf[std::size_t(l)].push_back(int(k));
    std::vector<RectT<int>> rects(G);
    for (std::size_t k = 0; k < G; ++k)
        rects[k] = groups[k].rect & bounds;
    // The group of a pixel of label l at (x, y), or -1; only: the group asked for, or -1 for any.
    auto groupAt = [&](std::int32_t l, int x, int y, int only) {
        if (l <= 0 || l > largest) return -1;
        for (int g : groupsOf[std::size_t(l)]) {
            if (only >= 0 && g != only) continue;
            const RectT<int>& r = rects[std::size_t(g)];
            if (groupsOf[std::size_t(l)].size() == 1 ||
                (x >= r.left && x < r.right && y >= r.top && y < r.bottom))
                return g;
        }
        return -1;
    };

    // Each group's marks: their bounds, their count and the cells holding them.
    const int cw = (w + kCell - 1) / kCell, ch = (h + kCell - 1) / kCell;
    std::vector<std::vector<int>> cells(std::size_t(cw) * std::size_t(ch));
    std::vector<RectT<int>> marks(G, RectT<int>(INT_MAX, INT_MAX, INT_MIN, INT_MIN));
    std::vector<long long> counts(G, 0);
    // Rows of one rectangle at a time; only: the group whose pixels count, or -1 for all.
    std::vector<std::int32_t> rows;
    auto scan = [&](const RectT<int>& r, int only) {
        const int rw = r.width();
        rows.resize(std::size_t(rw) * kCell);
        for (int y0 = r.top; y0 < r.bottom; y0 += kCell) {
            const int y1 = std::min(r.bottom, y0 + kCell);
            getData(labels, RectT<int>(r.left, y0, r.right, y1), rows.data(), unsigned(4 * rw));
            for (int y = y0; y < y1; ++y) {
                const std::int32_t* row = rows.data() + std::size_t(y - y0) * rw;
                for (int x = r.left; x < r.right; ++x) {
                    const int g = groupAt(row[x - r.left], x, y, only);
                    if (g < 0) continue;
                    RectT<int>& m = marks[std::size_t(g)];
                    m.left = std::min(m.left, x);
                    m.top = std::min(m.top, y);
                    m.right = std::max(m.right, x + 1);
                    m.bottom = std::max(m.bottom, y + 1);
                    ++counts[std::size_t(g)];
                    std::vector<int>& in = cells[std::size_t(y / kCell) * cw + std::size_t(x / kCell)];
                    if (std::find(in.begin(), in.end(), g) == in.end()) in.push_back(g);
                }
            }
        }
    };
    // Every pixel of a group lies in its rectangle: a few small groups on a
    // large picture need not read all of it, but rectangles that overlap
    // more than they leave out are read as the whole picture once.
    long long covered = 0;
    for (const RunGroup& g : groups)
        covered += (long long)(g.rect & bounds).width() * (g.rect & bounds).height();
    if (covered < (long long)w * h) {
        for (std::size_t k = 0; k < G; ++k)
            if (!(groups[k].rect & bounds).isEmpty()) scan(groups[k].rect & bounds, int(k));
    } else {
        scan(bounds, -1);
    }
    // Whether a group's fill takes the reduced-scale search, decided as the
    // fill decides it, from the group's marks and a ring of one pixel, row by
    // row until a wide pixel is found.
    std::vector<unsigned char> maskRows;
    auto groupHoldsWideMark = [&](std::size_t k) {
        const RectT<int>& m = marks[k];
        const RectT<int> r(std::max(0, m.left - 1), std::max(0, m.top - 1), std::min(w, m.right + 1),
                           std::min(h, m.bottom + 1));
        const int rw = r.width();
        WideMarkRows wide(rw, r.height(), o.PatchSize);
        if (!wide.possible()) return false;
        maskRows.resize(std::size_t(rw));
        rows.resize(std::size_t(rw) * kCell);
        for (int y0 = r.top; y0 < r.bottom; y0 += kCell) {
            const int y1 = std::min(r.bottom, y0 + kCell);
            getData(labels, RectT<int>(r.left, y0, r.right, y1), rows.data(), unsigned(4 * rw));
            for (int y = y0; y < y1; ++y) {
                for (int x = r.left; x < r.right; ++x)
                    maskRows[std::size_t(x - r.left)] =
                        groupAt(rows[std::size_t(y - y0) * rw + std::size_t(x - r.left)], x, y, int(k)) >= 0;
                if (wide.add(maskRows.data(), 1)) return true;
            }
        }
        return false;
    };
    std::vector<Zone> zones(G);
    for (std::size_t k = 0; k < G; ++k) {
        const RectT<int> r = groups[k].rect & bounds;
        RectT<int> z = r;
        if (counts[k] > 0) {
            const long long margin = marginOf(W > 1 && groupHoldsWideMark(k) ? W : 1);
            const RectT<int>& m = marks[k];
            z = RectT<int>(int(std::max<long long>(0, m.left - margin)),
                           int(std::max<long long>(0, m.top - margin)),
                           int(std::min<long long>(w, m.right + margin)),
                           int(std::min<long long>(h, m.bottom + margin)));
            if (!r.isEmpty()) z = z | r;
        }
        zones[k] = Zone{z, (long long)z.width() * z.height()};
    }

    // Two groups touch when the zone of one holds a cell of the other's marks.
    std::vector<std::vector<std::size_t>> touching(G);
    for (std::size_t k = 0; k < G; ++k) {
        const RectT<int>& z = zones[k].rect;
        if (z.isEmpty()) continue;
        for (int cy = z.top / kCell; cy <= (z.bottom - 1) / kCell; ++cy)
            for (int cx = z.left / kCell; cx <= (z.right - 1) / kCell; ++cx)
                for (int other : cells[std::size_t(cy) * cw + std::size_t(cx)]) {
                    if (std::size_t(other) == k) continue;
                    touching[k].push_back(std::size_t(other));
                    touching[std::size_t(other)].push_back(k);
                }
    }
    for (std::vector<std::size_t>& t : touching) {
        std::sort(t.begin(), t.end());
        t.erase(std::unique(t.begin(), t.end()), t.end());
    }

    // Greedy colouring, costliest first; the order is by colour, then by
    // the groups' own order.
    std::vector<std::size_t> byCost(G);
    for (std::size_t k = 0; k < G; ++k)
        byCost[k] = k;
    std::stable_sort(byCost.begin(), byCost.end(),
                     [&](std::size_t a, std::size_t b) { return zones[a].pixels > zones[b].pixels; });
    std::vector<int> colour(G, -1);
    std::vector<std::size_t> usedBy; // per colour, the last group that found it taken
    for (std::size_t k : byCost) {
        for (std::size_t t : touching[k]) {
            const int c = colour[t];
            if (c < 0) continue;
            if (std::size_t(c) >= usedBy.size()) usedBy.resize(std::size_t(c) + 1, G);
            usedBy[std::size_t(c)] = k;
        }
        int c = 0;
        while (std::size_t(c) < usedBy.size() && usedBy[std::size_t(c)] == k)
            ++c;
        colour[k] = c;
    }
    RunPlan plan;
    plan.order.resize(G);
    for (std::size_t k = 0; k < G; ++k)
        plan.order[k] = k;
    std::stable_sort(plan.order.begin(), plan.order.end(),
                     [&](std::size_t a, std::size_t b) { return colour[a] < colour[b]; });
    std::vector<std::size_t> position(G);
    for (std::size_t p = 0; p < G; ++p)
        position[plan.order[p]] = p;
    plan.after.resize(G);
    for (std::size_t k = 0; k < G; ++k)
        for (std::size_t t : touching[k])
            if (position[t] < position[k]) plan.after[k].push_back(t);
    plan.area.resize(G);
    for (std::size_t k = 0; k < G; ++k)
        plan.area[k] = zones[k].pixels;
    plan.marks = std::move(counts);
    return plan;
}

int runCellSide(const LarkfenEngineData& filter)
{
    const OptCore& o = filter.fillOptions;
    const long long W = fillScale(filter.strokeMap.width(), filter.strokeMap.height(), filter.coarsening);
    const long long margin = 2LL * std::max(0, o.SRegion) + W * std::max(0, o.PatchSize) + 1;
    return int(std::min<long long>(INT_MAX / 8, std::max<long long>(kCellSideLeast, 4 * margin)));
}

std::vector<RunCell> splitRunGroups(const LarkfenEngineData& filter, const std::vector<RunGroup>& groups)
{
    const RectT<int> bounds = filter.strokeMap.bounds();
    const int side = runCellSide(filter);
    std::vector<RunCell> cells;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const RectT<int> r = groups[k].rect & bounds;
        if (r.isEmpty() || (r.width() < 3 * side && r.height() < 3 * side)) {
            cells.push_back(RunCell{RunGroup{groups[k].rect, groups[k].labels}, k, -1, -1});
            continue;
        }
        for (int cy = r.top / side; cy <= (r.bottom - 1) / side; ++cy)
            for (int cx = r.left / side; cx <= (r.right - 1) / side; ++cx) {
                const RectT<int> c =
                    r & RectT<int>(cx * side, cy * side, std::min(bounds.right, (cx + 1) * side),
                                   std::min(bounds.bottom, (cy + 1) * side));
                if (!c.isEmpty()) cells.push_back(RunCell{RunGroup{c, groups[k].labels}, k, cx, cy});
            }
    }
    return cells;
}

bool fillRunGroups(LarkfenEngineData& filter, const DataChannel& labels, const std::vector<RunGroup>& groups,
                   const std::function<void(std::size_t group)>& mark, ProgressData* progress,
                   RandomSource& random)
{
    if (groups.empty()) return true;
    const RectT<int> bounds = filter.strokeMap.bounds();
    const std::vector<RunCell> cells = splitRunGroups(filter, groups);
    if (cells.size() == 1) {
        mark(0);
        return LarkfenCore(&filter, StrokeProcessed, groups[0].rect & bounds, progress, random);
    }
    std::vector<RunGroup> units(cells.size());
    for (std::size_t k = 0; k < cells.size(); ++k)
        units[k] = cells[k].group;
    // A cell's marks: its group's pixels inside its rectangle.
    auto markCell = [&](const RunCell& cell) {
        const RectT<int> r = cell.group.rect & bounds;
        const std::size_t rn = std::size_t(r.width()) * std::size_t(r.height());
        std::vector<std::int32_t> cellLabels(rn);
        std::vector<unsigned char> cellMap(rn);
        getData(labels, r, cellLabels.data(), unsigned(4 * r.width()));
        getData(filter.strokeMap, r, cellMap.data(), unsigned(r.width()));
        std::vector<int> sorted = cell.group.labels;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < rn; ++i)
            if (std::binary_search(sorted.begin(), sorted.end(), int(cellLabels[i])))
                cellMap[i] = StrokeProcessed;
        setData(filter.strokeMap, r, cellMap.data(), unsigned(r.width()));
    };

    const RunPlan plan = planRunGroups(filter, labels, units);
    const std::size_t G = units.size();
    ProgressData fallback;
    ProgressData* p = progress ? progress : filter.jobProgress ? filter.jobProgress : &fallback;
    const bool interactive = progress == nullptr;
    auto stopped = [p]() { return p->stop.load(std::memory_order_relaxed); };

    // One draw of the caller's generator seeds every group's own.
    const std::uint32_t seed = std::uint32_t(random());

    long long marked = 0;
    for (long long m : plan.marks)
        marked += m;
    p->startIsolation();
    struct EndIsolation
    {
        ProgressData* p;
        ~EndIsolation() { p->endIsolation(); }
    } endIsolation{p};

    std::mutex filterLock;
    const std::thread::id jobThread = std::this_thread::get_id();
    QElapsedTimer timer;
    timer.start();
    // Shows what the fills wrote so far; only the job thread signals.
    auto tick = [&]() {
        if (!interactive || std::this_thread::get_id() != jobThread || timer.elapsed() < 200) return;
        {
            const std::lock_guard<std::mutex> hold(filterLock);
            if (!filter.dirtyRegion.isEmpty())
                filter.SendSignalToGUI(LarkfenEngineData::SignalRedraw, nullptr);
        }
        timer.restart();
    };

    // The schedule, by positions in the plan's order, under its own lock.
    std::mutex scheduleLock;
    std::condition_variable changed;
    std::vector<std::size_t> position(G), waiting(G);
    std::vector<std::vector<std::size_t>> next(G);
    for (std::size_t q = 0; q < G; ++q)
        position[plan.order[q]] = q;
    for (std::size_t q = 0; q < G; ++q)
        for (std::size_t t : plan.after[plan.order[q]])
            next[position[t]].push_back(q);
    // Per position, the work-area pixels of the longest chain of fills that
    // starts there, each waiting for the one before. Groups ready together
    // keep clear of each other's marks, so the order they start in leaves the
    // bytes alone: the heads of chains start first, the longest first, as
    // the Run cannot end before that chain, and its thread's buffers, kept
    // for its later fills, are the roomiest. The groups no other waits for
    // keep the plan's order, along the picture's rows.
    std::vector<long long> chain(G, 0);
    for (std::size_t q = G; q-- > 0;) {
        long long after = 0;
        for (std::size_t n : next[q])
            after = std::max(after, chain[n]);
        chain[q] = plan.area[plan.order[q]] + after;
    }
    auto lead = [&](std::size_t q) { return next[q].empty() ? 0 : chain[q]; };
    auto first = [lead](std::size_t a, std::size_t b) {
        return lead(a) != lead(b) ? lead(a) > lead(b) : a < b;
    };
    std::set<std::size_t, decltype(first)> ready(first);
    for (std::size_t q = 0; q < G; ++q) {
        waiting[q] = plan.after[plan.order[q]].size();
        if (waiting[q] == 0) ready.insert(q);
    }
    int running = 0;
    std::size_t finished = 0; // fills that ended, whether filled or not
    long long runningBytes = 0;
    std::size_t failedAt = G;
    QString failure;
    std::exception_ptr thrown;
    // A progress step per marked pixel: each fill adds the pixels it filled.
    p->setEstimate(int(std::min<long long>(marked, INT_MAX)));
    auto bytesOf = [&](std::size_t q) { return plan.area[plan.order[q]] * kBytesPerPixel; };

    // Per worker thread, the buffers of its last fill, for its next one:
    // pages already in memory, and in that core's cache. Under the
    // schedule's lock; kept only while those not in use (spareBytes) and the
    // running fills stay within the fills' share side by side.
    std::vector<std::unique_ptr<FillBuffers>> kept;
    std::size_t spareBytes = 0, started = 0;
    auto borrow = [&](int worker) {
        if (std::size_t(worker) >= kept.size()) kept.resize(std::size_t(worker) + 1);
        std::unique_ptr<FillBuffers> lent = std::move(kept[std::size_t(worker)]);
        if (!lent) return std::make_unique<FillBuffers>();
        spareBytes -= lent->bytes();
        return lent;
    };
    // The kept buffers past the share beside the running fills, the least
    // roomy first, to free once the schedule's lock is let go.
    auto trim = [&]() {
        std::vector<std::unique_ptr<FillBuffers>> freed;
        while (spareBytes > 0 && (long long)spareBytes + runningBytes > kSideBySideBytes) {
            std::unique_ptr<FillBuffers>* least = nullptr;
            for (std::unique_ptr<FillBuffers>& k : kept)
                if (k && (!least || k->bytes() < (*least)->bytes())) least = &k;
            spareBytes -= (*least)->bytes();
            freed.push_back(std::move(*least));
        }
        return freed;
    };
    auto giveBack = [&](int worker, std::unique_ptr<FillBuffers> lent) {
        // Once every fill has started, each frees its own on its thread.
        if (started == G) {
            std::vector<std::unique_ptr<FillBuffers>> freed;
            freed.push_back(std::move(lent));
            return freed;
        }
        spareBytes += lent->bytes();
        kept[std::size_t(worker)] = std::move(lent);
        return trim();
    };

    // A head start: while the head of a chain much longer than the work
    // the other threads have beside it opens its work area and makes its
    // maps, no other fill starts and the idle threads help with its steps.
    // Eight large fills starting together took half as long again over
    // those steps, waiting for the filter's lock and touching fresh pages
    // side by side, and the Run cannot end before that chain.
    bool headStart = false;
    const int threads = fillThreads(filter.fillThreads);
    // On a busy machine the steps run alone, and the others would only wait.
    auto startsAhead = [&](std::size_t head) {
        if (threads <= 1 || bandsAloneNow()) return false;
        long long others = 0, longest = 0;
        for (std::size_t r : ready) {
            others += plan.area[plan.order[r]];
            longest = std::max(longest, chain[r]);
        }
        return chain[head] >= std::max(longest, others / (threads - 1)) + plan.area[plan.order[head]] / 2;
    };
    auto settle = [&]() {
        const std::lock_guard<std::mutex> hold(scheduleLock);
        headStart = false;
        changed.notify_all();
    };

    auto fillOne = [&](std::size_t q, FillBuffers& buffers, bool head) {
        const std::size_t k = plan.order[q];
        bool ok = false;
        QString error;
        try {
            {
                const std::lock_guard<std::mutex> hold(filterLock);
                if (cells[k].cellX < 0)
                    mark(cells[k].index);
                else
                    markCell(cells[k]);
            }
            // A cell's generator is seeded from its place, a whole group's from its index.
            const RunCell& cell = cells[k];
            std::vector<std::uint32_t> place{seed, std::uint32_t(cell.index)};
            if (cell.cellX >= 0)
                place.insert(place.end(), {std::uint32_t(cell.cellX), std::uint32_t(cell.cellY)});
            std::seed_seq seq(place.begin(), place.end());
            RandomSource own(seq);
            FillShare share{filterLock, error, tick, G == 1, &buffers, {}};
            if (head) share.settled = settle;
            ok = LarkfenCore(&filter, StrokeProcessed, units[k].rect & bounds, progress, own, share);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(scheduleLock);
            if (!thrown) thrown = std::current_exception();
        }
        return std::make_pair(ok, error);
    };

    // A thread with no group to take helps with the banded steps of the
    // fills running on the others.
    BandHelpers helpers([&] {
        const std::lock_guard<std::mutex> hold(scheduleLock);
        changed.notify_all();
    });
    auto work = [&](int worker) {
        const BandHelpers::Scope helping(helpers);
        std::unique_lock<std::mutex> lock(scheduleLock);
        for (;;) {
            if (stopped() || thrown) return;
            auto take = ready.end();
            for (auto it = ready.begin(); it != ready.end() && !headStart; ++it)
                if (*it < failedAt && (running == 0 || runningBytes + bytesOf(*it) <= kSideBySideBytes)) {
                    take = it;
                    break;
                }
            if (take == ready.end()) {
                // Once every fill has started, each worker frees what it keeps
                // on its own thread, beside the others, rather than the job
                // thread all of them after the last fill.
                if (started == G && std::size_t(worker) < kept.size() && kept[std::size_t(worker)]) {
                    std::unique_ptr<FillBuffers> own = std::move(kept[std::size_t(worker)]);
                    spareBytes -= own->bytes();
                    lock.unlock();
                    own.reset();
                    lock.lock();
                    continue;
                }
                // Only a running fill can make another ready.
                if (running == 0) return;
                lock.unlock();
                while (helpers.helpOnce())
                    ;
                tick();
                lock.lock();
                const std::size_t done = finished;
                const bool ahead = headStart;
                changed.wait_for(lock, std::chrono::milliseconds(50), [&] {
                    return finished != done || headStart != ahead || stopped() || helpers.pending();
                });
                continue;
            }
            const std::size_t q = *take;
            ready.erase(take);
            const bool head = started == 0 && startsAhead(q);
            headStart = head;
            ++started;
            ++running;
            runningBytes += bytesOf(q);
            std::unique_ptr<FillBuffers> buffers = borrow(worker);
            // Buffers kept from a larger fill hold their room while this one
            // runs: counted, so that the fills side by side and the kept
            // buffers stay within the share.
            const long long beyond = std::max(0LL, (long long)buffers->bytes() - bytesOf(q));
            runningBytes += beyond;
            std::vector<std::unique_ptr<FillBuffers>> past = trim();
            lock.unlock();
            past.clear();
            const auto result = fillOne(q, *buffers, head);
            tick();
            lock.lock();
            if (head) headStart = false;
            --running;
            ++finished;
            runningBytes -= bytesOf(q) + beyond;
            std::vector<std::unique_ptr<FillBuffers>> freed = giveBack(worker, std::move(buffers));
            if (!result.first && !stopped() && !thrown) {
                if (q < failedAt) {
                    failedAt = q;
                    failure = result.second;
                }
            } else if (result.first) {
                for (std::size_t n : next[q])
                    if (--waiting[n] == 0) ready.insert(n);
            }
            changed.notify_all();
            if (!freed.empty()) {
                lock.unlock();
                freed.clear();
                lock.lock();
            }
        }
    };
    if (threads <= 1)
        work(0);
    else
        WorkerPool::shared().run(threads, threads, work);
    if (thrown) std::rethrow_exception(thrown);
    if (stopped()) return false;
    if (failedAt < G) {
        filter.errorText = failure;
        return false;
    }
    return true;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
