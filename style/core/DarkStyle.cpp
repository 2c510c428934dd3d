// The dark style's construction and palette loading.
#include "style/core/DarkStyle.h"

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

} // namespace Style
} // namespace Qorva
