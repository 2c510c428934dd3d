// The cookie jar of the publish dialog's browser, kept from one dialog to the
// next in the cookie file "web.cookie" of the cache folder, so that a user
// stays signed in to a service.
#pragma once

#include <QNetworkCookieJar>

namespace Qorva {
namespace Publish {

// Adds nothing to the base but loading, saving and purging. The file holds
// sign-in sessions: it is kept at mode 0600 in a folder of mode 0700.
class PermaNetworkCookieJar : public QNetworkCookieJar
{
public:
    explicit PermaNetworkCookieJar(QObject* parent = nullptr);
    // Does not save: the dialog saves explicitly before it goes.
    ~PermaNetworkCookieJar() override;

    // Replaces the jar's cookies with those of the file (nothing for a missing
    // file or a version other than 1).
    void LoadCookies();
    // Writes the jar's persistent, unexpired cookies to the file.
    void SaveCookies();
    void purgeOldCookies();
    // Removes the cookies whose domain contains text (case-sensitive).
    void purgeCookiesForDomain(const QString& text);

    // The path of the cookie file, made anew for each load and save.
    static QString cookieFilePath();
};

} // namespace Publish
} // namespace Qorva
