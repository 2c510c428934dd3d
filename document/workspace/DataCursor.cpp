// The calculation of a cursor's pixels: one layer's plane or one of its
// channels, the merged image of several layers, an alpha, mask or selection
// channel, each cut to the selection of the copy.
#include "document/workspace/DataCursor.h"

#include "color/bridge/ColorManagedCopy.h"
#include "color/planes/ContainerCopy.h"
#include "color/planes/PixelPlane.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/workspace/ClipboardMimeData.h"
#include "document/workspace/ClipboardPixels.h"
#include "document/workspace/UserCommands.h"
#include "document/workspace/WorkSpace.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace Document {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;

namespace {

// Used when cropping, both for the format of the new plane and for the set of channels copied into
// it, so that the two agree.
constexpr int kAllChannels =
    DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra | DataStorage::ChannelFilterUser;

// Returns in the first pass of the loop; an empty set gives ChannelNone.
int firstChannel(const ChannelSet& set)
{
    for (DataStorage::Channel id : set)
        return id;
    return DataStorage::ChannelNone;
}

// The leading 2 is the number of channel ids that follow.
ChannelSet grayAlpha()
{
    return ChannelSet(2, DataStorage::ChannelGray, DataStorage::ChannelAlpha);
}

// The plane of one document-positioned layer copied into the document's
// frame, in the document's format; the layer's alpha comes along even when
// the document's own set has none, so that uncovered pixels stay transparent.
PixelPlane fullCopy(const DocumentData& doc, const RasterLayer& layer)
{
    const PixelPlane& source = layer.RasterPlane();
    // Only the colour channels are taken from the document's set. Alpha is then added explicitly,
    // which is what allows the alpha channel to be dereferenced below without a check.
    ChannelSet set = doc.channelSet().filter(DataStorage::ChannelFilterColor);
    set |= ChannelSet(1, DataStorage::ChannelAlpha);
    PixelPlane plane(set, doc.channelType(), doc.size(), doc.profile());
    DataStorage::copy(plane, source, source.bounds(), layer.offset());
    // A layer without alpha is opaque inside its own rectangle only. A 100 × 50 layer at (20, 10)
    // fills (20, 10, 120, 60).
    if (!source.hasChannel(DataStorage::ChannelAlpha)) {
        const PointT<int> at = layer.offset();
        Detail::FillOpaque(*plane.channelReadWrite(DataStorage::ChannelAlpha),
                           RectT<int>(at.x, at.y, at.x + source.width(), at.y + source.height()));
    }
    // Has to follow the alpha steps above, because it scales the values they wrote. Alpha outside
    // the mask's rectangle is not touched.
    if (layer.mask())
        Detail::MultiplyBy(*plane.channelReadWrite(DataStorage::ChannelAlpha), *layer.mask().constData(),
                           layer.maskOffset());
    return plane;
}

// Gray from the layer's channel c and Alpha from its alpha, in the document's frame.
PixelPlane oneChannelCopy(const DocumentData& doc, const RasterLayer& layer, int c)
{
    const PixelPlane& source = layer.RasterPlane();
    PixelPlane plane(grayAlpha(), doc.channelType(), doc.size());
    // A layer that lacks channel c still gets its alpha written below; only the Gray step is left
    // out.
    if (const DataChannel* channel = source.channelReadOnly(c))
        Detail::CopyInto(*plane.channelReadWrite(DataStorage::ChannelGray), *channel, layer.offset());
    if (const DataChannel* alpha = source.channelReadOnly(DataStorage::ChannelAlpha))
        Detail::CopyInto(*plane.channelReadWrite(DataStorage::ChannelAlpha), *alpha, layer.offset());
    else
        Detail::FillOpaque(*plane.channelReadWrite(DataStorage::ChannelAlpha),
                           RectT<int>(layer.offset().x, layer.offset().y, layer.offset().x + source.width(),
                                      layer.offset().y + source.height()));
    return plane;
}

} // namespace

// Only references and ids are stored here; no pixels are read until Calculate.
DataCursor::DataCursor(const WorkSpace* source, const shared_ptr<DocumentData>& document_,
                       unsigned selectionId_, const ChannelSet& channels_, const ActiveLayers& activeLayers_)
    : sourceWorkSpace(source), document(document_), selectionId(selectionId_), channels(channels_),
      activeLayers(activeLayers_)
{
}

// Tries the cases in a fixed order: one raster layer, the merged image, mask or alpha, and last
// the selection channel. Each case builds its plane in a local variable and swaps it into out when
// complete, which is why a return of false leaves out as it was.
bool DataCursor::Calculate(PixelPlane& out) const
{
    if (activeLayers.effectsActive || !document) return false;
    // Both stay referenced until the end, even when the reference is replaced below.
    const shared_ptr<DocumentData> doc = document;
    const shared_ptr<Selection> selection = doc->GetSelection(selectionId, /*withContent=*/true);

    const ChannelSet colour = channels.filter(DataStorage::ChannelFilterColor);
    const ChannelSet docColour = doc->channelSet().filter(DataStorage::ChannelFilterColor);
    // With no active layer, or with several, the id is 0 and the single-layer case is not meant to
    // apply.
    const unsigned single = activeLayers.layerIds.size() == 1 ? activeLayers.layerIds.front() : 0;
    const shared_ptr<Layer>& singleLayer = doc->GetLayer(single);
    // The cast relies on the type check before it. A group or another kind of layer leaves raster
    // null, so its colour is taken from the merged image further down.
    const RasterLayer* raster = singleLayer && singleLayer->LayerType() == LayerTypeRaster
                                    ? static_cast<const RasterLayer*>(singleLayer.get())
                                    : nullptr;

    if (colour.count > 0 && raster) {
        // Copying all colour channels, or the only one the document has, keeps the document's
        // format. In an RGB document, red alone has count 1 and differs from the document's set,
        // so it becomes Gray with Alpha; in a gray document, Gray equals the set and goes through
        // fullCopy.
        PixelPlane plane = colour.count > 1 || colour == docColour
                               ? fullCopy(*doc, *raster)
                               : oneChannelCopy(*doc, *raster, firstChannel(colour));
        out.swap(plane);
        ApplySelection(out, selection);
        return true;
    }

    if (colour.count > 0) {
        // The merged image: of the whole version, or of a version holding only the active layers.
        shared_ptr<DocumentData> version = doc;
        // A separate version is built only when layers are active and the root has more than one
        // child. Otherwise doc itself is merged and the cursor keeps its reference.
        const bool onlyActive = !activeLayers.layerIds.isEmpty() && doc->root()->children().size() > 1;
        if (onlyActive) {
            // The new version starts without layers but with the document's channels, sample type,
            // profile and size, so the duplicated layers find the same frame and colour format as
            // in doc.
            version = shared_ptr<DocumentData>(new DocumentData);
            DocumentData* v = version.data();
            v->SetChannelSet(doc->channelSet());
            v->SetChannelType(doc->channelType());
            v->SetProfile(doc->profile());
            v->SetSize(doc->size());
        }
        PixelPlane merged;
        {
            // The workspace lives only inside this block. Whatever is needed from it, the merged
            // pixels and possibly the document, has to be taken out before the block ends.
            WorkSpace temporary;
            temporary.SetGenerateThumbnail(false);
            snapshots_t versions;
            versions.snapshots.append(SnapshotInfo(version, QString()));
            versions.activeIndex = 0;
            // Has to come before Duplicate, which works on the document the workspace holds.
            temporary.SetDocuments(versions, QString(), /*markClean=*/true);
            if (onlyActive) {
                // Reads activeLayers, so the list may be cleared only after this call.
                UserCommands::Duplicate(&temporary, doc, activeLayers, PointT<int>(0, 0), QString(),
                                        QString());
                // From now on the cursor stands for the merged version: a later
                // paste takes its pixels instead of copying layers.
                activeLayers.Clear();
                // Taken from the workspace and not from version: versions are not changed in
                // place, so the one holding the duplicated layers is the workspace's current
                // document.
                document = temporary.CurrentDocument();
            }
            merged = PixelPlane(*temporary.SG_DataPyramid());
        }
        // The selection comes from doc, found before the reference was replaced; the temporary
        // version is not asked for one.
        ApplySelection(merged, selection);
        const ChannelSet mergedColour = merged.channelSet(DataStorage::ChannelFilterColor);
        // One channel out of several is turned into Gray with Alpha, as for a single layer. When
        // the merged image has just that one colour channel, the sets are equal and the plane is
        // kept. The selection has already cropped merged, so gray takes its size and the copies
        // need no offset.
        if (colour.count == 1 && mergedColour != colour) {
            PixelPlane gray(grayAlpha(), merged.commonType(), merged.size());
            if (const DataChannel* c = merged.channelReadOnly(firstChannel(colour)))
                Detail::CopyInto(*gray.channelReadWrite(DataStorage::ChannelGray), *c, PointT<int>(0, 0));
            if (const DataChannel* a = merged.channelReadOnly(DataStorage::ChannelAlpha))
                Detail::CopyInto(*gray.channelReadWrite(DataStorage::ChannelAlpha), *a, PointT<int>(0, 0));
            else
                Detail::FillOpaque(*gray.channelReadWrite(DataStorage::ChannelAlpha));
            merged.swap(gray);
        }
        out.swap(merged);
        return true;
    }

    // Reached only when no colour channel was asked for. The selection flag takes precedence over
    // mask and alpha, and mask takes precedence over alpha.
    if (!channels.flags[DataStorage::ChannelSelection]) {
        const bool mask = channels.flags[DataStorage::ChannelMask];
        if (!mask && !channels.flags[DataStorage::ChannelAlpha]) return false;
        // Alpha and mask are properties of one layer: without a single active
        // layer there is nothing to take them from.
        if (!singleLayer) return false;
        PixelPlane plane;
        if (mask) {
            // A mask is delivered with 8-bit samples, while alpha below uses the document's sample
            // type. Any single layer will do here, since masks are not limited to raster layers.
            PixelPlane gray(ChannelSet(1, DataStorage::ChannelGray), DataStorage::ChannelTypeUInt8,
                            doc->size());
            DataChannel* g = gray.channelReadWrite(DataStorage::ChannelGray);
            if (singleLayer->mask())
                Detail::CopyInto(*g, *singleLayer->mask().constData(), singleLayer->maskOffset());
            else
                Detail::FillOpaque(*g); // a layer without a mask shows all of itself
            plane.swap(gray);
        } else {
            PixelPlane gray(ChannelSet(1, DataStorage::ChannelGray), doc->channelType(), doc->size());
            DataChannel* g = gray.channelReadWrite(DataStorage::ChannelGray);
            // Three outcomes: the raster layer's own alpha, full opacity over the rectangle of a
            // raster layer without alpha, or full opacity over the whole document for a layer that
            // is not raster.
            const DataChannel* alpha =
                raster ? raster->RasterPlane().channelReadOnly(DataStorage::ChannelAlpha) : nullptr;
            if (alpha)
                Detail::CopyInto(*g, *alpha, raster->offset());
            else if (raster)
                Detail::FillOpaque(*g, RectT<int>(raster->offset().x, raster->offset().y,
                                                  raster->offset().x + raster->RasterPlane().width(),
                                                  raster->offset().y + raster->RasterPlane().height()));
            else
                Detail::FillOpaque(*g);
            plane.swap(gray);
        }
        out.swap(plane);
        // The plane holds only Gray at this point, so an applied selection is added as a new Alpha
        // channel and the copied values stay unscaled.
        ApplySelection(out, selection);
        return true;
    }

    // The selection channel itself, at its own size: no selection is applied to it.
    PixelPlane plane;
    // Without a selection raster the result is still a plane, 8-bit Gray in the document's size,
    // and the call succeeds.
    if (selection && selection->Raster())
        plane = PixelPlane(*selection->Raster().constData(), DataStorage::ChannelGray);
    else
        plane =
            PixelPlane(ChannelSet(1, DataStorage::ChannelGray), DataStorage::ChannelTypeUInt8, doc->size());
    out.swap(plane);
    return true;
}

// DataCursor is the second base of both classes, so its address inside the object differs from
// that of the QMimeData part. The pointer is adjusted by the conversion from the concrete class,
// which is why each class is tried by name. qobject_cast gives null for null, so null data returns
// null.
const DataCursor* DataCursorOf(const QMimeData* data)
{
    if (const ClipboardMimeData* c = qobject_cast<const ClipboardMimeData*>(data)) return c;
    if (const DragAndDropMimeData* d = qobject_cast<const DragAndDropMimeData*>(data)) return d;
    return nullptr;
}

void ApplySelection(PixelPlane& plane, const shared_ptr<Selection>& selection)
{
    if (!selection || !selection->Raster()) return;
    // These bounds are in the raster's own coordinates, so they need the selection's offset before
    // they can be compared with the plane.
    const RectT<int> bounds = selection->OpacityBounds();
    if (bounds.isEmpty()) return;
    const PointT<int> at = selection->offset();
    const DataChannel& raster = *selection->Raster().constData();
    if (!plane.hasChannel(DataStorage::ChannelAlpha)) {
        // A plane without a common sample type reports 0; the new alpha is then 8-bit.
        const int type = plane.commonType() ? plane.commonType() : int(DataStorage::ChannelTypeUInt8);
        plane.addChannel(DataStorage::ChannelAlpha, type);
        Detail::CopyInto(*plane.channelReadWrite(DataStorage::ChannelAlpha), raster, at);
    } else {
        Detail::MultiplyBy(*plane.channelReadWrite(DataStorage::ChannelAlpha), raster, at);
    }
    // Bounds of (5, 5, 25, 15) with the selection at (100, 50) give the box (105, 55, 125, 65), a
    // crop of 20 × 10.
    const RectT<int> box = bounds.translated(at.x, at.y);
    if (plane.size() == box.size()) return;
    // The profile is passed on so that the cropped colours keep their meaning. The copy offset is
    // the negated corner, (-105, -55) in the example, which brings the corner of the box to (0,
    // 0).
    PixelPlane cropped(plane.pixelFormat(kAllChannels), box.size(), plane.profile());
    DataStorage::copy(cropped, plane, plane.channelSet(kAllChannels), plane.bounds(),
                      PointT<int>(-box.left, -box.top));
    plane.swap(cropped);
}

} // namespace Document
} // namespace Qorva
