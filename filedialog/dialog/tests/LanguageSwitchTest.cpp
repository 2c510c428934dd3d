// The one dialog of the process under switches of the interface language,
// made while it is open and while it is hidden between two runs: its window
// texts, the Kind column of its entries, its column menus and the save
// dialog's options button read in the language of the moment, never in one
// that was in use before.
#include "app/core/QorvaApplication.h"
#include "color/planes/PixelPlane.h"
#include "filedialog/dialog/FileDialogFronts.h"
#include "filedialog/dialog/FileDialogViews.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "filedialog/dialog/tests/DialogTestSupport.h"
#include "filedialog/model/QorvaFileSystemModel.h"
#include "formats/core/FileFormatTypes.h"
#include "formats/manager/FileFormatManager.h"

#include <QActionGroup>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

QorvaApplication& application()
{
    return *qobject_cast<QorvaApplication*>(QCoreApplication::instance());
}

// The language change reaches the windows through their event loops: a
// text is waited for before it is compared.
#define EXPECT_TEXT(shown, expected)                                                                         \
    do {                                                                                                     \
        const auto expectedText = (expected);                                                                \
        DialogTest::waitFor([&] { return (shown) == expectedText; });                                        \
        EXPECT_EQ((shown).toStdString(), expectedText.toStdString()) << #shown;                              \
    } while (false)

QString ff(const char* text)
{
    return QCoreApplication::translate("FileFormat", text);
}

// What Qt's own provider calls the entry in the language in use.
QString kindOf(const QString& path)
{
    return QFileIconProvider().type(QFileInfo(path));
}

class LanguageSwitch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QorvaFileDialog::setLastVisitedDirectory(QString());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Archiv")));
        DialogTest::writeFile(dir.filePath("a.png"));
        // The fixture is of use only where the languages differ in what is checked.
        application().switchLanguage(QStringLiteral("de"));
        const QString german = kindOf(dir.filePath("a.png")) + ff("Show Options");
        application().switchLanguage(QStringLiteral("en"));
        ASSERT_NE(german, kindOf(dir.filePath("a.png")) + ff("Show Options"));
    }
    void TearDown() override
    {
        DestroyFileDialog();
        application().switchLanguage(QStringLiteral("en"));
    }

    static void switchTo(const char* code) { application().switchLanguage(QString::fromLatin1(code)); }

    // The dialog's texts, as they must read in the language in use.
    static void expectTexts(QorvaFileDialog* dialog, const QString& root, const char* language)
    {
        SCOPED_TRACE(language);
        Ui_QorvaFileDialogClass& ui = *dialog->form();
        QorvaFileSystemModel* model = dialog->model();
        for (const char* name : {"Archiv", "a.png"}) {
            const QString path = root + QLatin1Char('/') + QLatin1String(name);
            EXPECT_TRUE(DialogTest::waitFor([&] {
                return model->index(path, 2).data().toString() == kindOf(path);
            })) << name
                << ": " << model->index(path, 2).data().toString().toStdString() << ", not "
                << kindOf(path).toStdString();
        }
        const QString kind = QCoreApplication::translate("QorvaFileSystemModel", "Kind", "Match OS X Finder");
        EXPECT_TEXT(ui.treeView->model()->headerData(2, Qt::Horizontal).toString(), kind);
        // The header's menu lists the columns from the size on.
        const QList<QAction*> columns = ui.treeView->header()->actions();
        ASSERT_GE(columns.size(), 2);
        EXPECT_TEXT(columns.at(1)->text(), kind);
        EXPECT_TEXT(dialog->sortMenu().actions().at(2)->text(), kind);
        EXPECT_TEXT(ui.lookInLabel->text(), ff("LookIn"));
        EXPECT_TEXT(ui.fileTypeLabel->text(), ff("FileType") + QLatin1Char(':'));
        EXPECT_TEXT(ui.buttonBox->button(QDialogButtonBox::Cancel)->text(), ff("Reject"));
        EXPECT_TEXT(dialog->renameAction()->text(), ff("&Rename"));
    }

    QTemporaryDir dir;
};

TEST_F(LanguageSwitch, OpenDialogTextsAndKindsFollowEverySwitchWhileItIsOpen)
{
    FileFormatManager formats({new DialogTest::TestFormat("png", "PNG (*.png)", 0x1)});
    switchTo("de");
    LoadFileDialog front(nullptr, &formats, dir.filePath("a.png"), true);
    bool checked = false;
    DialogTest::onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QorvaFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        dialog->setViewMode(QorvaFileDialog::Detail);
        expectTexts(dialog, dir.path(), "de");
        EXPECT_TEXT(dialog->windowTitle(), ff("Select file to open"));
        for (const char* code : {"jp", "en", "de"}) {
            switchTo(code);
            expectTexts(dialog, dir.path(), code);
            EXPECT_TEXT(dialog->windowTitle(), ff("Select file to open"));
        }
        checked = true;
        dialog->reject();
    });
    EXPECT_FALSE(front.exec());
    EXPECT_TRUE(checked);
}

// The options button says what a click does, in the language of the moment:
// after a run in German and a switch to Japanese while the dialog was
// hidden, the next run's button reads in Japanese before any click. The
// lost-data line follows as well.
TEST_F(LanguageSwitch, SaveOptionsButtonReadsInTheLanguageOfTheMomentInEitherState)
{
    FileFormatManager formats(
        {new DialogTest::TestFormat("jpg", "JPEG (*.jpg)", 0x1, 0xFFFF, /*panel=*/true)});
    const FileFormatBase* jpeg = formats.Formats().front();
    using namespace DataStorage;
    const PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                           SizeT<int>(10, 10));
    const auto run = [&](const std::function<void(QorvaFileDialog*, QToolButton*)>& drive) {
        SaveFileDialog front(nullptr, &formats, jpeg, dir.path(), QStringLiteral("shot"), plane,
                             FileFormatBase::MetaDataPtr());
        bool driven = false;
        DialogTest::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QorvaFileDialog*>(modal);
            ASSERT_TRUE(dialog);
            drive(dialog, dialog->buttonOptions());
            driven = true;
            dialog->reject();
        });
        EXPECT_FALSE(front.exec());
        EXPECT_TRUE(driven);
    };
    const auto click = [](QToolButton* button) {
        const Qt::ArrowType before = button->arrowType();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // The front hears the click through a queued connection.
        EXPECT_TRUE(DialogTest::waitFor([&] { return button->arrowType() != before; }));
    };

    switchTo("de");
    run([&](QorvaFileDialog*, QToolButton* button) {
        EXPECT_TEXT(button->text(), ff("Show Options"));
        click(button);
        EXPECT_EQ(button->arrowType(), Qt::UpArrow);
        EXPECT_TEXT(button->text(), ff("Hide Options"));
        click(button);
        EXPECT_TEXT(button->text(), ff("Show Options"));
    });
    const auto lostProfile = [] {
        return QCoreApplication::translate("FileFormat", "Attention! Lost data:", "Attention") +
               QLatin1Char(' ') + QCoreApplication::translate("FileFormat", "Profile", "Attention");
    };
    switchTo("jp");
    run([&](QorvaFileDialog* dialog, QToolButton* button) {
        EXPECT_TEXT(button->text(), ff("Show Options"));
        EXPECT_TEXT(dialog->windowTitle(), ff("Save as"));
        dialog->OnAttention(LostProfile);
        switchTo("de");
        EXPECT_TEXT(dialog->form()->labelAttention->text(), lostProfile());
        EXPECT_TEXT(button->text(), ff("Show Options"));
        click(button);
        EXPECT_TEXT(button->text(), ff("Hide Options"));
        switchTo("en");
        EXPECT_TEXT(button->text(), ff("Hide Options"));
        EXPECT_EQ(button->arrowType(), Qt::UpArrow);
        EXPECT_TEXT(dialog->windowTitle(), ff("Save as"));
    });
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
