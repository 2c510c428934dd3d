// The dark style's construction and palette loading.
#include "style/core/DarkStyle.h"

#include "style/core/PaletteFiles.h"

#include <QVariant>

namespace Qorva {
namespace Style {

DarkStyle::DarkStyle()
{
    setObjectName(QStringLiteral("DarkStyle"));
    setProperty("ResourcePath", QStringLiteral(":/ExtraStyles/Styles/DarkStyle/"));
    loadStdPalette();
    loadExtPalette();
}

DarkStyle::~DarkStyle() = default;

QPalette DarkStyle::standardPalette() const
{
    return m_palette;
}

bool DarkStyle::loadStdPalette()
{
    return loadStdPaletteFile(prefix() + QLatin1String("Standard.palette"), m_palette);
}

bool DarkStyle::loadExtPalette()
{
    ExtendedPalette palette = extendedPalette();
    if (!loadExtPaletteFile(prefix() + QLatin1String("Extended.palette"), palette)) return false;
    setExtendedPalette(palette);
    return true;
}

} // namespace Style
} // namespace Qorva
