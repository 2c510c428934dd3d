// The JPEG format object's reading and writing slots.
#include "formats/jpeg/FileFormatJpeg.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/metadata/MetaDataSection.h"
#include "document/metadata/NodeTreeBridge.h"
#include "formats/core/DocumentLoading.h"
#include "formats/core/LostDataList.h"
#include "formats/core/ProgressHelper.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/JpegSourceMgr.h"
#include "formats/jpeg/SaveFacts.h"
#include "formats/jpeg/XmpSaveFacts.h"
#include "formats/options/FileSaveOptionsJpeg.h"
#include "formats/options/OptionsSettings.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tags/TagsFileStruct.h"
#include "pixels/core/PixelFormat.h"
#include "raster/qt/QImageHelpers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QIODevice>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// The preview size asked of a reader that loads a plane with its preview.
constexpr int TwoMaxThumbnailSize = 512;

ColorSpace decodedColorSpace(const JpegFileStruct& jpeg)
{
    switch (jpeg.decompressInfo->out_color_space) {
    case JCS_GRAYSCALE:
        return ColorSpaceGray;
    case JCS_CMYK:
        return ColorSpaceCMYK;
    default:
        return ColorSpaceRGB;
    }
}

// The file's profile (EXIF's first, then the APP2 chunks) checked against the
// colour space, else the colour space's default.
void findProfile(JpegFileStruct& jpeg, PContainerNode root, SmartPtr<CMM::cProfile>& profile)
{
    if (jpeg.LoadExifICCProfile(root, profile) || jpeg.LoadICCProfile(profile))
        FileFormatBase::VerificationProfile(profile, decodedColorSpace(jpeg));
    else
        profile = FileFormatBase::StandardProfile(decodedColorSpace(jpeg));
}

void addFileNodes(JpegFileStruct& jpeg, PContainerNode root)
{
    TakeContainer(TakeContainer(root, "TMP"), "FileHints").AddNode(PDataNode("FileFormat", QString("JPEG")));
    PContainerNode std = TakeContainer(root, "STD");
    // The pixels are read upright: a quarter turn takes the stored rows'
    // resolution to the columns.
    const bool quarter = jpeg.orientation >= 5 && jpeg.orientation <= 8;
    std.AddNode(PDataNode("XResolution", quarter ? jpeg.yResolution : jpeg.xResolution));
    std.AddNode(PDataNode("YResolution", quarter ? jpeg.xResolution : jpeg.yResolution));
    std.AddNode(PDataNode("ResolutionUnit", jpeg.resolutionUnit));
    std.AddNode(PDataNode("Width", int(jpeg.Width())));
    std.AddNode(PDataNode("Height", int(jpeg.Height())));
    const QByteArrayList parts = jpeg.LeftOutParts();
    if (!parts.isEmpty()) TakeContainer(root, "TMP").AddNode(PDataNode(kLeftOutPartsValue, parts.join(',')));
}

// The focal-plane resolution counts pixels of the saved image per unit of
// the sensor: when the image size changes, it changes with it, so that the
// sensor size and the crop factor computed from the two stay those of the
// camera.
void KeepSensorScale(PContainerNode exif, int width, int height)
{
    const PDataNode oldWidth = exif.GetDataNode("PixelXDimension");
    const PDataNode oldHeight = exif.GetDataNode("PixelYDimension");
    const double w = oldWidth.isEmpty() ? 0.0 : oldWidth.GetDoubleValue(0);
    const double h = oldHeight.isEmpty() ? 0.0 : oldHeight.GetDoubleValue(0);
    const std::pair<const char*, double> scales[] = {
        {"FocalPlaneXResolution", w > 0 ? width / w : 1.0},
        {"FocalPlaneYResolution", h > 0 ? height / h : 1.0},
    };
    for (const auto& [name, scale] : scales) {
        const PDataNode node = exif.GetDataNode(name);
        if (node.isEmpty() || scale == 1.0) continue;
        exif.AddNode(PDataNode(name, node.GetDoubleValue(0) * scale));
    }
    exif.AddNode(PDataNode("PixelXDimension", width));
    exif.AddNode(PDataNode("PixelYDimension", height));
}

// What the metadata read left out of a file, one warning line each.
void warnLeftOut(const FileFormatJpeg& format, const JpegFileStruct& jpeg)
{
    if (jpeg.xmpPacketsLeftOut > 0)
        format.AddLoadWarning(
            QCoreApplication::translate("FileFormat", "XMP packets that could not be read were left out: %1.")
                .arg(jpeg.xmpPacketsLeftOut));
    const std::size_t comments = jpeg.Source() ? jpeg.Source()->commentsLeftOut : 0;
    if (comments > 0)
        format.AddLoadWarning(
            QCoreApplication::translate("FileFormat", "Comments past the first %1 were left out: %2.")
                .arg(MyJpegSourceMgr::MaxComments)
                .arg(qulonglong(comments)));
}

bool notJpegMessage(const QString& message)
{
    return message.contains(QLatin1String("Not a JPEG file"));
}

} // namespace

ColorSpace FileFormatJpeg::TrueColorSpace(ColorSpace space) const
{
    return space == ColorSpaceGray || space == ColorSpaceCMYK ? space : ColorSpaceRGB;
}

ChannelType FileFormatJpeg::TrueChannelType(ChannelType) const
{
    return ChannelTypeUInt8;
}

ChannelSet FileFormatJpeg::TrueChannelSet(const ChannelSet& set) const
{
    const ColorSpace space = set.colorSpace();
    return ChannelSet::standardChannels(
        space == ColorSpaceGray || space == ColorSpaceCMYK ? space : ColorSpaceRGB, false);
}

bool FileFormatJpeg::CanLoadFile(QIODevice* device) const
{
    if (!device) return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (device->isOpen()) device->close();
        if (!device->open(QIODevice::ReadOnly)) return false;
    }
    try {
        JpegFileStruct jpeg(device, false);
        if (jpeg.ReadHeader(false, false) == JPEG_HEADER_OK) return true;
        SetLastError(BadFileFormatText());
    } catch (const FileFormatError& error) {
        SetLastError(notJpegMessage(error.Message()) ? BadFileFormatText() : error.Message());
    } catch (...) {
        SetLastError(UnknownExceptionText());
    }
    return false;
}

bool FileFormatJpeg::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded(nullptr, [&] {
        JpegFileStruct jpeg(device, false);
        if (jpeg.ReadHeader(false, true) != JPEG_HEADER_OK) {
            SetLastError(BadFileFormatText());
            return false;
        }
        return jpeg.GetImageInfo(info);
    });
}

bool FileFormatJpeg::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                               MetaDataPtr& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded("FileFormatJpeg::LoadPlane", [&] {
        JpegFileStruct jpeg(device, false);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK) return false;
        PContainerNode root;
        jpeg.GetResolution();
        jpeg.ReadMetaData(root);
        // The preview's reduced picture is picked from the rows as they are
        // decoded: a reduced decode would read and entropy-decode the whole
        // file a second time. One side keeps at least TwoMaxThumbnailSize.
        PixelPlane reduced;
        const unsigned n =
            preview ? JpegFileStruct::ReductionFor(jpeg.Width(), jpeg.Height(), TwoMaxThumbnailSize) : 1;
        jpeg.ReadImage(plane, jpeg.orientation, progress, n > 1 ? &reduced : nullptr, n);
        if (jpeg.dataDamaged) AddLoadWarning(IncompleteImageText());
        warnLeftOut(*this, jpeg);
        findProfile(jpeg, root, profile);
        if (metadata) {
            addFileNodes(jpeg, root);
            NodeContainerToMetaData(metadata, root);
        }
        if (preview) {
            PixelPlane thumbnail;
            if (jpeg.LoadThumbnail(root, thumbnail, 256, nullptr)) {
                ThumbnailToQImage(*preview, thumbnail, 256);
            } else {
                // Without a reduction the picture is the plane itself; the
                // copy shares its channels and is gone before the plane's
                // tiles are marked below.
                PixelPlane shown(n > 1 ? reduced : plane);
                shown.dropChannel(ChannelAlpha);
                shown.setProfile(profile);
                ThumbnailToQImage(*preview, shown, 256);
            }
            CheckMonotone(plane);
        }
        return true;
    });
}

bool FileFormatJpeg::LoadMetaInfo(QIODevice* device, MetaDataPtr& metadata) const
{
    if (!metadata || !CanLoadFile(device)) return false;
    return Guarded(nullptr, [&] {
        JpegFileStruct jpeg(device, false);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK) return false;
        PContainerNode root;
        if (!jpeg.ReadMetaData(root)) return false;
        addFileNodes(jpeg, root);
        NodeContainerToMetaData(metadata, root);
        return true;
    });
}

bool FileFormatJpeg::LoadThumbnail(QIODevice* device, QImage& image, unsigned size,
                                   ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded(nullptr, [&] {
        JpegFileStruct jpeg(device, true);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK) return false;
        PContainerNode root;
        PixelPlane plane;
        if (jpeg.ReadMetaData(root) && jpeg.LoadThumbnail(root, plane, size, progress))
            return ThumbnailToQImage(image, plane, int(size));
        const unsigned n = JpegFileStruct::ReductionFor(jpeg.Width(), jpeg.Height(), size);
        jpeg.ReadScaledImage(plane, n, false, jpeg.orientation, progress);
        SmartPtr<CMM::cProfile> profile;
        findProfile(jpeg, root, profile);
        plane.setProfile(profile);
        return ThumbnailToQImage(image, plane, int(size));
    });
}

std::list<SizeT<int>> FileFormatJpeg::GetThumbnailSizes(QIODevice* device) const
{
    std::list<SizeT<int>> sizes;
    if (!CanLoadFile(device)) return sizes;
    try {
        JpegFileStruct jpeg(device, false);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK) {
            SetLastError(BadFileFormatText());
            return sizes;
        }
        PContainerNode root;
        if (!jpeg.ReadMetaData(root)) {
            sizes.push_back(SizeT<int>(int(jpeg.Width()), int(jpeg.Height())));
            return sizes;
        }
        return jpeg.GetSizesOfImages(root);
    } catch (const FileFormatError& error) {
        SetLastError(notJpegMessage(error.Message()) ? BadFileFormatText() : error.Message());
    } catch (...) {
        SetLastError(UnknownExceptionText());
    }
    return std::list<SizeT<int>>();
}

namespace {

// Resolutions converted from other units (a PNG's 2834 px/m is 71.98 dpi) must
// round to the nearest whole density rather than lose most of a unit.
UINT16 JfifDensity(double resolution)
{
    if (!(resolution > 0)) return 0;
    return UINT16(std::min(std::lround(resolution), 65535L));
}

struct JfifResolution
{
    UINT8 unit; // 1 dots per inch, 2 per centimetre
    UINT16 x, y;
};

// JFIF holds whole densities per inch or per centimetre. A resolution held
// in the one unit may be whole only in the other: every bitmap's 2835 px/m
// is 28.35 px/cm, which is 28 per cm (71.12 dpi) but 72 per inch. The unit
// whose whole numbers come nearer the resolution is written, so that the
// header says what the EXIF beside it says.
JfifResolution JfifFor(double x, double y, unsigned unit)
{
    const double toInch = unit == 2 ? 1.0 : 2.54;
    auto error = [](double value) {
        if (!(value > 0)) return 0.0;
        return std::fabs(double(JfifDensity(value)) - value) / value;
    };
    const JfifResolution inch{1, JfifDensity(x * toInch), JfifDensity(y * toInch)};
    const JfifResolution cm{2, JfifDensity(x * toInch / 2.54), JfifDensity(y * toInch / 2.54)};
    const double inchError = error(x * toInch) + error(y * toInch);
    const double cmError = error(x * toInch / 2.54) + error(y * toInch / 2.54);
    // The unit held wins a tie.
    if (unit == 2) return cmError < inchError ? cm : inch;
    return inchError < cmError ? inch : cm;
}

QByteArray profileBytes(const SmartPtr<CMM::cProfile>& profile)
{
    return profile ? profile->EmbeddedBytes() : QByteArray();
}

// The directories of the Exif segment a save writes, with what EXIF asks of
// every JPEG file: how its chroma samples sit and how its components are
// ordered (YCbCr for colour, Y alone for grey; a CMYK file has none of
// those components, which the code 0 of each says, as readers require the
// tag in every JPEG file), and the Flashpix version where the source gave
// none.
PContainerNode ExifTree(const FileFormatBase::MetaDataPtr& metadata, const SaveFacts& facts,
                        const PixelPlane& plane, int colorMode)
{
    PContainerNode ifd0 = SavedIfd0(metadata, facts);
    ifd0.AddNode(PDataNode("YCbCrPositioning", 1));
    PContainerNode exif = SectionTree(metadata, "/EXIF", "EXIF");
    exif.AddNode(PDataNode("ExifVersion", QString::fromLatin1(TagsFileStruct::ExifVersionFor(exif))));
    exif.AddNode(PDataNode("ColorSpace", ExifColorSpace(plane.profile(), colorMode == JCS_RGB)));
    if (colorMode == JCS_RGB)
        exif.AddNode(PDataNode("ComponentsConfiguration", QByteArray("\1\2\3\0", 4)));
    else if (colorMode == JCS_GRAYSCALE)
        exif.AddNode(PDataNode("ComponentsConfiguration", QByteArray("\1\0\0\0", 4)));
    else if (colorMode == JCS_CMYK)
        exif.AddNode(PDataNode("ComponentsConfiguration", QByteArray(4, '\0')));
    if (exif.GetDataNode("FlashpixVersion").isEmpty())
        exif.AddNode(PDataNode("FlashpixVersion", QByteArray("0100")));
    KeepTimesOfTheSave(ifd0, exif);
    if (facts.created.isValid()) exif.AddNode(PDataNode("DateTimeOriginal", facts.created));
    KeepSensorScale(exif, plane.width(), plane.height());
    ifd0.AddNode(exif);
    // Where the picture was taken stays true of the saved file.
    const PContainerNode gps = SectionTree(metadata, "/GPS", "GPS");
    if (gps) ifd0.AddNode(gps);
    return ifd0;
}

} // namespace

void FileFormatJpeg::CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile,
                                     const MetaDataPtr& metadata, BaseCapsFlags& features,
                                     LostFeaturesFlags& lost) const
{
    FileFormatBase::CollectFeatures(plane, profile, metadata, features, lost);
    if (!metadata) return;
    if (!JpegFileStruct::XmpFits(metadata)) lost |= LostXmp;
    // A packet that still names its extension was read without all of it:
    // the parts that came could not be joined and are not written.
    if (JpegFileStruct::XmpLacksItsExtension(metadata)) lost |= LostXmp;
    // A packet the save cannot read whole keeps only its standard part.
    if (XmpCutBySaving(metadata)) lost |= LostXmp;
    if (JpegFileStruct::CommentsLeftOut(metadata)) lost |= LostComments;
    if (!features.testFlag(CapMetadata)) return;
    // One marker segment holds the whole Exif block: the values that make it
    // too long are left out by the writer, the largest first.
    QByteArray payload;
    const QByteArrayList left =
        JpegFileStruct::FitExif(ExifTree(metadata, ReadSaveFacts(metadata), plane, JCS_RGB), payload);
    for (const QByteArray& name : left)
        lost |= name == "MakerNote" ? LostMakerNote : LostLongExifValues;
}

bool FileFormatJpeg::Save(const OptionsPtr& options, ProgressData* progress) const
{
    return Guarded("FileFormatJpeg::Save", [&] {
        const auto* jpegOptions = dynamic_cast<const FileSaveOptionsJpeg*>(options.get());
        const PixelPlane& plane = options->Plane();
        // Places and axes of the EXIF block given in the frame of the pixels written.
        const shared_ptr<MetaData> metadata =
            WithExifUpright(options->Metadata(), plane.width(), plane.height());
        const uint32_t features = uint32_t(options->Features());
        const uint32_t used = options->UsedOptions();
        const int colorMode = jpegOptions ? jpegOptions->colorMode : JCS_RGB;
        const int quality = jpegOptions ? int(jpegOptions->quality) : 90;
        const ColorSpace space = plane.channelSet(ChannelFilterColor | ChannelFilterExtra).colorSpace();

        int components = 0;
        switch (colorMode) {
        case JCS_RGB:
            components = 3;
            break;
        case JCS_CMYK:
            components = 4;
            break;
        case JCS_GRAYSCALE:
            components = 1;
            break;
        default:
            qCritical("FileFormatJpeg::Save() : Unsupported color space\n");
            SetLastError(QCoreApplication::translate("FileFormat", "Unsupported color space!"));
            return false;
        }
        const ColorSpace rowSpace = colorMode == JCS_RGB    ? ColorSpaceRGB
                                    : colorMode == JCS_CMYK ? ColorSpaceCMYK
                                                            : ColorSpaceGray;

        JpegFileStruct jpeg(options->TargetDevice());
        jpeg_compress_struct* info = jpeg.compressInfo;
        info->image_width = JDIMENSION(plane.width());
        info->image_height = JDIMENSION(plane.height());
        info->in_color_space = J_COLOR_SPACE(colorMode);
        info->input_components = components;
        jpeg.SetDefaults();
        info->optimize_coding = TRUE;
        jpeg.SetQuality(quality);
        info->write_Adobe_marker = TRUE;

        const SaveFacts facts = ReadSaveFacts(metadata);
        const JfifResolution density = JfifFor(facts.x, facts.y, facts.unit);
        info->density_unit = density.unit;
        info->X_density = density.x;
        info->Y_density = density.y;
        jpeg.StartCompress(TRUE);

        // The profile the file holds, which its packet names.
        FileFormatBase::ProfilePtr held;
        QByteArray profile;
        if (plane.profile() && (features & 0x4) && (used & 0x4)) {
            held = plane.profile();
            profile = profileBytes(held);
        }
        if (profile.isEmpty()) {
            held = FileFormatBase::StandardProfile(space);
            profile = profileBytes(held);
        }
        if (profile.isEmpty()) held = FileFormatBase::ProfilePtr();

        if (metadata && (features & 0x8) && (used & 0x8)) {
            const PContainerNode exif = ExifTree(metadata, facts, plane, colorMode);
            jpeg.WriteExif(exif);
            jpeg.WriteIPTC(metadata);
            jpeg.WriteDucky(metadata);
            // The packet says what the EXIF block says of this save.
            const PDataNode written = exif.GetDataNode("DateTime");
            XmpSaveFacts xmpFacts;
            xmpFacts.width = plane.width();
            xmpFacts.height = plane.height();
            if (!written.isEmpty()) xmpFacts.modified = written.GetValue(0).toDateTime();
            xmpFacts.format = "image/jpeg";
            xmpFacts.bitsPerSample = SampleBits(components, 8);
            TakeColour(xmpFacts, rowSpace, held);
            TakeInstance(xmpFacts, metadata, "JPEG");
            TakeExifCopies(xmpFacts, exif.GetSubContainer("EXIF"), facts.x, facts.y, facts.unit);
            jpeg.WriteXMP(WithXmpMatchingSave(metadata, xmpFacts));
        }
        // The comments have no switch of their own: they stay as read.
        jpeg.WriteComments(metadata);

        jpeg.WriteProfile(reinterpret_cast<const unsigned char*>(profile.constData()),
                          unsigned(profile.size()));

        ProgressHelper helper(progress, plane.height());
        const PixelFormat format(ChannelSet::standardChannels(rowSpace, false), ChannelTypeUInt8);
        // The encoder takes a band of rows per call: the tiles are read once
        // a band rather than once a row, and the band stays in the cache on
        // its way from the tiles to the encoder.
        constexpr int band = 16;
        const std::size_t rowBytes = std::size_t(plane.width()) * std::size_t(components);
        std::vector<unsigned char> rows(rowBytes * band, 0);
        std::vector<unsigned char*> pointers(band, nullptr);
        for (int i = 0; i < band; ++i)
            pointers[std::size_t(i)] = rows.data() + rowBytes * std::size_t(i);
        while (info->next_scanline < info->image_height) {
            const int top = int(info->next_scanline);
            const int count = std::min(band, plane.height() - top);
            getData(plane, RectT<int>(0, top, plane.width(), top + count), rows.data(), unsigned(rowBytes),
                    format);
            if (colorMode == JCS_CMYK) {
                for (std::size_t i = 0; i < rowBytes * std::size_t(count); ++i)
                    rows[i] = static_cast<unsigned char>(~rows[i]);
            }
            const unsigned written = jpeg.WriteScanlines(pointers.data(), unsigned(count));
            for (unsigned i = 0; i < written; ++i)
                helper.NextStep();
        }
        jpeg.FinishCompress();
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
