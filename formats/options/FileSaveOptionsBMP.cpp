/*
 * Turns the colour space and the stored choices into the row format of a bitmap. The constructor
 * loads the settings first, then derives bitCount from the space and the kept alpha, and last
 * hands itself to the panel if one is wanted. Gray data with transparency is marked as losing it,
 * both at construction and whenever OptionsToLostFeatures runs. The destructor stores the choices
 * again.
 */
#include "formats/options/FileSaveOptionsBMP.h"

#include "formats/options/SaveOptionsPanels.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {
const char kUsedAlpha[] = "FileOptions/BMP/UsedAlpha";
const char kCompress[] = "FileOptions/BMP/Compress";
const char kFlipped[] = "FileOptions/BMP/Flipped";
} // namespace

FileSaveOptionsBMP::FileSaveOptionsBMP(const FileFormatBase* format, DataStorage::ColorSpace space,
                                       DataStorage::ChannelType, BaseCapsFlags features,
                                       LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, features, lost)
{
    LoadOptions();
    switch (space) {
    case DataStorage::ColorSpaceGray:
        // A stored run-length choice applies: gray rows are the ones it codes.
        bitCount = 8;
        canCompress = true;
        break;
    case DataStorage::ColorSpaceRGB:
    case DataStorage::ColorSpaceCMYK:
    case DataStorage::ColorSpaceLab:
    case DataStorage::ColorSpaceIndexed:
        // Needs the alpha choice from LoadOptions: 32 bits when the image has transparency and it
        // is kept, 24 when either is missing.
        bitCount = Features().testFlag(CapTransparency) && (UsedOptions() & UsedAlpha) ? 32 : 24;
        canCompress = false;
        compress = false;
        break;
    default:
        bitCount = 0;
        canCompress = false;
        compress = false;
        break;
    }
    // OptionsToLostFeatures tests bitCount, which stays 0 until the switch has run, so the
    // constructor adds the flag itself.
    if (bitCount == 8 && Features().testFlag(CapTransparency))
        SetLostFeatures(LostFeatures() | LostTransparency);
    if (withPanel) SetPanel(SaveOptionsPanels::Make(typeid(FileSaveOptionsBMP), this));
}

void FileSaveOptionsBMP::OptionsToLostFeatures()
{
    // The base goes first, so that the flag is added to its result.
    FileSaveOptionsBase::OptionsToLostFeatures();
    if (bitCount == 8 && Features().testFlag(CapTransparency))
        SetLostFeatures(LostFeatures() | LostTransparency);
}

FileSaveOptionsBMP::~FileSaveOptionsBMP()
{
    SaveOptions();
}

void FileSaveOptionsBMP::LoadOptions()
{
    const OptionsSettings::Pass settings = m_settings.Read();
    SetUsedAlpha(settings.Bool(kUsedAlpha, true));
    compress = settings.Bool(kCompress, false);
    flipped = settings.Bool(kFlipped, false);
}

void FileSaveOptionsBMP::SaveOptions()
{
    OptionsSettings::Pass settings = m_settings.Write();
    settings.Set(kUsedAlpha, bool(UsedOptions() & UsedAlpha));
    settings.Set(kCompress, compress);
    settings.Set(kFlipped, flipped);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
