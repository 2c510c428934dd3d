// Where the publishers' sign-in tokens and service secrets live: the desktop's
// secret service through QtKeychain, or, where none answers, an owner-only
// file. Never the publish settings file, where values are only scrambled.
#pragma once

#include <QString>

namespace Qorva {
namespace Publish {

// Keys are kept per settings group (the service name). Each call runs one
// keychain job to its end in a local event loop, so callers see a plain
// synchronous store; the file is opened anew for each call.
class TokenStore
{
public:
    enum Backend
    {
        // The secret service when it answers, the file otherwise.
        Automatic,
        Keychain,
        File
    };

    // folder: where the file backend keeps its file; empty means the
    // application's data location.
    explicit TokenStore(Backend backend = Automatic, const QString& folder = QString());

    // Whether a settings key names a token or secret that belongs here.
    static bool isSecretKey(const QString& key);

    // Empty when missing.
    QString value(const QString& group, const QString& key);
    void setValue(const QString& group, const QString& key, const QString& value);
    void remove(const QString& group, const QString& key);
    // Every secret key of the group.
    void removeGroup(const QString& group);

    // The backend in use once the first call has decided it.
    Backend backend() const { return m_backend; }
    QString filePath() const;

private:
    bool keychainRead(const QString& name, QString& out, bool& missing);
    bool keychainWrite(const QString& name, const QString& value);
    bool keychainRemove(const QString& name);
    QString fileValue(const QString& name) const;
    void fileWrite(const QString& name, const QString* value) const;

    Backend m_backend;
    QString m_folder;
};

} // namespace Publish
} // namespace Qorva
