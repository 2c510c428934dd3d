// The application's own layered document format: every version of a
// document with its layers, effects, selections, metadata and profile, each
// shared tile stored once, plus a JPEG thumbnail and the flattened image.
#pragma once

#include "formats/core/SaveOptionsFormat.h"
#include "formats/options/FileSaveOptionsQorva.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Keeps nothing between calls but the last error; each call builds its own
// writer or reader windows over the device it is given.
class FileFormatQorva : public SaveOptionsFormat<FileSaveOptionsQorva>
{
public:
    FileFormatQorva();
    ~FileFormatQorva() override;

    int Priority() const override { return 0; }
    const char* Extension() const override { return "qorva"; }
    const char* SupportedExtensions() const override { return "QORVA Document (*.qorva)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return CapAll; }
    eFileType FileFormatType() const override { return FileTypeQorva; }

    bool LoadData(QIODevice* device, snapshots_t& out, ProgressData* progress) const override;
    bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* thumbnail, ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& out) const override;
    std::list<SizeT<int>> GetThumbnailSizes(QIODevice* device) const override;
    bool LoadThumbnail(QIODevice* device, QImage& out, unsigned size, ProgressData* progress) const override;

    using FileFormatBase::FinalizeSaveOptions;
    void FinalizeSaveOptions(OptionsPtr& options, const snapshots_t& snapshots,
                             const PixelPlane& plane) const override;
    bool Save(const OptionsPtr& options, ProgressData* progress) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
