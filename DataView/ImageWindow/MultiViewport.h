// The one or two GL viewports of an image window presented as one virtual
// viewport: the master always exists, the slave comes with the first split
// mode that needs it. Zoom and pivot are kept in step between the two.
#pragma once

#include "DataView/GPU/Viewport/FastViewport.h"
#include "document/viewapi/ViewTypes.h"

#include <QObject>
#include <QTimer>

namespace Qorva {
namespace DataView {

using GPU::DPoint;
using GPU::FastViewport;
using GPU::ISize;

enum eSplitDirection
{
    SplitSideBySide = 0,
    SplitStacked = 1
};

enum eSyncVpSignal
{
    SyncMoved = 0x1,
    SyncSized = 0x2
};
using eSyncVpSignals = QFlags<eSyncVpSignal>;

// GUI thread only. Owns its viewports (deleted later, as widgets).
class MultiViewport : public QObject
{
    Q_OBJECT

public:
    MultiViewport();
    ~MultiViewport() override;

    eSplitMode SplitMode() const { return m_splitMode; }
    void SetSplitMode(eSplitMode mode) { m_splitMode = mode; }
    eSplitDirection SplitDirection() const { return m_direction; }
    void SetSplitDirection(eSplitDirection direction) { m_direction = direction; }
    bool SplitSwapped() const { return m_swapped; }
    void SetSplitSwapped(bool swapped) { m_swapped = swapped; }
    bool SplitTabsSwapped() const { return m_tabsSwapped; }
    void SetSplitTabsSwapped(bool swapped) { m_tabsSwapped = swapped; }
    eSplitIndex ActiveIndex() const { return m_activeIndex; }
    void SetActiveIndex(eSplitIndex index) { m_activeIndex = index; }

    // Installs a viewport at index 0 or 1; the previous one is deleted later.
    void SetViewport(eSplitIndex index, FastViewport* viewport);
    FastViewport* Viewport(eSplitIndex index) const;
    FastViewport* ActiveViewport() const { return Viewport(m_activeIndex); }
    eSplitIndex FindIndexByObject(const QObject* object) const;
    // The viewport whose size, zoom and geometry the virtual viewport has.
    eSplitIndex VisibleMasterIndex() const;
    eSplitIndex ActiveNotEmptyIndex() const;
    bool BaseImageExist() const { return ActiveNotEmptyIndex() != SplitIndexNone; }

    SizeT<int> BaseImageSize() const;
    RectT<int> BaseImageRect() const;
    SizeT<double> VirtImageSize() const;
    PointT<double> ImageScale() const;
    double ImageZoom() const { return ImageScale().x; }

    // The virtual viewport: in the unit split both panes form one area.
    SizeT<int> size_V() const;
    PointT<double> Image2Viewport_V(const PointT<double>& p) const;
    RectT<double> ImageViewRect_V(bool clip) const;

    PointT<double> CalcSplitShift(eSplitIndex index) const;
    // Copies the source viewport's view to the other one.
    void SyncViewports(eSplitIndex source, const PointT<double>& scale, const PointT<double>& pivot);
    void SetupUnitPivot(bool reset, eSplitIndex index);
    // Whether a viewport signal is relayed at once; moves and resizes in the
    // split modes are coalesced by a 10 ms timer instead.
    bool SyncViewportsOnSignals(eSyncVpSignals flags);

    // Every reconfiguration of the layout runs between these two.
    void LockSignalPropagation() { ++m_lock; }
    void UnlockSignalPropagation() { --m_lock; }
    int LockCount() const { return m_lock; }

    void emitSetBaseImage();
    void RefreshContextCliping(bool pending);
    void setMouseTracking(bool enable);
    bool hasMouseTracking() const;

    eSplitIndex SyncSource() const { return m_syncSource; }
    bool SyncTimerActive() const { return m_syncTimer.isActive(); }

signals:
    void SetBaseImage();
    void ImageZoomed(double imageZoom);
    void ViewportMoved(const Qorva::GPU::DPoint& imagePivot);
    void ViewportSized(const Qorva::GPU::ISize& viewportSize);
    void EffectSchemeChanged(int effect);

public slots:
    void Repaint(int deferMS);
    void Repaint() { Repaint(0); }
    void Reset();
    void Fit2Viewport();
    void SetImageZoom(double imageZoom, bool testZoomRange);
    void SetImageZoom(double imageZoom) { SetImageZoom(imageZoom, true); }
    void SetImagePivot(const Qorva::GPU::DPoint& imagePivot);
    // Asks the window that holds the master viewport for a deferred update.
    void EmitDefferedUpdate(bool clickOperation);

    void OnSetBaseImage();
    void OnImageZoomed(double imageZoom);
    void OnViewportMoved(const Qorva::GPU::DPoint& imagePivot);
    void OnViewportSized(const Qorva::GPU::ISize& viewportSize);
    void OnEffectSchemeChanged(int effect);
    void OnSyncSyncViewportsTimer();

private:
    static bool hasImage(const FastViewport* v);
    // Runs op on the visible master with the sync source set to its index.
    template <class Op> void onVisibleMaster(Op op);

    eSplitMode m_splitMode = SplitSingle;
    eSplitDirection m_direction = SplitSideBySide;
    bool m_swapped = false;
    bool m_tabsSwapped = false;
    eSplitIndex m_activeIndex = SplitIndexFirst;
    eSplitIndex m_syncSource = SplitIndexNone;
    int m_lock = 0;
    QTimer m_syncTimer;
    eSyncVpSignals m_pendingSignals;
    eSplitIndex m_pendingSource = SplitIndexNone;
    FastViewport* m_viewports[2] = {nullptr, nullptr};
};

} // namespace DataView
} // namespace Qorva
