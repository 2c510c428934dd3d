// The document view of the main window: a frame around one or two GL
// viewports with tab buttons, scroll bars, rulers, grid and guides, and a
// link to the navigator. It hosts one tool, one filter and a temporary tool
// (its own hand while the space bar is held, or the guide and origin tools
// while a drag out of the rulers lasts), filters the application's events to
// route every input of its viewports to them, and coalesces view changes
// into one deferred update.
#pragma once

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/MoveTool.h"
#include "DataView/ImageWindow/MultiViewport.h"
#include "DataView/ImageWindow/PenData.h"
#include "document/viewapi/ImageWindow.h"

#include <QFrame>
#include <QPointer>

#include <memory>

class QButtonGroup;
class QHBoxLayout;
class QScrollBar;

namespace Qorva {
namespace DataView {

class ImageWindowLayout;
class NavigatorWidget;
class WindowAssistant;

// Where a platform would have to force the cursor of a viewport to be drawn again.
void ForceRepaintCursor(QWidget* viewport);

// GUI thread only. Owns the multi viewport (and through it the viewports),
// the layout, the assistant and the embedded hand tool; the tool, the filter
// and the navigator are not owned, and the workspace detaches the tool and
// the filter before the window goes.
class ImageWindowWidget : public QFrame, public ImageWindow
{
    Q_OBJECT

public:
    explicit ImageWindowWidget(QWidget* parent = nullptr);
    ~ImageWindowWidget() override;

    // The interface the workspace and hosted tools see.
    ViewportLink* MasterViewport() const override;
    ViewportLink* ActiveViewport() const override;
    bool IsToolCursorVisible(const AbstractTool* tool) const override;
    const Assistant* GetAssistant() const override;
    Assistant* GetAssistantRW() override;
    void SetProgressWidget(QWidget* widget, int delayMs) override;
    void SetTool(AbstractTool* tool) override;
    void SetNavigator(Navigator* navigator) override;
    void SetGuideTool(AbstractTool* tool) override;

    // The navigator while it is shown, else null.
    NavigatorWidget* ShownNavigator() const;
    // 1 starts the hand as the temporary tool; 0 ends the temporary tool and
    // forgets the modifier and button bookkeeping; -1 ends it and reconciles
    // what changed meanwhile.
    void SetLocalTool(int mode);
    // The active temporary tool, else null.
    AbstractTool* TemporaryTool() const { return m_localActive ? m_localTool : nullptr; }
    MoveTool& HandTool() { return m_hand; }
    // Whether the (temporary) tool or the filter takes input of the active viewport.
    bool IsCompativeActiveForTool() const;
    bool IsCompativeActiveForFilter() const;
    // Two counters (the second for temporary tools); the tool's cursor shows
    // while both are above 0.
    void SetToolCursorVisible(bool visible, bool second);

    GPU::FastViewport* MasterFastViewport() const;
    GPU::FastViewport* SlaveFastViewport() const;
    GPU::FastViewport* ActiveFastViewport() const;
    GPU::FastViewport* VisibleMasterViewport() const;
    eSplitIndex ActiveViewportIndex() const;
    MultiViewport* GetMultiViewport() const { return m_multi; }
    ImageWindowLayout* WindowLayout() const { return m_layout; }
    WindowAssistant* GetWindowAssistant() const { return m_assistant; }
    // The pointer's global position in the active viewport (the window without one).
    PointT<int> CurrentMousePosition() const;
    bool ImageLargerViewport() const;
    // The arrow, Page, Home and End keys (Shift with Page: sideways) move the
    // active viewport over an image larger than it; false, changing nothing,
    // for other keys or an image that fits.
    bool PanByKey(int key, Qt::KeyboardModifiers modifiers);
    QHBoxLayout* InfoBarLayout() const;
    QScrollBar* HorizontalScrollBar() const;
    QScrollBar* VerticalScrollBar() const;

    eSplitMode SplitMode() const;
    eSplitDirection SplitDirection() const;
    bool SplitSwapped() const;
    bool SplitTabsSwapped() const;
    eSplitIndex SplitTabbedIndex() const;
    void SetSplitMode(eSplitMode mode, eSplitDirection direction);
    void SetSplitDirection(eSplitDirection direction);
    void SetSplitSwapped(bool swapped);
    void SetSplitTabsSwapped(bool swapped);
    void SetSplitTabbedIndex(eSplitIndex index, bool emitSignal);
    void SetSplitTitles(eSplitIndex index, const QString& title);
    bool IsMouseAutoSwitchTabs() const { return m_autoSwitchTabs; }
    void SetMouseAutoSwitchTabs(bool on) { m_autoSwitchTabs = on; }

    QWidget* ProgressWidget() const;
    QWidget* AddonWidget() const;
    void SetAddonWidget(QWidget* widget);

    // Applied to every viewport that exists; the getters read the master.
    void SetSchemeMaskColor(const QColor& color);
    void SetBgrColor(const QColor& color);
    void SetSchemeTransparent(const SpecialScheme& scheme);
    void SetSchemeProtect(const SpecialScheme& scheme);
    void SetSchemeAnts(const SpecialScheme& scheme);
    void GetSchemeTransparent(SpecialScheme& scheme) const;
    void GetSchemeProtect(SpecialScheme& scheme) const;
    void GetSchemeAnts(SpecialScheme& scheme) const;
    // The master's colours (the window keeps no copy); invalid without it.
    QColor SchemeMaskColor() const;
    QColor BgrColor() const;

    bool IgnoreKeyEvents() const { return m_ignoreKeys; }
    void SetIgnoreKeyEvents(bool ignore) { m_ignoreKeys = ignore; }

    // The pen data of recent tablet events (for tests).
    const PenData& Pen() const { return m_pen; }

    // A deferred timer runs and the active view differs from the last update.
    bool HasDefferedUpdate() const;

public slots:
    void Retranslate();
    void UpdateViewport();
    void UpdateScrolls();
    void BeginDragScrolls();
    void EndDragScrolls();
    void NavigatorDestoryed(QObject* object);
    void ShowProgressWidget();
    void onTabClicked(int index, bool emitSignal);
    void onTabClicked(int index) { onTabClicked(index, true); }
    void ImageZoomed(double imageZoom);
    void ViewportMoved(const Qorva::GPU::DPoint& imagePivot);
    void ViewportSized(const Qorva::GPU::ISize& viewportSize);
    void NavigatorSized(const Qorva::GPU::ISize& viewportSize);
    // Panning and zooming end in one update 30 ms (100 ms after a click)
    // after the last change; a resize burst in one every 500 ms.
    void EmitDefferedUpdate(bool clickOperation);

signals:
    void DefferedUpdate();
    void SplitModeChanged(int mode);
    void SplitTabbedIndexChanged(int tabIndex);

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    bool eventFilter(QObject* object, QEvent* e) override;

private:
    // The routing of the application's events (ImageWindowRouting.cpp).
    bool progressRules(QEvent* e);
    void navigatorRules(QEvent* e);
    void paletteRule();
    bool popupRules(QObject* object, QEvent* e);
    bool viewportRules(QObject* object, QEvent* e, eSplitIndex index);
    bool onEnter(QObject* object, eSplitIndex index);
    bool onLeave();
    bool onMousePress(QObject* object, QMouseEvent* e, eSplitIndex index, unsigned long time);
    bool onMouseDblClick(QMouseEvent* e, unsigned long time);
    bool onMouseRelease(QMouseEvent* e, unsigned long time);
    bool onMouseMove(QMouseEvent* e, unsigned long time);
    bool onWheel(QWheelEvent* e, unsigned long time);
    bool onKeyPress(QKeyEvent* e, unsigned long time);
    bool onKeyRelease(QKeyEvent* e, unsigned long time);
    void onTablet(QTabletEvent* e, unsigned long time);
    void switchTabByMouse(unsigned long time);
    Qt::MouseButtons adjusted(Qt::MouseButtons buttons) const;
    Qt::KeyboardModifiers adjusted(Qt::KeyboardModifiers modifiers) const;
    // The temporary tool when active, else the tool.
    AbstractTool* inputTool() const;

    void connectNavigatorToHosted(Navigator* navigator);
    void disconnectNavigatorFromHosted();
    template <class Notify> void notifyView(Notify notify);

    MultiViewport* m_multi = nullptr;
    ImageWindowLayout* m_layout = nullptr;
    NavigatorWidget* m_navigatorWidget = nullptr;
    int m_popupCount = 0;
    bool m_pointerUnderPopup = false;
    bool m_cursorRefreshPending = false;
    QWidget* m_entered = nullptr;
    int m_cursorA = 1;
    int m_cursorB = 1;
    bool m_localActive = false;
    AbstractTool* m_localTool = nullptr;
    MoveTool m_hand;
    WindowAssistant* m_assistant = nullptr;
    Qt::KeyboardModifiers m_heldModifiers;
    Qt::KeyboardModifiers m_suppressedModifiers;
    Qt::MouseButtons m_heldButtons;
    Qt::MouseButtons m_suppressedButtons;
    PointT<int> m_lastPointer{0, 0};
    int m_enterBalance = 0;
    PenData m_pen;
    int m_deferredTimer = 0;
    int m_deferredKind = 0;
    bool m_draggingScrolls = false;
    PointT<double> m_lastDeferredScale{0, 0};
    RectT<double> m_lastDeferredRect{0, 0, 0, 0};
    GPU::FastViewport* m_lastDeferredViewport = nullptr;
    bool m_ignoreKeys = false;
    bool m_autoSwitchTabs = false;
    int m_tabSwitchState = 0;
    unsigned long m_tabSwitchTime = 0;
    // Touchpad wheel deltas collected toward one zoom notch.
    int m_wheelZoomAccum = 0;
    QButtonGroup* m_tabs = nullptr;
    // The progress widget pending its delayed show; a removed one is not shown.
    QPointer<QWidget> m_pendingProgress;
};

} // namespace DataView
} // namespace Qorva
