// The save options of JPEG: quality and the colour space handed to the
// encoder. JPEG keeps no transparency.
#pragma once

#include "formats/core/FileSaveOptionsBase.h"
#include "formats/options/OptionsSettings.h"
#include "pixels/core/ChannelTypes.h"

#include <cstdint>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Read from "FileOptions/Jpeg/" when made, written back when destroyed.
class FileSaveOptionsJpeg : public FileSaveOptionsBase
{
public:
    // The channel type is not used: the writer always encodes 8-bit samples.
    FileSaveOptionsJpeg(const FileFormatBase* format, DataStorage::ColorSpace space,
                        DataStorage::ChannelType type, BaseCapsFlags features, LostFeaturesFlags lost,
                        bool withPanel);
    ~FileSaveOptionsJpeg() override;

    void LoadOptions();
    void SaveOptions();

    // 0 to 100.
    uint32_t quality = 90;
    // The encoder's input colour space: 1 grayscale, 2 RGB, 4 CMYK.
    int colorMode = 2;

private:
    OptionsSettings m_settings;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
