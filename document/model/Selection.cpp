/*
 * Implements a coverage raster with a lazily updated bounding box. Changes to the raster or offset
 * set the dirty flag, and OpacityBounds() brings the box up to date before returning it, as
 * GetXForm and IntersectClipping require. DoOpacityBounds chooses between a whole scan, a partial
 * scan and no scan. Because const calls fill the caches, flags change atomically and the box is
 * read and written under m_cacheLock.
 */
#include "document/model/Selection.h"

#include "pixels/store/DataChannel.h"
#include "pixels/tileutils/MirroredCopy.h"
#include "raster/qt/QImageHelpers.h"

#include <algorithm>

namespace Qorva {
namespace Document {

using DataStorage::DataChannel;

namespace {

RectT<int> scan(const DataChannel& channel, const RectT<int>& r)
{
    const RectT<int> b = DataStorage::opacityBounds(channel, r);
    return b.isEmpty() ? RectT<int>(0, 0, 0, 0) : b;
}

} // namespace

Selection::Selection()
{
    setObjectName(QStringLiteral("Selection"));
}

Selection::Selection(const Selection& other)
    : Scriptable(other), m_id(other.m_id), m_name(other.m_name), m_flags(other.flags()),
      m_offset(other.m_offset), m_raster(other.m_raster)
{
    // The flags were read in the initialiser list, before the box. If another thread finishes an
    // update in between, the copy just keeps a stale flag and scans again, instead of pairing
    // clean flags with an old box.
    std::lock_guard<std::mutex> lock(other.m_cacheLock);
    m_bounds = other.m_bounds;
    m_thumbnails = other.m_thumbnails;
}

Selection::~Selection() = default;

Scriptable* Selection::Clone() const
{
    return new Selection(*this);
}

sDocXForm Selection::GetXForm(bool withOffset) const
{
    sDocXForm form;
    if (OpacityBounds().isEmpty()) return form;
    const DataChannel* raster = m_raster.constData();
    form.ContentsResize(withOffset ? m_offset : PointT<int>(0, 0),
                        SizeT<int>(raster->width(), raster->height()));
    return form;
}

RectT<int> Selection::boundsCache() const
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    return m_bounds;
}

void Selection::SetLocked(bool locked)
{
    if (locked)
        m_flags.fetch_or(FlagLocked, std::memory_order_acq_rel);
    else
        m_flags.fetch_and(~std::uint32_t(FlagLocked), std::memory_order_acq_rel);
}

void Selection::SetOffset(const PointT<int>& offset)
{
    m_offset = offset;
    SetDirtyOpacityBounds();
}

void Selection::SetOpacityBounds(const RectT<int>& bounds, bool valid) const
{
    {
        std::lock_guard<std::mutex> lock(m_cacheLock);
        m_bounds = bounds;
    }
    // Cleared after the box is stored: a thread that sees clean flags skips the update and would
    // otherwise read the previous box.
    if (valid)
        m_flags.fetch_and(~std::uint32_t(FlagBoundsInvalid | FlagBoundsDirty), std::memory_order_acq_rel);
}

void Selection::storeBounds(const RectT<int>& bounds) const
{
    SetOpacityBounds(bounds, /*valid=*/true);
}

RectT<int> Selection::OpacityBounds() const
{
    if (flags() & (FlagBoundsInvalid | FlagBoundsDirty)) DoOpacityBounds(nullptr);
    return boundsCache();
}

// Two threads reading one shared selection may both run this; they read the
// same pixels and store the same values.
void Selection::DoOpacityBounds(const RectT<int>* changed) const
{
    const DataChannel* raster = m_raster.constData();
    if (!raster || raster->width() <= 0 || raster->height() <= 0) {
        // Without samples the invalid flag stays set, so a raster supplied later gets a whole
        // scan.
        if (flags() & FlagBoundsInvalid) return;
        m_flags.fetch_or(FlagBoundsInvalid, std::memory_order_acq_rel);
        m_flags.fetch_and(~std::uint32_t(FlagBoundsDirty), std::memory_order_acq_rel);
        SetOpacityBounds(RectT<int>(0, 0, 0, 0), /*valid=*/false);
        return;
    }
    if (!changed || changed->isEmpty() || (flags() & FlagBoundsInvalid)) {
        storeBounds(scan(*raster, raster->bounds()));
        return;
    }
    // From here on the cached box is trusted outside the changed rectangle, so the rectangle must
    // cover whatever changed since that box was current.
    const RectT<int>& c = *changed;
    const RectT<int> b = boundsCache();
    if (b.isEmpty()) {
        storeBounds(scan(*raster, c));
        return;
    }
    // The comparisons are strict: for a box from x = 10 to 20, a change from 11 to 19 passes, but
    // one starting at 10 might clear the border column and has to be scanned.
    if (c.left > b.left && c.right < b.right && c.top > b.top && c.bottom < b.bottom) {
        // No sample on the border of the bounds changed, so they stand.
        m_flags.fetch_and(~std::uint32_t(FlagBoundsDirty), std::memory_order_acq_rel);
        return;
    }
    if (c.left < b.right && c.right > b.left && c.top < b.bottom && c.bottom > b.top) {
        // An overlapping change can grow or shrink the box, but coverage cannot lie outside the
        // union: box 10 to 20 and change 15 to 30 need a scan of 10 to 30.
        storeBounds(scan(*raster, b | c));
        return;
    }
    // Disjoint: nothing found in the change leaves the flag set, so the next
    // request scans the whole raster (a sample on the old border may have gone).
    const RectT<int> r = scan(*raster, c);
    if (!r.isEmpty()) storeBounds(b | r);
}

Selection::RasterPtr& Selection::rwRaster()
{
    SetDirtyOpacityBounds();
    return m_raster;
}

void Selection::SetRaster(const RasterPtr& raster)
{
    SetDirtyOpacityBounds();
    const DataChannel* c = raster.constData();
    if (c && c->width() > 0 && c->height() > 0)
        m_raster = raster;
    else
        m_raster = RasterPtr();
}

int Selection::IntersectClipping(RectT<int>& rect) const
{
    const RectT<int> b = OpacityBounds();
    if (b.isEmpty() || rect.isEmpty()) {
        rect = RectT<int>(0, 0, 0, 0);
        return 1;
    }
    // The box is in raster coordinates, so rect is moved there and back. With offset x = 100 and a
    // box from 10 to 30, a rect from 105 to 120 becomes 5 to 20, is cut to 10 to 20 and returns as
    // 110 to 120 with result 2. Merely touching an edge counts as outside.
    RectT<int> q = rect.translated(-m_offset.x, -m_offset.y);
    if (q.right <= b.left || q.left >= b.right || q.bottom <= b.top || q.top >= b.bottom) {
        rect = RectT<int>(0, 0, 0, 0);
        return 1;
    }
    if (q.left >= b.left && q.right <= b.right && q.top >= b.top && q.bottom <= b.bottom) return 0;
    q = q & b;
    rect = q.translated(m_offset.x, m_offset.y);
    return 2;
}

bool Selection::GetThumbnail(QImage& image, int size) const
{
    return m_thumbnails.Get(m_cacheLock, image, size);
}

void Selection::UpdateThumbnail(const QImage& image, const QString& tag) const
{
    m_thumbnails.Store(m_cacheLock, image, tag);
}

QString Selection::GetThumbnailTag() const
{
    return m_thumbnails.Tag(m_cacheLock);
}

void Selection::swap(Selection& other)
{
    // Swapping with itself would make the scoped_lock below take the same non-recursive mutex
    // twice.
    if (this == &other) return;
    std::swap(m_id, other.m_id);
    m_name.swap(other.m_name);
    // The exchange puts this object's flags into other and yields other's old ones. The pair of
    // steps is not atomic as a whole, so both selections must be exclusive.
    m_flags.store(other.m_flags.exchange(flags()));
    std::swap(m_offset, other.m_offset);
    m_raster.swap(other.m_raster);
    std::scoped_lock lock(m_cacheLock, other.m_cacheLock);
    std::swap(m_bounds, other.m_bounds);
    m_thumbnails.images().swap(other.m_thumbnails.images());
}

} // namespace Document
} // namespace Qorva
