// The small drawing routines the default skin style paints with: colour
// mixing, pixmap-cache keys, brush fading, cached gradients, a shaded panel,
// a title-bar button and a grip of repeated images.
#pragma once

#include <QBrush>
#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;
class QStyleOption;
class QStyleOptionTitleBar;
class QWidget;

namespace Qorva {
namespace Style {

// Per colour channel a * factor / 100 + b * (100 - factor) / 100, each term
// divided on its own; the alpha of `a`.
QColor mergedColors(const QColor& a, const QColor& b, int factor);
// The integer mean of every channel, alpha included.
QColor AverageColor(const QColor& a, const QColor& b);
// A gradient brush becomes a vertical linear gradient through the
// rectangle's horizontal centre with the same stops; other brushes stay.
QBrush mapBrushToRect(const QBrush& brush, const QRectF& rect);
// A pixmap-cache key that changes with the state, direction, active
// sub-controls, palette and size.
QString uniqueName(const QString& key, const QStyleOption* option, const QSize& size);
// Multiplies the brush's alpha (gradient stops, texture pixels or colour).
void brushSetAlphaF(QBrush& brush, qreal alpha);
// A vertical two-colour gradient over `rect`, cached while the painter is
// untransformed and the style's pixmap cache is on.
void drawGradient(QPainter* painter, const QRect& rect, const QColor& start, const QColor& stop);
// The body and border of one title-bar button.
void drawMdiButton(QPainter* painter, const QStyleOptionTitleBar* option, const QRect& rect, bool hover,
                   bool sunken);
// The raised or sunken bevelled panel of a button over the option rectangle.
void drawShadedPanel(QPainter* painter, const QStyleOption* option, bool base, const QWidget* widget);
// Copies of the recoloured grip image laid along `rect`: left to right for
// Qt::Vertical, top to bottom otherwise.
void drawHandle(QPainter* painter, const QStyleOption* option, const QRect& rect, Qt::Orientation orientation,
                const QWidget* widget);

// Left cap, stretched tint and right cap at one common height: the tint's
// height centred when the rectangle is more than `threshold` pixels taller,
// else the full height.
void drawThreePartStrip(QPainter* painter, const QRect& rect, const QPixmap& left, const QPixmap& tint,
                        const QPixmap& right, int threshold);

// A title too wide for `width` loses characters alternately from the end of
// its first half and the start of its second half around "..." until it is
// narrower than `width`; a title that never gets so narrow stays whole.
QString elideAround(const QString& title, const QFontMetrics& metrics, int width);

// The colour of the widget's background role, or Window without a widget.
QColor backgroundColor(const QStyleOption* option, const QWidget* widget);
// The widget's "qorvaShape" text; empty without a widget.
QString widgetShape(const QWidget* widget);
// An indexed skin image through the style manager's resource path, else the
// built-in one.
QImage indexedSkinImage(const char* name);

} // namespace Style
} // namespace Qorva
