#include "pixels/identity/Locations.h"

#include "pixels/identity/AppVars.h"

#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace Qorva {

QString Locations::userPicturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString Locations::userDesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString Locations::userDocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString Locations::getRealUserName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    // The re-entrant form: getpwuid's static buffer is shared by every thread.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return QString();
    return detail::fullNameFromGecos(found->pw_gecos);
}

QString Locations::commonDocuments()
{
    return QString();
}
QString Locations::allUsersAppDataFolder()
{
    return QString();
}

QString Locations::currentUserAppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString Locations::appSupportFolder()
{
    return currentUserAppDataFolder() + QStringLiteral("/") + AppVars::companyName() + QStringLiteral("/") +
           AppVars::applicationName();
}

namespace detail {

QString fullNameFromGecos(const char* gecos)
{
    if (!gecos) return QString();
    const QString field = QString::fromUtf8(gecos);
    return field.left(field.indexOf(QLatin1Char(',')));
}

} // namespace detail
} // namespace Qorva
