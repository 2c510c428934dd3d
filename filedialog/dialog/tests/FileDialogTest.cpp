// The dialog window on a temporary tree: texts, the lost-data line, folders
// and history, name filters, the OK-button rule, acceptance with its two
// questions, the saved state, file operations, sorting and the views.
#include "filedialog/dialog/FileDialogViews.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "filedialog/dialog/tests/DialogTestSupport.h"
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/places/FileUrlModel.h"
#include "filedialog/places/HeaderWidget.h"

#include <QAbstractListModel>
#include <QAction>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

// A QSettings can be neither copied nor moved; the caller's object is built in place from this
// return. Scope and organisation are the same as in SetUp, so this reads the store that SetUp
// empties.
QSettings dialogStore()
{
    return QSettings(QSettings::UserScope, QStringLiteral("QorvaShared"), QString());
}

class FileDialogTest : public ::testing::Test
{
protected:
    // All of this must happen before a test builds its first dialog, because a new dialog takes up
    // the view and folder that an earlier one stored. If the ASSERT fails, the test body does not
    // run.
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid());
        QSettings store(QSettings::UserScope, QStringLiteral("QorvaShared"), QString());
        store.clear();
        // Writes the clearing out now rather than at some later turn of the event loop.
        store.sync();
        // The last visited folder is static and outlives the dialogs, so without this line a test
        // would inherit the folder of the one before, by then removed from the disk.
        QorvaFileDialog::setLastVisitedDirectory(QString());
        root = tree.path();
        QDir(root).mkpath(QStringLiteral("A/B/C"));
        QDir(root).mkpath(QStringLiteral("D"));
        DialogTest::writeFile(root + "/a.jpg");
        DialogTest::writeFile(root + "/b.jpg");
        DialogTest::writeFile(root + "/x.jpg");
    }

    // The folder is set after construction so that it wins over any restored one. It also enters
    // the history, which is why history tests look for their own first entry instead of counting
    // from zero.
    std::unique_ptr<QorvaFileDialog> makeDialog()
    {
        auto dialog = std::make_unique<QorvaFileDialog>(nullptr);
        dialog->setDirectory(root);
        return dialog;
    }

    // A hidden label keeps its text, so tests that care whether the line shows ask isVisible as
    // well.
    static QString attention(QorvaFileDialog& dialog) { return dialog.form()->labelAttention->text(); }
    static QPushButton* button(QorvaFileDialog& dialog, QDialogButtonBox::StandardButton which)
    {
        // Null when the box has no such button, hence the ASSERT_TRUE before the tests use the
        // result.
        return dialog.form()->buttonBox->button(which);
    }
    // The accepting button depends on the accept mode, so ask again after each setAcceptMode
    // instead of keeping the pointer.
    static QAbstractButton* okButton(QorvaFileDialog& dialog)
    {
        return button(dialog, dialog.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                             : QDialogButtonBox::Open);
    }

    // Deletes the folder with its contents when the fixture goes, after the dialogs local to the
    // test body.
    QTemporaryDir tree;
    QString root;
};

TEST_F(FileDialogTest, PlacesOfAFreshHomeHoldTheHomeFolder)
{
    // A home without the XDG user folders: they all stand for the home.
    const QString home = QDir::homePath();
    // The expected list holds only where none of the three is an existing folder, so a single one
    // is enough to skip the test.
    for (QStandardPaths::StandardLocation place :
         {QStandardPaths::DocumentsLocation, QStandardPaths::PicturesLocation,
          QStandardPaths::DesktopLocation})
        if (QFileInfo(QStandardPaths::writableLocation(place)).isDir())
            GTEST_SKIP() << "the user folders exist";
    auto dialog = makeDialog();
    const QList<QUrl> places = dialog->sidebarUrls();
    // Several standard places may fall back to the home, yet it must be listed once, and at the
    // end.
    EXPECT_EQ(places.count(QUrl::fromLocalFile(home)), 1);
    EXPECT_EQ(places.last(), QUrl::fromLocalFile(home));
}

// One dialog goes through all the modes in turn, so a text left over from the previous mode would
// show up as a failure in the next.
TEST_F(FileDialogTest, TextsSetOnShowFollowTheModes)
{
    struct Case
    {
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode file;
        // "Front title" as the expected value means that the dialog keeps the caller's title. That
        // happens when opening with AnyFile or Directory; the other three cases replace it.
        const char* title;
        const char* nameLabel;
        QDialogButtonBox::StandardButton ok;
        const char* okText;
    };
    const Case cases[] = {
        {QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "Select File To Open",
         "File name:", QDialogButtonBox::Open, "Open"},
        {QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, "Select Files To Open",
         "File name:", QDialogButtonBox::Open, "Open"},
        {QFileDialog::AcceptOpen, QFileDialog::AnyFile, "Front title", "File name:", QDialogButtonBox::Open,
         "Open"},
        {QFileDialog::AcceptOpen, QFileDialog::Directory, "Front title", "Directory:", QDialogButtonBox::Open,
         "Open"},
        {QFileDialog::AcceptSave, QFileDialog::AnyFile, "Save As", "File name:", QDialogButtonBox::Save,
         "Save"},
    };
    auto dialog = makeDialog();
    for (const Case& c : cases) {
        // Set anew for each case, because the case before may have replaced it, and ahead of
        // show(), which is when the texts are settled.
        dialog->setWindowTitle(QStringLiteral("Front title"));
        dialog->setAcceptMode(c.accept);
        dialog->setFileMode(c.file);
        dialog->show();
        EXPECT_EQ(QString::fromUtf8(c.title), dialog->windowTitle());
        EXPECT_EQ(QString::fromUtf8(c.nameLabel), dialog->form()->fileNameLabel->text());
        EXPECT_EQ(QStringLiteral("In Folder:"), dialog->form()->lookInLabel->text());
        EXPECT_EQ(QStringLiteral("Format:"), dialog->form()->fileTypeLabel->text());
        EXPECT_EQ(QStringLiteral("Sort "), dialog->form()->toolButtonSort->text());
        ASSERT_TRUE(button(*dialog, c.ok));
        EXPECT_EQ(QString::fromUtf8(c.okText), button(*dialog, c.ok)->text());
        EXPECT_EQ(QStringLiteral("Cancel"), button(*dialog, QDialogButtonBox::Cancel)->text());
        EXPECT_EQ(QStringLiteral("Up One Level"), dialog->form()->toParentButton->toolTip());
        // Without hiding, the next show() would do nothing on a visible window and the texts would
        // not be set again.
        dialog->hide();
    }
}

TEST_F(FileDialogTest, ViewModesShowOnePageAndTheSliderOnlyWithThumbnails)
{
    auto dialog = makeDialog();
    EXPECT_EQ(QStringLiteral("QorvaFileDialogClass"), dialog->objectName());
    // The widgets are found by object name, so renaming one in the form fails here even if
    // everything still compiles.
    for (const char* name :
         {"lookInCombo", "sidebar", "listView", "treeView", "thumbView", "fileNameEdit", "fileTypeCombo",
          "btShowSaveOptions", "labelIcon", "labelAttention", "buttonBox", "m_Header", "toolButtonSort"})
        EXPECT_TRUE(dialog->findChild<QWidget*>(QLatin1String(name))) << name;
    // Without a saved state: the details page, with the thumbnail button down.
    EXPECT_EQ(QorvaFileDialog::Detail, dialog->viewMode());
    EXPECT_TRUE(dialog->form()->thumbModeButton->isDown());
    // Children of a hidden window report themselves as not visible, so the window must be up
    // before the isVisible checks below.
    dialog->show();
    struct Case
    {
        QorvaFileDialog::ViewMode mode;
        QAbstractItemView* view;
        QToolButton* button;
    };
    Ui_QorvaFileDialogClass& ui = *dialog->form();
    const Case cases[] = {{QorvaFileDialog::List, ui.listView, ui.listModeButton},
                          {QorvaFileDialog::Detail, ui.treeView, ui.detailModeButton},
                          {QorvaFileDialog::Thumbnails, ui.thumbView, ui.thumbModeButton}};
    for (const Case& c : cases) {
        dialog->setViewMode(c.mode);
        EXPECT_EQ(c.mode, dialog->viewMode());
        EXPECT_EQ(c.view, dialog->currentView());
        EXPECT_TRUE(c.view->isVisible());
        // Exactly the button of the current mode is down; the other two must have come up again.
        for (QToolButton* b : {ui.listModeButton, ui.detailModeButton, ui.thumbModeButton})
            EXPECT_EQ(b == c.button, b->isDown());
        EXPECT_EQ(c.mode == QorvaFileDialog::Thumbnails, ui.m_Header->isVisible());
    }
    // A mode outside 0 to 2 shows the thumbnails.
    dialog->setViewMode(QorvaFileDialog::ViewMode(7));
    EXPECT_EQ(QorvaFileDialog::Thumbnails, dialog->viewMode());
}

TEST_F(FileDialogTest, LostDataLineNamesTheLostFeaturesInEnglish)
{
    auto dialog = makeDialog();
    dialog->show();
    // Before the first call the icon and "Attention!" show.
    EXPECT_EQ(QStringLiteral("Attention!"), attention(*dialog));
    EXPECT_TRUE(dialog->form()->labelAttention->isVisible());
    struct Case
    {
        int lost;
        const char* text;
    };
    // The number is a sum of bits. 0x104 is 0x100 and 0x4, bit depth and profile, and 0x1DE sets
    // seven bits for seven names. 0x20 has no name of its own, so the line shows with nothing
    // after the colon.
    const Case cases[] = {
        {0x104, "Attention! Lost data: Profile, Bit Depth"},
        {0x8, "Attention! Lost data: Exif/IPTC"},
        {0x208, "Attention! Lost data: Exif/IPTC, Camera maker's notes"},
        {0x200, "Attention! Lost data: Camera maker's notes"},
        {0x2000, "Attention! Lost data: EXIF values too long for the file"},
        {0x20, "Attention! Lost data: "},
        {0x1DE, "Attention! Lost data: Transparency, Profile, Exif/IPTC, Layers, Color Space, Bit Depth, "
                "Larkfen's own data (text layers, layer styles, guides)"},
    };
    for (const Case& c : cases) {
        dialog->OnAttention(c.lost);
        EXPECT_EQ(QString::fromUtf8(c.text), attention(*dialog)) << c.lost;
        EXPECT_TRUE(dialog->form()->labelAttention->isVisible());
        EXPECT_TRUE(dialog->form()->labelIcon->isVisible());
    }
    // Nothing lost hides the icon together with the text.
    dialog->OnAttention(0);
    EXPECT_FALSE(dialog->form()->labelAttention->isVisible());
    EXPECT_FALSE(dialog->form()->labelIcon->isVisible());
}

// "A 16-bit TIFF from another program saved as JPEG": the warning names the
// tags a save leaves out, the first three and how many more.
TEST_F(FileDialogTest, LostDataLineNamesTheUnwrittenTags)
{
    auto dialog = makeDialog();
    dialog->show();
    struct Case
    {
        QByteArrayList tags;
        const char* text;
    };
    // The brackets appear only when there are tags to name. Three tags are all named; with five,
    // three are named and the remaining two become "and 2 more".
    const Case cases[] = {
        {{}, "Attention! Lost data: Unsupported EXIF tags"},
        {{"PageNumber"}, "Attention! Lost data: Unsupported EXIF tags (PageNumber)"},
        {{"PageNumber", "WhitePoint", "PrimaryChromaticities"},
         "Attention! Lost data: Unsupported EXIF tags (PageNumber, WhitePoint, PrimaryChromaticities)"},
        {{"PageNumber", "WhitePoint", "PrimaryChromaticities", "GPSSatellites", "Unknown (50000)"},
         "Attention! Lost data: Unsupported EXIF tags (PageNumber, WhitePoint, PrimaryChromaticities and 2 "
         "more)"},
    };
    for (const Case& c : cases) {
        // The tags go in before OnAttention, the call after which the line is read.
        dialog->SetUnwrittenTags(c.tags);
        dialog->OnAttention(0x800);
        EXPECT_EQ(QString::fromUtf8(c.text), attention(*dialog)) << c.tags.join(' ').toStdString();
    }
    // The five tags of the last case are still set. 0x804 adds the profile bit 0x4 to 0x800, and
    // the profile comes first in the line.
    dialog->OnAttention(0x804);
    EXPECT_EQ(QStringLiteral("Attention! Lost data: Profile, Unsupported EXIF tags (PageNumber, WhitePoint, "
                             "PrimaryChromaticities and 2 more)"),
              attention(*dialog));
}

// The parts of the file a format leaves out are named in the same way, after
// the EXIF values, whatever the other bits say.
TEST_F(FileDialogTest, LostDataLineNamesThePartsOfTheFileLeftOut)
{
    auto dialog = makeDialog();
    dialog->show();
    // The parts are given by internal names and shown in words: "GainMap" reads "HDR gain map".
    dialog->SetLeftOutParts({"GainMap"});
    dialog->OnAttention(0x4000);
    EXPECT_EQ(QStringLiteral("Attention! Lost data: Parts of the file (HDR gain map)"), attention(*dialog));
    dialog->SetLeftOutParts({"MotionPhotoVideo", "GainMap", "PhoneTrailer", "Ducky"});
    dialog->SetUnwrittenTags({"PageNumber"});
    // 0x4808 is 0x4000, 0x800 and 0x8: parts, tags and Exif/IPTC. Of the four parts three are
    // named, so the last one is counted as "1 more".
    dialog->OnAttention(0x4808);
    EXPECT_EQ(
        QStringLiteral("Attention! Lost data: Exif/IPTC, Unsupported EXIF tags (PageNumber), Parts of the "
                       "file (motion photo video, HDR gain map, phone maker's trailer and 1 more)"),
        attention(*dialog));
}

TEST_F(FileDialogTest, SetDirectoryWithTheCurrentRootChangesNothingAndEmptyGoesToTheTop)
{
    auto dialog = makeDialog();
    QItemSelectionModel* selection = dialog->form()->listView->selectionModel();
    const QModelIndex a = dialog->model()->index(root + "/a.jpg");
    ASSERT_TRUE(a.isValid());
    // The selection serves as a marker: it would be lost if the next call set the root again.
    selection->select(a, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialog->setDirectory(root);
    EXPECT_TRUE(selection->isSelected(a));
    EXPECT_EQ(root, QorvaFileDialog::lastVisitedDirectory());

    // An empty path is a real destination, the top above the file system's root: the model's root
    // path and the last visited folder become empty, and the selection goes.
    dialog->setDirectory(QString());
    EXPECT_TRUE(QorvaFileDialog::lastVisitedDirectory().isEmpty());
    EXPECT_TRUE(dialog->model()->rootPath().isEmpty());
    EXPECT_FALSE(selection->hasSelection());
}

TEST_F(FileDialogTest, BackspaceGoesToTheParentExceptAtTheRoot)
{
    auto dialog = makeDialog();
    dialog->setViewMode(QorvaFileDialog::List);
    // The spy is in place before setDirectory on purpose. One signal in total shows that moving by
    // code is silent and only the key press reports a folder.
    QSignalSpy entered(dialog.get(), &QorvaFileDialog::directoryEntered);
    dialog->setDirectory(root + "/A/B");
    QTest::keyClick(dialog->form()->listView, Qt::Key_Backspace);
    EXPECT_EQ(root + "/A", dialog->model()->rootPath());
    ASSERT_EQ(1, entered.count());
    EXPECT_EQ(root + "/A", entered.at(0).at(0).toString());

    // At "/" there is no parent to go to, so the root stays and the count of signals remains 1.
    dialog->setDirectory(QStringLiteral("/"));
    QTest::keyClick(dialog->form()->treeView, Qt::Key_Backspace);
    EXPECT_EQ(QStringLiteral("/"), dialog->model()->rootPath());
    EXPECT_EQ(1, entered.count());
}

TEST_F(FileDialogTest, BackThenANewFolderDropsTheForwardEntries)
{
    auto dialog = makeDialog();
    const QString a = root + "/A", b = root + "/A/B", c = root + "/A/B/C", d = root + "/D";
    dialog->setDirectory(a);
    dialog->setDirectory(b);
    dialog->setDirectory(c);
    // Entries from before this test's first folder, such as the tree's root from makeDialog,
    // precede it, so the comparison starts at A.
    const int start = dialog->historyList().indexOf(a);
    ASSERT_GE(start, 0);
    // Alt+Left steps back from C to B and leaves C as a forward entry.
    QTest::keyClick(dialog->form()->listView, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(b, dialog->model()->rootPath());
    EXPECT_TRUE(dialog->form()->forwardButton->isEnabled());
    EXPECT_TRUE(dialog->form()->backButton->isEnabled());
    // A new folder entered from the middle of the history cuts off what lay ahead: A, B, C with B
    // current becomes A, B, D, and there is nothing to go forward to.
    dialog->setDirectory(d);
    EXPECT_EQ((QStringList{a, b, d}), dialog->historyList().mid(start));
    EXPECT_FALSE(dialog->form()->forwardButton->isEnabled());
}

TEST(FilterLists, MakeCleanAndStrip)
{
    // Empty input gives an empty list, not a list with one empty filter.
    EXPECT_EQ(QStringList(), qt_make_filter_list(QString()));
    EXPECT_EQ((QStringList{"A (*.a)", "B (*.b)"}), qt_make_filter_list("A (*.a)\nB (*.b)"));
    // With ";;" the line feed stays inside a filter; empty pieces stay.
    EXPECT_EQ((QStringList{"A (*.a)\nB (*.b)", "", "C (*.c)"}),
              qt_make_filter_list("A (*.a)\nB (*.b);;;;C (*.c)"));
    // Two spaces between patterns must not produce an empty pattern. Text without brackets is
    // itself the pattern, and the bracket needs no space before it.
    EXPECT_EQ((QStringList{"*.jpg", "*.png"}), qt_clean_filter_list("Images (*.jpg  *.png)"));
    EXPECT_EQ((QStringList{"*.txt"}), qt_clean_filter_list("*.txt"));
    EXPECT_EQ((QStringList{"*.cr2"}), qt_clean_filter_list("Canon raw format(*.cr2)"));
    // A filter without brackets leaves an empty text rather than no entry, so three filters give
    // three texts and the positions still match.
    EXPECT_EQ((QStringList{"Images", "", "Canon raw format"}),
              qt_strip_filters({"Images (*.jpg *.png)", "*.txt", "Canon raw format(*.cr2)"}));
}

TEST_F(FileDialogTest, NameFiltersSetTheModelAndReplaceTheTypedSuffixWhenSaving)
{
    auto dialog = makeDialog();
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // The double space in the first filter is deliberate: it comes back as a single one, and
    // selectNameFilter below uses the tidied text.
    dialog->setNameFilters({"JPEG  (*.jpg *.jpeg)", "TIFF (*.tif *.tiff)"});
    EXPECT_EQ((QStringList{"JPEG (*.jpg *.jpeg)", "TIFF (*.tif *.tiff)"}), dialog->nameFilters());
    EXPECT_EQ((QStringList{"*.jpg", "*.jpeg"}), dialog->model()->nameFilters());
    dialog->lineEdit()->setText(QStringLiteral("x.jpg"));
    // The typed name follows the chosen format by taking its first pattern, so x.jpg becomes x.tif
    // and not x.tiff. A name without a suffix, as in the next step, is left as typed.
    dialog->selectNameFilter(QStringLiteral("TIFF (*.tif *.tiff)"));
    EXPECT_EQ(QStringLiteral("x.tif"), dialog->lineEdit()->text());
    EXPECT_EQ((QStringList{"*.tif", "*.tiff"}), dialog->model()->nameFilters());
    dialog->lineEdit()->setText(QStringLiteral("photo"));
    dialog->selectNameFilter(QStringLiteral("JPEG (*.jpg *.jpeg)"));
    EXPECT_EQ(QStringLiteral("photo"), dialog->lineEdit()->text());

    // An empty list empties the box and leaves the model's filters.
    dialog->setNameFilters(QStringList());
    EXPECT_EQ(0, dialog->form()->fileTypeCombo->count());
    EXPECT_EQ((QStringList{"*.jpg", "*.jpeg"}), dialog->model()->nameFilters());

    // Hidden details show the display texts only.
    dialog->setNameFilters({"JPEG (*.jpg)", "TIFF (*.tif)"});
    // Only the text in the box gets shorter: "TIFF (*.tif)" is shown as "TIFF".
    dialog->setNameFilterDetailsVisible(false);
    EXPECT_EQ(QStringLiteral("TIFF"), dialog->form()->fileTypeCombo->itemText(1));
}

TEST_F(FileDialogTest, OkButtonRulePerMode)
{
    // A 100-character Japanese name is 300 bytes: too long for any usual file system.
    QString japanese;
    for (int i = 0; i < 100; ++i)
        japanese += QChar(0x65E5);
    struct Case
    {
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode mode;
        QString text;
        bool enabled;
    };
    // Opening needs a name that exists, except that a network path and ".." pass as they are. A
    // folder's name keeps the button on in the file mode, while a file's name turns it off in
    // Directory mode. Saving takes a new name but not an empty one, one too long or an existing
    // folder.
    const Case cases[] = {
        {QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "//server/share", true},
        {QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "..", true},
        {QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "a.jpg", true},
        {QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "missing.jpg", false},
        {QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, "\"a.jpg\" \"b.jpg\"", true},
        {QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, "\"gone.jpg\" \"lost.jpg\"", false},
        {QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "A", true},
        {QFileDialog::AcceptSave, QFileDialog::AnyFile, "new.jpg", true},
        {QFileDialog::AcceptSave, QFileDialog::AnyFile, japanese + ".jpg", false},
        {QFileDialog::AcceptSave, QFileDialog::AnyFile, "", false},
        {QFileDialog::AcceptSave, QFileDialog::AnyFile, root, false},
        {QFileDialog::AcceptOpen, QFileDialog::Directory, "A", true},
        {QFileDialog::AcceptOpen, QFileDialog::Directory, "a.jpg", false},
    };
    auto dialog = makeDialog();
    for (const Case& c : cases) {
        // The modes come first, since they decide by which rule the text is judged.
        dialog->setAcceptMode(c.accept);
        dialog->setFileMode(c.mode);
        // Typing with the field out of focus never deselects: start each
        // case from an empty selection.
        dialog->lineEdit()->setText(QString());
        dialog->form()->listView->selectionModel()->clearSelection();
        dialog->lineEdit()->setText(c.text);
        // Fatal, because the next line would go through a null pointer.
        ASSERT_TRUE(okButton(*dialog));
        EXPECT_EQ(c.enabled, okButton(*dialog)->isEnabled())
            << c.mode << " " << c.text.left(20).toStdString();
    }
}

TEST_F(FileDialogTest, QuotedNamesSelectBothRowsAndAcceptBothPaths)
{
    auto dialog = makeDialog();
    dialog->setFileMode(QFileDialog::ExistingFiles);
    QSignalSpy many(dialog.get(), &QorvaFileDialog::filesSelected);
    QSignalSpy one(dialog.get(), &QorvaFileDialog::fileSelected);
    dialog->lineEdit()->setText(QStringLiteral("\"a.jpg\" \"b.jpg\""));
    // Read before accept(): typing alone must already have selected the two rows.
    const QModelIndexList rows = dialog->form()->listView->selectionModel()->selectedRows();
    EXPECT_EQ(2, rows.size());
    dialog->accept();
    ASSERT_EQ(1, many.count());
    QStringList files = many.at(0).at(0).toStringList();
    // The order of the paths is not part of what is tested, so they are sorted before the
    // comparison.
    files.sort();
    EXPECT_EQ((QStringList{root + "/a.jpg", root + "/b.jpg"}), files);
    // fileSelected stands for a single file and stays silent when two are taken.
    EXPECT_EQ(0, one.count());
    EXPECT_EQ(QDialog::Accepted, dialog->result());
}

TEST_F(FileDialogTest, DefaultSuffixIsAddedToNamesWithoutADot)
{
    auto dialog = makeDialog();
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("jpg"));
    // A name without a dot gets the suffix, so "photo" becomes photo.jpg. One dot is enough to
    // prevent it, even where the part after it is no known format: photo.x stays.
    dialog->lineEdit()->setText(QStringLiteral("photo"));
    EXPECT_EQ(QStringList(root + "/photo.jpg"), dialog->selectedFiles());
    dialog->lineEdit()->setText(QStringLiteral("photo.x"));
    EXPECT_EQ(QStringList(root + "/photo.x"), dialog->selectedFiles());
    // An absolute path gets its suffix without being joined to the current folder.
    EXPECT_EQ(QStringList("/abs/p.jpg"), dialog->addDefaultSuffixToFiles({"/abs/p"}));
}

TEST_F(FileDialogTest, ReplacingAnExistingFileIsAskedWithNoAsDefault)
{
    auto dialog = makeDialog();
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->show();
    dialog->lineEdit()->setText(QStringLiteral("x.jpg"));
    QString asked;
    bool noIsDefault = false;
    // Must be arranged before accept(), which does not return until the question is answered;
    // without it the test would hang there.
    DialogTest::onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        asked = box->text();
        // With No as the default, a hasty Return keeps the existing file.
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        box->button(QMessageBox::No)->click();
    });
    QSignalSpy selected(dialog.get(), &QorvaFileDialog::fileSelected);
    dialog->accept();
    EXPECT_EQ(QStringLiteral("x.jpg already exists. Do you want to replace it?"), asked);
    EXPECT_TRUE(noIsDefault);
    // After No the dialog has reported nothing and stays open for another name.
    EXPECT_EQ(0, selected.count());
    EXPECT_TRUE(dialog->isVisible());

    // Without confirmation the file is taken at once.
    dialog->setOption(QorvaFileDialog::DontConfirmOverwrite);
    // Nothing is arranged to answer a question this time, so accept() returning at once is part of
    // the check. The count of 1 belongs to this call alone.
    dialog->accept();
    ASSERT_EQ(1, selected.count());
    EXPECT_EQ(root + "/x.jpg", selected.at(0).at(0).toString());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(FileDialogTest, SaveTakesTheNameFieldOverAFileSelectedBefore)
{
    // A save dialog with x.jpg proposed and selected in the list, once the
    // named file's row is listed.
    const auto proposingXjpg = [this](const QString& listed) {
        auto dialog = makeDialog();
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilters({QStringLiteral("JPEG (*.jpg)"), QStringLiteral("PNG (*.png)")});
        dialog->show();
        // The model lists the folder in the background, so a row may not exist yet. The caller
        // names the file whose row it needs later, which need not be x.jpg.
        EXPECT_TRUE(DialogTest::waitFor([&] { return dialog->model()->index(root + listed).isValid(); }));
        dialog->selectFile(root + "/x.jpg");
        // The test needs x.jpg really selected, for that selection is what the name field has to
        // win over.
        EXPECT_TRUE(DialogTest::waitFor(
            [&] { return dialog->form()->listView->selectionModel()->selectedRows().size() == 1; }));
        return dialog;
    };
    // Then the format or the name changes.
    struct
    {
        const char* filter; // chosen in the file-type box, or null
        const char* typed;  // typed into the field, or null
        const char* written;
    } cases[] = {
        {"PNG (*.png)", nullptr, "x.png"},
        {nullptr, "y.jpg", "y.jpg"},
        {nullptr, nullptr, "x.jpg"},
    };
    // Each case starts from a new dialog, so that a name or selection from the one before cannot
    // decide the result.
    for (const auto& c : cases) {
        auto dialog = proposingXjpg(QStringLiteral("/x.jpg"));
        if (c.filter) dialog->selectNameFilter(QString::fromLatin1(c.filter));
        if (c.typed) dialog->lineEdit()->setText(QString::fromLatin1(c.typed));
        // Expected names: the PNG filter turns the proposed x.jpg into x.png, a typed y.jpg is
        // taken as it is, and with neither the proposal stands.
        const QStringList expected(root + "/" + c.written);
        EXPECT_EQ(expected, dialog->selectedFiles()) << c.written;
        // Accepting the selected file instead would ask to replace it and wait for an answer.
        if (dialog->selectedFiles() == expected && !QFileInfo::exists(expected.first())) {
            // A new name: taken without a question about the selected file.
            QSignalSpy selected(dialog.get(), &QorvaFileDialog::fileSelected);
            dialog->accept();
            ASSERT_EQ(1, selected.count()) << c.written;
            EXPECT_EQ(root + "/" + c.written, selected.at(0).at(0).toString());
        }
    }

    // The new name exists too: its row replaces the old one, never joins it.
    DialogTest::writeFile(root + "/x.png");
    // Waits for the row of x.png, since a row not yet listed could not be selected when the filter
    // changes.
    auto dialog = proposingXjpg(QStringLiteral("/x.png"));
    dialog->selectNameFilter(QStringLiteral("PNG (*.png)"));
    EXPECT_EQ(QStringLiteral("x.png"), dialog->lineEdit()->text());
    EXPECT_EQ(QStringList(root + "/x.png"), dialog->selectedFiles());
    const QModelIndexList rows = dialog->form()->listView->selectionModel()->selectedRows();
    // Two rows here would mean that x.jpg stayed selected beside the new file.
    ASSERT_EQ(1, rows.size());
    EXPECT_EQ(root + "/x.png", rows.first().data(FilePathRole).toString());
}

TEST_F(FileDialogTest, MissingFileIsReportedAndTheDialogStays)
{
    auto dialog = makeDialog();
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->show();
    dialog->lineEdit()->setText(QStringLiteral("gone.jpg"));
    QString told;
    // The report is a modal box inside accept(), so the handler that reads and closes it has to be
    // ready first.
    DialogTest::onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        told = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    dialog->accept();
    EXPECT_EQ(QStringLiteral("gone.jpg\nFile not found.\nPlease verify the correct file name was given."),
              told);
    // The wrong name does not end the dialog, and the user can correct it.
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(FileDialogTest, TwoDotsGoToTheParentAndSelectTheText)
{
    auto dialog = makeDialog();
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDirectory(root + "/A");
    // Here ".." is a move and not a choice: accept() goes from A up to the root. The text ends up
    // selected, so the next key typed replaces it.
    dialog->lineEdit()->setText(QStringLiteral(".."));
    dialog->accept();
    EXPECT_EQ(root, dialog->model()->rootPath());
    EXPECT_EQ(QStringLiteral(".."), dialog->lineEdit()->selectedText());
}

// ---- saved state ----

QByteArray storedState()
{
    // Meant to be read once a dialog is gone, because its destruction is what writes the state. An
    // empty array means that nothing has been stored.
    QSettings store = dialogStore();
    store.beginGroup(QStringLiteral("FileDialog"));
    return store.value(QStringLiteral("Options")).toByteArray();
}

// A state as version 3 writes it, with the given history and size.
QByteArray makeState(qint32 version, const QStringList& history, const QString& last, qint32 size,
                     const QList<QUrl>& places = {})
{
    // A real dialog supplies the splitter, header and geometry blocks, so they fit the form being
    // restored. It is stored like any other dialog when it goes, so build a dialog that needs an
    // empty store before calling this.
    QorvaFileDialog reference(nullptr);
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    // The version fixes how strings, lists and URLs are laid out in bytes.
    // FirstRunRestoresNothingAndDestructionWritesTheState reads a real state with the same one.
    stream.setVersion(QDataStream::Qt_4_8);
    // The order of the fields is the format: nothing in the stream names them, so a swapped or
    // missing field shifts all that follow. The plain 1 is the view mode, which restores as List,
    // and the thumbnail size comes last.
    stream << qint32(190) << version << reference.form()->splitter->saveState() << places << history << last
           << reference.form()->treeView->header()->saveState() << qint32(1) << reference.saveGeometry()
           << size;
    return data;
}

TEST_F(FileDialogTest, FirstRunRestoresNothingAndDestructionWritesTheState)
{
    ASSERT_TRUE(storedState().isEmpty());
    {
        // The block ends the dialog's life before the store is read. List is chosen because a
        // dialog without a saved state shows Detail, so the two cannot be confused.
        auto dialog = makeDialog();
        dialog->setViewMode(QorvaFileDialog::List);
    }
    QByteArray state = storedState();
    QDataStream stream(state);
    stream.setVersion(QDataStream::Qt_4_8);
    // Zero is neither of the expected values, so a stream too short to fill them fails the checks.
    qint32 magic = 0, version = 0;
    stream >> magic >> version;
    EXPECT_EQ(190, magic);
    EXPECT_EQ(3, version);
    // Built without makeDialog, which would set the folder itself and hide whether it was taken up
    // again.
    auto again = std::make_unique<QorvaFileDialog>(nullptr);
    EXPECT_EQ(QorvaFileDialog::List, again->viewMode());
    EXPECT_EQ(root, again->model()->rootPath());
}

TEST_F(FileDialogTest, RestoreRejectsOtherVersionsAndBoundsHistoryAndSize)
{
    // Two more than the five that are kept: the oldest, /1 and /2, drop out. The folders need not
    // exist for that.
    const QStringList seven{"/1", "/2", "/3", "/4", "/5", "/6", "/7"};
    {
        QorvaFileDialog dialog(nullptr);
        // An older version is turned down as a whole: the state asks for List, but the dialog
        // stays in Detail.
        EXPECT_FALSE(dialog.restoreState(makeState(2, seven, root, 200)));
        EXPECT_EQ(QorvaFileDialog::Detail, dialog.viewMode());
        // A size out of range is brought to the nearest bound and does not spoil the rest: 300
        // becomes 256 here, and 50 becomes 96 further down.
        EXPECT_TRUE(dialog.restoreState(makeState(3, seven, root, 300)));
        EXPECT_EQ(256, dialog.ThumbnailSize());
        EXPECT_EQ(QorvaFileDialog::List, dialog.viewMode());
        EXPECT_EQ((QStringList{"/3", "/4", "/5", "/6", "/7"}), dialog.form()->lookInCombo->history());
        // Emptied so that the folder reached next can only be the one named in the state, A, and
        // not one visited earlier.
        QorvaFileDialog::setLastVisitedDirectory(QString());
        EXPECT_TRUE(dialog.restoreState(makeState(3, seven, root + "/A", 50)));
        EXPECT_EQ(96, dialog.ThumbnailSize());
        EXPECT_EQ(root + "/A", dialog.model()->rootPath());
    }
    // Invalid places are not saved.
    QorvaFileDialog dialog(nullptr);
    // D exists in the tree, so its place comes through saveState and restoreState unchanged.
    dialog.setSidebarUrls({QUrl::fromLocalFile(root + "/D")});
    const QByteArray state = dialog.saveState();
    EXPECT_TRUE(dialog.restoreState(state));
    EXPECT_TRUE(dialog.sidebarUrls().contains(QUrl::fromLocalFile(root + "/D")));
}

TEST_F(FileDialogTest, ExtendedLogOnlyWithTheSwitch)
{
    const QString log = QDir::homePath() + "/FILEDIALOG.log";
    // A log left by an earlier run would fail the first check, which expects no file at all.
    QFile::remove(log);
    {
        auto dialog = makeDialog();
        dialog->SaveExtendedLog(QStringLiteral("line"));
    }
    EXPECT_FALSE(QFile::exists(log));
    // Changed while no dialog exists, so the test does not depend on whether a dialog reads the
    // switch when it is built or when it writes.
    DialogTest::setApplicationSetting(QStringLiteral("SaveExtendedLog"), true);
    {
        auto dialog = makeDialog();
        // The two bytes of the accented letter must come back from the file unchanged, which shows
        // that the log is written as UTF-8. The line feed is added by the dialog.
        dialog->SaveExtendedLog(QString::fromUtf8("ligne \xc3\xa9"));
    }
    // Turned off before the ASSERT below, which leaves the function on failure and would leave the
    // switch on for later tests.
    DialogTest::setApplicationSetting(QStringLiteral("SaveExtendedLog"), false);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("ligne \xc3\xa9\n"), file.readAll());
    file.remove();
}

// ---- file operations, sorting, views ----

TEST_F(FileDialogTest, NewFolderNamesCountFromTwo)
{
    auto dialog = makeDialog();
    dialog->show();
    // The first folder has no number and the second gets 2, so there is no "New Folder1". Each
    // click must find the names already made by the clicks before it.
    for (const char* expected : {"New Folder", "New Folder2", "New Folder3"}) {
        dialog->form()->newFolderButton->click();
        EXPECT_TRUE(QFileInfo(root + "/" + expected).isDir()) << expected;
    }
}

TEST_F(FileDialogTest, ReadOnlyModeDisablesRenameAndDelete)
{
    auto dialog = makeDialog();
    dialog->setViewMode(QorvaFileDialog::List);
    dialog->setOption(QorvaFileDialog::ReadOnly);
    EXPECT_FALSE(dialog->renameAction()->isEnabled());
    EXPECT_FALSE(dialog->deleteAction()->isEnabled());
    const QModelIndex a = dialog->model()->index(root + "/a.jpg");
    // Selecting still works in read-only mode, so the file survives because of the option and not
    // for want of a selection.
    dialog->form()->listView->selectionModel()->select(a, QItemSelectionModel::Select |
                                                              QItemSelectionModel::Rows);
    // Triggering a disabled action does nothing, which is what keeps the file.
    dialog->deleteAction()->trigger();
    EXPECT_TRUE(QFile::exists(root + "/a.jpg"));

    dialog->setOption(QorvaFileDialog::ReadOnly, false);
    // The selection has lasted from before, so the same trigger now removes the file. No answer to
    // a question is arranged, so the deletion goes through without one.
    dialog->deleteAction()->trigger();
    EXPECT_FALSE(QFile::exists(root + "/a.jpg"));
}

TEST_F(FileDialogTest, NothingIsDeletedFromAFolderWithoutTheWriteBit)
{
    // The tests run as root, whom the file system lets delete anything: only
    // the dialog's own check of the folder's write bit keeps these files. The
    // deletion runs in a child process, and what is left is read from here.
    const QString locked = root + "/locked";
    const QString open = root + "/open";
    // The two folders get the same three entries, two files and a subfolder, so that the write bit
    // is all that sets them apart.
    for (const QString& folder : {locked, open}) {
        ASSERT_TRUE(QDir(folder).mkpath("sub"));
        DialogTest::writeFile(folder + "/one.jpg");
        DialogTest::writeFile(folder + "/two.jpg");
    }
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Done after the folder is filled, because without the write bit an ordinary user could no
    // longer add files to it.
    ASSERT_TRUE(QFile::setPermissions(locked, readOnly));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The colon is the separator at which deleteEverythingIn splits its argument.
    environment.insert("LARKFEN_DIALOG_DELETE_IN", locked + ":" + open);
    child.setProcessEnvironment(environment);
    // Passes the child's output on to this process's, so its messages appear in the test log.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The child is this same test program started without arguments; the variable alone tells it
    // what to do.
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(QProcess::NormalExit, child.exitStatus());
    // 2 would mean that a folder was not listed in time and 3 that not every entry was selected;
    // see deleteEverythingIn.
    EXPECT_EQ(0, child.exitCode());
    // The write bit comes back before the checks, so the temporary tree can be removed even when
    // the tests run as an ordinary user.
    QFile::setPermissions(locked, readOnly | QFile::WriteOwner | QFile::WriteUser);

    EXPECT_EQ((QStringList{"one.jpg", "sub", "two.jpg"}),
              QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name));
    // The same selection in a writable folder is deleted: the child did run.
    EXPECT_EQ(QStringList(), QDir(open).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
}

TEST_F(FileDialogTest, SortMenuAndHeaderMirrorEachOther)
{
    auto dialog = makeDialog();
    const QList<QAction*> actions = dialog->sortMenu().actions();
    // Three columns and the order entry at least, so at(2) and last() below are different actions.
    ASSERT_GE(actions.size(), 4);
    QHeaderView* header = dialog->form()->treeView->header();
    actions.last()->trigger(); // descending
    EXPECT_EQ(0, header->sortIndicatorSection());
    EXPECT_EQ(Qt::DescendingOrder, header->sortIndicatorOrder());
    // Column entries stand at the column's own number, so at(2) sorts by section 2. Choosing one
    // goes back to ascending, although descending was on just before.
    actions.at(2)->trigger(); // a column resets the order
    EXPECT_EQ(2, header->sortIndicatorSection());
    EXPECT_EQ(Qt::AscendingOrder, header->sortIndicatorOrder());
    // Now the other way round: the header changes, and the menu has to tick the column and the
    // order.
    header->setSortIndicator(1, Qt::DescendingOrder);
    EXPECT_TRUE(actions.at(1)->isChecked());
    EXPECT_TRUE(actions.last()->isChecked());
    EXPECT_EQ(QStringLiteral("Descending"), actions.last()->text());
}

TEST_F(FileDialogTest, ThumbnailCellsFollowTheHeaderAndRepaintsSendVisiblePaths)
{
    auto dialog = makeDialog();
    dialog->setViewMode(QorvaFileDialog::Thumbnails);
    FileDialogThumbView* view = dialog->form()->thumbView;
    // A cell is the thumbnail size plus 20 in both directions: 96 gives 116 at the start, and 256
    // gives 276 below.
    EXPECT_EQ(QSize(116, 116), view->gridSize());
    // The header reports through a queued connection.
    dialog->header()->SetValue(256);
    EXPECT_TRUE(DialogTest::waitFor([&] { return view->gridSize() == QSize(276, 276); }));
    dialog->header()->SetValue(96);
    EXPECT_TRUE(DialogTest::waitFor([&] { return view->gridSize() == QSize(116, 116); }));

    // Created before show() so that the list sent by the very first paint is not missed.
    QSignalSpy sent(view, &FileDialogThumbView::SendFileList);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ASSERT_TRUE(DialogTest::waitFor(
        [&] { return !sent.isEmpty() && sent.last().at(0).toStringList().contains(root + "/a.jpg"); }));
    // An empty region sends an empty list.
    sent.clear();
    QPaintEvent empty{QRect()};
    // sendEvent delivers the paint at once, so the last entry of the spy is the answer to it and
    // no wait is needed.
    QCoreApplication::sendEvent(view->viewport(), &empty);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.last().at(0).toStringList().isEmpty());
}

TEST_F(FileDialogTest, AFolderOpenedJustAfterAResizeIsPaintedWithoutWaitingOutTheResizesLayoutDelay)
{
    // The second folder is filled before the dialog exists, so all three files are there when it
    // is first listed.
    QDir(root).mkpath(QStringLiteral("P"));
    for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"})
        DialogTest::writeFile(root + "/P/" + name);
    auto dialog = makeDialog();
    dialog->setViewMode(QorvaFileDialog::Thumbnails);
    FileDialogThumbView* view = dialog->form()->thumbView;
    QSignalSpy sent(view, &FileDialogThumbView::SendFileList);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ASSERT_TRUE(DialogTest::waitFor(
        [&] { return !sent.isEmpty() && sent.last().at(0).toStringList().contains(root + "/a.jpg"); }));
    // A new width has the base view wait a tenth of a second before it lays
    // out again; the few turns of the event loop after the listing take far
    // less (a slow listing may outlast the wait, and then shows nothing).
    // A geometry report of the window system that was still on its way from
    // showing can undo the resize on a loaded machine; ask again until the
    // new width holds.
    const int width = view->viewport()->width();
    const QSize shown = dialog->size();
    const auto widened = [&] { return view->viewport()->width() != width; };
    for (int attempt = 1; attempt <= 5 && !widened(); ++attempt) {
        // Each attempt asks for a different width, 120 more than the last, because asking again
        // for a size the window already has would change nothing.
        dialog->resize(shown.width() + 120 * attempt, shown.height());
        DialogTest::waitFor(widened, 2000);
    }
    ASSERT_TRUE(widened());
    // Has to follow the resize directly: the test is about a folder opened while the layout delay
    // is still running.
    dialog->setDirectory(root + "/P");
    QorvaFileSystemModel* model = dialog->model();
    ASSERT_TRUE(DialogTest::waitFor([&] { return model->rowCount(model->index(root + "/P")) == 3; }));
    const auto paintedP = [&] {
        return !sent.isEmpty() && sent.last().at(0).toStringList().contains(root + "/P/p1.jpg");
    };
    // Ten bare turns of the event loop, without the pauses of waitFor. With its usual limit
    // waitFor would outlast the delay and pass even if the view had sat it out.
    for (int turn = 0; turn < 10 && !paintedP(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(paintedP());
}

TEST_F(FileDialogTest, LookInPopupListsTheFolderItsParentsThenRecentPlaces)
{
    auto dialog = makeDialog();
    dialog->setDirectory(root + "/A/B");
    // D appears twice and the last folder does not exist, to test both the duplicate and the
    // missing case.
    dialog->setHistory({root + "/D", root + "/A", root + "/D", "/no/such/folder"});
    FileDialogComboBox* box = dialog->form()->lookInCombo;
    // Fills the model directly, so no popup has to open.
    box->fillPopupModel();
    FileUrlModel* links = box->urlModel();
    QStringList paths;
    int heading = -1;
    for (int row = 0; row < links->rowCount(); ++row) {
        const QModelIndex index = links->index(row, 0);
        if (index.data(Qt::DisplayRole).toString() == QLatin1String("Recent Places")) {
            heading = row;
            // The heading is a label and not a place, so it cannot be chosen. It is left out of
            // paths, which puts the first recent place at paths[heading].
            EXPECT_FALSE(links->flags(index) & Qt::ItemIsEnabled);
            continue;
        }
        paths.append(index.data(FileUrlModel::UrlRole).toUrl().toLocalFile());
    }
    // Above the heading come at least B, its parent A and the root of the file system, hence more
    // than two rows.
    ASSERT_GT(heading, 2);
    // Shown as the desktop writes paths, from the root.
    EXPECT_EQ(root + "/A/B", links->index(0, 0).data(Qt::DisplayRole).toString());
    EXPECT_EQ(root + "/A/B", paths.at(0));
    EXPECT_EQ(root + "/A", paths.at(1));
    EXPECT_EQ(QStringLiteral("/"), paths.at(heading - 1));
    // Each put in front unless already listed; a folder that is gone is left out.
    EXPECT_EQ((QStringList{root + "/A", root + "/D"}), paths.mid(heading));
}

TEST_F(FileDialogTest, ReturnInTheFileNameFieldAcceptsOnce)
{
    auto dialog = makeDialog();
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QSignalSpy selected(dialog.get(), &QorvaFileDialog::filesSelected);
    dialog->lineEdit()->setFocus();
    dialog->lineEdit()->setText(QStringLiteral("a.jpg"));
    // Both the field and the window's default button could respond to Return; a count of 2 would
    // mean that the choice was reported twice.
    QTest::keyClick(dialog->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(1, selected.count());
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva

namespace DialogTest {

// Runs in the child process. It reports only whether the deletion could be set up; what was really
// deleted is judged by the parent from the folders themselves. The separator means that a path
// must not contain a colon.
int deleteEverythingIn(const QString& folders)
{
    using Qorva::Document::FileFormat::QorvaFileDialog;
    using Qorva::Document::FileFormat::QorvaFileSystemModel;
    for (const QString& folder : folders.split(QLatin1Char(':'))) {
        // Counted on the disk, apart from the model, so the wait below knows when the listing is
        // complete.
        const int entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
        QorvaFileDialog dialog(nullptr);
        dialog.setViewMode(QorvaFileDialog::List);
        dialog.setDirectory(folder);
        QorvaFileSystemModel* model = dialog.model();
        const QModelIndex parent = model->index(folder);
        // Rows can be selected only once they are listed, so a folder that is not complete in time
        // ends the run with 2.
        if (!waitFor([&] { return model->rowCount(parent) == entries; })) return 2;
        QItemSelectionModel* selection = dialog.form()->listView->selectionModel();
        for (int row = 0; row < entries; ++row)
            selection->select(model->index(row, 0, parent),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Without this check an incomplete selection could look like files spared by the dialog.
        if (selection->selectedRows().size() != entries) return 3;
        // The action is switched on by force, so a greyed-out entry cannot be what saves the
        // files: the check made during the deletion has to do it.
        dialog.deleteAction()->setEnabled(true);
        dialog.deleteAction()->trigger();
    }
    return 0;
}

} // namespace DialogTest
