// The viewport widget: view changes and their signals, sources and
// decorations, schemes, title, repaint scheduling and widget events. The
// frame and its draw passes are in FastViewportPaint.cpp.
#include "DataView/GPU/Viewport/FastViewport.h"

#include "DataView/GPU/Viewport/DecorationProxyDI.h"
#include "DataView/GPU/Viewport/DrawCapsTest.h"
#include "DataView/GPU/Viewport/FastViewportLink.h"
#include "DataView/GPU/Viewport/SelectionDI.h"
#include "DataView/GPU/Viewport/VirtualImage.h"
#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/DataPyramid.h"
#include "color/planes/PixelPlane.h"
#include "raster/qt/QImageBridge.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>

#include <algorithm>

namespace Qorva {
namespace GPU {

using DataStorage::DataPyramid;
using DataView::DrawEffect;

namespace {

// The identifier of the title decoration's image shape.
constexpr int kTitleShape = 1;

// One probe shared by all viewports of the process. While it is empty, TestDrawCaps falls back to
// the driver's own probe.
ProbeFunction& capsProbe()
{
    static ProbeFunction probe;
    return probe;
}

// Yields null for a decoration proxy or a null item, so callers can pass the result of
// VisibleBaseImage without a check.
const DataPyramid* pyramidOf(const DrawItemWO* item)
{
    if (const auto* image = dynamic_cast<const VirtualImage*>(item)) return image->Pyramid();
    if (const auto* selection = dynamic_cast<const SelectionDI*>(item)) return selection->Pyramid();
    return nullptr;
}

} // namespace

void FastViewport::SetCapsProbe(const ProbeFunction& probe)
{
    capsProbe() = probe;
}

// The scheduler reaches the widget only through these hooks. Time is the clock's elapsed
// milliseconds less the offset: with 130 elapsed and an offset of 100 it reads 30.
FastViewport::FastViewport(QWidget* parent, Qt::WindowFlags flags)
    : GPUWidget(parent, flags),
      m_scheduler(RepaintScheduler::sHooks{[this](int ms) { return startTimer(ms); },
                                           [this](int id) { killTimer(id); }, [this] { Invalidate(); },
                                           [this] { return IsValidGPU(); }, [this] { return isVisible(); },
                                           [] { return QApplication::activeWindow() != nullptr; },
                                           [this] { return m_clock.elapsed() - m_clockOffset; },
                                           [this] {
                                               // Restarting the clock must clear the offset too, or
                                               // the next readings would start below zero.
                                               m_clock.restart();
                                               m_clockOffset = 0;
                                           },
                                           [this](long long ms) { m_clockOffset += ms; }})
{
    // Registered under these names so that signals carrying the types can also be delivered
    // through queued connections.
    qRegisterMetaType<DPoint>("DPoint");
    qRegisterMetaType<ISize>("ISize");
    setObjectName(QStringLiteral("FastViewport"));
    sDisplayMode mode = DisplayModeGPU();
    mode.fitToWidget = true;
    mode.doubleBuffer = true;
    mode.vSync = true;
    mode.depthBits = 24;
    SetDisplayModeGPU(mode);
    m_clock.start();
    m_ants.scheme = {QColor(255, 255, 255, 255), QColor(0, 0, 0, 255), 4};
    m_protect.scheme = {QColor(240, 240, 200, 255), QColor(15, 15, 15, 255), 4};
    m_transparent.scheme = {QColor(214, 214, 214, 255), QColor(255, 255, 255, 255), 8};
    m_titleScheme = DataView::TitleScheme::Default();
    // The title's image shape is created empty under a fixed identifier, so UpdateTitleDecoration
    // can later update it in place instead of building the decoration again.
    m_titleDecoration.BeginConstruct(DataView::Effect_Overlay, 1.0f, false, 1);
    m_titleDecoration.DrawImage(DataStorage::PixelPlane(), RectT<int>(), PointT<double>(), true, kTitleShape);
    m_titleDecoration.EndConstruct();
    m_monitor = ScreenProfile();
    if (DataStorage::cManagerCMM_Profile* manager = DataStorage::ManagerCMM_Profile())
        connect(manager, &DataStorage::cManagerCMM_Profile::ProfileChanged, this,
                &FastViewport::MonitorProfileChanged);
}

FastViewport::~FastViewport()
{
    // The timer goes first, so no tick asks for a repaint while the widget is being taken apart.
    StopAnimationTimer();
    if (IsValidGPU() && MakeCurrentGPU()) {
        // GL resources have to be released with the context current and while the items and
        // decorations are still in their lists.
        OnCleanupGPU(false);
        DoneCurrentGPU();
    }
    // Decorations belong to their callers, apart from the title, and may outlive the widget.
    // Signals are cut before the flag is cleared, so nothing the decoration emits in response
    // comes back here.
    for (Decoration* decoration : m_decorations) {
        disconnect(decoration, nullptr, this, nullptr);
        decoration->SetConnected(false);
    }
    m_decorations.clear();
    for (auto& item : m_items.TakeAll())
        if (auto* proxy = dynamic_cast<DecorationProxyDI*>(item.get())) {
            disconnect(proxy->GetDecoration(), nullptr, this, nullptr);
            proxy->GetDecoration()->SetConnected(false);
        }
    m_sources.clear();
    m_monitor.reset();
}

CMM::cProfile::ptr_t FastViewport::ScreenProfile() const
{
    DataStorage::cManagerCMM_Profile* manager = DataStorage::ManagerCMM_Profile();
    if (!manager) return CMM::cProfile::ptr_t();
    return manager->Get(DataStorage::cManagerCMM_Profile::ScreenProfileName(ScreenId()));
}

// --- Geometry -------------------------------------------------------------

ViewGeometry& FastViewport::G() const
{
    // The sizes are refreshed at each access, so a resize or a change of base image needs no extra
    // step before a conversion. Code that reads m_geo directly relies on an earlier call of G().
    m_geo.SetViewportSize(SizeT<int>(width(), height()));
    m_geo.SetBaseImageSize(BaseImageSize());
    return m_geo;
}

SizeT<int> FastViewport::BaseImageSize() const
{
    const DataPyramid* pyramid = pyramidOf(m_items.VisibleBaseImage());
    // No base image, a decoration as base and a pyramid without levels all give 0 x 0, which
    // EmitBaseImage takes as no image.
    if (!pyramid || pyramid->levelCount() == 0) return SizeT<int>(0, 0);
    return pyramid->level(0).size();
}

SizeT<double> FastViewport::VirtImageSize() const
{
    return G().VirtImageSize();
}

// Main-plane images define the image coordinates, so their stored offset is left out of
// conversions. A null or unknown pyramid gives zero as well, which means base image coordinates.
PointT<double> FastViewport::OffsetOf(const DataPyramid* pyramid) const
{
    if (!pyramid) return PointT<double>();
    const DrawItemWO* item = m_items.Find(pyramid);
    if (!item || item->DrawEffect() == DataView::Effect_MainPlane) return PointT<double>();
    return item->BaseOffset();
}

// Maps the whole widget into the coordinates of the pyramid, or of the base image when it is null.
// With clip the result is cut to the full-size level, so a pyramid without levels gives an empty
// rectangle.
RectT<double> FastViewport::ImageViewRect(const DataPyramid* pyramid, bool clip) const
{
    RectT<double> r = G().Viewport2Image(RectT<double>(0, 0, width(), height()), OffsetOf(pyramid));
    if (!clip) return r;
    SizeT<int> size = BaseImageSize();
    if (pyramid) size = pyramid->levelCount() > 0 ? pyramid->level(0).size() : SizeT<int>(0, 0);
    return r & RectT<double>(0, 0, size.width, size.height);
}

// Both directions share one body for points, rectangles and lines: refresh the geometry, then
// convert with the offset of the given source.
#define QORVA_MAP(Dir, Type)                                                                                 \
    Type FastViewport::Dir(const Type& v, const DataPyramid* pyr) const                                      \
    {                                                                                                        \
        return G().Dir(v, OffsetOf(pyr));                                                                    \
    }
QORVA_MAP(Viewport2Image, PointT<double>)
QORVA_MAP(Viewport2Image, PointT<int>)
QORVA_MAP(Viewport2Image, RectT<double>)
QORVA_MAP(Viewport2Image, RectT<int>)
QORVA_MAP(Viewport2Image, LineT<double>)
QORVA_MAP(Viewport2Image, LineT<int>)
QORVA_MAP(Image2Viewport, PointT<double>)
QORVA_MAP(Image2Viewport, PointT<int>)
QORVA_MAP(Image2Viewport, RectT<double>)
QORVA_MAP(Image2Viewport, RectT<int>)
QORVA_MAP(Image2Viewport, LineT<double>)
QORVA_MAP(Image2Viewport, LineT<int>)
#undef QORVA_MAP

tAffineTransform<double> FastViewport::Viewport2Image(const DataPyramid* pyr) const
{
    return G().Viewport2ImageTransform(OffsetOf(pyr));
}

tAffineTransform<double> FastViewport::Image2Viewport(const DataPyramid* pyr) const
{
    return G().Image2ViewportTransform(OffsetOf(pyr));
}

void FastViewport::AfterViewChange(ViewGeometry::eChange change)
{
    // m_shown is 0 before any base image was announced, -1 when one waits for the widget to show,
    // and 1 after the announcement. Below 1 the geometry keeps the change but nothing is emitted
    // or painted.
    if (change == ViewGeometry::Change_None || m_shown < 1) return;
    // Movement is reported apart from the kind of change, so a zoom that also shifts the pivot
    // emits both signals, the move first.
    if (m_geo.TakeMoved()) emit ViewportMoved(m_geo.ImagePivot());
    if (change == ViewGeometry::Change_Zoom) emit ImageZoomed(m_geo.ImageZoom());
    Repaint(1);
}

void FastViewport::SetImagePivot(const DPoint& imagePivot, bool testPivotChange)
{
    // This is the pattern of the view setters: G() brings the sizes up to date, the geometry
    // applies and limits the change, and AfterViewChange turns the outcome into signals and a
    // repaint.
    AfterViewChange(G().SetImagePivot(imagePivot, testPivotChange));
}

void FastViewport::SetImagePivot(const IPoint& imagePivot, bool testPivotChange)
{
    SetImagePivot(DPoint(imagePivot.x, imagePivot.y), testPivotChange);
}

void FastViewport::SetImagePivotZoom(const DPoint& imagePivot, double imageZoom, bool testZoomRange)
{
    AfterViewChange(G().SetImagePivotZoom(imagePivot, imageZoom, testZoomRange));
}

void FastViewport::SetImagePivotZoom(const IPoint& imagePivot, double imageZoom, bool testZoomRange)
{
    SetImagePivotZoom(DPoint(imagePivot.x, imagePivot.y), imageZoom, testZoomRange);
}

void FastViewport::SetImageZoom(double imageZoom, bool testZoomRange)
{
    AfterViewChange(G().SetImageZoom(imageZoom, testZoomRange));
}

void FastViewport::Reset()
{
    AfterViewChange(G().Reset());
}

void FastViewport::FitRect2Viewport(const IRect& imageRect, bool testZoomRange)
{
    AfterViewChange(G().FitRect2Viewport(imageRect, testZoomRange));
}

void FastViewport::Fit2Viewport(bool testZoomRange)
{
    AfterViewChange(G().Fit2Viewport(testZoomRange));
}

void FastViewport::FitWidth2Viewport(bool testZoomRange)
{
    AfterViewChange(G().FitWidth2Viewport(testZoomRange));
}

void FastViewport::FitHeight2Viewport(bool testZoomRange)
{
    AfterViewChange(G().FitHeight2Viewport(testZoomRange));
}

// Called whenever the visible main-plane image may have changed. It empties the geometry,
// postpones the announcement or makes it, depending on the image size and on whether the widget is
// visible.
void FastViewport::EmitBaseImage()
{
    const SizeT<int> base = BaseImageSize();
    if (base.width < 1 || base.height < 1) {
        G().ResetToEmpty();
        emit SetBaseImage();
        return;
    }
    if (!isVisible()) {
        // The -1 leaves the announcement to event(), which makes it when the widget is shown.
        if (m_shown == 0) m_shown = -1;
        return;
    }
    // Must be set before the pivot call, because AfterViewChange stays silent while m_shown is
    // below 1. Setting the same pivot again lets the geometry test it against the new image size.
    m_shown = 1;
    SetImagePivot(m_geo.ImagePivot(), true);
    emit SetBaseImage();
}

// Unites the visible selections in base image coordinates. A selection with local bounds from 0 to
// 10 and an offset of 5 counts as 5 to 15.
RectT<double> FastViewport::AntsBounds() const
{
    RectT<double> result;
    bool any = false;
    for (const auto& item : m_items.Items()) {
        if (item->DrawEffect() != DataView::Effect_Selection || !item->IsVisible()) continue;
        const auto* selection = dynamic_cast<const SelectionDI*>(item.get());
        if (!selection) continue;
        RectT<double> b = selection->LocalBounds();
        // Empty bounds are skipped, since uniting them could stretch the result to a position
        // where nothing is selected.
        if (b.isEmpty()) continue;
        b = b.translated(item->BaseOffset());
        result = any ? (result | b) : b;
        any = true;
    }
    if (!any) return RectT<double>(0, 0, 0, 0);
    const SizeT<int> base = BaseImageSize();
    // Selections may reach past the image, so the union is cut to it; without a base image nothing
    // is left.
    return result & RectT<double>(0, 0, base.width, base.height);
}

// Tests the decorations of the priority list, in its order; those placed among the sources through
// a proxy are not asked. Decorations without a hit are left out of the result.
std::vector<sHitTestResult> FastViewport::HitTest(const PointT<double>& point, int type) const
{
    std::vector<sHitTestResult> hits;
    for (Decoration* decoration : m_decorations) {
        if (!decoration->IsActuallyVisible()) continue;
        std::vector<int> ids = decoration->HitTest(point, type);
        if (!ids.empty()) hits.push_back(sHitTestResult{decoration, std::move(ids)});
    }
    return hits;
}

// --- Sources --------------------------------------------------------------

void FastViewport::FullRepaint()
{
    // The flag is set before scheduling, so the frame that follows finds it whatever the delay.
    m_fullRepaint = true;
    Repaint(1);
}

DrawItemList::ItemPtr FastViewport::MakeItem(const void* object, const PointT<double>& offset,
                                             DataView::DrawEffect effect, float opacity)
{
    // The cast holds only for pointers that started as a DataPyramid. Both callers pass a
    // connected source or one about to be connected.
    auto* pyramid = const_cast<DataPyramid*>(static_cast<const DataPyramid*>(object));
    // A selection is drawn without opacity, so the value is dropped here.
    if (effect == DataView::Effect_Selection)
        return DrawItemList::ItemPtr(new SelectionDI(this, pyramid, offset));
    return DrawItemList::ItemPtr(new VirtualImage(this, pyramid, offset, effect, opacity));
}

bool FastViewport::IsSource(const void* object) const
{
    // Compares addresses without dereferencing, so a decoration pointer may be passed as well, as
    // Disconnect does.
    return std::find(m_sources.begin(), m_sources.end(), object) != m_sources.end();
}

void FastViewport::Connect(DataPyramid* pyramid, const PointT<double>& offset, DataView::DrawEffect effect,
                           float opacity, eInsertMode mode, DataPyramid* reference)
{
    if (!pyramid || IsConnected(pyramid)) return;
    // The list decides the place and hides a second main-plane image. If it refuses the item,
    // nothing has been recorded or connected yet.
    DrawItemWO* item = m_items.Add(MakeItem(pyramid, offset, effect, opacity), mode, reference);
    if (!item) return;
    m_sources.push_back(pyramid);
    connect(pyramid, &DataPyramid::Updated, this, &FastViewport::SourceUpdated);
    connect(pyramid, &DataPyramid::Recreated, this, &FastViewport::SourceRecreated);
    connect(pyramid, &DataPyramid::PaletteChanged, this, &FastViewport::SourceFullRepaint);
    connect(pyramid, &DataPyramid::ProfileChanged, this, &FastViewport::SourceFullRepaint);
    connect(pyramid, &QObject::destroyed, this, &FastViewport::SourceDestroyed);
    // Only an image that became the base is announced; one that Add has hidden leaves the view as
    // it is.
    if (effect == DataView::Effect_MainPlane && item->IsVisible()) EmitBaseImage();
    if (item->IsVisible()) FullRepaint();
}

void FastViewport::ReleaseItem(DrawItemGPU* item)
{
    // Spares a context switch for items that hold no GL resources. Without a valid context that
    // can be made current, CleanupGPU is not called.
    if (!item || !item->IsResourcesGPU()) return;
    if (IsValidGPU() && MakeCurrentGPU()) {
        item->CleanupGPU(this);
        DoneCurrentGPU();
    }
}

void FastViewport::Disconnect(DataPyramid* pyramid)
{
    if (!IsConnected(pyramid)) return;
    disconnect(pyramid, nullptr, this, nullptr);
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), pyramid), m_sources.end());
    // Connect fills m_sources and the item list together and both are emptied together, so a
    // connected source has an item here and the result needs no null check.
    DrawItemList::ItemPtr item = m_items.Remove(pyramid);
    ReleaseItem(item.get());
    if (!item->IsVisible()) return;
    // Read before the item is dropped. Remove promotes no other main-plane image, so when the base
    // goes, EmitBaseImage finds none, empties the geometry and announces that.
    const bool base = item->DrawEffect() == DataView::Effect_MainPlane;
    item.reset();
    if (base) EmitBaseImage();
    FullRepaint();
}

void FastViewport::DisconnectAll()
{
    bool resources = false;
    for (const auto& item : m_items.Items())
        resources |= item->IsResourcesGPU();
    for (Decoration* decoration : m_decorations)
        resources |= decoration->IsResourcesGPU();
    // The context is made current once for all items and decorations, and only if one of them
    // holds resources.
    const bool current = resources && IsValidGPU() && MakeCurrentGPU();
    bool baseGone = false;
    // The list is empty from here on, while the taken items live until the loop ends, which is
    // before the context is given up.
    for (auto& item : m_items.TakeAll()) {
        if (auto* proxy = dynamic_cast<DecorationProxyDI*>(item.get())) {
            disconnect(proxy->GetDecoration(), nullptr, this, nullptr);
            proxy->GetDecoration()->SetConnected(false);
        } else if (const DataPyramid* pyramid = pyramidOf(item.get())) {
            disconnect(pyramid, nullptr, this, nullptr);
        }
        if (current) item->CleanupGPU(this);
        baseGone |= item->DrawEffect() == DataView::Effect_MainPlane && item->IsVisible();
    }
    m_sources.clear();
    bool title = false;
    for (Decoration* decoration : m_decorations) {
        // A visible title belongs to the viewport rather than to a caller, so it is remembered
        // here and connected again below after its resources are released.
        title |= decoration == &m_titleDecoration && m_titleDecoration.IsVisible();
        disconnect(decoration, nullptr, this, nullptr);
        if (current) decoration->CleanupGPU(this);
        decoration->SetConnected(false);
    }
    m_decorations.clear();
    if (current) DoneCurrentGPU();
    if (title) {
        m_decorations.push_back(&m_titleDecoration);
        ConnectDecorationSignals(&m_titleDecoration);
        m_titleDecoration.SetConnected(true);
    }
    FullRepaint();
    // Follows the teardown, so slots of SetBaseImage see a viewport without sources.
    if (baseGone) EmitBaseImage();
}

bool FastViewport::IsConnected(const DataPyramid* pyramid) const
{
    return pyramid && IsSource(pyramid);
}

void FastViewport::SetBaseOffset(DataPyramid* pyramid, const PointT<double>& offset, bool repaint)
{
    DrawItemWO* item = IsConnected(pyramid) ? m_items.Find(pyramid) : nullptr;
    if (!item || item->BaseOffset() == offset) return;
    item->SetBaseOffset(offset);
    if (!item->IsVisible()) return;
    // Set even when repaint is false: a caller can make several changes without painting, and the
    // next frame will still be a full one.
    m_fullRepaint = true;
    if (repaint) Repaint(1);
}

PointT<double> FastViewport::BaseOffset(const DataPyramid* pyramid) const
{
    const DrawItemWO* item = IsConnected(pyramid) ? m_items.Find(pyramid) : nullptr;
    return item ? item->BaseOffset() : PointT<double>();
}

void FastViewport::SetDrawEffect(DataPyramid* pyramid, DataView::DrawEffect effect, bool repaint)
{
    if (!IsConnected(pyramid)) return;
    DrawItemList::sChange change =
        m_items.SetDrawEffect(pyramid, effect,
                              [this](const void* object, const PointT<double>& offset, DataView::DrawEffect e,
                                     float opacity) { return MakeItem(object, offset, e, opacity); });
    if (!change.changed) return;
    // A change to or from the selection effect swaps the item. The old one must give back its GL
    // resources before it is destroyed.
    if (change.replaced) {
        ReleaseItem(change.replaced.get());
        change.replaced.reset();
    }
    // Runs before the visibility test, because a main-plane image that was hidden or moved away
    // also changes the base.
    if (change.baseChanged) EmitBaseImage();
    if (!change.visible) return;
    m_fullRepaint = true;
    if (repaint) Repaint(1);
}

DrawEffect FastViewport::DrawEffect(const DataPyramid* pyramid) const
{
    const DrawItemWO* item = IsConnected(pyramid) ? m_items.Find(pyramid) : nullptr;
    // An unknown source reports the main plane, as 1.0 is reported for its opacity and a zero
    // offset for its position.
    return item ? item->DrawEffect() : DataView::Effect_MainPlane;
}

void FastViewport::SetOpacity(DataPyramid* pyramid, float opacity, bool repaint)
{
    if (!IsConnected(pyramid)) return;
    const DrawItemList::sChange change = m_items.SetOpacity(pyramid, opacity);
    // The list reports no change for effects that ignore opacity, so the call then has no effect
    // at all.
    if (!change.changed || !change.visible) return;
    m_fullRepaint = true;
    if (repaint) Repaint(1);
}

float FastViewport::Opacity(const DataPyramid* pyramid) const
{
    const DrawItemWO* item = IsConnected(pyramid) ? m_items.Find(pyramid) : nullptr;
    return item ? item->Opacity() : 1.0f;
}

void FastViewport::SetVisible(DataPyramid* pyramid, bool visible, bool repaint)
{
    DrawItemList::sChange change;
    if (IsConnected(pyramid)) change = m_items.SetVisible(pyramid, visible);
    // A hidden item adds nothing to the frame: only a full frame erases it.
    if (change.changed) m_fullRepaint = true;
    if (!repaint) return;
    if (change.baseChanged) EmitBaseImage();
    Repaint(1);
}

bool FastViewport::IsVisible(const DataPyramid* pyramid) const
{
    const DrawItemWO* item = IsConnected(pyramid) ? m_items.Find(pyramid) : nullptr;
    return item && item->IsVisible();
}

void FastViewport::SetChannelsFilter(DataPyramid* pyramid, const DataStorage::ChannelSet& channels,
                                     bool repaint)
{
    DrawItemWO* item = IsConnected(pyramid) ? m_items.Find(pyramid) : nullptr;
    if (!item || pyramid->levelCount() == 0 || item->ChannelsFilter() == channels) return;
    item->SetChannelsFilter(channels);
    // Marked even while hidden, so the item does not come back later with pixels of the former
    // channels. Only a visible item needs a repaint.
    item->MarkFullDirty(0);
    if (!item->IsVisible()) return;
    m_fullRepaint = true;
    if (repaint) Repaint(1);
}

DataStorage::ChannelSet FastViewport::ChannelsFilter(const DataPyramid* pyramid) const
{
    const DrawItemWO* item = IsConnected(pyramid) ? m_items.Find(pyramid) : nullptr;
    return item ? item->ChannelsFilter() : DataStorage::ChannelSet();
}

// Valid only inside a slot run by a source's signal, since it relies on sender(). Sources are
// compared as QObject pointers, the type sender() returns; a direct call yields null.
DrawItemWO* FastViewport::SenderItem() const
{
    QObject* source = sender();
    for (const DataPyramid* pyramid : m_sources)
        if (static_cast<const QObject*>(pyramid) == source) return m_items.Find(pyramid);
    return nullptr;
}

void FastViewport::SourceUpdated(int transaction)
{
    DrawItemWO* item = SenderItem();
    if (!item) return;
    item->MarkPartialDirty(transaction);
    // The constructor names the widget FastViewport, so only one that was given the navigator name
    // waits 500 ms; others wait 1 ms.
    if (item->IsVisible()) Repaint(objectName() == QLatin1String("NavigatorViewport") ? 500 : 1);
}

void FastViewport::SourceRecreated(int transaction)
{
    DrawItemWO* item = SenderItem();
    if (!item) return;
    item->MarkFullDirty(transaction);
    if (!item->IsVisible()) return;
    m_fullRepaint = true;
    // A recreated source may have another size, so the base image is announced again to bring the
    // pivot and the listeners up to date.
    if (item->DrawEffect() == DataView::Effect_MainPlane) EmitBaseImage();
    Repaint(1);
}

// Serves palette and profile changes: the pixels must be converted again but the size stays, so no
// base image is announced.
void FastViewport::SourceFullRepaint(int transaction)
{
    DrawItemWO* item = SenderItem();
    if (!item) return;
    item->MarkFullDirty(transaction);
    if (item->IsVisible()) FullRepaint();
}

void FastViewport::SourceDestroyed(QObject* pObject)
{
    // By the time destroyed is emitted the derived part of the object is gone, so addresses are
    // compared and nothing is called on it. Disconnect cuts this signal, so a source disconnected
    // in time never gets here.
    for (const DataPyramid* pyramid : m_sources)
        if (static_cast<const QObject*>(pyramid) == pObject)
            qFatal("Data source destroyed before disconnect from viewport\n");
}

void FastViewport::MonitorProfileChanged(CMM::cProfile::ptr_t rNewProfile, CMM::cProfile::ptr_t rOldProfile)
{
    // The signal concerns any profile. It matters here only if the replaced profile is the very
    // object this viewport uses, and it is ignored if the new one is already in use.
    if (rOldProfile.get() != m_monitor.get() || rNewProfile.get() == m_monitor.get()) return;
    m_monitor = rNewProfile;
    bool visible = false;
    for (const auto& item : m_items.Items())
        if (!item->DirectCopy()) {
            item->MarkFullDirty(0);
            visible |= item->IsVisible();
        }
    for (Decoration* decoration : m_decorations)
        if (decoration->MarkFullDirty()) visible |= decoration->IsActuallyVisible();
    if (visible) FullRepaint();
}

// --- Decorations ----------------------------------------------------------

void FastViewport::ConnectDecorationSignals(Decoration* decoration)
{
    connect(decoration, &QObject::destroyed, this, &FastViewport::DecorationDestroyed);
    connect(decoration, &Decoration::Repaint, this, &FastViewport::DecorationUpdated);
}

void FastViewport::Connect(Decoration* decoration, eInsertMode mode, Decoration* reference)
{
    if (!decoration || IsConnected(decoration)) return;
    // Decorations stay sorted by ascending priority. With priorities 1, 3, 3, 5 a new one of 3
    // goes to index 3 for InsertAfter and to index 1 for InsertBefore.
    const int p = decoration->Priority();
    auto firstAtLeast = [this](int priority) {
        return int(std::find_if(m_decorations.begin(), m_decorations.end(),
                                [priority](const Decoration* d) { return d->Priority() >= priority; }) -
                   m_decorations.begin());
    };
    const auto ref = std::find(m_decorations.begin(), m_decorations.end(), reference);
    int at;
    // A reference of the same priority fixes the exact place; any place next to it keeps the
    // order.
    if (reference && ref != m_decorations.end() && (*ref)->Priority() == p) {
        at = int(ref - m_decorations.begin()) + (mode == InsertAfter ? 1 : 0);
    } else {
        // With a reference of another priority the mode is replaced, so the decoration takes the
        // end of its own group that faces the reference.
        if (reference && ref != m_decorations.end())
            mode = p < (*ref)->Priority() ? InsertAfter : InsertBefore;
        at = firstAtLeast(mode == InsertAfter ? p + 1 : p);
    }
    m_decorations.insert(m_decorations.begin() + at, decoration);
    ConnectDecorationSignals(decoration);
    decoration->SetConnected(true);
    if (decoration->IsActuallyVisible()) FullRepaint();
}

void FastViewport::Connect(Decoration* decoration, DataView::DrawEffect effect, DataPyramid* reference,
                           eInsertMode mode)
{
    if (!decoration || IsConnected(decoration)) return;
    // The proxy makes the decoration an item among the sources, ordered by its effect and placed
    // relative to a source. If the list refuses it, the decoration is left unconnected.
    if (!m_items.Add(DrawItemList::ItemPtr(new DecorationProxyDI(decoration, effect)), mode, reference))
        return;
    ConnectDecorationSignals(decoration);
    decoration->SetConnected(true);
    if (decoration->IsActuallyVisible()) FullRepaint();
}

void FastViewport::Disconnect(Decoration* decoration)
{
    if (!decoration) return;
    // Keeps the proxy alive to the end of the function, after the decoration has released its
    // resources.
    DrawItemList::ItemPtr proxy;
    const auto it = std::find(m_decorations.begin(), m_decorations.end(), decoration);
    if (it != m_decorations.end())
        m_decorations.erase(it);
    else if (m_items.Find(decoration) && !IsSource(decoration))
        proxy = m_items.Remove(decoration);
    else
        return;
    disconnect(decoration, nullptr, this, nullptr);
    // The decoration holds the resources itself, whether it stood in the priority list or behind a
    // proxy.
    ReleaseItem(decoration);
    decoration->SetConnected(false);
    if (decoration->IsActuallyVisible()) FullRepaint();
}

bool FastViewport::IsConnected(const Decoration* decoration) const
{
    // The flag only tells that some viewport has the decoration; the two searches tell whether it
    // is this one.
    if (!decoration || !decoration->IsConnected()) return false;
    return std::find(m_decorations.begin(), m_decorations.end(), decoration) != m_decorations.end() ||
           m_items.Find(decoration) != nullptr;
}

void FastViewport::DecorationDestroyed(QObject* pObject)
{
    // Both places a decoration can stand in are searched, by address only, since the object is
    // already being destroyed.
    for (const Decoration* decoration : m_decorations)
        if (static_cast<const QObject*>(decoration) == pObject)
            qFatal("Decoration destroyed before disconnect from viewport\n");
    for (const auto& item : m_items.Items())
        if (const auto* proxy = dynamic_cast<const DecorationProxyDI*>(item.get()))
            if (static_cast<const QObject*>(proxy->GetDecoration()) == pObject)
                qFatal("Decoration destroyed before disconnect from viewport\n");
}

void FastViewport::DecorationUpdated(bool fullRepaint)
{
    // Without the flag the next frame is limited to the areas the items and decorations report as
    // dirty.
    if (fullRepaint) m_fullRepaint = true;
    Repaint(1);
}

// --- Schemes and title ----------------------------------------------------

void FastViewport::FullRepaintWhenVisible()
{
    // A hidden widget needs no request, because the Show event asks for a full frame itself.
    if (isVisible()) FullRepaint();
}

void FastViewport::SetBgrColor(const QColor& color)
{
    if (color == m_bgrColor) return;
    m_bgrColor = color;
    FullRepaintWhenVisible();
    // The number tells listeners which scheme changed: 0 background, 1 transparency, 2 protection,
    // 3 mask colour, 4 ants.
    emit EffectSchemeChanged(0);
}

void FastViewport::SetSchemeTransparent(const DataView::SpecialScheme& scheme)
{
    if (scheme == m_transparent.scheme) return;
    m_transparent.scheme = scheme;
    // What was prepared from the former scheme no longer counts as ready. The plain colours have
    // no such state and need no reset.
    m_transparent.ready = false;
    FullRepaintWhenVisible();
    emit EffectSchemeChanged(1);
}

void FastViewport::SetSchemeProtect(const DataView::SpecialScheme& scheme)
{
    if (scheme == m_protect.scheme) return;
    m_protect.scheme = scheme;
    m_protect.ready = false;
    FullRepaintWhenVisible();
    emit EffectSchemeChanged(2);
}

void FastViewport::SetSchemeMaskColor(const QColor& color)
{
    if (color == m_maskColor) return;
    m_maskColor = color;
    FullRepaintWhenVisible();
    emit EffectSchemeChanged(3);
}

void FastViewport::SetSchemeAnts(const DataView::SpecialScheme& scheme)
{
    if (scheme == m_ants.scheme) return;
    m_ants.scheme = scheme;
    m_ants.ready = false;
    FullRepaintWhenVisible();
    emit EffectSchemeChanged(4);
}

void FastViewport::SetTitle(const QString& title)
{
    // QString treats a null and an empty string as equal, so nullness is compared apart: a null
    // title makes SetTitleScheme skip its work.
    if (title == m_title && title.isNull() == m_title.isNull()) return;
    m_title = title;
    // The image comes first, because the alignment needs its size and the visibility set with it.
    UpdateTitleDecoration();
    AlignTitleDecoration();
}

void FastViewport::SetTitleScheme(const DataView::TitleScheme& scheme)
{
    const DataView::eTitleChange change = DataView::CompareTitleScheme(m_titleScheme, scheme);
    if (change == DataView::eTitleChange::None) return;
    // Stored even without a title, so a title set later is rendered with this scheme.
    m_titleScheme = scheme;
    if (m_title.isNull()) return;
    // Only a change that affects the rendered text makes a new image; otherwise the existing one
    // is just placed again.
    if (change == DataView::eTitleChange::Render) UpdateTitleDecoration();
    AlignTitleDecoration();
}

// --- Repaint and events ---------------------------------------------------

void FastViewport::Repaint(int deferMS)
{
    m_scheduler.Repaint(deferMS);
}

FastViewportLink* FastViewport::Link()
{
    if (!m_link) m_link = new FastViewportLink(this);
    return m_link;
}

void FastViewport::AdvanceAnimationTicksForTest(int ticks)
{
    m_scheduler.AddTicks(ticks);
}

bool FastViewport::DoTestDrawCaps()
{
    // A record that already has a verdict returns it without a new probe, so viewports sharing a
    // record are judged once.
    return TestDrawCaps(*getGPUCaps(), capsProbe());
}

bool FastViewport::event(QEvent* e)
{
    // On several screens a moved widget may need a full frame. The check precedes the base class
    // handling, so the very paint event being processed already finds the flag.
    if (e->type() == QEvent::Paint && QGuiApplication::screens().size() > 1) {
        const QPoint global = mapToGlobal(QPoint(0, 0));
        if (global != m_lastGlobal) {
            m_lastGlobal = global;
            const QRect rect(global, size());
            int count = 0;
            for (QScreen* screen : QGuiApplication::screens())
                count += screen->geometry().intersects(rect) ? 1 : 0;
            // Moving from one screen across two and back gives counts 1, 2, 1: the full frame is
            // forced at both changes, and at each move in between while two screens are touched.
            if (count > 1 || count != m_screenCount) {
                m_screenCount = count;
                m_fullRepaint = true;
            }
        }
    }
    const bool result = GPUWidget::event(e);
    if (e->type() == QEvent::Show) {
        m_fullRepaint = true;
        // Makes the announcement that EmitBaseImage postponed while hidden. As there, m_shown is
        // raised first so that the pivot call can emit.
        if (m_shown == -1) {
            m_shown = 1;
            SetImagePivot(m_geo.ImagePivot(), true);
            emit SetBaseImage();
        }
        Repaint(1);
    } else if (e->type() == QEvent::Hide) {
        // A hidden widget has nothing to animate.
        StopAnimationTimer();
    }
    return result;
}

void FastViewport::timerEvent(QTimerEvent* e)
{
    // An identifier of 0 stands for no running timer and must not match; timers the scheduler did
    // not start go to the base class.
    if (e->timerId() != 0 && e->timerId() == m_scheduler.TimerId()) {
        m_scheduler.TimerEvent(e->timerId());
        return;
    }
    GPUWidget::timerEvent(e);
}

} // namespace GPU
} // namespace Qorva

namespace Qorva {
namespace GPU {

void FastViewport::UpdateTitleDecoration()
{
    m_titleImage = DataView::RenderTitleImage(m_title, m_titleScheme);
    // A title that renders to nothing hides the decoration but leaves it connected, ready for the
    // next text.
    if (m_titleImage.isNull()) {
        m_titleDecoration.SetVisible(false);
        return;
    }
    DataStorage::PixelPlane plane;
    QImage2DataStorage(plane, m_titleImage, false, false);
    m_titleDecoration.BeginUpdate();
    // The colour's alpha becomes the opacity of the whole image, so an alpha of 128 gives about
    // 0.5.
    m_titleDecoration.UpdateOpacity(kTitleShape, float(m_titleScheme.color.alpha()) / 255.0f);
    m_titleDecoration.UpdateImage(kTitleShape, plane,
                                  RectT<int>(0, 0, m_titleImage.width(), m_titleImage.height()),
                                  PointT<double>(0, 0));
    m_titleDecoration.EndUpdate();
    // The decoration is connected at the first title that shows, and again if DisconnectAll
    // dropped it while it was hidden.
    if (!IsConnected(&m_titleDecoration)) Connect(&m_titleDecoration, InsertAfter, nullptr);
    m_titleDecoration.SetVisible(true);
}

void FastViewport::AlignTitleDecoration()
{
    // Without a shown image there is no size to align; a later title brings its own alignment.
    if (!m_titleDecoration.IsVisible() || m_titleImage.isNull()) return;
    m_titlePos = DataView::TitlePosition(m_titleScheme, SizeT<int>(width(), height()),
                                         SizeT<int>(m_titleImage.width(), m_titleImage.height()));
    tAffineTransform<double> t;
    // Elements 6 and 7 hold the translation, so a position of 12, 8 moves the image there without
    // scaling it.
    t.m[6] = m_titlePos.x, t.m[7] = m_titlePos.y;
    m_titleDecoration.SetTransform(t);
}

} // namespace GPU
} // namespace Qorva
