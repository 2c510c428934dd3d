// The raster shape of a decoration: a copy of (or a share of) a source's
// pixels shown through a texture grid with the pass of the shape's draw
// effect, or with effect 8 the traced outline of its mask as marching ants,
// placed so that the source's anchor point lies at the local origin.
#pragma once

#include "DataView/GPU/OGL/TextureGrid.h"
#include "DataView/GPU/Viewport/DecoShape.h"
#include "DataView/GPU/Viewport/VectorSelection.h"

#include <memory>

namespace Qorva {
namespace DataStorage {
class DataPyramid;
class PixelPlane;
} // namespace DataStorage
namespace GPU {

// GUI thread only; textures with the viewport's context current.
class cShapeImage : public cDecoShape
{
public:
    cShapeImage(int identifier, bool visible, const sShapeStyle& style);
    ~cShapeImage() override;

    // The source rectangle of a plane or pyramid, anchor at the local origin.
    void SetSource(const DataStorage::PixelPlane& source, const RectT<int>& rect,
                   const PointT<double>& anchor, bool update);
    void SetSource(const DataStorage::DataPyramid& source, const RectT<int>& rect,
                   const PointT<double>& anchor, bool update);

    int Type() const override { return Kind_Image; }
    RectT<double> LocalBounds() const override { return visible ? m_bounds : RectT<double>(); }
    void HitTest(const PointT<double>& p, int type, std::vector<int>& ids) const override;
    // Vector coordinates: nothing to do; the textures follow in the pass below.
    void CalcScreenCoord(const Shape::Transform&) override {}
    // Brings the textures up to date for the view; true while some remain to load.
    bool CalcScreenCoord(FastViewport* viewport, const Shape::Transform& owner, bool magnification,
                         const RectT<int>& view);
    void Paint(DrawPasses&) const override {}
    void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& frame) override;
    bool MarkFullDirty() override;
    bool IsResourcesGPU() const override { return m_grid.IsResourcesGPU(); }
    void CleanupGPU() override { m_grid.CleanupGPU(); }

    bool IsReady() const { return !m_notReady; }
    const DataStorage::DataPyramid* Pyramid() const { return m_pyramid.get(); }

    // The shared update identifiers: never 0.
    static int NextIdentifier();

private:
    void Adopt(std::unique_ptr<DataStorage::DataPyramid> pyramid, const PointT<double>& anchor);
    // An empty source on update: nothing is shown.
    void Clear();
    bool IsOutline() const { return style.effect == DataView::Effect_Selection; }

    std::unique_ptr<DataStorage::DataPyramid> m_pyramid;
    bool m_notReady = true;
    RectT<double> m_bounds;
    cTextureGrid m_grid;
    // The traced outline shown as marching ants with draw effect 8.
    cVectorSelection m_outline;
};

} // namespace GPU
} // namespace Qorva
