// Style creation by name and application of a style.
#include "style/core/StyleManager.h"

#include "style/core/DarkStyle.h"
#include "style/core/LoadableStyle.h"
#include "style/core/QorvaOldStyle.h"
#include "style/core/QorvaStyle.h"
#include "style/core/StyleHelpers.h"
#include "style/core/ZipStyle.h"

#include <QApplication>
#include <QPixmapCache>

namespace Qorva {
namespace Style {

// Creates a style by name, installs it and resolves resource names against it. The manager keeps
// no state of its own: the installed application style is what realName reads, so its answers
// change as soon as another style is applied.
QStyle* StyleManager::createStyle(const QString& name)
{
    if (name == QLatin1String("QorvaStyle")) return new QorvaStyle;
    if (name == QLatin1String("DarkStyle")) return new DarkStyle;
    if (name == QLatin1String("QorvaOldStyle")) return new QorvaOldStyle;
    // A null result passes the name on, so a folder style hides a zip style of the same name.
    if (QStyle* style = LoadableStyle::create(name)) return style;
    if (QStyle* style = ZipStyle::create(name)) return style;
    return new QorvaStyle;
}

void StyleManager::applyStyle(QStyle* style)
{
    // Only acts before the application object exists; start-up calls it
    // first as well.
    QApplication::setDesktopSettingsAware(false);
    QApplication::setPalette(style->standardPalette());
    // Cleared before the switch, so the new style cannot find pixmaps cached under the same keys.
    QPixmapCache::clear();
    QApplication::setStyle(style);
}

QString StyleManager::realName(const QString& name)
{
    if (isAbsoluteName(name)) return name;
    const QStyle* style =
        qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
    return (style ? style->property("ResourcePath").toString() : QString()) + name;
}

// "QorvaOldStyle" can be created but is not listed; duplicate names are kept.
QStringList StyleManager::styleNames()
{
    QStringList names{QStringLiteral("QorvaStyle"), QStringLiteral("DarkStyle")};
    names += LoadableStyle::styleNames();
    names += ZipStyle::styleNames();
    return names;
}

} // namespace Style
} // namespace Qorva
