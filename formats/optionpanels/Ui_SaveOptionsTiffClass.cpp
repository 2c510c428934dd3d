// Builds the TIFF save-options form's widgets and layouts on the panel, group
// by group in the grid.
#include "formats/optionpanels/Ui_SaveOptionsTiffClass.h"

#include "formats/optionpanels/OptionFormParts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <initializer_list>
#include <utility>

namespace {

using Parts = Qorva::Document::FileFormat::OptionFormParts;

// Makes a radio button as a child of the group and appends it to the layout. Radio buttons with
// the same parent exclude each other, so the group passed here decides which buttons form one
// choice. The callers pass checked for one button of each group, so no group starts without a
// choice.
QRadioButton* radioButton(QGroupBox* group, QBoxLayout* layout, const char* name, bool checked = false)
{
    QRadioButton* button = Parts::named(new QRadioButton(group), name);
    if (checked) button->setChecked(true);
    layout->addWidget(button);
    return button;
}

// Makes a spin box with its range, step and start value. The range has to be set before the value,
// because setValue clamps to the range in force, which is 0 to 99 in a new box.
QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum, int step, int value)
{
    QSpinBox* box = Parts::named(new QSpinBox(parent), name);
    box->setMinimum(minimum);
    box->setMaximum(maximum);
    // The step guides the arrows, keys and wheel but does not limit typing: with a step of 16 they
    // go from 64 to 80, while a typed 70 is accepted.
    if (step != 1) box->setSingleStep(step);
    box->setValue(value);
    return box;
}

} // namespace

// Each helper makes one part of the form and leaves its group box in a member, which is then
// placed in the grid, so a helper has to run before the addWidget that uses its group. Texts and
// connections follow once all the widgets exist.
void Ui_SaveOptionsTiffClass::setupUi(QWidget* panel)
{
    if (panel->objectName().isEmpty()) panel->setObjectName(QStringLiteral("SaveOptionsTiffClass"));
    panel->resize(533, 161);

    gridLayout = Parts::named(new QGridLayout(panel), "gridLayout");
    gridLayout->setHorizontalSpacing(2);
    gridLayout->setVerticalSpacing(2);
    gridLayout->setContentsMargins(2, 2, 2, 2);

    setupCompression(panel);
    // The numbers are row, column, row span and column span. Compression fills column 0 of rows 0
    // to 2, the description, orders and options share columns 1 and 2 beside it, and the quality
    // runs below them in row 3.
    gridLayout->addWidget(groupBox_2, 0, 0, 3, 1);
    LabelCS = Parts::descriptionLabel(panel, "LabelCS");
    gridLayout->addWidget(LabelCS, 0, 1, 1, 2);
    setupDivision(panel);
    // Nothing else stands in column 3, so hiding this group leaves no hole between the others.
    gridLayout->addWidget(groupBox_7, 0, 3, 4, 1);
    setupOrders(panel);
    gridLayout->addWidget(groupBox_3, 1, 1, 1, 1);
    gridLayout->addWidget(groupBox_4, 1, 2, 1, 1);
    setupOptions(panel);
    gridLayout->addWidget(groupBox, 2, 1, 1, 2);
    setupQuality(panel);
    gridLayout->addWidget(groupBox_5, 3, 0, 1, 3);

    retranslateUi(panel);
    // Slider and box drive each other. Moving the slider from 85 to 70 sets the box to 70, which
    // sets the slider to 70 again; that is no change, so nothing more is emitted.
    QObject::connect(SliderQ, &QSlider::valueChanged, spinBoxQ, &QSpinBox::setValue);
    QObject::connect(spinBoxQ, qOverload<int>(&QSpinBox::valueChanged), SliderQ, &QSlider::setValue);
    // The quality means something only with JPEG compression.
    QObject::connect(radioButtonJPEG, &QRadioButton::toggled, groupBox_5, &QGroupBox::setEnabled);
    stackedWidget->setCurrentIndex(2);
}

// The buttons share groupBox_2 as parent and so form one choice. None starts ticked, which agrees
// with the quality group starting disabled.
void Ui_SaveOptionsTiffClass::setupCompression(QWidget* panel)
{
    groupBox_2 = Parts::named(new QGroupBox(panel), "groupBox_2");
    layout_groupBox_2 = Parts::named(new QVBoxLayout(groupBox_2), "layout_groupBox_2");
    radioButtonNone = radioButton(groupBox_2, layout_groupBox_2, "radioButtonNone", /*checked=*/true);
    radioButtonLZW = radioButton(groupBox_2, layout_groupBox_2, "radioButtonLZW");
    radioButtonPB = radioButton(groupBox_2, layout_groupBox_2, "radioButtonPB");
    radioButtonDeflate = radioButton(groupBox_2, layout_groupBox_2, "radioButtonDeflate");
    radioButtonJPEG = radioButton(groupBox_2, layout_groupBox_2, "radioButtonJPEG");
}

// The pages of the stack: nothing for the whole image, the rows per strip,
// the tile size.
void Ui_SaveOptionsTiffClass::setupDivision(QWidget* panel)
{
    groupBox_7 = Parts::named(new QGroupBox(panel), "groupBox_7");
    layout_groupBox_7 = Parts::named(new QVBoxLayout(groupBox_7), "layout_groupBox_7");
    radioButtonW = radioButton(groupBox_7, layout_groupBox_7, "radioButtonW", /*checked=*/true);
    radioButtonS = radioButton(groupBox_7, layout_groupBox_7, "radioButtonS");
    radioButtonT = radioButton(groupBox_7, layout_groupBox_7, "radioButtonT");
    line = Parts::named(new QFrame(groupBox_7), "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout_groupBox_7->addWidget(line);

    stackedWidget = Parts::named(new QStackedWidget(groupBox_7), "stackedWidget");
    // The pages are made without a parent; addWidget gives them to the stack, which owns them from
    // then on.
    page = Parts::named(new QWidget, "page");
    stackedWidget->addWidget(page);

    page_3 = Parts::named(new QWidget, "page_3");
    layout_page_3 = Parts::named(new QHBoxLayout(page_3), "layout_page_3");
    label_3 = Parts::named(new QLabel(page_3), "label_3");
    layout_page_3->addWidget(label_3);
    // The box takes any count from 1 to 200. The multiples of 16 that go with JPEG are a rule of
    // the panel, not of this range.
    spinBoxRPS = spinBox(page_3, "spinBoxRPS", 1, 200, /*step=*/1, 20);
    layout_page_3->addWidget(spinBoxRPS);
    stackedWidget->addWidget(page_3);

    page_2 = Parts::named(new QWidget, "page_2");
    layout_page_2 = Parts::named(new QGridLayout(page_2), "layout_page_2");
    label_4 = Parts::named(new QLabel(page_2), "label_4");
    layout_page_2->addWidget(label_4, 0, 0, 1, 1);
    // TIFF wants tile sides in multiples of 16, hence the minimum and step of 16 and a maximum of
    // 640, which is 40 times 16.
    spinBoxWd = spinBox(page_2, "spinBoxWd", 16, 640, /*step=*/16, 64);
    layout_page_2->addWidget(spinBoxWd, 0, 1, 1, 1);
    label_5 = Parts::named(new QLabel(page_2), "label_5");
    layout_page_2->addWidget(label_5, 1, 0, 1, 1);
    spinBoxHg = spinBox(page_2, "spinBoxHg", 16, 640, /*step=*/16, 64);
    layout_page_2->addWidget(spinBoxHg, 1, 1, 1, 1);
    // The order of the addWidget calls sets the page indexes, and the names do not follow it: page
    // is 0, page_3 is 1 and page_2 is 2.
    stackedWidget->addWidget(page_2);

    layout_groupBox_7->addWidget(stackedWidget);
}

// Byte order and pixel order need a group box each. With one common parent the four buttons would
// exclude each other, and choosing a byte order would untick the pixel order.
void Ui_SaveOptionsTiffClass::setupOrders(QWidget* panel)
{
    groupBox_3 = Parts::named(new QGroupBox(panel), "groupBox_3");
    layout_groupBox_3 = Parts::named(new QVBoxLayout(groupBox_3), "layout_groupBox_3");
    radioButtonII = radioButton(groupBox_3, layout_groupBox_3, "radioButtonII", /*checked=*/true);
    radioButtonMM = radioButton(groupBox_3, layout_groupBox_3, "radioButtonMM");

    groupBox_4 = Parts::named(new QGroupBox(panel), "groupBox_4");
    layout_groupBox_4 = Parts::named(new QVBoxLayout(groupBox_4), "layout_groupBox_4");
    radioButtonContig = radioButton(groupBox_4, layout_groupBox_4, "radioButtonContig", /*checked=*/true);
    radioButtonPlanar = radioButton(groupBox_4, layout_groupBox_4, "radioButtonPlanar");
}

void Ui_SaveOptionsTiffClass::setupOptions(QWidget* panel)
{
    groupBox = Parts::named(new QGroupBox(panel), "groupBox");
    layout_groupBox = Parts::named(new QHBoxLayout(groupBox), "layout_groupBox");
    // Each pair holds the address of a member pointer, so the assignment through box fills the
    // member itself. The order of the pairs is the order from left to right. std::pair deduces the
    // names as const char*, which gives names of different length the one type that the list
    // needs.
    for (auto [box, name] : {std::pair{&chAlpha, "chAlpha"}, std::pair{&chProfile, "chProfile"},
                             std::pair{&chExif, "chExif"}, std::pair{&chLayers, "chLayers"}}) {
        *box = Parts::named(new QCheckBox(groupBox), name);
        layout_groupBox->addWidget(*box);
    }
}

void Ui_SaveOptionsTiffClass::setupQuality(QWidget* panel)
{
    groupBox_5 = Parts::named(new QGroupBox(panel), "groupBox_5");
    // The connection to the JPEG button acts on a change of its tick, and that button starts
    // unticked, so the matching disabled state has to be set here.
    groupBox_5->setEnabled(false);
    layout_groupBox_5 = Parts::named(new QHBoxLayout(groupBox_5), "layout_groupBox_5");
    SliderQ = Parts::named(new QSlider(groupBox_5), "SliderQ");
    SliderQ->setMaximum(100);
    // Slider and box are connected later, in setupUi, so neither passes its start value on: the 85
    // has to be given to both.
    SliderQ->setValue(85);
    SliderQ->setOrientation(Qt::Horizontal);
    layout_groupBox_5->addWidget(SliderQ);
    spinBoxQ = spinBox(groupBox_5, "spinBoxQ", 0, 100, /*step=*/1, 85);
    layout_groupBox_5->addWidget(spinBoxQ);
}

// Touches nothing but texts, so ticks and values stay as they are when it runs again after a
// language change. The class has no tr of its own, so each call names the context.
void Ui_SaveOptionsTiffClass::retranslateUi(QWidget* panel)
{
    panel->setWindowTitle(QCoreApplication::translate("SaveOptionsTiffClass", "SaveOptionsTiff"));
    groupBox_2->setTitle(QCoreApplication::translate("SaveOptionsTiffClass", "Compression"));
    radioButtonNone->setText(QCoreApplication::translate("SaveOptionsTiffClass", "None"));
    radioButtonLZW->setText(QCoreApplication::translate("SaveOptionsTiffClass", "LZW"));
    radioButtonPB->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Pack bits"));
    radioButtonDeflate->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Deflate"));
    radioButtonJPEG->setText(QCoreApplication::translate("SaveOptionsTiffClass", "JPEG"));
    // A placeholder: the description of the data has to be written again after each call of this
    // method.
    LabelCS->setText(QCoreApplication::translate("SaveOptionsTiffClass", "*"));
    groupBox_7->setTitle(QCoreApplication::translate("SaveOptionsTiffClass", "Division"));
    radioButtonW->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Whole"));
    radioButtonS->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Stripped"));
    radioButtonT->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Tiled"));
    label_3->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Rows per strip"));
    label_4->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Tile width"));
    label_5->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Tile height"));
    groupBox_3->setTitle(QCoreApplication::translate("SaveOptionsTiffClass", "Byte order"));
    radioButtonII->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Intel (LSB)"));
    radioButtonMM->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Motorola (MSB)"));
    groupBox_4->setTitle(QCoreApplication::translate("SaveOptionsTiffClass", "Pixel order"));
    radioButtonContig->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Interleaved (RGBRGB)"));
    radioButtonPlanar->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Per channel (RRGGBB)"));
    groupBox->setTitle(QCoreApplication::translate("SaveOptionsTiffClass", "Options"));
    chAlpha->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Transparency"));
    chProfile->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Profile"));
    chExif->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Exif / IPTC"));
    chLayers->setText(QCoreApplication::translate("SaveOptionsTiffClass", "Layers"));
    groupBox_5->setTitle(QCoreApplication::translate("SaveOptionsTiffClass", "JPEG Quality"));
}
