// Palette loading for the palette-driven styles.
#include "style/core/PaletteStyle.h"

#include "style/core/PaletteFiles.h"

namespace Qorva {
namespace Style {

PaletteStyle::PaletteStyle() = default;

PaletteStyle::~PaletteStyle() = default;

QPalette PaletteStyle::standardPalette() const
{
    return m_palette;
}

bool PaletteStyle::loadStdPalette()
{
    return loadStdPaletteFile(prefix() + QLatin1String("Standard.palette"), m_palette);
}

bool PaletteStyle::loadExtPalette()
{
    // Works on a copy that starts from the current colours and is installed only after a
    // successful read.
    ExtendedPalette palette = extendedPalette();
    if (!loadExtPaletteFile(prefix() + QLatin1String("Extended.palette"), palette)) return false;
    setExtendedPalette(palette);
    return true;
}

void PaletteStyle::loadPalettesOrDefault()
{
    // The qualified call matters: the override in this class would return m_palette itself. A
    // failed extended palette needs no fallback, as the current one stays.
    if (!loadStdPalette()) m_palette = QorvaStyle::standardPalette();
    loadExtPalette();
}

} // namespace Style
} // namespace Qorva
