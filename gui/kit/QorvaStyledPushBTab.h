// A single-widget style that draws push buttons as tabs of a tab row: the
// checked one open at the bottom, the others closed by a dark base line.
#pragma once

#include "gui/kit/ForwardingStyle.h"

#include <QPixmap>

namespace Qorva {
namespace GUI {

// Owns the tab background image (used when another style than the program's
// own is in use). Install with QWidget::setStyle on each tab button.
class QorvaStyledPushBTab : public ForwardingStyle
{
    Q_OBJECT

public:
    QorvaStyledPushBTab();
    // With `outline` an unchecked tab also gets a grey outline.
    explicit QorvaStyledPushBTab(bool outline);

    void drawControl(ControlElement element, const QStyleOption* opt, QPainter* p,
                     const QWidget* w = nullptr) const override;

private:
    QPixmap m_background;
    bool m_outline = false;
};

} // namespace GUI
} // namespace Qorva
