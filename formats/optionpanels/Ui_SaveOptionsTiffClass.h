// The TIFF save-options form: compression, byte order, pixel order, the
// optional parts of the file, the JPEG quality and the division of the image
// into strips or tiles. Texts are translated in the context
// "SaveOptionsTiffClass".
#pragma once

class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// Owns no widgets: its members point at the widgets and layouts that setupUi
// creates as children of the panel.
class Ui_SaveOptionsTiffClass
{
public:
    QGridLayout* gridLayout = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QVBoxLayout* layout_groupBox_2 = nullptr;
    QRadioButton* radioButtonNone = nullptr;
    QRadioButton* radioButtonLZW = nullptr;
    QRadioButton* radioButtonPB = nullptr;
    QRadioButton* radioButtonDeflate = nullptr;
    QRadioButton* radioButtonJPEG = nullptr;
    QLabel* LabelCS = nullptr;
    QGroupBox* groupBox_7 = nullptr;
    QVBoxLayout* layout_groupBox_7 = nullptr;
    QRadioButton* radioButtonW = nullptr;
    QRadioButton* radioButtonS = nullptr;
    QRadioButton* radioButtonT = nullptr;
    QFrame* line = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* page = nullptr;
    QWidget* page_3 = nullptr;
    QHBoxLayout* layout_page_3 = nullptr;
    QLabel* label_3 = nullptr;
    QSpinBox* spinBoxRPS = nullptr;
    QWidget* page_2 = nullptr;
    QGridLayout* layout_page_2 = nullptr;
    QLabel* label_4 = nullptr;
    QSpinBox* spinBoxWd = nullptr;
    QLabel* label_5 = nullptr;
    QSpinBox* spinBoxHg = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QVBoxLayout* layout_groupBox_3 = nullptr;
    QRadioButton* radioButtonII = nullptr;
    QRadioButton* radioButtonMM = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QVBoxLayout* layout_groupBox_4 = nullptr;
    QRadioButton* radioButtonContig = nullptr;
    QRadioButton* radioButtonPlanar = nullptr;
    QGroupBox* groupBox = nullptr;
    QHBoxLayout* layout_groupBox = nullptr;
    QCheckBox* chAlpha = nullptr;
    QCheckBox* chProfile = nullptr;
    QCheckBox* chExif = nullptr;
    QCheckBox* chLayers = nullptr;
    QGroupBox* groupBox_5 = nullptr;
    QHBoxLayout* layout_groupBox_5 = nullptr;
    QSlider* SliderQ = nullptr;
    QSpinBox* spinBoxQ = nullptr;

    void setupUi(QWidget* panel);
    void retranslateUi(QWidget* panel);

private:
    void setupCompression(QWidget* panel);
    void setupDivision(QWidget* panel);
    void setupOrders(QWidget* panel);
    void setupOptions(QWidget* panel);
    void setupQuality(QWidget* panel);
};
