// The front of the style system: creates the application's style by name,
// applies it, and resolves resource names against the style in use.
#pragma once

#include <QString>
#include <QStringList>

class QStyle;

namespace Qorva {
namespace Style {

class StyleManager
{
public:
    StyleManager() = default;

    // "QorvaStyle", "DarkStyle" and "QorvaOldStyle" are built in (exact
    // spelling); any other name is a folder style, else a zip style, else the
    // default style. Never null; the caller owns the result.
    static QStyle* createStyle(const QString& name);
    // Makes `style` the application style (the application takes it over)
    // with its standard palette, after the desktop's colours are switched off
    // and the pixmap cache of the previous style is dropped.
    static void applyStyle(QStyle* style);
    // An absolute name as it stands, else the application style's
    // "ResourcePath" followed by the name; not checked for existence.
    static QString realName(const QString& name);
    static QStringList styleNames();
};

} // namespace Style
} // namespace Qorva
