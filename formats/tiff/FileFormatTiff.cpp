// The TIFF format object: the name and signature probe and the image summary
// read through the TIFF file structure.
#include "formats/tiff/FileFormatTiff.h"

#include "formats/core/FileSaveOptionsBase.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tiff/TiffFileStruct.h"

#include <QFile>
#include <QIODevice>

#include <tiffio.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

bool FileFormatTiff::CanLoadFile(QIODevice* device) const
{
    if (!device) return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (device->isOpen()) device->close();
        if (!device->open(QIODevice::ReadOnly)) {
            SetLastError(
                FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not open file")).Message());
            return false;
        }
    }
    if (device->isSequential()) {
        SetLastError(
            FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "File is sequential!")).Message());
        return false;
    }
    if (auto* file = qobject_cast<QFile*>(device)) {
        const QString name = file->fileName();
        if (!name.endsWith(QLatin1String("tif"), Qt::CaseInsensitive) &&
            !name.endsWith(QLatin1String("tiff"), Qt::CaseInsensitive)) {
            SetLastError(BadFileFormatText());
            return false;
        }
    }
    device->seek(0);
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
    if (type == ChannelTypeUInt16) return ChannelTypeUInt16;
    if (type <= ChannelTypeFloat) return ChannelTypeFloat;
    return ChannelTypeUInt8;
}

ChannelSet FileFormatTiff::TrueChannelSet(const ChannelSet& set) const
{
    return ChannelSet::standardChannels(TrueColorSpace(set.colorSpace()), true);
}

bool FileFormatTiff::GetImageInfo(QIODevice* device, ImageInfoStruct& out) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device)) return false;
        TiffFileStruct file(device);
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

bool FileFormatTiff::Unsupported() const
{
    SetLastError(
        FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported operation")).Message());
    return false;
}

bool FileFormatTiff::LoadPlane(QIODevice*, PixelPlane&, ProfilePtr&, MetaDataPtr&, QImage*,
                               ProgressData*) const
{
    return Unsupported();
}

bool FileFormatTiff::LoadMetaInfo(QIODevice*, MetaDataPtr&) const
{
    return Unsupported();
}

FileFormatBase::OptionsPtr FileFormatTiff::CreateNativeSaveOptions(ColorSpace, ChannelType, const SizeT<int>&,
                                                                   BaseCapsFlags, LostFeaturesFlags) const
{
    Unsupported();
    return OptionsPtr();
}

FileFormatBase::OptionsPtr FileFormatTiff::CreateSaveOptions(ColorSpace, ChannelType, const SizeT<int>&,
                                                             BaseCapsFlags, LostFeaturesFlags) const
{
    Unsupported();
    return OptionsPtr();
}

bool FileFormatTiff::Save(const OptionsPtr&, ProgressData*) const
{
    return Unsupported();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
