// The tone-curve editor: point normalisation, hit tests, the mouse gestures
// and the flipped drawing of grid, diagonal, curve and point markers.
#include "gui/values/ToneCurve.h"

#include "pixels/spline/SplineFunc.h"
#include "style/core/Skin.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Qorva {
namespace GUI {

namespace {

constexpr int nearCurveReach = 15;
constexpr float nearPointReach = 6.0f;

bool UDgreater(const ToneCurve::Point& left, const ToneCurve::Point& right)
{
    return left.x < right.x;
}

// The spline's levels must fit the element type.
template <class T> int levelsFor(unsigned n)
{
    const unsigned most = unsigned(std::numeric_limits<T>::max()) + 1u;
    return int(std::min(n, most));
}

} // namespace

ToneCurve::ToneCurve(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel);
    setMouseTracking(true);
    m_points = {Point(0.0f, 0.0f), Point(1.0f, 1.0f)};
    setFixedSize(m_preferredSize.width() + 2 * frameWidth(), m_preferredSize.height() + 2 * frameWidth());
    rebuildCurve();
}

ToneCurve::~ToneCurve()
{
    restoreCursor();
}

void ToneCurve::NormalizePoints()
{
    if (m_points.size() >= 2) {
        std::sort(m_points.begin(), m_points.end(), UDgreater);
    } else if (m_points.size() == 1) {
        const Point only = m_points.front();
        if (std::fabs(only.x) > 1e-6f) m_points.insert(m_points.begin(), Point(0.0f, 0.0f));
        if (std::fabs(only.x - 1.0f) > 1e-6f) m_points.push_back(Point(1.0f, 1.0f));
    } else {
        m_points = {Point(0.0f, 0.0f), Point(1.0f, 1.0f)};
    }
}

std::vector<ToneCurve::Point> ToneCurve::splinePoints() const
{
    std::vector<Point> result;
    for (const Point& p : m_points)
        if (result.empty() || p.x > result.back().x) result.push_back(p);
    return result;
}

void ToneCurve::rebuildCurve()
{
    NormalizePoints();
    m_curveTable.resize(static_cast<std::size_t>(std::max(0, m_curveWidth)), 0u);
    if (m_curveWidth > 0 && m_curveHeight > 0)
        SplineFunc(splinePoints(), m_curveTable, m_curveWidth, m_curveHeight);
}

void ToneCurve::SetPoints(const std::vector<Point>& points)
{
    m_points = points;
    for (Point& p : m_points) {
        p.x = std::min(1.0f, std::max(0.0f, p.x));
        p.y = std::min(1.0f, std::max(0.0f, p.y));
    }
    rebuildCurve();
    update();
}

void ToneCurve::GetPoints(std::vector<Point>& points) const
{
    points = m_points;
}

bool ToneCurve::SetCurve(std::vector<unsigned int>& curve)
{
    if (curve.size() != m_curveTable.size() || int(curve.size()) != m_curveWidth) return false;
    curve.swap(m_curveTable);
    update();
    return true;
}

void ToneCurve::GetCurve(std::vector<float>& curve, unsigned n)
{
    NormalizePoints();
    const int levels = levelsFor<unsigned short>(n);
    std::vector<unsigned short> table(n);
    if (n) SplineFunc(splinePoints(), table, int(n), levels);
    curve.resize(n);
    for (unsigned i = 0; i < n; ++i)
        curve[i] = float(table[i]) / float(levels);
}

void ToneCurve::GetCurve(std::vector<unsigned short>& curve, unsigned n)
{
    NormalizePoints();
    curve.resize(n);
    if (n) SplineFunc(splinePoints(), curve, int(n), levelsFor<unsigned short>(n));
}

void ToneCurve::GetCurve(std::vector<unsigned char>& curve, unsigned n)
{
    NormalizePoints();
    curve.resize(n);
    if (n) SplineFunc(splinePoints(), curve, int(n), levelsFor<unsigned char>(n));
}

void ToneCurve::SetBackgroundImage(const QImage& image)
{
    m_backgroundImage = image;
}

void ToneCurve::setSizeHint(const QSize& size)
{
    m_preferredSize = size;
    setFixedSize(sizeHint());
}

QSize ToneCurve::sizeHint() const
{
    return m_preferredSize + QSize(2 * frameWidth(), 2 * frameWidth());
}

void ToneCurve::setPointStyle(int style)
{
    m_pointStyle = style;
    update();
}

void ToneCurve::GetPos(const QMouseEvent* event)
{
    const int x = event->pos().x() - frameWidth();
    const int y = (height() - 1) - event->pos().y() - frameWidth();
    if (x == m_mouseX && y == m_mouseY) return;
    m_mouseX = x;
    m_mouseY = y;
    emit MousePosChanged(QPoint(x, y));
}

bool ToneCurve::IsInside() const
{
    return 0 < m_mouseX && m_mouseX < m_curveWidth + 1 && 0 < m_mouseY && m_mouseY < m_curveHeight + 1;
}

bool ToneCurve::IsNearCurve() const
{
    const int first = std::max(0, m_mouseX - nearCurveReach + 1);
    const int last = std::min(int(m_curveTable.size()) - 1, m_mouseX + nearCurveReach - 1);
    for (int i = first; i <= last; ++i)
        if (std::abs(int(m_curveTable[static_cast<std::size_t>(i)]) - m_mouseY) < nearCurveReach) return true;
    return false;
}

void ToneCurve::setLimits(std::size_t c)
{
    const float W = float(m_curveWidth);
    m_captureMinX = c == 0 ? 0 : int(W * m_points[c - 1].x) + 1;
    m_captureMaxX = c + 1 >= m_points.size() ? m_curveWidth - 1 : int(W * m_points[c + 1].x) - 1;
}

bool ToneCurve::IsNearPoint()
{
    const std::size_t n = m_points.size();
    if (n < 2) return false;
    const float W = float(m_curveWidth), H = float(m_curveHeight);
    const int mx = m_mouseX, my = m_mouseY;
    if (mx >= 0 && float(mx) < W * m_points.front().x) {
        m_capturedPoint = 0;
        m_captureMinX = 0;
        m_captureMaxX = int(W * m_points[1].x - 1);
        return true;
    }
    if (W * m_points.back().x < float(mx) && mx < m_curveWidth) {
        m_capturedPoint = n - 1;
        m_captureMinX = int(W * m_points[n - 2].x + 1);
        m_captureMaxX = m_curveWidth - 1;
        return true;
    }
    auto distance = [&](const Point& p) {
        const int dx = int(W * p.x - float(mx));
        const int dy = int(H * p.y - float(my));
        return std::sqrt(float(dx * dx + dy * dy));
    };
    for (std::size_t k = 1; k < n; ++k) {
        const Point& q = m_points[k - 1];
        const Point& p = m_points[k];
        if (!(int(W * q.x - 3) < mx && mx < int(W * p.x + 3))) continue;
        const float dq = distance(q), dp = distance(p);
        std::size_t captured;
        if (dp > dq && dq < nearPointReach)
            captured = k - 1;
        else if (dp < nearPointReach)
            captured = k;
        else
            continue;
        m_capturedPoint = captured;
        setLimits(captured);
        return true;
    }
    return false;
}

bool ToneCurve::CapturePoint()
{
    const Point at(float(m_mouseX) / float(m_curveWidth), float(m_mouseY) / float(m_curveHeight));
    if (IsNearPoint()) {
        m_points[m_capturedPoint] = at;
        return true;
    }
    const auto after =
        std::find_if(m_points.begin(), m_points.end(), [&](const Point& p) { return p.x > at.x; });
    const auto inserted = m_points.insert(after, at);
    m_capturedPoint = static_cast<std::size_t>(inserted - m_points.begin());
    setLimits(m_capturedPoint);
    return false;
}

void ToneCurve::removePoint(std::size_t index)
{
    if (index < m_points.size()) m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(index));
}

void ToneCurve::setCursorShape(Qt::CursorShape shape)
{
    if (!m_overrideCursorSet) return;
    QApplication::changeOverrideCursor(QCursor(shape));
}

void ToneCurve::restoreCursor()
{
    if (m_overrideCursorSet) QApplication::restoreOverrideCursor();
    m_overrideCursorSet = false;
}

void ToneCurve::finishChange()
{
    if (!m_changedByMouse) return;
    m_changedByMouse = false;
    emit ChangedByMouse();
}

void ToneCurve::mousePressEvent(QMouseEvent* event)
{
    if (!m_editable) return;
    GetPos(event);
    m_changedByMouse = false;
    if (event->button() == Qt::LeftButton && m_nearCurve) {
        // A new point counts as a change at once; a moved one when it moves.
        m_changedByMouse = !CapturePoint();
        m_capturing = true;
    } else if (event->button() == Qt::RightButton && !m_capturing && IsNearPoint()) {
        if (m_capturedPoint != 0 && m_capturedPoint + 1 != m_points.size()) {
            removePoint(m_capturedPoint);
            m_changedByMouse = true;
        }
    }
    rebuildCurve();
    update();
}

void ToneCurve::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_editable) return;
    GetPos(event);
    if (!m_overrideCursorSet) {
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        m_overrideCursorSet = true;
    }
    const float W = float(m_curveWidth), H = float(m_curveHeight);
    if (m_capturing) {
        if (m_capturedPoint >= m_points.size()) {
            m_capturing = false;
            return;
        }
        const bool end = m_capturedPoint == 0 || m_capturedPoint + 1 == m_points.size();
        const int x = std::min(m_captureMaxX, std::max(m_captureMinX, m_mouseX));
        if (end) {
            m_points[m_capturedPoint] =
                Point(float(x) / W, float(std::min(m_curveHeight, std::max(0, m_mouseY))) / H);
        } else if (IsInside()) {
            m_points[m_capturedPoint] = Point(float(x) / W, float(m_mouseY) / H);
        } else {
            removePoint(m_capturedPoint);
            m_capturing = false;
        }
        m_changedByMouse = true;
        rebuildCurve();
        update();
        return;
    }
    if (IsInside()) {
        m_nearCurve = IsNearCurve();
        if (IsNearPoint())
            setCursorShape(Qt::SizeAllCursor);
        else
            setCursorShape(m_nearCurve ? Qt::CrossCursor : Qt::ArrowCursor);
    } else {
        m_nearCurve = false;
        setCursorShape(Qt::ArrowCursor);
    }
}

void ToneCurve::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_editable) return;
    if (event->button() == Qt::RightButton) {
        finishChange();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (!m_capturing) {
        // A point dragged out of the area went while the button was down;
        // the release reports it rather than leaving it to the next leave.
        finishChange();
        return;
    }
    const std::size_t c = m_capturedPoint;
    if (c < m_points.size()) {
        const bool belowRight = c + 1 >= m_points.size() || m_points[c].x < m_points[c + 1].x;
        const bool aboveLeft = c == 0 || m_points[c].x > m_points[c - 1].x;
        if (!belowRight || !aboveLeft) removePoint(c);
    }
    m_capturing = false;
    rebuildCurve();
    update();
    finishChange();
}

void ToneCurve::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    if (m_capturing && m_capturedPoint > 0 && m_capturedPoint + 1 < m_points.size()) {
        removePoint(m_capturedPoint);
        rebuildCurve();
        update();
    }
    restoreCursor();
    m_capturing = false;
    m_nearCurve = false;
    finishChange();
}

void ToneCurve::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_curveWidth = width() - 2 * frameWidth();
    m_curveHeight = height() - 2 * frameWidth();
    m_clipRegion = QRegion(QRect(0, -1, m_curveWidth, m_curveHeight));
    const QSize area(std::max(0, m_curveWidth), std::max(0, m_curveHeight));
    if (m_backgroundImage.isNull()) {
        m_backgroundPixmap = QPixmap(area);
        m_backgroundPixmap.fill(Qt::white);
    } else {
        m_backgroundPixmap = QPixmap::fromImage(
            m_backgroundImage.scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    rebuildCurve();
    emit Resized();
}

void ToneCurve::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const int fw = frameWidth(), W = m_curveWidth, H = m_curveHeight;
    if (W <= 0 || H <= 0) return;
    // The background stays upright; everything else is drawn with y upward.
    painter.drawPixmap(fw, fw, m_backgroundPixmap);
    painter.translate(fw, fw + H - 1);
    painter.scale(1, -1);
    painter.setClipRegion(m_clipRegion);

    m_gridPen.setColor(Style::Skin::getColor(Style::Skin::ChartGrid, QColor(0xBB, 0xBB, 0xBB)));
    painter.setPen(m_gridPen);
    const int stepX = std::max(1, W / m_gridColumns), stepY = std::max(1, H / m_gridRows);
    for (int x = 0; x < W - 1; x += stepX)
        painter.drawLine(x, 0, x, H - 1);
    for (int y = 0; y < H - 1; y += stepY)
        painter.drawLine(0, y, W - 1, y);
    painter.drawLine(0, 0, W - 1, H - 1);

    m_curvePen.setColor(Style::Skin::getColor(Style::Skin::ChartPen, Qt::black));
    painter.setPen(m_curvePen);
    QPoint previous(0, 0);
    for (std::size_t i = 0; i < m_curveTable.size(); ++i) {
        const QPoint next{int(i), int(m_curveTable[i])};
        painter.drawLine(previous, next);
        previous = next;
    }

    if (m_pointStyle <= 0 || m_pointStyle > 3) return;
    painter.setBrush(Qt::NoBrush);
    for (const Point& p : m_points) {
        const int px = int(float(W) * p.x), py = int(float(H) * p.y);
        if (m_pointStyle == 1)
            painter.drawEllipse(QRect(px - 2, py - 2, 4, 4));
        else if (m_pointStyle == 2)
            painter.drawRect(QRect(px - 2, py - 2, 4, 4));
        else {
            painter.drawLine(px - 4, py, px + 4, py);
            painter.drawLine(px, py - 4, px, py + 4);
        }
    }
}

} // namespace GUI
} // namespace Qorva
