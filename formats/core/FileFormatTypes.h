// The flag sets and small types that every image format and the format
// manager share: what data holds or a format keeps, what a save loses, the
// format kinds, and the facts of an image read without its pixels.
#pragma once

#include <QFlags>

#include <cstdint>

namespace Qorva {
namespace Document {
namespace FileFormat {

// What data holds and, with 0x1, what a format can store.
enum eBaseCaps : int
{
    CapSave = 0x1,
    CapTransparency = 0x2,
    CapProfile = 0x4,
    CapMetadata = 0x8,
    CapSnapshots = 0x10,
    CapLayers = 0x20,
    CapQorvaSpecific = 0x40,
    // The comments a file carries beside its picture (a JPEG's comment
    // segments, read into "/TEXT").
    CapComments = 0x80,
    // Every flag, also any a later version adds: what the layered document's
    // own format declares it keeps.
    CapAll = 0x7FFFFFFF,
};
Q_DECLARE_FLAGS(BaseCapsFlags, eBaseCaps)

// What a save would lose (0x1 is not used).
enum eLostFeatures : int
{
    LostTransparency = 0x2,
    LostProfile = 0x4,
    LostMetadata = 0x8,
    LostQorvaSpecific = 0x10,
    LostSnapshots = 0x20,
    LostLayers = 0x40,
    LostColorSpace = 0x80,
    LostBitDepth = 0x100,
    // The camera's maker note read with the EXIF data, where the chosen
    // format cannot write it as read.
    LostMakerNote = 0x200,
    // Comment segments the chosen format does not keep.
    LostComments = 0x400,
    // EXIF, GPS or first-directory tags that the chosen format has no way
    // to write (private tags, tags of other standards).
    LostExifTags = 0x800,
    // An XMP packet the chosen format cannot hold.
    LostXmp = 0x1000,
    // EXIF values too long for the block the chosen format holds them in
    // (a JPEG's one marker segment), left out so that the rest is kept.
    LostLongExifValues = 0x2000,
    // Parts of the source file that the chosen format, or every save, leaves
    // out (a motion photo's video, a web-export segment outside a JPEG):
    // FileFormatBase::LeftOutParts names them. No option keeps them, so the
    // arithmetic of the used options never clears this bit.
    LostFileParts = 0x4000,
};
Q_DECLARE_FLAGS(LostFeaturesFlags, eLostFeatures)

// One value per format class.
enum eFileType : int
{
    FileTypeQorva = 0,
    FileTypeBMP = 1,
    FileTypePNG = 2,
    FileTypeJPEG = 3,
    FileTypeTIFF = 4,
    FileTypePSD = 5,
    FileTypeHDR = 6,
    FileTypeDNG = 7,
    FileTypeARW = 8,
    FileTypeCRW = 9,
    FileTypeCR2 = 10,
    FileTypeKDC = 11,
    FileTypeNEF = 12,
    FileTypeORF = 13,
    FileTypePEF = 14,
    FileTypeRAF = 15,
    FileTypeRW2 = 16,
    FileTypeSRW = 17,
    FileTypeMOS = 18,
    FileTypePSB = 19,
};
// One past the last type. A new type goes last and moves this along; the
// registry asserts that it has a row for each.
constexpr int kFileTypeCount = FileTypePSB + 1;

// The raw development mode; formats keep what the manager hands them.
using eDemosaicMode = int32_t;
constexpr eDemosaicMode DefaultDemosaicMode = 2;

// Options of reading; 0x2 asks the layered formats to read type layers as
// text layers and to write text layers back as type layers; 0x4 makes the
// snapshot form of CollectFeatures skip the counting of layers.
enum eLoadCapability : int
{
    LoadCapRawOption = 0x1,
    LoadCapTextLayers = 0x2,
    LoadCapSkipLayerCount = 0x4,
};
Q_DECLARE_FLAGS(LoadCapabilities, eLoadCapability)

// The facts of an image read without its pixels.
struct ImageInfoStruct
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerSample = 0;
    int32_t samplesPerPixel = 0;
    int32_t colorSpace = 0;  // a ColorSpace
    int32_t channelType = 0; // a ChannelType, filled only by readers that know it
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BaseCapsFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(LostFeaturesFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(LoadCapabilities)

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
