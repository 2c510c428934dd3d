// The node of a layer with a raster of its own (raster, text and artistic
// layers): composited from the plane the layer's RasterPlane() gives, through
// a cache only when a mask, Dissolve, blend-if or effects must prepare it.
#pragma once

#include "document/compositing/cBaseNodeSG.h"

namespace Qorva {
namespace Document {
namespace Detail {

class cBaseRasterLayerSG : public cBaseNodeSG
{
public:
    void InitCache(const DataStorage::PixelPlane& templ, cBaseNodeSG* old, int shift) override;
    void BuildResult(DataStorage::PixelPlane& target, const cDirtySG& dirty, bool first,
                     LayerEffect::sBufferMgr& buffers) const override;

    // Carries the old node's pending dirt over and adds the tiles in which
    // the old and the new layer's pixels differ.
    void RestoreDirty(cBaseNodeSG* old, const DataStorage::ChannelSet& channels);
    // Effects, an active blend-if filter, a mask that is idle or shapes the
    // layer on a document of the size, or Dissolve.
    bool NeedsCache(const SizeT<int>& document) const;
    // What the mask, when it applies, does to the layer's pixels on a
    // document of the size: a mask at full value over all of them composes as
    // no mask, one at 0 over all of them shows none of them; neither needs a
    // cache of the document, so that such masks cost none each.
    enum MaskCover
    {
        MaskRevealsAll,
        MaskHidesAll,
        MaskShapes
    };
    MaskCover maskCover(const SizeT<int>& document) const;

private:
    void rebuildCache(const DataStorage::PixelPlane& plane, const DataStorage::PixelPlane& target) const;
};

// The three kinds differ only in the layer they are made for.
class cRasterLayerSG : public cBaseRasterLayerSG
{
public:
    ~cRasterLayerSG() override;
};

class cTextLayerSG : public cBaseRasterLayerSG
{
public:
    ~cTextLayerSG() override;
};

class cArtisticLayerSG : public cBaseRasterLayerSG
{
public:
    ~cArtisticLayerSG() override;
};

} // namespace Detail
} // namespace Document
} // namespace Qorva
