// The program started in German and in Japanese on the virtual display: the
// menu titles, the top bar's buttons, the tool palette's tool tips, the save
// dialog and the message of a file that cannot be read all read in the
// language, not in English. Grabs of the window and of both dialogs go to the
// artefact folder.
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/startup/LarkfenStartup.h"

#include "gui/docking/ToolPalette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qorva;

constexpr int kWait = 60000;

#define WAIT_FOR(condition)                                                                                  \
    do {                                                                                                     \
        QTRY_VERIFY_WITH_TIMEOUT(condition, kWait);                                                          \
        ASSERT_TRUE(condition) << #condition;                                                                \
    } while (0)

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

struct Language
{
    const char* code;
    const char* name;
};

void PrintTo(const Language& l, std::ostream* os)
{
    *os << l.code;
}

class TranslatedInterface : public ::testing::TestWithParam<Language>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString folder = m_home.path() + QLatin1Char('/') + QLatin1String(variable);
            QDir().mkpath(folder);
            qputenv(variable, (std::string(variable) == "HOME" ? m_home.path() : folder).toLocal8Bit());
        }
        // The language is chosen the way the preferences store it.
        QSettings settings(m_home.path() + QStringLiteral("/XDG_CONFIG_HOME/QORVA/Larkfen.conf"),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("LangNo"), QLatin1String(GetParam().code));
        settings.sync();

        m_artefacts =
            qEnvironmentVariable("LARKFEN_ARTIFACTS", QDir::currentPath() + QStringLiteral("/artifacts")) +
            QStringLiteral("/translated-") + QLatin1String(GetParam().code);
        QDir().mkpath(m_artefacts);
    }

    QString file(const char* name) const { return m_home.path() + QLatin1Char('/') + QLatin1String(name); }

    void keep(QWidget* widget, const char* name)
    {
        widget->grab().save(m_artefacts +
                            QStringLiteral("/%1-%2.png").arg(++m_step).arg(QLatin1String(name)));
    }

    // Runs the check on the first modal window that appears while `start`
    // runs; returns whether one appeared.
    bool onModal(const std::function<void()>& start, const std::function<void(QWidget*)>& check)
    {
        bool seen = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || seen || !modal->isVisible()) return;
            seen = true;
            timer.stop();
            check(modal);
        });
        timer.start(100);
        start();
        return QTest::qWaitFor([&] { return seen; }, kWait);
    }

    void drive(PluginUI& w);

    QTemporaryDir m_home;
    QString m_artefacts;
    int m_step = 0;
};

void TranslatedInterface::drive(PluginUI& w)
{
    WAIT_FOR(w.windowTitle().contains(QStringLiteral("photo.png")));
    WAIT_FOR(w.actionSet()->runAction()->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    keep(&w, "window");

    // The menu titles.
    const TLarkfenActionSet* actions = w.actionSet();
    expectTranslated(actions->fileMenu()->title(), "File");
    expectTranslated(actions->runMenu()->title(), "&Run");
    expectTranslated(actions->helpMenu()->title(), "&Help");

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

    w.actionSet()->quitMenuItem()->trigger();
}

TEST_P(TranslatedInterface, MenusButtonsToolsAndDialogsReadInTheLanguage)
{
    {
        QImage photo(160, 120, QImage::Format_RGB32);
        QPainter painter(&photo);
        painter.fillRect(photo.rect(), QColor(90, 120, 60));
        painter.fillRect(QRect(40, 30, 60, 40), QColor(200, 180, 150));
        painter.end();
        ASSERT_TRUE(photo.save(file("photo.png"), "PNG"));
        QFile broken(file("broken.png"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("\x89PNG\r\n\x1a\n", 8);
        broken.write(QByteArray(64, '\x5a'));
    }

    QByteArray program("larkfen"), photo = file("photo.png").toLocal8Bit();
    char* argv[] = {program.data(), photo.data(), nullptr};
    int argc = 2;
    bool driven = false;
    const int code = runLarkfen(argc, argv, [&](PluginUI& w) {
        driven = true;
        drive(w);
        if (testing::Test::HasFatalFailure()) {
            w.workSpace().ClearChangedStatus(w.workSpace().Title());
            QCoreApplication::exit(1);
        }
    });
    ASSERT_TRUE(driven);
    EXPECT_EQ(code, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedInterface,
                         ::testing::Values(Language{"de", "German"}, Language{"jp", "Japanese"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return info.param.name; });

} // namespace
