// A style read from a folder under the style base's "Styles" folder: its
// palettes and skin images lie in the folder named like the style.
#pragma once

#include "style/core/QorvaStyle.h"

#include <QStringList>

namespace Qorva {
namespace Style {

// Owns its standard palette. Declares no meta-object: Qt sees a QorvaStyle.
class LoadableStyle : public QorvaStyle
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

    QPalette standardPalette() const override;
    bool loadStdPalette();
    bool loadExtPalette();

private:
    QPalette m_palette;
};

} // namespace Style
} // namespace Qorva
