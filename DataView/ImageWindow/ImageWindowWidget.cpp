// The image window: construction, hosting of tool, filter and navigator,
// the temporary tool, scroll bars, view notifications, the deferred update,
// split modes and the widgets over and under the view.
#include "DataView/ImageWindow/ImageWindowWidget.h"

#include "DataView/GPU/Viewport/FastViewportLink.h"
#include "DataView/ImageWindow/EventClock.h"
#include "DataView/ImageWindow/ImageWindowLayout.h"
#include "DataView/ImageWindow/NavigatorWidget.h"
#include "DataView/ImageWindow/ScrollMapping.h"
#include "DataView/ImageWindow/WindowAssistant.h"
#include "document/viewapi/AbstractFilter.h"
#include "document/viewapi/AbstractTool.h"
#include "pixels/identity/AppVars.h"
#include "pixels/settings/ApplicationServices.h"

#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QTimerEvent>

#include <cmath>

namespace Qorva {
namespace DataView {

namespace {

int RoundHalfAway(double v)
{
    return int(std::lround(v));
}

// Signals stay blocked while the bar is written. Otherwise valueChanged would run UpdateViewport
// and turn a mere refresh of the bar into a new image pivot. The range goes in before the value
// because setValue clamps to the range in force.
void ApplyBar(QScrollBar* bar, const ScrollBarState& s)
{
    const QSignalBlocker block(bar);
    bar->setRange(s.minimum, s.maximum);
    bar->setValue(s.value);
    bar->setPageStep(s.pageStep);
    bar->setSingleStep(s.singleStep);
}

// The comparison is exact, with no tolerance: the deferred update compares a rectangle with a
// stored earlier result, and the smallest difference counts as a changed view.
bool SameRect(const RectT<double>& a, const RectT<double>& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

ImageWindowWidget::ImageWindowWidget(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ImageWindow"));

    // Created without a parent. The destructor deletes it by hand, at a chosen point after the
    // navigator and the temporary tool have let go of it.
    m_multi = new MultiViewport;
    m_multi->setObjectName(QStringLiteral("ImageWindowMuliViewport"));

    auto* master = new GPU::FastViewport(this);
    master->setObjectName(QStringLiteral("ImageWindowMasterViewport"));
    master->setFocus();
    master->setMouseTracking(hasMouseTracking());
    m_multi->SetViewport(SplitIndexFirst, master);

    m_layout = new ImageWindowLayout(this, m_multi);
    m_assistant = new WindowAssistant(this);
    m_layout->SetAssistant(m_assistant);

    if (AppVars::usingQorvaStyle) {
        QPalette p = QApplication::palette();
        p.setBrush(QPalette::All, QPalette::Window, QApplication::palette().brush(QPalette::Light));
        setPalette(p);
        setAutoFillBackground(true);
    }

    setMouseTracking(true);
    m_multi->setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    setFocusProxy(master);
    // The Tab key passes over a widget with a focus proxy: the viewport is
    // the stop, where the keys move the image.
    master->setFocusPolicy(Qt::WheelFocus);

    m_tabs = new QButtonGroup(this);
    // The button ids double as split indexes: onTabClicked casts the id to eSplitIndex, and
    // m_tabs->button() finds a button by SplitTabbedIndex(). The ids must stay in step with that
    // enum.
    m_tabs->addButton(m_layout->TabButton(1), 1);
    m_tabs->addButton(m_layout->TabButton(0), 0);
    m_layout->RetranslateTabs();
    connect(m_tabs, &QButtonGroup::idClicked, this, QOverload<int>::of(&ImageWindowWidget::onTabClicked));

    // Puts the bars into a valid state before any view notification arrives. It needs the multi
    // viewport, the layout and the assistant, so it can't move further up.
    UpdateScrolls();

    for (QScrollBar* bar : {m_layout->HorizontalScrollBar(), m_layout->VerticalScrollBar()}) {
        // A value change moves the image at once. The pressed and released signals bracket a drag,
        // during which UpdateViewport holds back the deferred update.
        connect(bar, &QScrollBar::valueChanged, this, &ImageWindowWidget::UpdateViewport);
        connect(bar, &QScrollBar::sliderPressed, this, &ImageWindowWidget::BeginDragScrolls);
        connect(bar, &QScrollBar::sliderReleased, this, &ImageWindowWidget::EndDragScrolls);
    }
    connect(m_multi, &MultiViewport::SetBaseImage, this, &ImageWindowWidget::UpdateScrolls);
    connect(m_multi, &MultiViewport::ImageZoomed, this, &ImageWindowWidget::ImageZoomed);
    connect(m_multi, &MultiViewport::ViewportSized, this, &ImageWindowWidget::ViewportSized);
    connect(m_multi, &MultiViewport::ViewportMoved, this, &ImageWindowWidget::ViewportMoved);

    // A filter on the application object sees the events of every widget in the program, not just
    // those of this window, so the destructor takes it off before it tears anything down.
    qApp->installEventFilter(this);
    if (auto* services = Qorva::ApplicationServices::instance())
        services->onLanguageChanged(this, [this] { Retranslate(); });
}

ImageWindowWidget::~ImageWindowWidget()
{
    qApp->removeEventFilter(this);
    m_layout->ReleaseTabStyle();
    // The pointer is cleared as well because UpdateScrolls tests it, and the multi viewport, whose
    // signals lead there, lives on for a few more lines.
    delete m_assistant;
    m_assistant = nullptr;
    if (m_deferredTimer) killTimer(m_deferredTimer);
    m_deferredTimer = 0;
    // Must come before the multi viewport is deleted: the navigator is synchronised with it, and
    // SetNavigator cuts that link with SetSyncViewport(nullptr).
    SetNavigator(nullptr);
    // The temporary tool may hold decorations on the master viewport.
    if (m_localActive && m_localTool) m_localTool->OnDisconnectImageWindow();
    m_localActive = false;
    m_localTool = nullptr;
    delete m_multi;
    // The accessors, such as MasterFastViewport and SplitMode, test this pointer and fall back to
    // null or a default value once it is cleared.
    m_multi = nullptr;
}

// ---- the interface ----

ViewportLink* ImageWindowWidget::MasterViewport() const
{
    GPU::FastViewport* v = MasterFastViewport();
    return v ? v->Link() : nullptr;
}

ViewportLink* ImageWindowWidget::ActiveViewport() const
{
    GPU::FastViewport* v = ActiveFastViewport();
    return v ? v->Link() : nullptr;
}

const Assistant* ImageWindowWidget::GetAssistant() const
{
    return m_assistant;
}

Assistant* ImageWindowWidget::GetAssistantRW()
{
    return m_assistant;
}

GPU::FastViewport* ImageWindowWidget::MasterFastViewport() const
{
    return m_multi ? m_multi->Viewport(SplitIndexFirst) : nullptr;
}

GPU::FastViewport* ImageWindowWidget::SlaveFastViewport() const
{
    return m_multi ? m_multi->Viewport(SplitIndexSecond) : nullptr;
}

GPU::FastViewport* ImageWindowWidget::ActiveFastViewport() const
{
    return m_multi ? m_multi->ActiveViewport() : nullptr;
}

GPU::FastViewport* ImageWindowWidget::VisibleMasterViewport() const
{
    return m_multi ? m_multi->Viewport(m_multi->VisibleMasterIndex()) : nullptr;
}

eSplitIndex ImageWindowWidget::ActiveViewportIndex() const
{
    // SplitIndexNone belongs to neither viewport, so the two IsCompativeActive tests answer false
    // for a hosted tool or filter in that case.
    return m_multi ? m_multi->ActiveIndex() : SplitIndexNone;
}

QHBoxLayout* ImageWindowWidget::InfoBarLayout() const
{
    return m_layout->InfoBar();
}

QScrollBar* ImageWindowWidget::HorizontalScrollBar() const
{
    return m_layout->HorizontalScrollBar();
}

QScrollBar* ImageWindowWidget::VerticalScrollBar() const
{
    return m_layout->VerticalScrollBar();
}

// The position is relative to the active viewport, or to this window if there is none. It is not
// clamped: with the pointer left of or above the widget the coordinates are negative.
PointT<int> ImageWindowWidget::CurrentMousePosition() const
{
    const QWidget* w = ActiveFastViewport();
    if (!w) w = this;
    const QPoint p = w->mapFromGlobal(QCursor::pos());
    return PointT<int>(p.x(), p.y());
}

bool ImageWindowWidget::ImageLargerViewport() const
{
    if (!m_multi) return false;
    const SizeT<double> virt = m_multi->VirtImageSize();
    const SizeT<int> size = m_multi->size_V();
    // The size is rounded to whole pixels before the comparison, and one larger side is enough. In
    // a view 800 wide, an image 800.4 wide still fits, while 800.5 rounds to 801 and counts as
    // larger.
    return RoundHalfAway(virt.height) > size.height || RoundHalfAway(virt.width) > size.width;
}

// ---- hosting ----

NavigatorWidget* ImageWindowWidget::ShownNavigator() const
{
    // isVisible() is also false when a parent of the navigator is hidden, so a navigator in a
    // closed panel counts as not shown.
    return m_navigatorWidget && m_navigatorWidget->isVisible() ? m_navigatorWidget : nullptr;
}

void ImageWindowWidget::SetTool(AbstractTool* tool)
{
    // The temporary tool ends while the outgoing tool is still hosted, so the restored cursor and
    // the missed mouse move go to the tool that was interrupted and not to its successor.
    SetLocalTool(0);
    ImageWindow::SetTool(tool);
}

void ImageWindowWidget::SetNavigator(Navigator* navigator)
{
    if (navigator == GetNavigator()) return;
    if (NavigatorWidget* old = m_navigatorWidget) {
        // Without this, the old navigator's later destruction or resizing would still call into
        // this window. Its viewport is a separate sender and needs its own disconnect.
        disconnect(old, nullptr, this, nullptr);
        if (GPU::FastViewport* v = old->NavigatorFastViewport()) disconnect(v, nullptr, this, nullptr);
        old->SetSyncViewport(nullptr);
    }
    // The cast gives null for a null navigator and for one that is not a NavigatorWidget. The base
    // class still receives such a navigator, but it gets no signals and no synchronised viewport.
    m_navigatorWidget = dynamic_cast<NavigatorWidget*>(navigator);
    if (NavigatorWidget* nav = m_navigatorWidget) {
        connect(nav, &QObject::destroyed, this, &ImageWindowWidget::NavigatorDestoryed);
        if (GPU::FastViewport* v = nav->NavigatorFastViewport())
            connect(v, &GPU::FastViewport::ViewportSized, this, &ImageWindowWidget::NavigatorSized);
        nav->SetSyncViewport(m_multi);
    }
    // The interface's rules move connected filter and tool between navigators.
    ImageWindow::SetNavigator(navigator);
}

void ImageWindowWidget::NavigatorDestoryed(QObject* object)
{
    // Only the current navigator counts; a signal from any other object is ignored.
    if (!m_navigatorWidget || object != static_cast<QObject*>(m_navigatorWidget)) return;
    disconnectNavigatorFromHosted();
    m_navigatorWidget = nullptr;
    // Calls the base setter directly. The setter of this class would first disconnect the old
    // widget and call SetSyncViewport on it, and by the time destroyed is emitted the widget part
    // of that object is already gone.
    ImageWindow::SetNavigator(nullptr);
}

// The navigator member of each host is the guard against connecting twice. The filter is connected
// before the tool, and disconnectNavigatorFromHosted goes in the reverse order.
void ImageWindowWidget::connectNavigatorToHosted(Navigator* navigator)
{
    if (AbstractFilter* f = Filter())
        if (!f->navigator) f->OnConnectNavigator(navigator);
    if (AbstractTool* t = Tool())
        if (!t->navigator) t->OnConnectNavigator(navigator);
}

void ImageWindowWidget::disconnectNavigatorFromHosted()
{
    if (AbstractTool* t = Tool())
        if (t->navigator) t->OnDisconnectNavigator();
    if (AbstractFilter* f = Filter())
        if (f->navigator) f->OnDisconnectNavigator();
}

// Mode 1 starts the hand as temporary tool, and any other value ends whichever temporary tool is
// active. On ending, 0 forgets the remembered keys and buttons, while -1 reconciles them with what
// is pressed now. The hosted tool is then brought up to date on what it missed.
void ImageWindowWidget::SetLocalTool(int mode)
{
    if (mode == 1) {
        // One temporary tool at a time: a guide tool that is already active also keeps the hand
        // from starting.
        if (m_localActive) return;
        // Lowers the second cursor counter. Each start does this once, and both ways out of the
        // ending branch raise it once; an unpaired call would leave the hosted tool's cursor
        // hidden or shown for good.
        SetToolCursorVisible(false, true);
        m_localTool = &m_hand;
        m_localActive = true;
        m_enterBalance = 0;
        // Pointer, keys and buttons are recorded as the hosted tool last knew them. The ending
        // branch compares against them.
        m_lastPointer = CurrentMousePosition();
        m_heldModifiers = QApplication::keyboardModifiers();
        m_heldButtons = QApplication::mouseButtons();
        m_hand.OnConnectImageWindow(this);
        return;
    }
    if (!m_localActive) return;
    if (mode == 0) {
        m_heldModifiers = Qt::KeyboardModifiers();
        m_suppressedModifiers = Qt::KeyboardModifiers();
        m_heldButtons = Qt::MouseButtons();
        m_suppressedButtons = Qt::MouseButtons();
        m_enterBalance = 0;
    }
    AbstractTool* ended = m_localTool;
    // Cleared before the tool is told, so a nested call to end it returns at once, and
    // IsCompativeActiveForTool below tests the hosted tool instead of the one just ended.
    m_localActive = false;
    m_localTool = nullptr;
    ended->OnDisconnectImageWindow();
    // With nothing hosted, or a tool that does not support the active viewport, there is nothing
    // to catch up on. The cursor counter must be raised all the same.
    if ((!Tool() && !Filter()) || (Tool() && !IsCompativeActiveForTool())) {
        SetToolCursorVisible(true, true);
        return;
    }
    const Qt::KeyboardModifiers M = QApplication::keyboardModifiers();
    const Qt::MouseButtons Bt = QApplication::mouseButtons();
    if (mode == -1) {
        // The suppressed sets must be computed before the held sets shrink. Example: Ctrl was down
        // at the start and now only Shift is. Suppressed becomes Shift and held stays Ctrl, so the
        // move below reports (Ctrl | Shift) without Shift, which is Ctrl. The tool thus sees the
        // same keys as before the interruption.
        m_suppressedModifiers = M & ~m_heldModifiers;
        m_suppressedButtons = Bt & ~m_heldButtons;
        m_heldModifiers &= ~M;
        m_heldButtons &= ~Bt;
    }
    SetToolCursorVisible(true, true);
    const PointT<int> now = CurrentMousePosition();
    if (AbstractTool* t = Tool()) {
        // The hosted tool saw no moves in the meantime, so one move to the present position stands
        // in for all of them. It is left out if the pointer is where it was.
        if (now != m_lastPointer) {
            bool handled = false;
            t->OnMouseMove(now, (m_heldButtons | Bt) & ~m_suppressedButtons,
                           (m_heldModifiers | M) & ~m_suppressedModifiers, handled, EventTime(), nullptr);
        }
        // A balance below zero is passed on as a single leave event, however far below it is. It
        // follows the move, so the tool does not get a move after it was told the pointer had
        // left.
        if (m_enterBalance < 0) {
            m_enterBalance = 0;
            t->OnLeaveEvent(now);
        }
    }
}

// Starts a caller's tool the way SetLocalTool(1) starts the hand. The request is dropped if a
// temporary tool is already active; a null tool ends the active one.
void ImageWindowWidget::SetGuideTool(AbstractTool* tool)
{
    if (tool && !m_localActive) {
        SetToolCursorVisible(false, true);
        m_localTool = tool;
        m_localActive = true;
        m_enterBalance = 0;
        m_lastPointer = CurrentMousePosition();
        m_heldModifiers = QApplication::keyboardModifiers();
        m_heldButtons = QApplication::mouseButtons();
        tool->OnConnectImageWindow(this);
    } else if (!tool && m_localActive) {
        SetLocalTool(0);
    }
}

// While a temporary tool is active the question is about that tool and not the hosted one. No tool
// at all counts as compatible.
bool ImageWindowWidget::IsCompativeActiveForTool() const
{
    const AbstractTool* t = m_localActive ? m_localTool : Tool();
    if (!t) return true;
    const int index = ActiveViewportIndex();
    if (index != SplitIndexFirst && index != SplitIndexSecond) return false;
    // SupportedViewports is a bit mask with one bit per split index: index 0 tests the value 1,
    // index 1 the value 2, and a mask of 3 accepts both.
    return int(t->SupportedViewports()) & (1 << index);
}

bool ImageWindowWidget::IsCompativeActiveForFilter() const
{
    const AbstractFilter* f = Filter();
    if (!f) return true;
    const int index = ActiveViewportIndex();
    if (index != SplitIndexFirst && index != SplitIndexSecond) return false;
    return int(f->SupportedViewports()) & (1 << index);
}

// Two counters decide together: the hosted tool's cursor shows only while both are above zero, and
// the tool hears only of changes across that border. With both at 1, a hide takes the second to 0
// and sends CursorHide; another hide takes it to -1 silently; then two shows are needed, and the
// second of them sends CursorShowForced.
void ImageWindowWidget::SetToolCursorVisible(bool visible, bool second)
{
    int& counter = second ? m_cursorB : m_cursorA;
    const int other = second ? m_cursorA : m_cursorB;
    if (visible) {
        ++counter;
        if (counter == 1 && other > 0)
            if (AbstractTool* t = Tool()) t->UpdateCursor(second ? CursorShowForced : CursorShow);
    } else {
        --counter;
        if (counter == 0 && other > 0)
            if (AbstractTool* t = Tool()) t->UpdateCursor(CursorHide);
    }
}

bool ImageWindowWidget::IsToolCursorVisible(const AbstractTool* tool) const
{
    if (!tool) return false;
    // The temporary tool depends on the first counter alone, because starting it is what lowered
    // the second one.
    if (m_localActive && tool == m_localTool) return m_cursorA > 0;
    if (tool == Tool()) return m_cursorA > 0 && m_cursorB > 0;
    return false;
}

// ---- scroll bars and view notifications ----

void ImageWindowWidget::UpdateScrolls()
{
    if (!m_multi) return;
    const bool hasImage = m_multi->BaseImageExist();
    // The assistant is already gone during the later part of destruction, hence the test.
    if (hasImage && m_assistant) m_assistant->Update(true, true, true);
    const ScrollBars bars =
        ComputeScrollBars(hasImage, m_multi->size_V(), m_multi->VirtImageSize(),
                          m_multi->Image2Viewport_V(PointT<double>(0, 0)), m_multi->ImageZoom());
    ApplyBar(m_layout->HorizontalScrollBar(), bars.horizontal);
    ApplyBar(m_layout->VerticalScrollBar(), bars.vertical);
}

// The opposite direction of UpdateScrolls: the bar values become the image pivot. Both bars are
// read whichever one moved, since the pivot is a point.
void ImageWindowWidget::UpdateViewport()
{
    if (!m_multi || !m_multi->BaseImageExist()) return;
    const PointT<double> pivot = PivotFromScrollValues(m_layout->HorizontalScrollBar()->value(),
                                                       m_layout->VerticalScrollBar()->value(),
                                                       m_multi->size_V(), m_multi->ImageScale());
    m_multi->SetImagePivot(pivot);
    // During a slider drag the image follows at once, but the deferred update waits for
    // EndDragScrolls.
    if (!m_draggingScrolls) EmitDefferedUpdate(true);
}

void ImageWindowWidget::BeginDragScrolls()
{
    m_draggingScrolls = true;
}

void ImageWindowWidget::EndDragScrolls()
{
    m_draggingScrolls = false;
    // The drag is over, so the short delay is used. If the slider ended up back where it started,
    // timerEvent finds the view unchanged and reports nothing.
    EmitDefferedUpdate(false);
}

// A template, so that one generic lambda serves both tools and filters. The order is temporary
// tool, hosted tool, filter, and a host with an empty viewport mask is skipped. Which viewport is
// active plays no part here, unlike in NavigatorSized.
template <class Notify> void ImageWindowWidget::notifyView(Notify notify)
{
    if (AbstractTool* t = TemporaryTool())
        if (t->SupportedViewports()) notify(t);
    if (AbstractTool* t = Tool())
        if (t->SupportedViewports()) notify(t);
    if (AbstractFilter* f = Filter())
        if (f->SupportedViewports()) notify(f);
}

void ImageWindowWidget::ImageZoomed(double imageZoom)
{
    // The bars are brought up to date first, so a host that reads them in its callback finds
    // values that match the new zoom.
    UpdateScrolls();
    notifyView([imageZoom](auto* hosted) { hosted->OnImageZoom(imageZoom); });
}

void ImageWindowWidget::ViewportMoved(const GPU::DPoint& imagePivot)
{
    UpdateScrolls();
    notifyView([&imagePivot](auto* hosted) { hosted->OnViewportMove(imagePivot); });
}

void ImageWindowWidget::ViewportSized(const GPU::ISize& viewportSize)
{
    UpdateScrolls();
    notifyView([&viewportSize](auto* hosted) { hosted->OnViewportSize(viewportSize); });
    // Kind 1 turns into a running 500 ms timer of kind 2. Further resizes then find kind 2 and do
    // not restart it.
    if (m_deferredKind == 1) {
        if (m_deferredTimer) killTimer(m_deferredTimer);
        m_deferredTimer = startTimer(500);
        m_deferredKind = 2;
    }
}

void ImageWindowWidget::NavigatorSized(const GPU::ISize& viewportSize)
{
    if (IsCompativeActiveForTool()) {
        if (AbstractTool* t = TemporaryTool()) t->OnNavigatorSize(viewportSize);
        if (AbstractTool* t = Tool()) t->OnNavigatorSize(viewportSize);
    }
    if (AbstractFilter* f = Filter())
        if (IsCompativeActiveForFilter()) f->OnNavigatorSize(viewportSize);
}

// ---- the deferred update ----

void ImageWindowWidget::EmitDefferedUpdate(bool clickOperation)
{
    // A pending ordinary timer is left alone, so a stream of calls cannot keep pushing the update
    // back: calls at 0, 40 and 80 ms with the 100 ms delay give one update at about 100 ms. Only
    // the long timer of kind 2 is replaced by a shorter one.
    if (m_deferredTimer && m_deferredKind != 2) return;
    if (m_deferredTimer) {
        killTimer(m_deferredTimer);
        m_deferredTimer = 0;
        m_deferredKind = 0;
    }
    m_deferredTimer = startTimer(clickOperation ? 100 : 30);
}

void ImageWindowWidget::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_deferredTimer) {
        QFrame::timerEvent(e);
        return;
    }
    if (m_deferredKind == 2) m_deferredKind = 0;
    // Qt timers repeat, so this one is killed to fire once. The id is cleared before the filter
    // and the signal run, which lets them request a fresh update from inside their callbacks.
    killTimer(m_deferredTimer);
    m_deferredTimer = 0;
    GPU::FastViewport* v = ActiveFastViewport();
    if (!v) {
        // Forgetting the viewport makes the next update count as a change as soon as there is an
        // active viewport again.
        m_lastDeferredViewport = nullptr;
        return;
    }
    const PointT<double> scale = v->ImageScale();
    const RectT<double> rect = v->ImageViewRect(nullptr, true);
    // Nothing is reported if viewport, scale and visible rectangle are the same as at the last
    // report, for example after scrolling away and back within the delay.
    if (v == m_lastDeferredViewport && scale == m_lastDeferredScale && SameRect(rect, m_lastDeferredRect))
        return;
    // Stored before anyone is told, so a HasDefferedUpdate call made during the notification
    // compares against the view being reported.
    m_lastDeferredViewport = v;
    m_lastDeferredScale = scale;
    m_lastDeferredRect = rect;
    if (AbstractFilter* f = Filter()) f->OnViewportDefferedUpdate();
    emit DefferedUpdate();
}

// A running timer alone is not enough: the view must also differ from the last reported one. This
// is the test timerEvent applies, so true means the timer would report if the view stayed as it
// is.
bool ImageWindowWidget::HasDefferedUpdate() const
{
    GPU::FastViewport* v = ActiveFastViewport();
    if (!m_deferredTimer || !v) return false;
    return v != m_lastDeferredViewport || v->ImageScale() != m_lastDeferredScale ||
           !SameRect(v->ImageViewRect(nullptr, true), m_lastDeferredRect);
}

// ---- split modes ----

eSplitMode ImageWindowWidget::SplitMode() const
{
    return m_multi ? m_multi->SplitMode() : SplitSingle;
}

eSplitDirection ImageWindowWidget::SplitDirection() const
{
    return m_multi ? m_multi->SplitDirection() : SplitSideBySide;
}

bool ImageWindowWidget::SplitSwapped() const
{
    return m_multi && m_multi->SplitSwapped();
}

bool ImageWindowWidget::SplitTabsSwapped() const
{
    return m_multi && m_multi->SplitTabsSwapped();
}

eSplitIndex ImageWindowWidget::SplitTabbedIndex() const
{
    return m_layout->SplitTabbedIndex();
}

void ImageWindowWidget::SetSplitMode(eSplitMode mode, eSplitDirection direction)
{
    // With the mode unchanged only the direction is passed on, and neither the hosts nor the
    // SplitModeChanged signal are triggered.
    if (mode == SplitMode()) {
        SetSplitDirection(direction);
        return;
    }
    // The split stays fixed while a temporary tool is active, and the request is dropped, not
    // postponed. Callers that need certainty must read SplitMode() back.
    if (m_localActive) return;
    m_layout->SetSplitMode(mode, direction);
    // repaint() paints at once instead of waiting for the event loop, so the tabs are drawn before
    // the tool and the filter react to the new mode.
    if (mode == SplitTabbed) repaint();
    if (AbstractTool* t = Tool()) t->OnSplitModeChanged(mode);
    if (AbstractFilter* f = Filter()) f->OnSplitModeChanged(mode);
    emit SplitModeChanged(mode);
}

void ImageWindowWidget::SetSplitDirection(eSplitDirection direction)
{
    if (m_localActive) return;
    m_layout->SetSplitDirection(direction);
}

void ImageWindowWidget::SetSplitSwapped(bool swapped)
{
    m_layout->SetSplitSwapped(swapped);
}

void ImageWindowWidget::SetSplitTabsSwapped(bool swapped)
{
    m_layout->SetSplitTabsSwapped(swapped);
}

void ImageWindowWidget::SetSplitTitles(eSplitIndex index, const QString& title)
{
    m_layout->SetSplitTitles(index, title);
}

void ImageWindowWidget::SetSplitTabbedIndex(eSplitIndex index, bool emitSignal)
{
    if (index == SplitTabbedIndex()) return;
    m_layout->SetSplitTabbedIndex(index, emitSignal);
    if (SplitMode() == SplitTabbed) onTabClicked(index, emitSignal);
}

void ImageWindowWidget::onTabClicked(int index, bool emitSignal)
{
    if (index != SplitIndexFirst && index != SplitIndexSecond) return;
    if (m_localActive) {
        // By the time the click arrives the button group has already checked the new tab. The
        // switch is refused during a temporary tool, so the previous tab is checked again to match
        // the view.
        if (QAbstractButton* b = m_tabs->button(SplitTabbedIndex())) b->setChecked(true);
        return;
    }
    if (index == SplitTabbedIndex()) return;
    m_layout->OnTabClicked(eSplitIndex(index));
    // Without emitSignal the layout has still switched; only the tool, the filter and the signal's
    // listeners are not told.
    if (!emitSignal) return;
    if (AbstractTool* t = Tool())
        if (IsCompativeActiveForTool()) t->OnSplitTabbedIndexChanged(eSplitIndex(index));
    if (AbstractFilter* f = Filter())
        if (IsCompativeActiveForFilter()) f->OnSplitTabbedIndexChanged(eSplitIndex(index));
    emit SplitTabbedIndexChanged(index);
}

// ---- widgets over and under the view ----

void ImageWindowWidget::SetProgressWidget(QWidget* widget, int delayMs)
{
    // Setting the same widget again does not restart its delay.
    if (widget == m_layout->ProgressWidget()) return;
    m_layout->SetProgressWidget(widget);
    m_pendingProgress = m_layout->ProgressWidget();
    if (!m_pendingProgress) return;
    // The guarded pointer turns null if the widget is deleted during the delay. If widget B
    // replaces A meanwhile, A's timer finds B in the layout and does nothing, and B waits for its
    // own timer. With this window as context, the call is dropped when the window is destroyed.
    QPointer<QWidget> expected = m_pendingProgress;
    QTimer::singleShot(delayMs, this, [this, expected] {
        // Only the widget that is still the progress widget is shown.
        if (expected && expected == m_layout->ProgressWidget()) ShowProgressWidget();
    });
}

void ImageWindowWidget::ShowProgressWidget()
{
    m_layout->ShowProgressWidget();
}

QWidget* ImageWindowWidget::ProgressWidget() const
{
    return m_layout->ProgressWidget();
}

QWidget* ImageWindowWidget::AddonWidget() const
{
    return m_layout->AddonWidget();
}

void ImageWindowWidget::SetAddonWidget(QWidget* widget)
{
    if (widget == m_layout->AddonWidget()) return;
    m_layout->SetAddonWidget(widget);
}

// ---- colour schemes ----

void ImageWindowWidget::SetSchemeMaskColor(const QColor& color)
{
    // Goes through both split indexes and skips one that has no viewport. The setters below work
    // the same way, which is why the getters can read the master viewport alone.
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i))) v->SetSchemeMaskColor(color);
}

void ImageWindowWidget::SetBgrColor(const QColor& color)
{
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i))) v->SetBgrColor(color);
}

void ImageWindowWidget::SetSchemeTransparent(const SpecialScheme& scheme)
{
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i))) v->SetSchemeTransparent(scheme);
}

void ImageWindowWidget::SetSchemeProtect(const SpecialScheme& scheme)
{
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i))) v->SetSchemeProtect(scheme);
}

void ImageWindowWidget::SetSchemeAnts(const SpecialScheme& scheme)
{
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = m_multi->Viewport(eSplitIndex(i))) v->SetSchemeAnts(scheme);
}

void ImageWindowWidget::GetSchemeTransparent(SpecialScheme& scheme) const
{
    // Without a master viewport the caller's scheme is left as it was, so it should hold a usable
    // value beforehand.
    if (GPU::FastViewport* v = MasterFastViewport()) v->GetSchemeTransparent(scheme);
}

void ImageWindowWidget::GetSchemeProtect(SpecialScheme& scheme) const
{
    if (GPU::FastViewport* v = MasterFastViewport()) v->GetSchemeProtect(scheme);
}

void ImageWindowWidget::GetSchemeAnts(SpecialScheme& scheme) const
{
    if (GPU::FastViewport* v = MasterFastViewport()) v->GetSchemeAnts(scheme);
}

QColor ImageWindowWidget::SchemeMaskColor() const
{
    GPU::FastViewport* v = MasterFastViewport();
    // The default QColor is invalid, so callers can detect the lack of a viewport with isValid().
    return v ? v->SchemeMaskColor() : QColor();
}

QColor ImageWindowWidget::BgrColor() const
{
    GPU::FastViewport* v = MasterFastViewport();
    return v ? v->BgrColor() : QColor();
}

// ---- Qt ----

void ImageWindowWidget::Retranslate()
{
    m_layout->RetranslateTabs();
    m_assistant->RetranslateActions();
}

bool ImageWindowWidget::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard)
            return QFrame::event(e);
        // A context menu request from the mouse is left unaccepted, so Qt offers it to the parent
        // widget, and returning true keeps QFrame from handling it here. Requests from the
        // keyboard take the normal path above.
        e->ignore();
        return true;
    case QEvent::MouseTrackingChange:
        // The children do not inherit mouse tracking from this widget, so a change is handed on.
        // The pointer is null before the constructor creates the multi viewport.
        if (m_multi) m_multi->setMouseTracking(hasMouseTracking());
        return true;
    case QEvent::Paint:
        // The layout does all the painting of this widget; QFrame's own paint event is not
        // reached, so no frame is drawn by it.
        m_layout->OnPaint(static_cast<QPaintEvent*>(e));
        return true;
    default:
        return QFrame::event(e);
    }
}

} // namespace DataView
} // namespace Qorva
