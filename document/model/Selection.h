// A stored selection of a document version: a named 8-bit coverage raster
// placed in the document, with cached bounds and thumbnails for the panel.
#pragma once

#include "document/model/ThumbnailList.h"

#include "document/core/Scriptable.h"
#include "document/model/LayerTypes.h"
#include "document/model/sDocXForm.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/SharedPtr.h"

#include <QFlags>
#include <QImage>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Qorva {
namespace DataStorage {
class DataChannel;
} // namespace DataStorage

namespace Document {

class DocumentData;

// A document object: shared between versions, changed only while exclusive;
// the raster is shared one level lower, copy-on-write. The bounds and
// thumbnail caches are filled by const calls, also on a shared selection: the
// flag word is atomic and `m_cacheLock` guards the cached rectangle and the
// thumbnail list. Every other field changes only while the selection is exclusive.
class Selection : public Scriptable
{
    Q_OBJECT

public:
    using RasterPtr = SharedPtr<DataStorage::DataChannel>;

    enum eFlags : std::uint32_t
    {
        FlagLocked = 0x1,
        // The cached bounds cannot even serve as the start of an update.
        FlagBoundsInvalid = 0x2,
        // The raster or offset changed since the bounds were stored.
        FlagBoundsDirty = 0x4
    };

    Selection();
    // Shares the raster; copies the thumbnails (their pixels stay shared).
    Selection(const Selection& other);
    ~Selection() override;

    Scriptable* Clone() const override;
    // The frame of the whole raster; a default form when nothing is selected.
    virtual sDocXForm GetXForm(bool withOffset) const;
    // Rebuilds this copy's raster as source's mapped through form.
    virtual void Transform(const Selection* source, const sDocXForm& form, const SizeT<int>& documentSize,
                           eXFormStrategy strategy);
    // Moves the raster as a layer's mask moves; nothing without a raster.
    void Translate(const PointT<int>& delta, const SizeT<int>& documentSize, eXFormStrategy strategy);
    // Re-places an unshared raster so that it covers the document at an
    // offset on the tile grid; a shared selection is left alone.
    void InitValidation(const DocumentData* document) const;

    unsigned id() const { return m_id; }
    const QString& name() const { return m_name; }
    std::uint32_t flags() const { return m_flags.load(std::memory_order_acquire); }
    bool isLocked() const { return flags() & FlagLocked; }
    const PointT<int>& offset() const { return m_offset; }
    // The cached rectangle as it stands, without an update.
    RectT<int> boundsCache() const;

    void SetId(unsigned id) { m_id = id; }
    void SetName(const QString& name) { m_name = name; }
    void SetLocked(bool locked);
    void SetOffset(const PointT<int>& offset);
    void SetDirtyOpacityBounds() const { m_flags.fetch_or(FlagBoundsDirty, std::memory_order_acq_rel); }
    // With valid the rectangle is taken as current (readers restore stored bounds so).
    void SetOpacityBounds(const RectT<int>& bounds, bool valid) const;
    // The box of the non-zero coverage in raster coordinates, updated first when stale.
    RectT<int> OpacityBounds() const;
    // Updates the cached bounds, from the changed rectangle (raster coordinates) when given.
    void DoOpacityBounds(const RectT<int>* changed = nullptr) const;

    const RasterPtr& Raster() const { return m_raster; }
    // Marks the bounds dirty and hands out the field; the caller takes the
    // channel for writing through the pointer's data() before drawing.
    RasterPtr& rwRaster();
    // A raster of width or height 0 or less leaves the selection without one.
    void SetRaster(const RasterPtr& raster);

    // Cuts rect (document coordinates) to the selected box: 0 when rect lies
    // inside it (unchanged), 2 when cut, 1 when nothing of it is selected
    // (rect becomes (0, 0, 0, 0)).
    int IntersectClipping(RectT<int>& rect) const;

    // The stored thumbnail (size < 0) or one whose larger side is size, scaled
    // once and then kept; false with a null image when there is none.
    bool GetThumbnail(QImage& image, int size) const;
    // Stores the image (reduced to 256 on its larger side when bigger) as the
    // only thumbnail, tagged.
    void UpdateThumbnail(const QImage& image, const QString& tag) const;
    QString GetThumbnailTag() const;

    // Exchanges every field with other; names and counts stay.
    void swap(Selection& other);

private:
    Selection& operator=(const Selection&) = delete;
    void storeBounds(const RectT<int>& bounds) const;

    unsigned m_id = 0;
    QString m_name;
    mutable std::atomic<std::uint32_t> m_flags{FlagBoundsInvalid};
    PointT<int> m_offset;
    mutable RectT<int> m_bounds{0, 0, 0, 0};
    RasterPtr m_raster;
    mutable ThumbnailList m_thumbnails;
    // Held only to read or store a cache, never across a scan or a scaling.
    mutable std::mutex m_cacheLock;
};

} // namespace Document
} // namespace Qorva
