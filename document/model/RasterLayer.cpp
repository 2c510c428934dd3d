/*
 * Implements the pixel layer around one shared plane pointer. Reads go through constData(), which
 * leaves the plane shared, while writes mark the bounds dirty and go through data(), which copies
 * a shared plane first.
 */
#include "document/model/RasterLayer.h"

#include "color/planes/PixelPlane.h"
#include "document/model/LayerVisitor.h"

namespace Qorva {
namespace Document {

using DataStorage::PixelPlane;

RasterLayer::RasterLayer()
{
    setObjectName(QStringLiteral("RasterLayer"));
}

RasterLayer::RasterLayer(const RasterLayer& other) : Layer(other), m_plane(other.m_plane) {}

RasterLayer::~RasterLayer() = default;

Scriptable* RasterLayer::Clone() const
{
    return new RasterLayer(*this);
}

void RasterLayer::DoOpacityBounds(const RectT<int>* dirty) const
{
    DoPlaneOpacityBounds(m_plane.constData(), dirty);
}

const PixelPlane& RasterLayer::RasterPlane() const
{
    return m_plane ? *m_plane.constData() : Layer::RasterPlane();
}

void RasterLayer::ApplyMask()
{
    if (!m_plane || !mask()) return;
    // data() copies a plane that another layer holds too; its tiles stay
    // shared until written.
    multiplyMaskInto(*m_plane.data());
    // Zero mask samples can clear alpha at the edge of the content, so the cached box may now be
    // too large.
    SetDirtyOpacityBounds();
}

void RasterLayer::Accept(LayerVisitor* visitor) const
{
    visitor->VisitRasterLayer(this);
}

RasterLayer::PlanePtr& RasterLayer::rwPlane()
{
    SetDirtyOpacityBounds();
    return m_plane;
}

void RasterLayer::SetPlane(const PlanePtr& plane)
{
    SetDirtyOpacityBounds();
    const PixelPlane* p = plane.constData();
    // A plane without area is stored as null, so the null tests in the other methods cover it as
    // well.
    if (p && p->width() > 0 && p->height() > 0)
        m_plane = plane;
    else
        m_plane = PlanePtr();
}

PixelPlane* RasterLayer::rwRasterPlane()
{
    // Going through rwPlane() marks the bounds dirty before the pixels are handed out.
    return m_plane ? rwPlane().data() : nullptr;
}

void RasterLayer::swap(RasterLayer& other)
{
    Layer::swap(other);
    m_plane.swap(other.m_plane);
}

} // namespace Document
} // namespace Qorva
