// Region arithmetic. Include merges equal-height side neighbours at once and
// equal-width vertical neighbours in one bounded extra pass, which keeps lists
// of tile-aligned rectangles short without ever revisiting earlier merges.
#include "pixels/base/Region.h"

namespace Qorva {
namespace Detail {

// x must lie inside e. The top and bottom bands take the full width of e and the side pieces only
// the height of x, so the pieces never overlap. Cutting (2, 2, 4, 4) from (0, 0, 10, 10) gives (0,
// 0, 10, 2), (0, 2, 2, 4), (4, 2, 10, 4) and (0, 4, 10, 10). With x == e nothing is written and 0
// is returned.
template <class T> int tRegion<T>::localSubstract(const Rect& x, const Rect& e, Rect* out) const
{
    int n = 0;
    if (x.top != e.top) out[n++] = Rect(e.left, e.top, e.right, x.top);
    if (x.left != e.left) out[n++] = Rect(e.left, x.top, x.left, x.bottom);
    if (x.right != e.right) out[n++] = Rect(x.right, x.top, e.right, x.bottom);
    if (x.bottom != e.bottom) out[n++] = Rect(e.left, x.bottom, e.right, e.bottom);
    return n;
}

// Keeps the list disjoint by cutting the old rectangles around the new one, n, which may grow by
// merging and is appended last.
template <class T> bool tRegion<T>::Include(const Rect& r)
{
    if (r.isEmpty()) return false;
    if (rects.empty()) {
        bounds = r;
        boundsStale = false;
        rects.push_back(r);
        return true;
    }
    boundsStale = true;
    Rect n = r;
    int touching = 0;
    long i = 0;
    // Counts the entries present at the start that remain. Pieces appended below lie beyond it and
    // need no visit, as they are already outside n.
    long count = static_cast<long>(rects.size());
    Rect pieces[4];
    while (i < count) {
        const Rect e = rects[i];
        const Rect x = e & n;
        if (!x.isEmpty()) {
            const Rect u = e | n;
            // Nothing has been altered yet when this is reached: an entry cut, erased or merged
            // earlier would have to overlap e, which disjointness rules out.
            if (u == e) return false;
            if (u == n) {
                rects.erase(rects.begin() + i);
                // Steps back so that the increment below lands on the entry that moved into this
                // slot.
                --i;
                --count;
            } else {
                // e is not wholly covered here, so there is at least one piece and pieces[0] is
                // valid.
                const int k = localSubstract(x, e, pieces);
                rects[i] = pieces[0];
                for (int j = 1; j < k; ++j)
                    rects.push_back(pieces[j]);
            }
        } else if (e.top == n.top && e.bottom == n.bottom && (e.right == n.left || n.right == e.left)) {
            // Equal heights make the bounding rectangle exact. The part n gains was disjoint from
            // the other entries, so those already visited need no second look.
            n = n | e;
            rects.erase(rects.begin() + i);
            --i;
            --count;
        } else if (e.bottom == n.top || e.top == n.bottom) {
            // Compares edge coordinates only, whatever the horizontal position. The count bounds
            // the second pass; pieces of cut entries may use it up, which can leave a merge undone
            // but does not change the coverage.
            ++touching;
        }
        ++i;
    }
    if (touching > 0) {
        for (long j = 0; j < static_cast<long>(rects.size()) && touching >= 1; ++j) {
            const Rect e = rects[j];
            if (e.bottom == n.top || n.bottom == e.top) {
                --touching;
                if (e.left == n.left && e.right == n.right) {
                    n = n | e;
                    rects.erase(rects.begin() + j);
                    --j;
                }
            }
        }
    }
    rects.push_back(n);
    return true;
}

template <class T> bool tRegion<T>::Exclude(const Rect& r)
{
    if (rects.empty() || r.isEmpty()) return false;
    bool changed = false;
    Rect pieces[4];
    // Runs backwards, so erasing an entry or appending pieces does not shift the indexes still to
    // be visited.
    for (long i = static_cast<long>(rects.size()) - 1; i >= 0; --i) {
        const Rect e = rects[i];
        const Rect x = e & r;
        if (x.isEmpty()) continue;
        changed = true;
        // Must be handled apart, as a full cut yields no piece to put in the slot.
        if (x == e) {
            rects.erase(rects.begin() + i);
        } else {
            const int k = localSubstract(x, e, pieces);
            rects[i] = pieces[0];
            for (int j = 1; j < k; ++j)
                rects.push_back(pieces[j]);
        }
    }
    if (changed) boundsStale = true;
    return changed;
}

// Const, yet it refreshes the mutable cache when stale. The reference is to that member, so its
// value follows later changes of the region.
template <class T> const typename tRegion<T>::Rect& tRegion<T>::BoundsBox() const
{
    if (boundsStale) {
        boundsStale = false;
        if (rects.empty()) {
            bounds = Rect(0, 0, 0, 0);
        } else {
            // Starts from a real rectangle, since a zero one would draw the origin into the box.
            bounds = rects[0];
            for (size_t i = 1; i < rects.size(); ++i)
                bounds = bounds | rects[i];
        }
    }
    return bounds;
}

template <class T> void tRegion<T>::SetEmpty()
{
    rects.clear();
    bounds = Rect(0, 0, 0, 0);
    boundsStale = false;
}

template <class T> long long tRegion<T>::area() const
{
    long long a = 0;
    for (const Rect& r : rects)
        a += static_cast<long long>(r.width()) * r.height();
    return a;
}

template <class T> tRegion<T> tRegion<T>::operator|(const tRegion& other) const
{
    tRegion result(*this);
    for (const Rect& r : other.rects)
        result.Include(r);
    return result;
}

template <class T> tRegion<T> tRegion<T>::operator&(const Rect& r) const
{
    tRegion result(*this);
    // An empty r leaves the region whole instead of clearing it.
    if (r.isEmpty()) return result;
    for (long i = static_cast<long>(result.rects.size()) - 1; i >= 0; --i) {
        const Rect x = result.rects[i] & r;
        if (x.isEmpty())
            result.rects.erase(result.rects.begin() + i);
        else
            result.rects[i] = x;
    }
    result.boundsStale = true;
    return result;
}

template <class T> tRegion<T> tRegion<T>::operator^(const tRegion& other) const
{
    tRegion result(*this);
    for (const Rect& r : other.rects) {
        if (result.rects.empty()) break;
        if (!r.isEmpty()) result.Exclude(r);
    }
    return result;
}

template <class T> tRegion<T> tRegion<T>::translated(const PointT<T>& p) const
{
    tRegion result(*this);
    if (p.x == 0 && p.y == 0) return result;
    for (Rect& r : result.rects)
        r = r.translated(p);
    // A stale box is left alone; BoundsBox() will rebuild it from the moved rectangles.
    if (!result.boundsStale) result.bounds = result.bounds.translated(p);
    return result;
}

template <class T> tRegion<T> tRegion<T>::adjusted(T dx, T dy) const
{
    tRegion result(*this);
    if (result.rects.empty()) return result;
    if (result.rects.size() == 1) {
        const Rect& r = result.rects[0];
        result.rects[0] = Rect(r.left - dx, r.top - dy, r.right + dx, r.bottom + dy);
        result.bounds = result.rects[0];
        result.boundsStale = false;
        return result;
    }
    // Shrinking clips to the reduced outer box, so gaps between rectangles do not widen. The
    // negative amounts are then zeroed, leaving only a growing axis for the next step.
    if (dx < 0 || dy < 0) {
        const Rect b = result.BoundsBox();
        const Rect box(b.left - dx, b.top - dy, b.right + dx, b.bottom + dy);
        if (!box.isEmpty()) result = result & box;
        dx = std::max<T>(dx, 0);
        dy = std::max<T>(dy, 0);
    }
    if (dx > 0 || dy > 0) {
        tRegion grown;
        for (const Rect& r : result.rects)
            grown.Include(Rect(r.left - dx, r.top - dy, r.right + dx, r.bottom + dy));
        result.rects.swap(grown.rects);
        // Only the list was swapped, so the cached box no longer belongs to it.
        result.boundsStale = true;
    }
    return result;
}

// The member definitions live in this source file, so another element type needs its own
// instantiation here.
template class tRegion<int>;

} // namespace Detail
} // namespace Qorva
