// A viewport in a window showing a real photograph with a mask overlay, a
// selection outline and a decoration, zoomed in, panned and zoomed out: every
// frame equals the CPU oracle outside the outlines, and the ants move.
#include "DataView/GPU/Viewport/tests/ViewportTestSupport.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PyramidLevel.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

// A photograph from the wallpapers the setup script installs.
const char* const kPhotograph = "/usr/share/backgrounds/mate/nature/Dune.jpg";

// One level of a pyramid read back as bytes per channel.
struct LevelBytes
{
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> data;
    int at(int x, int y, int k) const
    {
        x = std::clamp(x, 0, width - 1), y = std::clamp(y, 0, height - 1);
        return data[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels) + size_t(k)];
    }
};

LevelBytes Read(const DataPyramid& pyramid, int level, const ChannelSet& channels)
{
    LevelBytes out;
    const DataStorage::PixelFormat format(channels, DataStorage::ChannelTypeUInt8);
    out.width = pyramid.level(level).width(), out.height = pyramid.level(level).height();
    out.channels = format.pixelSize;
    out.data.resize(size_t(out.width) * size_t(out.height) * size_t(out.channels));
    DataStorage::getData(pyramid.level(level), RectT<int>(0, 0, out.width, out.height), out.data.data(),
                         unsigned(out.width * out.channels), format);
    return out;
}

TEST(ViewportEndToEnd, PhotographWithMaskSelectionAndDecoration)
{
    QImage photo(QString::fromLatin1(kPhotograph));
    ASSERT_FALSE(photo.isNull()) << kPhotograph;
    photo = photo.convertToFormat(QImage::Format_RGB32);
    const SizeT<int> size(photo.width(), photo.height());
    auto base = ColorPyramid(
        size, [&photo](int x, int y) { return photo.pixel(x, y); }, false);
    const double cx = size.width / 2.0, cy = size.height / 2.0;
    auto mask = MaskPyramid(size, [&](int x, int y) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) < 300.0 * 300.0 ? 255 : 0;
    });
    const RectT<int> selected(int(cx) - 60, int(cy) - 40, int(cx) + 60, int(cy) + 40);
    auto selection = MaskPyramid(size, [&](int x, int y) { return selected.contains(x, y) ? 255 : 0; });

    QWidget window;
    window.resize(320, 240);
    FastViewport* v = new FastViewport(&window);
    v->setGeometry(0, 0, 320, 240);
    window.show();
    // A loaded machine can take seconds to map a window (see ShowAndWait).
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, /*timeout=*/60000));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(v->IsValidGPU());

    v->Connect(base.get(), PointT<double>(), DataView::Effect_MainPlane, 1.0f, InsertAfter, nullptr);
    v->Connect(mask.get(), PointT<double>(), DataView::Effect_MaskOutside, 1.0f, InsertAfter, nullptr);
    v->Connect(selection.get(), PointT<double>(), DataView::Effect_Selection, 1.0f, InsertAfter, nullptr);
    // A cursor-like frame fixed to the top-left corner.
    Decoration corner;
    corner.BeginConstruct(DataView::Effect_Overlay, 1.0f, true, 4);
    corner.DrawArea(4, 4, 23, 23, false, true, -1);
    corner.EndConstruct();
    v->Connect(&corner, InsertAfter, nullptr);

    const QColor maskColor = v->SchemeMaskColor();
    const double maskAlpha = maskColor.alphaF();
    struct Step
    {
        const char* name;
        std::function<void()> change;
    };
    const PointT<double> centre(cx, cy);
    const Step steps[] = {
        {"actual pixels", [&] { v->SetImagePivotZoom(DPoint(centre), 1, true); }},
        {"zoomed in", [&] { v->SetImagePivotZoom(DPoint(centre), 2, true); }},
        {"panned",
         [&] { v->SetImagePivot(DPoint(v->ImagePivot().x + 37.3, v->ImagePivot().y - 21.7), true); }},
        {"zoomed out", [&] { v->SetImagePivotZoom(DPoint(centre), 0.5, true); }},
    };
    const ChannelSet alpha(1, DataStorage::ChannelAlpha);
    for (const Step& step : steps) {
        step.change();
        const QImage frame = StillFrame(*v);
        ASSERT_EQ(frame.size(), QSize(320, 240));
        // Level 0 up to 1:1, level 1 at 0.5, both drawn with nearest sampling.
        const int level = v->ImageZoom() < 1 ? 1 : 0;
        const LevelBytes image = Read(*base, level, RGB());
        const LevelBytes maskBytes = Read(*mask, level, alpha);
        const RectT<double> outline = v->Image2Viewport(RectT<double>(selected));
        int worst = 0, compared = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                if (x < 32 && y < 32) continue; // the decoration
                const bool nearOutline = (std::abs(x - outline.left) < 3 || std::abs(x - outline.right) < 3 ||
                                          std::abs(y - outline.top) < 3 || std::abs(y - outline.bottom) < 3);
                if (nearOutline) continue;
                const PointT<double> p = v->Viewport2Image(PointT<double>(x + 0.5, y + 0.5));
                const int lx = int(std::floor(p.x)) >> level, ly = int(std::floor(p.y)) >> level;
                const double a = (1.0 - maskBytes.at(lx, ly, 0) / 255.0) * maskAlpha;
                const int r = int(std::lround(maskColor.red() * a + image.at(lx, ly, 0) * (1 - a)));
                const int g = int(std::lround(maskColor.green() * a + image.at(lx, ly, 1) * (1 - a)));
                const int b = int(std::lround(maskColor.blue() * a + image.at(lx, ly, 2) * (1 - a)));
                worst = std::max(worst, MaxDifference(frame.pixel(x, y), qRgb(r, g, b)));
                ++compared;
            }
        EXPECT_GT(compared, 60000) << step.name;
        EXPECT_LE(worst, 2) << step.name;
        EXPECT_EQ(QColor(frame.pixel(4, 4)), QColor(Qt::black)) << step.name;

        // The ants run along the outline and move with the clock.
        v->AdvanceAnimationTicksForTest(8);
        const QImage later = v->grabFramebuffer();
        // The edge shift places the ants on the last screen row of the
        // outline's pixels; look at the rows around the edge.
        int moved = 0;
        const int edge = int(outline.top) >= 2 ? int(outline.top) : int(outline.bottom);
        for (int row = std::max(0, edge - 2); row <= std::min(239, edge + 2); ++row) {
            int here = 0;
            for (int x = std::max(0, int(outline.left)); x < std::min(320, int(outline.right)); ++x)
                here += later.pixel(x, row) != frame.pixel(x, row);
            moved = std::max(moved, here);
        }
        EXPECT_GT(moved, 4) << step.name;
    }
    v->Disconnect(&corner);
    v->DisconnectAll();
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva
