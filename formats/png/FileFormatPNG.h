// The PNG format of the file-format framework: probing, loading with profile,
// resolution, time, EXIF block, XMP packet and texts, thumbnails, and saving
// Gray or RGB planes of 8 or 16 bits with optional alpha, always an embedded
// profile, and the metadata that a PNG file holds.
#pragma once

#include "formats/core/FlatFileFormat.h"
#include "formats/options/FileSaveOptionsPNG.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// No state but the base's last-error text; each call builds its own
// PngFileStruct over the device it is given.
class FileFormatPNG : public FlatFileFormat<FileSaveOptionsPNG>
{
public:
    FileFormatPNG();

    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;

    bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& out) const override;
    bool LoadThumbnail(QIODevice* device, QImage& out, unsigned size, ProgressData* progress) const override;
    using FileFormatBase::CollectFeatures;
    // The base's findings, and the IPTC records and Photoshop resources,
    // which a PNG file cannot hold: it keeps the EXIF block, the XMP packet
    // and the texts.
    void CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile, const MetaDataPtr& metadata,
                         BaseCapsFlags& features, LostFeaturesFlags& lost) const override;
    bool Save(const OptionsPtr& options, ProgressData* progress) const override;

    // Whether the device holds a PNG whose image data can decode to the size
    // its header declares, weighed as this format weighs it before a load:
    // for readers that decode PNG files by other means and would otherwise
    // allocate whatever a header claims. False for anything else.
    static bool ImageDataHoldsDeclaredSize(QIODevice* device);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
