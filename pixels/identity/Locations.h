// The user's standard folders and full name, and the application-support
// folders, from the platform's standard locations.
#pragma once

#include <QString>

namespace Qorva {

class Locations
{
public:
    // The user's XDG folders; the home folder for one that does not exist.
    static QString userPicturesFolder();
    static QString userDesktopFolder();
    static QString userDocumentsFolder();
    // The full-name field of the real user's password entry up to its first
    // comma; empty when there is no entry or the field is empty.
    static QString getRealUserName();
    // No shared folders are used on this platform: both are empty.
    static QString commonDocuments();
    static QString allUsersAppDataFolder();
    // The generic data location, with "/QORVA/" and the application name for
    // the application's own folder.
    static QString currentUserAppDataFolder();
    static QString appSupportFolder();
};

namespace detail {

// The user's name in a password entry's full-name (GECOS) field: the text up
// to the first comma, decoded as UTF-8. Null gives an empty string.
QString fullNameFromGecos(const char* gecos);

} // namespace detail
} // namespace Qorva
