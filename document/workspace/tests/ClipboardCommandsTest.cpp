// The paste, cut and copy commands: new layers from the selected area,
// layers or pixels pasted, pastes into one channel with their refusals, the
// paste centre and the menu flags.
#include "ClipboardTestSupport.h"

#include "document/history/UndoRedo.h"
#include "document/model/TextLayer.h"
#include "document/workspace/ClipboardMimeData.h"
#include "document/workspace/Pasteboard.h"
#include "document/workspace/UserCommands.h"

#include <QImage>
#include <QMimeData>

#include <functional>

#include <gtest/gtest.h>

using namespace ClipboardTest;

namespace {

// An even size, so the centre is exactly (100, 75); the pastes into a channel and into the
// selection expect their pixels around that point.
const SizeT<int> kDoc(200, 150);

// The undo steps of the active state's group. Dereferences the group without a check, so a
// document must be open; entries.back() is then the latest step, which the tests compare by name
// and count.
const UndoRedo& steps(const WorkSpace& ws)
{
    return *ws.UndoTree().ActiveGroup(ws.UndoTree().activeState());
}

// The cast is unchecked, so the caller must already know that the id belongs to a raster layer.
// The pointer comes from the current document version; fetch it again after a command or an undo
// instead of keeping it.
const RasterLayer* rasterOf(const WorkSpace& ws, unsigned id)
{
    return static_cast<const RasterLayer*>(ws.CurrentDocument()->GetLayer(id).get());
}

// Gives 0 unless exactly one layer is active, so 0 also covers the case of several active layers.
// Tests that need a real id have to rule out 0 first.
unsigned activeId(const WorkSpace& ws)
{
    return ws.GetActiveLayers().layerIds.size() == 1 ? ws.GetActiveLayers().layerIds.front() : 0;
}

// A 200 x 150 pattern layer 1 with a half-transparent column band, and the
// active selection 4 over (10, 20)-(111, 70) holding 200 except 255 in its
// first row.
void openWithSelection(WorkSpace& ws)
{
    // Alpha 255 for x < 50 and 100 from there on. The tests probe x = 13 and x = 70 to see one
    // opaque and one partly transparent source pixel under the same selection value.
    shared_ptr<DocumentData> doc = newDocument(
        kDoc, {patternRaster(1, kDoc, PointT<int>(0, 0), [](int x, int) { return x < 50 ? 255 : 100; })});
    // The fully selected row 20 gives exact results, 255 copied and 0 left after a cut, while the
    // rows at 200 exercise the multiplication.
    addActiveSelection(
        doc, 4,
        rectRaster(kDoc, RectT<int>(10, 20, 111, 70), 0, [](int, int y) { return y == 20 ? 255 : 200; }),
        PointT<int>(0, 0));
    open(ws, doc);
    ws.SetSingleActiveLayer(1);
}

// Drops const so that a test can set locks, masks or visibility directly on the model. Call it
// before the document is opened in a workspace: these edits bypass the undo steps. The layer is
// found by id 1, not by its position.
Layer* firstLayer(shared_ptr<DocumentData>& doc)
{
    return const_cast<Layer*>(doc->GetLayer(1).get());
}

// Multiplies two 8-bit values as fractions of 255. Adding 127 before the division rounds to
// nearest: product(100, 200) is 20127 / 255 = 78, and product(100, 55) is 5627 / 255 = 22.
int product(int a, int b)
{
    return (a * b + 127) / 255;
}

} // namespace

TEST(NewLayerByCopy, SelectedAreaBecomesALayerBesideTheSource)
{
    WorkSpace ws;
    openWithSelection(ws);
    // Read before the command runs, because the new layer is expected to take exactly this name.
    const QString name = ws.NextLayerName(LayerTypeRaster);
    UserCommands::NewLayerByCopy(&ws);

    EXPECT_EQ(steps(ws).entries.back().name, "New Layer By Copy");
    const unsigned id = activeId(ws);
    ASSERT_NE(id, 0u);
    EXPECT_NE(id, 1u);
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({id, 1})) << "directly above the source";
    const RasterLayer* layer = rasterOf(ws, id);
    EXPECT_EQ(layer->name(), name);
    // Right and bottom are exclusive: the layer is 101 x 50, column 110 is its last one, and
    // column 111 below already reads alpha 0.
    EXPECT_EQ(docBounds(layer), RectT<int>(10, 20, 111, 70));
    EXPECT_EQ(docAt(layer, ChannelRed, 13, 24), redAt(13, 24));
    // Row 20 is selected with 255, so the source alpha comes through unchanged and no rounding
    // tolerance is needed.
    EXPECT_EQ(docAt(layer, ChannelAlpha, 13, 20), 255);
    EXPECT_NEAR(docAt(layer, ChannelAlpha, 13, 24), 200, 1) << "opaque times the selection";
    // Source alpha 100 under selection 200 gives 78. Copying just the selection value, or just the
    // source alpha, would fail here although it could pass at x = 13.
    EXPECT_NEAR(docAt(layer, ChannelAlpha, 70, 24), product(100, 200), 1);
    EXPECT_EQ(docAt(layer, ChannelAlpha, 9, 24), 0);
    EXPECT_EQ(docAt(layer, ChannelAlpha, 111, 24), 0);
}

TEST(NewLayerByCut, SourceKeepsTheUnselectedAlphaAndOneUndoRestoresBoth)
{
    WorkSpace ws;
    openWithSelection(ws);
    // Taken before the cut so that the check can demand exactly one added step, although the
    // command both changes the source and adds a layer.
    const std::size_t before = steps(ws).entries.size();
    UserCommands::NewLayerByCut(&ws);

    EXPECT_EQ(steps(ws).entries.size(), before + 1);
    EXPECT_EQ(steps(ws).entries.back().name, "New Layer By Cut");
    const unsigned id = activeId(ws);
    const RasterLayer* source = rasterOf(ws, 1);
    // What stays is the source alpha times the unselected share: 255 * 55 / 255 = 55 here, and 100
    // * 55 / 255 = 22 at x = 70. Where the selection is 255 nothing is left.
    EXPECT_NEAR(docAt(source, ChannelAlpha, 13, 24), 255 - 200, 1);
    EXPECT_NEAR(docAt(source, ChannelAlpha, 70, 24), product(100, 55), 1);
    EXPECT_EQ(docAt(source, ChannelAlpha, 13, 20), 0);
    EXPECT_EQ(docAt(source, ChannelAlpha, 5, 5), 255) << "outside the selection";
    EXPECT_EQ(docBounds(rasterOf(ws, id)), RectT<int>(10, 20, 111, 70));
    // The new layer has to be built from the source as it was. Taken after the cut it would hold
    // about 55 * 200 / 255 = 43 instead of 200.
    EXPECT_NEAR(docAt(rasterOf(ws, id), ChannelAlpha, 13, 24), 200, 1) << "the pixels before the cut";

    // A single undo must both remove the new layer and give the source its alpha back.
    ws.Undo();
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({1}));
    EXPECT_EQ(docAt(rasterOf(ws, 1), ChannelAlpha, 13, 24), 255);
}

TEST(CutToClipboard, ClearsTheSelectedAreaAndTheDataKeepsTheVersionBefore)
{
    WorkSpace ws;
    openWithSelection(ws);
    UserCommands::CutToClipboard(&ws);
    EXPECT_EQ(steps(ws).entries.back().name, "Cut");
    EXPECT_NEAR(docAt(rasterOf(ws, 1), ChannelAlpha, 13, 24), 55, 1);
    // Asks the pasteboard for the object itself, not for a converted format, so the test can look
    // at the cursor's own result. The cast gives null if the clipboard holds another kind of data.
    auto* data = qobject_cast<ClipboardMimeData*>(QorvaClipboard()->ownData(Pasteboard::Clipboard));
    ASSERT_NE(data, nullptr);
    // The result plane is cropped to the selection, whose corner is (10, 20), so (3, 4) is
    // document pixel (13, 24). That pixel now has alpha 55 in the layer, yet the clipboard still
    // yields 200 from the document before the cut.
    EXPECT_NEAR(at(*data->ResultPlane(), ChannelAlpha, 3, 4), 200, 1);
}

TEST(PasteFromClipboard, LayersBeforeTheImageWasAskedForThenOneMergedLayer)
{
    // Two top-level layers at different places, both active; no selection, no window.
    WorkSpace ws;
    ws.SetGenerateThumbnail(false);
    // The layers cover (10, 10)-(60, 50) and (100, 50)-(180, 110). They do not overlap, so each
    // can be recognised by its bounds now and by its pixels in the merged picture later.
    open(ws, newDocument(kDoc, {patternRaster(1, SizeT<int>(50, 40), PointT<int>(10, 10)),
                                newRaster(2, SizeT<int>(80, 60), 30, PointT<int>(100, 50))}));
    ActiveLayers both;
    both.layerIds = {1, 2};
    ws.SetActiveLayers(both);
    UserCommands::CopyToClipboard(&ws);

    UserCommands::PasteFromClipboard(&ws, QString());
    EXPECT_EQ(steps(ws).entries.back().name, "Paste");
    const std::vector<unsigned> ids = childIds(*ws.CurrentDocument());
    // Two layers were there and two are added. A flattened paste would give three.
    ASSERT_EQ(ids.size(), 4u) << "duplicated as layers, not flattened";
    // The pasted layers become the active ones, both of them, which is why activeId cannot be used
    // at this point.
    ASSERT_EQ(ws.GetActiveLayers().layerIds.size(), 2);
    const RasterLayer* top = rasterOf(ws, ids[0]);
    const RasterLayer* second = rasterOf(ws, ids[1]);
    EXPECT_EQ(docBounds(top), RectT<int>(10, 10, 60, 50)) << "at the source's place";
    // The pattern counts from the layer's own corner, so document pixel (14, 13) must show the
    // pattern at (4, 3).
    EXPECT_EQ(docAt(top, ChannelRed, 10 + 4, 10 + 3), redAt(4, 3));
    EXPECT_EQ(docBounds(second), RectT<int>(100, 50, 180, 110));

    // Another application asks for the image: from then on the data is the merged picture.
    auto* data = qobject_cast<ClipboardMimeData*>(QorvaClipboard()->ownData(Pasteboard::Clipboard));
    ASSERT_NE(data, nullptr);
    // Reading the image is a step of the test, not just a check: it turns the clipboard data from
    // a list of layers into a merged picture. The paste that follows depends on it having
    // happened.
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // The image has the size of the document, not of the two layers' common bounds.
    EXPECT_EQ(image.size(), QSize(200, 150));
    EXPECT_TRUE(data->activeLayers.layerIds.isEmpty());

    // The second argument becomes the name of the undo step.
    UserCommands::PasteFromClipboard(&ws, QStringLiteral("Paste Merged"));
    EXPECT_EQ(steps(ws).entries.back().name, "Paste Merged");
    ASSERT_EQ(childIds(*ws.CurrentDocument()).size(), 5u);
    const RasterLayer* merged = rasterOf(ws, activeId(ws));
    ASSERT_NE(merged, nullptr);
    // The union of the two layers' bounds. The transparent margin of the 200 x 150 picture does
    // not count towards the pasted layer.
    EXPECT_EQ(docBounds(merged), RectT<int>(10, 10, 180, 110));
    EXPECT_EQ(docAt(merged, ChannelRed, 10 + 4, 10 + 3), redAt(4, 3));
    EXPECT_EQ(docAt(merged, ChannelRed, 150, 100), 30);
    EXPECT_EQ(docAt(merged, ChannelAlpha, 5, 140), 0);
}

TEST(PasteFromMimeData, OutsideImageIsCentredAndMadeOpaque)
{
    WorkSpace ws;
    open(ws, newDocument(SizeT<int>(1000, 800), {newRaster(1, SizeT<int>(1000, 800), 0)}));
    // The odd width shows how the centre is rounded: 61 / 2 = 30 pixels lie left of x = 500, so
    // the layer spans 470 to 531. The even height gives 400 - 20 = 380 to 420. The format carries
    // no alpha, so the layer must come out opaque.
    QImage image(61, 40, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    QMimeData data;
    data.setImageData(image);

    // PasteFromMimeData works inside a transaction that its caller opens and commits, whereas
    // PasteFromClipboard is called on its own and leaves a finished step.
    ws.BeginTransaction("Paste", QString(), BusyCommand);
    // Allowing a paste into a channel does not force one: no single working channel has been
    // chosen here, and the image still becomes a new layer.
    ASSERT_TRUE(UserCommands::PasteFromMimeData(&ws, &data, /*intoChannel=*/true));
    ws.Commit();
    const RasterLayer* layer = rasterOf(ws, activeId(ws));
    EXPECT_EQ(docBounds(layer), RectT<int>(470, 380, 531, 420));
    EXPECT_EQ(docAt(layer, ChannelGreen, 500, 400), 20);
    EXPECT_EQ(docAt(layer, ChannelAlpha, 530, 419), 255);

    QMimeData text;
    text.setText("no image");
    // Data without an image is reported by the return value.
    EXPECT_FALSE(UserCommands::PasteFromMimeData(&ws, &text, true));
}

// A source of gray 200 with alpha 128 over its left half and 255 over the
// right, 20 x 10, pasted into a layer 300 wide at an offset: the document
// position of the pasted pixels does not depend on the layer's offset.
class PasteIntoRed : public testing::TestWithParam<int>
{
};

TEST_P(PasteIntoRed, BlendsGrayByTheSourceAlphaAndSelectsThePastedArea)
{
    const int dx = GetParam();
    WorkSpace ws;
    // With an offset of -64 the layer spans x -64 to 236 and still covers the whole document, so
    // the same document pixels can be checked for both offsets.
    open(ws, newDocument(kDoc, {newRaster(1, SizeT<int>(300, 150), 0, PointT<int>(dx, 0))}));
    // Makes sure the offset survived building and opening the document; otherwise both instances
    // would test the same case.
    ASSERT_EQ(rasterOf(ws, 1)->offset().x, dx);
    ws.SetSingleActiveLayer(1);
    // One working colour channel is what directs the paste into the existing layer.
    ws.SetWorkingChannels(ChannelSet(1, ChannelRed));

    shared_ptr<DocumentData> source =
        newDocument(SizeT<int>(20, 10), {newRaster(1, SizeT<int>(20, 10), 200)});
    {
        // The source belongs to no workspace yet, so its plane can be written in place. This has
        // to happen before the clipboard data is built on it.
        PixelPlane* plane =
            static_cast<RasterLayer*>(const_cast<Layer*>(source->GetLayer(1).get()))->rwPlane().data();
        // fillRect takes the address of the value, so the variable must have the type of the 8-bit
        // channel it fills.
        const std::uint8_t half = 128;
        plane->channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(0, 0, 10, 10), &half);
    }
    ActiveLayers one;
    one.SetSingleActiveLayer(1);
    // There is no source workspace and no selection, and red is the only channel. Such a copy
    // yields the layer's red as gray together with the layer's alpha, and that alpha drives the
    // blend.
    ClipboardMimeData data(nullptr, source, 0, ChannelSet(1, ChannelRed), one);

    ws.BeginTransaction("Paste", QString(), BusyCommand);
    ASSERT_TRUE(UserCommands::PasteFromMimeData(&ws, &data, /*intoChannel=*/true));
    ws.Commit();
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({1})) << "no new layer";
    const RasterLayer* layer = rasterOf(ws, 1);
    // Centred on (100, 75): the source covers (90, 70)-(110, 80) of the document.
    EXPECT_NEAR(docAt(layer, ChannelRed, 92, 72), 100, 1) << "half of 200 over 0";
    EXPECT_EQ(docAt(layer, ChannelRed, 105, 72), 200);
    EXPECT_EQ(docAt(layer, ChannelRed, 89, 72), 0);
    EXPECT_EQ(docAt(layer, ChannelGreen, 105, 72), 0) << "only the working channel";

    // Fetched after the commit, since the paste replaces the active selection. Its raster has an
    // offset of its own, which is subtracted from each document position below.
    const shared_ptr<Selection>& selection = ws.CurrentDocument()->GetSelection(ws.ActiveSelectionId(), true);
    ASSERT_TRUE(selection);
    const DataChannel& raster = *selection->Raster().constData();
    // The selection repeats the source alpha: 128 under the left half, 255 under the right and 0
    // outside the pasted area.
    EXPECT_EQ(at(raster, 92 - selection->offset().x, 72 - selection->offset().y), 128);
    EXPECT_EQ(at(raster, 105 - selection->offset().x, 72 - selection->offset().y), 255);
    EXPECT_EQ(at(raster, 80 - selection->offset().x, 72 - selection->offset().y), 0);
}

TEST(PasteFromMimeData, ColourDataIntoOneChannelGoesThroughGray)
{
    WorkSpace ws;
    open(ws, newDocument(kDoc, {newRaster(1, kDoc, 0)}));
    ws.SetSingleActiveLayer(1);
    ws.SetWorkingChannels(ChannelSet(1, ChannelGreen));
    // A neutral grey 180 copied with all colour channels, converted to gray.
    shared_ptr<DocumentData> source =
        newDocument(SizeT<int>(20, 10), {newRaster(1, SizeT<int>(20, 10), 180)});
    ActiveLayers one;
    one.SetSingleActiveLayer(1);
    // All colour channels are copied while green alone is the target, so three values have to
    // become one before they can be written.
    ClipboardMimeData data(nullptr, source, 0, rgb(), one);
    ws.BeginTransaction("Paste", QString(), BusyCommand);
    ASSERT_TRUE(UserCommands::PasteFromMimeData(&ws, &data, /*intoChannel=*/true));
    ws.Commit();
    // Through the gray profile's curve a neutral sRGB 180 is a little darker.
    EXPECT_NEAR(docAt(rasterOf(ws, 1), ChannelGreen, 100, 75), 175, 5);
    EXPECT_EQ(docAt(rasterOf(ws, 1), ChannelRed, 100, 75), 0);
}

// Gray 200 under an opaque alpha, 20 x 10, pasted while the selection or the
// mask is the working channel. Into the selection it is centred on the
// document, (90, 70)-(110, 80); into the mask on the selection that paste
// left, (0, 0)-(110, 80), so at (45, 35)-(65, 45).
TEST(PasteFromMimeData, IntoTheSelectionAndIntoTheMask)
{
    shared_ptr<DocumentData> source =
        newDocument(SizeT<int>(20, 10), {newRaster(1, SizeT<int>(20, 10), 200)});
    ActiveLayers one;
    one.SetSingleActiveLayer(1);
    // The same data object serves both pastes below, so both targets receive identical pixels.
    ClipboardMimeData data(nullptr, source, 0, ChannelSet(1, ChannelRed), one);

    shared_ptr<DocumentData> doc = newDocument(kDoc, {newRaster(1, kDoc, 0)});
    // The mask starts at 255 everywhere, which makes the pasted 200 stand out and shows that the
    // rest is left alone.
    firstLayer(doc)->SetMask(Layer::MaskPtr(rectRaster(kDoc, RectT<int>(0, 0, 200, 150), 255)));
    // A small selection in the far corner, away from the paste. If it is still there afterwards,
    // the pasted pixels were added to selection 3 and did not replace it.
    addActiveSelection(doc, 3, rectRaster(kDoc, RectT<int>(0, 0, 5, 5), 255), PointT<int>(0, 0));
    WorkSpace ws;
    open(ws, doc);
    ws.SetSingleActiveLayer(1);

    ws.SetWorkingChannels(ChannelSet(1, ChannelSelection));
    ws.BeginTransaction("Paste", QString(), BusyCommand);
    ASSERT_TRUE(UserCommands::PasteFromMimeData(&ws, &data, /*intoChannel=*/true));
    ws.Commit();
    const shared_ptr<Selection>& selection = ws.CurrentDocument()->GetSelection(3, false);
    const PointT<int> so = selection->offset();
    EXPECT_EQ(at(*selection->Raster().constData(), 95 - so.x, 72 - so.y), 200);
    EXPECT_EQ(at(*selection->Raster().constData(), 2 - so.x, 2 - so.y), 255)
        << "the selection is not replaced";
    // The target selection stays the active one, whereas a paste into a layer channel or the mask
    // makes a selection of the pasted area.
    EXPECT_EQ(ws.ActiveSelectionId(), 3u);

    // The selection now reaches from (0, 0) to (110, 80), so its centre is (55, 40) and the 20 x
    // 10 source lands on (45, 35)-(65, 45). The order of the two pastes matters for these numbers.
    ws.SetWorkingChannels(ChannelSet(1, ChannelMask));
    ws.BeginTransaction("Paste", QString(), BusyCommand);
    ASSERT_TRUE(UserCommands::PasteFromMimeData(&ws, &data, /*intoChannel=*/true));
    ws.Commit();
    const Layer* layer = ws.CurrentDocument()->GetLayer(1).get();
    const PointT<int> mo = layer->maskOffset();
    EXPECT_EQ(at(*layer->mask().constData(), 50 - mo.x, 40 - mo.y), 200);
    // This pixel lies where the first paste put its data in the selection; the mask must not have
    // received anything there.
    EXPECT_EQ(at(*layer->mask().constData(), 95 - mo.x, 72 - mo.y), 255);
    const shared_ptr<Selection>& pasted = ws.CurrentDocument()->GetSelection(ws.ActiveSelectionId(), true);
    ASSERT_TRUE(pasted);
    // OpacityBounds is in raster coordinates, so the offset is added to compare document
    // positions.
    EXPECT_EQ(pasted->OpacityBounds().translated(pasted->offset()), RectT<int>(45, 35, 65, 45))
        << "the pasted area becomes the selection";
}

// Layers are kept on the tile grid covering the document: a shifted layer
// lies one tile to the left.
INSTANTIATE_TEST_SUITE_P(LayerOffsets, PasteIntoRed, testing::Values(0, -64));

// One reason to refuse a paste. The prepare function changes the document before it is opened, the
// working channels choose the target, and the text is the exact message expected.
struct RefusalCase
{
    const char* text;
    std::function<void(shared_ptr<DocumentData>&)> prepare;
    ChannelSet working;
};

class PasteRefusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(PasteRefusal, ShowsItsMessageAndChangesNothing)
{
    WorkSpace source;
    open(source, newDocument(SizeT<int>(20, 10), {newRaster(1, SizeT<int>(20, 10), 200)}));
    // Leaves merged pixels on the clipboard, so each row starts with data that could be pasted and
    // the refusal comes from the target.
    UserCommands::CopyMergedToClipboard(&source);

    shared_ptr<DocumentData> doc = newDocument(kDoc, {patternRaster(1, kDoc, PointT<int>(0, 0))});
    GetParam().prepare(doc);
    WorkSpace ws;
    ScriptedSink sink;
    ws.SetMessageSink(&sink);
    open(ws, doc);
    ws.SetSingleActiveLayer(1);
    ws.SetWorkingChannels(GetParam().working);
    // Confirms that the workspace accepted the channels. With another target, a row could be
    // refused for a different reason than the one it names.
    ASSERT_EQ(ws.WorkingChannels(), GetParam().working);
    // Address of the current document version. Together with the step count it shows that the
    // refused paste neither installed a new version nor recorded a step.
    const void* version = ws.CurrentDocument().get();
    const std::size_t count = steps(ws).entries.size();

    UserCommands::PasteFromClipboard(&ws, QString());
    EXPECT_EQ(sink.shown, QStringList({"Paste", GetParam().text}));
    EXPECT_EQ(ws.CurrentDocument().get(), version);
    EXPECT_EQ(steps(ws).entries.size(), count);
}

const ChannelSet kRed(1, ChannelRed);

INSTANTIATE_TEST_SUITE_P(
    Table, PasteRefusal,
    testing::Values(
        RefusalCase{"Selection data locked",
                    [](shared_ptr<DocumentData>& doc) {
                        addActiveSelection(doc, 3, rectRaster(kDoc, RectT<int>(0, 0, 9, 9), 255),
                                           PointT<int>(0, 0));
                        // The lock is set on the selection found by its id, so the selection has
                        // to be added first.
                        const_cast<Selection*>(doc->GetSelection(3, false).get())->SetLocked(true);
                    },
                    ChannelSet(1, ChannelSelection)},
        RefusalCase{"All layer data locked",
                    [](shared_ptr<DocumentData>& d) { firstLayer(d)->SetLayerLocks(LockAll); }, kRed},
        RefusalCase{"Layer inaccessible",
                    [](shared_ptr<DocumentData>& d) { firstLayer(d)->SetCommonVisible(false); }, kRed},
        RefusalCase{"Layer data has non-raster type",
                    [](shared_ptr<DocumentData>& d) {
                        TextLayer* text = new TextLayer;
                        // The raster layer is taken out before its replacement gets the same id,
                        // so two children never share id 1. The test can then activate layer 1 as
                        // in every other row.
                        d.data()->rwRoot().data()->UnlinkChild(1);
                        text->SetId(1);
                        // The shared pointer takes over the new layer, so nothing here deletes it.
                        d.data()->rwRoot().data()->AddChild(shared_ptr<Layer>(text), 0, InsertBefore);
                    },
                    kRed},
        RefusalCase{"Layer color data locked",
                    [](shared_ptr<DocumentData>& d) { firstLayer(d)->SetLayerLocks(LockPixels); }, kRed},
        RefusalCase{"Color channel disabled in 'Blending Options'",
                    [](shared_ptr<DocumentData>& d) {
                        // Red is missing from the list, which makes the working channel kRed the
                        // disabled one while no lock is set.
                        firstLayer(d)->SetBlendChannels(
                            ChannelSet(3, ChannelGreen, ChannelBlue, ChannelAlpha));
                    },
                    kRed},
        RefusalCase{"Layer alpha channel locked",
                    [](shared_ptr<DocumentData>& d) { firstLayer(d)->SetLayerLocks(LockTransparency); },
                    ChannelSet(1, ChannelAlpha)},
        RefusalCase{"Layer mask data locked",
                    [](shared_ptr<DocumentData>& d) {
                        // The layer gets a mask first, so that the refusal concerns the mask's
                        // lock and not a missing mask.
                        firstLayer(d)->SetMask(Layer::MaskPtr(rectRaster(kDoc, RectT<int>(0, 0, 9, 9), 255)));
                        firstLayer(d)->SetLayerLocks(LockMask);
                    },
                    ChannelSet(1, ChannelMask)}));

// A viewport scrolled so that its rectangle maps far right of and above the image.
class ScrolledViewport : public FakeViewport
{
public:
    PointT<double> Viewport2Image(const PointT<double>& p) const override
    {
        // The centre (200, 150) of the 400 x 300 viewport maps to (5200.4, -8850.6), which is past
        // the document on both axes and not a whole pixel.
        return PointT<double>(p.x + 5000.4, p.y - 9000.6);
    }
    SizeT<int> ViewportSize() const override { return SizeT<int>(400, 300); }
};

class ScrolledWindow : public FakeImageWindow
{
public:
    DataView::ViewportLink* MasterViewport() const override
    {
        // The interface returns a mutable link from a const method, hence the cast. The viewport
        // is a member, so the link is valid only as long as the window.
        return const_cast<ScrolledViewport*>(&scrolled);
    }
    ScrolledViewport scrolled;
};

TEST(PasteFromMimeData, CentreOutsideTheDocumentIsLimitedToIt)
{
    WorkSpace ws;
    open(ws, newDocument(kDoc, {newRaster(1, kDoc, 0)}));
    ScrolledWindow window;
    ws.SetImageWindow(&window);
    QImage image(10, 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    QMimeData data;
    data.setImageData(image);
    ws.BeginTransaction("Paste", QString(), BusyCommand);
    ASSERT_TRUE(UserCommands::PasteFromMimeData(&ws, &data, false));
    ws.Commit();
    // The centre (199, 0): the last column and the first row.
    EXPECT_EQ(docBounds(rasterOf(ws, activeId(ws))), RectT<int>(194, -3, 204, 3));
    // The window is destroyed before the workspace, being declared after it, so it has to be
    // detached while it still exists.
    ws.SetImageWindow(nullptr);
}

// One combination of locks and working channels on layer 1, with the flags it must produce. The
// first member just labels a failing row.
struct FlagsCase
{
    const char* what;
    std::uint32_t locks;
    ChannelSet working;
    // Without the merged-copy bit, which MergeFlags decides.
    int expected;
};

class ClipboardFlagsTable : public testing::TestWithParam<FlagsCase>
{
};

TEST_P(ClipboardFlagsTable, MatchesTheTargetAndItsLocks)
{
    const FlagsCase& c = GetParam();
    shared_ptr<DocumentData> doc =
        newDocument(kDoc, {patternRaster(1, kDoc, PointT<int>(0, 0)), newRaster(2, kDoc, 9)});
    firstLayer(doc)->SetLayerLocks(c.locks);
    firstLayer(doc)->SetMask(Layer::MaskPtr(rectRaster(kDoc, RectT<int>(0, 0, 9, 9), 255)));
    // A selection exists in each row, because without one the flags are 0 whatever the locks are.
    addActiveSelection(doc, 3, rectRaster(kDoc, RectT<int>(0, 0, 9, 9), 255), PointT<int>(0, 0));
    WorkSpace ws;
    open(ws, doc);
    ws.SetSingleActiveLayer(1);
    ws.SetWorkingChannels(c.working);
    const bool selectionWorking = c.working.flags[ChannelSelection];
    // The merged-copy bit is taken from MergeFlags, so the table need not repeat its rules. With
    // the selection as working channel the bit must be absent, even if MergeFlags would allow it.
    const int merge = !selectionWorking && UserCommands::MergeFlags(&ws, ws.GetActiveLayers()) ? 0x4 : 0;
    EXPECT_EQ(UserCommands::ClipboardFlags(&ws), c.expected | merge) << c.what;
}

// Bit 0x1 goes away when a lock hits the working target: a locked alpha removes it for colour and
// alpha but not for the mask, and a locked mask removes it for the mask but not for colour. Bit
// 0x2 stays under each lock.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipboardFlagsTable,
    testing::Values(FlagsCase{"selection working", 0, ChannelSet(1, ChannelSelection), 0x2},
                    FlagsCase{"colour, unlocked", 0, rgb(), 0x1 | 0x2},
                    FlagsCase{"colour, alpha locked", LockTransparency, rgb(), 0x2},
                    FlagsCase{"colour, mask locked", LockMask, rgb(), 0x1 | 0x2},
                    FlagsCase{"alpha, alpha locked", LockTransparency, ChannelSet(1, ChannelAlpha), 0x2},
                    FlagsCase{"mask, mask locked", LockMask, ChannelSet(1, ChannelMask), 0x2},
                    FlagsCase{"mask, alpha locked", LockTransparency, ChannelSet(1, ChannelMask), 0x1 | 0x2},
                    FlagsCase{"all locked", LockAll, rgb(), 0x2}));

TEST(ClipboardFlags, NothingWithoutASelection)
{
    WorkSpace ws;
    open(ws, newDocument(kDoc, {newRaster(1, kDoc, 9)}));
    ws.SetSingleActiveLayer(1);
    EXPECT_EQ(UserCommands::ClipboardFlags(&ws), 0);
    // A null workspace is a valid argument and gives no flags.
    EXPECT_EQ(UserCommands::ClipboardFlags(nullptr), 0);
}
