// A small concrete transform tool on a shown image window moves, rotates and
// scales a raster layer of an open document with real mouse drags, snapping
// to a guide: every drag ends as one undo step whose layer equals the layer's
// own transform through the edited form.
#include "DataView/XForm/tests/XFormTestSupport.h"

#include "DataView/ImageWindow/WindowAssistant.h"

#include "color/planes/PixelPlane.h"
#include "document/history/UndoRedo.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/workspace/WorkSpace.h"
#include "document/workspace/testsupport/WorkspaceTestSupport.h"
#include "pixels/core/ChannelSet.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace XFormTest {
namespace {

using namespace Qorva::DataStorage;
using P = PointT<int>;
using D = PointT<double>;

constexpr unsigned kLayer = 9;
const SizeT<int> kDocument(900, 700);

// 64 x 48 pixels of 16 x 16 blocks in distinct greys; opening the document
// widens the plane to cover it.
RasterLayer* blocks()
{
    const ChannelSet rgba = ChannelSet::standardChannels(ColorSpaceRGB, true);
    auto* plane = new PixelPlane(rgba, ChannelTypeUInt8, SizeT<int>(64, 48), SmartPtr<CMM::cProfile>());
    const std::uint8_t opaque = 255;
    for (int by = 0; by < 3; ++by)
        for (int bx = 0; bx < 4; ++bx) {
            const std::uint8_t v = std::uint8_t(20 + 18 * (by * 4 + bx));
            const RectT<int> r(bx * 16, by * 16, bx * 16 + 16, by * 16 + 16);
            for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
                plane->channelReadWrite(c)->fillRect(r, &v);
        }
    plane->channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(0, 0, 64, 48), &opaque);
    auto* layer = new RasterLayer;
    layer->SetId(kLayer);
    layer->SetPlane(RasterLayer::PlanePtr(plane));
    layer->SetOffset(P(120, 100));
    layer->SetBlendChannels(rgba);
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    return layer;
}

// Same placement and the same samples in every channel.
::testing::AssertionResult samePixels(const Layer& a, const Layer& b)
{
    if (!(a.offset() == b.offset())) return ::testing::AssertionFailure() << "offsets differ";
    const PixelPlane& pa = a.RasterPlane();
    const PixelPlane& pb = b.RasterPlane();
    if (!(pa.size() == pb.size())) return ::testing::AssertionFailure() << "sizes differ";
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue), int(ChannelAlpha)})
        for (int y = 0; y < pa.height(); ++y)
            for (int x = 0; x < pa.width(); ++x)
                if (WorkspaceTest::sampleAt(pa, c, x, y) != WorkspaceTest::sampleAt(pb, c, x, y))
                    return ::testing::AssertionFailure()
                           << "channel " << c << " differs at " << x << ", " << y;
    return ::testing::AssertionSuccess();
}

class TransformEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shared_ptr<DocumentData> d(new DocumentData);
        DocumentData* docData = d.data();
        docData->SetSize(kDocument);
        docData->SetChannelType(ChannelTypeUInt8);
        docData->SetChannelSet(ChannelSet::standardChannels(ColorSpaceRGB, true));
        docData->rwRoot().data()->AddChild(shared_ptr<Layer>(blocks()), 0, InsertBefore);
        snapshots_t list;
        list.snapshots.append(SnapshotInfo(d, QString()));
        ws.SetDocuments(list, QStringLiteral("doc"), /*markClean=*/true);
        original = ws.CurrentDocument()->GetLayer(kLayer);
        doc = ws.CurrentDocument();

        // The opened layer's plane covers the document; at half size it all shows.
        w.viewport().SetImagePivotZoom(GPU::DPoint(450, 350), 0.5, false);
        tool = std::make_unique<TestTool>(&ws, doc);
        tool->InitContentViewport(&w.window);
        tool->Place(original->RasterPlane().size(), original->offset());
        size = original->RasterPlane().size();
        // Each drag applies the whole edited form to the layer as it was opened.
        tool->onDragEnd = [this](const sDocXForm& form) {
            ws.BeginTransaction(QStringLiteral("Transform Layer"), QString(), BusyCommand);
            shared_ptr<Layer>& layer = ws.rwGetLayer(ws.rwDocument(), kLayer, 0);
            layer.data()->Transform(original.get(), form, kDocument, eXFormStrategy());
            ws.Commit();
            doc = ws.CurrentDocument();
        };
    }
    const UndoRedo& steps() const { return *ws.UndoTree().ActiveGroup(ws.UndoTree().activeState()); }
    // The layer as its own Transform makes it from the opened layer and the form.
    shared_ptr<Layer> expected() const
    {
        shared_ptr<Layer> copy(static_cast<Layer*>(original->Clone()));
        copy.data()->Transform(original.get(), tool->EditedState().form, kDocument, eXFormStrategy());
        return copy;
    }
    const Layer& current() const { return *ws.CurrentDocument()->GetLayer(kLayer); }

    WorkSpace ws;
    shared_ptr<DocumentData> doc;
    shared_ptr<Layer> original;
    SizeT<int> size;
    Window w;
    std::unique_ptr<TestTool> tool;
};

TEST_F(TransformEndToEnd, EachDragIsOneUndoStepOfTheLayersOwnTransform)
{
    const int start = steps().count();
    w.SnapToVerticalGuides({83});
    const D centre(size.width / 2.0, size.height / 2.0);

    // Move: the left side (x = 0) dragged by 40 screen pixels (80 image
    // pixels) snaps 3 further onto the guide.
    const P inside = tool->Screen(D(300, 300));
    tool->Drag(inside, P(inside.x + 40, inside.y + 15));
    EXPECT_NEAR(tool->EditedState().form.ContentsToImage(D(0, 0)).x, 83, 1e-9);
    ASSERT_EQ(steps().count(), start + 1);
    EXPECT_TRUE(samePixels(current(), *expected()));

    // Rotate from outside the frame's corner.
    w.window.GetWindowAssistant()->SetSnapEnabled(false);
    const P pivot = tool->Screen(centre);
    tool->Drag(P(pivot.x + 400, pivot.y), P(pivot.x + 380, pivot.y + 90));
    EXPECT_NE(tool->EditedState().form.angle, 0.0f);
    ASSERT_EQ(steps().count(), start + 2);
    EXPECT_TRUE(samePixels(current(), *expected()));

    // Scale by the right side.
    const P side = tool->Screen(D(size.width, centre.y));
    tool->Drag(side, tool->Screen(D(size.width * 1.25, centre.y)));
    EXPECT_NEAR(tool->EditedState().form.scaleX, 1.5, 0.01);
    ASSERT_EQ(steps().count(), start + 3);
    EXPECT_TRUE(samePixels(current(), *expected()));

    // Undo goes back one drag at a time.
    ws.Undo();
    EXPECT_FALSE(samePixels(current(), *expected()));
    ws.Undo();
    ws.Undo();
    EXPECT_TRUE(samePixels(current(), *original));
}

} // namespace
} // namespace XFormTest
