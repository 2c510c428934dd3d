// The program started in each language on the virtual display. In German and
// in Japanese the menu titles, the top bar's buttons, the tool palette's tool
// tips, the help page, the save dialog and the message of a file that cannot
// be read all read in the language, not in English; in every language no text of the
// window, of each tool's options or of the preferences, batch and save
// dialogs is cut off at their default sizes. Grabs of the window and the
// dialogs go to the artefact folder.
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/startup/LarkfenStartup.h"
#include "app/startup/tests/WholeProgramTestSupport.h"

#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/model/QorvaFileSystemModel.h"
#include "gui/docking/ToolPalette.h"
#include "gui/kit/ColumnScrollArea.h"
#include "pixels/testsupport/OnModal.h"
#include "pixels/testsupport/Settle.h"
#include "retouch/filterui/EvalProgressBar.h"
#include "retouch/filterui/LarkfenForm.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Qorva;

QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Expects the text to be there and not to be the English one.
void expectTranslated(const QString& text, const char* english)
{
    const QString shown = plain(text);
    EXPECT_FALSE(shown.trimmed().isEmpty()) << english;
    EXPECT_NE(shown, plain(QString::fromLatin1(english))) << english;
}

// The texts that do not fit: a label without word wrap, a button, a check
// box or a group title narrower than its text needs, or one whose text runs
// past what its ancestors leave visible.
QStringList truncatedTexts(QWidget* root)
{
    QStringList found;
    // `textEnd` is where the text ends, from the widget's left edge.
    const auto note = [&](QWidget* w, const QString& text, int needed, int textEnd) {
        if (!w->isVisible() ||
            std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }) < 2)
            return;
        const QRect shown = w->visibleRegion().boundingRect();
        // Scrolled out of sight altogether is not cut off.
        if (shown.isEmpty()) return;
        if (w->width() < needed || shown.left() > 0 || shown.right() + 1 < textEnd)
            found.append(QStringLiteral("%1 \"%2\" (%3 of %4 shown, %5 needed)")
                             .arg(w->objectName(), text)
                             .arg(shown.width())
                             .arg(w->width())
                             .arg(needed));
    };
    const auto advance = [](QWidget* w, const QString& text) {
        return w->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')));
    };
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || label->text().isEmpty()) continue;
        const int text = advance(label, label->text());
        const int end = (label->alignment() & Qt::AlignHCenter) ? (label->width() + text) / 2
                        : (label->alignment() & Qt::AlignRight) ? label->width()
                                                                : text;
        note(label, label->text(), label->minimumSizeHint().width(), end);
    }
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty()) continue;
        // A tool button that shows its icon alone keeps its text for the tip.
        auto* tool = qobject_cast<QToolButton*>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) continue;
        const int text = advance(button, button->text());
        // Push and tool buttons centre their text; check boxes and radio
        // buttons put it after the indicator.
        const bool centred = qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button);
        const int end = centred ? (button->width() + text) / 2 : button->sizeHint().width() - 2;
        note(button, button->text(), centred ? text : button->sizeHint().width(), end);
    }
    for (QGroupBox* group : root->findChildren<QGroupBox*>())
        note(group, group->title(), advance(group, group->title()), advance(group, group->title()) + 8);
    return found;
}

// Counts the layout requests that any object of the application receives.
class LayoutRequests : public QObject
{
public:
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) ++seen;
        return false;
    }
};

// Handles events until the layouts have caught up with the last change. A
// text or a panel changed by a queued call or a timer asks for a new layout
// through a posted request, and each layout that changes asks the one above
// it for another in a later round, so a look taken while some are pending
// sees the old geometry; when that look comes depends on the machine's load.
// Layouts that go on asking for each other fail the test here.
void settleLayouts()
{
    LayoutRequests requests;
    QCoreApplication::instance()->installEventFilter(&requests);
    Qorva::TestSupport::Settle(
        "the layouts",
        [&] {
            requests.seen = 0;
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return requests.seen == 0;
        },
        /*pauseMs=*/0);
    QCoreApplication::instance()->removeEventFilter(&requests);
}

struct Language
{
    const char* code;
    const char* name;
};

void PrintTo(const Language& l, std::ostream* os)
{
    *os << l.code;
}

class InterfaceInLanguage : public ::testing::TestWithParam<Language>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        WholeProgram::usePrivateHome(m_home.path());
        // The language is chosen the way the preferences store it.
        WholeProgram::storeSetting(m_home.path(), "LangNo", QLatin1String(GetParam().code));

        m_artefacts =
            qEnvironmentVariable("LARKFEN_ARTIFACTS", QDir::currentPath() + QStringLiteral("/artifacts")) +
            QLatin1Char('/') +
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                .replace(QLatin1Char('/'), QLatin1Char('-'));
        QDir().mkpath(m_artefacts);
    }

    QString file(const char* name) const { return m_home.path() + QLatin1Char('/') + QLatin1String(name); }

    void keep(QWidget* widget, const char* name)
    {
        widget->grab().save(m_artefacts +
                            QStringLiteral("/%1-%2.png").arg(++m_step).arg(QLatin1String(name)));
    }

    // Runs the check on the first modal window that shows while `start` runs
    // or after it, as a load's message does; returns whether one showed.
    bool onModal(const std::function<void()>& start, const std::function<void(QWidget*)>& check)
    {
        bool seen = false;
        Qorva::TestSupport::OnModal<QWidget> modal([&](QWidget* window) {
            if (seen) return;
            seen = true;
            check(window);
        });
        start();
        return QTest::qWaitFor([&] { return seen; }, WholeProgram::kWait);
    }

    // Starts the program on a small photograph and hands its window to
    // `drive` once it is shown; the program must then quit by itself.
    void run(const std::function<void(PluginUI&)>& drive);

    // Waits for the photograph to be shown in the window.
    void waitForPhotograph(PluginUI& w);

    QTemporaryDir m_home;
    QString m_artefacts;
    int m_step = 0;
};

void InterfaceInLanguage::waitForPhotograph(PluginUI& w)
{
    WAIT_FOR(w.windowTitle().contains(QStringLiteral("photo.png")));
    WAIT_FOR(w.actionSet()->runAction()->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    keep(&w, "window");
}

void InterfaceInLanguage::run(const std::function<void(PluginUI&)>& drive)
{
    {
        QImage photo(160, 120, QImage::Format_RGB32);
        QPainter painter(&photo);
        painter.fillRect(photo.rect(), QColor(90, 120, 60));
        painter.fillRect(QRect(40, 30, 60, 40), QColor(200, 180, 150));
        painter.end();
        ASSERT_TRUE(photo.save(file("photo.png"), "PNG"));
    }
    const int code = WholeProgram::runProgram(file("photo.png"), [&](PluginUI& w) {
        waitForPhotograph(w);
        if (!testing::Test::HasFatalFailure()) drive(w);
        if (!testing::Test::HasFatalFailure()) w.actionSet()->quitMenuItem()->trigger();
    });
    EXPECT_EQ(code, 0) << "-1: the window never came up";
}

class TranslatedInterface : public InterfaceInLanguage
{
};

TEST_P(TranslatedInterface, MenusButtonsToolsAndDialogsReadInTheLanguage)
{
    {
        // A PNG signature followed by bytes that make no chunk.
        QFile broken(file("broken.png"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("\x89PNG\r\n\x1a\n", 8);
        broken.write(QByteArray(64, '\x5a'));
    }
    run([&](PluginUI& w) {
        // The menu titles.
        const TLarkfenActionSet* actions = w.actionSet();
        expectTranslated(actions->fileMenu()->title(), "File");
        expectTranslated(actions->runMenu()->title(), "&Run");
        expectTranslated(actions->helpMenu()->title(), "&Help");
        // Each entry of the File menu has a mnemonic of its own, the recent
        // files' submenu among them.
        QStringList letters;
        for (QAction* entry : actions->fileMenu()->actions()) {
            if (entry->isSeparator() || !entry->isVisible()) continue;
            const int at = entry->text().indexOf(QLatin1Char('&'));
            EXPECT_TRUE(at >= 0 && at + 1 < entry->text().size()) << entry->text().toStdString();
            if (at >= 0) letters << entry->text().mid(at + 1, 1).toLower();
        }
        EXPECT_TRUE(letters.size() >= 3 && letters.removeDuplicates() == 0)
            << letters.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(w.recentFilesMenu()->title().indexOf(QLatin1Char('&')), -1)
            << w.recentFilesMenu()->title().toStdString();

        // The top bar's buttons speak through their tool tips.
        const struct
        {
            QToolButton* button;
            const char* english;
        } bar[] = {
            {w.btnFileLoad, "Open Image"},
            {w.btnFileSave, "Save Image As"},
            {w.btnPrint, "Print"},
            {w.btnStrokeLoad, "Load Selection"},
            {w.btnStrokeSave, "Save Selection"},
            {w.btnShowStroke, "Show/Hide Selection"},
            {w.btnBatch, "Batch Processing"},
            {w.btnUndo, "Undo"},
            {w.btnRedo, "Redo"},
            {w.btnRun, "Run"},
            {w.btnHelp, "Help"},
            {w.btnOption, "Preferences"},
        };
        for (const auto& b : bar) {
            ASSERT_NE(b.button, nullptr) << b.english;
            expectTranslated(b.button->toolTip(), b.english);
        }
        // The keys in the tips read as the menus read theirs, with the
        // language's names of the modifiers.
        const struct
        {
            QToolButton* button;
            QKeySequence key;
        } keyed[] = {{w.btnBatch, QKeySequence(Qt::CTRL + Qt::Key_B)},
                     {w.btnShare, QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_P)},
                     {w.btnFileLoad, QKeySequence(Qt::CTRL + Qt::Key_O)}};
        for (const auto& k : keyed) {
            const QString shown = k.key.toString(QKeySequence::NativeText);
            EXPECT_TRUE(k.button->toolTip().endsWith(QStringLiteral(" (%1)").arg(shown)))
                << k.button->toolTip().toStdString() << " for " << shown.toStdString();
            if (QLatin1String(GetParam().code) == QLatin1String("de")) {
                EXPECT_TRUE(shown.startsWith(QStringLiteral("Strg+"))) << shown.toStdString();
            }
        }

        // Every tool of the palette.
        const char* const tools[] = {
            "Selection Brush", "Exclusion Tool", "Eraser",     "Selection Bucket", "Magic Wand",
            "Linear Retouch",  "Local Run",      "Patch Tool", "Spot Remover",     "Clone Stamp",
            "Varisel Brush",   "Hand",           "Zoom"};
        ASSERT_NE(w.toolPalette(), nullptr);
        QStringList tips;
        for (QAction* action : w.toolPalette()->actions())
            if (!action->isSeparator())
                // The shortcut after the name, "(B)", is the same in every language.
                tips.append(
                    plain(action->toolTip()).remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)$"))));
        ASSERT_EQ(tips.size(), int(std::size(tools))) << tips.join(QStringLiteral(", ")).toStdString();
        for (const char* english : tools) {
            EXPECT_FALSE(tips.contains(QLatin1String(english))) << english;
        }
        for (const QString& tip : tips)
            EXPECT_FALSE(tip.trimmed().isEmpty());

        // The help page F1 opens is the language's, and names the tools, the
        // modes and the progress bar's button as the window does.
        QFile help(w.actionSet()->helpPagePath());
        ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << help.fileName().toStdString();
        const QString page = QString::fromUtf8(help.readAll());
        EXPECT_FALSE(page.contains(QLatin1String("<html lang=\"en\">"))) << help.fileName().toStdString();
        for (const QString& tool : tips)
            EXPECT_TRUE(page.contains(tool)) << tool.toStdString();
        for (const QString& named :
             {w.progressBar()->form().buttonCancel->text(), plain(w.btnExpress->text()),
              plain(w.btnAdvanced->text()), plain(w.btnRun->toolTip()).section(QStringLiteral(" ("), 0, 0)})
            EXPECT_TRUE(page.contains(QStringLiteral("<b>%1</b>").arg(named))) << named.toStdString();

        // The save dialog, cancelled.
        ASSERT_TRUE(onModal([&] { w.saveImage(); },
                            [&](QWidget* dialog) {
                                keep(dialog, "save-dialog");
                                expectTranslated(dialog->windowTitle(), "Save as");
                                int checked = 0;
                                for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
                                    if (QPushButton* save = box->button(QDialogButtonBox::Save)) {
                                        expectTranslated(save->text(), "Save");
                                        ++checked;
                                    }
                                    if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel)) {
                                        expectTranslated(cancel->text(), "Cancel");
                                        ++checked;
                                    }
                                }
                                EXPECT_EQ(checked, 2) << "the dialog's Save and Cancel buttons";
                                static_cast<QDialog*>(dialog)->reject();
                            }));

        // A file that is no picture: the format's message, in the language.
        QString message;
        ASSERT_TRUE(onModal([&] { w.loadImage(file("broken.png")); },
                            [&](QWidget* box) {
                                keep(box, "format-error");
                                auto* messageBox = qobject_cast<QMessageBox*>(box);
                                ASSERT_NE(messageBox, nullptr);
                                message = messageBox->text();
                                messageBox->accept();
                            }));
        // The signature is followed by bytes that make no chunk: the reader fails to read.
        expectTranslated(message, "Read error!");
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedInterface,
                         ::testing::Values(Language{"de", "German"}, Language{"jp", "Japanese"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return info.param.name; });

class SwitchedLanguage : public InterfaceInLanguage
{
};

// Started in German; the save dialog opened, its options shown and hidden
// with the mouse, and closed; Japanese chosen in the preferences with the
// keyboard and confirmed with a click: the next save dialog reads in
// Japanese at once, its options button and the kind of the photograph
// included, and the hint panel shows the tool's hint in Japanese.
TEST_P(SwitchedLanguage, TheSaveDialogReadsInTheLanguageChosenInThePreferences)
{
    const auto click = [](QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    };
    run([&](PluginUI& w) {
        QString german;
        ASSERT_TRUE(onModal([&] { w.saveImage(); },
                            [&](QWidget* modal) {
                                auto* dialog = qobject_cast<Document::FileFormat::QorvaFileDialog*>(modal);
                                ASSERT_NE(dialog, nullptr);
                                QToolButton* options = dialog->buttonOptions();
                                german = options->text();
                                click(options);
                                WAIT_FOR(options->arrowType() == Qt::UpArrow);
                                click(options);
                                WAIT_FOR(options->text() == german);
                                dialog->reject();
                            }));
        ASSERT_TRUE(onModal([&] { w.showOption(); },
                            [&](QWidget* preferences) {
                                auto* languages =
                                    preferences->findChild<QComboBox*>(QStringLiteral("langCombo"));
                                ASSERT_NE(languages, nullptr);
                                languages->setFocus();
                                for (int i = 0; i < languages->count() &&
                                                languages->currentData().toString() != QLatin1String("jp");
                                     ++i)
                                    QTest::keyClick(languages, Qt::Key_Down);
                                ASSERT_EQ(languages->currentData().toString(), QStringLiteral("jp"));
                                click(preferences->findChild<QPushButton*>(QStringLiteral("btnOk")));
                            }));
        // Over the photograph the hint panel keeps the hint of the tool in
        // hand, now in Japanese, not the welcome that asks to open one.
        const auto plainHtml = [](const QString& html) {
            return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
        };
        const auto toolHint = [&] {
            for (QAction* tool : w.toolPalette()->actions())
                if (tool->isChecked()) return plainHtml(tool->statusTip());
            return QString();
        };
        const QString welcome = plainHtml(QCoreApplication::translate("PluginUI", "startTEXT"));
        (void)QTest::qWaitFor(
            [&] { return !toolHint().isEmpty() && w.PLtextInfo->toPlainText().trimmed() == toolHint(); },
            WholeProgram::kWait);
        EXPECT_EQ(w.PLtextInfo->toPlainText().trimmed().toStdString(), toolHint().toStdString());
        EXPECT_NE(w.PLtextInfo->toPlainText().trimmed(), welcome);
        ASSERT_TRUE(
            onModal([&] { w.saveImage(); },
                    [&](QWidget* modal) {
                        auto* dialog = qobject_cast<Document::FileFormat::QorvaFileDialog*>(modal);
                        ASSERT_NE(dialog, nullptr);
                        keep(dialog, "save-dialog-after-the-switch");
                        const QString japanese = QCoreApplication::translate("FileFormat", "Show Options");
                        EXPECT_NE(japanese, german);
                        EXPECT_EQ(dialog->buttonOptions()->text().toStdString(), japanese.toStdString());
                        const QString photo = file("photo.png");
                        const QString kind = QFileIconProvider().type(QFileInfo(photo));
                        const auto shown = [&] { return dialog->model()->index(photo, 2).data().toString(); };
                        (void)QTest::qWaitFor([&] { return shown() == kind; }, WholeProgram::kWait);
                        EXPECT_EQ(shown().toStdString(), kind.toStdString());
                        dialog->reject();
                    }));
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, SwitchedLanguage, ::testing::Values(Language{"de", "German"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return info.param.name; });

class LayoutInLanguage : public InterfaceInLanguage
{
protected:
    void expectAllShown(QWidget* root, const char* where)
    {
        settleLayouts();
        const QStringList cut = truncatedTexts(root);
        EXPECT_TRUE(cut.isEmpty()) << where << ": " << cut.join(QStringLiteral(" | ")).toStdString();
    }
};

TEST_P(LayoutInLanguage, NoTextIsCutOffAtTheDefaultSizes)
{
    run([&](PluginUI& w) {
        expectAllShown(&w, "window");
        // Each tool shows its own options in the panel, the advanced mode
        // all of them.
        for (QToolButton* mode : {w.btnExpress, w.btnAdvanced}) {
            mode->click();
            QCoreApplication::processEvents();
            for (QAction* action : w.toolPalette()->actions()) {
                if (action->isSeparator()) continue;
                action->trigger();
                QCoreApplication::processEvents();
                expectAllShown(&w, qPrintable(mode->objectName() + QLatin1Char(' ') + action->text()));
            }
        }
        keep(&w, "advanced");
        const auto dialog = [&](const std::function<void()>& open, const char* name) {
            EXPECT_TRUE(onModal(open, [&](QWidget* d) {
                settleLayouts();
                keep(d, name);
                expectAllShown(d, name);
                static_cast<QDialog*>(d)->reject();
            })) << name;
        };
        dialog([&] { w.showOption(); }, "preferences");
        dialog([&] { w.showBatch(); }, "batch");
        dialog([&] { w.saveImage(); }, "save");
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutInLanguage,
                         ::testing::Values(Language{"en", "English"}, Language{"de", "German"},
                                           Language{"fr", "French"}, Language{"es", "Spanish"},
                                           Language{"it", "Italian"}, Language{"pt", "Portuguese"},
                                           Language{"jp", "Japanese"}, Language{"ru", "Russian"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return info.param.name; });

// The eraser's options in a window of 1024 x 768, chosen by its key: the
// parameter area shows its bar only where the panel does not fit at the
// column's whole width, in either mode and after the other one (a mode
// switch passes through a panel that needs the bar for a moment), and
// without a bar the panel, its mode row with it, takes the whole width and
// the Tool Options group stands whole.
class ToolOptionsRow : public InterfaceInLanguage
{
protected:
    static void expectBarOnlyWhereNeeded(PluginUI& w, const char* where)
    {
        settleLayouts();
        GUI::ColumnScrollArea* area = w.parameterArea();
        QWidget* panel = area->widget();
        ASSERT_NE(panel, nullptr) << where;
        const int whole = area->barlessWidth();
        const int needed = area->heightNeeded(whole);
        const bool bar = area->verticalScrollBar()->isVisible();
        EXPECT_EQ(bar, needed > area->contentsRect().height())
            << where << ": panel needs " << needed << " at " << whole << ", area "
            << area->contentsRect().height();
        if (bar) return;
        EXPECT_EQ(panel->width(), whole) << where;
        const Document::Filters::Ui_Larkfen& form = w.filter()->form();
        EXPECT_TRUE(form.toolsEraseMode->isVisible()) << where;
        const int groupBottom =
            form.grpToolsOption->mapTo(area->viewport(), QPoint(0, form.grpToolsOption->height())).y();
        EXPECT_LE(groupBottom, area->viewport()->height()) << where;
    }
};

TEST_P(ToolOptionsRow, TheEraserModeRowTakesItsFormFromTheColumnWithoutABar)
{
    run([&](PluginUI& w) {
        w.resize(1024, 768);
        settleLayouts();
        QApplication::setActiveWindow(&w);
        QCoreApplication::processEvents();
        QTest::keyClick(w.windowHandle(), Qt::Key_E);
        const Document::Filters::Ui_Larkfen& form = w.filter()->form();
        WAIT_FOR(form.toolsEraseMode->isVisible());
        for (QToolButton* mode : {w.btnAdvanced, w.btnExpress, w.btnAdvanced, w.btnExpress}) {
            mode->click();
            WAIT_FOR(mode->isChecked());
            expectBarOnlyWhereNeeded(w, qPrintable(mode->objectName()));
            keep(&w, qPrintable(mode->objectName()));
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, ToolOptionsRow,
                         ::testing::Values(Language{"en", "English"}, Language{"fr", "French"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return info.param.name; });

} // namespace
