/*
 * Edits the two optional parts of a layered document, profile and metadata. Both boxes are bound
 * in the constructor, and a click passes through Apply into the options before Attention reports
 * the lost features. A language change rebuilds the texts and leaves the choices alone.
 */
#include "formats/optionpanels/SaveOptionsQorva.h"

#include "formats/optionpanels/OptionCheckBoxes.h"
#include "formats/optionpanels/Ui_SaveOptionsQorvaClass.h"
#include "formats/options/FileSaveOptionsQorva.h"

#include <QEvent>

namespace Qorva {
namespace Document {
namespace FileFormat {

SaveOptionsQorva::SaveOptionsQorva(FileSaveOptionsQorva* options)
    : m_options(options), m_ui(new Ui_SaveOptionsQorvaClass)
{
    m_ui->setupUi(this);
    OptionCheckBoxes::SetUp(
        *m_options, {OptionCheckBoxes::Profile(m_ui->chProfile), OptionCheckBoxes::Exif(m_ui->chExif)});
    retranslate();
}

SaveOptionsQorva::~SaveOptionsQorva()
{
    delete m_ui;
}

void SaveOptionsQorva::changeEvent(QEvent* event)
{
    // The event goes on to QWidget in either case, since the base class reacts to other changes
    // such as font and style.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void SaveOptionsQorva::retranslate()
{
    m_ui->retranslateUi(this);
    // Transparency is taken from the features of the data, as this panel offers no alpha box.
    m_ui->label->setText(OptionCheckBoxes::Describe(m_options->colorSpace, m_options->bitDepth,
                                                    m_options->Features().testFlag(CapTransparency)));
}

void SaveOptionsQorva::on_chProfile_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::Profile(m_ui->chProfile), used);
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsQorva::on_chExif_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::Exif(m_ui->chExif), used);
    emit Attention(int(m_options->LostFeatures()));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
