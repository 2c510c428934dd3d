// The layout item of one widget in a line dock.
#pragma once

#include "gui/docking/DockTypes.h"

#include <QWidgetItem>

namespace Qorva {
namespace GUI {

// A plain widget keeps the size it was given: its preferred size is its
// current size, so a line of plain widgets does not spring back after a
// splitter drag.
class LineDockLayoutItem : public QWidgetItem
{
public:
    explicit LineDockLayoutItem(QWidget* widget) : QWidgetItem(widget) {}

    QSize sizeHint() const override;
    // Tells a panel group's layout that the mouse set its size; nothing for
    // other widgets.
    void setResizeType(fResizeByMouseType flags);
};

} // namespace GUI
} // namespace Qorva
