// What the docking widgets paint: the drop-zone overlay pixel for pixel, and
// a main window with lines on all four sides checked by its rectangles and
// against a reviewed picture.
#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/Overlay.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace Qorva::GUI;

namespace {

class OverlayDock : public BaseDock
{
public:
    OverlayDock() : BaseDock(nullptr, Qt::Window) {}
    void addItem(QObject*, PDockOptions) override {}
};

TEST(DockingPictures, OverlayFillsTheZoneAndFramesItTwoPixelsWideOnePixelInside)
{
    OverlayDock dock;
    dock.resize(100, 80);
    dock.show();
    dock.updateRect(QRect(10, 10, 40, 30));
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    dock.overlay()->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (qEnvironmentVariableIsSet("LARKFEN_DUMP"))
        for (int y = 0; y < 30; ++y) {
            QString row;
            for (int x = 0; x < 40; ++x)
                row += argb.pixelColor(x, y).alpha() == 255 ? '#' : '.';
            fprintf(stderr, "%2d %s\n", y, qPrintable(row));
        }

    // The frame's rectangle runs from (1, 1) to (37, 27); the 2-pixel pen
    // centred on it covers columns 0-1 and 37-38 and rows 0-1 and 27-28, so
    // the zone's last column and row stay fill only. The pen's bevelled
    // joins leave the two outer corner pixels on the left unpainted.
    auto onFrame = [](int x, int y) {
        if ((x == 0 && y == 0) || (x == 0 && y == 28)) return false;
        const bool inX = x <= 38, inY = y <= 28;
        return ((x <= 1 || x == 37 || x == 38) && inY) || ((y <= 1 || y == 27 || y == 28) && inX);
    };
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const QColor expected = onFrame(x, y) ? QColor(0, 160, 255, 255) : QColor(0, 160, 255, 100);
            const QColor actual = argb.pixelColor(x, y);
            const bool close = std::abs(actual.red() - expected.red()) <= 1 &&
                               std::abs(actual.green() - expected.green()) <= 1 &&
                               std::abs(actual.blue() - expected.blue()) <= 1 &&
                               actual.alpha() == expected.alpha();
            if (!close && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is "
                              << qPrintable(actual.name(QColor::HexArgb));
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace

namespace {

QWidget* colouredWidget(QSize size, QSize minimum, QSize maximum, QColor colour)
{
    QWidget* widget = DockingTest::sizedWidget(size, minimum, maximum);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    return widget;
}

LineDock* colouredLine(eDockArea side, int thickness, QColor colour)
{
    auto* line = new LineDock(side);
    const bool vertical = side == DockAreaLeft || side == DockAreaRight;
    const QSize size = vertical ? QSize(thickness, 120) : QSize(160, thickness);
    const QSize minimum = vertical ? QSize(20, 120) : QSize(160, 20);
    const QSize maximum = vertical ? QSize(200, QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, 200);
    line->addWidget(colouredWidget(size, minimum, maximum, colour));
    return line;
}

TEST(DockingPictures, FourSidedWindowPlacesLinesAndSplittersAsComputed)
{
    QorvaMainWindow window;
    window.setGeometry(0, 0, 640, 420);
    auto* central = new QWidget;
    central->setAutoFillBackground(true);
    QPalette palette = central->palette();
    palette.setColor(QPalette::Window, QColor(250, 250, 250));
    central->setPalette(palette);
    window.setCentralWidget(central);
    auto* bar = new QStatusBar;
    bar->resize(640, 22);
    window.setStatusBar(bar);
    // Ring 0: left 80 and right 70; ring 1: top 40 and bottom 30.
    LineDock* left = colouredLine(DockAreaLeft, 80, QColor(200, 60, 60));
    LineDock* right = colouredLine(DockAreaRight, 70, QColor(60, 160, 60));
    LineDock* top = colouredLine(DockAreaTop, 40, QColor(60, 60, 200));
    LineDock* bottom = colouredLine(DockAreaBottom, 30, QColor(200, 160, 40));
    MainDockLayout* layout = window.dockLayout();
    layout->insertLineDock(-1, DockAreaLeft, left);
    layout->insertLineDock(-1, DockAreaRight, right);
    layout->insertLineDock(-1, DockAreaTop, top);
    layout->insertLineDock(-1, DockAreaBottom, bottom);
    window.show();
    QCoreApplication::processEvents();
    layout->activate();

    // Contents 0..639 x 0..397 above the 22-pixel status bar; gap 4.
    EXPECT_EQ(bar->geometry(), QRect(0, 398, 640, 22));
    EXPECT_EQ(left->geometry(), QRect(0, 0, 80, 398));
    EXPECT_EQ(layout->splitters(DockAreaLeft).at(0).rect, QRect(80, 0, 4, 398));
    EXPECT_EQ(right->geometry(), QRect(570, 0, 70, 398));
    EXPECT_EQ(layout->splitters(DockAreaRight).at(0).rect, QRect(566, 0, 4, 398));
    EXPECT_EQ(top->geometry(), QRect(84, 0, 482, 40));
    EXPECT_EQ(layout->splitters(DockAreaTop).at(1).rect, QRect(84, 40, 482, 4));
    EXPECT_EQ(bottom->geometry(), QRect(84, 368, 482, 30));
    EXPECT_EQ(layout->splitters(DockAreaBottom).at(1).rect, QRect(84, 364, 482, 4));
    EXPECT_EQ(central->geometry(), QRect(QPoint(84, 44), QPoint(565, 363)));
    EXPECT_EQ(layout->getLineArea(), QRect(0, 0, 640, 398));

    const QImage actual = window.grab().toImage();
    const QImage expected = DockingTest::reviewedPicture(QStringLiteral("four-sided-window"), actual);
    ASSERT_FALSE(expected.isNull()) << "the reviewed picture is missing";
    EXPECT_LE(DockingTest::compareImages(actual, expected, QStringLiteral("four-sided-window"), 8), 8);
}

} // namespace
