// A window set up by the form that follows the load and save protocol as the
// main window will, on a real photograph read through Qt's image reader: the
// load runs on the load thread and refuses a second load (and a save)
// meanwhile, the save runs on the save thread, and a window closed during a
// load stops it and waits for it. The window's image window holds the GL
// view: the progress bar appears over it only after a second, and the
// loaded photograph shows in its master viewport.
#include "app/mainparts/testsupport/ProtocolTestWindow.h"

#include "DataView/GPU/Viewport/tests/ViewportTestSupport.h"
#include "app/mainparts/FileLoadThread.h"
#include "app/mainparts/FileSaveThread.h"
#include "color/planes/DataPyramid.h"
#include "formats/manager/FileFormatManager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

using MainPartsTest::Gate;
using MainPartsTest::ProtocolTestWindow;

const char* kPhotograph = "/usr/share/backgrounds/mate/nature/FreshFlower.jpg";

int channelDifference(QRgb a, QRgb b)
{
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

bool waitWhile(const std::function<bool()>& busy)
{
    QElapsedTimer clock;
    clock.start();
    while (busy() && clock.elapsed() < 20000)
        QTest::qWait(5);
    return !busy();
}

TEST(EndToEnd, PhotographLoadsAndSavesOnTheThreadsAndAClosedWindowStopsItsLoad)
{
    ASSERT_TRUE(QFile::exists(kPhotograph)) << "mate-backgrounds is installed by scripts/setup.sh";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage expected = QImage(kPhotograph).convertToFormat(QImage::Format_RGB32);

    Gate gate;
    QPointer<ProtocolTestWindow> window = new ProtocolTestWindow(gate);
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // A load, held at the gate while a second load and a save are refused.
    gate.open = false;
    ASSERT_TRUE(window->loadImage(kPhotograph));
    EXPECT_FALSE(window->centralWidget_->isEnabled());
    ASSERT_TRUE(waitWhile([&] { return !gate.waiting; }));
    EXPECT_TRUE(window->loadThread->isRunning());
    EXPECT_FALSE(window->loadImage(kPhotograph)) << "a second load waits for the first";
    EXPECT_FALSE(window->saveImage(dir.filePath("early.png")));
    EXPECT_EQ(window->mainView->ProgressWidget(), window->progressBar);
    EXPECT_FALSE(window->progressBar->isVisible()) << "not before a second has passed";
    ASSERT_TRUE(waitWhile([&] { return !window->progressBar->isVisible(); }));
    EXPECT_TRUE(window->mainView->isAncestorOf(window->progressBar));
    gate.open = true;
    ASSERT_TRUE(waitWhile([&] { return window->loading; }));
    EXPECT_TRUE(window->messages.isEmpty()) << qPrintable(window->messages.join('\n'));
    EXPECT_TRUE(window->centralWidget_->isEnabled());
    EXPECT_TRUE(window->loadThread->snapshots.snapshots.isEmpty()) << "the finish handler empties the thread";
    ASSERT_TRUE(window->document);
    EXPECT_EQ(window->plane().size(), Qorva::SizeT<int>(expected.width(), expected.height()));
    EXPECT_FALSE(window->progressBar->isVisible());
    EXPECT_EQ(window->mainView->ProgressWidget(), nullptr);

    // The photograph in the master viewport, its centre pixel under the
    // viewport's centre at zoom 1.
    Qorva::GPU::FastViewport* master = window->mainView->MasterFastViewport();
    ASSERT_NE(master, nullptr);
    Qorva::DataStorage::DataPyramid shown(window->plane());
    master->Connect(&shown, Qorva::PointT<double>(), Qorva::DataView::Effect_MainPlane, 1.0f,
                    Qorva::GPU::InsertAfter, nullptr);
    const QPoint centre(expected.width() / 2, expected.height() / 2);
    master->SetImagePivotZoom(Qorva::GPU::DPoint(centre.x() + 0.5, centre.y() + 0.5), 1.0, false);
    const QImage frame = Qorva::GPU::Test::SettledFrame(*master);
    ASSERT_FALSE(frame.isNull());
    const QPoint onScreen(frame.width() / 2, frame.height() / 2);
    const Qorva::PointT<double> underIt =
        master->Viewport2Image(Qorva::PointT<double>(onScreen.x() + 0.5, onScreen.y() + 0.5));
    EXPECT_LE(channelDifference(frame.pixel(onScreen), expected.pixel(int(underIt.x), int(underIt.y))), 2);
    master->Disconnect(&shown);

    // The save, on the save thread, through the manager's temporary file.
    const QString target = dir.filePath("restored.png");
    ASSERT_TRUE(window->saveImage(target));
    EXPECT_FALSE(window->loadImage(kPhotograph)) << "no load while the save runs";
    ASSERT_TRUE(waitWhile([&] { return window->saving; }));
    EXPECT_TRUE(window->messages.isEmpty()) << qPrintable(window->messages.join('\n'));
    EXPECT_EQ(window->savedPath, target);
    const QImage saved = QImage(target).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_EQ(saved.pixel(100, 100), expected.pixel(100, 100)) << "PNG keeps what the JPEG decoded";
    EXPECT_FALSE(window->saveThread->options) << "the finish handler drops the options";

    // A load held at the gate when the window is closed: stopped and waited for.
    gate.open = false;
    gate.sawStop = false;
    ASSERT_TRUE(window->loadImage(kPhotograph));
    ASSERT_TRUE(waitWhile([&] { return !gate.waiting; }));
    QPointer<FileLoadThread> thread = window->loadThread;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "the window is gone";
    EXPECT_FALSE(thread) << "with its finished load thread";
    EXPECT_TRUE(gate.sawStop) << "the load saw the stop flag";
    QCoreApplication::processEvents();
}

} // namespace
