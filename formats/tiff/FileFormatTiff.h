// The TIFF entry of the format registry: its identity, what it keeps of the
// document's data, the signature probe and the image summary.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// No state but the base's last-error text; each call opens its own
// TiffFileStruct over the device it is given.
class FileFormatTiff : public FileFormatBase
{
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "tif"; }
    const char* SupportedExtensions() const override { return "Tagged Image File Format (*.tif *.tiff)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override
    {
        return CapSave | CapTransparency | CapProfile | CapMetadata | CapLayers | CapQorvaSpecific;
    }
    eFileType FileFormatType() const override { return FileTypeTIFF; }
    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;

    bool GetImageInfo(QIODevice* device, ImageInfoStruct& out) const override;

    bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const override;
    // A layered document from the private layer directory, else one raster
    // layer per full-resolution page.
    bool LoadData(QIODevice* device, snapshots_t& out, ProgressData* progress) const override;
    std::list<SizeT<int>> GetThumbnailSizes(QIODevice* device) const override;
    bool LoadThumbnail(QIODevice* device, QImage& out, unsigned size, ProgressData* progress) const override;
    // The transparency-mask page of the channel's size, read into it.
    bool LoadMask(QIODevice* device, SharedPtr<DataStorage::DataChannel>& mask) const override;
    OptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                       const SizeT<int>& size, BaseCapsFlags features,
                                       LostFeaturesFlags lost) const override;
    OptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                 const SizeT<int>& size, BaseCapsFlags features,
                                 LostFeaturesFlags lost) const override;
    using FileFormatBase::CollectFeatures;
    // A document of several layers also holds private layer data: names,
    // groups and blend settings survive only in the private layer directory.
    void CollectFeatures(const snapshots_t& snapshots, const PixelPlane& plane, BaseCapsFlags& features,
                         LostFeaturesFlags& lost) const override;
    // The base's verdict, and the loss of XMP parts that came without the
    // rest of their extension.
    void CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile, const MetaDataPtr& metadata,
                         BaseCapsFlags& features, LostFeaturesFlags& lost) const override;
    // The first directory takes its names and texts from the source; the
    // directory writer builds only the EXIF and GPS ones.
    bool KeepsFirstDirectoryTag(const QByteArray& name) const override;
    bool WritesIptc() const override { return true; }
    bool WritesImageResources() const override { return true; }
    using FileFormatBase::FinalizeSaveOptions;
    // The common completion, then, when layers or private layer data are
    // kept, the current snapshot's layers as the options' layer records.
    void FinalizeSaveOptions(OptionsPtr& options, const snapshots_t& snapshots,
                             const PixelPlane& plane) const override;
    // The flat image or one page per layer record, then the thumbnail
    // directory; the first directory carries the metadata and the profile.
    bool Save(const OptionsPtr& options, ProgressData* progress) const override;

    // The preview side a page is read with beside its full image.
    static constexpr unsigned TwoMaxThumbnailSize = 512;
    // Reduced-resolution images and full pages: what thumbnails come from.
    static constexpr unsigned ThumbnailKinds = 3;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
