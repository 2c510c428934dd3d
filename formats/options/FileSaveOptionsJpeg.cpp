/*
 * Loads the quality, profile and metadata choices and maps the colour space to the number that the
 * encoder expects. Construction runs load, mapping and panel in that order, so the panel is given
 * a filled object. Destruction stores the three choices, while colorMode is not stored but worked
 * out anew for each object.
 */
#include "formats/options/FileSaveOptionsJpeg.h"

#include "formats/options/SaveOptionsPanels.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {
const char kUsedProfile[] = "FileOptions/Jpeg/UsedProfile";
const char kUsedExif[] = "FileOptions/Jpeg/UsedExif";
const char kQuality[] = "FileOptions/Jpeg/Quality";

// The encoder's colour-space numbers.
constexpr int kGrayscale = 1;
constexpr int kRgb = 2;
constexpr int kCmyk = 4;
} // namespace

FileSaveOptionsJpeg::FileSaveOptionsJpeg(const FileFormatBase* format, DataStorage::ColorSpace space,
                                         DataStorage::ChannelType, BaseCapsFlags features,
                                         LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, features, lost)
{
    LoadOptions();
    // Lab and indexed data reach the encoder converted to RGB.
    colorMode = space == DataStorage::ColorSpaceGray   ? kGrayscale
                : space == DataStorage::ColorSpaceCMYK ? kCmyk
                                                       : kRgb;
    if (withPanel) SetPanel(SaveOptionsPanels::Make(typeid(FileSaveOptionsJpeg), this));
}

FileSaveOptionsJpeg::~FileSaveOptionsJpeg()
{
    SaveOptions();
}

void FileSaveOptionsJpeg::LoadOptions()
{
    // Fixed rather than read, and SaveOptions writes no key for it: there is no alpha to choose.
    SetUsedAlpha(false);
    // If the settings cannot be opened, the pass answers with the defaults given here: profile and
    // metadata kept, quality 90.
    const OptionsSettings::Pass settings = m_settings.Read();
    SetUsedProfile(settings.Bool(kUsedProfile, true));
    SetUsedExif(settings.Bool(kUsedExif, true));
    // Compared unsigned, so a negative value is as out of range as 150.
    quality = std::min<uint32_t>(settings.Unsigned(kQuality, 90), 100);
}

void FileSaveOptionsJpeg::SaveOptions()
{
    OptionsSettings::Pass settings = m_settings.Write();
    settings.Set(kUsedProfile, bool(UsedOptions() & UsedProfile));
    settings.Set(kUsedExif, bool(UsedOptions() & UsedExif));
    settings.Set(kQuality, quality);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
