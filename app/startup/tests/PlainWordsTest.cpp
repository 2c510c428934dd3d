// The program's menus and messages as a new user meets them, on the virtual
// display with real clicks and keys: the menus put the product's name where
// the language puts it; a save into a place that is no folder is headed by
// that cause in the user's language, with a warning and the system's line
// only as a detail; a recent file that was deleted is named as gone and
// taken off the list; the web pages of the Help menu and the top bar give
// their address to copy where no browser can show them; and a JPEG with a
// comment is saved as JPEG without a warning of lost data, its comment kept.
#include "app/mainparts/tests/FakeDesktop.h"
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/startup/tests/WholeProgramTestSupport.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/model/DocumentData.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "formats/manager/FileFormatManager.h"
#include "pixels/identity/AppVars.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace Qorva;

void click(QWidget* widget, const QPoint& at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void focus(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

// Opens a menu of the window's menu bar with a click on its title.
void openMenu(PluginUI& w, QMenu* menu)
{
    QMenuBar* bar = w.actionSet()->menuBar();
    focus(w);
    click(bar, bar->actionGeometry(menu->menuAction()).center());
}

// Clicks an entry of an open menu.
void clickEntry(QMenu* menu, QAction* entry)
{
    click(menu, menu->actionGeometry(entry).center());
}

// What a message box showed, answered with OK.
struct Box
{
    QString text, detail;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;
};

void answerNextBox(QObject* owner, Box& box)
{
    WholeProgram::watchModal<QMessageBox>(owner, [&box](QMessageBox* shown) {
        box.text = shown->text();
        box.detail = shown->detailedText();
        box.icon = shown->icon();
        box.seen = true;
        if (QAbstractButton* ok = shown->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
        return true;
    });
}

// The shown box of the program that is not modal, by its object name.
QMessageBox* shownBox(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return qobject_cast<QMessageBox*>(widget);
    return nullptr;
}

class PlainWords : public WholeProgram::InPrivateHome
{
protected:
    PlainWords() : InPrivateHome("start.jpg") {}

    void SetUp() override
    {
        InPrivateHome::SetUp();
        if (HasFatalFailure()) return;
        // A photograph whose file carries a comment, as many programs write one.
        QImage picture(160, 100, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(60 + x, 90 + y, 120));
        QImageWriter writer(file("start.jpg"), "jpeg");
        writer.setText(QStringLiteral("Description"), QStringLiteral("Created by the test"));
        ASSERT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    }
};

struct MenuTexts
{
    const char* code;
    const char* quit;
    const char* about;
    const char* preferences;
};

void PrintTo(const MenuTexts& texts, std::ostream* os)
{
    *os << texts.code;
}

class MenusInLanguage : public PlainWords, public ::testing::WithParamInterface<MenuTexts>
{
};

// Opened with the mouse: Quit and Preferences at the end of File, About in Help.
TEST_P(MenusInLanguage, PutTheProductsNameWhereTheLanguagePutsIt)
{
    setting("LangNo", QLatin1String(GetParam().code));
    QString quit, about, preferences;
    run([&](PluginUI& w) {
        TLarkfenActionSet& set = *w.actionSet();
        openMenu(w, set.fileMenu());
        WAIT_FOR(set.fileMenu()->isVisible());
        quit = set.quitMenuItem()->text();
        preferences = set.preferencesMenuItem()->text();
        QTest::keyClick(set.fileMenu(), Qt::Key_Escape);
        WAIT_FOR(!set.fileMenu()->isVisible());
        openMenu(w, set.helpMenu());
        WAIT_FOR(set.helpMenu()->isVisible());
        about = set.showAboutAction()->text();
        QTest::keyClick(set.helpMenu(), Qt::Key_Escape);
        WAIT_FOR(!set.helpMenu()->isVisible());
    });
    EXPECT_EQ(quit, QString::fromUtf8(GetParam().quit));
    EXPECT_EQ(about, QString::fromUtf8(GetParam().about));
    // Each entry has its key; Japanese gives it after the text, one Print does not take.
    EXPECT_EQ(preferences, QString::fromUtf8(GetParam().preferences));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MenusInLanguage,
    ::testing::Values(
        MenuTexts{"en", "Quit QORVA Larkfen", "About QOR&VA Larkfen...", "Preferences..."},
        MenuTexts{"de", "QORVA Larkfen &beenden", "Über QOR&VA Larkfen...", "&Einstellungen..."},
        MenuTexts{"jp", "QORVA Larkfen を終了(&Q)", "QORVA Larkfen について(&V)...", "環境設定(&E)..."}),
    [](const ::testing::TestParamInfo<MenuTexts>& info) { return std::string(info.param.code); });

TEST_F(PlainWords, ASaveIntoAFileInsteadOfAFolderIsHeadedByThatCauseInTheUsersLanguage)
{
    setting("LangNo", QStringLiteral("de"));
    const QString blocking = file("notes.txt");
    {
        QFile notes(blocking);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("a file, not a folder");
    }
    Box box;
    run([&](PluginUI& w) {
        WholeProgram::watchModal<Document::FileFormat::QorvaFileDialog>(
            &w, [&](Document::FileFormat::QorvaFileDialog* dialog) {
                QLineEdit* name = dialog->lineEdit();
                focus(*dialog);
                name->setFocus(Qt::MouseFocusReason);
                name->selectAll();
                QTest::keyClick(name, Qt::Key_Backspace);
                QTest::keyClicks(name, blocking + QStringLiteral("/result.jpg"));
                QTest::keyClick(name, Qt::Key_Return);
                return true;
            });
        answerNextBox(&w, box);
        QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        WAIT_FOR(box.seen && !PluginUI::isSaving());
    });
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << box.text.toStdString();
    EXPECT_EQ(lines[0],
              QString::fromUtf8("Das Bild wurde nicht gespeichert: Der gewählte Ordner ist eine Datei."));
    EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("„%1“").arg(blocking))) << lines[1].toStdString();
    EXPECT_FALSE(box.text.contains(qt_error_string(ENOTDIR)));
    EXPECT_EQ(box.detail, qt_error_string(ENOTDIR));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
}

TEST_F(PlainWords, ARecentFileThatWasDeletedIsNamedAsGoneAndTakenOffTheList)
{
    // Opened some day before; deleted while the program runs.
    const QString gone = file("holiday.jpg");
    ASSERT_TRUE(QFile::copy(file("start.jpg"), gone));
    setting("recentFiles", QStringList{gone});
    Box box;
    bool dialogOpened = false;
    QStringList entriesAfter;
    run([&](PluginUI& w) {
        ASSERT_TRUE(QFile::remove(gone));
        TLarkfenActionSet& set = *w.actionSet();
        openMenu(w, set.fileMenu());
        WAIT_FOR(set.fileMenu()->isVisible());
        QMenu* recent = w.recentFilesMenu();
        clickEntry(set.fileMenu(), recent->menuAction());
        WAIT_FOR(recent->isVisible());
        QAction* entry = nullptr;
        for (QAction* action : recent->actions())
            if (action->data().toString() == gone) entry = action;
        ASSERT_NE(entry, nullptr);
        answerNextBox(&w, box);
        // Then the open dialog, in the folder with the name, cancelled.
        WholeProgram::watchModal<Document::FileFormat::QorvaFileDialog>(
            &w, [&](Document::FileFormat::QorvaFileDialog* dialog) {
                dialogOpened = true;
                QTest::keyClick(dialog, Qt::Key_Escape);
                return true;
            });
        clickEntry(recent, entry);
        WAIT_FOR(box.seen && dialogOpened && !PluginUI::isLoading());
        for (QAction* action : w.recentFilesMenu()->actions())
            entriesAfter << action->data().toString();
    });
    EXPECT_TRUE(box.text.contains(QStringLiteral("'%1' no longer exists").arg(gone)))
        << box.text.toStdString();
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_FALSE(entriesAfter.contains(gone));
}

TEST_F(PlainWords, WebPagesWithoutABrowserShowTheirAddressToCopy)
{
    // The desktop's launcher is installed but no browser.
    MainPartsTest::FakeDesktop desktop;
    ASSERT_TRUE(desktop.xdgMime("", ""));
    ASSERT_TRUE(desktop.program(QStringLiteral("xdg-open"), "echo \"$1\" >>\"$0.log\"\nexit 3"));
    QString site, product;
    bool selectable = false;
    run([&](PluginUI& w) {
        TLarkfenActionSet& set = *w.actionSet();
        openMenu(w, set.helpMenu());
        WAIT_FOR(set.helpMenu()->isVisible());
        clickEntry(set.helpMenu(), set.visitSiteAction());
        WAIT_FOR(shownBox("webAddress") != nullptr);
        QMessageBox* box = shownBox("webAddress");
        site = box->text();
        selectable = box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        box->close();
        WAIT_FOR(shownBox("webAddress") == nullptr);
        // The top bar's link to the product's page.
        focus(w);
        click(w.btnLink, w.btnLink->rect().center());
        WAIT_FOR(shownBox("webAddress") != nullptr);
        product = shownBox("webAddress")->text();
        shownBox("webAddress")->close();
    });
    EXPECT_TRUE(site.contains(AppVars::siteHost())) << site.toStdString();
    EXPECT_TRUE(product.contains(AppVars::productUrl())) << product.toStdString();
    EXPECT_TRUE(selectable);
    EXPECT_FALSE(QFile::exists(desktop.path(QStringLiteral("bin/xdg-open.log")))) << "handed to the launcher";
}

TEST_F(PlainWords, AJpegWithACommentIsSavedAsJpegWithoutALostDataWarningAndKeepsIt)
{
    const QString saved = file("saved.jpg");
    QString attention = QStringLiteral("(no dialog)");
    run([&](PluginUI& w) {
        WholeProgram::watchModal<Document::FileFormat::QorvaFileDialog>(
            &w, [&](Document::FileFormat::QorvaFileDialog* dialog) {
                QLabel* label = dialog->form()->labelAttention;
                attention = label->isVisible() ? label->text() : QString();
                QLineEdit* name = dialog->lineEdit();
                focus(*dialog);
                name->setFocus(Qt::MouseFocusReason);
                name->selectAll();
                QTest::keyClick(name, Qt::Key_Backspace);
                QTest::keyClicks(name, saved);
                QTest::keyClick(name, Qt::Key_Return);
                return true;
            });
        QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        WAIT_FOR(QFile::exists(saved) && !PluginUI::isSaving());
    });
    EXPECT_EQ(attention, QString());

    Document::FileFormat::FileFormatManager manager;
    Document::snapshots_t loaded;
    ASSERT_TRUE(manager.LoadData(saved, loaded, nullptr));
    const auto& metadata = loaded.snapshots.last().document->metaData();
    ASSERT_TRUE(metadata && metadata->IsExistSection("/TEXT"));
    EXPECT_EQ(metadata->GetSection("/TEXT")->GetValue("0").toString(),
              QStringLiteral("Description: Created by the test"));
}

} // namespace
