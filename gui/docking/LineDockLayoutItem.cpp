// The line dock's item.
#include "gui/docking/LineDockLayoutItem.h"

#include "gui/docking/ToolPalette.h"

#include <QWidget>

namespace Qorva {
namespace GUI {

QSize LineDockLayoutItem::sizeHint() const
{
    // Tool palettes (and panel groups, with their issue) answer with their
    // own preferred size; every other widget keeps its size.
    QWidget* w = const_cast<LineDockLayoutItem*>(this)->widget();
    if (qobject_cast<ToolPalette*>(w)) return QWidgetItem::sizeHint();
    return w->size();
}

void LineDockLayoutItem::setResizeType(fResizeByMouseType)
{
    // Only a panel group's layout takes over the size it is given.
}

} // namespace GUI
} // namespace Qorva
