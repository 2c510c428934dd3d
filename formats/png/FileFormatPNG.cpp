#include "formats/png/FileFormatPNG.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "formats/core/DocumentLoading.h"
#include "formats/core/PreviewReading.h"
#include "formats/options/FileSaveOptionsPNG.h"
#include "formats/options/OptionsSettings.h"
#include "formats/png/PngFileStruct.h"
#include "formats/samples/SampleConverters.h"
#include "formats/stream/FileFormatError.h"
#include "raster/qt/QImageHelpers.h"

#include <QIODevice>
#include <QImage>

#include <cmath>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};

void StoreMetadata(PngFileStruct& file, FileFormatBase::MetaDataPtr& metadata)
{
    MetaData* data = metadata.data();
    MetaDataSection* std = data->rwGetSection("/STD").data();
    std->SetValue("XResolution", file.xResolution);
    std->SetValue("YResolution", file.yResolution);
    std->SetValue("ResolutionUnit", int(file.resolutionUnit));
    std->SetValue("Width", uint(file.width));
    std->SetValue("Height", uint(file.height));
    data->rwGetSection("/TMP/FileHints").data()->SetValue("FileFormat", QString("PNG"));
    if (file.ReadtIME()) data->rwGetSection("/TMP/IFD0").data()->SetValue("DateTime", file.modificationTime);
}

int ScreenResolution()
{
    const OptionsSettings settings;
    return int(settings.Read().Integer("Units/ScreenResolution", 72));
}

unsigned RoundHalfAway(double value)
{
    const double rounded = std::round(value);
    if (!(rounded > 0)) return 0;
    return rounded >= 4294967295.0 ? 4294967295u : unsigned(rounded);
}

} // namespace

FileFormatPNG::FileFormatPNG()
    : FlatFileFormat({"png", "Portable Network Graphics (*.png)", CapSave | CapTransparency | CapProfile,
                      FileTypePNG, /*maxImageDimension=*/std::numeric_limits<uint32_t>::max(), kSignature, 8,
                      /*needsSeek=*/false})
{
}

ColorSpace FileFormatPNG::TrueColorSpace(ColorSpace space) const
{
    return space == ColorSpaceGray ? ColorSpaceGray : ColorSpaceRGB;
}

ChannelType FileFormatPNG::TrueChannelType(ChannelType type) const
{
    return type == ChannelTypeUInt16 ? ChannelTypeUInt16 : ChannelTypeUInt8;
}

ChannelSet FileFormatPNG::TrueChannelSet(const ChannelSet& set) const
{
    return ChannelSet::standardChannels(set.colorSpace() == ColorSpaceGray ? ColorSpaceGray : ColorSpaceRGB,
                                        true);
}

bool FileFormatPNG::LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                              QImage* preview, ProgressData* progress) const
{
    return Guarded("FileFormatPNG::LoadPlane", [&] {
        if (!CanLoadFile(device)) return false;
        PngFileStruct file(device);
        file.ReadHeader();
        file.ReadProfile(profile);
        if (!profile) profile = FileFormatBase::StandardProfile(file.colorSpace);
        ReadImageWithPreview(file, out, profile, preview, progress);
        if (file.imageDataEnded) AddLoadWarning(IncompleteImageText());
        if (metadata) StoreMetadata(file, metadata);
        CheckMonotone(out);
        return true;
    });
}

bool FileFormatPNG::LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device) || !out) return false;
        PngFileStruct file(device);
        file.ReadHeader();
        StoreMetadata(file, out);
        return true;
    });
}

bool FileFormatPNG::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device)) return false;
        PngFileStruct file(device);
        file.ReadHeader();
        info.width = int32_t(file.width);
        info.height = int32_t(file.height);
        info.bitsPerSample = file.bitDepth;
        info.samplesPerPixel = file.samplesPerPixel;
        info.colorSpace = file.colorSpace;
        return true;
    });
}

bool FileFormatPNG::LoadThumbnail(QIODevice* device, QImage& image, unsigned size,
                                  ProgressData* progress) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device)) return false;
        PngFileStruct file(device);
        file.ReadHeader();
        ProfilePtr profile;
        file.ReadProfile(profile);
        PixelPlane plane;
        file.ReadScaledImage(plane, PngFileStruct::PreviewFactor(file.width, file.height, size), progress);
        return ProfiledThumbnail(image, plane, profile, size);
    });
}

bool FileFormatPNG::Save(const OptionsPtr& options, ProgressData* progress) const
{
    return Guarded("FileFormatPNG::Save", [&] {
        const FileSaveOptionsPNG* png = dynamic_cast<const FileSaveOptionsPNG*>(options.get());
        if (!png) return false;
        const PixelPlane& plane = png->Plane();
        const bool alpha = png->Features().testFlag(CapTransparency) &&
                           (png->UsedOptions() & FileSaveOptionsBase::UsedAlpha) &&
                           plane.hasChannel(ChannelAlpha);
        const ColorSpace space = plane.channelSet(alpha ? 3 : 1).colorSpace();
        if (space != ColorSpaceGray && space != ColorSpaceRGB) return false;
        const bool sixteen = png->bitDepth == 16;
        if (plane.colorChannelType() != (sixteen ? ChannelTypeUInt16 : ChannelTypeUInt8))
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported bit depth!"));

        PngFileStruct file(png->TargetDevice());
        file.width = quint32(plane.width());
        file.height = quint32(plane.height());
        file.bitDepth = quint8(sixteen ? 16 : 8);
        file.colorType = quint8((space == ColorSpaceGray ? 0 : 2) | (alpha ? 4 : 0));
        file.interlaceMethod = png->interlaced ? 1 : 0;
        file.samplesPerPixel = quint8((space == ColorSpaceGray ? 1 : 3) + (alpha ? 1 : 0));
        file.WriteHeader();
        file.modificationTime = QDateTime::currentDateTime();
        file.WritetIME();
        file.WritetEXt();
        if (png->resolution) {
            const int screen = ScreenResolution();
            double x = screen / 0.0254, y = screen / 0.0254;
            const MetaDataSection::Ptr section =
                png->Metadata() ? png->Metadata()->GetSection("/STD") : MetaDataSection::Ptr();
            if (section && section->IsExistValue("XResolution") && section->IsExistValue("YResolution") &&
                section->IsExistValue("ResolutionUnit")) {
                const double xr = section->GetValue("XResolution").toDouble();
                const double yr = section->GetValue("YResolution").toDouble();
                if (section->GetValue("ResolutionUnit").toInt() != 2) {
                    x = xr * 100.0;
                    y = yr * 100.0;
                } else {
                    x = xr / 0.0254;
                    y = yr / 0.0254;
                }
            }
            file.WritepHYs(RoundHalfAway(x), RoundHalfAway(y));
        }
        const bool withProfile =
            png->Features().testFlag(CapProfile) && (png->UsedOptions() & FileSaveOptionsBase::UsedProfile);
        file.WriteProfile(withProfile && plane.profile() ? plane.profile()
                                                         : FileFormatBase::StandardProfile(space));
        if (sixteen)
            file.WriteImage<SaveArray16>(plane, alpha, png->compression, progress);
        else
            file.WriteImage<SaveArray8>(plane, alpha, png->compression, progress);
        file.WriteEnd();
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
