// The format classes the manager registers, group by group, and the build
// switches that choose the groups.
#pragma once

#include "formats/core/FileFormatBase.h"
#include "formats/core/FileFormatTypes.h"

#include <cstdint>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

// The build switches of the format groups; the camera raw switch,
// enabledRAW, belongs to the product identity.
bool enabledQorva();
bool enabledPSD();
bool enabledImages();
bool enabledHDR();

// What the manager and the file dialogs know of a format class before it
// reads a byte: its kind, default extension, filter text, capabilities and
// the largest side it saves (0 for no limit).
struct FormatDescriptor
{
    eFileType type;
    const char* extension;
    const char* filter;
    int caps;
    uint32_t largestSide;
};

// A format class known by its descriptor only, until its reader and writer
// take its place in the registry: it takes part in the choice of format and
// in the file dialogs, refuses every file with "Bad File Format" (so a
// search goes on to the next format) and writes nothing.
class DescriptorFormat : public FileFormatBase
{
public:
    explicit DescriptorFormat(const FormatDescriptor& descriptor) : m_descriptor(descriptor) {}

    int Priority() const override { return 0; }
    const char* Extension() const override { return m_descriptor.extension; }
    const char* SupportedExtensions() const override { return m_descriptor.filter; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(m_descriptor.caps); }
    uint32_t MaxImageDimension() const override;
    eFileType FileFormatType() const override { return m_descriptor.type; }
    bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* thumbnail, ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const override;
    // Plain options for a format that saves, so that the dialogs and the
    // batch can be driven; the save itself is refused.
    OptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                       const SizeT<int>& size, BaseCapsFlags features,
                                       LostFeaturesFlags lost) const override;
    OptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                 const SizeT<int>& size, BaseCapsFlags features,
                                 LostFeaturesFlags lost) const override;
    bool Save(const OptionsPtr& options, ProgressData* progress) const override;

private:
    FormatDescriptor m_descriptor;
};

// New objects of the enabled groups' formats in registration order: the
// layered document; PSD and PSB; the twelve camera raw formats; PNG, BMP,
// JPEG and TIFF; Radiance HDR. The caller owns them.
std::vector<FileFormatBase*> CreateRegisteredFormats(bool qorva, bool psd, bool raw, bool images, bool hdr);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
