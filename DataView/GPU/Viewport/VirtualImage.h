// The draw item through which a viewport shows a connected pyramid as
// textures: it picks the pyramid level for the zoom, keeps a texture grid of
// that level filled from the monitor-profile cache, and draws the filled
// tiles with the pass its draw effect selects.
#pragma once

#include "DataView/GPU/OGL/TextureGrid.h"
#include "DataView/GPU/Viewport/DrawItem.h"

namespace Qorva {
namespace DataStorage {
class DataPyramid;
}
namespace GPU {

// Draws the filled nodes of a grid that meet the region with the pass of the
// effect (effect 0 only when allowMainPlane; 8 as the inside mask). False when
// the effect selects no pass or the pass refused to begin.
bool PaintTextureGrid(FastViewport* viewport, cTextureGrid& grid, DataView::DrawEffect effect, float opacity,
                      const Detail::tRegion<int>& region, bool allowMainPlane);

// GUI thread only, inside the viewport's paint with its context current.
class VirtualImage : public DrawItemWO
{
public:
    VirtualImage(FastViewport* viewport, DataStorage::DataPyramid* pyramid, const PointT<double>& offset,
                 DataView::DrawEffect effect, float opacity);
    ~VirtualImage() override;

    bool AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& dirty, const RectT<int>& clip,
                               bool animationStep, int& pending) override;
    bool CanPaintGPU(const Detail::tRegion<int>& frame) const override;
    void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& frame) override;
    bool IsResourcesGPU() const override { return m_grid.IsResourcesGPU(); }
    void CleanupGPU(FastViewport*) override { m_grid.CleanupGPU(); }

    const void* Object() const override { return m_pyramid; }
    PointT<double> BaseOffset() const override { return m_offset; }
    void SetBaseOffset(const PointT<double>& offset) override;
    DataView::DrawEffect DrawEffect() const override { return m_effect; }
    void SetDrawEffect(DataView::DrawEffect effect) override;
    float Opacity() const override { return m_opacity; }
    void SetOpacity(float opacity) override { m_opacity = opacity; }
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }
    const DataStorage::ChannelSet& ChannelsFilter() const override { return m_channels; }
    void SetChannelsFilter(const DataStorage::ChannelSet& channels) override { m_channels = channels; }
    bool DirectCopy() const override { return m_grid.DirectCopy(); }
    void MarkFullDirty(int transaction) override { m_grid.MarkFullDirty(transaction); }
    void MarkPartialDirty(int transaction) override { m_grid.MarkPartialDirty(transaction); }

    const cTextureGrid& Grid() const { return m_grid; }
    DataStorage::DataPyramid* Pyramid() const { return m_pyramid; }
    RectT<int> ScreenBox() const { return m_screenBox; }

private:
    // The main plane has no offset.
    void CheckOffset();

    DataStorage::DataPyramid* m_pyramid;
    DataStorage::ChannelSet m_channels;
    PointT<double> m_offset;
    DataView::DrawEffect m_effect;
    float m_opacity;
    cTextureGrid m_grid;
    bool m_visible = true;
    RectT<int> m_screenBox;
};

} // namespace GPU
} // namespace Qorva
