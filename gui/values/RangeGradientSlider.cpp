// The range band: handle moves with glue and overlap rules, picking up
// handles by their tips, the deferred signal and the painting of the band.
#include "gui/values/RangeGradientSlider.h"

#include "style/core/Skin.h"

#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace GUI {

namespace {

constexpr float tolerance = 0.0001f;
constexpr int hitReach = 5;
constexpr int deferredTick = 32;
constexpr int deferredTicks = 4;

// Rounded to the nearest integer, halves away from zero.
int roundAway(double v)
{
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

// The 9 x 8 handle pictures: '!' outline, '#' inside, blank transparent. The
// tip (row 0, column 4) marks the handle's position.
const char* const singleArrow[8] = {"    !    ", "   !#!   ", "  !###!  ", " !#####! ",
                                    "!#######!", "!#######!", "!#######!", "!!!!!!!!!"};
const char* const leftHalf[8] = {"    !    ", "   !!    ", "  !#!    ", " !##!    ",
                                 "!###!    ", "!###!    ", "!###!    ", "!!!!!    "};
const char* const rightHalf[8] = {"    !    ", "    !!   ", "    !#!  ", "    !##! ",
                                  "    !###!", "    !###!", "    !###!", "    !!!!!"};
const char* const joinedPair[8] = {"    !    ", "   !#!   ", "  !###!  ", " !#####! ",
                                   "!#######!", "!###!###!", "!###!###!", "!!!!!!!!!"};

QPixmap picture(const char* const rows[8], const QColor& fill, const QColor& outline)
{
    QImage image(9, 8, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x) {
            if (rows[y][x] == '#') image.setPixel(x, y, fill.rgba());
            if (rows[y][x] == '!') image.setPixel(x, y, outline.rgba());
        }
    return QPixmap::fromImage(image);
}

template <class T> void moveToFront(QVector<T>& list, int from, int to)
{
    if (from == to) return;
    const T value = list[from];
    list.remove(from);
    list.insert(to, value);
}

} // namespace

RangeGradientSlider::RangeGradientSlider(QWidget* parent) : QWidget(parent)
{
    setPointList({0.0f});
}

RangeGradientSlider::~RangeGradientSlider()
{
    stopDefferedTimer();
}

void RangeGradientSlider::setPointList(const std::vector<float>& points)
{
    const int n = static_cast<int>(points.size());
    m_positions.resize(n);
    m_order.resize(n);
    m_fills.resize(n);
    m_outlines.resize(n);
    m_fixed.resize(n);
    m_images.resize(n);
    for (int i = 0; i < n; ++i) {
        m_order[i] = float(i);
        m_positions[i] = points[static_cast<std::size_t>(i)];
        m_fixed[i] = false;
        m_fills[i] = Qt::white;
        m_outlines[i] = Qt::black;
    }
    // A drag cannot go on with a handle that is gone.
    if (m_active >= n || m_partner >= n) {
        m_active = m_partner = -1;
        stopDefferedTimer();
    }
}

void RangeGradientSlider::getPointList(std::vector<float>& points) const
{
    points.assign(m_positions.begin(), m_positions.end());
}

float RangeGradientSlider::getPos(int index) const
{
    return index >= 0 && index < m_positions.size() ? m_positions[index] : 0.0f;
}

QVector<int> RangeGradientSlider::order() const
{
    QVector<int> result;
    for (float f : m_order)
        result.append(int(f));
    return result;
}

void RangeGradientSlider::setColors(int index, const QColor& fill, const QColor& outline)
{
    if (index < 0 || index >= m_positions.size()) return;
    m_fills[index] = fill;
    m_outlines[index] = outline;
    m_images[index] = QPixmap();
}

void RangeGradientSlider::setBrushColors(const QColor& left, const QColor& right)
{
    if (left == m_bandColor1 && right == m_bandColor2) return;
    m_bandColor1 = left;
    m_bandColor2 = right;
    m_cachedBandWidth = -1;
}

void RangeGradientSlider::dropPictures()
{
    for (QPixmap& image : m_images)
        image = QPixmap();
}

void RangeGradientSlider::setGlueMode(bool glue)
{
    if (glue == m_glue) return;
    m_glue = glue;
    dropPictures();
}

void RangeGradientSlider::setCanOverlap(bool canOverlap)
{
    if (canOverlap == m_canOverlap) return;
    m_canOverlap = canOverlap;
    dropPictures();
    if (!canOverlap) std::sort(m_positions.begin(), m_positions.end());
}

void RangeGradientSlider::setFixed(int index, bool fixed, float pos)
{
    if (index < 0 || index >= m_positions.size()) return;
    const bool place = pos >= 0.0f && pos <= 1.0f;
    for (int k : {index, glueSlider(index)}) {
        if (k < 0) continue;
        m_fixed[k] = fixed;
        if (place) m_positions[k] = pos;
    }
}

bool RangeGradientSlider::isFixed(int index) const
{
    return index >= 0 && index < m_fixed.size() && m_fixed[index];
}

void RangeGradientSlider::setUsedDefferedValueChanged(bool used)
{
    m_deferred = used;
}

QRect RangeGradientSlider::bandRect() const
{
    return QRect(QPoint(4, 1), QPoint(width() - 5, height() - 5));
}

bool RangeGradientSlider::isEqualValue(int index, float x) const
{
    if (x < 0) return true;
    if (index >= 0) {
        if (index >= m_positions.size()) return false;
        return std::fabs(x - m_positions[index]) <= tolerance;
    }
    return std::any_of(m_positions.begin(), m_positions.end(),
                       [x](float p) { return std::fabs(x - p) <= tolerance; });
}

int RangeGradientSlider::glueSlider(int index) const
{
    if (!m_glue || index < 0 || index >= m_positions.size()) return -1;
    if (index % 2) return index - 1;
    return index + 1 < m_positions.size() ? index + 1 : -1;
}

bool RangeGradientSlider::coincide(int a, int b) const
{
    return isEqualValue(a, m_positions[b]);
}

void RangeGradientSlider::updSlider(int i, float x, bool control)
{
    if (i < 0 || i >= m_positions.size()) return;
    const int n = m_positions.size();
    x = std::min(1.0f, std::max(0.0f, x));
    if (isEqualValue(i, x)) return;
    if (!m_canOverlap) {
        const int g = glueSlider(i);
        float lo = 0.0f, hi = 1.0f;
        if (g < 0) {
            if (i > 0) lo = m_positions[i - 1];
            if (i < n - 1) hi = m_positions[i + 1];
        } else if (i % 2) {
            if (i > 1) lo = m_positions[i - 2];
            if (i < n - 1) hi = m_positions[i + 1];
        } else {
            if (i > 0) lo = m_positions[i - 1];
            if (i < n - 2) hi = m_positions[i + 2];
        }
        x = std::min(hi, std::max(lo, x));
        if (isEqualValue(i, x)) return;
        if (g >= 0) {
            const bool together = coincide(i, g);
            if (!isEqualValue(g, x)) {
                const bool reaches = (i % 2 == 0) ? x >= m_positions[g] : x <= m_positions[g];
                if (reaches && together && m_firstMove && control) {
                    // Pulling a joined pair apart with Control: the other
                    // member follows the mouse from the next move on.
                    std::swap(m_active, m_partner);
                    std::swap(m_activeStart, m_partnerStart);
                } else if (reaches) {
                    m_positions[g] = x;
                } else if (!control && together) {
                    m_positions[g] = x;
                }
            }
            if (isEqualValue(g, x) != together) {
                m_images[i] = QPixmap();
                m_images[g] = QPixmap();
            }
        }
        m_firstMove = false;
    }
    m_positions[i] = x;
    update();
    if (m_deferred && m_active >= 0) m_ticks = 0;
    emit valueChanged(i, x);
}

void RangeGradientSlider::calsSliderPos(int x, bool control)
{
    const QRect band = bandRect();
    const int w = band.right() - band.left();
    if (m_active < 0 || w <= 0) return;
    updSlider(m_active, float(m_grabOffset + x - band.left()) / float(w), control);
}

int RangeGradientSlider::tipOf(int index, int bandWidth) const
{
    return roundAway(double(bandWidth) * m_positions[index]);
}

void RangeGradientSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_positions.isEmpty() || m_active >= 0) return;
    m_active = m_partner = -1;
    m_grabOffset = 0;
    m_firstMove = false;
    const QRect band = bandRect();
    if (!band.isValid()) return;
    const int w = band.right() - band.left();
    const int d = std::min(w, std::max(0, event->pos().x() - band.left()));
    const bool control = event->modifiers() & Qt::ControlModifier;
    // A member of a pair is grabbed on its own side of the tip only.
    auto inZone = [&](int k, int tip) {
        return (k % 2 == 0) ? tip - hitReach <= d && d <= tip : tip <= d && d <= tip + hitReach;
    };
    auto take = [&](int active, int partner) {
        m_active = active;
        m_partner = partner;
        m_activeStart = m_positions[active];
        m_partnerStart = partner >= 0 ? m_positions[partner] : m_activeStart;
        m_grabOffset = tipOf(active, w) - d;
    };
    for (float entry : m_order) {
        const int k = int(entry);
        if (k < 0 || k >= m_positions.size() || m_fixed[k]) continue;
        const int g = glueSlider(k);
        const int t = tipOf(k, w);
        if (g < 0 || (!control && coincide(k, g))) {
            if (t - hitReach <= d && d <= t + hitReach) {
                take(k, -1);
                break;
            }
        } else if (inZone(k, t)) {
            take(k, g);
            break;
        } else if (inZone(g, tipOf(g, w))) {
            take(g, k);
            break;
        }
    }
    if (m_active < 0) return;
    m_firstMove = true;

    // Handles piled at an end: the pile is pulled apart from its free side.
    const int n = m_positions.size();
    const int a = m_active;
    if (glueSlider(a) >= 0 && a % 2 == 1 && std::fabs(m_positions[a]) <= 0.000001f && a != n - 1 &&
        m_positions[a] == m_positions[a + 1] && !m_fixed[a + 1]) {
        take(a + 1, -1);
        m_firstMove = false;
    } else if (glueSlider(a) >= 0 && a % 2 == 0 && m_positions[a] == 1.0f && a > 0 &&
               m_positions[a] == m_positions[a - 1] && !m_fixed[a - 1]) {
        take(a - 1, -1);
        m_firstMove = false;
    }

    const QVector<float> before = m_order;
    moveToFront(m_order, m_order.indexOf(float(m_active)), 0);
    const int glued = glueSlider(m_active);
    if (glued >= 0) moveToFront(m_order, m_order.indexOf(float(glued)), 1);
    if (m_order != before) update();
    if (m_deferred) startDefferedTimer();
}

void RangeGradientSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_active >= 0) calsSliderPos(event->pos().x(), event->modifiers() & Qt::ControlModifier);
}

void RangeGradientSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_active < 0) return;
    calsSliderPos(event->pos().x(), event->modifiers() & Qt::ControlModifier);
    if (m_deferred) stopDefferedTimer();
    const bool moved = m_positions[m_active] != m_activeStart ||
                       (m_partner >= 0 && m_positions[m_partner] != m_partnerStart);
    if (moved) {
        if (m_deferred) emit defferedValueChanged();
        emit valueCommit();
    }
    m_active = m_partner = -1;
}

void RangeGradientSlider::startDefferedTimer()
{
    m_ticks = 0;
    if (!m_timerId) m_timerId = startTimer(deferredTick);
}

void RangeGradientSlider::stopDefferedTimer()
{
    if (m_timerId) killTimer(m_timerId);
    m_timerId = 0;
    m_ticks = 0;
}

void RangeGradientSlider::timerEvent(QTimerEvent* event)
{
    if (!m_timerId || event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    if (++m_ticks < deferredTicks) return;
    m_ticks = 0;
    emit defferedValueChanged();
}

QPixmap RangeGradientSlider::makePicture(int i) const
{
    const QColor& fill = m_fills[i];
    const QColor& outline = m_outlines[i];
    if (!m_glue) return picture(singleArrow, fill, outline);
    const int g = glueSlider(i);
    if (i % 2) return coincide(i, g) ? QPixmap() : picture(rightHalf, fill, outline);
    if (g >= 0 && !coincide(i, g)) return picture(leftHalf, fill, outline);
    return picture(joinedPair, fill, outline);
}

void RangeGradientSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect band = bandRect();
    if (band.isValid()) {
        const int l = band.left() - 1, t = band.top() - 1, r = band.right() + 1, b = band.bottom() + 1;
        painter.setPen(Style::Skin::getColor(Style::Skin::RangeGradientSlider1, QColor(135, 131, 126)));
        painter.drawLine(l, t, r, t);
        painter.drawLine(l, t, l, b);
        painter.setPen(Style::Skin::getColor(Style::Skin::RangeGradientSlider2, Qt::white));
        painter.drawLine(r, t, r, b);
        painter.drawLine(l, b, r, b);

        const int bandWidth = band.right() + 1 - band.left();
        if (bandWidth != m_cachedBandWidth) {
            QLinearGradient gradient(QPointF(0, 0), QPointF(bandWidth, 0));
            gradient.setColorAt(0, m_bandColor1);
            gradient.setColorAt(1, m_bandColor2);
            m_bandBrush = QBrush(gradient);
            m_cachedBandWidth = bandWidth;
        }
        const QBrush previous = painter.brush();
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_bandBrush);
        painter.drawRect(band);
        painter.setBrush(previous);
    }

    const int n = m_positions.size();
    for (int i = 0; i < n; ++i) {
        if (!m_images[i].isNull()) continue;
        // Outside glue mode neighbours of the same colours share one picture.
        if (!m_glue && i > 0 && !m_images[i - 1].isNull() && m_fills[i] == m_fills[i - 1] &&
            m_outlines[i] == m_outlines[i - 1])
            m_images[i] = m_images[i - 1];
        else
            m_images[i] = makePicture(i);
    }
    const int w = band.right() - band.left();
    for (int j = m_order.size() - 1; j >= 0; --j) {
        const int k = int(m_order[j]);
        if (k < 0 || k >= n) continue;
        if (m_glue && k % 2 && coincide(k, glueSlider(k))) continue;
        painter.drawPixmap(roundAway(double(w) * m_positions[k]), height() - 8, m_images[k]);
    }
}

} // namespace GUI
} // namespace Qorva
