// Skin colour map and the names of the colour ids.
#include "style/core/ExtendedPalette.h"

namespace Qorva {
namespace Style {

namespace {

// Keep in step with Skin::ColorId: the index is the id.
const char* const colorNames[] = {"None",
                                  "Button1",
                                  "Button2",
                                  "Splitter1",
                                  "ChartPen",
                                  "ChartGrid",
                                  "Layers1",
                                  "Layers2",
                                  "Layers3",
                                  "ColorComponent1",
                                  "RangeGradientSlider1",
                                  "RangeGradientSlider2",
                                  "ColorWidget2Pen",
                                  "ColorPalette1",
                                  "ColorPalette2",
                                  "ColorPaletteDelimiter",
                                  "ColorPaletteInnerFrame",
                                  "ColorPaletteGradient0",
                                  "ColorPaletteGradient1",
                                  "ColorPaletteGradient2",
                                  "ColorBasketDark",
                                  "ColorBasketLight",
                                  "ColorBasketSelected",
                                  "ColorBasketNormal",
                                  "ColorButton1",
                                  "ColorButton2",
                                  "ColorButton3",
                                  "ColorButton4",
                                  "ColorButton5",
                                  "ComponentDark",
                                  "ComponentLight",
                                  "ViewportTilteScheme",
                                  "ZipViewUiBase",
                                  "ZipViewUiHighlight",
                                  "ZipViewUiText",
                                  "OverlayEdge",
                                  "OverlayTransparent",
                                  "SwatchesLine",
                                  "HintText",
                                  "HintBackground",
                                  "SepartingLines",
                                  "TabLineHighlight",
                                  "TabLineShadow",
                                  "TabShadow",
                                  "TabBorder",
                                  "WindowTitle",
                                  "RulersBackground",
                                  "RulersMarks",
                                  "RulersMouseMark",
                                  "NavigatorTicks"};
// The assertion checks the count only: with a last id of 49 the table must hold 50 names. Two
// names in the wrong order still compile and give their ids each other's name, so a new id needs
// its name at the very same position.
static_assert(sizeof(colorNames) / sizeof(colorNames[0]) == Skin::LastColorId + 1, "one name per colour id");

} // namespace

// A stored colour wins over the fallback even when it is fully transparent; only an id without an
// entry yields the fallback.
QColor ExtendedPalette::getColor(Skin::ColorId id, const QColor& fallback) const
{
    // Looked up with find() because operator[] would add an entry holding a null pointer, and is
    // not available in a const method anyway. Entries come from setColor() alone, which stores a
    // non-null holder, so the dereference below needs no check.
    const auto it = m_colors.find(id);
    if (it == m_colors.end()) return fallback;
    QColor color;
    // setRgba() keeps the alpha byte, which the QColor constructor taking a QRgb would drop:
    // 0x80ff0000 comes back as red with alpha 128, not as opaque red.
    color.setRgba(*it->second);
    return color;
}

void ExtendedPalette::setColor(Skin::ColorId id, unsigned int argb)
{
    // The pointer is replaced, not the value behind it. A copy of the palette made earlier still
    // points to the old holder and keeps its colour; the holder goes when its last owner lets go.
    m_colors[id] = std::make_shared<const unsigned int>(argb);
}

void ExtendedPalette::setColor(Skin::ColorId id, const QColor& color)
{
    // Qt 5 gives an out-of-range colour an rgba of 0; every invalid colour is
    // stored as the opaque black a default-constructed one reads as.
    setColor(id, color.isValid() ? static_cast<unsigned int>(color.rgba()) : 0xff000000u);
}

// Needs no palette object, since the names are the same for all of them.
QString ExtendedPalette::NameByColorId(Skin::ColorId id)
{
    // An enum variable can carry a number outside its list after a cast, so the range is tested
    // before the array is indexed. Both ends are valid: None gives "None" and LastColorId gives
    // "NavigatorTicks".
    if (id < Skin::None || id > Skin::LastColorId) return QString();
    return QString::fromLatin1(colorNames[id]);
}

} // namespace Style
} // namespace Qorva
