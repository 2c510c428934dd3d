// The roll-up bar: the frame follows the window side, the roll-up button (or
// the window's own outer buttons) toggles, and two timers debounce the hover
// popup so that passing over the bar does not flash the contents.
#include "gui/kit/RollupBar.h"

#include "style/core/StyleHelpers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>

namespace Qorva {
namespace GUI {

// Keeps one contents widget in the bar's layout while expanded and lends it to a Qt::Popup window
// when the rolled-up bar is hovered. Clicks on the bar's own or the outer buttons reach
// setExpanded, which moves the contents back if needed, swaps the buttons, refreshes icon and
// background and emits expandChanged. Hovering runs beside this: enterEvent starts the show timer,
// leaveEvent and the popup's event filter start the hide timer, and a pointer that returns stops
// it. Both paths depend on m_expanded, and the hover path does nothing while it is true.
int RollupBar::s_skipHover = 0;

namespace {

const char* const shapeProperty = "qorvaShape";

// The button is the first item of the layout and the contents follow it, so the direction alone
// keeps the button at the window's outer edge: RightToLeft puts it at the far right of a
// right-hand bar.
QBoxLayout::Direction directionFor(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::RightToolBarArea:
        return QBoxLayout::RightToLeft;
    case Qt::TopToolBarArea:
        return QBoxLayout::TopToBottom;
    case Qt::BottomToolBarArea:
        return QBoxLayout::BottomToTop;
    default:
        return QBoxLayout::LeftToRight;
    }
}

} // namespace

RollupBar::RollupBar(QWidget* parent, Qt::ToolBarArea area, QWidget* contents)
    : QWidget(parent), m_showTimer(this), m_hideTimer(this)
{
    // A child of the bar for ownership, yet a window of its own because of Qt::Popup.
    m_popup = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
    m_popupLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_popup);
    m_popupLayout->setContentsMargins(0, 0, 0, 0);
    m_popupLayout->setSpacing(0);
    // The moves over the bar while the popup is open reach only the popup.
    m_popup->setMouseTracking(true);
    m_popup->installEventFilter(this);

    m_rollupBtn = new QToolButton(this);
    m_rollupBtn->setObjectName(QStringLiteral("rollupBtn"));
    m_rollupBtn->setCheckable(false);
    m_rollupBtn->setAutoRaise(true);
    m_rollupBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_rollupBtn->setIconSize(QSize(16, 16));
    m_rollupBtn->setProperty(shapeProperty, QStringLiteral("None"));
    // The strip's background is the button's window brush; a tool button
    // would otherwise fill itself with its button colour.
    m_rollupBtn->setBackgroundRole(QPalette::Window);
    // Taken before any pixmap is set, so that rebuildBackground can return to it.
    m_defaultBrush = m_rollupBtn->palette().brush(QPalette::Window);
    connect(m_rollupBtn, &QToolButton::clicked, this, &RollupBar::my_rollupBtn_clicked);

    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Ties the bar's minimum and maximum size to the layout, so the bar shrinks to its button when
    // the contents are hidden.
    m_layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    m_layout->addWidget(m_rollupBtn);
    m_rollupBtn->setVisible(m_rollupEnabled && (!m_outerControl || !m_expanded));

    // Named so that the hover behaviour can be observed from outside.
    m_showTimer.setObjectName(QStringLiteral("showTimer"));
    m_hideTimer.setObjectName(QStringLiteral("hideTimer"));
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(250);
    connect(&m_showTimer, &QTimer::timeout, this, &RollupBar::showPopup);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(350);
    connect(&m_hideTimer, &QTimer::timeout, this, &RollupBar::hidePopup);

    // Needs the layout and the button made above. The default area 0 equals m_area, so setArea
    // then returns at once and the frame is not built until a later call names a side.
    setArea(area);
    setContentsWidget(contents);
}

// The child widgets are deleted only afterwards, by QWidget's destructor, when this class's
// members are gone, so their ways back into the bar are cut first. The outer buttons are held by
// plain pointers: they must outlive the bar or be released earlier with setOuterControl(nullptr,
// nullptr).
RollupBar::~RollupBar()
{
    m_showTimer.stop();
    m_hideTimer.stop();
    m_showTimer.disconnect(this);
    m_hideTimer.disconnect(this);
    m_rollupBtn->disconnect(this);
    if (m_outer1) m_outer1->disconnect(this);
    if (m_outer2) m_outer2->disconnect(this);
    m_popup->removeEventFilter(this);
}

void RollupBar::setArea(Qt::ToolBarArea area)
{
    if (area == m_area) return;
    m_area = area;
    rebuildFrame();
    rebuildIcon();
}

void RollupBar::rebuildFrame()
{
    m_layout->setDirection(directionFor(m_area));
    const bool vertical = m_area == Qt::LeftToolBarArea || m_area == Qt::RightToolBarArea;
    const QSizePolicy policy = vertical ? QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding)
                                        : QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_rollupBtn->setSizePolicy(policy);
    setSizePolicy(policy);
}

// The parent widget is the only record of where the contents are. They stay in the popup after it
// hides, until setExpanded(true) fetches them back.
bool RollupBar::contentsInPopup() const
{
    return m_contents && m_contents->parentWidget() == m_popup;
}

void RollupBar::setContentsWidget(QWidget* contents)
{
    if (contents == m_contents) return;
    if (m_contents) {
        if (m_expanded) m_contents->hide();
        // The old contents may sit in either layout; removing them from the one that does not hold
        // them has no effect.
        m_layout->removeWidget(m_contents);
        m_popupLayout->removeWidget(m_contents);
        // Deferred, so that a signal of the old contents may itself lead to their replacement.
        m_contents->deleteLater();
    }
    m_contents = contents;
    if (!m_contents) return;
    m_contents->setParent(this);
    m_layout->addWidget(m_contents);
    // New contents start in the bar even when rolled up, only hidden; showPopup moves them at the
    // first hover.
    m_contents->setVisible(m_expanded);
}

void RollupBar::setBackgrounds(const QPixmap& expanded, const QPixmap& rolledUp)
{
    m_expandedBackground = expanded;
    m_rolledUpBackground = rolledUp;
    rebuildBackground();
}

void RollupBar::rebuildBackground()
{
    const QPixmap& pixmap = m_expanded ? m_expandedBackground : m_rolledUpBackground;
    QPalette palette = m_rollupBtn->palette();
    // A null pixmap brings back the original brush and, below, switches the fill off again.
    const QBrush brush = pixmap.isNull() ? m_defaultBrush : QBrush(pixmap);
    palette.setBrush(QPalette::All, QPalette::Window, brush);
    m_rollupBtn->setPalette(palette);
    m_rollupBtn->setAutoFillBackground(!pixmap.isNull());
}

// With pointsOut the arrow points to the window side the bar sits on, otherwise into the window. A
// left bar thus shows "left" while expanded, to roll up, and "right" while rolled up.
void RollupBar::rebuildIcon(QToolButton* button, bool pointsOut)
{
    const char* side = nullptr;
    switch (m_area) {
    case Qt::LeftToolBarArea:
        side = pointsOut ? "left" : "right";
        break;
    case Qt::RightToolBarArea:
        side = pointsOut ? "right" : "left";
        break;
    case Qt::TopToolBarArea:
        side = pointsOut ? "top" : "bottom";
        break;
    case Qt::BottomToolBarArea:
        side = pointsOut ? "bottom" : "top";
        break;
    default:
        break;
    }
    QString prefix = QStringLiteral(":/png/expand_to_");
    if (side) prefix += QLatin1String(side);
    button->setIcon(Style::iconByPrefix(prefix));
}

void RollupBar::rebuildIcon()
{
    rebuildIcon(m_rollupBtn, m_expanded);
    // A single outer button mirrors the bar's own icon. Two outer buttons stand for one state each
    // and keep the icons given in setOuterControl.
    if (m_outerControl && m_outer1 == m_outer2) m_outer1->setIcon(m_rollupBtn->icon());
}

void RollupBar::setOuterControl(QToolButton* b1, QToolButton* b2)
{
    // The old buttons are disconnected first: a button passed in again would otherwise be
    // connected twice, and one click would toggle the bar twice, leaving it as it was.
    if (m_outerControl) {
        disconnect(m_outer1, &QToolButton::clicked, this, &RollupBar::my_rollupBtn_clicked);
        if (m_outer2 != m_outer1)
            disconnect(m_outer2, &QToolButton::clicked, this, &RollupBar::my_rollupBtn_clicked);
    }
    // A single button may come in either argument and then fills both pointers; equal pointers
    // mean one button everywhere in this class. Two nulls end the outer control.
    m_outer1 = b1 ? b1 : b2;
    m_outer2 = b2 ? b2 : m_outer1;
    m_outerControl = m_outer1 != nullptr;
    if (!m_outerControl) return;

    connect(m_outer1, &QToolButton::clicked, this, &RollupBar::my_rollupBtn_clicked);
    m_outer1->setProperty(shapeProperty, QStringLiteral("None"));
    if (m_outer1 == m_outer2) {
        m_outer1->setIcon(m_rollupBtn->icon());
        return;
    }
    connect(m_outer2, &QToolButton::clicked, this, &RollupBar::my_rollupBtn_clicked);
    m_outer2->setProperty(shapeProperty, QStringLiteral("None"));
    // The side is read from m_area now and not refreshed later, so the area has to be set before
    // two buttons are. Which of them is visible is settled by the next setExpanded or
    // setEnableRollup.
    rebuildIcon(m_outer1, true);
    rebuildIcon(m_outer2, false);
}

// Does not return early when the state is unchanged, so expandChanged is emitted at every call.
// Without contents only the flag, the icon and the background change, and the buttons keep their
// visibility.
void RollupBar::setExpanded(bool expanded)
{
    if (m_contents) {
        const bool twoOuter = m_outerControl && m_outer1 != m_outer2;
        if (expanded) {
            if (contentsInPopup()) {
                m_popupLayout->removeWidget(m_contents);
                // setParent hides the widget, hence the show() further down.
                m_contents->setParent(this);
                m_layout->addWidget(m_contents);
            }
            if (m_rollupEnabled && m_outerControl) {
                m_rollupBtn->hide();
                if (twoOuter) {
                    m_outer1->show();
                    m_outer2->hide();
                }
            }
            m_contents->show();
        } else {
            m_contents->hide();
            if (m_rollupEnabled && m_outerControl) {
                m_rollupBtn->show();
                if (twoOuter) {
                    m_outer1->hide();
                    m_outer2->show();
                }
            }
            // Set to 1 rather than counted up, so several roll-ups in a row still swallow a single
            // hover. With outer control no hover is swallowed.
            if (!m_outerControl) s_skipHover = 1;
        }
        if (m_popup->isVisible()) m_popup->hide();
    }
    // Set before the two rebuilds, which read it, and before the signal, so that listeners find
    // the new state in isExpanded().
    m_expanded = expanded;
    rebuildIcon();
    rebuildBackground();
    emit expandChanged(expanded);
}

void RollupBar::setEnableRollup(bool enable)
{
    m_rollupEnabled = enable;
    if (m_outerControl) {
        m_rollupBtn->setVisible(enable && !m_expanded);
        if (m_outer1 == m_outer2) {
            m_outer1->setVisible(enable);
        } else {
            m_outer1->setVisible(enable && m_expanded);
            m_outer2->setVisible(enable && !m_expanded);
        }
    } else {
        m_rollupBtn->setVisible(enable);
    }
    // Without a button a rolled-up bar could not be opened by a click, so it is expanded here.
    // m_rollupEnabled is already false, which keeps setExpanded from showing the buttons again.
    if (!enable && !m_expanded) setExpanded(true);
}

void RollupBar::my_rollupBtn_clicked()
{
    setExpanded(!m_expanded);
}

void RollupBar::hidePopup()
{
    m_popup->hide();
}

void RollupBar::showPopup()
{
    if (m_expanded || m_popup->isVisible()) return;
    QSize contentsSize;
    if (m_contents) {
        if (!contentsInPopup()) {
            m_layout->removeWidget(m_contents);
            m_contents->setParent(m_popup);
            m_popupLayout->addWidget(m_contents);
        }
        m_contents->show();
        contentsSize = m_contents->size();
        // Contents that were never laid out in the bar have no size yet.
        if (contentsSize.isEmpty()) contentsSize = m_contents->sizeHint();
    }
    const int W = width(), H = height();
    const int w = contentsSize.width(), h = contentsSize.height();
    QRect geometry(QPoint(0, 0), contentsSize);
    // In the bar's coordinates: the contents give the thickness, the bar the length. The popup
    // opens beside the strip, or over it under outer control. For a left bar of 20 x 400 and
    // contents 150 wide that is x = 20 or x = 0, each 150 x 400; for a right bar x = -150 or 20 -
    // 150 = -130.
    switch (m_area) {
    case Qt::LeftToolBarArea:
        geometry = m_outerControl ? QRect(0, 0, w, H) : QRect(W, 0, w, H);
        break;
    case Qt::RightToolBarArea:
        geometry = m_outerControl ? QRect(W - w, 0, w, H) : QRect(-w, 0, w, H);
        break;
    case Qt::TopToolBarArea:
        geometry = m_outerControl ? QRect(0, 0, W, h) : QRect(0, H, W, h);
        break;
    case Qt::BottomToolBarArea:
        geometry = m_outerControl ? QRect(0, H - h, W, h) : QRect(0, -h, W, h);
        break;
    default:
        break;
    }
    // The popup is a window, so its position has to be in screen coordinates.
    m_popup->setGeometry(QRect(mapToGlobal(geometry.topLeft()), geometry.size()));
    m_popup->show();
}

bool RollupBar::pointerOverBarOrPopup(const QPoint& global) const
{
    return rect().contains(mapFromGlobal(global)) || m_popup->rect().contains(m_popup->mapFromGlobal(global));
}

void RollupBar::startHideTimerIfLeft(const QPoint& global)
{
    // If a menu or a drop-down list opened from the contents is the active popup, the pointer may
    // move onto it without closing this one.
    if (!m_popup->isVisible() || QApplication::activePopupWidget() != m_popup) return;
    if (!pointerOverBarOrPopup(global)) m_hideTimer.start();
}

void RollupBar::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    if (m_expanded) return;
    // Stopped before the checks below, so that coming back to the strip keeps an open popup open.
    m_hideTimer.stop();
    if (m_popup->isVisible() || window() != QApplication::activeWindow()) return;
    // The swallowed entry starts no timer; the pointer has to leave the strip and enter again to
    // pop the contents up.
    if (s_skipHover > 0) {
        --s_skipHover;
        return;
    }
    m_showTimer.start();
}

void RollupBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_expanded) return;
    m_showTimer.stop();
    // A leave event carries no position, so the cursor is asked. Moving from the strip straight
    // onto the popup does not count as leaving.
    startHideTimerIfLeft(QCursor::pos());
}

bool RollupBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_popup) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        if (!m_expanded) m_hideTimer.stop();
        break;
    case QEvent::Leave:
        if (!m_expanded) startHideTimerIfLeft(QCursor::pos());
        break;
    case QEvent::MouseMove:
        // An open popup takes every mouse move of the application, so the
        // bar beneath gets no enter or leave of its own: the moves tell
        // whether the pointer came back onto the bar or left it again.
        if (!m_expanded) {
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
            // A running hide timer is left alone while the pointer moves outside; restarting it at
            // each move would keep the popup open for as long as the mouse moves.
            if (pointerOverBarOrPopup(global))
                m_hideTimer.stop();
            else if (!m_hideTimer.isActive())
                startHideTimerIfLeft(global);
        }
        break;
    case QEvent::ContextMenu:
    case QEvent::StatusTip:
        // The window's own context menu and status bar answer for the popup
        // as they do for the bar; the copy is not spontaneous.
        if (QWidget* target = parentWidget()) {
            if (event->type() == QEvent::ContextMenu) {
                auto* menu = static_cast<QContextMenuEvent*>(event);
                // The event's local position belongs to the popup, so it is worked out anew for
                // the target; the global one stays.
                QContextMenuEvent copy(menu->reason(), target->mapFromGlobal(menu->globalPos()),
                                       menu->globalPos(), menu->modifiers());
                QCoreApplication::sendEvent(target, &copy);
            } else {
                QCoreApplication::sendEvent(target, event);
            }
        }
        break;
    default:
        break;
    }
    // Events are only watched, never consumed: the popup still handles each of them itself.
    return false;
}

} // namespace GUI
} // namespace Qorva
