/*
 * Passes the format, the features and the lost flags straight to the base, ignores colour space
 * and channel type, and attaches a panel to the finished object if one is wanted.
 */
#include "formats/options/FileSaveOptionsHDR.h"

#include "formats/options/SaveOptionsPanels.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

FileSaveOptionsHDR::FileSaveOptionsHDR(const FileFormatBase* format, DataStorage::ColorSpace,
                                       DataStorage::ChannelType, BaseCapsFlags features,
                                       LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, features, lost)
{
    if (withPanel) SetPanel(SaveOptionsPanels::Make(typeid(FileSaveOptionsHDR), this));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
