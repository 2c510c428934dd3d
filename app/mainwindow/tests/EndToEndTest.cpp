// The main window built as the program builds it (application style, the
// window, shown), on a virtual display with the software GL driver, with a
// photograph installed in its workspace directly: the palette on the left,
// the panel following the tool, the hot keys for the brush, its size and the
// zoom, a stroke drawn, undone and redone on screen, and the Run menu while
// Run works; and the top bar's print, share, batch and options buttons
// clicked through to their dialogs.
#include "app/mainwindow/OptionsUI.h"
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/mainwindow/tests/MainWindowTestSupport.h"

#include "DataView/GPU/Viewport/tests/ViewportTestSupport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "app/batchui/LrkBatchUI.h"
#include "app/core/QorvaApplication.h"
#include "app/mainparts/MacMenuStrings.h"
#include "app/mainparts/tests/FakeDesktop.h"
#include "app/print/QorvaPrintPreview.h"
#include "app/resources/AppResources.h"
#include "document/workspace/testsupport/WorkspaceTestSupport.h"
#include "gui/controls/PowerParam.h"
#include "gui/docking/ToolPalette.h"
#include "publish/dialog/PublishDialog.h"
#include "publish/menu/PublishMenu.h"
#include "retouch/filterui/LarkfenUI.h"
#include "style/core/StyleManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileOpenEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace WorkspaceTest;
using MainWindowTest::clearSettings;

void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// Waits for a condition, handling events; false after the time limit.
template <class Condition> bool waitFor(Condition condition, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Fresh settings and the program's style, before a window is made.
void freshStart()
{
    clearSettings();
    Style::StyleManager::applyStyle(Style::StyleManager::createStyle(QStringLiteral("QorvaStyle")));
}

// Shows the window and makes it the active one; false when it never showed.
bool showActive(PluginUI& w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    QApplication::setActiveWindow(&w);
    return true;
}

// The shown top-level widget of that object name, or null.
QWidget* shownTopLevel(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible()) return widget;
    return nullptr;
}

// Counts the timer events its watched objects receive.
class TimerCount : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) ++count;
        return false;
    }
};

TEST(MainWindowEndToEnd, AnIdleWindowWithoutAFileRunsNoViewportTimer)
{
    // Fresh settings (no stored geometry) and no file: the image window stays hidden.
    freshStart();
    PluginUI w;
    ASSERT_TRUE(showActive(w));
    spin(500);
    const QList<GPU::FastViewport*> viewports = w.findChildren<GPU::FastViewport*>();
    ASSERT_FALSE(viewports.isEmpty());
    TimerCount timers;
    for (GPU::FastViewport* viewport : viewports)
        viewport->installEventFilter(&timers);
    spin(2000);
    // An idle application wakes for nothing: a 0 ms repaint timer fires thousands of times here.
    EXPECT_EQ(timers.count, 0);
    for (GPU::FastViewport* viewport : viewports)
        EXPECT_EQ(viewport->Scheduler().TimerId(), 0) << viewport->objectName().toStdString();
}

TEST(MainWindowEndToEnd, RetouchWithHotKeysUndoRedoAndRun)
{
    freshStart();
    PluginUI w;
    ASSERT_TRUE(showActive(w));
    spin(100);

    // The palette docks at the window's left edge, beside the image window.
    GUI::ToolPalette* palette = w.toolPalette();
    ASSERT_TRUE(palette->isVisible());
    const QRect paletteRect(palette->mapTo(&w, QPoint(0, 0)), palette->size());
    const QRect viewRect(w.mainStart->mapTo(&w, QPoint(0, 0)), w.mainStart->size());
    EXPECT_LT(paletteRect.left(), 20);
    EXPECT_LE(paletteRect.right(), viewRect.left());

    // A photograph installed as the open dialog would, then shown.
    open(w.workSpace(), newDocument(SizeT<int>(320, 240), {newRaster(1, SizeT<int>(320, 240), 128)}));
    w.workSpace().SetSingleActiveLayer(1);
    w.mainView->show();
    w.mainStart->setFrameStyle(QFrame::NoFrame);
    w.initSetTabTool();
    ASSERT_EQ(w.workSpace().Filter().get(), static_cast<WorkSpaceFilter*>(w.filter()));
    w.actionSet()->runAction()->setEnabled(true);
    w.zoomScaleToOne();
    spin(200);

    GPU::FastViewport& viewport = *w.imageWindow()->MasterFastViewport();
    QWindow* window = w.windowHandle();

    // B selects the brush; its options show in the parameter area.
    QTest::keyClick(window, Qt::Key_B);
    EXPECT_TRUE(w.filter()->actionOf(1)->isChecked());
    QWidget* panel = w.filter()->MakePropertyUI();
    auto* pen = panel->findChild<PowerParam*>(QStringLiteral("toolsPenSize"));
    ASSERT_NE(pen, nullptr);
    EXPECT_TRUE(pen->isVisible());
    EXPECT_EQ(w.widgetScrollArea->maximumHeight(), panel->sizeHint().height() + 4);

    // "]" grows the brush by 5.
    pen->spinBox()->setValue(20);
    pen->ParamBoxEndEditing();
    QTest::keyClick(window, Qt::Key_BracketRight);
    EXPECT_EQ(pen->intValue(), 25);

    // "+" zooms one step in; "-" back.
    ASSERT_DOUBLE_EQ(viewport.ImageZoom(), 1.0);
    QTest::keyClick(window, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(viewport.ImageZoom(), 1.25);
    QTest::keyClick(window, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(viewport.ImageZoom(), 1.0);
    spin(200);

    // A stroke across the image, drawn with the mouse.
    const PointT<double> a = viewport.Image2Viewport(PointT<double>(60, 120));
    const PointT<double> b = viewport.Image2Viewport(PointT<double>(260, 120));
    const QPoint probe = viewport.mapTo(&w, QPoint(int(a.x) + 40, int(a.y)));
    const QPoint start = viewport.mapTo(&w, QPoint(int(a.x), int(a.y)));
    const QPoint end = viewport.mapTo(&w, QPoint(int(b.x), int(b.y)));
    const QPoint inFrame = viewport.mapFrom(&w, probe);
    const QImage before = GPU::Test::SettledFrame(viewport);
    const QRgb clean = before.pixel(inFrame);

    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    for (int k = 1; k <= 10; ++k)
        QTest::mouseMove(window, start + (end - start) * k / 10);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
    ASSERT_TRUE(waitFor([&] { return w.workSpace().CanUndo() && w.btnUndo->isEnabled(); }));
    EXPECT_NE(GPU::Test::SettledFrame(viewport).pixel(inFrame), clean);
    const auto stroked = w.workSpace().CurrentDocument().get();

    // Ctrl+Z takes it off the screen, Ctrl+Y puts it back.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return w.btnRedo->isEnabled(); }));
    EXPECT_NE(w.workSpace().CurrentDocument().get(), stroked);
    EXPECT_EQ(GPU::Test::SettledFrame(viewport).pixel(inFrame), clean);
    QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !w.btnRedo->isEnabled(); }));
    EXPECT_EQ(w.workSpace().CurrentDocument().get(), stroked);
    EXPECT_NE(GPU::Test::SettledFrame(viewport).pixel(inFrame), clean);

    // Run on the marked stroke: while it works the Run menu offers Cancel,
    // and when it ends Run is unchecked again.
    QStringList runMenuTexts;
    QObject::connect(&w.workSpace(), &WorkSpace::WorkSpaceBusyChanged, &w, [&] {
        if (w.actionSet()->menuState() != TLarkfenActionSet::MenuBusyStoppable) return;
        emit w.actionSet()->runMenu()->aboutToShow();
        runMenuTexts << w.actionSet()->runMenuItem()->text();
    });
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(w.actionSet()->runAction()->isChecked());
    ASSERT_TRUE(waitFor([&] { return !w.actionSet()->runAction()->isChecked(); }));
    ASSERT_FALSE(runMenuTexts.isEmpty());
    EXPECT_EQ(runMenuTexts.first(), Qorva::MacMenuStrings::Cancel());
    EXPECT_EQ(w.actionSet()->menuState(), TLarkfenActionSet::MenuNormal);
    EXPECT_TRUE(w.serviceTopPanel->isEnabled());
    EXPECT_NE(w.workSpace().CurrentDocument().get(), stroked);
}

TEST(MainWindowEndToEnd, TopBarButtonsOpenPrintShareBatchAndOptions)
{
    freshStart();
    PluginUI w;
    ASSERT_TRUE(showActive(w));
    spin(100);

    // Batch needs no document; print and share wait for one.
    EXPECT_TRUE(w.btnBatch->isEnabled());
    EXPECT_FALSE(w.btnPrint->isEnabled());
    EXPECT_FALSE(w.btnShare->isEnabled());
    QTemporaryDir dir;
    QImage image(90, 60, QImage::Format_RGB32);
    image.fill(QColor(30, 140, 60));
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("photo.png")), "PNG"));
    QCoreApplication::postEvent(&w, new QFileOpenEvent(dir.filePath(QStringLiteral("photo.png"))));
    ASSERT_TRUE(waitFor([&] { return w.btnShare->isEnabled() && !PluginUI::isLoading(); }, 60000));
    EXPECT_TRUE(w.btnPrint->isEnabled());
    spin(100);

    MainWindowTest::OnModal<GUI::QorvaPrintPreview> print([](QDialog* d) { d->reject(); });
    MainWindowTest::OnModal<LrkBatchUI> batch([](QDialog* d) { d->reject(); });
    MainWindowTest::OnModal<OptionsUI> options([](QDialog* d) { d->reject(); });
    MainWindowTest::OnModal<Publish::PublishDialog> publish([](QDialog* d) { d->reject(); });
    const auto click = [](QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        spin(50);
    };
    click(w.btnPrint);
    EXPECT_EQ(print.count, 1);
    click(w.btnBatch);
    EXPECT_EQ(batch.count, 1);
    click(w.btnOption);
    EXPECT_EQ(options.count, 1);

    // The share button's pop-up, then its Flickr button.
    GUI::PublishMenu* menu = w.publishMenu();
    ASSERT_NE(menu, nullptr);
    QTimer::singleShot(300, [menu, &click] {
        ASSERT_TRUE(menu->popup->isVisible());
        click(menu->flickrButton);
    });
    click(w.btnShare);
    ASSERT_TRUE(waitFor([&] { return publish.count == 1; }));
    EXPECT_FALSE(menu->popup->isVisible());
}

TEST(MainWindowEndToEnd, F1WithoutAWebBrowserShowsTheHelpPageInTheProgramsOwnWindow)
{
    // The desktop's launcher is installed but no browser: it would start,
    // note the page and end saying it has no method to open it.
    MainPartsTest::FakeDesktop desktop;
    ASSERT_TRUE(desktop.xdgMime("", ""));
    ASSERT_TRUE(desktop.program(
        QStringLiteral("xdg-open"),
        "echo \"$1\" >>\"$0.log\"\necho \"xdg-open: no method available for opening '$1'\" >&2\n"
        "exit 3"));
    const QString page = Qorva::helpIndexPath();
    ASSERT_FALSE(page.isEmpty());
    freshStart();
    PluginUI w;
    ASSERT_TRUE(showActive(w));
    spin(100);

    QTest::keyClick(w.windowHandle(), Qt::Key_F1);
    QWidget* help = nullptr;
    EXPECT_TRUE(waitFor([&] { return (help = shownTopLevel("helpWindow")) != nullptr; }, 5000));
    spin(300);
    EXPECT_FALSE(QFile::exists(desktop.path(QStringLiteral("bin/xdg-open.log"))))
        << "the page went to the launcher";
    ASSERT_NE(help, nullptr);
    auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(page));
    EXPECT_TRUE(browser->toPlainText().contains(QLatin1String("Getting started")));
    help->close();
}

TEST(MainWindowEndToEnd, FileMenuEndsWithPreferencesAndQuitAndCtrlQQuits)
{
    freshStart();
    PluginUI w;
    ASSERT_TRUE(showActive(w));
    spin(100);
    TLarkfenActionSet& set = *w.actionSet();

    // A click on File in the window's menu bar opens it with Preferences and
    // Quit (with its key) at its end; Help keeps About.
    QMenuBar* bar = set.menuBar();
    ASSERT_EQ(bar->window(), &w);
    const QPoint file = bar->mapTo(&w, bar->actionGeometry(set.fileMenu()->menuAction()).center());
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, file);
    ASSERT_TRUE(waitFor([&] { return set.fileMenu()->isVisible(); }, 5000));
    const QList<QAction*> entries = set.fileMenu()->actions();
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries.last(), set.quitMenuItem());
    EXPECT_EQ(entries[entries.size() - 3], set.preferencesMenuItem());
    EXPECT_FALSE(set.fileMenu()->actionGeometry(set.quitMenuItem()).isEmpty());
    EXPECT_TRUE(set.helpMenu()->actions().contains(set.showAboutAction()));
    QTest::keyClick(set.fileMenu()->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !set.fileMenu()->isVisible(); }, 5000));

    // Ctrl+Q asks the window to close; with nothing to save it tells the
    // application to quit.
    auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QSignalSpy quitting(app, &QorvaApplication::quitting);
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return quitting.count() == 1; }, 5000));
}

} // namespace
