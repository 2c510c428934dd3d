// The layer export: records filled from the layers' settings, pages made by
// placing each layer's plane (and each mask) into a plane of the document's
// size. Whole aligned tiles are shared with the layer, not copied.
#include "formats/tiff/TiffLayerVisitor.h"

#include "color/planes/ContainerCopy.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/TextLayer.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

std::array<quint8, 4> RangeOf(const LayerCombinerFilter::sParam& param)
{
    return {{param.blackLow, param.blackHigh, param.whiteLow, param.whiteHigh}};
}

} // namespace

TiffLayerVisitor::TiffLayerVisitor(const SizeT<int>& documentSize, const QList<unsigned>& activeLayerIds,
                                   const ProfilePtr& documentProfile, const ChannelSet& documentChannels,
                                   ChannelType documentType)
    : LayerVisitor(/*groupsFirst=*/true, /*forward=*/false), m_active(activeLayerIds),
      m_bounds(0, 0, documentSize.width, documentSize.height), m_profile(documentProfile),
      m_channels(documentChannels), m_type(documentType)
{
}

TIFFLayerStruct TiffLayerVisitor::CommonRecord(const Layer& layer, bool group) const
{
    TIFFLayerStruct record;
    record.layerId = qint32(layer.id());
    record.ownerId = qint32(m_owner);
    record.name = layer.name();
    record.layerType = qint32(layer.LayerType());
    record.state = qint32(layer.state());
    record.locks = qint32(layer.locks());
    record.blendChannels = layer.blendChannels();
    if (const LayerCombiner* combiner = layer.combiner().get()) {
        record.blendModeKey = qint32(combiner->Mode());
        record.opacity = combiner->Opacity();
    } else if (group) {
        record.blendModeKey = LayerCombiner::PassThrough;
    }
    if (const LayerCombinerFilter* filter = layer.combinerFilter().constData()) {
        record.blendSourceRange = RangeOf(filter->thisLayer);
        record.blendDestinationRange = RangeOf(filter->underlyingLayer);
    }
    record.selected = m_active.contains(layer.id());
    return record;
}

void TiffLayerVisitor::EnterLayerGroup(const LayerGroup* group)
{
    // The document's root group has no record; its children are the top level.
    if (group->id() == 0) return;
    m_owners.push_back(m_owner);
    TIFFLayerStruct record = CommonRecord(*group, /*group=*/true);
    m_owner = group->id();
    m_records.push_back(record);
    AddMask(*group);
}

void TiffLayerVisitor::ExitLayerGroup(const LayerGroup* group)
{
    if (group->id() == 0 || m_owners.empty()) return;
    m_owner = m_owners.back();
    m_owners.pop_back();
}

void TiffLayerVisitor::VisitRasterLayer(const RasterLayer* layer)
{
    AddPage(CommonRecord(*layer, false), *layer, layer->RasterPlane());
}

void TiffLayerVisitor::VisitTextLayer(const TextLayer* layer)
{
    // The text as it was last rendered; it is not laid out again here.
    AddPage(CommonRecord(*layer, false), *layer, layer->RasterPlane());
}

void TiffLayerVisitor::VisitArtisticLayer(const ArtisticLayer* layer)
{
    TIFFLayerStruct record = CommonRecord(*layer, false);
    record.artisticData = layer->dataHolder();
    AddPage(record, *layer, layer->RasterPlane());
}

void TiffLayerVisitor::AddPage(TIFFLayerStruct record, const Layer& layer, const PixelPlane& source)
{
    const ChannelSet channels =
        source.channelSet(ChannelFilterColor | ChannelFilterExtra | ChannelFilterUser);
    const SizeT<int> size(m_bounds.width(), m_bounds.height());
    const int type = source.commonType() ? source.commonType() : int(m_type);
    SharedPtr<PixelPlane> page(channels.count > 0 ? new PixelPlane(ChannelSet(), type, size, m_profile)
                                                  : new PixelPlane(m_channels, m_type, size, m_profile));
    PixelPlane& target = *page.data();
    for (Channel id : channels)
        target.addChannel(int(id), source.channelType(int(id)));
    // The plane copy clips to the page: what lies outside the document is
    // dropped, and the rest of the page stays 0 (transparent).
    if (channels.count > 0)
        copy(target, source, channels, source.bounds(),
             PointT<int>(layer.offset().x - m_bounds.left, layer.offset().y - m_bounds.top));
    record.plane = page;
    record.newSubfileType = 2;
    m_records.push_back(record);
    AddMask(layer);
}

void TiffLayerVisitor::AddMask(const Layer& layer)
{
    const DataChannel* mask = layer.mask().constData();
    if (!mask) return;
    TIFFLayerStruct record;
    record.layerId = qint32(layer.id());
    record.ownerId = qint32(layer.id());
    record.newSubfileType = 6;
    SharedPtr<PixelPlane> page(new PixelPlane(ChannelSet(1, ChannelGray), ChannelTypeUInt8,
                                              SizeT<int>(m_bounds.width(), m_bounds.height())));
    copy(*page.data(), *mask, ChannelGray, mask->bounds(),
         PointT<int>(layer.maskOffset().x - m_bounds.left, layer.maskOffset().y - m_bounds.top));
    record.plane = page;
    m_records.push_back(record);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
