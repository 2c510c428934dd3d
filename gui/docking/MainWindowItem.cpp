// The main window's item.
#include "gui/docking/MainWindowItem.h"

#include "gui/docking/LineDockLayout.h"

#include <QLayout>
#include <QWidget>

namespace Qorva {
namespace GUI {

// Asks the layout directly, so a hidden widget still gets its layout's answer where QWidgetItem
// would give 0 x 0. The cast is needed because widget() is not a const method.
QSize MainWindowItem::sizeHint() const
{
    const QLayout* layout = const_cast<MainWindowItem*>(this)->widget()->layout();
    return layout ? layout->sizeHint() : QWidgetItem::sizeHint();
}

QSize MainWindowItem::minimumSize() const
{
    const QLayout* layout = const_cast<MainWindowItem*>(this)->widget()->layout();
    return layout ? layout->minimumSize() : QWidgetItem::minimumSize();
}

QSize MainWindowItem::maximumSize() const
{
    const QLayout* layout = const_cast<MainWindowItem*>(this)->widget()->layout();
    return layout ? layout->maximumSize() : QWidgetItem::maximumSize();
}

void MainWindowItem::setResizeType(fResizeByMouseType flags)
{
    // The cast gives null for a missing layout and for another kind of layout alike, so the call
    // then has no effect.
    if (auto* layout = qobject_cast<LineDockLayout*>(widget()->layout())) layout->setResizeType(flags);
}

} // namespace GUI
} // namespace Qorva
