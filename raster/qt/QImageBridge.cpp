// The two directions of the Qt image bridge. Both pick a layout for the other
// side, ask the colour bridge for a converter between the two layouts and
// profiles, and fall back to the store's plain interleaved transfer (sample
// types only) when there is nothing to convert.
#include "raster/qt/QImageBridge.h"

#include "color/bridge/ConvertingTransfers.h"
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/planes/DataPalette.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/planes/PyramidLevel.h"
#include "pixels/convert/ConvertMemory.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <QImage>
#include <QVector>

#include <cstdint>

namespace Qorva {
namespace DataStorage {

namespace {

// Evaluated without a precomputed device link: a bridge call converts one
// image, too few pixels to pay for building the table.
CMM::eXForm_Flags bridgeFlags()
{
    return CMM::eXForm_Flags(CMM::XForm_NoPrecalculation);
}

PixelFormat oneChannel8(Channel id)
{
    const int ids[] = {id, ChannelListEnd};
    return PixelFormat(ids, ChannelTypeUInt8);
}

bool holds(const PixelFormat& format, Channel id)
{
    return format.indexOf[id] >= 0;
}

// Only colour channels and Alpha travel between a plane and a Qt pixel: a
// mask, selection or extra channel would otherwise land in (or be taken
// from) the image's alpha byte, since converters pass extra channels by position.
PixelFormat imageChannels(PixelFormat format)
{
    format.removeChannels(ChannelSet(3, ChannelMask, ChannelSelection, ChannelExtra));
    return format;
}

// The alpha byte of a 32-bit Qt pixel alone, the colour bytes skipped.
PixelFormat alphaByteOfQrgba()
{
    PixelFormat format;
    format.addChannel(ChannelNone, ChannelTypeUInt8);
    format.addChannel(ChannelNone, ChannelTypeUInt8);
    format.addChannel(ChannelNone, ChannelTypeUInt8);
    format.addChannel(ChannelAlpha, ChannelTypeUInt8);
    return format;
}

QVector<QRgb> grayRamp()
{
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    return table;
}

QVector<QRgb> paletteTable(const DataPalettePtr& palette)
{
    QVector<QRgb> table;
    if (!palette) return table;
    const int count = qBound(0, palette->count, int(DataPalette::MaxEntries));
    table.reserve(count);
    for (int i = 0; i < count; ++i)
        table.append(QRgb(palette->entries[i]));
    return table;
}

// Format_RGB32 requires 0xFF in every alpha byte.
void makeOpaque(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            row[4 * x + 3] = 0xFF;
    }
}

// Whether the source's Alpha channel holds one value that shows as fully
// opaque in an 8-bit image; only such an alpha may be dropped. A uniformly
// transparent layer must stay transparent.
template <class C> bool alphaUniformlyFull(const C& source)
{
    const DataChannel* alpha = source.channelReadOnly(source.bounds(), ChannelAlpha);
    if (!alpha || alpha->type() < ChannelTypeDouble || alpha->type() > ChannelTypeUInt8) return false;
    unsigned char value[8] = {};
    if (!alpha->isMonotone(value)) return false;
    std::uint8_t alpha8 = 0;
    return convertMemory(&alpha8, value, ChannelTypeUInt8, alpha->type(), 1) && alpha8 == 0xFF;
}

} // namespace

template <class Container>
bool QImage2DataStorage(Container& plane, const QImage& image, bool intoPlane, bool addAlpha)
{
    QImage work;
    PixelFormat layout;
    if (image.format() == QImage::Format_Indexed8 && image.isGrayscale()) {
        work = image;
        layout = oneChannel8(ChannelGray);
    } else if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        work = image;
        layout = PixelFormat::qrgbaFormat();
    } else {
        // Also un-premultiplies a premultiplied image.
        work = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        layout = PixelFormat::qrgbaFormat();
    }
    // A conversion that could not allocate its image is a failure, not an empty picture.
    if (work.isNull() && !image.isNull()) return false;

    const SizeT<int> size(work.width(), work.height());
    const uchar* bits = work.constBits();
    const unsigned stride = unsigned(work.bytesPerLine());
    // Qt documents RGB32 pixels as 0xffRRGGBB, but an image made over foreign
    // memory may carry anything in that byte; the pixels are opaque whatever it holds.
    const bool opaque32 = work.format() == QImage::Format_RGB32;
    const std::uint8_t full = 0xFF;

    if (intoPlane) {
        plane.resize(size, /*keepData=*/true);
        PixelFormat target = imageChannels(plane.pixelFormat(ChannelFilterColor | ChannelFilterExtra));
        // Without an alpha in the image the plane's Alpha stays as it is, as
        // in the plain transfer; a converter would write an undefined value there.
        if (!holds(layout, ChannelAlpha)) target.removeChannel(ChannelAlpha);
        const CMM::cProcessing::ptr_t converter =
            GetProcessingCMM(layout, ProfilePtr(), target, plane.profile(), -1, -1, bridgeFlags());
        if (converter)
            setData(plane, plane.bounds(), bits, stride, converter.get());
        else
            setData(plane, plane.bounds(), bits, stride, layout);
        if (opaque32 && plane.hasChannel(ChannelAlpha))
            fill(plane, plane.bounds(), &full, oneChannel8(ChannelAlpha));
        return true;
    }

    PixelFormat format = layout;
    const bool appendAlpha = addAlpha && !holds(layout, ChannelAlpha);
    if (appendAlpha) format.addChannel(ChannelAlpha, layout.commonType);
    PixelPlane fresh(format, size, ProfilePtr());
    setData(fresh, fresh.bounds(), bits, stride, layout);
    if (appendAlpha || opaque32) fill(fresh, fresh.bounds(), &full, oneChannel8(ChannelAlpha));
    plane.swap(fresh);
    return true;
}

template <class Container> bool DataStorage2QImage(QImage& image, const Container& source, bool forceRGB)
{
    if (source.width() < 1 || source.height() < 1) {
        image = QImage();
        return true;
    }

    PixelFormat format = imageChannels(source.pixelFormat(ChannelFilterColor | ChannelFilterExtra));
    const bool indexed = holds(format, ChannelIndexed);
    const bool alpha = holds(format, ChannelAlpha);
    QImage::Format qtFormat;
    if (indexed && !forceRGB) {
        qtFormat = QImage::Format_Indexed8;
    } else if (!holds(format, ChannelGray) || forceRGB) {
        qtFormat = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    } else if (!alpha) {
        qtFormat = QImage::Format_Indexed8;
    } else if (alphaUniformlyFull(source)) {
        format.removeChannel(ChannelAlpha);
        qtFormat = QImage::Format_Indexed8;
    } else {
        qtFormat = QImage::Format_ARGB32;
    }

    QImage result(source.width(), source.height(), qtFormat);
    if (result.isNull()) return false; // the image could not be allocated
    uchar* bits = result.bits();
    const unsigned stride = unsigned(result.bytesPerLine());
    const RectT<int> all = source.bounds();

    if (qtFormat == QImage::Format_Indexed8) {
        const PixelFormat target = oneChannel8(indexed ? ChannelIndexed : ChannelGray);
        result.setColorTable(indexed ? paletteTable(source.palette()) : grayRamp());
        // Indices are not colours: an indexed source is never converted.
        const CMM::cProcessing::ptr_t converter =
            indexed ? CMM::cProcessing::ptr_t()
                    : GetProcessingCMM(format, source.profile(), target, ProfilePtr(), -1, -1, bridgeFlags());
        if (converter)
            getData(source, all, bits, stride, converter.get());
        else
            getData(source, all, bits, stride, target);
    } else if (indexed) {
        // Forced to 32 bits, indices show as the palette's colours.
        const DataPalette none;
        getData(source, all, bits, stride, source.palette() ? *source.palette() : none);
        if (alpha)
            getData(source, all, bits, stride, alphaByteOfQrgba());
        else
            makeOpaque(result);
    } else {
        const PixelFormat target = PixelFormat::qrgbaFormat();
        const CMM::cProcessing::ptr_t converter =
            GetProcessingCMM(format, source.profile(), target, ProfilePtr(), -1, -1, bridgeFlags());
        if (converter) {
            getData(source, all, bits, stride, converter.get());
            if (!alpha) makeOpaque(result);
        } else {
            // The plain transfer leaves the slots of absent colour channels
            // untouched; they must not show the allocator's leftovers.
            if (!holds(format, ChannelRed) || !holds(format, ChannelGreen) || !holds(format, ChannelBlue))
                result.fill(0);
            getData(source, all, bits, stride, target);
        }
    }
    image = result;
    return true;
}

template bool QImage2DataStorage<PixelPlane>(PixelPlane&, const QImage&, bool, bool);
template bool DataStorage2QImage<PixelPlane>(QImage&, const PixelPlane&, bool);
template bool DataStorage2QImage<PyramidLevel>(QImage&, const PyramidLevel&, bool);

} // namespace DataStorage
} // namespace Qorva
