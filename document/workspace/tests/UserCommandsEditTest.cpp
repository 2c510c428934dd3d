// The mask, effect, deletion, selection, view and filter commands: their
// steps, their refusals, the toggles answered from the history, the question
// before a group goes, and the filters made by class name.
#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "document/history/UndoRedo.h"
#include "document/model/ArtisticLayer.h"
#include "document/workspace/UserCommands.h"
#include "document/workspace/WorkSpaceFilter.h"
#include "pixels/settings/Settings.h"
#include "pixels/store/DataChannel.h"

#include <QMetaType>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using namespace WorkspaceTest;

namespace {

// The width reaches past the tile edge that lies before column 65, so samples taken near the right
// side check work on a further tile.
const SizeT<int> kSize(70, 40);

ActiveLayers ids(std::initializer_list<unsigned> list)
{
    ActiveLayers a;
    for (unsigned id : list)
        a.layerIds.append(id);
    return a;
}

// The mask, not the layer, is the target here: the same id with maskActivated set makes
// DeleteByTarget remove the mask.
ActiveLayers maskOf(unsigned id)
{
    ActiveLayers a = ids({id});
    a.maskActivated = 1;
    return a;
}

// The indexes are positions in the layer's effect list, not the values given to newEffect: index 1
// in deletionDocument() is the effect with value 2.
ActiveLayers effectsOf(unsigned id, QList<int> indexes)
{
    ActiveLayers a;
    a.SetActiveEffects(id, indexes);
    return a;
}

// The history is a tree, so the steps are those of the group that holds the active state. The
// reference points into the workspace and must not outlive it.
const UndoRedo& steps(const WorkSpace& ws)
{
    return *ws.UndoTree().ActiveGroup(ws.UndoTree().activeState());
}

QString lastStep(const WorkSpace& ws)
{
    // This is the last entry of the list, so after a command that records nothing it still gives
    // the name of the step before. Tests of refusals therefore compare counts.
    return steps(ws).entries.back().name;
}

Layer::MaskPtr newMask(int value)
{
    DataChannel* mask = new DataChannel(kSize, ChannelTypeUInt8);
    // fillRect reads one sample through the pointer, so the variable must have the channel's 8-bit
    // type.
    const std::uint8_t v = std::uint8_t(value);
    mask->fillRect(RectT<int>(0, 0, kSize.width, kSize.height), &v);
    return Layer::MaskPtr(SmartPtr<DataChannel>(mask));
}

const ChannelSet& rgbaMask()
{
    // The leading 5 counts the channels that follow. A layer uses its mask only while ChannelMask
    // is among its blend channels, so the fixtures set this along with the mask.
    static const ChannelSet s(5, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask);
    return s;
}

// Top to bottom: raster 1 with a mask and two effects, group 6 of {7, 8},
// empty group 9, raster 2, group 11 of {12 fully locked}.
shared_ptr<DocumentData> deletionDocument()
{
    // The effects carry the values 1 and 2, so that a test can tell which one was removed and
    // whether an undo restored the order.
    RasterLayer* one = newRaster(1, kSize, 10);
    one->SetMask(newMask(200));
    one->SetBlendChannels(rgbaMask());
    one->AddEffect(newEffect(1), -1);
    one->AddEffect(newEffect(2), -1);
    RasterLayer* locked = newRaster(12, kSize, 10);
    // The lock sits on layer 12 and not on its group 11, so refusing to delete the group requires
    // a look at its contents.
    locked->SetLayerLocks(LockAll);
    return newDocument(kSize, {one, newGroup(6, {newRaster(7, kSize, 1), newRaster(8, kSize, 1)}),
                               newGroup(9, {}), newRaster(2, kSize, 20), newGroup(11, {locked})});
}

// A rendered layer with its own plane (the kinds that rasterise).
ArtisticLayer* rendered(unsigned id)
{
    ArtisticLayer::sDataHolder* holder = new ArtisticLayer::sDataHolder;
    // The plane is 20 x 20, smaller than the document, and belongs to the holder, which the layer
    // takes over below.
    holder->visualPlane = PixelPlane(rgba(), ChannelTypeUInt8, SizeT<int>(20, 20));
    const std::uint8_t grey = 90, opaque = 255;
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
        holder->visualPlane.channelReadWrite(c)->fillRect(RectT<int>(0, 0, 20, 20), &grey);
    // Alpha is filled apart from the colours because it needs 255, not the grey of 90.
    holder->visualPlane.channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(0, 0, 20, 20), &opaque);
    ArtisticLayer* layer = new ArtisticLayer;
    layer->SetId(id);
    layer->SetDataHolder(ArtisticLayer::HolderPtr(SmartPtr<ArtisticLayer::sDataHolder>(holder)));
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    return layer;
}

int maskSample(const WorkSpace& ws, unsigned id, int x, int y)
{
    // A layer without a mask gives -1, which differs from both 0 and 255. The layer itself must
    // exist, since its pointer is used at once.
    const DataChannel* mask = ws.CurrentDocument()->GetLayer(id)->mask().constData();
    return mask ? mask->getElementT<std::uint8_t>(PointT<int>(x, y)) : -1;
}

} // namespace

TEST(UserCommands, StepNamesAndBusyModes)
{
    // Layers 1 and 2, rendered layer 3, group 6 of {7, 8}; each command on a fresh
    // workspace, the busy mode read while its transaction is open.
    struct Case
    {
        const char* step;
        eBusyMode busy;
        std::function<void(WorkSpace&)> run;
    };
    const Case cases[] = {
        {"Merge All", BusyHeavyCommand,
         [](WorkSpace& ws) { UserCommands::MergeLayer(&ws, ids({1}), UserCommands::MergeAll); }},
        {"Merge Visible", BusyHeavyCommand,
         [](WorkSpace& ws) { UserCommands::MergeLayer(&ws, ids({1}), UserCommands::MergeVisible); }},
        {"Merge Group", BusyHeavyCommand,
         [](WorkSpace& ws) { UserCommands::MergeLayer(&ws, ids({6}), UserCommands::MergeGroup); }},
        {"Merge Layers", BusyHeavyCommand,
         [](WorkSpace& ws) {
             UserCommands::MergeLayer(&ws, ids({1, 2}), UserCommands::MergeLayers);
         }},
        {"Merge Layers", BusyHeavyCommand,
         [](WorkSpace& ws) {
             // The mode is given as a plain number here and has to be carried out, and named, as a
             // merge of the given layers.
             UserCommands::MergeLayer(&ws, ids({1, 2}), 3);
         }},
        {"Rasterize Layer", BusyCommand,
         [](WorkSpace& ws) { UserCommands::RasterizeLayer(&ws, ids({3}), QString()); }},
        {"Flatten", BusyCommand,
         [](WorkSpace& ws) { UserCommands::RasterizeLayer(&ws, ids({3}), "Flatten"); }},
        {"New Group", BusyCommand,
         [](WorkSpace& ws) { UserCommands::CreateGroupLayer(&ws, ids({1}), InsertBefore, false); }},
        {"New Artistic", BusyCommand,
         [](WorkSpace& ws) { UserCommands::CreateArtisticLayer(&ws, ids({1}), InsertBefore); }},
        {"Ungroup Layers", BusyCommand,
         [](WorkSpace& ws) { UserCommands::Delete(&ws, ids({6}), false, UserCommands::DeleteGroupOnly); }},
        {"Remove Layer", BusyCommand,
         [](WorkSpace& ws) { UserCommands::Delete(&ws, ids({2}), false, UserCommands::DeleteLayers); }},
        {"Duplicate Layer", BusyCommand,
         [](WorkSpace& ws) {
             // The source is the workspace's own document, which makes this a duplicate; the next
             // row takes layers from another document and is named and classed differently.
             UserCommands::Duplicate(&ws, ws.CurrentDocument(), ids({2}), PointT<int>(0, 0), QString(),
                                     QString());
         }},
        {"Copy Layers", BusyHeavyCommand,
         [](WorkSpace& ws) {
             // The other document uses the ids 1 and 2 as well, so the command must tell the
             // documents apart by more than the ids of the layers.
             auto other = newDocument(kSize, {newRaster(1, kSize, 5), newRaster(2, kSize, 6)});
             UserCommands::Duplicate(&ws, other, ids({1, 2}), PointT<int>(0, 0), QString(), QString());
         }},
        {"Hide Layer{UT}2LayerVisible", BusyCommand,
         [](WorkSpace& ws) { UserCommands::SetLayersCommonVisible(&ws, ids({2}), false, QString()); }},
    };
    for (const Case& c : cases) {
        WorkSpace ws;
        // The document holds every layer that a row refers to, and it is built anew each time
        // because the merges and deletions would take layers away from later rows.
        open(ws, newDocument(kSize, {newRaster(1, kSize, 10), newRaster(2, kSize, 20), rendered(3),
                                     newGroup(6, {newRaster(7, kSize, 1), newRaster(8, kSize, 2)})}));
        std::vector<eBusyMode> modes;
        // BusyMode() is read inside the signal, since by the time the command returns the
        // workspace is idle again.
        QObject::connect(&ws, &WorkSpace::WorkSpaceBusyChanged, [&] { modes.push_back(ws.BusyMode()); });
        c.run(ws);
        EXPECT_EQ(lastStep(ws), c.step);
        // Without a recorded change front() below would read an empty vector, so the test has to
        // stop here.
        ASSERT_FALSE(modes.empty()) << c.step;
        // The first change is the opening of the transaction and carries the command's own mode;
        // later entries may be the return to idle.
        EXPECT_EQ(modes.front(), c.busy) << c.step;
        EXPECT_EQ(ws.BusyMode(), BusyIdle);
    }
}

TEST(UserCommandsDelete, ModesTable)
{
    using A = MessageSink::eAnswer;
    struct Case
    {
        const char* what;
        ActiveLayers active;
        bool withoutQuestion;
        UserCommands::eDeleteMode mode;
        std::vector<A> answers;
        QString step; // empty: no step
        std::vector<unsigned> top;
    };
    // The ids at the top level in the order of deletionDocument(). A row that expects this list
    // either refuses the command or removes only a mask or effects, and the step name tells which.
    const std::vector<unsigned> all{1, 6, 9, 2, 11};
    // Answering No ends with the same layers as ungrouping, 1, 7, 8, 9, 2, 11, but keeps the step
    // name "Remove Layer". Yes removes 7 and 8 as well. An empty group goes without a question,
    // since it has no contents to decide about.
    const Case cases[] = {
        {"two layers, mask mode", ids({1, 2}), false, UserCommands::DeleteLayerMask, {}, "", all},
        {"two layers", ids({1, 2}), false, UserCommands::DeleteLayers, {}, "Remove Layers", {6, 9, 11}},
        {"ungroup",
         ids({6}),
         false,
         UserCommands::DeleteGroupOnly,
         {},
         "Ungroup Layers",
         {1, 7, 8, 9, 2, 11}},
        {"ungroup an empty group", ids({9}), false, UserCommands::DeleteGroupOnly, {}, "", all},
        {"group and contents unasked",
         ids({6}),
         true,
         UserCommands::DeleteLayers,
         {},
         "Remove Layer",
         {1, 9, 2, 11}},
        {"group and contents asked",
         ids({6}),
         false,
         UserCommands::DeleteByTarget,
         {MessageSink::AnswerYes},
         "Remove Layer",
         {1, 9, 2, 11}},
        {"group only asked",
         ids({6}),
         false,
         UserCommands::DeleteByTarget,
         {MessageSink::AnswerNo},
         "Remove Layer",
         {1, 7, 8, 9, 2, 11}},
        {"question cancelled",
         ids({6}),
         false,
         UserCommands::DeleteLayers,
         {MessageSink::AnswerCancel},
         "",
         all},
        {"empty group", ids({9}), false, UserCommands::DeleteLayers, {}, "Remove Layer", {1, 6, 2, 11}},
        {"activated mask", maskOf(1), false, UserCommands::DeleteByTarget, {}, "Remove Layer Mask", all},
        {"mask mode", ids({1}), false, UserCommands::DeleteLayerMask, {}, "Remove Layer Mask", all},
        {"one active effect",
         effectsOf(1, {1}),
         false,
         UserCommands::DeleteByTarget,
         {},
         "Remove Layer Effect",
         all},
        {"effects mode", ids({1}), false, UserCommands::DeleteLayerEffects, {}, "Remove Layer Effects", all},
        {"raster layer", ids({2}), false, UserCommands::DeleteByTarget, {}, "Remove Layer", {1, 6, 9, 11}},
        {"missing layer", ids({99}), false, UserCommands::DeleteLayers, {}, "", all},
    };
    for (const Case& c : cases) {
        WorkSpace ws;
        ScriptedSink sink;
        // The answers are set before the command runs because the question comes up in the middle
        // of it.
        sink.answers.assign(c.answers.begin(), c.answers.end());
        ws.SetMessageSink(&sink);
        open(ws, deletionDocument());
        // The commands act on what the layer panel shows as active.
        if (ws.CurrentDocument()->GetLayer(c.active.layerIds.front())) ws.SetActiveLayers(c.active);
        // The count is taken after the layers were activated, so whatever the preparation does to
        // the history is not charged to the command.
        const int before = steps(ws).count();
        UserCommands::Delete(&ws, c.active, c.withoutQuestion, c.mode);
        EXPECT_EQ(childIds(*ws.CurrentDocument()), c.top) << c.what;
        if (c.step.isEmpty()) {
            // A refused command must leave no step at all, not merely an unchanged list of layers.
            EXPECT_EQ(steps(ws).count(), before) << c.what;
        } else {
            EXPECT_EQ(lastStep(ws), c.step) << c.what;
        }
        EXPECT_TRUE(sink.answers.empty()) << c.what << ": every scripted answer was asked for";
    }
}

TEST(UserCommandsDelete, QuestionTextsAndNoSink)
{
    WorkSpace ws;
    ScriptedSink sink;
    ws.SetMessageSink(&sink);
    open(ws, deletionDocument());
    UserCommands::Delete(&ws, ids({6}), false, UserCommands::DeleteLayers);
    // The sink records the question first and then the labels of the two choices.
    EXPECT_EQ(sink.shown,
              QStringList({" Delete the group 'Group 6' and its contents or delete only the group ?",
                           "Group and Contents", "Group Only"}));

    // No answer was scripted for the first question, and group 6 must have survived it, or this
    // second call would have no group to ask about.
    ws.SetMessageSink(nullptr);
    UserCommands::Delete(&ws, ids({6}), false, UserCommands::DeleteLayers);
    EXPECT_EQ(childIds(*ws.CurrentDocument(), 6), std::vector<unsigned>({7, 8})) << "nobody to ask: kept";
}

TEST(UserCommandsDelete, RemovedMaskAndEffects)
{
    WorkSpace ws;
    open(ws, deletionDocument());
    // Taking the mask away must also clear ChannelMask in the blend channels, or the layer would
    // go on claiming a mask it no longer has.
    UserCommands::Delete(&ws, maskOf(1), false, UserCommands::DeleteByTarget);
    EXPECT_FALSE(ws.CurrentDocument()->GetLayer(1)->mask());
    EXPECT_FALSE(ws.CurrentDocument()->GetLayer(1)->blendChannels().flags[ChannelMask]);
    // Index 0 is the effect with value 1, so the one with value 2 remains and moves to index 0.
    UserCommands::Delete(&ws, effectsOf(1, {0}), false, UserCommands::DeleteByTarget);
    EXPECT_EQ(effectValues(*ws.CurrentDocument(), 1), std::vector<int>({2}));
    // Two steps were made, so two undos are needed: the first brings the effect back to its old
    // place, the second the mask.
    ws.Undo();
    ws.Undo();
    EXPECT_TRUE(ws.CurrentDocument()->GetLayer(1)->mask());
    EXPECT_EQ(effectValues(*ws.CurrentDocument(), 1), std::vector<int>({1, 2}));
}

TEST(UserCommandsDelete, CanDeleteTable)
{
    struct Case
    {
        const char* what;
        ActiveLayers active;
        UserCommands::eDeleteMode mode;
        bool expected;
    };
    // The same layer gives different answers by mode: layer 1 can lose its mask or its effects but
    // cannot be ungrouped. Locks reach further than the layer they are set on, as the rows for
    // group 11 and for the effects of layer 12 show.
    const Case cases[] = {
        {"one top-level layer", ids({1}), UserCommands::DeleteLayers, true},
        {"every top-level layer", ids({1, 6, 9, 2, 11}), UserCommands::DeleteLayers, false},
        {"a fully locked layer", ids({12}), UserCommands::DeleteLayers, false},
        {"a group holding a fully locked layer", ids({11}), UserCommands::DeleteByTarget, false},
        {"layers inside a group", ids({7, 8}), UserCommands::DeleteLayers, true},
        {"nothing active", ActiveLayers(), UserCommands::DeleteLayers, false},
        {"mask of a masked layer", ids({1}), UserCommands::DeleteLayerMask, true},
        {"mask of a layer without one", ids({2}), UserCommands::DeleteLayerMask, false},
        {"effects of a layer with some", ids({1}), UserCommands::DeleteLayerEffects, true},
        {"effects of a layer without", ids({2}), UserCommands::DeleteLayerEffects, false},
        {"ungroup a group", ids({6}), UserCommands::DeleteGroupOnly, true},
        {"ungroup a raster layer", ids({1}), UserCommands::DeleteGroupOnly, false},
        {"activated mask", maskOf(1), UserCommands::DeleteByTarget, true},
        {"effects of a locked layer", effectsOf(12, {0}), UserCommands::DeleteByTarget, false},
    };
    WorkSpace ws;
    // One workspace serves all the rows, because CanDelete only answers and changes nothing.
    open(ws, deletionDocument());
    for (const Case& c : cases)
        EXPECT_EQ(UserCommands::CanDelete(&ws, c.active, c.mode), c.expected) << c.what;

    // Layer 1 was deletable in the table above, so the refusal here can only come from the open
    // transaction.
    ws.BeginTransaction("Open", QString(), BusyCommand);
    EXPECT_FALSE(UserCommands::CanDelete(&ws, ids({1}), UserCommands::DeleteLayers)) << "in a transaction";
    // The transaction has to end before the isolation group begins; otherwise the next refusal
    // could still be due to the transaction.
    ws.Rollback();
    const unsigned group =
        ws.CreateIsolationGroup("Tool", QString(), "Tool", UndoRedo::eIsolationSyncMode(0));
    EXPECT_FALSE(UserCommands::CanDelete(&ws, ids({1}), UserCommands::DeleteLayers))
        << "isolation group open";
    ws.EndIsolationGroup(group, false);
    // With both closed the answer is yes again, which shows that neither left a lasting block.
    EXPECT_TRUE(UserCommands::CanDelete(&ws, ids({1}), UserCommands::DeleteLayers));
    // Without a workspace the answer is no, and nothing is dereferenced.
    EXPECT_FALSE(UserCommands::CanDelete(nullptr, ids({1}), UserCommands::DeleteLayers));
}

TEST(UserCommandsToggles, StepNamesAndAnswersFromTheHistory)
{
    // Layer 0x1f carries a mask and two effects; selection 3 exists.
    struct Case
    {
        // The part after {UT} joins the target's id in hexadecimal, here 1f, and a key for the
        // property. Switching on and off share this part while the words before it differ.
        const char* name; // the step of switching on
        const char* offName;
        std::function<void(WorkSpace&, bool)> command;
        // Answers whether the property is switched on, read from the current version. For
        // "Disable" commands on means disabled, so the mask row negates the channel flag.
        std::function<bool(const WorkSpace&)> state;
    };
    // The layer is looked up at each call, because a command may put a new version of the document
    // in place and an earlier pointer would show the old state.
    auto layer = [](const WorkSpace& ws) { return ws.CurrentDocument()->GetLayer(0x1f).get(); };
    const Case cases[] = {
        {"Disable Layer Mask{UT}1fDisableMask", "Enable Layer Mask{UT}1fDisableMask",
         [](WorkSpace& ws, bool on) { UserCommands::SetLayerMaskDisabled(&ws, ids({0x1f}), on); },
         [&](const WorkSpace& ws) { return !layer(ws)->blendChannels().flags[ChannelMask]; }},
        {"Layer Link Mask{UT}1fLinkMask", "Layer Unlink Mask{UT}1fLinkMask",
         [](WorkSpace& ws, bool on) { UserCommands::SetLayerMaskLinked(&ws, ids({0x1f}), on); },
         [&](const WorkSpace& ws) { return bool(layer(ws)->state() & StateMaskLinked); }},
        {"Disable Effect{UT}1fLayerEffectDisable", "Enable Effect{UT}1fLayerEffectDisable",
         [](WorkSpace& ws, bool on) { UserCommands::SetLayerEffectDisabled(&ws, effectsOf(0x1f, {1}), on); },
         [&](const WorkSpace& ws) { return layer(ws)->effects()[1]->IsDisabled(); }},
        {"Disable All Effects{UT}1fLayerEffectsDisable", "Enable All Effects{UT}1fLayerEffectsDisable",
         [](WorkSpace& ws, bool on) { UserCommands::SetLayersAllEffectsDisabled(&ws, ids({0x1f}), on); },
         [&](const WorkSpace& ws) { return bool(layer(ws)->state() & StateEffectsDisabled); }},
        {"Lock Selection{UT}3SelectionLock", "Unlock Selection{UT}3SelectionLock",
         [](WorkSpace& ws, bool on) { UserCommands::SetSelectionLocked(&ws, 3, on); },
         [](const WorkSpace& ws) { return ws.CurrentDocument()->GetSelection(3, false)->isLocked(); }},
    };
    for (const Case& c : cases) {
        RasterLayer* masked = newRaster(0x1f, kSize, 10);
        masked->SetMask(newMask(90));
        // The mask starts unlinked, so that switching the link on is a real change that records a
        // step.
        masked->SetMaskLinked(false);
        masked->SetBlendChannels(rgbaMask());
        masked->AddEffect(newEffect(1), -1);
        masked->AddEffect(newEffect(2), -1);
        auto doc = newDocument(kSize, {masked, newRaster(2, kSize, 20)});
        shared_ptr<Selection> selection = newSelection(3, "Selection 3", false, kSize);
        doc.data()->AddSelection(selection, 0, InsertBefore);
        WorkSpace ws;
        open(ws, doc);
        Recorder rec(ws);

        // Switching on must record a step, as the later calls are answered from it.
        c.command(ws, true);
        EXPECT_EQ(lastStep(ws), c.name);
        EXPECT_TRUE(c.state(ws)) << c.name;
        // The version before the step already has the property off, so the workspace returns to it
        // instead of recording a step under the second name.
        c.command(ws, false);
        EXPECT_FALSE(c.state(ws)) << c.name;
        EXPECT_NE(lastStep(ws), c.offName) << "switching back goes back in the history";
        const int count = steps(ws).count();
        // The address of the current version is kept as well as the count, since an equal count
        // alone would not show that the version had been replaced.
        const auto* version = ws.CurrentDocument().get();
        c.command(ws, false);
        EXPECT_FALSE(c.state(ws)) << c.name;
        EXPECT_EQ(steps(ws).count(), count) << c.name << ": the current version already has it";
        EXPECT_EQ(ws.CurrentDocument().get(), version) << c.name;
    }
}

TEST(UserCommandsToggles, RefusedWithoutTheirTarget)
{
    // The layer has two effects but no mask, so each call below lacks the one target it needs.
    RasterLayer* masked = newRaster(1, kSize, 10);
    masked->AddEffect(newEffect(1), -1);
    masked->AddEffect(newEffect(2), -1);
    WorkSpace ws;
    open(ws, newDocument(kSize, {masked, newRaster(2, kSize, 20)}));
    // One count for all the calls is enough, since a step recorded by any of them would show at
    // the end.
    const int count = steps(ws).count();
    UserCommands::SetLayerMaskDisabled(&ws, ids({1, 2}), true);
    UserCommands::SetLayerEffectDisabled(&ws, ids({1}), true);
    // The command takes exactly one active effect: the call before this one names none, this one
    // names two, and both are refused.
    UserCommands::SetLayerEffectDisabled(&ws, effectsOf(1, {0, 1}), true);
    UserCommands::SetLayersAllEffectsDisabled(&ws, ActiveLayers(), true);
    UserCommands::SetLayerMaskLinked(&ws, ids({1, 2}), true);
    // Removing lock bits the layer does not have leaves its locks: the
    // current version already answers.
    UserCommands::SetLayerLock(&ws, ids({1}), LockAll, 0);
    EXPECT_EQ(steps(ws).count(), count);
}

TEST(UserCommandsMasks, NewMaskFromSelectionOrWholeLayer)
{
    // Selection 3 covers (1, 1)-(5, 5) of its raster, placed at (10, 10).
    struct Case
    {
        // When this is set but no selection exists, the mask covers the whole layer, as the last
        // row expects.
        bool fromSelection;
        bool invert;
        bool withSelection;
        int inside;  // at (12, 12)
        int outside; // at (40, 30)
        // Making a mask from the selection uses it up, so the active id becomes 0; a mask of the
        // whole layer leaves selection 3 active.
        unsigned activeSelection;
    };
    // Inverting swaps 255 and 0 at both places. The rows for the whole layer give the same value
    // inside and outside, which shows that the active selection was ignored.
    const Case cases[] = {
        {false, false, true, 255, 255, 3}, {false, true, true, 0, 0, 3},      {true, false, true, 255, 0, 0},
        {true, true, true, 0, 255, 0},     {true, false, false, 255, 255, 0},
    };
    for (const Case& c : cases) {
        auto doc = newDocument(kSize, {newRaster(1, kSize, 10)});
        if (c.withSelection) {
            // The raster is only 20 x 20 and reaches from (10, 10) to (30, 30) in the document.
            // The point (40, 30) lies beyond it and has to count as not selected, and (12, 12) is
            // raster position (2, 2), inside the selected box.
            shared_ptr<Selection> s = newSelection(3, "Selection 3", false, SizeT<int>(20, 20));
            s.data()->SetOffset(PointT<int>(10, 10));
            doc.data()->AddSelection(s, 0, InsertBefore);
        }
        WorkSpace ws;
        open(ws, doc);
        if (c.withSelection) ws.SetActiveSelection(3);
        ws.SetSingleActiveLayer(1);
        UserCommands::CreateLayerMask(&ws, ids({1}), c.fromSelection, c.invert, /*activate=*/true);
        EXPECT_EQ(lastStep(ws), "New Layer Mask");
        // The three flags are printed on failure to identify the row, since the rows have no
        // names.
        EXPECT_EQ(maskSample(ws, 1, 12, 12), c.inside) << c.fromSelection << c.invert << c.withSelection;
        EXPECT_EQ(maskSample(ws, 1, 40, 30), c.outside) << c.fromSelection << c.invert << c.withSelection;
        EXPECT_EQ(ws.ActiveSelectionId(), c.activeSelection);
        EXPECT_TRUE(ws.CurrentDocument()->GetLayer(1)->state() & StateMaskLinked);
        EXPECT_TRUE(ws.GetActiveLayers().maskActivated);
    }
}

TEST(UserCommandsMasks, ApplyBakesTheMask)
{
    RasterLayer* layer = newRaster(1, kSize, 10);
    // A mask of 0 hides everything, so baking it in must bring the alpha to 0 whatever it was
    // before.
    layer->SetMask(newMask(0));
    layer->SetBlendChannels(rgbaMask());
    WorkSpace ws;
    open(ws, newDocument(kSize, {layer, newRaster(2, kSize, 20)}));
    UserCommands::ApplyLayerMask(&ws, ids({1}));
    EXPECT_EQ(lastStep(ws), "Apply Layer Mask");
    const Layer* applied = ws.CurrentDocument()->GetLayer(1).get();
    EXPECT_FALSE(applied->mask());
    // Column 66 lies past the tile edge, so the mask must have been applied beyond the first tile
    // too.
    EXPECT_EQ(sampleAt(applied->RasterPlane(), ChannelAlpha, 66, 5), 0);
}

TEST(UserCommandsEffects, KindsThroughTheRegistry)
{
    // The layer styles' classes stand in as test effects under their names.
    qRegisterMetaType<TestEffect*>("Qorva::Document::DropShadow*");
    // A registration lasts as long as the process, so later tests see these names as well.
    // Registering the Satin class anywhere in this program would break the check for kind 4 below.
    qRegisterMetaType<TestEffect*>("Qorva::Document::Bevel*");
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 10)}));
    const int count = steps(ws).count();
    // Kinds outside the known range, above it or negative, are refused, and so is a call that
    // names no layer.
    EXPECT_FALSE(UserCommands::CreateLayerEffect(&ws, ids({1}), 11, 0));
    EXPECT_FALSE(UserCommands::CreateLayerEffect(&ws, ids({1}), -1, 0));
    EXPECT_FALSE(UserCommands::CreateLayerEffect(&ws, ActiveLayers(), 2, 0));
    {
        // A known kind whose class is not registered is a different failure: it is refused too,
        // but with exactly one critical message.
        CriticalLog log;
        EXPECT_FALSE(UserCommands::CreateLayerEffect(&ws, ids({1}), 4, 0)) << "Satin is not registered";
        EXPECT_EQ(log.critical().size(), 1);
    }
    EXPECT_EQ(steps(ws).count(), count);

    // Kind 2 leads to the name DropShadow and kind 8 to Bevel. Both create a TestEffect here, so
    // the step takes its last words from that class.
    EXPECT_TRUE(UserCommands::CreateLayerEffect(&ws, ids({1}), 2, 0));
    EXPECT_EQ(lastStep(ws), "Add Layer Effect Test Shadow");
    EXPECT_TRUE(UserCommands::CreateLayerEffect(&ws, ids({1}), 8, 0));
    // The list is fetched after both commands, since a reference taken earlier would belong to a
    // former version of the layer.
    const Layer::EffectList& effects = ws.CurrentDocument()->GetLayer(1)->effects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(static_cast<const TestEffect*>(effects[0].get())->variant, 0)
        << "Bevel's variant, inserted at 0";
    // The shadow was inserted at 0 first and pushed to 1 by the bevel. Its variant is still -1, so
    // only the bevel was given one.
    EXPECT_EQ(static_cast<const TestEffect*>(effects[1].get())->variant, -1);
    // The new effect becomes the active one, by its position in the list.
    EXPECT_EQ(ws.GetActiveLayers().activeEffects, QList<int>({0}));
}

TEST(UserCommandsEffects, DuplicateEffectsAndMasks)
{
    RasterLayer* source = newRaster(1, kSize, 10);
    source->SetMask(newMask(77));
    source->SetBlendChannels(rgbaMask());
    source->AddEffect(newEffect(1), -1);
    source->AddEffect(newEffect(2), -1);
    WorkSpace ws;
    open(ws, newDocument(kSize, {source, newRaster(2, kSize, 20)}));
    // Effects and masks go to the active layer of the receiving workspace; the ActiveLayers
    // argument names only the source.
    ws.SetSingleActiveLayer(2);
    const auto& doc = ws.CurrentDocument();

    UserCommands::Duplicate(&ws, doc, effectsOf(2, {0}), PointT<int>(0, 0), QString(), QString());
    EXPECT_TRUE(ws.CurrentDocument()->GetLayer(2)->effects().empty()) << "onto itself: nothing";
    UserCommands::Duplicate(&ws, ws.CurrentDocument(), effectsOf(1, {1}), PointT<int>(0, 0), QString(),
                            QString());
    EXPECT_EQ(lastStep(ws), "Duplicate Layer Effect");
    // Index 1 of the source is the effect with value 2, and only that one is copied.
    EXPECT_EQ(effectValues(*ws.CurrentDocument(), 2), std::vector<int>({2}));
    EXPECT_EQ(ws.CurrentDocument()->GetLayer(2)->effects()[0].get(),
              ws.CurrentDocument()->GetLayer(1)->effects()[1].get())
        << "shared until changed";

    // Between two workspaces the same command is called "Copy" instead of "Duplicate", and the
    // source layer is looked up in the document passed in, not in the receiving one.
    WorkSpace other;
    open(other, newDocument(kSize, {newRaster(5, kSize, 1)}));
    other.SetSingleActiveLayer(5);
    UserCommands::Duplicate(&other, ws.CurrentDocument(), effectsOf(1, {0, 1}), PointT<int>(0, 0), QString(),
                            QString());
    EXPECT_EQ(lastStep(other), "Copy Layer Effects");
    // Both effects arrive in the order they have in the source.
    EXPECT_EQ(effectValues(*other.CurrentDocument(), 5), std::vector<int>({1, 2}));

    UserCommands::Duplicate(&other, ws.CurrentDocument(), maskOf(1), PointT<int>(0, 0), QString(), QString());
    EXPECT_EQ(lastStep(other), "Copy Layer Mask");
    // Equal addresses show that the mask's samples are shared between the two documents and not
    // copied.
    EXPECT_EQ(other.CurrentDocument()->GetLayer(5)->mask().constData(),
              ws.CurrentDocument()->GetLayer(1)->mask().constData());
    // The blend channels of layer 5 had to gain ChannelMask, or the copied mask would have no
    // effect.
    EXPECT_TRUE(other.CurrentDocument()->GetLayer(5)->blendChannels().flags[ChannelMask]);
    const int count = steps(other).count();
    // Layer 2 has no mask to give. The command must then do nothing, rather than replace the
    // target's mask with an empty one.
    UserCommands::Duplicate(&other, ws.CurrentDocument(), maskOf(2), PointT<int>(0, 0), QString(), QString());
    EXPECT_EQ(steps(other).count(), count) << "a source without a mask removes nothing";
    EXPECT_TRUE(other.CurrentDocument()->GetLayer(5)->mask());
}

TEST(UserCommandsSelections, SelectDeselectReselectInverseDelete)
{
    // Selection 4 stands first in the list, so Select All fills it; 3 is
    // the one inverted.
    auto doc = newDocument(kSize, {newRaster(1, kSize, 10)});
    shared_ptr<Selection> selection = newSelection(3, "Selection 3", false, kSize);
    doc.data()->AddSelection(selection, 0, InsertBefore);
    // Inserted before position 0, selection 4 pushes 3 to the second place although it was added
    // later.
    shared_ptr<Selection> first = newSelection(4, "Selection 4", false, kSize);
    doc.data()->AddSelection(first, 0, InsertBefore);
    WorkSpace ws;
    open(ws, doc);
    // The raster is looked up through the current document at each call, since every command may
    // replace it with a new version.
    auto raster = [&ws](unsigned id) {
        return ws.CurrentDocument()->GetSelection(id, false)->Raster().constData();
    };
    auto at = [&](unsigned id, int x, int y) {
        return int(raster(id)->getElementT<std::uint8_t>(PointT<int>(x, y)));
    };

    UserCommands::SelectAll(&ws);
    EXPECT_EQ(lastStep(ws), "Select All");
    const unsigned all = ws.ActiveSelectionId();
    ASSERT_EQ(all, 4u) << "the first unlocked selection is reused";
    // The two opposite corners of the 70 x 40 document, (0, 0) and (69, 39), show that the whole
    // area was filled, where selection 4 had covered only a small box.
    EXPECT_EQ(at(all, 0, 0), 255);
    EXPECT_EQ(at(all, 69, 39), 255);

    UserCommands::Deselect(&ws);
    EXPECT_EQ(lastStep(ws), "Deselect");
    // Id 0 means that no selection is active. The selection itself stays in the document, which is
    // why Reselect can activate it again.
    EXPECT_EQ(ws.ActiveSelectionId(), 0u);
    UserCommands::Reselect(&ws);
    EXPECT_EQ(lastStep(ws), "Reselect");
    EXPECT_EQ(ws.ActiveSelectionId(), all);

    ws.SetActiveSelection(3);
    UserCommands::SelectInverse(&ws);
    EXPECT_EQ(lastStep(ws), "Inverse select");
    // Position (2, 2) was inside the selected box and drops to 0, while (65, 35) was outside and
    // rises to 255.
    EXPECT_EQ(at(3, 2, 2), 0);
    EXPECT_EQ(at(3, 65, 35), 255) << "across the tile edge";

    UserCommands::SetSelectionLocked(&ws, 3, true);
    // Locking is a step of its own, so the count is taken after it.
    const int count = steps(ws).count();
    UserCommands::SelectInverse(&ws);
    EXPECT_EQ(steps(ws).count(), count) << "a locked selection is not inverted";

    UserCommands::Duplicate(&ws, ws.CurrentDocument()->GetSelection(3, false), PointT<int>(4, 0), QString());
    EXPECT_EQ(lastStep(ws), "Copy Selection");
    // Selection 3 is still locked here: the lock keeps it from being inverted but not from being
    // deleted.
    UserCommands::DeleteSelection(&ws, 3);
    EXPECT_EQ(lastStep(ws), "Delete Selection");
    EXPECT_FALSE(ws.CurrentDocument()->GetSelection(3, false));
}

TEST(UserCommandsView, SwitchesReachTheAssistantAndStoreNothing)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 10)}));
    UserCommands::SetRulersEnabled(&ws, true); // no window: nothing to reach
    // The window is declared after the workspace and is destroyed before it, so the workspace has
    // to let go of it at the end of the test.
    FakeImageWindow window;
    ws.SetImageWindow(&window);
    const int count = steps(ws).count();
    UserCommands::SetRulersEnabled(&ws, true);
    UserCommands::SetGridEnabled(&ws, false);
    UserCommands::SetGuidelinesEnabled(&ws, true);
    UserCommands::SetGuidelinesLocked(&ws, true);
    UserCommands::SetSnapEnabled(&ws, false);
    // The two flags are joined into one value and must arrive together, as a single "mode 10".
    UserCommands::SetSnapMode(&ws, DataView::eSnapMode(DataView::SnapGrid) | DataView::SnapGuidelines);
    // The list holds "rulers 1" once: the call made before the window was set reached nothing and
    // was not repeated later.
    EXPECT_EQ(window.assistant.switches,
              std::vector<std::string>({"rulers 1", "grid 0", "guides 1", "locked 1", "snap 0", "mode 10"}));
    // These switches belong to the view, not to the document, so none of them may appear in the
    // history.
    EXPECT_EQ(steps(ws).count(), count);
    ws.SetImageWindow(nullptr);
}

// --- Filters made by class name ----------------------------------------------

namespace WorkspaceTest {

// The class stands in a named namespace because the test asks for it by its full name,
// WorkspaceTest::NamedFilter.
class NamedFilter : public WorkSpaceFilter
{
    Q_OBJECT
    Q_CLASSINFO("FilterName", "Named Filter")

public:
    // Qt can create an object through its meta-object only with a constructor marked invokable.
    Q_INVOKABLE NamedFilter() = default;
    ~NamedFilter() override { ++destroyed; }
    // An empty text means that the filter accepts the workspace; any other text is the reason for
    // refusing it.
    QString IncompatibilityText(const Document::WorkSpace*) const override { return refusal; }
    void RestoreParameters(ISettings& settings) override { restored = settings.value("level").toInt(); }

    // The -1 stays until RestoreParameters runs, so it tells an untouched filter from a restored
    // one.
    int restored = -1;
    // The text is static because the command creates the filter itself, and the test must choose
    // the answer before the object exists.
    static QString refusal;
    static int destroyed;
};

QString NamedFilter::refusal;
int NamedFilter::destroyed = 0;

} // namespace WorkspaceTest

TEST(UserCommandsFilters, MadeByNameRestoredOrRefusedThroughTheSink)
{
    // The pointer type is registered so that the class can be found from its name at run time.
    qRegisterMetaType<NamedFilter*>();
    QTemporaryDir dir;
    QSettings store(dir.filePath("s.ini"), QSettings::IniFormat);
    store.setValue("level", 7);
    Settings settings(&store);
    WorkSpace ws;
    ScriptedSink sink;
    ws.SetMessageSink(&sink);
    open(ws, newDocument(kSize, {newRaster(1, kSize, 10)}));

    // The text is shared by all the filters, so it is emptied explicitly before the accepted
    // cases.
    NamedFilter::refusal.clear();
    SmartPtr<WorkSpaceFilter> filter =
        UserCommands::CreateFilter(&ws, "WorkspaceTest::NamedFilter", &settings, false);
    ASSERT_TRUE(filter);
    EXPECT_EQ(static_cast<NamedFilter*>(filter.get())->restored, 7);
    SmartPtr<WorkSpaceFilter> plain =
        UserCommands::CreateFilter(&ws, "WorkspaceTest::NamedFilter", nullptr, false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(static_cast<NamedFilter*>(plain.get())->restored, -1) << "no settings, nothing restored";
    // Neither accepted filter may have caused a message, and the empty record also lets the last
    // check compare the whole list.
    EXPECT_TRUE(sink.shown.isEmpty());

    NamedFilter::refusal = "Layer data has non-raster type";
    // Only the difference counts, since the counter runs on through the whole process.
    const int destroyed = NamedFilter::destroyed;
    EXPECT_FALSE(UserCommands::CreateFilter(&ws, "WorkspaceTest::NamedFilter", &settings, false));
    EXPECT_EQ(NamedFilter::destroyed, destroyed + 1) << "the refused filter is deleted";
    // The sink receives the name from the class information as the heading, followed by the reason
    // for the refusal.
    EXPECT_EQ(sink.shown, QStringList({"Named Filter", "Layer data has non-raster type"}));
}

TEST(UserCommandsFiltersDeathTest, UnknownOrForeignClassIsFatal)
{
    // In this style the child process starts the program again and runs the test from its
    // beginning instead of continuing after a plain fork, which is more reliable when threads are
    // running.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    WorkSpace ws;
    EXPECT_DEATH(UserCommands::CreateFilter(&ws, "Nobody::Knows", nullptr, false),
                 "Error create effect: Nobody::Knows");
    // This name is registered and can be found, but the class is not a filter, so finding the type
    // is not enough to avoid the fatal error. The restarted child passes this line too and has the
    // registration as well.
    qRegisterMetaType<TestEffect*>("WorkspaceTest::TestEffect*");
    EXPECT_DEATH(UserCommands::CreateFilter(&ws, "WorkspaceTest::TestEffect", nullptr, false),
                 "Error create effect: WorkspaceTest::TestEffect");
}

#include "UserCommandsEditTest.moc"
