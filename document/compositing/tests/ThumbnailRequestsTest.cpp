// The thumbnail requests the graph records for the owner's thumbnail pass:
// one per (type, id), a layer's request bringing the document's with it.
#include "CompositingTestSupport.h"

#include <gtest/gtest.h>

namespace CompositingTest {
namespace {

using Requests = std::vector<cSceneGraph::sThumbnailInfo>;

// A layer's request puts the document's own request, id 0, in front of it. Asking again for either
// one must leave the list unchanged, in content and in order.
TEST(ThumbnailRequests, LayerRequestBringsTheDocumentsOnceEach)
{
    cSceneGraph graph;
    graph.AddThumbnailInfo(ThumbnailMask, 7);
    const Requests once{{ThumbnailContent, 0}, {ThumbnailMask, 7}};
    EXPECT_EQ(graph.thumbnailRequests, once);
    graph.AddThumbnailInfo(ThumbnailMask, 7);
    graph.AddThumbnailInfo(ThumbnailContent, 0);
    EXPECT_EQ(graph.thumbnailRequests, once);
}

// Mode -1 asks for content, -2 for the mask and -3 for both, each time with the document's request
// first. Modes 0 and -4 give the document's request alone, and a positive mode gives none.
TEST(ThumbnailRequests, LayerModesPickTheThumbnails)
{
    struct Case
    {
        int mode;
        bool generate;
        Requests expected;
    };
    const Case cases[] = {
        {-3, true, {{ThumbnailContent, 0}, {ThumbnailContent, 7}, {ThumbnailMask, 7}}},
        {-1, true, {{ThumbnailContent, 0}, {ThumbnailContent, 7}}},
        {-2, true, {{ThumbnailContent, 0}, {ThumbnailMask, 7}}},
        {0, true, {{ThumbnailContent, 0}}},
        {-4, true, {{ThumbnailContent, 0}}},
        {1, true, {}},
        {-3, false, {}},
    };
    for (const Case& c : cases) {
        // Requests pile up in a graph, so a new one is used for each case.
        cSceneGraph graph;
        graph.generateThumbnails = c.generate;
        graph.GenLayersThumbnail(7, c.mode);
        EXPECT_EQ(graph.thumbnailRequests, c.expected) << c.mode << ' ' << c.generate;
    }
}

TEST(ThumbnailRequests, SelectionRequestsStandAlone)
{
    cSceneGraph graph;
    // The request is recorded as a selection although content is passed in, and no document
    // request comes with it.
    graph.GenOthersThumbnail(ThumbnailContent, 9);
    EXPECT_EQ(graph.thumbnailRequests, (Requests{{ThumbnailSelection, 9}}));
    graph.generateThumbnails = false;
    // With generation switched off the request for id 10 is dropped, while the one recorded
    // earlier stays.
    graph.GenOthersThumbnail(ThumbnailSelection, 10);
    EXPECT_EQ(graph.thumbnailRequests.size(), 1u);
}

TEST(ThumbnailRequests, CopyOnWriteAccessRecordsByItsMode)
{
    // A built graph; the owner takes layer 1 private with mode -1.
    TestOwner owner;
    owner.Install(
        newDocument(SizeT<int>(70, 70), -1, {newRaster(1, newPlane(SizeT<int>(70, 70), -1, [](int, int) {
                                                           return Rgba{1, 0, 0, 1};
                                                       }))}));
    // Drops whatever the installation recorded, so the list shows only what UpdateLayersPtr()
    // adds. Mode -1 must then give the same content requests as in the table above.
    owner.graph.thumbnailRequests.clear();
    shared_ptr<DocumentData> next = nextVersion(owner.current);
    owner.graph.UpdateLayersPtr(1, writableLayer(next, 1), true, next, -1);
    EXPECT_EQ(owner.graph.thumbnailRequests, (Requests{{ThumbnailContent, 0}, {ThumbnailContent, 1}}));
}

} // namespace
} // namespace CompositingTest
