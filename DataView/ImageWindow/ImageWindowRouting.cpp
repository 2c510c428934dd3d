// The image window's filter of the application's events: who of the tool,
// the temporary tool and the filter gets each input of the viewports, the
// space-bar hand, the pen data of tablet events, the wheel's own scrolling
// and zooming, tab switching with the mouse, the navigator's connection while
// it is shown, and the cursor around pop-up windows.
#include "DataView/ImageWindow/ImageWindowWidget.h"

#include "DataView/ImageWindow/EventClock.h"
#include "DataView/ImageWindow/ImageWindowLayout.h"
#include "DataView/ImageWindow/NavigatorWidget.h"
#include "DataView/ImageWindow/ViewToolSupport.h"
#include "DataView/ImageWindow/WindowAssistant.h"
#include "document/viewapi/AbstractFilter.h"
#include "document/viewapi/AbstractTool.h"
#include "gui/controls/ImageScale.h"
#include "pixels/identity/AppVars.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QTabletEvent>
#include <QWheelEvent>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Qorva {
namespace DataView {

// Where a platform would have to force the cursor of the active viewport to
// be drawn again; the window system redraws it by itself here.
void ForceRepaintCursor(QWidget*) {}

namespace {

// The key handlers compare the result with m_heldModifiers and m_suppressedModifiers. NoModifier
// stands for all other keys, so the callers test for it before they touch either mask.
Qt::KeyboardModifier ModifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_NumLock:
        return Qt::KeypadModifier;
    default:
        return Qt::NoModifier;
    }
}

PointT<int> PosOf(const QMouseEvent* e)
{
    return PointT<int>(e->pos().x(), e->pos().y());
}

// The mask 0xD drops the bit in which Qt::Popup (0x9) and Qt::Tool (0xB) differ, so both give 9
// and count as pop-ups. Qt::Dialog (0x3) gives 1 and Qt::ToolTip (0xD) stays 0xD, so neither does.
bool IsPopup(const QObject* object)
{
    if (!object->isWidgetType()) return false;
    return (int(static_cast<const QWidget*>(object)->windowFlags()) & 0xD) == 9;
}

} // namespace

// Buttons as the document's tool should see them: held ones are added first and suppressed ones
// removed last, so suppression wins. With Left held, Right suppressed and Right in the event, the
// tool sees Left alone.
Qt::MouseButtons ImageWindowWidget::adjusted(Qt::MouseButtons buttons) const
{
    return (m_heldButtons | buttons) & ~m_suppressedButtons;
}

// The same rule for modifiers. With Shift held and nothing suppressed, an event without Shift
// still reaches the tool with Shift.
Qt::KeyboardModifiers ImageWindowWidget::adjusted(Qt::KeyboardModifiers modifiers) const
{
    return (m_heldModifiers | modifiers) & ~m_suppressedModifiers;
}

// May return null when no local tool is active, so callers check it.
AbstractTool* ImageWindowWidget::inputTool() const
{
    return m_localActive ? m_localTool : Tool();
}

// Returning true stops the event before its target gets it. The tests run from the special objects
// to the general case, and whatever is no viewport ends in popupRules.
bool ImageWindowWidget::eventFilter(QObject* object, QEvent* e)
{
    if (!m_multi) return false;
    // The second test matters when there is no progress widget: a null object would equal the null
    // pointer, and progressRules uses the widget without a check.
    if (object == m_layout->ProgressWidget() && object) return progressRules(e);
    if (m_navigatorWidget && object == static_cast<QObject*>(m_navigatorWidget)) {
        navigatorRules(e);
        return false;
    }
    // The navigator's frame moves with the keys as the view does.
    if (e->type() == QEvent::KeyPress && m_navigatorWidget &&
        object == static_cast<QObject*>(m_navigatorWidget->NavigatorFastViewport())) {
        const auto* key = static_cast<QKeyEvent*>(e);
        // The key is consumed only when it really moved the view; otherwise the navigator's
        // viewport gets it as usual.
        return PanByKey(key->key(), key->modifiers());
    }
    if (e->type() == QEvent::ApplicationPaletteChange) {
        paletteRule();
        return false;
    }
    const eSplitIndex index = m_multi->FindIndexByObject(object);
    if (index != SplitIndexNone) return viewportRules(object, e, index);
    return popupRules(object, e);
}

// Keeps the viewports' clipping in step with the progress widget as it appears, goes or changes
// size. It only watches, so the widget still handles each event itself.
bool ImageWindowWidget::progressRules(QEvent* e)
{
    QWidget* progress = m_layout->ProgressWidget();
    switch (e->type()) {
    case QEvent::Show:
        m_multi->RefreshContextCliping(true);
        m_multi->Repaint(0);
        break;
    case QEvent::Hide:
        m_multi->RefreshContextCliping(true);
        break;
    case QEvent::Resize:
        if (progress->isVisible()) m_multi->RefreshContextCliping(true);
        break;
    case QEvent::LayoutRequest:
        // The order of the tests counts: the position is recalculated only for a visible widget
        // with a layout, and clipping and repaint follow only if its geometry changed.
        if (progress->isVisible() && progress->layout() && m_layout->RefreshProgressPosition()) {
            m_multi->RefreshContextCliping(true);
            m_multi->Repaint(0);
        }
        break;
    default:
        break;
    }
    return false;
}

// The navigator is tied to the hosted viewports only between its Show and Hide events.
void ImageWindowWidget::navigatorRules(QEvent* e)
{
    if (e->type() == QEvent::Show)
        connectNavigatorToHosted(m_navigatorWidget);
    else if (e->type() == QEvent::Hide)
        disconnectNavigatorFromHosted();
}

// Gives the window the application's Light brush as its background and hands the application
// palette to both tab buttons.
void ImageWindowWidget::paletteRule()
{
    if (!AppVars::usingQorvaStyle) return;
    const QPalette app = QApplication::palette();
    // The background set below makes this test true, so a repeated event for the same palette ends
    // here and does not set the palettes again.
    if (palette().brush(QPalette::Window) == app.brush(QPalette::Light)) return;
    for (int i = 0; i < 2; ++i)
        m_layout->TabButton(i)->setPalette(app);
    QPalette p = app;
    p.setBrush(QPalette::All, QPalette::Window, app.brush(QPalette::Light));
    setPalette(p);
}

// Tracks the pop-ups of the whole application while this window is visible, so the tool's cursor
// gives way to them. It never consumes an event.
bool ImageWindowWidget::popupRules(QObject* object, QEvent* e)
{
    if (!isVisible()) return false;
    const QEvent::Type type = e->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::MouseMove) return false;
    if (!IsPopup(object)) return false;
    AbstractTool* tool = inputTool();
    if (type == QEvent::Show) {
        // The increment comes first in the condition, so each pop-up is counted even without a
        // tool. Only the first one hides the cursor; nested pop-ups find it hidden already.
        if (m_popupCount++ == 0 && tool && IsToolCursorVisible(tool)) {
            tool->UpdateCursor(CursorHide);
            ForceRepaintCursor(ActiveFastViewport());
        }
    } else if (type == QEvent::Hide) {
        // A pop-up shown while this window was invisible was not counted, yet its Hide can arrive
        // here. Resetting to zero keeps the count from going negative and spoiling the test for
        // the first pop-up.
        if (--m_popupCount <= 0) {
            m_popupCount = 0;
            m_pointerUnderPopup = false;
            GPU::FastViewport* v = ActiveFastViewport();
            // The cursor is refreshed later, by onEnter or onMousePress, and only if the pointer
            // is over the active viewport when the last pop-up closes.
            if (tool && v && IsToolCursorVisible(tool) &&
                QRect(v->mapToGlobal(QPoint(0, 0)), v->size()).contains(QCursor::pos()))
                m_cursorRefreshPending = true;
        }
    } else if (m_pointerUnderPopup && tool) {
        // The move belongs to the pop-up, so its local position is of no use to the tool. The
        // global one is mapped instead: with the viewport at (100, 50), a pointer at (130, 70)
        // becomes (30, 20).
        auto* me = static_cast<QMouseEvent*>(e);
        const QWidget* target = ActiveFastViewport();
        if (!target) target = this;
        const QPoint local = target->mapFromGlobal(me->globalPos());
        const unsigned long time = EventTime();
        const TabletInfo* pen = m_pen.Lookup(QEvent::MouseMove, me->button(), me->buttons(), time);
        bool handled = false;
        // Here as in the other move, press, release and wheel paths, a local tool gets the event's
        // own buttons and modifiers, while the document's tool gets the adjusted ones.
        if (m_localActive)
            tool->OnMouseMove(PointT<int>(local.x(), local.y()), me->buttons(), me->modifiers(), handled,
                              time, pen);
        else
            tool->OnMouseMove(PointT<int>(local.x(), local.y()), adjusted(me->buttons()),
                              adjusted(me->modifiers()), handled, time, pen);
    }
    return false;
}

// Sends a viewport's event to its handler with one time stamp, which serves the tool call, the pen
// lookup and the double-press test alike.
bool ImageWindowWidget::viewportRules(QObject* object, QEvent* e, eSplitIndex index)
{
    switch (e->type()) {
    case QEvent::Enter:
        return onEnter(object, index);
    case QEvent::Leave:
        return onLeave();
    case QEvent::MouseButtonPress:
        return onMousePress(object, static_cast<QMouseEvent*>(e), index, EventTime());
    case QEvent::MouseButtonDblClick:
        return onMouseDblClick(static_cast<QMouseEvent*>(e), EventTime());
    case QEvent::MouseButtonRelease:
        return onMouseRelease(static_cast<QMouseEvent*>(e), EventTime());
    case QEvent::MouseMove:
        return onMouseMove(static_cast<QMouseEvent*>(e), EventTime());
    case QEvent::Wheel:
        return onWheel(static_cast<QWheelEvent*>(e), EventTime());
    case QEvent::ShortcutOverride:
        // The space-bar hand can be at work while the window's Escape stops
        // a running job: its own Escape, which ends its drag, comes first.
        if (m_localActive && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            // Accepting a ShortcutOverride makes Qt deliver the key as a normal KeyPress instead
            // of triggering a shortcut, so Escape then reaches the local tool through onKeyPress.
            e->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return onKeyPress(static_cast<QKeyEvent*>(e), EventTime());
    case QEvent::KeyRelease:
        return onKeyRelease(static_cast<QKeyEvent*>(e), EventTime());
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        // Only records the pen data. The event goes on, and the mouse handlers look the data up by
        // event type and time.
        onTablet(static_cast<QTabletEvent*>(e), EventTime());
        return false;
    case QEvent::Resize:
        // Kind 1 is set only when nothing is pending, so a kind already waiting is not
        // overwritten.
        if (m_deferredKind == 0 && m_multi->BaseImageExist()) m_deferredKind = 1;
        if (QWidget* progress = m_layout->ProgressWidget())
            if (progress->isVisible()) m_layout->RefreshProgressPosition();
        return false;
    default:
        return false;
    }
}

bool ImageWindowWidget::onEnter(QObject* object, eSplitIndex index)
{
    // Activation comes first because the focus, the pointer position and the tool check below all
    // refer to the active viewport.
    if (m_multi->ActiveIndex() != index) m_multi->SetActiveIndex(index);
    if (m_popupCount != 0) m_pointerUnderPopup = true;
    if (GPU::FastViewport* v = ActiveFastViewport()) v->setFocus(Qt::MouseFocusReason);
    // onMousePress may have reported this viewport to the tool already; a second enter is not
    // sent.
    if (object == m_entered) return false;
    const PointT<int> pos = CurrentMousePosition();
    if (m_localActive) {
        // While a local tool is active, enters and leaves are counted as +1 and -1 and m_entered
        // keeps its value, since the document's tool was told of neither.
        ++m_enterBalance;
        if (IsCompativeActiveForTool()) m_localTool->OnEnterEvent(pos);
        return false;
    }
    if (AbstractTool* t = Tool())
        if (IsCompativeActiveForTool()) t->OnEnterEvent(pos);
    if (m_cursorRefreshPending && m_popupCount == 0) ForceRepaintCursor(ActiveFastViewport());
    m_cursorRefreshPending = false;
    m_entered = static_cast<QWidget*>(object);
    return false;
}

bool ImageWindowWidget::onLeave()
{
    // Moves give the assistant global positions; leaving resets it to (0, 0).
    m_assistant->SetMouse(PointT<int>(0, 0));
    if (m_popupCount != 0) m_pointerUnderPopup = false;
    const PointT<int> pos = CurrentMousePosition();
    if (m_localActive) {
        --m_enterBalance;
        if (IsCompativeActiveForTool()) m_localTool->OnLeaveEvent(pos);
        return false;
    }
    if (AbstractTool* t = Tool())
        if (IsCompativeActiveForTool()) t->OnLeaveEvent(pos);
    // Clearing this lets the next enter into the same viewport reach the tool again.
    m_entered = nullptr;
    return false;
}

// Shows the other tab for as long as the button is down; onMouseRelease switches back. The state
// is set before the switch, so wheel and release events are already held back while it runs.
void ImageWindowWidget::switchTabByMouse(unsigned long time)
{
    m_tabSwitchState = 1;
    m_tabSwitchTime = time;
    const eSplitIndex other = SplitTabbedIndex() == SplitIndexFirst ? SplitIndexSecond : SplitIndexFirst;
    SetSplitTabbedIndex(other, true);
    // The rest of the press belongs to the viewport now shown.
    if (GPU::FastViewport* v = ActiveFastViewport()) v->grabMouse();
}

bool ImageWindowWidget::onMousePress(QObject* object, QMouseEvent* e, eSplitIndex index, unsigned long time)
{
    // The buttons must equal Left exactly; a press with another button also down does not switch
    // tabs.
    const bool tabbedAuto = SplitMode() == SplitTabbed && m_autoSwitchTabs && e->buttons() == Qt::LeftButton;
    bool doublePress = false;
    if (tabbedAuto && m_tabSwitchTime != 0 &&
        std::uint32_t(time - m_tabSwitchTime) <=
            std::uint32_t(QGuiApplication::styleHints()->mouseDoubleClickInterval())) {
        // Cleared so that a third quick press counts as a single one again.
        m_tabSwitchTime = 0;
        doublePress = true;
    }
    if (IsCompativeActiveForTool()) {
        const PointT<int> pos = PosOf(e);
        const Qt::MouseButton button = e->button();
        // A press can come for a viewport that was never reported as entered, for example after a
        // tab switch. The tool then gets its enter before the press.
        if (object != m_entered) {
            if (m_multi->ActiveIndex() != index) m_multi->SetActiveIndex(index);
            if (m_localActive) {
                m_localTool->OnEnterEvent(pos);
            } else if (AbstractTool* t = Tool()) {
                t->OnEnterEvent(pos);
                if (m_cursorRefreshPending && m_popupCount == 0) {
                    ForceRepaintCursor(ActiveFastViewport());
                    m_cursorRefreshPending = false;
                }
            }
            m_entered = static_cast<QWidget*>(object);
        }
        const TabletInfo* pen = m_pen.Lookup(QEvent::MouseButtonPress, button, e->buttons(), time);
        bool handled = false;
        if (m_localActive) {
            if (doublePress)
                m_localTool->OnMouseDblClick(pos, e->buttons(), e->modifiers(), button, handled, time, pen);
            else
                m_localTool->OnMousePress(pos, e->buttons(), e->modifiers(), button, handled, time, pen);
        } else if (m_heldButtons & button) {
            // The tool already counts this button as down through adjusted(), so the real press
            // just ends the hold and is not reported twice. From here the event's own buttons
            // carry it.
            m_heldButtons &= ~Qt::MouseButtons(button);
            return false;
        } else if (AbstractTool* t = Tool()) {
            if (doublePress)
                t->OnMouseDblClick(pos, adjusted(e->buttons()), adjusted(e->modifiers()), button, handled,
                                   time, pen);
            else
                t->OnMousePress(pos, adjusted(e->buttons()), adjusted(e->modifiers()), button, handled, time,
                                pen);
        }
        // A double press ends here even if no tool handled it, so it never starts another tab
        // switch.
        if (handled || doublePress) return true;
    }
    if (tabbedAuto) {
        switchTabByMouse(time);
        return true;
    }
    return false;
}

bool ImageWindowWidget::onMouseDblClick(QMouseEvent* e, unsigned long time)
{
    if (IsCompativeActiveForTool()) {
        const TabletInfo* pen = m_pen.Lookup(QEvent::MouseButtonDblClick, e->button(), e->buttons(), time);
        bool handled = false;
        if (AbstractTool* t = inputTool())
            t->OnMouseDblClick(PosOf(e), e->buttons(), e->modifiers(), e->button(), handled, time, pen);
        if (handled) {
            // The tool has used this double click, so the next press must not pair with the
            // earlier tab switch.
            m_tabSwitchTime = 0;
            return true;
        }
    }
    // An unhandled double click switches tabs like a press, but only when no switch is in
    // progress.
    if (SplitMode() == SplitTabbed && m_autoSwitchTabs && m_tabSwitchState == 0) {
        switchTabByMouse(time);
        return true;
    }
    return false;
}

bool ImageWindowWidget::onMouseRelease(QMouseEvent* e, unsigned long time)
{
    // During a tab switch every release is swallowed and only the left one ends it. Starting from
    // the first tab, the press shows the second and this release returns to the first.
    if (m_tabSwitchState != 0) {
        if (e->button() == Qt::LeftButton) {
            // The grab is dropped before the switch, while the active viewport is still the one
            // that switchTabByMouse gave it to.
            if (GPU::FastViewport* v = ActiveFastViewport()) v->releaseMouse();
            // Still nonzero, so events that arrive during the switch back are swallowed too; zero
            // follows once it is done.
            m_tabSwitchState = 3;
            const eSplitIndex other =
                SplitTabbedIndex() == SplitIndexFirst ? SplitIndexSecond : SplitIndexFirst;
            SetSplitTabbedIndex(other, true);
            m_tabSwitchState = 0;
        }
        return true;
    }
    if (!IsCompativeActiveForTool()) return false;
    const TabletInfo* pen = m_pen.Lookup(QEvent::MouseButtonRelease, e->button(), e->buttons(), time);
    bool handled = false;
    if (m_localActive) {
        m_localTool->OnMouseRelease(PosOf(e), e->buttons(), e->modifiers(), e->button(), handled, time, pen);
    } else if (m_suppressedButtons & e->button()) {
        // The tool already sees this button as up because it is suppressed. The real release lifts
        // the suppression and is not passed on.
        m_suppressedButtons &= ~Qt::MouseButtons(e->button());
        return false;
    } else if (AbstractTool* t = Tool()) {
        t->OnMouseRelease(PosOf(e), adjusted(e->buttons()), adjusted(e->modifiers()), e->button(), handled,
                          time, pen);
    }
    return handled;
}

bool ImageWindowWidget::onMouseMove(QMouseEvent* e, unsigned long time)
{
    if (GPU::FastViewport* v = ActiveFastViewport()) v->setFocus(Qt::MouseFocusReason);
    m_assistant->SetMouse(PointT<int>(e->globalPos().x(), e->globalPos().y()));
    if (!IsCompativeActiveForTool()) return false;
    const TabletInfo* pen = m_pen.Lookup(QEvent::MouseMove, e->button(), e->buttons(), time);
    bool handled = false;
    if (m_localActive)
        m_localTool->OnMouseMove(PosOf(e), e->buttons(), e->modifiers(), handled, time, pen);
    else if (AbstractTool* t = Tool())
        t->OnMouseMove(PosOf(e), adjusted(e->buttons()), adjusted(e->modifiers()), handled, time, pen);
    return handled;
}

bool ImageWindowWidget::onWheel(QWheelEvent* e, unsigned long time)
{
    if (m_tabSwitchState != 0) return true;
    GPU::FastViewport* v = ActiveFastViewport();
    if (!v) return false;
    // The dominant axis: Alt turns the vertical wheel into a horizontal one on X11.
    const QPoint angle = e->angleDelta();
    // On a tie the vertical axis wins. An angle of (120, 0) gives a horizontal delta of 120.
    const bool horizontal = std::abs(angle.x()) > std::abs(angle.y());
    const int delta = horizontal ? angle.x() : angle.y();
    const Qt::Orientation orientation = horizontal ? Qt::Horizontal : Qt::Vertical;
    const PointT<int> pos(int(e->position().x()), int(e->position().y()));
    Qt::KeyboardModifiers modifiers = e->modifiers();
    if (IsCompativeActiveForTool()) {
        bool handled = false;
        if (m_localActive) {
            m_localTool->OnMouseWheel(pos, e->buttons(), e->modifiers(), delta, orientation, handled, time);
        } else if (AbstractTool* t = Tool()) {
            // Kept for the code below too, so that scrolling and zooming follow the same modifiers
            // the tool was given.
            modifiers = adjusted(e->modifiers());
            t->OnMouseWheel(pos, adjusted(e->buttons()), modifiers, delta, orientation, handled, time);
        }
        if (handled) return true;
    }
    if (!HasImage(v)) return false;
    const double z = v->ImageZoom();
    if (modifiers & Qt::AltModifier) {
        // A touchpad sends many small deltas: one zoom step per notch of 120.
        bool step = false;
        if (std::abs(delta) >= 120) {
            m_wheelZoomAccum = 0;
            step = true;
        } else {
            // A change of direction drops the remainder, so the first small move back does not
            // have to undo it.
            if ((m_wheelZoomAccum < 0) != (delta < 0)) m_wheelZoomAccum = 0;
            m_wheelZoomAccum += delta;
            if (std::abs(m_wheelZoomAccum) >= 120) {
                // Only one notch is taken off and the rest is kept: three deltas of 50 make 150,
                // which gives one step and leaves 30.
                m_wheelZoomAccum -= m_wheelZoomAccum > 0 ? 120 : -120;
                step = true;
            }
        }
        if (!step) return false;
        const ImageScale current(z);
        const double next = (delta >= 0 ? current.ZoomIn() : current.ZoomOut()).factor;
        // The zoom step changed nothing, so the pivot stays as it is too.
        if (std::fabs(next - z) < 1e-6) return false;
        // The image point under the pointer must stay there. With a = 100, pivot 60 and zoom 1
        // going to 2, the new pivot is 80: the distance on screen was 40 * 1 and is now 20 * 2.
        const PointT<double> a = v->Viewport2Image(PointT<double>(pos.x, pos.y));
        const PointT<double> p = v->ImagePivot();
        v->SetImagePivotZoom(PointT<double>(a.x + (p.x - a.x) * z / next, a.y + (p.y - a.y) * z / next), next,
                             true);
        EmitDefferedUpdate(true);
        return false;
    }
    // Each event scrolls 20 screen pixels whatever the size of its delta, turned into image units:
    // at zoom 2 that is 10. A positive delta moves the pivot up, or left with Control.
    const double shift = (delta >= 0 ? -20.0 : 20.0) / z;
    PointT<double> pivot = v->ImagePivot();
    if (modifiers & Qt::ControlModifier)
        pivot.x += shift;
    else
        pivot.y += shift;
    v->SetImagePivot(pivot, true);
    EmitDefferedUpdate(true);
    return false;
}

bool ImageWindowWidget::onKeyPress(QKeyEvent* e, unsigned long time)
{
    if (m_ignoreKeys) return false;
    const int key = e->key();
    if (key == Qt::Key_Space) {
        if (m_localActive) return false;
        const eSplitIndex index = ActiveViewportIndex();
        if (index != SplitIndexFirst && index != SplitIndexSecond) return false;
        // Repeats of a held Space are swallowed, so the hand is not set up again.
        if (e->isAutoRepeat()) return true;
        SetLocalTool(1);
        // If the left button counts as held, no new press will come for the hand. It is given one
        // at the last pointer position, so the drag goes on without lifting the button.
        if (m_heldButtons & Qt::LeftButton) {
            bool handled = false;
            m_hand.OnMousePress(m_lastPointer, m_heldButtons, m_heldModifiers, Qt::LeftButton, handled, time,
                                nullptr);
        }
        return true;
    }
    bool handled = false;
    if (m_localActive) {
        if (IsCompativeActiveForTool())
            m_localTool->OnKeyPress(unsigned(key), e->modifiers(), e->isAutoRepeat(), handled, time);
        return handled;
    }
    const Qt::KeyboardModifier m = ModifierOfKey(key);
    // As with a held button, the tool already sees this modifier as down; the real press only ends
    // the hold.
    if (m != Qt::NoModifier && (m_heldModifiers & m)) {
        m_heldModifiers &= ~Qt::KeyboardModifiers(m);
        return false;
    }
    const Qt::KeyboardModifiers modifiers = adjusted(e->modifiers());
    if (AbstractTool* t = Tool())
        if (IsCompativeActiveForTool())
            t->OnKeyPress(unsigned(key), modifiers, e->isAutoRepeat(), handled, time);
    if (!handled)
        if (AbstractFilter* f = Filter())
            if (IsCompativeActiveForFilter())
                f->OnKeyPress(unsigned(key), modifiers, e->isAutoRepeat(), handled, time);
    // Tool, filter and panning take turns, each only if the one before left the key unhandled.
    // Panning uses the event's own modifiers.
    if (!handled) handled = PanByKey(key, e->modifiers());
    return handled;
}

// Serves the viewports and the navigator. It returns true only when it set a new pivot, so other
// keys go on to their target.
bool ImageWindowWidget::PanByKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys with Control or Alt are commands of the window, never a move.
    if (modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
    const bool sideways = modifiers & Qt::ShiftModifier;
    GPU::FastViewport* v = ActiveFastViewport();
    // An image that fits the viewport has nowhere to move, so the key is left to others.
    if (!v || !HasImage(v) || !ImageLargerViewport()) return false;
    const double z = v->ImageZoom();
    if (z <= 0) return false;
    // A tenth of the view per arrow, as a document scrolls by lines; a page
    // keeps a tenth of the last view in sight.
    const double across = v->width() / z, down = v->height() / z;
    // Steps are in image units: 800 pixels wide at zoom 2 shows 400, so an arrow moves 40 and a
    // page 360.
    PointT<double> pivot = v->ImagePivot();
    const SizeT<int> image = v->BaseImageSize();
    switch (key) {
    case Qt::Key_Left:
        pivot.x -= across / 10;
        break;
    case Qt::Key_Right:
        pivot.x += across / 10;
        break;
    case Qt::Key_Up:
        pivot.y -= down / 10;
        break;
    case Qt::Key_Down:
        pivot.y += down / 10;
        break;
    case Qt::Key_PageUp:
        (sideways ? pivot.x : pivot.y) -= (sideways ? across : down) * 0.9;
        break;
    case Qt::Key_PageDown:
        (sideways ? pivot.x : pivot.y) += (sideways ? across : down) * 0.9;
        break;
    // The viewport keeps the pivot inside the image: the corners.
    case Qt::Key_Home:
        pivot = PointT<double>(0, 0);
        break;
    case Qt::Key_End:
        pivot = PointT<double>(image.width, image.height);
        break;
    default:
        // Leaves before the pivot is set, so an unrelated key causes no update.
        return false;
    }
    v->SetImagePivot(pivot, true);
    EmitDefferedUpdate(true);
    return true;
}

bool ImageWindowWidget::onKeyRelease(QKeyEvent* e, unsigned long time)
{
    if (m_ignoreKeys) return false;
    const int key = e->key();
    if (key == Qt::Key_Space) {
        // Space ends only the hand; another local tool stays active and the key goes on.
        if (!m_localActive || m_localTool != &m_hand) return false;
        // A held key can send releases marked as repeats; ending the hand on those would break the
        // drag.
        if (e->isAutoRepeat()) return true;
        SetLocalTool(-1);
        return true;
    }
    bool handled = false;
    if (m_localActive) {
        if (IsCompativeActiveForTool())
            m_localTool->OnKeyRelease(unsigned(key), e->modifiers(), e->isAutoRepeat(), handled, time);
        return handled;
    }
    const Qt::KeyboardModifier m = ModifierOfKey(key);
    // Mirrors the held modifiers in onKeyPress: the tool already sees this one as up, so its real
    // release only lifts the suppression.
    if (m != Qt::NoModifier && (m_suppressedModifiers & m)) {
        m_suppressedModifiers &= ~Qt::KeyboardModifiers(m);
        return false;
    }
    const Qt::KeyboardModifiers modifiers = adjusted(e->modifiers());
    if (AbstractTool* t = Tool())
        if (IsCompativeActiveForTool())
            t->OnKeyRelease(unsigned(key), modifiers, e->isAutoRepeat(), handled, time);
    if (!handled)
        if (AbstractFilter* f = Filter())
            if (IsCompativeActiveForFilter())
                f->OnKeyRelease(unsigned(key), modifiers, e->isAutoRepeat(), handled, time);
    return handled;
}

void ImageWindowWidget::onTablet(QTabletEvent* e, unsigned long time)
{
    // Pen data is kept only for the document's tool, and only while it may work on the active
    // viewport; under a local tool nothing is stored.
    if (m_localActive || !Tool() || !IsCompativeActiveForTool()) return;
    TabletInfo info;
    info.z = e->z();
    info.pressure = float(e->pressure());
    info.tangentialPressure = float(e->tangentialPressure());
    info.xTilt = e->xTilt();
    info.yTilt = e->yTilt();
    info.rotation = float(e->rotation());
    info.device = int(e->deviceType());
    info.pointerType = int(e->pointerType());
    m_pen.Store(e->type(), time, info);
}

} // namespace DataView
} // namespace Qorva
