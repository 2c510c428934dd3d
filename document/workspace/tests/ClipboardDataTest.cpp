// Clipboard and drag-and-drop data: what a cursor calculates for each kind
// of copy, the cut to the selection, and the image offered to other
// applications once, reduced when large.
#include "ClipboardTestSupport.h"

#include "document/model/TextLayer.h"
#include "document/workspace/ClipboardMimeData.h"
#include "document/workspace/Pasteboard.h"
#include "document/workspace/UserCommands.h"
#include "pixels/scale/ScaleData.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace ClipboardTest;

namespace {

const SizeT<int> kDoc(200, 150);

// The cursor of a workspace's current state.
ClipboardMimeData dataOf(const WorkSpace& ws, bool merged = false)
{
    // An empty ActiveLayers asks for the merged picture instead of particular layers. The object
    // is a QObject and cannot be copied, so it must be returned directly from the constructor
    // expression; a named local would not compile.
    return ClipboardMimeData(&ws, ws.CurrentDocument(), ws.ActiveSelectionId(), ws.WorkingChannels(),
                             merged ? ActiveLayers() : ws.GetActiveLayers());
}

// Takes the channels from the caller, so one workspace can be asked for several kinds of copy
// without changing its working channels.
ClipboardMimeData dataOf(const WorkSpace& ws, const ChannelSet& channels)
{
    return ClipboardMimeData(&ws, ws.CurrentDocument(), ws.ActiveSelectionId(), channels,
                             ws.GetActiveLayers());
}

} // namespace

TEST(DataCursor, SingleLayerGivesDocumentPlaneWithLayerInPlaceAndMaskInAlpha)
{
    // Layer 30 x 20 at (10, 5) with a mask of 128 over its left half.
    RasterLayer* layer = patternRaster(1, SizeT<int>(30, 20), PointT<int>(10, 5));
    layer->SetMask(Layer::MaskPtr(rectRaster(SizeT<int>(30, 20), RectT<int>(0, 0, 15, 20), 128)));
    // The mask has its own offset in the document. It is set to the layer's (10, 5) so that mask
    // pixel (0, 0) lies on layer pixel (0, 0).
    layer->SetMaskOffset(PointT<int>(10, 5));
    WorkSpace ws;
    open(ws, newDocument(kDoc, {layer}));
    ws.SetSingleActiveLayer(1);

    PixelPlane out;
    ASSERT_TRUE(dataOf(ws).Calculate(out));
    // Without a selection nothing is cropped: the plane has the document's size, and the layer
    // sits in it at its own offset.
    EXPECT_EQ(out.size(), kDoc);
    EXPECT_EQ(at(out, ChannelRed, 10 + 7, 5 + 3), redAt(7, 3));
    EXPECT_EQ(at(out, ChannelAlpha, 10 + 7, 5 + 3), 128) << "opaque alpha times the mask";
    EXPECT_EQ(at(out, ChannelAlpha, 10 + 20, 5 + 3), 0) << "the mask's zero half";
    EXPECT_EQ(at(out, ChannelAlpha, 5, 2), 0) << "outside the layer";
    EXPECT_EQ(at(out, ChannelAlpha, 100, 100), 0);
}

// The selection's offset and the document position that must appear at (0, 0) of the result. The
// raster bounds start at (10, 20), so an offset of (5, 5) gives (15, 25).
struct CropCase
{
    PointT<int> selectionOffset;
    PointT<int> expectedOrigin;
};

class DataCursorCrop : public testing::TestWithParam<CropCase>
{
};

TEST_P(DataCursorCrop, SelectionBoundsCutThePlaneAtTheirDocumentPosition)
{
    shared_ptr<DocumentData> doc = newDocument(kDoc, {patternRaster(1, kDoc, PointT<int>(0, 0))});
    // Bounds (10, 20)-(110, 70) in raster coordinates.
    addActiveSelection(doc, 7, rectRaster(kDoc, RectT<int>(10, 20, 110, 70), 255),
                       GetParam().selectionOffset);
    WorkSpace ws;
    open(ws, doc);
    ws.SetSingleActiveLayer(1);

    PixelPlane out;
    ASSERT_TRUE(dataOf(ws).Calculate(out));
    EXPECT_EQ(out.size(), SizeT<int>(100, 50));
    const PointT<int> o = GetParam().expectedOrigin;
    EXPECT_EQ(at(out, ChannelRed, 0, 0), redAt(o.x, o.y));
    // Green holds the pattern's x and blue its y, so the last pixel tells where the crop ended.
    // For the origin (15, 25) they must be 114 and 74.
    EXPECT_EQ(at(out, ChannelGreen, 99, 49), (o.x + 99) & 255);
    EXPECT_EQ(at(out, ChannelBlue, 99, 49), (o.y + 49) & 255);
    EXPECT_EQ(at(out, ChannelAlpha, 50, 25), 255);
}

INSTANTIATE_TEST_SUITE_P(Offsets, DataCursorCrop,
                         testing::Values(CropCase{PointT<int>(0, 0), PointT<int>(10, 20)},
                                         CropCase{PointT<int>(5, 5), PointT<int>(15, 25)}));

TEST(ApplySelection, FeatheredSelectionBecomesTheAlphaOfAPlaneWithoutOne)
{
    // A gray plane without alpha under a ramp 0..250 across (4, 3)-(30, 13), offset (2, 1).
    PixelPlane plane(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(40, 20));
    auto ramp = [](int x, int) { return (x - 4) * 10; };
    Selection* s = new Selection;
    s->SetRaster(Selection::RasterPtr(rectRaster(SizeT<int>(40, 20), RectT<int>(4, 3, 30, 13), 0, ramp)));
    s->SetOffset(PointT<int>(2, 1));
    const shared_ptr<Selection> selection(s);

    ApplySelection(plane, selection);
    // The ramp's zero column is not selected: the box starts at raster x 5.
    ASSERT_EQ(plane.size(), SizeT<int>(25, 10));
    // Plane column x comes from raster column x + 5, so the three columns expect 10, 80 and 250.
    // Any mistake with the offset (2, 1) in the selection lookup would shift the ramp.
    for (int x : {0, 7, 24})
        EXPECT_EQ(at(plane, ChannelAlpha, x, 4), ramp(x + 5, 0)) << x;
}

TEST(ApplySelection, EmptyBoundsCountAsNoSelection)
{
    PixelPlane plane(rgba(), ChannelTypeUInt8, SizeT<int>(40, 20));
    Selection* s = new Selection;
    // The raster exists but selects nothing. The plane must keep its full size and not be cropped
    // to an empty box.
    s->SetRaster(Selection::RasterPtr(new DataChannel(SizeT<int>(40, 20), ChannelTypeUInt8)));
    ApplySelection(plane, shared_ptr<Selection>(s));
    EXPECT_EQ(plane.size(), SizeT<int>(40, 20));
}

TEST(DataCursor, ChannelCopies)
{
    RasterLayer* layer =
        patternRaster(1, SizeT<int>(60, 40), PointT<int>(5, 5), [](int x, int) { return x * 2; });
    // A mask of zeros would hide the whole layer, so any use of it in a channel copy shows up as
    // alpha 0.
    layer->SetMask(Layer::MaskPtr(rectRaster(SizeT<int>(60, 40), RectT<int>(0, 0, 60, 40), 0)));
    TextLayer* text = new TextLayer;
    text->SetId(2);
    shared_ptr<DocumentData> doc = newDocument(kDoc, {layer, text});
    WorkSpace ws;
    open(ws, doc);
    ws.SetSingleActiveLayer(1);

    // Red only: Gray is the layer's red, Alpha its alpha; the all-hiding mask is not applied.
    PixelPlane red;
    ASSERT_TRUE(dataOf(ws, ChannelSet(1, ChannelRed)).Calculate(red));
    EXPECT_EQ(red.channelSet(7), ChannelSet(2, ChannelGray, ChannelAlpha));
    // Gray taken from a single colour channel carries no colour profile.
    EXPECT_FALSE(red.profile());
    EXPECT_EQ(at(red, ChannelGray, 5 + 9, 5 + 4), redAt(9, 4));
    // The layer's alpha is x * 2, hence 18 at x = 9.
    EXPECT_EQ(at(red, ChannelAlpha, 5 + 9, 5 + 4), 18);

    // The selection channel without an active selection: document-size zero Gray.
    PixelPlane selection;
    ASSERT_TRUE(dataOf(ws, ChannelSet(1, ChannelSelection)).Calculate(selection));
    EXPECT_EQ(selection.size(), kDoc);
    EXPECT_EQ(selection.channelSet(7), ChannelSet(1, ChannelGray));
    EXPECT_EQ(selection.channelType(ChannelGray), ChannelTypeUInt8);
    // Starts at 1 so that the 0 checked below must have been written by isMonotone.
    uint8_t value = 1;
    EXPECT_TRUE(selection.channelReadOnly(ChannelGray)->isMonotone(&value));
    EXPECT_EQ(value, 0);

    // Alpha of a text layer: opaque, then cut to the selection.
    ws.SetSingleActiveLayer(2);
    PixelPlane alpha;
    ASSERT_TRUE(dataOf(ws, ChannelSet(1, ChannelAlpha)).Calculate(alpha));
    EXPECT_EQ(alpha.size(), kDoc);
    EXPECT_EQ(at(alpha, ChannelGray, 0, 0), 255);
    EXPECT_EQ(at(alpha, ChannelGray, 199, 149), 255);
}

TEST(DataCursor, EffectsAsActiveItemsFailAndGiveANullImage)
{
    WorkSpace ws;
    open(ws, newDocument(kDoc, {patternRaster(1, kDoc, PointT<int>(0, 0))}));
    ActiveLayers effects;
    // Makes an effect of layer 1 the active item instead of the layer itself, something the cursor
    // cannot turn into pixels.
    effects.SetActiveEffect(1, 0);
    ClipboardMimeData data(&ws, ws.CurrentDocument(), 0, rgb(), effects);
    PixelPlane out;
    EXPECT_FALSE(data.Calculate(out));
    EXPECT_EQ(out.width(), 0);
    // The failure reaches other applications as a null image, so the caller has to check isNull.
    EXPECT_TRUE(qvariant_cast<QImage>(data.imageData()).isNull());
}

TEST(ClipboardMimeData, FormatsPrivateTypeAndImageProducedOnce)
{
    WorkSpace ws;
    open(ws, newDocument(SizeT<int>(70, 65), {patternRaster(1, SizeT<int>(70, 65), PointT<int>(0, 0))}));
    ws.SetSingleActiveLayer(1);
    ClipboardMimeData data = dataOf(ws);
    EXPECT_EQ(data.formats(),
              QStringList({"application/x-qt-image", "application/qorva-document-clipboard"}));
    // The private type is just a marker and carries no bytes; a paste inside the program works
    // with the clipboard object itself.
    EXPECT_FALSE(data.data("application/qorva-document-clipboard").size());
    EXPECT_EQ(data.ImageState(), 1) << "asking for the private type makes no image";

    // The first request calculates the image and moves the state from 1 to 2; the second one must
    // be answered without calculating again.
    const QImage first = qvariant_cast<QImage>(data.imageData());
    EXPECT_EQ(data.ImageState(), 2);
    const QImage second = qvariant_cast<QImage>(data.imageData());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(70, 65));
    EXPECT_EQ(qRed(first.pixel(11, 7)), redAt(11, 7));
    // QImage copies that share their pixels have the same cache key, while an image made anew
    // would have a different one even with equal pixels.
    EXPECT_EQ(first.cacheKey(), second.cacheKey()) << "answered from the stored image";
    EXPECT_EQ(data.formats().count("application/x-qt-image"), 1);

    // Drag data lists its own private type alone, so no image is offered while dragging.
    DragAndDropMimeData drag(&ws, ws.CurrentDocument(), 0, rgb(), ws.GetActiveLayers());
    EXPECT_EQ(drag.formats(), QStringList({"application/qorva-document-drag&drop"}));
    // The meta-cast answers the cursor part by its qualified name.
    EXPECT_EQ(data.qt_metacast("Document::DataCursor"), static_cast<DataCursor*>(&data));
    EXPECT_EQ(drag.qt_metacast("Document::DataCursor"), static_cast<DataCursor*>(&drag));
    EXPECT_EQ(DataCursorOf(&drag), &drag);
}

TEST(ClipboardMimeData, RetrieveDataOfPrivateTypeIsInvalid)
{
    // Makes retrieveData callable from the test and takes over the constructors, so the probe is
    // built like the real class.
    struct Probe : ClipboardMimeData
    {
        using ClipboardMimeData::ClipboardMimeData;
        using ClipboardMimeData::retrieveData;
    };
    WorkSpace ws;
    open(ws, newDocument(kDoc, {patternRaster(1, kDoc, PointT<int>(0, 0))}));
    Probe probe(&ws, ws.CurrentDocument(), 0, rgb(), ws.GetActiveLayers());
    EXPECT_FALSE(probe.retrieveData("application/qorva-document-clipboard", QVariant::ByteArray).isValid());
}

struct ExportCase
{
    SizeT<int> size;
    SizeT<int> expected;
};

class ExportSizes : public testing::TestWithParam<ExportCase>
{
};

TEST_P(ExportSizes, LongSideDividedByTheByteRatio)
{
    // Four bytes per pixel. For 10000 x 10000 the 400,000,000 bytes exceed the limit about 1.907
    // times, and 10000 / 1.907 is 5243. The side is divided by the ratio itself, not by its square
    // root, so the result ends well below the limit; 8000 x 6000 is within it and stays as it is.
    EXPECT_EQ(ExportSize(GetParam().size, 4, ClipboardMimeData::kImageLimit), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rgba8, ExportSizes,
    testing::Values(ExportCase{SizeT<int>(10000, 10000), SizeT<int>(5243, 5243)},
                    ExportCase{SizeT<int>(8000, 6000), SizeT<int>(8000, 6000)},
                    // 12000 x 5000: ratio 1.1444, long side 10486, short 10486 / 2.4 = 4369.2.
                    ExportCase{SizeT<int>(12000, 5000), SizeT<int>(10486, 4369)},
                    ExportCase{SizeT<int>(5000, 12000), SizeT<int>(4369, 10486)},
                    // A sliver keeps at least one pixel.
                    ExportCase{SizeT<int>(60000000, 1), SizeT<int>(52428800, 1)}));

TEST(ReduceForExport, NearestNeighbourOfEveryChannel)
{
    // 130 x 66 RGBA (34,320 bytes) under a limit of 17,160: long side 65.
    const shared_ptr<Layer> layer(patternRaster(1, SizeT<int>(130, 66), PointT<int>(0, 0)));
    // A reference into the layer, so the shared pointer above must stay alive until the last
    // check.
    const PixelPlane& plane = static_cast<const RasterLayer*>(layer.get())->RasterPlane();
    // 34,320 / 17,160 is a ratio of exactly 2, so both sides are halved and each result pixel has
    // a predictable source.
    const PixelPlane reduced = ReduceForExport(plane, 17160);
    ASSERT_EQ(reduced.size(), SizeT<int>(65, 33));
    EXPECT_EQ(reduced.channelSet(7), rgba());
    // Pixel centres map to source x = 2x + 1.
    EXPECT_EQ(at(reduced, ChannelGreen, 10, 0), 21);
    EXPECT_EQ(at(reduced, ChannelBlue, 0, 10), 21);
    EXPECT_EQ(at(reduced, ChannelAlpha, 64, 32), 255);
}

TEST(ReduceForExport, AgreesWithTheStoresNearestScalingAcrossTiles)
{
    // 301 x 203 reduced by a byte ratio of 1.7 to 177 x 119: rows and columns
    // cross tile edges of both channels at uneven steps.
    const shared_ptr<Layer> layer(patternRaster(1, SizeT<int>(301, 203), PointT<int>(0, 0)));
    const PixelPlane& plane = static_cast<const RasterLayer*>(layer.get())->RasterPlane();
    // The limit is chosen from the wanted ratio: 301 / 1.7 is about 177 and 203 / 1.7 about 119.
    const PixelPlane reduced = ReduceForExport(plane, qint64(301 * 203 * 4 / 1.7));
    ASSERT_EQ(reduced.size(), SizeT<int>(177, 119));
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)}) {
        DataChannel reference(reduced.size(), ChannelTypeUInt8);
        // Scales the full source channel with the general nearest-neighbour code, which serves as
        // the reference for the reduction.
        ASSERT_TRUE(scaleData<Nearest>(&reference, plane.channelReadOnly(c), reference.bounds(),
                                       plane.channelReadOnly(c)->bounds()));
        // Counts the differing pixels, so a failure prints one line per channel and not up to 177
        // * 119 = 21,063 of them.
        int differences = 0;
        for (int y = 0; y < reduced.height(); ++y)
            for (int x = 0; x < reduced.width(); ++x)
                differences += at(reference, x, y) != at(reduced, c, x, y);
        EXPECT_EQ(differences, 0) << "channel " << c;
    }
}

TEST(ClipboardMimeData, PastingStillWorksAfterTheSourceWorkspaceIsDestroyed)
{
    Pasteboard* clipboard = QorvaClipboard();
    ASSERT_NE(clipboard, nullptr);
    // Held by a pointer so that the workspace can be destroyed in the middle of the test while the
    // clipboard keeps its data.
    auto source = std::make_unique<WorkSpace>();
    open(*source, newDocument(kDoc, {patternRaster(1, SizeT<int>(40, 30), PointT<int>(0, 0))}));
    source->SetSingleActiveLayer(1);
    UserCommands::CopyToClipboard(source.get());
    auto* data = qobject_cast<ClipboardMimeData*>(clipboard->ownData(Pasteboard::Clipboard));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->sourceWorkSpace, source.get());
    source.reset();
    // The data outlives the workspace and must have dropped its pointer to it. The document it
    // copied from stays available, so the paste below can still read it.
    EXPECT_EQ(data->sourceWorkSpace, nullptr);

    WorkSpace target;
    target.SetGenerateThumbnail(false);
    open(target, newDocument(kDoc, {newRaster(1, kDoc, 9)}));
    UserCommands::PasteFromClipboard(&target, QString());
    // The target's own layer and the pasted one. The pasted layer is then the active one, which is
    // how its id is found.
    ASSERT_EQ(target.CurrentDocument()->root()->children().size(), 2u);
    const unsigned id = target.GetActiveLayers().layerIds.front();
    const auto* pasted = static_cast<const RasterLayer*>(target.CurrentDocument()->GetLayer(id).get());
    EXPECT_EQ(docAt(pasted, ChannelRed, 5, 6), redAt(5, 6));
}
