// The painting contract of everything a viewport draws (DrawItemGPU) and of
// the draw items bound to a source with an effect, opacity, visibility,
// channel filter and offset (DrawItemWO), which the viewport keeps in order.
#pragma once

#include "DataView/GPU/Viewport/DrawEffect.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/NotCopyable.h"
#include "pixels/base/Region.h"
#include "pixels/core/ChannelSet.h"

namespace Qorva {
namespace GPU {

class FastViewport;
class ClipperItem;

class DrawItemGPU : private NotCopyable
{
public:
    virtual ~DrawItemGPU() = default;

    // Adds where the item was and will be painted, cut to view; counts its
    // animated elements into pending. False: not part of this frame.
    virtual bool AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& dirty,
                                       const RectT<int>& view, bool animationStep, int& pending) = 0;
    virtual bool CanPaintGPU(const Detail::tRegion<int>& frame) const = 0;
    virtual void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& frame) = 0;
    virtual bool IsResourcesGPU() const = 0;
    // Called with the viewport's context current; the item can still paint after.
    virtual void CleanupGPU(FastViewport* viewport) = 0;
    virtual ClipperItem* GetClipperItem() const { return nullptr; }
};

class DrawItemWO : public DrawItemGPU
{
public:
    // The identity of the source: the viewport finds items by it.
    virtual const void* Object() const = 0;
    virtual PointT<double> BaseOffset() const = 0;
    virtual void SetBaseOffset(const PointT<double>& offset) = 0;
    virtual DataView::DrawEffect DrawEffect() const = 0;
    virtual void SetDrawEffect(DataView::DrawEffect effect) = 0;
    virtual float Opacity() const = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual const DataStorage::ChannelSet& ChannelsFilter() const = 0;
    virtual void SetChannelsFilter(const DataStorage::ChannelSet& channels) = 0;
    // True when the pixels reach the screen without monitor-profile conversion.
    virtual bool DirectCopy() const = 0;
    virtual void MarkFullDirty(int transaction) = 0;
    virtual void MarkPartialDirty(int transaction) = 0;
};

} // namespace GPU
} // namespace Qorva
