// The base of every layer kind: identity, visibility and locks, where the
// content and the mask sit in the document, the blend settings and styles the
// compositing reads, and the caches of opacity bounds and thumbnails.
#pragma once

#include "document/model/ThumbnailList.h"

#include "document/core/shared_ptr.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/LayerEffect.h"
#include "document/model/LayerTypes.h"
#include "document/model/sDocXForm.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/SharedPtr.h"
#include "pixels/core/ChannelSet.h"

#include <QFlags>
#include <QImage>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Qorva {
namespace DataStorage {
class DataChannel;
class PixelPlane;
} // namespace DataStorage

namespace Document {

class DocumentData;
class LayerVisitor;

// A document object: shared between versions, changed only while exclusive.
// The caches (both bounds, their state bits, both thumbnail lists) are filled
// by const calls, also while the layer is shared between threads: the state
// word is atomic and `m_cacheLock` guards the two bound rectangles and the two
// thumbnail lists. Every other field changes only while the layer is exclusive.
class Layer : public Scriptable
{
    Q_OBJECT

public:
    using MaskPtr = SharedPtr<DataStorage::DataChannel>;
    using FilterPtr = SharedPtr<LayerCombinerFilter>;
    using EffectList = std::vector<shared_ptr<LayerEffect>>;

    Layer();
    // A new layer over the same mask, blend settings, blend-if settings and
    // effects (one more reference each); caches and thumbnails are copied.
    Layer(const Layer& other);
    ~Layer() override;

    virtual eLayerType LayerType() const = 0;
    virtual std::uint32_t LayerCaps() const = 0;
    // Own visibility bit set and at least one blend channel.
    virtual bool IsVisible() const;
    // The frame of the whole content plane; a default form when the content
    // has no opaque pixel.
    virtual sDocXForm GetXForm(bool withOffset) const;
    // Recomputes the content bounds, incrementally when dirty is given.
    virtual void DoOpacityBounds(const RectT<int>* dirty = nullptr) const = 0;
    // The content as a plane; the base answers one shared empty plane.
    virtual const DataStorage::PixelPlane& RasterPlane() const;
    virtual sDocXForm GetMaskXForm(bool withOffset) const;
    // Bakes the mask into the content; the base has no content to bake into.
    virtual void ApplyMask();
    virtual void SetCombiner(const shared_ptr<LayerCombiner>& combiner);
    virtual void SetBlendChannels(const DataStorage::ChannelSet& channels);
    virtual void SetCombinerFilter(const FilterPtr& filter);
    // A descendant by id; the base has none and answers an empty pointer that
    // callers test and never write through.
    virtual const shared_ptr<Layer>& GetChild(unsigned id) const;
    virtual shared_ptr<Layer>& rwGetChild(unsigned id);
    // Double dispatch; the base calls UnhandledVisit.
    virtual void Accept(LayerVisitor* visitor) const;
    // Shows the content moved by delta; the base, for kinds without a raster
    // of their own, moves the offset only. The mask does not follow.
    virtual void Translate(const PointT<int>& delta, const SizeT<int>& documentSize, eXFormStrategy strategy);
    // Rebuilds this copy's content as source's through form; the base has no
    // content to rebuild and changes nothing.
    virtual void Transform(const Layer* source, const sDocXForm& form, const SizeT<int>& documentSize,
                           eXFormStrategy strategy);
    // Brings a layer that nobody else holds into agreement with the document:
    // the plane's profile, the mask's placement, the blend set and the
    // thumbnail tags. A shared layer is left alone.
    virtual void InitValidation(const DocumentData* document) const;

    // The mask's counterparts of Translate and Transform, one for all kinds.
    // TransformMask needs a mask on both layers and changes nothing otherwise.
    void TranslateMask(const PointT<int>& delta, const SizeT<int>& documentSize, eXFormStrategy strategy);
    void TransformMask(const Layer* source, const sDocXForm& form, const SizeT<int>& documentSize,
                       eXFormStrategy strategy);

    // Exchanges every field with other; names and counts stay.
    void swap(Layer& other);

    unsigned id() const { return m_id; }
    const QString& name() const { return m_name; }
    std::uint32_t state() const { return m_state.load(std::memory_order_acquire); }
    std::uint32_t locks() const { return m_locks; }
    const PointT<int>& offset() const { return m_offset; }
    const PointT<int>& maskOffset() const { return m_maskOffset; }
    const MaskPtr& mask() const { return m_mask; }
    const shared_ptr<LayerCombiner>& combiner() const { return m_combiner; }
    const DataStorage::ChannelSet& blendChannels() const { return m_blendChannels; }
    const FilterPtr& combinerFilter() const { return m_combinerFilter; }
    const EffectList& effects() const { return m_effects; }
    // The cached rectangles as they stand, without an update.
    RectT<int> boundsCache() const;
    RectT<int> maskBoundsCache() const;
    // Copies of the thumbnail lists (content or mask).
    QList<QImage> thumbnails(bool mask) const;

    void SetId(unsigned id) { m_id = id; }
    void SetName(const QString& name) { m_name = name; }
    void SetState(std::uint32_t state) { m_state.store(state, std::memory_order_release); }
    void SetLayerLocks(std::uint32_t locks) { m_locks = locks; }
    // Marks the content bounds dirty (they are kept in content coordinates,
    // but the kinds recompute them after a move).
    void SetOffset(const PointT<int>& offset);
    void SetMaskOffset(const PointT<int>& offset);
    void SetCommonVisible(bool visible) { setStateBits(StateVisible, visible); }
    void SetMaskLinked(bool linked) { setStateBits(StateMaskLinked, linked); }
    void SetAllEffectsDisabled(bool disabled) { setStateBits(StateEffectsDisabled, disabled); }
    // A mask of width or height 0 or less leaves the layer without a mask.
    void SetMask(const MaskPtr& mask);
    // Marks the mask bounds dirty and hands out the field for writing.
    MaskPtr& rwMask();

    RectT<int> OpacityBounds() const;
    RectT<int> MaskOpacityBounds() const;
    void SetOpacityBounds(const RectT<int>& bounds, bool valid) const;
    void SetMaskOpacityBounds(const RectT<int>& bounds, bool valid) const;
    void SetDirtyOpacityBounds() const { m_state.fetch_or(StateBoundsDirty, std::memory_order_acq_rel); }
    void SetDirtyMaskOpacityBounds() const
    {
        m_state.fetch_or(StateMaskBoundsDirty, std::memory_order_acq_rel);
    }
    // The bounds update over a channel (the content's alpha; null when none).
    void DoOpacityBounds(const DataStorage::DataChannel* channel, const RectT<int>* dirty) const;
    // The same over the alpha of a content plane; a null or empty plane has none.
    void DoPlaneOpacityBounds(const DataStorage::PixelPlane* plane, const RectT<int>* dirty) const;
    void DoMaskOpacityBounds(const RectT<int>* dirty = nullptr) const;

    // Inserts at index when 0 <= index < count, else appends; the index used.
    int AddEffect(const shared_ptr<LayerEffect>& effect, int index);
    // By identity; -1 when absent.
    int IndexOfEffect(const shared_ptr<LayerEffect>& effect) const;
    int EffectsCount(LayerEffect::ePriority priority) const;
    int EnabledEffectsCount(LayerEffect::ePriority priority) const;

    // Stores the image (reduced to 256 on its larger side when bigger) as the
    // only thumbnail of the content (mask false) or the mask, tagged.
    void UpdateThumbnail(const QImage& image, bool mask, const QString& tag) const;
    // The stored thumbnail (size < 0) or one whose larger side is size,
    // scaled once and then kept; false with a null image when there is none.
    bool GetThumbnail(QImage& image, bool mask, int size) const;
    QString GetThumbnailTag(bool mask) const;

    // The content plane with the mask multiplied into its alpha, and its
    // document position; leaves both untouched for a kind that cannot rasterise.
    void Rasterize(DataStorage::PixelPlane& plane, PointT<int>& position) const;

protected:
    // The content plane for writing (copied first when shared), for the
    // normalisation that gives it the document's profile; null for kinds
    // without a plane of their own.
    virtual DataStorage::PixelPlane* rwRasterPlane() { return nullptr; }
    // Multiplies the mask into plane's alpha (the content's plane, at this
    // layer's offset), adding an opaque alpha first when the plane has none.
    void multiplyMaskInto(DataStorage::PixelPlane& plane) const;

private:
    Layer& operator=(const Layer&) = delete;
    void setStateBits(std::uint32_t bits, bool on);
    // The shared update of content (mask false) or mask bounds.
    void updateBounds(const DataStorage::DataChannel* channel, const RectT<int>* dirty, bool mask) const;

    unsigned m_id = 0;
    QString m_name;
    mutable std::atomic<std::uint32_t> m_state{StateNewLayer};
    std::uint32_t m_locks = 0;
    PointT<int> m_offset;
    mutable RectT<int> m_boundsCache{0, 0, 0, 0};
    PointT<int> m_maskOffset;
    mutable RectT<int> m_maskBoundsCache{0, 0, 0, 0};
    MaskPtr m_mask;
    shared_ptr<LayerCombiner> m_combiner;
    DataStorage::ChannelSet m_blendChannels;
    FilterPtr m_combinerFilter;
    EffectList m_effects;
    mutable ThumbnailList m_thumbnails;
    mutable ThumbnailList m_maskThumbnails;
    // Held only to read or store a cache, never across a scan or a scaling.
    mutable std::mutex m_cacheLock;
};

} // namespace Document
} // namespace Qorva
