// The GL widget and its context: the context stack's discipline, the thread
// check, destroy-on-hide, the error panel and the deferred raise.
#include "DataView/GPU/OGL/tests/GLTestSupport.h"

#include <QImage>
#include <QOpenGLContext>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

// Qt's own view of what is bound. Tests compare it with OGL::GetActiveContext, the stack's view,
// because the two have to agree after every make and release.
QOpenGLContext* Current()
{
    return QOpenGLContext::currentContext();
}

TEST(GPUWidgetContext, ShownWidgetGetsAContextAndInitialisesAtFirstPaint)
{
    TestWidget widget;
    // Construction alone creates no context; that happens on the way to being shown.
    EXPECT_FALSE(widget.IsValidGPU());
    ShowAndWait(widget, 200, 150);
    ASSERT_TRUE(widget.IsValidGPU());
    // Forces a paint, so the checks on the hooks do not depend on when the window system delivers
    // one.
    widget.grabFramebuffer();
    EXPECT_EQ(widget.initCalls, QList<bool>{false});
    EXPECT_GE(widget.paintCalls, 1);
    ASSERT_FALSE(widget.resizeCalls.isEmpty());
    // Only the last size is compared, since the widget may pass through other sizes before the
    // window is mapped at the requested one.
    EXPECT_EQ(widget.resizeCalls.last(), QSize(200, 150));
    EXPECT_EQ(widget.DisplayModeGPU().width, 200);
    // Showing and painting must release whatever they made current, or the stack would grow with
    // each frame.
    EXPECT_EQ(OGL::ContextStackDepth(), 0);
}

TEST(GPUWidgetContext, ChildKeepsTheOwnDCFlagWithoutNativeWindows)
{
    // A window holding the widget and a sibling: only the window is native.
    QWidget window;
    // Both children belong to the window through their parent, so they are not deleted here.
    auto* sibling = new QWidget(&window);
    auto* widget = new TestWidget(&window);
    sibling->setGeometry(0, 0, 50, 100);
    widget->setGeometry(50, 0, 100, 100);
    ShowAndWait(window, 150, 100);
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::MSWindowsOwnDC));
    // The sibling is checked as well because Qt by default turns the siblings of a native widget
    // native too. internalWinId only reads the handle, whereas winId would create the native
    // window being tested for.
    for (const QWidget* child : {static_cast<QWidget*>(widget), sibling}) {
        EXPECT_FALSE(child->testAttribute(Qt::WA_NativeWindow));
        EXPECT_EQ(child->internalWinId(), WId(0));
    }
    widget->grabFramebuffer();
    EXPECT_TRUE(widget->IsValidGPU());
    EXPECT_GE(widget->paintCalls, 1);
}

TEST(GPUWidgetContext, NestedMakeCurrentIsCounted)
{
    TestWidget widget;
    ShowAndWait(widget, 100, 100);
    ASSERT_TRUE(widget.IsValidGPU());
    // Drops any binding Qt still holds from showing the widget, so the bindings seen below come
    // from MakeCurrentGPU.
    widget.doneCurrent();
    ASSERT_TRUE(widget.MakeCurrentGPU());
    ASSERT_TRUE(widget.MakeCurrentGPU());
    // Making the same context current twice raises the count of one stack entry instead of adding
    // a second entry.
    EXPECT_EQ(OGL::ContextStackCount(0), 2);
    EXPECT_EQ(widget.CurrentContext(), widget.Context());
    ASSERT_NE(widget.CurrentCaps(), nullptr);
    EXPECT_TRUE(widget.DoneCurrentGPU());
    // One release of two: still bound.
    EXPECT_EQ(Current(), widget.context());
    EXPECT_EQ(OGL::GetActiveContext(), widget.Context());
    EXPECT_TRUE(widget.DoneCurrentGPU());
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(OGL::GetActiveContext(), nullptr);
}

TEST(GPUWidgetContext, SwitchingWidgetsFollowsTheStack)
{
    TestWidget a, b;
    ShowAndWait(a, 100, 100);
    ShowAndWait(b, 100, 100);
    ASSERT_TRUE(a.IsValidGPU() && b.IsValidGPU());
    // Three makes are undone by two releases: A goes to 2, the switch to B takes A down to 1 and
    // adds B at 1, then releasing B and A empties the stack.
    a.MakeCurrentGPU();
    a.MakeCurrentGPU();
    // B releases one level of A and binds B.
    b.MakeCurrentGPU();
    EXPECT_EQ(Current(), b.context());
    ASSERT_EQ(OGL::ContextStackDepth(), 2);
    EXPECT_EQ(OGL::ContextStackCount(0), 1);
    EXPECT_EQ(OGL::ContextStackCount(1), 1);
    // Releasing B binds A again: it still has a count left.
    b.DoneCurrentGPU();
    EXPECT_EQ(Current(), a.context());
    EXPECT_EQ(OGL::GetActiveContext(), a.Context());
    a.DoneCurrentGPU();
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(OGL::ContextStackDepth(), 0);
}

TEST(GPUWidgetContext, CallFromAnotherThreadIsRefusedAndTouchesNothing)
{
    TestWidget widget;
    ShowAndWait(widget, 100, 100);
    // Puts one level on the stack first, so that a refused call which still changed something
    // would show up in the count.
    widget.MakeCurrentGPU();
    // Both start as true, so the checks fail if the calls return true or never run. The lambda
    // writes them by reference, which is sound because wait() finishes before they are read.
    bool made = true, done = true;
    MessageCapture capture;
    QThread* thread = QThread::create([&] {
        made = widget.MakeCurrentGPU();
        done = widget.DoneCurrentGPU();
    });
    thread->start();
    thread->wait();
    delete thread;
    EXPECT_FALSE(made);
    EXPECT_FALSE(done);
    // One message for each refused call, the release as well as the make.
    EXPECT_EQ(capture.critical(), QStringList({"Attempt call GPU function from other thread\n",
                                               "Attempt call GPU function from other thread\n"}));
    EXPECT_EQ(OGL::ContextStackCount(0), 1);
    EXPECT_EQ(widget.CurrentContext(), widget.Context());
    // Balances the make at the top; the refused release on the other thread did not.
    widget.DoneCurrentGPU();
}

TEST(GPUWidgetContext, HideDestroysAndShowStartsAFreshContext)
{
    TestWidget widget;
    ShowAndWait(widget, 120, 80);
    widget.grabFramebuffer();
    ASSERT_EQ(widget.initCalls, QList<bool>{false});
    widget.hide();
    // Cleanup has already run when hide() returns, with keep false, since the context goes away
    // with the window.
    EXPECT_EQ(widget.cleanupCalls, QList<bool>{false});
    EXPECT_EQ(widget.Context(), nullptr);
    EXPECT_FALSE(widget.IsValidGPU());
    EXPECT_EQ(OGL::ContextStackDepth(), 0);

    ShowAndWait(widget, 120, 80);
    ASSERT_TRUE(widget.IsValidGPU());
    widget.grabFramebuffer();
    // The second false shows that initialisation ran again for the new context instead of being
    // skipped as already done.
    EXPECT_EQ(widget.initCalls, QList<bool>({false, false}));
}

TEST(GPUWidgetContext, HideWithoutDestroyKeepsTheContext)
{
    TestWidget widget;
    // Must be set before the hide. The same pointer and no cleanup call then prove that the
    // context was left alone, not destroyed and rebuilt.
    widget.SetDestroyContextOnHide(false);
    ShowAndWait(widget, 64, 64);
    OGL::cContext* context = widget.Context();
    widget.hide();
    EXPECT_EQ(widget.Context(), context);
    EXPECT_TRUE(widget.cleanupCalls.isEmpty());
}

TEST(GPUWidgetContext, DisplayModeWithOnlyOtherChannelSizesKeepsTheContext)
{
    TestWidget widget;
    ShowAndWait(widget, 64, 64);
    OGL::cContext* context = widget.Context();
    sDisplayMode mode = widget.DisplayModeGPU();
    // The stored request, not the obtained mode, is compared.
    widget.SetDisplayModeGPU(mode);
    context = widget.Context();
    mode.redBits = 3;
    widget.SetDisplayModeGPU(mode);
    EXPECT_EQ(widget.Context(), context);
    // Only a valid context is required after a depth change. Comparing pointers would prove
    // little, as a new context can be allocated at an old one's address.
    mode.depthBits = 24;
    widget.SetDisplayModeGPU(mode);
    EXPECT_NE(widget.Context(), nullptr);
    EXPECT_TRUE(widget.IsValidGPU());
}

TEST(GPUWidgetContext, RaiseBeforeTheContextExistsIsDeferredToTheShow)
{
    TestWidget widget;
    widget.RaiseContext();
    // The global holds a plain pointer to the widget until the show carries out the raise and
    // clears it; left set, it would dangle once the widget is gone.
    EXPECT_EQ(gWidgetToRise, &widget);
    ShowAndWait(widget, 64, 64);
    EXPECT_EQ(gWidgetToRise, nullptr);
    EXPECT_EQ(OGL::ContextStackDepth(), 0);
}

// Alpha is masked off on both sides, so only the colour counts. Each comparison adds 0 or 1 to the
// sum.
int CountPixels(const QImage& image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return n;
}

TEST(GPUWidgetPanel, FailedCapabilityTestPaintsTheBluePanelWithTheErrorText)
{
    GPUCaps::ptr_t caps = GPUCaps::Get(-1);
    // The record is shared with the other tests in the process, so its text is saved here and put
    // back at the end.
    const QString saved = caps->initsErrorText;
    caps->initsErrorText = "ERROR: no card\nVideocard: test\n";
    for (const char* name : {"", "NavigatorViewport"}) {
        TestWidget widget;
        widget.setObjectName(name);
        // Has to be set before the show, because that is when the capability test decides whether
        // a context is made.
        widget.capsPass = false;
        ShowAndWait(widget, 300, 100);
        EXPECT_EQ(widget.Context(), nullptr);
        EXPECT_FALSE(widget.IsPaintModeGPU() && widget.IsValidGPU());
        const QImage image = widget.grabFramebuffer();
        // The bottom right corner of the 300x100 panel, away from the text, shows the background
        // in both rounds.
        EXPECT_EQ(image.pixel(299, 99) & 0xFFFFFF, 0x0000FFu) << name;
        EXPECT_EQ(widget.paintCalls, 0);
        const int white = CountPixels(image, 0xFFFFFF);
        // The object name NavigatorViewport gets the bare panel without text. Otherwise more than
        // 20 pure white pixels are enough to prove that text was drawn, without depending on the
        // font.
        if (*name) {
            EXPECT_EQ(white, 0);
        } else {
            EXPECT_GT(white, 20);
        }
    }
    caps->initsErrorText = saved;
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva
