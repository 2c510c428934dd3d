// The line dock's item.
#include "gui/docking/LineDockLayoutItem.h"

#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelGroupLayout.h"
#include "gui/docking/ToolPalette.h"

#include <QWidget>

namespace Qorva {
namespace GUI {

QSize LineDockLayoutItem::sizeHint() const
{
    // Tool palettes and panel groups answer with their own preferred size;
    // every other widget keeps its size.
    QWidget* w = const_cast<LineDockLayoutItem*>(this)->widget();
    if (qobject_cast<ToolPalette*>(w) || qobject_cast<DockPanelGroup*>(w)) return QWidgetItem::sizeHint();
    return w->size();
}

void LineDockLayoutItem::setResizeType(fResizeByMouseType flags)
{
    // Only a panel group's layout takes over the size it is given.
    if (auto* layout = qobject_cast<DockPanelGroupLayout*>(widget() ? widget()->layout() : nullptr))
        layout->setResizeType(flags);
}

} // namespace GUI
} // namespace Qorva
