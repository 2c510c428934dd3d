// Small layer kinds and an effect for the tests: a content layer over a
// copy-on-write plane whose type and capabilities the test chooses.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/model/Layer.h"
#include "document/model/LayerGroup.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace Document {
namespace Testing {

class ContentLayer : public Layer
{
public:
    using PlanePtr = SharedPtr<DataStorage::PixelPlane>;

    ContentLayer(eLayerType type, std::uint32_t caps) : m_type(type), m_caps(caps) {}
    ContentLayer(const ContentLayer&) = default;
    Scriptable* Clone() const override { return new ContentLayer(*this); }
    eLayerType LayerType() const override { return m_type; }
    std::uint32_t LayerCaps() const override { return m_caps; }
    void DoOpacityBounds(const RectT<int>* dirty = nullptr) const override
    {
        const DataStorage::DataChannel* alpha =
            plane ? plane.constData()->channelReadOnly(DataStorage::ChannelAlpha) : nullptr;
        Layer::DoOpacityBounds(alpha, dirty);
    }
    const DataStorage::PixelPlane& RasterPlane() const override
    {
        return plane ? *plane.constData() : Layer::RasterPlane();
    }
    // Write access to the plane, as the kinds give it: marks the bounds dirty.
    DataStorage::PixelPlane* rwPlane()
    {
        SetDirtyOpacityBounds();
        return plane.data();
    }

    PlanePtr plane;

private:
    eLayerType m_type;
    std::uint32_t m_caps;
};

inline ContentLayer* newRasterLayer(unsigned id)
{
    ContentLayer* l =
        new ContentLayer(LayerTypeRaster, CapsAlphaWorkingChannel | CapsCarried02 | CapsCarried08);
    l->SetId(id);
    return l;
}

inline ContentLayer* newTextLayer(unsigned id)
{
    ContentLayer* l = new ContentLayer(LayerTypeText, CapsCarried02 | CapsRasterize);
    l->SetId(id);
    return l;
}

inline LayerGroup* newGroup(unsigned id)
{
    LayerGroup* g = new LayerGroup;
    g->SetId(id);
    return g;
}

class TestEffect : public LayerEffect
{
public:
    explicit TestEffect(ePriority p) : m_priority(p) {}
    TestEffect(const TestEffect&) = default;
    Scriptable* Clone() const override { return new TestEffect(*this); }
    ePriority Priority() const override { return m_priority; }

private:
    ePriority m_priority;
};

} // namespace Testing
} // namespace Document
} // namespace Qorva
