// The layer export of a TIFF save: a walk over a document's layer tree that
// turns every group, raster, text and artistic layer, and every layer mask,
// into a layer record, the layers' pixels as pages of the document's size.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/model/LayerVisitor.h"
#include "formats/tiff/TIFFLayerStruct.h"
#include "pixels/base/Geometry.h"

#include <QList>

#include <vector>

namespace Qorva {
namespace Document {
class Layer;

namespace FileFormat {

// Owns the records it makes; their pages share the layers' tiles. Children
// are visited from the last of each child list to the first, the order in
// which a loader that inserts every layer at the front rebuilds the tree.
// Adjustment and vector layers have no pixels of their own and give nothing.
class TiffLayerVisitor : public LayerVisitor
{
public:
    // Pages carry the document's profile, so a layer reaches its page
    // unconverted and the file's profile describes every page. A layer
    // without pixels gets a transparent page of the document's channels.
    TiffLayerVisitor(const SizeT<int>& documentSize, const QList<unsigned>& activeLayerIds,
                     const DataStorage::ProfilePtr& documentProfile,
                     const DataStorage::ChannelSet& documentChannels, DataStorage::ChannelType documentType);

    void EnterLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void VisitRasterLayer(const RasterLayer* layer) override;
    void VisitArtisticLayer(const ArtisticLayer* layer) override;
    void VisitTextLayer(const TextLayer* layer) override;

    std::vector<TIFFLayerStruct>& Records() { return m_records; }

private:
    TIFFLayerStruct CommonRecord(const Layer& layer, bool group) const;
    void AddPage(TIFFLayerStruct record, const Layer& layer, const DataStorage::PixelPlane& source);
    void AddMask(const Layer& layer);

    unsigned m_owner = 0;
    QList<unsigned> m_active;
    RectT<int> m_bounds;
    DataStorage::ProfilePtr m_profile;
    DataStorage::ChannelSet m_channels;
    DataStorage::ChannelType m_type;
    std::vector<TIFFLayerStruct> m_records;
    std::vector<unsigned> m_owners;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
