// The probes of the raw fronts and the answers of the fronts that read no
// pixels of their own.
#include "formats/rawfronts/RawFormats.h"

#include <QCoreApplication>

namespace Qorva {
namespace Document {
namespace FileFormat {

QString UnsupportedCameraRawText()
{
    return QCoreApplication::translate("FileFormat", "Unsupported camera raw format");
}

bool FileFormatKdc::CanLoadFile(QIODevice* device) const
{
    // Tag 272 is TIFF's Model entry, so the KODAK prefix is looked for in the model text, whereas
    // the SRW probe tests tag 271, Make.
    return ProbeTiffMaker(device, /*nameTag=*/272, "KODAK");
}

bool FileFormatSRW::CanLoadFile(QIODevice* device) const
{
    return ProbeTiffMaker(device, /*nameTag=*/271, "SAMSUNG");
}

bool FileFormatMos::CanLoadFile(QIODevice* device) const
{
    return ProbeTiffTag(device, 34310);
}

bool FileFormatRw2::CanLoadFile(QIODevice* device) const
{
    // The explicit length of 4 keeps the zero byte: built from the literal alone, the second
    // signature would end at "MM" and match the start of every big-endian TIFF.
    return ProbeSignature(device, QByteArray("IIU\0", 4), QByteArray("MM\0U", 4));
}

bool RefusingRawFront::CanLoadFile(QIODevice*) const
{
    // The device is never touched, so a null or closed one gets the same answer.
    SetLastError(BadFileFormatText());
    return false;
}

bool RefusingRawFront::LoadPlane(QIODevice* device, PixelPlane&, ProfilePtr&, MetaDataPtr&, QImage*,
                                 ProgressData*) const
{
    return CanLoadFile(device);
}

bool RefusingRawFront::LoadMetaInfo(QIODevice* device, MetaDataPtr&) const
{
    return CanLoadFile(device);
}

bool RefusingRawFront::GetImageInfo(QIODevice* device, ImageInfoStruct&) const
{
    return CanLoadFile(device);
}

std::list<SizeT<int>> RefusingRawFront::GetThumbnailSizes(QIODevice* device) const
{
    // Called only for the error text it sets; an empty list alone would give no reason.
    CanLoadFile(device);
    return {};
}

bool RefusingRawFront::LoadThumbnail(QIODevice* device, QImage&, unsigned, ProgressData*) const
{
    return CanLoadFile(device);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
