// The control elements of the default skin style: menus and menu bars,
// header sections, progress bars, scroll-bar parts, tool bars, tool-box tabs,
// dock titles, splitters, the size grip, tab-bar tabs and the tool palette's
// frame.
#include "style/core/DrawingHelpers.h"
#include "style/core/QorvaStyle.h"
#include "style/core/StyleConstants.h"

#include <QApplication>
#include <QCommonStyle>
#include <QMainWindow>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTabBar>
#include <QTextOption>

namespace Qorva {
namespace Style {

namespace {

// Maps the widget's shape to the folder its scroll-bar images come from. The line, page and slider
// cases of drawControl build their names on this result, so one bar takes its pieces from one
// image set. A shape that is neither mini nor midi gets the full-size set.
QString scrollPrefix(const QWidget* widget)
{
    const QString shape = widgetShape(widget);
    if (shape == QLatin1String(qorvaShapeScrollMini)) return QStringLiteral("skin/mini/");
    if (shape == QLatin1String(qorvaShapeScrollMidi)) return QStringLiteral("skin/midi/");
    return QStringLiteral("skin/");
}

// "-disabled", nothing, "-clicked" or "-hover", tested in that order.
QString scrollStateSuffix(QStyle::State state)
{
    if (!(state & QStyle::State_Enabled)) return QStringLiteral("-disabled");
    if (!(state & QStyle::State_MouseOver)) return QString();
    if (state & QStyle::State_Sunken) return QStringLiteral("-clicked");
    return QStringLiteral("-hover");
}

// The grip image of tool bars and dock titles, recoloured for the palette.
QImage recolouredGrip(const QColor& softCornerColor, const QColor& light)
{
    QImage image = indexedSkinImage("skin/toolbar-handle.png");
    // Entries 1 to 3 of the colour table are rewritten below, so the image must be indexed and
    // have at least four colours. An image in another format is returned with its own colours, and
    // entry 0 is left as loaded.
    if (image.format() == QImage::Format_Indexed8 && image.colorCount() > 3) {
        QColor c = softCornerColor;
        // 170 of 255 makes the colour two-thirds opaque. The mix for entry 2 starts from this
        // translucent colour, so the alpha has to be set first.
        c.setAlpha(170);
        image.setColor(1, c.rgba());
        image.setColor(2, mergedColors(c, light, 50).rgba());
        image.setColor(3, light.rgba());
    }
    // The image can be empty if loading failed, so the dock title case checks its width and height
    // before dividing by them.
    return image;
}

} // namespace

// Picks the drawing by element. A case that has drawn its element returns, while one that breaks
// out of the switch goes to QorvaOldStyle at the end. When an option is not of the type the
// element needs, most cases return with nothing drawn. Composite elements send their parts back
// through proxy(), so a style wrapped around this one can still replace those parts.
void QorvaStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    // The references and colours below read from the option, so a null one has to leave before
    // them.
    if (!option) {
        QorvaOldStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect& R = option->rect;
    const QPalette& pal = option->palette;
    // QRect's right and bottom are inclusive: a rectangle at 0 with width 10 has right 9, which
    // gives a cx of 4. The pixel arithmetic in the cases below relies on this.
    const int left = R.left(), top = R.top(), right = R.right(), bottom = R.bottom();
    const int w = R.width(), h = R.height();
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const State state = option->state;
    const bool enabled = state & State_Enabled;
    const bool rtl = option->direction == Qt::RightToLeft;
    const QColor outlineColor = pal.color(QPalette::Window).darker(178);
    // Mixed from the ground behind the control and the outline colour. Painted over the corner
    // pixels of an outline, it makes the corners look rounded without antialiasing.
    const QColor softCornerColor = mergedColors(backgroundColor(option, widget), outlineColor, 50);
    const QColor gradientTopColor = pal.color(QPalette::Button).lighter(104);
    const QColor gradientBottomColor = pal.color(QPalette::Button).darker(105);
    // Mirrors a rectangle within R for right-to-left layouts and leaves it alone otherwise. With R
    // spanning 0 to 99, a box at 2 with width 13 moves to 85, so it keeps its 2-pixel margin on
    // the other side. Cases work out positions left to right and pass them through this last.
    auto visual = [&](const QRect& r) { return visualRect(option->direction, R, r); };

    switch (element) {
    case CE_TabBarTab: {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        if (!tab) return;
        // Triangular tabs show selection by a bold font, which is set on the painter so that the
        // label drawn further down picks it up. Other shapes pass the option through unchanged.
        if (tab->shape == QTabBar::TriangularNorth || tab->shape == QTabBar::TriangularSouth ||
            tab->shape == QTabBar::TriangularWest || tab->shape == QTabBar::TriangularEast) {
            QFont f = painter->font();
            f.setWeight((state & State_Selected) ? QFont::Bold : QFont::Normal);
            painter->save();
            painter->setFont(f);
            QStyleOptionTab copy = *tab;
            const auto* bar = qobject_cast<const QTabBar*>(widget);
            // Bold text is wider than the text the option was prepared for, so the title is read
            // again in full from the tab bar and elided with the bold metrics. The current index
            // identifies the tab because this branch runs for the selected one. Without a QTabBar
            // the option's text stays.
            if ((state & State_Selected) && bar) {
                const int width = proxy()->subElementRect(SE_TabBarTabText, option, widget).width();
                copy.text = QFontMetrics(f).elidedText(bar->tabText(bar->currentIndex()), bar->elideMode(),
                                                       width, Qt::TextShowMnemonic);
            }
            // The shape goes first, since the label has to lie on top of it.
            proxy()->drawControl(CE_TabBarTabShape, &copy, painter, widget);
            proxy()->drawControl(CE_TabBarTabLabel, &copy, painter, widget);
            painter->restore();
        } else {
            proxy()->drawControl(CE_TabBarTabShape, option, painter, widget);
            proxy()->drawControl(CE_TabBarTabLabel, option, painter, widget);
        }
        return;
    }
    case CE_TabBarTabShape:
        drawTabShape(option, painter, widget);
        return;
    case CE_FocusFrame: {
        // Two lines, dark outside and light inside, so that one of them
        // stands out from any ground: the light window, the dark top bar,
        // a photograph.
        const QPen saved = painter->pen();
        painter->setPen(QColor(Qt::black));
        // With a one-pixel pen, drawRect covers one pixel more than the rectangle's width and
        // height. For an R of 0 to 9 the dark line therefore runs on 0 and 9, and the light one on
        // 1 and 8.
        painter->drawRect(R.adjusted(0, 0, -1, -1));
        painter->setPen(QColor(Qt::white));
        painter->drawRect(R.adjusted(1, 1, -2, -2));
        painter->setPen(saved);
        return;
    }
    case CE_ProgressBarGroove: {
        const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
        if (!bar) return;
        QRect Q = R;
        painter->save();
        // A vertical bar is drawn as a horizontal one with its sides swapped and then turned a
        // quarter clockwise. For a 20 by 200 bar at the origin, Q is 200 by 20, and its left end
        // lands at the top of the widget.
        if (bar->orientation == Qt::Vertical) {
            Q = QRect(left, top, h, w);
            QTransform m;
            m.translate(Q.height(), 0);
            m.rotate(90);
            // The second argument combines the turn with the transform already on the painter.
            // Replacing that transform would lose any offset set by the caller.
            painter->setTransform(m, true);
        }
        // What remains for the stretched middle after a 2-pixel margin at both ends and the two
        // end images. The clamp covers bars shorter than that, for which the middle is skipped
        // below.
        const int mid = qMax(0, Q.width() - 4 - progressBarLeftWidth - progressBarRightWidth);
        const int y = Q.top() + (Q.height() - progressBarHeight) / 2;
        painter->drawPixmap(QPointF(Q.left() + 2, y), skin("skin/palette-progressbar-left.png"));
        // Q.right() is inclusive, so this start leaves the same 2-pixel margin as on the left: in
        // a Q of 0 to 99 with a 6-pixel end image, the image covers 92 to 97.
        painter->drawPixmap(QPointF(Q.right() - progressBarRightWidth - 1, y),
                            skin("skin/palette-progressbar-right.png"));
        if (mid > 0)
            painter->drawPixmap(QRect(Q.left() + 2 + progressBarLeftWidth, y, mid, progressBarHeight),
                                skin("skin/palette-progressbar-no-bar.png"));
        painter->restore();
        return;
    }
    case CE_ProgressBarContents: {
        const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
        if (!bar) return;
        // A range of 0 to 0 is Qt's sign for a busy indicator, which has no value to show. It is
        // tested before the progress, so a busy bar is drawn even when its progress is -1.
        const bool busy = bar->minimum == 0 && bar->maximum == 0;
        if (!busy && bar->progress == -1) return;
        const bool vertical = bar->orientation == Qt::Vertical;
        // Reverse means that the fill starts at the right, or at the bottom of a vertical bar.
        // Vertical bars start out reversed so that they grow upwards, and an inverted appearance
        // flips either kind.
        bool reverse = rtl || vertical;
        if (bar->invertedAppearance) reverse = !reverse;
        painter->save();
        QRect Q = R;
        if (vertical) {
            Q = QRect(left, top, h, w);
            QTransform m;
            // At the origin the reversed turn maps Q's left end to the bottom of the widget and
            // the other one maps it to the top, so the code after this can fill from left to right
            // in both cases.
            if (reverse) {
                m.translate(0, Q.width());
                m.rotate(-90);
            } else {
                m.translate(Q.height(), 0);
                m.rotate(90);
            }
            painter->setTransform(m, true);
        } else if (reverse) {
            QTransform m;
            // Half a turn about the centre of a bar at the origin: its right end becomes the
            // start, so the same left-to-right fill grows from the right.
            m.translate(Q.width(), Q.height());
            m.rotate(180);
            painter->setTransform(m, true);
        }
        const int maxW = qMax(0, Q.width() - 4 - progressBarLeftWidth - progressBarRightWidth);
        const int y = Q.top() + (Q.height() - progressBarHeight) / 2;
        int x = Q.left() + progressBarLeftWidth + 2;
        int width;
        if (busy) {
            width = 82;
            // The busy chunk is 82 pixels wide and slides through the groove. With maxW at 100 the
            // remainder runs from 0 to 181, so the offset goes from -80 to 101. At the first step
            // the chunk ends just before the clip below, at the last one a single pixel column is
            // still inside, and then it starts again. The added 82 also keeps the divisor above
            // zero.
            x = Q.left() + progressBarLeftWidth + (animateStep % (maxW + 82)) - 80;
        } else {
            // Computed in 64 bits, since the difference of two ints, and its product with the
            // width, can overflow an int. An empty range gives width 0 and so avoids the division.
            // For a range of 0 to 200, progress 50 and maxW 120, the width is 120 * 50 / 200 = 30.
            const long long span = static_cast<long long>(bar->maximum) - bar->minimum;
            width = span == 0 ? 0 : int(static_cast<long long>(maxW) * (bar->progress - bar->minimum) / span);
        }
        if (width > 0) {
            // Keeps the fill inside the groove: the busy chunk starts and ends its run outside it,
            // and a progress above the maximum would give a width beyond maxW.
            painter->setClipRect(QRect(Q.left() + progressBarLeftWidth + 2, y, maxW, progressBarHeight));
            painter->setBrush(QBrush(skin("skin/palette-progressbar-bar.png")));
            // Ties the texture to the start of the fill, so that the pattern travels with the busy
            // chunk instead of standing still while the chunk passes over it.
            painter->setBrushOrigin(x, y);
            painter->setPen(Qt::NoPen);
            painter->drawRect(x, y, width, progressBarHeight);
        }
        painter->restore();
        return;
    }
    case CE_ProgressBarLabel: {
        const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
        // A busy bar has no value, so it gets no text.
        if (!bar || (bar->minimum == 0 && bar->maximum == 0)) return;
        painter->save();
        // A default-constructed QFont is the application's font, so the label does not depend on
        // the font set on the painter. Weight 75 is bold on Qt 5's scale.
        QFont font;
        font.setWeight(75);
        painter->setFont(font);
        painter->setPen(pal.color(QPalette::Text));
        QRect Q = R;
        if (bar->orientation == Qt::Vertical) {
            Q = QRect(left, top, h, w);
            QTransform m;
            // The text's turn follows bottomToTop, while the fill's turn follows
            // invertedAppearance, so the reading direction can be set apart from the direction of
            // growth.
            if (bar->bottomToTop) {
                m.translate(0, Q.width());
                m.rotate(-90);
            } else {
                m.translate(Q.height(), 0);
                m.rotate(90);
            }
            painter->setTransform(m, true);
        }
        painter->drawText(QRectF(Q), bar->text,
                          QTextOption(Qt::AlignAbsolute | Qt::AlignHCenter | Qt::AlignVCenter));
        painter->restore();
        return;
    }
    case CE_MenuItem: {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (!item) return;
        painter->save();
        // The resolve mask has a bit set for a role that was set explicitly on the palette. Button
        // text is used only in that case, and otherwise the item takes the window's text colour.
        const QBrush textBrush =
            (pal.resolve() & (1u << QPalette::ButtonText)) ? pal.buttonText() : pal.windowText();
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            painter->fillRect(R, pal.color(QPalette::Window).lighter(103));
            int tw = 0;
            if (!item->text.isEmpty()) {
                painter->setFont(item->font);
                proxy()->drawItemText(painter, R.adjusted(5, 0, -5, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                      item->palette, enabled, item->text, QPalette::Text);
                // The 5 added here is the gap between the text and the rule. It is added only when
                // there is text, so a bare separator's rule starts at the margin.
                tw = item->fontMetrics.horizontalAdvance(item->text) + 5;
            }
            painter->setPen(softCornerColor);
            // The rule takes the space beside the text: with a text 40 pixels wide, tw is 45 and
            // the rule starts 50 pixels from the left. In right-to-left layouts the same amount is
            // taken off its right end instead.
            painter->drawLine(left + 5 + (rtl ? 0 : tw), cy, right - 5 - (rtl ? tw : 0), cy);
            painter->restore();
            return;
        }
        const bool selected = state & State_Selected;
        const bool checkable = item->checkType != QStyleOptionMenuItem::NotCheckable;
        const bool checked = item->checked;
        const bool tool = widgetShape(widget) == QLatin1String(qorvaShapeTool);
        // A selected but disabled item keeps the plain ground, so the highlight appears just on
        // items that can be chosen.
        if (selected && enabled)
            painter->drawPixmap(R, skin("skin/tools-htint-checked.png"));
        else
            painter->fillRect(R, pal.color(QPalette::Window).lighter(103));
        // A checkable item without an icon gets an indicator in the icon's place. One with an icon
        // shows its checked state by a ground behind the icon, and therefore this step has to come
        // before the icon is drawn.
        if (checkable && item->icon.isNull()) {
            QStyleOptionMenuItem copy = *item;
            copy.rect = visual(QRect(left + 2, cy - 6, 13, 13));
            // The highlight is passed on as a hover state in a copy of the option, because the
            // caller's option is const.
            if (selected && enabled) copy.state |= State_MouseOver;
            proxy()->drawPrimitive(PE_IndicatorMenuCheckMark, &copy, painter, widget);
        } else if (checkable && checked) {
            if (tool) {
                // The side is used to centre the ground in the item's height: with h at 31 and s
                // at 27 it starts 2 pixels down. The pixmap itself is drawn at its own size, since
                // just the corner of the mirrored box is passed on.
                const int s = qMax(item->maxIconWidth - 4, 27);
                painter->drawPixmap(visual(QRect(left, top + (h - s) / 2, s, s)).topLeft(),
                                    skin(selected ? "skin/tools-hovered-checked-background.png"
                                                  : "skin/tools-checked-background.png"));
            } else {
                const int s = qMax(item->maxIconWidth, 20);
                QStyleOption plain = *option;
                plain.state |= State_Sunken;
                // The panel is set one pixel right and down, and the checked icon is shifted by
                // the same amount below, so that both look pressed in.
                plain.rect = visual(QRect(left + 1, top + (h - s) / 2 + 1, s, s));
                drawShadedPanel(painter, &plain, false, widget);
            }
        }
        // The column that holds the check mark or icon. The icon is centred in it and the text
        // starts 5 pixels after it, so its lower bound keeps the texts of a menu aligned even when
        // no item has an icon.
        const int checkcol = tool ? qMax(item->maxIconWidth - 4, 27) : qMax(item->maxIconWidth, 12);
        const QRect vCheck = visual(QRect(left, top, checkcol, h));
        if (!item->icon.isNull()) {
            const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Active : QIcon::Normal;
            const QIcon::State iconState = checkable && checked ? QIcon::On : QIcon::Off;
            const int ps = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
            const QPixmap pm = item->icon.pixmap(QSize(ps, ps), mode, iconState);
            // The pixmap's size is in device pixels. Divided by its ratio it becomes the size on
            // the painter: 32 pixels at a ratio of 2 are centred as 16.
            QRect pr(QPoint(0, 0), pm.size() / pm.devicePixelRatio());
            pr.moveCenter(vCheck.center());
            if (checkable && checked && !tool) {
                painter->setPen(textBrush.color());
                painter->drawPixmap(QPoint(pr.left() + 1, pr.top() + 1), pm);
            } else {
                painter->setPen(Qt::NoPen);
                painter->setBrush(Qt::NoBrush);
                painter->drawPixmap(pr.topLeft(), pm);
            }
        }
        const QColor dc = textBrush.color();
        painter->setPen(selected ? item->palette.color(QPalette::HighlightedText) : textBrush.color());
        // Disabled wins over selected: the highlighted text colour belongs to the highlight, which
        // a disabled item does not get.
        if (!enabled) painter->setPen(dc);
        // Leaves room on the right for the shortcut column. In an item from 0 to 199 with a
        // tabWidth of 40, the text ends at 145 and the shortcut takes 145 to 199. T stays
        // unmirrored because the shortcut's box is derived from it before both are mirrored.
        const QRect T(QPoint(left + checkcol + 5, top + 2), QPoint(right - item->tabWidth - 14, bottom - 2));
        const QRect vT = visual(T);
        QString text = item->text;
        if (!text.isEmpty()) {
            painter->save();
            // A tab character splits the item's text: the label stands before it and the shortcut
            // after it. Without a tab, the whole text is the label.
            const int t = text.indexOf(QLatin1Char('\t'));
            int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip |
                        Qt::TextShowMnemonic;
            if (!proxy()->styleHint(SH_UnderlineShortcut, option, widget)) flags |= Qt::TextHideMnemonic;
            // Etched text is drawn twice: first a light copy one pixel right and down, then the
            // real text over it. The order matters, as the light copy would otherwise cover the
            // text.
            const bool etch =
                !enabled && !selected && proxy()->styleHint(SH_EtchDisabledText, option, widget);
            if (t >= 0) {
                const QRect shortcut = visual(QRect(T.topRight(), QPoint(right, T.bottom())));
                const QString tail = text.mid(t + 1);
                if (etch) {
                    painter->setPen(item->palette.color(QPalette::Light));
                    painter->drawText(shortcut.translated(1, 1), flags, tail);
                    painter->setPen(dc);
                }
                painter->drawText(shortcut, flags, tail);
                text = text.left(t);
            }
            // The item's font is set after the shortcut has been drawn, so the shortcut keeps the
            // painter's font and a default item shows just its label in bold.
            QFont font = item->font;
            if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) font.setWeight(75);
            painter->setFont(font);
            if (etch) {
                painter->setPen(item->palette.color(QPalette::Light));
                painter->drawText(vT.translated(1, 1), flags, text);
                painter->setPen(dc);
            }
            painter->drawText(vT, flags, text);
            painter->restore();
        }
        if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
            // The arrow's box is half the item's height less 4, and is centred. For a height of 24
            // it is 10 by 10 and starts 7 pixels down.
            const int dim = (h - 4) / 2;
            const PrimitiveElement arrow = rtl ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight;
            QStyleOptionMenuItem copy = *item;
            copy.rect = visual(QRect(right - 7 - dim, top + h / 2 - (h - 4) / 4, dim, dim));
            // Only the enabled flag is kept, so that the item's selected or sunken state does not
            // change how the arrow is drawn.
            copy.state = state & State_Enabled;
            // The colour is written into all the palette's groups, so it holds whichever group the
            // arrow is painted with.
            for (int g = 0; g < QPalette::NColorGroups; ++g) {
                if (selected)
                    copy.palette.setBrush(QPalette::ColorGroup(g), QPalette::Dark,
                                          item->palette.highlightedText());
                else
                    copy.palette.setBrush(QPalette::ColorGroup(g), QPalette::ButtonText,
                                          QBrush(textBrush.color()));
            }
            proxy()->drawPrimitive(arrow, &copy, painter, widget);
        }
        painter->restore();
        return;
    }
    case CE_MenuBarItem: {
        if (!qstyleoption_cast<const QStyleOption*>(option)) return;
        if ((state & State_Selected) && enabled) {
            // The pixmap below depends on the size, the pressed state and the palette. Anything
            // new that affects its look must also affect this key, or an item would be shown with
            // a pixmap cached for another look.
            const QString key = uniqueName(QStringLiteral("menubaritem"), option, R.size());
            QPixmap pm;
            // With UsePixmapCache off, the cache is neither searched nor filled, and the pixmap is
            // painted anew on each call.
            if (!UsePixmapCache || !QPixmapCache::find(key, &pm)) {
                pm = QPixmap(R.size());
                pm.fill(Qt::white);
                QPainter p(&pm);
                const bool pressed = state & (State_Sunken | State_On);
                const QColor button = pal.color(QPalette::Button), window = pal.color(QPalette::Window);
                // The gradient leaves the outermost pixel free for the outline. The order after it
                // matters too: the corner points replace the outline's corners, and the light and
                // dark edge lines then go one pixel further in.
                drawGradient(&p, QRect(QPoint(1, 1), QPoint(w - 2, h - 2)),
                             pressed ? button.darker(114) : window.lighter(105),
                             pressed ? button.darker(106) : window.darker(102));
                p.setPen(outlineColor);
                p.drawRect(QRect(0, 0, w, h).adjusted(0, 0, -1, -1));
                p.setPen(softCornerColor);
                const QPoint corners[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
                p.drawPoints(corners, 4);
                p.setPen(pressed ? button.darker(118) : gradientTopColor);
                p.drawLine(1, 1, w - 2, 1);
                p.drawLine(1, 2, 1, h - 3);
                p.setPen(pressed ? button.darker(114) : gradientBottomColor.darker(102));
                p.drawLine(1, h - 2, w - 2, h - 2);
                p.drawLine(w - 2, 1, w - 2, h - 3);
                // The painter has to finish before the pixmap is copied into the cache and drawn,
                // as it would otherwise still be active on it until the end of the block.
                p.end();
                if (UsePixmapCache) QPixmapCache::insert(key, pm);
            }
            painter->drawPixmap(QPointF(left, top), pm);
        } else {
            painter->fillRect(R, pal.window());
        }
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem copy = *item;
            // Qt's common style draws the label with the button text role. Unless that role was
            // set explicitly, the window's text colour is put in its place, as the menu items do
            // with their own text.
            if (!(pal.resolve() & (1u << QPalette::ButtonText))) {
                const QBrush text(copy.palette.color(QPalette::WindowText));
                for (int g = 0; g < QPalette::NColorGroups; ++g)
                    copy.palette.setBrush(QPalette::ColorGroup(g), QPalette::ButtonText, text);
            }
            // Calls QCommonStyle directly, past QorvaOldStyle, because the ground is already
            // painted and just the label or icon is left to draw.
            QCommonStyle::drawControl(CE_MenuBarItem, &copy, painter, widget);
        }
        return;
    }
    case CE_MenuBarEmptyArea:
        // The bar is filled and underlined just when it sits directly in a main window. Elsewhere
        // its empty area is left untouched. The widget may be null, so it is tested before its
        // parent is asked for.
        if (widget && qobject_cast<const QMainWindow*>(widget->parentWidget())) {
            painter->fillRect(R, pal.window());
            const QPen saved = painter->pen();
            painter->setPen(pal.color(QPalette::Dark));
            painter->drawLine(left, bottom, right, bottom);
            painter->setPen(saved);
        }
        return;
    case CE_HeaderSection: {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (!header) return;
        // Position and orientation are added to the key, so sections of the same size and state
        // but in different places have separate cache entries.
        const QString key = uniqueName(QStringLiteral("headersection"), option, R.size()) + QLatin1Char('-') +
                            QString::number(header->position) + QLatin1Char('-') +
                            QString::number(header->orientation);
        QPixmap pm;
        if (!UsePixmapCache || !QPixmapCache::find(key, &pm)) {
            pm = QPixmap(R.size());
            pm.fill(Qt::white);
            QPainter p(&pm);
            // A disabled section ignores the sunken flag and keeps the raised look. When pressed,
            // both the gradient and the edge lines turn to darkened window colours.
            const bool sunken = enabled && (state & State_Sunken);
            const QColor window = pal.color(QPalette::Window);
            const QColor start = sunken ? window.darker(114) : gradientTopColor;
            const QColor stop = sunken ? window.darker(106) : gradientBottomColor;
            const QColor light = sunken ? window.darker(118) : gradientTopColor;
            const QColor dark = sunken ? window.darker(110) : gradientBottomColor.darker(105);
            drawGradient(&p, QRect(QPoint(0, 0), QPoint(w - 1, h - 1)), start, stop);
            p.setPen(outlineColor);
            p.drawRect(QRect(0, 0, w, h).adjusted(0, 0, -1, -1));
            p.setPen(softCornerColor);
            // These points must come after the outline, whose corner pixels they replace.
            const QPoint corners[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
            p.drawPoints(corners, 4);
            p.setPen(light);
            p.drawLine(2, 1, w - 3, 1);
            p.drawLine(1, 2, 1, h - 3);
            p.setPen(dark);
            p.drawLine(2, h - 2, w - 3, h - 2);
            p.drawLine(w - 2, h - 3, w - 2, 2);
            // Ended here for the same reason as in the menu bar item: the pixmap is cached and
            // drawn next.
            p.end();
            if (UsePixmapCache) QPixmapCache::insert(key, pm);
        }
        painter->drawPixmap(QPointF(left, top), pm);
        return;
    }
    case CE_SizeGrip: {
        if (!qstyleoption_cast<const QStyleOption*>(option)) break;
        // The first match wins: a disabled grip ignores pressing and hovering, and a pressed one
        // shows the clicked image even under the pointer.
        const char* name = !enabled                    ? "skin/statusbar-resizeico-disabled.png"
                           : (state & State_Sunken)    ? "skin/statusbar-resizeico-clicked.png"
                           : (state & State_MouseOver) ? "skin/statusbar-resizeico-hover.png"
                                                       : "skin/statusbar-resizeico.png";
        painter->drawPixmap(QPointF(left, top - 5), skin(name));
        return;
    }
    case CE_Splitter: {
        if (enabled && (state & State_MouseOver))
            painter->fillRect(R, m_extendedPalette.getColor(Skin::Splitter1, QColor(255, 255, 255, 128)));
        // A horizontal splitter has an upright handle, 3 pixels wide and a third of its height
        // long. For a splitter 7 wide and 300 high at the origin, the handle starts at 2 across
        // and 99 down and is 100 long.
        if (state & State_Horizontal) {
            const int g = h / 3;
            drawHandle(painter, option, QRect(left + (w - 3) / 2, cy - g / 2, 3, g), Qt::Horizontal, widget);
        } else {
            const int g = w / 3;
            // The half-difference centres the 3-pixel handle: for a height of 7, bottom - top - 2
            // is 4, so it starts 2 pixels down.
            drawHandle(painter, option, QRect(cx - g / 2, top + (bottom - top - 2) / 2, g, 3), Qt::Vertical,
                       widget);
        }
        return;
    }
    case CE_DockWidgetTitle: {
        const auto* dock = qstyleoption_cast<const QStyleOptionDockWidget*>(option);
        if (!dock) return;
        painter->save();
        // The width of the full title, measured before eliding. The grips on both sides are laid
        // out around it.
        const int tw = dock->fontMetrics.horizontalAdvance(dock->title);
        QRect T = proxy()->subElementRect(SE_DockWidgetTitleBarText, option, widget);
        if (dock->verticalTitleBar) {
            const QRect r(left, top, h, w);
            // A vertical title is laid out in a rectangle with swapped sides and painted with a
            // quarter turn anticlockwise, so it reads upwards. The left end of the turned
            // rectangle is the bottom of the real one, which is why T's new left edge is measured
            // from the bottom.
            T = QRect(r.left() + bottom - T.bottom(), r.top() + T.left() - left, T.height(), T.width());
            painter->translate(r.left(), r.top() + r.width());
            painter->rotate(-90);
            painter->translate(-r.left(), -r.top());
        }
        const QString title = elideAround(dock->title, dock->fontMetrics, T.width());
        const QImage grip = recolouredGrip(softCornerColor, pal.color(QPalette::Light));
        const int iw = grip.width(), ih = grip.height();
        if (iw > 0 && ih > 0) {
            if (title.isEmpty()) {
                // Without a title a single row of grips fills the bar. One grip fewer than would
                // fit leaves space at both ends: with a width of 100 and an 8-pixel grip, 11 are
                // drawn, starting 6 pixels in.
                const int n = T.width() / iw - 1;
                const int x0 = T.left() + (T.width() - n * iw) / 2;
                const int y = (2 * T.top() + T.bottom() - 1) / 2 - ih / 2;
                for (int i = 0; i < n; ++i)
                    painter->drawImage(QPoint(x0 + i * iw, y), grip);
            } else {
                // The room left of the centred title, less a gap of 4. With T 200 wide and a title
                // of 60 it is 66, so 8 grips of 8 pixels fit and start 1 pixel in. If the title
                // fills the bar this turns negative, the count is zero or less and the loop draws
                // nothing.
                const int lw = T.width() / 2 - tw / 2 - 4;
                int n = lw / iw;
                int x0 = T.left() + (lw - n * iw) / 2;
                int y = (2 * T.top() + T.bottom() - 1) / 2 - ih / 2;
                for (int i = 0; i < n; ++i)
                    painter->drawImage(QPoint(x0 + i * iw, y), grip);
                // The mirror image of the left side: in the same example the right part starts at
                // 134 and is again 66 wide.
                const int l2 = T.left() + T.width() / 2 + tw / 2 + 4;
                const int rw = T.right() - l2 + 1;
                n = rw / iw;
                x0 = l2 + (rw - n * iw) / 2;
                y = (T.top() + T.bottom()) / 2 - ih / 2;
                for (int i = 0; i < n; ++i)
                    painter->drawImage(QPoint(x0 + i * iw, y), grip);
            }
        }
        QFont font = painter->font();
        // A font sized in pixels reports a point size of -1 and is left as it is. The test also
        // keeps the reduced size at 1 or more.
        if (font.pointSize() > 1) font.setPointSize(font.pointSize() - 1);
        painter->setFont(font);
        painter->setPen(pal.color(QPalette::WindowText));
        painter->drawText(T, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic, title);
        painter->restore();
        return;
    }
    case CE_ScrollBarAddLine:
    case CE_ScrollBarSubLine: {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar) return;
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const bool sub = element == CE_ScrollBarSubLine;
        const bool firstEnd = (sub && !rtl) || (!sub && rtl);
        const char* end = horizontal ? (firstEnd ? "h-left" : "h-right") : (firstEnd ? "v-up" : "v-down");
        const QPixmap pm = skin(scrollPrefix(widget) + QLatin1String("scrollbars-") + QLatin1String(end) +
                                scrollStateSuffix(state) + QLatin1String(".png"));
        // The end image holds the button and, on the side towards the slider, a strip that belongs
        // to the track. The strip is cut off here, and the page case draws it. With an image 30
        // wide and a strip of 10, the sub line shows columns 0 to 19 and the sub page shows 20 to
        // 29.
        QRect source = pm.rect();
        if (horizontal) {
            if (sub)
                source.setRight(source.right() - scrollSliderLeftWidth);
            else
                source.setLeft(source.left() + scrollSliderLeftWidth);
        } else {
            if (sub)
                source.setBottom(source.bottom() - scrollSliderUpHeight);
            else
                source.setTop(source.top() + scrollSliderUpHeight);
        }
        // The size of -1 by -1 tells Qt to draw the source at its natural size. An image no longer
        // than the strip, or one that failed to load, leaves no valid source and is skipped.
        if (source.isValid()) painter->drawPixmap(QRect(left, top, -1, -1), pm, source);
        return;
    }
    case CE_ScrollBarAddPage:
    case CE_ScrollBarSubPage: {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar) return;
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QString prefix = scrollPrefix(widget);
        const QPixmap tint = skin(prefix + (horizontal ? QLatin1String("scrollbars-h-tint.png")
                                                       : QLatin1String("scrollbars-v-tint.png")));
        QRect P = R;
        // The tint is stretched along the track but not across it: if the bar is thicker than the
        // image, the track is limited to the image's thickness.
        if (horizontal && tint.height() < P.height()) P.setBottom(top + tint.height() - 1);
        if (!horizontal && tint.width() < P.width()) P.setRight(left + tint.width() - 1);
        painter->drawPixmap(P, tint);
        const bool sub = element == CE_ScrollBarSubPage;
        if (horizontal) {
            const QPixmap pm = skin(prefix + (sub ? QLatin1String("scrollbars-h-left.png")
                                                  : QLatin1String("scrollbars-h-right.png")));
            const int sw = scrollSliderLeftWidth;
            // Draws the strip that the line case leaves out, at the end of the track next to the
            // button. It is drawn after the tint so that it covers the tint there. The page images
            // carry no state suffix, so this strip does not change on hover or press.
            if (sub)
                painter->drawPixmap(QPoint(left, top), pm, QRect(pm.width() - sw, 0, sw, pm.height()));
            else
                painter->drawPixmap(QPoint(right - sw + 1, top), pm, QRect(0, 0, sw, pm.height()));
        } else {
            const QPixmap pm = skin(prefix + (sub ? QLatin1String("scrollbars-v-up.png")
                                                  : QLatin1String("scrollbars-v-down.png")));
            const int sh = scrollSliderUpHeight;
            if (sub)
                painter->drawPixmap(QPoint(left, top), pm, QRect(0, pm.height() - sh, pm.width(), sh));
            else
                painter->drawPixmap(QPoint(left, bottom - sh + 1), pm, QRect(0, 0, pm.width(), sh));
        }
        return;
    }
    case CE_ScrollBarSlider: {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar || right < left || bottom < top) return;
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QString base = scrollPrefix(widget) + QLatin1String("scrollbars-") +
                             QLatin1String(horizontal ? "h" : "v") + QLatin1String("-slidingbar-");
        // The ends and the tint come in a plain and a clicked version, while the centre uses the
        // four-way suffix. A slider dragged with the pointer outside it therefore has clicked ends
        // and a plain centre.
        const QString clicked = (state & State_Sunken) ? QStringLiteral("-clicked") : QString();
        const QPixmap first =
            skin(base + QLatin1String(horizontal ? "left" : "up") + clicked + QLatin1String(".png"));
        const QPixmap last =
            skin(base + QLatin1String(horizontal ? "right" : "down") + clicked + QLatin1String(".png"));
        const QPixmap tint = skin(base + QLatin1String("tint") + clicked + QLatin1String(".png"));
        const QPixmap centre =
            skin(base + QLatin1String("center") + scrollStateSuffix(state) + QLatin1String(".png"));
        // The length comes from the option and the thickness from the tint image. If the tint
        // failed to load, the size is empty and nothing is drawn.
        const QSize size = horizontal ? QSize(w, tint.height()) : QSize(tint.width(), h);
        if (size.isEmpty()) return;
        QImage buffer(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, and the pieces may have transparent pixels, so it
        // is cleared first.
        buffer.fill(Qt::transparent);
        {
            QPainter p(&buffer);
            const int bw = size.width(), bh = size.height();
            // The pieces are put together in a buffer whose edges cut off whatever does not fit in
            // a short slider. The centre lies over the tint, and the far end is drawn last.
            p.drawPixmap(QPoint(0, 0), first);
            if (horizontal) {
                p.drawPixmap(QRect(first.width(), 0, bw - 2 * first.width(), bh), tint);
                p.drawPixmap(QPoint((bw - centre.width()) / 2, 0), centre);
                // The far end is placed by the near end's width, so the two end images must be
                // equally wide. With a slider of 100 and ends of 8, the tint covers 8 to 91 and
                // the far end starts at 92.
                p.drawPixmap(QPoint(bw - first.width(), 0), last);
            } else {
                p.drawPixmap(QRect(0, first.height(), bw, bh - 2 * first.height()), tint);
                p.drawPixmap(QPoint(0, (bh - centre.height()) / 2), centre);
                p.drawPixmap(QPoint(0, bh - first.height()), last);
            }
        }
        painter->drawImage(QPoint(left, top), buffer);
        return;
    }
    case CE_ComboBoxLabel: {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (!combo) return;
        painter->save();
        if (!combo->editable) {
            // Qt's Windows style sets the label's pen itself: the highlighted
            // text while the box has focus, for the highlight band its own
            // frame paints, and the text colour otherwise. The skin's face
            // has no band, so both stand for the button text here.
            QStyleOptionComboBox label = *combo;
            // Every group is rewritten, so the label keeps its button text colour in the active,
            // inactive and disabled states.
            for (int g = 0; g < QPalette::NColorGroups; ++g) {
                const auto group = QPalette::ColorGroup(g);
                const QBrush buttonText = combo->palette.brush(group, QPalette::ButtonText);
                label.palette.setBrush(group, QPalette::HighlightedText, buttonText);
                label.palette.setBrush(group, QPalette::Text, buttonText);
            }
            painter->setPen(QPen(pal.buttonText(), 0));
            QorvaOldStyle::drawControl(element, &label, painter, widget);
        } else if (combo->currentIcon.isNull()) {
            QorvaOldStyle::drawControl(element, option, painter, widget);
        } else {
            // An editable box with an icon needs just the icon drawn here. The field is reduced by
            // 2 pixels at the top, at the bottom and on the side where the icon stands.
            QRect E = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
            if (rtl)
                E.setCoords(E.left(), E.top() + 2, E.right() - 2, E.bottom() - 2);
            else
                E.setCoords(E.left() + 2, E.top() + 2, E.right(), E.bottom() - 2);
            painter->save();
            painter->setClipRect(E);
            const QPixmap pm = combo->currentIcon.pixmap(
                combo->iconSize, enabled ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
            const QRect I = alignedRect(QApplication::layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                        QSize(combo->iconSize.width() + 5, E.height()), E);
            // The icon's strip is filled with the base colour first, so that it blends with the
            // text field beside it and covers what was there before.
            painter->fillRect(I, pal.base());
            proxy()->drawItemPixmap(painter, I, Qt::AlignCenter, pm);
            painter->restore();
        }
        painter->restore();
        return;
    }
    case CE_ToolBar: {
        const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(option);
        if (!bar) return;
        const QString shape = widgetShape(widget);
        // The top bar's shape and a line width of 0 both mean a tool bar without any edge lines.
        if (shape == QLatin1String(qorvaShapeTopBar) || bar->lineWidth == 0) return;
        if (shape == QLatin1String(qorvaShapeToolBar)) {
            QRect Q = R;
            painter->save();
            painter->setClipRect(R);
            // The rectangle is moved partly beyond R so that the clip hides its outer sides. In
            // the left and right areas the dark top and bottom lines vanish, in the top area the
            // top line, and in the bottom area the bottom line. As drawRect reaches one pixel past
            // right and bottom, a side reduced by 1 stays visible.
            switch (bar->toolBarArea) {
            case Qt::LeftToolBarArea:
            case Qt::RightToolBarArea:
                Q.setCoords(Q.left(), Q.top() - 1, Q.right() - 1, Q.bottom());
                break;
            case Qt::TopToolBarArea:
                Q.setCoords(Q.left(), Q.top() - 1, Q.right() - 1, Q.bottom() - 1);
                break;
            case Qt::BottomToolBarArea:
                Q.setRight(Q.right() - 1);
                break;
            default:
                break;
            }
            painter->setPen(pal.color(QPalette::Dark));
            painter->drawRect(Q);
            painter->setPen(pal.color(QPalette::Light));
            painter->drawRect(Q.adjusted(1, 1, -1, -1));
            painter->restore();
            return;
        }
        const QPen saved = painter->pen();
        const QColor light = pal.color(QPalette::Window).lighter(104);
        const QColor dark = softCornerColor;
        const auto pos = bar->positionOfLine;
        auto line = [&](const QColor& c, int x1, int y1, int x2, int y2) {
            painter->setPen(c);
            painter->drawLine(x1, y1, x2, y2);
        };
        using TB = QStyleOptionToolBar;
        // Other tool bars get separate edge lines, chosen by their area and their position among
        // the tool-bar lines. Where a dark and a light line form a pair, they lie on neighbouring
        // pixels and look like a groove.
        switch (bar->toolBarArea) {
        case Qt::TopToolBarArea:
            // The last or only line of the top area ends in the pair, so the dark line moves up
            // one pixel to make room for the light one.
            if (pos == TB::End || pos == TB::OnlyOne) {
                line(light, left, bottom, right, bottom);
                line(dark, left, bottom - 1, right, bottom - 1);
            } else {
                line(dark, left, bottom, right, bottom);
            }
            line(light, left, top, right, top);
            break;
        case Qt::BottomToolBarArea:
            // Middle and end lines close with a single dark line at the bottom, while the others
            // get the pair.
            if (pos == TB::Middle || pos == TB::End) {
                line(dark, left, bottom, right, bottom);
            } else {
                line(dark, left, bottom - 1, right, bottom - 1);
                line(light, left, bottom, right, bottom);
            }
            if (pos == TB::End) {
                line(dark, left, top, right, top);
                line(light, left, top + 1, right, top + 1);
            } else {
                line(light, left, top, right, top);
            }
            break;
        case Qt::LeftToolBarArea:
            if (pos == TB::Middle || pos == TB::End) line(light, left, top, left, bottom);
            if (pos == TB::End) {
                line(dark, right - 1, top, right - 1, bottom);
                line(light, right, top, right, bottom);
            } else {
                line(dark, right, top, right, bottom);
            }
            break;
        case Qt::RightToolBarArea:
            if (pos == TB::Middle || pos == TB::End) line(dark, right, top, right, bottom);
            if (pos == TB::End || pos == TB::OnlyOne) {
                line(dark, left, top, left, bottom);
                line(light, left + 1, top, left + 1, bottom);
            } else {
                line(light, left, top, left, bottom);
            }
            break;
        default:
            break;
        }
        painter->setPen(saved);
        return;
    }
    case CE_ToolBoxTabShape: {
        if (!qstyleoption_cast<const QStyleOptionToolBox*>(option)) return;
        painter->save();
        // The tab's edge is a low stretch one tenth of the width long, a slope and a high stretch.
        // With w at 200 and h at 22, d and e are both 20, so in a left-to-right layout the slope
        // runs from 20 to 40 pixels before the right edge.
        const int d = h - 2, e = w / 10;
        QPoint rightMost, rightEdge, leftEdge, leftMost, one;
        if (!rtl) {
            rightMost = QPoint(right, bottom - 2);
            rightEdge = QPoint(right - e, bottom - 2);
            leftEdge = QPoint(right - e - d, top);
            leftMost = QPoint(left, top);
            // One pixel in the drawing direction. The second and third lines start that far along,
            // so the pixel where two lines meet is not painted twice.
            one = QPoint(-1, 0);
        } else {
            rightMost = QPoint(left, bottom - 2);
            rightEdge = QPoint(left + e, bottom - 2);
            leftEdge = QPoint(left + e + d, top);
            leftMost = QPoint(right, top);
            one = QPoint(1, 0);
        }
        // The same outline is drawn twice, first in the outline colour and then one pixel lower in
        // the base colour, which gives the edge a light underside.
        for (int pass = 0; pass < 2; ++pass) {
            const QPoint down(0, pass);
            painter->setPen(pass == 0 ? outlineColor : pal.color(QPalette::Base));
            painter->drawLine(rightMost + down, rightEdge + down);
            painter->drawLine(rightEdge + one + down, leftEdge + down);
            painter->drawLine(leftEdge + one + down, leftMost + down);
        }
        painter->restore();
        return;
    }
    case CE_ItemViewItem: {
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        if (item && !item->icon.isNull()) {
            QStyleOptionViewItem copy = *item;
            // QIcon derives a selected look when an icon has no pixmaps for that mode. Registering
            // the normal pixmaps as the selected ones keeps the icon's colours when its row is
            // selected. The change is made on a copy, and QIcon detaches before it is modified, so
            // the item's own icon is unaffected.
            const QList<QSize> sizes = copy.icon.availableSizes(QIcon::Normal, QIcon::Off);
            for (const QSize& size : sizes)
                copy.icon.addPixmap(copy.icon.pixmap(size, QIcon::Normal, QIcon::Off), QIcon::Selected,
                                    QIcon::Off);
            QorvaOldStyle::drawControl(element, &copy, painter, widget);
            return;
        }
        break;
    }
    default:
        if (element == CE_ToolPalette) {
            painter->save();
            painter->setClipRect(R);
            painter->setPen(pal.color(QPalette::Light));
            // Reduced by one pixel because drawRect reaches past the rectangle, and the clip would
            // otherwise cut off the right and bottom lines.
            painter->drawRect(R.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        break;
    }
    // Reached by elements without a case of their own and by view items without an icon.
    QorvaOldStyle::drawControl(element, option, painter, widget);
}

} // namespace Style
} // namespace Qorva
