// The program driven by the keyboard alone, on the virtual display with real
// key events: every Tab stop of the window, the preferences, the print
// dialog and the question to save shows where the focus is; the top bar's
// commands have keys, shown in their tool tips; F10 and the menus'
// mnemonics reach the menus, whose Run entry shows its key; the arrow, Page,
// Home and End keys move a photograph larger than the view, in the view and
// in the navigator; the share menu's services are chosen by the arrows,
// Tab, Home and End with a visible mark and opened by Return or Space; and
// a start on a photograph shows the hints an Open shows.
#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "DataView/ImageWindow/NavigatorWidget.h"
#include "app/mainwindow/MainWindowSupport.h"
#include "app/mainwindow/OptionsUI.h"
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/startup/tests/WholeProgramTestSupport.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "publish/dialog/PublishDialog.h"
#include "publish/menu/PublishMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Qorva;

// Acts on a top-level widget as soon as it is shown, once: the way a user
// answers a dialog the moment it comes up, without polling for it.
class OnShow : public QObject
{
public:
    OnShow(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act)
        : m_match(std::move(match)), m_act(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    ~OnShow() override { qApp->removeEventFilter(this); }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (m_seen || event->type() != QEvent::Show || !object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        if (!widget->isWindow() || !m_match(widget)) return false;
        m_seen = true;
        actOnceRunning(widget);
        return false;
    }

private:
    // Inside the dialog's own loop: a dialog may show itself and handle
    // events before it runs modally.
    void actOnceRunning(QWidget* widget)
    {
        QPointer<QWidget> shown(widget);
        QTimer::singleShot(10, widget, [this, shown] {
            if (!shown) return;
            const bool running = !shown->isModal() || QApplication::activeModalWidget() == shown ||
                                 QApplication::activePopupWidget() == shown;
            if (running)
                m_act(shown);
            else
                actOnceRunning(shown);
        });
    }

    std::function<bool(QWidget*)> m_match;
    std::function<void(QWidget*)> m_act;
    bool m_seen = false;
};

bool named(QWidget* w, const char* name)
{
    return w->objectName() == QLatin1String(name);
}

// The control a focus widget belongs to: the outermost widget that takes the
// focus and whose focus goes to it (the spin box of its line edit, the view
// of its viewport); not a row of buttons, which takes none and hands it to a
// button of its own.
QWidget* controlOf(QWidget* focused)
{
    QWidget* control = focused;
    for (QWidget* a = focused ? focused->parentWidget() : nullptr; a && !a->isWindow();
         a = a->parentWidget()) {
        QWidget* proxy = a->focusProxy();
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (proxy == focused && a->focusPolicy() != Qt::NoFocus) control = a;
    }
    return control;
}

// The window made the active one, as a window manager does when a dialog
// over it closes.
void activate(QWidget* window)
{
    if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
}

void pressInWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    activate(window);
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// A stroke of the brush across the photograph, taken in once the document
// holds it, so that quitting has a change to ask about.
void drawMark(PluginUI& w)
{
    pressInWindow(&w, Qt::Key_B);
    GPU::FastViewport& viewport = *w.imageWindow()->MasterFastViewport();
    const QPoint from = viewport.rect().center();
    QTest::mousePress(&viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int dx = 4; dx <= 60; dx += 4)
        QTest::mouseMove(&viewport, from + QPoint(dx, 0));
    QTest::mouseRelease(&viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 0));
    WAIT_FOR(w.workSpace().IsChangedStatus() && !w.workSpace().InTransaction() &&
             w.workSpace().BusyMode() == 0);
}

// Tabs through the window until the focus comes round again: each control is
// painted while it holds the focus and again once the focus moved on; the
// pixels that changed at 3:1 or more must reach the length of its outline.
// The stops that show nothing are named in `unmarked`; `stops` counts them all.
void tabThrough(QWidget* window, QStringList& unmarked, int& stops)
{
    stops = 0;
    QSet<QWidget*> seen;
    pressInWindow(window, Qt::Key_Tab);
    for (int step = 0; step < 60; ++step) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QWidget* control = controlOf(focused);
        if (seen.contains(control)) return;
        seen.insert(control);
        ++stops;
        const QRect area = QRect(control->mapTo(window, QPoint(0, 0)), control->size())
                               .adjusted(-3, -3, 3, 3)
                               .intersected(window->rect());
        const QImage on = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        pressInWindow(window, Qt::Key_Tab);
        // The only stop keeps the focus: it is painted without it once.
        const bool alone = !QTest::qWaitFor([&] { return QApplication::focusWidget() != focused; }, 2000);
        if (alone) focused->clearFocus();
        const QImage off = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        if (alone) focused->setFocus(Qt::TabFocusReason);
        int marked = 0;
        for (int y = 0; y < std::min(on.height(), off.height()); ++y)
            for (int x = 0; x < std::min(on.width(), off.width()); ++x)
                if (MainWindowSupport::contrastRatio(on.pixelColor(x, y), off.pixelColor(x, y)) >= 3.0)
                    ++marked;
        // The line just around the control, where the window shows it.
        const QRect bounds(control->mapTo(window, QPoint(0, 0)), control->size());
        const QRegion around = QRegion(bounds.adjusted(-1, -1, 1, 1).intersected(window->rect())) - bounds;
        int outline = 0;
        for (const QRect& r : around)
            outline += r.width() * r.height();
        // Docks beside a control may cover a side of its ring.
        if (2 * marked < outline) {
            const QString name = control->objectName().isEmpty()
                                     ? QLatin1String(control->metaObject()->className())
                                     : control->objectName();
            unmarked << QStringLiteral("%1: %2 of %3").arg(name).arg(marked).arg(outline);
            const QString artifacts = qEnvironmentVariable("LARKFEN_ARTIFACTS");
            if (!artifacts.isEmpty() && QDir().mkpath(artifacts)) {
                on.save(artifacts + QStringLiteral("/focus-%1-on.png").arg(name));
                off.save(artifacts + QStringLiteral("/focus-%1-off.png").arg(name));
            }
        }
        if (alone) return;
    }
    ADD_FAILURE() << "the focus never came round in 60 Tabs";
}

class KeyboardOnly : public WholeProgram::InPrivateHome
{
protected:
    KeyboardOnly() : InPrivateHome("large.jpg") {}

    void SetUp() override
    {
        InPrivateHome::SetUp();
        if (HasFatalFailure()) return;
        // Larger than the window at 100 %, with detail to see it move.
        QImage picture(1800, 1400, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 7 + y / 5) % 256));
        ASSERT_TRUE(picture.save(file("large.jpg"), "JPEG", 90));
    }
};

TEST_F(KeyboardOnly, EveryTabStopOfTheWindowAndItsDialogsShowsTheFocus)
{
    setting("LangNo", QStringLiteral("en"));
    QStringList window, preferences, print, question;
    int windowStops = 0, preferencesStops = 0, printStops = 0, questionStops = 0;
    run([&](PluginUI& w) {
        tabThrough(&w, window, windowStops);
        if (testing::Test::HasFatalFailure()) return;

        // Each dialog opened by its key, tabbed through, closed with Escape.
        const auto throughDialog = [&](const char* name, QKeySequence key, QStringList& unmarked,
                                       int& stops) {
            OnShow hook([name](QWidget* shown) { return named(shown, name); },
                        [&](QWidget* dialog) {
                            tabThrough(dialog, unmarked, stops);
                            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
                        });
            activate(&w);
            QTest::keySequence(w.windowHandle(), key);
            WAIT_FOR(hook.seen() && QApplication::activeModalWidget() == nullptr);
        };
        throughDialog("OptionsUIClass", w.actionSet()->preferencesMenuItem()->shortcut(), preferences,
                      preferencesStops);
        throughDialog("PrintDlgClass", QKeySequence::Print, print, printStops);

        // A mark, so that quitting asks; the question is cancelled.
        ASSERT_NO_FATAL_FAILURE(drawMark(w));
        OnShow hook([](QWidget* shown) { return shown->findChild<QAbstractButton*>("discardButton"); },
                    [&](QWidget* dialog) {
                        tabThrough(dialog, question, questionStops);
                        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
                    });
        activate(&w);
        QTest::keySequence(w.windowHandle(), w.actionSet()->quitMenuItem()->shortcut());
        WAIT_FOR(hook.seen() && QApplication::activeModalWidget() == nullptr);
        EXPECT_TRUE(w.isVisible());
    });
    for (const auto& surface :
         {std::make_pair("window", &window), std::make_pair("preferences", &preferences),
          std::make_pair("print", &print), std::make_pair("question", &question)})
        EXPECT_TRUE(surface.second->isEmpty())
            << surface.first << ": " << surface.second->join(QStringLiteral(", ")).toStdString();
    // Enough stops to tell a ring from nothing: the question has its three buttons.
    EXPECT_GE(windowStops, 3);
    EXPECT_GE(preferencesStops, 6);
    // Without a printer only Cancel takes the focus.
    EXPECT_GE(printStops, 1);
    EXPECT_EQ(questionStops, 3);
}

// The key shown at the end of a tool tip: "Batch Processing (Ctrl+B)".
QKeySequence keyOfTip(const QString& tip)
{
    const int open = tip.lastIndexOf(QLatin1String(" ("));
    if (open < 0 || !tip.endsWith(QLatin1Char(')'))) return QKeySequence();
    return QKeySequence(tip.mid(open + 2, tip.size() - open - 3), QKeySequence::PortableText);
}

TEST_F(KeyboardOnly, TheTopBarsCommandsHaveTheKeysTheirTipsShow)
{
    setting("LangNo", QStringLiteral("en"));
    run([&](PluginUI& w) {
        QWindow* window = w.windowHandle();
        const auto keyOf = [](QAbstractButton* button) {
            const QKeySequence key = keyOfTip(button->toolTip());
            EXPECT_FALSE(key.isEmpty())
                << button->objectName().toStdString() << ": " << button->toolTip().toStdString();
            return key;
        };
        WAIT_FOR(!keyOfTip(w.btnBatch->toolTip()).isEmpty());

        // The panel modes: Advanced shows the strokes file's buttons.
        QTest::keySequence(window, keyOf(w.btnAdvanced));
        WAIT_FOR(w.btnAdvanced->isChecked() && w.btnStrokeSave->isVisible());
        QTest::keySequence(window, keyOf(w.btnExpress));
        WAIT_FOR(w.btnExpress->isChecked() && !w.btnStrokeSave->isVisible());
        QTest::keySequence(window, keyOf(w.btnAdvanced));
        WAIT_FOR(w.btnStrokeSave->isVisible());

        // The marks shown and hidden.
        const bool shown = w.btnShowStroke->isChecked();
        QTest::keySequence(window, keyOf(w.btnShowStroke));
        WAIT_FOR(w.btnShowStroke->isChecked() != shown);

        // Each dialog and the share menu by its key, closed with Escape.
        const struct
        {
            QAbstractButton* button;
            const char* window;
        } dialogs[] = {
            {w.btnBatch, "LrkBatchUIClass"}, {w.btnOption, "OptionsUIClass"}, {w.btnStrokeSave, nullptr}};
        for (const auto& d : dialogs) {
            SCOPED_TRACE(d.button->objectName().toStdString());
            const char* name = d.window;
            // The strokes files' dialogs are the toolkit's own file dialogs.
            OnShow hook(
                [name](QWidget* shown) { return name ? named(shown, name) : shown->inherits("QFileDialog"); },
                [](QWidget* dialog) {
                    // The toolkit's file dialog may first close its completer
                    // with Escape; what counts here is only that it came.
                    if (dialog->inherits("QFileDialog"))
                        static_cast<QDialog*>(dialog)->reject();
                    else
                        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
                });
            activate(&w);
            QTest::keySequence(window, keyOf(d.button));
            WAIT_FOR(hook.seen() && QApplication::activeModalWidget() == nullptr);
        }
        // The share menu runs its own loop while it is open.
        QMenu* services = w.btnShare->menu();
        ASSERT_NE(services, nullptr);
        OnShow shareMenu([services](QWidget* shown) { return shown == services; },
                         [](QWidget* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
        activate(&w);
        QTest::keySequence(window, keyOf(w.btnShare));
        WAIT_FOR(shareMenu.seen() && !services->isVisible());
        // The strokes file's import names its key as the export does.
        EXPECT_FALSE(keyOf(w.btnStrokeLoad).isEmpty());
    });
}

TEST_F(KeyboardOnly, F10AndTheMnemonicsReachTheMenusAndRunShowsItsKey)
{
    // English keeps the menu texts as they are named, without letters; the
    // translations give Preferences, Quit and the question's Cancel theirs.
    setting("LangNo", QStringLiteral("de"));
    run([&](PluginUI& w) {
        TLarkfenActionSet& set = *w.actionSet();
        QWindow* window = w.windowHandle();
        // F10 opens the first menu; the arrow keys go on to Run.
        QTest::keyClick(window, Qt::Key_F10);
        WAIT_FOR(set.fileMenu()->isVisible());
        QTest::keyClick(set.fileMenu(), Qt::Key_Right);
        WAIT_FOR(set.runMenu()->isVisible());
        EXPECT_EQ(set.runMenuItem()->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
        QTest::keyClick(set.runMenu(), Qt::Key_Escape);
        WAIT_FOR(!set.runMenu()->isVisible());

        // The File menu by F10, then the Preferences entry by its letter.
        OnShow preferences([](QWidget* shown) { return named(shown, "OptionsUIClass"); },
                           [](QWidget* dialog) { QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape); });
        QTest::keyClick(window, Qt::Key_F10);
        WAIT_FOR(set.fileMenu()->isVisible());
        QTest::keyClick(set.fileMenu(), Qt::Key_E);
        WAIT_FOR(preferences.seen() && QApplication::activeModalWidget() == nullptr);
        EXPECT_FALSE(set.fileMenu()->isVisible());

        // Quit by its letter asks about a mark; the question's Cancel by its own.
        ASSERT_NO_FATAL_FAILURE(drawMark(w));
        activate(&w);
        QString cancelText;
        OnShow question([](QWidget* shown) { return shown->findChild<QAbstractButton*>("discardButton"); },
                        [&](QWidget* dialog) {
                            cancelText = dialog->findChild<QAbstractButton*>("cancelButton")->text();
                            QTest::keyClick(dialog->windowHandle(), Qt::Key_A, Qt::AltModifier);
                        });
        QTest::keyClick(window, Qt::Key_F10);
        WAIT_FOR(set.fileMenu()->isVisible());
        QTest::keyClick(set.fileMenu(), Qt::Key_B);
        WAIT_FOR(question.seen() && QApplication::activeModalWidget() == nullptr);
        EXPECT_EQ(cancelText, QStringLiteral("&Abbrechen"));
        // Cancelled: the window stays with its mark.
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.workSpace().IsChangedStatus());
    });
}

// Tabs until the focus is on the widget; false when it never comes.
bool tabTo(QWidget* window, QWidget* target)
{
    for (int step = 0; step < 60; ++step) {
        if (QApplication::focusWidget() == target) return true;
        pressInWindow(window, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return QApplication::focusWidget() == target;
}

TEST_F(KeyboardOnly, ArrowPageHomeAndEndKeysMoveAPhotographLargerThanTheView)
{
    run([&](PluginUI& w) {
        GPU::FastViewport& view = *w.imageWindow()->MasterFastViewport();
        // Fitted at the start; zoomed in with its key until larger than the view.
        const auto larger = [&] {
            const double z = view.ImageZoom();
            // Room for a page in each direction from a corner.
            return 1800 * z > 2.5 * view.width() && 1400 * z > 2.5 * view.height();
        };
        for (int step = 0; step < 12 && !larger(); ++step) {
            const double before = view.ImageZoom();
            pressInWindow(&w, Qt::Key_Plus);
            WAIT_FOR(view.ImageZoom() > before);
        }
        ASSERT_TRUE(larger() && w.imageWindow()->ImageLargerViewport());
        ASSERT_TRUE(tabTo(&w, &view));
        const auto pivot = [&] { return view.ImagePivot(); };
        const double z = view.ImageZoom();
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            pressInWindow(&w, key, modifiers);
        };

        press(Qt::Key_Home);
        WAIT_FOR(pivot().x < view.width() / z && pivot().y < view.height() / z);
        const PointT<double> corner = pivot();
        press(Qt::Key_Right);
        WAIT_FOR(pivot().x > corner.x);
        EXPECT_DOUBLE_EQ(pivot().y, corner.y);
        press(Qt::Key_Down);
        WAIT_FOR(pivot().y > corner.y);
        const PointT<double> stepped = pivot();
        press(Qt::Key_Left);
        WAIT_FOR(pivot().x < stepped.x);
        press(Qt::Key_Up);
        WAIT_FOR(pivot().y < stepped.y);
        // A page from the corner is nearly a view's height; with Shift, its width.
        press(Qt::Key_Home);
        WAIT_FOR(pivot().x == corner.x && pivot().y == corner.y);
        press(Qt::Key_PageDown);
        WAIT_FOR(pivot().y > corner.y);
        EXPECT_NEAR(pivot().y - corner.y, 0.9 * view.height() / z, 1.5);
        press(Qt::Key_PageDown, Qt::ShiftModifier);
        WAIT_FOR(pivot().x > corner.x);
        EXPECT_NEAR(pivot().x - corner.x, 0.9 * view.width() / z, 1.5);
        press(Qt::Key_End);
        WAIT_FOR(pivot().x > 1800 - view.width() / z && pivot().y > 1400 - view.height() / z);

        // The navigator's frame answers the same keys.
        GPU::FastViewport* overview = w.navigator()->NavigatorFastViewport();
        ASSERT_TRUE(tabTo(&w, overview));
        const PointT<double> end = pivot();
        press(Qt::Key_Left);
        WAIT_FOR(pivot().x < end.x);
        press(Qt::Key_Home);
        WAIT_FOR(pivot().x == corner.x && pivot().y == corner.y);
    });
}

// Ctrl+Shift+P opens the share menu with the mark on the first service, as
// a menu opened by its key does; then each key moves the mark; Return opens
// the Flickr dialog, the third service; once more with Space on the Tumblr
// button, reached backwards from the top.
TEST_F(KeyboardOnly, TheShareMenusServicesAreChosenAndOpenedByKeys)
{
    setting("LangNo", QStringLiteral("en"));
    QList<int> chosen;
    QStringList opened;
    int ringPixels = 0, outline = 0;
    run([&](PluginUI& w) {
        GUI::PublishMenu* menu = w.publishMenu();
        ASSERT_NE(menu, nullptr);
        WAIT_FOR(w.btnShare->isEnabled());
        const QList<QAbstractButton*> services{menu->facebookButton, menu->twitterButton, menu->flickrButton,
                                               menu->tumblrButton, menu->googleButton};
        WholeProgram::watchModal<Publish::PublishDialog>(&w, [&](Publish::PublishDialog* dialog) {
            opened << QLatin1String(dialog->metaObject()->className());
            dialog->reject();
            return opened.size() == 2;
        });
        const auto inMenu = [&](const std::function<void(QWidget*)>& keys) {
            OnShow hook([&](QWidget* shown) { return shown == menu->popup; }, keys);
            pressInWindow(&w, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
            WAIT_FOR(hook.seen() && !QApplication::activePopupWidget() && !QApplication::activeModalWidget());
        };
        const auto press = [&](QWidget* popup, Qt::Key key) {
            QTest::keyClick(popup->windowHandle(), key);
            chosen << int(services.indexOf(menu->chosenButton()));
        };
        const int before = opened.size();
        const auto atOpen = [&] { chosen << int(services.indexOf(menu->chosenButton())); };
        inMenu([&](QWidget* popup) {
            atOpen();
            // The mark around Facebook, gone once Twitter has it.
            const QAbstractButton* first = services[0];
            const QRect bounds(first->mapTo(popup, QPoint(0, 0)), first->size());
            const QRect area = bounds.adjusted(-2, -2, 2, 2);
            const QImage on = popup->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
            press(popup, Qt::Key_Down);
            const QImage off = popup->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < std::min(on.height(), off.height()); ++y)
                for (int x = 0; x < std::min(on.width(), off.width()); ++x)
                    if (MainWindowSupport::contrastRatio(on.pixelColor(x, y), off.pixelColor(x, y)) >= 3.0)
                        ++ringPixels;
            outline = 2 * (bounds.width() + bounds.height()) + 4;
            for (const Qt::Key key : {Qt::Key_End, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_Tab,
                                      Qt::Key_Right, Qt::Key_Left, Qt::Key_Down})
                press(popup, key);
            QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
        });
        WAIT_FOR(opened.size() == before + 1);
        inMenu([&](QWidget* popup) {
            atOpen();
            press(popup, Qt::Key_Up);
            press(popup, Qt::Key_Backtab);
            QTest::keyClick(popup->windowHandle(), Qt::Key_Space);
        });
        WAIT_FOR(opened.size() == before + 2);
    });
    EXPECT_EQ(chosen, (QList<int>{0, 1, 4, 0, 4, 0, 1, 2, 1, 2, 0, 4, 3}));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Qorva::Publish::FlickrPublisher"),
                                   QStringLiteral("Qorva::Publish::TumblrPublisher")}));
    EXPECT_GE(2 * ringPixels, outline)
        << ringPixels << " of " << outline << " pixels mark the chosen service";
}

// Types a path into the program's file dialog and confirms it with Return.
void typeIntoFileDialog(QWidget* shown, const QString& path)
{
    auto* dialog = qobject_cast<Document::FileFormat::QorvaFileDialog*>(shown);
    ASSERT_NE(dialog, nullptr);
    QLineEdit* name = dialog->lineEdit();
    activate(dialog);
    // Refused after a while rather than left open, should the name not take.
    QTimer::singleShot(20000, dialog, &QDialog::reject);
    name->setFocus(Qt::TabFocusReason);
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, path);
    // The completion list opens once the folder's entries have come in, at
    // the machine's pace; while it is open, Return only closes it, as it
    // does for a user, who presses it again.
    const QPointer<QDialog> open(dialog);
    for (int presses = 0; open && open->isVisible() && presses < 5; ++presses) {
        if (name->text() != path) {
            name->selectAll();
            QTest::keyClicks(name, path);
        }
        QTest::keyClick(name, Qt::Key_Return);
        if (open && open->isVisible()) QTest::qWait(100);
    }
}

bool isFileDialog(QWidget* shown)
{
    return qobject_cast<Document::FileFormat::QorvaFileDialog*>(shown) != nullptr;
}

TEST_F(KeyboardOnly, AStartOnAPhotographShowsTheHintsAnOpenShows)
{
    setting("LangNo", QStringLiteral("en"));
    ASSERT_TRUE(QFile::copy(file("large.jpg"), file("other.jpg")));
    QString atStart, afterOpen, welcome;
    run([&](PluginUI& w) {
        atStart = w.PLtextInfo->toPlainText();
        welcome = QTextDocumentFragment::fromHtml(QCoreApplication::translate("PluginUI", "startTEXT"))
                      .toPlainText();
        OnShow open(isFileDialog, [&](QWidget* dialog) { typeIntoFileDialog(dialog, file("other.jpg")); });
        pressInWindow(&w, Qt::Key_O, Qt::ControlModifier);
        WAIT_FOR(open.seen() && w.windowTitle().contains(QStringLiteral("other.jpg")) &&
                 !PluginUI::isLoading());
        afterOpen = w.PLtextInfo->toPlainText();
    });
    EXPECT_NE(atStart, welcome);
    EXPECT_EQ(atStart, afterOpen);
}

} // namespace
