// The layer records of a file made into the layer tree of a new document:
// groups from their divider and closing records, raster layers with their
// masks, blend settings and blend-if ranges, and the active layers.
#include "formats/psd/PsdFileStruct.h"

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/DocumentLoading.h"
#include "formats/psd/PsdProgressEngine.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageHelpers.h"

#include <QColor>
#include <QImage>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

constexpr int ThumbnailSide = 256;

bool IsEmptyRect(const RectT<int>& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// An 8-bit level in the sample type: 255 is the full value of each type.
void FillWithLevel(DataChannel& channel, ChannelType type, quint8 level)
{
    const quint8 v8 = level;
    const quint16 v16 = quint16(level * 257);
    const float vf = float(level) / 255.0f;
    switch (type) {
    case ChannelTypeUInt16:
        channel.fillRect(channel.bounds(), &v16);
        break;
    case ChannelTypeFloat:
        channel.fillRect(channel.bounds(), &vf);
        break;
    default:
        channel.fillRect(channel.bounds(), &v8);
        break;
    }
}

// The offset of a raster of the given size on the document, for the
// document's area in the raster's coordinates. An offset further left or up
// than the raster's size (which leaves the raster off the document) becomes
// minus that size, where the raster still covers none of the document, so
// that the area's corners stay within an int whatever the file's bounds say.
PointT<int> DocumentCorner(const PointT<int>& offset, const SizeT<int>& size)
{
    return PointT<int>(std::max(offset.x, -size.width), std::max(offset.y, -size.height));
}

// The largest id of the tree plus one: the walk numbers its layers itself
// instead of asking the document for a free id at every layer.
unsigned FirstFreeId(const DocumentData& document)
{
    FnMakeLayerId ids;
    document.root()->Accept(&ids);
    unsigned next = 1;
    for (unsigned id : ids.ids)
        next = std::max(next, id + 1);
    return next;
}

} // namespace

void PsdFileStruct::ActiveRule(const PSDLayerStruct& record, unsigned id, ActiveLayers& active) const
{
    const bool isActive = m_activeLayers.empty() ? record.layerId == int(m_targetLayer)
                                                 : m_activeLayers.count(quint32(record.layerId)) != 0;
    if (isActive && id != 0) active.layerIds.append(id);
}

void PsdFileStruct::CommonAttributes(Layer& layer, const DocumentData& document, const PSDLayerStruct& record)
{
    // The cache bits of the state stay invalid: the layer has not measured
    // its bounds yet.
    layer.SetState(record.state | StateBoundsInvalid | StateMaskBoundsInvalid);
    layer.SetLayerLocks(record.locks);
    layer.SetName(record.name);

    ChannelSet blend = document.channelSet();
    const ChannelSet maskOnly(1, ChannelMask);
    blend -= maskOnly;
    const auto mask = std::find_if(record.channels.begin(), record.channels.end(),
                                   [](const ChannelStruct& c) { return c.channel == ChannelMask; });
    if (mask != record.channels.end()) {
        ReadMask(layer, document, *mask, record);
        if (!(record.maskFlags & 0x2)) blend |= maskOnly;
    }
    for (const ChannelStruct& entry : record.channels) {
        if (entry.channel == ChannelMask || entry.channel == ChannelNone) continue;
        if (record.blendRestrictions.count(quint32(qint32(entry.id))) != 0)
            blend -= ChannelSet(1, entry.channel);
    }
    layer.SetBlendChannels(blend);

    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner.data()->SetMode(record.blendMode);
    combiner.data()->SetOpacityCoeff(record.opacity);
    layer.SetCombiner(combiner);
}

struct PsdFileStruct::RowlessMask
{
    SharedPtr<DataChannel> raster;
    PointT<int> origin;
    QImage thumbnail;
};

bool PsdFileStruct::IsRowlessMask(const PSDLayerStruct& record, const ChannelStruct& mask,
                                  RowlessMaskKey& key)
{
    if (mask.length > 2) return false;
    const RectT<int>& r = record.maskBounds;
    key = IsEmptyRect(r) ? RowlessMaskKey(record.maskColor, 0, 0, 0, 0)
                         : RowlessMaskKey(record.maskColor, r.left, r.top, r.right, r.bottom);
    return true;
}

void PsdFileStruct::ReadMask(Layer& layer, const DocumentData& document, const ChannelStruct& mask,
                             const PSDLayerStruct& record)
{
    // A document's masks that reveal or hide all, or hold no rows alike,
    // cost one raster of the document between them, not one each.
    RowlessMaskKey key;
    const bool rowless = IsRowlessMask(record, mask, key);
    if (rowless) {
        const auto found = m_rowlessMasks.find(key);
        if (found != m_rowlessMasks.end()) {
            layer.SetMask(found->second->raster);
            layer.SetMaskOffset(found->second->origin);
            if (!found->second->thumbnail.isNull())
                layer.UpdateThumbnail(found->second->thumbnail, /*mask=*/true, QString());
            return;
        }
    }
    std::shared_ptr<RowlessMask> made(rowless ? new RowlessMask : nullptr);
    RectT<int> r = record.maskBounds;
    if (mask.length > 2 && IsEmptyRect(r)) r = record.bounds;
    const SizeT<int> docSize = document.size();
    const int rw = IsEmptyRect(r) ? 0 : r.right - r.left;
    const int rh = IsEmptyRect(r) ? 0 : r.bottom - r.top;
    const ChannelType type = m_channelType;
    SharedPtr<DataChannel> raster(
        new DataChannel(SizeT<int>(std::max(docSize.width, rw), std::max(docSize.height, rh)), type));
    FillWithLevel(*raster.data(), type, record.maskColor);
    const PointT<int> at(IsEmptyRect(r) ? 0 : std::max(r.left, 0), IsEmptyRect(r) ? 0 : std::max(r.top, 0));
    if (mask.data && mask.data->type() == type && mask.data->width() > 0 && mask.data->height() > 0)
        raster.data()->copy(*mask.data, mask.data->bounds(), at);
    const PointT<int> origin(IsEmptyRect(r) ? 0 : std::min(r.left, 0),
                             IsEmptyRect(r) ? 0 : std::min(r.top, 0));
    layer.SetMask(raster);
    layer.SetMaskOffset(origin);
    if (made) {
        made->raster = raster;
        made->origin = origin;
        m_rowlessMasks.emplace(key, made);
    }

    // The thumbnail shows the document's part of the mask in 8 bits. Only
    // the mask's own rectangle differs from its colour, unless the document
    // reaches beyond the raster, where it reads 0.
    if (docSize.width <= 0 || docSize.height <= 0) return;
    const PointT<int> corner = DocumentCorner(origin, raster->size());
    const RectT<int> area(-corner.x, -corner.y, docSize.width - corner.x, docSize.height - corner.y);
    RectT<int> busy = area;
    if (raster->bounds().contains(area))
        busy = mask.data ? RectT<int>(at.x, at.y, at.x + mask.data->width(), at.y + mask.data->height())
                         : RectT<int>();
    // An 8-bit mask is sampled in place: a copy would cost another table of
    // the document for every mask.
    DataChannel converted;
    if (type != ChannelTypeUInt8) converted = DataChannel(*raster, ChannelTypeUInt8);
    const DataChannel* thumb = type == ChannelTypeUInt8 ? raster.constData() : &converted;
    QImage image;
    if (ThumbnailToQImage(image, thumb, area, busy, QColor(Qt::white), ThumbnailSide)) {
        layer.UpdateThumbnail(image, /*mask=*/true, QString());
        // The image as the layer keeps it, so that the layers sharing the
        // raster share its thumbnail too instead of a copy each.
        if (made) {
            const QList<QImage> stored = layer.thumbnails(/*mask=*/true);
            made->thumbnail = stored.isEmpty() ? image : stored.first();
        }
    }
}

void PsdFileStruct::CombinerFilter(Layer& layer, const PSDLayerStruct& record)
{
    if (record.grayRanges != BlendingRanges()) {
        Layer::FilterPtr filter(new LayerCombinerFilter);
        filter.data()->SetBytes(record.grayRanges.values.data());
        layer.SetCombinerFilter(filter);
    }
}

shared_ptr<Layer> PsdFileStruct::GetRasterLayer(DocumentData& document, const PSDLayerStruct& record)
{
    const SizeT<int> size = RasterSize(record.bounds);
    RasterLayer::PlanePtr plane(
        new PixelPlane(ChannelSet::standardChannels(m_colorSpace, true), m_channelType, size));
    // The plane is filled while this is its only holder: the layer's copy
    // would be cloned by a write through a shared pointer.
    PixelPlane& pixels = *plane.data();
    if (DataChannel* alpha = pixels.channelWriteOnly(ChannelAlpha)) FillWithLevel(*alpha, m_channelType, 255);
    for (const ChannelStruct& entry : record.channels) {
        if (entry.channel == ChannelMask || entry.channel == ChannelNone || !entry.data) continue;
        if (!pixels.hasChannel(entry.channel) || entry.data->type() != pixels.channelType(entry.channel))
            continue;
        if (entry.data->width() <= 0 || entry.data->height() <= 0) continue;
        pixels.channelReadWrite(entry.channel)->copy(*entry.data, entry.data->bounds(), PointT<int>(0, 0));
    }
    CheckMonotone(pixels);

    RasterLayer* raster = new RasterLayer;
    shared_ptr<Layer> layer(raster);
    raster->SetPlane(plane);
    raster->SetOffset(record.offset);
    CommonAttributes(*raster, document, record);

    // The thumbnail shows the layer on the document, sampled from the
    // layer's own pixels: a document-size copy per layer would cost each of
    // many small layers on a large canvas the whole canvas.
    const SizeT<int> docSize = document.size();
    if (docSize.width > 0 && docSize.height > 0) {
        const PointT<int> corner = DocumentCorner(record.offset, pixels.size());
        const RectT<int> area(-corner.x, -corner.y, docSize.width - corner.x, docSize.height - corner.y);
        PixelPlane onDocument(pixels);
        onDocument.setProfile(document.profile());
        QImage image;
        if (ThumbnailToQImage(image, onDocument, area, ThumbnailSide))
            raster->UpdateThumbnail(image, /*mask=*/false, QString());
    }

    CombinerFilter(*raster, record);
    return layer;
}

void PsdFileStruct::GetLayerGroup(DocumentData& document, const PSDLayerStruct& record, ActiveLayers& active,
                                  LayerGroup* group)
{
    if (!group) return;
    CommonAttributes(*group, document, record);
    ActiveRule(record, group->id(), active);
}

void PsdFileStruct::GetLayers(DocumentData& document, RecordIterator& it, ActiveLayers& active,
                              LayerGroup* parent)
{
    // A group is filled while this walk holds its only reference and joins
    // its parent when it closes; nothing is added to the parent meanwhile,
    // so it lands where a group added at its divider would. The open groups
    // live in this list, so nesting costs no stack.
    struct OpenGroup
    {
        shared_ptr<Layer> layer;
        LayerGroup* group;
    };
    std::vector<OpenGroup> open;
    size_t unmade = 0;
    unsigned nextId = FirstFreeId(document);

    auto place = [&](shared_ptr<Layer>& layer) {
        if (!open.empty())
            open.back().group->AddChild(layer, 0, InsertBefore);
        else if (parent)
            parent->AddChild(layer, 0, InsertBefore);
        else
            document.internalAddLayer(layer, 0, 0, InsertBefore);
    };
    auto close = [&] {
        shared_ptr<Layer> layer = open.back().layer;
        open.pop_back();
        place(layer);
    };

    const RecordIterator end = m_layers.end();
    for (; it != end; ++it) {
        const PSDLayerStruct& record = *it;
        if (record.sectionType == 3) {
            if (open.size() >= MaxGroupNesting) {
                ++unmade;
                continue;
            }
            LayerGroup* group = new LayerGroup;
            shared_ptr<Layer> layer(group);
            group->SetId(nextId++);
            open.push_back({layer, group});
        } else if (record.sectionType != 0) {
            if (unmade != 0) {
                --unmade;
            } else if (!open.empty()) {
                GetLayerGroup(document, record, active, open.back().group);
                close();
            } else if (parent) {
                GetLayerGroup(document, record, active, parent);
                return;
            } else {
                throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
            }
        } else {
            // A type layer whose text cannot be shown as made comes in as pixels.
            shared_ptr<Layer> layer;
            if (m_textLayers) layer = GetTextLayer(document, record);
            if (!layer.get()) layer = GetRasterLayer(document, record);
            const unsigned id = nextId++;
            layer.data()->SetId(id);
            ActiveRule(record, id, active);
            place(layer);
        }
        m_progressEngine->Next();
    }
    // Groups whose closing records never came keep what they hold and the
    // defaults of a new group.
    while (!open.empty())
        close();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
