// The Qt image helpers. The quick reduction works on whole 32-bit words with
// integer steps; channel pictures are drawn tile by tile with one kernel per
// sample type; thumbnails point-sample large sources before any colour work.
#include "raster/qt/QImageHelpers.h"

#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/cmm/cProcessing.h"
#include "pixels/convert/ConvertMemory.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/planes/PixelPlane.h"
#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageBridge.h"
#include "raster/scale/ScaleData.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Qorva {
namespace DataStorage {

namespace {

using Bytes = unsigned char;

QImage to32Bit(const QImage& image)
{
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32) return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// The byte-wise mean of two pixels, rounded down, without unpacking them.
inline std::uint32_t average(std::uint32_t p, std::uint32_t q)
{
    return (p & q) + (((p ^ q) & 0xFEFEFEFEu) >> 1);
}

// The target size of a thumbnail: the longer side is size, the other one
// keeps the ratio w / h, rounded by adding 0.5 and truncating, at least 1.
SizeT<int> thumbnailSize(int w, int h, int size)
{
    const double ratio = double(w) / h;
    if (ratio >= 1) return SizeT<int>(size, std::max(1, int(size / ratio + 0.5)));
    return SizeT<int>(std::max(1, int(size * ratio + 0.5)), size);
}

// The colour bytes of a channel picture, per sample type. Each kernel turns a
// run of samples into 32-bit pixels (blue, green, red, 255 in memory).
template <class T> struct ColourScale;

template <> struct ColourScale<std::uint8_t>
{
    std::uint32_t lut[256];
    explicit ColourScale(const int c[3])
    {
        for (unsigned v = 0; v < 256; ++v) {
            std::uint32_t p = 0xFF000000u;
            for (int k = 0; k < 3; ++k)
                p |= ((unsigned(c[k]) * v + 127u) / 255u) << (8 * k);
            lut[v] = p;
        }
    }
    void run(const std::uint8_t* in, std::uint32_t* out, int n) const
    {
        for (int i = 0; i < n; ++i)
            out[i] = lut[in[i]];
    }
};

template <> struct ColourScale<std::uint16_t>
{
    unsigned c[3];
    explicit ColourScale(const int colour[3])
        : c{unsigned(colour[0]), unsigned(colour[1]), unsigned(colour[2])}
    {
    }
    void run(const std::uint16_t* in, std::uint32_t* out, int n) const
    {
        for (int i = 0; i < n; ++i) {
            std::uint32_t p = 0xFF000000u;
            for (int k = 0; k < 3; ++k) {
                // The colour widened to 16 bits, scaled, then narrowed again.
                const std::uint64_t t = (std::uint64_t(c[k]) * 257u * in[i] + 32767u) / 65535u;
                p |= std::uint32_t((t + 127u) / 257u) << (8 * k);
            }
            out[i] = p;
        }
    }
};

// Floating samples: the component as a fraction (times the type's 1/255),
// times the sample, in the sample's precision; narrowed to 8 bits by the
// store's one rule of sample conversion.
template <class F, int Type> struct FloatColourScale
{
    F c[3];
    explicit FloatColourScale(const int colour[3])
    {
        const F r8 = F(1) / F(255);
        for (int k = 0; k < 3; ++k)
            c[k] = F(colour[k]) * r8;
    }
    void run(const F* in, std::uint32_t* out, int n) const
    {
        F products[3 * DataChannel::TileSide];
        Bytes bytes[3 * DataChannel::TileSide];
        for (int start = 0; start < n; start += DataChannel::TileSide) {
            const int m = std::min(n - start, int(DataChannel::TileSide));
            for (int i = 0; i < m; ++i)
                for (int k = 0; k < 3; ++k)
                    products[3 * i + k] = c[k] * in[start + i];
            convertMemory(bytes, products, ChannelTypeUInt8, Type, 3 * m);
            for (int i = 0; i < m; ++i)
                out[start + i] = 0xFF000000u | std::uint32_t(bytes[3 * i]) |
                                 std::uint32_t(bytes[3 * i + 1]) << 8 | std::uint32_t(bytes[3 * i + 2]) << 16;
        }
    }
};

template <> struct ColourScale<float> : FloatColourScale<float, ChannelTypeFloat>
{
    using FloatColourScale::FloatColourScale;
};

template <> struct ColourScale<double> : FloatColourScale<double, ChannelTypeDouble>
{
    using FloatColourScale::FloatColourScale;
};

template <class T> void drawChannel(QImage& image, const DataChannel& channel, const int colour[3])
{
    const ColourScale<T> scale(colour);
    constexpr int Side = DataChannel::TileSide;
    for (int tile = 0; tile < channel.tileCount(); ++tile) {
        const RectT<int> piece = channel.tileRect(tile) & channel.bounds();
        DataChannel::TileReadOnly reader(&channel, tile);
        const T* data = reinterpret_cast<const T*>(reader.data());
        if (!data) continue;
        for (int y = piece.top; y < piece.bottom; ++y) {
            std::uint32_t* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y)) + piece.left;
            scale.run(data + (y % Side) * Side, row, piece.width());
        }
    }
}

} // namespace

QImage CheatScaled(const QImage& image, int width, int height)
{
    if (image.isNull()) return QImage();
    const QImage source = to32Bit(image);
    if (source.isNull()) return QImage();
    width = std::max(width, 1);
    height = std::max(height, 1);
    QImage result(width, height, source.format());
    if (result.isNull()) return result;

    // Steps in fixed point with 8 fraction bits; 64-bit so that wide images
    // cannot overflow the product.
    const qint64 xs = qint64(source.width()) * 256 / width;
    const qint64 ys = qint64(source.height()) * 256 / height;
    std::vector<int> firstColumn(static_cast<size_t>(width)), secondColumn(static_cast<size_t>(width));
    for (int j = 0; j < width; ++j) {
        firstColumn[size_t(j)] = int((xs / 4 + j * xs) >> 8);
        secondColumn[size_t(j)] = int(((3 * xs) / 4 + j * xs) >> 8);
    }
    for (int i = 0; i < height; ++i) {
        const int r0 = int((ys / 4 + i * ys) >> 8);
        const int r1 = int((ys / 2 + ys / 4 + i * ys) >> 8);
        const std::uint32_t* a = reinterpret_cast<const std::uint32_t*>(source.constScanLine(r0));
        const std::uint32_t* b = reinterpret_cast<const std::uint32_t*>(source.constScanLine(r1));
        std::uint32_t* out = reinterpret_cast<std::uint32_t*>(result.scanLine(i));
        for (int j = 0; j < width; ++j) {
            const int c0 = firstColumn[size_t(j)], c1 = secondColumn[size_t(j)];
            out[j] = average(average(a[c0], a[c1]), average(b[c0], b[c1]));
        }
    }
    return result;
}

QImage CheatScaled_ToWidth(const QImage& image, int width)
{
    if (image.isNull()) return QImage();
    const double k = double(width) / image.width();
    return CheatScaled(image, int(k * image.width() + 0.5), int(k * image.height() + 0.5));
}

QImage CheatScaled_ToHeight(const QImage& image, int height)
{
    if (image.isNull()) return QImage();
    const double k = double(height) / image.height();
    return CheatScaled(image, int(k * image.width() + 0.5), int(k * image.height() + 0.5));
}

QImage CheatScaled_FitToSize(const QImage& image, int size)
{
    if (image.isNull()) return QImage();
    const int longer = image.width() >= image.height() ? image.width() : image.height();
    if (longer == size) return image;
    return image.width() < image.height() ? CheatScaled_ToHeight(image, size)
                                          : CheatScaled_ToWidth(image, size);
}

void DataChannel2QImage(QImage& out, const DataChannel* channel, const QColor& colour, bool)
{
    if (!channel || channel->width() < 1 || channel->height() < 1) {
        out = QImage();
        return;
    }
    QImage image(channel->width(), channel->height(), QImage::Format_RGB32);
    if (image.isNull()) {
        out = QImage();
        return;
    }
    // Blue, green, red: the byte order of the 32-bit Qt pixel.
    const int c[3] = {colour.blue(), colour.green(), colour.red()};
    switch (channel->type()) {
    case ChannelTypeUInt8:
        drawChannel<std::uint8_t>(image, *channel, c);
        break;
    case ChannelTypeUInt16:
        drawChannel<std::uint16_t>(image, *channel, c);
        break;
    case ChannelTypeFloat:
        drawChannel<float>(image, *channel, c);
        break;
    case ChannelTypeDouble:
        drawChannel<double>(image, *channel, c);
        break;
    default:
        // Opaque elements carry no level to show.
        image.fill(QColor(Qt::black));
        break;
    }
    out = image;
}

bool ThumbnailToQImage(QImage& out, const DataChannel* channel, const QColor& colour, int size)
{
    if (!channel || channel->width() < 1 || channel->height() < 1 || size < 1) {
        out = QImage();
        return true;
    }
    const int w = channel->width(), h = channel->height();
    const int longer = std::max(w, h);
    if (size >= longer) {
        DataChannel2QImage(out, channel, colour, false);
        return true;
    }
    const SizeT<int> target = thumbnailSize(w, h, size);
    QImage image;
    if (2 * size < longer) {
        DataChannel sampled(SizeT<int>(2 * target.width, 2 * target.height), channel->type());
        scaleData<Nearest>(&sampled, channel, sampled.bounds(), channel->bounds());
        DataChannel2QImage(image, &sampled, colour, false);
    } else {
        DataChannel2QImage(image, channel, colour, false);
    }
    out = CheatScaled_FitToSize(image, size);
    return true;
}

bool ThumbnailToQImage(QImage& out, const PixelPlane& plane, int size)
{
    const ChannelSet all = plane.channelSet(ChannelFilterColor | ChannelFilterExtra | ChannelFilterUser);
    if (all.count == 1)
        return ThumbnailToQImage(out, plane.channelReadOnly(*all.begin()), QColor(Qt::white), size);
    if (plane.width() < 1 || plane.height() < 1 || size < 1) {
        out = QImage();
        return true;
    }
    const int w = plane.width(), h = plane.height();
    const int longer = std::max(w, h);
    QImage image;
    if (size >= longer) {
        if (!DataStorage2QImage(image, plane, /*forceRGB=*/true)) return false;
        out = image;
        return true;
    }
    const SizeT<int> target = thumbnailSize(w, h, size);
    if (2 * size < longer) {
        // Each channel keeps its own sample type, so that resampling (which
        // needs equal types) works on planes of mixed types too. The palette
        // goes along: indexed data is shown through it.
        PixelPlane sampled(ChannelSet(), ChannelTypeUInt8, SizeT<int>(2 * target.width, 2 * target.height),
                           plane.profile());
        sampled.setPalette(plane.palette());
        for (Channel id : all) {
            sampled.addChannel(id, plane.channelType(id));
            // Mask, selection, extra and user channels take no part in the picture.
            if (id <= ChannelAlpha)
                scaleData<Nearest>(sampled.channelReadWrite(id), plane.channelReadOnly(id), sampled.bounds(),
                                   plane.bounds());
        }
        if (!DataStorage2QImage(image, sampled, true)) return false;
    } else if (!DataStorage2QImage(image, plane, true)) {
        return false;
    }
    out = CheatScaled_FitToSize(image, size);
    return true;
}

void ConvertQImage_sRGBtoProfile(QImage& image, const SmartPtr<CMM::cProfile>& profile)
{
    image = to32Bit(image);
    if (image.isNull()) return;
    const PixelFormat qrgba = PixelFormat::qrgbaFormat();
    const CMM::cProcessing::ptr_t converter =
        GetProcessingCMM(qrgba, SmartPtr<CMM::cProfile>(), qrgba, profile, -1, -1,
                         CMM::eXForm_Flags(CMM::XForm_NoPrecalculation));
    if (!converter) return;
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        converter->Do(row, row, image.width());
    }
}

QCursor LoadResourceCursor(const char* name, int hotX, int hotY)
{
    const QString file = QString::fromUtf8(name ? name : "");
    QPixmap pixmap(QStringLiteral(":/cursors/") + file);
    if (pixmap.isNull()) pixmap = QPixmap(QStringLiteral(":/cursors/Resources/") + file);
    if (pixmap.isNull()) {
        qCritical("Resource %s not found (searched: :/cursors and :/cursors/Resources)\n", name ? name : "");
        return QCursor(Qt::ArrowCursor);
    }
    return QCursor(pixmap, hotX, hotY);
}

} // namespace DataStorage
} // namespace Qorva
