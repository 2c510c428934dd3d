// The complex controls of the default skin style: spin and combo boxes and
// sliders from skin images, scroll bars part by part, tool buttons after
// their shape (with the glow behind hovered text) and title bars.
#include "style/core/DrawingHelpers.h"
#include "style/core/ExtraOptionSlider.h"
#include "style/core/QorvaStyle.h"
#include "style/core/StyleConstants.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleOption>

#include <cmath>
#include <limits>
#include <vector>

namespace Qorva {
namespace Style {

namespace {

// The white glow behind hovered text: strongest three pixels from the
// letters, none on them.
QImage textGlow(const QImage& text)
{
    // For each pixel outside the letters this finds the nearest ink within five pixels each way
    // and turns the distance into an alpha. The rows are read as QRgb, so the image must be in a
    // 32-bit format with plain alpha, as the caller creates it.
    const int w = text.width(), h = text.height();
    // The ink mask is read 121 times per pixel: keep it flat and byte-wide.
    std::vector<unsigned char> ink(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(text.constScanLine(y));
        for (int x = 0; x < w; ++x)
            ink[size_t(y) * w + x] = qAlpha(row[x]) > 20;
    }
    QImage glow(w, h, QImage::Format_ARGB32);
    glow.fill(0);
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(glow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Pixels on the letters stay fully transparent, which keeps the glow from tinting the
            // ink itself.
            if (ink[size_t(y) * w + x]) continue;
            // Means that no ink was found. The largest squared distance in the window is 25 + 25 =
            // 50, so 10000 cannot be a real one; its root, 100, falls to the default case and
            // alpha 0.
            int q = 10000;
            // The window is cut at the image's edges: in row 2 dy starts at -2, so no row or
            // column outside the mask is read.
            for (int dy = qMax(-5, -y); dy <= qMin(5, h - 1 - y); ++dy) {
                const unsigned char* row = &ink[size_t(y + dy) * w];
                for (int dx = qMax(-5, -x); dx <= qMin(5, w - 1 - x); ++dx)
                    if (row[x + dx] && (dx != 0 || dy != 0)) q = qMin(q, dx * dx + dy * dy);
            }
            // Rounds to the nearest whole distance. Squared 2 gives 1.41, so 1 and alpha 50;
            // squared 8 gives 2.83, so 3 and alpha 200. Distance 6 comes only from slanted offsets
            // such as 5 and 3, since the window ends at 5 along each axis; the far corners round
            // to 7 and stay clear.
            const int r = int(std::floor(std::sqrt(double(q)) + 0.5));
            int alpha = 0;
            switch (r) {
            case 1:
            case 5:
                alpha = 50;
                break;
            case 2:
            case 4:
                alpha = 100;
                break;
            case 3:
                alpha = 200;
                break;
            case 6:
                alpha = 25;
                break;
            default:
                break;
            }
            out[x] = qRgba(255, 255, 255, alpha);
        }
    }
    return glow;
}

// Takes the brush of the palette's current group and writes it to Dark in all groups, so the
// result does not depend on the group used later. Callers pass the palette of a copied option,
// which leaves the widget's own untouched.
void setDarkToHighlightedText(QPalette& palette)
{
    const QBrush brush = palette.brush(QPalette::HighlightedText);
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        palette.setBrush(QPalette::ColorGroup(g), QPalette::Dark, brush);
}

} // namespace

// Each case casts the option to its own type first. An option of another type draws nothing,
// except for a tool button, which goes to the base style. Part rectangles and sub-elements are
// asked for through proxy(), so a style wrapped around this one can still change them.
void QorvaStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const
{
    if (!option) {
        QorvaOldStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect& R = option->rect;
    // QRect's right and bottom are the last pixels inside: a rectangle at 10 with width 20 has
    // right 29. The arithmetic below depends on this.
    const int left = R.left(), top = R.top(), right = R.right(), bottom = R.bottom();
    const State state = option->state;
    const bool enabled = state & State_Enabled;

    // The custom slider control is drawn and placed as a slider.
    switch (control == CC_RampGauge ? CC_Slider : control) {
    case CC_SpinBox: {
        const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
        if (!spin) return;
        // The frame goes first, because the two step buttons are painted over its right end.
        drawThreePartStrip(painter, R, skin("skin/palette-input-left.png"),
                           skin("skin/palette-input-htint.png"), skin("skin/palette-input-right.png"), 1);
        struct Button
        {
            SubControl sc;
            QAbstractSpinBox::StepEnabledFlag step;
            const char* base;
        };
        const Button buttons[] = {
            {SC_SpinBoxUp, QAbstractSpinBox::StepUpEnabled, "skin/palette-input-right-plus"},
            {SC_SpinBoxDown, QAbstractSpinBox::StepDownEnabled, "skin/palette-input-right-minus"}};
        for (const Button& b : buttons) {
            // A button the option leaves out, as in a spin box without buttons, is not drawn, and
            // the frame's plain right end remains.
            if (!(spin->subControls & b.sc)) continue;
            const QRect r = proxy()->subControlRect(CC_SpinBox, option, b.sc, widget);
            const bool active = spin->activeSubControls & b.sc;
            // Disabled wins over pressed and hover. At the top of its range a spin box has no
            // StepUpEnabled, so the upper button shows
            // "skin/palette-input-right-plus-disabled.png" even under the pointer, while the lower
            // one still reacts.
            const char* suffix = (!enabled || !(spin->stepEnabled & b.step))     ? "-disabled"
                                 : active && (state & (State_Sunken | State_On)) ? "-clicked"
                                 : active && (state & State_MouseOver)           ? "-hover"
                                                                                 : "";
            painter->drawPixmap(r,
                                skin(QLatin1String(b.base) + QLatin1String(suffix) + QLatin1String(".png")));
        }
        return;
    }
    case CC_ComboBox: {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (!combo) return;
        // An editable box borrows the input field's left and middle images and has only an arrow
        // at the right. A fixed one is drawn from the drop-box images throughout, with disabled
        // variants for all three parts.
        const bool editable = combo->editable;
        const char* leftName = editable  ? "skin/palette-input-left.png"
                               : enabled ? "skin/palette-dropbox-left.png"
                                         : "skin/palette-dropbox-left-disabled.png";
        const char* tintName = editable  ? "skin/palette-input-htint.png"
                               : enabled ? "skin/palette-dropbox-htint.png"
                                         : "skin/palette-dropbox-htint-disabled.png";
        QString rightName;
        if (combo->subControls & SC_ComboBoxArrow) {
            // A box that is not editable acts as one big button, so the pointer anywhere on it
            // counts as being on the arrow. Hovering over the text of a fixed box gives
            // "skin/palette-dropbox-right-hover.png"; over the text of an editable one the arrow
            // keeps its plain image.
            const bool active = (combo->activeSubControls & SC_ComboBoxArrow) || !editable;
            const char* suffix = !enabled                                        ? "-disabled"
                                 : (state & (State_Sunken | State_On)) && active ? "-clicked"
                                 : (state & State_MouseOver) && active           ? "-hover"
                                                                                 : "";
            rightName =
                QLatin1String(editable ? "skin/palette-dropbox-arrow" : "skin/palette-dropbox-right") +
                QLatin1String(suffix) + QLatin1String(".png");
        } else {
            rightName = QLatin1String(editable  ? "skin/palette-input-right.png"
                                      : enabled ? "skin/palette-dropbox-right.png"
                                                : "skin/palette-dropbox-right-disabled.png");
        }
        drawThreePartStrip(painter, R, skin(leftName), skin(tintName), skin(rightName), 1);
        return;
    }
    case CC_ScrollBar: {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar) return;
        // A copy, since the option is const and the loop changes the rectangle and state for each
        // part.
        QStyleOptionSlider copy = *bar;
        // With nothing to scroll the bar is shown disabled. The state is saved after this, so each
        // part below starts from the disabled look.
        if (copy.maximum == copy.minimum) copy.state &= ~State_Enabled;
        const State saved = copy.state;
        // Drawn in this order, with the slider last so that it lies on top of the pages.
        const std::pair<SubControl, ControlElement> parts[] = {
            {SC_ScrollBarSubLine, CE_ScrollBarSubLine}, {SC_ScrollBarAddLine, CE_ScrollBarAddLine},
            {SC_ScrollBarSubPage, CE_ScrollBarSubPage}, {SC_ScrollBarAddPage, CE_ScrollBarAddPage},
            {SC_ScrollBarFirst, CE_ScrollBarFirst},     {SC_ScrollBarLast, CE_ScrollBarLast},
            {SC_ScrollBarSlider, CE_ScrollBarSlider}};
        for (const auto& part : parts) {
            if (!(bar->subControls & part.first)) continue;
            // subControlRect works from the whole bar's rectangle, but the previous round left a
            // part's rectangle here. It must be put back before asking again.
            copy.rect = bar->rect;
            copy.state = saved;
            copy.rect = proxy()->subControlRect(CC_ScrollBar, &copy, part.first, widget);
            // A part can be empty, like the page before a slider that stands at its minimum. Its
            // right edge then lies before its left, and there is nothing to draw.
            if (copy.rect.right() < copy.rect.left() || copy.rect.bottom() < copy.rect.top()) continue;
            // Hover and pressed belong to the whole bar's state; only the part under the pointer
            // may keep them, or all parts would light up together.
            if (!(bar->activeSubControls & part.first)) copy.state &= ~(State_MouseOver | State_Sunken);
            proxy()->drawControl(part.second, &copy, painter, widget);
        }
        return;
    }
    case CC_Slider: {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!slider) return;
        const bool horizontal = slider->orientation == Qt::Horizontal;
        // Hover and press count only while the handle is the active part, so the pointer on the
        // groove leaves the handle plain.
        const bool handleActive = slider->activeSubControls & SC_SliderHandle;
        const bool hover = handleActive && (state & State_MouseOver);
        const bool pressed = handleActive && (state & (State_Sunken | State_On));
        const QPixmap first =
            skin(horizontal ? "skin/palette-slider-h-left.png" : "skin/palette-slider-v-left.png");
        const QPixmap last =
            skin(horizontal ? "skin/palette-slider-h-right.png" : "skin/palette-slider-v-right.png");
        const QPixmap tint =
            skin(horizontal ? "skin/palette-slider-h-tint.png" : "skin/palette-slider-v-tint.png");
        // Disabled goes before pressed and pressed before hover, since a pressed handle normally
        // has the pointer on it as well.
        const QPixmap handle = skin(!enabled  ? "skin/palette-slider-button-disabled.png"
                                    : pressed ? "skin/palette-slider-button-clicked.png"
                                    : hover   ? "skin/palette-slider-button-hover.png"
                                              : "skin/palette-slider-button.png");
        // Passes the caller's control, not CC_Slider, so that the geometry of CC_RampGauge is
        // asked for under its own value.
        const QRect G = proxy()->subControlRect(control, option, SC_SliderGroove, widget);
        const int T = proxy()->pixelMetric(PM_SliderTickmarkOffset, option, widget);
        // The tick offset is also the room the ticks have beside the groove, so without one none
        // are drawn.
        if ((slider->subControls & SC_SliderTickmarks) && T > 0) {
            const int L = proxy()->pixelMetric(PM_SliderLength, option, widget);
            const int A = proxy()->pixelMetric(PM_SliderSpaceAvailable, option, widget);
            proxy()->pixelMetric(PM_SliderControlThickness, option, widget);
            const int mn = slider->minimum, mx = slider->maximum;
            int I = slider->tickInterval;
            // Without a tick interval each single step gets a tick, unless the marks would crowd.
            // With a range of 0 to 100 over 100 pixels, a step of 1 moves one pixel; that is
            // within the limit of 2, so the page step is used instead.
            if (I <= 0) {
                I = slider->singleStep;
                if (std::abs(sliderPositionFromValue(mn, mx, I, A, false) -
                             sliderPositionFromValue(mn, mx, 0, A, false)) <= 2)
                    I = slider->pageStep;
            }
            // The tick loop advances by this amount, so a step of 0 would keep it from ever
            // ending.
            I = qMax(I, 1);
            // The outer ends of the ticks: above and below the groove when horizontal, left and
            // right of it when vertical.
            const int a = horizontal ? G.top() - T : G.left() - T;
            const int b = horizontal ? G.bottom() + T : G.right() + T;
            painter->save();
            const QColor c = Skin::getColor(Skin::NavigatorTicks, QColor(179, 179, 179));
            const QColor window = option->palette.color(QPalette::Window);
            const int pos = slider->tickPosition;
            // Equal ends leave no range to scale by: every tick is drawn full
            // length.
            auto lengthFraction = [&](int v) -> double {
                // The number of pixels by which a tick is shortened. With T 8 and a range of 0 to
                // 100 it is 5 at 0, 2.5 at 50 and 0 at 100, so the ticks form a ramp from a single
                // pixel at the minimum to full length at the maximum.
                return mx == mn ? 0.0 : double(mx - v) * double(T - 3) / double(mx - mn);
            };
            // The first pass draws the ticks in whole pixels. The second sets one blended pixel on
            // each outer end to smooth the slope that whole pixels would show as steps.
            for (int pass = 0; pass < 2; ++pass) {
                if (pass == 0) painter->setPen(c);
                // Counted in 64 bits, because adding the interval near the top of the int range
                // would overflow. The limit lies one past the maximum so that a tick missing it by
                // one still marks the end: from 0 to 99 by tens, the value 100 is drawn at 99.
                for (long long v = mn; v <= static_cast<long long>(mx) + 1; v += I) {
                    const int vv = int(qMin<long long>(v, mx));
                    int k;
                    if (pass == 0) {
                        // The difference and the product are taken in 64 bits, as a wide range
                        // would overflow an int. The division drops the fraction, so 2.5 gives 2
                        // and meets the whole part used in the second pass.
                        k = mx == mn ? 0
                                     : int((static_cast<long long>(mx) - vv) * (T - 3) /
                                           (static_cast<long long>(mx) - mn));
                    } else {
                        // The dropped fraction, in percent, mixes the window and tick colours: a
                        // shortening of 2.5 puts its point at 2 with a factor of 50. The pen
                        // therefore changes with each tick, whereas the first pass sets it once.
                        const double f = lengthFraction(vv);
                        k = int(f);
                        painter->setPen(mergedColors(window, c, int((f - k) * 100)));
                    }
                    // The position is that of the handle's leading edge; half the handle's length
                    // moves the tick under its middle. Halfway along 100 pixels of travel, with a
                    // handle of 10, the tick stands at 55.
                    const int p = sliderPositionFromValue(mn, mx, vv, A, false) + L / 2;
                    if (horizontal) {
                        const int x = G.left() + p;
                        if (pos & QSlider::TicksAbove) {
                            if (pass == 0)
                                painter->drawLine(x, G.top() - 3, x, a + k);
                            else
                                painter->drawPoint(x, a + k);
                        }
                        if (pos & QSlider::TicksBelow) {
                            if (pass == 0)
                                painter->drawLine(x, G.bottom() + 3, x, b - k);
                            else
                                painter->drawPoint(x, b - k);
                        }
                    } else {
                        const int y = G.top() + p;
                        if (pos & QSlider::TicksLeft) {
                            if (pass == 0)
                                painter->drawLine(G.left() - 3, y, a + k, y);
                            else
                                painter->drawPoint(a + k, y);
                        }
                        if (pos & QSlider::TicksRight) {
                            if (pass == 0)
                                painter->drawLine(G.right() + 3, y, b - k, y);
                            else
                                painter->drawPoint(b - k, y);
                        }
                    }
                    if (v > mx) break;
                }
            }
            // Puts the pen back before the groove and handle are drawn.
            painter->restore();
        }
        // The ends keep their own size and only the tint between them stretches. In a groove of
        // 100 pixels from 0, with ends of 4, the last image starts at 96 and the tint fills 4 to
        // 95, so the three meet without a gap or overlap.
        if (slider->subControls & SC_SliderGroove) {
            if (horizontal) {
                painter->drawPixmap(QPoint(G.left(), G.top()), first);
                painter->drawPixmap(QPoint(G.right() - (last.width() - 1), G.top()), last);
                painter->drawPixmap(QRect(G.left() + first.width(), G.top(),
                                          G.width() - first.width() - last.width(), G.height()),
                                    tint);
            } else {
                painter->drawPixmap(QPoint(G.left(), G.top()), first);
                painter->drawPixmap(QPoint(G.left(), G.bottom() - (last.height() - 1)), last);
                painter->drawPixmap(QRect(G.left(), G.top() + first.height(), G.width(),
                                          G.height() - first.height() - last.height()),
                                    tint);
            }
            // A plain slider option fails this cast. The brush covers the groove except for a rim
            // of two pixels, and goes on before the handle so that the handle stays on top.
            if (const auto* extra = qstyleoption_cast<const ExtraOptionSlider*>(option))
                painter->fillRect(G.adjusted(2, 2, -2, -2), extra->grooveBrush);
        }
        if (slider->subControls & SC_SliderHandle)
            painter->drawPixmap(proxy()->subControlRect(control, option, SC_SliderHandle, widget), handle);
        return;
    }
    case CC_ToolButton: {
        const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        // Unlike the other cases this leaves the switch, so the base style still draws the
        // control.
        if (!tool) break;
        const QString shape = widgetShape(widget);
        // Only these two shapes are drawn here; the rest go to the base style below.
        const bool own = shape == QLatin1String(qorvaShapeNone) || shape == QLatin1String(qorvaShapeTool);
        const QString parentShape = widget ? widgetShape(widget->parentWidget()) : QString();
        // Under a top bar the menu arrow is highlighted at all times, under a tool bar only while
        // the button is hovered.
        const bool menuHighlight =
            (parentShape == QLatin1String(qorvaShapeToolBar) && (state & State_MouseOver)) ||
            parentShape == QLatin1String(qorvaShapeTopBar);
        if (!own) {
            if ((tool->features & QStyleOptionToolButton::HasMenu) && menuHighlight) {
                // The base gets a copy with a changed palette, because the option is const and
                // belongs to the caller.
                QStyleOptionToolButton copy = *tool;
                setDarkToHighlightedText(copy.palette);
                QorvaOldStyle::drawComplexControl(control, &copy, painter, widget);
            } else {
                QorvaOldStyle::drawComplexControl(control, option, painter, widget);
            }
            return;
        }
        // The tool shape has a panel. The other shape stays transparent unless its widget asks for
        // a filled background.
        if (shape == QLatin1String(qorvaShapeTool))
            proxy()->drawPrimitive(PE_PanelButtonTool, option, painter, widget);
        else if (widget && widget->autoFillBackground())
            painter->fillRect(R, widget->palette().window());
        const bool hovered = enabled && (state & State_MouseOver);
        // Only a text-only button glows. The text is first drawn into an image of its own, the
        // halo is computed from that image, and the real text is painted over it further down.
        if (tool->toolButtonStyle == Qt::ToolButtonTextOnly && hovered) {
            QImage text(R.size(), QImage::Format_ARGB32);
            // A new QImage holds undefined pixels, and leftovers would be taken for ink.
            text.fill(0);
            {
                // The inner block ends the painter before textGlow reads the pixels.
                QPainter p(&text);
                p.setFont(tool->font);
                // Starting four pixels higher with four more in height moves the centre up by two:
                // at a height of 20 the text is centred near 8, not 10.
                proxy()->drawItemText(&p, QRect(0, -4, R.width(), R.height() + 4), Qt::AlignCenter,
                                      tool->palette, true, tool->text, QPalette::ButtonText);
            }
            painter->drawImage(QPoint(left, top), textGlow(text));
        } else if (tool->toolButtonStyle != Qt::ToolButtonTextOnly && !tool->icon.isNull()) {
            // Starts from the enabled and checked state; hover and press below replace it. A press
            // counts only under the pointer, so a button held down without it keeps the plain
            // icon.
            QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
            QIcon::State iconState = (state & State_On) ? QIcon::On : QIcon::Off;
            if (hovered) {
                mode = QIcon::Active;
                if (state & State_Sunken) {
                    const auto* button = qobject_cast<const QAbstractButton*>(widget);
                    // A pressed checkable button shows Selected with its present on or off state.
                    // One that cannot be checked has no such state to show, so it uses Active with
                    // the On image as its pressed look.
                    const bool checkable = button && button->isCheckable();
                    mode = checkable ? QIcon::Selected : QIcon::Active;
                    iconState = (!(state & State_On) && checkable) ? QIcon::Off : QIcon::On;
                }
            }
            // The icon is centred on the whole button, with no room set aside for text.
            tool->icon.paint(painter, R, Qt::AlignCenter, mode, iconState);
        }
        // Disabled, the text is drawn in the palette's disabled colour alone,
        // as the skin's disabled images are: the light etched edge of the
        // base style would make it read sharper over the dark bars, not
        // disabled.
        if (tool->toolButtonStyle != Qt::ToolButtonIconOnly && !tool->text.isEmpty()) {
            QPalette palette = tool->palette;
            if (!enabled) palette.setCurrentColorGroup(QPalette::Disabled);
            proxy()->drawItemText(painter, R,
                                  tool->toolButtonStyle == Qt::ToolButtonTextUnderIcon ? Qt::AlignBottom
                                                                                       : Qt::AlignCenter,
                                  palette, /*enabled=*/true, tool->text, QPalette::ButtonText);
        }
        if (tool->features & QStyleOptionToolButton::HasMenu) {
            // With a separate menu part, that part gets its own panel and arrow. Without one, only
            // a small arrow is drawn in the corner, and none at all for the first of the two
            // shapes.
            if (tool->subControls & SC_ToolButtonMenu) {
                QStyleOption menu;
                // Copies just the common part of the option; the rectangle and state are then set
                // for the menu part alone.
                menu.QStyleOption::operator=(*tool);
                menu.rect = proxy()->subControlRect(CC_ToolButton, option, SC_ToolButtonMenu, widget);
                State s = state;
                // An auto-raise button away from the pointer looks flat, so it loses Raised and,
                // unless it is pressed or on, gets no panel. The arrow is drawn in either case.
                if ((s & State_AutoRaise) && !(s & State_MouseOver)) s &= ~State_Raised;
                if (tool->activeSubControls & SC_ToolButtonMenu) s |= State_Sunken;
                menu.state = s;
                if (s & (State_Raised | State_Sunken | State_On))
                    proxy()->drawPrimitive(PE_PanelButtonTool, &menu, painter, widget);
                proxy()->drawPrimitive(PE_IndicatorArrowDown, &menu, painter, widget);
            } else if (shape != QLatin1String(qorvaShapeNone)) {
                const int m = proxy()->pixelMetric(PM_MenuButtonIndicator, option, widget);
                QStyleOptionToolButton copy = *tool;
                // A square at the lower right corner. For a button of 40 by 30 at the origin and
                // an indicator of 12, it runs from 34 to 39 across and from 24 to 29 down, six
                // pixels each way.
                copy.rect = QRect(QPoint(right - m + 7, (bottom - top) - m + 7), QPoint(right, bottom - top));
                if (menuHighlight) setDarkToHighlightedText(copy.palette);
                proxy()->drawPrimitive(PE_IndicatorArrowDown, &copy, painter, widget);
            }
        }
        return;
    }
    case CC_TitleBar: {
        const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
        if (!bar) return;
        drawTitleBar(bar, painter, widget);
        return;
    }
    default:
        break;
    }
    // Reached by controls without a case above and by a tool button whose option is of another
    // type.
    QorvaOldStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace Style
} // namespace Qorva

namespace Qorva {
namespace Style {

// Paints from back to front: gradient, frame lines, title, then the buttons the window's flags and
// state allow. Pen, brush and font change along the way, and the outer save and restore hide this
// from the caller. The option must not be null.
void QorvaStyle::drawTitleBar(const QStyleOptionTitleBar* bar, QPainter* painter, const QWidget* widget) const
{
    const QRect& R = bar->rect;
    const int left = R.left(), top = R.top(), right = R.right(), bottom = R.bottom();
    // Picks one of two colour sets for the whole bar: bluish when active, grey otherwise.
    const bool active = bar->titleBarState & State_Active;
    const QColor frameBorder(0x393939);
    const QColor gradientTop(active ? 0x3b508a : 0x6e6e6e), gradientBottom(active ? 0x5d6e9e : 0x818181);
    const QColor corner(active ? 0x4b5e7f : 0x6a6a6a);
    const QColor innerTop(active ? 0x8e98ba : 0xa4a4a4), innerTop2(active ? 0x57699b : 0x808080);
    const QColor innerLeft(active ? 0x6f7ea8 : 0x8e8e8e), innerRight(active ? 0x44537d : 0x676767);
    const QColor glyph(0x282e40), glyphEdge(0x3f4862);
    painter->save();
    // Leaves one pixel for the frame at the left, top and right but runs to the bottom row, where
    // the window's body joins on.
    drawGradient(painter, QRect(QPoint(left + 1, top + 1), QPoint(right - 1, bottom)), gradientTop,
                 gradientBottom);
    painter->setPen(frameBorder);
    // The lines stop two pixels short of the top corners and a single point sits diagonally inside
    // each, which makes the corners look rounded.
    painter->drawLine(left + 2, top, right - 2, top);
    painter->drawLine(left, top + 2, left, bottom);
    painter->drawLine(right, top + 2, right, bottom);
    painter->drawPoint(left + 1, top + 1);
    painter->drawPoint(right - 1, top + 1);
    painter->setPen(corner);
    // These pixels flank the corner points in a colour between frame and fill, softening the
    // curve.
    const QPoint corners[] = {
        {left + 2, top + 1}, {left + 1, top + 2}, {right - 2, top + 1}, {right - 1, top + 2}};
    painter->drawPoints(corners, 4);
    painter->setPen(innerTop);
    painter->drawLine(left + 3, top + 1, right - 3, top + 1);
    painter->setPen(innerTop2);
    painter->drawLine(left + 2, top + 2, right - 2, top + 2);
    painter->setPen(innerLeft);
    painter->drawLine(left + 1, top + 3, left + 1, bottom);
    painter->setPen(innerRight);
    painter->drawLine(right - 1, top + 3, right - 1, bottom);
    const bool minimized = bar->titleBarState & Qt::WindowMinimized;
    const bool maximized = bar->titleBarState & Qt::WindowMaximized;
    // A minimized window has no body below its title bar, so the frame is closed along the bottom
    // as well.
    if (minimized) {
        painter->setPen(frameBorder);
        painter->drawLine(left + 2, bottom, right - 2, bottom);
        painter->drawPoint(left + 1, bottom - 1);
        painter->drawPoint(right - 1, bottom - 1);
        painter->setPen(innerRight);
        painter->drawLine(left + 2, bottom - 1, right - 2, bottom - 1);
        painter->setPen(corner);
        const QPoint bottomCorners[] = {
            {left + 1, bottom - 2}, {left + 2, bottom - 1}, {right - 1, bottom - 2}, {right - 2, bottom - 1}};
        painter->drawPoints(bottomCorners, 4);
    }

    const QRect TR = proxy()->subControlRect(CC_TitleBar, bar, SC_TitleBarLabel, widget);
    QFont font = painter->font();
    font.setWeight(75);
    // The font is set before measuring, so the width is that of the weight actually drawn.
    painter->setFont(font);
    const int textWidth = QFontMetrics(font).horizontalAdvance(bar->text);
    // A title too long for its room is aligned left, so that its beginning stays visible; centred,
    // it would lose both ends. A text of 160 pixels in a label of 120 takes this path.
    const int align = (textWidth > TR.width() ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
    painter->setPen(bar->palette.color(QPalette::Text));
    // A shadow, one pixel right and down. It must come before the text, which covers it.
    painter->drawText(TR.translated(1, 1), align | Qt::TextSingleLine, bar->text);
    painter->setPen(bar->palette.color(QPalette::HighlightedText));
    painter->drawText(TR, align | Qt::TextSingleLine, bar->text);

    const Qt::WindowFlags flags = bar->titleBarFlags;
    // Draws a small window glyph. drawRect covers one pixel more than the given width and height,
    // so the rectangle is reduced by one to stay inside r. The second line below the top stands
    // for a title bar, and the corner points are redrawn last in the softer colour.
    auto outlineWithCorners = [&](const QRect& r) {
        painter->setPen(glyph);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        painter->drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
        painter->setPen(glyphEdge);
        const QPoint c[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
        painter->drawPoints(c, 4);
    };
    const SubControl buttons[] = {SC_TitleBarMinButton,         SC_TitleBarMaxButton,
                                  SC_TitleBarCloseButton,       SC_TitleBarNormalButton,
                                  SC_TitleBarContextHelpButton, SC_TitleBarShadeButton,
                                  SC_TitleBarUnshadeButton,     SC_TitleBarSysMenu};
    for (SubControl sc : buttons) {
        // A button needs two things: the option must list it, and the flags and state tested below
        // must allow it.
        if (!(bar->subControls & sc)) continue;
        bool allowed = true;
        switch (sc) {
        case SC_TitleBarMinButton:
            // Left out while minimized, as there is nothing more to minimize; the normal button
            // below takes its place.
            allowed = (flags & Qt::WindowMinimizeButtonHint) && !minimized;
            break;
        case SC_TitleBarMaxButton:
            allowed = (flags & Qt::WindowMaximizeButtonHint) && !maximized;
            break;
        case SC_TitleBarCloseButton:
        case SC_TitleBarSysMenu:
            allowed = flags & Qt::WindowSystemMenuHint;
            break;
        case SC_TitleBarNormalButton:
            // Restoring makes sense only from a minimized or maximized state, and only if the
            // window offers the matching button. In its ordinary state this button is absent.
            allowed = (minimized && (flags & Qt::WindowMinimizeButtonHint)) ||
                      (maximized && (flags & Qt::WindowMaximizeButtonHint));
            break;
        case SC_TitleBarContextHelpButton:
            allowed = flags & Qt::WindowContextHelpButtonHint;
            break;
        default:
            break;
        }
        if (!allowed) continue;
        const bool isActive = bar->activeSubControls & sc;
        const bool hover = isActive && (bar->state & State_MouseOver);
        const bool sunken = isActive && (bar->state & State_Sunken);
        const QRect B = proxy()->subControlRect(CC_TitleBar, bar, sc, widget);
        if (sc == SC_TitleBarSysMenu) {
            // The system menu has a button face only under the pointer; otherwise just its icon
            // shows.
            if (hover) drawMdiButton(painter, bar, B, true, sunken);
            if (!bar->icon.isNull()) {
                bar->icon.paint(painter, B, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
            } else {
                // Without a window icon the standard menu pixmap stands in. The option made for it
                // carries only the title bar's palette.
                QStyleOption plain;
                plain.palette = bar->palette;
                const QPixmap pm = proxy()->standardPixmap(SP_TitleBarMenuButton, &plain, widget);
                painter->save();
                proxy()->drawItemPixmap(painter, B, Qt::AlignCenter, pm);
                painter->restore();
            }
            continue;
        }
        drawMdiButton(painter, bar, B, hover, sunken);
        // Keeps the middle third for the glyph. A button of 18 pixels gives margins of 6 and a
        // glyph of 6; one of 16 gives margins of 5 and again 6, since the division drops the rest.
        const QRect IB = B.adjusted(B.width() / 3, B.height() / 3, -(B.width() / 3), -(B.height() / 3));
        const int cx = IB.center().x(), cy = IB.center().y();
        switch (sc) {
        case SC_TitleBarMinButton:
            // A bar six pixels wide and two high, with a softer pixel column at each end. It runs
            // from cx - 3 to cx + 4, eight pixels in all.
            painter->setPen(glyph);
            painter->drawLine(cx - 2, cy + 3, cx + 3, cy + 3);
            painter->drawLine(cx - 2, cy + 4, cx + 3, cy + 4);
            painter->setPen(glyphEdge);
            painter->drawLine(cx - 3, cy + 3, cx - 3, cy + 4);
            painter->drawLine(cx + 4, cy + 3, cx + 4, cy + 4);
            break;
        case SC_TitleBarMaxButton:
            outlineWithCorners(IB);
            break;
        case SC_TitleBarCloseButton: {
            // The softer lines on both sides of the diagonals go first and the dark cross last, so
            // that the centre stays dark where they meet.
            painter->setPen(glyphEdge);
            painter->drawLine(IB.left() + 1, IB.top(), IB.right(), IB.bottom() - 1);
            painter->drawLine(IB.left(), IB.top() + 1, IB.right() - 1, IB.bottom());
            painter->drawLine(IB.right() - 1, IB.top(), IB.left(), IB.bottom() - 1);
            painter->drawLine(IB.right(), IB.top() + 1, IB.left() + 1, IB.bottom());
            const QPoint c[] = {IB.topLeft(), IB.topRight(), IB.bottomLeft(), IB.bottomRight()};
            painter->drawPoints(c, 4);
            painter->setPen(glyph);
            painter->drawLine(IB.left() + 1, IB.top() + 1, IB.right() - 1, IB.bottom() - 1);
            painter->drawLine(IB.left() + 1, IB.bottom() - 1, IB.right() - 1, IB.top() + 1);
            break;
        }
        case SC_TitleBarNormalButton: {
            // Two small windows, the front one three pixels right and up of the other. In a button
            // of 18 pixels the margin is 5, so the front spans columns 8 to 12 and the back 5 to
            // 9.
            const int xo = int(B.width() / 3.5), yo = int(B.height() / 3.5);
            const QRect W1(QPoint(B.left() + xo + 3, B.top() + yo),
                           QPoint(B.right() - xo, B.bottom() - yo - 3));
            const QRect W2(QPoint(B.left() + xo, B.top() + yo + 3),
                           QPoint(B.right() - xo - 3, B.bottom() - yo));
            outlineWithCorners(W1);
            painter->save();
            // The back window is clipped to what the front one leaves free, or its outline would
            // show through. The restore lifts the clip, so the next buttons are drawn whole.
            painter->setClipRegion(QRegion(W2).subtracted(QRegion(W1)));
            outlineWithCorners(W2);
            painter->restore();
            break;
        }
        case SC_TitleBarContextHelpButton: {
            // The background tone that the help glyph's edges are blended with, chosen by whether
            // the window is active and the button hovered.
            const QColor k = active ? mergedColors(QColor(hover ? 0x7d8bb1 : 0x55689a),
                                                   QColor(hover ? 0x939ebe : 0x7381ab), 50)
                                    : mergedColors(QColor(hover ? 0x9e9e9e : 0x818181),
                                                   QColor(hover ? 0xababab : 0x929292), 50);
            QImage image = indexedSkinImage("skin/top-icon-help.png");
            // Only an indexed image with at least five colours can be tinted by changing its
            // colour table; another one is drawn as it is. Entry 4 becomes the full glyph colour
            // and entries 3 to 1 are mixtures with k. Changing the table detaches this QImage from
            // other holders of the same data.
            if (image.format() == QImage::Format_Indexed8 && image.colorCount() > 4) {
                image.setColor(4, glyph.rgba());
                image.setColor(3, mergedColors(k, glyph, 30).rgba());
                image.setColor(2, mergedColors(k, glyph, 70).rgba());
                image.setColor(1, mergedColors(k, glyph, 90).rgba());
            }
            painter->drawImage(B, image);
            break;
        }
        case SC_TitleBarShadeButton:
        case SC_TitleBarUnshadeButton: {
            QPolygon triangle;
            const int mx = (IB.left() + IB.right()) / 2;
            // Shading shows a triangle pointing up, unshading one pointing down. With the glyph's
            // rows running from 6 to 11, the first has its tip at 8 and its base at 11, the second
            // its base at 8 and its tip at 11.
            if (sc == SC_TitleBarShadeButton) {
                triangle << QPoint(IB.left(), IB.bottom())
                         << QPoint(mx, IB.bottom() - (IB.bottom() - IB.top() + 1) / 2)
                         << QPoint(IB.right(), IB.bottom());
            } else {
                const int m = IB.bottom() - IB.height() / 2;
                triangle << QPoint(IB.left(), m) << QPoint(IB.right(), m) << QPoint(mx, IB.bottom());
            }
            painter->setPen(glyphEdge);
            // The brush stays set until the final restore. The glyphs outlined with drawRect,
            // maximize and normal, come earlier in the list, so they are not filled by it; a new
            // order of the buttons has to keep this.
            painter->setBrush(glyph);
            painter->drawPolygon(triangle);
            break;
        }
        default:
            break;
        }
    }
    // Gives back the caller's pen, brush and font.
    painter->restore();
}

} // namespace Style
} // namespace Qorva
