// The texture grid: its shape over a level, the nearest-first queue, the
// budget rule, partial invalidation, scrolling, and the whole road of a
// 16-bit image to the screen compared with the CPU conversion.
#include "DataView/GPU/OGL/tests/GLTestSupport.h"
#include "DataView/GPU/OGL/tests/PyramidFixtures.h"

#include "DataView/GPU/OGL/CacheEntry.h"
#include "DataView/GPU/OGL/MonotoneCache.h"
#include "color/bridge/CMMPixelFormat.h"
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/bridge/cManagerCMM_XForm.h"

#include <QDir>
#include <QImage>

#include <qopengl.h>

#include <gtest/gtest.h>

#include <set>

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

using namespace DataStorage;

// A current GL context for the whole test, and an RGB pyramid shown unconverted.
class TextureGridTest : public ::testing::Test
{
protected:
    // Showing the widget creates the context, and making it current lets the grid upload textures
    // directly from the test body. A failed ASSERT here makes gtest skip that body.
    void SetUp() override
    {
        ShowAndWait(widget, 64, 64);
        ASSERT_TRUE(widget.IsValidGPU());
        widget.MakeCurrentGPU();
    }
    void TearDown() override
    {
        // The order matters: grid and cache give up their GL objects while the context is still
        // current, and only then is it released. The pyramid outlives both, since the grid was
        // given a plain pointer to it.
        grid.reset();
        widget.Context()->MonotoneCache().Clear();
        widget.DoneCurrentGPU();
    }
    // Source and display use the same profile object. InitCache has to succeed before Update can
    // fill anything.
    void Show(const SizeT<int>& size)
    {
        pyramid = MakePyramid(rgb, ChannelTypeUInt8, size, profile, &Pattern);
        grid.reset(new cTextureGrid);
        ASSERT_TRUE(grid->InitCache(pyramid.get(), rgb, profile));
    }
    // The rectangle counts tiles of 128 pixels, not pixels, with right and bottom exclusive. The
    // result is the number of tiles still unfilled, so 0 means the view is complete.
    int Update(const RectT<int>& rect, int level = 0)
    {
        return grid->UpdateTextures(rect, level, PointT<double>(1, 1), sGridTransform(), TexFilter_Nearest,
                                    TexFilter_Nearest, true);
    }

    TestWidget widget;
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    const CMM::cProfile::ptr_t profile = CMM::cProfile::Create_sRGB();
    std::unique_ptr<DataPyramid> pyramid;
    std::unique_ptr<cTextureGrid> grid;
};

TEST_F(TextureGridTest, LevelShownWholeGivesEdgeTilesTheirDataSize)
{
    Show(SizeT<int>(300, 200));
    // 300x200 pixels need 3x2 tiles. The last column holds 300 - 256 = 44 pixels and the last row
    // 200 - 128 = 72, and bounds stop at the image edge instead of the tile edge.
    EXPECT_EQ(Update(RectT<int>(0, 0, 3, 2)), 0);
    ASSERT_EQ(grid->Columns(), 3);
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->Node(2, 0).dataSize, SizeT<int>(44, 128));
    EXPECT_EQ(grid->Node(0, 1).dataSize, SizeT<int>(128, 72));
    EXPECT_EQ(grid->Node(2, 1).bounds, RectT<int>(256, 128, 300, 200));
    for (const sNodeInfo& node : grid->Nodes())
        EXPECT_EQ(node.flags, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureGridTest, BudgetFillsNearestTheCentreFirst)
{
    Show(SizeT<int>(640, 640));
    grid->SetBudget(5);
    // 640 / 128 = 5, so there are 25 tiles; a budget of 5 leaves 20 for later calls.
    EXPECT_EQ(Update(RectT<int>(0, 0, 5, 5)), 20);
    std::set<std::pair<int, int>> filled;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (grid->Node(c, r).flags & 1) filled.insert({c, r});
    // The centre tile and its four direct neighbours; a set is used because the flags do not tell
    // the order of filling.
    EXPECT_EQ(filled, (std::set<std::pair<int, int>>{{2, 2}, {2, 1}, {1, 2}, {3, 2}, {2, 3}}));

    // The order itself, from a fresh queue.
    cTextureGrid ordered;
    ordered.SetBudget(5);
    // InitGrid only builds the nodes and the queue, so the order can be read before anything is
    // filled. Queue entries are in pixels: tile (2, 2) is 256 to 384 both ways. Neighbours at
    // equal distance come as upper, left, right, lower.
    ordered.InitGrid(RectT<int>(0, 0, 5, 5), RectT<int>(0, 0, 640, 640), 0, PointT<double>(1, 1),
                     sGridTransform(), TexFilter_Nearest, TexFilter_Nearest);
    ASSERT_GE(ordered.Queue().size(), 5u);
    const std::vector<RectT<int>> expected = {RectT<int>(256, 256, 384, 384), RectT<int>(256, 128, 384, 256),
                                              RectT<int>(128, 256, 256, 384), RectT<int>(384, 256, 512, 384),
                                              RectT<int>(256, 384, 384, 512)};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(ordered.Queue()[i].rect, expected[i]) << i;
}

TEST(TextureGridBudget, RateRules)
{
    struct Case
    {
        int budget, filled;
        long ticks;
        int expected;
    };
    // 300 in one tick: rate 900, clamped to 500. Rate 40 against 100 stays;
    // rate 60 moves halfway to 80. No tick passed: unchanged.
    for (const Case& c : {Case{300, 300, 1, 500}, Case{100, 40, 3, 100}, Case{100, 60, 3, 80},
                          Case{100, 100, 0, 100}, Case{5, 1, 100, 5}}) {
        cTextureGrid grid;
        grid.SetBudget(c.budget);
        grid.UpdateBudget(c.filled, c.ticks);
        EXPECT_EQ(grid.Budget(), c.expected) << c.budget << " " << c.filled << "/" << c.ticks;
    }
}

long gFakeTicks = 0;
// Each reading moves time on by 5, so two successive readings are 5 ticks apart however fast the
// machine is. The counter is global because a plain function pointer cannot carry state.
long FakeClock()
{
    return gFakeTicks += 5;
}

TEST_F(TextureGridTest, FirstFillAllMeasuresTheBudgetOnTheElapsedClock)
{
    // The clock is static and shared by all grids, so it is reset right after the update;
    // otherwise later tests would measure with the fake one.
    cTextureGrid::SetTickClock(&FakeClock);
    Show(SizeT<int>(640, 640));
    // No budget has been set on this grid, so the first update fills all 25 tiles at once and
    // derives the budget from the time that took.
    Update(RectT<int>(0, 0, 5, 5));
    cTextureGrid::SetTickClock(nullptr);
    // 25 tiles in 5 ticks: 25 x 3 / 5.
    EXPECT_EQ(grid->Budget(), 15);
}

TEST_F(TextureGridTest, PartialChangeAtLevelTwoUnfillsOnlyItsNode)
{
    Show(SizeT<int>(2048, 2048));
    // Level 2 is a quarter of the full size: 2048 / 4 = 512 pixels, or 4x4 tiles.
    ASSERT_EQ(pyramid->level(2).width(), 512);
    EXPECT_EQ(Update(RectT<int>(0, 0, 4, 4), 2), 0);
    // A 10x10 change at level 0 shrinks to about 3x3 pixels at level 2, well inside node (0, 0),
    // so the other 15 nodes must stay filled. The write is announced with NotifyChanges only at
    // the end, after the grid has been checked.
    FillPyramid(*pyramid, PixelFormat(rgb, ChannelTypeUInt8), RectT<int>(0, 0, 10, 10),
                [](int, int, int) { return 1.0; });
    grid->MarkPartialDirty(42);
    EXPECT_EQ(grid->ToDo(), 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(grid->Node(c, r).flags, (c == 0 && r == 0) ? 0 : 1) << c << "," << r;
    pyramid->NotifyChanges();
}

TEST_F(TextureGridTest, ScrollingKeepsStayingTexturesAndBoundsLiveOnes)
{
    Show(SizeT<int>(4096, 1024));
    // The image is 32x8 tiles and the view shows 10x8 of them, which makes 80 nodes.
    Update(RectT<int>(0, 0, 10, 8));
    const unsigned kept = grid->Node(5, 3).texture->GLName();
    ASSERT_NE(kept, 0u);
    grid->SetBudget(20);
    for (int step = 1; step <= 12; ++step) {
        const RectT<int> rect(step, 0, 10 + step, 8);
        // Repeats until the view is complete. A step uncovers one column of 8 tiles, which fits in
        // the budget of 20.
        while (Update(rect) > 0) {
        }
        // 80 textures for the visible nodes plus at most 256 others; without a bound, scrolling
        // would pile up textures.
        EXPECT_LE(grid->GLTextureCount(), 80 + 256);
        // Node indices are relative to the view, so after one step the tile from column 5 sits in
        // column 4. The same GL name shows that its texture was moved along, not made again.
        if (step == 1) {
            EXPECT_EQ(grid->Node(4, 3).texture->GLName(), kept);
        }
    }
    // Scrolling right by one column with a small budget: the queue starts at
    // the newly uncovered right column, middle row.
    grid->SetBudget(5);
    grid->InitGrid(RectT<int>(13, 0, 23, 8), RectT<int>(0, 0, 4096, 1024), 0, PointT<double>(1, 1),
                   sGridTransform(), TexFilter_Nearest, TexFilter_Nearest);
    ASSERT_FALSE(grid->Queue().empty());
    // The view moves from columns 12-21 to 13-22, so only column 22 is new: 8 tiles to do,
    // beginning at row 4 of 0 to 7.
    EXPECT_EQ(grid->Queue().front().rect, RectT<int>(22 * 128, 4 * 128, 23 * 128, 5 * 128));
    EXPECT_EQ(grid->ToDo(), 8);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Draws the grid's filled nodes as plain textured quads at 1:1.
class GridViewer : public TestWidget
{
public:
    // Replaces the base hook entirely, so it counts the paint itself. Without a grid it returns
    // early, which lets the viewer be shown before the grid exists.
    void OnPaintGPU() override
    {
        ++paintCalls;
        if (!grid) return;
        // Rounds up to whole tiles: 1000x700 pixels give 8x6.
        const RectT<int> rect(0, 0, (level.width + 127) / 128, (level.height + 127) / 128);
        remaining = grid->UpdateTextures(rect, 0, PointT<double>(1, 1), sGridTransform(), TexFilter_Nearest,
                                         TexFilter_Nearest, true);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Puts the origin at the top left with y pointing down and one unit per pixel, to match
        // the node corners and the rows of the grabbed image.
        glOrtho(0, width(), height(), 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        // Texels replace the vertex colour, so the current GL colour cannot tint the result.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        // Nodes() gives read-only access, and the cast is needed to set the flag after drawing.
        for (sNodeInfo& node : const_cast<std::vector<sNodeInfo>&>(grid->Nodes())) {
            if (!(node.flags & 1)) continue;
            node.texture->Bind(CurrentContext(), 0);
            // An edge tile fills only part of its 128x128 texture: the last column of a 1000-pixel
            // width holds 104 pixels, so u = 104 / 128 = 0.8125.
            const float u = node.dataSize.width / 128.0f, v = node.dataSize.height / 128.0f;
            const float tx[4] = {0, u, u, 0}, ty[4] = {0, 0, v, v};
            glBegin(GL_QUADS);
            for (int k = 0; k < 4; ++k) {
                glTexCoord2f(tx[k], ty[k]);
                glVertex2f(node.corners[k].x, node.corners[k].y);
            }
            glEnd();
            node.flags |= 2;
        }
        glDisable(GL_TEXTURE_2D);
    }
    cTextureGrid* grid = nullptr;
    SizeT<int> level;
    // Starts at -1 so that a viewer that has not yet updated a grid is not mistaken for a finished
    // one.
    int remaining = -1;
};

TEST(TextureGridEndToEnd, Rgb16LevelOnScreenEqualsTheCpuConversion)
{
    const SizeT<int> size(1000, 700);
    const auto monitor = AdobeProfile();
    // Fails when the profile file is not installed, since LoadProfile then returns null. A display
    // profile different from the source is what makes the conversion change the pixels.
    ASSERT_TRUE(monitor);
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    auto pyramid = MakePyramid(rgb, ChannelTypeUInt16, size, CMM::cProfile::Create_sRGB(), &Pattern);

    GridViewer viewer;
    ShowAndWait(viewer, size.width, size.height);
    ASSERT_TRUE(viewer.IsValidGPU());
    cTextureGrid grid;
    // InitCache is called from outside a paint, so the context has to be bound by hand. The viewer
    // gets the grid only once it is ready.
    viewer.MakeCurrentGPU();
    ASSERT_TRUE(grid.InitCache(pyramid.get(), rgb, monitor));
    EXPECT_EQ(grid.CacheEntry()->mode, 1);
    viewer.DoneCurrentGPU();
    viewer.grid = &grid;
    viewer.level = size;
    QImage image;
    // Each grab paints once and fills up to one budget of tiles; the limit of 50 keeps a grid that
    // never completes from hanging the test.
    for (int i = 0; i < 50 && viewer.remaining != 0; ++i)
        image = viewer.grabFramebuffer();
    image = viewer.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(viewer.remaining, 0);
    ASSERT_EQ(image.size(), QSize(size.width, size.height));

    // The CPU conversion of the same pixels through the colour bridge.
    const PixelFormat input(rgb, ChannelTypeUInt16);
    CMM::cXForm::ptr_t xform =
        ManagerCMM_XForm()->Get(pyramid->profile(), PixelFormat2CMM_PF(input), monitor, 394265,
                                CMM::cProfile::ptr_t(), -1, -1, DefaultXFormFlags());
    CMM::cProcessing::ptr_t converter = GetXFormForTextures(xform.get());
    std::vector<std::uint16_t> in(size_t(size.width) * 3);
    std::vector<unsigned char> out(size_t(size.width) * 3);
    QImage expected(size.width, size.height, QImage::Format_RGB32);
    int mismatches = 0;
    for (int y = 0; y < size.height; ++y) {
        // One row at a time: three 16-bit channels take 6 bytes per pixel, hence the stride of
        // width x 6.
        getData(pyramid->level(0), RectT<int>(0, y, size.width, y + 1), in.data(), unsigned(size.width * 6),
                input);
        converter->Do(in.data(), out.data(), size.width);
        for (int x = 0; x < size.width; ++x) {
            // The converter writes three bytes per pixel with blue first, so red is read from
            // offset 2.
            const QRgb want = qRgb(out[3 * x + 2], out[3 * x + 1], out[3 * x]);
            expected.setPixel(x, y, want);
            mismatches += (image.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF);
        }
    }
    // On a difference both images go to the working directory, where they can be compared by eye.
    if (mismatches) {
        image.save(QDir::current().filePath("gl_end_to_end_actual.png"));
        expected.save(QDir::current().filePath("gl_end_to_end_expected.png"));
    }
    EXPECT_EQ(mismatches, 0);
    // The grid is a local that would otherwise be destroyed with no context bound, so its GL
    // objects are released here under the current one. The viewer's pointer is cleared first so
    // that a later paint cannot use the grid, and the cache is emptied after the grid has let go.
    viewer.MakeCurrentGPU();
    viewer.grid = nullptr;
    grid.CleanupGPU();
    viewer.Context()->MonotoneCache().Clear();
    viewer.DoneCurrentGPU();
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva
