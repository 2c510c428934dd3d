// The Qt image helpers. The quick reduction works on whole 32-bit words with
// integer steps; channel pictures are drawn tile by tile with one kernel per
// sample type; thumbnails point-sample large sources before any colour work.
#include "raster/qt/QImageHelpers.h"

#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/cmm/cProcessing.h"
#include "color/planes/PixelPlane.h"
#include "pixels/convert/ConvertMemory.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/scale/ScaleData.h"
#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageBridge.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cmath>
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

// The source lines that the quick reduction of `from` lines to `to` reads
// for each result line: first[i] at a quarter and second[i] at three
// quarters of its footprint, in fixed point with 8 fraction bits (64-bit so
// that wide images cannot overflow the product). Columns and rows round the
// three quarters differently ((3 x step) / 4 against step / 2 + step / 4),
// which the results keep.
struct Taps
{
    enum Lines
    {
        Columns,
        Rows
    };
    std::vector<int> first, second;
    Taps(int from, int to, Lines lines) : first(size_t(to)), second(size_t(to))
    {
        const qint64 step = qint64(from) * 256 / to;
        const qint64 threeQuarters = lines == Columns ? (3 * step) / 4 : step / 2 + step / 4;
        for (int i = 0; i < to; ++i) {
            first[size_t(i)] = int((step / 4 + i * step) >> 8);
            second[size_t(i)] = int((threeQuarters + i * step) >> 8);
        }
    }
    // The result lines [begin, end) that read a source line of [from, to).
    void reaching(int from, int to, int& begin, int& end) const
    {
        const int n = int(first.size());
        begin = 0;
        while (begin < n && second[size_t(begin)] < from)
            ++begin;
        end = begin;
        while (end < n && first[size_t(end)] < to)
            ++end;
    }
};

// The result pixels of rect, each the byte-wise mean of its four taps; the
// source holds the taps' lines from `origin` on.
void cheatScaleInto(QImage& result, const QImage& source, const Taps& columns, const Taps& rows,
                    const RectT<int>& rect, const PointT<int>& origin = PointT<int>(0, 0))
{
    for (int i = rect.top; i < rect.bottom; ++i) {
        const std::uint32_t* a =
            reinterpret_cast<const std::uint32_t*>(source.constScanLine(rows.first[size_t(i)] - origin.y)) -
            origin.x;
        const std::uint32_t* b =
            reinterpret_cast<const std::uint32_t*>(source.constScanLine(rows.second[size_t(i)] - origin.y)) -
            origin.x;
        std::uint32_t* out = reinterpret_cast<std::uint32_t*>(result.scanLine(i));
        for (int j = rect.left; j < rect.right; ++j) {
            const int c0 = columns.first[size_t(j)], c1 = columns.second[size_t(j)];
            out[j] = average(average(a[c0], a[c1]), average(b[c0], b[c1]));
        }
    }
}

// The size CheatScaled_FitToSize gives an image of w x h.
SizeT<int> fittedSize(int w, int h, int size)
{
    if (std::max(w, h) == size) return SizeT<int>(w, h);
    const double k = w < h ? double(size) / h : double(size) / w;
    return SizeT<int>(int(k * w + 0.5), int(k * h + 0.5));
}

// The rect of a channel or plane at (0, 0) of a new one of the rect's size,
// with the source's type (every channel's, palette and profile for a plane);
// elements outside the source are 0.
DataChannel cropped(const DataChannel& channel, const RectT<int>& rect)
{
    if (rect == channel.bounds()) return channel;
    DataChannel part(rect.size(), channel.type());
    const RectT<int> inside = rect & channel.bounds();
    if (!inside.isEmpty())
        part.copy(channel, inside, PointT<int>(inside.left - rect.left, inside.top - rect.top));
    return part;
}

PixelPlane cropped(const PixelPlane& plane, const RectT<int>& rect)
{
    if (rect == plane.bounds()) return plane;
    PixelPlane part(ChannelSet(), ChannelTypeUInt8, rect.size(), plane.profile());
    part.setPalette(plane.palette());
    const RectT<int> inside = rect & plane.bounds();
    for (Channel id : plane.channelSet(ChannelFilterColor | ChannelFilterExtra | ChannelFilterUser)) {
        part.addChannel(id, plane.channelType(id));
        if (!inside.isEmpty())
            part.channelReadWrite(id)->copy(*plane.channelReadOnly(id), inside,
                                            PointT<int>(inside.left - rect.left, inside.top - rect.top));
    }
    return part;
}

// The sides of a thumbnail's area; false when it is empty or wider than an int.
bool areaSize(const RectT<int>& area, int& w, int& h)
{
    const qint64 dx = qint64(area.right) - area.left, dy = qint64(area.bottom) - area.top;
    if (dx < 1 || dy < 1 || dx > INT_MAX || dy > INT_MAX) return false;
    w = int(dx);
    h = int(dy);
    return true;
}

// Whether a thumbnail of longer side size of a w x h area point-samples it first.
bool samples(int w, int h, int size)
{
    return 2 * size < std::max(w, h);
}

// The destination lines [first, last) of a point-sampling of `length` lines
// onto `extent` lines that can take one of the lines [from, to): every
// destination line whose nearest source line lies there, and one line more
// on each side against rounding.
void sampledRange(int from, int to, int length, int extent, int& first, int& last)
{
    if (from >= to) {
        first = last = 0;
        return;
    }
    const double k = double(extent) / length;
    first = std::max(0, int(std::floor(from * k)) - 1);
    last = std::min(extent, int(std::ceil(to * k)) + 1);
    if (first >= last) first = last = 0;
}

// What a thumbnail of the area draws: the area point-sampled to twice the
// target size when 2 x size is below its longer side, else the area itself,
// called the picture's source here. Only its part that busy reaches is made:
// `part`, at `busy` in the picture's source of `extent`. Outside busy the
// source holds the value of `quiet` (one element), empty when busy covers it
// all. Sampled channels beyond Alpha of a plane stay 0, as they take no part
// in its picture.
template <class Source> struct Drawn
{
    SizeT<int> extent;
    RectT<int> busy;
    Source part;
    Source quiet;
};

// The elements in dst of the picture's source of extent, point-sampled from
// the area, at the result's own origin.
DataChannel sampledFrom(const DataChannel& channel, const RectT<int>& area, const SizeT<int>& extent,
                        const RectT<int>& dst)
{
    DataChannel sampled(dst.size(), channel.type());
    // Source positions outside the channel are skipped, leaving 0.
    scaleData<Nearest>(&sampled, &channel,
                       RectT<int>(0, 0, extent.width, extent.height).translated(-dst.left, -dst.top), area);
    return sampled;
}

PixelPlane sampledFrom(const PixelPlane& plane, const RectT<int>& area, const SizeT<int>& extent,
                       const RectT<int>& dst)
{
    // Each channel keeps its own sample type, so that resampling (which
    // needs equal types) works on planes of mixed types too. The palette
    // goes along: indexed data is shown through it.
    PixelPlane sampled(ChannelSet(), ChannelTypeUInt8, dst.size(), plane.profile());
    sampled.setPalette(plane.palette());
    const RectT<int> whole = RectT<int>(0, 0, extent.width, extent.height).translated(-dst.left, -dst.top);
    for (Channel id : plane.channelSet(ChannelFilterColor | ChannelFilterExtra | ChannelFilterUser)) {
        sampled.addChannel(id, plane.channelType(id));
        // Mask, selection, extra and user channels take no part in the picture.
        if (id <= ChannelAlpha)
            scaleData<Nearest>(sampled.channelReadWrite(id), plane.channelReadOnly(id), whole, area);
    }
    return sampled;
}

// An element of a w x h rectangle outside busy (which lies in it and is not
// all of it): in a column outside busy when there is one, else in a row.
PointT<int> quietPoint(const RectT<int>& busy, int w, int h)
{
    PointT<int> at(0, 0);
    if (!busy.isEmpty() && busy.left == 0) {
        if (busy.right < w)
            at.x = w - 1;
        else if (busy.top == 0)
            at.y = h - 1;
    }
    return at;
}

RectT<int> onePixel(const PointT<int>& at)
{
    return RectT<int>(at.x, at.y, at.x + 1, at.y + 1);
}

template <class Source>
Drawn<Source> drawnSource(const Source& source, const RectT<int>& area, int w, int h, const RectT<int>& busy,
                          int size)
{
    // An empty busy becomes the empty rectangle at 0, 0: the empty bounds of
    // a plane of no columns still span its rows.
    RectT<int> inArea = (busy & area).translated(-area.left, -area.top) & RectT<int>(0, 0, w, h);
    if (inArea.isEmpty()) inArea = RectT<int>();
    const bool whole = inArea == RectT<int>(0, 0, w, h);
    const PointT<int> quiet = quietPoint(inArea, w, h);
    const RectT<int> quietInSource = onePixel(quiet).translated(area.left, area.top);
    Drawn<Source> drawn;
    if (!samples(w, h, size)) {
        drawn.extent = SizeT<int>(w, h);
        drawn.busy = inArea;
        if (!inArea.isEmpty()) drawn.part = cropped(source, inArea.translated(area.left, area.top));
        if (!whole) drawn.quiet = cropped(source, quietInSource);
        return drawn;
    }
    const SizeT<int> target = thumbnailSize(w, h, size);
    drawn.extent = SizeT<int>(2 * target.width, 2 * target.height);
    if (whole) {
        drawn.busy = RectT<int>(0, 0, drawn.extent.width, drawn.extent.height);
    } else {
        sampledRange(inArea.left, inArea.right, w, drawn.extent.width, drawn.busy.left, drawn.busy.right);
        sampledRange(inArea.top, inArea.bottom, h, drawn.extent.height, drawn.busy.top, drawn.busy.bottom);
        if (drawn.busy.isEmpty()) drawn.busy = RectT<int>();
        drawn.quiet = sampledFrom(source, quietInSource, SizeT<int>(1, 1), onePixel(PointT<int>(0, 0)));
    }
    if (!drawn.busy.isEmpty()) drawn.part = sampledFrom(source, area, drawn.extent, drawn.busy);
    return drawn;
}

// The thumbnail of a picture's source that holds drawn.quiet's value outside
// drawn.busy: that value's colour fills the picture and the reduction's
// result outside the pixels that read busy, and only busy is drawn, so that
// a small layer on a large canvas costs little more than its own pixels.
// draw(image, source) makes the picture of a source.
template <class Source, class Draw>
bool sparseThumbnail(QImage& out, const Drawn<Source>& drawn, int size, Draw draw)
{
    const int w = drawn.extent.width, h = drawn.extent.height;
    const RectT<int>& busy = drawn.busy;
    const bool reduce = size < std::max(w, h);
    QImage quiet;
    if (drawn.quiet.width() > 0 && !draw(quiet, drawn.quiet)) return false;
    if (quiet.isNull()) {
        QImage picture;
        if (!draw(picture, drawn.part)) return false;
        out = reduce ? CheatScaled_FitToSize(picture, size) : picture;
        return true;
    }

    const QImage::Format format = quiet.depth() == 32 ? quiet.format() : QImage::Format_ARGB32;
    const std::uint32_t fill = quiet.convertToFormat(format).pixel(0, 0);
    QImage part;
    if (!busy.isEmpty()) {
        if (!draw(part, drawn.part)) return false;
        part = part.convertToFormat(format);
    }
    // The picture is made only over `window` (the whole picture when it is
    // not reduced, else the lines that the reduction reads for the result
    // pixels that reach busy): the quiet colour with busy drawn over it.
    const SizeT<int> fitted = fittedSize(w, h, size);
    const Taps columns(w, reduce ? std::max(fitted.width, 1) : 1, Taps::Columns);
    const Taps rows(h, reduce ? std::max(fitted.height, 1) : 1, Taps::Rows);
    RectT<int> reach, window(0, 0, w, h);
    if (reduce && !busy.isEmpty()) {
        columns.reaching(busy.left, busy.right, reach.left, reach.right);
        rows.reaching(busy.top, busy.bottom, reach.top, reach.bottom);
        if (!reach.isEmpty())
            window = RectT<int>(columns.first[size_t(reach.left)], rows.first[size_t(reach.top)],
                                columns.second[size_t(reach.right - 1)] + 1,
                                rows.second[size_t(reach.bottom - 1)] + 1);
    }
    QImage picture;
    if (!reduce || !reach.isEmpty()) {
        picture = QImage(window.width(), window.height(), format);
        if (picture.isNull()) return false;
        picture.fill(fill);
        const RectT<int> shown = busy & window;
        for (int y = shown.top; y < shown.bottom; ++y)
            std::memcpy(picture.scanLine(y - window.top) + size_t(shown.left - window.left) * 4,
                        part.constScanLine(y - busy.top) + size_t(shown.left - busy.left) * 4,
                        size_t(shown.width()) * 4);
    }
    if (!reduce) {
        out = picture;
        return true;
    }
    QImage result(std::max(int(columns.first.size()), 1), std::max(int(rows.first.size()), 1), format);
    if (result.isNull()) return false;
    result.fill(fill);
    if (!reach.isEmpty()) cheatScaleInto(result, picture, columns, rows, reach, window.topLeft());
    out = result;
    return true;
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
    cheatScaleInto(result, source, Taps(source.width(), width, Taps::Columns),
                   Taps(source.height(), height, Taps::Rows), RectT<int>(0, 0, width, height));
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
    if (!channel) {
        out = QImage();
        return true;
    }
    return ThumbnailToQImage(out, channel, channel->bounds(), channel->bounds(), colour, size);
}

bool ThumbnailToQImage(QImage& out, const PixelPlane& plane, int size)
{
    return ThumbnailToQImage(out, plane, plane.bounds(), size);
}

bool ThumbnailToQImage(QImage& out, const DataChannel* channel, const RectT<int>& area,
                       const RectT<int>& busy, const QColor& colour, int size)
{
    int w = 0, h = 0;
    if (!channel || !areaSize(area, w, h) || size < 1) {
        out = QImage();
        return true;
    }
    return sparseThumbnail(out, drawnSource(*channel, area, w, h, busy, size), size,
                           [&](QImage& image, const DataChannel& source) {
                               DataChannel2QImage(image, &source, colour, false);
                               return true;
                           });
}

bool ThumbnailToQImage(QImage& out, const PixelPlane& plane, const RectT<int>& area, int size)
{
    const ChannelSet all = plane.channelSet(ChannelFilterColor | ChannelFilterExtra | ChannelFilterUser);
    if (all.count == 1)
        return ThumbnailToQImage(out, plane.channelReadOnly(*all.begin()), area, plane.bounds(),
                                 QColor(Qt::white), size);
    int w = 0, h = 0;
    if (!areaSize(area, w, h) || size < 1) {
        out = QImage();
        return true;
    }
    return sparseThumbnail(out, drawnSource(plane, area, w, h, plane.bounds(), size), size,
                           [](QImage& image, const PixelPlane& source) {
                               return DataStorage2QImage(image, source, /*forceRGB=*/true);
                           });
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
