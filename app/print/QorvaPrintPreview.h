// The modal print dialog: printer, resolution, orientation, printed size (a
// scale, a width or height in cm, mm or inches, or fit to page) and position
// (nine presets or dragging in the page preview). It works on the print
// manager's printer, which it may replace, and on the manager's preview image,
// whose resolution gives the document's physical size.
#pragma once

#include "app/print/Ui_PrintDlgClass.h"
#include "gui/kit/QorvaToolButtonStyle.h"

#include <QDialog>
#include <QImage>

class QPrinter;

namespace Qorva {
namespace GUI {

class QorvaPrintPreview : public QDialog
{
    Q_OBJECT

public:
    enum moveMode : int
    {
        moveFree = 0,
        moveFitToPage = 1,
        moveTopLeft = 2,
        moveCentre = 6,
        moveBottomRight = 10,
    };

    QorvaPrintPreview(QWidget* parent, QPrinter*& printer, const QImage& image);
    ~QorvaPrintPreview() override;

    // Width fraction of the printable width, top and left fractions of the
    // printable height and width; all 0 when the printer reports no size.
    void getParams(double& width, double& top, double& left) const;
    double calcImageScale(double scale) const;
    double calcDocScale(double fraction) const;

    // What the dialog holds, for its owner's checks.
    double scale() const { return m_scale; }
    double topOffset() const { return m_topOffset; }
    double leftOffset() const { return m_leftOffset; }
    int moveModeValue() const { return m_moveMode; }
    int pageWidthMm() const { return m_pageWidthMm; }
    int pageHeightMm() const { return m_pageHeightMm; }
    int pageWidth() const { return m_pageWidth; }
    int pageHeight() const { return m_pageHeight; }
    const Ui_PrintDlgClass& form() const { return ui; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void printerSelected(int index);
    void printerResolutionSelected(int index);
    void my_radio_toggled();
    void my_btnAlbum_clicked();
    void my_btnPortrait_clicked();
    void my_spinBoxScale_changed(double value);
    void my_spinBoxWidth_changed(double value);
    void my_spinBoxHeight_changed(double value);
    void my_comboSizeUnits_activated(int index);
    void my_pageView_scaleChanged(double fraction);
    void my_pageView_shiftChanged(double top, double left);
    void on_btnPrnSelect_clicked();
    void on_checkFitToPage_stateChanged(int state);

private:
    void my_btnMove_clicked(int mode);
    void getPrinterResolution();
    void getPrinterProperty();
    void calcImageUnitSize(bool setScale, bool setWidth, bool setHeight, bool setRanges);
    void scaleEdited(double scale);
    // A width (or else height) typed in the size unit: the scale that gives
    // the image that side, of sideMm at scale 1.
    void sideEdited(double value, double sideMm, bool width);
    void calcFitToPage();
    void updatePageView();
    void drawPageView();
    void setUpPageView();
    void clearMoveBox();
    void updatePrintEnabled();
    // Sizes the dialog to its form at the least, once the texts are in.
    void fitToForm();
    double docWidthMm() const;
    double docHeightMm() const;
    double toUnit(double mm) const;
    bool fromUnit(double value, double& mm) const;

    int m_imageWidth = -1;
    int m_imageHeight = -1;
    const QImage* m_image = nullptr;
    QPrinter*& m_printer;
    int m_orientation = 0;
    int m_moveMode = moveCentre;
    int m_sizeUnit = 0;
    int m_imageResolution = 0;
    int m_pageWidth = 210;
    int m_pageHeight = 297;
    int m_pageWidthMm = 210;
    int m_pageHeightMm = 297;
    double m_scale = 0;
    double m_topOffset = 0;
    double m_leftOffset = 0;
    bool m_fitToPage = false;
    bool m_busy = false;
    bool m_shown = false;
    QorvaToolButtonStyle* m_toolButtonStyle = nullptr;
    Ui_PrintDlgClass ui;

    // What "Fit to page" replaced, restored when it is unticked.
    int m_savedMoveMode = moveCentre;
    double m_savedScale = 0;
    double m_savedTop = 0;
    double m_savedLeft = 0;
};

} // namespace GUI
} // namespace Qorva
