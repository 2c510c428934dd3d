// A decoration placed among a viewport's draw items (between images) rather
// than over everything: everything painted is forwarded to the decoration.
#pragma once

#include "DataView/GPU/Viewport/Decoration.h"
#include "DataView/GPU/Viewport/DrawItem.h"

namespace Qorva {
namespace GPU {

// Lets a decoration take part in the viewport's ordered draw items by passing the dirty, paint and
// cleanup calls on to it. The proxy keeps only a draw effect and a channel filter of its own;
// visibility and clipping are read from the decoration at each call. Setters for offset, opacity,
// visibility and channels do nothing, so such changes have to be made on the decoration itself.
class DecorationProxyDI : public DrawItemWO
{
public:
    DecorationProxyDI(Decoration* decoration, DataView::DrawEffect effect,
                      const DataStorage::ChannelSet& channels = DataStorage::ChannelSet())
        : m_decoration(decoration), m_effect(effect), m_channels(channels)
    {
    }

    bool AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& dirty, const RectT<int>& view,
                               bool animationStep, int& pending) override
    {
        return m_decoration->AddDirtyBackgroundGPU(viewport, dirty, view, animationStep, pending);
    }
    bool CanPaintGPU(const Detail::tRegion<int>& frame) const override
    {
        return m_decoration->CanPaintGPU(frame);
    }
    void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& frame) override
    {
        m_decoration->PaintGPU(viewport, frame);
    }
    bool IsResourcesGPU() const override { return m_decoration->IsResourcesGPU(); }
    void CleanupGPU(FastViewport* viewport) override { m_decoration->CleanupGPU(viewport); }
    ClipperItem* GetClipperItem() const override
    {
        return m_decoration ? m_decoration->GetClipperItem() : nullptr;
    }

    // Reports the decoration, not the proxy, so two proxies of one decoration name the same
    // object.
    const void* Object() const override { return m_decoration; }
    PointT<double> BaseOffset() const override { return PointT<double>(); }
    void SetBaseOffset(const PointT<double>&) override {}
    DataView::DrawEffect DrawEffect() const override { return m_effect; }
    // Changes only the proxy's value; the shapes keep the effects in their own styles.
    void SetDrawEffect(DataView::DrawEffect effect) override { m_effect = effect; }
    float Opacity() const override { return 1.0f; }
    void SetOpacity(float) override {}
    // A decoration without a visible shape counts as hidden here.
    bool IsVisible() const override { return m_decoration->IsActuallyVisible(); }
    void SetVisible(bool) override {}
    const DataStorage::ChannelSet& ChannelsFilter() const override { return m_channels; }
    void SetChannelsFilter(const DataStorage::ChannelSet&) override {}
    bool DirectCopy() const override { return true; }
    // Nothing to record: the decoration works out its dirty area from its own flags.
    void MarkFullDirty(int) override {}
    void MarkPartialDirty(int) override {}

    Decoration* GetDecoration() const { return m_decoration; }

private:
    // Not owned; it has to outlive the proxy.
    Decoration* m_decoration;
    DataView::DrawEffect m_effect;
    DataStorage::ChannelSet m_channels;
};

} // namespace GPU
} // namespace Qorva
