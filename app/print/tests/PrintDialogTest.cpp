/*
 * Drives the print dialog without a user and checks its numbers against formulas worked by hand.
 * Dialog builds a test image, a PDF printer and the dialog on top of both; a test then sets spin
 * boxes, clicks buttons or sends mouse events through ui() and reads back the scale, offsets,
 * position mode and getParams() fractions. Many expectations come from the 190 x 277 mm printable
 * area and the default 1000 x 800 pixel image, so changing either moves the numbers of several
 * tests. Where the result depends on listed printers, the test asks QPrinterInfo first.
 */
#include "app/print/QorvaPrintPreview.h"

#include <QLabel>
#include <QLayoutItem>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using Qorva::GUI::QorvaPrintPreview;

int qInitResources_Larkfen();

namespace {

// An A4 PDF printer with 10 mm margins: a printable area of 190 x 277 mm.
QPrinter* a4Printer()
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    return printer;
}

struct Dialog
{
    QImage image;
    QPrinter* printer = a4Printer();
    std::unique_ptr<QorvaPrintPreview> dlg;

    // At the defaults the image measures 1000 * 1000 / 2835 = 352.7 mm by 282.2 mm, more than the
    // printable area, so the dialog has to scale it down.
    explicit Dialog(int w = 1000, int h = 800, int dpm = 2835) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(Qt::gray);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        dlg.reset(new QorvaPrintPreview(nullptr, printer, image));
    }
    ~Dialog()
    {
        // Members are destroyed only after this body, so without the reset the dialog would
        // outlive the printer it was given.
        dlg.reset();
        delete printer;
    }
    // Without a listed queue the controls start disabled; a listed printer enables them.
    void enableControls()
    {
        // btnPrint is not in this list, so a test that checks it still sees the state the dialog
        // chose.
        for (QWidget* w : std::initializer_list<QWidget*>{ui().grpboxPrinter, ui().grpboxPrintSize,
                                                          ui().grpboxOrientation, ui().moveToBox})
            w->setEnabled(true);
    }
    void show()
    {
        enableControls();
        dlg->show();
        QApplication::processEvents();
    }
    const Ui_PrintDlgClass& ui() const { return dlg->form(); }
    void chooseUnit(int index)
    {
        // setCurrentIndex() does not emit activated, which Qt reserves for a user's choice, so the
        // signal is emitted directly. It carries the index but does not move the combo box itself.
        QMetaObject::invokeMethod(ui().comboSizeUnits, "activated", Q_ARG(int, index));
    }
};

double docWidthMm(const Dialog& d)
{
    return d.image.width() * 1000.0 / d.image.dotsPerMeterX();
}

} // namespace

TEST(PrintDialog, OpensAtTheScaleThatFitsThePrintableArea)
{
    Dialog d;
    EXPECT_EQ(d.dlg->pageWidthMm(), 190);
    EXPECT_EQ(d.dlg->pageHeightMm(), 277);
    // 190 / 352.7 = 0.5387 is smaller than 277 / 282.2 = 0.9816, so the width decides, and the
    // spin box shows 53.9 %.
    EXPECT_NEAR(d.ui().spinBoxScale->value(), 53.9, 0.05);
    EXPECT_DOUBLE_EQ(d.dlg->scale(), std::min(190 / docWidthMm(d), 277 / (800 * 1000.0 / 2835)));
    EXPECT_EQ(d.dlg->moveModeValue(), QorvaPrintPreview::moveCentre);
    EXPECT_TRUE(d.ui().btnMove[4]->isChecked());

    Dialog small(100, 80); // fits at 100 %
    // The image is only 35.3 x 28.2 mm; fitting shrinks but does not enlarge, so the scale stops
    // at 1.
    EXPECT_DOUBLE_EQ(small.dlg->scale(), 1.0);
    EXPECT_NEAR(small.ui().spinBoxWidth->value(), 100 * 1000.0 / 2835 / 10, 0.005);
}

// Every text of the dialog twice as long, as a wordy language may make it.
class StretchedTexts : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return qstrcmp(context, "PrintDlgClass") == 0 ? QString::fromUtf8(source).repeated(2) : QString();
    }
    // A QTranslator with no loaded catalogue reports itself empty, and installTranslator() counts
    // installing an empty one as a failure.
    bool isEmpty() const override { return false; }
};

TEST(PrintDialog, EveryFieldIsReadableInEveryLanguage)
{
    // Registers the compiled-in resources; when these sit in a static library, the linker could
    // drop them without this call and the :/translate paths would not open.
    qInitResources_Larkfen();
    // installTranslator() does not take ownership, so this vector keeps the translators alive
    // while they are installed.
    std::vector<std::pair<QString, std::unique_ptr<QTranslator>>> languages;
    for (const char* code : {"en", "de", "fr", "es", "it", "pt", "jp", "ru"}) {
        auto catalogue = std::make_unique<QTranslator>();
        ASSERT_TRUE(catalogue->load(QStringLiteral(":/translate/Translations/larkfen_%1.qm").arg(code)))
            << code;
        languages.emplace_back(QString::fromLatin1(code), std::move(catalogue));
    }
    languages.emplace_back(QStringLiteral("stretched"), std::make_unique<StretchedTexts>());
    for (auto& language : languages) {
        SCOPED_TRACE(language.first.toStdString());
        QCoreApplication::installTranslator(language.second.get());
        {
            // Built after the translator is installed, so texts set during construction are
            // already translated, and gone before it is removed.
            Dialog d;
            d.show();
            const Ui_PrintDlgClass& ui = d.ui();
            EXPECT_GE(d.dlg->width(), 600);
            EXPECT_GE(d.dlg->height(), 320);
            for (int unit : {0, 1, 2}) {
                d.chooseUnit(unit);
                QApplication::processEvents();
                for (QWidget* w : std::initializer_list<QWidget*>{
                         ui.lbNoPrinter, ui.label_1, ui.label_2, ui.label_3, ui.spinBoxScale, ui.spinBoxWidth,
                         ui.spinBoxHeight, ui.comboSizeUnits, ui.checkFitToPage, ui.cbPrinters,
                         ui.lbResolution, ui.cbResolutions, ui.radioAlbum, ui.radioPortrait, ui.btnPrint,
                         ui.btnPrnSelect, ui.btnCancel}) {
                    SCOPED_TRACE(w->objectName().toStdString() + " in unit " + std::to_string(unit));
                    // The notice without printers is the only one shown at times.
                    if (w == ui.lbNoPrinter && !w->isVisible()) continue;
                    // What the widget asks of a layout, by its size policy.
                    const QWidgetItem item(w);
                    const QSize asked = item.minimumSize().boundedTo(item.maximumSize());
                    EXPECT_GE(w->width(), asked.width());
                    EXPECT_GE(w->height(), asked.height());
                    EXPECT_TRUE(d.dlg->rect().contains(QRect(w->mapTo(d.dlg.get(), QPoint()), w->size())));
                }
            }
        }
        QCoreApplication::removeTranslator(language.second.get());
    }
}

TEST(PrintDialog, GetParamsFollowsTheFormulas)
{
    Dialog d;
    d.show();
    double width, top, left;
    // The out parameters come in the order width, top, left. At the opening scale the image fills
    // the printable width: width is 190 / 190 = 1 and left is 0.
    d.dlg->getParams(width, top, left);
    EXPECT_DOUBLE_EQ(width, docWidthMm(d) * d.dlg->scale() / 190);
    EXPECT_DOUBLE_EQ(top, d.dlg->topOffset() / 277);
    EXPECT_DOUBLE_EQ(left, d.dlg->leftOffset() / 190);
    // Centred: the image's left margin equals its right one, within a preview pixel.
    EXPECT_NEAR(left, (1 - width) / 2, 0.01);
    EXPECT_NEAR(d.dlg->calcDocScale(d.dlg->calcImageScale(0.37)), 0.37, 1e-12);
}

TEST(PrintDialog, TypedSizesInEachUnit)
{
    Dialog d;
    // setValue() works on a disabled spin box too, so this test needs no show(). 100 / 352.7 mm
    // gives a scale of 0.2835.
    d.ui().spinBoxWidth->setValue(10.0); // cm
    EXPECT_DOUBLE_EQ(d.dlg->scale(), 100.0 / docWidthMm(d));
    EXPECT_NEAR(d.ui().spinBoxScale->value(), 100.0 / docWidthMm(d) * 100, 0.05);

    const double scale = d.dlg->scale();
    d.chooseUnit(1); // mm
    EXPECT_EQ(d.ui().spinBoxWidth->decimals(), 1);
    EXPECT_EQ(d.ui().spinBoxWidth->maximum(), 9999);
    EXPECT_NEAR(d.ui().spinBoxWidth->value(), 100.0, 0.05);
    // The new unit only changes how the size is shown; writing a rounded display value back would
    // let the scale drift.
    EXPECT_DOUBLE_EQ(d.dlg->scale(), scale);
    d.chooseUnit(0);
    EXPECT_EQ(d.ui().spinBoxWidth->decimals(), 2);
    EXPECT_EQ(d.ui().spinBoxWidth->maximum(), 999);

    d.chooseUnit(2); // inches
    d.ui().spinBoxHeight->setValue(2.0);
    EXPECT_DOUBLE_EQ(d.dlg->scale(), 50.8 / (800 * 1000.0 / 2835));
}

TEST(PrintDialog, FitToPageAndBack)
{
    Dialog d; // landscape image on a portrait page
    d.show();
    d.ui().btnMove[0]->click(); // top left
    const double scale = d.dlg->scale(), top = d.dlg->topOffset(), left = d.dlg->leftOffset();
    EXPECT_EQ(top, 0.0);

    d.ui().checkFitToPage->setChecked(true);
    double width, t, l;
    d.dlg->getParams(width, t, l);
    EXPECT_NEAR(width, 1.0, 1e-12);
    // 1000 / 800 = 1.25, so the height is 190 / 1.25 + 0.5 = 152.5 mm and the top offset (277 -
    // 152.5) / 2 = 62.25 mm.
    const double heightMm = 190 / 1.25 + 0.5;
    EXPECT_DOUBLE_EQ(d.dlg->topOffset(), (277 - heightMm) / 2);
    EXPECT_DOUBLE_EQ(d.dlg->leftOffset(), 0.0);
    EXPECT_EQ(d.dlg->moveModeValue(), QorvaPrintPreview::moveFitToPage);
    EXPECT_EQ(d.ui().pageView->zone(), 1);
    EXPECT_FALSE(d.ui().btnMove[0]->isEnabled());
    EXPECT_FALSE(d.ui().spinBoxScale->isEnabled());

    d.ui().checkFitToPage->setChecked(false);
    // Compared exactly: the values from before the fit have to come back unchanged, not be worked
    // out anew with rounding.
    EXPECT_EQ(d.dlg->scale(), scale);
    EXPECT_EQ(d.dlg->topOffset(), top);
    EXPECT_EQ(d.dlg->leftOffset(), left);
    EXPECT_EQ(d.dlg->moveModeValue(), 2);
    EXPECT_EQ(d.ui().pageView->zone(), 0);
}

TEST(PrintDialog, DragUnchecksThePresetsAndOrientationRecentres)
{
    Dialog d;
    d.show();
    auto* view = d.ui().pageView;
    const QPoint c = view->imageRect().center();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, c);
    // The event names the left button among the held ones, as a drag needs; its own button is none
    // because a move presses nothing.
    QMouseEvent move(QEvent::MouseMove, c + QPoint(-15, -20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, c + QPoint(-15, -20));
    EXPECT_EQ(d.dlg->moveModeValue(), QorvaPrintPreview::moveFree);
    for (QToolButton* b : d.ui().btnMove)
        EXPECT_FALSE(b->isChecked());
    const double scale = d.dlg->scale();

    // Landscape: the printable sizes swap, the size in mm stays, the image is centred again.
    d.ui().btnAlbum->click();
    EXPECT_TRUE(d.ui().radioAlbum->isChecked());
    EXPECT_EQ(d.dlg->pageWidthMm(), 277);
    EXPECT_EQ(d.dlg->pageHeightMm(), 190);
    EXPECT_EQ(d.printer->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(d.dlg->scale(), scale);
    double width, top, left;
    d.dlg->getParams(width, top, left);
    // The image stays 190 mm wide on a page now 277 mm wide, so width becomes 0.686 and left about
    // 0.157.
    EXPECT_NEAR(width * 277, docWidthMm(d) * scale, 1e-9);
    EXPECT_NEAR(left, (1 - width) / 2, 0.01);
    EXPECT_EQ(d.dlg->moveModeValue(), QorvaPrintPreview::moveCentre);
}

TEST(PrintDialog, WithoutPrintersOnlyCancelWorks)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "printers are listed";
    // Shown below through dlg and not through Dialog::show(), which would enable the very groups
    // checked here.
    Dialog d;
    EXPECT_EQ(d.ui().cbPrinters->count(), 0);
    // The dialog says why it cannot print.
    d.dlg->show();
    QApplication::processEvents();
    EXPECT_TRUE(d.ui().lbNoPrinter->isVisible());
    EXPECT_FALSE(d.ui().lbNoPrinter->text().isEmpty());
    for (QWidget* w : std::initializer_list<QWidget*>{d.ui().grpboxPrinter, d.ui().grpboxPrintSize,
                                                      d.ui().grpboxOrientation, d.ui().moveToBox,
                                                      d.ui().btnPrint, d.ui().btnPrnSelect})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(d.ui().btnCancel->isEnabled());
}

TEST(PrintDialog, NoPrinterObjectDisablesTheDialog)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPrinter* none = nullptr;
    QorvaPrintPreview dlg(nullptr, none, image);
    EXPECT_FALSE(dlg.isEnabled());
    double w = 1, t = 1, l = 1;
    // Has to return normally although there is no page to take fractions of; the pointer handed in
    // stays null.
    dlg.getParams(w, t, l);
    EXPECT_EQ(none, nullptr);
}

TEST(PrintDialog, ZeroPrintableMillimetresDisablePrintAndGiveZeroFractions)
{
    // setup: a 0.4 x 0.4 mm page without margins: a printable size of 0 x 0 mm.
    QImage image(1000, 800, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    // The dialog counts the page in whole millimetres, so 0.4 becomes 0.
    printer->setPageSize(QPageSize(QSizeF(0.4, 0.4), QPageSize::Millimeter, QStringLiteral("speck")));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    {
        QorvaPrintPreview dlg(nullptr, printer, image);
        EXPECT_EQ(dlg.pageWidthMm(), 0);
        EXPECT_EQ(dlg.pageHeightMm(), 0);
        dlg.show();
        QApplication::processEvents();
        EXPECT_FALSE(dlg.form().btnPrint->isEnabled());
        // Started at 1 so that the zeros prove getParams() wrote them; dividing by the zero page
        // size would give infinity or NaN.
        double width = 1, top = 1, left = 1;
        dlg.getParams(width, top, left);
        EXPECT_EQ(width, 0.0);
        EXPECT_EQ(top, 0.0);
        EXPECT_EQ(left, 0.0);
    }
    delete printer;

    // With a listed queue, the same dialog on a sized page can print: the
    // size alone disabled it above.
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        Dialog sized;
        sized.show();
        EXPECT_TRUE(sized.ui().btnPrint->isEnabled());
    }
}
