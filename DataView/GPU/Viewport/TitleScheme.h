// The look of a viewport's title label, the label's rendering into an image
// with a dark halo that keeps it readable on any picture, and its placement.
#pragma once

#include "pixels/base/Geometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <Qt>

#include <cstdint>

namespace Qorva {
namespace DataView {

struct TitleScheme
{
    Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignTop;
    int marginX = 10;
    int marginY = 2;
    // Its alpha becomes the title's opacity; the text is drawn opaque.
    QColor color;
    QFont font;

    // Bold 30-pixel Verdana in the style's title colour.
    static TitleScheme Default();
    bool operator==(const TitleScheme& o) const;
    bool operator!=(const TitleScheme& o) const { return !(*this == o); }
};

// What a scheme change asks of a shown title.
enum class eTitleChange
{
    None,      // nothing differs
    PlaceOnly, // only the alignment differs
    Render,    // margins, colour or font differ
};
eTitleChange CompareTitleScheme(const TitleScheme& current, const TitleScheme& next);

// The text in the scheme's font and colour (opaque), 2 pixels of room on each
// side, with a blurred black halo composited under it. Null for a null text or
// one that measures 0 x 0.
QImage RenderTitleImage(const QString& text, const TitleScheme& scheme);

// One pixel of the halo composite: text colour channel ct with text alpha at
// over black with the blurred alpha ah, 8-bit in and out, 16-bit fixed point
// within. Returns the alpha; channel receives the colour (0 when alpha is 0).
int CompositeTitleHalo(int ct, int at, int ah, int& channel);

// The top-left corner of a title of the given size in a widget of the given size.
PointT<int> TitlePosition(const TitleScheme& scheme, const SizeT<int>& widget, const SizeT<int>& title);

} // namespace DataView
} // namespace Qorva
