// The drawing helpers of the default skin style.
#include "style/core/DrawingHelpers.h"

#include "style/core/QorvaStyle.h"
#include "style/core/StyleConstants.h"
#include "style/core/StyleManager.h"

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace Qorva {
namespace Style {

// Takes factor as the percentage of a and leaves the rest to b; alpha comes from a alone. The two
// terms truncate separately, so two channels of 255 at factor 50 give 127 + 127 = 254.
QColor mergedColors(const QColor& a, const QColor& b, int factor)
{
    QColor c;
    c.setRgb(a.red() * factor / 100 + b.red() * (100 - factor) / 100,
             a.green() * factor / 100 + b.green() * (100 - factor) / 100,
             a.blue() * factor / 100 + b.blue() * (100 - factor) / 100, a.alpha());
    return c;
}

// Unlike mergedColors, this averages alpha too.
QColor AverageColor(const QColor& a, const QColor& b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2,
                  (a.alpha() + b.alpha()) / 2);
}

// Gradient stops are fractions from 0 to 1, so they can be moved onto a new axis unchanged. The
// result runs straight down the middle of rect, even when the source gradient was radial or
// conical.
QBrush mapBrushToRect(const QBrush& brush, const QRectF& rect)
{
    if (!brush.gradient()) return brush;
    QLinearGradient gradient(rect.x() + rect.width() / 2, rect.y(), rect.x() + rect.width() / 2,
                             rect.y() + rect.height());
    gradient.setStops(brush.gradient()->stops());
    return QBrush(gradient);
}

// Builds a pixmap cache key from what the option contributes to the look. Key "b", state 1,
// direction 0, a plain option, palette key 7 and size 20x10 give "b-1-0-0-7-20x10". Anything else
// that alters the drawing must already be in key, or different pictures would share an entry.
QString uniqueName(const QString& key, const QStyleOption* option, const QSize& size)
{
    const auto* complex = qstyleoption_cast<const QStyleOptionComplex*>(option);
    return QString::asprintf("%s-%d-%d-%d-%lld-%dx%d", key.toLatin1().constData(), int(option->state),
                             int(option->direction), complex ? int(complex->activeSubControls) : 0,
                             static_cast<long long>(option->palette.cacheKey()), size.width(), size.height());
}

// Scales the existing opacity instead of replacing it: a colour at 0.8 with alpha 0.5 ends at 0.4,
// and a second call fades it further. Gradient, texture and plain colour brushes take separate
// paths.
void brushSetAlphaF(QBrush& brush, qreal alpha)
{
    if (const QGradient* gradient = brush.gradient()) {
        QGradientStops stops = gradient->stops();
        for (QGradientStop& stop : stops)
            stop.second.setAlphaF(alpha * stop.second.alphaF());
        QGradient* copy;
        // The copy is made as the concrete gradient type so that its geometry, such as a centre or
        // an angle, is kept.
        switch (gradient->type()) {
        case QGradient::RadialGradient:
            copy = new QRadialGradient(*static_cast<const QRadialGradient*>(gradient));
            break;
        case QGradient::ConicalGradient:
            copy = new QConicalGradient(*static_cast<const QConicalGradient*>(gradient));
            break;
        default:
            copy = new QLinearGradient(*static_cast<const QLinearGradient*>(gradient));
            break;
        }
        copy->setStops(stops);
        // QBrush stores its own copy of the gradient, so the temporary can be deleted. The
        // assignment also releases the data that the gradient pointer refers to, so that pointer
        // must not be used afterwards.
        brush = QBrush(*copy);
        delete copy;
        return;
    }
    const QPixmap texture = brush.texture();
    if (!texture.isNull()) {
        // The texture's cache key identifies its pixels, so brushes sharing a texture share the
        // faded copy. Alpha enters with six significant digits, and values that differ only beyond
        // those use the same entry.
        const QString key =
            QStringLiteral("qbrushtexture-alpha-%1-%2").arg(alpha, 0, 'g', 6).arg(texture.cacheKey());
        QPixmap faded;
        if (!QorvaStyle::UsePixmapCache || !QPixmapCache::find(key, &faded)) {
            // This format holds colours not premultiplied by alpha, so a pixel's opacity can
            // change without rescaling red, green and blue.
            QImage image = texture.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    QColor c = QColor::fromRgba(row[x]);
                    c.setAlphaF(c.alphaF() * alpha);
                    row[x] = c.rgba();
                }
            }
            faded = QPixmap::fromImage(image);
            if (QorvaStyle::UsePixmapCache) QPixmapCache::insert(key, faded);
        }
        brush.setTexture(faded);
        return;
    }
    QColor c = brush.color();
    c.setAlphaF(alpha * c.alphaF());
    brush.setColor(c);
}

namespace {

// The small tolerance accepts rounding left behind when transforms are combined and undone.
bool isIdentity(const QTransform& t)
{
    const qreal e = 1e-12;
    return std::abs(t.m11() - 1) < e && std::abs(t.m12()) < e && std::abs(t.m21()) < e &&
           std::abs(t.m22() - 1) < e && std::abs(t.dx()) < e && std::abs(t.dy()) < e;
}

// Both ends share the same x, so colour varies only from top to bottom.
void fillGradient(QPainter* painter, const QRect& rect, const QColor& start, const QColor& stop)
{
    const int cx = (rect.left() + rect.right()) / 2;
    QLinearGradient gradient(cx, rect.top(), cx, rect.bottom());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, stop);
    painter->fillRect(rect, gradient);
}

} // namespace

// Caches the gradient as a pixmap only when the painter maps pixels one to one; under a scale or
// rotation a stored bitmap would be resampled, so the gradient is painted directly.
void drawGradient(QPainter* painter, const QRect& rect, const QColor& start, const QColor& stop)
{
    const bool cache = QorvaStyle::UsePixmapCache &&
                       painter->deviceTransform().type() == QTransform::TxNone &&
                       isIdentity(painter->worldTransform());
    if (!cache) {
        fillGradient(painter, rect, start, stop);
        return;
    }
    // Position is left out of the key, so equal gradients at different places share one pixmap.
    // That is why the pixmap is painted from (0, 0) below.
    const QString key =
        QString::asprintf("%dx%d-%x-%x", rect.width(), rect.height(), start.rgba(), stop.rgba());
    QPixmap pm;
    if (QPixmapCache::find(key, &pm)) {
        painter->drawPixmap(rect, pm);
        return;
    }
    if (rect.width() <= 0 || rect.height() <= 0) return;
    pm = QPixmap(rect.size());
    // A new pixmap has undefined contents, which would show through translucent gradient colours.
    pm.fill(Qt::transparent);
    {
        // The inner block ends this painter before the pixmap is drawn and cached.
        QPainter p(&pm);
        fillGradient(&p, QRect(0, 0, rect.width(), rect.height()), start, stop);
    }
    painter->drawPixmap(rect, pm);
    QPixmapCache::insert(key, pm);
}

void drawMdiButton(QPainter* painter, const QStyleOptionTitleBar* option, const QRect& rect, bool hover,
                   bool sunken)
{
    if (rect.isNull()) return;
    const bool active = option->titleBarState & QStyle::State_Active;
    // Hovered and pressed buttons look the same.
    const bool lit = hover || sunken;
    QColor start, stop, border;
    if (active) {
        start = lit ? QColor(125, 139, 177) : QColor(85, 104, 154);
        stop = lit ? QColor(147, 158, 190) : QColor(115, 129, 171);
        border = lit ? QColor(98, 112, 151) : QColor(50, 69, 119);
    } else {
        start = lit ? QColor(158, 158, 158) : QColor(129, 129, 129);
        stop = lit ? QColor(171, 171, 171) : QColor(146, 146, 146);
        border = lit ? QColor(131, 131, 131) : QColor(94, 94, 94);
    }
    drawGradient(painter, rect.adjusted(1, 1, -1, -1), start, stop);
    const QPen saved = painter->pen();
    painter->setPen(QPen(border, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // QRect's right and bottom are the last pixels inside. The edges stop two pixels short of each
    // corner and one diagonal pixel joins them, giving a rounded outline: for a 10x10 rectangle at
    // 0 the top edge covers x 2 to 7, with points at (1, 1) and (8, 1).
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    painter->drawLine(l + 2, t, r - 2, t);
    painter->drawLine(l + 2, b, r - 2, b);
    painter->drawLine(l, t + 2, l, b - 2);
    painter->drawLine(r, t + 2, r, b - 2);
    const QPoint corners[] = {{l + 1, t + 1}, {r - 1, t + 1}, {l + 1, b - 1}, {r - 1, b - 1}};
    painter->drawPoints(corners, 4);
    painter->setPen(saved);
}

QColor backgroundColor(const QStyleOption* option, const QWidget* widget)
{
    return widget ? option->palette.color(widget->backgroundRole()) : option->palette.color(QPalette::Window);
}

// A missing widget and a widget without the property both give an empty string.
QString widgetShape(const QWidget* widget)
{
    return widget ? widget->property(qorvaShapeProperty).toString() : QString();
}

// Tries the style manager's path first, then the built-in resource. It stays a QImage so that
// callers can change its colour table, and it is null when both loads fail.
QImage indexedSkinImage(const char* name)
{
    QImage image(StyleManager::realName(QString::fromLatin1(name)));
    if (image.isNull()) image.load(QStringLiteral(":/style/") + QLatin1String(name));
    return image;
}

void drawThreePartStrip(QPainter* painter, const QRect& R, const QPixmap& left, const QPixmap& tint,
                        const QPixmap& right, int threshold)
{
    const int h = R.height(), w = R.width();
    int H = h, T = R.top();
    // A strip exceeding the tint's height by more than threshold is drawn at the tint's height and
    // centred; otherwise the pixmaps stretch to fill it. With height 30 and tint 20, threshold 5
    // gives 20 rows starting 5 down, while threshold 10 gives all 30.
    if (h - tint.height() > threshold) {
        H = tint.height();
        T = R.top() + (h - tint.height()) / 2;
    }
    painter->drawPixmap(QRect(R.left(), T, left.width(), H), left);
    // Only the middle part stretches sideways; the ends keep their own widths.
    painter->drawPixmap(QRect(R.left() + left.width(), T, w - left.width() - right.width(), H), tint);
    painter->drawPixmap(QRect(R.right() + 1 - right.width(), T, right.width(), H), right);
}

// Cuts from the middle outwards, shortening the left half and then the right half in turn.
// "abcdefgh" is tried as "abc...fgh", then "abc...gh". If nothing fits before a half runs out, the
// full title comes back, so the result can be wider than width.
QString elideAround(const QString& title, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(title) <= width) return title;
    QString a = title.left(title.length() / 2);
    QString b = title.mid(a.length() + 1);
    const QString dots = QStringLiteral("...");
    while (!a.isEmpty() && !b.isEmpty()) {
        a.chop(1);
        if (metrics.horizontalAdvance(a + dots + b) < width) return a + dots + b;
        b.remove(0, 1);
        if (metrics.horizontalAdvance(a + dots + b) < width) return a + dots + b;
    }
    return title;
}

void drawShadedPanel(QPainter* painter, const QStyleOption* option, bool base, const QWidget* widget)
{
    const QRect& R = option->rect;
    const QPalette& pal = option->palette;
    const bool sunken = option->state & (QStyle::State_Sunken | QStyle::State_On);
    const QPen saved = painter->pen();
    // A disabled auto-raise panel gets no fill, only its outline and inner edge lines. The base
    // flag matters only for a panel that is not sunken.
    if ((option->state & QStyle::State_Enabled) || !(option->state & QStyle::State_AutoRaise)) {
        const QColor button = pal.color(QPalette::Button);
        const QColor window = pal.color(QPalette::Window);
        if (sunken)
            drawGradient(painter, R.adjusted(1, 1, -1, -1), button.darker(114), button.darker(106));
        else
            drawGradient(painter, R.adjusted(1, 1, -1, -1), base ? window.lighter(105) : button.lighter(104),
                         base ? window.darker(102) : button.darker(105));
    }
    const QColor border = pal.color(QPalette::Window).darker(178);
    // Half background, half border: the eight pixels beside the corners use it to soften the
    // rounding.
    const QColor corner = mergedColors(backgroundColor(option, widget), border, 50);
    const int l = R.left(), t = R.top(), r = R.right(), b = R.bottom();
    painter->setPen(border);
    painter->drawLine(l + 2, t, r - 2, t);
    painter->drawLine(l + 2, b, r - 2, b);
    painter->drawLine(l, t + 2, l, b - 2);
    painter->drawLine(r, t + 2, r, b - 2);
    const QPoint inner[] = {{l + 1, t + 1}, {r - 1, t + 1}, {l + 1, b - 1}, {r - 1, b - 1}};
    painter->drawPoints(inner, 4);
    painter->setPen(corner);
    const QPoint outer[] = {{l + 1, t}, {r - 1, t}, {l + 1, b}, {r - 1, b},
                            {l, t + 1}, {r, t + 1}, {l, b - 1}, {r, b - 1}};
    painter->drawPoints(outer, 8);
    const QColor button = pal.color(QPalette::Button);
    // The inner edge lines give the relief. Raised panels are lighter at the top left and darker
    // at the bottom right; sunken ones are darkest at the top left.
    painter->setPen(sunken ? button.darker(118) : button.lighter(104));
    painter->drawLine(l + 1, t + 2, l + 1, b - 2);
    painter->drawLine(l + 2, t + 1, r - 2, t + 1);
    painter->setPen(sunken ? button.darker(110) : button.darker(105).darker(102));
    painter->drawLine(l + 2, b - 1, r - 2, b - 1);
    painter->drawLine(r - 1, t + 2, r - 1, b - 2);
    painter->setPen(saved);
}

void drawHandle(QPainter* painter, const QStyleOption* option, const QRect& rect, Qt::Orientation orientation,
                const QWidget* widget)
{
    const QColor border = option->palette.color(QPalette::Window).darker(178);
    QColor handle = mergedColors(backgroundColor(option, widget), border, 50);
    handle.setAlpha(170);
    const QColor light = option->palette.color(QPalette::Light);
    QImage image = indexedSkinImage("skin/toolbar-handle-simple.png");
    // Recolouring works through colour table entries 1 to 3, so it needs an indexed image with at
    // least four entries. Any other image is drawn in its own colours.
    if (image.format() == QImage::Format_Indexed8 && image.colorCount() > 3) {
        image.setColor(1, handle.rgba());
        // mergedColors keeps the first colour's alpha, so this entry is as translucent as the
        // handle colour, at 170.
        image.setColor(2, mergedColors(handle, light, 50).rgba());
        image.setColor(3, light.rgba());
    }
    if (image.isNull()) return;
    const int spacing = 2;
    if (orientation == Qt::Vertical) {
        // Each copy is counted with its gap: a width of 20 with a 3 pixel image gives 20 / 5 = 4
        // copies, at offsets 0, 5, 10 and 15. A rectangle too small for one copy and its gap draws
        // nothing.
        const int n = rect.width() / (image.width() + spacing);
        for (int i = 0; i < n; ++i)
            painter->drawImage(QPoint(rect.left() + i * (image.width() + spacing), rect.top()), image);
    } else {
        const int n = rect.height() / (image.height() + spacing);
        for (int i = 0; i < n; ++i)
            painter->drawImage(QPoint(rect.left(), rect.top() + i * (image.height() + spacing)), image);
    }
}

} // namespace Style
} // namespace Qorva
