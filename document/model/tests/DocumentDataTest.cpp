/*
 * Exercises the document model on small in-memory trees and selection lists: id assignment,
 * insertion, lookup of parents and paths, inherited locks and visibility, the edit target,
 * thumbnails and copying. Helpers build a document, after which tests read it through the arrow
 * operator and write through data(). On a shared document data() clones first, so the helpers take
 * the holder by reference and several tests compare raw addresses to see what was cloned. Id 0
 * means the root in tree calls, and on a new layer or selection it asks for an id to be assigned.
 */
#include "TestLayers.h"

#include "document/model/DocumentData.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <string>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::Testing;
using Qorva::DataStorage::DataChannel;

namespace {

using Qorva::TestSupport::MessageCapture;

// The returned holder is the sole owner, so the first write through data() changes this object and
// does not clone it.
shared_ptr<DocumentData> newDocument()
{
    return shared_ptr<DocumentData>(new DocumentData);
}

// Inserts at the front of the parent's children, so the layer added last ends up on top. Parent 0
// is the root. The result is the layer's final id, or 0 if the insertion was refused. The document
// is passed by reference because data() may swap the caller's pointer to a fresh clone.
unsigned add(shared_ptr<DocumentData>& doc, Layer* layer, unsigned parent = 0)
{
    // Takes ownership of the raw pointer, so a refused layer is freed on return.
    shared_ptr<Layer> l(layer);
    return doc.data()->internalAddLayer(l, parent, 0, InsertBefore);
}

// root: [group 3: [group 4: [layer 7], layer 8], layer 2]
shared_ptr<DocumentData> nestedDocument()
{
    // A group has to be in the tree before anything is added under its id. Siblings go in bottom
    // first: 2 then 3 gives [3, 2], and 8 then 4 gives [4, 8]. Layer 2 is the first one added, so
    // it is also the active layer.
    shared_ptr<DocumentData> doc = newDocument();
    add(doc, newRasterLayer(2));
    add(doc, newGroup(3));
    add(doc, newRasterLayer(8), 3);
    add(doc, newGroup(4), 3);
    add(doc, newRasterLayer(7), 4);
    return doc;
}

// Builds a 16 x 16 8-bit selection. Without coverage the raster stays all zero, which is what the
// coverage filter of GetSelection is tested against.
shared_ptr<Selection> selectionWithId(unsigned id, bool withCoverage = false)
{
    shared_ptr<Selection> s(new Selection);
    s.data()->SetId(id);
    Selection::RasterPtr r(new DataChannel(SizeT<int>(16, 16), DataStorage::ChannelTypeUInt8));
    if (withCoverage) {
        // The right and bottom edges are exclusive, so this covers 2 x 2 pixels.
        const std::uint8_t v = 255;
        r.data()->fillRect(RectT<int>(1, 1, 3, 3), &v);
    }
    s.data()->SetRaster(r);
    return s;
}

TEST(DocumentData, NewVersionHasTheDefaults)
{
    // A const holder keeps every call below on the read path. The two Make calls therefore only
    // compute the next id; they reserve nothing.
    const shared_ptr<DocumentData> doc = newDocument();
    EXPECT_EQ(doc->objectName(), QStringLiteral("DocumentData"));
    ASSERT_TRUE(doc->root());
    EXPECT_EQ(doc->root()->id(), 0u);
    EXPECT_TRUE(doc->root()->children().empty());
    EXPECT_EQ(doc->channelSet(), DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true));
    EXPECT_EQ(doc->channelType(), DataStorage::ChannelTypeUInt8);
    EXPECT_EQ(doc->size(), SizeT<int>(0, 0));
    EXPECT_FALSE(doc->profile());
    EXPECT_FALSE(doc->metaData());
    EXPECT_TRUE(doc->selections().empty());
    EXPECT_EQ(doc->activeSelection(), 0u);
    EXPECT_TRUE(doc->activeLayers().layerIds.isEmpty());
    EXPECT_EQ(doc->MakeLayerId(), 1u);
    EXPECT_EQ(doc->MakeSelectionId(), 1u);
}

TEST(DocumentData, SetChannelSetDropsIdZeroAndUserChannels)
{
    shared_ptr<DocumentData> doc = newDocument();
    // The leading 4 counts the ids that follow. The user channel and the trailing 0 are dropped,
    // and the remaining two keep their order.
    doc.data()->SetChannelSet(DataStorage::ChannelSet(4, DataStorage::ChannelGray, DataStorage::ChannelAlpha,
                                                      DataStorage::ChannelUser0, 0));
    EXPECT_EQ(doc->channelSet(),
              DataStorage::ChannelSet(2, DataStorage::ChannelGray, DataStorage::ChannelAlpha));
}

TEST(DocumentData, NewIdsAreTheSmallestFree)
{
    // Each id list is given to both layers and selections, which are numbered independently.
    // Layers get the smallest unused id from 1 up. Selections do the same except when exactly one
    // exists: then a neighbour of its id is taken, so {5} gives 4 while layers get 1.
    struct Case
    {
        std::vector<unsigned> ids;
        unsigned layerId;
        unsigned selectionId;
    };
    const Case cases[] = {
        {{}, 1, 1},     {{1, 2, 4}, 3, 3}, {{2, 3}, 1, 1}, {{5}, 1, 4}, // one selection: the id below it
        {{1}, 2, 2}, // one selection with id 1: the id above it
        {{2, 5}, 1, 1},
    };
    for (const Case& c : cases) {
        shared_ptr<DocumentData> doc = newDocument();
        for (unsigned id : c.ids) {
            add(doc, newRasterLayer(id));
            shared_ptr<Selection> s = selectionWithId(id);
            doc.data()->AddSelection(s, 0, InsertAfter);
        }
        EXPECT_EQ(doc->MakeLayerId(), c.layerId) << c.ids.size();
        EXPECT_EQ(doc->MakeSelectionId(), c.selectionId) << c.ids.size();
    }
}

TEST(DocumentData, AddedLayersGetIdsAndTheFirstBecomesActive)
{
    // Each layer arrives with id 0 and is numbered in order of insertion. Only the first insertion
    // sets the active layer; the later two leave it at 1.
    shared_ptr<DocumentData> doc = newDocument();
    EXPECT_EQ(add(doc, newRasterLayer(0)), 1u);
    EXPECT_EQ(add(doc, newRasterLayer(0)), 2u);
    EXPECT_EQ(add(doc, newRasterLayer(0)), 3u);
    std::vector<unsigned> order;
    for (const shared_ptr<Layer>& l : doc->root()->children())
        order.push_back(l->id());
    EXPECT_EQ(order, (std::vector<unsigned>{3, 2, 1})); // the last added on top
    EXPECT_EQ(doc->activeLayers().layerIds, QList<unsigned>{1});
}

TEST(DocumentData, AddUnderANonGroupIsRefusedAndChangesNothing)
{
    // Parent 5 exists but is a raster layer, and parent 9 does not exist. Both are refused with
    // the same message.
    shared_ptr<DocumentData> doc = newDocument();
    add(doc, newRasterLayer(5));
    // Adding layer 5 made it active. Clearing that here lets the final check show that a refused
    // layer is not activated either.
    doc.data()->rwActiveLayers().Clear();
    // Taken after the last successful write, so an unchanged address shows that the refusal did
    // not clone the root.
    const LayerGroup* rootBefore = doc->root().get();
    for (unsigned parent : {5u, 9u}) {
        // A new capture per pass keeps the count at one message per refusal.
        MessageCapture capture;
        shared_ptr<Layer> l(newRasterLayer(0));
        EXPECT_EQ(doc.data()->internalAddLayer(l, parent, 0, InsertBefore), 0u);
        ASSERT_EQ(capture.criticalStrings().size(), 1u);
        EXPECT_EQ(capture.criticalStrings()[0],
                  "ParentId(" + std::to_string(parent) + ") isn't LayerGroup\n");
        EXPECT_EQ(l->id(), 0u);
    }
    EXPECT_TRUE(doc->activeLayers().layerIds.isEmpty());
    EXPECT_EQ(doc->root().get(), rootBefore);
    EXPECT_EQ(doc->root()->children().size(), 1u);
}

TEST(DocumentData, AddIntoASharedGroupClonesOnlyThePath)
{
    // Inserting under group 4 rewrites the root, group 3 and group 4, while layer 2 lies beside
    // that path and stays shared by both documents. The new id is 1 because 2, 3, 4, 7 and 8 are
    // taken.
    shared_ptr<DocumentData> first = nestedDocument();
    shared_ptr<DocumentData> second = first;
    // The first document keeps the old nodes alive, so a clone cannot be given one of these
    // addresses and the comparisons stay meaningful.
    const Layer* besideBefore = second->GetLayer(2).get();
    const Layer* group4Before = second->GetLayer(4).get();
    EXPECT_EQ(add(second, newRasterLayer(0), 4), 1u);
    EXPECT_NE(second.get(), first.get());
    EXPECT_NE(second->GetLayer(4).get(), group4Before);
    EXPECT_EQ(second->GetLayer(2).get(), besideBefore);
    EXPECT_TRUE(second->GetLayer(1));
    EXPECT_FALSE(first->GetLayer(1));
}

TEST(DocumentData, TreeQueries)
{
    // The root is reachable through root() but not through GetLayer(0), and it has no parent. An
    // unknown id gives null as well.
    const shared_ptr<DocumentData> doc = nestedDocument();
    EXPECT_FALSE(doc->GetLayer(0));
    EXPECT_EQ(doc->GetLayer(7)->id(), 7u);
    EXPECT_FALSE(doc->GetLayer(99));
    EXPECT_EQ(doc->GetParentGroup(2), doc->root().get());
    EXPECT_EQ(doc->GetParentGroup(7)->id(), 4u);
    EXPECT_EQ(doc->GetParentGroup(4)->id(), 3u);
    EXPECT_EQ(doc->GetParentGroup(0), nullptr);
    EXPECT_EQ(doc->GetParentGroup(99), nullptr);

    // The stale 42 shows that the call replaces the vector's contents instead of appending.
    std::vector<unsigned> path{42};
    doc->GetPathToLayer(7, path, true);
    // The path leaves out both the root and the layer itself. With true it runs from the innermost
    // group outwards, with false from the outermost inwards.
    EXPECT_EQ(path, (std::vector<unsigned>{4, 3}));
    doc->GetPathToLayer(7, path, false);
    EXPECT_EQ(path, (std::vector<unsigned>{3, 4}));
    // An empty path has three causes here: the root, a direct child of the root, and an unknown
    // id. Callers cannot tell them apart from the path alone.
    for (unsigned id : {0u, 2u, 99u}) {
        doc->GetPathToLayer(id, path, true);
        EXPECT_TRUE(path.empty()) << id;
    }
    std::vector<const LayerGroup*> parents;
    // The casts hold because ids 3 and 4 were created as groups.
    const LayerGroup* g3 = static_cast<const LayerGroup*>(doc->GetLayer(3).get());
    const LayerGroup* g4 = static_cast<const LayerGroup*>(doc->GetLayer(4).get());
    // Unlike the id path, the list of parents includes the root.
    doc->GetParentsToLayer(7, parents, true);
    EXPECT_EQ(parents, (std::vector<const LayerGroup*>{g4, g3, doc->root().get()}));
    doc->GetParentsToLayer(7, parents, false);
    EXPECT_EQ(parents, (std::vector<const LayerGroup*>{doc->root().get(), g3, g4}));
}

TEST(DocumentData, FindParentVisitorFindsTheInnermostGroup)
{
    const shared_ptr<DocumentData> doc = nestedDocument();
    struct Case
    {
        unsigned target;
        bool found;
        unsigned parent;
    };
    // A parentId of 0 means either a direct child of the root or no match, so stop has to be read
    // as well: layer 2 gives true and 0, layer 99 gives false and 0.
    for (const Case& c : {Case{7, true, 4}, Case{8, true, 3}, Case{4, true, 3}, Case{2, true, 0},
                          Case{3, true, 0}, Case{99, false, 0}}) {
        // The visitor carries its result in its own fields, so each search starts with a new one.
        Helpers::FindParentVisitor finder(c.target);
        doc->root()->Accept(&finder);
        EXPECT_EQ(finder.stop, c.found) << c.target;
        EXPECT_EQ(finder.parentId, c.parent) << c.target;
    }
}

TEST(DocumentData, LocksAddUpTheEnclosingGroupsButNotTheRoot)
{
    // Layer 7 contributes 0x01 and group 4 contributes 0x04, which add up to 0x05. The root's 0x02
    // is left out, so layer 2 directly below it reports 0.
    shared_ptr<DocumentData> doc = nestedDocument();
    doc.data()->rwRoot().data()->SetLayerLocks(LockPixels);
    // rwGetChild searches the whole subtree by id: 4 and 7 are not direct children of the root.
    doc.data()->rwRoot().data()->rwGetChild(4).data()->SetLayerLocks(LockTransparency);
    doc.data()->rwRoot().data()->rwGetChild(7).data()->SetLayerLocks(LockPosition);
    EXPECT_EQ(doc->TotalLayerLocks(7), 0x05u);
    EXPECT_EQ(doc->TotalLayerLocks(99), 0x10u);
    EXPECT_EQ(doc->TotalLayerLocks(2), 0u);
    std::uint32_t inherited = 0, own = 0;
    // The return value is the direct parent group, and the two outputs split the total into the
    // part from enclosing groups and the layer's own part.
    EXPECT_EQ(doc->DetailLayerLocks(7, inherited, own)->id(), 4u);
    EXPECT_EQ(inherited, 0x04u);
    EXPECT_EQ(own, 0x01u);
    EXPECT_EQ(doc->DetailLayerLocks(2, inherited, own), doc->root().get());
    // Null comes back for the root as well as for an unknown id. The outputs tell them apart,
    // since an unknown id sets both to 0x10.
    EXPECT_EQ(doc->DetailLayerLocks(0, inherited, own), nullptr);
    EXPECT_EQ(own, 0x02u); // id 0 answers the root's own locks
    EXPECT_EQ(doc->DetailLayerLocks(99, inherited, own), nullptr);
    EXPECT_EQ(inherited, 0x10u);
    EXPECT_EQ(own, 0x10u);
}

TEST(DocumentData, VisibilityThroughEnclosingGroups)
{
    // A layer shows only if it and its enclosing groups below the root are visible. The root's own
    // flag counts only when id 0 itself is asked for.
    shared_ptr<DocumentData> doc = nestedDocument();
    EXPECT_TRUE(doc->IsLayerVisible(7));
    EXPECT_FALSE(doc->IsLayerVisible(99));
    // A hidden root hides nothing below it.
    doc.data()->rwRoot().data()->SetCommonVisible(false);
    EXPECT_TRUE(doc->IsLayerVisible(7));
    EXPECT_FALSE(doc->IsLayerVisible(0));
    // Group 3 hidden: its grandchild 7 is hidden too, the sibling 2 is not.
    doc.data()->rwRoot().data()->rwGetChild(3).data()->SetCommonVisible(false);
    EXPECT_FALSE(doc->IsLayerVisible(7));
    EXPECT_FALSE(doc->IsLayerVisible(8));
    EXPECT_TRUE(doc->IsLayerVisible(2));
    // Group 3 is shown again first, so the last result depends on layer 7's own flag alone.
    doc.data()->rwRoot().data()->rwGetChild(3).data()->SetCommonVisible(true);
    doc.data()->rwRoot().data()->rwGetChild(7).data()->SetCommonVisible(false);
    EXPECT_FALSE(doc->IsLayerVisible(7));
}

TEST(DocumentData, NormalizeActiveLayersDropsEnclosingEntries)
{
    const shared_ptr<DocumentData> doc = nestedDocument();
    ActiveLayers target;
    // Group 3 encloses layer 7, so only the inner entry stays. The 0 passed as second argument
    // brings in no further layer.
    target.layerIds = {3, 7};
    doc->NormalizeActiveLayers(target, 0);
    EXPECT_EQ(target.layerIds, QList<unsigned>{7});

    // Neither entry encloses the other, so both stay. With two layers listed the effect choice is
    // reset, but the mask flag is kept.
    target.layerIds = {2, 7};
    target.effectsActive = true;
    target.activeEffects = {0};
    target.maskActivated = 1;
    doc->NormalizeActiveLayers(target, 0);
    EXPECT_EQ(target.layerIds, (QList<unsigned>{2, 7}));
    EXPECT_FALSE(target.effectsActive);
    EXPECT_TRUE(target.activeEffects.isEmpty());
    EXPECT_EQ(target.maskActivated, 1);

    // The given layer's enclosing groups go as well.
    target.layerIds = {4, 2};
    doc->NormalizeActiveLayers(target, 7);
    EXPECT_EQ(target.layerIds, QList<unsigned>{2});
}

TEST(DocumentData, ActiveLayersEditTarget)
{
    ActiveLayers a;
    // Index -1 activates the layer's effects as a whole, without naming a single one.
    a.SetActiveEffect(5, -1);
    EXPECT_TRUE(a.effectsActive);
    EXPECT_TRUE(a.activeEffects.isEmpty());
    EXPECT_EQ(a.layerIds, QList<unsigned>{5});
    a.SetActiveEffect(5, 2);
    EXPECT_TRUE(a.ExistEffect(5, 2));
    EXPECT_FALSE(a.ExistEffect(6, 2));
    // Layer id 0 empties the target, and the effect indices passed with it are ignored.
    a.SetActiveEffects(0, {1, 2});
    EXPECT_TRUE(a.layerIds.isEmpty());
    EXPECT_FALSE(a.effectsActive);
    ActiveLayers b;
    b.SetActiveLayers(a);
    EXPECT_EQ(a, b);
    // The mask flag takes part in the comparison, so two targets with equal layers can still
    // differ.
    b.maskActivated = 1;
    EXPECT_NE(a, b);
    b.Clear();
    EXPECT_EQ(b.maskActivated, 0);
}

TEST(DocumentData, SelectionsAddFindUnlinkAndActivate)
{
    shared_ptr<DocumentData> doc = newDocument();
    shared_ptr<Selection> a = selectionWithId(0, /*withCoverage=*/true);
    shared_ptr<Selection> b = selectionWithId(0);
    // The second argument names the neighbour and the third the side. Id 0 is replaced by a free
    // id, while the preset 9 is kept: 1, then 2 after it, then 9 before 2 gives 1, 9, 2.
    EXPECT_EQ(doc.data()->AddSelection(a, 0, InsertAfter), 1u);
    EXPECT_EQ(doc.data()->AddSelection(b, 1, InsertAfter), 2u);
    shared_ptr<Selection> c = selectionWithId(9);
    doc.data()->AddSelection(c, 2, InsertBefore);
    std::vector<unsigned> order;
    for (const auto& s : doc->selections())
        order.push_back(s->id());
    EXPECT_EQ(order, (std::vector<unsigned>{1, 9, 2}));

    // With true as second argument a selection is returned only if its raster has coverage.
    EXPECT_TRUE(doc->GetSelection(1, true));
    EXPECT_TRUE(doc->GetSelection(2, false));
    EXPECT_FALSE(doc->GetSelection(2, true)); // all-zero coverage
    EXPECT_FALSE(doc->GetSelection(0, false));

    doc.data()->SetActiveSelection(1);
    // An id without a selection is ignored, and the active one stays as it was.
    doc.data()->SetActiveSelection(77);
    EXPECT_EQ(doc->activeSelection(), 1u);
    // Unlinking hands back the same object and does not reset the active id, so activeSelection()
    // can name a selection that a lookup no longer finds.
    const shared_ptr<Selection> removed = doc.data()->UnlinkSelection(1);
    EXPECT_EQ(removed.get(), a.get());
    EXPECT_EQ(doc->activeSelection(), 1u);
    EXPECT_FALSE(doc->GetSelection(1, false));
    EXPECT_FALSE(doc.data()->UnlinkSelection(1));
}

TEST(DocumentData, ThumbnailsAreDispatchedAndTagged)
{
    shared_ptr<DocumentData> doc = nestedDocument();
    shared_ptr<Selection> s = selectionWithId(5);
    doc.data()->AddSelection(s, 0, InsertAfter);
    QImage picture(300, 150, QImage::Format_ARGB32);
    picture.fill(Qt::green);

    // An empty tag is replaced by one built from the document's address, the layer's address and
    // the id, which ties the picture to this very version of both.
    doc->UpdateThumbnail(ThumbnailContent, 7, picture, QString());
    const Layer* layer = doc->GetLayer(7).get();
    EXPECT_EQ(doc->GetThumbnailTag(ThumbnailContent, 7), genThumbnailTag(doc.get(), layer));
    EXPECT_EQ(
        genThumbnailTag(doc.get(), layer),
        QString::asprintf("%p:%p:7", static_cast<const void*>(doc.get()), static_cast<const void*>(layer)));
    QImage got;
    ASSERT_TRUE(doc->GetThumbnail(ThumbnailContent, 7, got, -1));
    // The longer side is limited to 256 with the ratio kept: 300 x 150 becomes 256 x 128. A size
    // of -1 asks for no further reduction, whereas 64 below gives 64 x 32.
    EXPECT_EQ(got.size(), QSize(256, 128));

    // A mask thumbnail is stored, but a layer without mask does not answer it.
    doc->UpdateThumbnail(ThumbnailMask, 7, picture, QStringLiteral("m"));
    EXPECT_FALSE(doc->GetThumbnail(ThumbnailMask, 7, got, -1));

    doc->UpdateThumbnail(ThumbnailSelection, 5, picture, QString());
    EXPECT_EQ(doc->GetThumbnailTag(ThumbnailSelection, 5),
              QString::asprintf("%p:%p:5", static_cast<const void*>(doc.get()),
                                static_cast<const void*>(doc->GetSelection(5, false).get())));
    ASSERT_TRUE(doc->GetThumbnail(ThumbnailSelection, 5, got, 64));
    EXPECT_EQ(got.size(), QSize(64, 32));

    // The odd 3 x 3 size shows that a failed lookup leaves the caller's image alone.
    QImage untouched(3, 3, QImage::Format_ARGB32);
    EXPECT_FALSE(doc->GetThumbnail(3, 7, untouched, -1));
    EXPECT_FALSE(doc->GetThumbnail(ThumbnailContent, 99, untouched, -1));
    EXPECT_EQ(untouched.size(), QSize(3, 3));
    EXPECT_TRUE(doc->GetThumbnailTag(ThumbnailSelection, 99).isEmpty());
}

TEST(DocumentData, CloneSharesEverythingAndSwapExchanges)
{
    shared_ptr<DocumentData> doc = nestedDocument();
    shared_ptr<Selection> s = selectionWithId(1);
    doc.data()->AddSelection(s, 0, InsertAfter);
    doc.data()->SetSize(SizeT<int>(640, 480));
    doc.data()->SetMetaData(shared_ptr<MetaData>(new MetaData));
    // Clone is shallow: the new document points to the same root, metadata and selections until
    // one side is written. The holder takes over the raw pointer.
    shared_ptr<DocumentData> copy(static_cast<DocumentData*>(doc->Clone()));
    EXPECT_EQ(copy->root().get(), doc->root().get());
    EXPECT_EQ(copy->metaData().get(), doc->metaData().get());
    EXPECT_EQ(copy->selections()[0].get(), doc->selections()[0].get());
    EXPECT_EQ(copy->size(), SizeT<int>(640, 480));
    EXPECT_EQ(copy->activeLayers(), doc->activeLayers());

    shared_ptr<DocumentData> other = newDocument();
    // Swapping trades the contents of the two objects, so copy is left with the empty tree while
    // doc still holds the original one.
    other.data()->swap(*copy.data());
    EXPECT_EQ(other->root().get(), doc->root().get());
    EXPECT_TRUE(copy->root()->children().empty());
    EXPECT_EQ(copy->objectName(), QStringLiteral("DocumentData"));
}

TEST(DocumentData, SnapshotWritesTheEditTargetInPlace)
{
    SnapshotInfo empty;
    EXPECT_TRUE(empty.ActiveLayers().layerIds.isEmpty());
    shared_ptr<DocumentData> doc = nestedDocument();
    // With a second holder a copy-on-write update would leave this one at layer 2. It sees 7
    // because SetActiveLayers writes into the shared document without cloning.
    shared_ptr<DocumentData> holder = doc;
    snapshots_t list;
    list.snapshots.append(SnapshotInfo(doc, QString()));
    ActiveLayers target;
    target.SetSingleActiveLayer(7);
    list.snapshots[0].SetActiveLayers(target);
    EXPECT_EQ(holder->activeLayers().layerIds, QList<unsigned>{7});
    EXPECT_EQ(list.snapshots[0].ActiveLayers(), target);
    snapshots_t other;
    // The list that was swapped in starts empty with no active index, and list receives that empty
    // state.
    other.swap(list);
    EXPECT_EQ(other.snapshots.size(), 1);
    EXPECT_EQ(other.activeIndex, -1);
    EXPECT_TRUE(list.snapshots.isEmpty());
}

} // namespace
