// Layer records from a document's layers: groups as divider and closing
// records, raster, artistic and text layers with their transparency, colour
// and mask channels cut to what they show.
#include "formats/psd/PsdLayerVisitor.h"

#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/TextLayer.h"
#include "formats/core/DocumentLoading.h"
#include "pixels/store/DataChannel.h"
#include "pixels/tileutils/MirroredCopy.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// Builds layer records from a document's layers as a visitor walks them. A pixel layer gives at
// most one record, and a group gives two, one on entry and one on exit, which enclose those of its
// children. VisitLayer fills in the attributes that pixel layers and closing records share, then
// channels are added and the finished record is appended, so the order of visits becomes the order
// of the list. Ids come from one running counter shared by layers and groups. VisitPixelPlane
// stands apart: it fills a caller's record from a bare plane and touches neither list nor counter.
constexpr quint32 Key(const char (&k)[5])
{
    // The first character lands in the highest byte, so "layr" gives 0x6C617972. The casts to
    // quint8 keep a character above 0x7F from sign-extending over the others.
    return quint32(quint8(k[0])) << 24 | quint32(quint8(k[1])) << 16 | quint32(quint8(k[2])) << 8 |
           quint32(quint8(k[3]));
}

bool IsEmptyRect(const RectT<int>& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RectT<int> Moved(const RectT<int>& r, const PointT<int>& by)
{
    return RectT<int>(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
}

void FillFull(DataChannel& channel)
{
    // fillRect gets only an address, so the variable passed must have the sample type of the
    // channel.
    const quint8 u8 = 255;
    const quint16 u16 = 65535;
    const float f = 1.0f;
    switch (channel.type()) {
    case ChannelTypeUInt16:
        channel.fillRect(channel.bounds(), &u16);
        break;
    case ChannelTypeFloat:
        channel.fillRect(channel.bounds(), &f);
        break;
    default:
        channel.fillRect(channel.bounds(), &u8);
        break;
    }
}

// A new channel of the rectangle's size holding that part of source (zeros
// where the rectangle leaves the source).
SmartPtr<DataChannel> Cut(const DataChannel& source, const RectT<int>& rect, ChannelType type)
{
    // Sizes are clamped at 0, so an inverted rectangle yields an empty channel, never a negative
    // size. Callers pass the source's own sample type; a mask of another type is converted first.
    SmartPtr<DataChannel> out(new DataChannel(
        SizeT<int>(std::max(0, rect.right - rect.left), std::max(0, rect.bottom - rect.top)), type));
    if (!IsEmptyRect(rect)) out->copy(source, rect, PointT<int>(0, 0));
    return out;
}

// A length of 2 with no data marks a channel without rows; ReadMask likewise takes a mask length
// of 2 or less as rowless.
ChannelStruct Entry(qint16 id, Channel channel, const SmartPtr<DataChannel>& data, quint64 length = 0)
{
    ChannelStruct entry;
    entry.id = id;
    entry.channel = channel;
    entry.length = length;
    entry.data = data;
    return entry;
}

} // namespace

PsdLayerVisitor::PsdLayerVisitor(const SizeT<int>& documentSize, const ChannelSet& documentChannels,
                                 const ActiveLayers* active, ChannelType type,
                                 const SmartPtr<CMM::cProfile>& p, bool textData)
    : LayerVisitor(/*groupsFirst=*/false, /*forward=*/false), channels(documentChannels),
      documentBounds(0, 0, documentSize.width, documentSize.height), activeLayers(active), channelType(type),
      profile(p), writeTextData(textData)
{
    // Only colour channels remain, so AddGroupChannels can number them from 0 while alpha and mask
    // keep their negative ids.
    channels -= ChannelSet(2, ChannelAlpha, ChannelMask);
}

PsdLayerVisitor::~PsdLayerVisitor() = default;

// Callers set the base flags, and a group its fallback blend mode, before this call: flags are
// only ORed here, and the blend mode is replaced only if the layer has a combiner.
void PsdLayerVisitor::VisitLayer(PSDLayerStruct& record, const Layer* layer)
{
    record.layerId = nextLayerId++;
    record.name = layer->name();
    record.offset = layer->offset();
    // The opacity bounds are relative to the layer, so the offset moves them onto the document:
    // left 2 with offset 10 becomes 12.
    record.bounds = Moved(layer->OpacityBounds(), record.offset);
    // The active layers are given by document id but noted by record id, which is what ActiveRule
    // compares when a file is read.
    if (activeLayers && activeLayers->layerIds.contains(layer->id()))
        activeRecords.insert(quint32(record.layerId));
    if (const LayerCombiner* combiner = layer->combiner().get()) {
        record.blendMode = combiner->Mode();
        record.opacity = combiner->Opacity();
    }
    record.locks = layer->locks();
    record.state = layer->state();
    if (!(record.state & StateVisible)) record.flags |= 0x02;
    if (record.locks & (LockPixels | LockTransparency | LockAll)) record.flags |= 0x01;

    if (const DataChannel* mask = layer->mask().get()) {
        const RectT<int> found = opacityBounds(*mask, mask->bounds());
        const RectT<int> shown = IsEmptyRect(found) ? RectT<int>() : found;
        SmartPtr<DataChannel> raster;
        if (mask->type() == channelType) {
            raster = Cut(*mask, shown, channelType);
        } else {
            // The mask is written in the file's channel type, whatever type the layer holds it in.
            const DataChannel converted(*mask, channelType);
            raster = Cut(converted, shown, channelType);
        }
        record.maskBounds = Moved(shown, layer->maskOffset());
        // Without this, an empty mask would keep a zero-size rectangle displaced by the mask
        // offset instead of all zeros.
        if (IsEmptyRect(shown)) record.maskBounds = RectT<int>();
        record.channels.push_back(Entry(-2, ChannelMask, raster));
        if (!(record.state & StateMaskLinked)) record.maskFlags |= 0x01;
        // This bit means the mask is present but not applied; CommonAttributes leaves the mask out
        // of the blend channels when it finds it.
        if (!layer->blendChannels().hasChannels(ChannelSet(1, ChannelMask))) record.maskFlags |= 0x02;
    }
}

void PsdLayerVisitor::AddGroupChannels(PSDLayerStruct& record, const LayerGroup* group) const
{
    // Groups have no pixels, yet their records list alpha and each colour channel, all without
    // rows.
    record.channels.push_back(Entry(-1, ChannelAlpha, SmartPtr<DataChannel>(), 2));
    qint16 k = 0;
    for (Channel id : channels) {
        record.channels.push_back(Entry(k, id, SmartPtr<DataChannel>(), 2));
        // The divider passes a null group and so gets no restrictions; those belong to the closing
        // record.
        if (group && !group->blendChannels().hasChannels(ChannelSet(1, id)))
            record.blendRestrictions.insert(quint32(k));
        ++k;
    }
}

void PsdLayerVisitor::EnterLayerGroup(const LayerGroup* group)
{
    // ExitLayerGroup makes the same test, and the two must agree: a divider without its closing
    // record, or the reverse, would break the nesting for GetLayers.
    if (group->id() == 0) return;
    PSDLayerStruct record;
    record.layerId = nextLayerId++;
    record.name = QStringLiteral("</Layer group>");
    record.nameSource = Key("lset");
    // Type 3 opens a group for GetLayers, which takes the group's name, mask and blending from the
    // closing record, so this one carries no attributes of the layer.
    record.sectionType = 3;
    record.flags = 0x18;
    AddGroupChannels(record, nullptr);
    records.push_back(record);
}

void PsdLayerVisitor::ExitLayerGroup(const LayerGroup* group)
{
    if (group->id() == 0) return;
    PSDLayerStruct record;
    record.nameSource = Key("lset");
    record.sectionType = 2;
    record.flags = 0x18;
    // Holds only for a group without a combiner; VisitLayer overwrites it otherwise, so it has to
    // come first.
    record.blendMode = LayerCombiner::PassThrough;
    VisitLayer(record, group);
    AddGroupChannels(record, group);
    records.push_back(record);
}

// Returns false when nothing was appended, which callers must check before touching
// records.back().
bool PsdLayerVisitor::VisitPixels(const Layer* layer, const PixelPlane& plane, bool dropEmpty)
{
    PSDLayerStruct record;
    record.nameSource = Key("bgnd");
    record.flags = 0x08;
    VisitLayer(record, layer);

    const DataChannel* alpha = plane.channelReadOnly(ChannelAlpha);
    // A plane without transparency shows all of itself.
    if (!alpha && plane.width() > 0 && plane.height() > 0)
        record.bounds = Moved(plane.bounds(), record.offset);
    if (IsEmptyRect(record.bounds)) {
        if (dropEmpty) return false;
        // An empty layer that must be kept is written at the size of the document. Its channels
        // are then cut beyond the plane where needed and read zero there.
        record.bounds = documentBounds;
    }
    if (const LayerCombinerFilter* filter = layer->combinerFilter().get())
        filter->GetBytes(record.grayRanges.values.data());

    // The part of the plane the record covers, in plane coordinates.
    const RectT<int> source = Moved(record.bounds, PointT<int>(-record.offset.x, -record.offset.y));
    // Used only for the alpha made up below; a colour type of 0 falls back to the file's channel
    // type.
    const ChannelType planeType =
        ChannelType(plane.colorChannelType() ? plane.colorChannelType() : channelType);
    const bool opaque = !alpha || UniformlyOpaque(*alpha);
    // Only the record with id 1 that covers the document exactly and is fully opaque qualifies,
    // such as bounds 0, 0, 800, 600 on an 800 by 600 document. It keeps the "bgnd" key and gets no
    // alpha channel.
    const bool background = record.layerId == 1 && record.bounds.left == documentBounds.left &&
                            record.bounds.top == documentBounds.top &&
                            record.bounds.right == documentBounds.right &&
                            record.bounds.bottom == documentBounds.bottom && opaque;
    if (!background) {
        record.nameSource = Key("layr");
        SmartPtr<DataChannel> data;
        if (alpha) {
            data = Cut(*alpha, source, ChannelType(alpha->type()));
        } else {
            data = SmartPtr<DataChannel>(new DataChannel(SizeT<int>(record.bounds.right - record.bounds.left,
                                                                    record.bounds.bottom - record.bounds.top),
                                                         planeType));
            // A plane without alpha is opaque, so the channel written for it must be full rather
            // than zero.
            FillFull(*data);
        }
        record.channels.push_back(Entry(-1, ChannelAlpha, data));
    }
    qint16 k = 0;
    for (Channel id : plane.channelSet(ChannelFilterColor)) {
        const DataChannel* colour = plane.channelReadOnly(id);
        record.channels.push_back(Entry(k, id, Cut(*colour, source, ChannelType(colour->type()))));
        // The restriction is stored under the same index as the channel's id, since
        // CommonAttributes looks it up by that id.
        if (!layer->blendChannels().hasChannels(ChannelSet(1, id)))
            record.blendRestrictions.insert(quint32(k));
        ++k;
    }
    records.push_back(record);
    return true;
}

void PsdLayerVisitor::VisitRasterLayer(const RasterLayer* layer)
{
    // An empty raster layer is still a layer of the document, so it is kept; artistic and text
    // layers without visible pixels are dropped.
    VisitPixels(layer, layer->RasterPlane(), /*dropEmpty=*/false);
}

void PsdLayerVisitor::VisitArtisticLayer(const ArtisticLayer* layer)
{
    // A copy: the rendered plane belongs to the layer's shared content.
    const PixelPlane plane(layer->RasterPlane());
    VisitPixels(layer, plane, /*dropEmpty=*/true);
}

void PsdLayerVisitor::VisitTextLayer(const TextLayer* layer)
{
    const PixelPlane plane(layer->RasterPlane());
    // The pixels go as for any layer, so that every reader shows the text.
    if (!VisitPixels(layer, plane, /*dropEmpty=*/true)) return;
    // records.back() is this layer's record only because VisitPixels has just returned true.
    if (writeTextData && layer->dataHolder()) AddTextData(records.back(), layer);
}

void PsdLayerVisitor::VisitPixelPlane(PSDLayerStruct& record, const PixelPlane& plane)
{
    record.layerId = 1;
    record.name = QStringLiteral("Layer 1");
    record.bounds = plane.bounds();
    record.offset = PointT<int>(0, 0);
    record.nameSource = Key("layr");
    record.flags = 0x08;
    if (const DataChannel* alpha = plane.channelReadOnly(ChannelAlpha)) {
        const RectT<int> found = opacityBounds(*alpha, plane.bounds());
        // With no visible pixels the bounds become all zeros and each channel is cut to size 0. A
        // plane without alpha keeps its full bounds and gets no alpha entry.
        record.bounds = IsEmptyRect(found) ? RectT<int>() : found;
        record.channels.push_back(
            Entry(-1, ChannelAlpha, Cut(*alpha, record.bounds, ChannelType(alpha->type()))));
    }
    qint16 k = 0;
    for (Channel id : plane.channelSet(ChannelFilterColor)) {
        const DataChannel* colour = plane.channelReadOnly(id);
        // The offset is zero, so the record's bounds are already plane coordinates and need no
        // shift before the cut.
        record.channels.push_back(Entry(k++, id, Cut(*colour, record.bounds, ChannelType(colour->type()))));
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
