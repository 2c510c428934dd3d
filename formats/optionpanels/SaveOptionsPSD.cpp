/*
 * Edits the PSD options through four check boxes: alpha, profile, metadata and layers. The
 * constructor binds each box to its feature with OptionCheckBoxes::SetUp, and each click slot
 * names the same feature again for Apply, then emits Attention. A box added here therefore needs
 * both its entry in SetUp and a slot whose name matches the box.
 */
#include "formats/optionpanels/SaveOptionsPSD.h"

#include "formats/optionpanels/OptionCheckBoxes.h"
#include "formats/optionpanels/Ui_SaveOptionsPSDClass.h"
#include "formats/options/FileSaveOptionsPSD.h"

#include <QEvent>

namespace Qorva {
namespace Document {
namespace FileFormat {

SaveOptionsPSD::SaveOptionsPSD(FileSaveOptionsPSD* options)
    : m_options(options), m_ui(new Ui_SaveOptionsPSDClass)
{
    m_ui->setupUi(this);
    OptionCheckBoxes::SetUp(
        *m_options, {OptionCheckBoxes::Alpha(m_ui->chAlpha), OptionCheckBoxes::Profile(m_ui->chProfile),
                     OptionCheckBoxes::Exif(m_ui->chExif), OptionCheckBoxes::Layers(m_ui->chLayers)});
    retranslate();
}

SaveOptionsPSD::~SaveOptionsPSD()
{
    // Frees just the form object. The widgets it points to are children of the panel and are
    // deleted by the QWidget destructor, which runs after this one.
    delete m_ui;
}

void SaveOptionsPSD::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void SaveOptionsPSD::retranslate()
{
    m_ui->retranslateUi(this);
    // Uses the color space and depth of the data itself, and must follow retranslateUi, which puts
    // the placeholder back.
    m_ui->label->setText(OptionCheckBoxes::Describe(m_options->colorSpace, m_options->bitDepth,
                                                    m_options->Features().testFlag(CapTransparency)));
}

void SaveOptionsPSD::on_chAlpha_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::Alpha(m_ui->chAlpha), used);
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsPSD::on_chProfile_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::Profile(m_ui->chProfile), used);
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsPSD::on_chExif_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::Exif(m_ui->chExif), used);
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsPSD::on_chLayers_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::Layers(m_ui->chLayers), used);
    emit Attention(int(m_options->LostFeatures()));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
