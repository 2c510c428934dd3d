/*
 * Runs the print dialog: it keeps the image's scale and its offsets in millimetres and keeps the
 * number boxes and the page view in step with them. Edits in the boxes go through the scale to the
 * page view, and drags in the page view come back as fractions, are converted and fill the boxes.
 * Signal blockers and m_busy keep one side's update from starting another. After a change of
 * printer, resolution or page setup the page size is read again before the view is laid out, and
 * getParams finally gives the placement as fractions of the printable area.
 */
#include "app/print/QorvaPrintPreview.h"

#include "app/print/QueuePrinter.h"
#include "pixels/identity/AppVars.h"
#include "style/core/StyleConstants.h"
#include "style/core/StyleHelpers.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace Qorva {
namespace GUI {

namespace {

// The %1 is the title colour, filled in by the constructor.
const char* const kGroupSheet =
    "QGroupBox { font-weight: bold; border-color: #999; border-width: 1px; border-radius: 5px; "
    "margin-top: 7px; border-style: solid;}QGroupBox::title { color: %1; subcontrol-origin: border; "
    "subcontrol-position: top left; top: -8px; left: 8px; background-color: none; margin-left: 0px; "
    "margin-right: 0px;}QGroupBox * { font-weight: normal; }";

} // namespace

// Keeps the address of the image, which must therefore live as long as the dialog. Without a
// printer the dialog stays disabled and nothing below is filled or connected, so the show and
// resize handlers test m_printer themselves.
QorvaPrintPreview::QorvaPrintPreview(QWidget* parent, QPrinter*& printer, const QImage& image)
    : QDialog(parent, Qt::Dialog), m_image(&image), m_printer(printer),
      m_toolButtonStyle(new QorvaToolButtonStyle)
{
    ui.setupUi(this);
    // Connects on_checkFitToPage_stateChanged and on_btnPrnSelect_clicked, which have no connect
    // call below. Their names must keep matching the widgets' object names, or the link is lost.
    QMetaObject::connectSlotsByName(this);
    if (!m_printer) {
        setEnabled(false);
        return;
    }
    // Push buttons in a dialog are auto-default, so Enter typed in a number box could otherwise
    // press one of them.
    ui.btnPrint->setAutoDefault(false);
    ui.btnPrnSelect->setAutoDefault(false);
    ui.btnCancel->setAutoDefault(false);
    // Without tracking, Qt sends moves only while a button is held, and the page view could not
    // change its cursor on hover.
    ui.pageView->setMouseTracking(true);

    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        ui.cbPrinters->addItem(info.printerName());

    // The item data is the unit code that toUnit and fromUnit switch on; the selection goes by
    // this code and not by the row.
    ui.comboSizeUnits->addItem(QStringLiteral("cm"), 0);
    ui.comboSizeUnits->addItem(QStringLiteral("mm"), 1);
    ui.comboSizeUnits->addItem(QStringLiteral("inches"), 2);
    ui.comboSizeUnits->setCurrentIndex(ui.comboSizeUnits->findData(m_sizeUnit));

    m_imageWidth = image.width();
    m_imageHeight = image.height();
    // The horizontal resolution serves for both axes, in docHeightMm too.
    m_imageResolution = image.dotsPerMeterX();

    // The resolution list must be filled first, because getPrinterProperty selects the current
    // entry in it.
    getPrinterResolution();
    getPrinterProperty();

    // An image too large for the page starts shrunk to fit, a smaller one at its own size. For 400
    // x 280 mm on a 200 x 280 mm page the scale is min(0.5, 1) = 0.5.
    const double docW = docWidthMm(), docH = docHeightMm();
    if (docW > m_pageWidthMm || docH > m_pageHeightMm)
        m_scale = std::min(m_pageWidthMm / docW, m_pageHeightMm / docH);
    else
        m_scale = 1.0;
    calcImageUnitSize(true, true, true, true);

    // activated and clicked fire for the user's actions only, so selections made from code do not
    // run these slots.
    connect(ui.cbPrinters, QOverload<int>::of(&QComboBox::activated), this,
            &QorvaPrintPreview::printerSelected);
    connect(ui.cbResolutions, QOverload<int>::of(&QComboBox::activated), this,
            &QorvaPrintPreview::printerResolutionSelected);
    connect(ui.radioAlbum, &QRadioButton::clicked, this, &QorvaPrintPreview::my_radio_toggled);
    connect(ui.radioPortrait, &QRadioButton::clicked, this, &QorvaPrintPreview::my_radio_toggled);
    connect(ui.btnAlbum, &QToolButton::clicked, this, &QorvaPrintPreview::my_btnAlbum_clicked);
    connect(ui.btnPortrait, &QToolButton::clicked, this, &QorvaPrintPreview::my_btnPortrait_clicked);
    connect(ui.spinBoxScale, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &QorvaPrintPreview::my_spinBoxScale_changed);
    connect(ui.spinBoxWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &QorvaPrintPreview::my_spinBoxWidth_changed);
    connect(ui.spinBoxHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &QorvaPrintPreview::my_spinBoxHeight_changed);
    connect(ui.comboSizeUnits, QOverload<int>::of(&QComboBox::activated), this,
            &QorvaPrintPreview::my_comboSizeUnits_activated);
    connect(ui.pageView, &QorvaPagePreview::scaleChanged, this, &QorvaPrintPreview::my_pageView_scaleChanged);
    connect(ui.pageView, &QorvaPagePreview::shiftChanged, this, &QorvaPrintPreview::my_pageView_shiftChanged);
    // Button i stands for mode i + 2, the numbering that getModeValues of the page view expects.
    for (int i = 0; i < 9; ++i)
        connect(ui.btnMove[i], &QToolButton::clicked, this, [this, i] { my_btnMove_clicked(i + 2); });
    ui.btnAlbum->setStyle(m_toolButtonStyle);
    ui.btnPortrait->setStyle(m_toolButtonStyle);

    ui.rightFrame->setStyleSheet(
        QString::fromLatin1(kGroupSheet).arg(AppVars::usingQorvaStyle ? "black" : "#33D"));
    if (AppVars::usingQorvaStyle) {
        for (int i = 0; i < 9; ++i) {
            const QByteArray prefix = QByteArray("png/arrow_") + QByteArray::number(i + 1);
            Style::setStyleIcon(ui.btnMove[i], prefix.constData(), Style::qorvaShapeNone);
        }
    }
    for (QPushButton* b : {ui.btnPrint, ui.btnPrnSelect, ui.btnCancel})
        b->setFixedHeight(32);

    if (ui.cbPrinters->count() == 0) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{ui.grpboxPrinter, ui.grpboxPrintSize, ui.grpboxOrientation,
                                             ui.moveToBox, ui.btnPrint, ui.btnPrnSelect})
            w->setEnabled(false);
        ui.lbNoPrinter->setVisible(true);
    }
    updatePrintEnabled();
    fitToForm();
}

void QorvaPrintPreview::fitToForm()
{
    // 600 x 320 is the size the page preview is drawn for, but the fields
    // come first: a longer translation, a larger font or the millimetre
    // range of the size boxes must grow the dialog, never squash a field.
    // The spin boxes are measured at their widest range.
    // Measured as drawn: the style sheet changes the fields' sizes at
    // polish, after the layouts cached them.
    ensurePolished();
    const int unit = m_sizeUnit;
    m_sizeUnit = 1;
    calcImageUnitSize(false, false, false, true);
    for (QDoubleSpinBox* box : {ui.spinBoxScale, ui.spinBoxWidth, ui.spinBoxHeight})
        box->setMinimumWidth(box->minimumSizeHint().width());
    // The millimetre pass rounded the boxes to one decimal, so going back has to restore the
    // ranges and also write the values again.
    m_sizeUnit = unit;
    calcImageUnitSize(true, true, true, true);
    for (QLayout* inner : findChildren<QLayout*>())
        inner->invalidate();
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    layout()->activate();
    const QSize needed = layout()->minimumSize();
    resize(std::max(600, needed.width()), std::max(320, needed.height()));
}

QorvaPrintPreview::~QorvaPrintPreview()
{
    // The buttons go with the dialog's children; the style must outlive them.
    ui.btnAlbum->setStyle(nullptr);
    ui.btnPortrait->setStyle(nullptr);
    delete m_toolButtonStyle;
}

// 1024 pixels at 5120 dots per metre are 200 mm. Without a resolution the size is 0, which
// calcDocScale and sideEdited check before dividing.
double QorvaPrintPreview::docWidthMm() const
{
    return m_imageResolution > 0 ? m_imageWidth * 1000.0 / m_imageResolution : 0;
}

double QorvaPrintPreview::docHeightMm() const
{
    return m_imageResolution > 0 ? m_imageHeight * 1000.0 / m_imageResolution : 0;
}

double QorvaPrintPreview::calcImageScale(double scale) const
{
    if (m_pageWidthMm <= 0) return 0;
    return docWidthMm() * scale / m_pageWidthMm;
}

double QorvaPrintPreview::calcDocScale(double fraction) const
{
    const double w = docWidthMm();
    return w > 0 ? m_pageWidthMm * fraction / w : 0;
}

// Width and left are fractions of the page width, top is one of the page height: 70 mm down a 280
// mm page gives 0.25. A page without a size yields three zeros instead of a division by zero.
void QorvaPrintPreview::getParams(double& width, double& top, double& left) const
{
    if (m_pageWidthMm <= 0 || m_pageHeightMm <= 0) {
        width = top = left = 0;
        return;
    }
    width = calcImageScale(m_scale);
    top = m_topOffset / m_pageHeightMm;
    left = m_leftOffset / m_pageWidthMm;
}

void QorvaPrintPreview::updatePrintEnabled()
{
    // A printer without a printable size cannot place anything.
    const bool sized = m_pageWidthMm > 0 && m_pageHeightMm > 0;
    ui.btnPrint->setEnabled(sized && ui.cbPrinters->count() > 0);
}

void QorvaPrintPreview::getPrinterResolution()
{
    // The printer chosen before may have had no resolutions and left these disabled.
    ui.lbResolution->setEnabled(true);
    ui.cbResolutions->setEnabled(true);
    ui.cbResolutions->clear();
    // The printer object of a queue reports only its PDF engine's 72 dpi; the
    // resolutions the queue's driver offers come with its printer information.
    QList<int> resolutions;
    if (!m_printer->printerName().isEmpty())
        resolutions = QPrinterInfo::printerInfo(m_printer->printerName()).supportedResolutions();
    if (resolutions.isEmpty()) resolutions = m_printer->supportedResolutions();
    for (int dpi : resolutions)
        ui.cbResolutions->addItem(QString("%1 dpi").arg(dpi), dpi);
    if (ui.cbResolutions->count() == 0) {
        ui.lbResolution->setEnabled(false);
        ui.cbResolutions->setEnabled(false);
    }
}

// Reads the page from the printer's layout twice: in device pixels, which give the aspect ratio
// and depend on the resolution, and in whole millimetres, which the offsets and sizes are measured
// against. It must run again after each change to the printer.
void QorvaPrintPreview::getPrinterProperty()
{
    const QPageLayout layout = m_printer->pageLayout();
    m_orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    const QRect pixels = layout.paintRectPixels(m_printer->resolution());
    m_pageWidth = pixels.width();
    m_pageHeight = pixels.height();
    const QRectF mm = layout.paintRect(QPageLayout::Millimeter);
    m_pageWidthMm = qRound(mm.width());
    m_pageHeightMm = qRound(mm.height());
    int found = -1;
    for (int i = 0; i < ui.cbPrinters->count(); ++i)
        if (ui.cbPrinters->itemText(i) == m_printer->printerName()) {
            found = i;
            break;
        }
    // A printer that is not in the list leaves the box without a selection, index -1.
    ui.cbPrinters->setCurrentIndex(found);
    // The box shows the resolution that will print, also one the driver
    // does not list (the high-resolution mode's own).
    if (ui.cbResolutions->count() > 0 && ui.cbResolutions->findData(m_printer->resolution()) < 0)
        ui.cbResolutions->addItem(QString("%1 dpi").arg(m_printer->resolution()), m_printer->resolution());
    ui.cbResolutions->setCurrentIndex(ui.cbResolutions->findData(m_printer->resolution()));
    if (m_orientation == 0)
        ui.radioPortrait->setChecked(true);
    else
        ui.radioAlbum->setChecked(true);
    updatePrintEnabled();
}

double QorvaPrintPreview::toUnit(double mm) const
{
    switch (m_sizeUnit) {
    case 0:
        return mm / 10.0;
    case 2:
        return mm / 25.4;
    default:
        return mm;
    }
}

// Returns false for an unknown unit and then leaves mm unset, so the result has to be tested
// before mm is used.
bool QorvaPrintPreview::fromUnit(double value, double& mm) const
{
    switch (m_sizeUnit) {
    case 0:
        mm = value * 10.0;
        return true;
    case 1:
        mm = value;
        return true;
    case 2:
        mm = value * 25.4;
        return true;
    default:
        return false;
    }
}

// Writes the current scale into the chosen boxes. The boxes round and clamp what they show while
// m_scale keeps the exact value: 0.47619 appears as 47.6.
void QorvaPrintPreview::calcImageUnitSize(bool setScale, bool setWidth, bool setHeight, bool setRanges)
{
    // Unblocked, setValue would call the edit slots, and they would replace the exact scale with
    // the rounded one on display.
    const QSignalBlocker b1(ui.spinBoxScale), b2(ui.spinBoxWidth), b3(ui.spinBoxHeight);
    // Ranges and decimals come first because setValue clamps and rounds to those in force.
    if (setRanges) {
        ui.spinBoxScale->setRange(1, 999);
        ui.spinBoxScale->setDecimals(1);
        ui.spinBoxScale->setSingleStep(0.1);
        const bool mm = m_sizeUnit == 1;
        for (QDoubleSpinBox* box : {ui.spinBoxWidth, ui.spinBoxHeight}) {
            box->setRange(0, mm ? 9999 : 999);
            box->setDecimals(mm ? 1 : 2);
            box->setSingleStep(mm ? 0.1 : 0.01);
        }
    }
    if (setScale) ui.spinBoxScale->setValue(m_scale * 100);
    if (setWidth) ui.spinBoxWidth->setValue(toUnit(docWidthMm() * m_scale));
    if (setHeight) ui.spinBoxHeight->setValue(toUnit(docHeightMm() * m_scale));
}

void QorvaPrintPreview::scaleEdited(double scale)
{
    m_scale = scale;
    // The page view must have the new size before the move, since a preset position depends on the
    // space left around the image. A freely placed image keeps its top-left corner.
    ui.pageView->setImageScale(calcImageScale(m_scale));
    if (!m_fitToPage && m_moveMode != moveFree) my_btnMove_clicked(m_moveMode);
    ui.pageView->update();
}

void QorvaPrintPreview::my_spinBoxScale_changed(double value)
{
    if (m_busy || value / 100 == m_scale) return;
    m_scale = value / 100;
    // The scale box is left out, so the text being typed is not rewritten.
    calcImageUnitSize(false, true, true, false);
    scaleEdited(m_scale);
}

void QorvaPrintPreview::my_spinBoxWidth_changed(double value)
{
    sideEdited(value, docWidthMm(), /*width=*/true);
}

void QorvaPrintPreview::my_spinBoxHeight_changed(double value)
{
    sideEdited(value, docHeightMm(), /*width=*/false);
}

void QorvaPrintPreview::sideEdited(double value, double sideMm, bool width)
{
    double mm;
    // The order matters: mm is filled by fromUnit, and a side without a size would divide by zero.
    // With centimetres, 5 typed for a 200 mm wide image gives 50 mm and a scale of 0.25.
    if (m_busy || !fromUnit(value, mm) || sideMm <= 0) return;
    const double scale = mm / sideMm;
    if (scale == m_scale) return;
    m_scale = scale;
    // The edited side's own box keeps what was typed.
    calcImageUnitSize(true, !width, width, false);
    scaleEdited(scale);
}

void QorvaPrintPreview::my_comboSizeUnits_activated(int index)
{
    if (index < 0 || ui.comboSizeUnits->itemData(index).toInt() == m_sizeUnit) return;
    m_sizeUnit = ui.comboSizeUnits->itemData(index).toInt();
    // Only the display changes; the scale and the image on the page stay. The ranges are set again
    // because their limits and decimals depend on the unit.
    calcImageUnitSize(false, true, true, true);
}

void QorvaPrintPreview::printerSelected(int index)
{
    if (index < 0 || ui.cbPrinters->itemText(index) == m_printer->printerName()) return;
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    const QString name = ui.cbPrinters->itemText(index);
    // The list may have changed since the box was filled: pick the queue by name.
    auto it = std::find_if(printers.begin(), printers.end(),
                           [&](const QPrinterInfo& info) { return info.printerName() == name; });
    if (it == printers.end()) {
        getPrinterProperty(); // reselects the printer still in use
        return;
    }
    // Pointers to the old printer are invalid from here on.
    delete m_printer;
    m_printer = newQueuePrinter(*it);
    // The new printer brings its own page layout, so the orientation chosen in the dialog is
    // applied before the page is read.
    m_printer->setPageOrientation(m_orientation ? QPageLayout::Landscape : QPageLayout::Portrait);
    getPrinterResolution();
    getPrinterProperty();
    updatePageView();
}

void QorvaPrintPreview::printerResolutionSelected(int index)
{
    if (index < 0) return;
    m_printer->setResolution(ui.cbResolutions->itemData(index).toInt());
    // The page size in pixels follows the resolution, so it is read again.
    getPrinterProperty();
    updatePageView();
}

void QorvaPrintPreview::my_radio_toggled()
{
    const int landscape = ui.radioAlbum->isChecked() ? 1 : 0;
    // A click on the button already checked ends here.
    if (landscape == m_orientation) return;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_orientation = landscape;
    m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (m_shown) {
        // Turning the sheet exchanges its sides, 200 x 280 mm becoming 280 x 200. Before the first
        // layout of the page view only the printer is turned.
        std::swap(m_pageWidth, m_pageHeight);
        std::swap(m_pageWidthMm, m_pageHeightMm);
        drawPageView();
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
}

void QorvaPrintPreview::my_btnAlbum_clicked()
{
    if (ui.radioAlbum->isChecked()) return;
    ui.radioAlbum->setChecked(true);
    // setChecked does not emit clicked, so the slot is called directly.
    my_radio_toggled();
}

void QorvaPrintPreview::my_btnPortrait_clicked()
{
    if (ui.radioPortrait->isChecked()) return;
    ui.radioPortrait->setChecked(true);
    my_radio_toggled();
}

// Places the image at a preset position and remembers the mode, so that later changes of scale or
// page can apply it again. The page view must already hold the current page and image size,
// because getModeValues measures them.
void QorvaPrintPreview::my_btnMove_clicked(int mode)
{
    if (m_busy) return;
    m_busy = true;
    // A free position has no anchor to recompute. The image is centred instead, which also happens
    // to a hand-placed image when the page is laid out again.
    if (mode == moveFree) mode = moveCentre;
    if (mode >= moveTopLeft && mode <= moveBottomRight) {
        double top, left;
        ui.pageView->getModeValues(mode, top, left);
        // The view answers in fractions while the offsets are kept in millimetres: 0.5 on a 200 mm
        // wide page is 100 mm.
        top *= m_pageHeightMm;
        left *= m_pageWidthMm;
        if (top != m_topOffset || left != m_leftOffset) {
            m_topOffset = top;
            m_leftOffset = left;
            if (m_pageHeightMm > 0 && m_pageWidthMm > 0)
                ui.pageView->setImageShift(top / m_pageHeightMm, left / m_pageWidthMm);
            ui.pageView->update();
        }
        m_moveMode = mode;
    }
    m_busy = false;
}

void QorvaPrintPreview::on_checkFitToPage_stateChanged(int state)
{
    m_fitToPage = state == Qt::Checked;
    for (QToolButton* b : ui.btnMove)
        b->setEnabled(!m_fitToPage);
    for (QDoubleSpinBox* box : {ui.spinBoxScale, ui.spinBoxWidth, ui.spinBoxHeight})
        box->setEnabled(!m_fitToPage);
    if (m_fitToPage) {
        // Saved before calcFitToPage, which overwrites the scale and both offsets; unticking the
        // box brings them back.
        m_savedMoveMode = m_moveMode;
        m_savedScale = m_scale;
        m_savedTop = m_topOffset;
        m_savedLeft = m_leftOffset;
        calcFitToPage();
        m_moveMode = moveFitToPage;
        ui.pageView->showBound(false);
    } else {
        m_moveMode = m_savedMoveMode;
        m_scale = m_savedScale;
        m_topOffset = m_savedTop;
        m_leftOffset = m_savedLeft;
        calcImageUnitSize(true, true, true, false);
        ui.pageView->setImageScale(calcImageScale(m_scale));
        if (m_pageHeightMm > 0 && m_pageWidthMm > 0)
            ui.pageView->setImageShift(m_topOffset / m_pageHeightMm, m_leftOffset / m_pageWidthMm);
        // The page may have changed while fitting was on, so a preset is worked out again for the
        // present page. A free position returns with its saved offsets.
        if (m_moveMode != moveFree) my_btnMove_clicked(m_moveMode);
        ui.pageView->showBound(true);
    }
}

// Makes the image as large as the page allows and centres it. On a 200 x 280 mm page an image of
// aspect 2 is limited by the width: w = 200, h = 200 / 2 + 0.5 = 100.5, top = (280 - 100.5) / 2 =
// 89.75 and left = 0.
void QorvaPrintPreview::calcFitToPage()
{
    if (m_busy || m_pageWidthMm <= 0 || m_pageHeightMm <= 0 || m_imageHeight <= 0 || m_pageHeight <= 0)
        return;
    m_busy = true;
    const double pageAspect = double(m_pageWidth) / m_pageHeight;
    const double imageAspect = double(m_imageWidth) / m_imageHeight;
    double w, h;
    if (pageAspect == imageAspect) {
        w = m_pageWidthMm;
        h = m_pageHeightMm;
    } else if (pageAspect > imageAspect) {
        h = m_pageHeightMm;
        w = imageAspect * m_pageHeightMm + 0.5;
    } else {
        w = m_pageWidthMm;
        h = m_pageWidthMm / imageAspect + 0.5;
    }
    const double scale = calcDocScale(w / m_pageWidthMm);
    if (scale != m_scale) {
        m_scale = scale;
        calcImageUnitSize(true, true, true, false);
        ui.pageView->setImageScale(calcImageScale(m_scale));
    }
    const double top = (m_pageHeightMm - h) * 0.5;
    const double left = (m_pageWidthMm - w) * 0.5;
    if (top != m_topOffset || left != m_leftOffset) {
        m_topOffset = top;
        m_leftOffset = left;
        ui.pageView->setImageShift(top / m_pageHeightMm, left / m_pageWidthMm);
    }
    m_busy = false;
}

// Lays the image out on a page of known size and repaints the page.
void QorvaPrintPreview::drawPageView()
{
    // Needs a page with positive sizes, as all three calls divide by them; updatePageView checks
    // this first. The aspect leads because scale and shift are measured on the page rectangle it
    // creates.
    ui.pageView->setAspect(double(m_pageWidth) / m_pageHeight);
    ui.pageView->setImageScale(calcImageScale(m_scale));
    ui.pageView->setImageShift(m_topOffset / m_pageHeightMm, m_leftOffset / m_pageWidthMm);
    if (m_fitToPage)
        calcFitToPage();
    else
        my_btnMove_clicked(m_moveMode);
    ui.pageView->update();
}

void QorvaPrintPreview::updatePageView()
{
    if (m_pageHeight <= 0 || m_pageWidthMm <= 0 || m_pageHeightMm <= 0) {
        // A page without a printable size is hidden, and the view then ignores the mouse.
        ui.pageView->setAspect(0);
        ui.pageView->update();
        return;
    }
    drawPageView();
}

// Does the work of drawPageView but also hands over the image, which has to happen before the
// scale because the image height comes from its aspect. The page sizes must be positive here as
// well.
void QorvaPrintPreview::setUpPageView()
{
    ui.pageView->setAspect(double(m_pageWidth) / m_pageHeight);
    ui.pageView->setImage(*m_image, double(m_imageWidth) / std::max(1, m_imageHeight));
    ui.pageView->setImageScale(calcImageScale(m_scale));
    ui.pageView->setImageShift(m_topOffset / m_pageHeightMm, m_leftOffset / m_pageWidthMm);
    if (m_fitToPage)
        calcFitToPage();
    else
        my_btnMove_clicked(m_moveMode);
}

void QorvaPrintPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs once, at the first showing with a usable page. m_shown then tells my_radio_toggled that
    // the view can be redrawn.
    if (!m_shown && m_printer && m_pageWidthMm > 0 && m_pageHeightMm > 0 && m_pageHeight > 0) {
        setUpPageView();
        m_shown = true;
    }
}

void QorvaPrintPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_printer && m_pageWidthMm > 0 && m_pageHeightMm > 0 && m_pageHeight > 0) {
        // The view computes its page rectangle only in setAspect, so a new dialog size requires
        // the whole layout again.
        setUpPageView();
        ui.pageView->update();
    }
}

// The view has already drawn the dragged size, so only the scale and the boxes follow.
void QorvaPrintPreview::my_pageView_scaleChanged(double fraction)
{
    if (m_busy) return;
    const double scale = calcDocScale(fraction);
    if (scale != m_scale) {
        m_scale = scale;
        calcImageUnitSize(true, true, true, false);
    }
    // Dragging ends any preset position. Once the mode is free, later signals of the drag skip the
    // work on the buttons.
    if (!m_fitToPage && m_moveMode != moveFree) {
        clearMoveBox();
        m_moveMode = moveFree;
    }
}

void QorvaPrintPreview::my_pageView_shiftChanged(double top, double left)
{
    if (m_busy) return;
    // The fractions become millimetres of the current page, the unit getParams divides by again.
    m_topOffset = top * m_pageHeightMm;
    m_leftOffset = left * m_pageWidthMm;
    if (!m_fitToPage && m_moveMode != moveFree) {
        clearMoveBox();
        m_moveMode = moveFree;
    }
}

void QorvaPrintPreview::clearMoveBox()
{
    // Auto-exclusive buttons refuse to leave the group with none checked.
    for (QToolButton* b : ui.btnMove)
        b->setAutoExclusive(false);
    QApplication::processEvents();
    for (QToolButton* b : ui.btnMove) {
        // Unchecking from code emits no clicked, so the image is not moved by this loop.
        b->setChecked(false);
        b->setDown(false);
    }
    QApplication::processEvents();
    for (QToolButton* b : ui.btnMove)
        b->setAutoExclusive(true);
    QApplication::processEvents();
}

void QorvaPrintPreview::on_btnPrnSelect_clicked()
{
    QPageSetupDialog dialog(m_printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The page setup dialog edits the printer itself, so paper, margins, orientation and
    // resolution may all differ and everything is read again. The list is filled before
    // getPrinterProperty selects from it.
    getPrinterResolution();
    getPrinterProperty();
    updatePageView();
}

} // namespace GUI
} // namespace Qorva
