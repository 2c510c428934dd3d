// The open and save fronts over a registry of test formats: the filter lists,
// start folders and proposed names, the options panel, cancellation, and the
// typed suffix choosing the format, run through the one own dialog.
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "filedialog/dialog/FileDialogFronts.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "filedialog/dialog/tests/DialogTestSupport.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/manager/FormatRegistry.h"
#include "formats/optionpanels/RegisterSaveOptionsPanels.h"
#include "pixels/identity/AppVars.h"
#include "pixels/identity/Locations.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using DialogTest::TestFormat;

// Each case builds a front over a FileFormatManager and checks what the front reports or what the
// single shared dialog, fetched with GetFileDialog, shows. Some cases only construct the front, or
// unfold its options by direct calls. Others run it through exec, which blocks, so the handler
// that drives and closes the dialog is queued with DialogTest::onNextModal beforehand. The dialog,
// the last visited folder, the system dialog setting and the test registry outlast a single front,
// so the fixture resets the first three around each test. This helper supplies the 8-bit RGB image
// a save front needs, whose size can rule formats out.
DataStorage::PixelPlane plane(int width, int height)
{
    using namespace DataStorage;
    return PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                      SizeT<int>(width, height));
}

class FrontsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // This folder is static state of the dialog class; cleared, it cannot carry a start folder
        // over from the test before.
        QorvaFileDialog::setLastVisitedDirectory(QString());
        DialogTest::writeFile(dir.filePath("a.jpg"));
        // The fallback test expects this folder as the start, so it has to exist on a fresh home;
        // a path of "." creates the folder itself.
        QDir(Locations::userDocumentsFolder()).mkpath(QStringLiteral("."));
    }
    // The dialog and the stored setting both outlive the fixture object. Left alone, the next test
    // would get a dialog with this one's texts and mode, or start with the system dialog switched
    // on.
    void TearDown() override
    {
        DestroyFileDialog();
        setSystemDialog(false);
    }

    static void setSystemDialog(bool on)
    {
        // With an empty application name the value goes to the settings shared by the whole
        // organisation name. The local object writes it out when it is destroyed, at the end of
        // this call.
        QSettings settings(QSettings::UserScope, AppVars::companyName(), QString());
        settings.setValue(QStringLiteral("SystemFileDialog"), on);
    }

    // Callers pass formats made with new and keep no pointer of their own to them; the tests reach
    // them again through Formats() or GetCodec().
    static std::unique_ptr<FileFormatManager> manager(std::vector<FileFormatBase*> formats)
    {
        return std::make_unique<FileFormatManager>(std::move(formats));
    }

    // Built at the first call and shared by later tests in the process, so state such as
    // LastError() carries over between them. The order of the list matters: it sets the order of
    // the filters, and Formats().front() is the JPEG format.
    static FileFormatManager& imageManager()
    {
        // The third argument of 0x0 keeps the raw format out of the save filters. The fourth is
        // the largest side a format can save: 4000 drops TIFF for an image 5000 wide, while 0xFFFF
        // (65,535) lets JPEG through. JPEG alone has an options panel.
        static std::unique_ptr<FileFormatManager> made = manager({
            new TestFormat("jpg", "JPEG (*.jpg *.jpeg)", 0x1, 0xFFFF, /*panel=*/true),
            new TestFormat("png", "PNG (*.png)", 0x3),
            new TestFormat("tif", "TIFF (*.tif *.tiff)", 0x1, 4000),
            new TestFormat("cr2", "Canon raw format(*.cr2)", 0x0),
        });
        return *made;
    }

    QTemporaryDir dir;
};

TEST_F(FrontsTest, OpenFiltersListImageTypesFirstAndAllFilesLast)
{
    FileFormatManager& formats = imageManager();
    LoadFileDialog front(nullptr, &formats, QString(), true);
    // The combined entry strings together the patterns of all four formats in registry order, the
    // raw one included, since a format that cannot save can still be opened.
    QStringList expected{"Image types (*.jpg *.jpeg *.png *.tif *.tiff *.cr2)"};
    for (const FileFormatBase* format : formats.Formats())
        expected.append(QString::fromUtf8(format->SupportedExtensions()));
    expected.append(QStringLiteral("All files (*)"));
    EXPECT_EQ(expected, front.nameFilters());
    EXPECT_TRUE(front.nameFilters().contains(QStringLiteral("Canon raw format(*.cr2)")));

    // With a single format the combined entry would only repeat it, so the list goes straight from
    // the format to "All files".
    auto single = manager({new TestFormat("png", "PNG (*.png)", 0x1)});
    EXPECT_EQ((QStringList{"PNG (*.png)", "All files (*)"}),
              LoadFileDialog(nullptr, single.get(), QString(), true).nameFilters());

    // A text without "(" gives nothing but still counts towards "Image types".
    auto odd = manager({new TestFormat("xx", "No patterns", 0x1), new TestFormat("png", "PNG (*.png)", 0x1)});
    EXPECT_EQ((QStringList{"Image types (*.png)", "PNG (*.png)", "All files (*)"}),
              LoadFileDialog(nullptr, odd.get(), QString(), true).nameFilters());
}

TEST_F(FrontsTest, OpenStartsInTheFileFolderOrFallsBackToDocuments)
{
    FileFormatManager& formats = imageManager();
    // For a file that exists the path is split: its folder becomes the start and its bare name the
    // selection.
    LoadFileDialog existing(nullptr, &formats, dir.filePath("a.jpg"), true);
    EXPECT_EQ(dir.path(), existing.startDirectory());
    EXPECT_EQ(QStringLiteral("a.jpg"), existing.fileToSelect());

    // The folder "deleted" was never made. The name is dropped along with the folder, as it would
    // select nothing in the documents folder.
    LoadFileDialog gone(nullptr, &formats, dir.filePath("deleted/a.jpg"), true);
    EXPECT_EQ(Locations::userDocumentsFolder(), gone.startDirectory());
    EXPECT_TRUE(gone.fileToSelect().isEmpty());

    // With the system dialog the start is the whole file path, not its folder, and the filters are
    // one string joined by ";;". The front made earlier, with the setting off, supplies the list
    // to compare with.
    setSystemDialog(true);
    LoadFileDialog platform(nullptr, &formats, dir.filePath("a.jpg"), true);
    EXPECT_EQ(dir.filePath("a.jpg"), platform.startDirectory());
    EXPECT_EQ(existing.nameFilters().join(QStringLiteral(";;")), platform.filterString());
}

TEST_F(FrontsTest, OpenRunPreselectsTheFileAndReturnsItsAbsolutePath)
{
    FileFormatManager& formats = imageManager();
    LoadFileDialog front(nullptr, &formats, dir.filePath("a.jpg"), true);
    QString shownName;
    // Queued before exec, because exec returns only once the dialog is closed. Capturing shownName
    // by reference works since the handler runs inside exec, while this scope is alive.
    DialogTest::onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QorvaFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        // Read before the click and without typing anything, so it can only be the name the front
        // preselected.
        shownName = dialog->lineEdit()->text();
        dialog->form()->buttonBox->button(QDialogButtonBox::Open)->click();
    });
    ASSERT_TRUE(front.exec());
    EXPECT_EQ(QStringLiteral("a.jpg"), shownName);
    EXPECT_EQ(QStringList(dir.filePath("a.jpg")), front.result());
    // The dialog's thumbnail work stops when it closes.
    EXPECT_FALSE(GetFileDialog(nullptr)->thumbnailProvider().IsEnabledJobContext());
}

TEST_F(FrontsTest, SaveFiltersKeepFormatsThatCanSaveTheLargerSide)
{
    FileFormatManager& formats = imageManager();
    // The longer side decides: 5000 is over TIFF's 4000 although the height is just 20. JPEG and
    // PNG remain.
    const DataStorage::PixelPlane big = plane(5000, 20);
    SaveFileDialog front(nullptr, &formats, formats.Formats().front(), dir.path(), QString(), big,
                         FileFormatBase::MetaDataPtr());
    // Unlike the open list, the save list has neither a combined entry nor "All files", since each
    // entry has to stand for one format to write.
    EXPECT_EQ(QStringLiteral("JPEG (*.jpg *.jpeg);;PNG (*.png)"), front.filterString());
    // Without a proposed name the field stays empty and does not show a bare extension.
    EXPECT_TRUE(GetFileDialog(nullptr)->lineEdit()->text().isEmpty());
}

TEST_F(FrontsTest, ProposedNameTakesTheCurrentFormatsExtension)
{
    FileFormatManager& formats = imageManager();
    // The format is picked by suffix among those that can save; the 10 matches the side of the
    // plane made below.
    const FileFormatBase* tiff =
        formats.GetCodec(QStringLiteral("tif"), FileFormatManager::SaveAction, 10, true);
    ASSERT_TRUE(tiff);
    const DataStorage::PixelPlane small = plane(10, 10);
    SaveFileDialog front(nullptr, &formats, tiff, dir.path(), QStringLiteral("photo.final.jpg"), small,
                         FileFormatBase::MetaDataPtr());
    QorvaFileDialog* dialog = GetFileDialog(nullptr);
    // Only the part after the last dot is replaced: "photo.final.jpg" keeps "photo.final" and
    // takes "tif", the format's own extension, although its filter lists "tiff" too.
    EXPECT_EQ(QStringLiteral("photo.final.tif"), dialog->lineEdit()->text());
    EXPECT_EQ(QStringLiteral("tif"), dialog->defaultSuffix());
    EXPECT_EQ(QFileDialog::AcceptSave, dialog->acceptMode());
    // The dialog has not been shown, so isVisible() would be false here; isVisibleTo() asks
    // whether the button would appear together with the dialog.
    EXPECT_TRUE(dialog->buttonOptions()->isVisibleTo(dialog));
}

TEST_F(FrontsTest, CancelSetsCanceledByUser)
{
    FileFormatManager& formats = imageManager();
    const DataStorage::PixelPlane small = plane(10, 10);
    SaveFileDialog front(nullptr, &formats, formats.Formats().front(), dir.path(), QStringLiteral("x"), small,
                         FileFormatBase::MetaDataPtr());
    // Only QDialog's reject() is needed, so the handler does without the dialog's own type.
    DialogTest::onNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(front.exec());
    // The message is left in the registry, where a caller that only sees exec return false can
    // read the reason; the options are dropped as well.
    EXPECT_EQ(QStringLiteral("Canceled by user"), formats.LastError());
    EXPECT_FALSE(front.options());
}

TEST_F(FrontsTest, TypedSuffixDecidesTheFormatAndKeepsOptionsOfTheSameFormat)
{
    FileFormatManager& formats = imageManager();
    const FileFormatBase* jpeg =
        formats.GetCodec(QStringLiteral("jpg"), FileFormatManager::SaveAction, 10, true);
    const DataStorage::PixelPlane small = plane(10, 10);
    // Runs one save with the name typed in and gives back the options from both sides of the run:
    // "made" as the front first built them for JPEG, the returned pair as they stand after the
    // dialog closed.
    auto run = [&](const QString& typed, FileFormatBase::OptionsPtr& made) {
        SaveFileDialog front(nullptr, &formats, jpeg, dir.path(), QStringLiteral("shot"), small,
                             FileFormatBase::MetaDataPtr());
        // Taken before exec, which may put other options in their place. Holding the pointer also
        // keeps the first object alive, so a later object cannot get the same address and pass for
        // it.
        made = front.options();
        DialogTest::onNextModal([typed](QWidget* modal) {
            auto* dialog = qobject_cast<QorvaFileDialog*>(modal);
            dialog->lineEdit()->setText(typed);
            dialog->form()->buttonBox->button(QDialogButtonBox::Save)->click();
        });
        const bool accepted = front.exec();
        return std::make_pair(accepted, front.options());
    };
    FileFormatBase::OptionsPtr before;
    auto kept = run(QStringLiteral("shot.jpg"), before);
    ASSERT_TRUE(kept.first);
    // The suffix names the format already chosen, so the very same object must come back: new
    // options would lose what the user set in the panel.
    EXPECT_EQ(before.get(), kept.second.get());
    EXPECT_EQ(dir.filePath("shot.jpg"), kept.second->TargetPath());

    auto changed = run(QStringLiteral("shot.png"), before);
    ASSERT_TRUE(changed.first);
    // "png" overrules the JPEG format the front was started with, so new options are made for PNG,
    // and the target path follows the typed name.
    EXPECT_NE(before.get(), changed.second.get());
    EXPECT_EQ(QStringLiteral("png"), QString::fromUtf8(changed.second->Format()->Extension()));
    EXPECT_EQ(dir.filePath("shot.png"), changed.second->TargetPath());
}

TEST_F(FrontsTest, OptionsPanelGrowsTheDialogAndGoesBackToTheOptions)
{
    FileFormatManager& formats = imageManager();
    const FileFormatBase* jpeg =
        formats.GetCodec(QStringLiteral("jpg"), FileFormatManager::SaveAction, 10, true);
    const DataStorage::PixelPlane small = plane(10, 10);
    SaveFileDialog front(nullptr, &formats, jpeg, dir.path(), QStringLiteral("shot"), small,
                         FileFormatBase::MetaDataPtr());
    QorvaFileDialog* dialog = GetFileDialog(nullptr);
    // Fetched before the panel is shown, so that its parent can be followed from the options to
    // the dialog and back.
    auto* panel = qobject_cast<QWidget*>(front.options()->Panel());
    ASSERT_TRUE(panel);
    dialog->show();
    // The second start is too tall for the offscreen screen's 600 pixels:
    // the dialog stops at the available height less 4 and the title bar.
    for (int start : {400, 520}) {
        dialog->resize(778, start);
        const int height = dialog->height();
        // The expected height is worked out from this start, so the test stops if a minimum size
        // or the screen kept the dialog from taking it.
        ASSERT_EQ(start, height);
        // The height of the title bar and frame: resize() and height() leave them out, but they
        // take up room on the screen.
        const int decoration = dialog->frameGeometry().height() - height;
        front.ShowOptionsPanel();
        EXPECT_EQ(dialog, panel->parentWidget());
        EXPECT_EQ(QStringLiteral("Hide Options"), dialog->buttonOptions()->text());
        const QRect available = dialog->screen()->availableGeometry();
        // The dialog grows by 120 plus one grid spacing until the screen caps it. With 600
        // available pixels from 0, bottom() is 599, so the cap is 596 less the decoration. From
        // 520 the growth alone would reach 640, so the cap applies.
        const int expected = std::min(height + 120 + dialog->form()->gridLayout->verticalSpacing(),
                                      available.bottom() - 3 - available.top() - decoration);
        EXPECT_EQ(expected, dialog->height()) << start;

        front.HideOptionPanel();
        // Hiding takes the panel out of the dialog again. As a child it would be deleted with the
        // dialog, although the options still refer to it.
        EXPECT_EQ(nullptr, panel->parentWidget());
        EXPECT_EQ(QStringLiteral("Show Options"), dialog->buttonOptions()->text());
    }
    dialog->hide();
}

// Save As over a window too low for the dialog with the JPEG options, so
// that the room caps their unfolding: folded again the dialog stands as
// high as it stood folded, from where it opened, from just under the
// window's top (the capped unfolding pushes it down), and dragged while
// unfolded, by as much further as it was dragged. (The offscreen screen is
// narrower than the dialog with the options: only its height is measured.)
TEST_F(FrontsTest, FoldedOptionsGoBackWhereTheDialogStoodFolded)
{
    QWidget window;
    window.setGeometry(0, 0, 800, 560);
    window.show();
    // The frame is read just below, and its geometry can be relied on only once the window is on
    // the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    FileFormatManager& formats = imageManager();
    const FileFormatBase* jpeg =
        formats.GetCodec(QStringLiteral("jpg"), FileFormatManager::SaveAction, 10, true);
    const DataStorage::PixelPlane small = plane(10, 10);
    SaveFileDialog front(&window, &formats, jpeg, dir.path(), QStringLiteral("shot"), small,
                         FileFormatBase::MetaDataPtr());
    QorvaFileDialog* dialog = GetFileDialog(&window);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const QRect over = window.frameGeometry();
    // A top of -1 leaves the dialog where it stands; otherwise it is moved there first. The drag
    // is a number of pixels downwards, applied while the options are unfolded.
    struct Round
    {
        const char* what;
        int top;
        int drag;
    };
    const Round rounds[] = {
        {"where it opened", -1, 0},
        {"just under the window's top", 10, 0},
        {"dragged while unfolded", -1, 9},
    };
    // The rounds share one dialog, so each starts where the last one ended. The second leaves it
    // at 10; the third stays there, is dragged by 9, and must fold back to 19.
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.what);
        if (round.top >= 0) dialog->move(dialog->x(), round.top);
        const QRect folded = dialog->frameGeometry();
        front.ShowOptionsPanel();
        const QRect unfolded = dialog->frameGeometry();
        EXPECT_GT(unfolded.height(), folded.height());
        // Checked before the drag, which may take the dialog past the window's edge.
        EXPECT_TRUE(unfolded.top() >= over.top() && unfolded.bottom() <= over.bottom())
            << unfolded.top() << " to " << unfolded.bottom();
        // Added to the present position, not the folded one, because unfolding may have moved the
        // dialog up.
        if (round.drag != 0) dialog->move(dialog->pos() + QPoint(0, round.drag));
        front.HideOptionPanel();
        // The expected top rests on the folded place and the drag alone; how far the unfolding
        // shifted the dialog must not show.
        EXPECT_EQ(folded.top() + round.drag, dialog->frameGeometry().top())
            << "unfolded at " << unfolded.top() << ", " << unfolded.height() << " high";
        EXPECT_EQ(folded.height(), dialog->frameGeometry().height());
    }
    dialog->hide();
}

// The front hands the dialog what the chosen format leaves out of the EXIF,
// so that the warning names it.
TEST_F(FrontsTest, LostDataLineNamesTheTagsTheFormatLeavesOut)
{
    // The default registry brings real codecs, which know the tags they can write; the test
    // formats of the fixture are not used here.
    FileFormatManager formats;
    const FileFormatBase* jpeg =
        formats.GetCodec(QStringLiteral("jpg"), FileFormatManager::SaveAction, 10, true);
    ASSERT_TRUE(jpeg);
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    MetaDataSection* exif = metadata.data()->rwGetSection("/EXIF").data();
    // A tag JPEG does keep. Its absence from the warning shows that the line names just the lost
    // tags, not the whole section.
    exif->SetValue("ExposureTime", 0.01);
    exif->SetValue("Unknown (50000)", 1);
    exif->SetValue("Unknown (50001)", 2);
    const DataStorage::PixelPlane small = plane(10, 10);
    SaveFileDialog front(nullptr, &formats, jpeg, dir.path(), QStringLiteral("shot"), small, metadata);
    QorvaFileDialog* dialog = GetFileDialog(nullptr);
    EXPECT_EQ(
        QStringLiteral("Attention! Lost data: Unsupported EXIF tags (Unknown (50000), Unknown (50001))"),
        dialog->form()->labelAttention->text());
}

// What a format finds it leaves out of the file is named by the warning,
// whatever the options keep: a phone's motion photo loses its video in every
// save, a web-export tool's segment goes only outside a JPEG. The options'
// own arithmetic, run at each change of format and of an option, keeps the
// metadata bit clear while the metadata is kept.
TEST_F(FrontsTest, LostDataLineNamesThePartsOfTheFileAFormatLeavesOut)
{
    // The panels are registered separately from the formats, and the check box test below needs a
    // real one.
    RegisterSaveOptionsPanels();
    FileFormatManager formats;
    QByteArray picture;
    {
        QBuffer buffer(&picture);
        buffer.open(QIODevice::WriteOnly);
        const FileFormatBase::OptionsPtr options = formats.GetNativeSaveOptions(
            &buffer, QStringLiteral("jpg"), plane(16, 16), FileFormatBase::MetaDataPtr());
        ASSERT_TRUE(options && formats.Save(options, nullptr));
    }
    // Builds a JPEG segment: 0xFF, the marker, then a two-byte length, high byte first, that
    // counts itself but not the marker. The web export payload of 5 + 12 = 17 bytes gives a length
    // of 19, written as 0x00 0x13.
    const auto segment = [](int marker, const QByteArray& payload) {
        const int length = payload.size() + 2;
        return QByteArray(1, char(0xFF)) + char(marker) + char(length >> 8) + char(length & 0xFF) + payload;
    };
    // The size is passed because the text holds zero bytes. The literal is split after \x18, as
    // the "f" of "ftyp" would otherwise be read as another hex digit. 0x18 is 24, the size of this
    // box and of the whole video.
    const QByteArray video("\0\0\0\x18"
                           "ftypmp42\0\0\0\0mp42isom",
                           24);
    // The 29 takes in the zero byte that ends the XMP identifier. MicroVideoOffset counts back
    // from the end of the file, so its 24 must equal the length of the video appended there.
    const QByteArray motion = segment(
        0xE1, QByteArray("http://ns.adobe.com/xap/1.0/", 29) +
                  "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                  "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
                  "xmlns:GCamera=\"http://ns.google.com/photos/1.0/camera/\" GCamera:MicroVideo=\"1\" "
                  "GCamera:MicroVideoOffset=\"24\"/></rdf:RDF></x:xmpmeta>");
    // A copyright record, one UTF-16 character long, and the end record.
    const QByteArray ducky = segment(0xEC, QByteArray("Ducky") + QByteArray("\0\3\0\6\0\0\0\1\0A\0\0", 12));
    struct Case
    {
        const char* name;
        QByteArray file;
        const char* target;
        const char* warning;
    };
    // The first two bytes of a JPEG are its start marker, and a segment may follow only after
    // them, hence the cut at 2. The video goes behind the complete picture.
    const Case cases[] = {
        {"motion photo as JPEG", picture.left(2) + motion + picture.mid(2) + video, "jpg",
         "Attention! Lost data: Parts of the file (motion photo video)"},
        {"motion photo as TIFF", picture.left(2) + motion + picture.mid(2) + video, "tif",
         "Attention! Lost data: Parts of the file (motion photo video)"},
        {"web export as TIFF", picture.left(2) + ducky + picture.mid(2), "tif",
         "Attention! Lost data: Parts of the file (web export segment)"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("source.jpg"));
        DialogTest::writeFile(path, c.file);
        // Plane and metadata are new for each case, so no part found in one file can be named for
        // the next.
        DataStorage::PixelPlane loaded;
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        // The front below gets this plane and metadata but not the path, so the lost parts have to
        // travel with what the loader filled in.
        ASSERT_TRUE(formats.LoadPlane(path, loaded, metadata, nullptr, nullptr)) << c.name;
        const FileFormatBase* format =
            formats.GetCodec(QString::fromLatin1(c.target), FileFormatManager::SaveAction, 16, true);
        ASSERT_TRUE(format) << c.name;
        SaveFileDialog front(nullptr, &formats, format, dir.path(), QStringLiteral("shot"), loaded, metadata);
        QorvaFileDialog* dialog = GetFileDialog(nullptr);
        EXPECT_EQ(QString::fromLatin1(c.warning), dialog->form()->labelAttention->text()) << c.name;
        // isHidden() tells whether the label itself was hidden, which holds even though the dialog
        // is not on the screen.
        EXPECT_FALSE(dialog->form()->labelAttention->isHidden()) << c.name;

        // Unticked and ticked again, the metadata comes and goes; the part stays named.
        front.ShowOptionsPanel();
        auto* panel = qobject_cast<QWidget*>(front.options()->Panel());
        ASSERT_TRUE(panel) << c.name;
        auto* exif = panel->findChild<QCheckBox*>(QStringLiteral("chExif"));
        ASSERT_TRUE(exif && exif->isChecked()) << c.name;
        // click() acts as the user would and sends the button's signals, on which the warning is
        // worked out afresh.
        exif->click();
        // The fixed opening is cut off, leaving for instance "Parts of the file (motion photo
        // video)". Only the end is compared because the metadata entry now stands before it.
        EXPECT_TRUE(dialog->form()->labelAttention->text().endsWith(
            QString::fromLatin1(c.warning).mid(QStringLiteral("Attention! Lost data: ").size())))
            << c.name << ": " << dialog->form()->labelAttention->text().toStdString();
        EXPECT_TRUE(dialog->form()->labelAttention->text().contains(QStringLiteral("Exif/IPTC"))) << c.name;
        exif->click();
        // Compared whole this time, so an "Exif/IPTC" entry left over from the unticked state
        // would fail here.
        EXPECT_EQ(QString::fromLatin1(c.warning), dialog->form()->labelAttention->text()) << c.name;
        front.HideOptionPanel();
    }
}

TEST_F(FrontsTest, DialogDeletedWithItsParentIsMadeAgain)
{
    auto* parent = new QWidget;
    // A QPointer turns null when its object is deleted, so it can be asked after the parent is
    // gone.
    QPointer<QorvaFileDialog> first = GetFileDialog(parent);
    // While the dialog lives, asking with another parent gives the same one and makes no second.
    EXPECT_EQ(first.data(), GetFileDialog(nullptr));
    // Qt deletes child widgets with their parent, so the dialog goes without DestroyFileDialog
    // being called.
    delete parent;
    EXPECT_TRUE(first.isNull());
    QorvaFileDialog* second = GetFileDialog(nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ(nullptr, second->parentWidget());
}

TEST_F(FrontsTest, RegistryReachesTheFrontsThroughItsSeam)
{
    // Installing connects the registry's own GetOpenFileNames to the fronts; Install(nullptr) at
    // the end takes the connection out again, so that later tests start without it.
    InstallFileDialogs();
    FileFormatManager& formats = imageManager();
    DialogTest::onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QorvaFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        dialog->lineEdit()->setText(QStringLiteral("a.jpg"));
        dialog->form()->buttonBox->button(QDialogButtonBox::Open)->click();
    });
    EXPECT_EQ(QStringList(dir.filePath("a.jpg")),
              formats.GetOpenFileNames(nullptr, dir.filePath("a.jpg"), false));
    FileDialogs::Install(nullptr);
}

// A format that saves and has no registered panel would show the save
// dialog without its options; the registration is a list of its own, apart
// from the format registry, so a new format can be left out of it.
TEST_F(FrontsTest, EveryFormatThatSavesHasItsOptionsPanel)
{
    InstallFileDialogs();
    std::vector<std::unique_ptr<FileFormatBase>> formats;
    // The registry function returns raw pointers; each is wrapped at once, so the formats are
    // freed even when an assertion ends the test early.
    for (FileFormatBase* format : CreateRegisteredFormats(true, true, true, true, true))
        formats.emplace_back(format);
    int saving = 0;
    for (const auto& format : formats) {
        // Formats that only load need no options panel and are passed over.
        if (!(format->BaseCaps() & CapSave)) continue;
        ++saving;
        const FileFormatBase::OptionsPtr options =
            format->CreateSaveOptions(DataStorage::ColorSpaceRGB, DataStorage::ChannelTypeUInt8,
                                      SizeT<int>(16, 16), BaseCapsFlags(), LostFeaturesFlags());
        // A null here ends the test, because the next check calls through the pointer. That check
        // only records a failure, so one run names every saving format without a panel.
        ASSERT_TRUE(options.get()) << format->Extension();
        EXPECT_NE(options->Panel(), nullptr) << format->Extension() << " has no options panel";
    }
    // Without a lower bound the loop would pass with nothing checked if the list came back empty
    // or no format reported that it saves.
    EXPECT_GE(saving, 4);
    FileDialogs::Install(nullptr);
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
