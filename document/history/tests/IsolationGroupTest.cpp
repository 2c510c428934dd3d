// Isolation groups and their sync modes, checkpoints and the auto-save
// snapshot, snapshot lists, purging, and the texts of entries and states.
#include "HistoryTestSupport.h"

#include "document/metadata/MetaData.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace Qorva::Document;
using namespace Qorva::Document::Testing;

namespace {

// Setting a value in each path is what makes the section exist. A nested path brings its parent
// along: "/TMP/FILTER_Larkfen" alone makes IsExistSection("/TMP") true, which the auto-save test
// relies on.
DocumentPtr docWithSections(std::initializer_list<const char*> paths)
{
    shared_ptr<MetaData> metaData(new MetaData);
    for (const char* path : paths)
        metaData.data()->rwGetSection(path).data()->SetValue("k", 1);
    DocumentPtr doc = newDoc();
    doc.data()->SetMetaData(metaData);
    return doc;
}

// A group that never received a step has nothing to fold, so ending it with keep set removes its
// entry and makes the entry before it current again. The redo step s2 does not come back; only an
// end with keep false restores it.
TEST(IsolationGroup, EndedWithKeepRightAfterCreationLeavesNoTrace)
{
    // Root "Open,s1,s2" with s1 current: the group's creation drops s2.
    UndoRedoTree tree;
    initTree(tree);
    const DocumentPtr s1 = commit(tree, "s1");
    commit(tree, "s2");
    ASSERT_TRUE(tree.SetPosition(0, 1, true));
    // The new entry goes right behind the current one at index 1 and becomes current itself. The
    // brackets in the text below are empty because the group exists but has no entries yet.
    const unsigned id = tree.CreateIsolationGroup("Larkfen", "", "Larkfen", UndoRedo::SyncBeforeCurrent);
    ASSERT_EQ(describe(tree), "Open,s1,*Larkfen[]");
    tree.EndIsolationGroup(id, true);
    EXPECT_EQ(describe(tree), "Open,*s1");
    EXPECT_EQ(tree.ActualDocument(), s1);
    EXPECT_EQ(tree.activeState().groupId, 0u);
    // Ending a group is a named state change of its own, so the tree with the empty group is still
    // there to flip to.
    EXPECT_EQ(tree.activeState().name, "End Group");
    EXPECT_EQ(tree.otherState().name, "Larkfen") << "the other state holds the tree from before the end";
}

// One row of the sync table: how the group is filled, how far it is undone, and what must be left
// after the end. currentStep counts from 0 into the committed versions and need not match the
// entry marked * in expected.
struct SyncCase
{
    UndoRedo::eIsolationSyncMode mode;
    int steps;  // committed in the group: a, b, c
    int undone; // undone afterwards
    const char* expected;
    int currentStep; // the step whose version the group's entry holds
};

class SyncModes : public testing::TestWithParam<SyncCase>
{
};

// Commits the steps inside the group, undoes some of them, ends the group with keep set and checks
// both the remaining structure and the version that the root shows.
TEST_P(SyncModes, FoldTheGroupIntoItsEntry)
{
    const SyncCase& c = GetParam();
    UndoRedoTree tree;
    initTree(tree);
    commit(tree, "s1");
    const unsigned id = tree.CreateIsolationGroup("G", "", "Filter", c.mode);
    std::vector<DocumentPtr> versions;
    // The names follow the index: i = 0, 1, 2 gives a, b, c, the letters used in the expected
    // texts.
    for (int i = 0; i < c.steps; ++i)
        versions.push_back(commit(tree, QString(QChar('a' + i))));
    // The undo target has to be asked for again before each move, since it depends on the current
    // position. With three steps and one undone, the position goes from 2 (c) to 1 (b).
    for (int i = 0; i < c.undone; ++i) {
        unsigned groupId = 0;
        int position = 0;
        ASSERT_TRUE(tree.GetUndoPosition(groupId, position));
        ASSERT_TRUE(tree.SetPosition(groupId, position, true));
    }
    tree.EndIsolationGroup(id, true);
    EXPECT_EQ(describe(tree), c.expected);
    // After the end the root is active again, so this reads the version held by the entry G, not
    // the one marked inside the brackets. They differ in the second row: the nested list stops at
    // b while G holds c, index 2.
    EXPECT_EQ(tree.ActualDocument(), versions[c.currentStep]);
    EXPECT_EQ(tree.activeState().groupId, 0u);
}

// The text shows brackets for any entry that still has a group, even an empty one. The plain "*G"
// in the last two rows therefore proves that the group object itself is gone, not just its
// entries.
INSTANTIATE_TEST_SUITE_P(IsolationGroup, SyncModes,
                         testing::Values(
                             // mode 0, three steps, one undone: the undone step goes, the rest stays nested
                             SyncCase{UndoRedo::SyncKeepCurrent, 3, 1, "Open,s1,*G[a,*b]", 1},
                             // mode 1, three steps, the third current: the group keeps the first two
                             SyncCase{UndoRedo::SyncBeforeCurrent, 3, 0, "Open,s1,*G[a,*b]", 2},
                             // mode 1, one step: the emptied group is dropped
                             SyncCase{UndoRedo::SyncBeforeCurrent, 1, 0, "Open,s1,*G", 0},
                             // mode 2: always one plain entry
                             SyncCase{UndoRedo::SyncFlatten, 3, 0, "Open,s1,*G", 2}));

// With nothing but Open before the group, this mode folds the result into Open itself: neither G
// nor the steps a and b remain as entries.
TEST(IsolationGroup, MergeModeOnOpenOnlyHistoryLeavesOneOpenEntry)
{
    UndoRedoTree tree;
    initTree(tree);
    const unsigned id = tree.CreateIsolationGroup("G", "", "Filter", UndoRedo::SyncMergeOpen);
    EXPECT_FALSE(tree.CanFlipState()) << "creation made the other state a copy";
    commit(tree, "a");
    const DocumentPtr b = commit(tree, "b");
    tree.EndIsolationGroup(id, true);
    EXPECT_EQ(describe(tree), "*Open");
    EXPECT_EQ(tree.ActualDocument(), b);
    // The group's result also becomes the root's initial version, so the version from before the
    // group is no longer the start of the history. With flipping refused as well, the other state
    // offers no way back.
    EXPECT_EQ(tree.activeState().root->initDocument, b);
    EXPECT_FALSE(tree.CanFlipState());
}

// Ending with keep false throws the group's steps away and puts the parent history back as it was
// before the creation, including the redo step that the creation had dropped.
TEST(IsolationGroup, KeepFalseRestoresVersionAndDroppedRedoTail)
{
    // Root "Open,s1,s2" with s1 current; the group's creation drops s2.
    UndoRedoTree tree;
    initTree(tree);
    const DocumentPtr s1 = commit(tree, "s1");
    commit(tree, "s2");
    ASSERT_TRUE(tree.SetPosition(0, 1, true));
    const unsigned id = tree.CreateIsolationGroup("G", "", "Filter", UndoRedo::SyncBeforeCurrent);
    commit(tree, "a");
    commit(tree, "b");
    tree.EndIsolationGroup(id, false);
    EXPECT_EQ(tree.ActualDocument(), s1);
    EXPECT_EQ(describe(tree), "Open,*s1,s2");
    EXPECT_EQ(tree.activeState().groupId, 0u);
}

// Only the outer id is passed although the inner group is the active one. The end works from the
// inside outwards, so that each group folds its result into its entry before its parent does the
// same.
TEST(IsolationGroup, NestedGroupsEndedThroughOuterIdCloseInnerFirst)
{
    UndoRedoTree tree;
    initTree(tree);
    const unsigned outer = tree.CreateIsolationGroup("Outer", "", "Filter", UndoRedo::SyncKeepCurrent);
    commit(tree, "a");
    const unsigned inner = tree.CreateIsolationGroup("Inner", "", "Tool", UndoRedo::SyncKeepCurrent);
    EXPECT_GT(inner, outer);
    commit(tree, "b");
    const DocumentPtr c = commit(tree, "c");
    tree.EndIsolationGroup(outer, true);
    EXPECT_EQ(describe(tree), "Open,*Outer[a,*Inner[b,*c]]");
    EXPECT_EQ(tree.ActualDocument(), c);
    // The version travels two levels: c becomes the version of the Inner entry, and from there
    // that of the Outer entry, whose own list ends with Inner.
    const UndoRedo::DataHolder* outerEntry = tree.GroupAsEntry(tree.FindGroup(outer));
    ASSERT_NE(outerEntry, nullptr);
    EXPECT_EQ(outerEntry->document, c) << "the inner group folded into the outer one first";
    // The saved history serves only to restore the parent when a group is abandoned. Once the
    // group has ended with keep set, it is released.
    EXPECT_FALSE(tree.FindGroup(inner)->savedHistory);
    EXPECT_EQ(tree.activeState().groupId, 0u);
}

// Tool and filter sections under /TMP serve the work inside a group and must not reach the
// parent's version. Other sections under /TMP, such as /TMP/KEEP, stay.
TEST(IsolationGroup, EndingPurgesToolAndFilterWorkingData)
{
    UndoRedoTree tree;
    initTree(tree);
    const unsigned id = tree.CreateIsolationGroup("G", "", "Filter", UndoRedo::SyncBeforeCurrent);
    const DocumentPtr inGroup =
        commit(tree, "a", docWithSections({"/TMP/FILTER_Larkfen", "/TMP/TOOL_Pen", "/TMP/KEEP"}));
    tree.EndIsolationGroup(id, true);
    // The version shown now is a different one from inGroup, which keeps its sections. In the sync
    // mode tests the versions have no such sections, and there the very same version comes out.
    const shared_ptr<MetaData>& metaData = tree.ActualDocument()->metaData();
    EXPECT_FALSE(metaData->IsExistSection("/TMP/FILTER_Larkfen"));
    EXPECT_FALSE(metaData->IsExistSection("/TMP/TOOL_Pen"));
    EXPECT_TRUE(metaData->IsExistSection("/TMP/KEEP"));
    EXPECT_TRUE(inGroup->metaData()->IsExistSection("/TMP/FILTER_Larkfen"))
        << "the version in the group is untouched";
}

// The ids come from one counter shared by all trees, with 0 left for the root. The first id is
// only checked to be above 0, because groups created earlier in the same process have already
// advanced the counter.
TEST(IsolationGroup, IdsCountUpAcrossTrees)
{
    UndoRedoTree first;
    UndoRedoTree second;
    initTree(first);
    initTree(second);
    const unsigned a = first.CreateIsolationGroup("G", "", "Filter", UndoRedo::SyncKeepCurrent);
    const unsigned b = second.CreateIsolationGroup("G", "", "Filter", UndoRedo::SyncKeepCurrent);
    EXPECT_GT(a, 0u);
    EXPECT_EQ(b, a + 1);
    // The group carries the third argument as its name; the first one, "G", names the entry in the
    // parent.
    EXPECT_EQ(first.FindGroup(a)->name, "Filter");
}

TEST(IsolationGroup, CollapseTurnsGroupEntryIntoPlainCurrentEntry)
{
    UndoRedoTree tree;
    initTree(tree);
    const unsigned id = tree.CreateIsolationGroup("G", "", "Filter", UndoRedo::SyncKeepCurrent);
    commit(tree, "a");
    tree.EndIsolationGroup(id, true);
    commit(tree, "s");
    // G keeps its version but loses its nested list, and it becomes current although s was. The
    // step s stays behind it as the redo tail.
    tree.CollapseIsolationGroup(id);
    EXPECT_EQ(describe(tree), "Open,*G,s");
    EXPECT_EQ(tree.activeState().name, "Delete States");
    tree.CollapseIsolationGroup(0);
    // The first collapse removed the group, so the same id is now an absent one.
    tree.CollapseIsolationGroup(id);
    EXPECT_EQ(describe(tree), "Open,*G,s") << "root and absent ids change nothing";
}

// A named version becomes a checkpoint and the unnamed last one becomes Open, which is current and
// is the version that Init returns.
TEST(Snapshots, InitMakesNamedVersionsCheckpointsAndOpenTheShownOne)
{
    snapshots_t list;
    const DocumentPtr a = newDoc();
    const DocumentPtr last = newDoc();
    list.snapshots.append(SnapshotInfo(a, "A"));
    list.snapshots.append(SnapshotInfo(last, QString()));
    UndoRedoTree tree;
    EXPECT_EQ(tree.Init(list), last);
    EXPECT_EQ(describe(tree), "A,*Open");
    const UndoRedo* root = tree.activeState().root.get();
    EXPECT_EQ(root->entries[0].tag, UndoRedo::HolderCheckpoint);
    EXPECT_EQ(root->entries[0].info, "components/checkpoint");
    EXPECT_EQ(root->entries[1].document, last);
    EXPECT_EQ(root->entries[1].tag, UndoRedo::HolderOpen);
    EXPECT_EQ(tree.InitDocument(), last);
    EXPECT_FALSE(tree.CanFlipState());
}

TEST(Snapshots, InitWithEmptyListIsRefused)
{
    UndoRedoTree tree;
    initTree(tree);
    // The capture only sees messages written while it lives, so it has to exist before the refused
    // call. The history built before that call must survive it.
    CriticalCapture capture;
    tree.Init(snapshots_t());
    EXPECT_EQ(capture.criticalStrings().size(), 1u);
    EXPECT_EQ(describe(tree), "*Open");
}

TEST(Snapshots, WithoutCheckpointsListIsCurrentVersionUnnamed)
{
    UndoRedoTree tree;
    initTree(tree);
    const DocumentPtr s1 = commit(tree, "s1");
    snapshots_t list;
    tree.GetSnapshots(list, true);
    ASSERT_EQ(list.snapshots.size(), 1);
    EXPECT_EQ(list.snapshots[0].document, s1);
    EXPECT_TRUE(list.snapshots[0].name.isEmpty());
    // An index of -1 says that no listed checkpoint is the current entry.
    EXPECT_EQ(list.activeIndex, -1);
    tree.BeginTransaction(UndoRedo::DataHolder(s1, "x", "", UndoRedo::HolderStep));
    // The list still holds one version from the call above, so finding it empty shows that the
    // call clears the list even when it skips the work.
    tree.GetSnapshots(list, true);
    EXPECT_TRUE(list.snapshots.isEmpty()) << "skipped while a transaction is open";
}

TEST(Snapshots, CheckpointBecomesCurrentAndIsListedAtItsIndex)
{
    UndoRedoTree tree;
    initTree(tree);
    commit(tree, "s1");
    ASSERT_TRUE(tree.CreateSnapshot("Checkpoint 1", false));
    EXPECT_EQ(describe(tree), "Open,s1,*Checkpoint 1");
    EXPECT_FALSE(tree.CreateSnapshot("again", false)) << "the current entry is a checkpoint";
    // Renaming to the name the checkpoint already has counts as no change and returns false.
    EXPECT_FALSE(tree.RenameSnapshot("Checkpoint 1"));
    EXPECT_TRUE(tree.RenameSnapshot("Mine"));
    snapshots_t list;
    // The current entry is itself a checkpoint, so no unnamed current version is added behind it
    // and the list has one element. In the auto-save test s1 is current, and it follows as a
    // second element.
    tree.GetSnapshots(list, false);
    ASSERT_EQ(list.snapshots.size(), 1);
    EXPECT_EQ(list.snapshots[0].name, "Mine");
    EXPECT_EQ(list.activeIndex, 0);
}

TEST(Snapshots, AutoSaveDropsTmpStampsDateAndRoundTripsThroughInit)
{
    UndoRedoTree tree;
    initTree(tree);
    const DocumentPtr s1 = commit(tree, "s1", docWithSections({"/TMP/FILTER_Larkfen", "/KEEP"}));
    // The second of slack keeps the comparison below true even if the stored stamp loses its
    // milliseconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The auto-save does not use the given name. It goes before Open, which moves s1 from index 1
    // to index 2, so the current position has to move along with it.
    ASSERT_TRUE(tree.CreateSnapshot("ignored", true));
    EXPECT_EQ(describe(tree), "Auto Save,Open,*s1");
    EXPECT_EQ(tree.ActualDocument(), s1) << "the same entry stays current";
    const UndoRedo::DataHolder& autoSave = tree.activeState().root->entries[0];
    EXPECT_EQ(autoSave.tag, UndoRedo::HolderAutoSave);
    // The auto-save drops the whole /TMP branch, unlike the end of a group, which removes only
    // tool and filter sections. It does so on a version of its own, as the check on s1 shows.
    EXPECT_FALSE(autoSave.document->metaData()->IsExistSection("/TMP"));
    EXPECT_TRUE(autoSave.document->metaData()->IsExistSection("/KEEP"));
    const QVariant stamp = autoSave.document->metaData()->GetSection("/STD")->GetValue("CreationDate");
    EXPECT_GE(stamp.toDateTime(), before);
    EXPECT_TRUE(s1->metaData()->IsExistSection("/TMP")) << "the current version is untouched";

    // A second auto-save replaces the first one's version.
    ASSERT_TRUE(tree.CreateSnapshot("ignored", true));
    EXPECT_EQ(describe(tree), "Auto Save,Open,*s1");

    snapshots_t list;
    tree.GetSnapshots(list, false);
    ASSERT_EQ(list.snapshots.size(), 2);
    // This reserved name carries the kind of the entry through the list: Init recognises it and
    // makes an auto-save entry again instead of a checkpoint.
    EXPECT_EQ(list.snapshots[0].name, "$AUTO_SAVE$");
    EXPECT_EQ(list.snapshots[1].document, s1);
    UndoRedoTree reopened;
    reopened.Init(list);
    EXPECT_EQ(describe(reopened), "Auto Save,*Open");
    EXPECT_EQ(reopened.activeState().root->entries[0].tag, UndoRedo::HolderAutoSave);
}

TEST(Snapshots, PurgeKeepsTaggedEntriesAndCurrentStep)
{
    UndoRedoTree tree;
    initTree(tree);
    commit(tree, "s1");
    ASSERT_TRUE(tree.CreateSnapshot("cp", false));
    commit(tree, "s2");
    commit(tree, "s3");
    ASSERT_TRUE(tree.CanPurge());
    // The plain steps s1 and s2 go, while s3 stays because it is current. The checkpoint moves
    // before Open, as it can after a commit that cuts a redo tail, and no other state is left to
    // flip to.
    tree.Purge();
    EXPECT_EQ(describe(tree), "cp,Open,*s3");
    EXPECT_FALSE(tree.CanPurge());
    EXPECT_FALSE(tree.CanFlipState());
}

TEST(HistoryTexts, UserTagTranslateContextAndFlipTexts)
{
    // The mark {UT} splits a text into the part to show (true) and the user tag (false). Without
    // the mark the whole text is the part to show and the tag is empty.
    EXPECT_EQ(UndoRedo::DataHolder::ParseInfoText("Move{UT}L12", true), "Move");
    EXPECT_EQ(UndoRedo::DataHolder::ParseInfoText("Move{UT}L12", false), "L12");
    EXPECT_EQ(UndoRedo::DataHolder::ParseInfoText("Move", true), "Move");
    EXPECT_EQ(UndoRedo::DataHolder::ParseInfoText("Move", false), "");
    QString context;
    QString source;
    UndoRedo::ParseTranslate("Merge{TC}Tools", context, source);
    EXPECT_EQ(source, "Merge");
    EXPECT_EQ(context, "Tools");
    UndoRedo::ParseTranslate("", context, source);
    EXPECT_EQ(source, "");
    // A text without a context gets the default one, "UndoRedo".
    EXPECT_EQ(context, "UndoRedo");
    EXPECT_EQ(UndoRedo::AddTranslateContext("Merge", "Tools"), "Merge{TC}Tools");

    UndoRedo::DataHolder entry(DocumentPtr(), "Lock{TC}Ctx{UT}7Lock", "", UndoRedo::HolderStep);
    entry.ClearUserTag();
    EXPECT_EQ(entry.name, "Lock{TC}Ctx");
    // The tag reaches to the next opening brace or to the end of the text, so here only "{UT}t" is
    // cut out and "{B" stays.
    entry.name = "A{UT}t{B";
    entry.ClearUserTag();
    EXPECT_EQ(entry.name, "A{B");

    UndoRedoTree tree;
    initTree(tree);
    EXPECT_EQ(tree.ToFlipTextInfo(), "Flip State");
    commit(tree, "Move{TC}Tools{UT}L12");
    // The other state lies before the commit, so a flip would undo it; after the flip the same
    // step reads as a redo. Context and user tag are left out of the text.
    EXPECT_EQ(tree.ToFlipTextInfo(), "Undo Move");
    ASSERT_TRUE(tree.FlipState());
    EXPECT_EQ(tree.ToFlipTextInfo(), "Redo Move");
}

using IsolationGroupDeathTest = testing::Test;

TEST_F(IsolationGroupDeathTest, EndingGroupNotOnActivePathIsFatal)
{
    // In this style the child process runs the test again from its start instead of going on from
    // a fork. The fatal call happens only in that child, so the parent's tree stays usable for the
    // next check.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    UndoRedoTree tree;
    initTree(tree);
    // The id 0 is the root, which can never be ended as a group.
    EXPECT_DEATH(tree.EndIsolationGroup(0, true), "Attempt ending not active isolation group: 0");
    const unsigned id = tree.CreateIsolationGroup("G", "", "Filter", UndoRedo::SyncKeepCurrent);
    EXPECT_DEATH(tree.EndIsolationGroup(id + 1000, true), "Attempt ending not active isolation group");
}

TEST_F(IsolationGroupDeathTest, RestoredPositionOutsideGroupIsFatal)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    UndoRedoTree tree;
    initTree(tree);
    const unsigned id = tree.CreateIsolationGroup("G", "", "Filter", UndoRedo::SyncKeepCurrent);
    // Index 99 lies far outside the root, so the restore must stop at its position check. The
    // message gives the group and the position as 0[99].
    tree.FindGroup(id)->savedParentPosition = 99;
    // The expected text is a regular expression, so its parentheses are escaped to match
    // literally.
    EXPECT_DEATH(tree.EndIsolationGroup(id, false),
                 "UndoRedoTree::EndIsolationGroup: Invalid position\\( 0\\[99\\] \\)");
}

} // namespace
