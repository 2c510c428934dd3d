// The Windows bitmap format of the file-format framework: probing, image
// facts, metadata, loading every depth and compression with previews and
// thumbnails, and saving 8-bit gray, 24-bit and 32-bit bitmaps.
#pragma once

#include "formats/core/FlatFileFormat.h"
#include "formats/options/FileSaveOptionsBMP.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// No state but the base's last-error text; each call builds its own
// BmpFileStruct over the device it is given.
class FileFormatBMP : public FlatFileFormat<FileSaveOptionsBMP>
{
public:
    FileFormatBMP();

    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;

    bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& out) const override;
    bool LoadThumbnail(QIODevice* device, QImage& out, unsigned size, ProgressData* progress) const override;
    using FileFormatBase::CollectFeatures;
    // The base's findings, with an XMP packet named as what it is: the
    // EXIF/IPTC loss stands only for the metadata beside it.
    void CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile, const MetaDataPtr& metadata,
                         BaseCapsFlags& features, LostFeaturesFlags& lost) const override;
    bool Save(const OptionsPtr& options, ProgressData* progress) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
