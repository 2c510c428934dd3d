// The dialog as the application's style draws it: open and save mode in each
// view, with and without the options panel and the lost-data line, checked by
// the object names of what is shown and against reviewed pictures within a
// tolerance; and the thumbnail cells of the thumbnail view, pixel for pixel.
#include "color/planes/PixelPlane.h"
#include "filedialog/dialog/FileDialogFronts.h"
#include "filedialog/dialog/FileDialogViews.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "filedialog/dialog/tests/DialogTestSupport.h"
#include "filedialog/model/MountWatcher.h"
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/places/HeaderWidget.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "pixels/identity/Locations.h"
#include "style/core/StyleManager.h"
#include "style/core/tests/PictureCompare.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utime.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

// Stands in for the machine's real mounts. prepare() hands an instance to each dialog before its
// directory is set, so a picture cannot change with the drives of the machine that runs the test.
class NoMounts : public MountSource
{
public:
    // An empty list, not an error: the dialog is expected to work with no mounts at all.
    QStringList mountPoints() const override { return {}; }
    QStringList volumeRoots() const override { return {}; }
};

// A fixed tree with fixed times in the application's style and font; the
// machine's mounts are left out.
class DialogPictures : public ::testing::Test
{
protected:
    // Everything a picture could pick up from the machine is fixed here, before a dialog exists:
    // style, font, time zone, stored settings, user folders and the file tree.
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid());
        // Taken before the font is replaced, because TearDown() puts this one back.
        m_font = QApplication::font();
        Style::StyleManager::applyStyle(Style::StyleManager::createStyle(QStringLiteral("QorvaStyle")));
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size in pixels, unlike one in points, does not follow the screen's resolution.
        font.setPixelSize(11);
        QApplication::setFont(font);
        qputenv("TZ", "UTC");
        // The C library reads TZ again only on this call, so it has to follow the qputenv.
        tzset();
        // Drops what an earlier test or run stored under this organisation name. The temporary
        // object writes the removal out when it is destroyed at the end of the statement.
        QSettings(QSettings::UserScope, QStringLiteral("QorvaShared"), QString()).clear();
        QorvaFileDialog::setLastVisitedDirectory(QString());
        // The pictures show the three user folders in the places.
        for (QStandardPaths::StandardLocation place :
             {QStandardPaths::DocumentsLocation, QStandardPaths::PicturesLocation,
              QStandardPaths::DesktopLocation})
            QDir(QStandardPaths::writableLocation(place)).mkpath(QStringLiteral("."));

        // The tree holds five entries: one folder, three .thb files and one text file. prepare()
        // waits for exactly five rows and three thumbnails, so a new entry here means changing
        // those counts and the reviewed pictures.
        root = tree.path();
        QDir(root).mkpath(QStringLiteral("Scans"));
        DialogTest::writeThumbFile(root + "/harbour.thb", "160x120");
        DialogTest::writeThumbFile(root + "/lighthouse.thb", "120x160");
        DialogTest::writeThumbFile(root + "/quay.thb", "160x120");
        DialogTest::writeFile(root + "/notes.txt", "written on the quay");
        const time_t stamp = 1700000000; // a fixed afternoon in November 2023
        const utimbuf times{stamp, stamp};
        // Runs after all writing, since creating or writing a file renews its time. The folder
        // Scans is stamped along with the files.
        for (const QString& name : QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            ::utime(QFile::encodeName(root + "/" + name).constData(), &times);
    }

    // The dialog goes first, while the style and font it was drawn with are still in place.
    void TearDown() override
    {
        DestroyFileDialog();
        QApplication::setFont(m_font);
        QApplication::setStyle(QStringLiteral("Fusion"));
    }

    // Makes the dialog ready for its picture: shown at a fixed size over the
    // tree, with every row listed and every thumbnail loaded.
    void prepare(QorvaFileDialog& dialog, QorvaFileDialog::ViewMode mode)
    {
        // The mount source and the format managers are set before the directory, so that listing
        // and thumbnail loading start with the test's own.
        dialog.SetMountSource(std::make_shared<NoMounts>());
        dialog.thumbnailProvider().SetFormatManagers(&DialogTest::thumbManager);
        QSet<QString> loaded;
        // Connected before the directory is set, so that no early thumbnail is missed. The set
        // counts a path once even if its thumbnail is announced twice.
        QMetaObject::Connection counting =
            QObject::connect(&dialog.thumbnailProvider(), &FileIconProvider::UpdateThumbnail,
                             [&](const QString& path) { loaded.insert(path); });
        dialog.setViewMode(mode);
        // The thumbnail side in pixels. ThumbnailCellsArePixelExact relies on it: its cells must
        // have a 96 x 96 decoration.
        dialog.header()->SetValue(96);
        dialog.setDirectory(root);
        dialog.show();
        // Only the width is forced; the height stays as the caller left it, which is why some
        // tests resize to 466 before calling this.
        dialog.resize(778, dialog.height());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QorvaFileSystemModel* model = dialog.model();
        const QModelIndex folder = model->index(root);
        // The rows arrive while the event loop runs, so the count is polled. It covers the whole
        // tree: notes.txt has to be listed by the model even where the test sets a *.thb filter
        // first.
        ASSERT_TRUE(DialogTest::waitFor([&] { return model->rowCount(folder) == 5; }));
        // Only this view is held to its thumbnails. The repaint makes the view ask for its visible
        // cells again, and EXPECT rather than ASSERT lets a timeout still reach the disconnect
        // below.
        if (mode == QorvaFileDialog::Thumbnails) {
            dialog.currentView()->viewport()->update();
            EXPECT_TRUE(DialogTest::waitFor([&] { return loaded.size() == 3; }));
        }
        // The lambda refers to the local set, while the dialog lives on after this function and
        // may announce more thumbnails.
        QObject::disconnect(counting);
        // The last repaints, then the machine's folder path is masked.
        DialogTest::waitFor([] { return false; }, 200);
    }

    // Compares the whole dialog with its reviewed picture, after painting over the look-in box,
    // which shows the temporary folder's path and so differs in each run. The share allowed to
    // differ is 3 %: at 778 x 466, or 362,548 pixels, that is 10,876 pixels.
    void checkPicture(QorvaFileDialog& dialog, const char* name)
    {
        QImage actual = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QPainter mask(&actual);
        const QWidget* combo = dialog.form()->lookInCombo;
        // The box may be nested in other widgets, so its corner is mapped to the dialog's
        // coordinates, which are those of the grabbed picture.
        mask.fillRect(QRect(combo->mapTo(&dialog, QPoint(0, 0)), combo->size()), Qt::magenta);
        // The painter has to release the image before it is read and compared.
        mask.end();
        const QImage reviewed =
            PictureTest::reviewedPicture(QStringLiteral(DIALOG_TEST_DATA), QLatin1String(name), actual);
        ASSERT_FALSE(reviewed.isNull()) << "no reviewed picture " << name;
        // Text may move by a pixel with other font versions: a few per cent
        // of the pixels may differ by more than 24 levels.
        EXPECT_LE(PictureTest::differingShare(actual, reviewed, QLatin1String(name), 24, 0.03), 0.03) << name;
    }

    // Each test gets a new fixture and with it a new folder, which is removed when the fixture is
    // destroyed.
    QTemporaryDir tree;
    QString root;

private:
    QFont m_font;
};

// What each picture must show, by object name.
struct Shown
{
    // Object name of the current page of the stack: "page" for the list, "page_2" for details,
    // "page_3" for thumbnails.
    const char* page;
    // Whether the header with the thumbnail size is visible; expected in the thumbnail view alone.
    bool header;
    bool fileType;
    bool attention;
};

// Needs a dialog that has been through prepare(): isVisible() is true only if the widget and all
// its parents are shown, so before show() each expected widget would fail.
void checkStructure(QorvaFileDialog& dialog, const Shown& shown, const QString& okText, const char* name)
{
    Ui_QorvaFileDialogClass& ui = *dialog.form();
    EXPECT_EQ(QLatin1String(shown.page), ui.stackedWidget->currentWidget()->objectName()) << name;
    EXPECT_EQ(shown.header, dialog.findChild<QWidget*>("m_Header")->isVisible()) << name;
    EXPECT_EQ(shown.fileType, dialog.findChild<QWidget*>("fileTypeCombo")->isVisible()) << name;
    EXPECT_EQ(shown.attention, dialog.findChild<QLabel*>("labelAttention")->isVisible()) << name;
    for (const char* always : {"lookInCombo", "sidebar", "fileNameEdit", "fileNameLabel", "buttonBox"})
        EXPECT_TRUE(dialog.findChild<QWidget*>(always)->isVisible()) << name << " " << always;
    QStringList buttons;
    for (QAbstractButton* button : ui.buttonBox->buttons())
        buttons << button->text();
    // Matches a button's entire text, so okText must be given without the '&' of a mnemonic.
    EXPECT_TRUE(buttons.contains(okText)) << name << " " << buttons.join(',').toStdString();
}

TEST_F(DialogPictures, OpenAndSaveModesInEachView)
{
    struct Case
    {
        QFileDialog::AcceptMode accept;
        QorvaFileDialog::ViewMode view;
        const char* picture;
        Shown shown;
        const char* ok;
        const char* nameLabel;
    };
    const Case cases[] = {
        {QFileDialog::AcceptOpen,
         QorvaFileDialog::List,
         "open-list",
         {"page", false, true, false},
         "&Open",
         "File name:"},
        {QFileDialog::AcceptOpen,
         QorvaFileDialog::Detail,
         "open-detail",
         {"page_2", false, true, false},
         "&Open",
         "File name:"},
        {QFileDialog::AcceptOpen,
         QorvaFileDialog::Thumbnails,
         "open-thumbnails",
         {"page_3", true, true, false},
         "&Open",
         "File name:"},
        {QFileDialog::AcceptSave,
         QorvaFileDialog::List,
         "save-list",
         {"page", false, true, false},
         "&Save",
         "File name:"},
        {QFileDialog::AcceptSave,
         QorvaFileDialog::Detail,
         "save-detail",
         {"page_2", false, true, false},
         "&Save",
         "File name:"},
        {QFileDialog::AcceptSave,
         QorvaFileDialog::Thumbnails,
         "save-thumbnails",
         {"page_3", true, true, false},
         "&Save",
         "File name:"},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so that no mode, filter or file name carries over from the
        // one before.
        QorvaFileDialog dialog(nullptr);
        dialog.setAcceptMode(c.accept);
        dialog.setNameFilters({QStringLiteral("Thumb test (*.thb)"), QStringLiteral("All files (*)")});
        if (c.accept == QFileDialog::AcceptSave) dialog.selectFile(QStringLiteral("harbour copy.thb"));
        // As the fronts leave it when nothing would be lost.
        dialog.OnAttention(0);
        prepare(dialog, c.view);
        // "&Open" in the table becomes "Open" here, the form in which the button's text is
        // compared.
        checkStructure(dialog, c.shown, QString::fromUtf8(c.ok).remove('&'), c.picture);
        EXPECT_EQ(QLatin1String(c.nameLabel), dialog.form()->fileNameLabel->text()) << c.picture;
        checkPicture(dialog, c.picture);
    }
}

TEST_F(DialogPictures, SaveWithTheOptionsPanelAndTheLostDataLine)
{
    using namespace DataStorage;
    FileFormatManager formats(std::vector<FileFormatBase*>{
        new DialogTest::TestFormat("jpg", "JPEG (*.jpg *.jpeg)", 0x1, 0xFFFF, /*panel=*/true),
        new DialogTest::TestFormat("png", "PNG (*.png)", 0x3)});
    const FileFormatBase* jpeg =
        formats.GetCodec(QStringLiteral("jpg"), FileFormatManager::SaveAction, 10, true);
    const PixelPlane image(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                           SizeT<int>(40, 30));
    SaveFileDialog front(nullptr, &formats, jpeg, root, QStringLiteral("harbour"), image,
                         FileFormatBase::MetaDataPtr());
    // The dialog that front works on: the panel that front shows is looked up in it below. It is
    // not deleted here but by DestroyFileDialog() in TearDown().
    QorvaFileDialog* dialog = GetFileDialog(nullptr);
    // prepare() keeps the height, so it is fixed here for both pictures.
    dialog->resize(778, 466);
    // Both passes use the same dialog, first without the panel and then with it.
    for (bool panel : {false, true}) {
        if (panel) front.ShowOptionsPanel();
        // The value has two bits set, 0x100 and 0x004, and the line must then name two losses. It
        // is set after the panel is shown, so that this value is the last one given.
        dialog->OnAttention(0x104);
        prepare(*dialog, QorvaFileDialog::List);
        const char* name = panel ? "save-panel-lost-data" : "save-lost-data";
        checkStructure(*dialog, {"page", false, true, true}, QStringLiteral("Save"), name);
        EXPECT_EQ(QStringLiteral("Attention! Lost data: Profile, Bit Depth"),
                  dialog->form()->labelAttention->text());
        QWidget* testPanel = dialog->findChild<QWidget*>("testPanel");
        // A panel that does not exist and one that is hidden both count as not shown.
        EXPECT_EQ(panel, testPanel && testPanel->isVisible()) << name;
        if (panel) {
            EXPECT_EQ(QStringLiteral("Hide Options"), dialog->buttonOptions()->text());
        }
        checkPicture(*dialog, name);
        if (panel) front.HideOptionPanel();
    }
    dialog->hide();
}

// Records where the style puts each item's icon, then paints as before.
class DecorationProbe : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The option passed in is const and lacks the item's icon and text. initStyleOption()
        // fills them into the copy, and the style needs them to place the decoration.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // Keyed by the displayed name; a later paint of the same item replaces its rectangle.
        decorations[index.data(Qt::DisplayRole).toString()] =
            style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, widget);
        // Gets the untouched option, so the cell is painted just as without the probe.
        QStyledItemDelegate::paint(painter, option, index);
    }
    // Mutable because paint() is const.
    mutable QMap<QString, QRect> decorations;
};

TEST_F(DialogPictures, EveryToolButtonShowsAnImage)
{
    // Back, Forward, Up One Level, New Folder and the three view buttons
    // carry only a tool tip in words.
    QorvaFileDialog dialog(nullptr);
    prepare(dialog, QorvaFileDialog::Thumbnails);
    const QList<QToolButton*> buttons = dialog.findChildren<QToolButton*>();
    ASSERT_GE(buttons.size(), 7);
    for (QToolButton* button : buttons)
        EXPECT_FALSE(PictureTest::isBlankButton(*button)) << button->objectName().toStdString();
}

TEST_F(DialogPictures, ThumbnailCellsArePixelExact)
{
    QorvaFileDialog dialog(nullptr);
    FileDialogThumbView* view = dialog.form()->thumbView;
    // A view does not own its delegate; the view as parent deletes it.
    auto* probe = new DecorationProbe(view);
    view->setItemDelegate(probe);
    dialog.resize(778, 466);
    prepare(dialog, QorvaFileDialog::Thumbnails);
    // A selected or current item would be drawn with a highlight or focus frame and change the
    // exact pixels.
    view->clearSelection();
    view->setCurrentIndex(QModelIndex());
    // Forgets the rectangles of earlier paints. The grab below paints the cells again and fills
    // the map, so rectangles and pixels come from the same paint.
    probe->decorations.clear();
    // The viewport, not the view, is grabbed because the delegate's rectangles are in viewport
    // coordinates. In RGB32 each pixel reads as opaque, so it can be compared directly with the
    // colours below.
    const QImage cells = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QRgb outline = QColor(Qt::lightGray).rgb();
    const QRgb thumbnail = qRgb(10, 120, 200);
    struct Case
    {
        const char* name;
        QSize pixmap;
    };
    // 160 x 120 scaled to the side 96 is 96 x 72; 120 x 160 is 72 x 96.
    for (const Case& c : {Case{"harbour.thb", {96, 72}}, Case{"lighthouse.thb", {72, 96}}}) {
        // An item that was not painted has no entry, and value() would then return an empty
        // rectangle.
        ASSERT_TRUE(probe->decorations.contains(c.name)) << c.name;
        const QRect rect = probe->decorations.value(c.name);
        ASSERT_EQ(QSize(96, 96), rect.size()) << c.name;
        // The outline: a one-pixel pen on the rectangle, right and bottom
        // edges one pixel outside it.
        for (int x = rect.left(); x <= rect.right() + 1; ++x) {
            // bottom() is the last row inside the rectangle. With top 0 and height 96 it is 95, so
            // the edges checked are rows 0 and 96.
            EXPECT_EQ(outline, cells.pixel(x, rect.top())) << c.name << " top " << x;
            EXPECT_EQ(outline, cells.pixel(x, rect.bottom() + 1)) << c.name << " bottom " << x;
        }
        for (int y = rect.top(); y <= rect.bottom() + 1; ++y) {
            EXPECT_EQ(outline, cells.pixel(rect.left(), y)) << c.name << " left " << y;
            EXPECT_EQ(outline, cells.pixel(rect.right() + 1, y)) << c.name << " right " << y;
        }
        // The opaque thumbnail covers its checkerboard at the truncated centre,
        // and the cell's background is left around it.
        const QRect placed(rect.left() + (rect.width() - c.pixmap.width()) / 2,
                           rect.top() + (rect.height() - c.pixmap.height()) / 2, c.pixmap.width(),
                           c.pixmap.height());
        // For harbour.thb the thumbnail covers the full width and, counted from the top of the
        // rectangle, rows 12 to 83, as (96 - 72) / 2 is 12. For lighthouse.thb the same holds for
        // the columns.
        int wrong = 0;
        // Starts one pixel in, because the outline lies over the first row and column, even where
        // the thumbnail reaches them.
        for (int y = rect.top() + 1; y <= rect.bottom(); ++y)
            for (int x = rect.left() + 1; x <= rect.right(); ++x) {
                const bool inside = placed.contains(x, y);
                // Counts both kinds of error, thumbnail colour outside its place and another
                // colour inside it. One total replaces up to 95 x 95 separate messages.
                if ((cells.pixel(x, y) == thumbnail) != inside) ++wrong;
            }
        EXPECT_EQ(0, wrong) << c.name;
    }
    // The whole cell as reviewed.
    const QRect cell = view->visualRect(dialog.model()->index(root + "/harbour.thb"));
    const QImage reviewed = PictureTest::reviewedPicture(QStringLiteral(DIALOG_TEST_DATA),
                                                         QStringLiteral("thumbnail-cell"), cells.copy(cell));
    // Equality covers size and every pixel, with no tolerance as in checkPicture(); a missing
    // reviewed picture is a null image and fails too.
    EXPECT_EQ(reviewed.convertToFormat(QImage::Format_RGB32), cells.copy(cell));
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
