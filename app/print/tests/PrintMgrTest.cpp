/*
 * Follows an image from a pixel pyramid through PrintMgr to a printed page: first the arithmetic
 * of preview levels, tiles and target rectangle, then the dialog, PDF files read back with the
 * poppler tools, and jobs listed by a CUPS daemon. PrintMgr holds the preview, the printer and
 * three fractions of the printable area; an accepted GetPrintOptions() sets the fractions and
 * Print() places the image by them, though a test may use setFractions() instead.
 * GetPrintOptions() runs a modal dialog, so whenDialogShown() has to be called before it, with a
 * callback that closes the dialog.
 */
#include "app/print/PrintMgr.h"
#include "app/print/QorvaPrintPreview.h"

#include "color/planes/DataPyramid.h"
#include "color/planes/PixelPlane.h"
#include "pixels/testsupport/OnModal.h"
#include "raster/qt/QImageBridge.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <functional>
#include <string>

using namespace Qorva::DataStorage;
using Qorva::GUI::PrintMgr;
using Qorva::GUI::QorvaPrintPreview;

namespace {

DataPyramid pyramidOf(const QImage& image)
{
    PixelPlane plane;
    QImage2DataStorage(plane, image, false, false);
    return DataPyramid(plane);
}

// Runs `act` on the next modal print dialog as it shows.
void whenDialogShown(const std::function<void(QorvaPrintPreview*)>& act)
{
    // The callback runs after this function has returned, while the modal dialog is up, so act is
    // captured by copy. Locals that act itself refers to must live until GetPrintOptions()
    // returns.
    Qorva::TestSupport::watchModals<QorvaPrintPreview>([act](QorvaPrintPreview* dialog) {
        act(dialog);
        return true;
    });
}

} // namespace

TEST(PrintMgr, PreviewLevelHalvesUntilTheLargerSideFits)
{
    const struct
    {
        // Each halving rounds down: 2049 becomes 1024 and fits at level 1, while 2050 becomes 1025
        // and needs a second step. 8199 goes to 4099, 2049 and 1024, which is level 3. Only the
        // larger side counts, so swapping width and height changes nothing.
        int w, h, level;
    } cases[] = {
        {1024, 700, 0}, {700, 1024, 0}, {1025, 700, 1}, {2049, 10, 1},
        {2050, 10, 2},  {4099, 10, 2},  {4100, 10, 3},  {10, 8199, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintMgr::previewLevelFor(c.w, c.h), c.level) << c.w << "x" << c.h;

    PrintMgr mgr;
    QImage image(1025, 700, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    ASSERT_TRUE(mgr.SetSource(pyramidOf(image)));
    EXPECT_EQ(mgr.previewLevel(), 1);
    // The image's own size rounds up where the level count rounds down: 1025 pixels halve to 513.
    EXPECT_EQ(mgr.previewImage.size(), QSize(513, 350));
    EXPECT_EQ(mgr.previewImage.pixelColor(100, 100), QColor(10, 20, 30));

    QImage exact(1024, 700, QImage::Format_RGB32);
    exact.fill(Qt::red);
    ASSERT_TRUE(mgr.SetSource(pyramidOf(exact)));
    EXPECT_EQ(mgr.previewLevel(), 0);
    EXPECT_EQ(mgr.previewImage.size(), QSize(1024, 700));

    EXPECT_FALSE(mgr.SetSource(DataPyramid())); // no levels: the previous source stays
    EXPECT_EQ(mgr.previewImage.size(), QSize(1024, 700));
}

TEST(PrintMgr, PreviewIsCompositedOverWhite)
{
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 0, 128));
    image.setPixel(1, 0, qRgba(12, 34, 56, 255));
    image.setPixel(2, 0, qRgba(90, 90, 90, 0));
    image.setPixel(3, 0, qRgba(255, 255, 255, 1));
    PrintMgr mgr;
    ASSERT_TRUE(mgr.SetSource(pyramidOf(image)));
    const QImage& p = mgr.previewImage;
    // Each channel is c * a + 255 * (1 - a) with a = 128 / 255: 200 gives 100.4 + 127 = 227, 100
    // gives 177 and 0 gives 127. The result is opaque.
    EXPECT_EQ(p.pixel(0, 0), qRgba(227, 177, 127, 255));
    EXPECT_EQ(p.pixel(1, 0), qRgba(12, 34, 56, 255));
    EXPECT_EQ(p.pixel(2, 0), qRgba(255, 255, 255, 255));
    // White at alpha 1 has to stay 255; a blend that loses a fraction would give 254.
    EXPECT_EQ(p.pixel(3, 0), qRgba(255, 255, 255, 255));
}

TEST(PrintMgr, TilesAndTargetRectangle)
{
    // Tiles are at most 3072 pixels a side and listed row by row: the columns are 3072 and 5000 -
    // 3072 = 1928 wide, the rows 3072, 3072 and 7000 - 6144 = 856 high, which makes 2 x 3 = 6.
    const std::vector<QRect> tiles = PrintMgr::tileRects(5000, 7000);
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles[0], QRect(0, 0, 3072, 3072));
    EXPECT_EQ(tiles[1], QRect(3072, 0, 1928, 3072));
    EXPECT_EQ(tiles[2], QRect(0, 3072, 3072, 3072));
    EXPECT_EQ(tiles[5], QRect(3072, 6144, 1928, 856));
    EXPECT_EQ(PrintMgr::tileRects(3072, 3072).size(), 1u);

    const QRect viewport(0, 0, 4000, 5000);
    for (double top : {0.0, 0.3}) {
        // The fractions come in the order width, top, left. Width and left are taken of the
        // viewport's 4000, top of its 5000; the height follows from the image: 2000 * 7000 / 5000
        // = 2800.
        const QRect r = PrintMgr::targetRect(viewport, 5000, 7000, 0.5, top, 0.25);
        EXPECT_EQ(r.width(), 2000);
        EXPECT_EQ(r.height(), 2800); // portrait: no integer W0 / H0 = 0
        EXPECT_EQ(r.left(), 1000);
        EXPECT_EQ(r.top(), int(5000 * top + 0.5));
    }
    // 2000 * 1000 / 3000 = 666.67 is rounded, not cut, to 667.
    EXPECT_EQ(PrintMgr::targetRect(viewport, 3000, 1000, 0.5, 0, 0).height(), 667);
    // The viewport's own origin is added: 10 + 0.5 * 100 = 60 and 20 + 0.5 * 100 = 70.
    EXPECT_EQ(PrintMgr::targetRect(QRect(10, 20, 100, 100), 1, 1, 0, 0.5, 0.5).topLeft(), QPoint(60, 70));
}

TEST(PrintMgr, TileImagesKeepTheDocumentsLayout)
{
    // The plane's pixels are not set here, so the checks stay with format, size and the colour
    // table, where entry 77 has to be grey 77.
    DataPyramid gray(PixelPlane(ChannelSet(1, ChannelGray), ChannelTypeUInt8, Qorva::SizeT<int>(100, 80)));
    const QImage g = PrintMgr::tileImage(gray, QRect(10, 10, 50, 40));
    EXPECT_EQ(g.format(), QImage::Format_Indexed8);
    EXPECT_EQ(g.size(), QSize(50, 40));
    ASSERT_EQ(g.colorCount(), 256);
    EXPECT_EQ(g.color(77), qRgb(77, 77, 77));

    QImage argb(100, 80, QImage::Format_ARGB32);
    argb.fill(qRgba(0, 0, 255, 255));
    for (int x = 0; x < 100; ++x)
        argb.setPixel(x, 5, qRgba(0, 0, 0, 0));
    const QImage a = PrintMgr::tileImage(pyramidOf(argb), QRect(0, 0, 100, 80));
    EXPECT_TRUE(a.hasAlphaChannel());
    // Unlike the preview, a tile keeps its transparency, so the page shows through where it is
    // painted.
    EXPECT_EQ(qAlpha(a.pixel(3, 5)), 0);
    EXPECT_EQ(a.pixel(3, 6), qRgba(0, 0, 255, 255));
}

TEST(PrintMgr, NothingToPrintOrACancelledDialog)
{
    PrintMgr empty;
    EXPECT_FALSE(empty.Print()); // no source

    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::green);
    PrintMgr mgr(pyramidOf(image));
    // Three different values, so that a mix-up of the fractions would show. A rejected dialog must
    // leave them alone, along with the preview's resolution.
    mgr.setFractions(0.4, 0.1, 0.2);
    mgr.previewImage.setDotsPerMeterX(2835);
    mgr.previewImage.setDotsPerMeterY(2835);
    whenDialogShown([](QorvaPrintPreview* d) { d->reject(); });
    EXPECT_FALSE(mgr.GetPrintOptions(nullptr));
    EXPECT_EQ(mgr.widthFraction(), 0.4);
    EXPECT_EQ(mgr.topFraction(), 0.1);
    EXPECT_EQ(mgr.leftFraction(), 0.2);
    EXPECT_EQ(mgr.previewImage.dotsPerMeterX(), 2835);
    EXPECT_NE(mgr.printer(), nullptr);

    // A printer the painter cannot begin on is a failure, not a printed page.
    QTemporaryDir dir;
    mgr.printer()->setOutputFormat(QPrinter::PdfFormat);
    // The directory "missing" is not created inside the temporary one, so the output file cannot
    // be opened.
    mgr.printer()->setOutputFileName(dir.filePath("missing/page.pdf"));
    EXPECT_FALSE(mgr.Print());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/page.pdf")));
}

// The whole road onto a PDF file: the dialog placing a 5000 x 7000 image with a
// transparent band, the tiles painted, and the page read back by poppler.
TEST(PrintMgr, PrintsThePlacedImageIntoAPdf)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int W = 5000, H = 7000;
    // Declared outside the block so that the full QImage, 5000 * 7000 * 4 = 140 million bytes, is
    // destroyed before printing.
    DataPyramid pyramid;
    {
        QImage image(W, H, QImage::Format_ARGB32);
        QPainter p(&image);
        p.fillRect(0, 0, W / 2, H, QColor(200, 30, 30));
        p.fillRect(W / 2, 0, W - W / 2, H, QColor(30, 30, 200));
        // Source mode writes the transparent pixels themselves; the default mode would blend
        // nothing onto the image and leave it opaque.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(0, 3000, W, 1000, Qt::transparent); // across a tile border
        p.end();
        pyramid = pyramidOf(image);
    }
    PrintMgr mgr(pyramid);
    QPrinter* printer = mgr.printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir.filePath("page.pdf"));
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    mgr.previewImage.setDotsPerMeterX(11811); // 300 dpi: 423 x 593 mm at 100 %
    mgr.previewImage.setDotsPerMeterY(11811);

    whenDialogShown([](QorvaPrintPreview* d) {
        d->form().spinBoxWidth->setValue(10.0); // 10 cm wide
        d->form().moveToBox->setEnabled(true);  // as with a listed queue
        d->form().btnMove[8]->click();          // bottom right
        d->accept();                            // Print is disabled while no queue is listed
    });
    ASSERT_TRUE(mgr.GetPrintOptions(nullptr));
    EXPECT_NEAR(mgr.widthFraction(), 100.0 / 190, 1e-9);
    ASSERT_TRUE(mgr.Print());

    // 72 dpi raster of the page: 595 x 842; the image is 100 x 140 mm at the printable
    // area's bottom right, i.e. from (100, 147) mm to (200, 287) mm of the page.
    QProcess pdftoppm;
    // With -singlefile the last argument is the file name without its suffix, so the result is
    // page.png and not a numbered file. At 72 dpi one pixel equals one PDF point.
    pdftoppm.start("pdftoppm",
                   {"-r", "72", "-png", "-singlefile", dir.filePath("page.pdf"), dir.filePath("page")});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 595, 1);
    const double px = 72 / 25.4;
    auto at = [&](double xmm, double ymm) { return page.pixelColor(int(xmm * px), int(ymm * px)); };
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
               std::abs(a.blue() - b.blue()) <= 6;
    };
    EXPECT_TRUE(near(at(120, 160), QColor(200, 30, 30))) << at(120, 160).name().toStdString();
    EXPECT_TRUE(near(at(180, 280), QColor(30, 30, 200))) << at(180, 280).name().toStdString();
    // Row 3500 of 7000 is the middle of the band, 70 mm below the image's top and so at 217 mm.
    EXPECT_TRUE(near(at(150, 147 + 140 * 3500.0 / H), Qt::white)); // the transparent band
    EXPECT_TRUE(near(at(95, 200), Qt::white));                     // left of the image
    EXPECT_TRUE(near(at(150, 142), Qt::white));                    // above it
    // Edges within a pixel: the first red column and the first red row.
    int left = 0;
    // Stops at the page's edge if no colour is found, and the comparison below then fails. The row
    // at 160 mm lies above the transparent band, which starts at 207 mm.
    while (left < page.width() && near(page.pixelColor(left, int(160 * px)), Qt::white))
        ++left;
    // The placed rectangle as the dialog returned it (preset positions snap to preview pixels).
    const double leftMm = 10 + mgr.leftFraction() * 190, topMm = 10 + mgr.topFraction() * 277;
    EXPECT_NEAR(leftMm, 100, 1.0);
    EXPECT_NEAR(topMm, 147, 1.0);
    // The first pixel an edge at x touches is floor(x); smoothing may tint one more.
    EXPECT_NEAR(left, std::floor(leftMm * px), 1.0);
    int top = 0;
    while (top < page.height() && near(page.pixelColor(int(120 * px), top), Qt::white))
        ++top;
    EXPECT_NEAR(top, std::floor(topMm * px), 1.0);
}

// The title a PDF file keeps is the job's name.
QString pdfTitle(const QString& pdf)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    // Returns a text that no job here has, so a stuck tool shows up in the failure message and is
    // not taken for a missing title, which gives an empty string.
    if (!pdfinfo.waitForFinished(60000)) return QStringLiteral("(pdfinfo did not finish)");
    // The output is decoded as UTF-8, which the dash in a document name needs; mid(6) cuts off
    // "Title:" and trimmed() the padding after it.
    for (const QString& line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Title:"))) return line.mid(6).trimmed();
    return QString();
}

TEST(PrintMgr, TheJobIsNamedAfterTheDocumentOrElseTheProgram)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    PrintMgr mgr(pyramidOf(image));
    // Takes the place of the dialog, as GetPrintOptions() is not called here: half the printable
    // width, at the top left.
    mgr.setFractions(0.5, 0, 0);
    const struct
    {
        QString document, job;
    } cases[] = {{QStringLiteral("Hafen am Abend – 2.jpg"), QStringLiteral("Hafen am Abend – 2.jpg")},
                 {QString(), QStringLiteral("Larkfen")}};
    int n = 0;
    for (const auto& c : cases) {
        const QString pdf = dir.filePath(QStringLiteral("page%1.pdf").arg(++n));
        mgr.printer()->setOutputFormat(QPrinter::PdfFormat);
        mgr.printer()->setOutputFileName(pdf);
        mgr.setDocumentName(c.document);
        EXPECT_EQ(mgr.jobName(), c.job);
        ASSERT_TRUE(mgr.Print());
        EXPECT_EQ(pdfTitle(pdf), c.job) << c.document.toStdString();
    }
}

// With the private CUPS daemon of with-cupsd.sh: the queue lists the job under
// the document's name, which a PDF queue names its file after.
TEST(PrintCups, TheQueueListsTheJobUnderTheDocumentsName)
{
    const QPrinterInfo queue = QPrinterInfo::printerInfo(QStringLiteral("LarkfenPDF"));
    if (queue.isNull()) GTEST_SKIP() << "run under with-cupsd.sh";
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    PrintMgr mgr(pyramidOf(image));
    // A new PrintMgr has to have picked this queue by itself, since the job is looked up there
    // later.
    ASSERT_EQ(mgr.printer()->printerName(), queue.printerName());
    mgr.setFractions(0.5, 0, 0);
    mgr.setDocumentName(QStringLiteral("harbour.jpg"));
    ASSERT_TRUE(mgr.Print());

    // The CUPS library that Qt's print support has loaded, not a second link
    // of it into the test.
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD gives a handle only to a library already in the process and null otherwise, so
    // this fails when Qt has not loaded CUPS. The handle still counts as a reference, which
    // dlclose() gives back.
    ASSERT_NE(library, nullptr) << "the print support has not loaded the CUPS library";
    // decltype takes the signature from the CUPS header without referring to the function itself,
    // so the test needs no link to the library.
    const auto getJobs = reinterpret_cast<decltype(&cupsGetJobs2)>(dlsym(library, "cupsGetJobs2"));
    const auto freeJobs = reinterpret_cast<decltype(&cupsFreeJobs)>(dlsym(library, "cupsFreeJobs"));
    ASSERT_TRUE(getJobs && freeJobs);
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, and CUPS_WHICHJOBS_ALL includes finished ones, as the
    // daemon may have completed the job by now.
    const int count = getJobs(CUPS_HTTP_DEFAULT, &jobs, "LarkfenPDF", 0, CUPS_WHICHJOBS_ALL);
    ASSERT_GT(count, 0);
    // Job ids rise, so the highest is the newest job; earlier prints may have left others in the
    // queue.
    const cups_job_t* last = &jobs[0];
    for (int i = 1; i < count; ++i)
        if (jobs[i].id > last->id) last = &jobs[i];
    // Copied into a string of its own, because freeJobs() releases the titles with the array.
    const std::string title = last->title ? last->title : "";
    freeJobs(count, jobs);
    dlclose(library);
    EXPECT_EQ(title, "harbour.jpg");
}

// With the private CUPS daemon of with-cupsd.sh: two PDF queues, the first the default.
TEST(PrintCups, DialogOverRealQueues)
{
    const QList<QPrinterInfo> queues = QPrinterInfo::availablePrinters();
    if (queues.size() < 2) GTEST_SKIP() << "run under with-cupsd.sh";
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::green);
    PrintMgr mgr(pyramidOf(image));
    EXPECT_EQ(mgr.printer()->printerName(), QPrinterInfo::defaultPrinter().printerName());
    mgr.previewImage.setDotsPerMeterX(2835);
    mgr.previewImage.setDotsPerMeterY(2835);

    QPrinter* const first = mgr.printer();
    // Set at the end of the callback; without it the test could pass though the dialog never
    // showed.
    bool checked = false;
    QString otherName;
    whenDialogShown([&](QorvaPrintPreview* d) {
        const Ui_PrintDlgClass& ui = d->form();
        EXPECT_EQ(ui.cbPrinters->count(), queues.size());
        EXPECT_EQ(ui.cbPrinters->currentText(), first->printerName());
        EXPECT_TRUE(ui.btnPrint->isEnabled());
        EXPECT_TRUE(ui.grpboxPrintSize->isEnabled());
        EXPECT_GT(d->pageWidthMm(), 0);
        EXPECT_GT(d->pageHeightMm(), 0);
        EXPECT_TRUE(ui.btnMove[4]->isChecked());
        EXPECT_FALSE(ui.lbNoPrinter->isVisible());

        // The queue driver's resolutions, the printer's own selected; a
        // choice reaches the printer.
        const QList<int> offered = QPrinterInfo::printerInfo(first->printerName()).supportedResolutions();
        ASSERT_GT(offered.size(), 1);
        for (int dpi : offered)
            EXPECT_GE(ui.cbResolutions->findData(dpi), 0) << dpi;
        EXPECT_TRUE(ui.cbResolutions->isEnabled());
        EXPECT_EQ(ui.cbResolutions->currentData().toInt(), first->resolution());
        const int pick = ui.cbResolutions->findData(offered.first());
        // Emitted by hand, as setting the index in code does not raise activated. The signal
        // leaves the list where it is, so the dialog has to select the entry itself.
        QMetaObject::invokeMethod(ui.cbResolutions, "activated", Q_ARG(int, pick));
        EXPECT_EQ(first->resolution(), offered.first());
        EXPECT_EQ(ui.cbResolutions->currentIndex(), pick);

        // The current queue again: the printer object stays.
        QMetaObject::invokeMethod(ui.cbPrinters, "activated", Q_ARG(int, ui.cbPrinters->currentIndex()));
        EXPECT_EQ(mgr.printer(), first);
        // Drag the image, then pick the other queue: it is centred again.
        auto* view = ui.pageView;
        const QPoint c = view->imageRect().center();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, c);
        QMouseEvent move(QEvent::MouseMove, c + QPoint(-10, -10), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, c + QPoint(-10, -10));
        EXPECT_EQ(d->moveModeValue(), 0);
        const int other = ui.cbPrinters->currentIndex() == 0 ? 1 : 0;
        QMetaObject::invokeMethod(ui.cbPrinters, "activated", Q_ARG(int, other));
        EXPECT_EQ(ui.cbPrinters->currentIndex(), other);
        EXPECT_EQ(mgr.printer()->printerName(), ui.cbPrinters->itemText(other));
        otherName = ui.cbPrinters->itemText(other);
        EXPECT_EQ(d->moveModeValue(), QorvaPrintPreview::moveCentre);
        double w, t, l;
        d->getParams(w, t, l);
        EXPECT_NEAR(l, (1 - w) / 2, 0.01);
        checked = true;
        d->reject();
    });
    EXPECT_FALSE(mgr.GetPrintOptions(nullptr));
    EXPECT_TRUE(checked);
    EXPECT_NE(mgr.printer(), nullptr);
    EXPECT_EQ(mgr.printer()->printerName(), otherName); // the chosen queue stays for the next print
}

// with-cupsd.sh leaves LarkfenPDF at its driver's default of 300 dpi and sets
// LarkfenPDF2's to 600 dpi, neither the 1200 dpi of high-resolution mode.
TEST(PrintCups, EachQueueStartsAtItsDriversDefaultResolution)
{
    const QPrinterInfo first = QPrinterInfo::printerInfo(QStringLiteral("LarkfenPDF"));
    const QPrinterInfo second = QPrinterInfo::printerInfo(QStringLiteral("LarkfenPDF2"));
    if (first.isNull() || second.isNull()) GTEST_SKIP() << "run under with-cupsd.sh";
    // If 1200 dpi were not on offer, the 300 below would prove nothing about high-resolution mode
    // being overridden.
    ASSERT_TRUE(first.supportedResolutions().contains(1200));
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    PrintMgr mgr(pyramidOf(image));
    ASSERT_EQ(mgr.printer()->printerName(), first.printerName());
    EXPECT_EQ(mgr.printer()->resolution(), 300);
    mgr.previewImage.setDotsPerMeterX(2835);
    mgr.previewImage.setDotsPerMeterY(2835);

    bool checked = false;
    whenDialogShown([&](QorvaPrintPreview* d) {
        const Ui_PrintDlgClass& ui = d->form();
        EXPECT_EQ(ui.cbResolutions->currentData().toInt(), 300);
        EXPECT_EQ(ui.cbResolutions->currentText(), QStringLiteral("300 dpi"));
        // Only the driver's own resolutions are offered.
        EXPECT_EQ(ui.cbResolutions->count(), first.supportedResolutions().size());
        const int other = ui.cbPrinters->findText(second.printerName());
        ASSERT_GE(other, 0);
        QMetaObject::invokeMethod(ui.cbPrinters, "activated", Q_ARG(int, other));
        EXPECT_EQ(mgr.printer()->printerName(), second.printerName());
        // Switching queues has to take over the new driver's 600 dpi and not carry the first
        // queue's 300 along, and the list has to follow.
        EXPECT_EQ(mgr.printer()->resolution(), 600);
        EXPECT_EQ(ui.cbResolutions->currentData().toInt(), 600);
        checked = true;
        d->reject();
    });
    EXPECT_FALSE(mgr.GetPrintOptions(nullptr));
    EXPECT_TRUE(checked);
}
