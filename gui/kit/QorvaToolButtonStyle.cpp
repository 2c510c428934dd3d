// Bare-icon tool buttons: the pixmap of the icon's mode and state, centred.
#include "gui/kit/QorvaToolButtonStyle.h"

#include <QPainter>
#include <QStyleOptionToolButton>

#include <algorithm>

namespace Qorva {
namespace GUI {

// Draws the icon of a tool button, then its menu arrow and any text, each only when the option
// asks for it. The icon follows the option's own state, while arrow and text use an adjusted copy
// in which an active menu part counts as sunken. Other complex controls go to ForwardingStyle.
void QorvaToolButtonStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                              const QWidget* w) const
{
    if (cc != CC_ToolButton) {
        ForwardingStyle::drawComplexControl(cc, opt, p, w);
        return;
    }
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(opt);
    if (!tool) return;

    const QRect buttonRect = subControlRect(cc, tool, SC_ToolButton, w);
    const QRect menuRect = subControlRect(cc, tool, SC_ToolButtonMenu, w);
    State state = tool->state;
    if ((state & State_AutoRaise) && !(state & (State_MouseOver | State_Enabled))) state &= ~State_Raised;
    if (tool->activeSubControls & SC_ToolButtonMenu) state |= State_Sunken;

    if (tool->subControls & SC_ToolButton) {
        // Capped by the button on each side: a 32 x 32 icon in a 24 x 20 button asks for a 24 x 20
        // pixmap.
        const QSize size(std::min(buttonRect.width(), tool->iconSize.width()),
                         std::min(buttonRect.height(), tool->iconSize.height()));
        QIcon::Mode mode = QIcon::Normal;
        if (!(tool->state & State_Enabled))
            mode = QIcon::Disabled;
        else if ((tool->state & State_MouseOver) && (tool->state & State_AutoRaise))
            mode = QIcon::Active;
        // Reads tool->state, not the adjusted copy, so an active menu part does not by itself
        // switch the icon to On.
        const QIcon::State iconState = (tool->state & (State_Sunken | State_On)) ? QIcon::On : QIcon::Off;
        const QPixmap pixmap = tool->icon.pixmap(size, mode, iconState);
        drawItemPixmap(p, buttonRect, Qt::AlignCenter, pixmap);
    }
    if (tool->subControls & SC_ToolButtonMenu) {
        QStyleOption arrow(*tool);
        arrow.rect = menuRect;
        arrow.state = state;
        // Only the frame depends on these states; the arrow below is drawn regardless, so an idle
        // flat button still shows its menu.
        if (state & (State_Raised | State_Sunken | State_On))
            drawPrimitive(PE_IndicatorButtonDropDown, &arrow, p, w);
        drawPrimitive(PE_IndicatorArrowDown, &arrow, p, w);
    }
    if (!tool->text.isEmpty())
        drawItemText(p, buttonRect, Qt::AlignCenter, tool->palette, state & State_Enabled, tool->text,
                     QPalette::ButtonText);
}

} // namespace GUI
} // namespace Qorva
