// The save options of PNG: deflate level, interlacing, resolution and the
// colour type the data will be written with.
#pragma once

#include "formats/core/FileSaveOptionsBase.h"
#include "formats/options/OptionsSettings.h"
#include "pixels/core/ChannelTypes.h"

#include <cstdint>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Read from "FileOptions/PNG/" when made, written back when destroyed.
class FileSaveOptionsPNG : public FileSaveOptionsBase
{
public:
    FileSaveOptionsPNG(const FileFormatBase* format, DataStorage::ColorSpace space,
                       DataStorage::ChannelType type, BaseCapsFlags features, LostFeaturesFlags lost,
                       bool withPanel);
    ~FileSaveOptionsPNG() override;

    void LoadOptions();
    void SaveOptions();
    // The base's pairs, and the metadata a PNG cannot hold (IPTC, Photoshop's
    // resources), which no choice of the options keeps.
    void OptionsToLostFeatures() override;
    // The colour type from the colour space and the kept alpha; the panel
    // calls it when the alpha choice changes.
    void UpdateColorType();

    // 16 for 16-bit data, else 8.
    int bitDepth = 8;
    // Deflate level up to 9; -1 is the deflate library's default.
    int compression = 6;
    bool interlaced = false;
    bool resolution = false;
    // 0 gray, 2 RGB, 3 palette, 4 gray with alpha, 6 RGB with alpha.
    uint8_t colorType = 2;
    DataStorage::ColorSpace colorSpace = DataStorage::ColorSpaceNone;

private:
    OptionsSettings m_settings;
    // The format named metadata lost though it keeps metadata: parts of it
    // that it cannot hold.
    bool m_metadataNotHeld = false;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
