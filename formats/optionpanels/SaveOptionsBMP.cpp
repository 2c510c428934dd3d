#include "formats/optionpanels/SaveOptionsBMP.h"

#include "formats/optionpanels/OptionCheckBoxes.h"
#include "formats/optionpanels/Ui_SaveOptionsBMPClass.h"
#include "formats/options/FileSaveOptionsBMP.h"

#include <QEvent>

namespace Qorva {
namespace Document {
namespace FileFormat {

SaveOptionsBMP::SaveOptionsBMP(FileSaveOptionsBMP* options)
    : m_options(options), m_ui(new Ui_SaveOptionsBMPClass)
{
    m_ui->setupUi(this);
    // A bitmap keeps no profile: the form leaves that box disabled and unticked.
    OptionCheckBoxes::SetUp(*m_options, {OptionCheckBoxes::Alpha(m_ui->chAlpha)});
    // Gray rows are 8 bits: an alpha is never written, and its loss stays shown.
    if (m_options->bitCount == 8) {
        m_ui->chAlpha->setEnabled(false);
        m_ui->chAlpha->setChecked(false);
    }
    m_ui->chCompress->setEnabled(m_options->canCompress);
    m_ui->chCompress->setChecked(m_options->canCompress && m_options->compress);
    m_ui->chFlip->setChecked(m_options->flipped);
    retranslate();
}

SaveOptionsBMP::~SaveOptionsBMP()
{
    delete m_ui;
}

void SaveOptionsBMP::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void SaveOptionsBMP::retranslate()
{
    m_ui->retranslateUi(this);
    // Always described as the 8-bit RGB it is mostly written as.
    m_ui->label->setText(OptionCheckBoxes::Describe(DataStorage::ColorSpaceRGB, 8,
                                                    m_options->Features().testFlag(CapTransparency)));
}

void SaveOptionsBMP::on_chAlpha_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::Alpha(m_ui->chAlpha), used);
    // Gray rows stay 8 bits whatever the alpha choice.
    if (!m_options->canCompress) m_options->bitCount = used ? 32 : 24;
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsBMP::on_chProfile_clicked(bool used)
{
    m_options->SetUsedProfile(used);
}

// Run-length coded rows are bottom-up only, so the two choices exclude each
// other. Unticking from code is no click, so the two slots never loop.
void SaveOptionsBMP::on_chFlip_clicked(bool used)
{
    m_options->flipped = used;
    if (used && m_ui->chCompress->isChecked()) {
        m_options->compress = false;
        m_ui->chCompress->setChecked(false);
    }
}

void SaveOptionsBMP::on_chCompress_clicked(bool used)
{
    m_options->compress = used;
    if (used && m_ui->chFlip->isChecked()) {
        m_options->flipped = false;
        m_ui->chFlip->setChecked(false);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
