// A photograph-sized document of five layers through the test owner: a
// brush-like edit of the middle layer, installed as a new version,
// recomposites only the tiles it touched and moves only those tiles of the
// display pyramid.
#include "CompositingTestSupport.h"

#include "color/planes/PyramidLevel.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace CompositingTest {
namespace {

const SizeT<int> kSize(2000, 1500);
// From Debian's mate-backgrounds (installed by the setup script).
const char* const kPhotograph = "/usr/share/backgrounds/mate/nature/Garden.jpg";

PixelPlane* photograph(const QImage& image)
{
    return newPlane(kSize, -1, [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return Rgba{qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0, 1.0};
    });
}

PixelPlane* soft(unsigned seed)
{
    return newPlane(kSize, -1, [seed](int x, int y) {
        return Rgba{((x * 3 + seed) % 256) / 255.0, ((y * 5 + seed) % 256) / 255.0, ((x + y) % 256) / 255.0,
                    ((x / 40 + y / 30 + seed) % 4) / 3.0};
    });
}

using TileSet = std::set<std::pair<int, int>>;

TileSet tilesOf(const tRegion<int>& region, int shift)
{
    TileSet out;
    const int side = 64 << shift;
    for (const RectT<int>& r : region.rects)
        for (int ty = r.top / side; ty < (r.bottom + side - 1) / side; ++ty)
            for (int tx = r.left / side; tx < (r.right + side - 1) / side; ++tx)
                out.insert({tx, ty});
    return out;
}

TEST(EndToEnd, ABrushEditRecompositesAndPublishesOnlyItsTiles)
{
    QImage image(QString::fromLatin1(kPhotograph));
    ASSERT_FALSE(image.isNull()) << kPhotograph << " is missing: the setup script installs mate-backgrounds";
    ASSERT_GE(image.width(), kSize.width);
    ASSERT_GE(image.height(), kSize.height);

    // top: pass-through 20 with a mask [21], group 10 [11, 12], Dissolve 3,
    // masked 2, the photograph 1.
    RasterLayer* masked = newRaster(2, soft(1), PointT<int>(0, 0), LayerCombiner::Normal, 0.8f);
    masked->SetMask(
        Layer::MaskPtr(newMask(kSize, -1, [](int x, int y) { return ((x / 100 + y / 90) % 3) / 2.0; })));
    LayerGroup* group = newGroup(10);
    addChildren(group,
                {newRaster(11, soft(2), PointT<int>(37, -21)), newRaster(12, soft(3), PointT<int>(-50, 80))});
    LayerGroup* passing = newGroup(20, LayerCombiner::PassThrough);
    passing->SetMask(Layer::MaskPtr(newMask(kSize, -1, [](int x, int) { return x < 1200 ? 1.0 : 0.25; })));
    addChildren(passing, {newRaster(21, soft(4), PointT<int>(5, 9), LayerCombiner::Normal, 0.6f)});
    shared_ptr<DocumentData> v1 =
        newDocument(kSize, -1,
                    {passing, group, newRaster(3, soft(5), PointT<int>(0, 0), LayerCombiner::Dissolve, 0.7f),
                     masked, newRaster(1, photograph(image))});
    TestOwner owner;
    owner.Install(v1);
    const DataPyramid& pyramid = owner.DataPyramidRead();
    ASSERT_EQ(pyramid.size(true), kSize);
    viewReads(pyramid);
    const PixelPlane before = owner.graph.result;

    // Fourteen dabs of radius 20 along a tile row edge: 30 tiles of the middle layer.
    shared_ptr<DocumentData> v2 = nextVersion(v1);
    RasterLayer* middle = static_cast<RasterLayer*>(writableLayer(v2, 3));
    PixelPlane* plane = middle->rwPlane().data();
    tRegion<int> stroke;
    for (int i = 0; i < 14; ++i) {
        const int cx = 700 + i * 64, cy = 768;
        const RectT<int> dab(cx - 20, cy - 20, cx + 20, cy + 20);
        paint(*plane, dab, [&](int x, int y) {
            const double d = std::hypot(x - cx + 0.5, y - cy + 0.5);
            return d < 20 ? Rgba{0.9, 0.2, 0.1, 1.0} : Rgba{0.3, 0.3, 0.3, 0.0};
        });
        stroke.Include(dab);
    }
    const TileSet touched = tilesOf(stroke, 0);
    ASSERT_EQ(touched.size(), 30u);

    tRegion<int> driven;
    cBaseNodeSG::DriveHook() = [&](const cBaseNodeSG&, const tRegion<int>& region) {
        for (const RectT<int>& r : region.rects)
            driven.Include(r);
    };
    owner.Install(v2);
    owner.DataPyramidRead();
    cBaseNodeSG::DriveHook() = nullptr;

    for (const auto& tile : tilesOf(driven, 0))
        EXPECT_TRUE(touched.count(tile)) << "drove tile " << tile.first << ", " << tile.second;
    tRegion<int> changed;
    before.fastDifferent(owner.graph.result, changed);
    for (const auto& tile : tilesOf(changed, 0))
        EXPECT_TRUE(touched.count(tile)) << "result tile " << tile.first << ", " << tile.second;

    // The base level shares the result's tiles; the level above lost exactly
    // the tiles over the stroke.
    EXPECT_TRUE(PixelPlane(pyramid.level(0)).fastIsClone(owner.graph.result));
    const PyramidLevel& half = pyramid.level(1);
    TileSet invalid;
    for (int t = 0; t < half.tilesAcross() * half.tilesDown(); ++t)
        if (!((half.validTiles()[t] >> ChannelRed) & 1u))
            invalid.insert({t % half.tilesAcross(), t / half.tilesAcross()});
    EXPECT_EQ(invalid, tilesOf(stroke, 1));

    // The normal blend's paths round apart by a unit (see the random-edit test).
    EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(v2), 3 / 255.0), "");
}

} // namespace
} // namespace CompositingTest
