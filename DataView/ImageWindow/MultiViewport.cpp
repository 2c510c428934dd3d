// Keeping the master and slave viewports in step.
#include "DataView/ImageWindow/MultiViewport.h"

#include <QMetaObject>

#include <algorithm>

namespace Qorva {
namespace DataView {

// Presents two viewports as one view and keeps their pivot and zoom matched. Signals of either
// viewport come in through the On... slots, pass SyncViewportsOnSignals, and go out again as this
// object's own signals. Base image and zoom changes are copied to the other viewport at once,
// while moves and resizes are gathered by a 10 ms timer. m_syncSource names the viewport that
// leads a running change, and signals from the other one are dropped meanwhile, which stops the
// two from driving each other in a loop. With tabs or a single view nothing is copied on signals.
MultiViewport::MultiViewport()
{
    m_syncTimer.setSingleShot(true);
    connect(&m_syncTimer, &QTimer::timeout, this, &MultiViewport::OnSyncSyncViewportsTimer);
}

MultiViewport::~MultiViewport()
{
    if (m_syncTimer.isActive()) m_syncTimer.stop();
    for (FastViewport*& v : m_viewports) {
        if (!v) continue;
        // deleteLater leaves the viewport alive until the event loop runs, so it is cut off first
        // and cannot signal a dying object.
        disconnect(v, nullptr, this, nullptr);
        v->deleteLater();
        v = nullptr;
    }
}

bool MultiViewport::hasImage(const FastViewport* v)
{
    if (!v) return false;
    const SizeT<int> s = v->BaseImageSize();
    return s.width > 0 && s.height > 0;
}

// Takes ownership: a replaced viewport is deleted later. Setting the same pointer again changes
// nothing, so a viewport in use is not deleted, and null just empties the slot.
void MultiViewport::SetViewport(eSplitIndex index, FastViewport* viewport)
{
    if (index != SplitIndexFirst && index != SplitIndexSecond) return;
    FastViewport*& slot = m_viewports[index];
    if (slot == viewport) return;
    if (slot) {
        disconnect(slot, nullptr, this, nullptr);
        slot->deleteLater();
    }
    slot = viewport;
    if (!viewport) return;
    connect(viewport, &FastViewport::SetBaseImage, this, &MultiViewport::OnSetBaseImage);
    connect(viewport, &FastViewport::ImageZoomed, this, &MultiViewport::OnImageZoomed);
    connect(viewport, &FastViewport::ViewportSized, this, &MultiViewport::OnViewportSized);
    connect(viewport, &FastViewport::ViewportMoved, this, &MultiViewport::OnViewportMoved);
    // Scheme changes are heard from the first viewport only; OnEffectSchemeChanged carries the
    // background over to the second.
    if (index == SplitIndexFirst)
        connect(viewport, &FastViewport::EffectSchemeChanged, this, &MultiViewport::OnEffectSchemeChanged);
}

FastViewport* MultiViewport::Viewport(eSplitIndex index) const
{
    return index == SplitIndexFirst || index == SplitIndexSecond ? m_viewports[index] : nullptr;
}

eSplitIndex MultiViewport::FindIndexByObject(const QObject* object) const
{
    if (!object) return SplitIndexNone;
    if (object == m_viewports[0]) return SplitIndexFirst;
    if (object == m_viewports[1]) return SplitIndexSecond;
    return SplitIndexNone;
}

// The viewport whose coordinates stand for the whole view. With tabs the result can be
// SplitIndexNone, for which Viewport gives null, so callers must check.
eSplitIndex MultiViewport::VisibleMasterIndex() const
{
    return m_splitMode == SplitTabbed ? m_activeIndex : SplitIndexFirst;
}

eSplitIndex MultiViewport::ActiveNotEmptyIndex() const
{
    if (hasImage(Viewport(m_activeIndex))) return m_activeIndex;
    // With tabs an empty active viewport yields none, not the viewport of the other tab.
    if (m_splitMode != SplitTabbed && m_activeIndex != SplitIndexNone) {
        const eSplitIndex other = m_activeIndex == SplitIndexFirst ? SplitIndexSecond : SplitIndexFirst;
        if (hasImage(Viewport(other))) return other;
    }
    return SplitIndexNone;
}

SizeT<int> MultiViewport::BaseImageSize() const
{
    const FastViewport* v = Viewport(VisibleMasterIndex());
    return v ? v->BaseImageSize() : SizeT<int>(0, 0);
}

RectT<int> MultiViewport::BaseImageRect() const
{
    const SizeT<int> s = BaseImageSize();
    return RectT<int>(0, 0, s.width, s.height);
}

SizeT<double> MultiViewport::VirtImageSize() const
{
    const FastViewport* v = Viewport(VisibleMasterIndex());
    return v ? v->VirtImageSize() : SizeT<double>(0.0, 0.0);
}

PointT<double> MultiViewport::ImageScale() const
{
    const FastViewport* v = Viewport(VisibleMasterIndex());
    return v ? v->ImageScale() : PointT<double>(1.0, 1.0);
}

SizeT<int> MultiViewport::size_V() const
{
    if (m_splitMode != SplitUnit) {
        const FastViewport* v = Viewport(VisibleMasterIndex());
        return v ? SizeT<int>(v->width(), v->height()) : SizeT<int>(0, 0);
    }
    SizeT<int> size(0, 0);
    for (const FastViewport* v : m_viewports) {
        if (!v) continue;
        const PointT<double> shift = v->SplitShift();
        // A non-zero shift on an axis means the viewports lie next to each other there, so their
        // sizes add up; on the other axis the larger counts. Two 400x300 viewports shifted in x
        // give 800x300.
        size.width = shift.x != 0.0 ? size.width + v->width() : std::max(size.width, v->width());
        size.height = shift.y != 0.0 ? size.height + v->height() : std::max(size.height, v->height());
    }
    return size;
}

PointT<double> MultiViewport::Image2Viewport_V(const PointT<double>& p) const
{
    const FastViewport* v = Viewport(VisibleMasterIndex());
    if (!v) return p;
    PointT<double> q = v->Image2Viewport(p);
    if (m_splitMode == SplitUnit) {
        const SizeT<int> all = size_V();
        const PointT<double> shift = v->SplitShift();
        // A negative shift marks the right or lower part, whose own origin lies inside the pair.
        // For a 400 wide viewport in an 800 wide pair, x = 10 becomes 410.
        if (shift.x < 1.0) q.x += all.width - v->width();
        if (shift.y < 1.0) q.y += all.height - v->height();
    }
    return q;
}

RectT<double> MultiViewport::ImageViewRect_V(bool clip) const
{
    const FastViewport* v = Viewport(VisibleMasterIndex());
    if (!v) return RectT<double>(0.0, 0.0, 0.0, 0.0);
    if (m_splitMode != SplitUnit) return v->ImageViewRect(nullptr, clip);
    const SizeT<int> all = size_V();
    const PointT<double> shift = v->SplitShift();
    // The inverse offset of Image2Viewport_V: the pair's origin seen from this viewport. With
    // widths 400 and 800 and a negative shift, dx is -400 and the rectangle runs from -400 to 400.
    const double dx = shift.x < 1.0 ? double(v->width() - all.width) : 0.0;
    const double dy = shift.y < 1.0 ? double(v->height() - all.height) : 0.0;
    RectT<double> r = v->Viewport2Image(RectT<double>(dx, dy, all.width + dx, all.height + dy));
    if (clip) {
        const SizeT<int> base = v->BaseImageSize();
        r.left = std::max(r.left, 0.0);
        r.top = std::max(r.top, 0.0);
        r.right = std::min(r.right, double(base.width));
        r.bottom = std::min(r.bottom, double(base.height));
    }
    return r;
}

// Half the image size along the split axis, with opposite signs for the two viewports. A 1000x600
// image side by side, not swapped, gives -500 in x for the first and 500 for the second. A missing
// viewport counts as size 0.
PointT<double> MultiViewport::CalcSplitShift(eSplitIndex index) const
{
    const FastViewport* v = Viewport(index);
    const SizeT<int> s = v ? v->BaseImageSize() : SizeT<int>(0, 0);
    double sign = index == SplitIndexFirst ? -1.0 : 1.0;
    if (m_swapped) sign = -sign;
    if (m_direction == SplitSideBySide) return PointT<double>(s.width * 0.5 * sign, 0.0);
    return PointT<double>(0.0, s.height * 0.5 * sign);
}

void MultiViewport::SyncViewports(eSplitIndex source, const PointT<double>& scale,
                                  const PointT<double>& pivot)
{
    // Cleared even if the source turns out to be empty, so a timer shot still due finds nothing to
    // do.
    m_pendingSource = SplitIndexNone;
    m_pendingSignals = eSyncVpSignals();
    const FastViewport* from = Viewport(source);
    if (!hasImage(from)) return;
    // Saved and restored, not reset, because this also runs inside onVisibleMaster, whose mark
    // must outlast the call.
    const eSplitIndex saved = m_syncSource;
    m_syncSource = source;
    const eSplitIndex otherIndex = source == SplitIndexFirst ? SplitIndexSecond : SplitIndexFirst;
    FastViewport* other = Viewport(otherIndex);
    if (hasImage(other)) {
        const SizeT<int> fs = from->BaseImageSize();
        const SizeT<int> os = other->BaseImageSize();
        // The images may differ in size, so pivot and zoom are converted to show the same area
        // equally large. From 2000x1000 at scale 0.5 to 1000x500, both ratios are 2: pivot (800,
        // 400) becomes (400, 200) and the zoom becomes 1.
        const double rw = double(fs.width) / os.width;
        const double rh = double(fs.height) / os.height;
        const PointT<double> otherPivot(pivot.x / rw, pivot.y / rh);
        const double zoom =
            m_splitMode >= SplitUnit && m_direction == SplitSideBySide ? rh * scale.y : rw * scale.x;
        if (m_splitMode == SplitUnit) other->SetSplitShift(CalcSplitShift(otherIndex));
        other->SetImagePivotZoom(otherPivot, zoom, false);
    }
    m_syncSource = saved;
}

// Without reset, gives the first viewport its half-image shift, taking pivot and zoom from the
// indexed viewport. With reset, removes the shifts of both and keeps the point where the halves
// met as the new pivot.
void MultiViewport::SetupUnitPivot(bool reset, eSplitIndex index)
{
    FastViewport* master = m_viewports[0];
    if (!reset) {
        if (!master) return;
        FastViewport* indexed = Viewport(index);
        PointT<double> pivot = master->ImagePivot();
        if (index != SplitIndexFirst && hasImage(indexed) && hasImage(master)) {
            const SizeT<int> is = indexed->BaseImageSize();
            const SizeT<int> ms = master->BaseImageSize();
            const PointT<double> p = indexed->ImagePivot();
            // Converted to the master's pixels: x = 100 in a 500 wide image is 200 in a 1000 wide
            // one.
            pivot =
                PointT<double>(p.x / (double(is.width) / ms.width), p.y / (double(is.height) / ms.height));
        }
        const PointT<double> shift = CalcSplitShift(SplitIndexFirst);
        const double zoom = indexed ? indexed->ImageZoom() : master->ImageZoom();
        // With shift and zoom already in place the pivot is left alone too.
        if (master->SplitShift() == shift && master->ImageZoom() == zoom) return;
        master->SetSplitShift(shift);
        if (index != SplitIndexFirst && indexed)
            master->SetImagePivotZoom(pivot, zoom, false);
        else
            master->SetImagePivot(pivot, true);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        FastViewport* v = m_viewports[i];
        if (!v) continue;
        const PointT<double> shift = v->SplitShift();
        if (shift.x == 0.0 && shift.y == 0.0) continue;
        const RectT<double> r = v->ImageViewRect(nullptr, true);
        // The edge facing the other half becomes the pivot; an unshifted axis takes the middle. A
        // negative x shift with 500 to 900 visible gives 500. The rectangle must be read before
        // the shift is cleared.
        const PointT<double> pivot(shift.x < 0   ? r.left
                                   : shift.x > 0 ? r.right
                                                 : (r.left + r.right) * 0.5,
                                   shift.y < 0   ? r.top
                                   : shift.y > 0 ? r.bottom
                                                 : (r.top + r.bottom) * 0.5);
        v->SetSplitShift(PointT<double>(0.0, 0.0));
        // Only the viewport that stands for the view is moved; the other just loses its shift.
        const int target = m_splitMode == SplitTabbed ? int(m_activeIndex) : 0;
        if (i == target) v->SetImagePivot(pivot, true);
    }
}

// Tells the calling slot whether to pass its signal on now. False means it was dropped as an echo
// or will be emitted by the timer. Call it only from a slot run by a viewport's signal, because it
// relies on sender().
bool MultiViewport::SyncViewportsOnSignals(eSyncVpSignals flags)
{
    if (m_splitMode == SplitSingle) return true;
    const eSplitIndex index = FindIndexByObject(sender());
    if (m_syncSource != SplitIndexNone && m_syncSource != index) return false;
    if (m_splitMode == SplitTabbed) return true;
    if (!flags) {
        if (const FastViewport* v = Viewport(index)) SyncViewports(index, v->ImageScale(), v->ImagePivot());
        return true;
    }
    // Once the first viewport is pending it stays the source, even if the second signals within
    // the same wait.
    if (m_pendingSource != SplitIndexFirst) m_pendingSource = index;
    // A new kind of signal restarts the wait, a repeated kind does not, so steady panning still
    // syncs. Moves at 0 and 4 ms fire at 10 ms; a resize at 6 ms puts that off to 16 ms.
    if (!(m_pendingSignals & flags)) m_syncTimer.stop();
    m_pendingSignals |= flags;
    if (!m_syncTimer.isActive()) m_syncTimer.start(10);
    return false;
}

void MultiViewport::OnSyncSyncViewportsTimer()
{
    if (m_pendingSource == SplitIndexNone) return;
    // Copied first, because SyncViewports clears both members.
    const eSyncVpSignals pending = m_pendingSignals;
    const eSplitIndex source = m_pendingSource;
    FastViewport* v = Viewport(source);
    if (!v) {
        m_pendingSource = SplitIndexNone;
        m_pendingSignals = eSyncVpSignals();
        return;
    }
    SyncViewports(source, v->ImageScale(), v->ImagePivot());
    // Many gathered signals leave as one of each kind, with the values the source has now.
    if (pending & SyncMoved) emit ViewportMoved(v->ImagePivot());
    if (pending & SyncSized) emit ViewportSized(ISize(v->width(), v->height()));
}

void MultiViewport::OnSetBaseImage()
{
    if (m_lock > 0) return;
    if (m_splitMode == SplitUnit) {
        // The shift depends on the image size, so a new first image needs a new one. A new second
        // image first takes over the master's position, since the sync below runs from the sender
        // and would otherwise move the master to the second's old place.
        if (sender() == m_viewports[0])
            SetupUnitPivot(false, SplitIndexFirst);
        else if (FastViewport* master = m_viewports[0])
            SyncViewports(SplitIndexFirst, master->ImageScale(), master->ImagePivot());
    }
    if (SyncViewportsOnSignals(eSyncVpSignals())) emit SetBaseImage();
}

void MultiViewport::OnImageZoomed(double imageZoom)
{
    if (m_lock > 0) return;
    if (SyncViewportsOnSignals(eSyncVpSignals())) emit ImageZoomed(imageZoom);
}

void MultiViewport::OnViewportMoved(const DPoint& imagePivot)
{
    if (m_lock > 0) return;
    if (SyncViewportsOnSignals(SyncMoved)) emit ViewportMoved(imagePivot);
}

void MultiViewport::OnViewportSized(const ISize& viewportSize)
{
    if (m_lock > 0) return;
    if (SyncViewportsOnSignals(SyncSized)) emit ViewportSized(viewportSize);
}

void MultiViewport::OnEffectSchemeChanged(int effect)
{
    // Copied before the signal goes out, so listeners find both backgrounds equal.
    if (effect == 0 && m_viewports[1] && m_viewports[0])
        m_viewports[1]->SetBgrColor(m_viewports[0]->BgrColor());
    emit EffectSchemeChanged(effect);
}

void MultiViewport::Repaint(int deferMS)
{
    for (FastViewport* v : m_viewports)
        if (v) v->Repaint(deferMS);
}

// Runs a change on the visible master as the sync source, so its signals pass and the other
// viewport's echoes are dropped. A call made while a sync is running is ignored, which is why the
// mark can simply go back to none afterwards.
template <class Op> void MultiViewport::onVisibleMaster(Op op)
{
    const eSplitIndex index = VisibleMasterIndex();
    FastViewport* v = Viewport(index);
    if (!v || m_syncSource != SplitIndexNone) return;
    m_syncSource = index;
    op(v);
    m_syncSource = SplitIndexNone;
}

void MultiViewport::Reset()
{
    onVisibleMaster([](FastViewport* v) { v->Reset(); });
}

void MultiViewport::Fit2Viewport()
{
    onVisibleMaster([this](FastViewport* v) { v->FitRect2Viewport(BaseImageRect(), true); });
}

void MultiViewport::SetImageZoom(double imageZoom, bool testZoomRange)
{
    onVisibleMaster([&](FastViewport* v) { v->SetImageZoom(imageZoom, testZoomRange); });
}

void MultiViewport::SetImagePivot(const DPoint& imagePivot)
{
    onVisibleMaster([&](FastViewport* v) { v->SetImagePivot(imagePivot, true); });
}

void MultiViewport::EmitDefferedUpdate(bool clickOperation)
{
    FastViewport* master = m_viewports[0];
    QObject* window = master ? master->parent() : nullptr;
    // The slot is found by name at run time, so renaming it in the window would silently end these
    // updates. A parent without the slot is skipped.
    if (!window || window->metaObject()->indexOfMethod("EmitDefferedUpdate(bool)") < 0) return;
    QMetaObject::invokeMethod(window, "EmitDefferedUpdate", Qt::DirectConnection,
                              Q_ARG(bool, clickOperation));
}

// Tells listeners to read image and zoom again though no viewport changed; m_lock and the sync
// checks do not hold it back.
void MultiViewport::emitSetBaseImage()
{
    emit SetBaseImage();
    emit ImageZoomed(ImageZoom());
}

void MultiViewport::RefreshContextCliping(bool pending)
{
    for (FastViewport* v : m_viewports)
        if (v) v->RefreshContextCliping(pending);
}

void MultiViewport::setMouseTracking(bool enable)
{
    for (FastViewport* v : m_viewports)
        if (v) v->setMouseTracking(enable);
}

bool MultiViewport::hasMouseTracking() const
{
    // The first viewport answers for both, as setMouseTracking gives them the same value.
    return m_viewports[0] && m_viewports[0]->hasMouseTracking();
}

} // namespace DataView
} // namespace Qorva
