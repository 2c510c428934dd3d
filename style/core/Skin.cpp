// Skin colours looked up in the application style at every call.
#include "style/core/Skin.h"

#include "style/core/ExtendedPalette.h"
#include "style/core/QorvaStyle.h"

#include <QApplication>

namespace Qorva {
namespace Style {
namespace Skin {

QColor getColor(ColorId id, const QColor& fallback)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return fallback;
    const auto* style = qobject_cast<const QorvaStyle*>(QApplication::style());
    if (!style) return fallback;
    return style->extendedPalette().getColor(id, fallback);
}

} // namespace Skin
} // namespace Style
} // namespace Qorva
