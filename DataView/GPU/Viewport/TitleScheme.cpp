// The title's default look, its rendering with the halo and its placement.
#include "DataView/GPU/Viewport/TitleScheme.h"

#include "raster/transform/FastBlur.h"
#include "style/core/Skin.h"

#include <QFontMetrics>
#include <QPainter>

#include <vector>

namespace Qorva {
namespace DataView {

// Builds, compares, renders and places a viewport's title, with the scheme as the common input.
// Comparing two schemes tells whether the image must be made again or only moved. Rendering draws
// opaque text, blurs a copy of its alpha into a halo and merges the two pixel by pixel. Placement
// needs only the scheme and the two sizes, so it can run again without rendering.
TitleScheme TitleScheme::Default()
{
    TitleScheme s;
    s.color = Style::Skin::getColor(Style::Skin::ViewportTilteScheme, QColor(255, 255, 255, 160));
    s.font = QFont(QStringLiteral("Verdana"));
    s.font.setWeight(QFont::Bold);
    s.font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferQuality | QFont::PreferAntialias));
    s.font.setPixelSize(30);
    return s;
}

bool TitleScheme::operator==(const TitleScheme& o) const
{
    // A field added to the scheme has to be compared here too, or CompareTitleScheme reports None
    // when it changes.
    return alignment == o.alignment && marginX == o.marginX && marginY == o.marginY && color == o.color &&
           font == o.font;
}

eTitleChange CompareTitleScheme(const TitleScheme& current, const TitleScheme& next)
{
    if (current == next) return eTitleChange::None;
    // Something is known to differ at this point, so if these four agree it must be the alignment.
    if (current.marginX == next.marginX && current.marginY == next.marginY && current.color == next.color &&
        current.font == next.font)
        return eTitleChange::PlaceOnly;
    return eTitleChange::Render;
}

int CompositeTitleHalo(int ct, int at, int ah, int& channel)
{
    // Multiplying by 257 spreads 0..255 exactly over 0..65535, as 255 * 257 = 65535.
    const uint32_t t = uint32_t(at) * 257, h = uint32_t(ah) * 257, c = uint32_t(ct) * 257;
    const uint32_t haloChannel = 0;
    // Coverage of one layer over another, t + h - t * h, rounded to nearest. Two alphas of 128
    // give 49279, which returns as 192.
    const uint32_t alpha = t + h - (uint32_t((uint64_t(t) * h + 32767) / 65535));
    // The sum is never below the larger alpha, so zero means both are zero; leaving here avoids
    // the division by alpha.
    if (alpha == 0) {
        channel = 0;
        return 0;
    }
    const uint64_t text = (uint64_t(c) * t + 32767) / 65535;
    const uint64_t halo =
        (uint64_t(65535 - t) * ((uint64_t(haloChannel) * h + 32767) / 65535) + 32767) / 65535;
    // The sum is weighted by alpha, and dividing takes that weight out again, as ARGB32 stores
    // plain colour. Channel 255 with both alphas at 128 becomes 170.
    const uint64_t colour = (text + halo) * 65535 / alpha;
    channel = int((colour + 127) / 257);
    return int((alpha + 127) / 257);
}

QImage RenderTitleImage(const QString& text, const TitleScheme& scheme)
{
    if (text.isNull()) return QImage();
    const QFontMetrics metrics(scheme.font);
    const QSize measured = metrics.size(0, text);
    if (measured.width() == 0 && measured.height() == 0) return QImage();

    // The extra 4 is the 2 pixels on each side, into which the blur can spread.
    QImage image(measured.width() + 4, measured.height() + 4, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and leftovers would end up in the halo.
    image.fill(0);
    {
        // The block ends the painter before the pixels are read and rewritten directly.
        QPainter painter(&image);
        // The high-quality hint is an OpenGL paint engine hint (deprecated in
        // Qt 5.15); on an image the plain antialiasing hint is its equivalent.
        painter.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
        QColor pen = scheme.color;
        pen.setAlphaF(1.0);
        painter.setPen(pen);
        painter.setFont(scheme.font);
        // drawText takes the baseline, so the ascent is added to the top margin.
        painter.drawText(QPointF(2, metrics.ascent() + 2), text);
    }

    const int w = image.width(), h = image.height();
    std::vector<uint8_t> halo(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            halo[size_t(y) * w + x] = uint8_t(qAlpha(row[x]));
    }
    std::vector<float> work(size_t(w) * h);
    const bool flags[1] = {true};
    // The blur works in place: halo is both source and target, while the sharp text stays in the
    // image for the merge.
    DataStorage::Bluring_fast<uint8_t, uint8_t, 1>(w, h, halo.data(), w, halo.data(), w, flags, work.data(),
                                                   1.5f, nullptr, false);

    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int ah = halo[size_t(y) * w + x];
            if (ah == 0) continue;
            const QRgb p = row[x];
            int r, g, b;
            // The alpha does not depend on the colour channel, so the first call's result serves
            // all three. p is a copy, so each call sees the pixel as drawn.
            const int a = CompositeTitleHalo(qRed(p), qAlpha(p), ah, r);
            CompositeTitleHalo(qGreen(p), qAlpha(p), ah, g);
            CompositeTitleHalo(qBlue(p), qAlpha(p), ah, b);
            row[x] = qRgba(r, g, b, a);
        }
    }
    return image;
}

PointT<int> TitlePosition(const TitleScheme& scheme, const SizeT<int>& widget, const SizeT<int>& title)
{
    PointT<int> p;
    // Left wins if both sides are set, and without either the title is centred and the margin
    // ignored. Widget 800, title 200 and margin 10 give 10 on the left, 590 on the right and 300
    // centred.
    if (scheme.alignment & Qt::AlignLeft)
        p.x = scheme.marginX;
    else if (scheme.alignment & Qt::AlignRight)
        p.x = widget.width - scheme.marginX - title.width;
    else
        p.x = widget.width / 2 - title.width / 2;
    // The vertical axis follows the same order. A title taller than the widget gets a negative y
    // when centred.
    if (scheme.alignment & Qt::AlignTop)
        p.y = scheme.marginY;
    else if (scheme.alignment & Qt::AlignBottom)
        p.y = widget.height - scheme.marginY - title.height;
    else
        p.y = widget.height / 2 - title.height / 2;
    return p;
}

} // namespace DataView
} // namespace Qorva
