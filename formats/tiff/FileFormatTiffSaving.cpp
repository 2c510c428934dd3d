// Saving through the TIFF format object: the save options, the layer export
// that completes them, and the save itself with the resolution, the EXIF
// values that describe the saved image, and the profile every file carries.
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/metadata/MetaData.h"
#include "document/model/DocumentData.h"
#include "formats/core/DocumentLoading.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/SaveFacts.h"
#include "formats/jpeg/XmpSaveFacts.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/options/OptionsSettings.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tags/TagsFileStruct.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TIFFLayerStruct.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/TiffLayerVisitor.h"

#include <QBuffer>
#include <QDateTime>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

uint32_t Used(const FileSaveOptionsBase& options)
{
    return uint32_t(int(options.Features())) & options.UsedOptions();
}

const SnapshotInfo* CurrentSnapshot(const snapshots_t& snapshots)
{
    if (snapshots.snapshots.isEmpty()) return nullptr;
    const int index = snapshots.activeIndex < 0 ? snapshots.snapshots.size() - 1 : snapshots.activeIndex;
    if (index >= snapshots.snapshots.size()) return nullptr;
    return &snapshots.snapshots.at(index);
}

QByteArray ProfileBytes(const SmartPtr<CMM::cProfile>& profile)
{
    return profile ? profile->EmbeddedBytes() : QByteArray();
}

struct Resolution
{
    double x, y;
    quint16 unit;
};

// The screen resolution per inch, unless "/STD" states an absolute one.
Resolution SaveResolution(const MetaDataSection* standard)
{
    const double screen =
        double(TiffFileStruct::ResolutionSettings().Read().Integer("Units/ScreenResolution", 72));
    Resolution resolution{screen, screen, 2};
    if (!standard || !standard->IsExistValue("XResolution") || !standard->IsExistValue("YResolution") ||
        !standard->IsExistValue("ResolutionUnit"))
        return resolution;
    const quint16 unit = quint16(standard->GetValue("ResolutionUnit").toUInt());
    if (unit != 2 && unit != 3) return resolution;
    const double x = standard->GetValue("XResolution").toDouble();
    const double y = standard->GetValue("YResolution").toDouble();
    if (x > 0 && y > 0) resolution = Resolution{x, y, unit};
    return resolution;
}

// The EXIF values that describe this save, in the options' own copy of the
// metadata: the document the options came from stays as it is. EXIF gives a
// TIFF file no pixel dimensions, component order or compressed bits per
// pixel (they describe JPEG data) and no interoperability index (a rule set
// of JPEG files): a JPEG source's are left out. It does require the
// Flashpix version.
void DescribeInExif(FileSaveOptionsBase& options, const PixelPlane& plane, ColorSpace space)
{
    shared_ptr<MetaData> metadata = options.Metadata();
    const QDateTime created = CaptureDate(metadata);
    MetaDataSection::Ptr& exif = metadata.data()->rwGetSection("/EXIF");
    if (!exif) return;
    MetaDataSection* section = exif.data();
    for (const char* jpegOnly :
         {"PixelXDimension", "PixelYDimension", "ComponentsConfiguration", "CompressedBitsPerPixel"})
        section->DeleteValue(jpegOnly);
    if (section->IsExistSection("Interoperability")) {
        MetaDataSection::Ptr& interoperability = section->rwGetSection("Interoperability");
        interoperability.data()->DeleteValue("InteroperabilityIndex");
        if (interoperability->values().empty() && interoperability->subsections().empty())
            section->DeleteSection("Interoperability");
    }
    section->SetValue("ExifVersion", QString::fromLatin1(TagsFileStruct::ExifVersionFor(*section)));
    if (created.isValid()) section->SetValue("DateTimeOriginal", created);
    section->SetValue("ColorSpace", ExifColorSpace(plane.profile(), space == ColorSpaceRGB));
    if (!section->IsExistValue("FlashpixVersion")) section->SetValue("FlashpixVersion", QByteArray("0100"));
    // The modification time written is the local time of this save.
    if (section->IsExistValue(OffsetTimeKey().constData()))
        section->SetValue(OffsetTimeKey().constData(), OffsetTimeOf(QDateTime::currentDateTime()));
    // Nor is the fraction of a second of the source's time that of this one.
    section->DeleteValue("SubSecTime");
    options.SetMetadata(metadata);
}

} // namespace

FileFormatBase::OptionsPtr FileFormatTiff::CreateNativeSaveOptions(ColorSpace space, ChannelType type,
                                                                   const SizeT<int>& size,
                                                                   BaseCapsFlags features,
                                                                   LostFeaturesFlags lost) const
{
    return OptionsPtr(new FileSaveOptionsTiff(this, space, type, size, features, lost, /*withPanel=*/false));
}

FileFormatBase::OptionsPtr FileFormatTiff::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                             const SizeT<int>& size, BaseCapsFlags features,
                                                             LostFeaturesFlags lost) const
{
    return OptionsPtr(new FileSaveOptionsTiff(this, space, type, size, features, lost, /*withPanel=*/true));
}

void FileFormatTiff::CollectFeatures(const snapshots_t& snapshots, const PixelPlane& plane,
                                     BaseCapsFlags& features, LostFeaturesFlags& lost) const
{
    FileFormatBase::CollectFeatures(snapshots, plane, features, lost);
    if (features.testFlag(CapLayers)) features |= CapQorvaSpecific;
}

void FileFormatTiff::CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile,
                                     const MetaDataPtr& metadata, BaseCapsFlags& features,
                                     LostFeaturesFlags& lost) const
{
    FileFormatBase::CollectFeatures(plane, profile, metadata, features, lost);
    // A packet that still names its extension was read without all of it:
    // the parts that came could not be joined and are not written.
    if (JpegFileStruct::XmpLacksItsExtension(metadata)) lost |= LostXmp;
    // A packet the save cannot read whole keeps only its standard part.
    if (XmpCutBySaving(metadata)) lost |= LostXmp;
}

bool FileFormatTiff::KeepsFirstDirectoryTag(const QByteArray& name) const
{
    return TiffFileStruct::KeepsFirstDirectoryTag(name);
}

void FileFormatTiff::FinalizeSaveOptions(OptionsPtr& options, const snapshots_t& snapshots,
                                         const PixelPlane& plane) const
{
    FileFormatBase::FinalizeSaveOptions(options, snapshots, plane);
    auto* tiff = dynamic_cast<FileSaveOptionsTiff*>(options.get());
    const SnapshotInfo* current = CurrentSnapshot(snapshots);
    if (!tiff || !current || !current->document) return;
    if (!(Used(*tiff) & (FileSaveOptionsBase::UsedLayers | FileSaveOptionsBase::UsedQorvaSpecific))) return;
    const DocumentData* document = current->document.get();
    const QList<unsigned> active = current->ActiveLayers().layerIds;
    TiffLayerVisitor visitor(document->size(), active, document->profile(), document->channelSet(),
                             document->channelType());
    if (document->root()) document->root()->Accept(&visitor);
    tiff->layers.Records().swap(visitor.Records());
}

bool FileFormatTiff::Save(const OptionsPtr& options, ProgressData* progress) const
{
    return Guarded("FileFormatTiff::Save", [&] {
        auto* tiff = dynamic_cast<FileSaveOptionsTiff*>(options.get());
        if (!tiff)
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported operation"));
        const PixelPlane plane = tiff->Plane();
        const ColorSpace space = plane.channelSet(ChannelFilterColor | ChannelFilterExtra).colorSpace();
        const uint32_t used = Used(*tiff);
        TiffFileStruct file(tiff->TargetDevice(), tiff->byteOrder);

        const MetaDataSection* standard = nullptr;
        if (tiff->Metadata()) standard = tiff->Metadata()->GetSection("/STD").get();
        const Resolution resolution = SaveResolution(standard);
        file.SetResolution(resolution.x, resolution.y, resolution.unit);
        if (standard && (used & FileSaveOptionsBase::UsedExif)) DescribeInExif(*tiff, plane, space);

        // The directories are written from the options' metadata: for this
        // save it holds the EXIF places and axes in the frame of the pixels
        // written, and the options get their own back afterwards, so that a
        // save of them again turns nothing twice.
        struct MetadataLease
        {
            FileSaveOptionsTiff* options;
            MetaDataPtr own;
            ~MetadataLease() { options->SetMetadata(own); }
        } lease{tiff, tiff->Metadata()};
        tiff->SetMetadata(WithExifUpright(lease.own, plane.width(), plane.height()));
        const MetaDataPtr metadata = tiff->Metadata();
        file.WriteCommonTags(metadata);
        // The profile the file holds, which its packet names.
        SmartPtr<CMM::cProfile> written;
        QByteArray profile;
        if (used & FileSaveOptionsBase::UsedProfile) {
            written = plane.profile();
            profile = ProfileBytes(written);
        }
        if (profile.isEmpty()) {
            written = StandardProfile(space);
            profile = ProfileBytes(written);
        }
        if (profile.isEmpty()) written = SmartPtr<CMM::cProfile>();
        if (used & FileSaveOptionsBase::UsedExif) {
            file.WriteIPTC(metadata);
            file.WritePhotoshopResources(metadata);
            // The samples of the first page, as WriteImage stores them.
            const bool alpha = (used & FileSaveOptionsBase::UsedAlpha) && plane.hasChannel(ChannelAlpha);
            file.WriteXMP(metadata, plane.width(), plane.height(),
                          int(plane.pixelFormat(alpha ? 3 : 1).count), int(tiff->bitsPerSample), space,
                          written, int(tiff->compression));
        }

        if (!profile.isEmpty())
            file.WriteProfile(reinterpret_cast<const quint8*>(profile.constData()), quint32(profile.size()));

        // A document whose layers give no page (only adjustment or vector
        // layers) is saved flat rather than as a file without an image.
        const bool pages = !tiff->layers.IsEmpty() &&
                           std::any_of(tiff->layers.Records().begin(), tiff->layers.Records().end(),
                                       [](const TIFFLayerStruct& r) { return TIFFLayerStruct::IfPage(r); });
        if ((used & FileSaveOptionsBase::UsedLayers) && pages)
            file.WriteLayerData(options, progress);
        else
            file.WriteImage(options, plane, progress);
        file.WriteThumbnail(options, plane);
        file.Close();
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
