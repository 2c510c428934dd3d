// The scroll bars' corner piece.
#include "DataView/ImageWindow/ScrollBarsJoint.h"

#include "style/core/StyleManager.h"

#include <QPainter>
#include <QPixmap>

namespace Qorva {
namespace DataView {

// Looks up and loads the skin's corner image at each repaint and draws it unscaled from the top
// left; if it cannot be loaded, the widget paints nothing of its own.
ScrollBarsJoint::ScrollBarsJoint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScrollBarsJoint"));
}

void ScrollBarsJoint::paintEvent(QPaintEvent*)
{
    const QPixmap pixmap(Style::StyleManager::realName(QStringLiteral("skin/scrollbars-joint.png")));
    if (pixmap.isNull()) return;
    QPainter p(this);
    p.drawPixmap(0, 0, pixmap);
}

} // namespace DataView
} // namespace Qorva
