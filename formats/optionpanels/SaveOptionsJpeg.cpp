/*
 * Loads the JPEG options into the form once, then carries each change made there straight back
 * into them. The check box slots go through OptionCheckBoxes::Apply and then emit Attention, while
 * the quality slot stores a number and emits nothing. The description is built again each time the
 * form's texts are set.
 */
#include "formats/optionpanels/SaveOptionsJpeg.h"

#include "formats/optionpanels/OptionCheckBoxes.h"
#include "formats/optionpanels/Ui_SaveOptionsJpegClass.h"
#include "formats/options/FileSaveOptionsJpeg.h"

#include <QEvent>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

SaveOptionsJpeg::SaveOptionsJpeg(FileSaveOptionsJpeg* options)
    : m_options(options), m_ui(new Ui_SaveOptionsJpegClass)
{
    m_ui->setupUi(this);
    OptionCheckBoxes::SetUp(*m_options, {OptionCheckBoxes::EmbeddedProfile(m_ui->chProfile),
                                         OptionCheckBoxes::Exif(m_ui->chExif)});
    // Limited before the cast, because a very large unsigned quality could turn negative as an
    // int. The slots are already connected, so if this changes the box, the limited value is
    // stored too: 150 becomes 100.
    m_ui->spinBoxQ->setValue(int(std::min<uint32_t>(m_options->quality, 100)));
    retranslate();
}

SaveOptionsJpeg::~SaveOptionsJpeg()
{
    delete m_ui;
}

void SaveOptionsJpeg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void SaveOptionsJpeg::retranslate()
{
    // This also resets the description label, so the real text has to be set afterwards.
    m_ui->retranslateUi(this);
    // The data as it is, alpha included: the lost features tell that JPEG
    // drops it.
    const DataStorage::ColorSpace space = m_options->colorMode == 1   ? DataStorage::ColorSpaceGray
                                          : m_options->colorMode == 4 ? DataStorage::ColorSpaceCMYK
                                                                      : DataStorage::ColorSpaceRGB;
    m_ui->lbColorSpace->setText(
        OptionCheckBoxes::Describe(space, 8, m_options->Features().testFlag(CapTransparency)));
}

void SaveOptionsJpeg::on_chProfile_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::EmbeddedProfile(m_ui->chProfile), used);
    // Read after Apply, so the signal carries the state that includes this click.
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsJpeg::on_chExif_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::Exif(m_ui->chExif), used);
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsJpeg::on_spinBoxQ_valueChanged(int value)
{
    m_options->quality = uint32_t(std::min(std::max(value, 0), 100));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
