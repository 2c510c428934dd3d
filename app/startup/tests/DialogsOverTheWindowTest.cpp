// The program's dialogs where the X server shows them, on the virtual display
// with a window manager and without one, in English and in Italian: Save As
// stays over its window and on the screen as its options unfold, and goes
// back as they fold; every Tab stop of Save As, Open, Help and the boxes of
// one button rings the control that holds the focus, never the row of
// buttons around it; the publish dialog and the options box of the system's file dialog
// stand over the window they speak for; and the toolkit's file dialogs that
// the strokes files and the batch open give the names room first.
#include "app/batchui/LrkBatchUI.h"
#include "app/batchui/Ui_LrkBatchUIClass.h"
#include "app/mainparts/tests/FakeDesktop.h"
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/startup/tests/DetailViewChecks.h"
#include "app/startup/tests/OnScreen.h"
#include "app/startup/tests/WholeProgramTestSupport.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "publish/dialog/PublishDialog.h"
#include "publish/menu/PublishMenu.h"
#include "style/core/FocusMark.h"
#include "style/core/tests/PictureCompare.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFocusFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#ifdef LARKFEN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

using namespace Qorva;
using Document::FileFormat::QorvaFileDialog;
using WholeProgram::frameOnScreen;
using WholeProgram::rectText;

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The next toolkit file dialog over the window chooses the path, or is
// cancelled where it never holds it.
void chooseInTheToolkitsDialog(QWidget& window, const QString& path)
{
    WholeProgram::watchModal<QFileDialog>(&window, [path](QFileDialog* dialog) {
        if (TestSupport::selectInFileDialog(dialog, path))
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        else
            dialog->reject();
        return true;
    });
}

// What the test measured, for the record: a line a dialog, written where the
// artifacts go.
void record(const std::string& line)
{
    const QString folder = qEnvironmentVariable("LARKFEN_ARTIFACTS");
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    if (folder.isEmpty() || !test || !QDir().mkpath(folder)) return;
    QString name =
        QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') + QLatin1String(test->name());
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (!file.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream(&file) << QString::fromStdString(line) << '\n';
}

struct Desk
{
    bool windowManager;
    const char* language;
    const char* name;
};

void PrintTo(const Desk& desk, std::ostream* out)
{
    *out << desk.name;
}

std::string deskName(const testing::TestParamInfo<Desk>& info)
{
    return info.param.name;
}

// The program started on a photograph in the language, on a display with a
// window manager or without one.
class OverTheWindow : public WholeProgram::InPrivateHome, public testing::WithParamInterface<Desk>
{
protected:
    OverTheWindow() : InPrivateHome("harbour.jpg") {}

    void SetUp() override
    {
        InPrivateHome::SetUp();
        if (HasFatalFailure()) return;
        QImage photo(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * 3) & 255, (y * 2) & 255, 90));
        ASSERT_TRUE(photo.save(file("harbour.jpg"), "JPEG", 90));
        setting("LangNo", QLatin1String(GetParam().language));
        WholeProgram::setUpDesk(GetParam().windowManager, m_manager);
    }

    void TearDown() override { m_manager.reset(); }

    std::unique_ptr<WholeProgram::WindowManager> m_manager;
};

// --- Save As with its options ----------------------------------------------

// The file type whose patterns hold the pattern, chosen by the keys of the box.
void chooseType(QorvaFileDialog* dialog, const char* pattern)
{
    QComboBox* types = dialog->form()->fileTypeCombo;
    int target = -1;
    for (int k = 0; k < types->count() && target < 0; ++k)
        if (types->itemText(k).contains(QLatin1String(pattern))) target = k;
    ASSERT_GE(target, 0) << "no file type of " << pattern;
    types->setFocus();
    for (int guard = 0; types->currentIndex() != target && guard < 64; ++guard)
        QTest::keyClick(types, types->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(types->currentIndex(), target);
}

// The one save-options panel the dialog shows, or null.
QWidget* shownPanel(QorvaFileDialog* dialog)
{
    QLayoutItem* item = dialog->form()->gridLayout->itemAtPosition(4, 0);
    return item && item->widget() && item->widget()->isVisible() ? item->widget() : nullptr;
}

// The window at each size in the screen's top left corner, where its bottom
// is the screen's on a screen of 768 rows, or maximised where a window
// manager can (an empty size); the TIFF, JPEG and PNG options unfolded in
// Save As, by a click on the options button, and folded again, twice: the
// dialog, frame and all, stands inside the window's frame and the screen's
// free area, Save and Cancel in sight, and comes back folded where it stood
// folded, at the size it had, however little room the options had unfolded.
void saveAsUnfoldedStaysOverTheWindow(PluginUI& w, const QList<QSize>& sizes)
{
    for (const QSize& size : sizes) {
        if (size.isEmpty()) {
            if (!WholeProgram::WindowManager::managed()) continue;
            w.showMaximized();
            WAIT_FOR(w.isMaximized() && WholeProgram::onScreen(&w) == w.geometry());
        } else {
            WholeProgram::placeWindow(w, QPoint(0, 0), size);
        }
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        const std::string placement =
            size.isEmpty() ? std::string("maximised")
                           : std::to_string(size.width()) + "x" + std::to_string(size.height());
        for (const char* type : {"*.tif", "*.jpg", "*.png"}) {
            SCOPED_TRACE(placement + " " + type);
            WholeProgram::onDialogOfKey<QorvaFileDialog>(
                w, Qt::Key_S, Qt::ControlModifier, [&](QorvaFileDialog* dialog) {
                    chooseType(dialog, type);
                    ASSERT_FALSE(testing::Test::HasFatalFailure());
                    WholeProgram::settled(dialog);
                    const QRect folded = frameOnScreen(dialog);
                    QToolButton* options = dialog->buttonOptions();
                    for (int round = 1; round <= 2; ++round) {
                        SCOPED_TRACE("round " + std::to_string(round));
                        // The type's choice reaches the save front through a
                        // queued call, and so does the click, after it.
                        click(options);
                        WAIT_FOR(shownPanel(dialog) && dialog->optionsShown());
                        WholeProgram::settled(dialog);
                        const QRect unfolded = frameOnScreen(dialog), window = frameOnScreen(&w);
                        const QRect screen = dialog->screen()->availableGeometry();
                        const std::string measured = std::string(type) + " in " + rectText(window) +
                                                     ": folded " + rectText(folded) + ", unfolded " +
                                                     rectText(unfolded) + " on " + rectText(screen);
                        record(measured);
                        EXPECT_TRUE(window.contains(unfolded)) << measured;
                        EXPECT_TRUE(screen.contains(unfolded)) << measured;
                        // Its buttons in sight.
                        QWidget* buttons = dialog->form()->buttonBox;
                        const QRect row(buttons->mapToGlobal(QPoint(0, 0)), buttons->size());
                        EXPECT_TRUE(screen.contains(row))
                            << measured << ", Save and Cancel at " << rectText(row);

                        click(options);
                        WAIT_FOR(!shownPanel(dialog) && !dialog->optionsShown());
                        WholeProgram::settled(dialog);
                        const QRect again = frameOnScreen(dialog);
                        const std::string foldedAgain = measured + ", folded again " + rectText(again);
                        record(std::string(type) + " folded again " + rectText(again));
                        EXPECT_TRUE(window.contains(again)) << foldedAgain;
                        EXPECT_TRUE(screen.contains(again)) << foldedAgain;
                        EXPECT_EQ(rectText(again), rectText(folded)) << foldedAgain;
                    }
                    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
                    WAIT_FOR(!dialog->isVisible());
                });
            ASSERT_FALSE(testing::Test::HasFatalFailure());
        }
    }
}

TEST_P(OverTheWindow, SaveAsStaysOverItsWindowAndOnTheScreenAsItsOptionsUnfold)
{
    run([&](PluginUI& w) { saveAsUnfoldedStaysOverTheWindow(w, {QSize(1024, 768), QSize(790, 600)}); });
}

// On a laptop's screen of 768 rows, the window 1024 x 768 in its corner.
TEST_P(OverTheWindow, SaveAsStaysOnALowScreenAsItsOptionsUnfold)
{
    run([&](PluginUI& w) {
        if (w.screen()->geometry().height() > 768) GTEST_SKIP() << "the screen is taller than 768 rows";
        saveAsUnfoldedStaysOverTheWindow(w, {QSize(1024, 768), QSize()});
    });
}

// Save As opened, and closed, over the window in the screen's top left
// corner, then again after each change of the window: moved to the screen's
// bottom right corner, made smaller, made larger, and moved back after the
// dialog was dragged. Each time it lies over the window and on the screen,
// frame and all; where that place lies over the window, it stands where it
// stood when it was closed relative to the window's middle.
TEST_P(OverTheWindow, SaveAsOpensOverItsWindowWhereverTheWindowWent)
{
    run([&](PluginUI& w) {
        const QRect screen = w.screen()->availableGeometry();
        WholeProgram::placeWindow(w, QPoint(0, 0), QSize(1024, 700));
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        const QSize decoration = frameOnScreen(&w).size() - w.size();
        // The client area that puts the window's frame in the corner.
        const auto inCorner = [&](const QSize& size) {
            return screen.bottomRight() + QPoint(1, 1) - QPoint(size.width(), size.height()) -
                   QPoint(decoration.width(), decoration.height());
        };
        struct Change
        {
            const char* what;
            std::function<QPoint(const QSize&)> at;
            QSize size;
            // Dragged by the user before it closes.
            QPoint drag;
        };
        const auto topLeft = [](const QSize&) { return QPoint(0, 0); };
        const Change changes[] = {
            {"in the top left corner", topLeft, QSize(1024, 700), QPoint()},
            {"moved to the bottom right corner", inCorner, QSize(1024, 700), QPoint()},
            {"made smaller", inCorner, QSize(790, 600), QPoint()},
            {"made larger", inCorner, QSize(1024, 700), QPoint(-70, -40)},
            {"moved back after the dialog was dragged", topLeft, QSize(1024, 700), QPoint()},
        };
        // The dialog's middle from the window's when it was last closed.
        QPoint offset;
        bool closed = false;
        for (const Change& change : changes) {
            SCOPED_TRACE(change.what);
            WholeProgram::placeWindow(w, change.at(change.size), change.size);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            WholeProgram::onDialogOfKey<QorvaFileDialog>(
                w, Qt::Key_S, Qt::ControlModifier, [&](QorvaFileDialog* dialog) {
                    WholeProgram::settled(dialog);
                    const QRect shown = frameOnScreen(dialog), window = frameOnScreen(&w);
                    const std::string measured = std::string(change.what) + ": dialog " + rectText(shown) +
                                                 " over the window " + rectText(window) + " on " +
                                                 rectText(screen);
                    record(measured);
                    EXPECT_TRUE(window.contains(shown)) << measured;
                    EXPECT_TRUE(screen.contains(shown)) << measured;
                    QRect kept(shown.topLeft() + window.center() + offset - shown.center(), shown.size());
                    // A window's middle rounds down to the pixel, and its
                    // width and height may be odd or even.
                    if (closed && window.contains(kept) && screen.contains(kept)) {
                        EXPECT_LE((shown.center() - kept.center()).manhattanLength(), 2)
                            << measured << ", kept at " << rectText(kept);
                    }
                    if (!change.drag.isNull()) {
                        dialog->move(dialog->pos() + change.drag);
                        WAIT_FOR(frameOnScreen(dialog) != shown);
                        WholeProgram::settled(dialog);
                    }
                    offset = frameOnScreen(dialog).center() - window.center();
                    closed = true;
                    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
                    WAIT_FOR(!dialog->isVisible());
                });
            ASSERT_FALSE(testing::Test::HasFatalFailure());
        }
    });
}

// --- The focus ring at each Tab stop -----------------------------------------

// Where the ring stands on the screen, and the control it is round; empty
// and null when none shows.
std::pair<QRect, QWidget*> ringIn(QWidget* window)
{
    for (QFocusFrame* frame : window->findChildren<QFocusFrame*>())
        if (frame->isVisible() && frame->widget())
            return {QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size()), frame->widget()};
    return {QRect(), nullptr};
}

QRect globalRect(QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QString described(QWidget* widget)
{
    QString text = QLatin1String(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) text += QLatin1Char(' ') + widget->objectName();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    return text;
}

// Tabs round the dialog until the focus comes back: at each stop the ring,
// where one shows, holds the focused widget, and a focused button has a ring
// of its own, just round it, never one round the row of buttons it stands
// in. Answers the number of stops.
int ringsAtEveryStop(QDialog* dialog, const char* what)
{
    const int margin = Style::FocusMark::Width + 1;
    QApplication::setActiveWindow(dialog);
    QWidget* first = nullptr;
    int stops = 0;
    for (; stops < 40; ++stops) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Tab);
        // A lone stop keeps the focus; otherwise it moves.
        static_cast<void>(QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, 2000));
        QCoreApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        if (!focused || focused->window() != dialog) {
            ADD_FAILURE() << what << ": the focus left the dialog at stop " << stops + 1;
            break;
        }
        if (focused == first) break;
        if (!first) first = focused;
        const auto ring = ringIn(dialog);
        const QRect control = globalRect(focused);
        record(std::string(what) + " stop " + std::to_string(stops + 1) + ": " +
               described(focused).toStdString() + " at " + rectText(control) + ", ring " +
               (ring.second ? rectText(ring.first) + " round " + described(ring.second).toStdString()
                            : std::string("none")));
        if (ring.second) {
            EXPECT_TRUE(ring.first.contains(control))
                << what << " stop " << stops + 1 << ": " << described(focused).toStdString() << " at "
                << rectText(control) << " outside its ring " << rectText(ring.first);
            EXPECT_FALSE(qobject_cast<QDialogButtonBox*>(ring.second))
                << what << " stop " << stops + 1 << ": the ring goes round the row of "
                << described(focused).toStdString();
        }
        if (qobject_cast<QAbstractButton*>(focused)) {
            EXPECT_TRUE(ring.second &&
                        control.adjusted(-margin, -margin, margin, margin).contains(ring.first))
                << what << " stop " << stops + 1 << ": " << described(focused).toStdString() << " at "
                << rectText(control) << ", ring "
                << (ring.second ? rectText(ring.first) : std::string("none"));
        }
    }
    return stops;
}

// Runs the check once on the first dialog window the test takes as it shows,
// modal or not, as the first event handled after its show (inside its own
// loop for a modal one); a dialog the check leaves open is closed.
class OnFirstDialog : public QObject
{
public:
    OnFirstDialog(std::function<bool(QDialog*)> takes, std::function<void(QDialog*)> check)
        : m_takes(std::move(takes)), m_check(std::move(check))
    {
        qApp->installEventFilter(this);
    }
    ~OnFirstDialog() override { qApp->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_posted || event->type() != QEvent::Show || event->spontaneous()) return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || !m_takes(dialog)) return false;
        m_posted = true;
        QPointer<QDialog> shown(dialog);
        QMetaObject::invokeMethod(
            this,
            [this, shown] {
                seen = true;
                if (!shown) return;
                m_check(shown);
                if (shown && shown->isVisible()) shown->close();
                if (shown && shown->isVisible()) shown->reject();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<bool(QDialog*)> m_takes;
    std::function<void(QDialog*)> m_check;
    bool m_posted = false;
};

// A dialog of the program, how it is opened from the window, and how many
// Tab stops it has.
struct TabStops
{
    const char* what;
    std::function<bool(QDialog*)> takes;
    std::function<void(PluginUI&)> open;
    int least, most;
};

TEST_P(OverTheWindow, EveryTabStopRingsTheControlThatHoldsTheFocus)
{
    // Not a strokes file: its reading fails, and a box says so.
    const QString scribble = file("scribble.larkfen");
    {
        QFile out(scribble);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write("not a map of strokes\n") > 0);
    }
    const auto fileDialog = [](QDialog* d) { return qobject_cast<QorvaFileDialog*>(d) != nullptr; };
    const auto box = [](QDialog* d) { return qobject_cast<QMessageBox*>(d) != nullptr; };
    const auto key = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [=](PluginUI& w) { QTest::keyClick(w.windowHandle(), key, modifiers); };
    };
    // The help page and the web pages on a desktop with no web browser.
    const auto withoutABrowser = [](const std::function<void(PluginUI&)>& open) {
        return [=](PluginUI& w) {
            MainPartsTest::FakeDesktop desktop;
            if (!desktop.xdgMime("", "") ||
                !desktop.program(QStringLiteral("xdg-open"), "echo \"$1\" >>\"$0.log\"\nexit 3")) {
                ADD_FAILURE() << "no desktop without a browser";
                return;
            }
            open(w);
        };
    };
    const TabStops dialogs[] = {
        {"Save As", fileDialog, key(Qt::Key_S, Qt::ControlModifier), 10, 40},
        {"Open", fileDialog, key(Qt::Key_O, Qt::ControlModifier), 10, 40},
        // Run with nothing marked.
        {"Run's box", box, key(Qt::Key_R, Qt::ControlModifier), 1, 1},
        {"About", box, [](PluginUI& w) { w.actionSet()->showAboutAction()->trigger(); }, 1, 1},
        // The page in the program's own window: its text, then Close.
        {"Help", [](QDialog* d) { return d->objectName() == QLatin1String("helpWindow"); },
         withoutABrowser(key(Qt::Key_F1, Qt::NoModifier)), 2, 2},
        {"the site's box without a browser", box,
         withoutABrowser([](PluginUI& w) { w.actionSet()->visitSiteAction()->trigger(); }), 1, 1},
        {"a bad strokes file's box", box,
         [&](PluginUI& w) {
             if (!w.btnStrokeLoad->isVisible()) click(w.btnAdvanced);
             WAIT_FOR(w.btnStrokeLoad->isVisible());
             chooseInTheToolkitsDialog(w, scribble);
             click(w.btnStrokeLoad);
         },
         1, 1},
        {"the batch's box of a missing source folder", box,
         [&](PluginUI& w) {
             WholeProgram::watchModal<LrkBatchUI>(&w, [&](LrkBatchUI* batch) {
                 batch->form()->editSource->setText(file("no such folder"));
                 click(batch->form()->btnOk);
                 batch->reject();
                 return true;
             });
             click(w.btnBatch);
         },
         1, 1},
    };
    run([&](PluginUI& w) {
        for (const TabStops& dialog : dialogs) {
            SCOPED_TRACE(dialog.what);
            int stops = 0;
            OnFirstDialog watch(dialog.takes, [&](QDialog* shown) {
                WholeProgram::settled(shown);
                if (auto* message = qobject_cast<QMessageBox*>(shown)) {
                    EXPECT_EQ(message->buttons().size(), 1);
                }
                stops = ringsAtEveryStop(shown, dialog.what);
            });
            // Its shortcuts need it to be the active window, at once,
            // whenever the X server hands it back the focus a closed
            // dialog had.
            QApplication::setActiveWindow(&w);
            WAIT_FOR(w.isActiveWindow());
            dialog.open(w);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            WAIT_FOR(watch.seen);
            WAIT_FOR(!QApplication::activeModalWidget());
            EXPECT_GE(stops, dialog.least);
            EXPECT_LE(stops, dialog.most);
        }
    });
}

// --- The ring of a check box ---------------------------------------------------

// Tabs round the dialog until the focus comes back; at each check box and
// radio button the ring goes round all it paints, its box and its text, and
// stands no further out than its margin and the few pixels the style leaves
// round the text. Answers how many such stops there were.
int ringsRoundTheirBoxAndText(QDialog* dialog, const char* what)
{
    const int slack = 2 * Style::FocusMark::Width + 8;
    QApplication::setActiveWindow(dialog);
    QWidget* first = nullptr;
    int checked = 0;
    for (int stops = 0; stops < 40; ++stops) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Tab);
        static_cast<void>(QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, 2000));
        QWidget* focused = QApplication::focusWidget();
        if (!focused || focused->window() != dialog || focused == first) break;
        if (!first) first = focused;
        auto* button = qobject_cast<QAbstractButton*>(focused);
        if (!button || (!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button))) continue;
        ++checked;
        std::pair<QRect, QWidget*> ring;
        QRect ink;
        const bool fits = QTest::qWaitFor(
            [&] {
                ring = ringIn(dialog);
                ink = PictureTest::paintedExtent(button).translated(button->mapToGlobal(QPoint(0, 0)));
                return ring.second == button && !ink.isEmpty() && ring.first.contains(ink) &&
                       ring.first.width() <= ink.width() + slack &&
                       ring.first.height() <= button->height() + slack;
            },
            5000);
        const std::string measured = std::string(what) + ": \"" + button->text().toStdString() + "\" at " +
                                     rectText(globalRect(button)) + ", box and text " + rectText(ink) +
                                     ", ring " + (ring.second ? rectText(ring.first) : std::string("none"));
        record(measured);
        EXPECT_TRUE(fits) << measured;
    }
    return checked;
}

// The program in English and in Spanish, whose texts are longer.
class CheckBoxRing : public OverTheWindow
{
};

TEST_P(CheckBoxRing, GoesRoundTheBoxAndItsTextInPreferencesAndTheBatch)
{
    const std::pair<const char*, std::function<QToolButton*(PluginUI&)>> dialogs[] = {
        {"OptionsUIClass", [](PluginUI& w) { return w.btnOption; }},
        {"LrkBatchUIClass", [](PluginUI& w) { return w.btnBatch; }},
    };
    run([&](PluginUI& w) {
        for (const auto& dialog : dialogs) {
            SCOPED_TRACE(dialog.first);
            const QString name = QLatin1String(dialog.first);
            int checked = 0;
            OnFirstDialog watch([&](QDialog* d) { return d->objectName() == name; },
                                [&](QDialog* shown) {
                                    WholeProgram::settled(shown);
                                    checked = ringsRoundTheirBoxAndText(shown, dialog.first);
                                });
            QApplication::setActiveWindow(&w);
            WAIT_FOR(w.isActiveWindow());
            click(dialog.second(w));
            WAIT_FOR(watch.seen);
            WAIT_FOR(!QApplication::activeModalWidget());
            // "Use OS File Dialog" and the top panel's lock; the batch's
            // "Include All Subfolders".
            EXPECT_GE(checked, 1);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, CheckBoxRing,
                         testing::Values(Desk{false, "en", "English"}, Desk{false, "es", "Spanish"},
                                         Desk{true, "en", "EnglishWithAWindowManager"},
                                         Desk{true, "es", "SpanishWithAWindowManager"}),
                         deskName);

// --- Boxes over their window -------------------------------------------------

// The box's frame where the X server shows it, against the window's: the
// box's middle over the window's across, and within a title bar's height of
// it up and down (the toolkit centres a box's own area over the window's).
// Without a window manager the toolkit guesses the frames, and places a box
// up to ten pixels to a side.
void expectOverTheWindow(QWidget& w, QDialog* box, const char* what)
{
    const int across = WholeProgram::WindowManager::managed() ? 2 : 12;
    WholeProgram::settled(box);
    const QRect frame = frameOnScreen(box), window = frameOnScreen(&w);
    const std::string measured = std::string(what) + " at " + rectText(frame) + " over the window at " +
                                 rectText(window) + " on " + rectText(w.screen()->geometry()) +
                                 ", titled \"" + box->windowTitle().toStdString() + "\"";
    record(measured);
    EXPECT_LE(std::abs(frame.center().x() - window.center().x()), across) << measured;
    EXPECT_LE(std::abs(frame.center().y() - window.center().y()), 40) << measured;
    EXPECT_TRUE(window.contains(frame)) << measured;
}

#ifdef LARKFEN_HAVE_XCB
// The window the X server holds the box transient for.
xcb_window_t transientFor(QWidget* box)
{
    xcb_window_t owner = XCB_WINDOW_NONE;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection)) {
        xcb_get_property_reply_t* value =
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, xcb_window_t(box->winId()),
                                                    XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
                                   nullptr);
        if (value && xcb_get_property_value_length(value) == 4)
            owner = *static_cast<xcb_window_t*>(xcb_get_property_value(value));
        std::free(value);
    }
    xcb_disconnect(connection);
    return owner;
}
#endif

TEST_P(OverTheWindow, ThePublishBoxAndTheSystemDialogsOptionsStandOverTheWindow)
{
    // The system's file dialog, as Preferences' "Use OS File Dialog" stores it.
    {
        QSettings organisation(home.path() + QStringLiteral("/XDG_CONFIG_HOME/QORVA.conf"),
                               QSettings::IniFormat);
        organisation.setValue(QStringLiteral("SystemFileDialog"), true);
    }
    const QString target = file("harbour-out.tif");
    run([&](PluginUI& w) {
        WholeProgram::placeWindow(w, QPoint(0, 0), QSize(1024, 768));
        ASSERT_FALSE(testing::Test::HasFatalFailure());

        // The share menu's first service.
        bool published = false;
        WholeProgram::watchModal<Publish::PublishDialog>(&w, [&](Publish::PublishDialog* dialog) {
            auto* label = dialog->findChild<QLabel*>(QStringLiteral("textLabel"));
            // The sign-in begins 50 ms after the dialog shows and, without
            // the service's keys, ends at once with a line that says so.
            if (!label || !QTest::qWaitFor([&] { return label->text().contains(QLatin1Char(' ')); }, 5000))
                ADD_FAILURE() << "the publish dialog never said where it stands";
            expectOverTheWindow(w, dialog, "the publish dialog");
            published = true;
            dialog->reject();
            return true;
        });
        GUI::PublishMenu* menu = w.publishMenu();
        ASSERT_NE(menu, nullptr);
        QTimer::singleShot(300, menu, [menu] {
            if (menu->popup->isVisible()) click(menu->facebookButton);
        });
        click(w.btnShare);
        WAIT_FOR(published && !QApplication::activeModalWidget());

        // Save As in the system's dialog with a TIFF name: its options box.
        bool optionsSeen = false;
        WholeProgram::watchModal<QDialog>(&w, [&](QDialog* box) {
            if (qobject_cast<QFileDialog*>(box) || !box->findChild<QDialogButtonBox*>()) return false;
            expectOverTheWindow(w, box, "the options box");
            EXPECT_EQ(box->parentWidget(), &w);
            EXPECT_NE(box->windowTitle(), QApplication::applicationDisplayName());
            EXPECT_TRUE(box->windowTitle().contains(QStringLiteral("harbour-out.tif")))
                << box->windowTitle().toStdString();
#ifdef LARKFEN_HAVE_XCB
            EXPECT_EQ(transientFor(box), xcb_window_t(w.winId()));
#endif
            optionsSeen = true;
            box->reject();
            return true;
        });
        chooseInTheToolkitsDialog(w, target);
        QApplication::setActiveWindow(&w);
        WAIT_FOR(w.isActiveWindow());
        QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        WAIT_FOR(optionsSeen && !QApplication::activeModalWidget());
    });
}

// --- The toolkit's file dialogs in the language --------------------------------

// The dialog's detail view on the folder of sixteen names: the names first,
// every column inside the view, a cut title whole in its tool tip.
void expectNamesFirst(QFileDialog* dialog, const QString& folder, const char* what)
{
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree) {
        // The detail view is the toolkit's to show: it is asked for.
        ADD_FAILURE() << what << ": no detail view";
        return;
    }
    dialog->setViewMode(QFileDialog::Detail);
    // Every file of the folder, whatever the dialog's own filter.
    dialog->setNameFilter(QStringLiteral("*"));
    dialog->setDirectory(folder);
    WAIT_FOR(tree->isVisible());
    WholeProgram::expectNamesFirst(tree, WholeProgram::kNamesInFolder, what);
    QHeaderView* header = tree->header();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        record(std::string(what) + ": \"" +
               tree->model()->headerData(column, Qt::Horizontal).toString().toStdString() + "\" " +
               std::to_string(header->sectionSize(column)) + " of " +
               std::to_string(header->sectionSizeHint(column)) + " pixels");
    }
}

TEST_P(OverTheWindow, TheToolkitsFileDialogsGiveTheNamesRoomFirst)
{
    const QString folder = file("names");
    ASSERT_TRUE(WholeProgram::writeNamesFolder(folder));
    run([&](PluginUI& w) {
        // The strokes file's import, among the advanced tools.
        click(w.btnAdvanced);
        WAIT_FOR(w.btnStrokeLoad->isVisible());
        bool strokes = false;
        WholeProgram::watchModal<QFileDialog>(&w, [&](QFileDialog* dialog) {
            expectNamesFirst(dialog, folder, "Import Strokes");
            strokes = true;
            dialog->reject();
            return true;
        });
        click(w.btnStrokeLoad);
        WAIT_FOR(strokes && !QApplication::activeModalWidget());

        // The batch's "..." for its strokes file.
        bool batch = false;
        WholeProgram::watchModal<LrkBatchUI>(&w, [&](LrkBatchUI* dialog) {
            WholeProgram::watchModal<QFileDialog>(dialog, [&](QFileDialog* files) {
                expectNamesFirst(files, folder, "the batch's strokes file");
                batch = true;
                files->reject();
                return true;
            });
            click(dialog->form()->btnMask);
            if (!QTest::qWaitFor([&] { return batch; }, WholeProgram::kWait))
                ADD_FAILURE() << "the batch's \"...\" opened no file dialog";
            dialog->reject();
            return true;
        });
        click(w.btnBatch);
        WAIT_FOR(batch && !QApplication::activeModalWidget());
    });
}

INSTANTIATE_TEST_SUITE_P(Desks, OverTheWindow,
                         testing::Values(Desk{false, "en", "English"}, Desk{false, "it", "Italian"},
                                         Desk{true, "en", "EnglishWithAWindowManager"},
                                         Desk{true, "it", "ItalianWithAWindowManager"}),
                         deskName);

} // namespace
