#include "document/model/VectorLayer.h"

#include "color/planes/PixelPlane.h"
#include "document/model/LayerVisitor.h"

namespace Qorva {
namespace Document {

VectorLayer::VectorLayer()
{
    setObjectName(QStringLiteral("VectorLayer"));
}

VectorLayer::~VectorLayer() = default;

Scriptable* VectorLayer::Clone() const
{
    return new VectorLayer(*this);
}

void VectorLayer::DoOpacityBounds(const RectT<int>*) const
{
    SetOpacityBounds(RectT<int>(0, 0, 0, 0), /*valid=*/true);
}

const DataStorage::PixelPlane& VectorLayer::RasterPlane() const
{
    // Made once on first use (a thread-safe static) and only read afterwards.
    static const DataStorage::PixelPlane empty;
    return empty;
}

void VectorLayer::Accept(LayerVisitor* visitor) const
{
    visitor->VisitVectorLayer(this);
}

} // namespace Document
} // namespace Qorva
