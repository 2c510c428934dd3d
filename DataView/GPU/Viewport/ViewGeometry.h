// The geometry of an image view: zoom, pivot (the image point shown at the
// view's centre), scroll offset and split shift, the maps between view and
// image coordinates, and the zoom and fit rules. A plain value without GL or
// widgets, so the viewport widget keeps only signals and repaints on top.
#pragma once

#include "pixels/base/Geometry.h"
#include "raster/transform/tAffineTransform.h"

namespace Qorva {
namespace GPU {

// A segment between two points, as the view maps it end to end.
template <class T> struct LineT
{
    PointT<T> p1;
    PointT<T> p2;

    LineT() = default;
    LineT(const PointT<T>& a, const PointT<T>& b) : p1(a), p2(b) {}
    bool operator==(const LineT& o) const { return p1 == o.p1 && p2 == o.p2; }
};

// Owns nothing but numbers. The scroll offset is always a whole number of
// screen pixels; the stored pivot always describes what is visible, not what
// was asked for. Non-finite zooms and pivots are ignored by every change: a NaN
// zoom would pass the range test and turn the scroll offsets into NaN.
class ViewGeometry
{
public:
    // The single-precision 1e-6 widened to double, as the comparisons use it.
    static constexpr double Eps = static_cast<double>(1e-6f);

    // What a pivot or zoom change did.
    enum eChange
    {
        Change_None = 0,  // ignored or within eps of the current view
        Change_Pivot = 1, // the scroll offset and pivot were stored
        Change_Zoom = 2,  // the zoom changed (the pivot was placed as well)
    };

    void SetViewportSize(const SizeT<int>& size) { m_viewport = size; }
    SizeT<int> ViewportSize() const { return m_viewport; }
    void SetBaseImageSize(const SizeT<int>& size) { m_base = size; }
    SizeT<int> BaseImageSize() const { return m_base; }

    double ImageZoom() const { return m_zoom.x; }
    PointT<double> ImageScale() const { return m_zoom; }
    PointT<double> ImagePivot() const { return m_pivot; }
    PointT<double> ScrollOffset() const { return m_scroll; }
    PointT<double> SplitShift() const { return m_splitShift; }
    SizeT<double> VirtImageSize() const
    {
        return SizeT<double>(m_base.width * m_zoom.x, m_base.height * m_zoom.y);
    }

    // Stores a new split shift when it differs; the caller then sets the pivot.
    void SetSplitShift(const PointT<double>& shift);

    eChange SetImagePivot(const PointT<double>& pivot, bool testPivotChange);
    eChange SetImagePivotZoom(const PointT<double>& pivot, double zoom, bool testZoomRange);
    eChange SetImageZoom(double zoom, bool testZoomRange)
    {
        return SetImagePivotZoom(m_pivot, zoom, testZoomRange);
    }
    eChange Reset();
    eChange FitRect2Viewport(const RectT<int>& imageRect, bool testZoomRange);
    eChange Fit2Viewport(bool testZoomRange);
    eChange FitWidth2Viewport(bool testZoomRange);
    eChange FitHeight2Viewport(bool testZoomRange);
    // The view of an empty base image: zoom 1, everything else at rest.
    void ResetToEmpty();

    // Whether ViewportMoved is due: the pivot moved by more than eps or the
    // split shift changed since the last time this returned true. Remembers
    // the current values when it returns true.
    bool TakeMoved();

    // The view rectangle in image coordinates; with clip, intersected with
    // (0, 0, clipSize).
    RectT<double> ImageViewRect(const SizeT<int>& clipSize, bool clip) const;

    // Maps for a source drawn with the given offset (0, 0 for the base image).
    PointT<double> Viewport2Image(const PointT<double>& p, const PointT<double>& offset = {}) const;
    PointT<int> Viewport2Image(const PointT<int>& p, const PointT<double>& offset = {}) const;
    RectT<double> Viewport2Image(const RectT<double>& r, const PointT<double>& offset = {}) const;
    RectT<int> Viewport2Image(const RectT<int>& r, const PointT<double>& offset = {}) const;
    LineT<double> Viewport2Image(const LineT<double>& l, const PointT<double>& offset = {}) const;
    LineT<int> Viewport2Image(const LineT<int>& l, const PointT<double>& offset = {}) const;
    SizeT<double> Viewport2Image(const SizeT<double>& s) const;
    SizeT<int> Viewport2Image(const SizeT<int>& s) const;
    tAffineTransform<double> Viewport2ImageTransform(const PointT<double>& offset = {}) const;

    PointT<double> Image2Viewport(const PointT<double>& p, const PointT<double>& offset = {}) const;
    PointT<int> Image2Viewport(const PointT<int>& p, const PointT<double>& offset = {}) const;
    RectT<double> Image2Viewport(const RectT<double>& r, const PointT<double>& offset = {}) const;
    RectT<int> Image2Viewport(const RectT<int>& r, const PointT<double>& offset = {}) const;
    LineT<double> Image2Viewport(const LineT<double>& l, const PointT<double>& offset = {}) const;
    LineT<int> Image2Viewport(const LineT<int>& l, const PointT<double>& offset = {}) const;
    SizeT<double> Image2Viewport(const SizeT<double>& s) const;
    SizeT<int> Image2Viewport(const SizeT<int>& s) const;
    tAffineTransform<double> Image2ViewportTransform(const PointT<double>& offset = {}) const;

    // Round half away from zero.
    static int Round(double v);
    // A zoom limited to the zoom ladder and rounded to three decimals with the
    // range test, truncated to the given decimals without it.
    static double LimitZoom(double zoom, bool testZoomRange, int truncateDecimals);
    // The scroll of one axis for zoomed pivot p, zoomed split shift s, view
    // extent v and zoomed image extent i; a whole number.
    static double ScrollAxis(double p, double s, double v, double i);

private:
    eChange FitExtent(double view, double extent, bool testZoomRange);

    SizeT<int> m_viewport;
    SizeT<int> m_base;
    PointT<double> m_zoom{1, 1};
    PointT<double> m_scroll;
    PointT<double> m_splitShift;
    PointT<double> m_movedSplitShift;
    PointT<double> m_pivot;
    PointT<double> m_movedPivot{-1, -1};
};

} // namespace GPU
} // namespace Qorva
