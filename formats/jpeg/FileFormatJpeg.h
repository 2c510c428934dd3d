// The JPEG format of the format manager: probes, describes, loads (with
// profile, metadata and a preview), makes thumbnails and saves JPEG files.
#pragma once

#include "formats/core/SaveOptionsFormat.h"
#include "formats/options/FileSaveOptionsJpeg.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Keeps nothing between calls but the base's last-error text; every call
// builds its own JpegFileStruct over the device it is given.
class FileFormatJpeg : public SaveOptionsFormat<FileSaveOptionsJpeg>
{
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "jpg"; }
    const char* SupportedExtensions() const override
    {
        return "Joint Photographic Experts Group (*.jpg *.jpeg)";
    }
    BaseCapsFlags BaseCaps() const override { return CapSave | CapProfile | CapMetadata | CapComments; }
    uint32_t MaxImageDimension() const override { return 65535; }
    eFileType FileFormatType() const override { return FileTypeJPEG; }
    bool WritesIptc() const override { return true; }
    bool WritesImageResources() const override { return true; }
    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;

    using FileFormatBase::CollectFeatures;
    // The base's findings, the values that the Exif segment cannot hold
    // (the camera's maker note by its own name), and an XMP packet the
    // segments cannot hold.
    void CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile, const MetaDataPtr& metadata,
                         BaseCapsFlags& features, LostFeaturesFlags& lost) const override;
    bool CanLoadFile(QIODevice* device) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    bool LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, MetaDataPtr& metadata) const override;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned size,
                       ProgressData* progress) const override;
    std::list<SizeT<int>> GetThumbnailSizes(QIODevice* device) const override;

    bool Save(const OptionsPtr& options, ProgressData* progress) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
