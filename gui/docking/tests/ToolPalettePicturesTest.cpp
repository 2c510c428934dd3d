// What a palette shows: three buttons, a separator and a spacer, horizontal
// and vertical, with and without its handle, against reviewed pictures and
// against the layout's numbers; and a whole window in which a second palette
// is torn off and dropped into a new bottom line while the first stays put.
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/StyleOptionToolPalette.h"
#include "gui/docking/ToolPalette.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace Qorva::GUI;

namespace {

// Draws a filled circle on a transparent square. The side of 27 equals a palette's default icon
// size, so the icon needs no scaling.
QIcon swatch(QColor colour)
{
    QPixmap pixmap(27, 27);
    // A new QPixmap has undefined contents, so it must be filled before painting for the picture
    // to be the same on each run.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(colour);
    painter.setPen(Qt::black);
    painter.drawEllipse(QRect(3, 3, 20, 20));
    return QIcon(pixmap);
}

// One parameter set. The picture string names the reviewed image and, with its dashes replaced,
// also the test instance.
struct PaletteCase
{
    Qt::Orientation orientation;
    bool movable;
    const char* picture;
};

// GoogleTest finds this by argument lookup and prints the picture's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const PaletteCase& c, std::ostream* os)
{
    *os << c.picture;
}

class PalettePictures : public ::testing::TestWithParam<PaletteCase>
{
};

TEST_P(PalettePictures, MatchesTheReviewedPictureAndTheLayoutNumbers)
{
    const PaletteCase c = GetParam();
    ToolPalette palette("Pictures");
    palette.setMovable(c.movable);
    palette.setOrientation(c.orientation);
    // The third slot stays null until the separator and the spacer are in, because the order of
    // the add calls is the order along the palette.
    QAction* buttons[3] = {palette.addAction(swatch(Qt::red), QStringLiteral("R")),
                           palette.addAction(swatch(Qt::green), QStringLiteral("G")), nullptr};
    QAction* separator = palette.addSeparator();
    QAction* spacer = palette.addSpacer();
    buttons[2] = palette.addAction(swatch(Qt::blue), QStringLiteral("B"));
    const QSize hint = palette.sizeHint();
    const bool horizontal = c.orientation == Qt::Horizontal;
    // Gives the palette 20 pixels more than it asks for along its direction. The spacer should
    // take them all, which is checked below as a length of 20.
    palette.resize(horizontal ? QSize(hint.width() + 20, hint.height())
                              : QSize(hint.width(), hint.height() + 20));
    palette.show();
    QCoreApplication::processEvents();
    palette.layout()->activate();

    // Handle: 9 thick along the leading edge, inside the 2-pixel frame.
    StyleOptionToolPalette option;
    palette.initStyleOption(&option);
    const QRect handle = palette.style()->subElementRect(QStyle::SE_ToolBarHandle, &option, &palette);
    const QSize size = palette.size();
    // The frame takes 2 pixels on both sides, so a palette 34 high has a handle 30 high. The same
    // rectangle is expected of a fixed palette; being movable changes where the items start, not
    // this answer.
    EXPECT_EQ(handle, horizontal ? QRect(2, 2, 9, size.height() - 4) : QRect(2, 2, size.width() - 4, 9));
    // Items start at 2 in a fixed palette, and at 13 in a movable one: frame 2, handle 9, spacing
    // 2.
    const int start = 2 + (c.movable ? 9 + 2 : 0);
    const QSize b = palette.widgetForAction(buttons[0])->size();
    auto along = [horizontal](const QRect& r) { return horizontal ? r.left() : r.top(); };
    auto length = [horizontal](const QSize& s) { return horizontal ? s.width() : s.height(); };
    EXPECT_EQ(along(palette.widgetForAction(buttons[0])->geometry()), start);
    // Each item is followed by a spacing of 2. With buttons 31 long in a movable palette they
    // start at 13 and 46, and the separator at 79.
    EXPECT_EQ(along(palette.widgetForAction(buttons[1])->geometry()), start + length(b) + 2);
    const QRect line = palette.widgetForAction(separator)->geometry();
    EXPECT_EQ(along(line), start + 2 * (length(b) + 2));
    // Across the palette the separator fills the whole depth between the two frame edges, whatever
    // the size of the buttons.
    EXPECT_EQ(horizontal ? line.height() : line.width(), horizontal ? size.height() - 4 : size.width() - 4);
    EXPECT_EQ(length(palette.widgetForAction(spacer)->size()), 20);
    // The last button ends at the far edge, inside the frame.
    const QRect last = palette.widgetForAction(buttons[2])->geometry();
    // QRect::right() and bottom() are inclusive, hence 3 and not 2: in a palette 200 long the last
    // button ends at 197, and 198 and 199 are frame.
    EXPECT_EQ(horizontal ? last.right() : last.bottom(), length(size) - 3);

    // The grabbed picture is brought to one fixed pixel format, so the comparison does not depend
    // on the format the platform delivers.
    const QImage actual = palette.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected = DockingTest::reviewedPicture(QString::fromLatin1(c.picture), actual);
    EXPECT_LE(DockingTest::compareImages(actual, expected, QString::fromLatin1(c.picture), 24), 24);
}

INSTANTIATE_TEST_SUITE_P(Orientations, PalettePictures,
                         ::testing::Values(PaletteCase{Qt::Horizontal, false, "palette-horizontal"},
                                           PaletteCase{Qt::Horizontal, true, "palette-horizontal-movable"},
                                           PaletteCase{Qt::Vertical, false, "palette-vertical"},
                                           PaletteCase{Qt::Vertical, true, "palette-vertical-movable"}),
                         [](const ::testing::TestParamInfo<PaletteCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in instance
                             // names, so palette-vertical-movable becomes
                             // palette_vertical_movable.
                             return QString::fromLatin1(info.param.picture).replace('-', '_').toStdString();
                         });

// The application's palette on the left with dragging off, and a second,
// movable one under it in the same line.
TEST(PaletteEndToEnd, SecondPaletteTornOffAndDroppedIntoANewBottomLine)
{
    QorvaMainWindow window;
    window.setGeometry(0, 0, 700, 500);
    window.setCentralWidget(DockingTest::sizedWidget({300, 300}, {100, 100}, {5000, 5000}));
    auto* tools = new ToolPalette("Tools");
    // The first palette must stay fixed: the end of the test compares its position with the one
    // taken before the drag.
    tools->setMovable(false);
    for (QColor colour : {Qt::red, Qt::green})
        tools->addAction(swatch(colour), QStringLiteral("T"));
    auto* second = new ToolPalette("Second");
    for (QColor colour : {Qt::blue, Qt::yellow})
        second->addAction(swatch(colour), QStringLiteral("S"));
    window.insertToolPalette(DockAreaLeft, tools, -1, -1);
    window.insertToolPalette(DockAreaLeft, second, -1, -1);
    window.show();
    QCoreApplication::processEvents();
    window.dockLayout()->activate();
    // The drag is meant to take one of two palettes out of a shared line, so the test stops here
    // if they were placed in separate lines.
    ASSERT_EQ(tools->parentWidget(), second->parentWidget());
    const QPoint toolsAt = tools->mapToGlobal(QPoint(0, 0));

    // Press on the second palette's handle (a strip along its top) and drag.
    QWindow* handle = window.windowHandle();
    // In a left line the palette is vertical and its handle covers y 2 to 10, so y 5 lies inside.
    // QTest expects window coordinates, hence the way through global ones.
    const QPoint press = window.mapFromGlobal(second->mapToGlobal(QPoint(second->width() / 2, 5)));
    QTest::mousePress(handle, Qt::LeftButton, {}, press);
    // Thirty pixels are past the drag threshold, which a move of 25 does not cross and one of 26
    // does.
    QTest::mouseMove(handle, press + QPoint(30, 0));
    auto* floating = qobject_cast<FloatingDock*>(second->parentWidget());
    ASSERT_NE(floating, nullptr);
    // This flag lets the following moves carry on the same drag although the palette now has
    // another parent.
    EXPECT_TRUE(floating->dragging);

    // Over the bottom edge of the docking area: a new bottom line.
    const QRect area = window.dockLayout()->getLineArea();
    const QPoint bottom(area.center().x(), area.bottom() - 5);
    QTest::mouseMove(handle, bottom);
    // The active dock is the target under the pointer; it must be the main window before the
    // button is released.
    EXPECT_EQ(BaseDock::sDockList.activeDock().dock(), &window);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, bottom);
    // Objects given to deleteLater() are destroyed here. processEvents() alone does not do that
    // outside a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    window.dockLayout()->activate();

    auto* line = qobject_cast<LineDock*>(second->parentWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(window.dockLayout()->widgetArea(line), DockAreaBottom);
    // The palette was vertical in the left line, so the drop must also have turned it to suit a
    // bottom line.
    EXPECT_EQ(second->orientation(), Qt::Horizontal);
    EXPECT_TRUE(second->isVisible());
    // Global coordinates are compared, so any shift of the first palette shows, including one
    // caused by its line moving.
    EXPECT_EQ(tools->mapToGlobal(QPoint(0, 0)), toolsAt);
    EXPECT_EQ(window.dockLayout()->widgetArea(tools->parentWidget()), DockAreaLeft);
}

} // namespace
