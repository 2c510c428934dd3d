/*
 * Derives the bit depth and colour type of a PNG from the image and keeps the user's choices
 * between saves. UpdateColorType depends on the alpha choice, so it runs after LoadOptions and has
 * to run again when that choice changes. OptionsToLostFeatures adds the metadata loss that the
 * constructor recorded to what the base finds.
 */
#include "formats/options/FileSaveOptionsPNG.h"

#include "formats/options/SaveOptionsPanels.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {
const char kUsedAlpha[] = "FileOptions/PNG/UsedAlpha";
const char kUsedProfile[] = "FileOptions/PNG/UsedProfile";
const char kInterlaced[] = "FileOptions/PNG/Interlaced";
const char kResolution[] = "FileOptions/PNG/Resolution";
const char kCompression[] = "FileOptions/PNG/Compression";
} // namespace

// m_metadataNotHeld is fixed from the arguments, before any later call can change the lost flags.
FileSaveOptionsPNG::FileSaveOptionsPNG(const FileFormatBase* format, DataStorage::ColorSpace space,
                                       DataStorage::ChannelType type, BaseCapsFlags features,
                                       LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, features, lost), colorSpace(space),
      m_metadataNotHeld(features.testFlag(CapMetadata) && lost.testFlag(LostMetadata))
{
    LoadOptions();
    bitDepth = type == DataStorage::ChannelTypeUInt16 ? 16 : 8;
    UpdateColorType();
    if (withPanel) SetPanel(SaveOptionsPanels::Make(typeid(FileSaveOptionsPNG), this));
}

FileSaveOptionsPNG::~FileSaveOptionsPNG()
{
    SaveOptions();
}

void FileSaveOptionsPNG::LoadOptions()
{
    const OptionsSettings::Pass settings = m_settings.Read();
    SetUsedAlpha(settings.Bool(kUsedAlpha, true));
    SetUsedProfile(settings.Bool(kUsedProfile, true));
    // The metadata has no switch of its own: a PNG keeps what it can hold.
    SetUsedExif(true);
    interlaced = settings.Bool(kInterlaced, false);
    resolution = settings.Bool(kResolution, false);
    // -1 asks the deflate library for its default level; anything lower would
    // make it refuse every save.
    const int64_t stored = settings.Integer(kCompression, 6);
    // The clamp is done in 64 bits, before narrowing: 12 becomes 9, -5 becomes -1, and 4294967297
    // becomes 9 where a plain cast to int would give 1.
    compression = int(std::max<int64_t>(std::min<int64_t>(stored, 9), -1));
}

void FileSaveOptionsPNG::SaveOptions()
{
    OptionsSettings::Pass settings = m_settings.Write();
    settings.Set(kUsedAlpha, bool(UsedOptions() & UsedAlpha));
    settings.Set(kUsedProfile, bool(UsedOptions() & UsedProfile));
    settings.Set(kInterlaced, interlaced);
    settings.Set(kResolution, resolution);
    settings.Set(kCompression, compression);
}

void FileSaveOptionsPNG::OptionsToLostFeatures()
{
    FileSaveOptionsBase::OptionsToLostFeatures();
    if (m_metadataNotHeld) SetLostFeatures(LostFeatures() | LostMetadata);
}

void FileSaveOptionsPNG::UpdateColorType()
{
    // In a PNG colour type 4 is the alpha bit and 2 the colour bit, so they can be added: RGB with
    // kept alpha gives 6, without it 2.
    const int alpha = Features().testFlag(CapTransparency) && (UsedOptions() & UsedAlpha) ? 4 : 0;
    switch (colorSpace) {
    case DataStorage::ColorSpaceGray:
        colorType = uint8_t(alpha);
        break;
    case DataStorage::ColorSpaceIndexed:
        // Palette data has a type of its own without the alpha bit, so the alpha choice changes
        // nothing here.
        colorType = 3;
        break;
    default:
        colorType = uint8_t(alpha + 2);
        break;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
