// The plain history: transactions, undo and redo targets, the redo tail and
// its tagged survivors, the limit, deletion and the two states.
#include "HistoryTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qorva::Document;
using namespace Qorva::Document::Testing;

namespace {

// One row of the table below. The name also becomes part of the test's name, where GoogleTest
// accepts only letters, digits and underscores, and it must be unique in the table.
struct EdgeCase
{
    const char* name;
    std::function<void()> check;
};

// GoogleTest finds this by argument lookup and prints the name when a case fails, instead of the
// raw bytes of the struct.
void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Root "Open,s1,s2,s3" with s3 current.
void threeSteps(UndoRedoTree& tree)
{
    initTree(tree);
    commit(tree, "s1");
    commit(tree, "s2");
    commit(tree, "s3");
}

// Each check builds its own tree, so the cases share no history and may run in any order. A
// failing ASSERT leaves only its lambda, which is enough because nothing runs after it.
const EdgeCase kEdgeCases[] = {
    {"NewHistoryHasNoUndoRedoOrFlip",
     [] {
         UndoRedoTree tree;
         // The outputs start at 7 to show that a refused call still writes to them: group 0 and
         // position -1.
         unsigned id = 7;
         int position = 7;
         EXPECT_FALSE(tree.ActualDocument());
         EXPECT_FALSE(tree.GetUndoPosition(id, position));
         EXPECT_EQ(id, 0u);
         EXPECT_EQ(position, -1);
         EXPECT_FALSE(tree.GetRedoPosition(id, position));
         EXPECT_FALSE(tree.CanFlipState());
         EXPECT_FALSE(tree.FlipState());
     }},
    {"CommitOfUnchangedVersionAddsNothingAndKeepsRedoTail",
     [] {
         UndoRedoTree tree;
         threeSteps(tree);
         ASSERT_TRUE(tree.SetPosition(0, 2, true));
         // Kept to compare identity: a commit that changes something copies the group structure
         // and would leave another root object here.
         const UndoRedo* rootBefore = tree.activeState().root.get();
         tree.BeginTransaction(UndoRedo::DataHolder(tree.ActualDocument(), "same", "", UndoRedo::HolderStep));
         EXPECT_FALSE(tree.CanFlipState()) << "no flip while a transaction is open";
         // Committing the version that is already current only closes the transaction. The redo
         // step s3 survives, because the tail is cut only when a new step is really added.
         tree.Commit(tree.ActualDocument());
         EXPECT_FALSE(tree.InTransaction());
         EXPECT_EQ(describe(tree), "Open,s1,*s2,s3");
         EXPECT_EQ(tree.activeState().root.get(), rootBefore) << "the tree was not copied";
     }},
    {"CommitAfterUndoMovesCheckpointBeforeOpen",
     [] {
         // Root "Open,s1,s2,cp,s3" with s1 current.
         UndoRedoTree tree;
         initTree(tree);
         commit(tree, "s1");
         commit(tree, "s2");
         ASSERT_TRUE(tree.CreateSnapshot("cp", false));
         commit(tree, "s3");
         ASSERT_EQ(describe(tree), "Open,s1,s2,cp,*s3");
         ASSERT_TRUE(tree.SetPosition(0, 1, true));
         // The tail behind s1 is s2, cp, s3. The plain steps go, but a checkpoint is never lost
         // with the tail; since s2 stood between it and the current entry, it moves before Open
         // and the indices of Open and s1 rise by one.
         commit(tree, "n");
         EXPECT_EQ(describe(tree), "cp,Open,s1,*n");
     }},
    {"CommitAfterUndoKeepsCheckpointFollowingCurrent",
     [] {
         // Root "Open,s1,cp,s2,s3" with s1 current.
         UndoRedoTree tree;
         initTree(tree);
         commit(tree, "s1");
         ASSERT_TRUE(tree.CreateSnapshot("cp", false));
         commit(tree, "s2");
         commit(tree, "s3");
         ASSERT_TRUE(tree.SetPosition(0, 1, true));
         // Here the checkpoint directly follows the current entry, so it keeps its place and the
         // new step goes behind it, at index 3.
         commit(tree, "n");
         EXPECT_EQ(describe(tree), "Open,s1,cp,*n");
     }},
    {"LimitThreeRemovesOnlyOldestPlainStep",
     [] {
         // Root "Open,cp,s1,s2,s3", then limit 3 and one more commit.
         UndoRedoTree tree;
         initTree(tree);
         ASSERT_TRUE(tree.CreateSnapshot("cp", false));
         commit(tree, "s1");
         commit(tree, "s2");
         commit(tree, "s3");
         tree.SetMaxSize(3);
         // The limit takes only the oldest plain step, s1. Open and cp stay, although the root
         // then has five entries, more than the limit of three.
         commit(tree, "s4");
         EXPECT_EQ(describe(tree), "Open,cp,s2,s3,*s4");
     }},
    {"LimitInNestedGroupRemovesOldestWhateverTag",
     [] {
         UndoRedoTree tree;
         initTree(tree);
         // The limit also holds inside the active group: the third step makes a, b, c, and a is
         // dropped to get back to two.
         tree.SetMaxSize(2);
         tree.CreateIsolationGroup("g", "", "Filter", UndoRedo::SyncBeforeCurrent);
         commit(tree, "a");
         commit(tree, "b");
         commit(tree, "c");
         EXPECT_EQ(describe(tree), "Open,*g[b,*c]");
     }},
    {"UndoFromFirstNestedEntryGoesToInitialVersion",
     [] {
         UndoRedoTree tree;
         const DocumentPtr open = initTree(tree);
         const unsigned id = tree.CreateIsolationGroup("g", "", "Filter", UndoRedo::SyncBeforeCurrent);
         commit(tree, "a");
         unsigned groupId = 0;
         int position = 0;
         ASSERT_TRUE(tree.GetUndoPosition(groupId, position));
         EXPECT_EQ(groupId, id);
         // Inside a group, -1 is a real target: the group's initial version, which here is the
         // version Open had when the group was created.
         EXPECT_EQ(position, -1);
         ASSERT_TRUE(tree.SetPosition(groupId, position, true));
         EXPECT_EQ(tree.ActualDocument(), open);
         EXPECT_FALSE(tree.GetUndoPosition(groupId, position)) << "nothing before the initial version";
         ASSERT_TRUE(tree.GetRedoPosition(groupId, position));
         EXPECT_EQ(position, 0);
     }},
    {"UndoFromOpenInRootIsRefused",
     [] {
         UndoRedoTree tree;
         initTree(tree);
         unsigned groupId = 9;
         int position = 9;
         // The outputs are the same -1 that a nested group gives as a valid target, so only the
         // return value tells whether there is something to undo.
         EXPECT_FALSE(tree.GetUndoPosition(groupId, position));
         EXPECT_EQ(groupId, 0u);
         EXPECT_EQ(position, -1);
     }},
    {"UndoAndRedoSkipCheckpointsAutoSaveAndEmptyGroups",
     [] {
         // Root "Open,s1,cp,Auto Save,empty[],s2" with s2 current.
         UndoRedoTree tree;
         initTree(tree);
         const DocumentPtr s1 = commit(tree, "s1");
         // The entries are put into the root directly, since creating a checkpoint or a group
         // through the tree would also change what is current or active.
         UndoRedo* root = tree.FindGroup(0);
         root->entries.push_back(UndoRedo::DataHolder(newDoc(), "cp", "", UndoRedo::HolderCheckpoint));
         root->entries.push_back(UndoRedo::DataHolder(newDoc(), "Auto Save", "", UndoRedo::HolderAutoSave));
         root->entries.push_back(UndoRedo::DataHolder(newDoc(), "empty", "", UndoRedo::Ptr(new UndoRedo)));
         // The position must be on the last entry, index 4, before the commit. Otherwise the
         // entries behind s1 would count as its redo tail and be cut or moved.
         root->position = root->count() - 1;
         commit(tree, "s2");
         unsigned groupId = 0;
         int position = 0;
         ASSERT_TRUE(tree.GetUndoPosition(groupId, position));
         // From s2 at index 5 the undo passes the empty group (4), the auto-save (3) and the
         // checkpoint (2) and stops at s1. The redo passes the same three on the way back to 5.
         EXPECT_EQ(position, 1);
         ASSERT_TRUE(tree.SetPosition(groupId, position, true));
         EXPECT_EQ(tree.ActualDocument(), s1);
         ASSERT_TRUE(tree.GetRedoPosition(groupId, position));
         EXPECT_EQ(position, 5);
     }},
    {"MaxSizeZeroOrNegativeMeansNoLimit",
     [] {
         for (int size : {0, -5}) {
             UndoRedoTree tree;
             tree.SetMaxSize(3);
             // Sets the limit from 3 to 0 or -5, which both read back as -1. All six commits then
             // stay beside Open, seven entries in total.
             tree.SetMaxSize(size);
             EXPECT_EQ(tree.MaxSize(), -1);
             initTree(tree);
             for (int i = 0; i < 6; ++i)
                 commit(tree, "s");
             EXPECT_EQ(tree.activeState().root->count(), 7);
         }
     }},
    {"FlipTwiceReturnsToSameStateAndPosition",
     [] {
         UndoRedoTree tree;
         initTree(tree);
         const DocumentPtr s1 = commit(tree, "s1");
         const DocumentPtr s2 = commit(tree, "s2");
         ASSERT_TRUE(tree.CanFlipState());
         ASSERT_TRUE(tree.FlipState());
         EXPECT_EQ(tree.ActualDocument(), s1);
         // The other state is the tree from before the last commit, so s2 is missing from it
         // altogether rather than waiting as a redo step.
         EXPECT_EQ(describe(tree), "Open,*s1");
         ASSERT_TRUE(tree.FlipState());
         EXPECT_EQ(tree.ActualDocument(), s2);
         EXPECT_EQ(describe(tree), "Open,s1,*s2");
     }},
    {"FlipAfterUndoShowsPositionBefore",
     [] {
         UndoRedoTree tree;
         threeSteps(tree);
         const DocumentPtr s3 = tree.ActualDocument();
         ASSERT_TRUE(tree.SetPosition(0, 1, true));
         // An undo changes only the position, so both states list the same four entries and the
         // flip moves between index 3 and index 1.
         ASSERT_TRUE(tree.FlipState());
         EXPECT_EQ(tree.ActualDocument(), s3);
         ASSERT_TRUE(tree.FlipState());
         EXPECT_EQ(describe(tree), "Open,*s1,s2,s3");
     }},
    {"DeleteOfCheckpointRemovesJustIt",
     [] {
         UndoRedoTree tree;
         initTree(tree);
         commit(tree, "s1");
         ASSERT_TRUE(tree.CreateSnapshot("cp", false));
         commit(tree, "s2");
         commit(tree, "s3");
         // The range starts at a checkpoint, so only that one entry goes, although it reaches to
         // s3. The current position moves to index 2, where cp stood and s2 now is.
         tree.Delete(2, 4);
         EXPECT_EQ(describe(tree), "Open,s1,*s2,s3");
     }},
    {"DeleteOfPlainRangeKeepsTaggedEntries",
     [] {
         UndoRedoTree tree;
         initTree(tree);
         commit(tree, "s1");
         ASSERT_TRUE(tree.CreateSnapshot("cp", false));
         commit(tree, "s2");
         // An end of -1 means up to the last entry. The plain steps s1 and s2 go, cp moves before
         // Open, and Open becomes current because the current step was deleted.
         tree.Delete(1, -1);
         EXPECT_EQ(describe(tree), "cp,*Open");
     }},
    {"OpenCannotBeDeleted",
     [] {
         UndoRedoTree tree;
         threeSteps(tree);
         // A range that includes Open is refused as a whole; the steps 1 to 3 are not deleted
         // either.
         tree.Delete(0, 3);
         EXPECT_EQ(describe(tree), "Open,s1,s2,*s3");
         EXPECT_EQ(tree.activeState().name, "s3") << "no state change at all";
     }},
    {"InvalidPositionIsCriticalAndChangesNothing",
     [] {
         UndoRedoTree tree;
         threeSteps(tree);
         CriticalCapture capture;
         // The last valid index is 3, so 4 is just past the end. The next call uses -2, because -1
         // stands for the initial version and is not plainly out of range.
         EXPECT_FALSE(tree.SetPosition(0, 4, false));
         EXPECT_FALSE(tree.SetPosition(0, -2, false));
         ASSERT_EQ(capture.criticalStrings().size(), 2u);
         EXPECT_EQ(capture.criticalStrings()[0], "UndoRedoTree::SetPosition: Invalid position( 0[4] )\n");
         EXPECT_EQ(describe(tree), "Open,s1,s2,*s3");
     }},
    {"RollbackGivesBackStartVersion",
     [] {
         UndoRedoTree tree;
         const DocumentPtr open = initTree(tree);
         tree.BeginTransaction(UndoRedo::DataHolder(open, "x", "", UndoRedo::HolderStep));
         // Starts as a different version to show that the rollback overwrites what the caller
         // passes in.
         DocumentPtr doc = newDoc();
         tree.Rollback(doc);
         EXPECT_EQ(doc, open);
         EXPECT_FALSE(tree.InTransaction());
         EXPECT_EQ(describe(tree), "*Open");
     }},
};

class HistoryEdges : public testing::TestWithParam<EdgeCase>
{
};

TEST_P(HistoryEdges, Holds)
{
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(UndoRedoTree, HistoryEdges, testing::ValuesIn(kEdgeCases),
                         [](const testing::TestParamInfo<EdgeCase>& info) {
                             return std::string(info.param.name);
                         });

// Undo inside a group, then a commit: the redo tail of the group and every
// entry after the group in the root go.
TEST(UndoRedoTree, CommitAfterUndoInNestedGroupDropsTailsOutward)
{
    UndoRedoTree tree;
    initTree(tree);
    tree.CreateIsolationGroup("g", "", "Filter", UndoRedo::SyncKeepCurrent);
    commit(tree, "a");
    commit(tree, "b");
    UndoRedo* root = tree.FindGroup(0);
    // Added directly, because a commit would go into the active group and not behind it in the
    // root.
    root->entries.push_back(UndoRedo::DataHolder(newDoc(), "later", "", UndoRedo::HolderStep));
    ASSERT_TRUE(tree.SetPosition(tree.activeState().groupId, 0, true));
    // The cut works on each level of the active path: b goes from the group, then "later" goes
    // from the root, where it follows the group's entry.
    commit(tree, "c");
    EXPECT_EQ(describe(tree), "Open,*g[a,*c]");
}

// Navigating out of a group to the root restores the history from when the
// group was created: the work done inside it is gone.
TEST(UndoRedoTree, SetPositionLeavingGroupRestoresHistoryFromItsStart)
{
    UndoRedoTree tree;
    initTree(tree);
    const unsigned id = tree.CreateIsolationGroup("g", "", "Filter", UndoRedo::SyncKeepCurrent);
    commit(tree, "a");
    // Moving to Open in the root leaves the group without ending it, so its work is not folded
    // into an entry as an end with keep set would do.
    ASSERT_TRUE(tree.SetPosition(0, 0, true));
    EXPECT_EQ(tree.activeState().groupId, 0u);
    EXPECT_EQ(describe(tree), "*Open") << "the group's work is gone with the restored history";
    // The restored history dates from before the group's entry existed, so the id is no longer
    // found in the tree.
    EXPECT_EQ(tree.FindGroup(id), nullptr);
}
} // namespace
