// The keyboard after each of the program's dialogs, on the virtual display
// without a window manager and with one, with real keys of the X server
// (xdotool): the dialog is closed by a key, and the next key must reach the
// main window, not the root window that the X server leaves the focus on
// where no window manager gives it back. The pointer stays off the windows,
// where a key to the root window reaches none of them.
#include "app/mainwindow/OptionsUI.h"
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/startup/tests/OnScreen.h"
#include "app/startup/tests/WholeProgramTestSupport.h"
#include "publish/menu/PublishMenu.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace Qorva;

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

QString xdotool()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdotool"));
}

// The X window that holds the keyboard, as the X server says; 0 where it
// cannot be asked.
WId xFocus()
{
    QProcess process;
    process.start(xdotool(), {QStringLiteral("getwindowfocus"), QStringLiteral("-f")});
    if (!process.waitForFinished(10000) || process.exitCode() != 0) return 0;
    return WId(process.readAllStandardOutput().trimmed().toULongLong());
}

// A key pressed and let go on the X server's keyboard, wherever its focus is.
bool pressKey(const char* key)
{
    return QProcess::execute(xdotool(), {QStringLiteral("key"), QLatin1String(key)}) == 0;
}

// Counts the key presses of one key that reach the window or its widgets.
class KeysInWindow : public QObject
{
public:
    KeysInWindow(QWidget& window, Qt::Key key) : m_window(window), m_key(key)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~KeysInWindow() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        if (static_cast<QKeyEvent*>(event)->key() != m_key) return false;
        if (static_cast<QWidget*>(watched)->window() == &m_window) ++count;
        return false;
    }

private:
    QWidget& m_window;
    Qt::Key m_key;
};

// A dialog of the program, how the window opens it, the key that closes it
// and what is changed in it first.
struct Case
{
    const char* what;
    std::function<void(PluginUI&)> open;
    const char* closingKey;
    std::function<void(QDialog*)> change = {};
};

// The display without a window manager (false) or with one (true).
class FocusAfterDialogs : public WholeProgram::InPrivateHome, public ::testing::WithParamInterface<bool>
{
protected:
    FocusAfterDialogs() : InPrivateHome("start.png") {}

    void SetUp() override
    {
        InPrivateHome::SetUp();
        if (HasFatalFailure()) return;
        if (xdotool().isEmpty()) FAIL() << "xdotool is missing (scripts/setup.sh installs it)";
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(qRgb(120, 140, 90));
        ASSERT_TRUE(picture.save(file("start.png")));
        WholeProgram::setUpDesk(GetParam(), m_manager);
    }

    void TearDown() override { m_manager.reset(); }

    std::unique_ptr<WholeProgram::WindowManager> m_manager;
};

TEST_P(FocusAfterDialogs, AKeyAfterEachDialogReachesTheMainWindow)
{
    const auto action = [](TActionWrapper* (TLarkfenActionSet::*which)() const) {
        return [which](PluginUI& w) { (w.actionSet()->*which)()->trigger(); };
    };
    // A button of the advanced mode's top bar.
    const auto advanced = [](QToolButton* Ui_PluginUIClass::*button) {
        return [button](PluginUI& w) {
            if (!(w.*button)->isVisible()) click(w.btnAdvanced);
            WAIT_FOR((w.*button)->isVisible());
            click(w.*button);
        };
    };
    const Case cases[] = {
        {"Preferences, closed by Escape",
         [](PluginUI& w) { w.actionSet()->preferencesMenuItem()->trigger(); }, "Escape"},
        {"Preferences, closed by Return",
         [](PluginUI& w) { w.actionSet()->preferencesMenuItem()->trigger(); }, "Return"},
        {"the batch", [](PluginUI& w) { click(w.btnBatch); }, "Escape"},
        {"print", action(&TLarkfenActionSet::printAction), "Escape"},
        {"import strokes", advanced(&Ui_PluginUIClass::btnStrokeLoad), "Escape"},
        {"export strokes", advanced(&Ui_PluginUIClass::btnStrokeSave), "Escape"},
        {"publish",
         [](PluginUI& w) {
             GUI::PublishMenu* menu = w.publishMenu();
             ASSERT_NE(menu, nullptr);
             QTimer::singleShot(300, menu, [menu] {
                 if (menu->popup->isVisible()) click(menu->facebookButton);
             });
             click(w.btnShare);
         },
         "Escape"},
        {"About", action(&TLarkfenActionSet::showAboutAction), "Return"},
        // The language switch retranslates every window as the dialog closes.
        {"Preferences with another language",
         [](PluginUI& w) { w.actionSet()->preferencesMenuItem()->trigger(); }, "Return",
         [](QDialog* dialog) {
             auto* options = qobject_cast<OptionsUI*>(dialog);
             ASSERT_NE(options, nullptr);
             options->langCombo->setCurrentIndex(options->langCombo->findData(QStringLiteral("de")));
             ASSERT_EQ(options->langCombo->currentData().toString(), QStringLiteral("de"));
         }},
    };
    run([&](PluginUI& w) {
        // The pointer away from every window: with the focus on the root
        // window, the X server gives the keys to the window under the
        // pointer, as a user who moved it there to press a key would find.
        WholeProgram::placeWindow(w, QPoint(0, 0), QSize(1024, 768));
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        const QRect screen = w.screen()->geometry();
        ASSERT_EQ(
            QProcess::execute(xdotool(), {QStringLiteral("mousemove"), QString::number(screen.right() - 2),
                                          QString::number(screen.bottom() - 2)}),
            0);
        // Nothing gives the window the keyboard at the start without a
        // window manager: it asks for it itself.
        w.activateWindow();
        WAIT_FOR(xFocus() == w.winId());
        KeysInWindow keys(w, Qt::Key_Shift);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            bool closed = false;
            Qorva::TestSupport::OnModal<QDialog> modal([&](QDialog* dialog) {
                if (closed) return;
                QPointer<QDialog> shown(dialog);
                // A modal dialog asks for the keyboard as it shows.
                const bool focused = QTest::qWaitFor([&] { return !shown || xFocus() == shown->winId(); },
                                                     WholeProgram::kWait);
                EXPECT_TRUE(focused) << "the dialog never had the keyboard";
                closed = true;
                if (shown && c.change) c.change(shown);
                if (shown) {
                    EXPECT_TRUE(pressKey(c.closingKey));
                }
                if (!QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, WholeProgram::kWait) &&
                    shown) {
                    ADD_FAILURE() << c.closingKey << " left " << shown->metaObject()->className() << " open";
                    shown->reject();
                }
            });
            c.open(w);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            WAIT_FOR(closed && !QApplication::activeModalWidget());
            // Pressed again while none arrives: the first may come before
            // the window has taken the keyboard back.
            const int before = keys.count;
            const bool reached = QTest::qWaitFor(
                [&] {
                    pressKey("shift");
                    return QTest::qWaitFor([&] { return keys.count > before; }, 500);
                },
                20000);
            EXPECT_TRUE(reached) << "no key reached the main window after " << c.what
                                 << "; the X server's focus is on window " << xFocus() << ", the window is "
                                 << w.winId();
            if (!reached) {
                w.activateWindow();
                WAIT_FOR(xFocus() == w.winId());
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Desks, FocusAfterDialogs, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithAWindowManager" : "WithoutAWindowManager");
                         });

} // namespace
