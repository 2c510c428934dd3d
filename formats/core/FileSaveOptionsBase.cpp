#include "formats/core/FileSaveOptionsBase.h"

#include "document/metadata/MetaData.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

FileSaveOptionsBase::FileSaveOptionsBase(const FileFormatBase* format, BaseCapsFlags features,
                                         LostFeaturesFlags lost)
    : m_features(features), m_lostFeatures(lost), m_format(format)
{
}

FileSaveOptionsBase::~FileSaveOptionsBase()
{
    // A panel the save dialog placed into its own widgets is the dialog's.
    if (m_panel && !m_panel->parent()) delete m_panel.data();
}

void FileSaveOptionsBase::OptionsToLostFeatures()
{
    struct Pair
    {
        eBaseCaps feature;
        eLostFeatures lost;
    };
    // The used-option bits are the feature bits they keep.
    static const Pair pairs[] = {
        {CapTransparency, LostTransparency},   {CapProfile, LostProfile},
        {CapMetadata, LostMetadata},           {CapLayers, LostLayers},
        {CapQorvaSpecific, LostQorvaSpecific},
    };
    for (const Pair& p : pairs)
        m_lostFeatures.setFlag(p.lost,
                               m_features.testFlag(p.feature) && !(m_usedOptions & uint32_t(p.feature)));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
