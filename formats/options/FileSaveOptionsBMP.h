// The save options of Windows bitmaps: bits per pixel, run-length coding of
// gray rows and the row order.
#pragma once

#include "formats/core/FileSaveOptionsBase.h"
#include "formats/options/OptionsSettings.h"
#include "pixels/core/ChannelTypes.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Read from "FileOptions/BMP/" when made, written back when destroyed.
class FileSaveOptionsBMP : public FileSaveOptionsBase
{
public:
    // Bits per pixel and the run-length choice follow from the colour space:
    // only gray rows (8 bits) can be run-length coded.
    FileSaveOptionsBMP(const FileFormatBase* format, DataStorage::ColorSpace space,
                       DataStorage::ChannelType type, BaseCapsFlags features, LostFeaturesFlags lost,
                       bool withPanel);
    ~FileSaveOptionsBMP() override;

    void LoadOptions();
    void SaveOptions();
    // Gray rows are 8 bits with no room for an alpha: the transparency of
    // gray data stays lost whatever the alpha choice.
    void OptionsToLostFeatures() override;

    // 8, 24, 32, or 0 for a colour space that a bitmap cannot take.
    int bitCount = 0;
    // Run-length coding ("Compress (RLE)").
    bool compress = false;
    // Rows written top-down ("Flip row order") instead of bottom-up.
    bool flipped = false;
    bool canCompress = false;

private:
    OptionsSettings m_settings;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
