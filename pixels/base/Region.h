// A region: a union of pairwise disjoint, non-empty half-open rectangles with
// a lazily computed bounding box. It carries the areas that changed or must be
// recomputed, copied or filled. The list is exact but not canonical.
#pragma once

#include "pixels/base/Geometry.h"

#include <vector>

namespace Qorva {
namespace Detail {

template <class T> class tRegion
{
public:
    using Rect = RectT<T>;

    tRegion() = default;
    explicit tRegion(const Rect& r) { Include(r); }

    // Adds r. False when r is empty or already lies inside one rectangle of the list.
    bool Include(const Rect& r);
    // Removes r. True when at least one rectangle was cut or removed.
    bool Exclude(const Rect& r);

    const Rect& BoundsBox() const;
    void SetEmpty();
    bool isEmpty() const { return rects.empty(); }
    // Number of elements covered.
    long long area() const;

    tRegion operator|(const tRegion& other) const;
    tRegion operator&(const Rect& r) const;
    // Difference: this minus other.
    tRegion operator^(const tRegion& other) const;
    tRegion translated(const PointT<T>& p) const;
    tRegion adjusted(T dx, T dy) const;

    // Writes the parts of rect outside cut (cut lies inside rect) into out, at
    // most 4, in the order top band, left piece, right piece, bottom band.
    int localSubstract(const Rect& cut, const Rect& rect, Rect* out) const;

    std::vector<Rect> rects;
    mutable Rect bounds{0, 0, 0, 0};
    mutable bool boundsStale = false;
};

extern template class tRegion<int>;

} // namespace Detail

using Detail::tRegion;

} // namespace Qorva
