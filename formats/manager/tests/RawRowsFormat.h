// A format that stores a plane's channels as raw rows, band by band, with a
// small header: the cheapest real reader and writer, for the manager's tests
// (probing, half-way failures, cancelling, write errors, conversion) and for
// measuring the manager's own cost against plain file access.
#pragma once

#include "formats/core/FileFormatBase.h"

#include <functional>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace test {

// The file: "LRKROWS1", then width, height, sample type and channel count as
// 32-bit little-endian numbers and the channel ids, then for each band of 64
// rows each channel's rows of that band. By default any channel set and
// sample type is kept as it is; a narrower format is made by giving fewer
// capabilities and one stored sample type. One progress step per band, read
// or written.
class RawRowsFormat : public FileFormatBase
{
public:
    static constexpr int BandRows = 64;

    explicit RawRowsFormat(const char* extension = "rows", const char* filter = "Raw rows (*.rows)");

    // What the format keeps: saving, transparency and profiles by default.
    BaseCapsFlags caps = CapSave | CapTransparency | CapProfile;
    // The one sample type it stores, or ChannelTypeInvalid for any.
    DataStorage::ChannelType storedType = DataStorage::ChannelTypeInvalid;

    // Called after each band is read or written, with the band's index; a
    // test throws from it to fail half-way, or sets a stop flag.
    std::function<void(int band)> afterBand;
    // Called before the conversion of the data to save.
    std::function<void()> beforeConvert;

    int Priority() const override { return 0; }
    const char* Extension() const override { return m_extension; }
    const char* SupportedExtensions() const override { return m_filter; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override;
    eFileType FileFormatType() const override { return FileTypeTIFF; }
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;

    bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* thumbnail, ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& out) const override;
    OptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                       const SizeT<int>& size, BaseCapsFlags features,
                                       LostFeaturesFlags lost) const override;
    OptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                 const SizeT<int>& size, BaseCapsFlags features,
                                 LostFeaturesFlags lost) const override;
    void ConvertDataToCaps(const OptionsPtr& options) const override;
    bool Save(const OptionsPtr& options, ProgressData* progress) const override;

private:
    const char* m_extension;
    const char* m_filter;
};

} // namespace test
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
