// The dialog as a user meets it through the format registry, driven by keys
// and clicks only, on a tree of JPEG files whose EXIF blocks hold thumbnails
// written by exiftool, named in several scripts.
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "filedialog/dialog/FileDialogFronts.h"
#include "filedialog/dialog/FileDialogViews.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "filedialog/dialog/tests/DialogTestSupport.h"
#include "filedialog/model/MountWatcher.h"
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/places/FileSideBar.h"
#include "filedialog/places/FileUrlModel.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileDialogs.h"
#include "formats/manager/FileFormatManager.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

class NoMounts : public MountSource
{
public:
    QStringList mountPoints() const override { return {}; }
    QStringList volumeRoots() const override { return {}; }
};

// Names in Latin, Cyrillic, Greek, Japanese and Arabic script.
const char* const PhotoNames[] = {"Hafen.jpg",  "Гавань.jpg", "λιμάνι.jpg",
                                  "港の朝.jpg", "ميناء.jpg",  "Zollhaus.jpg"};

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
            GTEST_SKIP() << "exiftool is missing";
        ASSERT_TRUE(tree.isValid());
        QSettings(QSettings::UserScope, QStringLiteral("QorvaShared"), QString()).clear();
        QorvaFileDialog::setLastVisitedDirectory(QString());
        photos = tree.filePath(QStringLiteral("Photos"));
        ASSERT_TRUE(QDir(photos).mkpath(QStringLiteral("Archiv")));
        // One 1024 x 768 photograph with a 160 x 120 thumbnail, copied under
        // each name: exiftool starts slowly.
        QImage image(1024, 768, QImage::Format_RGB888);
        image.fill(QColor(40, 90, 160));
        QImage thumbnail(160, 120, QImage::Format_RGB888);
        thumbnail.fill(QColor(200, 60, 20));
        const QString first = tree.filePath(QStringLiteral("photo.jpg"));
        const QString thumbPath = tree.filePath(QStringLiteral("thumb.jpg"));
        ASSERT_TRUE(image.save(first, "JPEG") && thumbnail.save(thumbPath, "JPEG"));
        ASSERT_EQ(0, QProcess::execute(QStringLiteral("exiftool"), {"-q", "-overwrite_original",
                                                                    "-ThumbnailImage<=" + thumbPath, first}));
        for (const char* name : PhotoNames)
            ASSERT_TRUE(QFile::copy(first, photos + "/" + QString::fromUtf8(name)));
        ASSERT_TRUE(QFile::copy(first, photos + "/Archiv/Ölfass.jpg"));
        InstallFileDialogs();
    }

    void TearDown() override
    {
        DestroyFileDialog();
        FileDialogs::Install(nullptr);
    }

    QTemporaryDir tree;
    QString photos;
};

void clickRow(QAbstractItemView* view, const QModelIndex& index, bool twice = false)
{
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    // A double click is a click and then the double-click press, as the
    // window system sends it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Key presses and releases carrying each character: the test library's own
// typing knows only ASCII keys.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The first row of a link model whose URL is the local path.
QModelIndex rowOfUrl(const QAbstractItemModel* model, const QString& path)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(FileUrlModel::UrlRole).toUrl().toLocalFile() == path) return index;
    }
    return QModelIndex();
}

TEST_F(EndToEnd, OpenReachesAFileBySideBarLookInThumbnailsAndATypedName)
{
    FileFormatManager formats;
    QStringList arrived;
    bool finished = false;
    DialogTest::onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QorvaFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        auto done = [&] {
            finished = true;
            dialog->reject();
        };
        Ui_QorvaFileDialogClass& ui = *dialog->form();
        dialog->SetMountSource(std::make_shared<NoMounts>());
        dialog->setSidebarUrls(dialog->sidebarUrls() << QUrl::fromLocalFile(photos));
        // Only the photographs of the folder count: the start folder's own
        // files arrive before the side bar is clicked.
        auto inPhotos = [&](const QString& path) {
            return QFileInfo(path).absolutePath() == photos && path.endsWith(QLatin1String(".jpg"));
        };
        QObject::connect(&dialog->thumbnailProvider(), &FileIconProvider::UpdateThumbnail,
                         [&](const QString& path) {
                             if (!inPhotos(path) || arrived.contains(path)) return;
                             arrived.append(path);
                         });

        // The side bar's entry of the folder.
        QTest::mouseClick(ui.thumbModeButton, Qt::LeftButton);
        EXPECT_EQ(QorvaFileDialog::Thumbnails, dialog->viewMode());
        const QModelIndex place = rowOfUrl(ui.sidebar->urlModel(), photos);
        if (!place.isValid()) {
            ADD_FAILURE() << "the side bar lacks the folder";
            return done();
        }
        clickRow(ui.sidebar, place);
        if (!DialogTest::waitFor([&] { return dialog->directory().absolutePath() == photos; })) {
            ADD_FAILURE() << "the side bar did not reach the folder";
            return done();
        }

        // Into the subfolder by a double click among the thumbnails, and
        // back up through the look-in popup.
        QorvaFileSystemModel* model = dialog->model();
        const QModelIndex folder = model->index(photos);
        if (!DialogTest::waitFor([&] { return model->rowCount(folder) == 7; })) {
            ADD_FAILURE() << "the folder was not listed";
            return done();
        }
        clickRow(ui.thumbView, model->index(photos + "/Archiv"), /*twice=*/true);
        if (!DialogTest::waitFor([&] { return dialog->directory().absolutePath() == photos + "/Archiv"; })) {
            ADD_FAILURE() << "the double click did not enter the folder";
            return done();
        }
        // The popup takes no release that comes within a double-click
        // interval of its opening; on a loaded machine the interval can run
        // from later than the wait below does, so a click the popup let go
        // by is made again from a new opening.
        QAbstractItemView* popup = ui.lookInCombo->view();
        bool reachedParent = false;
        for (int attempt = 0; attempt < 4 && !reachedParent; ++attempt) {
            if (!popup->isVisible()) QTest::mouseClick(ui.lookInCombo, Qt::LeftButton);
            if (!DialogTest::waitFor([&] { return popup->isVisible(); })) {
                ADD_FAILURE() << "no look-in popup";
                return done();
            }
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            const QModelIndex parentRow = rowOfUrl(popup->model(), photos);
            if (!parentRow.isValid()) {
                ADD_FAILURE() << "the popup lacks the parent folder";
                return done();
            }
            clickRow(popup, parentRow);
            reachedParent =
                DialogTest::waitFor([&] { return dialog->directory().absolutePath() == photos; }, 3000);
        }
        if (!reachedParent) {
            ADD_FAILURE() << "the look-in popup did not go to the parent";
            return done();
        }

        // Every photograph's thumbnail arrives.
        if (!DialogTest::waitFor([&] { return arrived.size() == 6; }, 30000)) {
            ADD_FAILURE() << "thumbnails missing: " << arrived.join(',').toStdString();
            return done();
        }

        // A typed beginning completed from the popup, then Open.
        QLineEdit* name = dialog->lineEdit();
        name->setFocus();
        name->selectAll();
        typeText(name, QStringLiteral("Гав"));
        QAbstractItemView* completions = name->completer()->popup();
        if (!DialogTest::waitFor([&] { return completions->isVisible(); })) {
            ADD_FAILURE() << "no completion popup";
            return done();
        }
        QTest::keyClick(completions, Qt::Key_Down);
        QTest::keyClick(completions, Qt::Key_Return);
        EXPECT_EQ(QStringLiteral("Гавань.jpg"), name->text());
        QTest::mouseClick(ui.buttonBox->button(QDialogButtonBox::Open), Qt::LeftButton);
        finished = true;
    });
    const QStringList chosen =
        formats.GetOpenFileNames(nullptr, tree.filePath(QStringLiteral("photo.jpg")), false);
    ASSERT_TRUE(finished);
    EXPECT_EQ(QStringList(photos + QStringLiteral("/Гавань.jpg")), chosen);
    // Every photograph got its thumbnail.
    EXPECT_EQ(6, arrived.size());
}

// A document of three layers in its one version.
snapshots_t layeredDocument()
{
    shared_ptr<DocumentData> doc(new DocumentData);
    for (int k = 0; k < 3; ++k) {
        shared_ptr<Layer> layer(new RasterLayer);
        doc.data()->internalAddLayer(layer, 0, 0, InsertBefore);
    }
    snapshots_t snapshots;
    snapshots.snapshots << SnapshotInfo(doc, "");
    return snapshots;
}

TEST_F(EndToEnd, SaveOfALayeredDocumentPicksTheFormatByTheTypedSuffix)
{
    using namespace DataStorage;
    FileFormatManager formats;
    snapshots_t document = layeredDocument();
    const PixelPlane image(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                           SizeT<int>(64, 48));
    const QByteArray before = [&] {
        QFile file(photos + "/Zollhaus.jpg");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QString attention;
    bool panelShown = false;
    QString question;
    DialogTest::onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QorvaFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        Ui_QorvaFileDialogClass& ui = *dialog->form();
        // The proposed format keeps no layers: the line says so.
        attention = ui.labelAttention->isVisible() ? ui.labelAttention->text() : QString();
        QTest::mouseClick(ui.btShowSaveOptions, Qt::LeftButton);
        panelShown = DialogTest::waitFor(
            [&] { return ui.btShowSaveOptions->text() == QLatin1String("Hide Options"); });
        QLineEdit* name = dialog->lineEdit();
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Zollhaus.jpg"));
        // The file exists: the question comes, and Yes replaces it.
        DialogTest::onNextModal([&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_TRUE(message);
            question = message->text();
            QTest::mouseClick(message->button(QMessageBox::Yes), Qt::LeftButton);
        });
        QTest::mouseClick(ui.buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
    const FileFormatBase::OptionsPtr options =
        formats.GetSaveOptions(static_cast<QWidget*>(nullptr), photos + "/Hafen-Ebenen.png", document, image);

    EXPECT_EQ(QStringLiteral("Attention! Lost data: Layers"), attention);
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(QStringLiteral("Zollhaus.jpg already exists. Do you want to replace it?"), question);
    ASSERT_TRUE(options);
    EXPECT_EQ(QStringLiteral("jpg"), QString::fromUtf8(options->Format()->Extension()));
    EXPECT_EQ(photos + "/Zollhaus.jpg", options->TargetPath());
    EXPECT_TRUE(int(options->LostFeatures()) & LostLayers);
    EXPECT_TRUE(options->Panel());
    // Asking is not writing: the file is untouched until the save itself.
    QFile after(photos + "/Zollhaus.jpg");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(before, after.readAll());
}

TEST_F(EndToEnd, RebuiltDialogOpensInTheSameFolderViewSizeAndPlaces)
{
    QorvaFileDialog* first = GetFileDialog(nullptr);
    first->SetMountSource(std::make_shared<NoMounts>());
    first->setSidebarUrls(first->sidebarUrls() << QUrl::fromLocalFile(photos));
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    QTest::mouseClick(first->form()->detailModeButton, Qt::LeftButton);
    first->resize(700, 420);
    first->setDirectory(photos + "/Archiv");
    const QList<QUrl> places = first->sidebarUrls();
    const QSize size = first->size();
    first->hide();
    DestroyFileDialog();

    QorvaFileDialog* second = GetFileDialog(nullptr);
    second->SetMountSource(std::make_shared<NoMounts>());
    EXPECT_EQ(photos + "/Archiv", second->directory().absolutePath());
    EXPECT_EQ(QorvaFileDialog::Detail, second->viewMode());
    EXPECT_EQ(size, second->size());
    EXPECT_EQ(places, second->sidebarUrls());
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
