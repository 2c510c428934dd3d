// A format base for the formats whose save options take no more than the
// colour space, the channel type and the feature flags: both option
// factories build the one options class, without and with its panel.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Options is constructed as Options(format, space, type, features, lost,
// withPanel); the size the framework passes is not needed by these formats.
template <class Options> class SaveOptionsFormat : public FileFormatBase
{
public:
    OptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                       const SizeT<int>&, BaseCapsFlags features,
                                       LostFeaturesFlags lost) const override
    {
        return OptionsPtr(new Options(this, space, type, features, lost, /*withPanel=*/false));
    }
    OptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                 const SizeT<int>&, BaseCapsFlags features,
                                 LostFeaturesFlags lost) const override
    {
        return OptionsPtr(new Options(this, space, type, features, lost, /*withPanel=*/true));
    }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
