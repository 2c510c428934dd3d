// The save options of PSD and PSB: which optional parts to keep, and the
// layer records that the format prepares for its writer.
#pragma once

#include "formats/core/FileSaveOptionsBase.h"
#include "formats/options/OptionsSettings.h"
#include "formats/options/RecordList.h"
#include "pixels/core/ChannelTypes.h"

#include <cstdint>
#include <set>

namespace Qorva {
namespace Document {
namespace FileFormat {

// One layer record of the layer and mask section; defined by the PSD writer.
struct PSDLayerStruct;

// Read from "FileOptions/PSD/" when made, written back when destroyed.
class FileSaveOptionsPSD : public FileSaveOptionsBase
{
public:
    // version: 1 for PSD, 2 for PSB.
    FileSaveOptionsPSD(const FileFormatBase* format, DataStorage::ColorSpace space,
                       DataStorage::ChannelType type, BaseCapsFlags features, LostFeaturesFlags lost,
                       uint16_t version, bool withPanel);
    ~FileSaveOptionsPSD() override;

    void LoadOptions();
    void SaveOptions();

    DataStorage::ColorSpace colorSpace = DataStorage::ColorSpaceNone;
    int bitDepth = 0;
    RecordList<PSDLayerStruct> layers;
    // The ids collected with the layer records.
    std::set<uint32_t> layerIds;
    uint16_t version = 1;

private:
    OptionsSettings m_settings;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
