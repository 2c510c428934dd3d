/*
 * Loads and saves HDR images by driving an HdrFileStruct made anew over the device in each call.
 * Loading runs in a fixed order: signature check, text header, resolution line, a check that the
 * data can fill the declared size, and only then the codec and pixels. The metadata and image info
 * calls stop before the pixels. A failed resolution or size check throws, while a failed signature
 * check returns false. Metadata passes through a node tree that is converted at the end.
 */
#include "formats/hdr/FileFormatHDR.h"

#include "color/planes/PixelPlane.h"
#include "document/metadata/NodeTreeBridge.h"
#include "formats/core/DocumentLoading.h"
#include "formats/core/PreviewReading.h"
#include "formats/hdr/HdrFileStruct.h"
#include "formats/options/FileSaveOptionsHDR.h"
#include "formats/stream/FileFormatError.h"
#include "raster/qt/QImageHelpers.h"

#include <QIODevice>
#include <QImage>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// The constructor passes 11 as its length: the ten visible characters and the newline, without the
// closing NUL.
const char kMagic[] = "#?RADIANCE\n";

// A resolution line that does not parse leaves this text rather than an
// empty or stale one.
[[noreturn]] void Damaged()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

// A declared size the rest of the file cannot fill is damage too: it is
// refused before a plane of that size is made.
void OpenHeader(HdrFileStruct& file, PContainerNode root)
{
    file.ReadFileHeader(root);
    // DataCanHold runs only after the resolution line has parsed, since it depends on the size
    // read there.
    if (!file.ReadResolutionString() || !file.DataCanHold()) Damaged();
}

// Needs the resolution line read first, as width and height come from it. root is passed by value
// while callers go on to use it, so this relies on copies of a PContainerNode sharing one node.
void AddFileNodes(const HdrFileStruct& file, PContainerNode root)
{
    PContainerNode tmp("TMP");
    PContainerNode hints("FileHints");
    hints.AddNode(PDataNode("FileFormat", QString("HDR")));
    tmp.AddNode(hints);
    root.AddNode(tmp);
    PContainerNode std("STD");
    std.AddNode(PDataNode("XResolution", file.xResolution));
    std.AddNode(PDataNode("YResolution", file.yResolution));
    std.AddNode(PDataNode("ResolutionUnit", uint(file.resolutionUnit)));
    std.AddNode(PDataNode("Width", uint(file.width)));
    std.AddNode(PDataNode("Height", uint(file.height)));
    root.AddNode(std);
}

} // namespace

FileFormatHDR::FileFormatHDR()
    : FlatFileFormat({"hdr", "High Dynamic Range Image File (*.hdr)", CapSave, FileTypeHDR,
                      /*maxImageDimension=*/32767, kMagic, 11, /*needsSeek=*/true})
{
}

// The three True... methods ignore what is asked for and give the one layout saved: RGB channels
// in floating point.
ColorSpace FileFormatHDR::TrueColorSpace(ColorSpace) const
{
    // Lab is converted before saving: the writer stores red, green and blue.
    return ColorSpaceRGB;
}

ChannelType FileFormatHDR::TrueChannelType(ChannelType) const
{
    return ChannelTypeFloat;
}

ChannelSet FileFormatHDR::TrueChannelSet(const ChannelSet&) const
{
    return ChannelSet::standardChannels(ColorSpaceRGB, true);
}

// Spells out the steps of OpenHeader because the profile and the warning come between the header
// and the resolution line. The ignored-primaries warning is therefore raised even if the size then
// proves damaged.
bool FileFormatHDR::LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                              QImage* preview, ProgressData* progress) const
{
    return Guarded("FileFormatHDR::LoadPlane", [&] {
        if (!CanLoadFile(device)) return false;
        HdrFileStruct file(device);
        PContainerNode root;
        file.ReadFileHeader(root);
        file.SetProfile(profile);
        if (file.primariesIgnored) AddLoadWarning(ChromaticitiesIgnoredText());
        if (!file.ReadResolutionString() || !file.DataCanHold()) Damaged();
        file.SetCodec();
        ReadImageWithPreview(file, out, profile, preview, progress);
        // metadata may be null, in which case the nodes read from the header are dropped.
        if (metadata) {
            AddFileNodes(file, root);
            NodeContainerToMetaData(metadata, root);
        }
        CheckMonotone(out);
        return true;
    });
}

bool FileFormatHDR::LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device) || !out) return false;
        HdrFileStruct file(device);
        PContainerNode root;
        OpenHeader(file, root);
        AddFileNodes(file, root);
        NodeContainerToMetaData(out, root);
        return true;
    });
}

bool FileFormatHDR::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device)) return false;
        HdrFileStruct file(device);
        // The header's nodes are not needed here, so they go into a temporary container.
        OpenHeader(file, PContainerNode());
        info.width = file.width;
        info.height = file.height;
        // Describes the stored pixel, four bytes of red, green, blue and shared exponent, and not
        // the floating-point plane that loading gives.
        info.bitsPerSample = 8;
        info.samplesPerPixel = 4;
        info.colorSpace = ColorSpaceRGB;
        return true;
    });
}

bool FileFormatHDR::LoadThumbnail(QIODevice* device, QImage& image, unsigned size,
                                  ProgressData* progress) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device)) return false;
        HdrFileStruct file(device);
        OpenHeader(file, PContainerNode());
        file.SetCodec();
        PixelPlane plane;
        // Reads at a step chosen for the wanted size, so the plane need not be the full image;
        // ThumbnailToQImage then gets the size itself.
        file.ReadScaledImage(plane, file.StepFor(size), progress);
        ProfilePtr profile;
        file.SetProfile(profile);
        plane.setProfile(profile);
        return ThumbnailToQImage(image, plane, int(size));
    });
}

// The header goes out before the pixels, with the plane's own size. Nothing is converted here, so
// the plane must already have the layout the True... methods name.
bool FileFormatHDR::Save(const OptionsPtr& options, ProgressData* progress) const
{
    return Guarded("FileFormatHDR::Save", [&] {
        const PixelPlane& plane = options->Plane();
        HdrFileStruct file(options->TargetDevice());
        file.WriteHeader(plane.width(), plane.height());
        file.WriteImage(plane, progress);
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
