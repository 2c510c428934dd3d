// The print dialog's form: the page preview on the left, the printer,
// orientation, size and position controls and the three buttons on the right.
// Texts are translated in the context "PrintDlgClass".
#pragma once

#include "app/print/QorvaPagePreview.h"
#include "gui/controls/FormNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the dialog's widgets and hands them out as public pointers, leaving most of the behaviour
// to the dialog that holds it. setupUi creates the controls, lays them out, sets their texts
// through retranslateUi and then wires the Print and Cancel buttons. The pointers are null until
// it has run. The combo boxes start empty and the spin boxes get no range here; both are left to
// the owner. Qt parents delete the widgets, so the class frees nothing.
class Ui_PrintDlgClass
{
    // The class is not a QObject, so this macro gives it a static tr(). It also leaves the access
    // at private, which is why public follows.
    Q_DECLARE_TR_FUNCTIONS(PrintDlgClass)

public:
    QHBoxLayout* mainLayout = nullptr;
    Qorva::GUI::QorvaPagePreview* pageView = nullptr;
    QFrame* rightFrame = nullptr;
    QLabel* lbNoPrinter = nullptr;
    QGroupBox* grpboxPrinter = nullptr;
    QComboBox* cbPrinters = nullptr;
    QLabel* lbResolution = nullptr;
    QComboBox* cbResolutions = nullptr;
    QGroupBox* grpboxOrientation = nullptr;
    QToolButton* btnAlbum = nullptr;
    QRadioButton* radioAlbum = nullptr;
    QToolButton* btnPortrait = nullptr;
    QRadioButton* radioPortrait = nullptr;
    QGroupBox* grpboxPrintSize = nullptr;
    QCheckBox* checkFitToPage = nullptr;
    QLabel* label_1 = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QDoubleSpinBox* spinBoxScale = nullptr;
    QDoubleSpinBox* spinBoxWidth = nullptr;
    QDoubleSpinBox* spinBoxHeight = nullptr;
    QComboBox* comboSizeUnits = nullptr;
    QGroupBox* moveToBox = nullptr;
    // Row by row from the top left. Index plus 2 is the number in QorvaPrintPreview::moveMode: 0
    // gives moveTopLeft (2), 4 moveCentre (6) and 8 moveBottomRight (10).
    QToolButton* btnMove[9] = {};
    QPushButton* btnPrint = nullptr;
    QPushButton* btnPrnSelect = nullptr;
    QPushButton* btnCancel = nullptr;

    // Call it once per dialog: a second call would build a second set of widgets and overwrite the
    // pointers to the first.
    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName("PrintDlgClass");
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(500, 340);
        mainLayout = new QHBoxLayout(dialog);
        mainLayout->setContentsMargins(6, 6, 6, 6);

        pageView = new Qorva::GUI::QorvaPagePreview(dialog);
        pageView->setObjectName("pageView");
        pageView->setMinimumSize(100, 100);
        // Without tracking, Qt sends move events only while a button is held, and the preview
        // could not change its cursor as the pointer passes over the image.
        pageView->setMouseTracking(true);
        pageView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        mainLayout->addWidget(pageView, 1);

        rightFrame = new QFrame(dialog);
        rightFrame->setObjectName("rightFrame");
        auto* right = new QVBoxLayout(rightFrame);
        right->setContentsMargins(0, 0, 0, 0);
        right->setSpacing(4);
        mainLayout->addWidget(rightFrame);

        // Shown only when the system lists no printer at all.
        lbNoPrinter = Qorva::GUI::named(new QLabel(rightFrame), "lbNoPrinter");
        // An explicit hide outlasts the showing of the dialog, and a hidden widget takes no room
        // in the layout.
        lbNoPrinter->setVisible(false);
        right->addWidget(lbNoPrinter);

        grpboxPrinter = Qorva::GUI::named(new QGroupBox(rightFrame), "grpboxPrinter");
        auto* printerLayout = new QVBoxLayout(grpboxPrinter);
        cbPrinters = Qorva::GUI::named(new QComboBox(grpboxPrinter), "cbPrinters");
        printerLayout->addWidget(cbPrinters);
        auto* resRow = new QHBoxLayout;
        lbResolution = Qorva::GUI::named(new QLabel(grpboxPrinter), "lbResolution");
        cbResolutions = Qorva::GUI::named(new QComboBox(grpboxPrinter), "cbResolutions");
        resRow->addWidget(lbResolution);
        resRow->addWidget(cbResolutions, 1);
        printerLayout->addLayout(resRow);
        right->addWidget(grpboxPrinter);

        grpboxOrientation = Qorva::GUI::named(new QGroupBox(rightFrame), "grpboxOrientation");
        auto* orientRow = new QHBoxLayout(grpboxOrientation);
        btnAlbum = toolButton(grpboxOrientation, "btnAlbum", ":/png/print-album.png", 24);
        // Radio buttons with the same parent exclude each other by default, so these two need no
        // button group. Neither is checked here.
        radioAlbum = Qorva::GUI::named(new QRadioButton(grpboxOrientation), "radioAlbum");
        btnPortrait = toolButton(grpboxOrientation, "btnPortrait", ":/png/print-portrait.png", 24);
        radioPortrait = Qorva::GUI::named(new QRadioButton(grpboxOrientation), "radioPortrait");
        orientRow->addWidget(btnAlbum);
        orientRow->addWidget(radioAlbum);
        orientRow->addWidget(btnPortrait);
        orientRow->addWidget(radioPortrait);
        right->addWidget(grpboxOrientation);

        grpboxPrintSize = Qorva::GUI::named(new QGroupBox(rightFrame), "grpboxPrintSize");
        auto* sizeLayout = new QVBoxLayout(grpboxPrintSize);
        checkFitToPage = Qorva::GUI::named(new QCheckBox(grpboxPrintSize), "checkFitToPage");
        sizeLayout->addWidget(checkFitToPage);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(2);
        // Addresses of the member pointers, so that the loop fills the fields themselves. For i =
        // 1 it creates label_2 and spinBoxWidth and puts them in row 1, columns 0 and 1.
        QLabel** labels[3] = {&label_1, &label_2, &label_3};
        QDoubleSpinBox** spins[3] = {&spinBoxScale, &spinBoxWidth, &spinBoxHeight};
        const char* spinNames[3] = {"spinBoxScale", "spinBoxWidth", "spinBoxHeight"};
        for (int i = 0; i < 3; ++i) {
            *labels[i] = Qorva::GUI::named(new QLabel(grpboxPrintSize), QString("label_%1").arg(i + 1));
            (*labels[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            *spins[i] = Qorva::GUI::named(new QDoubleSpinBox(grpboxPrintSize), spinNames[i]);
            grid->addWidget(*labels[i], i, 0);
            grid->addWidget(*spins[i], i, 1);
        }
        // The suffix is display only: value() returns the bare number. A new QDoubleSpinBox runs
        // from 0 to 99.99, so 100 would be clamped until a wider range is set.
        spinBoxScale->setSuffix("%");
        comboSizeUnits = Qorva::GUI::named(new QComboBox(grpboxPrintSize), "comboSizeUnits");
        grid->addWidget(comboSizeUnits, 1, 2);
        grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
        sizeLayout->addLayout(grid);
        right->addWidget(grpboxPrintSize);
        right->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

        auto* bottomRow = new QHBoxLayout;
        moveToBox = Qorva::GUI::named(new QGroupBox(rightFrame), "moveToBox");
        auto* moveGrid = new QGridLayout(moveToBox);
        moveGrid->setSpacing(0);
        for (int i = 0; i < 9; ++i) {
            // Names and icons count from 1, the array from 0: i = 5 makes btnMove_6 with
            // print-6.png in row 5 / 3 = 1, column 5 % 3 = 2.
            btnMove[i] = toolButton(moveToBox, QString("btnMove_%1").arg(i + 1),
                                    QString(":/png/print-%1.png").arg(i + 1), 20);
            btnMove[i]->setMaximumSize(26, 26);
            btnMove[i]->setCheckable(true);
            // Checking one button unchecks its siblings in moveToBox. Qt also refuses to uncheck
            // the checked one, even through setChecked(false), so showing no preset needs this
            // property switched off first.
            btnMove[i]->setAutoExclusive(true);
            moveGrid->addWidget(btnMove[i], i / 3, i % 3);
        }
        // The centre, matching the dialog's initial m_moveMode of moveCentre.
        btnMove[4]->setChecked(true);
        bottomRow->addWidget(moveToBox);
        auto* buttons = new QVBoxLayout;
        btnPrint = Qorva::GUI::named(new QPushButton(rightFrame), "btnPrint");
        btnPrnSelect = Qorva::GUI::named(new QPushButton(rightFrame), "btnPrnSelect");
        btnCancel = Qorva::GUI::named(new QPushButton(rightFrame), "btnCancel");
        buttons->addWidget(btnPrint);
        buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        buttons->addWidget(btnPrnSelect);
        buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        buttons->addWidget(btnCancel);
        bottomRow->addLayout(buttons);
        right->addLayout(bottomRow);

        // Must follow the creation of the widgets, since it dereferences their pointers.
        retranslateUi(dialog);
        QObject::connect(btnPrint, &QPushButton::clicked, dialog, &QDialog::accept);
        QObject::connect(btnCancel, &QPushButton::clicked, dialog, &QDialog::reject);
    }

    // Sets texts only, so it can run again after a language change without touching values or
    // selections. It needs the widgets from setupUi.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(tr("Print"));
        grpboxPrinter->setTitle(tr("Printer"));
        lbResolution->setText(tr("Resolution"));
        lbNoPrinter->setText(tr("No printer is installed."));
        grpboxOrientation->setTitle(tr("Orientation"));
        radioAlbum->setText(tr("Album"));
        radioPortrait->setText(tr("Portrait"));
        grpboxPrintSize->setTitle(tr("Print size"));
        checkFitToPage->setText(tr("Fit to page"));
        label_1->setText(tr("Scale"));
        label_2->setText(tr("Width"));
        label_3->setText(tr("Height"));
        moveToBox->setTitle(tr("Move To"));
        btnPrint->setText(tr("Print"));
        btnPrnSelect->setText(tr("Page Setup"));
        btnCancel->setText(tr("Cancel"));
    }

private:
    // The size is the side of the square icon, not of the button. Auto-raise keeps the button flat
    // until the pointer is over it.
    static QToolButton* toolButton(QWidget* parent, const QString& name, const QString& icon, int size)
    {
        auto* button = Qorva::GUI::named(new QToolButton(parent), name);
        button->setIcon(QIcon(icon));
        button->setIconSize(QSize(size, size));
        button->setAutoRaise(true);
        return button;
    }
};
