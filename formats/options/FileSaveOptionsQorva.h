// The save options of the application's layered document format: it always
// keeps transparency, layers and the application's own data; profile and
// metadata are the user's choice.
#pragma once

#include "document/core/shared_ptr.h"
#include "document/metadata/MetaData.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/options/OptionsSettings.h"
#include "formats/options/RecordList.h"
#include "pixels/core/ChannelTypes.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// One document version as the layered document writer prepares it; defined
// by that writer.
struct SnapshotStruct;

// Read from "FileOptions/Qorva/" when made, written back when destroyed. The
// versions and the shared metadata are filled by the format when it
// finalises the options and released with them.
class FileSaveOptionsQorva : public FileSaveOptionsBase
{
public:
    FileSaveOptionsQorva(const FileFormatBase* format, DataStorage::ColorSpace space,
                         DataStorage::ChannelType type, BaseCapsFlags features, LostFeaturesFlags lost,
                         bool withPanel);
    ~FileSaveOptionsQorva() override;

    void LoadOptions();
    void SaveOptions();

    DataStorage::ColorSpace colorSpace = DataStorage::ColorSpaceNone;
    int bitDepth = 0;
    RecordList<SnapshotStruct> snapshots;
    // The active version, set together with the versions.
    int activeSnapshot = 0;
    shared_ptr<MetaData> sharedMetaData;

private:
    OptionsSettings m_settings;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
