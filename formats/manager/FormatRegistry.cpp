// The registration table of the format classes. A format's own issue replaces
// its descriptor line by a factory of its class.
#include "formats/manager/FormatRegistry.h"

#include "formats/bmp/FileFormatBMP.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/hdr/FileFormatHDR.h"
#include "formats/jpeg/FileFormatJpeg.h"
#include "formats/png/FileFormatPNG.h"
#include "formats/psd/FileFormatPSB.h"
#include "formats/psd/FileFormatPSD.h"
#include "formats/qorva/FileFormatQorva.h"
#include "formats/rawfronts/FileFormatCr2.h"
#include "formats/rawfronts/FileFormatCrw.h"
#include "formats/rawfronts/FileFormatDng.h"
#include "formats/rawfronts/RawFormats.h"
#include "formats/tiff/FileFormatTiff.h"

#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

bool enabledQorva()
{
    return false;
}
bool enabledPSD()
{
    return false;
}
bool enabledImages()
{
    return true;
}
bool enabledHDR()
{
    return false;
}

bool DescriptorFormat::CanLoadFile(QIODevice*) const
{
    return false;
}

uint32_t DescriptorFormat::MaxImageDimension() const
{
    return m_descriptor.largestSide ? m_descriptor.largestSide : std::numeric_limits<uint32_t>::max();
}

bool DescriptorFormat::LoadPlane(QIODevice*, PixelPlane&, ProfilePtr&, MetaDataPtr&, QImage*,
                                 ProgressData*) const
{
    SetLastError(BadFileFormatText());
    return false;
}

bool DescriptorFormat::LoadMetaInfo(QIODevice*, MetaDataPtr&) const
{
    SetLastError(BadFileFormatText());
    return false;
}

FileFormatBase::OptionsPtr DescriptorFormat::CreateNativeSaveOptions(DataStorage::ColorSpace,
                                                                     DataStorage::ChannelType,
                                                                     const SizeT<int>&,
                                                                     BaseCapsFlags features,
                                                                     LostFeaturesFlags lost) const
{
    if (!BaseCaps().testFlag(CapSave)) return OptionsPtr();
    return OptionsPtr(new FileSaveOptionsBase(this, features, lost));
}

FileFormatBase::OptionsPtr DescriptorFormat::CreateSaveOptions(DataStorage::ColorSpace space,
                                                               DataStorage::ChannelType type,
                                                               const SizeT<int>& size, BaseCapsFlags features,
                                                               LostFeaturesFlags lost) const
{
    return CreateNativeSaveOptions(space, type, size, features, lost);
}

bool DescriptorFormat::Save(const OptionsPtr&, ProgressData*) const
{
    SetLastError(BadFileFormatText());
    return false;
}

namespace {

enum Group
{
    GroupQorva,
    GroupPSD,
    GroupRaw,
    GroupImages,
    GroupHDR,
};

struct Registration
{
    Group group;
    FormatDescriptor descriptor;
    // The format's own class, once it has one; null for a descriptor format.
    FileFormatBase* (*create)() = nullptr;
};

template <class Format> FileFormatBase* Create()
{
    return new Format;
}

// Registration order; the extension table follows it. Keep the texts exactly:
// the file dialogs match the user's filter against them.
const Registration kRegistry[] = {
    {GroupQorva, {FileTypeQorva, "qorva", "QORVA Document (*.qorva)", 0x7FFFFFFF, 0}},
    {GroupPSD, {FileTypePSD, "psd", "Photoshop Format (*.psd)", 0x2F, 30000}},
    {GroupPSD, {FileTypePSB, "psb", "Large Document Photoshop Format (*.psb)", 0x2F, 300000}},
    {GroupRaw, {FileTypeCRW, "crw", "Canon raw format(*.crw)", 0, 0}},
    {GroupRaw, {FileTypeCR2, "cr2", "Canon raw format(*.cr2)", 0x8, 0}},
    {GroupRaw, {FileTypeRW2, "rw2", "Panasonic raw format(*.rw2 *.raw)", 0x8, 0}},
    {GroupRaw, {FileTypeORF, "orf", "Olympus raw format(*.orf)", 0x8, 0}},
    {GroupRaw, {FileTypeNEF, "nef", "Nikon raw format(*.nef *.nrw)", 0x8, 0}},
    {GroupRaw, {FileTypeARW, "arw", "Sony raw format(*.arw)", 0x8, 0}},
    {GroupRaw, {FileTypeSRW, "srw", "Samsung raw format(*.srw)", 0, 0}},
    {GroupRaw, {FileTypePEF, "pef", "Pentax raw format(*.pef)", 0, 0}},
    {GroupRaw, {FileTypeRAF, "raf", "Fujifilm raw format(*.raf)", 0x8, 0}},
    {GroupRaw, {FileTypeDNG, "dng", "Adobe Digital Negative(*.dng)", 0x8, 0}},
    {GroupRaw, {FileTypeKDC, "kdc", "Kodak raw format(*.kdc)", 0, 0}},
    {GroupRaw, {FileTypeMOS, "mos", "Mamiya RAW format(*.mos)", 0x8, 0}},
    {GroupImages, {FileTypePNG, "png", "Portable Network Graphics (*.png)", 0x7, 0}},
    {GroupImages, {FileTypeBMP, "bmp", "Windows Bitmap (*.bmp)", 0x3, 2147483647u}},
    {GroupImages, {FileTypeJPEG, "jpg", "Joint Photographic Experts Group (*.jpg *.jpeg)", 0xD, 65535}},
    {GroupImages, {FileTypeTIFF, "tif", "Tagged Image File Format (*.tif *.tiff)", 0x6F, 0}},
    {GroupHDR, {FileTypeHDR, "hdr", "High Dynamic Range Image File (*.hdr)", 0x1, 32767}},
};

// The formats whose readers and writers exist; every other row stays a
// refusing descriptor until its own replaces it.
FileFormatBase* createFormat(const FormatDescriptor& descriptor)
{
    switch (descriptor.type) {
    case FileTypeQorva:
        return new FileFormatQorva;
    case FileTypeJPEG:
        return new FileFormatJpeg;
    case FileTypePNG:
        return new FileFormatPNG;
    case FileTypeBMP:
        return new FileFormatBMP;
    case FileTypeHDR:
        return new FileFormatHDR;
    case FileTypeTIFF:
        return new FileFormatTiff;
    case FileTypeCRW:
        return new FileFormatCRW;
    case FileTypeCR2:
        return new FileFormatCr2;
    case FileTypeRW2:
        return new FileFormatRw2;
    case FileTypeORF:
        return new FileFormatOrf;
    case FileTypeNEF:
        return new FileFormatNef;
    case FileTypeARW:
        return new FileFormatArw;
    case FileTypeSRW:
        return new FileFormatSRW;
    case FileTypePEF:
        return new FileFormatPef;
    case FileTypeRAF:
        return new FileFormatRaf;
    case FileTypeDNG:
        return new FileFormatDng;
    case FileTypeKDC:
        return new FileFormatKdc;
    case FileTypeMOS:
        return new FileFormatMos;
    case FileTypePSD:
        return new FileFormatPSD;
    case FileTypePSB:
        return new FileFormatPSB;
    default:
        return new DescriptorFormat(descriptor);
    }
}

} // namespace

std::vector<FileFormatBase*> CreateRegisteredFormats(bool qorva, bool psd, bool raw, bool images, bool hdr)
{
    const bool enabled[] = {qorva, psd, raw, images, hdr};
    std::vector<FileFormatBase*> formats;
    formats.reserve(20);
    try {
        for (const Registration& entry : kRegistry) {
            if (enabled[entry.group]) formats.push_back(createFormat(entry.descriptor));
        }
    } catch (...) {
        for (FileFormatBase* format : formats)
            delete format;
        throw;
    }
    return formats;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
