/*
 * Opens the user's settings anew for each question and answers with a default when the key is
 * absent.
 */
#include "filedialog/dialog/DialogSettings.h"

#include "pixels/identity/AppVars.h"

#include <QCoreApplication>
#include <QSettings>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace DialogSettings {

bool applicationBool(const char* key, bool defaultValue)
{
    const QCoreApplication* app = QCoreApplication::instance();
    // The class name is matched through Qt's meta-object, so a subclass counts too; under another
    // application class no settings are opened.
    if (!app || !app->inherits("QorvaApplication")) return defaultValue;
    const QSettings settings(QSettings::UserScope, AppVars::companyName(), AppVars::applicationName());
    return settings.value(QLatin1String(key), defaultValue).toBool();
}

bool systemFileDialog()
{
    const QSettings settings(QSettings::UserScope, AppVars::companyName(), QString());
    return settings.value(QStringLiteral("SystemFileDialog"), false).toBool();
}

} // namespace DialogSettings

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
