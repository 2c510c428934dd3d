// Print, publish and batch as the window starts them: nothing without a
// document, one print or preparation at a time, the resolution handed to the
// printer, a page rendered to PDF, the copy and metadata a publisher gets, and
// batches over temporary folders with the strokes file they are given.
#include "app/mainwindow/StrokesFile.h"
#include "app/mainwindow/tests/WindowFixture.h"

#include "app/batch/BatchRetouchThread.h"
#include "app/batchui/BatchProgressUI.h"
#include "app/batchui/LrkBatchUI.h"
#include "app/batchui/Ui_LrkBatchUIClass.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/print/PrintMgr.h"
#include "app/print/QorvaPrintPreview.h"
#include "color/planes/DataPyramid.h"
#include "document/metadata/MetaData.h"
#include "formats/core/FileFormatBase.h"
#include "publish/dialog/PublishDialog.h"
#include "publish/menu/PublishMenu.h"
#include "retouch/filterui/LarkfenForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

using namespace Qorva;
using MainWindowTest::OnModal;
using MainWindowTest::WindowFixture;

// --- Print ---------------------------------------------------------------------

TEST(PrintResolution, ScreenOrTheDocumentsOwnInDotsPerMetre)
{
    // Each of the four holds one case of the resolution fields: dots per inch, dots per
    // centimetre, a unit that is neither, and an inch unit whose values are zero.
    Document::MetaData inches, centimetres, otherUnit, none;
    const auto set = [](Document::MetaData& data, int unit, double x, double y) {
        Document::MetaDataSection* std = data.rwGetSection("/STD").data();
        std->SetValue("ResolutionUnit", unit);
        std->SetValue("XResolution", x);
        std->SetValue("YResolution", y);
    };
    set(inches, 2, 300, 150);
    set(centimetres, 3, 118.11, 40);
    set(otherUnit, 1, 300, 300);
    set(none, 2, 0, 0);
    // Metres are 39.37 inches and the result is cut, not rounded: 72 dpi is 2834.6 and gives 2834,
    // 150 dpi is 5905.5 and gives 5905. Centimetre values are multiplied by 100, so 40 gives 4000.
    // Without metadata, with another unit or with zero values the screen's dpi counts instead,
    // separately for x and y as the 96 and 120 row shows.
    const struct
    {
        const Document::MetaData* data;
        int dpiX, dpiY, x, y;
    } cases[] = {
        {nullptr, 72, 72, 2834, 2834},       {nullptr, 96, 120, 3779, 4724},   {&inches, 72, 72, 11811, 5905},
        {&centimetres, 72, 72, 11811, 4000}, {&otherUnit, 72, 72, 2834, 2834}, {&none, 72, 72, 2834, 2834},
    };
    for (const auto& c : cases) {
        int x = 0, y = 0;
        MainWindowSupport::printResolution(c.data, c.dpiX, c.dpiY, x, y);
        EXPECT_EQ(x, c.x) << c.dpiX;
        EXPECT_EQ(y, c.y) << c.dpiY;
    }
}

// Adds nothing to WindowFixture; it gives the print and publish tests a suite name of their own.
class Output : public WindowFixture
{
};

TEST_F(Output, PrintAndPublishNeedADocumentAndFollowItsAcceptance)
{
    // Before a document is open, sharing and printing are disabled, while batch stays enabled
    // because it works on folders and not on the open document.
    EXPECT_FALSE(w->btnShare->isEnabled());
    EXPECT_FALSE(w->actionSet()->printAction()->isEnabled());
    EXPECT_TRUE(w->btnBatch->isEnabled());

    // The catcher stands before the calls and rejects whatever dialog appears, so a request that
    // wrongly opened one would end and be counted instead of waiting for a user.
    OnModal<QDialog> anyDialog([](QDialog* d) { d->reject(); });
    w->my_btnPrint_clicked();
    w->OnFacebookClicked();
    w->OnGoogleClicked();
    DataStorage::DataPyramid pyramid;
    // The slots are called directly, past the disabled buttons, so each has to check for a
    // document itself. The refusal leaves no print manager behind either.
    EXPECT_FALSE(w->PublishPrepareDP(pyramid));
    EXPECT_EQ(anyDialog.count, 0);
    EXPECT_EQ(w->printManager(), nullptr);

    openPhoto();
    EXPECT_TRUE(w->btnShare->isEnabled());
    EXPECT_TRUE(w->actionSet()->printAction()->isEnabled());
}

TEST_F(Output, PrintRendersTheResultIntoAPdfOnceAtATime)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    openPhoto(300, 200);
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    int screenX = 0, screenY = 0;
    // The resolution the window reports for the open document is kept as the reference for the
    // preview, which is read inside the dialog.
    w->getImageResolution(screenX, screenY);
    int previewDpm = 0;
    // This handler runs while the my_btnPrint_clicked() call further down is still waiting for its
    // dialog. The nested call therefore meets a print in progress, and the later count of 1 proves
    // that it opened no second dialog.
    OnModal<GUI::QorvaPrintPreview> dialog([&](GUI::QorvaPrintPreview* d) {
        // A second request while the dialog is open returns at once.
        w->my_btnPrint_clicked();
        QPrinter* printer = w->printManager()->printer();
        // The printer has to be pointed at the file before accept(), because accepting is what
        // starts the printing.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        // The preview is reduced by halvings, so its dots per metre are shifted back up by the
        // level to compare with the full-size value. With 2834 at level 2 the preview would hold
        // 708, and 708 << 2 is 2832.
        previewDpm = w->printManager()->previewImage.dotsPerMeterX() << w->printManager()->previewLevel();
        d->accept();
    });
    w->my_btnPrint_clicked();
    ASSERT_EQ(dialog.count, 1);
    // The shift cannot restore the fraction lost in the reduced value, which is less than one dot
    // there and less than 1 << level here. In the example the loss is 2 and the tolerance 4.
    EXPECT_NEAR(previewDpm, screenX, 1 << w->printManager()->previewLevel());
    ASSERT_TRUE(QFile::exists(pdf));

    QProcess pdftoppm;
    // With -singlefile the picture is called page.png, without a page number in its name. At 36
    // dots per inch the page is small enough to count pixel by pixel.
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {"-r", "36", "-png", "-singlefile", pdf, folder.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    const QImage page(folder.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // Both halves of the photograph are on the page, the rest of it white.
    int red = 0, blue = 0, white = 0;
    // Thresholds well apart from each other leave the blended pixels along the edges uncounted, so
    // the three counts hold nearly pure red, blue and white.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 70 && c.blue() < 70) ++red;
            if (c.blue() > 180 && c.red() < 70 && c.green() < 70) ++blue;
            if (c.red() > 240 && c.green() > 240 && c.blue() > 240) ++white;
        }
    EXPECT_GT(red, 50);
    // The halves are equal in size, but their edges may fall differently on the pixel grid. The
    // tolerance grows with the area: 100 red pixels allow 22 more or fewer blue ones.
    EXPECT_NEAR(red, blue, red / 5 + 2);
    // A picture stretched over the whole sheet would fail here, since the paper left free must
    // outweigh the red half.
    EXPECT_GT(white, red);
}

TEST_F(Output, ThePrintJobIsNamedAfterTheDocument)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    // The spaces in the name check that the title is kept whole and not cut at the first word.
    openPhoto(60, 40, QStringLiteral("Hafen am Abend.png"));
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    OnModal<GUI::QorvaPrintPreview> dialog([&](GUI::QorvaPrintPreview* d) {
        QPrinter* printer = w->printManager()->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        d->accept();
    });
    w->my_btnPrint_clicked();
    ASSERT_EQ(dialog.count, 1);
    // A PDF keeps the job's name as its title; a queue lists the job under it.
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(pdfinfo.waitForFinished(60000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // MultilineOption lets ^ and $ match at each line of the output, so the title line must hold
    // exactly the file name. A leading folder or a dropped suffix would not match.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Title: +Hafen am Abend\\.png$"),
                                                 QRegularExpression::MultilineOption)))
        << info.toStdString();
}

TEST_F(Output, APrintThatFailsSaysSo)
{
    openPhoto();
    OnModal<GUI::QorvaPrintPreview> dialog([&](GUI::QorvaPrintPreview* d) {
        QPrinter* printer = w->printManager()->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The folder "missing" is not created, so the printer cannot write its file and the
        // failure comes after the dialog has been accepted.
        printer->setOutputFileName(folder.filePath(QStringLiteral("missing/page.pdf")));
        d->accept();
    });
    QString title, text;
    // This catcher must exist before the print starts, because the message box opens inside the
    // same my_btnPrint_clicked() call that shows the print dialog.
    OnModal<QMessageBox> box([&](QMessageBox* b) {
        title = b->windowTitle();
        text = b->text();
        b->button(QMessageBox::Ok)->click();
    });
    w->my_btnPrint_clicked();
    EXPECT_EQ(title, MainWindowSupport::productTitle());
    EXPECT_EQ(text, QStringLiteral("Printing failed"));
}

// --- Publish -------------------------------------------------------------------------

TEST_F(Output, PublishersGetASharedCopyOfTheResultAndTheMetadata)
{
    openPhoto(70, 50);
    const DataStorage::DataPyramid* result = w->workSpace().SG_DataPyramid();
    ASSERT_NE(result, nullptr);
    // Kept from the document itself, so that the dialog's metadata can be compared both with the
    // window's and with the document's.
    const Publish::PublishDialog::MetaDataPtr documentMeta = w->workSpace().CurrentDocument()->metaData();

    int seen = 0;
    // Runs once for each publisher's dialog. The pyramid must be another object than the
    // workspace's result but match it in level count and base size, while the metadata must be the
    // very same object, shared and not copied.
    OnModal<Publish::PublishDialog> dialog([&](Publish::PublishDialog* d) {
        ++seen;
        const DataStorage::DataPyramid* source = d->dataSource();
        EXPECT_NE(source, nullptr);
        EXPECT_NE(source, result);
        // EXPECT_NE does not stop the handler, so a null source is kept from being dereferenced
        // here and the dialog is still rejected below.
        if (source) {
            EXPECT_EQ(source->levelCount(), result->levelCount());
            EXPECT_EQ(source->level(source->baseLevel()).size(), result->level(result->baseLevel()).size());
        }
        EXPECT_EQ(d->dataMetaData().get(), w->metaData().get());
        EXPECT_EQ(d->dataMetaData().get(), documentMeta.get());
        EXPECT_EQ(d->parentWidget(), w.get());
        d->reject();
    });
    // The share menu's buttons reach the slots (queued).
    GUI::PublishMenu* menu = w->publishMenu();
    ASSERT_NE(menu, nullptr);
    int clicked = 0;
    // click() returns before the dialog has opened, since the slot is queued. Each round waits
    // until the handler has run as often as a button was clicked, and stops the test after 20
    // seconds, naming the button by its position.
    for (QAbstractButton* button : {menu->facebookButton, menu->twitterButton, menu->flickrButton,
                                    menu->tumblrButton, menu->googleButton}) {
        button->click();
        ++clicked;
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen == clicked; }, 20000)) << clicked;
        // Events the closed dialog left behind are handled before the next button is clicked.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(dialog.count, 5);
}

TEST_F(Output, ThePublishGuardRefusesASecondPreparation)
{
    openPhoto();
    Document::WorkSpace& ws = w->workSpace();
    // An open transaction keeps the first preparation waiting with events handled.
    ws.BeginTransaction(QStringLiteral("Hold"), QString(), Document::BusyCommand);
    // Starts as true, so the test also fails if the timer below never gets to run.
    bool second = true;
    DataStorage::DataPyramid first, other;
    // The timer has to be set before the first preparation, which does not return while the
    // transaction is open. It fires from the events handled during that wait, makes the second
    // request and then commits, which lets the first one finish.
    QTimer::singleShot(50, [&] {
        second = w->PublishPrepareDP(other);
        ws.Commit();
    });
    EXPECT_TRUE(w->PublishPrepareDP(first));
    EXPECT_FALSE(second);
    EXPECT_GT(first.levelCount(), 0);
    // The refused call left its pyramid empty. The last call shows that the guard is lifted again
    // once the first preparation has returned.
    EXPECT_EQ(other.levelCount(), 0);
    EXPECT_TRUE(w->PublishPrepareDP(other));
}

// --- Batch -------------------------------------------------------------------------

class Batch : public WindowFixture
{
protected:
    void SetUp() override
    {
        // The base class comes first because the two paths are built inside its folder.
        WindowFixture::SetUp();
        source = folder.filePath(QStringLiteral("source"));
        target = folder.filePath(QStringLiteral("target"));
        ASSERT_TRUE(QDir().mkpath(source));
        ASSERT_TRUE(QDir().mkpath(target));
    }
    // What the batch dialog starts with.
    void choose(const QString& strokes, int saveMode = 5)
    {
        // The dialog reads these values when it opens, so choose() must be called before
        // runBatch(). endGroup() is needed because the settings object is shared: later keys would
        // otherwise land under "Batching".
        QSettings& s = MainWindowSupport::settings();
        s.beginGroup(QStringLiteral("Batching"));
        s.setValue(QStringLiteral("batchSourceDir"), source);
        s.setValue(QStringLiteral("batchTargetDir"), target);
        s.setValue(QStringLiteral("batchMaskFile"), strokes);
        s.setValue(QStringLiteral("batchSubdirScan"), false);
        s.setValue(QStringLiteral("batchSaveMode"), saveMode);
        s.endGroup();
    }
    // Starts the batch from the window and keeps the message box it ends with.
    void runBatch()
    {
        // All three catchers are in place before showBatch(), which runs the whole batch. OK is
        // clicked without touching the form, so the values from choose() are used as stored. The
        // progress window is only noted and left to close by itself, and if no message box
        // appears, boxTitle and boxText stay empty.
        OnModal<LrkBatchUI> settings([](LrkBatchUI* d) { d->form()->btnOk->click(); });
        OnModal<BatchProgressUI> progress([this](BatchProgressUI* d) { progressTitle = d->windowTitle(); });
        OnModal<QMessageBox> box([this](QMessageBox* b) {
            boxTitle = b->windowTitle();
            boxText = b->text();
            b->button(QMessageBox::Ok)->click();
        });
        w->showBatch();
        ASSERT_EQ(settings.count, 1);
        progressShown = progress.count;
    }
    // Writes a strokes file of one byte per pixel, row by row, with 1 inside the rectangle and 0
    // elsewhere. The loops include right() and bottom() because QRect counts them as inside:
    // QRect(2, 2, 3, 3) marks columns and rows 2 to 4. The rectangle must lie within width and
    // height.
    QString strokes(int width, int height, const QRect& marked)
    {
        std::vector<unsigned char> bytes(std::size_t(width) * std::size_t(height), 0);
        for (int y = marked.top(); y <= marked.bottom(); ++y)
            for (int x = marked.left(); x <= marked.right(); ++x)
                bytes[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 1;
        const QString path = folder.filePath(QStringLiteral("marks.larkfen"));
        EXPECT_TRUE(StrokesFile::write(path, mapOf(width, height, bytes)));
        return path;
    }

    QString source, target;
    QString boxTitle, boxText, progressTitle;
    // Stays 0 when the batch is refused before its progress window opens.
    int progressShown = 0;
};

TEST_F(Batch, AnRgbStrokesFileIsRefusedAndNoBatchStarts)
{
    const QString rgb = folder.filePath(QStringLiteral("rgb.larkfen"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The format is named because the .larkfen suffix would not tell QImage which one to write.
    ASSERT_TRUE(image.save(rgb, "PNG"));
    // With a proper photograph in the source folder, the empty target can only come from the
    // refusal and not from a lack of input.
    photo(QStringLiteral("source/one.png"), 30, 20);
    choose(rgb);
    runBatch();
    EXPECT_EQ(boxTitle, QStringLiteral("Larkfen"));
    EXPECT_EQ(boxText, QStringLiteral("Read error of file:\n %1").arg(rgb));
    EXPECT_EQ(progressShown, 0);
    EXPECT_TRUE(QDir(target).entryList(QDir::Files).isEmpty());
}

TEST_F(Batch, TheJobTakesTheWindowsCoarseningAndTheMarks)
{
    openPhoto();
    // The dialog is never shown; its fields are filled by hand, and makeBatchJob() takes the job's
    // values from them.
    LrkBatchUI settings(w.get());
    settings.sourceDir = source;
    settings.targetDir = target;
    settings.subdirScan = true;
    settings.saveMode = 3;
    settings.maskFile = strokes(9, 7, QRect(2, 2, 3, 3));
    // Both states are tried, so a job that ignored the window's check box would fail in one of the
    // two rounds.
    for (bool coarse : {false, true}) {
        w->filter()->form().chkCoarsening->setChecked(coarse);
        const std::unique_ptr<BatchRetouchThread> job = w->makeBatchJob(settings);
        ASSERT_TRUE(job);
        EXPECT_EQ(job->filter.coarsening, coarse);
        EXPECT_EQ(job->sourceDir, source);
        EXPECT_EQ(job->targetDir, target);
        EXPECT_TRUE(job->subdirScan);
        EXPECT_EQ(job->saveMode, 3);
        EXPECT_EQ(job->mask.width(), 9);
        // Index 2 * 9 + 3 is 21, the pixel in column 3 of row 2, which lies in the marked square.
        EXPECT_EQ(bytesOf(job->mask)[2 * 9 + 3], 1);
    }
    settings.maskFile = folder.filePath(QStringLiteral("missing.larkfen"));
    // A strokes file that cannot be read gives no job at all, rather than one with an empty mask.
    EXPECT_FALSE(w->makeBatchJob(settings));
}

TEST_F(Batch, TwoPhotographsAreRetouchedAndTheOpenDocumentIsLeftAlone)
{
    const QString backgrounds = QStringLiteral("/usr/share/backgrounds/mate/nature/");
    if (!QFile::exists(backgrounds + QStringLiteral("Garden.jpg")))
        GTEST_SKIP() << "the setup script installs mate-backgrounds";
    for (const auto& job :
         {std::make_pair("Garden.jpg", "garden.jpg"), std::make_pair("Dune.jpg", "dune.jpg")}) {
        QProcess convert;
        // The exclamation mark forces exactly 120 x 80 whatever the proportions, because the
        // strokes file below is made for that size.
        convert.start(QStringLiteral("convert"),
                      {"-define", "jpeg:size=240x160", backgrounds + QLatin1String(job.first), "-resize",
                       "120x80!", source + QLatin1Char('/') + QLatin1String(job.second)});
        ASSERT_TRUE(convert.waitForFinished(120000) && convert.exitCode() == 0);
    }

    openPhoto(40, 30);
    std::vector<unsigned char> marks(40 * 30, 0);
    // One marked pixel at column 5, row 5 of the open photograph, with a value the batch's strokes
    // do not use, so that a batch that replaced the window's strokes would be noticed.
    marks[5 * 40 + 5] = 2;
    ASSERT_TRUE(w->filter()->setStrokeMap(mapOf(40, 30, marks)));
    // Only the address is kept, to see afterwards that the same document is still current.
    const auto document = w->workSpace().CurrentDocument().get();
    const bool couldUndo = w->workSpace().CanUndo();
    const bool couldRedo = w->workSpace().CanRedo();

    choose(strokes(120, 80, QRect(50, 30, 12, 10)));
    runBatch();
    EXPECT_EQ(progressShown, 1);
    EXPECT_EQ(progressTitle, MainWindowSupport::productTitle());
    // A batch without a message ends without a box.
    EXPECT_TRUE(boxText.isEmpty()) << qPrintable(boxText);
    QStringList results = QDir(target).entryList(QDir::Files, QDir::Name);
    // Each result keeps the base name of its source and is written as PNG, and nothing else may
    // appear in the target.
    EXPECT_EQ(results, (QStringList{QStringLiteral("dune.png"), QStringLiteral("garden.png")}));
    // The marked area was filled; the rest is the photograph.
    const QImage original =
        QImage(source + QStringLiteral("/garden.jpg")).convertToFormat(QImage::Format_RGB32);
    const QImage retouched =
        QImage(target + QStringLiteral("/garden.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(retouched.size(), original.size());
    // Two decoders of one JPEG file may differ by a few levels.
    const auto differs = [&](int x, int y) {
        const QColor a = retouched.pixelColor(x, y), b = original.pixelColor(x, y);
        return std::abs(a.red() - b.red()) > 8 || std::abs(a.green() - b.green()) > 8 ||
               std::abs(a.blue() - b.blue()) > 8;
    };
    // The marked rectangle is 12 x 10, so 120 pixels are compared. Only more than 30 have to
    // differ, because a good fill may come close to what was there.
    int changedInside = 0;
    for (int y = 30; y < 40; ++y)
        for (int x = 50; x < 62; ++x)
            changedInside += differs(x, y);
    EXPECT_GT(changedInside, 30);
    // Two points far from the marks, near opposite corners, must still show the photograph.
    EXPECT_FALSE(differs(5, 5));
    EXPECT_FALSE(differs(110, 70));

    EXPECT_EQ(w->workSpace().CurrentDocument().get(), document);
    EXPECT_EQ(w->workSpace().CanUndo(), couldUndo);
    EXPECT_EQ(w->workSpace().CanRedo(), couldRedo);
    EXPECT_TRUE(strokeBytes() == marks);
}

TEST_F(Batch, AFileThatOpensOnlyInPartIsProcessedAndNamedInTheReport)
{
    const QString cut = source + QStringLiteral("/cut.png");
    // Only 4 of the 10 rows are in the first file, while the second has all of them. The exact
    // comparison of the report below then shows that the complete file is not mentioned.
    ASSERT_TRUE(MainWindowTest::writeShortPng(cut, 10, 10, 4));
    ASSERT_TRUE(MainWindowTest::writeShortPng(source + QStringLiteral("/whole.png"), 10, 10, 10));
    choose(strokes(10, 10, QRect(1, 1, 2, 2)));
    runBatch();
    EXPECT_EQ(boxTitle, QStringLiteral("Warning"));
    // The report gives the path with symbolic links resolved, which may differ from the one the
    // test folder was given.
    const QString canonical = QFileInfo(cut).canonicalFilePath();
    EXPECT_EQ(boxText, QStringLiteral("'%1': %2")
                           .arg(canonical, Document::FileFormat::FileFormatBase::IncompleteImageText()));
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("cut.png"), QStringLiteral("whole.png")}));
}

TEST_F(Batch, AMessageFromTheJobShowsAsAWarning)
{
    // A file that only looks like a photograph stops its folder with a text.
    QFile fake(source + QStringLiteral("/x.jpg"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a photograph");
    // Closing writes the buffered text to the disk before the batch reads the file.
    fake.close();
    choose(strokes(10, 10, QRect(1, 1, 2, 2)));
    runBatch();
    EXPECT_EQ(boxTitle, QStringLiteral("Warning"));
    EXPECT_FALSE(boxText.isEmpty());
}

} // namespace
