// The save options of Radiance HDR images: the format has no choices, so the
// options are the base's alone and touch no settings.
#pragma once

#include "formats/core/FileSaveOptionsBase.h"
#include "pixels/core/ChannelTypes.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileSaveOptionsHDR : public FileSaveOptionsBase
{
public:
    // The colour space and channel type are taken for the common signature only.
    FileSaveOptionsHDR(const FileFormatBase* format, DataStorage::ColorSpace space,
                       DataStorage::ChannelType type, BaseCapsFlags features, LostFeaturesFlags lost,
                       bool withPanel);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
