// A style read from a folder under the style base's "Styles" folder: its
// palettes and skin images lie in the folder named like the style.
#pragma once

#include "style/core/PaletteStyle.h"

#include <QStringList>

namespace Qorva {
namespace Style {

// Declares no meta-object: Qt sees a QorvaStyle.
class LoadableStyle : public PaletteStyle
{
public:
    // Throws std::runtime_error "Style entry not present!" when there is no
    // such folder.
    explicit LoadableStyle(const QString& name);
    ~LoadableStyle() override;

    // Null when the style cannot be made; the reason is logged once.
    static QStyle* create(const QString& name);
    // The setting "ResourcePath", else the executable's folder, without one
    // trailing separator.
    static QString ResourcePath();
    static QStringList styleNames();
};

} // namespace Style
} // namespace Qorva
