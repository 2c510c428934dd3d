// The floating dock: its header drag and border resize, fitting the window to
// its contents, the events it hands to the main window and its settings block.
#include "gui/docking/FloatingDock.h"

#include "gui/docking/LineDockLayout.h"
#include "gui/docking/ToolPalette.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace Qorva {
namespace GUI {

FloatingDock::FloatingDock(QWidget* parent) : LineDock(DockAreaAll, parent, Qt::WindowFlags(Qt::SplashScreen))
{
    setAttribute(Qt::WA_Hover);
    frameWidth = style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this);
    setContentsMargins(frameWidth, frameWidth, frameWidth, frameWidth);
    lineLayout()->setSizeConstraint(QLayout::SetMinAndMaxSize);
    connect(lineLayout(), &LineDockLayout::FloatingDockAdjustSize, this, &FloatingDock::adjustSize,
            Qt::QueuedConnection);
    connect(this, &FloatingDock::showDockZone, &sDockList, &DockList::updateDockZone);
    connect(this, &FloatingDock::takeMe, &sDockList, &DockList::comeToMe);
}

FloatingDock::fResizeSides FloatingDock::inSizingBorder(const QPoint& p) const
{
    fResizeSides sides;
    if (!rect().contains(p)) return sides;
    const int w = width(), h = height(), x = p.x(), y = p.y();
    // The corners are triangles, so they are easy to hit diagonally.
    if (x + y <= 10) return ResizeLeft | ResizeTop;
    if ((w - 1 - x) + y <= 10) return ResizeTop | ResizeRight;
    if (x + (h - 1 - y) <= 10) return ResizeLeft | ResizeBottom;
    if ((w - 1 - x) + (h - 1 - y) <= 10) return ResizeRight | ResizeBottom;
    if (x <= frameWidth) sides |= ResizeLeft;
    if (y <= frameWidth) sides |= ResizeTop;
    if (w - 1 - x <= frameWidth) sides |= ResizeRight;
    if (h - 1 - y <= frameWidth) sides |= ResizeBottom;
    return sides;
}

bool FloatingDock::inHeader(const QPoint& p) const
{
    const QRect contents = contentsRect();
    const int header =
        style()->pixelMetric(static_cast<QStyle::PixelMetric>(QStyle::PM_CustomBase + 1), nullptr, this);
    QRect strip = contents;
    strip.setHeight(std::min(header, contents.height()));
    return strip.contains(p);
}

bool FloatingDock::changeCursorShape(fResizeSides sides)
{
    if (cursorSet) {
        if (sides == 0) {
            unsetCursor();
            cursorSet = false;
        }
        return false;
    }
    Qt::CursorShape shape;
    if (sides.testFlag(ResizeLeft) && sides.testFlag(ResizeTop))
        shape = Qt::SizeFDiagCursor;
    else if (sides.testFlag(ResizeRight) && sides.testFlag(ResizeBottom))
        shape = Qt::SizeFDiagCursor;
    else if ((sides.testFlag(ResizeRight) && sides.testFlag(ResizeTop)) ||
             (sides.testFlag(ResizeLeft) && sides.testFlag(ResizeBottom)))
        shape = Qt::SizeBDiagCursor;
    else if (sides & (ResizeTop | ResizeBottom))
        shape = Qt::SizeVerCursor;
    else if (sides & (ResizeLeft | ResizeRight))
        shape = Qt::SizeHorCursor;
    else
        return false;
    setCursor(shape);
    cursorSet = true;
    return true;
}

fDockType FloatingDock::dragType() const
{
    fDockType type = lineLayout()->myDockType();
    // A single panel group is itself what a panel-group line takes.
    if (lineLayout()->count() == 1 && (type & DockTypeTakesPanelGroups)) type |= DockTypePanelGroup;
    return type;
}

bool FloatingDock::startPress(const QPoint& pos, const QPoint& globalPos)
{
    lastGlobalPos = globalPos;
    resizeSides = inSizingBorder(pos);
    if (resizeSides != 0) {
        activateWindow();
        return true;
    }
    if (inHeader(pos)) {
        dragging = true;
        setWindowOpacity(0.75);
        return true;
    }
    return false;
}

void FloatingDock::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && startPress(event->pos(), event->globalPos())) {
        event->accept();
        return;
    }
    LineDock::mousePressEvent(event);
}

bool FloatingDock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* press = static_cast<QMouseEvent*>(event);
        // The position as the filtered widget reports it: the first widget
        // sits just inside the frame, under the header strip.
        if (press->button() == Qt::LeftButton && startPress(press->pos(), press->globalPos())) {
            SetMouseGrabberWidget(this);
            return true;
        }
    }
    return LineDock::eventFilter(watched, event);
}

void FloatingDock::mouseMoveEvent(QMouseEvent* event)
{
    QPoint global = event->globalPos();
    const QPoint d = global - lastGlobalPos;
    if (dragging) {
        move(pos() + d);
        emit showDockZone(global, dragType(), allowedAreas());
    } else if (resizeSides == 0) {
        LineDock::mouseMoveEvent(event);
    } else {
        const QSize minimum = minimumSize(), maximum = maximumSize();
        int x = geometry().x(), y = geometry().y();
        const int w = width(), h = height();
        int newWidth = w, newHeight = h;
        int excessX = 0, excessY = 0;
        lineLayout()->setStartFirst(false);
        if (resizeSides & ResizeLeft) {
            newWidth = std::clamp(w - d.x(), minimum.width(), maximum.width());
            x += w - newWidth;
            excessX = (w - d.x()) - newWidth;
        } else if (resizeSides & ResizeRight) {
            newWidth = std::clamp(w + d.x(), minimum.width(), maximum.width());
            excessX = newWidth - w - d.x();
        }
        if (resizeSides & ResizeTop) {
            newHeight = std::clamp(h - d.y(), minimum.height(), maximum.height());
            y += h - newHeight;
            excessY = (h - d.y()) - newHeight;
            lineLayout()->setStartFirst(true);
        } else if (resizeSides & ResizeBottom) {
            newHeight = std::clamp(h + d.y(), minimum.height(), maximum.height());
            excessY = newHeight - h - d.y();
        }
        if (excessX != 0 || excessY != 0) {
            // Back onto the border, which the limit stopped.
            global += QPoint(excessX, excessY);
            QCursor::setPos(global);
        }
        fResizeByMouseType changed;
        if (newWidth != w) changed |= ResizedWidthByMouse;
        if (newHeight != h) changed |= ResizedHeightByMouse;
        lineLayout()->setResizeType(changed);
        setGeometry(x, y, newWidth, newHeight);
    }
    lastGlobalPos = global;
}

void FloatingDock::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    resizeSides = {};
    if (dragging) {
        setWindowOpacity(1.0);
        dragging = false;
        // The drop may merge this window into a line and delete it later.
        emit takeMe();
    }
    lineLayout()->onMouseRelease();
}

void FloatingDock::leaveEvent(QEvent* event)
{
    if (!dragging && resizeSides == 0) unsetCursor();
    LineDock::leaveEvent(event);
}

void FloatingDock::HoverEnterEvent(QHoverEvent* event)
{
    if (changeCursorShape(inSizingBorder(event->pos())))
        event->accept();
    else
        LineDock::HoverEnterEvent(event);
}

void FloatingDock::HoverMoveEvent(QHoverEvent* event)
{
    if (changeCursorShape(inSizingBorder(event->pos())))
        event->accept();
    else
        LineDock::HoverMoveEvent(event);
}

void FloatingDock::HoverLeaveEvent(QHoverEvent* event)
{
    if (cursorSet) {
        unsetCursor();
        cursorSet = false;
    }
    event->ignore();
}

bool FloatingDock::event(QEvent* event)
{
    if (event->type() == QEvent::ContextMenu || event->type() == QEvent::StatusTip) {
        // The main window shows the menus and the status tips.
        if (QWidget* parent = parentWidget()) {
            event->setAccepted(true);
            QCoreApplication::sendEvent(parent, event);
        }
        return true;
    }
    return LineDock::event(event);
}

void FloatingDock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameDockWidget, &option, &painter, this);
}

void FloatingDock::resizeEvent(QResizeEvent* event)
{
    if (event->size() != event->oldSize()) {
        const int w = width(), h = height();
        // The whole rectangle without its four corner pixels.
        QRegion mask(QRect(QPoint(0, 1), QPoint(w - 1, h - 2)));
        mask += QRect(QPoint(1, 0), QPoint(w - 2, h - 1));
        setMask(mask);
    }
    LineDock::resizeEvent(event);
}

void FloatingDock::adjustSize()
{
    if (!isVisible()) return;
    const QMargins m = contentsMargins();
    const QSize margins(m.left() + m.right(), m.top() + m.bottom());
    LineDockLayout* layout = lineLayout();
    const QSize cap(DockMaxSize, DockMaxSize);
    const QSize minimum = (layout->minimumSize() + margins).boundedTo(cap);
    const QSize maximum = (layout->maximumSize() + margins).expandedTo(minimum).boundedTo(cap);
    setMinimumSize(minimum);
    setMaximumSize(maximum);
    QSize size = this->size();
    QScreen* screen = QGuiApplication::screenAt(mapToGlobal(QPoint(0, 0)));
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, DockMaxSize, DockMaxSize);
    const QSize hint = layout->sizeHint() + margins;
    if (layout->orientation() == Qt::Vertical)
        size.setHeight(std::min(hint.height(), available.height() * 9 / 10));
    else
        size.setWidth(std::min(hint.width(), available.width() * 9 / 10));
    size = size.expandedTo(minimum).boundedTo(maximum);
    if (size.width() >= 0 && size.height() >= 0) resize(size);
}

void FloatingDock::saveState(QSettings& settings) const
{
    saveLineState(settings, QStringLiteral("FloatingDock"), saveGeometry());
}

void FloatingDock::restoreState(QSettings& settings, std::vector<DockPanel*>& panels,
                                std::vector<ToolPalette*>& palettes)
{
    restoreLineState(settings, QStringLiteral("FloatingDock"), panels, palettes, /*floating=*/true);
}

} // namespace GUI
} // namespace Qorva
