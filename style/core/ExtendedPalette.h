// The map of skin colours a style holds beside its QPalette.
#pragma once

#include "style/core/Skin.h"

#include <QColor>
#include <QString>

#include <map>
#include <memory>

namespace Qorva {
namespace Style {

// Owns an ordered map from colour id to a shared, never-changed holder of one
// ARGB value (QRgb layout). Copies share the holders; setColor always installs
// a new one, so a change through one copy never shows in another.
class ExtendedPalette
{
public:
    ExtendedPalette() = default;

    // The stored colour (an RGB colour with the stored alpha), else `fallback`.
    QColor getColor(Skin::ColorId id, const QColor& fallback) const;
    void setColor(Skin::ColorId id, unsigned int argb);
    // An invalid colour has the rgba value of opaque black and is stored so.
    void setColor(Skin::ColorId id, const QColor& color);

    // The XML name of `id`; empty outside 0 to 49.
    static QString NameByColorId(Skin::ColorId id);

private:
    std::map<Skin::ColorId, std::shared_ptr<const unsigned int>> m_colors;
};

} // namespace Style
} // namespace Qorva
