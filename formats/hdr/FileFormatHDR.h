// The Radiance RGBE format of the file-format framework: float RGB planes
// with an automatic level correction on reading, run-length scanlines on
// writing. Complete, though the format manager does not register it.
#pragma once

#include "formats/core/FlatFileFormat.h"
#include "formats/options/FileSaveOptionsHDR.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// No state but the base's last-error text; each call builds its own
// HdrFileStruct over the device it is given.
class FileFormatHDR : public FlatFileFormat<FileSaveOptionsHDR>
{
public:
    FileFormatHDR();

    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;

    bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& out) const override;
    bool LoadThumbnail(QIODevice* device, QImage& out, unsigned size, ProgressData* progress) const override;
    bool Save(const OptionsPtr& options, ProgressData* progress) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
