// A format over Qt's image reader and writer, for tests that need real image
// files (PNG, JPEG, BMP) to pass through the format manager before the
// application's own readers and writers exist.
#pragma once

#include "formats/core/FileFormatBase.h"

#include <QByteArray>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace testsupport {

// Reads and writes one Qt image format ("png", "jpeg", ...) as 8-bit RGB or
// RGBA; recognises its files by their content, so a file named with another
// extension is refused with "Bad File Format". Records its extension as the
// "/TMP/FileHints" "FileFormat" of what it reads.
class QtImageFormat : public FileFormatBase
{
public:
    // caps: what the format keeps (0x1 for saving, 0x2 for transparency).
    QtImageFormat(const QByteArray& qtFormat, eFileType type, const char* extension, const char* filter,
                  BaseCapsFlags caps);

    int Priority() const override { return 0; }
    const char* Extension() const override { return m_extension; }
    const char* SupportedExtensions() const override { return m_filter; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return m_caps; }
    eFileType FileFormatType() const override { return m_type; }
    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;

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
    bool Save(const OptionsPtr& options, ProgressData* progress) const override;

private:
    QByteArray m_qtFormat;
    eFileType m_type;
    const char* m_extension;
    const char* m_filter;
    BaseCapsFlags m_caps;
};

// The usual pair: PNG (saves, keeps transparency) and JPEG (saves, no transparency).
QtImageFormat* NewQtPngFormat();
QtImageFormat* NewQtJpegFormat();

} // namespace testsupport
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
