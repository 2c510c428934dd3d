// The walk that turns a document's layer tree into the layer records of a
// PSD or PSB file, bottom layer first, with a divider and a closing record
// around the members of each group.
#pragma once

#include "document/model/LayerVisitor.h"
#include "formats/psd/PSDLayerStruct.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/ChannelTypes.h"

#include <set>
#include <vector>

namespace Qorva {
namespace CMM {
class cProfile;
}
namespace DataStorage {
class PixelPlane;
}
namespace Document {

class ActiveLayers;

namespace FileFormat {

// Serves one save on one thread: made with the document's facts, walked
// once by the root group's Accept, then its records and active records are
// taken by the save options. Owns its records (whose channels share the
// layers' tiles) and holds the document's profile.
class PsdLayerVisitor : public LayerVisitor
{
public:
    // channels: the document's channel set; Alpha and Mask are left out.
    // active may be null (no layer is selected).
    PsdLayerVisitor(const SizeT<int>& documentSize, const DataStorage::ChannelSet& channels,
                    const ActiveLayers* active, DataStorage::ChannelType type,
                    const SmartPtr<CMM::cProfile>& profile, bool textData);
    ~PsdLayerVisitor() override;

    void EnterLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void VisitRasterLayer(const RasterLayer* layer) override;
    void VisitArtisticLayer(const ArtisticLayer* layer) override;
    // The rendered pixels of the text, as for an artistic layer.
    void VisitTextLayer(const TextLayer* layer) override;

    // The fields every record of a layer takes from it: id, name, bounds,
    // blend settings, locks and state with their flag bits, the mask entry,
    // and the record's place among the active records.
    void VisitLayer(PSDLayerStruct& record, const Layer* layer);
    // The one record of a flat plane saved with transparency: "Layer 1"
    // over the plane, or over the opaque part of its alpha.
    static void VisitPixelPlane(PSDLayerStruct& record, const DataStorage::PixelPlane& plane);

    int nextLayerId = 1;
    DataStorage::ChannelSet channels;
    RectT<int> documentBounds;
    const ActiveLayers* activeLayers;
    DataStorage::ChannelType channelType;
    SmartPtr<CMM::cProfile> profile;
    bool writeTextData;
    std::vector<PSDLayerStruct> records;
    std::set<quint32> activeRecords;

private:
    // The record of a layer with pixels; with dropEmpty, a layer that shows
    // nothing gives none (its id stays used).
    // Answers whether a record was appended.
    bool VisitPixels(const Layer* layer, const DataStorage::PixelPlane& plane, bool dropEmpty);
    // The type-layer tree of a text layer's record: transform, text and
    // warp descriptors and the EngineData text with its resources.
    void AddTextData(PSDLayerStruct& record, const TextLayer* layer) const;
    // The entries of a group's divider and closing records: transparency and
    // one per group channel, all without pixels.
    void AddGroupChannels(PSDLayerStruct& record, const LayerGroup* group) const;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
