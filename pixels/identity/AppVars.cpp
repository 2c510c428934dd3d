/*
 * Answers what the program is called, which build it is and where its product page lies. The
 * company and application names also locate the settings and form the registry-style key, so
 * changing either moves both. The page address is put together at each call from the site host,
 * the name and the language property; nothing is cached, so a changed setting or language shows in
 * the next call.
 */
#include "pixels/identity/AppVars.h"

#include <QCoreApplication>
#include <QSettings>
#include <QVariant>

namespace Qorva {

namespace {

// The maker's site is a setting, so a mirror or a test server can stand in;
// the path pattern, the language rule and the query are fixed.
const char kSiteHostKey[] = "ProductSiteHost";
const char kDefaultSiteHost[] = "https://www.qorva.com";

} // namespace

const bool AppVars::usingQorvaStyle = true;
const bool AppVars::pluginAsExternalProcess = false;

QString AppVars::applicationName()
{
    return QStringLiteral("Larkfen");
}
QString AppVars::companyName()
{
    return QStringLiteral("QORVA");
}
QString AppVars::applicationVersion()
{
    return QStringLiteral(LARKFEN_VERSION);
}
QString AppVars::applicationBuildRev()
{
    return QStringLiteral(LARKFEN_BUILD_REV);
}
QString AppVars::supportKey()
{
    return QStringLiteral("SupportURL");
}

QString AppVars::applicationKey()
{
    return QStringLiteral("SOFTWARE\\") + companyName() + QLatin1Char('\\') + applicationName();
}

QString AppVars::siteHost()
{
    const QSettings settings(companyName(), applicationName());
    return settings.value(QLatin1String(kSiteHostKey), QLatin1String(kDefaultSiteHost)).toString();
}

QString AppVars::productUrl()
{
    QString name = applicationName().toLower();
    // Spaces would not suit a path segment; the present one-word name passes unchanged.
    name.replace(QLatin1Char(' '), QLatin1Char('-'));

    const QString host = siteHost();
    QString url = host + QStringLiteral("/en/%1/index.php").arg(name);

    QString lang = QStringLiteral("en");
    if (const QCoreApplication* app = QCoreApplication::instance()) {
        const QVariant current = app->property("currentLang");
        if (current.isValid() && !current.toString().isEmpty()) lang = current.toString();
    }
    // The slashes keep the match to a whole segment: for "de", "/en/" becomes "/de/".
    url.replace(QStringLiteral("/en/"), QLatin1Char('/') + lang + QLatin1Char('/'), Qt::CaseSensitive);
    if (!url.contains(QLatin1Char('?'))) url += QStringLiteral("?ref=btn");
    return url;
}

namespace Document {
namespace FileFormat {

bool enabledRAW()
{
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
