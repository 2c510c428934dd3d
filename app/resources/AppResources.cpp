// Registration of the program's resource bundles and the help page's place.
#include "app/resources/AppResources.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Q_INIT_RESOURCE declares the bundle's registration function where it is
// used, so it must be used at global scope.
static void registerBundles()
{
    // Those of the libraries below: the shared library's and the
    // application's bundles with their translations, the toolkit's
    // translations, the CMYK profile and the styles' skins.
    Q_INIT_RESOURCE(QorvaLib);
    Q_INIT_RESOURCE(Qt4Lib);
    Q_INIT_RESOURCE(Larkfen);
    Q_INIT_RESOURCE(color_resources);
    Q_INIT_RESOURCE(QorvaStyle);
    // This library's own, drawn at build time.
    Q_INIT_RESOURCE(DocumentFilters);
    Q_INIT_RESOURCE(DocumentTools);
    Q_INIT_RESOURCE(TopBar);
    Q_INIT_RESOURCE(LarkfenAssets);
    Q_INIT_RESOURCE(QorvaLibAssets);
}

namespace Qorva {

void initApplicationResources()
{
    // The resource system skips a bundle it already holds, so the libraries
    // that register their own bundles later change nothing.
    registerBundles();
}

QString helpIndexPath(const QString& language)
{
    const QString name = QStringLiteral("help/index.html");
    QStringList candidates;
    // The program's folder is known only once the application object exists.
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        candidates << dir + QLatin1Char('/') + name << dir + QStringLiteral("/../share/larkfen/") + name;
    }
    const QString located = QStandardPaths::locate(QStandardPaths::AppDataLocation, name);
    if (!located.isEmpty()) candidates << located;
    // A code is a file name's part only when it is letters alone.
    const bool plainCode = !language.isEmpty() && language.size() <= 8 &&
                           std::all_of(language.begin(), language.end(),
                                       [](QChar c) { return c.isLetter() && c.unicode() < 128; });
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        if (!info.isFile()) continue;
        // The pages of one installation stay together: the language's
        // beside the index that was found, or the index.
        if (plainCode && language != QLatin1String("en")) {
            const QFileInfo translated(info.absolutePath() + QStringLiteral("/index_%1.html").arg(language));
            if (translated.isFile()) return QDir::cleanPath(translated.absoluteFilePath());
        }
        return QDir::cleanPath(info.absoluteFilePath());
    }
    return QString();
}

} // namespace Qorva
