// The clipboard commands: copy, merged copy, cut, paste and the two commands
// that turn the selected pixels into a new layer, each one undo step, and the
// flags that tell a menu which of them apply.
#include "document/workspace/UserCommands.h"

#include "color/bridge/ColorManagedCopy.h"
#include "color/planes/PixelPlane.h"
#include "document/model/RasterLayer.h"
#include "document/viewapi/ImageWindow.h"
#include "document/viewapi/ViewportLink.h"
#include "document/workspace/ClipboardMimeData.h"
#include "document/workspace/ClipboardPixels.h"
#include "document/workspace/MessageSink.h"
#include "document/workspace/Pasteboard.h"
#include "document/workspace/UserCommandsDetail.h"
#include "document/workspace/WorkSpace.h"
#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageBridge.h"

#include <QCoreApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;

namespace {

// Puts the selected pixels or layers on the clipboard as data that refers to the document, and
// turns such data, or a plain image, back into channel values or a new layer. The commands that
// change the document open a transaction on the WorkSpace, call ClearSelectedArea or
// PasteFromMimeData inside it, then commit, or roll back when the paste reports false. Those two
// helpers open no transaction themselves, so a caller must have begun one. A paste first picks one
// of the modes below from the working channels and the active layer. Positions are document
// coordinates until a layer, mask or selection offset is subtracted just before writing.
enum ePasteMode
{
    PasteNewLayer = 0,
    PasteColour = 1,
    PasteSpecial = 2
};

// Zero stands both for no active layer and for several, so a caller that tests the result treats
// the two cases alike.
unsigned targetLayer(const WorkSpace* ws)
{
    const ActiveLayers& active = ws->GetActiveLayers();
    return active.layerIds.size() == 1 ? active.layerIds.front() : 0;
}

bool has(const ChannelSet& set, int id)
{
    return set.flags[id] != 0;
}

// Gives the first id in the set's own iteration order, or ChannelNone for an empty set.
int firstChannel(const ChannelSet& set)
{
    for (DataStorage::Channel id : set)
        return id;
    return DataStorage::ChannelNone;
}

// The first argument of ChannelSet is the number of ids that follow it. Colour channels are
// dropped, so a count of 0 in the result means that no channel from alpha to extra is at work; the
// callers read that as "the layer's pixels as a whole".
ChannelSet extraChannels(const ChannelSet& set)
{
    ChannelSet x;
    for (int id = DataStorage::ChannelAlpha; id <= DataStorage::ChannelExtra; ++id)
        if (set.flags[id]) x |= ChannelSet(1, id);
    return x;
}

// A merged copy is marked by an empty ActiveLayers. The object is new on each call: the copy
// commands hand it to the clipboard, the new-layer commands keep it in a scoped pointer and never
// touch the clipboard.
ClipboardMimeData* newClipboardData(WorkSpace* ws, bool merged)
{
    return new ClipboardMimeData(ws, ws->CurrentDocument(), ws->ActiveSelectionId(), ws->WorkingChannels(),
                                 merged ? ActiveLayers() : ws->GetActiveLayers());
}

// The refusal of a paste into a channel, shown in a critical box; empty when
// the paste may go ahead.
const char* refusal(const WorkSpace* ws, unsigned target, int channel, bool intoSelection)
{
    const DocumentData& doc = *ws->CurrentDocument();
    // The selection case has to return before the layer checks, because a paste into the selection
    // needs no single active layer and target may be 0 here.
    if (intoSelection) {
        const shared_ptr<Selection>& s = doc.GetSelection(ws->ActiveSelectionId(), false);
        return s && s->isLocked() ? "Selection data locked" : nullptr;
    }
    const std::uint32_t locks = doc.TotalLayerLocks(target);
    if (locks & LockAll) return "All layer data locked";
    if (!doc.IsLayerVisible(target)) return "Layer inaccessible";
    const shared_ptr<Layer>& layer = doc.GetLayer(target);
    const bool colour = DataStorage::isColorChannel(channel);
    // Besides naming the refusal, this rules out a null layer for a colour channel, which the
    // blendChannels() call further down relies on. A mask may belong to a layer of another type,
    // so it is not tested here.
    if ((colour || channel == DataStorage::ChannelAlpha) && (!layer || layer->LayerType() != LayerTypeRaster))
        return "Layer data has non-raster type";
    if (colour && (locks & LockPixels)) return "Layer color data locked";
    if (colour && !layer->blendChannels().flags[channel])
        return "Color channel disabled in 'Blending Options'";
    if (channel == DataStorage::ChannelAlpha && (locks & LockTransparency))
        return "Layer alpha channel locked";
    if (channel == DataStorage::ChannelMask && (locks & LockMask)) return "Layer mask data locked";
    return nullptr;
}

// The texts from refusal() are lookup keys in the "Brushes" translation context, so rewording one
// there also detaches it from its translation. With no message sink the refusal goes to the log
// instead.
void showRefusal(const WorkSpace* ws, const char* text)
{
    const QString title = QCoreApplication::translate("UndoRedo", "Paste");
    const QString message = QCoreApplication::translate("Brushes", text);
    if (MessageSink* sink = ws->GetMessageSink())
        sink->Critical(title, message);
    else
        qCritical("%s: %s\n", qPrintable(title), qPrintable(message));
}

// The source's pixels; false when they cannot be made.
bool sourcePlane(const DataCursor* cursor, const QMimeData* data, PixelPlane& out)
{
    // The program's own clipboard object supplies its result plane; other data is calculated
    // through the cursor, which must then not be null.
    if (const ClipboardMimeData* clip = qobject_cast<const ClipboardMimeData*>(data)) {
        out = *clip->ResultPlane();
    } else if (!cursor->Calculate(out)) {
        return false;
    }
    // A plane without width or height counts as a failure, so the callers never centre or copy an
    // empty source.
    return out.width() > 0 && out.height() > 0;
}

} // namespace

int UserCommands::ClipboardFlags(const WorkSpace* ws)
{
    if (!ws || !ws->CurrentDocument()) return 0;
    const DocumentData& doc = *ws->CurrentDocument();
    const ChannelSet wx = extraChannels(ws->WorkingChannels());
    // With the selection itself as a working channel, copying is offered before the tests for
    // selection content, active layers and visibility, none of which matter then.
    if (has(wx, DataStorage::ChannelSelection)) return ClipboardCopy;
    const ActiveLayers& active = ws->GetActiveLayers();
    if (!doc.GetSelection(ws->ActiveSelectionId(), /*withContent=*/true) || active.layerIds.isEmpty() ||
        !(CommonVisibleFlags(ws, active) & 2))
        return 0;
    int flags = MergeFlags(ws, active) ? ClipboardCopyMerged : 0;
    const unsigned target = targetLayer(ws);
    const shared_ptr<Layer>& layer = doc.GetLayer(target);
    // Several active layers can be copied merged, but the plain copy and the cut need exactly one.
    if (!target) return flags;
    flags |= ClipboardCopy;
    const bool raster = layer && layer->LayerType() == LayerTypeRaster;
    const bool mask = has(wx, DataStorage::ChannelMask);
    const bool alpha = has(wx, DataStorage::ChannelAlpha);
    // Cutting needs something ClearSelectedArea can lower: a mask at work, on a layer of whatever
    // type, or a raster layer with either its alpha or no extra channel at work.
    if (!(mask || (raster && (wx.count == 0 || alpha)))) return flags;
    const std::uint32_t locks = doc.TotalLayerLocks(target);
    if (locks & LockAll) return flags;
    // With no extra channel at work a cut lowers the layer's alpha and leaves the colour values
    // alone, so a transparency lock withholds it just as it does when alpha itself is the working
    // channel.
    if (locks & LockTransparency) {
        if (wx.count == 0 || alpha) return flags;
    } else if ((locks & LockMask) && mask) {
        return flags;
    }
    return flags | ClipboardCut;
}

void UserCommands::CopyToClipboard(WorkSpace* ws)
{
    if (!ws || !ws->CurrentDocument()) return;
    if (Pasteboard* clipboard = QorvaClipboard())
        clipboard->setMimeData(newClipboardData(ws, false), Pasteboard::Clipboard);
}

void UserCommands::CopyMergedToClipboard(WorkSpace* ws)
{
    if (!ws || !ws->CurrentDocument()) return;
    if (Pasteboard* clipboard = QorvaClipboard())
        clipboard->setMimeData(newClipboardData(ws, true), Pasteboard::Clipboard);
}

// The copy must come first: the clipboard data refers to the document as it is at that moment, and
// in the other order it would refer to pixels already cleared. The clearing alone is the undo
// step; the copy lies outside the transaction.
void UserCommands::CutToClipboard(WorkSpace* ws)
{
    if (!ws || !ws->CurrentDocument()) return;
    CopyToClipboard(ws);
    ClearAtSelection(ws, QStringLiteral("Cut"));
}

// An empty name gives the step the name "Clear". ClearSelectedArea reports nothing back, so the
// transaction is committed whether or not there was something to clear.
void UserCommands::ClearAtSelection(WorkSpace* ws, const QString& name)
{
    if (!ws || !ws->CurrentDocument()) return;
    ws->BeginTransaction(name.isEmpty() ? QStringLiteral("Clear") : name, QString(), BusyCommand);
    ClearSelectedArea(ws);
    ws->Commit();
}

// Erases by scaling one channel, the layer's alpha or its mask, by the complement of the
// selection; colour values stay as they are. It returns without a change when there is no layer,
// no selection content or no such channel.
void UserCommands::ClearSelectedArea(WorkSpace* ws)
{
    const unsigned target = targetLayer(ws);
    const shared_ptr<Layer>& layer = ws->CurrentDocument()->GetLayer(target);
    if (!layer) return;
    // Held by value, so the selection stays alive whatever the write access below does to the
    // document's own pointers.
    const shared_ptr<Selection> selection =
        ws->CurrentDocument()->GetSelection(ws->ActiveSelectionId(), true);
    if (!selection) return;
    const ChannelSet wx = extraChannels(ws->WorkingChannels());
    DataChannel* destination = nullptr;
    PointT<int> place;
    int channel = DataStorage::ChannelAlpha;
    // Alpha is taken when it is at work or when no extra channel is. Other extra channels lead to
    // the mask, which must already exist, since none is created here.
    if (wx.count == 0 || has(wx, DataStorage::ChannelAlpha)) {
        PixelPlane* plane = ws->rwRasterLayerPlane(target, -1);
        if (!plane || !plane->hasChannel(DataStorage::ChannelAlpha)) return;
        destination = plane->channelReadWrite(DataStorage::ChannelAlpha);
        place = layer->offset();
    } else {
        if (!layer->mask()) return;
        place = layer->maskOffset();
        destination = ws->rwLayerMask(target);
        channel = DataStorage::ChannelMask;
    }
    if (!destination) return;
    // The last argument is the selection's position inside the destination: a selection at (120,
    // 80) over a layer at (100, 50) gives (20, 30).
    Detail::MultiplyByComplement(*destination, *selection->Raster().constData(), selection->offset() - place);
    ws->InvalidateLayer(target, ChannelSet(1, channel), /*dirtyBounds=*/true);
}

// Pasting with intoChannel false forces a new layer even while a single colour channel or the mask
// is at work.
void UserCommands::NewLayerByCopy(WorkSpace* ws)
{
    if (!ws || !ws->CurrentDocument()) return;
    const QScopedPointer<ClipboardMimeData> data(newClipboardData(ws, false));
    ws->BeginTransaction(QStringLiteral("New Layer By Copy"), QString(), BusyCommand);
    if (PasteFromMimeData(ws, data.data(), false))
        ws->Commit();
    else
        ws->Rollback();
}

void UserCommands::NewLayerByCut(WorkSpace* ws)
{
    if (!ws || !ws->CurrentDocument()) return;
    // Taken before the clearing: the data refers to the version before it.
    const QScopedPointer<ClipboardMimeData> data(newClipboardData(ws, false));
    // Clearing and pasting share one transaction, so a paste that fails also takes back the
    // clearing.
    ws->BeginTransaction(QStringLiteral("New Layer By Cut"), QString(), BusyCommand);
    ClearSelectedArea(ws);
    if (PasteFromMimeData(ws, data.data(), false))
        ws->Commit();
    else
        ws->Rollback();
}

void UserCommands::PasteFromClipboard(WorkSpace* ws, const QString& name)
{
    if (!ws || !ws->CurrentDocument()) return;
    Pasteboard* clipboard = QorvaClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData(Pasteboard::Clipboard) : nullptr;
    // Leaving before BeginTransaction means that an empty clipboard opens no undo step.
    if (!data) return;
    ws->BeginTransaction(name.isEmpty() ? QStringLiteral("Paste") : name, QString(), BusyCommand);
    if (PasteFromMimeData(ws, data, true))
        ws->Commit();
    else
        ws->Rollback();
}

// Chooses the point to centre on: the middle of the selection, else of the visible part of the
// image, else of the document. The mode is passed as int because the enum is local to this source
// file.
PointT<int> UserCommands::PasteCenter(const WorkSpace* ws, int mode)
{
    const DocumentData& doc = *ws->CurrentDocument();
    const int w = doc.size().width;
    const int h = doc.size().height;
    RectT<int> area(0, 0, w, h);
    const shared_ptr<Selection>& selection = doc.GetSelection(ws->ActiveSelectionId(), false);
    // When the paste goes into the selection itself, that selection is the destination and does
    // not decide the position.
    if (selection && !(mode == PasteSpecial && has(ws->WorkingChannels(), DataStorage::ChannelSelection))) {
        // The opacity bounds are relative to the selection's raster, so its offset is added to
        // reach document coordinates.
        area = selection->OpacityBounds().translated(selection->offset());
    } else if (DataView::ViewportLink* viewport =
                   ws->ImageWindow() ? ws->ImageWindow()->MasterViewport() : nullptr) {
        const SizeT<int> size = viewport->ViewportSize();
        const PointT<double> a = viewport->Viewport2Image(PointT<double>(0, 0));
        const PointT<double> b = viewport->Viewport2Image(PointT<double>(size.width, size.height));
        area = RectT<int>(int(std::lround(a.x)), int(std::lround(a.y)), int(std::lround(b.x)),
                          int(std::lround(b.y)));
    }
    PointT<int> centre((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    // A view can reach past the image. With a width of 800 and a visible range from 700 to 1300
    // the middle is 1000, which is pulled back to 799, so the centre stays on a pixel of the
    // document.
    centre.x = std::max(0, std::min(centre.x, w - 1));
    centre.y = std::max(0, std::min(centre.y, h - 1));
    return centre;
}

// Works inside the caller's transaction and returns false when nothing could be pasted, on which
// the caller has to roll back. Data with a cursor comes from a document of this program; anything
// else must offer an image.
bool UserCommands::PasteFromMimeData(WorkSpace* ws, const QMimeData* data, bool intoChannel)
{
    if (!ws || !ws->CurrentDocument() || !data) return false;
    const DataCursor* cursor = DataCursorOf(data);
    PixelPlane converted;
    if (!cursor) {
        if (!data->hasImage()) return false;
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (image.isNull()) return false;
        if (!DataStorage::QImage2DataStorage(converted, image, /*intoPlane=*/false, /*addAlpha=*/true))
            return false;
        // A foreign image becomes a new layer whatever channels are at work.
        intoChannel = false;
    }

    const DocumentData& doc = *ws->CurrentDocument();
    const ChannelSet working = ws->WorkingChannels();
    const ChannelSet wc = working.filter(DataStorage::ChannelFilterColor);
    const ChannelSet wx = extraChannels(working);
    const ChannelSet docColour = doc.channelSet().filter(DataStorage::ChannelFilterColor);
    const unsigned target = targetLayer(ws);
    int mode = PasteNewLayer;
    // A document without layers gets a new layer in any case. One working colour out of several,
    // such as one of three, selects that channel of the single active layer; in a document with
    // one colour channel the same choice equals the whole colour set and makes a new layer. Extra
    // channels decide the mode only when no colour is at work.
    if (intoChannel && !doc.root()->children().empty()) {
        if (wc.count > 0) {
            if (target && wc.count == 1 && wc != docColour) mode = PasteColour;
        } else if (has(wx, DataStorage::ChannelSelection) ||
                   (target && (has(wx, DataStorage::ChannelMask) || has(wx, DataStorage::ChannelAlpha)))) {
            mode = PasteSpecial;
        }
    }

    if (mode != PasteNewLayer) {
        const bool intoSelection = mode == PasteSpecial && has(wx, DataStorage::ChannelSelection);
        // A mask at work wins over a colour channel at work beside it. z is the set later reported
        // as changed, channel the one that is written.
        const ChannelSet z = has(wx, DataStorage::ChannelMask) ? wx : (wc.count > 0 ? wc : wx);
        const int channel =
            has(wx, DataStorage::ChannelMask) ? int(DataStorage::ChannelMask) : firstChannel(z);
        if (const char* text = refusal(ws, target, channel, intoSelection)) {
            showRefusal(ws, text);
            return false;
        }
        // Nothing to paste into: refused without a message, as a failed calculation is.
        if (intoSelection && !doc.GetSelection(ws->ActiveSelectionId(), false)) return false;
        const shared_ptr<Layer> layer = doc.GetLayer(target);
        if (!intoSelection && channel == DataStorage::ChannelMask && (!layer || !layer->mask())) return false;

        PixelPlane source;
        if (!cursor)
            source = converted;
        else if (!sourcePlane(cursor, data, source))
            return false;
        // Declared outside the branch because gray may point into it until the last write below.
        PixelPlane grayPlane;
        const DataChannel* gray = source.channelReadOnly(DataStorage::ChannelGray);
        // The destination is one channel, so a colour source is first reduced to a single gray
        // one; a source that already has gray is used directly.
        if (!gray) {
            const int type = source.colorChannelType() ? source.colorChannelType() : source.commonType();
            grayPlane = PixelPlane(ChannelSet(1, DataStorage::ChannelGray), type, source.size());
            DataStorage::copy(grayPlane, source, source.bounds(), PointT<int>(0, 0));
            gray = grayPlane.channelReadOnly(DataStorage::ChannelGray);
        }
        const DataChannel* alpha = source.channelReadOnly(DataStorage::ChannelAlpha);
        const PointT<int> centre = PasteCenter(ws, mode);
        // Centres the source on the chosen point: 101 pixels around x = 400 start at 400 - 50 =
        // 350 and end at 450.
        const PointT<int> p(centre.x - gray->width() / 2, centre.y - gray->height() / 2);
        // The origin is the source's corner in the destination's own coordinates, hence the offset
        // subtracted in each call: a corner at 350 in a layer at 20 becomes 330. A source with
        // alpha is blended in through it instead of being copied over.
        auto put = [&](DataChannel& destination, const PointT<int>& origin) {
            if (alpha)
                Detail::BlendBy(destination, *gray, *alpha, origin);
            else
                Detail::CopyInto(destination, *gray, origin);
        };

        if (intoSelection) {
            const unsigned id = ws->ActiveSelectionId();
            const PointT<int> offset = doc.GetSelection(id, false)->offset();
            DataChannel* destination = ws->rwSelectionRaster(id);
            if (!destination) return false;
            put(*destination, p - offset);
            ws->InvalidateSelection(id, /*dirtyBounds=*/true);
            // Returns before the step that makes the pasted area the selection, which would
            // otherwise replace the one just written.
            return true;
        }
        if (channel == DataStorage::ChannelMask) {
            const PointT<int> offset = layer->maskOffset();
            DataChannel* destination = ws->rwLayerMask(target);
            if (!destination) return false;
            put(*destination, p - offset);
        } else {
            const PointT<int> offset = layer->offset();
            PixelPlane* plane = ws->rwRasterLayerPlane(target, -1);
            DataChannel* destination = plane ? plane->channelReadWrite(channel) : nullptr;
            if (!destination) return false;
            put(*destination, p - offset);
        }
        ws->InvalidateLayer(target, z, /*dirtyBounds=*/true);

        // The pasted area becomes the selection.
        Selection* selection = nullptr;
        // The pixels are already in place, so a selection raster that cannot be made does not fail
        // the paste.
        DataChannel* raster = ws->CreateSelectionRaster(selection, /*activate=*/true, /*reuseActive=*/false);
        if (raster) {
            // The new selection takes the source's alpha at p itself, in document coordinates, not
            // shifted by a layer offset.
            if (alpha)
                Detail::CopyInto(*raster, *alpha, p);
            else
                Detail::FillOpaque(*raster);
            if (selection) ws->InvalidateSelection(selection->id(), /*dirtyBounds=*/true);
        }
        return true;
    }

    // A new layer: the copied layers themselves when no pixels are needed.
    PixelPlane source;
    bool havePlane = true;
    if (cursor) {
        const DocumentData& from = *cursor->document;
        const ChannelSet c = cursor->channels.filter(DataStorage::ChannelFilterColor);
        const ChannelSet fromColour = from.channelSet().filter(DataStorage::ChannelFilterColor);
        const bool special = c.count == 0 && (has(cursor->channels, DataStorage::ChannelSelection) ||
                                              has(cursor->channels, DataStorage::ChannelMask) ||
                                              has(cursor->channels, DataStorage::ChannelAlpha));
        // Pixels are needed when a selection limits the copy, when no layers are named, as in a
        // merged copy, or when one colour out of several or just extra channels were copied.
        // Otherwise, for instance with the full colour set and no selection, the layers are
        // duplicated as they are.
        havePlane = cursor->selectionId != 0 || cursor->activeLayers.layerIds.isEmpty() ||
                    (c.count == 1 && c != fromColour) || special;
        if (havePlane && !sourcePlane(cursor, data, source)) return false;
        // A calculation that merged the active layers has cleared them.
        if (!havePlane && cursor->activeLayers.layerIds.isEmpty())
            havePlane = sourcePlane(cursor, data, source);
    } else {
        source = converted;
    }
    const PointT<int> c = PasteCenter(ws, PasteNewLayer);
    if (!havePlane) {
        const SizeT<int> size = cursor->document->size();
        // The shift applies to the source document as a whole: one of 400 x 300 centred on (500,
        // 400) moves by (300, 250), and its layers keep their places relative to each other.
        ws->Duplicate(cursor->document, cursor->activeLayers,
                      PointT<int>(c.x - size.width / 2, c.y - size.height / 2));
        return true;
    }
    if (source.width() <= 0 || source.height() <= 0) return false;

    const PointT<int> p(c.x - source.width() / 2, c.y - source.height() / 2);
    unsigned parent = 0;
    unsigned sibling = 0;
    Detail::NewLayerPlace(doc, ws->GetActiveLayers(), /*intoGroup=*/true, parent, sibling);

    // Layers carry an alpha even in a document whose own set has none.
    ChannelSet set = docColour;
    set |= ChannelSet(1, DataStorage::ChannelAlpha);
    // The new plane has the receiving document's channel type and profile, not the source's, so
    // the copy below also converts.
    RasterLayer::PlanePtr plane(new PixelPlane(set, doc.channelType(), source.size(), doc.profile()));
    PixelPlane* target_ = plane.data();
    DataStorage::copy(*target_, source, source.bounds(), PointT<int>(0, 0));
    // The copy finds no alpha to transfer in such a source, so the layer's alpha is filled here.
    if (!source.hasChannel(DataStorage::ChannelAlpha))
        Detail::FillOpaque(*target_->channelReadWrite(DataStorage::ChannelAlpha));

    RasterLayer* raster = new RasterLayer;
    // The shared pointer owns the layer from here on; raster is just a typed way to set it up.
    shared_ptr<Layer> layer(raster);
    raster->SetName(ws->NextLayerName(LayerTypeRaster));
    raster->SetBlendChannels(doc.channelSet());
    raster->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    raster->SetPlane(plane);
    raster->SetOffset(p);
    // A zero id from the insertion is reported as failure, so the caller rolls back.
    return ws->internalAddLayer(layer, /*activate=*/true, parent, sibling, InsertBefore) != 0;
}

} // namespace Document
} // namespace Qorva
