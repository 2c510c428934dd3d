// The token store: the owner-only file where no secret service answers, and
// the secret service itself when the test runs inside a session bus with a
// keyring (the keychain case is skipped elsewhere).
#include "publish/core/TokenStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Qorva::Publish::TokenStore;

namespace {

// Checks which key names count as secret, then takes a store on a fresh temporary folder through
// writing, reading and removal, once with the file backend forced and once with the choice left to
// the store. Both storing tests call app() first so that an application object exists; the key
// name test needs none.
QCoreApplication& app()
{
    // Qt keeps using argc and argv for as long as the application object lives, so they are static
    // like the object itself.
    static int argc = 1;
    static char name[] = "publish_token_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

} // namespace

TEST(TokenStore, SecretKeysAreTheTokensAndServiceSecrets)
{
    for (const char* key : {"auth_token", "auth_secret", "refresh_token", "consumer_secret", "client_secret"})
        EXPECT_TRUE(TokenStore::isSecretKey(key)) << key;
    // The match is exact: "Auth_Token" differs from a secret key only in case and is not one.
    for (const char* key : {"album", "user_name", "Auth_Token", ""})
        EXPECT_FALSE(TokenStore::isSecretKey(key)) << key;
}

TEST(TokenStore, FileBackendKeepsValuesOwnerOnly)
{
    app();
    QTemporaryDir temp;
    const QString folder = temp.path() + "/tokens";
    TokenStore store(TokenStore::File, folder);
    EXPECT_EQ(store.value("Facebook", "auth_token"), QString());
    store.setValue("Facebook", "auth_token", "tok-1");
    store.setValue("Facebook", "refresh_token", "ref-1");
    store.setValue("Tumblr", "auth_token", "tok-2");
    EXPECT_EQ(store.value("Facebook", "auth_token"), "tok-1");
    // A second store on the same folder finds the value, so it was written out and not just held
    // by the first object.
    EXPECT_EQ(TokenStore(TokenStore::File, folder).value("Tumblr", "auth_token"), "tok-2");

    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(store.filePath()) & others, 0);
    EXPECT_EQ(QFile::permissions(folder) & others, 0);

    // Removing a group takes both of its keys and leaves the other service's token.
    store.removeGroup("Facebook");
    EXPECT_EQ(store.value("Facebook", "auth_token"), QString());
    EXPECT_EQ(store.value("Facebook", "refresh_token"), QString());
    EXPECT_EQ(store.value("Tumblr", "auth_token"), "tok-2");
    store.remove("Tumblr", "auth_token");
    EXPECT_EQ(store.value("Tumblr", "auth_token"), QString());
}

TEST(TokenStore, KeychainBackendUnderASessionBus)
{
    if (qEnvironmentVariableIsEmpty("LARKFEN_KEYCHAIN_TEST"))
        GTEST_SKIP() << "runs only inside dbus-run-session with a keyring (publish_token_keychain)";
    app();
    QTemporaryDir temp;
    TokenStore store(TokenStore::Automatic, temp.path() + "/tokens");
    store.setValue("Twitter", "auth_secret", "s3cret");
    // Asked after the first write; on any other backend the checks below would prove nothing, so
    // the test stops here.
    ASSERT_EQ(store.backend(), TokenStore::Keychain);
    EXPECT_EQ(store.value("Twitter", "auth_secret"), "s3cret");
    EXPECT_FALSE(QFile::exists(store.filePath())) << "nothing may reach the file while the keychain answers";
    store.removeGroup("Twitter");
    EXPECT_EQ(store.value("Twitter", "auth_secret"), QString());
}
