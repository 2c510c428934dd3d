// Folder styles: lookup of the style base and the style folders.
#include "style/core/LoadableStyle.h"

#include "pixels/settings/ApplicationServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QVariant>

#include <stdexcept>

namespace Qorva {
namespace Style {

QString LoadableStyle::ResourcePath()
{
    QString base;
    if (auto* services = Qorva::ApplicationServices::instance())
        base = services->applicationSettings().value(QStringLiteral("ResourcePath")).toString();
    // An absent setting reads as an empty string, so both cases end at the executable's folder.
    if (base.isEmpty()) base = QCoreApplication::applicationDirPath();
    // Callers append "/Styles", so "/opt/skins/" must lose its separator to give
    // "/opt/skins/Styles". A bare "/" becomes empty and still leads to "/Styles".
    if (base.endsWith(QLatin1Char('\\')) || base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base;
}

QStringList LoadableStyle::styleNames()
{
    const QDir dir(ResourcePath() + QLatin1String("/Styles"));
    if (!dir.exists()) return QStringList();
    return dir.entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

LoadableStyle::LoadableStyle(const QString& name)
{
    setObjectName(name);
    const QString base = ResourcePath();
    const QDir dir(base + QLatin1String("/Styles"));
    if (!dir.exists()) throw std::runtime_error("Style entry not present!");
    // The name has to equal a listed entry, case included, so a nested path or ".." is refused
    // even where such a folder exists.
    if (!dir.entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Unsorted).contains(name))
        throw std::runtime_error("Style entry not present!");
    // Set before the palettes load, because they are looked up under the style's prefix; the
    // closing slash lets file names be appended directly.
    setProperty("ResourcePath", base + QLatin1String("/Styles/") + name + QLatin1Char('/'));
    loadPalettesOrDefault();
}

LoadableStyle::~LoadableStyle() = default;

QStyle* LoadableStyle::create(const QString& name)
{
    return createOrWarn<LoadableStyle>("Folder", name);
}

} // namespace Style
} // namespace Qorva
