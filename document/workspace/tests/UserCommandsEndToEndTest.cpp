// A session of document commands on an interactive workspace with previews
// on: new layer, visibility, a new mask, switching it off, grouping, merging
// the group and deleting the result, with undo and redo between and after
// them. Each step is checked for its undo-step name, what it announced and
// the resulting layer tree; grouping and merging must not change the
// composite, undo and redo must give back the very versions of the steps,
// and the previews must land in the versions they were made for.
#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "document/history/UndoRedo.h"
#include "document/model/ArtisticLayer.h"
#include "document/workspace/UserCommands.h"
#include "pixels/store/DataChannel.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace WorkspaceTest;

namespace {

const SizeT<int> kPhoto(130, 70); // three tiles across, two down

// "id:name", "(h)" for a hidden layer, "{m}" for a mask that blends and
// "{m-}" for one switched off, groups with their children in brackets.
std::string print(const Layer& layer)
{
    std::string s = std::to_string(layer.id()) + ":" + layer.name().toStdString();
    if (!(layer.state() & StateVisible)) s += "(h)";
    if (layer.mask()) s += layer.blendChannels().flags[ChannelMask] ? "{m}" : "{m-}";
    if (layer.LayerType() == LayerTypeGroup) {
        s += "[";
        for (const shared_ptr<Layer>& child : static_cast<const LayerGroup&>(layer).children())
            s += print(*child) + " ";
        s += "]";
    }
    return s;
}

std::string print(const DocumentData& doc)
{
    std::string s;
    for (const shared_ptr<Layer>& child : doc.root()->children())
        s += print(*child) + " ";
    return s;
}

ActiveLayers ids(std::initializer_list<unsigned> list)
{
    ActiveLayers a;
    for (unsigned id : list)
        a.layerIds.append(id);
    return a;
}

// Five layers in two groups: a rendered layer standing for the text, a
// masked layer, a hidden layer.
shared_ptr<DocumentData> photograph()
{
    ArtisticLayer::sDataHolder* holder = new ArtisticLayer::sDataHolder;
    holder->visualPlane = PixelPlane(rgba(), ChannelTypeUInt8, SizeT<int>(30, 30));
    const std::uint8_t ink = 170, opaque = 255, some = 100;
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
        holder->visualPlane.channelReadWrite(c)->fillRect(RectT<int>(0, 0, 30, 30), &ink);
    holder->visualPlane.channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(0, 0, 30, 30), &opaque);
    ArtisticLayer* text = new ArtisticLayer;
    text->SetId(3);
    text->SetName("Title");
    text->SetDataHolder(ArtisticLayer::HolderPtr(SmartPtr<ArtisticLayer::sDataHolder>(holder)));
    text->SetBlendChannels(rgba());
    text->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));

    RasterLayer* masked = newRaster(4, SizeT<int>(70, 40), 220, PointT<int>(30, 20));
    DataChannel* mask = new DataChannel(SizeT<int>(70, 40), ChannelTypeUInt8);
    mask->fillRect(RectT<int>(0, 0, 70, 40), &some);
    masked->SetMask(Layer::MaskPtr(SmartPtr<DataChannel>(mask)));
    masked->SetBlendChannels(ChannelSet(5, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask));

    RasterLayer* hiddenLayer = newRaster(5, kPhoto, 7);
    hiddenLayer->SetCommonVisible(false);
    auto doc = newDocument(kPhoto, {newGroup(10, {text, masked}), hiddenLayer,
                                    newGroup(11, {newRaster(2, SizeT<int>(65, 65), 80, PointT<int>(1, 1)),
                                                  newRaster(1, kPhoto, 30)})});
    doc.data()->rwActiveLayers().SetSingleActiveLayer(4);
    return doc;
}

// The composite's colour samples.
std::vector<int> composite(WorkSpace& ws)
{
    const PixelPlane plane(*ws.SG_DataPyramid());
    std::vector<int> samples;
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
        for (int y = 0; y < kPhoto.height; ++y)
            for (int x = 0; x < kPhoto.width; ++x)
                samples.push_back(sampleAt(plane, c, x, y));
    return samples;
}

int largestDifference(const std::vector<int>& a, const std::vector<int>& b)
{
    int largest = 0;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k)
        largest = std::max(largest, std::abs(a[k] - b[k]));
    return largest;
}

} // namespace

TEST(UserCommandsEndToEnd, ScriptedCommandsWithUndoRedoAndPreviews)
{
    WorkSpace ws;
    ASSERT_TRUE(ws.IsGenerateThumbnail());
    FakeImageWindow window;
    ws.SetImageWindow(&window);
    open(ws, photograph());
    ws.SG_DataPyramid();
    Recorder rec(ws);

    struct Step
    {
        const char* name; // the undo step; null for undo and redo
        int announced;    // bits that must be among the step's announcements
        std::string tree;
        std::function<void()> run;
    };
    unsigned merged = 0;
    std::vector<int> beforeGrouping;
    const std::string afterMask =
        "10:Group 10[3:Title 6:Layer 6 4:Layer 4{m} ] 5:Layer 5 11:Group 11[2:Layer 2{m} 1:Layer 1 ] ";
    const std::string afterMaskOff =
        "10:Group 10[3:Title 6:Layer 6 4:Layer 4{m} ] 5:Layer 5 11:Group 11[2:Layer 2{m-} 1:Layer 1 ] ";
    const std::string grouped = "10:Group 10[3:Title 6:Layer 6 4:Layer 4{m} ] 5:Layer 5 "
                                "11:Group 11[7:Group 12[2:Layer 2{m-} 1:Layer 1 ] ] ";
    const std::string removed = "10:Group 10[3:Title 6:Layer 6 4:Layer 4{m} ] 5:Layer 5 11:Group 11[] ";
    const Step script[] = {
        {"New Layer", 0xE1,
         "10:Group 10[3:Title 6:Layer 6 4:Layer 4{m} ] 5:Layer 5(h) 11:Group 11[2:Layer 2 1:Layer 1 ] ",
         [&] { UserCommands::CreateRasterLayer(&ws, ws.GetActiveLayers(), InsertBefore); }},
        {"Show Layer{UT}5LayerVisible", 0x21,
         "10:Group 10[3:Title 6:Layer 6 4:Layer 4{m} ] 5:Layer 5 11:Group 11[2:Layer 2 1:Layer 1 ] ",
         [&] { UserCommands::SetLayersCommonVisible(&ws, ids({5}), true, QString()); }},
        {nullptr, 0x10,
         "10:Group 10[3:Title 6:Layer 6 4:Layer 4{m} ] 5:Layer 5(h) 11:Group 11[2:Layer 2 1:Layer 1 ] ",
         [&] { ws.Undo(); }},
        {nullptr, 0x10,
         "10:Group 10[3:Title 6:Layer 6 4:Layer 4{m} ] 5:Layer 5 11:Group 11[2:Layer 2 1:Layer 1 ] ",
         [&] { ws.Redo(); }},
        {"New Layer Mask", 0xC4, afterMask,
         [&] {
             ws.SetSingleActiveLayer(2);
             UserCommands::CreateLayerMask(&ws, ws.GetActiveLayers(), false, false, /*activate=*/true);
         }},
        {"Disable Layer Mask{UT}2DisableMask", 0xC0, afterMaskOff,
         [&] { UserCommands::SetLayerMaskDisabled(&ws, ws.GetActiveLayers(), true); }},
        {"Group Layers", 0xE1, grouped,
         [&] {
             beforeGrouping = composite(ws);
             ws.SetActiveLayers(ids({2, 1}));
             UserCommands::CreateGroupLayer(&ws, ws.GetActiveLayers(), InsertBefore, true);
         }},
        {"Merge Group", 0x21, "",
         [&] {
             UserCommands::MergeLayer(&ws, ws.GetActiveLayers(), UserCommands::MergeGroup);
             merged = childIds(*ws.CurrentDocument(), 11).front();
         }},
        {"Remove Layer", 0xE1, removed,
         [&] {
             ws.SetSingleActiveLayer(merged);
             UserCommands::Delete(&ws, ws.GetActiveLayers(), false, UserCommands::DeleteLayers);
         }},
        {nullptr, 0x10, "", [&] { ws.Undo(); }},
        {nullptr, 0x10, grouped, [&] { ws.Undo(); }},
        {nullptr, 0x10, afterMaskOff, [&] { ws.Undo(); }},
        {nullptr, 0x10, grouped, [&] { ws.Redo(); }},
        {nullptr, 0x10, "", [&] { ws.Redo(); }},
        {nullptr, 0x10, removed, [&] { ws.Redo(); }},
    };

    std::vector<const DocumentData*> versions;
    std::map<std::string, const DocumentData*> versionOfTree;
    int k = 0;
    for (const Step& step : script) {
        SCOPED_TRACE("step " + std::to_string(k++));
        rec.changes.clear();
        step.run();
        ws.SG_DataPyramid(); // the window draws after every step
        int all = 0;
        for (int c : rec.changes)
            all |= c;
        EXPECT_EQ(all & (0x4000 | step.announced), 0x4000 | step.announced);
        if (step.name) {
            EXPECT_EQ(ws.UndoTree().ActiveGroup(ws.UndoTree().activeState())->entries.back().name, step.name);
        }
        const std::string tree = print(*ws.CurrentDocument());
        if (!step.tree.empty()) {
            EXPECT_EQ(tree, step.tree);
        }
        // Undo and redo give back the very version a step made.
        if (versionOfTree.count(tree) && !step.name) {
            EXPECT_EQ(versionOfTree[tree], ws.CurrentDocument().get()) << tree;
        }
        versionOfTree[tree] = ws.CurrentDocument().get();
    }

    // Grouping and merging the group left the composite as it was.
    ws.Undo();
    ASSERT_EQ(ws.CurrentDocument()->GetLayer(merged)->LayerType(), LayerTypeRaster);
    EXPECT_LE(largestDifference(composite(ws), beforeGrouping), 1);
    ws.Redo();

    // The previews of the new mask and of the merged layer are made on the
    // thumbnail thread and land in the versions that hold those objects,
    // tagged for them.
    const auto& history = ws.UndoTree().activeState().root->entries;
    auto entry = [&](const char* name) -> const DocumentData* {
        for (const UndoRedo::DataHolder& e : history)
            if (e.name == name) return e.document.get();
        return nullptr;
    };
    const DocumentData* withMask = entry("New Layer Mask");
    const DocumentData* withMerged = entry("Merge Group");
    ASSERT_TRUE(withMask && withMerged);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QImage image;
            return withMask->GetLayer(2)->GetThumbnail(image, true, -1) &&
                   withMerged->GetLayer(merged)->GetThumbnail(image, false, -1);
        },
        20000));
    EXPECT_EQ(withMask->GetLayer(2)->GetThumbnailTag(true),
              genThumbnailTag(withMask, withMask->GetLayer(2).get()));
    EXPECT_EQ(withMerged->GetLayer(merged)->GetThumbnailTag(false),
              genThumbnailTag(withMerged, withMerged->GetLayer(merged).get()));
    QImage maskPreview;
    ASSERT_TRUE(withMask->GetLayer(2)->GetThumbnail(maskPreview, true, -1));
    EXPECT_EQ(qGray(maskPreview.pixel(maskPreview.width() / 2, maskPreview.height() / 2)), 255)
        << "a mask that shows the whole layer";
    ws.SetImageWindow(nullptr);
}
