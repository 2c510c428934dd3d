// The token store's keychain and file backends.
#include "publish/core/TokenStore.h"

#include <qt5keychain/keychain.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace Qorva {
namespace Publish {

namespace {

const char* const KeychainService = "QORVA Publish";

// isSecretKey and removeGroup both walk this list, so a key added here is at once recognised as
// secret and cleared with its group.
const char* const SecretKeys[] = {"auth_token",      "auth_secret", "refresh_token",
                                  "consumer_secret", "api_secret",  "client_secret"};

// Both backends use the same name. In the INI file the slash makes the group a section: "blog" and
// "auth_token" give auth_token under [blog].
QString entryName(const QString& group, const QString& key)
{
    return group + QLatin1Char('/') + key;
}

// Runs a keychain job to its end; false when no secret service answered.
bool runJob(QKeychain::Job& job)
{
    // The callers hold the job on their stack and read its error and text after the loop, so it
    // must not delete itself on finishing.
    job.setAutoDelete(false);
    // Without a secret service the job has to fail rather than store plain text, since that
    // failure is what sends the callers to the file.
    job.setInsecureFallback(false);
    QEventLoop loop;
    // Connected before the start, so that the end of the job cannot be missed. While the loop
    // runs, other events of this thread are handled too.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    // EntryNotFound counts as an answer: a read then reports a missing entry, and removing an
    // absent one succeeds.
    return job.error() != QKeychain::NoBackendAvailable && job.error() != QKeychain::AccessDenied &&
           job.error() != QKeychain::OtherError;
}

} // namespace

TokenStore::TokenStore(Backend backend, const QString& folder) : m_backend(backend), m_folder(folder)
{
    if (m_folder.isEmpty())
        m_folder =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/tokens");
}

bool TokenStore::isSecretKey(const QString& key)
{
    for (const char* name : SecretKeys)
        if (key == QLatin1String(name)) return true;
    return false;
}

QString TokenStore::filePath() const
{
    return m_folder + QStringLiteral("/publish-tokens.ini");
}

// When this returns false, out and missing are left as the caller set them.
bool TokenStore::keychainRead(const QString& name, QString& out, bool& missing)
{
    QKeychain::ReadPasswordJob job{QString::fromLatin1(KeychainService)};
    job.setKey(name);
    if (!runJob(job)) return false;
    missing = job.error() == QKeychain::EntryNotFound;
    out = missing ? QString() : job.textData();
    return true;
}

bool TokenStore::keychainWrite(const QString& name, const QString& value)
{
    QKeychain::WritePasswordJob job{QString::fromLatin1(KeychainService)};
    job.setKey(name);
    job.setTextData(value);
    return runJob(job);
}

bool TokenStore::keychainRemove(const QString& name)
{
    QKeychain::DeletePasswordJob job{QString::fromLatin1(KeychainService)};
    job.setKey(name);
    return runJob(job);
}

QString TokenStore::fileValue(const QString& name) const
{
    if (!QFile::exists(filePath())) return QString();
    QSettings file(filePath(), QSettings::IniFormat);
    return file.value(name).toString();
}

// A null value removes the entry.
void TokenStore::fileWrite(const QString& name, const QString* value) const
{
    // The owner needs the execute bit to reach files inside the folder.
    constexpr QFileDevice::Permissions ownerFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    constexpr QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder, ownerFolder);
    const QString path = filePath();
    // The settings layer's save file keeps the mode of the file it replaces:
    // an owner-only file first, so that no token is ever readable by others.
    if (!QFile::exists(path)) {
        QFile create(path);
        if (create.open(QIODevice::WriteOnly)) create.close();
    }
    // Also narrows a file that already existed with a wider mode, before the value goes in.
    QFile::setPermissions(path, ownerFile);
    {
        // The inner scope destroys the settings object, and with it any last write, before the
        // mode is set again below.
        QSettings file(path, QSettings::IniFormat);
        if (value)
            file.setValue(name, *value);
        else
            file.remove(name);
        file.sync();
    }
    QFile::setPermissions(path, ownerFile);
}

QString TokenStore::value(const QString& group, const QString& key)
{
    const QString name = entryName(group, key);
    if (m_backend != File) {
        QString out;
        bool missing = false;
        if (keychainRead(name, out, missing)) {
            m_backend = Keychain;
            return out;
        }
        // Only an undecided store moves on to the file; once the keychain has answered, a failed
        // read gives an empty string.
        if (m_backend == Keychain) return QString();
        m_backend = File;
    }
    return fileValue(name);
}

void TokenStore::setValue(const QString& group, const QString& key, const QString& value)
{
    const QString name = entryName(group, key);
    if (m_backend != File) {
        if (keychainWrite(name, value)) {
            m_backend = Keychain;
            return;
        }
        if (m_backend == Keychain) return;
        // The choice lasts as long as this object: later calls go straight to the file.
        m_backend = File;
    }
    fileWrite(name, &value);
}

void TokenStore::remove(const QString& group, const QString& key)
{
    const QString name = entryName(group, key);
    if (m_backend != File) {
        if (keychainRemove(name)) {
            m_backend = Keychain;
            // A value written while no secret service answered may still
            // stand in the file; it goes too.
            if (QFile::exists(filePath())) fileWrite(name, nullptr);
            return;
        }
        if (m_backend == Keychain) return;
        m_backend = File;
    }
    // fileWrite would create the folder and file just to remove nothing.
    if (QFile::exists(filePath())) fileWrite(name, nullptr);
}

void TokenStore::removeGroup(const QString& group)
{
    // In an undecided store the first removal settles the backend for the other five.
    for (const char* key : SecretKeys)
        remove(group, QLatin1String(key));
}

} // namespace Publish
} // namespace Qorva
