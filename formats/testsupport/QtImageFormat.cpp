/*
 * Adapts QImageReader and QImageWriter to the format interface, with one object serving one Qt
 * format name. The loading methods first check the content through CanLoadFile, which also rewinds
 * the device for the reader that follows. Pixels pass through a QImage on their way to or from a
 * PixelPlane, and failures are thrown as FileFormatError inside a Guarded call. The capability
 * flags given at construction decide whether alpha is kept and whether save options are offered.
 */
#include "formats/testsupport/QtImageFormat.h"

#include "formats/core/DocumentLoading.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/core/ProgressHelper.h"
#include "formats/stream/FileFormatError.h"

#include "color/planes/PixelPlane.h"
#include "raster/qt/QImageBridge.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace testsupport {

using namespace DataStorage;

// The extension and filter are kept as bare pointers, so they must outlive the format; the
// factories below pass string literals.
QtImageFormat::QtImageFormat(const QByteArray& qtFormat, eFileType type, const char* extension,
                             const char* filter, BaseCapsFlags caps)
    : m_qtFormat(qtFormat), m_type(type), m_extension(extension), m_filter(filter), m_caps(caps)
{
}

bool QtImageFormat::CanLoadFile(QIODevice* device) const
{
    // A device that cannot seek is refused, since detection has to start at the first byte.
    if (!device || !device->seek(0)) return false;
    const bool mine = QImageReader::imageFormat(device) == m_qtFormat;
    // Rewinds again so that a reader opened on the same device starts at the file's signature.
    device->seek(0);
    return mine;
}

ColorSpace QtImageFormat::TrueColorSpace(ColorSpace) const
{
    return ColorSpaceRGB;
}

ChannelType QtImageFormat::TrueChannelType(ChannelType) const
{
    return ChannelTypeUInt8;
}

ChannelSet QtImageFormat::TrueChannelSet(const ChannelSet& set) const
{
    // Whatever colour channels are asked for, the answer is RGB; only the presence of alpha
    // carries over from the request.
    return ChannelSet::standardChannels(ColorSpaceRGB, set.flags[ChannelAlpha] != 0);
}

bool QtImageFormat::LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr&, MetaDataPtr& metadata, QImage*,
                              ProgressData* progress) const
{
    return Guarded("QtImageFormat::LoadPlane", [&] {
        // The two steps match the two NextStep calls, one after decoding and one after conversion
        // and metadata.
        ProgressHelper helper(progress, 2);
        if (!CanLoadFile(device)) throw FileFormatError(BadFileFormatText());
        QImageReader reader(device, m_qtFormat);
        // Pixels stay in their stored orientation; an orientation tag in the file is not applied,
        // so width and height are not swapped.
        reader.setAutoTransform(false);
        QImage image;
        if (!reader.read(&image) || image.isNull())
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
        helper.NextStep();
        QImage2DataStorage(out, image, /*intoPlane=*/false, /*addAlpha=*/false);
        // Alpha survives only if both the format and the decoded image have it: a PNG without an
        // alpha channel loses it here, and a JPEG always does.
        if (!m_caps.testFlag(CapTransparency) || !image.hasAlphaChannel()) out.dropChannel(ChannelAlpha);
        CheckMonotone(out);
        // Metadata passed in by the caller is kept and only gains the hint, whereas LoadMetaInfo
        // replaces whatever it was given.
        if (!metadata) metadata = MetaDataPtr(new MetaData);
        metadata.data()
            ->rwGetSection("/TMP/FileHints")
            .data()
            ->SetValue("FileFormat", QString::fromLatin1(m_extension));
        helper.NextStep();
        return true;
    });
}

bool QtImageFormat::LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device)) throw FileFormatError(BadFileFormatText());
        out = MetaDataPtr(new MetaData);
        out.data()
            ->rwGetSection("/TMP/FileHints")
            .data()
            ->SetValue("FileFormat", QString::fromLatin1(m_extension));
        return true;
    });
}

bool QtImageFormat::GetImageInfo(QIODevice* device, ImageInfoStruct& out) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device)) throw FileFormatError(BadFileFormatText());
        QImageReader reader(device, m_qtFormat);
        // The size is asked of the reader without decoding the image here; an invalid size is
        // treated as damage.
        const QSize size = reader.size();
        if (!size.isValid())
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
        const bool alpha = m_caps.testFlag(CapTransparency) && reader.imageFormat() == QImage::Format_ARGB32;
        out.width = size.width();
        out.height = size.height();
        out.bitsPerSample = 8;
        out.samplesPerPixel = alpha ? 4 : 3;
        out.colorSpace = ColorSpaceRGB;
        out.channelType = ChannelTypeUInt8;
        return true;
    });
}

FileFormatBase::OptionsPtr QtImageFormat::CreateNativeSaveOptions(ColorSpace, ChannelType, const SizeT<int>&,
                                                                  BaseCapsFlags features,
                                                                  LostFeaturesFlags lost) const
{
    // A format without CapSave answers with an empty pointer, so callers must test the result
    // before using it.
    if (!m_caps.testFlag(CapSave)) return OptionsPtr();
    OptionsPtr options(new FileSaveOptionsBase(this, features, lost));
    options->SetUsedAlpha(m_caps.testFlag(CapTransparency));
    return options;
}

FileFormatBase::OptionsPtr QtImageFormat::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                            const SizeT<int>& size, BaseCapsFlags features,
                                                            LostFeaturesFlags lost) const
{
    // There is no separate set of options for converted images; both entry points give the same
    // result.
    return CreateNativeSaveOptions(space, type, size, features, lost);
}

bool QtImageFormat::Save(const OptionsPtr& options, ProgressData* progress) const
{
    return Guarded("QtImageFormat::Save", [&] {
        ProgressHelper helper(progress, 2);
        QImage image;
        // The plane and the target device both come from the options, so they must be set before
        // saving. The image is forced to RGB because the writer is given no other colour model.
        DataStorage2QImage(image, options->Plane(), /*forceRGB=*/true);
        helper.NextStep();
        QImageWriter writer(options->TargetDevice(), m_qtFormat);
        if (!writer.write(image))
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Write error!"));
        helper.NextStep();
        return true;
    });
}

// The caller owns the returned object, here and in NewQtJpegFormat.
QtImageFormat* NewQtPngFormat()
{
    return new QtImageFormat("png", FileTypePNG, "png", "Portable Network Graphics (*.png)",
                             CapSave | CapTransparency);
}

QtImageFormat* NewQtJpegFormat()
{
    // "jpeg" is the name Qt reports and CanLoadFile compares with, while "jpg" is what goes into
    // the file hints. Leaving out CapTransparency makes loading drop alpha and save options start
    // with alpha unused.
    return new QtImageFormat("jpeg", FileTypeJPEG, "jpg", "Joint Photographic Experts Group (*.jpg *.jpeg)",
                             CapSave);
}

} // namespace testsupport
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
