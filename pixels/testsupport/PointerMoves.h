// Moving the real pointer in a test and waiting until the application has
// seen it there. The window system delivers the move of a warped pointer
// when it delivers it, not when QCursor::setPos() returns: a check made at
// once sees the old state on a busy machine, and a move that arrives late
// lands in the middle of the next gesture the test makes.
// Header-only, for the test programs with widgets; the test-support
// library itself links no GUI module.
#pragma once

#include <gtest/gtest.h>

#include <QCursor>
#include <QPoint>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>

namespace Qorva {
namespace TestSupport {

// Where the application last saw the pointer, from the mouse events it has
// handled; QCursor::pos() asks the window system where the pointer is now.
inline QPoint PointerAsLastSeen()
{
    return QCursor::pos(/*screen=*/nullptr);
}

// Moves the pointer to `local` in the widget's coordinates and handles
// events until the application has handled that move, and so delivered it
// to whatever widget it goes to; the point must lie on a shown window of the
// application, or no move reaches it. The application drops a move to where
// it last saw the pointer, and the window system sends none for a pointer
// already in place, so in those cases the pointer first steps to a
// neighbouring pixel of the widget and the widget sees that step too.
inline testing::AssertionResult MovePointerAndWait(QWidget* widget, QPoint local, int timeoutMs = 10000)
{
    const QPoint global = widget->mapToGlobal(local);
    auto moveTo = [timeoutMs](QPoint to) {
        QCursor::setPos(to);
        return QTest::qWaitFor([&] { return PointerAsLastSeen() == to; }, timeoutMs);
    };
    if (QCursor::pos() == global || PointerAsLastSeen() == global) {
        const QPoint steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
        bool stepped = false;
        for (const QPoint& step : steps) {
            const QPoint via = local + step, viaGlobal = widget->mapToGlobal(via);
            if (!widget->rect().contains(via) || viaGlobal == QCursor::pos() ||
                viaGlobal == PointerAsLastSeen())
                continue;
            if (!moveTo(viaGlobal))
                return testing::AssertionFailure() << "the pointer's step to (" << viaGlobal.x() << ", "
                                                   << viaGlobal.y() << ") never arrived";
            stepped = true;
            break;
        }
        if (!stepped) return testing::AssertionFailure() << "no neighbouring pixel of the widget to step to";
    }
    if (!moveTo(global)) {
        const QPoint seen = PointerAsLastSeen();
        return testing::AssertionFailure()
               << "the pointer's move to (" << global.x() << ", " << global.y()
               << ") never arrived; the last seen was (" << seen.x() << ", " << seen.y() << ")";
    }
    return testing::AssertionSuccess();
}

} // namespace TestSupport
} // namespace Qorva
