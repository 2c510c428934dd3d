/*
 * Checks the page preview's geometry, hit zones, dragging and painting. The first test sets up a
 * bare view; the others start from a fresh Preview, so no state passes between them. Their
 * expected values are mostly computed from the view's own pageRect and imageRect, whose sizes the
 * first test pins to fixed numbers. Signal spies count what a drag reports.
 */
#include "app/print/QorvaPagePreview.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using Qorva::GUI::QorvaPagePreview;

namespace {

// A 406 x 300 preview of a square page holding a 100 x 100 image at (150, 100).
struct Preview
{
    QorvaPagePreview view;
    // Its 50 x 50 pixels do not set the drawn size, which follows from the scale and the aspect.
    QImage image{50, 50, QImage::Format_RGB32};

    // The scale is the image's width as a fraction of the page's, so the page must be sized first.
    // The square page is 294 pixels wide, the height of 300 less two 3-pixel margins. An aspect of
    // 2 makes the image 100 x 50.
    explicit Preview(double imageAspect = 1.0, int imageWidth = 100)
    {
        view.resize(406, 300);
        view.setAspect(1.0);
        image.fill(QColor(200, 40, 40));
        view.setImage(image, imageAspect);
        view.setImageShift(0.1, 0.2);
        view.setImageScale(double(imageWidth) / view.pageRect().width());
    }

    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier,
              Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(&view, button, mods, from);
        // Built by hand to carry the held button in buttons(), as in a real drag. The whole path
        // is a single move.
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, button, mods);
        QApplication::sendEvent(&view, &move);
        QTest::mouseRelease(&view, button, mods, to);
    }
};

} // namespace

TEST(PagePreview, PlacesThePageAndSizesTheImage)
{
    QorvaPagePreview view;
    view.resize(406, 300);
    view.setAspect(210.0 / 297.0);
    // The corners are inclusive: 306 - 99 + 1 = 208 wide, from 294 * 210 / 297 = 207.9 rounded.
    // The leftover width is halved: (406 - 208) / 2 = 99.
    EXPECT_EQ(view.pageRect(), QRect(QPoint(99, 3), QPoint(306, 296)));

    // Equal inner aspect: a 3-pixel margin all round.
    view.setAspect(400.0 / 294.0);
    EXPECT_EQ(view.pageRect(), QRect(QPoint(3, 3), QPoint(402, 296)));

    view.resize(206, 406);
    view.setAspect(1.0); // a widget relatively taller: the page takes the width
    EXPECT_EQ(view.pageRect().width(), 200);
    QImage image(30, 20, QImage::Format_RGB32);
    view.setImage(image, 1.5);
    view.setImageScale(0.5);
    EXPECT_EQ(view.imageRect().size(), QSize(100, 67));
}

// Zones and preset positions share their numbers, row by row from 2 at the top left to 10 at the
// bottom right. Zone 6 is the image's inside, and 0 is a miss.
TEST(PagePreview, ZonesAndPresetPositions)
{
    Preview p; // image from (x0, y0) to (x0 + 99, y0 + 99)
    const QRect r = p.view.imageRect();
    ASSERT_EQ(r.size(), QSize(100, 100));
    // right() and bottom() are the last pixels inside, left + 99 and top + 99. The cases hit 2
    // pixels outside the top left and miss 3 pixels outside the right and bottom.
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    const struct
    {
        QPoint at;
        int zone;
    } cases[] = {
        {{l - 2, t - 2}, 2},  {{l + 1, t + 1}, 2},   {{l + 50, t - 2}, 3},  {{rt + 1, t}, 4},
        {{l, t + 50}, 5},     {{l + 50, t + 50}, 6}, {{rt - 1, t + 50}, 7}, {{l - 1, b + 1}, 8},
        {{l + 50, b + 1}, 9}, {{rt + 1, b + 1}, 10}, {{rt + 3, t + 50}, 0}, {{l + 50, b + 3}, 0},
        {{1, 1}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.view.calcEnter(c.at), c.zone) << c.at.x() << "," << c.at.y();

    const double pw = p.view.pageRect().width(), ph = p.view.pageRect().height();
    double top, left;
    p.view.getModeValues(6, top, left);
    // The free space is halved: (294 - 100) / 2 = 97 pixels, or 97 / 294 of the page height. Mode
    // 10 takes all 194.
    EXPECT_DOUBLE_EQ(top, (ph - 100) / 2 / ph);
    EXPECT_DOUBLE_EQ(left, (pw - 100) / 2 / pw);
    p.view.getModeValues(10, top, left);
    EXPECT_DOUBLE_EQ(top, (ph - 100) / ph);
    EXPECT_DOUBLE_EQ(left, (pw - 100) / pw);
    p.view.getModeValues(2, top, left);
    EXPECT_EQ(top, 0.0);
    EXPECT_EQ(left, 0.0);
}

TEST(PagePreview, HoverSetsTheCursorOfTheZone)
{
    Preview p;
    // QApplication drops a move without buttons for a widget that does not track the mouse, even
    // one passed to sendEvent, so the cursor would not change.
    p.view.setMouseTracking(true);
    const QRect r = p.view.imageRect();
    const struct
    {
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = {
        {r.topLeft(), Qt::SizeFDiagCursor},
        {r.topRight(), Qt::SizeBDiagCursor},
        {QPoint(r.center().x(), r.top()), Qt::SizeVerCursor},
        {QPoint(r.left(), r.center().y()), Qt::SizeHorCursor},
        {r.center(), Qt::SizeAllCursor},
        {QPoint(2, 2), Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        QMouseEvent hover(QEvent::MouseMove, c.at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&p.view, &hover);
        EXPECT_EQ(p.view.cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
    }
}

TEST(PagePreview, PressesThatStartNoDrag)
{
    Preview p;
    QSignalSpy values(&p.view, &QorvaPagePreview::valueChanged);
    const QPoint inside = p.view.imageRect().center();
    p.drag(inside, inside + QPoint(10, 10), Qt::ControlModifier);
    p.drag(inside, inside + QPoint(10, 10), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(values.count(), 0);

    p.view.showBound(false);
    p.drag(inside, inside + QPoint(10, 10));
    EXPECT_EQ(values.count(), 0);
    // Zone 1 lies outside the position numbers 2 to 10; the dialog's moveMode calls it
    // moveFitToPage.
    EXPECT_EQ(p.view.zone(), 1);
    EXPECT_FALSE(p.view.isDragging());
}

TEST(PagePreview, DraggingInsideMovesWithoutScaling)
{
    Preview p;
    QSignalSpy values(&p.view, &QorvaPagePreview::valueChanged);
    QSignalSpy scales(&p.view, &QorvaPagePreview::scaleChanged);
    QSignalSpy shifts(&p.view, &QorvaPagePreview::shiftChanged);
    const QRect before = p.view.imageRect();
    p.drag(before.center(), before.center() + QPoint(12, -7));
    EXPECT_EQ(p.view.imageRect(), before.translated(12, -7));
    EXPECT_EQ(values.count(), 1);
    EXPECT_EQ(scales.count(), 0);
    ASSERT_EQ(shifts.count(), 1);
    const QRect page = p.view.pageRect();
    // The signal gives top before left, each counted in whole pixels from the page's corner and
    // divided by its own side of the page.
    EXPECT_DOUBLE_EQ(shifts[0][0].toDouble(), double(before.top() - 7 - page.top()) / page.height());
    EXPECT_DOUBLE_EQ(shifts[0][1].toDouble(), double(before.left() + 12 - page.left()) / page.width());
}

TEST(PagePreview, ResizingByHandles)
{
    {
        // The bottom-right corner dragged far up-left stops at 5 x 5, top-left kept.
        Preview p;
        QSignalSpy scales(&p.view, &QorvaPagePreview::scaleChanged);
        QSignalSpy shifts(&p.view, &QorvaPagePreview::shiftChanged);
        const QRect r = p.view.imageRect();
        p.drag(r.bottomRight(), r.bottomRight() - QPoint(200, 200));
        // A shrink by 200 would turn the 100-pixel sides negative, so the minimum applies. The top
        // left stays put, hence no shift signal.
        EXPECT_EQ(p.view.imageRect(), QRect(r.topLeft(), QSize(5, 5)));
        EXPECT_EQ(scales.count(), 1);
        EXPECT_EQ(shifts.count(), 0);
        EXPECT_DOUBLE_EQ(p.view.imageScale(), 5.0 / p.view.pageRect().width());
    }
    {
        // Straight left (dy = 0): the height change 0 decides, so nothing shrinks.
        Preview p;
        const QRect r = p.view.imageRect();
        p.drag(r.bottomRight(), r.bottomRight() - QPoint(30, 0));
        EXPECT_EQ(p.view.imageRect(), r);
    }
    {
        // The top edge moves alone; the image narrows about its vertical centre line.
        Preview p(1.0, 101);
        const QRect r = p.view.imageRect();
        p.drag(QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.top() + 20));
        const QRect n = p.view.imageRect();
        EXPECT_EQ(n.bottom(), r.bottom());
        EXPECT_EQ(n.top(), r.top() + 20);
        // The height falls from 101 to 81 and the aspect of 1 takes the width along; the 20 lost
        // columns split into 10 on each side.
        EXPECT_EQ(n.width(), 81);
        EXPECT_EQ(n.left(), r.left() + 10);
        EXPECT_EQ(n.right(), r.right() - 10);
    }
    {
        // The top-left corner keeps the bottom-right one fixed.
        Preview p(2.0);
        const QRect r = p.view.imageRect();
        // At an aspect of 2 the image is 100 x 50, and (20, 10) has the same ratio, so both axes
        // agree on 80 x 40.
        p.drag(r.topLeft(), r.topLeft() + QPoint(20, 10));
        const QRect n = p.view.imageRect();
        EXPECT_EQ(n.bottomRight(), r.bottomRight());
        EXPECT_EQ(n.width(), 80);
        EXPECT_EQ(n.height(), 40);
    }
}

TEST(PagePreview, PaintsFramePageImageAndHandles)
{
    Preview p;
    // Puts the image well inside the page, so the handles lie against white paper and not over the
    // frame.
    p.view.setImageShift(0.25, 0.25);
    const QRect page = p.view.pageRect();
    const QRect r = p.view.imageRect();
    QImage shot = p.view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::darkGray));
    EXPECT_EQ(shot.pixelColor(page.left() - 1, page.center().y()), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(page.left() + 2, page.top() + 2), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(r.center()), QColor(200, 40, 40));
    // Handles: black outline, white inside, at the corners and edge centres.
    const QPoint handles[] = {{r.left() - 2, r.top() - 2},
                              {r.right() - 2, r.bottom() - 2},
                              {r.left() + r.width() / 2 - 2, r.top() - 2},
                              {r.left() - 2, r.top() + r.height() / 2 - 2}};
    for (const QPoint& h : handles) {
        // h is a corner of the handle's outline; two pixels further in lies the corner or edge
        // point of the image that it marks.
        EXPECT_EQ(shot.pixelColor(h), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(h + QPoint(2, 2)), QColor(Qt::white));
    }

    p.view.showBound(false); // image still drawn, no handles
    shot = p.view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(r.center()), QColor(200, 40, 40));
    EXPECT_EQ(shot.pixelColor(r.left() - 2, r.top() - 2), QColor(Qt::white));
    // One pixel inside the image's corner, a spot the handle would cover if it were drawn.
    EXPECT_EQ(shot.pixelColor(r.right() - 2 + 1, r.bottom() - 2 + 1), QColor(200, 40, 40));
}
