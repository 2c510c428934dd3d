// Where the parts of spin boxes, combo boxes, scroll bars, sliders and title
// bars lie under the default skin style, and which part a point hits. The
// sizes come from the skin images, so a style with other images places its
// parts differently.
#include "style/core/DrawingHelpers.h"
#include "style/core/QorvaStyle.h"
#include "style/core/StyleConstants.h"

#include <QCommonStyle>
#include <QStyleOption>

namespace Qorva {
namespace Style {

namespace {

QSize imageSize(const QorvaStyle* style, const char* name)
{
    QPixmap pm;
    style->getPixmap(name, pm);
    return pm.size();
}

bool validRect(const QRect& r)
{
    return r.right() >= r.left() && r.bottom() >= r.top();
}

} // namespace

QRect QorvaStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sc,
                                 const QWidget* widget) const
{
    QRect result = QCommonStyle::subControlRect(control, option, sc, widget);
    if (!option) return result;
    const QRect& R = option->rect;
    const int left = R.left(), top = R.top(), right = R.right(), bottom = R.bottom();
    const int w = R.width(), h = R.height();

    // The custom slider control is drawn and placed as a slider.
    switch (control == CC_RampGauge ? CC_Slider : control) {
    case CC_SpinBox: {
        const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
        if (!spin) return result;
        const QSize button = imageSize(this, "skin/palette-input-right-plus.png");
        const int bw = button.width();
        int bh = button.height();
        QRect band = R;
        const int e = h - (2 * bh + 1);
        if (e > 1) {
            band.setTop(band.top() + (e >> 1));
            band.setBottom(band.bottom() + (e >> 1) - e);
        } else if (h < 2 * bh + 1) {
            bh = (h - 1) / 2;
        }
        const int l = band.left(), t = band.top(), r = band.right(), b = band.bottom();
        const bool none = spin->buttonSymbols == QAbstractSpinBox::NoButtons;
        switch (sc) {
        case SC_SpinBoxUp:
            result = none ? QRect() : QRect(QPoint(r - bw + 1, t), QPoint(r, t + bh - 1));
            break;
        case SC_SpinBoxDown:
            result = none ? QRect() : QRect(QPoint(r - bw + 1, t + bh), QPoint(r, b - 1));
            break;
        case SC_SpinBoxEditField:
            result = QRect(QPoint(l + 1, t + 1), QPoint(none ? r - 1 : r - bw, b - 1));
            break;
        default:
            result = band;
            break;
        }
        return visualRect(option->direction, R, result);
    }
    case CC_ComboBox: {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (!combo) return result;
        const bool editable = combo->editable;
        const int rw =
            imageSize(this, editable ? "skin/palette-dropbox-arrow.png" : "skin/palette-dropbox-right.png")
                .width();
        if (sc == SC_ComboBoxArrow) {
            QRect strip =
                visualRect(option->direction, R, QRect(QPoint(right - 15, top), QPoint(right, bottom)));
            strip.setLeft(strip.right() + 1 - rw);
            return visualRect(option->direction, R, strip);
        }
        if (sc == SC_ComboBoxEditField) {
            const int f = proxy()->pixelMetric(PM_DefaultFrameWidth);
            const int lw =
                imageSize(this, editable ? "skin/palette-input-left.png" : "skin/palette-dropbox-left.png")
                    .width();
            return visualRect(option->direction, R,
                              QRect(QPoint(left + lw, top + f), QPoint(right - rw, bottom - f)));
        }
        return result;
    }
    case CC_ScrollBar: {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar) return result;
        const QString shape = widgetShape(widget);
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const char* image;
        if (shape == QLatin1String(qorvaShapeScrollMini))
            image = horizontal ? "skin/mini/scrollbars-h-left.png" : "skin/mini/scrollbars-v-up.png";
        else if (shape == QLatin1String(qorvaShapeScrollMidi))
            image = horizontal ? "skin/midi/scrollbars-h-left.png" : "skin/midi/scrollbars-v-up.png";
        else
            image = horizontal ? "skin/scrollbars-h-left.png" : "skin/scrollbars-v-up.png";
        const QSize is = imageSize(this, image);
        // A skin without button images would give a negative extent and
        // rectangles reaching outside the bar.
        const int e =
            qMax(0, horizontal ? is.width() - scrollSliderLeftWidth : is.height() - scrollSliderUpHeight);
        const int o = shape == QLatin1String(qorvaShapeScrollOver) ? 1 : 0;
        const int len = (horizontal ? w : h) - 2 * e;
        const int sliderMin = proxy()->pixelMetric(PM_ScrollBarSliderMin, option, widget);
        int sl;
        if (bar->maximum != bar->minimum) {
            const unsigned range = unsigned(bar->maximum) - unsigned(bar->minimum);
            sl = int((unsigned(len) * unsigned(bar->pageStep)) / (unsigned(bar->pageStep) + range));
            if (sl < sliderMin || range > 1073741823u) sl = sliderMin;
            sl = qMin(sl, len);
        } else {
            sl = len;
        }
        const bool enabled = bar->state & State_Enabled;
        const int start = e + sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                      len - sl, bar->upsideDown);
        const int mid = enabled ? start + sl / 2 : (horizontal ? w : h) / 2;
        // Built for a horizontal bar; a vertical one swaps the axes.
        auto make = [&](int a0, int a1) {
            return horizontal ? QRect(QPoint(a0, top), QPoint(a1, bottom))
                              : QRect(QPoint(left, a0), QPoint(right, a1));
        };
        const int lo = horizontal ? left : top, hi = horizontal ? right : bottom;
        switch (sc) {
        case SC_ScrollBarSubLine:
            result = make(lo, lo + e - 1);
            break;
        case SC_ScrollBarAddLine:
            result = make(hi + o - (e - 1), hi + o);
            break;
        case SC_ScrollBarSubPage:
            result = make(lo + e, lo + mid - 1);
            break;
        case SC_ScrollBarAddPage:
            result = make(lo + mid, hi + o - e);
            break;
        case SC_ScrollBarSlider:
            result = enabled ? make(lo + start, lo + start + sl - 1) : QRect();
            break;
        case SC_ScrollBarGroove:
            result = make(lo + e, hi - e);
            break;
        default:
            return result;
        }
        return validRect(result) ? visualRect(option->direction, R, result) : result;
    }
    case CC_Slider: {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!slider) return result;
        const int tick = proxy()->pixelMetric(PM_SliderTickmarkOffset, option, widget);
        const int ct = proxy()->pixelMetric(PM_SliderControlThickness, option, widget);
        const int th = proxy()->pixelMetric(PM_SliderThickness, option, widget);
        const int half = (th - ct) / 2;
        const QSize S = proxy()->sizeFromContents(CT_Slider, option, QSize(w, h), widget);
        const bool horizontal = slider->orientation == Qt::Horizontal;
        int top2 = top, left2 = left;
        if (horizontal && h - S.height() > 1) top2 += (h - S.height()) >> 1;
        if (!horizontal && w - S.width() > 1) left2 += (w - S.width()) >> 1;
        if (sc == SC_SliderGroove) {
            const int g = tick != 0 ? tick : half;
            return horizontal ? QRect(QPoint(left, top2 + g), QPoint(right, top2 + g + ct - 1))
                              : QRect(QPoint(left2 + g, top), QPoint(left2 + g + ct - 1, bottom));
        }
        if (sc == SC_SliderHandle) {
            const int L = proxy()->pixelMetric(PM_SliderLength, option, widget);
            const int span = horizontal ? w : bottom + 1 - top;
            const int pos = sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                                    span - L, slider->upsideDown);
            const int t2 = tick < 1 ? tick : tick - half;
            return horizontal
                       ? QRect(QPoint(left + pos, top2 + t2), QPoint(left + pos + L - 1, top2 + t2 + th - 1))
                       : QRect(QPoint(left2 + t2, top + pos), QPoint(left2 + t2 + th - 1, top + pos + L - 1));
        }
        return result;
    }
    case CC_TitleBar: {
        const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
        if (!bar) return result;
        const int c = h - 7, d = c + 1;
        const bool minimized = bar->titleBarState & Qt::WindowMinimized;
        const bool maximized = bar->titleBarState & Qt::WindowMaximized;
        const Qt::WindowFlags flags = bar->titleBarFlags;
        if (sc == SC_TitleBarLabel) {
            if (!(flags & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint))) return result;
            QRect label = R;
            if (flags & Qt::WindowSystemMenuHint) {
                label.setLeft(label.left() + d);
                label.setRight(label.right() - d);
            }
            for (Qt::WindowType hint : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                        Qt::WindowShadeButtonHint, Qt::WindowContextHelpButtonHint})
                if (flags & hint) label.setRight(label.right() - d);
            return visualRect(option->direction, R, label);
        }
        if (sc == SC_TitleBarSysMenu) {
            if (!(flags & Qt::WindowSystemMenuHint)) return result;
            return visualRect(option->direction, R,
                              QRect(QPoint(left + 4, top + 4), QPoint(left + 3 + c, bottom - 3)));
        }
        struct Step
        {
            SubControl button;
            bool present;
        };
        const Step steps[] = {
            {SC_TitleBarContextHelpButton, bool(flags & Qt::WindowContextHelpButtonHint)},
            {SC_TitleBarMinButton, !minimized && (flags & Qt::WindowMinimizeButtonHint)},
            {SC_TitleBarNormalButton, (minimized && (flags & Qt::WindowMinimizeButtonHint)) ||
                                          (maximized && (flags & Qt::WindowMaximizeButtonHint))},
            {SC_TitleBarMaxButton, !maximized && (flags & Qt::WindowMaximizeButtonHint)},
            {SC_TitleBarShadeButton, !minimized && (flags & Qt::WindowShadeButtonHint)},
            {SC_TitleBarUnshadeButton, minimized && (flags & Qt::WindowShadeButtonHint)},
            {SC_TitleBarCloseButton, bool(flags & Qt::WindowSystemMenuHint)},
        };
        int k = 0;
        bool walking = false;
        for (const Step& step : steps) {
            if (step.button == sc) {
                if (!step.present) return result;
                walking = true;
            }
            if (walking && step.present) k += d;
        }
        if (!walking) return result;
        // The walk starts at the wanted button's own step, so its own width
        // is part of the offset.
        return visualRect(option->direction, R,
                          QRect(QPoint(right - 3 - k, top + 4), QPoint(right - 3 - k + c - 1, top + 3 + c)));
    }
    default:
        return result;
    }
}

QStyle::SubControl QorvaStyle::hitTestComplexControl(ComplexControl control,
                                                     const QStyleOptionComplex* option, const QPoint& pos,
                                                     const QWidget* widget) const
{
    if (control == CC_ScrollBar && qstyleoption_cast<const QStyleOptionSlider*>(option)) {
        for (SubControl sc : {SC_ScrollBarSlider, SC_ScrollBarAddLine, SC_ScrollBarSubPage,
                              SC_ScrollBarAddPage, SC_ScrollBarSubLine}) {
            const QRect r = proxy()->subControlRect(control, option, sc, widget);
            if (validRect(r) && r.contains(pos)) return sc;
        }
    } else if ((control == CC_Slider || control == CC_RampGauge) &&
               qstyleoption_cast<const QStyleOptionSlider*>(option)) {
        const QRect handle = proxy()->subControlRect(control, option, SC_SliderHandle, widget);
        if (handle.isValid() && handle.contains(pos)) return SC_SliderHandle;
        const QRect groove = proxy()->subControlRect(control, option, SC_SliderGroove, widget);
        if (groove.isValid() && groove.contains(pos)) return SC_SliderGroove;
    }
    return QCommonStyle::hitTestComplexControl(control, option, pos, widget);
}

} // namespace Style
} // namespace Qorva
