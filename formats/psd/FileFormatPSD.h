// The PSD entry of the format registry: probing, the image summary,
// thumbnails, metadata, layered and flat loading, the save options with
// their layer records, and saving PSD files; the large-document format
// derives from it.
#pragma once

#include "document/metadata/NodeTree.h"
#include "formats/core/FileFormatBase.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

class PsdFileStruct;

// No state but the base's settings and last-error text; every operation
// makes its own PsdFileStruct on the device it is given. Both versions of
// the file are read by either object: the file's own version word decides.
class FileFormatPSD : public FileFormatBase
{
public:
    FileFormatPSD();
    ~FileFormatPSD() override;

    int Priority() const override { return 0; }
    const char* Extension() const override { return "psd"; }
    const char* SupportedExtensions() const override { return "Photoshop Format (*.psd)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override
    {
        return CapSave | CapTransparency | CapProfile | CapMetadata | CapLayers;
    }
    uint32_t MaxImageDimension() const override { return 30000; }
    eFileType FileFormatType() const override { return FileTypePSD; }
    bool WritesIptc() const override { return true; }
    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;

    using FileFormatBase::CollectFeatures;
    // The base's verdict, with the private-data loss decided by the
    // sections a PSD file cannot keep.
    void CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile, const MetaDataPtr& metadata,
                         BaseCapsFlags& features, LostFeaturesFlags& lost) const override;

    bool LoadData(QIODevice* device, snapshots_t& out, ProgressData* progress) const override;
    bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* thumbnail, ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& out) const override;
    std::list<SizeT<int>> GetThumbnailSizes(QIODevice* device) const override;
    bool LoadThumbnail(QIODevice* device, QImage& out, unsigned size, ProgressData* progress) const override;

    OptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                       const SizeT<int>& size, BaseCapsFlags features,
                                       LostFeaturesFlags lost) const override;
    OptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                 const SizeT<int>& size, BaseCapsFlags features,
                                 LostFeaturesFlags lost) const override;
    // The layer records of the current snapshot go into the options when
    // layers or transparency are kept.
    void FinalizeSaveOptions(OptionsPtr& options, const snapshots_t& snapshots,
                             const PixelPlane& plane) const override;
    // A flat plane kept with transparency becomes one layer record.
    void FinalizeSaveOptions(OptionsPtr& options, const PixelPlane& plane, const ProfilePtr& profile,
                             const MetaDataPtr& metadata) const override;
    bool Save(const OptionsPtr& options, ProgressData* progress) const override;

    // The preview side a merged image is read with beside its full image,
    // and the side of the thumbnails made from it.
    static constexpr unsigned TwoMaxThumbnailSize = 512;
    static constexpr unsigned DocumentThumbnailSize = 256;

protected:
    // The version word the options carry: 1 here, 2 for large documents.
    virtual quint16 Version() const { return 1; }
    // Another writer's image resources that a PSD save does not write, each
    // by what it is: the save writes only its own resources.
    void AddLeftOutParts(const MetaDataPtr& metadata, QByteArrayList& parts) const override;

private:
    // The "/TMP/FileHints", resolution and size nodes of every load.
    static void AddStandardNodes(PsdFileStruct& psd, PContainerNode root);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
