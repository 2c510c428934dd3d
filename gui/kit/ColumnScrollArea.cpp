// The column's scroll area: the bar is switched on or off from the
// content's height at the barless width, before Qt lays the area out.
#include "gui/kit/ColumnScrollArea.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>

#include <algorithm>

namespace Qorva {
namespace GUI {

ColumnScrollArea::ColumnScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
}

int ColumnScrollArea::barlessWidth() const
{
    // The bars stand inside the frame; the viewport has no margins here.
    return contentsRect().width();
}

int ColumnScrollArea::heightNeeded(int width) const
{
    const QWidget* content = widget();
    if (!content) return 0;
    // What the area resizes its content to at least, as Qt's area measures it.
    int height = content->minimumSizeHint().expandedTo(content->minimumSize()).height();
    const bool byWidth = content->layout() ? content->layout()->hasHeightForWidth()
                                           : content->sizePolicy().hasHeightForWidth();
    if (byWidth) height = std::max(height, content->heightForWidth(width));
    return height;
}

void ColumnScrollArea::decideBar()
{
    if (!widget()) return;
    const Qt::ScrollBarPolicy wanted = heightNeeded(barlessWidth()) > contentsRect().height()
                                           ? Qt::ScrollBarAlwaysOn
                                           : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != wanted) setVerticalScrollBarPolicy(wanted);
}

bool ColumnScrollArea::event(QEvent* event)
{
    // The content asks for a new layout when its rows change.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange) decideBar();
    return QScrollArea::event(event);
}

bool ColumnScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        decideBar();
    return QScrollArea::eventFilter(watched, event);
}

void ColumnScrollArea::resizeEvent(QResizeEvent* event)
{
    decideBar();
    QScrollArea::resizeEvent(event);
}

} // namespace GUI
} // namespace Qorva
