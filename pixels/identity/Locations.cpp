#include "pixels/identity/Locations.h"

#include "pixels/identity/AppVars.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace Qorva {

namespace {

// A fresh home has none of the XDG user folders, which the desktop then takes
// to be the home folder itself (as xdg-user-dir answers): a folder that does
// not exist would leave the file dialog's places empty and its start folder
// unreachable.
QString userFolder(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace

QString Locations::userPicturesFolder()
{
    return userFolder(QStandardPaths::PicturesLocation);
}

QString Locations::userDesktopFolder()
{
    return userFolder(QStandardPaths::DesktopLocation);
}

QString Locations::userDocumentsFolder()
{
    return userFolder(QStandardPaths::DocumentsLocation);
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
