// The primitive elements of the default skin style: frames, panels, check
// and radio indicators, arrows, handles, separators and tree branches, from
// skin images where the skin has them and from palette lines elsewhere.
#include "style/core/DrawingHelpers.h"
#include "style/core/QorvaStyle.h"
#include "style/core/StyleConstants.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QMainWindow>
#include <QPainter>
#include <QPixmapCache>
#include <QPolygon>
#include <QStyleOption>
#include <QTabBar>

namespace Qorva {
namespace Style {

// Paints one primitive element per call, from skin images loaded by name through skin() or from
// lines and fills in palette colours. drawPrimitive derives a common set of coordinates and
// colours from the option and then switches on the element. A case that returns has finished its
// element; one that breaks, like an element with no case, is left to QorvaOldStyle at the end.
// Elements that consist of others are sent through proxy(), so a style wrapped around this one can
// still change the parts. Tool bar handles and arrows are composed off screen and may be kept in
// QPixmapCache under keys built from what they depend on.
QPixmap QorvaStyle::skin(const char* name) const
{
    QPixmap pm;
    getPixmap(name, pm);
    return pm;
}

// The temporary byte array lives until the call returns, so the pointer is valid for the whole
// load. Names have to stay within Latin-1.
QPixmap QorvaStyle::skin(const QString& name) const
{
    return skin(name.toLatin1().constData());
}

namespace {

// drawRect with a thin pen covers one pixel more than the rectangle's width and height, hence the
// extra -1. For a 10 by 10 area the outer line runs over pixels 0 to 9 and the inner one over 1 to
// 8. The pen is put back because callers go on using the painter.
void twoToneFrame(QPainter* painter, const QRect& R, const QColor& a, const QColor& b)
{
    const QPen saved = painter->pen();
    painter->setPen(a);
    painter->drawRect(R.adjusted(0, 0, -1, -1));
    painter->setPen(b);
    painter->drawRect(R.adjusted(1, 1, -2, -2));
    painter->setPen(saved);
}

// "-disabled", "-clicked", "-hover" or the plain form.
const char* stateSuffix(QStyle::State state, bool clicked)
{
    // The order sets the priority: a disabled control never looks pressed or hovered, and a
    // pressed one does not look hovered.
    if (!(state & QStyle::State_Enabled)) return "-disabled";
    if (clicked) return "-clicked";
    if (state & QStyle::State_MouseOver) return "-hover";
    return "";
}

void drawCentred(QPainter* painter, const QRect& R, const QPixmap& pm)
{
    // The pixmap keeps its own size; one larger than R is not scaled down and hangs over the
    // edges.
    painter->drawPixmap(
        QPoint(R.left() + (R.width() - pm.width()) / 2, R.top() + (R.height() - pm.height()) / 2), pm);
}

QPen alphaPen(const QPalette& palette, qreal alpha)
{
    // The brush is a copy, so the palette keeps its opaque shadow colour. Width 0 makes a cosmetic
    // pen, one device pixel wide under any scaling.
    QBrush brush = palette.shadow();
    brushSetAlphaF(brush, alpha);
    return QPen(brush, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

bool isRounded(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedNorth || shape == QTabBar::RoundedSouth ||
           shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast;
}

bool isTriangular(QTabBar::Shape shape)
{
    return shape == QTabBar::TriangularNorth || shape == QTabBar::TriangularSouth ||
           shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

} // namespace

// A case that paints its element completely must return. If it broke out of the switch,
// QorvaOldStyle would paint the same element again on top.
void QorvaStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // This has to come before the lines below, which read the option's fields without a further
    // check.
    if (!option) {
        QorvaOldStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect& R = option->rect;
    const QPalette& pal = option->palette;
    // right and bottom are the last pixels inside the rectangle: left 10 and width 5 give right
    // 14. An image flush with the right edge therefore starts at right + 1 minus its width.
    const int left = R.left(), top = R.top(), right = R.right(), bottom = R.bottom();
    const int w = R.width(), h = R.height();
    const QColor outlineColor = pal.color(QPalette::Window).darker(178);
    const QColor baseLightColor = pal.color(QPalette::Base).darker(101);
    const QColor baseDarkColor = pal.color(QPalette::Base).darker(106);
    const QColor softCornerColor = mergedColors(backgroundColor(option, widget), outlineColor, 50);
    const QColor softTextColor = mergedColors(pal.color(QPalette::Window), pal.color(QPalette::Text), 50);
    const State state = option->state;

    switch (element) {
    case PE_Frame:
    case PE_FrameMenu:
        twoToneFrame(painter, R, pal.color(QPalette::Dark), pal.color(QPalette::Light));
        return;
    // Default buttons and focused items get no frame here, which fits the zero that pixelMetric
    // returns for PM_ButtonDefaultIndicator.
    case PE_FrameDefaultButton:
    case PE_FrameFocusRect:
        return;
    case PE_FrameStatusBarItem: {
        const QPen saved = painter->pen();
        painter->setPen(outlineColor);
        painter->drawRect(R.adjusted(0, 0, -1, -1));
        painter->setPen(softCornerColor);
        // The corner pixels are painted over after the frame, in a colour between outline and
        // background, which makes the corners look rounded.
        const QPoint corners[] = {R.topLeft(), R.topRight(), R.bottomLeft(), R.bottomRight()};
        painter->drawPoints(corners, 4);
        painter->setPen(saved);
        return;
    }
    case PE_PanelStatusBar: {
        const QPixmap tint = skin("skin/statusbar-plate-htint.png");
        // A maximized window has no rounded bottom corners to follow, so the middle image is
        // stretched over the full width and the end pieces are left out.
        if (widget && widget->window()->isMaximized()) {
            painter->drawPixmap(R, tint);
            return;
        }
        const QPixmap l = skin("skin/statusbar-plate-left.png");
        const QPixmap r = skin("skin/statusbar-plate-right.png");
        painter->drawPixmap(QRect(left, top, l.width(), h), l);
        // The end pieces keep their natural width and the middle image is stretched over what they
        // leave.
        painter->drawPixmap(QRect(left + l.width(), top, w - l.width() - r.width(), h), tint);
        painter->drawPixmap(QRect(right + 1 - r.width(), top, r.width(), h), r);
        return;
    }
    case PE_FrameDockWidget: {
        const QColor window = pal.color(QPalette::Window);
        const QColor c1 = pal.color(QPalette::Dark).lighter(150);
        const QColor c2 = AverageColor(c1, window);
        const QPen saved = painter->pen();
        painter->setPen(c1);
        painter->drawRect(R.adjusted(0, 0, -1, -1));
        painter->setPen(c2);
        painter->drawRect(R.adjusted(1, 1, -2, -2));
        painter->setPen(AverageColor(c1, c2));
        const QPoint p1[] = {{1, 1}, {1, bottom - 1}, {right - 1, 1}, {right - 1, bottom - 1}};
        painter->drawPoints(p1, 4);
        painter->setPen(AverageColor(c2, window));
        const QPoint p2[] = {{2, 2}, {2, bottom - 2}, {right - 2, 2}, {right - 2, bottom - 2}};
        painter->drawPoints(p2, 4);
        painter->setPen(saved);
        return;
    }
    case PE_FrameGroupBox: {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (!frame) return;
        // A flat group box is reduced to one line along its top edge.
        if (frame->features & QStyleOptionFrame::Flat) {
            const QPen saved = painter->pen();
            painter->setPen(outlineColor);
            painter->drawLine(left, top, right, top);
            painter->setPen(saved);
            return;
        }
        // The option is const, so the states are cleared in a copy. Without them the frame looks
        // the same whether or not the box is pressed or has the focus.
        QStyleOptionFrame copy = *frame;
        copy.state &= ~(State_Sunken | State_HasFocus);
        proxy()->drawPrimitive(PE_Frame, &copy, painter, widget);
        return;
    }
    case PE_FrameLineEdit:
        if (!qstyleoption_cast<const QStyleOptionFrame*>(option)) return;
        drawThreePartStrip(painter, R, skin("skin/palette-input-left.png"),
                           skin("skin/palette-input-htint.png"), skin("skin/palette-input-right.png"), 1);
        return;
    case PE_PanelLineEdit: {
        // A line edit whose parent is a combo box or spin box paints nothing, not even its base
        // colour, so that what the parent has painted stays visible.
        if (widget && (qobject_cast<const QComboBox*>(widget->parentWidget()) ||
                       qobject_cast<const QAbstractSpinBox*>(widget->parentWidget())))
            return;
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (!frame) return;
        const int lw = frame->lineWidth;
        // The fill leaves out the line width on each side, and the frame is then painted over the
        // whole rectangle. With a line width of 0 the fill covers everything and there is no
        // frame.
        painter->fillRect(R.adjusted(lw, lw, -lw, -lw), pal.base());
        if (lw > 0) proxy()->drawPrimitive(PE_FrameLineEdit, option, painter, widget);
        return;
    }
    case PE_PanelButtonCommand: {
        if (!qstyleoption_cast<const QStyleOptionButton*>(option)) return;
        const QString shape = widgetShape(widget);
        // A checked button uses the same images as a pressed one. An enabled, pressed button gets
        // the suffix "-clicked.png" and so loads "skin/palette-button-left-clicked.png"; a
        // disabled one gets "-disabled.png" even when checked.
        const QString suffix =
            QLatin1String(stateSuffix(state, state & (State_Sunken | State_On))) + QLatin1String(".png");
        const QPixmap l = skin(QLatin1String("skin/palette-button-left") + suffix);
        const QPixmap r = skin(QLatin1String("skin/palette-button-right") + suffix);
        const QPixmap tint = skin(QLatin1String("skin/palette-button-tint") + suffix);
        const QColor edge = (state & State_Enabled)
                                ? m_extendedPalette.getColor(Skin::Button1, QColor(0x83, 0x83, 0x8d))
                                : m_extendedPalette.getColor(Skin::Button2, QColor(0xa1, 0xa1, 0xab));
        int H = h, T = top;
        // The images are never stretched upwards: a taller button shows them at their own height,
        // centred. With a height of 30 and a tint image of 22, H is 22 and T is top + 4. A lower
        // button squeezes them, and smoothing is switched on for that case below.
        if (h > tint.height()) {
            H = tint.height();
            T = top + (h - tint.height()) / 2;
        }
        painter->save();
        if (H < tint.height()) painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        // A button joined to a neighbour on its right keeps the left cap and ends in a single line
        // instead of the right one. The tint gives up one pixel for that line; the next branch is
        // the mirror image.
        if (shape == QLatin1String(qorvaShapeLeft)) {
            painter->drawPixmap(QRect(left, T, l.width(), H), l);
            painter->drawPixmap(QRect(left + l.width(), T, w - 1 - l.width(), H), tint);
            painter->setPen(edge);
            painter->drawLine(right, T, right, T + H);
        } else if (shape == QLatin1String(qorvaShapeRight)) {
            painter->setPen(edge);
            painter->drawLine(left, T, left, T + H);
            painter->drawPixmap(QRect(left + 1, T, w - 1 - r.width(), H), tint);
            painter->drawPixmap(QRect(right + 1 - r.width(), T, r.width(), H), r);
        } else {
            painter->drawPixmap(QRect(left, T, l.width(), H), l);
            painter->drawPixmap(QRect(left + l.width(), T, w - l.width() - r.width(), H), tint);
            painter->drawPixmap(QRect(right + 1 - r.width(), T, r.width(), H), r);
        }
        painter->restore();
        return;
    }
    case PE_IndicatorButtonDropDown:
        // The menu part of a split button is the same panel as the button, so both react to shape
        // and state alike.
        proxy()->drawPrimitive(PE_PanelButtonTool, option, painter, widget);
        return;
    case PE_PanelButtonTool: {
        QString shape = widgetShape(widget);
        // A button without a shape of its own takes the one of its parent, so buttons in a tool
        // bar need not be marked one by one.
        if (shape.isEmpty() && widget) shape = widgetShape(widget->parentWidget());
        if (shape == QLatin1String(qorvaShapeTool) || shape == QLatin1String(qorvaShapeToolBar)) {
            const bool hovered = (state & State_MouseOver) && (state & State_Enabled);
            if (hovered) painter->drawPixmap(R, skin("skin/tools-hovered-background.png"));
            if (state & State_On) {
                const qreal opacity = painter->opacity();
                // The checked image lies over the hover image; at half opacity both can be seen.
                // The painter's opacity is restored by hand because nothing saves the painter in
                // this case.
                painter->setOpacity(hovered ? 0.5 : 1.0);
                drawCentred(painter, R, skin("skin/tools-checked-background.png"));
                painter->setOpacity(opacity);
            }
        } else if ((state & State_Enabled) || !(state & State_AutoRaise)) {
            // Outside tool bars an auto-raise button that is disabled gets no panel and looks
            // flat; the others get the shaded one.
            drawShadedPanel(painter, option, true, widget);
        }
        return;
    }
    case PE_PanelMenuBar:
        // The lines set the bar off from the rest of a main window. A menu bar with another parent
        // is left plain.
        if (widget && qobject_cast<const QMainWindow*>(widget->parentWidget())) {
            const QPen saved = painter->pen();
            painter->setPen(softCornerColor);
            painter->drawLine(left, bottom, right, bottom);
            painter->setPen(pal.color(QPalette::Window).lighter(104));
            painter->drawLine(left, top, right, top);
            painter->setPen(saved);
        }
        return;
    case PE_IndicatorToolBarSeparator: {
        const QPen saved = painter->pen();
        // State_Horizontal describes the tool bar, so its separator is an upright line. At the 2
        // pixel extent that pixelMetric reports, the dark and the light line are adjacent columns
        // and look like a groove. Both stay clear of the bar's edges.
        if (state & State_Horizontal) {
            painter->setPen(softCornerColor);
            painter->drawLine(left, top + 1, left, bottom - 2);
            painter->setPen(pal.color(QPalette::Base));
            painter->drawLine(right, top + 1, right, bottom - 2);
        } else {
            painter->setPen(softCornerColor);
            painter->drawLine(left + 1, top, right - 2, top);
            painter->setPen(pal.color(QPalette::Base));
            painter->drawLine(left + 1, bottom, right - 2, bottom);
        }
        painter->setPen(saved);
        return;
    }
    case PE_IndicatorToolBarHandle: {
        const QString key = uniqueName(QStringLiteral("toolbarhandle"), option, R.size());
        QPixmap pm;
        // With UsePixmapCache off the handle is composed anew on each call and not stored either.
        if (!UsePixmapCache || !QPixmapCache::find(key, &pm)) {
            pm = QPixmap(R.size());
            // A new pixmap has undefined contents, so it is cleared before anything is painted on
            // it.
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.fillRect(QRect(0, 0, w, h), widget ? pal.brush(widget->backgroundRole()) : pal.window());
            QImage image = indexedSkinImage("skin/toolbar-handle.png");
            // The handle image is recoloured through its colour table, which lets it follow the
            // palette. Entries 1 to 3 become shadow, middle tone and light. An image in another
            // format, or with too few entries, keeps its own colours.
            if (image.format() == QImage::Format_Indexed8 && image.colorCount() > 3) {
                QColor c = softCornerColor;
                c.setAlpha(170);
                image.setColor(1, c.rgba());
                image.setColor(2, AverageColor(c, pal.color(QPalette::Light)).rgba());
                image.setColor(3, pal.color(QPalette::Light).rgba());
            }
            const int o = widgetShape(widget) == QLatin1String(qorvaShapeToolBar) ? 1 : 3;
            // Besides skipping the drawing, this test keeps the divisions below from dividing by
            // the zero size of a null image.
            if (!image.isNull()) {
                if (state & State_Horizontal) {
                    // As many whole tiles as fit are drawn, and the remainder is split between
                    // both ends. For a height of 50 and tiles of 12, n is 4 and g is (50 - 48) / 2
                    // = 1. If not even one tile fits, the handle is plain background.
                    const int n = h / image.height(), g = (h - n * image.height()) / 2;
                    for (int i = 0; i < n; ++i)
                        p.drawImage(QPoint(o, g + i * image.height()), image);
                } else {
                    const int n = w / image.width(), g = (w - n * image.width()) / 2;
                    for (int i = 0; i < n; ++i)
                        p.drawImage(QPoint(g + i * image.width(), o), image);
                }
            }
            // Painting has to end before the pixmap is handed to the cache, since a pixmap with an
            // active painter cannot simply be shared.
            p.end();
            if (UsePixmapCache) QPixmapCache::insert(key, pm);
        }
        painter->drawPixmap(QPoint(left, top), pm);
        return;
    }
    case PE_IndicatorDockWidgetResizeHandle: {
        if ((state & State_Enabled) && (state & State_MouseOver))
            painter->fillRect(R, QColor(255, 255, 255, 128));
        // The grip is 3 pixels thick and takes the middle third of the separator. For w = 90 at
        // left 0 it starts at 44 - 15 = 29 and is 30 wide.
        if (state & State_Horizontal)
            drawHandle(painter, option, QRect((left + right) / 2 - (w / 3) / 2, top + h / 2 - 1, w / 3, 3),
                       Qt::Vertical, widget);
        else
            drawHandle(painter, option, QRect(left + w / 2 - 1, (top + bottom) / 2 - (h / 3) / 2, 3, h / 3),
                       Qt::Horizontal, widget);
        return;
    }
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck: {
        // The partial state is tested first, so a box that carries both flags shows as partial.
        // Form and family are joined in this order: a hovered, checked box loads
        // "skin/checkbox-hover-checked.png".
        const char* family = (state & State_NoChange) ? "-partial" : (state & State_On) ? "-checked" : "";
        const char* form = !(state & State_Enabled)    ? "disabled"
                           : (state & State_Sunken)    ? "clicked"
                           : (state & State_MouseOver) ? "hover"
                                                       : "normal";
        // The image is drawn at its natural size, not fitted to R. The indicator metrics measure
        // "skin/checkbox-normal.png", so the other forms need the same size to fit the space
        // reserved for them.
        painter->drawPixmap(
            QPoint(left, top),
            skin(QStringLiteral("skin/checkbox-%1%2.png").arg(QLatin1String(form), QLatin1String(family))));
        return;
    }
    case PE_IndicatorRadioButton: {
        if (!qstyleoption_cast<const QStyleOptionButton*>(option)) return;
        const char* name;
        if (state & State_Enabled) {
            const bool on = state & State_On;
            if (state & State_Sunken)
                name = on ? "skin/radiobutton-clicked-checked.png" : "skin/radiobutton-clicked.png";
            else if (state & State_MouseOver)
                name = on ? "skin/radiobutton-hover-checked.png" : "skin/radiobutton-hover.png";
            else
                name = on ? "skin/radiobutton-normal-checked.png" : "skin/radiobutton-normal.png";
        } else {
            name = (state & State_On) ? "skin/radiobutton-disabled-checked.png"
                                      : "skin/radiobutton-disabled.png";
        }
        // The image sits one pixel below the top, in the extra row that subElementRect adds for
        // SE_RadioButtonIndicator.
        painter->drawPixmap(QPoint(left, top + 1), skin(name));
        return;
    }
    case PE_IndicatorMenuCheckMark: {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Without a menu item option the base style decides. An unchecked item paints nothing, and
        // a checked one gets a dot if it belongs to an exclusive group or a combo box. Other
        // checked items fall through to the base style's check mark.
        if (!item) break;
        if (!item->checked) return;
        if (qobject_cast<const QComboBox*>(widget) || item->checkType == QStyleOptionMenuItem::Exclusive) {
            drawCentred(
                painter, R,
                skin((state & State_MouseOver) ? "skin/dropout-point-aktiv.png" : "skin/dropout-point.png"));
            return;
        }
        break;
    }
    case PE_IndicatorArrowUp:
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight: {
        // From here on s is at least 2, so the image made below is never empty.
        if (w <= 1 || h <= 1) return;
        const int s = qMin(w, h);
        const bool tool = widgetShape(widget) == QLatin1String(qorvaShapeTool);
        // The key lists what the picture depends on: style class, state, element, size, palette
        // and the tool variant. A new influence on the drawing has to be added here, or an arrow
        // drawn under other conditions would be reused.
        const QString key =
            QString::asprintf("%s-%s-%d-%d-%d-%lld%s", "$qorva_ia", metaObject()->className(), int(state),
                              int(element), s, static_cast<long long>(pal.cacheKey()), tool ? "-c" : "");
        QPixmap pm;
        if (!QPixmapCache::find(key, &pm)) {
            // The side is rounded down to an even number so that m is its exact middle, and d is
            // the margin. For s = 15, S is 14, m is 7 and d is 3, and the up arrow has the points
            // (3, 7), (7, 3) and (11, 7).
            const int S = (s / 2) * 2, m = S / 2, d = s / 5;
            QImage image(S, S, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPolygon triangle;
            switch (element) {
            case PE_IndicatorArrowUp:
                triangle << QPoint(d, m) << QPoint(m, d) << QPoint(S - d, m);
                break;
            case PE_IndicatorArrowLeft:
                triangle << QPoint(d, m) << QPoint(m, d) << QPoint(m, S - d);
                break;
            case PE_IndicatorArrowRight:
                triangle << QPoint(S - d, m) << QPoint(m, d) << QPoint(m, S - d);
                break;
            default:
                // In the tool shape the down arrow becomes a triangle filling the lower right
                // corner, with its right angle there. That is why the key needs the "-c" ending.
                if (tool)
                    triangle << QPoint(d, S - d) << QPoint(S - d, d) << QPoint(S - d, S - d);
                else
                    triangle << QPoint(d, m) << QPoint(m, S - d) << QPoint(S - d, m);
                break;
            }
            const QRect b = triangle.boundingRect();
            QPainter p(&image);
            // Moves the triangle's bounding box to the middle of the image. The up arrow from the
            // example for s = 15 spans x 3 to 11 and y 3 to 7, so the shift is 7 - 7 - 1 = -1
            // across and 7 - 5 - 1 = 1 down.
            p.translate(m - (b.left() + b.right()) / 2 - 1, m - (b.top() + b.bottom()) / 2 - 1);
            p.setPen(pal.color(QPalette::Dark));
            p.setBrush(pal.dark());
            // A disabled arrow is painted twice: first a light copy one pixel down and right, then
            // the grey one over it, which gives an engraved look. The order matters, as the light
            // copy would otherwise cover the grey one.
            if (!(state & State_Enabled)) {
                p.translate(1, 1);
                p.setBrush(QBrush(pal.color(QPalette::Light)));
                p.setPen(pal.color(QPalette::Light));
                p.drawPolygon(triangle, Qt::OddEvenFill);
                p.translate(-1, -1);
                p.setBrush(QBrush(pal.color(QPalette::Mid)));
                p.setPen(pal.color(QPalette::Mid));
            }
            p.drawPolygon(triangle, Qt::OddEvenFill);
            p.end();
            pm = QPixmap::fromImage(image);
            QPixmapCache::insert(key, pm);
        }
        painter->drawPixmap(QPoint(left + (w - s) / 2, top + (h - s) / 2), pm);
        return;
    }
    case PE_IndicatorHeaderArrow:
        // If smoothing is already on, the base style can paint directly. Otherwise it is on just
        // for this arrow, and switching it off afterwards restores what was there.
        if (painter->testRenderHint(QPainter::Antialiasing)) break;
        painter->setRenderHint(QPainter::Antialiasing, true);
        QorvaOldStyle::drawPrimitive(element, option, painter, widget);
        painter->setRenderHint(QPainter::Antialiasing, false);
        return;
    case PE_IndicatorBranch: {
        const int mh = left + w / 2, mv = top + h / 2;
        const QBrush b(pal.color(QPalette::Dark), Qt::Dense4Pattern);
        // The dotted lines meet in the middle of the cell. An item gets the arm towards its text,
        // which points left in right-to-left layouts.
        if (state & State_Item) {
            if (option->direction == Qt::RightToLeft)
                painter->fillRect(QRect(QPoint(left, mv), QPoint(mh - 1, mv)), b);
            else
                painter->fillRect(QRect(QPoint(mh, mv), QPoint(right, mv)), b);
        }
        // The lower half is drawn only when another sibling follows, so the last child shows an L
        // instead of a T.
        if (state & State_Sibling) painter->fillRect(QRect(QPoint(mh, mv), QPoint(mh, bottom)), b);
        if (state & (State_Open | State_Children | State_Item | State_Sibling))
            painter->fillRect(QRect(QPoint(mh, top), QPoint(mh, mv - 1)), b);
        // The expander is a box of 9 by 9 pixels around the centre, painted after the dotted lines
        // so that it covers their crossing. Its sides stop one pixel short of the corners, which
        // get a softer colour.
        if (state & State_Children) {
            painter->save();
            const int cx = (left + right) / 2, cy = (top + bottom) / 2;
            painter->setPen(outlineColor);
            painter->drawLine(cx - 3, cy - 4, cx + 3, cy - 4);
            painter->drawLine(cx - 3, cy + 4, cx + 3, cy + 4);
            painter->drawLine(cx - 4, cy - 3, cx - 4, cy + 3);
            painter->drawLine(cx + 4, cy - 3, cx + 4, cy + 3);
            painter->setPen(softCornerColor);
            const QPoint corners[] = {{cx - 4, cy - 4}, {cx + 4, cy - 4}, {cx - 4, cy + 4}, {cx + 4, cy + 4}};
            painter->drawPoints(corners, 4);
            drawGradient(painter, QRect(QPoint(cx - 3, cy - 3), QPoint(cx + 3, cy + 3)), baseLightColor,
                         baseDarkColor);
            painter->setPen(softTextColor);
            painter->drawLine(cx - 2, cy, cx + 2, cy);
            // The horizontal bar is always there; the vertical one turns the minus into a plus
            // while the branch is closed.
            if (!(state & State_Open)) painter->drawLine(cx, cy - 2, cx, cy + 2);
            painter->restore();
        }
        return;
    }
    case PE_FrameWindow: {
        painter->save();
        // The side lines start below the title bar, whose height is asked through proxy() so that
        // it agrees with a style wrapped around this one.
        const int t = top + proxy()->pixelMetric(PM_TitleBarHeight, option, widget);
        const bool active = state & State_Active;
        QPalette p = pal;
        // The colour group is switched on a copy of the palette. An inactive window thus takes its
        // colours from the disabled group, though its option is not disabled.
        if (!active) p.setCurrentColorGroup(QPalette::Disabled);
        const QColor hl = p.color(QPalette::Highlight), win = p.color(QPalette::Window);
        const QColor e = mergedColors(hl, Qt::black, 50), k = mergedColors(hl, win, 55);
        const QColor i1 = active ? mergedColors(hl, win, 50) : win.darker(120);
        const QColor i2 = active ? mergedColors(hl, win, 57) : win.darker(130);
        painter->setPen(e);
        // The bottom line starts one pixel in and the side lines end one pixel above it, so the
        // two lowest corner pixels stay unpainted. They are the ones that SH_WindowFrame_Mask cuts
        // off for a window that is not minimized.
        painter->drawLine(left + 1, bottom, right - 1, bottom);
        painter->drawLine(left, t, left, bottom - 1);
        painter->drawLine(right, t, right, bottom - 1);
        painter->drawPoint(left + 1, bottom - 1);
        painter->drawPoint(right - 1, bottom - 1);
        painter->setPen(k);
        const QPoint ks[] = {
            {left + 2, bottom - 1}, {left + 1, bottom - 2}, {right - 2, bottom - 1}, {right - 1, bottom - 2}};
        painter->drawPoints(ks, 4);
        painter->setPen(i1);
        painter->drawLine(left + 1, t, left + 1, bottom - 2);
        painter->setPen(i2);
        painter->drawLine(right - 1, t, right - 1, bottom - 2);
        painter->drawLine(left + 1, bottom - 1, right - 1, bottom - 1);
        painter->restore();
        return;
    }
    case PE_FrameTabWidget: {
        const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
        if (!frame) return;
        if (isTriangular(frame->shape)) {
            QRect P = R;
            if (widget) {
                const QMargins m = widget->contentsMargins();
                P = R.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
            }
            painter->fillRect(P, pal.window());
            const QColor cs = m_extendedPalette.getColor(Skin::TabLineShadow, pal.color(QPalette::Light));
            const QColor ch = m_extendedPalette.getColor(Skin::TabLineHighlight, pal.color(QPalette::Dark));
            painter->save();
            painter->setPen(cs);
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setClipRect(P);
            const int pl = P.left(), pt = P.top(), pr = P.right(), pb = P.bottom();
            // This shape shows no side lines: the left one moves to pl - 1 and the right one to pr
            // + 1, both outside the clip, so the horizontal lines alone remain.
            if (widgetShape(widget) == QLatin1String(qorvaShapeBorderOver) &&
                frame->shape == QTabBar::TriangularNorth)
                P.setCoords(pl - 1, pt + 1, pr, pb - 1);
            else if (frame->shape == QTabBar::TriangularNorth)
                P.setCoords(pl, pt + 1, pr - 1, pb - 1);
            else if (frame->shape == QTabBar::TriangularSouth)
                P.setCoords(pl, pt, pr - 1, pb - 2);
            else if (frame->shape == QTabBar::TriangularWest)
                P.setCoords(pl + 1, pt, pr - 1, pb - 1);
            else
                P.setCoords(pl, pt, pr - 2, pb - 1);
            // The rectangle is drawn twice, the second time one pixel higher in the other colour.
            // Along the top and bottom this leaves two lines of different colour next to each
            // other, while the sides are nearly all painted over. Whatever moves out of the page
            // is clipped.
            painter->drawRect(P);
            P.translate(0, -1);
            painter->setPen(ch);
            painter->drawRect(P);
            painter->restore();
            return;
        }
        if (!isRounded(frame->shape)) break;
        const int bt = proxy()->pixelMetric(PM_TabBarBaseOverlap, option, widget);
        painter->save();
        painter->fillRect(R.adjusted(1, 1, -1, -1), pal.window());
        QRect Z;
        // In right-to-left layouts the tab bar is counted from the right edge. With right = 199, a
        // corner widget of 20 and a bar of 100, x is 80; the bar covers 80 to 179 and the last 20
        // pixels belong to the corner widget.
        const int x = option->direction == Qt::RightToLeft
                          ? right - frame->leftCornerWidgetSize.width() - frame->tabBarSize.width() + 1
                          : left + frame->leftCornerWidgetSize.width();
        switch (frame->shape) {
        case QTabBar::RoundedNorth:
            Z = QRect(x, top, frame->tabBarSize.width(), bt);
            break;
        case QTabBar::RoundedSouth:
            Z = QRect(x, bottom - bt + 1, frame->tabBarSize.width(), bt);
            break;
        case QTabBar::RoundedWest:
            Z = QRect(left, top + frame->leftCornerWidgetSize.height(), bt, frame->tabBarSize.height());
            break;
        default:
            Z = QRect(right - bt + 1, top + frame->leftCornerWidgetSize.height(), bt,
                      frame->tabBarSize.height());
            break;
        }
        // Z is the strip, bt pixels deep, where the tab bar overlaps the page. Taking it out of
        // the clip leaves the frame open there, so the border does not run through the tabs. The
        // background was filled before and is not affected.
        painter->setClipRegion(QRegion(R).subtracted(QRegion(Z)));
        // The border consists of translucent lines, so a pixel painted twice would come out
        // darker. The lines and corner points are therefore laid out without overlapping.
        painter->setPen(alphaPen(pal, 0.4));
        painter->drawLine(left + 2, top, right - 2, top);
        painter->drawLine(left, top + 2, left, bottom - 2);
        painter->drawLine(right, top + 2, right, bottom - 2);
        painter->drawLine(left + 2, bottom, right - 2, bottom);
        const QPoint p1[] = {
            {left + 1, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top + 1}, {left + 1, top + 1}};
        painter->drawPoints(p1, 4);
        painter->setPen(alphaPen(pal, 0.075));
        painter->drawLine(left + 1, top + 2, left + 1, bottom - 2);
        painter->drawLine(left + 2, top + 1, right - 2, top + 1);
        painter->setPen(alphaPen(pal, 0.23));
        painter->drawLine(right - 1, top + 2, right - 1, bottom - 2);
        painter->drawLine(left + 2, bottom - 1, right - 2, bottom - 1);
        painter->setPen(alphaPen(pal, 0.25));
        // These eight pixels lie next to the corners and are weaker than the outline. The four
        // corner pixels themselves stay unpainted, which rounds the frame.
        const QPoint p4[] = {{left, bottom - 1}, {left + 1, bottom}, {right, bottom - 1}, {right - 1, bottom},
                             {right, top + 1},   {right - 1, top},   {left, top + 1},     {left + 1, top}};
        painter->drawPoints(p4, 8);
        painter->restore();
        return;
    }
    case PE_FrameTabBarBase: {
        const auto* base = qstyleoption_cast<const QStyleOptionTabBarBase*>(option);
        // Bars with triangular tabs get no base line at all.
        if (!base || !isRounded(base->shape)) return;
        painter->save();
        // The area of the tabs is excluded, so the line shows only beside them.
        painter->setClipRegion(QRegion(R).subtracted(QRegion(base->tabBarRect)));
        const bool south = base->shape == QTabBar::RoundedSouth;
        // The base is two rows at the bottom of R. For tabs below the page the stronger row is the
        // lower one, otherwise the upper.
        painter->setPen(alphaPen(pal, south ? 0.25 : 0.4));
        painter->drawLine(left, bottom - 1, right, bottom - 1);
        painter->setPen(alphaPen(pal, south ? 0.4 : 0.075));
        painter->drawLine(left, bottom, right, bottom);
        painter->restore();
        return;
    }
    default:
        break;
    }
    // The base class is called by name. Going through proxy() would lead back into this method
    // with the same element, without end.
    QorvaOldStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace Style
} // namespace Qorva
