// The program's own open and save dialogs as a user meets them in the
// window, on the virtual display, driven by keys and clicks: the save
// options follow the chosen format and never linger into the next dialog,
// and both dialogs come up centred on the main window of a program started
// on a photograph.
#include "app/core/QorvaApplication.h"
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/startup/tests/DetailViewChecks.h"
#include "app/startup/tests/WholeProgramTestSupport.h"
#include "filedialog/dialog/FileDialogViews.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "filedialog/model/QorvaFileSystemModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace Qorva;
using Document::FileFormat::QorvaFileDialog;
using Document::FileFormat::QorvaFileSystemModel;

QString ff(const char* text)
{
    return QCoreApplication::translate("FileFormat", text);
}

// The class names of the save-option panels the dialog shows.
QStringList shownPanels(QorvaFileDialog* dialog)
{
    QStringList names;
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        const QString name = QString::fromLatin1(child->metaObject()->className());
        if (name.contains(QLatin1String("::SaveOptions")) && child->isVisible()) names.append(name);
    }
    return names;
}

// What the dialog holds where a save shows its options.
QWidget* optionsRow(QorvaFileDialog* dialog)
{
    QLayoutItem* item = dialog->form()->gridLayout->itemAtPosition(4, 0);
    return item ? item->widget() : nullptr;
}

class FileDialogsInWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        WholeProgram::usePrivateHome(m_home.path());
        QImage photo(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * 3) & 255, (y * 2) & 255, 90));
        m_photo = m_home.path() + QStringLiteral("/harbour.jpg");
        ASSERT_TRUE(photo.save(m_photo, "JPEG", 90));
    }

    // Starts the program on the photograph and hands its window to `drive`
    // once the photograph is shown; the program then quits.
    void run(const std::function<void(PluginUI&)>& drive) { WholeProgram::runOnPhotograph(m_photo, drive); }

    // Presses Ctrl and the key in the main window and runs the check on the
    // file dialog it opens; a dialog the check leaves open is closed.
    void onDialog(PluginUI& w, Qt::Key key, const std::function<void(QorvaFileDialog*)>& check)
    {
        WholeProgram::onDialogOfKey<QorvaFileDialog>(w, key, Qt::ControlModifier, check);
    }

    QTemporaryDir m_home;
    QString m_photo;
};

// Opens the save options with a click and waits for the panel.
void showOptions(QorvaFileDialog* dialog)
{
    QToolButton* button = dialog->buttonOptions();
    ASSERT_EQ(button->text(), ff("Show Options"));
    QTest::mouseClick(button, Qt::LeftButton);
    WAIT_FOR(button->text() == ff("Hide Options") && shownPanels(dialog).size() == 1);
}

// PNG in the file-type box, by the keys of the focused box.
void choosePng(QorvaFileDialog* dialog)
{
    QComboBox* types = dialog->form()->fileTypeCombo;
    int target = -1;
    for (int k = 0; k < types->count() && target < 0; ++k)
        if (types->itemText(k).contains(QLatin1String("*.png"))) target = k;
    ASSERT_GE(target, 0) << "no PNG entry among the file types";
    types->setFocus();
    for (int guard = 0; types->currentIndex() != target && guard < 64; ++guard)
        QTest::keyClick(types, types->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(types->currentIndex(), target);
}

// A right click on the detail view's column header opens its menu, which
// Escape closes; the next Escape goes to the view the click focused, which
// closes the dialog.
void headerMenuThenEscape(QorvaFileDialog* dialog)
{
    QTest::mouseClick(dialog->form()->detailModeButton, Qt::LeftButton);
    QHeaderView* header = dialog->form()->treeView->header();
    WAIT_FOR(header->isVisible());
    // The menu runs its own loop inside the click.
    bool menuShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        menuShown = true;
        closer.stop();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    closer.start(100);
    const QPoint at = header->mapTo(dialog, QPoint(header->sectionPosition(1) + 5, header->height() / 2));
    QTest::mouseClick(dialog->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    WAIT_FOR(menuShown && !QApplication::activePopupWidget());
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    WAIT_FOR(!dialog->isVisible());
}

TEST_F(FileDialogsInWindow, SaveOptionsFollowTheFormatAndNeverReachTheNextDialog)
{
    run([&](PluginUI& w) {
        // Save As: the JPEG options opened, PNG chosen: the PNG options take
        // their place and stay open; then the dialog is left by Escape from
        // its detail view.
        onDialog(w, Qt::Key_S, [&](QorvaFileDialog* dialog) {
            showOptions(dialog);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            EXPECT_EQ(shownPanels(dialog),
                      QStringList(QStringLiteral("Qorva::Document::FileFormat::SaveOptionsJpeg")));
            choosePng(dialog);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            const QStringList png{QStringLiteral("Qorva::Document::FileFormat::SaveOptionsPNG")};
            // The box's choice reaches the save through a queued call: it has
            // arrived once the PNG options show or the options have closed.
            WAIT_FOR(shownPanels(dialog) == png || dialog->buttonOptions()->text() == ff("Show Options"));
            if (dialog->buttonOptions()->text() == ff("Show Options")) {
                ADD_FAILURE() << "the options closed when the format changed";
                showOptions(dialog);
                ASSERT_FALSE(testing::Test::HasFatalFailure());
            }
            EXPECT_EQ(shownPanels(dialog), png);
            EXPECT_EQ(dialog->buttonOptions()->text(), ff("Hide Options"));
            EXPECT_TRUE(optionsRow(dialog));
            headerMenuThenEscape(dialog);
        });
        ASSERT_FALSE(testing::Test::HasFatalFailure());

        // Open shows no save options, in any language.
        onDialog(w, Qt::Key_O, [&](QorvaFileDialog* dialog) {
            EXPECT_FALSE(dialog->buttonOptions()->isVisible());
            EXPECT_EQ(optionsRow(dialog), nullptr);
            EXPECT_TRUE(shownPanels(dialog).isEmpty()) << shownPanels(dialog).join(' ').toStdString();
            // Whatever the dialog still holds hears the switch of the language.
            auto* application = qobject_cast<QorvaApplication*>(qApp);
            const QString english = dialog->windowTitle();
            application->switchLanguage(QStringLiteral("de"));
            WAIT_FOR(dialog->windowTitle() != english);
            application->switchLanguage(QStringLiteral("en"));
            WAIT_FOR(dialog->windowTitle() == english);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            WAIT_FOR(!dialog->isVisible());
        });
        ASSERT_FALSE(testing::Test::HasFatalFailure());

        // The next Save As proposes JPEG again with its options closed; a
        // click opens the JPEG options alone.
        onDialog(w, Qt::Key_S, [&](QorvaFileDialog* dialog) {
            EXPECT_TRUE(dialog->form()->fileTypeCombo->currentText().contains(QLatin1String("*.jpg")))
                << dialog->form()->fileTypeCombo->currentText().toStdString();
            EXPECT_EQ(optionsRow(dialog), nullptr);
            EXPECT_TRUE(shownPanels(dialog).isEmpty()) << shownPanels(dialog).join(' ').toStdString();
            showOptions(dialog);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            EXPECT_EQ(shownPanels(dialog),
                      QStringList(QStringLiteral("Qorva::Document::FileFormat::SaveOptionsJpeg")));
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            WAIT_FOR(!dialog->isVisible());
        });
    });
}

TEST_F(FileDialogsInWindow, OpenAndSaveAsAreCentredOnTheMainWindow)
{
    run([&](PluginUI& w) {
        for (const Qt::Key key : {Qt::Key_O, Qt::Key_S}) {
            onDialog(w, key, [&](QorvaFileDialog* dialog) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
                const QPoint offset = dialog->frameGeometry().center() - w.frameGeometry().center();
                EXPECT_LE(offset.manhattanLength(), 4)
                    << "dialog at " << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y()
                    << " " << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height()
                    << ", window at " << w.frameGeometry().x() << "," << w.frameGeometry().y() << " "
                    << w.frameGeometry().width() << "x" << w.frameGeometry().height();
            });
            ASSERT_FALSE(testing::Test::HasFatalFailure());
        }
    });
}

} // namespace

namespace {

// The program started in a language, as the preferences store it.
class FileDialogInLanguage : public FileDialogsInWindow, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        FileDialogsInWindow::SetUp();
        WholeProgram::storeSetting(m_home.path(), "LangNo", QLatin1String(GetParam()));
    }

    QLocale locale() const
    {
        const QString code = QLatin1String(GetParam());
        return QLocale(code == QLatin1String("jp") ? QStringLiteral("ja") : code);
    }
};

// The detail view in the language, on a folder of sixteen photographs: the
// photograph's date in the language's short form; the names of up to 24
// characters whole and no two alike; the kind and date columns wide enough
// for their texts where the view has room for every column whole, and
// otherwise giving way before the names, a cut title whole in its tool tip;
// a name typed for a file that is not there is named in the message.
TEST_P(FileDialogInLanguage, DetailViewGivesTheNamesRoomFirstAndShowsTheDatesOfTheLanguage)
{
    ASSERT_TRUE(WholeProgram::writeNamesFolder(m_home.path()));
    run([&](PluginUI& w) {
        onDialog(w, Qt::Key_O, [&](QorvaFileDialog* dialog) {
            QTest::mouseClick(dialog->form()->detailModeButton, Qt::LeftButton);
            QTreeView* tree = dialog->form()->treeView;
            WAIT_FOR(tree->isVisible());
            QorvaFileSystemModel* model = dialog->model();
            const auto text = [&](int column) { return model->index(m_photo, column).data().toString(); };
            WAIT_FOR(!text(2).isEmpty());
            const QString date = locale().toString(QFileInfo(m_photo).lastModified(), QLocale::ShortFormat);
            WAIT_FOR(text(3) == date);

            WholeProgram::expectNamesFirst(tree, WholeProgram::kNamesInFolder + 1,
                                           std::string("Open in ") + GetParam());
            QHeaderView* header = tree->header();
            const int margins =
                2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
            // The tree's own measure of its rows, public in its base.
            const QAbstractItemView* rows = tree;
            int wanted = 0;
            for (int column = 0; column < header->count(); ++column)
                if (!header->isSectionHidden(column))
                    wanted += std::max(header->sectionSizeHint(column), rows->sizeHintForColumn(column));
            for (const int column : {2, 3}) {
                if (wanted > tree->viewport()->width()) break;
                const QString title = model->headerData(column, Qt::Horizontal).toString();
                const auto fits = [&] {
                    return tree->fontMetrics().horizontalAdvance(text(column)) + margins <=
                               header->sectionSize(column) &&
                           header->fontMetrics().horizontalAdvance(title) <= header->sectionSize(column);
                };
                // The columns are fitted a moment after the rows arrive.
                EXPECT_TRUE(QTest::qWaitFor(fits, 5000))
                    << "\"" << text(column).toStdString() << "\" under \"" << title.toStdString() << "\" in "
                    << header->sectionSize(column) << " pixels";
            }
            // A name of no file, typed and confirmed with Return.
            QTest::mouseClick(dialog->lineEdit(), Qt::LeftButton);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_A, Qt::ControlModifier);
            for (const char c : QByteArray("lighthouse.jpg"))
                QTest::keyClick(dialog->windowHandle(), c);
            QString told;
            WholeProgram::watchModal<QMessageBox>(dialog, [&](QMessageBox* box) {
                told = box->text();
                QTest::keyClick(box->windowHandle(), Qt::Key_Return);
                return true;
            });
            // A completion list that the folder's entries opened, at the
            // machine's pace, takes a Return itself, as it does for a user,
            // who presses it again.
            for (int presses = 0; told.isEmpty() && presses < 5; ++presses) {
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
                if (told.isEmpty()) QTest::qWait(100);
            }
            WAIT_FOR(!told.isEmpty());
            EXPECT_TRUE(told.startsWith(QLatin1String("lighthouse.jpg\n"))) << told.toStdString();
            EXPECT_FALSE(told.contains(QLatin1String("harbour"))) << told.toStdString();
            EXPECT_TRUE(dialog->isVisible());
        });
    });
}

class MessageInLanguage : public FileDialogInLanguage
{
};

// A folder given to open: the message starts as a sentence does.
TEST_P(MessageInLanguage, AFolderToOpenIsToldInASentence)
{
    const QString folder = m_home.path() + QStringLiteral("/Urlaub");
    ASSERT_TRUE(QDir().mkpath(folder));
    run([&](PluginUI& w) {
        QString told;
        WholeProgram::watchModal<QMessageBox>(&w, [&](QMessageBox* box) {
            told = box->text();
            box->accept();
            return true;
        });
        w.loadImage(folder);
        WAIT_FOR(!told.isEmpty());
        EXPECT_FALSE(told.at(0).isLower()) << told.toStdString();
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(folder))) << told.toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, FileDialogInLanguage,
                         ::testing::Values("en", "de", "fr", "es", "it", "pt", "jp", "ru"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// The toolkit's line for a folder is in lower case in both.
INSTANTIATE_TEST_SUITE_P(Languages, MessageInLanguage, ::testing::Values("en", "de"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
