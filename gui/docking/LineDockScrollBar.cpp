// The line dock's scroll bar.
#include "gui/docking/LineDockScrollBar.h"

namespace Qorva {
namespace GUI {

LineDockScrollBar::LineDockScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    hide();
}

void LineDockScrollBar::showEvent(QShowEvent* event)
{
    QScrollBar::showEvent(event);
    emit showing();
}

} // namespace GUI
} // namespace Qorva
