// The TIFF format object: the name and signature probe, the image summary,
// flat planes, masks, metadata and thumbnails read through the TIFF file
// structure.
#include "formats/tiff/FileFormatTiff.h"

#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/metadata/NodeTreeBridge.h"
#include "formats/core/DocumentLoading.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/jpeg/EmbeddedImageList.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tiff/TiffFileStruct.h"
#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageHelpers.h"

#include <QFile>
#include <QIODevice>
#include <QImage>

#include <tiffio.h>

#include <list>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

// Reads flat planes, masks, metadata and thumbnails out of a TIFF device, and narrows colour
// spaces, channel types and channel sets to the ones this format reports. The readers open a new
// TiffFileStruct inside Guarded on every call, so nothing parsed is carried from one call to the
// next. LoadMask is the one reader that does not run the CanLoadFile probe first. Where a node
// tree is needed, ReadMetaData fills it before anything looks up pages or converts metadata.
bool FileFormatTiff::CanLoadFile(QIODevice* device) const
{
    if (!OpenForReading(device, /*needsSeek=*/true)) return false;
    // Only a QFile has a name to test; any other device is judged by its signature alone. Case is
    // ignored, so "SCAN.TIF" passes.
    if (auto* file = qobject_cast<QFile*>(device)) {
        const QString name = file->fileName();
        if (!name.endsWith(QLatin1String("tif"), Qt::CaseInsensitive) &&
            !name.endsWith(QLatin1String("tiff"), Qt::CaseInsensitive)) {
            SetLastError(BadFileFormatText());
            return false;
        }
    }
    // The device may arrive at any position. Peeking after the seek leaves it at 0.
    device->seek(0);
    // The explicit length 4 matters because both signatures hold a zero byte: without it "II*\0"
    // would end after three bytes and "MM\0*" after two. Input shorter than four bytes matches
    // neither and is refused.
    const QByteArray head = device->peek(4);
    // BigTIFF (43 in place of 42) is not read.
    if (head != QByteArray("II*\0", 4) && head != QByteArray("MM\0*", 4)) {
        SetLastError(BadFileFormatText());
        return false;
    }
    return true;
}

ColorSpace FileFormatTiff::TrueColorSpace(ColorSpace space) const
{
    switch (space) {
    case ColorSpaceGray:
    case ColorSpaceCMYK:
    case ColorSpaceLab:
        return space;
    default:
        return ColorSpaceRGB;
    }
}

ChannelType FileFormatTiff::TrueChannelType(ChannelType type) const
{
    // The next test compares enumerators by order, so renumbering ChannelType would change which
    // types end up as float and which as 8-bit.
    if (type == ChannelTypeUInt16) return ChannelTypeUInt16;
    if (type <= ChannelTypeFloat) return ChannelTypeFloat;
    return ChannelTypeUInt8;
}

ChannelSet FileFormatTiff::TrueChannelSet(const ChannelSet& set) const
{
    // Only the colour space of the given set counts; its own channels are not carried over.
    return ChannelSet::standardChannels(TrueColorSpace(set.colorSpace()), true);
}

bool FileFormatTiff::GetImageInfo(QIODevice* device, ImageInfoStruct& out) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device)) return false;
        TiffFileStruct file(device);
        // The getter is variadic and writes 16 bits through each pointer, so these must stay
        // quint16. An absent tag yields the TIFF default of 1.
        quint16 bits = 1, samples = 1;
        TIFFGetFieldDefaulted(file.Handle(), TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(file.Handle(), TIFFTAG_SAMPLESPERPIXEL, &samples);
        out.width = qint32(file.Width());
        out.height = qint32(file.Height());
        out.bitsPerSample = bits;
        out.samplesPerPixel = samples;
        out.colorSpace = file.GetColorSpace();
        return true;
    });
}

bool FileFormatTiff::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                               MetaDataPtr& metadata, QImage* thumbnail, ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded("FileFormatTiff::LoadPlane", [&] {
        TiffFileStruct file(device);
        PContainerNode root;
        // The result is ignored on purpose of the flow: pixels still load when the tags cannot be
        // read, whereas LoadMetaInfo fails then.
        file.ReadMetaData(root);
        file.GetResolution();
        if (!file.LoadICCProfile(profile)) profile = StandardProfile(file.GetColorSpace());
        // One decode serves both outputs: the full plane and a preview read at 512, from which the
        // 256 thumbnail is made. A thumbnail that cannot be made does not fail the load.
        if (thumbnail) {
            PixelPlane preview;
            file.ReadImage(plane, preview, TwoMaxThumbnailSize, progress);
            preview.setProfile(profile);
            ThumbnailToQImage(*thumbnail, preview, 256);
        } else {
            file.ReadImage(plane, progress);
        }
        if (metadata) {
            // The standard container has to be in the tree before the conversion, which reads from
            // that tree.
            file.AddStdContainer(root);
            NodeContainerToMetaData(metadata, root);
        }
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatTiff::LoadMetaInfo(QIODevice* device, MetaDataPtr& metadata) const
{
    if (!metadata || !CanLoadFile(device)) return false;
    return Guarded(nullptr, [&] {
        TiffFileStruct file(device);
        PContainerNode root;
        if (!file.ReadMetaData(root)) return false;
        file.GetResolution();
        file.AddStdContainer(root);
        NodeContainerToMetaData(metadata, root);
        return true;
    });
}

std::list<SizeT<int>> FileFormatTiff::GetThumbnailSizes(QIODevice* device) const
{
    std::list<SizeT<int>> sizes;
    if (!CanLoadFile(device)) return sizes;
    // The outcome is dropped: when the tags cannot be read the caller simply gets an empty list.
    Guarded(nullptr, [&] {
        TiffFileStruct file(device);
        PContainerNode root;
        if (!file.ReadMetaData(root)) return false;
        // The sizes LoadThumbnail may read: no mask page stands for the picture.
        for (const EmbeddedImageList::ImageData_t& record : EmbeddedImageList::GetImageDataList(file, root))
            if (EmbeddedImageList::Serves(record.kind, ThumbnailKinds))
                sizes.emplace_back(int(record.width), int(record.height));
        return true;
    });
    return sizes;
}

bool FileFormatTiff::LoadThumbnail(QIODevice* device, QImage& image, unsigned size,
                                   ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded(nullptr, [&] {
        TiffFileStruct file(device);
        PContainerNode root;
        if (!file.ReadMetaData(root)) return false;
        PixelPlane plane;
        if (!file.LoadThumbnail(root, plane, ThumbnailKinds, size, progress)) return false;
        return ThumbnailToQImage(image, plane, int(size));
    });
}

bool FileFormatTiff::LoadMask(QIODevice* device, SharedPtr<DataChannel>& mask) const
{
    // The channel is both input and output: its size selects the page, so the caller must supply
    // one already sized.
    if (!mask) return false;
    return Guarded(nullptr, [&] {
        TiffFileStruct file(device);
        PContainerNode root;
        file.ReadMetaData(root);
        // Reading through constData() avoids the copy that data() may make, so the mask stays
        // untouched when no page fits.
        const DataChannel& target = *mask.constData();
        for (const QByteArray& path :
             EmbeddedImageList::GetListOfImages(file, root, EmbeddedImageList::KindMask)) {
            const PContainerNode page = root.FindContainer(path);
            const PDataNode photometric = page.GetDataNode("PhotometricInterpretation");
            const PDataNode width = page.GetDataNode("ImageWidth");
            const PDataNode length = page.GetDataNode("ImageLength");
            const bool sized = !width.isEmpty() && !length.isEmpty();
            // The sized test comes first so that empty nodes are never asked for a value. For an
            // 800 by 600 channel, a 400 by 300 mask page is passed over. A missing photometric tag
            // counts as 0, which is not the mask value, so that page is skipped too.
            if (!sized || int(width.GetUIntValue(0)) != target.width() ||
                int(length.GetUIntValue(0)) != target.height() ||
                (photometric.isEmpty() ? 0u : photometric.GetUIntValue(0)) != PHOTOMETRIC_MASK)
                continue;
            // ReadImage takes the current directory, so the page has to be selected before it.
            if (!file.SetDirectory(page.GetAttribute("IFD").toULongLong())) continue;
            PixelPlane plane;
            file.ReadImage(plane, nullptr);
            // The channel belongs to the local plane, so its pixels must be swapped out before the
            // plane goes out of scope. The first page that gets this far wins.
            DataChannel* gray = plane.channelReadWrite(ChannelGray);
            if (!gray) continue;
            // data() copies a shared channel first: its other owners keep their pixels.
            mask.data()->swap(*gray);
            return true;
        }
        return false;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
