// The main window's item for a docked widget: its sizes are those of the
// widget's layout, not the widget's own hints.
#pragma once

#include "gui/docking/DockTypes.h"

#include <QWidgetItem>

namespace Qorva {
namespace GUI {

class MainWindowItem : public QWidgetItem
{
public:
    explicit MainWindowItem(QWidget* widget) : QWidgetItem(widget) {}

    // A widget without a layout answers with its own hints.
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;

    // Passed on to a line dock's layout; nothing for other widgets.
    void setResizeType(fResizeByMouseType flags);
};

} // namespace GUI
} // namespace Qorva
