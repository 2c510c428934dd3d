// Reading PSD and PSB files through the format interface: probing, the
// image summary, thumbnail sizes and thumbnails, metadata, the layered
// document and the flattened image.
#include "formats/psd/FileFormatPSD.h"

#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/metadata/NodeTreeBridge.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerCombiner.h"
#include "document/model/RasterLayer.h"
#include "formats/core/DocumentLoading.h"
#include "formats/psd/PsdFileStruct.h"
#include "formats/psd/PsdProgressEngine.h"
#include "formats/stream/FileFormatError.h"
#include "raster/qt/QImageHelpers.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// The embedded profile when it fits the colour space, else the standard one.
SmartPtr<CMM::cProfile> FileProfile(const PsdFileStruct& psd)
{
    SmartPtr<CMM::cProfile> profile;
    if (psd.LoadICCProfile(profile))
        FileFormatBase::VerificationProfile(profile, psd.m_colorSpace);
    else
        profile = FileFormatBase::StandardProfile(psd.m_colorSpace);
    return profile;
}

// The stored JPEG thumbnail as an image of the given side, when it is at
// least that large.
bool StoredThumbnail(PsdFileStruct& psd, QImage& image, unsigned side)
{
    PixelPlane plane;
    // False means that the caller has to make the thumbnail from the pixels, if it needs one.
    return psd.LoadThumbnail(plane, side, nullptr) && ThumbnailToQImage(image, plane, int(side));
}

// Reads the sections before the merged image; with layers, the layer and
// mask section with its records and channel data, else only its length.
void ReadSections(PsdFileStruct& psd, PContainerNode tree, bool layers)
{
    // The order is fixed: the header comes first, and the later readers start from positions kept
    // in psd. The 26 is the length of a PSD file header, right after which the colour mode data
    // begins.
    psd.ReadFileHeader();
    psd.ReadColorModeData(26);
    psd.ReadImageResources(psd.m_resourcesPosition, tree);
    if (layers) {
        psd.ReadLayerAndMaskInfo(psd.m_layerAndMaskPosition);
        // The section reader keeps what it read when a channel fails, and a
        // stop request raised inside it ends up there too: ask again.
        psd.Progress().Next();
    } else {
        psd.SkipLayerAndMaskInfo(psd.m_layerAndMaskPosition);
    }
}

QString MergedImageMissingText()
{
    return QCoreApplication::translate(
        "FileFormat", "The file is damaged: its layers are whole, but the merged image stored "
                      "after them is missing.");
}

} // namespace

FileFormatPSD::FileFormatPSD() = default;
FileFormatPSD::~FileFormatPSD() = default;

// Every entry point below starts with this check and gives up when it fails. peek() leaves the
// device at position 0, and a device with fewer than twelve bytes matches neither head.
bool FileFormatPSD::CanLoadFile(QIODevice* device) const
{
    if (!OpenForReading(device, /*needsSeek=*/false)) return false;
    device->seek(0);
    const QByteArray head = device->peek(12);
    static const QByteArray psd = QByteArray::fromHex("384250530001000000000000");
    static const QByteArray psb = QByteArray::fromHex("384250530002000000000000");
    if (head == psd || head == psb) return true;
    SetLastError(BadFileFormatText());
    return false;
}

// Grey, CMYK and Lab are kept; every other space becomes RGB.
ColorSpace FileFormatPSD::TrueColorSpace(ColorSpace space) const
{
    return space == ColorSpaceGray || space == ColorSpaceCMYK || space == ColorSpaceLab ? space
                                                                                        : ColorSpaceRGB;
}

ChannelType FileFormatPSD::TrueChannelType(ChannelType type) const
{
    // Relies on the order of the enumerators: whatever sorts at or before ChannelTypeFloat becomes
    // float. Of the rest only UInt16 is kept, and all others become UInt8.
    if (type <= ChannelTypeFloat) return ChannelTypeFloat;
    return type == ChannelTypeUInt16 ? ChannelTypeUInt16 : ChannelTypeUInt8;
}

ChannelSet FileFormatPSD::TrueChannelSet(const ChannelSet& set) const
{
    // Only the colour space of the given set counts; its own choice of channels is replaced by the
    // standard one.
    return ChannelSet::standardChannels(TrueColorSpace(set.colorSpace()), true);
}

// Copies fields of psd into the tree, so the callers run it after ReadSections() has filled them,
// and before NodeContainerToMetaData() turns the tree into metadata.
void FileFormatPSD::AddStandardNodes(PsdFileStruct& psd, PContainerNode root)
{
    TakeContainer(TakeContainer(root, "TMP"), "FileHints").AddNode(PDataNode("FileFormat", QString("PSD")));
    PContainerNode std = TakeContainer(root, "STD");
    std.AddNode(PDataNode("XResolution", psd.m_xResolution));
    std.AddNode(PDataNode("YResolution", psd.m_yResolution));
    std.AddNode(PDataNode("ResolutionUnit", unsigned(psd.m_resolutionUnit)));
    std.AddNode(PDataNode("Width", unsigned(psd.m_width)));
    std.AddNode(PDataNode("Height", unsigned(psd.m_height)));
}

bool FileFormatPSD::GetImageInfo(QIODevice* device, ImageInfoStruct& out) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded(nullptr, [&] {
        PsdFileStruct psd(device, 1);
        // The header alone holds all that is asked for, so no other section is read.
        psd.ReadFileHeader();
        out.width = int32_t(psd.m_width);
        out.height = int32_t(psd.m_height);
        out.bitsPerSample = psd.m_depth;
        out.samplesPerPixel = psd.m_channels;
        out.colorSpace = psd.m_colorSpace;
        return true;
    });
}

std::list<SizeT<int>> FileFormatPSD::GetThumbnailSizes(QIODevice* device) const
{
    std::list<SizeT<int>> sizes;
    if (!CanLoadFile(device)) return sizes;
    const bool read = Guarded(nullptr, [&] {
        PsdFileStruct psd(device, 1);
        psd.ReadFileHeader();
        // The full image size always comes first in the list; the stored thumbnail's size follows
        // when each of its sides is from 1 to 160.
        sizes.push_back(SizeT<int>(int(psd.m_width), int(psd.m_height)));
        psd.ReadColorModeData(26);
        psd.FindThumbnailResource(psd.m_resourcesPosition);
        const quint32 w = psd.m_thumbnailHeader.width;
        const quint32 h = psd.m_thumbnailHeader.height;
        if (w >= 1 && w <= 160 && h >= 1 && h <= 160) sizes.push_back(SizeT<int>(int(w), int(h)));
        return true;
    });
    // The full size may already be in the list when a later section fails, so a failed read is
    // cleared to give no sizes at all.
    if (!read) sizes.clear();
    return sizes;
}

bool FileFormatPSD::LoadThumbnail(QIODevice* device, QImage& out, unsigned size, ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded(nullptr, [&] {
        PsdFileStruct psd(device, 1);
        psd.ReadFileHeader();
        psd.ReadColorModeData(26);
        psd.FindThumbnailResource(psd.m_resourcesPosition);
        PixelPlane plane;
        // The stored thumbnail is the cheap way and is tried first; when it serves, neither the
        // layer section nor the merged image is touched.
        if (psd.LoadThumbnail(plane, size, progress)) return ThumbnailToQImage(out, plane, int(size));

        // The merged image is stored after the layer and mask section, so that section has to be
        // passed before the reduced read.
        psd.SkipLayerAndMaskInfo(psd.m_layerAndMaskPosition);
        psd.ReadScaledImage(plane, PsdFileStruct::PreviewFactor(psd.m_width, psd.m_height, size));
        // Set before the conversion, which takes no profile of its own and sees only the plane.
        plane.setProfile(FileProfile(psd));
        return ThumbnailToQImage(out, plane, int(size));
    });
}

bool FileFormatPSD::LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const
{
    // The caller supplies the metadata object; a null pointer is refused before the device is
    // touched.
    if (!out || !CanLoadFile(device)) return false;
    return Guarded(nullptr, [&] {
        PsdFileStruct psd(device, 1);
        PContainerNode tree;
        ReadSections(psd, tree, /*layers=*/false);
        AddStandardNodes(psd, tree);
        NodeContainerToMetaData(out, tree);
        return true;
    });
}

// Reads all sections first, then builds the document: either from the layers or, when there are
// none, from the merged image as a single background layer. Everything is built in local objects,
// and the snapshot is appended last, so a failure on the way adds nothing to out.
bool FileFormatPSD::LoadData(QIODevice* device, snapshots_t& out, ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded("FileFormatPSD::LoadData", [&] {
        PsdFileStruct psd(device, 1);
        // Has to be set before ReadSections(), which reads the layer records.
        psd.m_textLayers = LoadingCapabilities().testFlag(LoadCapTextLayers);
        // Started before the sections, because ReadSections() already reports to the progress
        // after the layers.
        psd.StartProgress(progress);
        PContainerNode tree;
        ReadSections(psd, tree, /*layers=*/true);
        // Layers cut short would open as a whole document with empty or
        // missing layers: such a file is refused, as the merged image is.
        if (!psd.m_layerSectionError.isEmpty()) throw FileFormatError(psd.m_layerSectionError);
        // Whole layers above a cut merged image still make the document; the
        // user learns that the file is damaged.
        if (!psd.m_layers.empty() && !psd.MergedImageStored()) AddLoadWarning(MergedImageMissingText());

        const SmartPtr<CMM::cProfile> profile = FileProfile(psd);
        QImage thumbnail;
        // The result is not looked at: the tests of thumbnail.isNull() below tell whether there
        // was a stored one.
        StoredThumbnail(psd, thumbnail, DocumentThumbnailSize);

        MetaDataPtr metadata(new MetaData);
        AddStandardNodes(psd, tree);
        NodeContainerToMetaData(metadata, tree);

        shared_ptr<DocumentData> document(new DocumentData);
        DocumentData* doc = document.data();
        doc->SetChannelSet(ChannelSet::standardChannels(psd.m_colorSpace, true));
        doc->SetChannelType(psd.m_channelType);
        doc->SetSize(SizeT<int>(int(psd.m_width), int(psd.m_height)));
        doc->SetProfile(profile);
        doc->SetMetaData(metadata);

        ActiveLayers active;
        // Stays 0 when the file has layers; the thumbnail step below takes 0 as "no background
        // layer".
        unsigned background = 0;
        if (psd.m_layers.empty()) {
            RasterLayer::PlanePtr plane(new PixelPlane);
            PixelPlane& pixels = *plane.data();
            if (thumbnail.isNull()) {
                PixelPlane preview;
                // Without a stored thumbnail, one call gives both the full plane and a reduced
                // one, so the merged image need not be read a second time for the preview.
                psd.ReadImage(pixels, preview, TwoMaxThumbnailSize);
                preview.setProfile(profile);
                ThumbnailToQImage(thumbnail, preview, int(DocumentThumbnailSize));
            } else {
                psd.ReadImage(pixels);
            }
            CheckMonotone(pixels);
            RasterLayer* raster = new RasterLayer;
            // The shared pointer takes ownership at once; raster remains only as a typed way to
            // reach the same layer.
            shared_ptr<Layer> layer(raster);
            raster->SetName(QStringLiteral("Background"));
            raster->SetLayerLocks(LockPosition | LockTransparency);
            raster->SetBlendChannels(doc->channelSet());
            raster->SetPlane(plane);
            raster->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
            // The returned id is used twice: to make the layer active and to give it the
            // document's thumbnail.
            background = doc->internalAddLayer(layer, 0, 0, InsertBefore);
            active.SetSingleActiveLayer(background);
        } else {
            auto it = psd.m_layers.begin();
            psd.GetLayers(*doc, it, active, nullptr);
        }
        // A file whose records select no layer opens with its top layer
        // active, as the editing tools need a target.
        if (active.layerIds.isEmpty() && !doc->root()->children().empty())
            active.SetSingleActiveLayer(doc->root()->children().front()->id());

        // Can still be null here for a file with layers but no usable stored thumbnail, as the
        // merged image is not read for it; no thumbnail is set then.
        if (!thumbnail.isNull()) {
            doc->UpdateThumbnail(ThumbnailContent, 0, thumbnail, QString());
            if (background) doc->UpdateThumbnail(ThumbnailContent, background, thumbnail, QString());
        }
        psd.EndProgress();

        SnapshotInfo snapshot(document, QString());
        snapshot.SetActiveLayers(active);
        out.snapshots.append(snapshot);
        return true;
    });
}

// Gives the flattened image only: the layer section is skipped, not read. The profile, thumbnail
// and metadata are filled on the way, while the pixels stay in a local plane and are swapped into
// out at the end, so out changes only when the whole read has succeeded.
bool FileFormatPSD::LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                              QImage* thumbnail, ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded("FileFormatPSD::LoadPlane", [&] {
        PsdFileStruct psd(device, 1);
        psd.StartProgress(progress);
        PContainerNode tree;
        ReadSections(psd, tree, /*layers=*/false);
        profile = FileProfile(psd);

        PixelPlane plane;
        // Three cases: with no thumbnail wanted, or a stored one that serves, only the full plane
        // is read; otherwise the same call also yields the reduced plane from which the thumbnail
        // is made.
        if (thumbnail) {
            if (StoredThumbnail(psd, *thumbnail, DocumentThumbnailSize)) {
                psd.ReadImage(plane);
            } else {
                PixelPlane preview;
                psd.ReadImage(plane, preview, TwoMaxThumbnailSize);
                preview.setProfile(profile);
                ThumbnailToQImage(*thumbnail, preview, int(DocumentThumbnailSize));
            }
        } else {
            psd.ReadImage(plane);
        }
        // Metadata is optional here, unlike in LoadMetaInfo(): with a null pointer this step is
        // skipped and the pixels are still delivered.
        if (metadata) {
            AddStandardNodes(psd, tree);
            NodeContainerToMetaData(metadata, tree);
        }
        CheckMonotone(plane);
        psd.EndProgress();
        out.swap(plane);
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
