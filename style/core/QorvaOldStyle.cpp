// Slider and ramp-gauge drawing of the older skin style and its slider sizes.
#include "style/core/QorvaOldStyle.h"

#include <QCommonStyle>
#include <QPainter>
#include <QPixmapCache>
#include <QPolygon>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QVariant>

namespace Qorva {
namespace Style {

// The proxy style takes ownership of the "Windows" style created here, which answers whatever this
// class does not handle itself.
QorvaOldStyle::QorvaOldStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
    setObjectName(QStringLiteral("QorvaOldStyle"));
    setProperty("ResourcePath", QStringLiteral(":/OldStyle/"));
}

QorvaOldStyle::~QorvaOldStyle() = default;

QString QorvaOldStyle::prefix() const
{
    return property("ResourcePath").toString();
}

// On failure `out` keeps what it held: a cache miss leaves it alone, and loading goes through a
// local pixmap because a failed load() would clear its target.
bool QorvaOldStyle::loadSkinPixmap(const char* name, QPixmap& out) const
{
    const QString key = QString::fromLatin1(name);
    if (QPixmapCache::find(key, &out)) return true;
    QPixmap loaded;
    // The second attempt names the class explicitly, so it reads this class's "ResourcePath" even
    // if a subclass supplies another prefix.
    if (!loaded.load(prefix() + key) && !loaded.load(QorvaOldStyle::prefix() + key)) return false;
    out = loaded;
    QPixmapCache::insert(key, out);
    return true;
}

bool QorvaOldStyle::getPixmap(const char* name, QPixmap& out) const
{
    return loadSkinPixmap(name, out);
}

namespace {

// The slider metrics read their images directly on every call, uncached.
QPixmap directImage(const QorvaOldStyle* style, const char* name)
{
    return QPixmap(style->prefix() + QLatin1String(name));
}

} // namespace

// The slider metrics are the sizes of the skin images, so layout follows the artwork. An image
// that cannot be loaded measures 0, and that 0 is returned; only -1 is passed on to the base
// style.
int QorvaOldStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    int value;
    switch (metric) {
    case PM_SliderThickness:
        value = directImage(this, "skin/slider_brush.png").height();
        break;
    case PM_SliderControlThickness:
        value = directImage(this, "skin/slider_grey_brush.png").height();
        break;
    case PM_SliderLength:
        value = directImage(this, "skin/slider_brush.png").width();
        break;
    case PM_SliderTickmarkOffset:
        if (!qstyleoption_cast<const QStyleOptionSlider*>(option)) return 0;
        value = QProxyStyle::pixelMetric(metric, option, widget);
        break;
    case PM_SliderSpaceAvailable: {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!slider) return 0;
        // The room for the handle's travel is the slider's length less the handle image's width,
        // in both orientations: a length of 200 with an image 11 wide leaves 189.
        const int length =
            slider->orientation == Qt::Horizontal ? slider->rect.width() : slider->rect.height();
        value = length - directImage(this, "skin/slider_brush.png").width();
        break;
    }
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    return value == -1 ? QProxyStyle::pixelMetric(metric, option, widget) : value;
}

QSize QorvaOldStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                      const QWidget* widget) const
{
    if (type != CT_Slider) return QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!slider) return size;
    // Each side with tick marks adds one offset. With an image 20 high and an offset of 5, ticks
    // on both sides give 20 + 5 + 5 = 30. Only the size across the slider is replaced; the length
    // stays as passed in.
    int thickness = pixelMetric(PM_SliderThickness, option, widget);
    if (slider->tickPosition & QSlider::TicksBelow)
        thickness += pixelMetric(PM_SliderTickmarkOffset, option, widget);
    if (slider->tickPosition & QSlider::TicksAbove)
        thickness += pixelMetric(PM_SliderTickmarkOffset, option, widget);
    QSize result = size;
    if (slider->orientation == Qt::Horizontal)
        result.setHeight(thickness);
    else
        result.setWidth(thickness);
    return result;
}

int QorvaOldStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    // A left click on the groove takes the handle straight to that spot instead of moving it by a
    // page.
    if (hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QStyle::SubControl QorvaOldStyle::hitTestComplexControl(ComplexControl control,
                                                        const QStyleOptionComplex* option, const QPoint& pos,
                                                        const QWidget* widget) const
{
    // Skips QProxyStyle, which would hand the question to the "Windows" style. The common code
    // runs on this object, and the metrics it asks for through proxy() reach the image sizes in
    // pixelMetric().
    return QCommonStyle::hitTestComplexControl(control, option, pos, widget);
}

QRect QorvaOldStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sc,
                                    const QWidget* widget) const
{
    // Has to take the same route as the hit test, so that clicks land on the parts where they are
    // drawn.
    return QCommonStyle::subControlRect(control, option, sc, widget);
}

void QorvaOldStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const
{
    // The gauge is handled completely here, before the slider code. Only the size of the option's
    // rectangle counts; the shapes are laid out from the painter's origin.
    if (control == CC_RampGauge) {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!slider) return;
        const int w = slider->rect.width();
        const int h = slider->rect.height();
        painter->save();
        painter->setPen(QColor(145, 148, 154));
        painter->setBrush(QColor(145, 160, 201));
        // For a gauge of 100 by 30 the corners are (4,25), (95,25), (95,5) and (4,24): a ramp 1
        // pixel high at the left that rises to 20 at the right.
        const QPolygon wedge({QPoint(4, h - 5), QPoint(w - 5, h - 5), QPoint(w - 5, 5), QPoint(4, h - 6)});
        painter->drawPolygon(wedge, Qt::OddEvenFill);
        // Only the slanted edge is drawn again with smoothing; the straight edges and the marker
        // stay sharp.
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->drawLine(QPoint(w - 5, 5), QPoint(4, h - 6));
        painter->setRenderHint(QPainter::Antialiasing, false);
        // A gauge without range has no position: its marker stays at the start
        // rather than dividing by zero.
        const int pos = slider->maximum == 0 ? 0
                                             : static_cast<int>(static_cast<float>(slider->sliderValue) /
                                                                static_cast<float>(slider->maximum) *
                                                                static_cast<float>(w - 10));
        painter->setPen(Qt::black);
        painter->setBrush(Qt::white);
        // The tip sits at pos + 5, so it runs from 5 at value 0 to w - 5 at the maximum, matching
        // the wedge. With w = 110 and a value of 50 out of 100, pos is 50 and the tip is at 55.
        const QPolygon marker({QPoint(pos + 5, h - 9), QPoint(pos + 1, h - 5), QPoint(pos + 1, h - 1),
                               QPoint(pos + 9, h - 1), QPoint(pos + 9, h - 5)});
        painter->drawPolygon(marker, Qt::OddEvenFill);
        painter->restore();
        return;
    }
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_Slider || !slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect groove = subControlRect(CC_Slider, option, SC_SliderGroove, widget);
    const QRect handle = subControlRect(CC_Slider, option, SC_SliderHandle, widget);
    const bool horizontal = slider->orientation == Qt::Horizontal;
    // The order of painting counts from here on: stretched brushes, end caps, tick marks, then the
    // handle over them all. An image that failed to load stays null and paints nothing.
    if ((slider->subControls & SC_SliderGroove) && groove.isValid() && horizontal) {
        QPixmap blue, grey, left, right;
        getPixmap("skin/slider_blue_brush.png", blue);
        getPixmap("skin/slider_grey_brush.png", grey);
        getPixmap("skin/slider_left_brush.png", left);
        getPixmap("skin/slider_right_brush.png", right);
        // Blue fills the groove up to the handle's left edge and grey the rest. QRect::right() is
        // the last pixel inside, hence the + 1: with a groove from 0 to 199 and the handle at 80,
        // blue is 80 wide and grey 120.
        painter->drawPixmap(
            QRect(groove.left(), groove.top(), handle.left() - groove.left(), groove.height()), blue);
        painter->drawPixmap(
            QRect(handle.left(), handle.top(), groove.right() + 1 - handle.left(), groove.height()), grey);
        painter->drawPixmap(groove.left(), groove.top(), left);
        // Starts on the last but one column of the groove, 198 in a groove from 0 to 199, which
        // leaves two columns for the cap.
        painter->drawPixmap(groove.right() - 1, groove.top(), right);
    }
    if ((slider->subControls & SC_SliderTickmarks) && slider->tickPosition != QSlider::NoTicks) {
        // A copy, because the caller's option is const. Cut down to the tick marks, it keeps the
        // base style from painting its own groove and handle over the images.
        QStyleOptionSlider ticks = *slider;
        ticks.subControls = SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(CC_Slider, &ticks, painter, widget);
    }
    if ((slider->subControls & SC_SliderHandle) && handle.isValid() && horizontal) {
        QPixmap brush;
        getPixmap("skin/slider_brush.png", brush);
        // Drawn unscaled; the handle's rectangle fits because PM_SliderLength is read from the
        // same image.
        painter->drawPixmap(handle.left(), handle.top(), brush);
    }
}

} // namespace Style
} // namespace Qorva
