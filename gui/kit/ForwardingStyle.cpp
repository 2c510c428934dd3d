// Every query of a single-widget style goes on to the application's style.
#include "gui/kit/ForwardingStyle.h"

#include <QApplication>

namespace Qorva {
namespace GUI {

// Answers style queries by passing them, arguments unchanged, to the application's style. Each
// override asks target() anew, so a change of application style takes effect at the next query,
// and falls back to QCommonStyle when target() is null, which happens when this object is itself
// the application's style and forwarding would recurse without end. A derived style overrides what
// it draws itself and calls these methods for the rest. Queries not overridden here, such as
// polish or standardPalette, stay with QCommonStyle.
const QStyle* ForwardingStyle::target() const
{
    const QStyle* app = QApplication::style();
    return app == this ? nullptr : app;
}

void ForwardingStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                                    const QWidget* w) const
{
    // The return matters although nothing is returned: without it QCommonStyle would draw a second
    // time over the application's style.
    if (const QStyle* s = target()) return s->drawPrimitive(pe, opt, p, w);
    QCommonStyle::drawPrimitive(pe, opt, p, w);
}

void ForwardingStyle::drawControl(ControlElement element, const QStyleOption* opt, QPainter* p,
                                  const QWidget* w) const
{
    // From here on the application's style is the object at work, so the steps it calls on itself
    // do not reach overrides in a class derived from this one. In the fallback below they do,
    // since the object is still this one.
    if (const QStyle* s = target()) return s->drawControl(element, opt, p, w);
    QCommonStyle::drawControl(element, opt, p, w);
}

void ForwardingStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                         const QWidget* w) const
{
    // Drawing, subControlRect and hitTestComplexControl have to go to the same style: if one of
    // them were answered elsewhere, the parts of a control would be drawn in one place and react
    // to the mouse in another.
    if (const QStyle* s = target()) return s->drawComplexControl(cc, opt, p, w);
    QCommonStyle::drawComplexControl(cc, opt, p, w);
}

QRect ForwardingStyle::subElementRect(SubElement r, const QStyleOption* opt, const QWidget* widget) const
{
    if (const QStyle* s = target()) return s->subElementRect(r, opt, widget);
    return QCommonStyle::subElementRect(r, opt, widget);
}

QRect ForwardingStyle::subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                                      const QWidget* w) const
{
    if (const QStyle* s = target()) return s->subControlRect(cc, opt, sc, w);
    return QCommonStyle::subControlRect(cc, opt, sc, w);
}

QStyle::SubControl ForwardingStyle::hitTestComplexControl(ComplexControl cc, const QStyleOptionComplex* opt,
                                                          const QPoint& pt, const QWidget* w) const
{
    if (const QStyle* s = target()) return s->hitTestComplexControl(cc, opt, pt, w);
    return QCommonStyle::hitTestComplexControl(cc, opt, pt, w);
}

QSize ForwardingStyle::sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& contentsSize,
                                        const QWidget* widget) const
{
    // The size has to come from the style that draws the frame and margins around the contents, or
    // the text could be cut or sit in too much room.
    if (const QStyle* s = target()) return s->sizeFromContents(ct, opt, contentsSize, widget);
    return QCommonStyle::sizeFromContents(ct, opt, contentsSize, widget);
}

int ForwardingStyle::pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* widget) const
{
    // FlowLayout::smartSpacing also ends up here when the layout's parent widget has such a style,
    // and so gets the application's spacing.
    if (const QStyle* s = target()) return s->pixelMetric(m, opt, widget);
    return QCommonStyle::pixelMetric(m, opt, widget);
}

int ForwardingStyle::styleHint(StyleHint sh, const QStyleOption* opt, const QWidget* w,
                               QStyleHintReturn* shret) const
{
    // shret goes along because some hints give more than the int, a mask for instance, and the
    // answering style fills it in.
    if (const QStyle* s = target()) return s->styleHint(sh, opt, w, shret);
    return QCommonStyle::styleHint(sh, opt, w, shret);
}

QIcon ForwardingStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* opt,
                                    const QWidget* widget) const
{
    // Icons and pixmaps are separate queries in QStyle; both are forwarded, so a standard symbol
    // looks the same whichever way it is asked for.
    if (const QStyle* s = target()) return s->standardIcon(standardIcon, opt, widget);
    return QCommonStyle::standardIcon(standardIcon, opt, widget);
}

QPixmap ForwardingStyle::standardPixmap(StandardPixmap sp, const QStyleOption* opt,
                                        const QWidget* widget) const
{
    if (const QStyle* s = target()) return s->standardPixmap(sp, opt, widget);
    return QCommonStyle::standardPixmap(sp, opt, widget);
}

QPixmap ForwardingStyle::generatedIconPixmap(QIcon::Mode iconMode, const QPixmap& pixmap,
                                             const QStyleOption* opt) const
{
    // This query carries no widget, so the application's style has only the mode, the pixmap and
    // the option to go by when it makes, say, the disabled look of an icon.
    if (const QStyle* s = target()) return s->generatedIconPixmap(iconMode, pixmap, opt);
    return QCommonStyle::generatedIconPixmap(iconMode, pixmap, opt);
}

int ForwardingStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                                   Qt::Orientation orientation, const QStyleOption* option,
                                   const QWidget* widget) const
{
    // A FlowLayout whose spacing is still -1 asks each widget's style for the gap; for a widget
    // with such a style the question arrives here and gets the application's answer.
    if (const QStyle* s = target()) return s->layoutSpacing(control1, control2, orientation, option, widget);
    return QCommonStyle::layoutSpacing(control1, control2, orientation, option, widget);
}

} // namespace GUI
} // namespace Qorva
