// The viewport title: default look, what a scheme change asks for, the halo
// composite, the rendered label and its placement.
#include "DataView/GPU/Viewport/TitleScheme.h"
#include "pixels/testsupport/GuiTestStart.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qorva;
using namespace Qorva::DataView;

// fontconfig keeps its configuration caches until the process ends and Qt
// never releases them; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

// A GUI application on the offscreen platform, for the fonts; it lives as
// long as the process.
const ::testing::Environment* const kGuiApp = ::testing::AddGlobalTestEnvironment(
    new Qorva::TestSupport::ApplicationEnvironment<QGuiApplication>("TitleSchemeTest"));

} // namespace

TEST(TitleScheme, DefaultLook)
{
    const TitleScheme s = TitleScheme::Default();
    EXPECT_EQ(int(s.alignment), 0x24);
    EXPECT_EQ(s.marginX, 10);
    EXPECT_EQ(s.marginY, 2);
    EXPECT_EQ(s.color, QColor(255, 255, 255, 160)) << "the fallback without a style";
    EXPECT_EQ(s.font.pixelSize(), 30);
    EXPECT_EQ(s.font.weight(), int(QFont::Bold));
    EXPECT_EQ(int(s.font.styleStrategy()), 0xC0);
}

TEST(TitleScheme, OnlyAnAlignmentChangeMovesWithoutRendering)
{
    const TitleScheme s = TitleScheme::Default();
    TitleScheme t = s;
    EXPECT_EQ(CompareTitleScheme(s, t), eTitleChange::None);
    t.alignment = Qt::AlignRight | Qt::AlignBottom;
    EXPECT_EQ(CompareTitleScheme(s, t), eTitleChange::PlaceOnly);
    t.marginX = 11;
    EXPECT_EQ(CompareTitleScheme(s, t), eTitleChange::Render);
    t = s;
    t.color.setAlpha(161);
    EXPECT_EQ(CompareTitleScheme(s, t), eTitleChange::Render);
    t = s;
    t.font.setPixelSize(31);
    EXPECT_EQ(CompareTitleScheme(s, t), eTitleChange::Render);
}

TEST(TitleScheme, HaloCompositeInFixedPoint)
{
    // Values worked by hand from the 16-bit widening (v * 257).
    struct
    {
        int ct, at, ah;
        int alpha, channel;
    } cases[] = {
        {255, 255, 255, 255, 255}, // opaque text over opaque halo: the text
        {200, 255, 100, 255, 200}, // opaque text hides the halo
        {255, 0, 128, 128, 0},     // halo only: black, half covered
        {255, 128, 255, 255, 128}, // half text over opaque black
        {0, 0, 0, 0, 0},           // nothing at all
    };
    for (const auto& c : cases) {
        int channel = -1;
        EXPECT_EQ(CompositeTitleHalo(c.ct, c.at, c.ah, channel), c.alpha)
            << c.ct << " " << c.at << " " << c.ah;
        EXPECT_EQ(channel, c.channel) << c.ct << " " << c.at << " " << c.ah;
    }
}

TEST(TitleScheme, RenderedTextIsOpaqueWithADarkHalo)
{
    TitleScheme s = TitleScheme::Default();
    s.color = QColor(40, 200, 90, 160);
    EXPECT_TRUE(RenderTitleImage(QString(), s).isNull());

    const QImage image = RenderTitleImage(QStringLiteral("Before"), s);
    ASSERT_FALSE(image.isNull());
    const QSize measured = QFontMetrics(s.font).size(0, QStringLiteral("Before"));
    EXPECT_EQ(image.size(), measured + QSize(4, 4));
    int textPixels = 0, haloPixels = 0, maxAlpha = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            maxAlpha = std::max(maxAlpha, qAlpha(p));
            if (qAlpha(p) == 255 && qRed(p) == 40 && qGreen(p) == 200 && qBlue(p) == 90) ++textPixels;
            if (qAlpha(p) > 0 && qAlpha(p) < 255 && qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0)
                ++haloPixels;
        }
    EXPECT_EQ(maxAlpha, 255) << "the colour's alpha 160 is the opacity; the text is opaque";
    EXPECT_GT(textPixels, 50);
    EXPECT_GT(haloPixels, 50);
}

TEST(TitleScheme, PlacementByAlignment)
{
    TitleScheme s;
    const SizeT<int> widget(801, 601), title(101, 31);
    struct
    {
        Qt::Alignment alignment;
        PointT<int> at;
    } cases[] = {
        {Qt::AlignLeft | Qt::AlignTop, {10, 2}},
        {Qt::AlignRight | Qt::AlignBottom, {801 - 10 - 101, 601 - 2 - 31}},
        {Qt::AlignHCenter | Qt::AlignVCenter, {400 - 50, 300 - 15}},
        {Qt::AlignHCenter | Qt::AlignTop, {350, 2}},
    };
    for (const auto& c : cases) {
        s.alignment = c.alignment;
        EXPECT_EQ(TitlePosition(s, widget, title), c.at) << int(c.alignment);
    }
}
