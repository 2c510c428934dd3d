// The draw item of a pyramid connected as a selection outline: the mask is
// traced into polylines once and shown as marching ants, re-projected when
// the view changes, redrawing only the areas an old or new outline touches.
#pragma once

#include "DataView/GPU/Viewport/DrawItem.h"
#include "DataView/GPU/Viewport/VectorSelection.h"

namespace Qorva {
namespace DataStorage {
class DataPyramid;
}
namespace GPU {

// The channel whose outline a pyramid's selection shows: channel 1 when the
// base level has it, else the only channel, else the first extra channel
// when there are several, else the first shown channel; null without one.
const DataStorage::DataChannel* SelectionChannel(const DataStorage::DataPyramid* pyramid);

// Marches the ants along the outline's shapes that the frame touches and
// marks them painted; the selection item and outline image shapes share it.
void PaintOutlineAnts(FastViewport* v, cVectorSelection& outline, const Detail::tRegion<int>& frame);

// GUI thread only.
class SelectionDI : public DrawItemWO
{
public:
    SelectionDI(FastViewport* viewport, DataStorage::DataPyramid* pyramid, const PointT<double>& offset);
    ~SelectionDI() override;

    bool AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& dirty, const RectT<int>& clip,
                               bool animationStep, int& pending) override;
    bool CanPaintGPU(const Detail::tRegion<int>& frame) const override;
    void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& frame) override;
    bool IsResourcesGPU() const override { return false; }
    void CleanupGPU(FastViewport*) override {}

    const void* Object() const override { return m_pyramid; }
    PointT<double> BaseOffset() const override { return m_offset; }
    void SetBaseOffset(const PointT<double>& offset) override { m_offset = offset; }
    DataView::DrawEffect DrawEffect() const override { return DataView::Effect_Selection; }
    void SetDrawEffect(DataView::DrawEffect) override {}
    float Opacity() const override { return 1.0f; }
    void SetOpacity(float) override {}
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }
    const DataStorage::ChannelSet& ChannelsFilter() const override { return m_channels; }
    void SetChannelsFilter(const DataStorage::ChannelSet& channels) override { m_channels = channels; }
    bool DirectCopy() const override { return true; }
    void MarkFullDirty(int level) override { m_outline.MarkFullDirty(level); }
    void MarkPartialDirty(int level) override { m_outline.MarkFullDirty(level); }

    RectT<double> LocalBounds() const { return m_outline.GroupsBounds(); }
    const cVectorSelection& Outline() const { return m_outline; }
    DataStorage::DataPyramid* Pyramid() const { return m_pyramid; }

private:
    DataStorage::DataPyramid* m_pyramid;
    DataStorage::ChannelSet m_channels;
    PointT<double> m_offset;
    bool m_visible = true;
    bool m_notReady = true;
    cVectorSelection m_outline;
};

} // namespace GPU
} // namespace Qorva
