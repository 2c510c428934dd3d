/*
 * Edits the TIFF options, where one choice can limit another. Radio buttons are connected by hand
 * to the On... slots, while the check and spin boxes use slots found by name. JPEG compression is
 * the main source of limits: it rules out kept alpha, forces contiguous planes and needs strips of
 * at least 16 rows. The constructor connects first and loads the stored values second, so setting
 * a button can run the same slots as a click and apply those limits.
 */
#include "formats/optionpanels/SaveOptionsTiff.h"

#include "formats/optionpanels/OptionCheckBoxes.h"
#include "formats/optionpanels/Ui_SaveOptionsTiffClass.h"
#include "formats/options/FileSaveOptionsTiff.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

using Tiff = FileSaveOptionsTiff;

// JPEG codes strips of whole 16-row blocks.
constexpr uint32_t kJpegRowStep = 16;
// Both tile slots pull a side outside 16 to 640 to the nearer bound.
constexpr uint32_t kMinTileSize = 16;
constexpr uint32_t kMaxTileSize = 640;

} // namespace

SaveOptionsTiff::SaveOptionsTiff(FileSaveOptionsTiff* options)
    : m_options(options), m_ui(new Ui_SaveOptionsTiffClass)
{
    m_ui->setupUi(this);
    m_ui->groupBox_7->hide();

    // JPEG is left out of this list because it has a slot of its own, which also handles being
    // switched off.
    for (QRadioButton* button :
         {m_ui->radioButtonNone, m_ui->radioButtonLZW, m_ui->radioButtonPB, m_ui->radioButtonDeflate})
        connect(button, &QRadioButton::toggled, this, &SaveOptionsTiff::OnCompression);
    connect(m_ui->radioButtonJPEG, &QRadioButton::toggled, this, &SaveOptionsTiff::OnCompressionJpeg);
    connect(m_ui->radioButtonMM, &QRadioButton::toggled, this, &SaveOptionsTiff::OnEndianChanged);
    connect(m_ui->radioButtonII, &QRadioButton::toggled, this, &SaveOptionsTiff::OnEndianChanged);
    connect(m_ui->radioButtonContig, &QRadioButton::toggled, this, &SaveOptionsTiff::OnPlanarChanged);
    connect(m_ui->radioButtonPlanar, &QRadioButton::toggled, this, &SaveOptionsTiff::OnPlanarChanged);

    OptionCheckBoxes::SetUp(*m_options,
                            {OptionCheckBoxes::Alpha(m_ui->chAlpha),
                             OptionCheckBoxes::EmbeddedProfile(m_ui->chProfile),
                             OptionCheckBoxes::Exif(m_ui->chExif), OptionCheckBoxes::Layers(m_ui->chLayers)});

    if (m_options->byteOrder == Tiff::ByteOrderMM)
        m_ui->radioButtonMM->setChecked(true);
    else
        m_ui->radioButtonII->setChecked(true);
    if (m_options->planar == Tiff::PlanarContig)
        m_ui->radioButtonContig->setChecked(true);
    else
        m_ui->radioButtonPlanar->setChecked(true);

    // One bit for each compression; a button whose bit is clear stays visible but cannot be
    // picked.
    const uint8_t allowed = m_options->allowedCompressions;
    m_ui->radioButtonNone->setEnabled(allowed & Tiff::AllowNone);
    m_ui->radioButtonLZW->setEnabled(allowed & Tiff::AllowLZW);
    m_ui->radioButtonPB->setEnabled(allowed & Tiff::AllowPackBits);
    m_ui->radioButtonDeflate->setEnabled(allowed & Tiff::AllowDeflate);
    m_ui->radioButtonJPEG->setEnabled(allowed & Tiff::AllowJPEG);

    m_ui->spinBoxQ->setValue(int(std::min<uint32_t>(m_options->quality, 100)));

    m_ui->radioButtonW->setEnabled(m_options->wholeAllowed);
    // Must come before the compression is selected: the JPEG slot may switch strips off again, and
    // this line would undo that if it ran later.
    m_ui->radioButtonS->setEnabled(m_options->stripsAllowed);

    // A stored compression the data cannot take (JPEG for 16-bit data or kept
    // alpha) falls back to none.
    QRadioButton* selected = nullptr;
    // A stored compression is taken only when its bit is set. CompressionNone and unknown values
    // reach the default, leave the pointer null and end up as none.
    switch (m_options->compression) {
    case Tiff::CompressionLZW:
        if (allowed & Tiff::AllowLZW) selected = m_ui->radioButtonLZW;
        break;
    case Tiff::CompressionPackBits:
        if (allowed & Tiff::AllowPackBits) selected = m_ui->radioButtonPB;
        break;
    case Tiff::CompressionDeflate:
        if (allowed & Tiff::AllowDeflate) selected = m_ui->radioButtonDeflate;
        break;
    case Tiff::CompressionJPEG:
        if (allowed & Tiff::AllowJPEG) selected = m_ui->radioButtonJPEG;
        break;
    default:
        break;
    }
    if (selected) {
        // For JPEG this runs OnCompressionJpeg, so a stored separate-plane layout changes to
        // contiguous while the panel is being built.
        selected->setChecked(true);
    } else {
        m_ui->radioButtonNone->setChecked(true);
        // Written directly, because setChecked emits nothing if the button was already checked,
        // and the refused value would then remain.
        m_options->compression = Tiff::CompressionNone;
    }

    retranslate();
}

SaveOptionsTiff::~SaveOptionsTiff()
{
    delete m_ui;
}

void SaveOptionsTiff::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void SaveOptionsTiff::retranslate()
{
    m_ui->retranslateUi(this);
    m_ui->LabelCS->setText(OptionCheckBoxes::Describe(m_options->colorSpace, m_options->bitsPerSample,
                                                      m_options->Features().testFlag(CapTransparency)));
}

void SaveOptionsTiff::on_chAlpha_clicked(bool used)
{
    // Stored first, so that the allowed compressions below are computed with the new choice in
    // place.
    m_options->SetUsedAlpha(used);
    if (used) {
        // Clears the transparency bit alone; losses reported for other features stay.
        m_options->SetLostFeatures(m_options->LostFeatures() & ~LostFeaturesFlags(LostTransparency));
        m_ui->chAlpha->setIcon(QIcon());
        // JPEG keeps no alpha.
        m_options->allowedCompressions = m_options->ComputeAllowedCompressions();
        m_ui->radioButtonJPEG->setEnabled(false);
        // Checking Deflate unchecks JPEG, so OnCompressionJpeg(false) lifts the JPEG limits and
        // OnCompression(true) stores the new compression.
        if (m_options->compression == Tiff::CompressionJPEG) m_ui->radioButtonDeflate->setChecked(true);
    } else {
        m_options->SetLostFeatures(m_options->LostFeatures() | LostTransparency);
        m_ui->chAlpha->setIcon(OptionCheckBoxes::WarningIcon());
        m_options->allowedCompressions = m_options->ComputeAllowedCompressions();
        // Only makes JPEG available again where the data permits it; the current compression stays
        // selected.
        m_ui->radioButtonJPEG->setEnabled(m_options->allowedCompressions & Tiff::AllowJPEG);
    }
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsTiff::on_chProfile_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::EmbeddedProfile(m_ui->chProfile), used);
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsTiff::on_chExif_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::Exif(m_ui->chExif), used);
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsTiff::on_chLayers_clicked(bool used)
{
    OptionCheckBoxes::Apply(*m_options, OptionCheckBoxes::Layers(m_ui->chLayers), used);
    emit Attention(int(m_options->LostFeatures()));
}

void SaveOptionsTiff::on_spinBoxQ_valueChanged(int value)
{
    m_options->quality = uint32_t(std::min(std::max(value, 0), 100));
}

void SaveOptionsTiff::on_spinBoxRPS_valueChanged(int value)
{
    const uint32_t rows = uint32_t(value);
    // The lower limit is 16 under JPEG and 1 otherwise. With limits of 16 and 200, an entry of 5
    // gives 16 and 300 gives 200.
    m_options->rowsPerStrip = rows < m_options->minRowsPerStrip ? m_options->minRowsPerStrip
                                                                : std::min(rows, m_options->maxRowsPerStrip);
}

void SaveOptionsTiff::on_spinBoxWd_valueChanged(int value)
{
    // Negative values are raised to 0 before the cast; otherwise -1 would wrap to a huge unsigned
    // number and give 640 instead of 16.
    m_options->tileWidth = std::min(std::max(uint32_t(std::max(value, 0)), kMinTileSize), kMaxTileSize);
}

void SaveOptionsTiff::on_spinBoxHg_valueChanged(int value)
{
    m_options->tileHeight = std::min(std::max(uint32_t(std::max(value, 0)), kMinTileSize), kMaxTileSize);
}

void SaveOptionsTiff::OnCompression(bool checked)
{
    // A change of selection toggles two buttons, one off and one on; only the one going on decides
    // the value.
    if (!checked) return;
    if (m_ui->radioButtonNone->isChecked())
        m_options->compression = Tiff::CompressionNone;
    else if (m_ui->radioButtonLZW->isChecked())
        m_options->compression = Tiff::CompressionLZW;
    else if (m_ui->radioButtonPB->isChecked())
        m_options->compression = Tiff::CompressionPackBits;
    else if (m_ui->radioButtonDeflate->isChecked())
        m_options->compression = Tiff::CompressionDeflate;
}

// Switches the JPEG limits on and off. Unchecking opens the separate-plane choice again and lowers
// the strip minimum to 1, but keeps the contiguous layout and the rounded row count until the user
// changes them.
void SaveOptionsTiff::OnCompressionJpeg(bool checked)
{
    if (checked) {
        m_options->compression = Tiff::CompressionJPEG;
        // Set here as well as through the button, which emits no signal if it is already checked.
        m_options->planar = Tiff::PlanarContig;
        m_ui->radioButtonContig->setChecked(true);
        m_ui->radioButtonPlanar->setEnabled(false);
        // Set before the spin box is touched, because on_spinBoxRPS_valueChanged limits its value
        // by this field.
        m_options->minRowsPerStrip = kJpegRowStep;
        // Data that allows at most 10 rows per strip, for example, cannot fill one block of 16, so
        // strips are not offered.
        if (m_options->maxRowsPerStrip < m_options->minRowsPerStrip) {
            m_ui->radioButtonS->setEnabled(false);
        } else {
            m_ui->radioButtonS->setEnabled(m_options->stripsAllowed);
            // The nearest multiple of 16, halves going up.
            const uint32_t rounded = (m_options->rowsPerStrip + kJpegRowStep / 2) & ~(kJpegRowStep - 1);
            // 39 rows round to 32 and 40 to 48, while 5 rounds to 0 and is raised to the minimum
            // of 16.
            m_options->rowsPerStrip =
                std::min(std::max(rounded, m_options->minRowsPerStrip), m_options->maxRowsPerStrip);
            m_ui->spinBoxRPS->setValue(int(m_options->rowsPerStrip));
        }
        m_ui->spinBoxRPS->setSingleStep(int(kJpegRowStep));
        m_ui->spinBoxRPS->setMinimum(int(m_options->minRowsPerStrip));
    } else {
        m_ui->radioButtonPlanar->setEnabled(true);
        // Lowered before the box's minimum, so that small row counts are accepted by the slot
        // again.
        m_options->minRowsPerStrip = 1;
        m_ui->spinBoxRPS->setMinimum(1);
        m_ui->spinBoxRPS->setSingleStep(1);
        m_ui->radioButtonS->setEnabled(m_options->stripsAllowed);
    }
}

void SaveOptionsTiff::OnDivisionChanged(bool checked)
{
    if (!checked) return;
    int division = -1;
    if (m_ui->radioButtonW->isChecked())
        division = Tiff::DivisionWhole;
    else if (m_ui->radioButtonS->isChecked())
        division = Tiff::DivisionStrips;
    else if (m_ui->radioButtonT->isChecked())
        division = Tiff::DivisionTiles;
    if (division < 0) return;
    m_options->division = division;
    // The division value doubles as the page index, so the stacked pages must keep the order of
    // the Division constants.
    m_ui->stackedWidget->setCurrentIndex(division);
}

void SaveOptionsTiff::OnEndianChanged(bool checked)
{
    if (!checked) return;
    // Both byte order buttons share this slot, so the value comes from which one is checked, not
    // from the sender.
    m_options->byteOrder = m_ui->radioButtonMM->isChecked() ? Tiff::ByteOrderMM : Tiff::ByteOrderII;
}

void SaveOptionsTiff::OnPlanarChanged(bool checked)
{
    if (!checked) return;
    m_options->planar = m_ui->radioButtonContig->isChecked() ? Tiff::PlanarContig : Tiff::PlanarSeparate;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
