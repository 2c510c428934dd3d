// The workspace core: announcements, transactions, undo and redo, installing
// versions, the changed status, and the copy-on-write accessors.
#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/model/TextLayer.h"
#include "pixels/store/DataChannel.h"

#include <QMetaType>

#include <gtest/gtest.h>

using namespace WorkspaceTest;

namespace {

// Large enough for a channel to have a tile number 2, which the path-copying test compares; a
// smaller size could leave it without one.
const SizeT<int> kSize(130, 70);

// Two top-level layers, 1 above a group 3 holding 2 (layer 2 crosses tiles).
shared_ptr<DocumentData> layered()
{
    return newDocument(kSize, {newRaster(1, kSize, 10), newGroup(3, {newRaster(2, kSize, 20)})});
}

// Writes one red pixel through the copy-on-write accessor, so a transaction must be open. A failed
// ASSERT_NE returns from this helper only; the calling test goes on.
void writePixel(WorkSpace& ws, unsigned id, int x, int y, int value)
{
    PixelPlane* plane = ws.rwRasterLayerPlane(id, -1);
    ASSERT_NE(plane, nullptr);
    // fillRect reads the value through a pointer, so the int is first put into a byte of its own.
    // Values above 255 would wrap round.
    const std::uint8_t v = std::uint8_t(value);
    plane->channelReadWrite(ChannelRed)->fillRect(RectT<int>(x, y, x + 1, y + 1), &v);
}

// What the history's moves announce: nothing moved, the same version again,
// another version; and a change of the changed status alone.
constexpr int kNothingMoved = WSC_LayerTree | WSC_History;
constexpr int kSameVersion = WSC_WholeDocument | WSC_History;
// Masking with this value tells the three outcomes apart: WSC_LayerTree without WSC_WholeDocument
// means nothing moved, the reverse means the same version again, and both together mean another
// version.
constexpr int kOtherVersion = WSC_LayerTree | WSC_WholeDocument | WSC_History;
constexpr int kChangedStatus = WSC_CurrentVersion | WSC_AnnounceNow;

} // namespace

TEST(WorkSpaceAnnouncements, TransactionsUndoAndDocumentsAnnounceTheirBits)
{
    // One version opened; each step's last announcement against its bits.
    WorkSpace ws;
    // Attached before the document is opened, so that the opening itself is recorded.
    Recorder rec(ws);
    open(ws, layered());
    constexpr int kDocumentsSet = kOtherVersion | WSC_WorkingChannels;
    EXPECT_EQ(rec.last() & kDocumentsSet, kDocumentsSet);
    EXPECT_EQ(rec.last() & WSC_AllLayerAndSelection, WSC_AllLayerAndSelection)
        << "WSC_WholeDocument with WSC_History adds every layer and selection bit";
    EXPECT_TRUE(rec.last() & WSC_AnnounceNow);

    // Undo on a fresh document: nothing moves, busy pushed and popped.
    rec.busyChanges = 0;
    // Versions are compared by address throughout: a write makes a new document object, so the
    // same address means nothing was replaced.
    const auto* before = ws.CurrentDocument().get();
    ws.Undo();
    EXPECT_EQ(rec.last() & kNothingMoved, kNothingMoved);
    EXPECT_FALSE(rec.last() & WSC_CurrentVersion);
    EXPECT_EQ(ws.CurrentDocument().get(), before);
    EXPECT_EQ(rec.busyChanges, 2);

    // An empty transaction: no entry, still announced, busy popped.
    const int entries = ws.UndoTree().activeState().root->count();
    ws.BeginTransaction("Nothing", QString(), BusyCommand);
    ws.Commit();
    EXPECT_EQ(ws.UndoTree().activeState().root->count(), entries);
    EXPECT_EQ(rec.last() & (WSC_History | WSC_AnnounceNow), WSC_History | WSC_AnnounceNow);
    EXPECT_EQ(ws.BusyMode(), BusyIdle);

    // A commit that wrote: a new version, WSC_CurrentVersion with it.
    ws.BeginTransaction("Paint", QString(), BusyCommand);
    writePixel(ws, 1, 3, 3, 99);
    ws.Commit();
    EXPECT_EQ(ws.UndoTree().activeState().root->count(), entries + 1);
    EXPECT_EQ(rec.last() & (WSC_History | kChangedStatus), WSC_History | kChangedStatus);
    EXPECT_TRUE(ws.CanUndo());

    // A rolled-back write: another version, the old one back.
    const auto* committed = ws.CurrentDocument().get();
    ws.BeginTransaction("Paint", QString(), BusyCommand);
    writePixel(ws, 1, 4, 4, 50);
    ws.Rollback();
    EXPECT_EQ(rec.last() & kOtherVersion, kOtherVersion);
    // The write had given the transaction a copy of its own. Rollback brings back the very object
    // that was committed, not an equal one.
    EXPECT_EQ(ws.CurrentDocument().get(), committed);

    // Undo to the clean version: another version, and the document is unchanged again.
    EXPECT_TRUE(ws.IsChangedStatus());
    ws.Undo();
    EXPECT_EQ(rec.last() & kOtherVersion, kOtherVersion);
    EXPECT_FALSE(ws.IsChangedStatus());
    // The status goes with the position in the history: undoing to the clean version clears it and
    // redoing the edit sets it again.
    ws.Redo();
    EXPECT_TRUE(ws.IsChangedStatus());

    // UseUndoPosition on the current version: the same version again.
    ws.UseUndoPosition();
    // The mask includes WSC_LayerTree, so this also proves that bit absent. Masking with
    // kSameVersion would let another version pass.
    EXPECT_EQ(rec.last() & kOtherVersion, kSameVersion);

    // ClearChangedStatus: announced once, nothing when already clean.
    ws.ClearChangedStatus("doc");
    EXPECT_EQ(rec.last() & kChangedStatus, kChangedStatus);
    // The number of announcements is compared, because last() would go on showing the earlier one
    // if nothing new came.
    const size_t count = rec.changes.size();
    ws.ClearChangedStatus("doc");
    EXPECT_EQ(rec.changes.size(), count);
}

TEST(WorkSpaceAnnouncements, BitsWithoutAnnounceNowWaitForTheNextAnnouncement)
{
    WorkSpace ws;
    open(ws, layered());
    // Attached after opening, so the list starts empty and the first two calls can be seen to add
    // nothing.
    Recorder rec(ws);
    ws.SendWorkSpaceChanges(WSC_LayerList);
    ws.SendWorkSpaceChanges(WSC_SelectionList);
    EXPECT_TRUE(rec.changes.empty());
    ws.SendWorkSpaceChanges(WSC_AnnounceNow | WSC_ActiveSelectionProperty);
    ASSERT_EQ(rec.changes.size(), 1u);
    // Compared in full: the waiting bits of both earlier calls join those of this one, and nothing
    // else comes with them.
    EXPECT_EQ(rec.last(), WSC_AnnounceNow | WSC_ActiveSelectionProperty | WSC_SelectionList | WSC_LayerList);
}

TEST(WorkSpaceTransactions, SecondBeginIsRefusedAndOnlyTheOpenerCloses)
{
    // Open "A", refused "B": B's rollback does nothing, A's commit commits.
    WorkSpace ws;
    open(ws, layered());
    CriticalLog log;
    ws.BeginTransaction("A", QString(), BusyCommand);
    writePixel(ws, 1, 0, 0, 1);
    // The refusal is logged and leaves the busy mode at A's BusyCommand, not BusyFilterJob.
    ws.BeginTransaction("B", QString(), BusyFilterJob);
    EXPECT_EQ(log.critical().size(), 1);
    EXPECT_EQ(ws.BusyMode(), BusyCommand);
    const auto* written = ws.CurrentDocument().get();
    // Begins and ends are paired even for a refused begin: this Rollback answers B, so A stays
    // open with its write in place, and the Commit that follows is A's.
    ws.Rollback();
    EXPECT_TRUE(ws.InTransaction());
    EXPECT_EQ(ws.CurrentDocument().get(), written);
    ws.Commit();
    EXPECT_FALSE(ws.InTransaction());
    EXPECT_EQ(ws.BusyMode(), BusyIdle);
    EXPECT_EQ(ws.UndoTree().activeState().root->entries.back().name, QString("A"));
}

TEST(WorkSpaceTransactions, UndoInsideATransactionChangesNothing)
{
    WorkSpace ws;
    open(ws, layered());
    // This committed step gives the history something to undo. Without it, CanUndo would be false
    // inside the next transaction for the wrong reason.
    ws.BeginTransaction("Paint", QString(), BusyCommand);
    writePixel(ws, 1, 0, 0, 1);
    ws.Commit();
    Recorder rec(ws);
    ws.BeginTransaction("Job", QString(), BusyFilterJob);
    writePixel(ws, 1, 1, 1, 2);
    const auto* inTransaction = ws.CurrentDocument().get();
    EXPECT_FALSE(ws.CanUndo());
    EXPECT_FALSE(ws.CanRedo());
    ws.Undo();
    EXPECT_EQ(rec.last() & kOtherVersion, kNothingMoved);
    EXPECT_FALSE(ws.SetUndoPosition(0, -1));
    // A refused jump announces less than a refused Undo: the history bit alone, without
    // WSC_LayerTree.
    EXPECT_EQ(rec.last() & kOtherVersion, WSC_History);
    EXPECT_EQ(ws.CurrentDocument().get(), inTransaction);
    // The refused moves must not disturb the busy mode that the open transaction put in place.
    EXPECT_EQ(ws.BusyMode(), BusyFilterJob);
    ws.Rollback();
}

TEST(WorkSpaceDocuments, SetDocumentsNamesFillsDefaultsAndRefusesAnEmptyList)
{
    // Three versions: "Checkpoint 2", unnamed, unnamed; the first gray without profile or metadata.
    WorkSpace ws;
    // QMetaType::type returns 0 for a name that isn't registered. The lookup is by this exact
    // string, so it has to match the registration letter for letter.
    EXPECT_NE(QMetaType::type("Qorva::Document::VariantDataHolder::ptr_t"), 0);
    shared_ptr<DocumentData> gray = layered();
    gray.data()->SetChannelSet(ChannelSet(1, ChannelGray));
    snapshots_t list;
    list.snapshots.append(SnapshotInfo(gray, "Checkpoint 2"));
    list.snapshots.append(SnapshotInfo(layered(), QString()));
    list.snapshots.append(SnapshotInfo(layered(), QString()));
    ASSERT_TRUE(ws.SetDocuments(list, "three", /*markClean=*/false));
    // Nothing was edited; the documents count as changed only because markClean was false.
    EXPECT_TRUE(ws.IsChangedStatus());
    snapshots_t out;
    ws.GetSnapshots(out, false);
    ASSERT_EQ(out.snapshots.size(), 3);
    // A given name is kept, an unnamed version gets a number, and the last version stays unnamed.
    EXPECT_EQ(out.snapshots[0].name, QString("Checkpoint 2"));
    EXPECT_EQ(out.snapshots[1].name, QString("3"));
    EXPECT_TRUE(out.snapshots[2].name.isEmpty());
    const DocumentData& first = *out.snapshots[0].document;
    ASSERT_TRUE(first.profile());
    // The default profile follows the version's channels: *Gray22 for the gray one, *sRGB for the
    // others. Pointers are compared, so it has to be the manager's own profile object and not an
    // equal copy.
    EXPECT_EQ(first.profile().get(), ManagerCMM_Profile()->Get("*Gray22").get());
    EXPECT_EQ(out.snapshots[2].document->profile().get(), ManagerCMM_Profile()->Get("*sRGB").get());
    EXPECT_TRUE(first.metaData());

    CriticalLog log;
    // The empty list has to be refused before anything is replaced, so the current version must
    // afterwards be the same object.
    const auto* current = ws.CurrentDocument().get();
    EXPECT_FALSE(ws.SetDocuments(snapshots_t(), "none", true));
    EXPECT_EQ(log.critical().size(), 1);
    EXPECT_EQ(ws.CurrentDocument().get(), current);
}

TEST(WorkSpaceDocumentsDeathTest, WriteOutsideATransactionEndsTheProgram)
{
    // This style runs the test program again for the death check instead of carrying on in a
    // forked copy, which is unreliable once other threads are running.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    WorkSpace ws;
    open(ws, layered());
    // The statement runs in a child process, so only that one ends. The text is matched as a
    // regular expression against what the child writes to stderr.
    EXPECT_DEATH(ws.rwDocument(), "Attempt change document outside transaction");
}

TEST(WorkSpaceAccessors, OnlyThePathIsCopiedAndOnlyOnce)
{
    // Write into layer 2 inside group 3; the history keeps the old path.
    WorkSpace ws;
    open(ws, layered());
    // Holding the old version keeps the raw pointers below valid. It also stops a new object from
    // reusing one of their addresses, which would upset the comparisons.
    const shared_ptr<DocumentData> old = ws.CurrentDocument();
    const Layer* oldLayer = old->GetLayer(2).get();
    const Layer* oldGroup = old->GetLayer(3).get();
    const Layer* sibling = old->GetLayer(1).get();
    const DataChannel* oldRed =
        static_cast<const RasterLayer*>(oldLayer)->plane()->channelReadOnly(ChannelRed);
    // Pixel (1, 1) lies in tile 0, so after the write tile 0 must differ between the versions
    // while tile 2 is still shared.
    TileDescriptor* untouchedTile = oldRed->pointer_by_number(2);

    ws.BeginTransaction("Paint", QString(), BusyCommand);
    writePixel(ws, 2, 1, 1, 200);
    const DocumentData* doc = ws.CurrentDocument().get();
    const Layer* newLayer = doc->GetLayer(2).get();
    // The path runs from the document through its root and group 3 to layer 2. Each of these must
    // be a new object, as a change in place would show in the old version, which shares them.
    EXPECT_NE(doc, old.get());
    EXPECT_NE(doc->root().get(), old->root().get());
    EXPECT_NE(doc->GetLayer(3).get(), oldGroup);
    EXPECT_NE(newLayer, oldLayer);
    EXPECT_EQ(doc->GetLayer(1).get(), sibling) << "siblings stay shared";

    // A second write copies nothing.
    writePixel(ws, 2, 2, 2, 201);
    // After the first write the path already belongs to this transaction, so doc and newLayer have
    // to stay the current objects.
    EXPECT_EQ(ws.CurrentDocument().get(), doc);
    EXPECT_EQ(doc->GetLayer(2).get(), newLayer);
    ws.Commit();

    // newLayer was read inside the transaction. Using it here relies on Commit keeping the written
    // objects as they are.
    const DataChannel* newRed =
        static_cast<const RasterLayer*>(newLayer)->plane()->channelReadOnly(ChannelRed);
    EXPECT_EQ(newRed->pointer_by_number(2), untouchedTile);
    EXPECT_NE(newRed->pointer_by_number(0), oldRed->pointer_by_number(0));
    EXPECT_EQ(old->GetLayer(2).get(), oldLayer);
    EXPECT_EQ(old->GetLayer(3).get(), oldGroup);
}

TEST(WorkSpaceAccessors, MetadataSectionIsWrittenInTheVersionItself)
{
    // A version whose "/TMP/A" holds Keep = 1; the next one writes through the accessor.
    shared_ptr<DocumentData> first = layered();
    shared_ptr<MetaData> meta(new MetaData);
    // Filled in before the document is opened, when no transaction is needed yet.
    meta.data()->rwGetSection("/TMP/A").data()->SetValue("Keep", 1);
    first.data()->SetMetaData(meta);
    WorkSpace ws;
    open(ws, first);
    const shared_ptr<DocumentData> old = ws.CurrentDocument();

    ws.BeginTransaction("Meta", QString(), BusyCommand);
    // Taken as a reference, so that what is written through it lands in the entry this version
    // holds.
    shared_ptr<MetaDataSection>& a = ws.MetaData_rwGetSection("/TMP/A");
    ASSERT_TRUE(a);
    a.data()->SetValue("Keep", 2);
    // A section made on the way: the same entry comes back, written in place.
    ws.MetaData_rwGetSection("/TMP/B").data()->SetValue("New", 3);
    // Compares the addresses of the entries: a repeated lookup must find the same one and not put
    // another in its place.
    EXPECT_EQ(&ws.MetaData_rwGetSection("/TMP/B"), &ws.MetaData_rwGetSection("/TMP/B"));
    ws.Commit();

    const MetaData* now = ws.CurrentDocument()->metaData().get();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetSection("/TMP/A")->GetValue("Keep").toInt(), 2);
    EXPECT_EQ(now->GetSection("/TMP/B")->GetValue("New").toInt(), 3);
    // The earlier version still reads 1 and has no "/TMP/B", so the metadata was copied before it
    // was written.
    EXPECT_EQ(old->metaData()->GetSection("/TMP/A")->GetValue("Keep").toInt(), 1);
    EXPECT_FALSE(old->metaData()->IsExistSection("/TMP/B"));
    ws.Undo();
    EXPECT_EQ(ws.CurrentDocument()->metaData()->GetSection("/TMP/A")->GetValue("Keep").toInt(), 1);
}

TEST(WorkSpaceAccessors, KindAndParentLookupsAndStaleBounds)
{
    TextLayer* text = new TextLayer;
    text->SetId(5);
    WorkSpace ws;
    open(ws, newDocument(kSize, {text, newRaster(1, kSize, 10), newGroup(3, {newRaster(2, kSize, 20)})}));
    ws.BeginTransaction("Probe", QString(), BusyCommand);
    const auto* before = ws.CurrentDocument().get();
    // Layer 5 exists but is a TextLayer, so it has no plane to give. The kind has to be checked
    // before the path is copied.
    EXPECT_EQ(ws.rwRasterLayerPlane(5, -1), nullptr);
    EXPECT_EQ(ws.CurrentDocument().get(), before) << "a refused kind copies nothing";

    WorkSpace::DocumentPtr& doc = ws.rwDocument();
    const LayerGroup* parentOfTop = ws.rwGetParentGroup(doc, 1, 1).get();
    // For a top-level layer the parent is the root group itself, not null.
    EXPECT_EQ(parentOfTop, ws.CurrentDocument()->root().get());
    EXPECT_EQ(ws.rwGetParentGroup(doc, 2, 1)->id(), 3u);
    // Id 0 and an id that isn't in the document have no parent; the result is then null, which
    // callers must check for.
    EXPECT_FALSE(ws.rwGetParentGroup(doc, 0, 1));
    EXPECT_FALSE(ws.rwGetParentGroup(doc, 99, 1));
    ws.Rollback();

    // The transaction is closed by now. Bounds are set and marked stale through a const layer, as
    // data derived from the pixels, without a new version.
    const Layer* layer = ws.CurrentDocument()->GetLayer(1).get();
    layer->SetOpacityBounds(RectT<int>(0, 0, 1, 1), true);
    layer->SetMaskOpacityBounds(RectT<int>(0, 0, 1, 1), true);
    // Read before the invalidation: setting both bounds must have cleared both dirty bits, or the
    // check after it would prove nothing.
    const std::uint32_t clean = layer->state() & (StateBoundsDirty | StateMaskBoundsDirty);
    // The leading 2 is the number of channels that follow. Alpha makes the layer's bounds stale
    // and the mask channel makes the mask's bounds stale.
    ws.InvalidateLayer(1, ChannelSet(2, ChannelAlpha, ChannelMask), RectT<int>(0, 0, 4, 4), true);
    EXPECT_EQ(clean, 0u);
    EXPECT_EQ(layer->state() & (StateBoundsDirty | StateMaskBoundsDirty),
              StateBoundsDirty | StateMaskBoundsDirty);
}

TEST(WorkSpaceAnnouncements, UndoAcrossAMaskActivationAnnouncesTheWorkingChannels)
{
    // Step A with the layer edited, step B with its mask edited; undo to A.
    RasterLayer* masked = newRaster(1, kSize, 10);
    // The layer needs a mask before SetMaskActivated can make it the editing target.
    masked->SetMask(Layer::MaskPtr(new DataChannel(kSize, ChannelTypeUInt8)));
    WorkSpace ws;
    open(ws, newDocument(kSize, {masked}));
    ws.SetSingleActiveLayer(1);
    ws.BeginTransaction("A", QString(), BusyCommand);
    writePixel(ws, 1, 0, 0, 1);
    ws.Commit();
    // Switched between the two steps and outside a transaction, so A was committed with the layer
    // as target and B will be committed with the mask.
    ws.SetMaskActivated(1);
    ASSERT_TRUE(ws.WorkingChannels().flags[ChannelMask]);
    ws.BeginTransaction("B", QString(), BusyCommand);
    writePixel(ws, 1, 1, 1, 2);
    ws.Commit();
    // Version B has stored the mask as active. This difference from A is what the undo must
    // restore and announce.
    EXPECT_EQ(ws.CurrentDocument()->activeLayers().maskActivated, 1);
    Recorder rec(ws);
    ws.Undo();
    constexpr int kOtherMaskTarget =
        kOtherVersion | WSC_WorkingChannels | WSC_ActiveLayer | WSC_ActiveLayerProperty;
    EXPECT_EQ(rec.last() & kOtherMaskTarget, kOtherMaskTarget);
    EXPECT_EQ(ws.GetActiveLayers().maskActivated, 0);
    EXPECT_FALSE(ws.WorkingChannels().flags[ChannelMask]) << "back to the document's channels";
}
