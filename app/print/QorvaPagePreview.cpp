/*
 * Draws a page with an image on it and turns mouse drags into fractions of that page. setAspect
 * lays out the page rectangle and setImage stores the picture with its aspect; both come before
 * setImageScale, which sizes the image from them, while setImageShift needs only the page. A press
 * records the zone and the starting rectangle, each move recomputes the image from that start, and
 * a release ends the drag. Signals are emitted from drag alone, so values pushed in through the
 * setters do not echo back to the caller.
 */
#include "app/print/QorvaPagePreview.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace Qorva {
namespace GUI {

namespace {

// Round as the layout does: half up, then truncate towards zero.
int R(double x)
{
    return int(x + 0.5);
}

bool within(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

} // namespace

QorvaPagePreview::QorvaPagePreview(QWidget* parent) : QFrame(parent) {}

// The page rectangle is computed from the widget's size at this moment and not again on a resize,
// so the owner must call this after each size change.
void QorvaPagePreview::setAspect(double aspect)
{
    if (aspect > 0) {
        m_pageAspect = aspect;
        calcAspect();
        m_hasAspect = true;
    } else {
        m_pageAspect = 0;
        m_hasAspect = false;
    }
}

// Fits the largest page of the wanted aspect inside a 3 pixel margin and centres it. A 206 x 306
// widget with aspect 1 has an inner aspect of 200 / 300, below 1, so the width limits: the page is
// 200 x 200 at left 3, top 53.
void QorvaPagePreview::calcAspect()
{
    const int W = width();
    const int H = height();
    const double inner = double(W - 6) / double(H - 6);
    if (inner == m_pageAspect) {
        m_pageRect = QRect(QPoint(3, 3), QPoint(W - 4, H - 4));
        return;
    }
    int pw, ph;
    if (inner > m_pageAspect) {
        ph = H - 6;
        pw = R(ph * m_pageAspect);
    } else {
        pw = W - 6;
        ph = R(pw / m_pageAspect);
    }
    const int left = (W - pw) / 2;
    const int top = (H - ph) / 2;
    // QRect built from two points includes both corners, hence the - 1 on each side.
    m_pageRect = QRect(QPoint(left, top), QPoint(left + pw - 1, top + ph - 1));
}

void QorvaPagePreview::setImage(const QImage& image, double aspect)
{
    // Only the address is kept, so the image must outlive every paint of this widget.
    m_image = &image;
    m_imageAspect = aspect;
}

// Works from the page width and the image aspect: a 200 pixel page, scale 0.5 and aspect 2 give
// 100 x 50. It does not repaint; the caller follows with update().
void QorvaPagePreview::setImageScale(double scale)
{
    m_imageScale = scale;
    const int w = R(scale * m_pageRect.width());
    m_imageRect.setRight(m_imageRect.left() + w - 1);
    const int h = m_imageAspect > 0 ? R(w / m_imageAspect) : 0;
    m_imageRect.setBottom(m_imageRect.top() + h - 1);
}

void QorvaPagePreview::setImageShift(double top, double left)
{
    m_top = top;
    m_left = left;
    const int y = int(m_pageRect.top() + top * m_pageRect.height() + 0.5);
    const int x = int(m_pageRect.left() + left * m_pageRect.width() + 0.5);
    // Moving keeps the size, so scale and shift can be set independently of each other.
    m_imageRect.moveTopLeft(QPoint(x, y));
}

void QorvaPagePreview::showBound(bool show)
{
    // Zone 1 means locked: presses and hovering are ignored and paintEvent leaves out the frame.
    // Zone 0 is idle.
    m_zone = show ? 0 : 1;
    update();
}

// Modes 2 to 10 run through a 3 x 3 grid row by row, with 6 the centre. The offset is the free
// space, half of it or none: a 100 pixel image on a 200 pixel page in mode 4 gets left = 100 / 200
// = 0.5. An image larger than the page has negative free space, so centring lets it overhang
// equally on both sides.
void QorvaPagePreview::getModeValues(int mode, double& top, double& left) const
{
    const double fw = m_pageRect.width() - m_imageRect.width();
    const double fh = m_pageRect.height() - m_imageRect.height();
    double t = 0, l = 0;
    switch (mode) {
    case 2:
        break;
    case 3:
        l = fw / 2;
        break;
    case 4:
        l = fw;
        break;
    case 5:
        t = fh / 2;
        break;
    case 6:
        t = fh / 2;
        l = fw / 2;
        break;
    case 7:
        t = fh / 2;
        l = fw;
        break;
    case 8:
        t = fh;
        break;
    case 9:
        t = fh;
        l = fw / 2;
        break;
    case 10:
        t = fh;
        l = fw;
        break;
    default:
        break;
    }
    top = m_pageRect.height() > 0 ? t / m_pageRect.height() : 0;
    left = m_pageRect.width() > 0 ? l / m_pageRect.width() : 0;
}

int QorvaPagePreview::calcEnter(const QPoint& p) const
{
    // Parts of the image that hang off the page cannot be grabbed.
    if (!m_pageRect.contains(p)) return 0;
    const int l = m_imageRect.left(), t = m_imageRect.top();
    const int r = m_imageRect.right(), b = m_imageRect.bottom();
    const int x = p.x(), y = p.y();
    if (!within(x, l - 2, r + 2) || !within(y, t - 2, b + 2)) return 0;
    const bool nearLeft = within(x, l - 2, l + 1), nearRight = within(x, r - 2, r + 1);
    const bool nearTop = within(y, t - 2, t + 1), nearBottom = within(y, b - 2, b + 1);
    // Corners go first because a corner point also lies in two edge bands. The right and bottom
    // bands share their first pixel with the middle range, so the edges are tested before the
    // inside.
    if (nearLeft && nearTop) return 2;
    if (nearRight && nearTop) return 4;
    if (nearLeft && nearBottom) return 8;
    if (nearRight && nearBottom) return 10;
    const bool midX = within(x, l + 2, r - 2), midY = within(y, t + 2, b - 2);
    if (nearTop && midX) return 3;
    if (nearLeft && midY) return 5;
    if (nearRight && midY) return 7;
    if (nearBottom && midX) return 9;
    if (midX && midY) return 6;
    return 0;
}

void QorvaPagePreview::mousePressEvent(QMouseEvent* event)
{
    if (!m_hasAspect || m_dragging || m_zone == 1 || !(event->buttons() & Qt::LeftButton) ||
        (event->modifiers() & Qt::ControlModifier))
        return;
    // Set before the zone test, so a press beside the image also counts as a drag: it moves
    // nothing, but the cursor stays as it is until the release.
    m_dragging = true;
    const int z = calcEnter(event->pos());
    if (z == 0) return;
    m_zone = z;
    m_startX = event->pos().x();
    m_startY = event->pos().y();
    m_startRect = m_imageRect;
}

void QorvaPagePreview::mouseReleaseEvent(QMouseEvent*)
{
    if (m_hasAspect && m_dragging) {
        m_zone = 0;
        m_dragging = false;
    }
}

void QorvaPagePreview::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        if (!m_hasAspect || m_zone != 0) return;
        const QPoint p = event->pos();
        const bool inside = p.x() > 0 && p.y() > 0 && p.x() < width() - 1 && p.y() < height() - 1;
        const int z = inside ? calcEnter(p) : 0;
        // The cursor is changed only when the zone does, not on every mouse move.
        if (z == m_hoverZone) return;
        m_hoverZone = z;
        switch (z) {
        case 2:
        case 10:
            setCursor(Qt::SizeFDiagCursor);
            break;
        case 4:
        case 8:
            setCursor(Qt::SizeBDiagCursor);
            break;
        case 3:
        case 9:
            setCursor(Qt::SizeVerCursor);
            break;
        case 5:
        case 7:
            setCursor(Qt::SizeHorCursor);
            break;
        case 6:
            setCursor(Qt::SizeAllCursor);
            break;
        default:
            setCursor(Qt::ArrowCursor);
            break;
        }
        return;
    }
    if (m_zone >= 2 && m_zone <= 10 && (event->buttons() & Qt::LeftButton) &&
        !(event->modifiers() & Qt::ControlModifier))
        drag(event->pos());
}

// Works out the growth (gw, gh) and the shift of the top-left corner (mx, my) against the
// rectangle saved at the press, so rounding does not add up over a long drag.
void QorvaPagePreview::drag(const QPoint& pos)
{
    const int dx = pos.x() - m_startX;
    const int dy = pos.y() - m_startY;
    const int W0 = m_startRect.width();
    const int H0 = m_startRect.height();
    const double A = m_imageAspect;
    int gw = 0, gh = 0, mx = 0, my = 0;
    // A corner follows whichever movement is larger, the vertical one scaled by the aspect.
    auto corner = [&](int cx, int cy) {
        // With aspect 2 and a 100 x 50 start, a pull of (20, 5) gives 20 > 10: the width grows by
        // 20 and the height by 10. A pull of (20, 15) gives 20 < 30: the height grows by 15 and
        // the width by 30.
        if (cx > cy * A) {
            gw = cx;
            gh = R((W0 + gw) / A) - H0;
        } else {
            gh = cy;
            gw = R((H0 + gh) * A) - W0;
        }
    };
    auto byWidth = [&](int w) {
        gw = w;
        gh = R((W0 + gw) / A) - H0;
    };
    auto byHeight = [&](int h) {
        gh = h;
        gw = R((H0 + gh) * A) - W0;
    };
    switch (m_zone) {
    case 6:
        mx = dx;
        my = dy;
        break;
    case 10:
        corner(dx, dy);
        break;
    case 2:
        corner(-dx, -dy);
        // Shifting back by the growth keeps the bottom-right corner fixed.
        mx = -gw;
        my = -gh;
        break;
    case 4:
        corner(dx, -dy);
        my = -gh;
        break;
    case 8:
        corner(-dx, dy);
        mx = -gw;
        break;
    case 7:
        byWidth(dx);
        // Half the height change goes above, so the image stays centred on the handle's axis.
        my = -(gh / 2);
        break;
    case 5:
        byWidth(-dx);
        mx = dx;
        my = -(gh / 2);
        break;
    case 9:
        byHeight(dy);
        mx = -(gw / 2);
        break;
    case 3:
        byHeight(-dy);
        mx = -(gw / 2);
        my = dy;
        break;
    default:
        return;
    }
    // At 5 pixels the left and right grab bands of calcEnter just stop overlapping. A 100 x 50
    // image with aspect 2 shrinks by 95 and 47 to 5 x 3.
    if (m_zone != 6 && (W0 + gw <= 4 || H0 + gh <= 4)) {
        // Never smaller than 5 pixels wide; the fixed corner or edge stays put.
        gw = 5 - W0;
        gh = R(5 / A) - H0;
        if (mx != 0) mx = -gw;
        if (my != 0) my = -gh;
        if (m_zone == 3 || m_zone == 9) mx /= 2;
        if (m_zone == 5 || m_zone == 7) my /= 2;
    }
    const bool moved = mx != 0 || my != 0;
    const bool resized = gw != 0 || gh != 0;
    if (moved) {
        // The move comes before the resize because the new right and bottom edges are counted from
        // the moved corner.
        m_imageRect.moveTopLeft(m_startRect.topLeft() + QPoint(mx, my));
        m_top = double(m_imageRect.top() - m_pageRect.top()) / m_pageRect.height();
        m_left = double(m_imageRect.left() - m_pageRect.left()) / m_pageRect.width();
    }
    if (resized) {
        m_imageRect.setRight(m_imageRect.left() + W0 + gw - 1);
        m_imageRect.setBottom(m_imageRect.top() + H0 + gh - 1);
        m_imageScale = double(m_imageRect.width()) / m_pageRect.width();
    }
    if (!moved && !resized) return;
    update();
    if (moved) emit shiftChanged(m_top, m_left);
    if (resized) emit scaleChanged(m_imageScale);
    emit valueChanged();
}

void QorvaPagePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::darkGray);
    if (!m_hasAspect) return;
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // Qt draws a one pixel outline one pixel past the rectangle's right and bottom, so this line
    // surrounds the page without covering it.
    p.drawRect(QRect(QPoint(m_pageRect.left() - 1, m_pageRect.top() - 1), m_pageRect.bottomRight()));
    p.fillRect(m_pageRect, Qt::white);
    p.setClipRect(m_pageRect);
    if (m_image && !m_image->isNull() && m_imageScale > 0) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Viewport and window map image pixels onto the image rectangle, which does the scaling.
        // The restore below returns to widget pixels for the frame and handles.
        p.setViewport(m_imageRect);
        p.setWindow(m_image->rect());
        p.drawImage(0, 0, *m_image);
        p.restore();
    }
    if (m_zone == 1) return;
    const int l = m_imageRect.left(), t = m_imageRect.top();
    const int r = m_imageRect.right(), b = m_imageRect.bottom();
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)));
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setBrush(Qt::white);
    const int cx = l + m_imageRect.width() / 2 - 2;
    const int cy = t + m_imageRect.height() / 2 - 2;
    // Each outline covers five pixels, so starting 2 before an edge centres the handle on it.
    const QPoint handles[8] = {{cx, t - 2},    {cx, b - 2},    {l - 2, cy},    {r - 2, cy},
                               {l - 2, t - 2}, {r - 2, t - 2}, {l - 2, b - 2}, {r - 2, b - 2}};
    for (const QPoint& h : handles)
        p.drawRect(QRect(h, h + QPoint(3, 3)));
}

} // namespace GUI
} // namespace Qorva
