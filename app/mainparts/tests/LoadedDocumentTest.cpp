// How a loaded document is counted and which snapshot is shown: groups never
// count, a single raster layer is used as loaded, a single layer of another
// kind is rasterised, anything else merged; a negative active index takes the
// last snapshot, and a load without snapshots counts as a damaged file.
#include "app/mainparts/EnumerateLayers.h"
#include "app/mainparts/FileThreads.h"

#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/TextLayer.h"
#include "document/model/VectorLayer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qorva::Document;

// Hands the new layer to a shared pointer and returns what internalAddLayer gives back, which
// serves as the parent argument of another add. Nested calls therefore build from the inside out:
// the innermost add runs first and makes the outermost group.
unsigned add(shared_ptr<DocumentData>& doc, Layer* layer, unsigned parent = 0)
{
    shared_ptr<Layer> l(layer);
    return doc.data()->internalAddLayer(l, parent, 0, InsertAfter);
}

// Leaves activeIndex at its default, which makes no difference with one snapshot as long as the
// index is not tested.
snapshots_t single(const shared_ptr<DocumentData>& doc)
{
    snapshots_t snapshots;
    snapshots.snapshots << SnapshotInfo(doc, QStringLiteral("Loaded"));
    return snapshots;
}

TEST(EnumerateLayers, CountsLayersButNeverGroupsAndDecidesTheFlattening)
{
    struct Case
    {
        const char* name;
        std::function<void(shared_ptr<DocumentData>&)> build;
        // The expected number of layers of all kinds, without the groups.
        int layers;
        // Layers that are not raster layers. They are part of the count above and not added to it:
        // a raster and a text layer give 2 and 1.
        int others;
        eLoadedDocument treatment;
    };
    const Case cases[] = {
        {"one raster layer in a group",
         [](shared_ptr<DocumentData>& d) { add(d, new RasterLayer, add(d, new LayerGroup)); }, 1, 0,
         eLoadedDocument::AsLoaded},
        {"one raster layer in nested groups",
         [](shared_ptr<DocumentData>& d) {
             // The inner calls run first: a group, a second group inside it, then the raster layer
             // inside that one. Three nodes are added and one is counted.
             add(d, new RasterLayer, add(d, new LayerGroup, add(d, new LayerGroup)));
         },
         1, 0, eLoadedDocument::AsLoaded},
        {"one text layer", [](shared_ptr<DocumentData>& d) { add(d, new TextLayer); }, 1, 1,
         eLoadedDocument::Rasterize},
        {"one vector layer in a group",
         [](shared_ptr<DocumentData>& d) { add(d, new VectorLayer, add(d, new LayerGroup)); }, 1, 1,
         eLoadedDocument::Rasterize},
        {"two raster layers",
         [](shared_ptr<DocumentData>& d) {
             add(d, new RasterLayer);
             add(d, new RasterLayer);
         },
         2, 0, eLoadedDocument::Merge},
        {"a raster and a text layer in two groups",
         [](shared_ptr<DocumentData>& d) {
             add(d, new RasterLayer, add(d, new LayerGroup));
             add(d, new TextLayer, add(d, new LayerGroup));
         },
         2, 1, eLoadedDocument::Merge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document and a new counter for each case, so that no count carries over from the
        // case before.
        shared_ptr<DocumentData> doc(new DocumentData);
        c.build(doc);
        EnumerateLayers counter;
        doc->root()->Accept(&counter);
        EXPECT_EQ(counter.layerCount, c.layers);
        EXPECT_EQ(counter.otherCount, c.others);
        // Checks the decision next to the counts it should agree with: one layer and no others is
        // used as loaded, one layer that is an other is rasterised, two layers are merged.
        EXPECT_EQ(loadedDocumentTreatment(single(doc)), c.treatment);
    }
}

TEST(LoadedDocument, ActiveIndexChoosesTheSnapshotAndANegativeOneTakesTheLast)
{
    // The two documents need different treatment, two raster layers against one. The treatment
    // therefore shows which snapshot was looked at, independently of the name.
    shared_ptr<DocumentData> layered(new DocumentData);
    add(layered, new RasterLayer);
    add(layered, new RasterLayer);
    shared_ptr<DocumentData> flat(new DocumentData);
    add(flat, new RasterLayer);
    snapshots_t snapshots;
    snapshots.snapshots << SnapshotInfo(layered, QStringLiteral("first"))
                        << SnapshotInfo(flat, QStringLiteral("last"));

    // With two snapshots the valid indices are 0 and 1. Both -1 and 2 lie outside and give the
    // last one, so an index past the end is not an error.
    const struct
    {
        int index;
        const char* chosen;
        eLoadedDocument treatment;
    } cases[] = {
        {-1, "last", eLoadedDocument::AsLoaded},
        {0, "first", eLoadedDocument::Merge},
        {1, "last", eLoadedDocument::AsLoaded},
        {2, "last", eLoadedDocument::AsLoaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        snapshots.activeIndex = c.index;
        ASSERT_NE(activeSnapshot(snapshots), nullptr);
        EXPECT_EQ(activeSnapshot(snapshots)->name, QLatin1String(c.chosen));
        EXPECT_EQ(loadedDocumentTreatment(snapshots), c.treatment);
    }
}

TEST(LoadedDocument, NoSnapshotOrNoDocumentIsADamagedFile)
{
    snapshots_t none;
    EXPECT_EQ(activeSnapshot(none), nullptr);
    EXPECT_EQ(loadedDocumentTreatment(none), eLoadedDocument::Damaged);
    // Here the list does have a snapshot, but its document pointer is null; that counts as damaged
    // just like an empty list.
    EXPECT_EQ(loadedDocumentTreatment(single(shared_ptr<DocumentData>())), eLoadedDocument::Damaged);
    EXPECT_EQ(damagedFileText(), QStringLiteral("Damaged file!"));
}

} // namespace
