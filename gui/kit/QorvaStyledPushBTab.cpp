// The tab look of push buttons; everything but the button itself comes from
// the application's style.
#include "gui/kit/QorvaStyledPushBTab.h"

#include "pixels/identity/AppVars.h"
#include "style/core/StyleManager.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace Qorva {
namespace GUI {

// Paints push buttons as tabs in one of two looks, chosen at each paint by
// AppVars::usingQorvaStyle, and hands other elements to ForwardingStyle. Either look fills the
// background first, then draws the frame or base line, then the text on top. The constructors only
// load the fallback image and record whether closed tabs get an outline.
QorvaStyledPushBTab::QorvaStyledPushBTab() : QorvaStyledPushBTab(/*outline=*/false) {}

QorvaStyledPushBTab::QorvaStyledPushBTab(bool outline)
    : m_background(Style::StyleManager::realName(QStringLiteral("skin/qorva_background.png"))),
      m_outline(outline)
{
}

void QorvaStyledPushBTab::drawControl(ControlElement element, const QStyleOption* opt, QPainter* p,
                                      const QWidget* w) const
{
    // A push button drawn without a widget is forwarded too; the cast here vouches for the
    // static_cast below.
    if (element != CE_PushButton || !w || !qstyleoption_cast<const QStyleOptionButton*>(opt)) {
        ForwardingStyle::drawControl(element, opt, p, w);
        return;
    }
    const auto* button = static_cast<const QStyleOptionButton*>(opt);
    const int W = opt->rect.width();
    const int H = opt->rect.height();
    const bool checked = opt->state & State_On;

    p->save();
    if (AppVars::usingQorvaStyle) {
        p->fillRect(opt->rect, opt->palette.color(QPalette::Window));
        const QColor dark = opt->palette.color(QPalette::Dark);
        if (checked) {
            p->setPen(dark);
            // Lines are placed from 0,0 by the rect's size alone. For W = 80 and H = 24 the dark
            // frame runs up x = 1, along y = 0 and down x = 78; the light one sits a pixel inside,
            // at x = 2 and 77.
            const QPoint outer[] = {{1, H - 1}, {1, 0}, {W - 2, 0}, {W - 2, H - 1}};
            p->drawPolyline(outer, 4);
            p->drawLine(0, H - 1, 1, H - 1);
            p->drawLine(W - 2, H - 1, W - 1, H - 1);
            p->setPen(opt->palette.color(QPalette::Light));
            const QPoint inner[] = {{2, H - 1}, {2, 1}, {W - 3, 1}, {W - 3, H - 1}};
            p->drawPolyline(inner, 4);
        } else {
            if (m_outline) {
                p->setPen(QColor(Qt::gray));
                const QPoint outline[] = {{1, H - 1}, {1, 1}, {W - 2, 1}, {W - 2, H - 1}};
                p->drawPolyline(outline, 4);
            }
            // Drawn after the outline so that the dark base covers the outline's grey feet at y =
            // H - 1.
            p->setPen(dark);
            p->drawLine(0, H - 1, W, H - 1);
        }
    } else {
        p->fillRect(opt->rect, QBrush(m_background));
        p->setPen(QColor(Qt::darkGray));
        if (checked) {
            p->drawLine(1, 0, W - 1, 0);
            p->drawLine(1, 1, 1, H - 2);
            p->drawLine(W - 1, 1, W - 1, H - 2);
            p->drawLine(0, H - 2, 1, H - 2);
        } else {
            p->drawLine(0, H - 2, W, H - 2);
        }
    }
    drawItemText(p, opt->rect, Qt::AlignCenter, opt->palette, opt->state & State_Enabled, button->text,
                 QPalette::ButtonText);
    p->restore();
}

} // namespace GUI
} // namespace Qorva
