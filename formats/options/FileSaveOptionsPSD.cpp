/*
 * Holds four stored choices for a PSD or PSB save and, beside them, the values of the current
 * image. Colour space, bit depth and version come from the constructor's arguments and are not
 * stored. The destructor writes the choices first and then empties the layer records and their
 * ids.
 */
#include "formats/options/FileSaveOptionsPSD.h"

#include "formats/options/SampleDepth.h"
#include "formats/options/SaveOptionsPanels.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {
const char kUsedAlpha[] = "FileOptions/PSD/UsedAlpha";
const char kUsedProfile[] = "FileOptions/PSD/UsedProfile";
const char kUsedExif[] = "FileOptions/PSD/UsedExif";
const char kUsedLayers[] = "FileOptions/PSD/UsedLayers";
} // namespace

FileSaveOptionsPSD::FileSaveOptionsPSD(const FileFormatBase* format, DataStorage::ColorSpace space,
                                       DataStorage::ChannelType type, BaseCapsFlags features,
                                       LostFeaturesFlags lost, uint16_t version_, bool withPanel)
    : FileSaveOptionsBase(format, features, lost)
{
    LoadOptions();
    colorSpace = space;
    bitDepth = BitDepth(type);
    // The parameter's underscore keeps it apart from the field; with the same name the assignment
    // would leave the field at 1.
    version = version_;
    if (withPanel) SetPanel(SaveOptionsPanels::Make(typeid(FileSaveOptionsPSD), this));
}

FileSaveOptionsPSD::~FileSaveOptionsPSD()
{
    // Must run in the destructor body, while m_settings still exists: members are destroyed after
    // it.
    SaveOptions();
    layers.Release();
    layerIds.clear();
}

void FileSaveOptionsPSD::LoadOptions()
{
    const OptionsSettings::Pass settings = m_settings.Read();
    SetUsedAlpha(settings.Bool(kUsedAlpha, true));
    SetUsedProfile(settings.Bool(kUsedProfile, true));
    SetUsedExif(settings.Bool(kUsedExif, true));
    SetUsedLayers(settings.Bool(kUsedLayers, true));
}

void FileSaveOptionsPSD::SaveOptions()
{
    OptionsSettings::Pass settings = m_settings.Write();
    settings.Set(kUsedAlpha, bool(UsedOptions() & UsedAlpha));
    settings.Set(kUsedProfile, bool(UsedOptions() & UsedProfile));
    settings.Set(kUsedExif, bool(UsedOptions() & UsedExif));
    settings.Set(kUsedLayers, bool(UsedOptions() & UsedLayers));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
