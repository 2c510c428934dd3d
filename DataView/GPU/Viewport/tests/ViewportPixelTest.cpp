// Frames of the viewport read back under the virtual X server and compared
// with a CPU oracle computed from the same synthetic pyramids: the main plane
// over the chessboard, small images with their frame, masks, overlays,
// partial frames against full repaints, lines and the selection outline.
#include "DataView/GPU/Viewport/tests/ViewportTestSupport.h"

#include "DataView/GPU/Viewport/ClipperItem.h"
#include "DataView/GPU/Viewport/SelectionDI.h"
#include "DataView/GPU/Viewport/VirtualImage.h"
#include "color/planes/InterleavedAccess.h"

#include <gtest/gtest.h>

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

// Sixteen distinct opaque colours.
QRgb Distinct(int x, int y)
{
    // Coordinates 0 to 3 stay within a byte and give sixteen different colours. Larger
    // coordinates, as in the 32 x 32 and 64 x 64 sources below, wrap because qRgb keeps the low
    // eight bits of each channel.
    return qRgb(20 + x * 60, 30 + y * 55, 200 - (x + y) * 20);
}

// A pattern with every alpha value around one half.
QRgb HalfAlpha(int x, int y)
{
    return qRgba((x * 7) & 255, (y * 5) & 255, (x + y) & 255, 128);
}

// Horizontal neighbours differ by at least 3 in red and vertical ones by at least 3 in green, even
// where the values wrap. A picture displaced by a single pixel therefore exceeds the tolerances of
// 0 to 2 used with this pattern.
QRgb Opaque(int x, int y)
{
    return qRgb((x * 3) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255);
}

// The fixture owns both the pyramids and the viewports, while tests work with plain pointers and
// references to them. The rule to keep is that viewports let go of their pyramids before those are
// destroyed.
class ViewportPixelTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // All views are disconnected before the first one is destroyed, since one pyramid may be
        // connected to two views. The pyramids are still alive here and go later, with the
        // fixture's members.
        for (auto& v : views)
            v->DisconnectAll();
        views.clear();
    }
    FastViewport& View(int w, int h)
    {
        // The vector holds pointers, so a reference returned earlier stays valid when a test opens
        // another view and the vector grows.
        views.emplace_back(new FastViewport);
        ShowActive(*views.back(), w, h);
        // An ASSERT macro needs a function returning void, so a failed check is recorded here and
        // the test goes on.
        EXPECT_TRUE(views.back()->IsValidGPU());
        return *views.back();
    }
    // Connects with no offset and full opacity. The caller keeps ownership of the pyramid, usually
    // through Keep.
    static void Base(FastViewport& v, DataPyramid* p)
    {
        v.Connect(p, PointT<double>(), DataView::Effect_MainPlane, 1.0f, InsertAfter, nullptr);
    }
    // Every pixel of the image area against the oracle.
    static int OracleDifference(const FastViewport& v, const QImage& frame, const ColorFn& f)
    {
        const SizeT<int> b = v.BaseImageSize();
        // The image is clipped to the frame, with right and bottom exclusive. If nothing of the
        // image is on screen, no pixel is compared and the result is 0.
        const RectT<int> vr = v.Image2Viewport(RectT<int>(0, 0, b.width, b.height)) &
                              RectT<int>(0, 0, frame.width(), frame.height());
        int worst = 0;
        // Keeps the largest difference found instead of a sum, so a single wrong pixel is enough
        // to exceed the caller's limit.
        for (int y = vr.top; y < vr.bottom; ++y)
            for (int x = vr.left; x < vr.right; ++x)
                worst = std::max(worst, MaxDifference(frame.pixel(x, y), MainPlaneOracle(v, f, x, y)));
        return worst;
    }
    // Kept by the fixture: they outlive the views' disconnection.
    DataPyramid* Keep(std::unique_ptr<DataPyramid> pyramid)
    {
        // The raw pointer stays valid when the vector grows, because only the owning pointers
        // move.
        pyramids.push_back(std::move(pyramid));
        return pyramids.back().get();
    }
    // Declared before the views: members are destroyed in reverse order, so the pyramids outlive
    // them on this path too.
    std::vector<std::unique_ptr<DataPyramid>> pyramids;
    std::vector<std::unique_ptr<FastViewport>> views;
};

TEST_F(ViewportPixelTest, SmallImageZoomedCentredWithFrame)
{
    DataPyramid* image = Keep(ColorPyramid(SizeT<int>(4, 4), &Distinct));
    FastViewport& v = View(200, 150);
    Base(v, image);
    v.SetImagePivotZoom(DPoint(2, 2), 16, true);
    const QImage frame = SettledFrame(v);
    EXPECT_EQ(OracleDifference(v, frame, &Distinct), 0);
    // 64 x 64 centred: (68, 43) to (132, 107); black frame just outside.
    EXPECT_EQ(v.Image2Viewport(RectT<int>(0, 0, 4, 4)), RectT<int>(68, 43, 132, 107));
    // One probe to the left of the image, one diagonally off its top right corner and one below
    // it. The corner probe shows that the frame also closes at the corners.
    EXPECT_EQ(QColor(frame.pixel(67, 60)), QColor(Qt::black));
    EXPECT_EQ(QColor(frame.pixel(132, 42)), QColor(Qt::black));
    EXPECT_EQ(QColor(frame.pixel(100, 107)), QColor(Qt::black));
    // Away from the image and its frame the view shows its plain background grey, not the
    // chessboard.
    EXPECT_EQ(QColor(frame.pixel(10, 10)), QColor(136, 136, 136));
    EXPECT_EQ(QColor(frame.pixel(150, 60)), QColor(136, 136, 136));
    EXPECT_TRUE(v.LastFrame().full);
}

TEST_F(ViewportPixelTest, HalfAlphaOverTheChessboard)
{
    DataPyramid* image = Keep(ColorPyramid(SizeT<int>(300, 260), &HalfAlpha));
    FastViewport& v = View(200, 160);
    Base(v, image);
    // A pivot of (100, 80) in a 200 x 160 view gives scroll (0, 0), so screen and image
    // coordinates are the same.
    v.SetImagePivotZoom(DPoint(100, 80), 1, true);
    const QImage frame = SettledFrame(v);
    // Blending at half alpha may round differently on the GPU and in the oracle, hence the one
    // step of tolerance.
    EXPECT_LE(OracleDifference(v, frame, &HalfAlpha), 1);
    // Cells of 8 in both greys appear.
    EXPECT_NE(frame.pixel(2, 2), frame.pixel(10, 2));
}

TEST_F(ViewportPixelTest, MaskWithTransparentColourShowsTheChessboard)
{
    DataPyramid* image = Keep(ColorPyramid(SizeT<int>(256, 256), &Opaque));
    // The left half is masked.
    DataPyramid* mask = Keep(MaskPyramid(SizeT<int>(256, 256), [](int x, int) { return x < 128 ? 255 : 0; }));
    FastViewport& v = View(128, 128);
    Base(v, image);
    v.Connect(mask, PointT<double>(), DataView::Effect_MaskOutside, 1.0f, InsertAfter, nullptr);
    // The pivot puts the scroll at 64. Screen x 100 is image x 164, where the mask is 0 and the
    // outside effect applies; screen x 30 is image x 94, where it does not.
    v.SetImagePivotZoom(DPoint(128, 128), 1, true);
    // With alpha 0 the mask colour does not leave the image visible: the masked area shows the
    // chessboard in place of the image.
    v.SetSchemeMaskColor(QColor(255, 0, 0, 0));
    const QImage frame = SettledFrame(v);
    // The chessboard is tied to the position of the image's corner on screen, so the expected grey
    // has to be computed from it.
    const PointT<double> origin = v.Image2Viewport(PointT<double>(0, 0));
    for (int y = 0; y < 128; y += 5) {
        // x 0-63 lies over mask x 64-127 (alpha present): the image shows.
        EXPECT_LE(MaxDifference(frame.pixel(30, y), MainPlaneOracle(v, &Opaque, 30, y)), 1);
        const int c = Chess(100, y, origin);
        EXPECT_EQ(QColor(frame.pixel(100, y)), QColor(c, c, c)) << y;
    }
    // An opaque mask colour covers the same area with the colour instead.
    v.SetSchemeMaskColor(QColor(255, 0, 0, 255));
    const QImage red = SettledFrame(v);
    EXPECT_EQ(QColor(red.pixel(100, 40)), QColor(255, 0, 0));
    v.Disconnect(mask);
}

TEST_F(ViewportPixelTest, OverlayOpacity)
{
    DataPyramid* image = Keep(ColorPyramid(SizeT<int>(128, 128), [](int, int) { return qRgb(0, 0, 0); }));
    DataPyramid* overlay = Keep(ColorPyramid(
        SizeT<int>(128, 128), [](int, int) { return qRgb(200, 100, 50); }, false));
    FastViewport& v = View(128, 128);
    Base(v, image);
    v.Connect(overlay, PointT<double>(), DataView::Effect_Overlay, 0.5f, InsertAfter, nullptr);
    v.SetImagePivotZoom(DPoint(64, 64), 1, true);
    QImage frame = SettledFrame(v);
    // Half of (200, 100, 50) over black is (100, 50, 25).
    EXPECT_LE(MaxDifference(frame.pixel(40, 40), qRgb(100, 50, 25)), 1);
    // A negative opacity must give the same picture as 0: nothing of the overlay.
    for (float opacity : {0.0f, -1.0f}) {
        v.SetOpacity(overlay, opacity, true);
        frame = SettledFrame(v);
        EXPECT_EQ(QColor(frame.pixel(40, 40)), QColor(0, 0, 0)) << opacity;
    }
}

TEST_F(ViewportPixelTest, LevelAndFiltersFollowTheZoom)
{
    DataPyramid* image = Keep(ColorPyramid(SizeT<int>(512, 512), &Opaque));
    // The pyramid asks for smoothing, and still the zooms 0.5 and 4 below must end up with nearest
    // sampling.
    image->setSmooth(true);
    FastViewport& v = View(128, 128);
    Base(v, image);
    struct Case
    {
        double zoom;
        int level;
        eTexFilter filter;
    };
    // Zoom 0.3 reads the half-size level and shrinks it further, so it needs linear filtering. At
    // 0.5 a texel of that level is exactly one screen pixel. At 4 the full-size level is magnified
    // with hard pixel edges.
    for (const Case& c :
         {Case{0.3, 1, TexFilter_Linear}, Case{0.5, 1, TexFilter_Nearest}, Case{4, 0, TexFilter_Nearest}}) {
        v.SetImagePivotZoom(DPoint(256, 256), c.zoom, true);
        // The frame has to be drawn before the grid is inspected, because the level, the nodes and
        // their textures are read from the result of that drawing.
        SettledFrame(v);
        const auto* item = dynamic_cast<const VirtualImage*>(v.VisibleBaseImage());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Grid().Level(), c.level) << c.zoom;
        // Both checks stop the test before the first node and its texture are dereferenced below.
        ASSERT_FALSE(item->Grid().Nodes().empty());
        const sNodeInfo& node = item->Grid().Nodes().front();
        ASSERT_TRUE(node.texture);
        EXPECT_EQ(node.texture->FilterMin(), c.filter) << c.zoom;
    }
}

TEST_F(ViewportPixelTest, MainPlaneRefusesAnOffset)
{
    DataPyramid* image = Keep(ColorPyramid(SizeT<int>(64, 64), &Distinct));
    DataPyramid* overlay = Keep(ColorPyramid(SizeT<int>(64, 64), &Distinct));
    FastViewport& v = View(64, 64);
    // The capture has to exist before the first Connect, or the message would be missed.
    MessageCapture log;
    v.Connect(image, PointT<double>(0.5, 0), DataView::Effect_MainPlane, 1.0f, InsertAfter, nullptr);
    v.Connect(overlay, PointT<double>(0.5, 0), DataView::Effect_Overlay, 1.0f, InsertAfter, nullptr);
    // The list must match as a whole: the main plane logs one message, and the overlay with the
    // same offset logs none.
    ASSERT_EQ(log.critical(), QStringList{QStringLiteral("At base image, offset not allowed\n")});
    // The offset is dropped but the plane is still connected, which the frame comparison further
    // down confirms.
    EXPECT_EQ(v.BaseOffset(image), PointT<double>(0, 0));
    EXPECT_EQ(v.BaseOffset(overlay), PointT<double>(0.5, 0));
    // The oracle only knows the main plane, so the overlay has to go before the frame is compared.
    v.Disconnect(overlay);
    v.SetImagePivotZoom(DPoint(32, 32), 1, true);
    const QImage frame = SettledFrame(v);
    EXPECT_EQ(OracleDifference(v, frame, &Distinct), 0);
    EXPECT_EQ(v.Image2Viewport(PointT<int>(0, 0)), PointT<int>(0, 0));
}

// A decoration line across an empty view on the background colour.
class LineFixture : public ViewportPixelTest
{
protected:
    // Rebuilds the caller's decoration, shows it for one settled frame and disconnects it again,
    // so the same object can be used for the next style. Building it again replaces the previous
    // line: otherwise the dashed line would be counted on top of the solid one.
    QImage DrawLine(FastViewport& v, Decoration& d, DataView::DrawEffect effect, int style)
    {
        d.BeginConstruct(effect, 1.0f, true, 4);
        d.SetLineStyle(style);
        d.DrawLine(8, 20, 56, 20, true, 1);
        d.EndConstruct();
        v.Connect(&d, InsertAfter, nullptr);
        QImage frame = SettledFrame(v);
        v.Disconnect(&d);
        return frame;
    }
};

TEST_F(LineFixture, LineStyles)
{
    FastViewport& v = View(64, 40);
    v.SetBgrColor(QColor(255, 255, 255));
    Decoration d;
    // The low sixteen bits are the pattern. All zero draws nothing, and all ones draws an unbroken
    // line.
    const QImage none = DrawLine(v, d, DataView::Effect_Overlay, 0x10000);
    const QImage solid = DrawLine(v, d, DataView::Effect_Overlay, 0x1FFFF);
    const QImage dashed = DrawLine(v, d, DataView::Effect_Overlay, 0x17777);
    int solidDark = 0, dashedDark = 0;
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(QColor(none.pixel(x, 20)), QColor(255, 255, 255));
        // The line is black on white, so red 0 marks a pixel that is on. The line from 8 to 56
        // covers 48 pixels, its end not included.
        solidDark += qRed(solid.pixel(x, 20)) == 0;
        dashedDark += qRed(dashed.pixel(x, 20)) == 0;
    }
    EXPECT_EQ(solidDark, 48);
    // Pattern 0x7777: three pixels on, one off.
    EXPECT_EQ(dashedDark, 36);
}

TEST_F(LineFixture, ContrastLineWithAndWithoutBlendSquare)
{
    FastViewport& v = View(64, 40);
    GPUCaps::ptr_t caps = v.getGPUCaps();
    // The extension word is changed in place for the cases below, so its old value is kept and put
    // back at the end of the test.
    const GPUCaps::Extensions saved = caps->extensions;
    Decoration d;
    struct Case
    {
        int grey;
        bool square;
        int expected;
    };
    // With the extension the result goes to an extreme: grey 120 becomes 255 and grey 135 becomes
    // 0. Without it the line is the plain inverse, 255 - 120 = 135 and 255 - 135 = 120.
    const Case cases[] = {{120, true, 255}, {135, true, 0}, {120, false, 135}, {135, false, 120}};
    for (const Case& c : cases) {
        // Only the one bit is set or cleared and the others are kept, so both ways of drawing are
        // run on the same driver.
        caps->extensions =
            c.square ? (saved | OGL::Ext_NV_blend_square) : (saved & ~OGL::Ext_NV_blend_square);
        v.SetBgrColor(QColor(c.grey, c.grey, c.grey));
        const QImage frame = DrawLine(v, d, DataView::Effect_Contrast, 0x1FFFF);
        EXPECT_LE(std::abs(qRed(frame.pixel(30, 20)) - c.expected), 1) << c.grey << " " << c.square;
        // Ten rows below the line the background must be untouched.
        EXPECT_EQ(qRed(frame.pixel(30, 30)), c.grey);
    }
    caps->extensions = saved;
}

TEST_F(ViewportPixelTest, PartialFramesEqualAFullRepaint)
{
    std::vector<QRgb> pixels(400 * 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            pixels[size_t(y * 400 + x)] = Opaque(x, y);
    // Reads the buffer by reference, so a later change to the pixels changes the oracle along with
    // the pyramid. The buffer has to live as long as this function is used.
    ColorFn current = [&pixels](int x, int y) { return pixels[size_t(y * 400 + x)]; };
    DataPyramid* image = Keep(ColorPyramid(SizeT<int>(400, 400), current));
    FastViewport& v = View(200, 200);
    Base(v, image);
    v.SetImagePivotZoom(DPoint(200, 200), 1, true);
    // The view must be fully drawn first; otherwise the next frame would be a full one for reasons
    // unrelated to the change.
    SettledFrame(v);

    // Ten by ten pixels change in the pyramid.
    for (int y = 150; y < 160; ++y)
        for (int x = 150; x < 160; ++x)
            pixels[size_t(y * 400 + x)] = qRgb(255, 0, 255);
    // Writing the pyramid does not by itself tell the viewport anything; NotifyChanges below does.
    // With the scroll at 100, the rectangle lies at 50 to 60 on screen.
    FillPyramid(*image, DataStorage::PixelFormat(RGBA(), DataStorage::ChannelTypeUInt8),
                RectT<int>(150, 150, 160, 160),
                [&](int k, int x, int y) { return Component(current(x, y), k); });
    image->NotifyChanges();
    // A single grab, because LastFrame describes the latest frame and has to be read before any
    // further ones are drawn.
    QImage partial = v.grabFramebuffer();
    EXPECT_FALSE(v.LastFrame().full);
    EXPECT_TRUE(v.LastFrame().drawn);
    partial = SettledFrame(v);
    EXPECT_EQ(OracleDifference(v, partial, current), 0);

    // A one-pixel scroll.
    v.SetImagePivot(DPoint(201, 200), true);
    const QImage scrolled = SettledFrame(v);
    // A second view that has never drawn anything else gives the full repaint to compare with. The
    // same scroll is checked first, since otherwise the frames could not match.
    FastViewport& fresh = View(200, 200);
    Base(fresh, image);
    fresh.SetImagePivotZoom(DPoint(201, 200), 1, true);
    EXPECT_EQ(fresh.ScrollOffset(), v.ScrollOffset());
    EXPECT_EQ(FrameDifference(scrolled, SettledFrame(fresh)), 0);
    fresh.Disconnect(image);
}

TEST_F(ViewportPixelTest, MonitorProfileChangeReconvertsTexels)
{
    CMM::cProfile::ptr_t adobe = AdobeProfile();
    // Without a second profile there is nothing to switch to, so the test is skipped instead of
    // failing.
    if (!adobe) GTEST_SKIP() << "no display profile other than sRGB installed";
    DataPyramid* image = Keep(ColorPyramid(SizeT<int>(128, 128), [](int, int) { return qRgb(200, 40, 40); }));
    FastViewport& v = View(128, 128);
    Base(v, image);
    v.SetImagePivotZoom(DPoint(64, 64), 1, true);
    const QImage before = SettledFrame(v);
    DataStorage::cManagerCMM_Profile* manager = DataStorage::ManagerCMM_Profile();
    // The registered screen profile is kept so that it can be restored. The manager is reached
    // through a global function, and a profile left behind would affect the tests that follow.
    const CMM::cProfile::ptr_t screen = manager->Get(QStringLiteral("*SCREEN0"));
    manager->Register("*SCREEN0", adobe);
    EXPECT_EQ(v.MonitorProfile().get(), adobe.get());
    const QImage after = SettledFrame(v);
    // The threshold of 10 is well above rounding, so only a real conversion with the new profile
    // passes.
    EXPECT_GT(MaxDifference(before.pixel(64, 64), after.pixel(64, 64)), 10);
    // This view converts its texels with the new profile from the start. It has to draw before the
    // old profile is registered again.
    FastViewport& fresh = View(128, 128);
    Base(fresh, image);
    fresh.SetImagePivotZoom(DPoint(64, 64), 1, true);
    EXPECT_EQ(FrameDifference(after, SettledFrame(fresh)), 0);
    manager->Register("*SCREEN0", screen);
    fresh.Disconnect(image);
}

TEST_F(ViewportPixelTest, SelectionOutlineMarchesAndIsErased)
{
    DataPyramid* image =
        Keep(ColorPyramid(SizeT<int>(100, 100), [](int, int) { return qRgb(100, 150, 100); }));
    DataPyramid* selection = Keep(MaskPyramid(
        SizeT<int>(100, 100), [](int x, int y) { return x >= 20 && x < 60 && y >= 30 && y < 70 ? 255 : 0; }));
    FastViewport& v = View(100, 100);
    Base(v, image);
    v.SetImagePivotZoom(DPoint(50, 50), 1, true);
    // The frame without ants is the baseline twice: for finding the outline pixels and for proving
    // that they are erased.
    const QImage plain = SettledFrame(v);
    v.Connect(selection, PointT<double>(), DataView::Effect_Selection, 1.0f, InsertAfter, nullptr);
    const QImage ants = v.grabFramebuffer();
    // The tick count is read right after the frame, so that the check below can show that the
    // clock advanced by exactly 125 and not by some extra ticks.
    const int ticks = v.AnimationTicks();
    EXPECT_EQ(v.AntsBounds(), RectT<double>(20, 30, 60, 70));
    int changed = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (ants.pixel(x, y) != plain.pixel(x, y)) {
                ++changed;
                // Only on the outline, which runs over the selection's edge pixels.
                EXPECT_TRUE((x == 20 || x == 59 || y == 30 || y == 69)) << x << "," << y;
            }
    // The edge of the 40 x 40 square has 4 * 40 - 4 = 156 pixels. The limit stays below that and
    // does not demand that each of them changes.
    EXPECT_GT(changed, 100);
    // They move, and are back after 125 ticks (4 seconds).
    v.AdvanceAnimationTicksForTest(8);
    const QImage moved = v.grabFramebuffer();
    EXPECT_NE(moved, ants);
    // Completes the 8 ticks already taken to one whole period of 125.
    v.AdvanceAnimationTicksForTest(125 - 8);
    EXPECT_EQ(v.AnimationTicks() - ticks, 125);
    EXPECT_EQ(v.grabFramebuffer(), ants);
    // An emptied mask erases the old ants.
    FillPyramid(
        *selection,
        DataStorage::PixelFormat(ChannelSet(1, DataStorage::ChannelAlpha), DataStorage::ChannelTypeUInt8),
        RectT<int>(0, 0, 100, 100), [](int, int, int) { return 0.0; });
    selection->NotifyChanges();
    EXPECT_EQ(FrameDifference(v.grabFramebuffer(), plain), 0);
    v.Disconnect(selection);
}

// A mask tile draws only around the texels whose operand alpha is not 0: two
// small spots, one in a tile of each row, show whole and alone, inside and
// outside, at 1:1, magnified, and in a view larger than the image, whose
// frame scissor the tiles' own must keep.
TEST_F(ViewportPixelTest, MaskSpotsInMixedTilesDrawWhole)
{
    // The first spot is 6 x 4 texels and the second 3 x 10, both far smaller than the image.
    const auto spot = [](int x, int y) {
        return (x >= 150 && x < 156 && y >= 40 && y < 44) || (x >= 200 && x < 203 && y >= 200 && y < 210);
    };
    DataPyramid* image = Keep(ColorPyramid(SizeT<int>(384, 256), &Opaque, /*alpha=*/false));
    DataPyramid* spots =
        Keep(MaskPyramid(SizeT<int>(384, 256), [&](int x, int y) { return spot(x, y) ? 255 : 0; }));
    // The exact inverse of the spots. Masking outside these holes colours the same pixels as
    // masking inside the spots, so one expected picture serves both effects.
    DataPyramid* holes =
        Keep(MaskPyramid(SizeT<int>(384, 256), [&](int x, int y) { return spot(x, y) ? 0 : 255; }));
    struct Case
    {
        int width, height;
        double zoom;
        DPoint pivot;
    };
    // At zoom 3 a 384 x 256 view shows about 128 x 85 texels, so each of the two middle cases sees
    // one spot only: rows 17 to 102 hold the first, rows 162 to 247 the second. The last view
    // leaves margins of 64 and 32 pixels around the image.
    const Case cases[] = {{384, 256, 1, DPoint(192, 128)},
                          {384, 256, 3, DPoint(170, 60)},
                          {384, 256, 3, DPoint(200, 205)},
                          {512, 320, 1, DPoint(192, 128)}};
    for (const Case& c : cases)
        for (const bool inside : {false, true}) {
            FastViewport& v = View(c.width, c.height);
            Base(v, image);
            DataPyramid* mask = inside ? spots : holes;
            v.Connect(mask, PointT<double>(),
                      inside ? DataView::Effect_MaskInside : DataView::Effect_MaskOutside, 1.0f, InsertAfter,
                      nullptr);
            v.SetImagePivotZoom(c.pivot, c.zoom, true);
            v.SetSchemeMaskColor(QColor(255, 0, 0, 255));
            const QImage frame = SettledFrame(v);
            const RectT<int> vr = v.Image2Viewport(RectT<int>(0, 0, 384, 256)) &
                                  RectT<int>(0, 0, frame.width(), frame.height());
            int worst = 0, covered = 0;
            for (int y = vr.top; y < vr.bottom; ++y)
                for (int x = vr.left; x < vr.right; ++x) {
                    // The centre of the screen pixel is mapped, not its corner. At zoom 3 the
                    // centre always falls inside a texel, so the floor picks the one that is
                    // drawn.
                    const PointT<double> p = v.Viewport2Image(PointT<double>(x + 0.5, y + 0.5));
                    const bool in = spot(int(std::floor(p.x)), int(std::floor(p.y)));
                    covered += in;
                    const QRgb expected = in ? qRgb(255, 0, 0) : MainPlaneOracle(v, &Opaque, x, y);
                    worst = std::max(worst, MaxDifference(frame.pixel(x, y), expected));
                }
            // Shows that a spot really was on screen. Without this, a view that missed both spots
            // would pass with nothing tested.
            EXPECT_GT(covered, 0) << "zoom " << c.zoom;
            EXPECT_LE(worst, 1) << "view " << c.width << " zoom " << c.zoom << " inside " << inside;
            // The view itself lives on until TearDown; only its connections end here.
            v.DisconnectAll();
        }
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

TEST_F(ViewportPixelTest, TitlePlacedAtFirstResizeAndShownWithItsOpacity)
{
    // Not opened through View, which would show the viewport at once: the title has to be set
    // before the first resize.
    views.emplace_back(new FastViewport);
    FastViewport& v = *views.back();
    v.SetBgrColor(QColor(0, 0, 0));
    v.SetTitle(QStringLiteral("Left"));
    // The cache key identifies the content of a QImage, so an equal key later means that the title
    // was not rendered again.
    const qint64 rendered = v.TitleImage().cacheKey();
    ShowActive(v, 240, 120);
    const int w = v.TitleImage().width();
    // Centred on the 240 pixel wide view, 2 pixels below the top edge.
    EXPECT_EQ(v.TitlePositionInView(), PointT<int>(120 - w / 2, 2));
    EXPECT_FLOAT_EQ(v.TitleDecoration().Opacity(1), 160.0f / 255.0f);
    const QImage frame = SettledFrame(v);
    // The title sits at the top, so scanning the upper half of the view is enough. The background
    // is black, and any red above 0 belongs to the text.
    int lit = 0, brightest = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 240; ++x) {
            const int r = qRed(frame.pixel(x, y));
            lit += r > 0;
            brightest = std::max(brightest, r);
        }
    EXPECT_GT(lit, 50);
    // Opaque white text at 160/255 over black.
    EXPECT_NEAR(brightest, 160, 2);
    // The same title again changes nothing; alignment alone only moves it.
    v.SetTitle(QStringLiteral("Left"));
    EXPECT_EQ(v.TitleImage().cacheKey(), rendered);
    DataView::TitleScheme scheme;
    v.GetTitleScheme(scheme);
    scheme.alignment = Qt::AlignLeft | Qt::AlignBottom;
    v.SetTitleScheme(scheme);
    EXPECT_EQ(v.TitleImage().cacheKey(), rendered);
    // Left alignment uses the horizontal margin of 10. Bottom alignment keeps the 2 pixels of
    // distance, now measured from the lower edge.
    EXPECT_EQ(v.TitlePositionInView(), PointT<int>(10, 120 - 2 - v.TitleImage().height()));
    // Unlike the alignment, a new margin renders the title again, which the changed cache key
    // shows.
    scheme.marginX = 20;
    v.SetTitleScheme(scheme);
    EXPECT_NE(v.TitleImage().cacheKey(), rendered);
    EXPECT_EQ(v.TitlePositionInView().x, 20);
}

TEST_F(ViewportPixelTest, ImageShapeShowsItsSourceRectangle)
{
    FastViewport& v = View(64, 64);
    v.SetBgrColor(QColor(0, 0, 0));
    DataPyramid* source = Keep(ColorPyramid(SizeT<int>(32, 32), &Distinct));
    Decoration d;
    d.BeginConstruct(DataView::Effect_Overlay, 1.0f, true, 4);
    d.DrawImage(*source, RectT<int>(2, 2, 12, 12), PointT<double>(0, 0), true, -3);
    d.EndConstruct();
    // Places the 10 x 10 shape at (20, 10) on screen, so it covers x 20 to 29 and y 10 to 19.
    tAffineTransform<double> t;
    t.m[6] = 20, t.m[7] = 10;
    d.SetTransform(t);
    // The local bounds do not include the transform: they still start at (0, 0).
    EXPECT_EQ(d.LocalBounds(), RectT<double>(0, 0, 10, 10));
    v.Connect(&d, InsertAfter, nullptr);
    const QImage frame = SettledFrame(v);
    EXPECT_EQ(QColor(frame.pixel(20, 10)), QColor(Distinct(2, 2)));
    // The last pixel of the shape shows source pixel (11, 11), because the right and bottom of the
    // source rectangle (12, 12) are exclusive. The next probe, at x 30, is already background.
    EXPECT_EQ(QColor(frame.pixel(29, 19)), QColor(Distinct(11, 11)));
    EXPECT_EQ(QColor(frame.pixel(30, 10)), QColor(0, 0, 0));
    const auto hits = v.HitTest(PointT<double>(25, 15), 0);
    ASSERT_EQ(hits.size(), 1u);
    // The hit reports the number given to DrawImage, and a negative one comes back unchanged.
    EXPECT_EQ(hits[0].shapes, std::vector<int>{-3});
    // The decoration is a local object and the view lives until TearDown, so it has to be
    // disconnected before it goes out of scope.
    v.Disconnect(&d);
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

// A filled 40 x 20 red area linked to a clip item, drawn over black.
class ClipFixture : public ViewportPixelTest
{
protected:
    // Opens a new view for each call, so one clip cannot influence the next picture. The clip item
    // stays the caller's; a null link means no clipping.
    QImage Draw(ClipperItem* clip)
    {
        FastViewport& v = View(64, 40);
        v.SetBgrColor(QColor(0, 0, 0));
        Decoration d;
        d.BeginConstruct(DataView::Effect_Overlay, 1.0f, true, 4);
        d.SetLineColor(QColor(255, 0, 0));
        d.DrawArea(10, 10, 49, 29, true, true, 1);
        d.EndConstruct();
        d.SetClipperItem(clip);
        v.Connect(&d, InsertAfter, nullptr);
        QImage frame = SettledFrame(v);
        // The decoration leaves the view first and is then unlinked from the clip, so neither
        // keeps a pointer to the local decoration after the return.
        v.Disconnect(&d);
        d.SetClipperItem(nullptr);
        return frame;
    }
    static int Red(const QImage& frame, int x, int y) { return qRed(frame.pixel(x, y)); }
};

TEST_F(ClipFixture, InsideAndOutsideClipping)
{
    ClipperItem inside;
    inside.BeginConstruct(true);
    // The strip covers x 20 to 29 over the full height. The probes at x 15, 25 and 35 all lie in
    // the red area, so only the clip decides which of them are red.
    inside.SetArea(20, 0, 29, 39);
    inside.EndConstruct();
    const QImage in = Draw(&inside);
    EXPECT_EQ(Red(in, 15, 15), 0);
    EXPECT_EQ(Red(in, 25, 15), 255);
    EXPECT_EQ(Red(in, 35, 15), 0);

    ClipperItem outside;
    outside.BeginConstruct(false);
    outside.SetArea(20, 0, 29, 39);
    outside.EndConstruct();
    const QImage out = Draw(&outside);
    EXPECT_EQ(Red(out, 15, 15), 255);
    EXPECT_EQ(Red(out, 25, 15), 0);
    EXPECT_EQ(Red(out, 35, 15), 255);

    // Inside a shape away from the area, or a pie that does not sweep: nothing.
    ClipperItem away;
    away.BeginConstruct(true);
    // This rectangle starts at (56, 32), beyond the area's last pixel (49, 29), so they share
    // nothing and the area must vanish completely.
    away.SetArea(56, 32, 60, 36);
    away.EndConstruct();
    EXPECT_EQ(Red(Draw(&away), 25, 15), 0);
    ClipperItem pie;
    pie.BeginConstruct(true);
    pie.SetPie(PointT<double>(30, 20), 15, 1, 2, 1);
    pie.EndConstruct();
    EXPECT_EQ(Red(Draw(&pie), 30, 20), 0);
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

TEST_F(ViewportPixelTest, ImageShapeOutlineAsMarchingAnts)
{
    FastViewport& v = View(64, 64);
    v.SetBgrColor(QColor(90, 90, 90));
    DataPyramid* mask = Keep(MaskPyramid(
        SizeT<int>(40, 40), [](int x, int y) { return x >= 10 && x < 30 && y >= 10 && y < 30 ? 255 : 0; }));
    Decoration d;
    d.BeginConstruct(DataView::Effect_Selection, 1.0f, true, 4);
    d.DrawImage(*mask, RectT<int>(0, 0, 40, 40), PointT<double>(0, 0), true, 1);
    d.EndConstruct();
    tAffineTransform<double> t;
    // The mask's square covers 10 to 29, so the shift by 4 puts its edge pixels at 14 and 33, the
    // values tested below.
    t.m[6] = 4, t.m[7] = 4;
    d.SetTransform(t);
    v.Connect(&d, InsertAfter, nullptr);
    const QImage frame = v.grabFramebuffer();
    int changed = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (QColor(frame.pixel(x, y)) != QColor(90, 90, 90)) {
                ++changed;
                EXPECT_TRUE(x == 14 || x == 33 || y == 14 || y == 33) << x << "," << y;
            }
    // The outline of the 20 x 20 square has 4 * 20 - 4 = 76 pixels; more than half of them must
    // differ from the background.
    EXPECT_GT(changed, 40);
    // The decoration asks for frames while its ants march.
    EXPECT_GT(v.Scheduler().Pending(), 0);
    v.Disconnect(&d);
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

// Every reading of the fill clock a second later: the grid's budget falls
// to its least, so a pass fills only a few textures.
long SlowTicks()
{
    // The count goes on from one test to the next, so the clock never runs backwards.
    static long ticks = 0;
    return ticks += 100;
}

TEST_F(ViewportPixelTest, ImageShapeAppearsOnlyWhenItsTexturesAreComplete)
{
    FastViewport& v = View(256, 256);
    v.SetBgrColor(QColor(0, 0, 0));
    DataPyramid* source =
        Keep(ColorPyramid(SizeT<int>(1024, 1024), [](int, int) { return qRgb(200, 100, 0); }));
    // The clock is shared by all grids. It must be in place before the first pass, which derives
    // the budget from it, and is reset to null at the end.
    cTextureGrid::SetTickClock(&SlowTicks);
    Decoration d;
    d.BeginConstruct(DataView::Effect_Overlay, 1.0f, true, 4);
    d.DrawImage(*source, RectT<int>(0, 0, 1024, 1024), PointT<double>(0, 0), true, 1);
    d.EndConstruct();
    v.Connect(&d, InsertAfter, nullptr);
    // The first pass fills what it needs and sets the budget.
    EXPECT_EQ(QColor(SettledFrame(v).pixel(100, 100)), QColor(200, 100, 0));
    // Elsewhere on the source: more new tiles than the budget allows.
    tAffineTransform<double> t;
    // The view now shows the source from 600 to 856 in both directions, far from the part that was
    // filled first.
    t.m[6] = -600, t.m[7] = -600;
    d.SetTransform(t);
    v.SyncAnimationTicks();
    // One grab is one pass, which is what leaves tiles over; a settled frame would run until they
    // are filled.
    const QImage partial = v.grabFramebuffer();
    // Black is the background: while textures are missing the shape is left out as a whole, not
    // drawn in pieces.
    EXPECT_EQ(QColor(partial.pixel(100, 100)), QColor(0, 0, 0));
    // A pending frame is what lets the shape appear later without any further change.
    EXPECT_GT(v.Scheduler().Pending(), 0);
    EXPECT_EQ(QColor(SettledFrame(v).pixel(100, 100)), QColor(200, 100, 0));
    cTextureGrid::SetTickClock(nullptr);
    v.Disconnect(&d);
}

// A pan whose steps uncover more tiles than the fill budget: frames in
// between lack tiles, and the picture once the view stops is exact.
TEST_F(ViewportPixelTest, PanDeferringUploadsEndsWithTheExactPicture)
{
    DataPyramid* image = Keep(ColorPyramid(SizeT<int>(1900, 300), &Opaque, /*alpha=*/false));
    FastViewport& v = View(400, 300);
    Base(v, image);
    cTextureGrid::SetTickClock(&SlowTicks);
    // The image is as high as the view, so only the x direction scrolls. The pivot of 201 starts
    // the view at scroll 1.
    v.SetImagePivotZoom(DPoint(201, 150), 1, true);
    SettledFrame(v);
    const auto* item = dynamic_cast<const VirtualImage*>(v.VisibleBaseImage());
    ASSERT_TRUE(item);
    ASSERT_GE(item->Grid().Budget(), 0);
    int deferred = 0;
    // Five steps, with pivots from 501 to 1701. Each one uncovers about 300 new columns of the 400
    // visible, and the last is clamped at the right edge, to scroll 1500.
    for (int x = 201; x < 1500; x += 300) {
        v.SetImagePivot(DPoint(x + 300, 150), true);
        v.grabFramebuffer();
        deferred += item->Grid().ToDo() > 0;
    }
    // At least one step must have left tiles undone, or the exact picture below would say nothing
    // about deferred uploads.
    EXPECT_GT(deferred, 0);
    const QImage still = SettledFrame(v);
    EXPECT_EQ(item->Grid().ToDo(), 0);
    EXPECT_EQ(OracleDifference(v, still, &Opaque), 0);
    cTextureGrid::SetTickClock(nullptr);
}

// Mask tiles of one alpha skip the pass where they would draw nothing and are
// otherwise drawn as flat quads that blend the mask colour by the operand as
// the textured tiles do: uniform 0, 255 and 128 and a ramp, inside and
// outside, with an opaque and a translucent colour.
TEST_F(ViewportPixelTest, UniformMaskTilesInsideAndOutside)
{
    // Four bands of 128 columns. In the last one the alpha alternates between 0 and 255 from
    // column to column, so its tiles are never of one alpha.
    const auto level = [](int x) { return x < 128 ? 0 : x < 256 ? 255 : x < 384 ? 128 : (x & 1) * 255; };
    DataPyramid* image = Keep(ColorPyramid(SizeT<int>(512, 128), &Opaque, /*alpha=*/false));
    DataPyramid* mask = Keep(MaskPyramid(SizeT<int>(512, 128), [&](int x, int) { return level(x); }));
    for (const QColor& colour : {QColor(255, 0, 0, 255), QColor(0, 0, 255, 128)})
        for (const bool inside : {false, true}) {
            FastViewport& v = View(512, 128);
            Base(v, image);
            v.Connect(mask, PointT<double>(),
                      inside ? DataView::Effect_MaskInside : DataView::Effect_MaskOutside, 1.0f, InsertAfter,
                      nullptr);
            v.SetImagePivotZoom(DPoint(256, 64), 1, true);
            v.SetSchemeMaskColor(colour);
            const QImage frame = SettledFrame(v);
            // One probe in each uniform band and two neighbours in the last, where column 448 has
            // alpha 0 and column 449 has 255. View and image have the same size, so screen x
            // equals mask x.
            for (const int x : {60, 200, 320, 448, 449}) {
                const PointT<double> p = v.Viewport2Image(PointT<double>(x + 0.5, 64.5));
                const double alpha = level(int(p.x)) / 255.0;
                // The share of the mask colour. For mask 128, outside, with the translucent blue:
                // (1 - 128 / 255) * (128 / 255) is about 0.25, so a quarter of the colour lies
                // over three quarters of the image.
                const double a = (inside ? alpha : 1 - alpha) * colour.alphaF();
                const QRgb under = MainPlaneOracle(v, &Opaque, x, 64);
                auto mix = [&](int top, int bottom) { return int(std::lround(top * a + bottom * (1 - a))); };
                const QRgb expected = qRgb(mix(colour.red(), qRed(under)), mix(colour.green(), qGreen(under)),
                                           mix(colour.blue(), qBlue(under)));
                // Two steps of tolerance cover the rounding of the operand and of the blend.
                EXPECT_LE(MaxDifference(frame.pixel(x, 64), expected), 2)
                    << "alpha " << colour.alpha() << " inside " << inside << " x " << x;
            }
            v.Disconnect(mask);
        }
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

// Each texture pass over a black image, for a source whose alpha is 0, 128
// and 255 in three columns.
TEST_F(ViewportPixelTest, TexturePassesByAlpha)
{
    DataPyramid* image = Keep(ColorPyramid(
        SizeT<int>(96, 32), [](int, int) { return qRgb(0, 0, 0); }, false));
    DataPyramid* source = Keep(MaskPyramid(SizeT<int>(96, 32), [](int x, int) {
        return x < 32 ? 0 : x < 64 ? 128 : 255;
    }));
    struct Case
    {
        DataView::DrawEffect effect;
        // One colour for each 32 pixel column, compared at the columns' centres x 16, 48 and 80.
        QRgb expected[3];
    };
    const Case cases[] = {
        {DataView::Effect_Direct, {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255)}},
        {DataView::Effect_Direct3Map, {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255)}},
        // Black under: the last inversion writes the source (its alpha) itself.
        {DataView::Effect_Contrast, {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255)}},
    };
    for (const Case& c : cases) {
        // A new view for each effect, so nothing drawn by the previous pass can remain in the
        // frame.
        FastViewport& v = View(96, 32);
        Base(v, image);
        v.Connect(source, PointT<double>(), c.effect, 1.0f, InsertAfter, nullptr);
        v.SetImagePivotZoom(DPoint(48, 16), 1, true);
        const QImage frame = SettledFrame(v);
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(MaxDifference(frame.pixel(k * 32 + 16, 16), c.expected[k]), 1)
                << int(c.effect) << " column " << k << " "
                << QColor(frame.pixel(k * 32 + 16, 16)).name().toStdString();
        v.Disconnect(source);
    }
    // Protected areas: the protection pattern where the source has alpha.
    FastViewport& v = View(96, 32);
    Base(v, image);
    v.Connect(source, PointT<double>(), DataView::Effect_Protected, 1.0f, InsertAfter, nullptr);
    v.SetImagePivotZoom(DPoint(48, 16), 1, true);
    const QImage frame = SettledFrame(v);
    // The first column has alpha 0, so the black image must show unchanged.
    EXPECT_EQ(QColor(frame.pixel(16, 16)), QColor(0, 0, 0));
    const QColor full(frame.pixel(80, 16));
    // The pattern has two colours, and either is accepted, so the test does not depend on which
    // one falls on this pixel.
    EXPECT_TRUE(full == QColor(240, 240, 200) || full == QColor(15, 15, 15)) << full.name().toStdString();
    v.Disconnect(source);
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva
