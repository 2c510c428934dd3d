// The named skin colours: colours that custom widgets and the style's own
// drawing need and that QPalette has no role for. Widgets ask for them while
// they paint, so they follow the application style at every repaint.
#pragma once

#include <QColor>

namespace Qorva {
namespace Style {
namespace Skin {

// The names are the names written in palette XML, letter for letter.
enum ColorId
{
    None = 0,
    Button1,
    Button2,
    Splitter1,
    ChartPen,
    ChartGrid,
    Layers1,
    Layers2,
    Layers3,
    ColorComponent1,
    RangeGradientSlider1,
    RangeGradientSlider2,
    ColorWidget2Pen,
    ColorPalette1,
    ColorPalette2,
    ColorPaletteDelimiter,
    ColorPaletteInnerFrame,
    ColorPaletteGradient0,
    ColorPaletteGradient1,
    ColorPaletteGradient2,
    ColorBasketDark,
    ColorBasketLight,
    ColorBasketSelected,
    ColorBasketNormal,
    ColorButton1,
    ColorButton2,
    ColorButton3,
    ColorButton4,
    ColorButton5,
    ComponentDark,
    ComponentLight,
    ViewportTilteScheme,
    ZipViewUiBase,
    ZipViewUiHighlight,
    ZipViewUiText,
    OverlayEdge,
    OverlayTransparent,
    SwatchesLine,
    HintText,
    HintBackground,
    SepartingLines,
    TabLineHighlight,
    TabLineShadow,
    TabShadow,
    TabBorder,
    WindowTitle,
    RulersBackground,
    RulersMarks,
    RulersMouseMark,
    NavigatorTicks,
    LastColorId = NavigatorTicks
};

// The colour of `id` in the extended palette of the application style when
// that style is one of ours (the default style or one derived from it);
// `fallback` otherwise, and for ids the palette does not hold.
QColor getColor(ColorId id, const QColor& fallback);

} // namespace Skin
} // namespace Style
} // namespace Qorva
