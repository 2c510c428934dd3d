// The hover routing of the docks that bring their own hover handlers, the
// line docks and the main window: the three hover events to the handlers, and
// from a handler the event's position, in global coordinates, to the layout
// that draws the splitter cursor.
#pragma once

#include <QEvent>
#include <QHoverEvent>
#include <QPoint>
#include <QWidget>

namespace Qorva {
namespace GUI {
namespace Docking {

// Sends HoverEnter, HoverLeave and HoverMove to the dock's HoverEnterEvent,
// HoverLeaveEvent and HoverMoveEvent (virtual: a floating dock takes its
// sizing border first); false, sending nothing, for any other event.
template <class Dock> bool RouteHover(Dock& dock, QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        dock.HoverEnterEvent(static_cast<QHoverEvent*>(event));
        return true;
    case QEvent::HoverLeave:
        dock.HoverLeaveEvent(static_cast<QHoverEvent*>(event));
        return true;
    case QEvent::HoverMove:
        dock.HoverMoveEvent(static_cast<QHoverEvent*>(event));
        return true;
    default:
        return false;
    }
}

// Accepts the event when the layout's handler takes its position.
template <class Layout>
void ForwardHover(const QWidget& dock, Layout& layout, bool (Layout::*handler)(const QPoint&),
                  QHoverEvent* event)
{
    event->setAccepted((layout.*handler)(dock.mapToGlobal(event->pos())));
}

} // namespace Docking
} // namespace GUI
} // namespace Qorva
