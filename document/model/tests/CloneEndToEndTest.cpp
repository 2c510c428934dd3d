// A document of 1,000 layers (10 groups of 100, 64 x 64 RGBA planes) cloned
// 200 times, each clone writing one nested layer's alpha through the
// copy-on-write path: the versions stay independent, each clone makes new
// objects only on its path and copies no tile it did not write.
#include "TestLayers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::Testing;
using Qorva::DataStorage::ChannelAlpha;
using Qorva::DataStorage::ChannelRed;
using Qorva::DataStorage::DataChannel;
using Qorva::DataStorage::PixelPlane;

namespace {

constexpr int Groups = 10;
constexpr int PerGroup = 100;
constexpr int Versions = 200;

unsigned groupId(int g)
{
    return 1 + g;
}
unsigned layerId(int g, int k)
{
    return 100 + g * PerGroup + k;
}

shared_ptr<LayerGroup> buildDocument()
{
    const DataStorage::ChannelSet rgba(4, DataStorage::ChannelRed, DataStorage::ChannelGreen,
                                       DataStorage::ChannelBlue, ChannelAlpha);
    shared_ptr<LayerGroup> root(newGroup(0));
    for (int g = 0; g < Groups; ++g) {
        shared_ptr<LayerGroup> group(newGroup(groupId(g)));
        for (int k = 0; k < PerGroup; ++k) {
            ContentLayer* l = newRasterLayer(layerId(g, k));
            l->plane = ContentLayer::PlanePtr(
                new PixelPlane(rgba, DataStorage::ChannelTypeUInt8, SizeT<int>(64, 64)));
            // A private red tile per layer, so that tile identity means something.
            const std::uint8_t mark = static_cast<std::uint8_t>(k + 1);
            l->plane.data()
                ->channelReadWrite(ChannelRed)
                ->fillRect(RectT<int>(k % 64, g, k % 64 + 1, g + 1), &mark);
            group.data()->AddChild(shared_ptr<Layer>(l), 0, InsertAfter);
        }
        root.data()->AddChild(group, 0, InsertAfter);
    }
    return root;
}

struct Write
{
    int group, index;
    PointT<int> at;
    std::uint8_t value;
};

Write writeOf(int version)
{
    return Write{version % Groups, (version * 37) % PerGroup, PointT<int>(version % 64, (version / 64) % 64),
                 static_cast<std::uint8_t>(1 + version % 250)};
}

const ContentLayer* layerIn(const shared_ptr<LayerGroup>& v, unsigned id)
{
    return static_cast<const ContentLayer*>(v->GetChild(id).get());
}

std::uint8_t alphaAt(const shared_ptr<LayerGroup>& v, unsigned id, PointT<int> at)
{
    return layerIn(v, id)->RasterPlane().channelReadOnly(ChannelAlpha)->getElementT<std::uint8_t>(at);
}

const void* redTile(const shared_ptr<LayerGroup>& v, unsigned id)
{
    return layerIn(v, id)->RasterPlane().channelReadOnly(ChannelRed)->pointer_by_number(0);
}

TEST(CloneEndToEnd, ThousandLayersTwoHundredVersions)
{
    std::vector<shared_ptr<LayerGroup>> versions{buildDocument()};
    for (int v = 1; v <= Versions; ++v) {
        const shared_ptr<LayerGroup>& previous = versions.back();
        shared_ptr<LayerGroup> next = previous;
        const Write w = writeOf(v);
        const unsigned target = layerId(w.group, w.index);
        const void* redBefore = redTile(previous, target);

        ContentLayer* layer = static_cast<ContentLayer*>(next.data()->rwGetChild(target).data());
        layer->rwPlane()
            ->channelReadWrite(ChannelAlpha)
            ->fillRect(RectT<int>(w.at.x, w.at.y, w.at.x + 1, w.at.y + 1), &w.value);

        // New objects only on the path: root, the target's group, the layer, its plane and alpha.
        EXPECT_NE(next.get(), previous.get());
        for (int g = 0; g < Groups; ++g) {
            const bool onPath = g == w.group;
            EXPECT_EQ(next->GetChild(groupId(g)).get() != previous->GetChild(groupId(g)).get(), onPath);
        }
        const auto& before =
            static_cast<const LayerGroup*>(previous->GetChild(groupId(w.group)).get())->children();
        const auto& after =
            static_cast<const LayerGroup*>(next->GetChild(groupId(w.group)).get())->children();
        ASSERT_EQ(before.size(), after.size());
        int changed = 0;
        for (std::size_t k = 0; k < before.size(); ++k)
            changed += before[k].get() != after[k].get();
        EXPECT_EQ(changed, 1);
        const PixelPlane& oldPlane = layerIn(previous, target)->RasterPlane();
        const PixelPlane& newPlane = layerIn(next, target)->RasterPlane();
        EXPECT_NE(&oldPlane, &newPlane);
        EXPECT_EQ(oldPlane.channelReadOnly(ChannelRed), newPlane.channelReadOnly(ChannelRed));
        EXPECT_NE(oldPlane.channelReadOnly(ChannelAlpha), newPlane.channelReadOnly(ChannelAlpha));
        // The red tile was not touched, so it is the very same tile.
        EXPECT_EQ(redTile(next, target), redBefore);

        versions.push_back(next);
    }

    // Every version reads its own pixels: the layer written by version v
    // holds v's value there from v on (until a later write to the same pixel),
    // and the version before v does not.
    auto check = [&](int v) {
        const Write w = writeOf(v);
        const unsigned target = layerId(w.group, w.index);
        EXPECT_EQ(alphaAt(versions[v], target, w.at), w.value) << v;
        if (alphaAt(versions[v - 1], target, w.at) == w.value) {
            // Only an earlier write of the same value to the same pixel explains it.
            bool explained = false;
            for (int u = 1; u < v && !explained; ++u) {
                const Write e = writeOf(u);
                explained = e.group == w.group && e.index == w.index && e.at == w.at && e.value == w.value;
            }
            EXPECT_TRUE(explained) << v;
        }
    };
    // Three threads read the shared versions at once, filling their caches.
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&, t] {
            for (int v = 1 + t; v <= Versions; v += 3) {
                check(v);
                const Write w = writeOf(v);
                const RectT<int> b = layerIn(versions[v], layerId(w.group, w.index))->OpacityBounds();
                EXPECT_FALSE(b.isEmpty());
                EXPECT_TRUE(versions[v]->ChildrenOpacityBounds().isEmpty()); // layers have no blend channels
            }
        });
    for (auto& r : readers)
        r.join();

    // The first version was never written.
    for (int g = 0; g < Groups; ++g)
        EXPECT_TRUE(layerIn(versions[0], layerId(g, 0))->OpacityBounds().isEmpty());
}

} // namespace
