/*
 * Keeps three things in step for an option check box: the used-option bit, the lost-feature bit
 * and the warning icon. SetUp() brings the boxes in line with the options, and Apply() then
 * carries a change of one box back into them. The remaining functions build the translated
 * description of the data.
 */
#include "formats/optionpanels/OptionCheckBoxes.h"

#include "formats/options/FormatResources.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

void setUsed(FileSaveOptionsBase& options, uint32_t bit, bool used)
{
    const uint32_t current = options.UsedOptions();
    options.SetUsedOptions(used ? current | bit : current & ~bit);
}

void setLost(FileSaveOptionsBase& options, uint32_t bit, bool lost)
{
    // setFlag() returns the changed set, which goes back through the setter.
    options.SetLostFeatures(options.LostFeatures().setFlag(eLostFeatures(bit), lost));
}

} // namespace

QIcon OptionCheckBoxes::WarningIcon()
{
    InitFormatResources();
    return QIcon(QStringLiteral(":/png/Warning.png"));
}

void OptionCheckBoxes::SetUp(FileSaveOptionsBase& options, std::initializer_list<OptionCheckBox> boxes)
{
    // Comes first because the icons below are chosen from the lost features it updates.
    options.OptionsToLostFeatures();
    for (const OptionCheckBox& b : boxes) {
        const bool present = options.Features().testFlag(eBaseCaps(b.usedBit));
        b.box->setEnabled(present);
        b.box->setChecked(present ? bool(options.UsedOptions() & b.usedBit) : b.writtenWithoutFeature);
        if (options.LostFeatures().testFlag(eLostFeatures(b.lostBit))) b.box->setIcon(WarningIcon());
    }
}

// Unticking the layers box clears 0x20 in the used options, sets 0x40 in the lost features and
// shows the icon.
void OptionCheckBoxes::Apply(FileSaveOptionsBase& options, const OptionCheckBox& box, bool used)
{
    setUsed(options, box.usedBit, used);
    setLost(options, box.lostBit, !used);
    box.box->setIcon(used ? QIcon() : WarningIcon());
}

QString OptionCheckBoxes::SpaceWord(DataStorage::ColorSpace space)
{
    switch (space) {
    case DataStorage::ColorSpaceGray:
        return QCoreApplication::translate("FileFormat", "Gray ");
    case DataStorage::ColorSpaceCMYK:
        return QCoreApplication::translate("FileFormat", "CMYK ");
    case DataStorage::ColorSpaceLab:
        return QCoreApplication::translate("FileFormat", "CIE Lab ");
    default:
        return QCoreApplication::translate("FileFormat", "RGB ");
    }
}

QString OptionCheckBoxes::AlphaSuffix()
{
    return QCoreApplication::translate("FileFormat", " (Alpha)");
}

// The spaces are part of the translated words, so a translation must keep them: CMYK, 8 and alpha
// give "CMYK 8 (Alpha)".
QString OptionCheckBoxes::Describe(DataStorage::ColorSpace space, int bits, bool alpha)
{
    return SpaceWord(space) + QString::number(bits) + (alpha ? AlphaSuffix() : QString());
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
