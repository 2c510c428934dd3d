// The line dock's item.
#include "gui/docking/LineDockLayoutItem.h"

#include <QWidget>

namespace Qorva {
namespace GUI {

QSize LineDockLayoutItem::sizeHint() const
{
    // Panel groups and tool palettes answer with their own preferred size
    // (their issue adds that branch); every other widget keeps its size.
    return const_cast<LineDockLayoutItem*>(this)->widget()->size();
}

void LineDockLayoutItem::setResizeType(fResizeByMouseType)
{
    // Only a panel group's layout takes over the size it is given.
}

} // namespace GUI
} // namespace Qorva
