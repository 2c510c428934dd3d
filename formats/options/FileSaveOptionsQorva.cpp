/*
 * Lets profile and metadata be chosen, and switches alpha, layers and the application's own data
 * on at every load. The colour space and bit depth are taken from the image and not stored. On
 * destruction the two choices are written first, then the prepared snapshots and the metadata
 * reference are let go.
 */
#include "formats/options/FileSaveOptionsQorva.h"

#include "formats/options/SampleDepth.h"
#include "formats/options/SaveOptionsPanels.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {
const char kUsedProfile[] = "FileOptions/Qorva/UsedProfile";
const char kUsedExif[] = "FileOptions/Qorva/UsedExif";
} // namespace

FileSaveOptionsQorva::FileSaveOptionsQorva(const FileFormatBase* format, DataStorage::ColorSpace space,
                                           DataStorage::ChannelType type, BaseCapsFlags features,
                                           LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, features, lost)
{
    LoadOptions();
    colorSpace = space;
    bitDepth = BitDepth(type);
    if (withPanel) SetPanel(SaveOptionsPanels::Make(typeid(FileSaveOptionsQorva), this));
}

FileSaveOptionsQorva::~FileSaveOptionsQorva()
{
    SaveOptions();
    snapshots.Release();
    // Drops this object's share; the metadata lives on while another holder has it.
    sharedMetaData = shared_ptr<MetaData>();
}

void FileSaveOptionsQorva::LoadOptions()
{
    const OptionsSettings::Pass settings = m_settings.Read();
    SetUsedProfile(settings.Bool(kUsedProfile, true));
    SetUsedExif(settings.Bool(kUsedExif, true));
    // The document format exists to keep these; they are no choice.
    SetUsedLayers(true);
    // SaveOptions has no key for these flags, so a stored value cannot turn them off.
    SetUsedQorvaSpecific(true);
    SetUsedAlpha(true);
}

void FileSaveOptionsQorva::SaveOptions()
{
    OptionsSettings::Pass settings = m_settings.Write();
    settings.Set(kUsedProfile, bool(UsedOptions() & UsedProfile));
    settings.Set(kUsedExif, bool(UsedOptions() & UsedExif));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
