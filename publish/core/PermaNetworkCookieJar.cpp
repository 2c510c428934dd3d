// Loading, saving and purging the publish browser's cookies.
#include "publish/core/PermaNetworkCookieJar.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkCookie>
#include <QSettings>
#include <QStandardPaths>

namespace Qorva {
namespace Publish {

namespace {

// Keeps the jar's persistent cookies from one run to the next as a single block of bytes in an INI
// file. Saving purges expired cookies from the jar, drops session cookies from a copy of its list,
// and streams the rest in raw header form; loading parses those bytes back and replaces the jar's
// list. The working state is the base class's cookie list, which the purges copy, filter and write
// back.
constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

const char* const KeyVersion = "jar_ver";
const char* const KeyCount = "count";
const char* const KeyData = "data";

} // namespace

PermaNetworkCookieJar::PermaNetworkCookieJar(QObject* parent) : QNetworkCookieJar(parent) {}

PermaNetworkCookieJar::~PermaNetworkCookieJar() = default;

QString PermaNetworkCookieJar::cookieFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(folder);
    // Set on each call, so a folder that already existed with a wider mode is narrowed too.
    QFile::setPermissions(folder, OwnerOnlyFolder);
    return folder + QStringLiteral("/web.cookie");
}

void PermaNetworkCookieJar::LoadCookies()
{
    QSettings file(cookieFilePath(), QSettings::IniFormat);
    // A missing file reads as 0 and returns here, which leaves the jar's present cookies in place.
    if (file.value(KeyVersion).toInt() != 1) return;
    const int count = file.value(KeyCount).toInt();
    const QByteArray data = file.value(KeyData).toByteArray();
    QDataStream stream(data);
    QList<QNetworkCookie> cookies;
    for (int i = 0; i < count; ++i) {
        QByteArray entry;
        stream >> entry;
        cookies += QNetworkCookie::parseCookies(entry);
        // The stored count is only an upper limit: if the data ends or fails earlier, the cookies
        // read so far are kept.
        if (stream.atEnd() || stream.status() != QDataStream::Ok) break;
    }
    setAllCookies(cookies);
}

void PermaNetworkCookieJar::SaveCookies()
{
    purgeOldCookies();
    QList<QNetworkCookie> cookies = allCookies();
    // Session cookies leave only this copy; the running jar still holds them.
    for (int i = cookies.size() - 1; i >= 0; --i)
        if (cookies.at(i).isSessionCookie()) cookies.removeAt(i);

    const QString path = cookieFilePath();
    // The settings layer writes through a save file, which keeps the mode of
    // the file it replaces: create it owner-only first so that no sign-in
    // ever stands in a readable file, not even for the first write.
    if (!QFile::exists(path)) {
        QFile create(path);
        if (create.open(QIODevice::WriteOnly)) create.close();
    }
    QFile::setPermissions(path, OwnerOnlyFile);

    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    for (const QNetworkCookie& cookie : cookies)
        stream << cookie.toRawForm(QNetworkCookie::Full);
    {
        // The block destroys the settings object before the mode is set again, so no later write
        // can follow that.
        QSettings file(path, QSettings::IniFormat);
        file.setValue(KeyVersion, 1u);
        file.setValue(KeyCount, cookies.size());
        file.setValue(KeyData, data);
        file.sync();
    }
    QFile::setPermissions(path, OwnerOnlyFile);
}

void PermaNetworkCookieJar::purgeOldCookies()
{
    QList<QNetworkCookie> cookies = allCookies();
    if (cookies.isEmpty()) return;
    const QDateTime now = QDateTime::currentDateTime();
    bool removed = false;
    // Runs backwards so that a removal shifts only entries already visited.
    for (int i = cookies.size() - 1; i >= 0; --i) {
        const QNetworkCookie& cookie = cookies.at(i);
        // Session cookies carry no expiry date to compare, so they are ruled out first. The
        // reference points into the list and must not be used after the removal.
        if (!cookie.isSessionCookie() && cookie.expirationDate() < now) {
            cookies.removeAt(i);
            removed = true;
        }
    }
    if (removed) setAllCookies(cookies);
}

void PermaNetworkCookieJar::purgeCookiesForDomain(const QString& text)
{
    QList<QNetworkCookie> cookies = allCookies();
    bool removed = false;
    for (int i = cookies.size() - 1; i >= 0; --i) {
        if (cookies.at(i).domain().contains(text, Qt::CaseSensitive)) {
            cookies.removeAt(i);
            removed = true;
        }
    }
    if (removed) setAllCookies(cookies);
}

} // namespace Publish
} // namespace Qorva
