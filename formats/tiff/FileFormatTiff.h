// The TIFF entry of the format registry: its identity, what it keeps of the
// document's data, the signature probe and the image summary.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// No state but the base's last-error text; each call opens its own
// TiffFileStruct over the device it is given. Loading pixels, metadata and
// saving are answered with "Unsupported operation" until the document
// loading and the saving of TIFF files are in place.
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
    OptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                       const SizeT<int>& size, BaseCapsFlags features,
                                       LostFeaturesFlags lost) const override;
    OptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                 const SizeT<int>& size, BaseCapsFlags features,
                                 LostFeaturesFlags lost) const override;
    bool Save(const OptionsPtr& options, ProgressData* progress) const override;

private:
    bool Unsupported() const;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
