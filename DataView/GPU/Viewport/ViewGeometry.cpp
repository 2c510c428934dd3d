// The view geometry's rules: the scroll of each axis, zoom limits and the fit
// operations, and the maps between view and image coordinates.
#include "DataView/GPU/Viewport/ViewGeometry.h"

#include "gui/controls/ImageScale.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace GPU {

namespace {

// Keeps the zoom, scroll, pivot and split shift of an image view and converts coordinates with
// them. Pivot and zoom changes end in SetImagePivot, which works out each axis with ScrollAxis and
// then reads the stored pivot back from what is visible. The fit operations only choose a zoom and
// a centre and pass them on. The conversions in both directions use the same scroll, zoom and
// split shift, so a change to one formula needs the matching change in its inverse.
bool finite(const PointT<double>& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The zoomed split shift of one axis, never beyond the zoomed image.
double zoomedShift(double shift, double zoom, double extent)
{
    if (shift == 0) return 0;
    // With a shift of 300, zoom 2 and a zoomed image of 400, the result is 400, not 600.
    return std::clamp(shift * zoom, -extent, extent);
}

// The pivot of one axis taken from the visible rectangle: the edge on the side
// the split shift points away from, or the centre without a split.
double pivotFromRect(double shift, double low, double high)
{
    if (shift < 0) return low;
    if (shift > 0) return high;
    return (low + high) * 0.5;
}

} // namespace

// Rounds halves away from zero, 2.5 to 3 and -2.5 to -3. The value has to fit in an int.
int ViewGeometry::Round(double v)
{
    return v >= 0 ? int(v + 0.5) : int(v - 0.5);
}

// With the range test the zoom is held between the limits and rounded to three decimals, and
// truncateDecimals is not used. Without it the zoom is cut to that many decimals. Within the
// limits, 1.23456789 becomes 1.235 in the first case and 1.23456 in the second with 5 decimals.
double ViewGeometry::LimitZoom(double zoom, bool testZoomRange, int truncateDecimals)
{
    if (testZoomRange) {
        const double lo = ImageScale::MaxZoomOut().factor;
        const double hi = ImageScale::MaxZoomIn().factor;
        if (zoom < lo) return lo;
        if (zoom > hi) return hi;
        return std::trunc(zoom * 1000 + 0.5) / 1000;
    }
    const double scale = std::pow(10.0, truncateDecimals);
    // Cutting instead of rounding keeps a fitted image from outgrowing the viewport: 2/3 becomes
    // 0.66666, not 0.66667.
    return std::trunc(zoom * scale) / scale;
}

// Finds the scroll of one axis from pivot p, split shift s, viewport size v and image size i, all
// in zoomed pixels. The result is the image-side position shown at viewport pixel 0.
double ViewGeometry::ScrollAxis(double p, double s, double v, double i)
{
    // An image without extent has nothing to scroll, and i is a divisor further down.
    if (std::fabs(i) <= Eps) return 0;
    double result;
    if (std::fabs(s) <= Eps) {
        // A viewport larger than the image centres it through a negative scroll: i = 400 and v =
        // 1000 give -300, so the image starts at pixel 300. Otherwise the pivot goes to the middle
        // and the clamp keeps the view within the image.
        if (v >= i)
            result = i * 0.5 - v * 0.5;
        else
            result = std::clamp(p - v * 0.5, 0.0, i - v);
    } else {
        const double a = std::fabs(s);
        // What remains of the image once the shift has pushed part of it out of view, i - a.
        const double shown = (1 - a / i) * i;
        if (v >= shown) {
            // The remaining strip fits completely, so the scroll is fixed and the pivot has no
            // influence.
            result = s > 0 ? i - v : 0;
        } else {
            const double base = s > 0 ? i - v : 0;
            const double anchor = s > 0 ? v : 0;
            const double slack = shown - v;
            // The pivot sits at the viewport's far edge for a positive shift and at its near edge
            // for a negative one, as in pivotFromRect. With s = 200, v = 300 and i = 1000 the
            // range is 200 to 1200: p = 600 gives 500, while p = 100 gives 0 and is raised to 200.
            result = std::clamp(p + s - anchor, base - slack, base + slack);
        }
    }
    // Whole pixels only, so the image does not land between viewport pixels through scrolling.
    return Round(result);
}

void ViewGeometry::SetSplitShift(const PointT<double>& shift)
{
    // Only stores the shift, in unzoomed image units; the scroll follows with the next pivot or
    // zoom change.
    if (finite(shift)) m_splitShift = shift;
}

ViewGeometry::eChange ViewGeometry::SetImagePivot(const PointT<double>& pivot, bool testPivotChange)
{
    if (!finite(pivot)) return Change_None;
    const double iw = m_base.width * m_zoom.x;
    const double ih = m_base.height * m_zoom.y;
    const double sx = zoomedShift(m_splitShift.x, m_zoom.x, iw);
    const double sy = zoomedShift(m_splitShift.y, m_zoom.y, ih);
    const PointT<double> scroll(ScrollAxis(pivot.x * m_zoom.x, sx, m_viewport.width, iw),
                                ScrollAxis(pivot.y * m_zoom.y, sy, m_viewport.height, ih));
    // Compares scrolls, not pivots: a new pivot that is clamped or rounded to the same scroll is
    // no change.
    if (testPivotChange && std::fabs(scroll.x - m_scroll.x) <= Eps && std::fabs(scroll.y - m_scroll.y) <= Eps)
        return Change_None;
    m_scroll = scroll;
    // Must come after the scroll is stored, because the visible rectangle is computed from it.
    const RectT<double> r = ImageViewRect(m_base, true);
    // Stores the pivot actually reached rather than the one requested. At zoom 1, with image width
    // 1000, viewport width 400 and no split, a request for 100 gives scroll 0, visible range 0 to
    // 400 and pivot 200.
    m_pivot = PointT<double>(pivotFromRect(sx, r.left, r.right), pivotFromRect(sy, r.top, r.bottom));
    return Change_Pivot;
}

ViewGeometry::eChange ViewGeometry::SetImagePivotZoom(const PointT<double>& pivot, double zoom,
                                                      bool testZoomRange)
{
    if (!finite(pivot) || !std::isfinite(zoom)) return Change_None;
    // With the zoom unchanged this is a plain pivot move, and the caller gets Change_Pivot or
    // Change_None.
    if (std::fabs(m_zoom.x - zoom) <= Eps && std::fabs(m_zoom.y - zoom) <= Eps)
        return SetImagePivot(pivot, true);
    double z = LimitZoom(zoom, testZoomRange, 6);
    // The conversions divide by the zoom, so truncation must not leave it at zero.
    if (z < Eps) z = Eps;
    // Snaps to exactly 1 when the limits leave it just beside: 0.9999995 is cut to 0.999999 and
    // then becomes 1.
    if (z >= 0.9999989867210388 && z <= 1.000001) z = 1;
    m_zoom = PointT<double>(z, z);
    // The new zoom has to be in place first, as SetImagePivot scales the pivot and the image by
    // it.
    SetImagePivot(pivot, true);
    return Change_Zoom;
}

ViewGeometry::eChange ViewGeometry::Reset()
{
    // Passing false leaves the zoom limits out, so they cannot alter the 1.
    return SetImagePivotZoom(PointT<double>(m_base.width / 2, m_base.height / 2), 1.0, false);
}

ViewGeometry::eChange ViewGeometry::FitRect2Viewport(const RectT<int>& imageRect, bool testZoomRange)
{
    // Converted before subtracting, so far-apart int edges cannot overflow.
    double rw = double(imageRect.right) - imageRect.left;
    double rh = double(imageRect.bottom) - imageRect.top;
    // A split viewport shows only its part of the image.
    if (m_splitShift.x != 0) rw *= std::fabs(m_splitShift.x) / m_base.width;
    if (m_splitShift.y != 0) rh *= std::fabs(m_splitShift.y) / m_base.height;
    // Tested after the split scaling, so a zero size from either source stops before the
    // divisions.
    if (m_viewport.width == 0 || m_viewport.height == 0 || rw == 0 || rh == 0) return Change_None;
    // The smaller ratio lets both directions fit: 400 x 200 in a viewport of 800 x 600 gives
    // min(2, 3) = 2.
    const double zoom = LimitZoom(std::min(m_viewport.width / rw, m_viewport.height / rh), testZoomRange, 5);
    const PointT<double> centre((double(imageRect.left) + imageRect.right) * 0.5,
                                (double(imageRect.top) + imageRect.bottom) * 0.5);
    // The limits were applied above, so the range test is not repeated here.
    return SetImagePivotZoom(centre, zoom, false);
}

ViewGeometry::eChange ViewGeometry::Fit2Viewport(bool testZoomRange)
{
    return FitRect2Viewport(RectT<int>(0, 0, m_base.width, m_base.height), testZoomRange);
}

// Only one axis decides the zoom, so the image may extend past the viewport on the other.
ViewGeometry::eChange ViewGeometry::FitExtent(double view, double extent, bool testZoomRange)
{
    if (view == 0 || extent == 0) return Change_None;
    const double zoom = LimitZoom(view / extent, testZoomRange, 5);
    return SetImagePivotZoom(PointT<double>(m_base.width * 0.5, m_base.height * 0.5), zoom, false);
}

ViewGeometry::eChange ViewGeometry::FitWidth2Viewport(bool testZoomRange)
{
    // With a split, the size of the shift takes the place of the image width: a viewport of 800
    // and a shift of 400 give zoom 2.
    const double extent = m_splitShift.x != 0 ? std::fabs(m_splitShift.x) : m_base.width;
    return FitExtent(m_viewport.width, extent, testZoomRange);
}

ViewGeometry::eChange ViewGeometry::FitHeight2Viewport(bool testZoomRange)
{
    const double extent = m_splitShift.y != 0 ? std::fabs(m_splitShift.y) : m_base.height;
    return FitExtent(m_viewport.height, extent, testZoomRange);
}

void ViewGeometry::ResetToEmpty()
{
    m_zoom = PointT<double>(1, 1);
    m_scroll = PointT<double>();
    m_movedSplitShift = PointT<double>();
    m_pivot = PointT<double>();
    // Differs from the zero pivot set above, so the next TakeMoved reports a move.
    m_movedPivot = PointT<double>(-1, -1);
}

// Reports a change of pivot or split shift once: the values are remembered here, and a second call
// without movement returns false. The zoom itself is not compared.
bool ViewGeometry::TakeMoved()
{
    if (std::fabs(m_pivot.x - m_movedPivot.x) <= Eps && std::fabs(m_pivot.y - m_movedPivot.y) <= Eps &&
        m_splitShift == m_movedSplitShift)
        return false;
    m_movedPivot = m_pivot;
    m_movedSplitShift = m_splitShift;
    return true;
}

RectT<double> ViewGeometry::ImageViewRect(const SizeT<int>& clipSize, bool clip) const
{
    // Reaches outside the image when the viewport is larger: image 400 in viewport 1000 at zoom 1
    // gives -300 to 700, which clipping reduces to 0 to 400.
    RectT<double> r = Viewport2Image(RectT<double>(0, 0, m_viewport.width, m_viewport.height));
    if (clip) r = r & RectT<double>(0, 0, clipSize.width, clipSize.height);
    return r;
}

// The scroll is in zoomed pixels and is added before dividing; the split shift and o are in image
// units and come off afterwards. With scroll 50, zoom 2, shift 10 and o = 0, viewport 100 maps to
// 65, and Image2Viewport leads back to 100.
PointT<double> ViewGeometry::Viewport2Image(const PointT<double>& p, const PointT<double>& o) const
{
    return PointT<double>((p.x + m_scroll.x) / m_zoom.x - m_splitShift.x - o.x,
                          (p.y + m_scroll.y) / m_zoom.y - m_splitShift.y - o.y);
}

PointT<int> ViewGeometry::Viewport2Image(const PointT<int>& p, const PointT<double>& o) const
{
    // The conversion to int truncates toward zero.
    return PointT<int>(Viewport2Image(PointT<double>(p), o));
}

RectT<double> ViewGeometry::Viewport2Image(const RectT<double>& r, const PointT<double>& o) const
{
    // Two corners suffice because the map only scales and moves, and a positive zoom keeps their
    // order.
    const PointT<double> a = Viewport2Image(PointT<double>(r.left, r.top), o);
    const PointT<double> b = Viewport2Image(PointT<double>(r.right, r.bottom), o);
    return RectT<double>(a.x, a.y, b.x, b.y);
}

RectT<int> ViewGeometry::Viewport2Image(const RectT<int>& r, const PointT<double>& o) const
{
    return RectT<int>(Viewport2Image(RectT<double>(r), o));
}

LineT<double> ViewGeometry::Viewport2Image(const LineT<double>& l, const PointT<double>& o) const
{
    return LineT<double>(Viewport2Image(l.p1, o), Viewport2Image(l.p2, o));
}

LineT<int> ViewGeometry::Viewport2Image(const LineT<int>& l, const PointT<double>& o) const
{
    return LineT<int>(Viewport2Image(l.p1, o), Viewport2Image(l.p2, o));
}

SizeT<double> ViewGeometry::Viewport2Image(const SizeT<double>& s) const
{
    // A size has no position, so neither scroll nor split shift enters.
    return SizeT<double>(s.width / m_zoom.x, s.height / m_zoom.y);
}

SizeT<int> ViewGeometry::Viewport2Image(const SizeT<int>& s) const
{
    const SizeT<double> d = Viewport2Image(SizeT<double>(s));
    // Sizes are rounded where integer points are truncated: at zoom 2 a size of 5 becomes 3.
    return SizeT<int>(Round(d.width), Round(d.height));
}

tAffineTransform<double> ViewGeometry::Viewport2ImageTransform(const PointT<double>& o) const
{
    // The mapped origin is the whole translation, so the matrix agrees with the point conversion
    // for the same o.
    const PointT<double> p = Viewport2Image(PointT<double>(0, 0), o);
    tAffineTransform<double> t = tAffineTransform<double>::scaling(1 / m_zoom.x, 1 / m_zoom.y);
    t.m[6] = p.x;
    t.m[7] = p.y;
    return t;
}

PointT<double> ViewGeometry::Image2Viewport(const PointT<double>& p, const PointT<double>& o) const
{
    return PointT<double>((p.x + m_splitShift.x + o.x) * m_zoom.x - m_scroll.x,
                          (p.y + m_splitShift.y + o.y) * m_zoom.y - m_scroll.y);
}

PointT<int> ViewGeometry::Image2Viewport(const PointT<int>& p, const PointT<double>& o) const
{
    const PointT<double> d = Image2Viewport(PointT<double>(p), o);
    // Rounds, unlike the way back, so integer points need not survive a round trip: at zoom 0.5
    // without scroll or shift, 3 becomes 2, which returns as 4.
    return PointT<int>(Round(d.x), Round(d.y));
}

RectT<double> ViewGeometry::Image2Viewport(const RectT<double>& r, const PointT<double>& o) const
{
    const PointT<double> a = Image2Viewport(PointT<double>(r.left, r.top), o);
    const PointT<double> b = Image2Viewport(PointT<double>(r.right, r.bottom), o);
    return RectT<double>(a.x, a.y, b.x, b.y);
}

RectT<int> ViewGeometry::Image2Viewport(const RectT<int>& r, const PointT<double>& o) const
{
    const RectT<double> d = Image2Viewport(RectT<double>(r), o);
    // Each edge is rounded by itself, so neighbouring rectangles still meet: at zoom 0.5, 0 to 3
    // and 3 to 6 become 0 to 2 and 2 to 3. Equal widths may therefore differ by a pixel.
    return RectT<int>(Round(d.left), Round(d.top), Round(d.right), Round(d.bottom));
}

LineT<double> ViewGeometry::Image2Viewport(const LineT<double>& l, const PointT<double>& o) const
{
    return LineT<double>(Image2Viewport(l.p1, o), Image2Viewport(l.p2, o));
}

LineT<int> ViewGeometry::Image2Viewport(const LineT<int>& l, const PointT<double>& o) const
{
    return LineT<int>(Image2Viewport(l.p1, o), Image2Viewport(l.p2, o));
}

SizeT<double> ViewGeometry::Image2Viewport(const SizeT<double>& s) const
{
    return SizeT<double>(s.width * m_zoom.x, s.height * m_zoom.y);
}

SizeT<int> ViewGeometry::Image2Viewport(const SizeT<int>& s) const
{
    const SizeT<double> d = Image2Viewport(SizeT<double>(s));
    return SizeT<int>(Round(d.width), Round(d.height));
}

tAffineTransform<double> ViewGeometry::Image2ViewportTransform(const PointT<double>& o) const
{
    // Scroll, split shift and o all collapse into this one point: zoom 2, shift 10, scroll 50 and
    // o = 0 give a translation of -30.
    const PointT<double> q = Image2Viewport(PointT<double>(0, 0), o);
    tAffineTransform<double> t = tAffineTransform<double>::scaling(m_zoom.x, m_zoom.y);
    t.m[6] = q.x;
    t.m[7] = q.y;
    return t;
}

} // namespace GPU
} // namespace Qorva
