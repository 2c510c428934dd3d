// The body of one tab under the default skin style: flat tabs framed with
// skin-colour lines for the triangular North and East bars, bevelled tabs with
// softened corners for the rounded bars.
#include "style/core/DrawingHelpers.h"
#include "style/core/QorvaStyle.h"
#include "style/core/StyleConstants.h"

#include <QLine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>

namespace Qorva {
namespace Style {

namespace {

// Width 0 makes the pen cosmetic, one device pixel wide whatever the painter's transform, and the
// square cap makes lines cover both of their end pixels.
QPen brushPen(const QBrush& brush)
{
    return QPen(brush, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Works on a copy of the palette's shadow brush, so the palette keeps its own alpha. The rounded
// branch calls this at four strengths to layer its outlines over whatever is already painted.
QBrush fadedShadow(const QPalette& palette, qreal alpha)
{
    QBrush brush = palette.shadow();
    brushSetAlphaF(brush, alpha);
    return brush;
}

// Every gradient stop, texture pixel or colour made lighter (or darker) by
// `factor`; textures are kept in the pixmap cache.
QBrush shiftBrush(const QBrush& brush, int factor, bool light)
{
    // `factor` is a percentage as QColor defines it: lighter(105) multiplies the HSV value by
    // 1.05, darker(110) divides it by 1.1. Both keep alpha.
    auto shift = [&](const QColor& c) { return light ? c.lighter(factor) : c.darker(factor); };
    if (const QGradient* gradient = brush.gradient()) {
        QGradientStops stops = gradient->stops();
        for (QGradientStop& stop : stops)
            stop.second = shift(stop.second);
        // Copying the base QGradient keeps the type and coordinates, which it stores itself, so
        // replacing the stops is all that is needed.
        QGradient copy = *gradient;
        copy.setStops(stops);
        return QBrush(copy);
    }
    if (!brush.texture().isNull()) {
        const QPixmap texture = brush.texture();
        // The key holds everything the result depends on: direction, factor and the pixmap's
        // cacheKey, which changes when the pixmap's contents do. Dropping any of them would return
        // a texture shifted for another request.
        const QString key = QStringLiteral("qbrushtexture-%1-%2-%3")
                                .arg(QLatin1String(light ? "light" : "dark"))
                                .arg(factor)
                                .arg(texture.cacheKey());
        QPixmap result;
        if (!QorvaStyle::UsePixmapCache || !QPixmapCache::find(key, &result)) {
            // Format_ARGB32 gives 32-bit pixels with unpremultiplied colour, which both the QRgb
            // cast and the fromRgba/rgba round trip rely on; a premultiplied or narrower format
            // would give wrong colours or row strides.
            QImage image = texture.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    row[x] = shift(QColor::fromRgba(row[x])).rgba();
            }
            result = QPixmap::fromImage(image);
            if (QorvaStyle::UsePixmapCache) QPixmapCache::insert(key, result);
        }
        // Starting from the original brush carries its transform over, so the shifted texture
        // stays aligned as before.
        QBrush shifted = brush;
        shifted.setTexture(result);
        return shifted;
    }
    QBrush shifted = brush;
    shifted.setColor(shift(brush.color()));
    return shifted;
}

// Separates brushes that bring their own shading from flat colours. Callers use the former as they
// are or through shiftBrush, and build a gradient from color() for the rest.
bool hasPattern(const QBrush& brush)
{
    return brush.gradient() || !brush.texture().isNull();
}

// The rounded branch computes corners by stepping along direction vectors, so for mirrored or
// sideways tabs the first point may lie right of or below the second; normalising gives fillRect
// and the gradients an ordered rectangle.
QRect normalised(const QPoint& a, const QPoint& b)
{
    return QRect(a, b).normalized();
}

} // namespace

// Picks one of three routes by tab shape. Triangular North and East are drawn here in plain screen
// coordinates; the four rounded shapes share one drawing sequence, expressed through unit vectors
// and corners set per side; everything else goes to QorvaOldStyle. An option that is not a
// QStyleOptionTab draws nothing.
void QorvaStyle::drawTabShape(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (!tab) return;
    const QPalette& pal = option->palette;
    const QRect& R = option->rect;
    const State state = option->state;

    if (tab->shape == QTabBar::TriangularNorth || tab->shape == QTabBar::TriangularEast) {
        const bool selected = state & State_Selected;
        const bool atBeginning =
            tab->position == QStyleOptionTab::Beginning || tab->position == QStyleOptionTab::OnlyOneTab;
        const bool atEnd =
            tab->position == QStyleOptionTab::End || tab->position == QStyleOptionTab::OnlyOneTab;
        // Adjacent tabs share an edge, so an unselected tab must know when its successor is
        // selected and leave the strong separator to it.
        const bool nextSelected = tab->selectedPosition == QStyleOptionTab::NextIsSelected;
        const bool borderOver =
            widget && widgetShape(widget->parentWidget()) == QLatin1String(qorvaShapeBorderOver);
        const QColor hl = m_extendedPalette.getColor(Skin::TabLineHighlight, pal.color(QPalette::Dark));
        // Depends on `hl`, so it has to be computed after it.
        const QColor ts = m_extendedPalette.getColor(Skin::TabShadow, hl.lighter(180));
        const QColor tb = m_extendedPalette.getColor(Skin::TabBorder, pal.color(QPalette::Light));
        const QColor ls = m_extendedPalette.getColor(Skin::TabLineShadow, pal.color(QPalette::Dark));
        const QColor outer = selected ? hl : ts;
        QRect T = R;
        // `widget` may be the tab widget itself or a bar directly inside one. With neither, T
        // stays equal to the option rectangle.
        const QTabWidget* tabWidget = qobject_cast<const QTabWidget*>(widget);
        if (!tabWidget && widget) tabWidget = qobject_cast<const QTabWidget*>(widget->parentWidget());
        if (tabWidget) {
            const QMargins m = tabWidget->contentsMargins();
            // The left margin shifts just the first tab, since later ones start where their
            // neighbour ends, while the top margin lowers every tab. The strip cut off is neither
            // filled nor drawn on.
            if (atBeginning) T.setLeft(T.left() + m.left());
            T.setTop(T.top() + m.top());
        }
        painter->fillRect(T, pal.window());
        painter->save();
        painter->setClipRect(T);
        painter->setRenderHint(QPainter::Antialiasing, false);
        // B stops one row short of the bottom to leave room for the second base line of North
        // tabs. With T.top() 0 and height 20, T.bottom() is 19 and B is 18, so `hl` goes on row 18
        // and `ls` on row 19.
        const int Tp = T.top(), Rt = T.right(), B = T.bottom() - 1;
        // Under the border-over shape the first tab's L lies one pixel outside the clip, so its
        // outer left line vanishes and the `tb` line at L + 1 lands on the first visible column.
        const int L = atBeginning && borderOver ? T.left() - 1 : T.left();
        auto line = [&](const QColor& c, int x1, int y1, int x2, int y2) {
            painter->setPen(c);
            painter->drawLine(x1, y1, x2, y2);
        };
        if (tab->shape == QTabBar::TriangularNorth) {
            line(outer, L, Tp, Rt, Tp);
            line(tb, L + 1, Tp + 1, Rt - 1, Tp + 1);
            // Selected and first tabs own a two-pixel left edge, outer line plus inner `tb` line.
            // Others draw the inner one alone, because the preceding tab supplies the separator.
            if (selected || atBeginning) {
                line(selected ? hl : ts, L, Tp, L, B);
                line(tb, L + 1, Tp + 1, L + 1, B);
            } else {
                line(tb, L, Tp + 1, L, B);
            }
            if (selected || atEnd || !nextSelected) {
                line(selected ? hl : ts, Rt, Tp, Rt, B);
                line(tb, Rt - 1, Tp + 1, Rt - 1, B);
            } else {
                line(tb, Rt, Tp + 1, Rt, B);
            }
            // Unselected tabs close the bottom with two base lines. A selected tab leaves it open
            // towards the page and marks the corners of the last row, with an extra blended pixel
            // inside each corner that borders another tab.
            if (!selected) {
                line(hl, L, B, Rt, B);
                line(ls, L, B + 1, Rt, B + 1);
            } else {
                painter->setPen(ls);
                painter->drawPoint(L, B + 1);
                painter->drawPoint(Rt, B + 1);
                painter->setPen(mergedColors(ls, pal.color(QPalette::Window), 50));
                if (!atBeginning) painter->drawPoint(L + 1, B + 1);
                if (!atEnd) painter->drawPoint(Rt - 1, B + 1);
            }
        } else {
            // The same scheme turned sideways: the outer edge is on the right, the beginning edge
            // on top and the end edge at the bottom. The left side faces the page, so it gets a
            // line just when the tab is unselected.
            line(outer, Rt, Tp, Rt, B);
            line(tb, Rt - 1, Tp + 1, Rt - 1, B - 1);
            if (selected || atBeginning) {
                line(selected ? hl : ts, L, Tp, Rt, Tp);
                line(tb, L, Tp + 1, Rt - 1, Tp + 1);
            } else {
                line(tb, L, Tp, Rt - 1, Tp);
            }
            if (selected || atEnd || !nextSelected) {
                line(selected ? hl : ts, L, B, Rt, B);
                line(tb, L, B - 1, Rt - 1, B - 1);
            } else {
                line(tb, L, B, Rt - 1, B);
            }
            if (!selected) line(hl, L, Tp, L, B);
        }
        painter->restore();
        return;
    }

    // Triangular South and West, along with any unknown shape, end up in the base class.
    if (tab->shape != QTabBar::RoundedNorth && tab->shape != QTabBar::RoundedSouth &&
        tab->shape != QTabBar::RoundedWest && tab->shape != QTabBar::RoundedEast) {
        QorvaOldStyle::drawControl(CE_TabBarTabShape, option, painter, widget);
        return;
    }

    painter->save();
    const QColor button = pal.color(QPalette::Button), highlight = pal.color(QPalette::Highlight);
    const QColor highlightTopColor = button.lighter(101).lighter(105);
    const QColor highlightBottomColor = mergedColors(button, highlight, 85).lighter(105);
    const QColor highlightDarkColor = mergedColors(button, highlight, 35);
    const QColor highlightLightColor = mergedColors(button, highlight, 58);
    // Four strengths of one shadow colour. `corner` at 0.25 is weaker than `border` at 0.4, and
    // placing it beside the border's end pixels is what makes the corners look rounded.
    const QBrush border = fadedShadow(pal, 0.4), innerTopLeft = fadedShadow(pal, 0.075),
                 innerBottomRight = fadedShadow(pal, 0.23), corner = fadedShadow(pal, 0.25);

    const bool disabled = !(state & State_Enabled);
    const bool onlyTab = tab->position == QStyleOptionTab::OnlyOneTab;
    // A lone tab is painted as selected even without State_Selected, which also rules out hover
    // for it.
    const bool selected = (state & State_Selected) || onlyTab;
    const bool mouseOver = (state & State_MouseOver) && !selected && !disabled;
    const bool previousSelected = tab->selectedPosition == QStyleOptionTab::PreviousIsSelected;
    const bool nextSelected = tab->selectedPosition == QStyleOptionTab::NextIsSelected;
    const bool leftCornerWidget = tab->cornerWidgets & QStyleOptionTab::LeftCornerWidget;
    const bool reverse = option->direction == Qt::RightToLeft;
    // Unselected tabs start three pixels further from the outer edge, so the selected one stands
    // taller.
    const int lowerTop = selected ? 0 : 3;
    const bool atEnd = tab->position == QStyleOptionTab::End || onlyTab;
    const bool firstTab = tab->position == QStyleOptionTab::Beginning || onlyTab;
    // A left corner widget takes over the beginning of the bar, so the first tab then no longer
    // counts as the outermost one.
    const bool atBeginning = firstTab && !leftCornerWidget;
    const int borderThickness = proxy()->pixelMetric(PM_TabBarBaseOverlap, option, widget);
    const int marginLeft = ((atBeginning && !selected) || (selected && leftCornerWidget && firstTab)) ? 1 : 0;

    // A local frame replaces screen directions: `down` points at the page, `leftV` at the
    // beginning of the bar, and the corners are named to match. For North `down` is (0, 1), for
    // West (1, 0), for East (-1, 0). All later geometry must use these vectors rather than x and
    // y.
    QPoint up, down, leftV, rightV, topLeft, topRight, bottomLeft, bottomRight;
    QBrush baseColor1 = border, baseColor2;
    bool reverseShadow = false;
    switch (tab->shape) {
    case QTabBar::RoundedNorth:
    case QTabBar::RoundedSouth: {
        const bool north = tab->shape == QTabBar::RoundedNorth;
        up = north ? QPoint(0, -1) : QPoint(0, 1);
        down = -up;
        // Right-to-left layouts mirror horizontal bars by swapping both the vectors and the
        // corners; changing one without the other would make every offset step outwards.
        leftV = reverse ? QPoint(1, 0) : QPoint(-1, 0);
        rightV = -leftV;
        const QPoint tl = north ? R.topLeft() : R.bottomLeft(), tr = north ? R.topRight() : R.bottomRight();
        const QPoint bl = north ? R.bottomLeft() : R.topLeft(), br = north ? R.bottomRight() : R.topRight();
        topLeft = reverse ? tr : tl;
        topRight = reverse ? tl : tr;
        bottomLeft = reverse ? br : bl;
        bottomRight = reverse ? bl : br;
        baseColor2 = north ? innerTopLeft : innerBottomRight;
        reverseShadow = reverse;
        break;
    }
    case QTabBar::RoundedWest:
        up = QPoint(-1, 0);
        down = QPoint(1, 0);
        leftV = QPoint(0, -1);
        rightV = QPoint(0, 1);
        topLeft = R.topLeft();
        topRight = R.bottomLeft();
        bottomLeft = R.topRight();
        bottomRight = R.bottomRight();
        baseColor2 = innerTopLeft;
        break;
    default:
        up = QPoint(1, 0);
        down = QPoint(-1, 0);
        leftV = QPoint(0, -1);
        rightV = QPoint(0, 1);
        topLeft = R.topRight();
        topRight = R.bottomRight();
        bottomLeft = R.topLeft();
        bottomRight = R.bottomLeft();
        baseColor2 = innerBottomRight;
        break;
    }
    // Pulls the last tab's end edge in by one pixel, which keeps the connecting pixel beside a
    // selected last tab inside the option rectangle.
    if (atEnd) {
        topRight += leftV;
        bottomRight += leftV;
    }

    // The ends stop short to leave room for corner pixels. For a selected middle North tab, left
    // to right, spanning x 0 to 99 from y 0, with no selected neighbour before it, the line runs
    // from x 2 to x 97.
    QLine topLine(topLeft + rightV * (marginLeft + (previousSelected ? 0 : 1)) + down * lowerTop +
                      ((atBeginning || selected) ? rightV : QPoint()),
                  topRight + down * lowerTop + ((atEnd || selected) ? leftV * 2 : QPoint()));
    // Side lines normally stop `borderThickness` above the bottom. A selected first tab cancels
    // that and runs to bottomLeft; other selected tabs stop one pixel earlier, leaving space for
    // the connecting pixel.
    QPoint leftEnd = bottomLeft + rightV * marginLeft + up * borderThickness;
    if (atBeginning && selected)
        leftEnd += down * borderThickness;
    else if (selected)
        leftEnd += up;
    const QLine leftLine(topLeft + rightV * marginLeft + down * (lowerTop + 1) +
                             ((atBeginning || selected) ? down : QPoint()),
                         leftEnd);
    const QLine rightLine(topRight + down * (2 + lowerTop),
                          bottomRight + up * borderThickness + (selected ? up : QPoint()));

    // The fill goes down before any outline because it overlaps pixels the lines later cover.
    // Disabled tabs skip it and let the background show. Hover starts it one row lower, below the
    // inner highlight line.
    if (!disabled) {
        const QPoint start = topLine.p1() + down + leftV + (mouseOver ? down : QPoint());
        const QPoint end = rightLine.p2();
        QRect F = normalised(start, end);
        if (F.isValid()) {
            if (selected) {
                // Extends over the base line so the tab opens into the page. With an overlap of 2
                // the right line ends three pixels above bottomRight, and `down * 3` reaches the
                // last row.
                F = normalised(start, end + leftV + down * 3);
                painter->fillRect(F, pal.window());
                painter->setPen(brushPen(pal.window()));
                painter->drawPoint(rightLine.p2() + down);
                painter->drawPoint(rightLine.p2() + down * 2);
                painter->drawPoint(rightLine.p2() + down * 2 + rightV);
                if (tab->position != QStyleOptionTab::Beginning) {
                    painter->drawPoint(leftLine.p2() + down);
                    painter->drawPoint(leftLine.p2() + down * 2);
                    painter->drawPoint(leftLine.p2() + down * 2 + leftV);
                }
            } else {
                const QBrush b = mapBrushToRect(pal.button(), F);
                if (hasPattern(b)) {
                    painter->fillRect(F, b);
                } else {
                    QLinearGradient gradient(F.topLeft(), F.bottomLeft());
                    gradient.setColorAt(0, b.color().lighter(104));
                    gradient.setColorAt(1, b.color().darker(110));
                    painter->fillRect(F, gradient);
                }
            }
        }
    }

    // In the example above this dot is (98, 1), the diagonal step between the top line ending at
    // (97, 0) and the side line starting at (99, 2).
    const QPoint rightCornerDot = topRight + leftV + down * (lowerTop + 1);
    const QPoint leftCornerDot = topLeft + rightV * (marginLeft + 1) + down * (lowerTop + 1);
    const QPoint connectRight = rightLine.p2() + rightV + down;
    const QPoint connectLeft = leftLine.p2() + leftV + down;
    painter->setPen(brushPen(border));
    painter->drawLine(topLine);
    if (mouseOver) {
        painter->setPen(highlightLightColor);
        painter->drawLine(topLine.p1() + down * 2 + leftV, topLine.p2() + down * 2 + rightV);
        painter->setPen(brushPen(border));
    }
    // Each boundary gets one border: an unselected tab draws its left line unless the selected
    // neighbour has already claimed it, and adds a right line just at the end of the bar.
    if (!previousSelected) painter->drawLine(leftLine);
    if (atEnd || selected) {
        painter->drawLine(rightLine);
        painter->drawPoint(rightCornerDot);
    }
    if (atBeginning || selected) painter->drawPoint(leftCornerDot);
    if (selected) {
        painter->drawPoint(connectRight);
        painter->drawPoint(connectLeft);
    }

    // Fainter pixels next to the corner dots, such as (98, 0) and (99, 1) in that example, smooth
    // the stair step.
    painter->setPen(brushPen(corner));
    if (atBeginning || selected) painter->drawPoint(topLine.p1() + leftV);
    if (!previousSelected) painter->drawPoint(leftLine.p1() + up);
    if (atEnd || selected) {
        painter->drawPoint(topLine.p2() + rightV);
        painter->drawPoint(rightLine.p1() + up);
    }
    if (selected) {
        painter->drawPoint(connectRight + leftV);
        if (!atBeginning) {
            painter->drawPoint(connectLeft + rightV);
            if (firstTab && leftCornerWidget) painter->drawPoint(connectLeft + down);
        }
    }

    const QLine innerTop = topLine.translated(down);
    if (!selected) {
        QBrush brush;
        if (mouseOver) {
            brush = QBrush(highlightDarkColor);
        } else {
            QLinearGradient gradient(innerTop.p1(), innerTop.p2());
            gradient.setColorAt(0, highlightTopColor);
            gradient.setColorAt(1, highlightBottomColor);
            brush = QBrush(gradient);
        }
        painter->setPen(QPen(brush, 1));
    } else {
        painter->setPen(brushPen(innerTopLeft));
    }
    painter->drawLine(innerTop);
    QLine innerLeft(leftLine.p1() + rightV + down, leftLine.p2() + rightV);
    QLine innerRight(rightLine.p1() + leftV + down, rightLine.p2() + leftV);
    // Selected tabs start their inner side lines one pixel higher, level with the start of the
    // outer side lines.
    if (selected) {
        innerLeft.setP1(innerLeft.p1() + up);
        innerRight.setP1(innerRight.p1() + up);
    }
    if (selected || atBeginning) {
        const QRect Lr = normalised(innerLeft.p1(), innerLeft.p2());
        const QBrush b = mapBrushToRect(pal.button(), Lr);
        QBrush leftBrush;
        if (hasPattern(b)) {
            leftBrush = shiftBrush(b, 105, /*light=*/true);
        } else {
            QLinearGradient gradient(Lr.topLeft(), Lr.bottomLeft());
            gradient.setColorAt(0, b.color().lighter(105));
            gradient.setColorAt(1, b.color());
            leftBrush = QBrush(gradient);
        }
        // A selected tab keeps the `innerTopLeft` pen set for the inner top line, so that pen must
        // not be changed in between.
        if (!selected) painter->setPen(brushPen(leftBrush));
        // A selected tab draws both inner sides, so swapping them in mirrored layouts keeps the
        // `innerTopLeft` line on the left of the screen.
        painter->drawLine(reverseShadow ? innerRight : innerLeft);
    }
    if (atEnd || selected) {
        if (!selected) {
            const QRect Rr = normalised(innerRight.p1(), innerRight.p2());
            const QBrush b = mapBrushToRect(pal.button(), Rr);
            QBrush rightBrush;
            if (hasPattern(b)) {
                rightBrush = shiftBrush(b, 105, /*light=*/false);
            } else {
                QLinearGradient gradient(Rr.topLeft(), Rr.bottomLeft());
                gradient.setColorAt(0, b.color());
                gradient.setColorAt(1, b.color().darker(110));
                rightBrush = QBrush(gradient);
            }
            painter->setPen(brushPen(rightBrush));
        } else {
            painter->setPen(brushPen(innerBottomRight));
        }
        painter->drawLine(reverseShadow ? innerLeft : innerRight);
    }

    // For an unselected first tab `marginLeft` is 1, so the line starts two pixels in. With
    // bottomLeft at x 0 it begins at x 2, leaving x 1 for a border dot and x 0 for a corner dot.
    QLine baseLine(bottomLeft + rightV * (2 * marginLeft), bottomRight);
    // Undoes the inward step applied to the last tab. The next two adjustments keep the line one
    // pixel clear of a selected neighbour.
    if (atEnd && !selected) baseLine.setP2(baseLine.p2() + rightV);
    if (nextSelected) baseLine.setP2(baseLine.p2() + leftV);
    if (previousSelected) baseLine.setP1(baseLine.p1() + rightV);
    painter->setPen(brushPen(baseColor2));
    if (!selected) {
        painter->drawLine(baseLine);
        if (atEnd) painter->drawPoint(baseLine.p2() + rightV);
    }
    const QPoint adjustedLeft = (atBeginning && !selected) ? rightV : QPoint();
    const QPoint endPoint = bottomRight + up;
    painter->setPen(brushPen(baseColor1));
    if (!selected) {
        // The border-coloured base line sits one row above the `baseColor2` one. Selected tabs
        // draw neither, which keeps them joined to the page.
        painter->drawLine(bottomLeft + up + adjustedLeft, baseLine.p2() + up);
        if (atEnd) painter->drawPoint(endPoint);
        if (atBeginning) painter->drawPoint(baseLine.p1() + leftV);
    }
    painter->setPen(brushPen(corner));
    if (nextSelected)
        painter->drawPoint(endPoint);
    else if (selected)
        painter->drawPoint(endPoint + rightV);
    if (atBeginning && !selected) painter->drawPoint(baseLine.p1() + leftV * 2);
    painter->restore();
}

} // namespace Style
} // namespace Qorva
