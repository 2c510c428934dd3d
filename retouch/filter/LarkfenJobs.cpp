// The retouching filter's work-thread side: taking records over, dispatching
// a job to the engines, the stroke drawing of the brush kinds, and Run.
#include "retouch/filter/Larkfen.h"

#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"
#include "raster/select/MarkedArea.h"
#include "retouch/engine/LarkfenCore.h"
#include "retouch/engine/RunGroups.h"
#include "retouch/filter/AreaGroups.h"
#include "retouch/filter/UpdateMask_DP.h"
#include "retouch/tools/LarkfenLine.h"
#include "retouch/tools/LarkfenPatch.h"
#include "retouch/tools/LarkfenSpot.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPoint>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

namespace {

int roundHalfAway(double v)
{
    return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Euclidean distance: the squares summed in double, the root in single precision.
float distance(double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    return std::sqrt(float(dx * dx + dy * dy));
}

// Pixels of map that are not free; uniform tiles are counted by their
// value without visiting their pixels. Stops early when progress is stopped.
long long countMarked(const DataChannel& map, const ProgressData* progress)
{
    long long count = 0;
    for (int i = 0; i < map.tileCount(); ++i) {
        const RectT<int> r = map.tileRect(i) & map.bounds();
        DataChannel::TileReadOnly tile(&map, i);
        if (tile.isMonotone()) {
            unsigned char v = 0;
            tile.getMonotoneValue(&v);
            if (v != StrokeFree) count += (long long)r.width() * r.height();
        } else {
            const unsigned char* data = tile.data();
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < r.width(); ++x)
                    count += data[y * 64 + x] != StrokeFree;
        }
        if (progress && progress->stop) break;
    }
    return count;
}

// Every sample `from` of map becomes `to`; uniform tiles are filled whole.
// Returns the tiles that changed, one rectangle per run of neighbouring tiles
// in a tile row, so that a refresh of the whole map stays a short list.
tRegion<int> replaceValue(DataChannel& map, unsigned char from, unsigned char to)
{
    tRegion<int> changed;
    RectT<int> run;
    bool open = false;
    auto note = [&](int i) {
        const RectT<int> r = map.tileRect(i);
        if (open && run.right == r.left && run.top == r.top) {
            run.right = r.right;
            return;
        }
        if (open) changed.Include(run & map.bounds());
        run = r;
        open = true;
    };
    for (int i = 0; i < map.tileCount(); ++i) {
        DataChannel::TileReadOnly tile(&map, i);
        unsigned char v = 0;
        if (tile.isMonotone()) {
            tile.getMonotoneValue(&v);
            if (v == from) {
                tile = DataChannel::TileReadOnly();
                map.tileFill(i, &to);
                note(i);
            }
            continue;
        }
        const unsigned char* data = tile.data();
        bool found = false;
        for (int k = 0; k < 64 * 64 && !found; ++k)
            found = data[k] == from;
        if (!found) continue;
        tile = DataChannel::TileReadOnly();
        DataChannel::TileReadWrite write(&map, i);
        unsigned char* out = write.prepareForWrite();
        for (int k = 0; k < 64 * 64; ++k)
            if (out[k] == from) out[k] = to;
        note(i);
    }
    if (open) changed.Include(run & map.bounds());
    return changed;
}

} // namespace

void Larkfen::DoFillJobData(const void* data)
{
    if (data) m_pending.push_back(*static_cast<const NodeInfo*>(data));
}

bool Larkfen::PrepareJobData()
{
    // The GUI thread waits for the worker's mutex in every AddPoint: keep
    // the time under it to a swap of lists.
    const eJobKind kind = jobKind;
    if (kind == JobNone) return false;
    if (kind != JobRun && kind != JobVariselSolve) {
        if (m_pending.empty()) return !m_work.empty();
        if (m_work.empty()) {
            m_work.swap(m_pending);
        } else {
            m_work.insert(m_work.end(), std::make_move_iterator(m_pending.begin()),
                          std::make_move_iterator(m_pending.end()));
            m_pending.clear();
        }
    }
    return true;
}

void Larkfen::takeJobOptions()
{
    // Edits made while this job runs take effect in the next one.
    QMutexLocker lock(&m_optionsLock);
    m_penSize = m_penSizeUi;
    m_hardness = m_hardnessUi;
    m_polyline = m_polylineUi;
    fillOptions = m_optCoreUi;
    optLine = m_optLineUi;
    optSpot = m_optSpotUi;
    optStamp = m_optStampUi;
}

void Larkfen::EvalJob()
{
    const eJobKind kind = jobKind;
    if (kind == JobNone) return;
    takeJobOptions();
    // The pens' parameters, fixed for the job.
    drawType = m_drawValue;
    protectSelected = m_keepSelection;
    protectExcluded = m_keepExclusion;
    clampRect = m_layerBounds;
    if (isBrushKind(kind)) {
        EvalJobPen();
        return;
    }
    m_beginOk = false;
    WorkJobContextBase::SendSignalToGUI(SignalBegin, nullptr);
    if (!m_beginOk) {
        // Refused: the job ends as a cancelled one, nothing drawn or written.
        m_work.clear();
        WorkJobContextBase::SendSignalToGUI(SignalRollback, nullptr);
        return;
    }
    bool ok = false;
    if (kind == JobRun)
        ok = taskRun(/*batch=*/false, &progress());
    else if (kind == JobVariselSolve)
        ok = variselRun();
    else
        ok = evalPointJob(kind);
    WorkJobContextBase::SendSignalToGUI(IsEnabledJobContext() && ok ? SignalCommit : SignalRollback, nullptr);
}

bool Larkfen::evalPointJob(eJobKind kind)
{
    if (m_work.empty()) return false;
    const NodeInfo node = m_work.back();
    m_work.clear();
    const PointT<int> point(roundHalfAway(node.x), roundHalfAway(node.y));
    switch (kind) {
    case JobSelectionBucket:
        if (!strokeMap.bounds().contains(point.x, point.y)) return false;
        return penPotting(strokeMap, point, DrawSelect);
    case JobMagicWand: {
        const QStringList fields = node.data.toString().split(QLatin1Char(';'));
        if (fields.size() != 4 || !strokeMap.bounds().contains(point.x, point.y)) return false;
        const int tolerance = fields[0].toInt();
        const bool contiguous = fields[1].toInt() != 0;
        const bool subtract = fields[2].toInt() != 0;
        const int expansion = fields[3].toInt();
        return penWanding(strokeMap, point, subtract ? DrawErase : DrawSelect, tolerance, contiguous,
                          expansion);
    }
    case JobLinearRetouch:
        return LarkfenLine(this, m_polyline);
    case JobLocalRun: {
        bool ok = false;
        localRun(point, ok);
        return ok;
    }
    case JobPatchTool: {
        const QPoint from = node.data.toPoint();
        return LarkfenPatch(this, PointT<int>(from.x(), from.y()), point);
    }
    case JobSpotRemover:
        return LarkfenSpot(this, point);
    default:
        return false;
    }
}

void Larkfen::localRun(PointT<int> point, bool& ok)
{
    ok = false;
    if (!strokeMap.bounds().contains(point.x, point.y) ||
        strokeMap.getElementT<unsigned char>(point) != StrokeSelected)
        return;
    progress().setComplexity(0.2);
    const DataChannel before = strokeMap;
    replaceValue(strokeMap, StrokeProcessed, StrokeFree);
    if (!penPotting(strokeMap, point, eDrawType(StrokeProcessed))) return;
    // Stopped between marking and fill: rolled back, never committed with an
    // area marked as done but left unfilled.
    if (progress().stop) return;
    progress().setComplexity(0.8);
    const RectT<int> rect = dirtyRegion.BoundsBox();
    ok = LarkfenCore(this, StrokeProcessed, rect, nullptr);
    // As in Run: the map as it was, with the clicked area processed.
    if (ok) {
        strokeMap = before;
        penPotting(strokeMap, point, eDrawType(StrokeProcessed));
    }
}

// --- Stroke drawing --------------------------------------------------------------

void Larkfen::DrawOne(const NodeInfo& p)
{
    penCircle(PointT<float>(float(p.x), float(p.y)), float(m_penSize) * 0.5f, m_hardness);
}

void Larkfen::DrawPair(const NodeInfo& a, const NodeInfo& b)
{
    penStroke(PointT<float>(float(a.x), float(a.y)), PointT<float>(float(b.x), float(b.y)),
              float(m_penSize) * 0.5f, m_hardness);
}

void Larkfen::DrawSpot(const NodeInfo& a, const NodeInfo& b)
{
    if (a.x == b.x && a.y == b.y) return;
    const float angle = std::atan2(float(b.y - a.y), float(b.x - a.x));
    const float length = distance(a.x, a.y, b.x, b.y);
    const float c = std::fabs(std::cos(angle));
    const float s = std::fabs(std::sin(angle));
    const float minimumStep = 0.5f / std::max(c, s);
    const float h = m_hardness;
    m_spacingFactor = h >= 0.9f ? 0.1f : (h <= 0.5f ? 0.3f : 0.3f - 0.5f * (h - 0.5f));
    const float step = std::max(minimumStep, float(m_penSize) * m_spacingFactor);
    const float dx = float(b.x - a.x);
    const float dy = float(b.y - a.y);
    // Where the last stamp fell, on the line through a and b.
    const float ox = float(a.x) - dx * (m_leftover / length);
    const float oy = float(a.y) - dy * (m_leftover / length);
    const float ix = dx * (step / length);
    const float iy = dy * (step / length);
    float remaining = length + m_leftover;
    for (int i = 1; remaining >= step; ++i) {
        remaining -= step;
        if (!IsEnabledJobContext()) {
            m_leftover = 0.f;
            return;
        }
        NodeInfo stamp = b;
        stamp.x = ox + ix * float(i);
        stamp.y = oy + iy * float(i);
        DrawOne(stamp);
    }
    m_leftover = remaining;
}

void Larkfen::EvalJobPen()
{
    const eJobKind kind = jobKind;
    const bool clone = kind == JobVariselStroke || kind == JobCloneStampStroke;
    auto segment = [&](const NodeInfo& a, const NodeInfo& b) {
        if (kind == JobCloneStampStroke)
            DrawSpot(a, b);
        else
            DrawPair(a, b);
    };
    // The saved last record leads, so that a stroke spread over several
    // batches continues without a gap.
    std::vector<NodeInfo> list;
    list.reserve(m_work.size() + 1);
    list.push_back(m_lastNode);
    list.insert(list.end(), m_work.begin(), m_work.end());
    m_work.clear();
    std::size_t last = 0;
    bool refused = false;
    std::vector<NodeInfo> deferred;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (!IsEnabledJobContext()) break;
        const NodeInfo& previous = list[i - 1];
        const NodeInfo& node = list[i];
        switch (static_cast<eNodePhase>(node.phase)) {
        case PhaseStrokeStart:
            m_beginOk = false;
            WorkJobContextBase::SendSignalToGUI(SignalBegin, nullptr);
            m_leftover = 0.f;
            if (m_beginOk)
                DrawOne(node);
            else
                refused = true;
            break;
        case PhaseStrokePoint:
            if (m_transactionOpen) segment(previous, node);
            break;
        case PhaseStrokeEnd:
            if (m_transactionOpen) {
                segment(previous, node);
                if (IsEnabledJobContext()) {
                    if (clone) maskApply();
                    WorkJobContextBase::SendSignalToGUI(SignalCommit, &node);
                }
            }
            break;
        case PhaseStrokeStartShift: {
            NodeInfo stored;
            m_beginOk = false;
            WorkJobContextBase::SendSignalToGUI(SignalBegin, &stored);
            if (!m_beginOk) {
                refused = true;
                break;
            }
            if (stored.phase == PhaseStrokeEnd)
                segment(stored, node);
            else
                DrawOne(node);
            break;
        }
        default:
            break;
        }
        last = i;
        if (kind == JobVariselStroke && jobKind == JobVariselSolve) {
            // The stroke's solve runs next in its transaction; later strokes
            // wait for it and are taken up when the kind returns to a stroke.
            deferred.assign(list.begin() + std::ptrdiff_t(i) + 1, list.end());
            break;
        }
    }
    if (IsEnabledJobContext() && clone) maskApply();
    m_work.swap(deferred);
    m_lastNode = list[last];
    WorkJobContextBase::SendSignalToGUI(IsEnabledJobContext() && !refused ? SignalRedraw : SignalRollback,
                                        nullptr);
}

// --- Run -------------------------------------------------------------------------

bool Larkfen::taskRun(bool batch, ProgressData* progressData)
{
    ProgressData* p = progressData ? progressData : &progress();
    p->startIsolation();
    struct EndIsolation
    {
        ProgressData* p;
        ~EndIsolation() { p->endIsolation(); }
    } endIsolation{p};

    DataChannel labels;
    std::vector<MarkedArea> areas;
    markAreas(labels, areas, &strokeMap, StrokeSelected, MarkedArea::Equal, MarkedArea::Bounds);

    long long total = 0;
    const std::vector<areaGroup_s> groups = groupAreas(areas, total);
    if (p->stop) return false;
    if (groups.empty()) {
        errorText =
            QCoreApplication::translate("Larkfen", "No selection, please check the area for retouching");
        return false;
    }
    const long long half = strokeMap.width() < 1 || strokeMap.height() < 1
                               ? 0
                               : (long long)strokeMap.width() * strokeMap.height() / 2;
    if (total > half && countMarked(strokeMap, p) > half) {
        errorText = QCoreApplication::translate(
            "Larkfen", "Free area is too small, please reduce the checks or protects");
        return false;
    }
    // The fill takes every processed pixel near its area for one still to
    // fill, and frees what it filled. So processed pixels of earlier runs
    // count as free image while this run fills, and the marks are put back
    // afterwards: the map as it was, with this run's areas processed.
    const DataChannel before = strokeMap;
    replaceValue(strokeMap, StrokeProcessed, StrokeFree);
    std::vector<RunGroup> run;
    run.reserve(groups.size());
    for (const areaGroup_s& g : groups)
        run.push_back(RunGroup{g.rect, g.labels});
    auto mark = [&](std::size_t k) {
        UpdateMask_DP<-1, int> marker(&groups[k].labels, StrokeProcessed);
        DataProcessingResult result;
        result.channel = &strokeMap;
        result.region = tRegion<int>(groups[k].rect & strokeMap.bounds());
        DataProcessingArgument first;
        first.channel = &strokeMap;
        DataProcessingArgument second;
        second.channel = &labels;
        DataProcessing(marker, result, first, second, nullptr);
    };
    if (!fillRunGroups(*this, labels, run, mark, batch ? p : nullptr, threadFillRandom())) {
        // A stopped or failed Run leaves the working map as it found it, with
        // its strokes still to fill, whichever path later ends the job: a
        // map left with this run's groups processed answers the next Run
        // that nothing is selected.
        strokeMap = before;
        return false;
    }
    // Every selected pixel belongs to an area and every area to a group, so
    // the map as it was with this run's areas processed is the old map with
    // selected turned into processed: tile by tile, uniform tiles without
    // visiting pixels.
    strokeMap = before;
    for (const RectT<int>& r : replaceValue(strokeMap, StrokeSelected, StrokeProcessed).rects)
        dirtyRegion.Include(r);
    if (!batch && IsEnabledJobContext()) WorkJobContextBase::SendSignalToGUI(SignalRedraw, nullptr);
    return true;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
