// The real pointer's moves on the virtual X server: when MovePointerAndWait
// returns, the widget under the pointer has had the move, also where the
// window system or the application would otherwise send or deliver none.
#include "pixels/testsupport/PointerMoves.h"
#include "pixels/testsupport/GuiTestStart.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace Qorva {
namespace TestSupport {
namespace {

// Records where every mouse move reached it.
class Pad : public QWidget
{
public:
    Pad()
    {
        setMouseTracking(true);
        resize(200, 160);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this, /*timeout=*/60000));
    }
    std::vector<QPoint> moves;

protected:
    void mouseMoveEvent(QMouseEvent* e) override { moves.push_back(e->pos()); }
};

TEST(MovePointerAndWait, TheWidgetHasHadTheMoveWhenItReturns)
{
    Pad pad;
    for (const QPoint& to : {QPoint(50, 60), QPoint(120, 30), QPoint(121, 30)}) {
        ASSERT_TRUE(MovePointerAndWait(&pad, to));
        ASSERT_FALSE(pad.moves.empty());
        EXPECT_EQ(pad.moves.back(), to);
        EXPECT_EQ(QCursor::pos(), pad.mapToGlobal(to));
    }
}

// The window system sends no move for a pointer already in place, and the
// application drops one to where it last saw the pointer: a move made by
// the test input (not by the window system) leaves the two apart.
TEST(MovePointerAndWait, WhereTheWindowSystemOrTheApplicationWouldSeeNoMove)
{
    Pad pad;
    QWindow* window = pad.windowHandle();
    ASSERT_TRUE(MovePointerAndWait(&pad, QPoint(50, 60)));

    // The pointer is at (50, 60); the application saw it last at (10, 10).
    QTest::mouseMove(window, QPoint(10, 10));
    ASSERT_EQ(pad.moves.back(), QPoint(10, 10));
    ASSERT_TRUE(MovePointerAndWait(&pad, QPoint(50, 60)));
    EXPECT_EQ(pad.moves.back(), QPoint(50, 60));

    // The application saw it last at (70, 70), where it is not.
    QTest::mouseMove(window, QPoint(70, 70));
    ASSERT_TRUE(MovePointerAndWait(&pad, QPoint(70, 70)));
    EXPECT_EQ(pad.moves.back(), QPoint(70, 70));
    EXPECT_EQ(QCursor::pos(), pad.mapToGlobal(QPoint(70, 70)));

    // A corner leaves two neighbours inside the widget.
    ASSERT_TRUE(MovePointerAndWait(&pad, QPoint(0, 0)));
    ASSERT_TRUE(MovePointerAndWait(&pad, QPoint(0, 0)));
    EXPECT_EQ(pad.moves.back(), QPoint(0, 0));
}

} // namespace
} // namespace TestSupport
} // namespace Qorva

int main(int argc, char** argv)
{
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
