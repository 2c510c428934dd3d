// What the whole-program tests share: the wait for a condition with events
// handled, a private home for the program's settings, logs and caches, and
// the start of the program on a file.
#pragma once

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "app/mainwindow/PluginUI.h"
#include "app/startup/LarkfenStartup.h"
#include "gui/controls/PowerParam.h"
#include "pixels/testsupport/EventualAssert.h"
#include "pixels/testsupport/OnModal.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPointF>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <QVector>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace WholeProgram {

constexpr int kWait = 60000;

// Points HOME and the XDG folders into `home`, so that the program reads and
// writes nothing of the user running the tests.
inline void usePrivateHome(const QString& home)
{
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = home + QLatin1Char('/') + QLatin1String(variable);
        QDir().mkpath(folder);
        qputenv(variable, (std::string(variable) == "HOME" ? home : folder).toLocal8Bit());
    }
}

// The file of the settings that the program reads at its start, in the
// private home.
inline QString settingsFile(const QString& home)
{
    return home + QStringLiteral("/XDG_CONFIG_HOME/QORVA/Larkfen.conf");
}

// A setting stored as the program stores it, for its next start.
inline void storeSetting(const QString& home, const char* key, const QVariant& value)
{
    QSettings settings(settingsFile(home), QSettings::IniFormat);
    settings.setValue(QLatin1String(key), value);
}

// The program started with the file as its argument, driven once its window
// is up; answers the exit code, or -1 when the drive never ran.
inline int runProgram(const QString& path, const std::function<void(PluginUI&)>& drive)
{
    QByteArray program("larkfen"), file = path.toLocal8Bit();
    char* argv[] = {program.data(), file.data(), nullptr};
    int argc = 2;
    bool driven = false;
    const int code = Qorva::runLarkfen(argc, argv, [&](PluginUI& w) {
        driven = true;
        drive(w);
        if (testing::Test::HasFatalFailure()) {
            // Nothing is left to answer a question: leave without one.
            w.workSpace().ClearChangedStatus(w.workSpace().Title());
            QCoreApplication::exit(1);
        }
    });
    return driven ? code : -1;
}

// Calls the action with each modal dialog of the type as it shows, until the
// action answers true; the watch ends then, or with its owner.
template <class Dialog> void watchModal(QObject* owner, std::function<bool(Dialog*)> action)
{
    Qorva::TestSupport::watchModals<Dialog>(std::move(action), owner);
}

} // namespace WholeProgram

// Waits for the condition with events handled, and fails the test where it
// never holds.
#define WAIT_FOR(condition) ASSERT_EVENTUALLY(condition, WholeProgram::kWait)

namespace WholeProgram {

// Presses the key in the window and runs the check on the first modal
// dialog of the type it opens; a dialog the check leaves open is closed.
// The window's shortcuts need it to be the active window: it is made so at
// once, without waiting for the X server to hand it back the focus a closed
// dialog had (the keys below go to it directly).
template <class Dialog>
void onDialogOfKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers,
                   const std::function<void(Dialog*)>& check)
{
    bool seen = false;
    Qorva::TestSupport::OnModal<Dialog> modal([&](Dialog* dialog) {
        if (seen) return;
        seen = true;
        check(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    QApplication::setActiveWindow(&window);
    WAIT_FOR(window.isActiveWindow());
    QTest::keyClick(window.windowHandle(), key, modifiers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen; }, kWait)) << "no dialog after the key " << int(key);
    WAIT_FOR(!QApplication::activeModalWidget());
}

} // namespace WholeProgram

namespace WholeProgram {

// The program started on the photograph and handed to `drive` once the
// photograph is shown, the window is up and retouching can start; a drive
// that ends without a fatal failure quits, without the question to save.
inline void runOnPhotograph(const QString& path, const std::function<void(PluginUI&)>& drive)
{
    const QString name = QFileInfo(path).fileName();
    const int code = runProgram(path, [&](PluginUI& w) {
        WAIT_FOR(w.windowTitle().contains(name));
        WAIT_FOR(w.actionSet()->runAction()->isEnabled());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        QCoreApplication::processEvents();
        drive(w);
        if (!testing::Test::HasFatalFailure()) {
            w.workSpace().ClearChangedStatus(w.workSpace().Title());
            w.actionSet()->quitMenuItem()->trigger();
        }
    });
    EXPECT_EQ(code, 0) << "-1: the window never came up";
}

// A mouse event on the viewport at the image point (x, y): `changed` is the
// button that goes down or up, `held` the buttons down after the event.
inline void sendMouseAtImage(Qorva::GPU::FastViewport* viewport, QEvent::Type kind, double x, double y,
                             Qt::MouseButton changed, Qt::MouseButtons held)
{
    const Qorva::PointT<double> at = viewport->Image2Viewport(Qorva::PointT<double>(x, y));
    const QPointF p(at.x, at.y);
    QMouseEvent event(kind, p, viewport->mapToGlobal(p.toPoint()), changed, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// The brush at about 150 pixels, one stroke through the points of the
// image, its job done when this returns.
inline void wideStroke(PluginUI& w, const QVector<QPointF>& turns)
{
    Qorva::GPU::FastViewport* viewport = w.imageWindow()->MasterFastViewport();
    ASSERT_NE(viewport, nullptr);
    QTest::keyClick(w.windowHandle(), Qt::Key_B);
    auto* pen = w.filter()->MakePropertyUI()->findChild<PowerParam*>(QStringLiteral("toolsPenSize"));
    ASSERT_NE(pen, nullptr);
    for (int guard = 0; pen->intValue() < 150 && guard < 100; ++guard)
        QTest::keyClick(w.windowHandle(), Qt::Key_BracketRight);
    ASSERT_GE(pen->intValue(), 100);
    const auto send = [&](QEvent::Type kind, const QPointF& p, Qt::MouseButton changed,
                          Qt::MouseButtons held) {
        sendMouseAtImage(viewport, kind, p.x(), p.y(), changed, held);
    };
    send(QEvent::MouseMove, turns[0], Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, turns[0], Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k < turns.size(); ++k)
        for (int step = 1; step <= 40; ++step) {
            send(QEvent::MouseMove, turns[k - 1] + (turns[k] - turns[k - 1]) * step / 40.0, Qt::NoButton,
                 Qt::LeftButton);
            QCoreApplication::processEvents();
        }
    send(QEvent::MouseButtonRelease, turns.last(), Qt::LeftButton, Qt::NoButton);
    WAIT_FOR(w.workSpace().BusyMode() == Qorva::Document::BusyIdle && !w.workSpace().InTransaction() &&
             !w.filter()->JobInProcessing());
}

// A test in its own private home: the files it makes there, the settings the
// program reads at its start, and the program run on the test's photograph.
class InPrivateHome : public ::testing::Test
{
protected:
    explicit InPrivateHome(const char* photograph = nullptr) : m_photograph(photograph) {}

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        usePrivateHome(home.path());
    }

    QString file(const char* name) const { return home.filePath(QLatin1String(name)); }

    // A picture with a texture a fill has to work at, written into the home.
    void writePicture(const char* name, int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        quint32 noise = 12345;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int grain = int(noise >> 26);
                picture.setPixel(x, y,
                                 qRgb((x / 7 * 13 + grain) & 255, (y / 5 * 11 + grain) & 255, 90 + grain));
            }
        ASSERT_TRUE(picture.save(file(name)));
    }

    void setting(const char* key, const QVariant& value) { storeSetting(home.path(), key, value); }

    // Runs the program on the photograph; drive ends by quitting.
    void run(const std::function<void(PluginUI&)>& drive) { runOnPhotograph(file(m_photograph), drive); }

    QTemporaryDir home;

private:
    const char* m_photograph;
};

} // namespace WholeProgram
