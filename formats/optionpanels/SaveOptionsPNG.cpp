/*
 * Shows the PNG options in a form and writes each change back to them. The alpha and profile
 * choices affect what the file loses, so their slots end with Attention; interlacing, resolution
 * and compression are stored without it. The alpha choice also changes the color type, from which
 * the description of the data is worded.
 */
#include "formats/optionpanels/SaveOptionsPNG.h"

#include "formats/optionpanels/OptionCheckBoxes.h"
#include "formats/optionpanels/Ui_SaveOptionsPNGClass.h"
#include "formats/options/FileSaveOptionsPNG.h"

#include <QEvent>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Words the data by PNG color type: type 4 at 16 bits gives the gray word, "16" and the alpha
// suffix. Type 2, and a type not listed, takes the default and reads as RGB without the suffix.
QString describe(const FileSaveOptionsPNG& options)
{
    const QString bits = QString::number(options.bitDepth);
    switch (options.colorType) {
    case 0:
        return OptionCheckBoxes::SpaceWord(DataStorage::ColorSpaceGray) + bits;
    case 3:
        return QCoreApplication::translate("FileFormat", "Palette ") + bits;
    case 4:
        return OptionCheckBoxes::SpaceWord(DataStorage::ColorSpaceGray) + bits +
               OptionCheckBoxes::AlphaSuffix();
    case 6:
        return OptionCheckBoxes::SpaceWord(DataStorage::ColorSpaceRGB) + bits +
               OptionCheckBoxes::AlphaSuffix();
    default:
        return OptionCheckBoxes::SpaceWord(DataStorage::ColorSpaceRGB) + bits;
    }
}

} // namespace

SaveOptionsPNG::SaveOptionsPNG(FileSaveOptionsPNG* options)
    : m_options(options), m_ui(new Ui_SaveOptionsPNGClass)
{
    m_ui->setupUi(this);
    OptionCheckBoxes::SetUp(*m_options, {OptionCheckBoxes::Alpha(m_ui->chAlpha),
                                         OptionCheckBoxes::EmbeddedProfile(m_ui->chProfile)});
    // A stored -1 (the library's default level) shows as 0, and the change
    // of the box from the form's 6 makes it the options' level too.
    m_ui->spinBoxCompr->setValue(m_options->compression);
    // setChecked emits toggled but not clicked, so loading these two boxes does not run their
    // slots.
    m_ui->chInterlaced->setChecked(m_options->interlaced);
    m_ui->chResolution->setChecked(m_options->resolution);
    retranslate();
}

SaveOptionsPNG::~SaveOptionsPNG()
{
    delete m_ui;
}

void SaveOptionsPNG::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void SaveOptionsPNG::retranslate()
{
    m_ui->retranslateUi(this);
    m_ui->label->setText(describe(*m_options));
}

void SaveOptionsPNG::on_chAlpha_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::Alpha(m_ui->chAlpha), used);
    // Comes after Apply, which takes in the new alpha choice, and before Attention, so listeners
    // find the options already updated.
    m_options->UpdateColorType();
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsPNG::on_chProfile_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::EmbeddedProfile(m_ui->chProfile), used);
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsPNG::on_chInterlaced_clicked(bool used)
{
    m_options->interlaced = used;
}

void SaveOptionsPNG::on_chResolution_clicked(bool used)
{
    m_options->resolution = used;
}

void SaveOptionsPNG::on_spinBoxCompr_valueChanged(int value)
{
    // 9 is the highest deflate level, so 12 would be stored as 9; lower values pass unchanged.
    m_options->compression = std::min(value, 9);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
