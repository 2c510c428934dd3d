// An image window and a navigator side by side in a test window, both
// showing the same synthetic photograph: the space-bar hand dragged with
// real input, Alt+wheel zoom about the pointer, the navigator's frame
// dragged, the rulers' ticks, and both viewports' frames against the CPU
// oracle.
#include "DataView/ImageWindow/tests/WindowTestSupport.h"

#include "DataView/ImageWindow/NavigatorWidget.h"
#include "DataView/ImageWindow/Ruler.h"
#include "DataView/ImageWindow/WindowAssistant.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace Qorva {
namespace DataView {
namespace {

using namespace Test;
using GPU::Test::MainPlaneOracle;
using GPU::Test::MaxDifference;
using GPU::Test::SettledFrame;

// Blocks of 32 x 32 pixels in distinct colours: a frame shifted by a pixel
// fails at the block edges, and reduced pyramid levels keep the colours.
constexpr int kBlock = 32;

QRgb Photo(int x, int y)
{
    const int bx = x / kBlock, by = y / kBlock;
    return qRgba((bx * 53 + by * 17) & 255, (bx * 29 + by * 71) & 255, ((bx * 11) ^ (by * 37)) & 255, 255);
}

// The largest channel difference from the oracle over the image area. At a
// zoom other than 1 a pixel within one and a half screen pixels of a block
// edge may sample either block, so those pixels are left out.
int OracleDifference(GPU::FastViewport& v)
{
    const QImage frame = SettledFrame(v);
    const SizeT<int> size = v.BaseImageSize();
    const RectT<double> image = v.Image2Viewport(RectT<double>(0, 0, size.width, size.height));
    const double zoom = v.ImageZoom();
    const double margin = std::fabs(zoom - 1.0) < 1e-9 ? 0.0 : 1.5 / zoom;
    auto nearEdge = [&](double t) {
        const double f = t - std::floor(t / kBlock) * kBlock;
        return f < margin || f > kBlock - margin;
    };
    int worst = 0;
    for (int y = std::max(0, int(std::ceil(image.top))); y < std::min(frame.height(), int(image.bottom)); ++y)
        for (int x = std::max(0, int(std::ceil(image.left))); x < std::min(frame.width(), int(image.right));
             ++x) {
            const PointT<double> p = v.Viewport2Image(PointT<double>(x + 0.5, y + 0.5));
            if (margin > 0 && (nearEdge(p.x) || nearEdge(p.y))) continue;
            worst = std::max(worst, MaxDifference(frame.pixel(x, y), MainPlaneOracle(v, &Photo, x, y)));
        }
    return worst;
}

struct Desk
{
    Desk()
    {
        photo = ColorPyramid(SizeT<int>(900, 700), &Photo);
        auto* row = new QHBoxLayout(&top);
        window = new ImageWindowWidget(&top);
        nav = new NavigatorWidget(&top);
        row->addWidget(window, 1);
        row->addWidget(nav);
        window->MasterFastViewport()->Connect(photo.get(), PointT<double>(), Effect_MainPlane, 1.0f,
                                              GPU::InsertAfter, nullptr);
        nav->NavigatorFastViewport()->Connect(photo.get(), PointT<double>(), Effect_MainPlane, 1.0f,
                                              GPU::InsertAfter, nullptr);
        // Frame and shade drawn invisibly, so that the navigator shows only the photograph.
        nav->SetFrameColor(QColor(0, 0, 0, 0));
        nav->SetPressedFrameColor(QColor(0, 0, 0, 0));
        nav->SetOutFrameColor(QColor(0, 0, 0, 0));
        window->SetNavigator(nav);
        ShowAndWait(top, 800, 500);
        QApplication::setActiveWindow(&top);
        master().setFocus();
        master().SetImagePivotZoom(GPU::DPoint(450, 350), 1.0, false);
        Spin(50);
    }
    ~Desk()
    {
        window->SetNavigator(nullptr);
        master().Disconnect(photo.get());
        nav->NavigatorFastViewport()->Disconnect(photo.get());
        delete window;
        delete nav;
    }
    GPU::FastViewport& master() { return *window->MasterFastViewport(); }
    QPoint InTop(const QPoint& viewportPoint) { return master().mapTo(&top, viewportPoint); }

    std::unique_ptr<DataStorage::DataPyramid> photo;
    QWidget top;
    ImageWindowWidget* window = nullptr;
    NavigatorWidget* nav = nullptr;
};

TEST(ImageWindowEndToEnd, HandWheelNavigatorRulersAndFrames)
{
    Desk d;
    GPU::FastViewport& v = d.master();
    QWindow* w = d.top.windowHandle();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(OracleDifference(v), 0);
    EXPECT_LE(OracleDifference(*d.nav->NavigatorFastViewport()), 1);

    // Space held, drag left by 30 pixels: the image follows the pointer.
    const PointT<double> pivot0 = v.ImagePivot();
    QTest::keyPress(w, Qt::Key_Space);
    ASSERT_EQ(d.window->TemporaryTool(), &d.window->HandTool());
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, d.InTop(QPoint(200, 150)));
    QTest::mouseMove(w, d.InTop(QPoint(185, 150)));
    QTest::mouseMove(w, d.InTop(QPoint(170, 150)));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, d.InTop(QPoint(170, 150)));
    QTest::keyRelease(w, Qt::Key_Space);
    EXPECT_EQ(d.window->TemporaryTool(), nullptr);
    EXPECT_NEAR(v.ImagePivot().x, pivot0.x + 30, 1e-9);
    EXPECT_NEAR(v.ImagePivot().y, pivot0.y, 1e-9);
    EXPECT_EQ(OracleDifference(v), 0);

    // Alt+wheel: one step in about the pointer.
    const QPoint at(120, 90);
    const PointT<double> under = v.Viewport2Image(PointT<double>(at.x(), at.y()));
    QWheelEvent wheel(QPointF(at), QPointF(v.mapToGlobal(at)), QPoint(), QPoint(120, 0), Qt::NoButton,
                      Qt::AltModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&v, &wheel);
    EXPECT_DOUBLE_EQ(v.ImageZoom(), 1.25);
    // Within half a screen pixel: the viewport keeps its pixel grid.
    const PointT<double> still = v.Viewport2Image(PointT<double>(at.x(), at.y()));
    EXPECT_NEAR(still.x, under.x, 0.5 / 1.25 + 1e-9);
    EXPECT_NEAR(still.y, under.y, 0.5 / 1.25 + 1e-9);
    EXPECT_LE(OracleDifference(v), 1);

    // Dragging the navigator's frame moves the view with it.
    GPU::FastViewport* nv = d.nav->NavigatorFastViewport();
    Spin(50);
    const RectT<double> frame = const_cast<GPU::Decoration&>(d.nav->FrameDecoration()).ScreenBounds();
    const QPoint centre(int((frame.left + frame.right) / 2), int((frame.top + frame.bottom) / 2));
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, nv->mapTo(&d.top, centre));
    QTest::mouseMove(w, nv->mapTo(&d.top, centre + QPoint(12, 8)));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, nv->mapTo(&d.top, centre + QPoint(12, 8)));
    const PointT<double> frameCentre((frame.left + frame.right) / 2 + 12, (frame.top + frame.bottom) / 2 + 8);
    const PointT<double> expected = nv->Viewport2Image(frameCentre);
    EXPECT_NEAR(v.ImagePivot().x, expected.x, 1.0);
    EXPECT_NEAR(v.ImagePivot().y, expected.y, 1.0);
    EXPECT_LE(OracleDifference(v), 1);

    // Rulers: at zoom 1 labels every 50 image pixels from the image's left edge.
    v.SetImagePivotZoom(GPU::DPoint(450, 350), 1.0, false);
    WindowAssistant* a = d.window->GetWindowAssistant();
    a->SetRulersEnabled(true);
    Spin(50);
    Ruler* ruler = a->HorizontalRuler();
    ruler->repaint();
    const QImage scale = ruler->ScaleCache().toImage();
    ASSERT_FALSE(scale.isNull());
    const int left = v.Image2Viewport(RectT<int>(0, 0, 900, 700)).left;
    int ticks = 0;
    for (int k = -20; k < 20; ++k) {
        const int T = left + 50 * k + 1;
        if (T < 4 || T >= scale.width()) continue;
        EXPECT_EQ(scale.pixelColor(T, 1), QColor(Qt::black)) << T;
        EXPECT_EQ(scale.pixelColor(T - 3, 1), QColor(Qt::white)) << T;
        ++ticks;
    }
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(OracleDifference(v), 0);
    EXPECT_LE(OracleDifference(*nv), 1);
}

} // namespace
} // namespace DataView
} // namespace Qorva
