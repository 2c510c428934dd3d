/*
 * Implements a layer without pixels of its own: moving it does nothing, its opacity bounds are an
 * empty rectangle already marked valid, and a clone shares the effect handle.
 */
#include "document/model/AdjustLayer.h"

#include "document/model/LayerVisitor.h"

namespace Qorva {
namespace Document {

AdjustLayer::AdjustLayer()
{
    setObjectName(QStringLiteral("AdjustLayer"));
}

AdjustLayer::AdjustLayer(const AdjustLayer& other) : Layer(other), m_effect(other.m_effect) {}

AdjustLayer::~AdjustLayer() = default;

Scriptable* AdjustLayer::Clone() const
{
    return new AdjustLayer(*this);
}

void AdjustLayer::Translate(const PointT<int>&, const SizeT<int>&, eXFormStrategy) {}

void AdjustLayer::DoOpacityBounds(const RectT<int>*) const
{
    SetOpacityBounds(RectT<int>(0, 0, 0, 0), /*valid=*/true);
}

void AdjustLayer::Accept(LayerVisitor* visitor) const
{
    visitor->VisitAdjustLayer(this);
}

void AdjustLayer::swap(AdjustLayer& other)
{
    // The base state goes along, so that each effect stays with its own layer's settings.
    Layer::swap(other);
    m_effect.swap(other.m_effect);
}

} // namespace Document
} // namespace Qorva
