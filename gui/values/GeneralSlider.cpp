// The gradient slider: value from the cursor, the groove brush and the
// conversion of its colours for the screen.
#include "gui/values/GeneralSlider.h"

#include "color/bridge/ProcessingFactoryCMM.h"
#include "gui/values/ScreenProfile.h"
#include "pixels/core/PixelFormat.h"
#include "style/core/ExtraOptionSlider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QStyle>
#include <QStylePainter>

#include <cmath>
#include <limits>
#include <vector>

namespace Qorva {
namespace GUI {

// Turns clicks and drags into slider values and paints the groove as a gradient of the stored
// colours. The colour setters pass through replaceColors, which converts the colours and then
// rebuilds the brush that paintEvent hands to the style. Left-button events are handled here
// without QSlider's own handlers, while the other buttons go to the base class. The m_dragging
// flag decides who emits finalizedValue: OnValueChanged outside a drag, the release handler at its
// end.
GeneralSlider::GeneralSlider(QWidget* parent) : QSlider(parent)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    m_halfHandle = style()->pixelMetric(QStyle::PM_SliderLength, &option, this) / 2;
    setMouseTracking(true);
    // QSlider emits valueChanged on each setValue that changes the value, whatever this flag says.
    // Here the flag is read in mouseMoveEvent, where tracking would make drag moves emit
    // finalizedValue as well.
    setTracking(false);
    connect(this, &QSlider::valueChanged, this, &GeneralSlider::OnValueChanged);
}

void GeneralSlider::setColor(const QColor& color)
{
    replaceColors(&color, 1);
}

void GeneralSlider::set2Colors(const QColor& first, const QColor& second)
{
    const QColor colors[] = {first, second};
    replaceColors(colors, 2);
}

void GeneralSlider::set3Colors(const QColor& first, const QColor& second, const QColor& third)
{
    const QColor colors[] = {first, second, third};
    replaceColors(colors, 3);
}

void GeneralSlider::setColors(const QColor* colors, int count)
{
    replaceColors(colors, colors ? count : 0);
}

void GeneralSlider::replaceColors(const QColor* colors, int count)
{
    m_colors.clear();
    for (int i = 0; i < count; ++i)
        m_colors.append(colors[i]);
    // Conversion has to come first, because the gradient copies the colours when the brush is
    // built.
    ConvertColors();
    SetBackgroundBrush();
    update();
}

void GeneralSlider::ClearColors()
{
    m_colors.clear();
    SetBackgroundBrush();
    update();
}

// Works in place: a call converts whatever the list holds at that moment, so it belongs once after
// each fresh set of colours, as replaceColors does it.
void GeneralSlider::ConvertColors()
{
    if (m_colors.isEmpty()) return;
    const DataStorage::PixelFormat argb = DataStorage::PixelFormat::qrgbaFormat();
    const CMM::cProcessing::ptr_t converter =
        DataStorage::GetProcessingCMM(argb, CMM::cProfile::ptr_t(), argb, screenProfile(this), -1, -1,
                                      CMM::eXForm_Flags(CMM::XForm_NoPrecalculation));
    if (!converter) return;
    std::vector<QRgb> pixels;
    pixels.reserve(static_cast<std::size_t>(m_colors.size()));
    for (const QColor& c : m_colors)
        pixels.push_back(c.rgba());
    converter->Do(pixels.data(), pixels.data(), static_cast<int>(pixels.size()));
    for (int i = 0; i < m_colors.size(); ++i)
        m_colors[i] = QColor::fromRgba(pixels[static_cast<std::size_t>(i)]);
}

void GeneralSlider::SetBackgroundBrush()
{
    if (m_colors.isEmpty()) {
        m_background = QBrush(Qt::transparent);
        return;
    }
    // The gradient is laid out in widget pixels, which is why a change of size needs a new brush.
    const QPointF end = orientation() == Qt::Horizontal ? QPointF(width(), 0) : QPointF(0, height());
    QLinearGradient gradient(QPointF(0, 0), end);
    // A single colour needs its own case, since the spacing below would divide 0 by 0.
    if (m_colors.size() == 1) {
        gradient.setColorAt(0, m_colors.front());
        gradient.setColorAt(1, m_colors.front());
    } else {
        const int last = m_colors.size() - 1;
        // Colours are spread evenly: three of them land at 0, 0.5 and 1.
        for (int i = 0; i <= last; ++i)
            gradient.setColorAt(double(i) / last, m_colors[i]);
    }
    m_background = QBrush(gradient);
}

void GeneralSlider::OnValueChanged(int)
{
    if (!m_dragging) emit finalizedValue(value());
}

void GeneralSlider::setValueFromCursor(const QPoint& pos)
{
    const bool horizontal = orientation() == Qt::Horizontal;
    const int p = horizontal ? pos.x() : pos.y();
    const int length = (horizontal ? width() : height()) - 1;
    // The centre of the handle travels from m_halfHandle to length - m_halfHandle. With a width of
    // 101, a half handle of 5 and the range 0 to 100, length is 100 and span 90, so a cursor at 50
    // gives 45 * 100 / 90 = 50.
    const long long span = static_cast<long long>(length) - 2LL * m_halfHandle;
    // A slider too small for its handle has no travel: it stays at its minimum.
    if (span <= 0) {
        setValue(minimum());
        return;
    }
    // Both ends are widened before the subtraction, since the difference of two int limits can
    // exceed an int.
    const long long product = (static_cast<long long>(p) - m_halfHandle) *
                              (static_cast<long long>(maximum()) - static_cast<long long>(minimum()));
    const double v = std::trunc(minimum() + double(product) / double(span));
    // Converting a double outside the int range is undefined, so the result is limited first;
    // setValue then clamps it to the slider's own range, for instance when the cursor is beyond an
    // end.
    const double lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    setValue(static_cast<int>(v < lowest ? lowest : v > highest ? highest : v));
}

bool GeneralSlider::cursorOnHandle(const QPoint& pos)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).contains(pos);
}

void GeneralSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    event->accept();
    // Set before the value jumps to the cursor, so that OnValueChanged stays silent and the final
    // report waits for the release.
    m_dragging = true;
    m_hovering = false;
    setValueFromCursor(event->pos());
    update();
}

void GeneralSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        setValueFromCursor(event->pos());
        if (hasTracking()) emit finalizedValue(value());
        update();
        return;
    }
    const bool on = cursorOnHandle(event->pos());
    // Mouse tracking delivers moves without a button too, so a repaint is asked for only when the
    // handle is entered or left.
    if (on != m_hovering) {
        m_hovering = on;
        update();
    }
    QSlider::mouseMoveEvent(event);
}

void GeneralSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging) {
        QSlider::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The last position is applied while m_dragging is still set; otherwise a changed value would
    // be reported by OnValueChanged and again below.
    setValueFromCursor(event->pos());
    m_dragging = false;
    m_hovering = true;
    emit finalizedValue(value());
    update();
}

void GeneralSlider::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    Style::ExtraOptionSlider option;
    initStyleOption(&option);
    option.version = Style::ExtraOptionSlider::Version;
    option.grooveBrush = m_background;
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks) option.subControls |= QStyle::SC_SliderTickmarks;
    option.activeSubControls = QStyle::SC_None;
    if (m_dragging || m_hovering) option.activeSubControls = QStyle::SC_SliderHandle;
    option.reserved = int(option.activeSubControls);
    if (m_dragging) option.state |= QStyle::State_Sunken;
    painter.drawComplexControl(QStyle::CC_Slider, option);
}

void GeneralSlider::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    // A square widget counts as horizontal. The orientation must be settled before the brush is
    // rebuilt, because the gradient's direction depends on it.
    setOrientation(width() < height() ? Qt::Vertical : Qt::Horizontal);
    SetBackgroundBrush();
}

} // namespace GUI
} // namespace Qorva
