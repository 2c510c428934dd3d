#include "document/model/Layer.h"

#include "color/planes/PixelPlane.h"
#include "document/model/LayerVisitor.h"
#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"
#include "pixels/tileutils/MirroredCopy.h"
#include "raster/qt/QImageHelpers.h"

#include <algorithm>
#include <cstdint>

namespace Qorva {
namespace Document {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;

namespace {

// The tight box of the non-zero samples of r, (0, 0, 0, 0) when there are none.
RectT<int> scan(const DataChannel& channel, const RectT<int>& r)
{
    const RectT<int> b = DataStorage::opacityBounds(channel, r);
    return b.isEmpty() ? RectT<int>(0, 0, 0, 0) : b;
}

} // namespace

Layer::Layer() = default;

Layer::Layer(const Layer& other)
    : Scriptable(other), m_id(other.m_id), m_name(other.m_name), m_state(other.state()),
      m_locks(other.m_locks), m_offset(other.m_offset), m_maskOffset(other.m_maskOffset),
      m_mask(other.m_mask), m_combiner(other.m_combiner), m_blendChannels(other.m_blendChannels),
      m_combinerFilter(other.m_combinerFilter), m_effects(other.m_effects)
{
    std::lock_guard<std::mutex> lock(other.m_cacheLock);
    m_boundsCache = other.m_boundsCache;
    m_maskBoundsCache = other.m_maskBoundsCache;
    m_thumbnails = other.m_thumbnails;
    m_maskThumbnails = other.m_maskThumbnails;
}

Layer::~Layer() = default;

void Layer::swap(Layer& other)
{
    if (this == &other) return;
    std::swap(m_id, other.m_id);
    m_name.swap(other.m_name);
    m_state.store(other.m_state.exchange(state()));
    std::swap(m_locks, other.m_locks);
    std::swap(m_offset, other.m_offset);
    std::swap(m_maskOffset, other.m_maskOffset);
    m_mask.swap(other.m_mask);
    m_combiner.swap(other.m_combiner);
    std::swap(m_blendChannels, other.m_blendChannels);
    m_combinerFilter.swap(other.m_combinerFilter);
    m_effects.swap(other.m_effects);
    std::scoped_lock lock(m_cacheLock, other.m_cacheLock);
    std::swap(m_boundsCache, other.m_boundsCache);
    std::swap(m_maskBoundsCache, other.m_maskBoundsCache);
    m_thumbnails.images().swap(other.m_thumbnails.images());
    m_maskThumbnails.images().swap(other.m_maskThumbnails.images());
}

bool Layer::IsVisible() const
{
    return (state() & StateVisible) && m_blendChannels.count > 0;
}

void Layer::setStateBits(std::uint32_t bits, bool on)
{
    if (on)
        m_state.fetch_or(bits, std::memory_order_acq_rel);
    else
        m_state.fetch_and(~bits, std::memory_order_acq_rel);
}

void Layer::SetOffset(const PointT<int>& offset)
{
    m_offset = offset;
    SetDirtyOpacityBounds();
}

void Layer::SetMaskOffset(const PointT<int>& offset)
{
    m_maskOffset = offset;
    SetDirtyMaskOpacityBounds();
}

void Layer::SetMask(const MaskPtr& mask)
{
    SetDirtyMaskOpacityBounds();
    if (mask && mask->width() > 0 && mask->height() > 0)
        m_mask = mask;
    else
        m_mask.reset();
}

Layer::MaskPtr& Layer::rwMask()
{
    SetDirtyMaskOpacityBounds();
    return m_mask;
}

void Layer::SetCombiner(const shared_ptr<LayerCombiner>& combiner)
{
    m_combiner = combiner;
}

void Layer::SetBlendChannels(const DataStorage::ChannelSet& channels)
{
    m_blendChannels = channels;
}

void Layer::SetCombinerFilter(const FilterPtr& filter)
{
    m_combinerFilter = filter;
}

RectT<int> Layer::boundsCache() const
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    return m_boundsCache;
}

RectT<int> Layer::maskBoundsCache() const
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    return m_maskBoundsCache;
}

QList<QImage> Layer::thumbnails(bool mask) const
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    return (mask ? m_maskThumbnails : m_thumbnails).images();
}

const PixelPlane& Layer::RasterPlane() const
{
    static const PixelPlane empty;
    return empty;
}

void Layer::ApplyMask() {}

const shared_ptr<Layer>& Layer::GetChild(unsigned) const
{
    static const shared_ptr<Layer> empty;
    return empty;
}

shared_ptr<Layer>& Layer::rwGetChild(unsigned)
{
    // Per thread, and emptied on every call: a caller that wrote through it
    // anyway changes no other caller's answer.
    thread_local shared_ptr<Layer> empty;
    empty.reset();
    return empty;
}

void Layer::Accept(LayerVisitor* visitor) const
{
    visitor->UnhandledVisit(this);
}

RectT<int> Layer::OpacityBounds() const
{
    if (state() & (StateBoundsInvalid | StateBoundsDirty)) DoOpacityBounds(nullptr);
    std::lock_guard<std::mutex> lock(m_cacheLock);
    return m_boundsCache;
}

RectT<int> Layer::MaskOpacityBounds() const
{
    if (state() & (StateMaskBoundsInvalid | StateMaskBoundsDirty)) DoMaskOpacityBounds(nullptr);
    std::lock_guard<std::mutex> lock(m_cacheLock);
    return m_maskBoundsCache;
}

void Layer::SetOpacityBounds(const RectT<int>& bounds, bool valid) const
{
    {
        std::lock_guard<std::mutex> lock(m_cacheLock);
        m_boundsCache = bounds;
    }
    if (valid)
        m_state.fetch_and(~std::uint32_t(StateBoundsInvalid | StateBoundsDirty), std::memory_order_acq_rel);
}

void Layer::SetMaskOpacityBounds(const RectT<int>& bounds, bool valid) const
{
    {
        std::lock_guard<std::mutex> lock(m_cacheLock);
        m_maskBoundsCache = bounds;
    }
    if (valid)
        m_state.fetch_and(~std::uint32_t(StateMaskBoundsInvalid | StateMaskBoundsDirty),
                          std::memory_order_acq_rel);
}

void Layer::DoOpacityBounds(const DataChannel* channel, const RectT<int>* dirty) const
{
    updateBounds(channel, dirty, /*mask=*/false);
}

void Layer::DoPlaneOpacityBounds(const PixelPlane* plane, const RectT<int>* dirty) const
{
    if (plane && plane->width() > 0 && plane->height() > 0)
        DoOpacityBounds(plane->channelReadOnly(DataStorage::ChannelAlpha), dirty);
    else
        DoOpacityBounds(nullptr, nullptr);
}

void Layer::DoMaskOpacityBounds(const RectT<int>* dirty) const
{
    updateBounds(m_mask.constData(), dirty, /*mask=*/true);
}

// Two threads reading one shared layer may both run this; they read the same
// pixels and store the same values, so the only care needed is that each
// store is whole (the cache lock) and the bits are changed atomically.
void Layer::updateBounds(const DataChannel* channel, const RectT<int>* dirty, bool mask) const
{
    const std::uint32_t invalidBit = mask ? StateMaskBoundsInvalid : StateBoundsInvalid;
    const std::uint32_t dirtyBit = mask ? StateMaskBoundsDirty : StateBoundsDirty;
    auto store = [&](const RectT<int>& r) {
        if (mask)
            SetMaskOpacityBounds(r, true);
        else
            SetOpacityBounds(r, true);
    };

    if (!channel || channel->width() <= 0 || channel->height() <= 0) {
        if (state() & invalidBit) return;
        m_state.fetch_or(invalidBit, std::memory_order_acq_rel);
        m_state.fetch_and(~dirtyBit, std::memory_order_acq_rel);
        if (mask)
            SetMaskOpacityBounds(RectT<int>(0, 0, 0, 0), false);
        else
            SetOpacityBounds(RectT<int>(0, 0, 0, 0), false);
        return;
    }

    if (dirty && !dirty->isEmpty() && !(state() & invalidBit)) {
        const RectT<int>& d = *dirty;
        RectT<int> b;
        {
            std::lock_guard<std::mutex> lock(m_cacheLock);
            b = mask ? m_maskBoundsCache : m_boundsCache;
        }
        if (b.isEmpty()) {
            store(scan(*channel, d));
            return;
        }
        if (b.left < d.left && d.right < b.right && b.top < d.top && d.bottom < b.bottom) {
            // No sample on the border of the bounds changed, so they stand.
            m_state.fetch_and(~dirtyBit, std::memory_order_acq_rel);
            return;
        }
        if (b.right <= d.left || d.right <= b.left || b.bottom <= d.top || d.bottom <= b.top) {
            const RectT<int> r = scan(*channel, d);
            if (!r.isEmpty()) store(b | r);
            return;
        }
        store(scan(*channel, b | d));
        return;
    }

    store(scan(*channel, channel->bounds()));
}

sDocXForm Layer::GetXForm(bool withOffset) const
{
    sDocXForm form;
    if (OpacityBounds().isEmpty()) return form;
    form.ContentsResize(withOffset ? m_offset : PointT<int>(0, 0), RasterPlane().size());
    return form;
}

sDocXForm Layer::GetMaskXForm(bool withOffset) const
{
    sDocXForm form;
    if (!m_mask || MaskOpacityBounds().isEmpty()) return form;
    form.ContentsResize(withOffset ? m_maskOffset : PointT<int>(0, 0), m_mask->size());
    return form;
}

int Layer::AddEffect(const shared_ptr<LayerEffect>& effect, int index)
{
    const int count = static_cast<int>(m_effects.size());
    if (index >= 0 && index < count) {
        m_effects.insert(m_effects.begin() + index, effect);
        return index;
    }
    m_effects.push_back(effect);
    return count;
}

int Layer::IndexOfEffect(const shared_ptr<LayerEffect>& effect) const
{
    for (std::size_t i = 0; i < m_effects.size(); ++i)
        if (m_effects[i] == effect) return static_cast<int>(i);
    return -1;
}

int Layer::EffectsCount(LayerEffect::ePriority priority) const
{
    if (priority == LayerEffect::PriorityAll) return static_cast<int>(m_effects.size());
    return static_cast<int>(std::count_if(m_effects.begin(), m_effects.end(),
                                          [&](const auto& e) { return e && e->Priority() == priority; }));
}

int Layer::EnabledEffectsCount(LayerEffect::ePriority priority) const
{
    if (EffectsCount(priority) == 0 || (state() & StateEffectsDisabled)) return 0;
    return static_cast<int>(std::count_if(m_effects.begin(), m_effects.end(), [&](const auto& e) {
        return e && !e->IsDisabled() && (priority == LayerEffect::PriorityAll || e->Priority() == priority);
    }));
}

void Layer::UpdateThumbnail(const QImage& image, bool mask, const QString& tag) const
{
    (mask ? m_maskThumbnails : m_thumbnails).Store(m_cacheLock, image, tag);
}

bool Layer::GetThumbnail(QImage& image, bool mask, int size) const
{
    if (mask && !m_mask) {
        image = QImage();
        return false;
    }
    return (mask ? m_maskThumbnails : m_thumbnails).Get(m_cacheLock, image, size);
}

QString Layer::GetThumbnailTag(bool mask) const
{
    return (mask ? m_maskThumbnails : m_thumbnails).Tag(m_cacheLock);
}

void Layer::Translate(const PointT<int>& delta, const SizeT<int>&, eXFormStrategy)
{
    SetOffset(PointT<int>(m_offset.x + delta.x, m_offset.y + delta.y));
}

void Layer::Transform(const Layer*, const sDocXForm&, const SizeT<int>&, eXFormStrategy) {}

void Layer::Rasterize(PixelPlane& plane, PointT<int>& position) const
{
    if (!(LayerCaps() & CapsRasterize)) return;
    plane = RasterPlane();
    position = m_offset;
    if (m_mask) multiplyMaskInto(plane);
}

void Layer::multiplyMaskInto(PixelPlane& plane) const
{
    if (!plane.hasChannel(DataStorage::ChannelAlpha)) {
        // Flat images load without an Alpha channel: the mask needs one to go into.
        const int type = plane.commonType() ? plane.commonType() : int(DataStorage::ChannelTypeUInt8);
        plane.addChannel(DataStorage::ChannelAlpha, type);
        DataChannel& alpha = *plane.channelReadWrite(DataStorage::ChannelAlpha);
        DataStorage::fillOpaque(alpha, alpha.bounds());
    }
    DataChannel* alpha = plane.channelReadWrite(DataStorage::ChannelAlpha);
    const DataChannel* maskChannel = m_mask.constData();
    const DataStorage::DataProcessingPtr multiply =
        DataStorage::GetDataProcessing_mul(alpha->type(), alpha->type(), maskChannel->type());
    if (!multiply) return; // the factory has said which types it lacks
    DataStorage::DataProcessingResult result;
    result.channel = alpha;
    result.region.Include(RectT<int>(0, 0, plane.width(), plane.height()));
    DataStorage::DataProcessingArgument first;
    first.channel = alpha;
    DataStorage::DataProcessingArgument second;
    second.channel = maskChannel;
    second.offset = PointT<int>(m_maskOffset.x - m_offset.x, m_maskOffset.y - m_offset.y);
    DataStorage::DataProcessing(*multiply, result, first, second, nullptr);
}

} // namespace Document
} // namespace Qorva
