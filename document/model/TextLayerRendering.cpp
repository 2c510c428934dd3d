// Rendering of a text layer's text into its plane: Qt's layout draws the
// document through the text's placement onto a per-thread ARGB image, tile
// by tile, and each tile goes into the plane through the colour converter.
#include "color/bridge/ConvertingTransfers.h"
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/planes/ContainerCopy.h"
#include "color/planes/InterleavedAccess.h"
#include "document/model/TextLayer.h"
#include "pixels/core/PixelFormat.h"

#include <QPainter>
#include <QTextDocument>
#include <QThreadStorage>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Qorva {
namespace Document {

using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

// Qt deletes each thread's object, with its image, when the thread ends.
QThreadStorage<Private::cTextPaintStorage*> _TextPaintStorage_;

namespace {

// Small texts share one image of this size, so typing does not allocate a larger one at each step.
constexpr int PaintMin = 256;
// Larger areas are drawn in tiles: 5000 pixels across take tiles of 2048, 2048 and 904.
constexpr int PaintMax = 2048;
constexpr int Step = 64;
constexpr double ShrinkRatio = 1.6;

long roundHalfAway(double v)
{
    return std::lround(v);
}

// Each edge is rounded by itself, so the width can differ from the rounded width: 0.4 to 10.6 is
// 10.2 wide but becomes 0 to 11.
RectT<int> rounded(const RectT<double>& r)
{
    return RectT<int>(int(roundHalfAway(r.left)), int(roundHalfAway(r.top)), int(roundHalfAway(r.right)),
                      int(roundHalfAway(r.bottom)));
}

// For sides of zero or more: 0 stays 0, 1 and 64 give 64, and 65 gives 128.
int roundUpToStep(int v)
{
    return (v + Step - 1) / Step * Step;
}

// Both types multiply row vectors, so the elements keep their order, with the translation in m[6]
// and m[7]. The third column is left out because the map is affine.
QTransform toQTransform(const tAffineTransform<double>& m)
{
    return QTransform(m[0], m[1], m[3], m[4], m[6], m[7]);
}

// The bounding box of r's corners mapped through m.
RectT<double> mappedBox(const RectT<int>& r, const tAffineTransform<double>& m)
{
    const double xs[4] = {double(r.left), double(r.right), double(r.right), double(r.left)};
    const double ys[4] = {double(r.top), double(r.top), double(r.bottom), double(r.bottom)};
    // Starts as a box of no size at the first corner; starting from zeros would pull the origin
    // into the result.
    RectT<double> b(m.mapX(xs[0], ys[0]), m.mapY(xs[0], ys[0]), m.mapX(xs[0], ys[0]), m.mapY(xs[0], ys[0]));
    for (int i = 1; i < 4; ++i) {
        const double x = m.mapX(xs[i], ys[i]), y = m.mapY(xs[i], ys[i]);
        b = RectT<double>(std::min(b.left, x), std::min(b.top, y), std::max(b.right, x),
                          std::max(b.bottom, y));
    }
    return b;
}

// The new plane side: grown to the text at once, shrunk (for point text)
// only when the area falls by the ratio, so small edits keep the plane.
SizeT<int> newPlaneSize(const RectT<int>& image, const SizeT<int>& planeSize, bool hasBox,
                        const RectT<int>& box)
{
    const int iw = image.width(), ih = image.height();
    const int pw = planeSize.width, ph = planeSize.height;
    SizeT<int> size(iw, ih);
    if (pw > 0 && ph > 0) {
        if (!hasBox) {
            // A 256 by 128 plane stays for a 200 by 110 text, as 32768 / 22000 is about 1.49. For
            // 150 by 110 the ratio is about 1.99, and the plane shrinks to 192 by 128.
            if (iw < pw && ih < ph && double(pw) * ph / (double(iw) * ih) < ShrinkRatio) size = planeSize;
        } else {
            // With a box, spare plane is kept only as far as the box reaches: plane 512, box and
            // image 300 give 300, which rounds up to 320.
            size =
                SizeT<int>(std::max(iw, std::min(pw, box.width())), std::max(ih, std::min(ph, box.height())));
        }
    }
    return SizeT<int>(roundUpToStep(size.width), roundUpToStep(size.height));
}

} // namespace

// The result can be smaller than asked, so callers must be ready to tile: a thread's first request
// for 3000 by 100 yields 2048 by 256.
QImage* GetTextPaintStorage(const SizeT<int>& size, bool clear)
{
    if (!_TextPaintStorage_.hasLocalData()) _TextPaintStorage_.setLocalData(new Private::cTextPaintStorage);
    QImage& q = _TextPaintStorage_.localData()->image;
    SizeT<int> target = size;
    // Each side grows separately, so alternating wide and tall requests do not allocate again and
    // again.
    if (!q.isNull()) target = SizeT<int>(std::max(q.width(), size.width), std::max(q.height(), size.height));
    target = SizeT<int>(std::clamp(target.width, PaintMin, PaintMax),
                        std::clamp(target.height, PaintMin, PaintMax));
    // A new image has undefined pixels and Qt's own resolution; callers set the resolution and
    // clear what they use.
    if (q.width() != target.width || q.height() != target.height)
        q = QImage(target.width, target.height, QImage::Format_ARGB32);
    if (clear) q.fill(0);
    return &q;
}

// Transparency comes from the alpha channel alone: the colour samples stay as they were, and a
// plane without alpha is left untouched.
void TextLayer::sDataHolder::Clear(const tRegion<int>& region)
{
    if (plane.width() <= 0 || plane.height() <= 0 || region.isEmpty()) return;
    if (!plane.hasChannel(DataStorage::ChannelAlpha)) return;
    PixelFormat alphaOnly;
    alphaOnly.addChannel(DataStorage::ChannelAlpha, DataStorage::ChannelTypeUInt8);
    const std::uint8_t transparent = 0;
    // The cut to the plane's bounds matters, since UpdateRasterPlane can pass a region measured on
    // a plane that has since shrunk.
    DataStorage::fill(plane, region & plane.bounds(), &transparent, alphaOnly);
}

void TextLayer::sDataHolder::ClearAll()
{
    Clear(tRegion<int>(plane.bounds()));
}

// Works in three steps: find the text's image rectangle, fit the plane to it, then draw the dirty
// rectangle in tiles. changed is replaced, not extended, and stays untouched when there is nothing
// to draw, so it should start empty.
void TextLayer::sDataHolder::UpdateRasterPlane(const tRegion<int>& dirty,
                                               QAbstractTextDocumentLayout::PaintContext& context,
                                               tRegion<int>* changed)
{
    // Size.
    const SizeT<int> bounds = BoundsSize();
    if (bounds.width < 1 || bounds.height < 1) {
        ClearAll();
        if (changed && plane.width() > 0 && plane.height() > 0) *changed = tRegion<int>(plane.bounds());
        return;
    }

    // Placement: the text's image rectangle.
    const sDocXForm form = GetXForm(PointT<int>(0, 0));
    const bool plain = form.IsPlain();
    const RectT<int> contents(0, 0, bounds.width, bounds.height);
    const RectT<int> image = plain ? contents : rounded(mappedBox(contents, form.matrix));

    // The part of the present plane that the text no longer covers.
    tRegion<int> outside;
    if (plane.width() > 0 && plane.height() > 0) {
        // This also covers the padding from rounding up: a 100 by 40 text in a 128 by 64 plane
        // leaves 28 columns and 24 rows.
        outside.Include(plane.bounds());
        outside.Exclude(image);
    }

    // What to draw.
    RectT<int> r = image;
    if (!dirty.isEmpty()) {
        // One rectangle is drawn around the whole region, so two small distant changes also redraw
        // what lies between them.
        r = dirty.BoundsBox();
        if (!plain) r = rounded(mappedBox(r, form.matrix));
        r = r & image;
    }
    if (r.isEmpty()) return;

    // Plane size, keeping the pixels that stay valid.
    const bool hasBox = boxSize.width >= 1 && boxSize.height >= 1;
    const RectT<int> boxRect(0, 0, boxSize.width, boxSize.height);
    const RectT<int> box = !hasBox || plain ? boxRect : rounded(mappedBox(boxRect, form.matrix));
    const SizeT<int> size = newPlaneSize(image, plane.size(), hasBox, box);
    if (size != plane.size()) {
        PixelPlane resized(plane.pixelFormat(DataStorage::ChannelFilterColor |
                                             DataStorage::ChannelFilterExtra |
                                             DataStorage::ChannelFilterUser),
                           size, plane.profile());
        if (plane.width() > 0 && plane.height() > 0) {
            tRegion<int> keep(plane.bounds());
            // r is about to be drawn again and the outside part no longer holds text, so copying
            // either would be wasted or leave old glyphs behind.
            keep.Exclude(r);
            for (const RectT<int>& o : outside.rects)
                keep.Exclude(o);
            if (!keep.isEmpty())
                DataStorage::copy(resized, plane, plane.channelSet(0xFF), keep, PointT<int>(0, 0));
        }
        plane.swap(resized);
    }

    // From Qt's pixels, in the default RGB profile, to the plane's.
    const CMM::cProcessing::ptr_t converter = DataStorage::GetProcessingCMM(
        PixelFormat::qrgbaFormat(), CMM::cProfile::ptr_t(),
        plane.pixelFormat(DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra), plane.profile(),
        CMM::icRenderingIntent(-1), CMM::icRenderingIntent(-1), CMM::eXForm_Flags(QFlag(-1)));

    // No clearing here, because each tile clears its own part just before it is drawn.
    QImage* q = GetTextPaintStorage(r.size(), /*clear=*/false);
    // The text was measured at this resolution, and glyphs sized in points would come out at
    // another size on a device that differs. The image is shared by the thread's layers, so it is
    // set on each call, before the painter starts.
    q->setDotsPerMeterX(layoutDevice.dotsPerMeterX());
    q->setDotsPerMeterY(layoutDevice.dotsPerMeterY());
    const int tw = std::min(q->width(), r.width());
    const int th = std::min(q->height(), r.height());
    // Rounded up, so a narrower last tile is counted: (5000 + 2047) / 2048 gives 3.
    const int nx = (r.width() + tw - 1) / tw;
    const int ny = (r.height() + th - 1) / th;
    // A single unrotated tile needs no clip, since only the pixels of t are copied into the plane.
    // context.clip then stays as the caller set it.
    const bool simple = nx <= 1 && ny <= 1 && plain;
    const QSizeF laidOut = document->size();
    // Cut to whole pixels as in BoundsSize, so a text 200.7 wide does not count as overflowing a
    // box of 200.
    const bool boxClip =
        hasBox && (int(laidOut.width()) > boxSize.width || int(laidOut.height()) > boxSize.height);

    tRegion<int> done;
    QPainter painter(q);
    for (int ty = 0; ty < ny; ++ty) {
        for (int tx = 0; tx < nx; ++tx) {
            const RectT<int> t =
                RectT<int>(r.left + tx * tw, r.top + ty * th, r.left + tx * tw + tw, r.top + ty * th + th) &
                r;
            if (t.isEmpty()) continue;
            if (!simple) {
                // The layout works in text coordinates, so the tile is mapped back to tell it
                // which part to draw.
                RectT<double> g = plain ? RectT<double>(t) : mappedBox(t, form.inverseMatrix);
                g = RectT<double>(std::max(g.left, 0.0), std::max(g.top, 0.0),
                                  std::min(g.right, double(bounds.width)),
                                  std::min(g.bottom, double(bounds.height)));
                // A tile at the corner of a rotated text's rectangle can miss the text box
                // altogether.
                if (g.isEmpty()) continue;
                context.clip = QRectF(double(float(g.left)), double(float(g.top)),
                                      double(float(g.right - g.left)), double(float(g.bottom - g.top)));
                // Places the tile's left-top at the image's origin: for a tile starting at 2048,
                // image position 2100 is painted at 52.
                painter.setWorldTransform(
                    toQTransform(form.matrix * tAffineTransform<double>::translation(-t.left, -t.top)));
                // A rotated tile also covers pixels beyond the box, where overflowing text would
                // show. The rectangle is in text coordinates, so the transform must be set first;
                // ReplaceClip drops the previous tile's clip.
                if (boxClip) painter.setClipRect(context.clip, Qt::ReplaceClip);
            } else if (t.left != 0 || t.top != 0) {
                painter.setWorldTransform(QTransform::fromTranslate(-t.left, -t.top));
            }

            const int rowBytes = t.width() * 4;
            // If the tile is as wide as the image its rows lie without gaps and one call clears
            // them; otherwise only the tile's part of each row is cleared.
            if (q->bytesPerLine() == rowBytes) {
                std::memset(q->bits(), 0, std::size_t(rowBytes) * std::size_t(t.height()));
            } else {
                for (int y = 0; y < t.height(); ++y)
                    std::memset(q->scanLine(y), 0, std::size_t(rowBytes));
            }
            document->documentLayout()->draw(&painter, context);

            const uchar* bits = q->constBits();
            // The step between rows is that of the whole paint image, which may be wider than the
            // tile.
            const unsigned stride = unsigned(q->bytesPerLine());
            if (converter)
                DataStorage::setData(plane, t, bits, stride, converter.get());
            else
                DataStorage::setData(plane, t, bits, stride, PixelFormat::qrgbaFormat());
            done.Include(t);
        }
    }

    if (changed) {
        *changed = done;
        // These pixels lose their old text below, so they count as changed although nothing is
        // drawn there.
        for (const RectT<int>& o : outside.rects)
            changed->Include(o);
    }
    tRegion<int> leftover = outside;
    for (const RectT<int>& d : done.rects)
        leftover.Exclude(d);
    // Old glyphs beyond the present text would otherwise stay visible after it became smaller or
    // turned.
    if (!leftover.isEmpty()) Clear(leftover);
    // Qt must not be painting on the image when a later call on this thread replaces it with a
    // larger one.
    painter.end();
}

} // namespace Document
} // namespace Qorva
