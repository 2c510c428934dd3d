// Small geometric value types used by every pixel operation. Rectangles are
// half-open and never normalised: an intersection may leave left > right, which
// simply counts as empty.
#pragma once

#include <algorithm>
#include <type_traits>

namespace Qorva {
namespace Detail {

// T fixes the type of every result: the arithmetic runs in the common type of both operands and is
// then cast back to T, which for an integer T drops the fraction towards zero.
template <class T> struct SizeT
{
    T width{};
    T height{};

    SizeT() = default;
    SizeT(T w, T h) : width(w), height(h) {}
    // Explicit, so that a conversion which may lose a fraction is visible at the call: a width of
    // 7.9 becomes 7 in an int size.
    template <class U>
    explicit SizeT(const SizeT<U>& o) : width(static_cast<T>(o.width)), height(static_cast<T>(o.height))
    {
    }

    template <class S> SizeT operator*(S s) const
    {
        return SizeT(static_cast<T>(width * s), static_cast<T>(height * s));
    }
    // Integer operands truncate, 7 / 2 giving 3, and then s must not be zero.
    template <class S> SizeT operator/(S s) const
    {
        return SizeT(static_cast<T>(width / s), static_cast<T>(height / s));
    }
    template <class U> SizeT operator-(const SizeT<U>& o) const
    {
        return SizeT(static_cast<T>(width - o.width), static_cast<T>(height - o.height));
    }
    bool operator==(const SizeT& o) const { return width == o.width && height == o.height; }
    bool operator!=(const SizeT& o) const { return !(*this == o); }
    // A negative extent counts as empty too, as the size of an inverted rectangle has one.
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

template <class T> struct PointT
{
    T x{};
    T y{};

    PointT() = default;
    PointT(T x_, T y_) : x(x_), y(y_) {}
    template <class U> explicit PointT(const PointT<U>& o) : x(static_cast<T>(o.x)), y(static_cast<T>(o.y)) {}

    // The sum is formed before the cast: int 3 plus -0.5 is 2.5 and gives 2, whereas casting the
    // operand first would give 3.
    template <class U> PointT operator+(const PointT<U>& o) const
    {
        return PointT(static_cast<T>(x + o.x), static_cast<T>(y + o.y));
    }
    template <class U> PointT operator-(const PointT<U>& o) const
    {
        return PointT(static_cast<T>(x - o.x), static_cast<T>(y - o.y));
    }
    template <class U> PointT operator*(const PointT<U>& o) const
    {
        return PointT(static_cast<T>(x * o.x), static_cast<T>(y * o.y));
    }
    // Divides component by component; with integers on both sides neither component of o may be
    // zero.
    template <class U> PointT operator/(const PointT<U>& o) const
    {
        return PointT(static_cast<T>(x / o.x), static_cast<T>(y / o.y));
    }

    // The scalar forms apply one number to both components. The enable_if limits them to
    // arithmetic types, so a point operand goes to the component-wise overloads above.
    template <class S, class = std::enable_if_t<std::is_arithmetic<S>::value>> PointT operator+(S s) const
    {
        return PointT(static_cast<T>(x + s), static_cast<T>(y + s));
    }
    template <class S, class = std::enable_if_t<std::is_arithmetic<S>::value>> PointT operator-(S s) const
    {
        return PointT(static_cast<T>(x - s), static_cast<T>(y - s));
    }
    template <class S, class = std::enable_if_t<std::is_arithmetic<S>::value>> PointT operator*(S s) const
    {
        return PointT(static_cast<T>(x * s), static_cast<T>(y * s));
    }
    template <class S, class = std::enable_if_t<std::is_arithmetic<S>::value>> PointT operator/(S s) const
    {
        return PointT(static_cast<T>(x / s), static_cast<T>(y / s));
    }

    // The cast happens on each call, so fractions do not build up in an integer point: adding 0.5
    // to 0 ten times leaves 0.
    template <class U> PointT& operator+=(const PointT<U>& o)
    {
        x = static_cast<T>(x + o.x);
        y = static_cast<T>(y + o.y);
        return *this;
    }
    bool operator==(const PointT& o) const { return x == o.x && y == o.y; }
    bool operator!=(const PointT& o) const { return !(*this == o); }
};

// The left and top edges belong to the rectangle, the right and bottom ones do not. Two rectangles
// that share only an edge coordinate therefore have no element in common.
template <class T> struct RectT
{
    T left{};
    T top{};
    T right{};
    T bottom{};

    RectT() = default;
    RectT(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}
    template <class U>
    explicit RectT(const RectT<U>& o)
        : left(static_cast<T>(o.left)), top(static_cast<T>(o.top)), right(static_cast<T>(o.right)),
          bottom(static_cast<T>(o.bottom))
    {
    }

    // Negative when the edges are inverted. (20, 20, 10, 10) has width and height -10, whose
    // product 100 looks like a real area, so test isEmpty() before multiplying.
    T width() const { return right - left; }
    T height() const { return bottom - top; }
    bool isEmpty() const { return left >= right || top >= bottom; }
    PointT<T> topLeft() const { return PointT<T>(left, top); }
    SizeT<T> size() const { return SizeT<T>(width(), height()); }
    bool contains(T x, T y) const { return x >= left && x < right && y >= top && y < bottom; }
    // Whether r lies inside this rectangle; an empty r counts as contained.
    bool contains(const RectT& r) const
    {
        return r.isEmpty() || (r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom);
    }

    // Intersection, not normalised.
    template <class U> RectT operator&(const RectT<U>& o) const
    {
        // The edges of o are converted to T before they are compared. Rectangles that merely touch
        // give a zero extent: (0, 0, 10, 10) & (10, 0, 20, 10) is (10, 0, 10, 10).
        return RectT(std::max(left, static_cast<T>(o.left)), std::max(top, static_cast<T>(o.top)),
                     std::min(right, static_cast<T>(o.right)), std::min(bottom, static_cast<T>(o.bottom)));
    }
    // Bounding rectangle of both operands, empty or not.
    template <class U> RectT operator|(const RectT<U>& o) const
    {
        // An empty operand still pulls the result to its edges: (0, 0, 0, 0) | (20, 20, 30, 30) is
        // (0, 0, 30, 30). Seed a running union with a real rectangle.
        return RectT(std::min(left, static_cast<T>(o.left)), std::min(top, static_cast<T>(o.top)),
                     std::max(right, static_cast<T>(o.right)), std::max(bottom, static_cast<T>(o.bottom)));
    }
    template <class U> RectT translated(U dx, U dy) const
    {
        // Each edge is cast separately, so a fractional shift can change an integer width: edges
        // -1 and 1 moved by 0.5 become 0 and 1.
        return RectT(static_cast<T>(left + dx), static_cast<T>(top + dy), static_cast<T>(right + dx),
                     static_cast<T>(bottom + dy));
    }
    template <class U> RectT translated(const PointT<U>& p) const { return translated(p.x, p.y); }

    // Compares edges, not coverage: two empty rectangles with different edges are unequal.
    bool operator==(const RectT& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const RectT& o) const { return !(*this == o); }
};

} // namespace Detail

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

} // namespace Qorva
