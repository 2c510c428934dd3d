// The double dispatch by which every walk over a layer tree is written.
#pragma once

namespace Qorva {
namespace Document {

class Layer;
class LayerGroup;
class AdjustLayer;
class RasterLayer;
class ArtisticLayer;
class VectorLayer;
class TextLayer;

// By default a group is visited once (before its children with groupsFirst,
// after them without) and every kind ends in UnhandledVisit, so a visitor that
// treats all kinds alike overrides UnhandledVisit only. Setting stop ends the
// walk; groups already entered are still exited.
class LayerVisitor
{
public:
    LayerVisitor(bool groupsFirst_, bool forward_) : groupsFirst(groupsFirst_), forward(forward_) {}
    virtual ~LayerVisitor() = default;

    virtual void EnterLayerGroup(const LayerGroup* group);
    virtual void ExitLayerGroup(const LayerGroup* group);
    virtual void VisitLayerGroup(const LayerGroup* group);
    virtual void VisitAdjustLayer(const AdjustLayer* layer);
    virtual void VisitRasterLayer(const RasterLayer* layer);
    virtual void VisitArtisticLayer(const ArtisticLayer* layer);
    virtual void VisitVectorLayer(const VectorLayer* layer);
    virtual void VisitTextLayer(const TextLayer* layer);
    virtual void UnhandledVisit(const Layer* layer);

    bool stop = false;
    bool groupsFirst;
    bool forward;
};

} // namespace Document
} // namespace Qorva
