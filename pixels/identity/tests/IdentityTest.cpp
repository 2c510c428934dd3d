// The identity values, the product page's language rule and the user folders.
#include "pixels/identity/AppVars.h"
#include "pixels/identity/Locations.h"
#include "pixels/identity/Software.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <gtest/gtest.h>

namespace Qorva {
namespace {

// Checks the fixed product strings, the creating-software text, the language rule of the product
// address and the folder and name functions of Locations. Where a result depends on the machine,
// the test either builds its own surroundings (a temporary home, Qt's test mode) or checks only
// what holds for every user. Environment variables, the application object and the test mode
// belong to the whole process, so each test that changes one sets it back, or lets it end with the
// test's scope.
TEST(AppVarsTest, FixedValues)
{
    EXPECT_EQ(AppVars::applicationName(), "Larkfen");
    EXPECT_EQ(AppVars::companyName(), "QORVA");
    EXPECT_EQ(AppVars::applicationVersion(), "7.0");
    EXPECT_EQ(AppVars::applicationBuildRev(), "7.0.986.10608");
    EXPECT_EQ(AppVars::supportKey(), "SupportURL");
    // Each doubled backslash in the literal is a single one in the value.
    EXPECT_EQ(AppVars::applicationKey(), "SOFTWARE\\QORVA\\Larkfen");
    EXPECT_TRUE(AppVars::usingQorvaStyle);
    EXPECT_FALSE(AppVars::pluginAsExternalProcess);
    EXPECT_TRUE(Document::FileFormat::enabledRAW());
}

// What every writer stores as the creating software: the product and its
// version, plain 8-bit text.
TEST(AppVarsTest, SoftwareTextNamesTheProductAndVersion)
{
    const QByteArray text(Document::FileFormat::QorvaSoftware);
    // The name is written out separately in QorvaSoftware, so this comparison is what notices when
    // it and AppVars drift apart. With the values above both sides are "Larkfen 7.0".
    EXPECT_EQ(text,
              (AppVars::applicationName() + QLatin1Char(' ') + AppVars::applicationVersion()).toLatin1());
    // Bytes of 0x80 and up fail whether char is signed or not: as negative numbers they are below
    // 0x20, as positive ones above 0x7e. The cast prints the code of a failing byte instead of the
    // raw character.
    for (char c : text)
        EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
}

TEST(AppVarsTest, ProductUrlFollowsTheApplicationLanguage)
{
    // No application instance: English.
    const QUrl english(AppVars::productUrl());
    EXPECT_EQ(english.path(), "/en/larkfen/index.php");
    EXPECT_EQ(english.query(), "ref=btn");

    // QCoreApplication keeps references to argc and argv, so both are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "identity_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // An application without the property stays English too.
    EXPECT_EQ(QUrl(AppVars::productUrl()).path(), "/en/larkfen/index.php");

    // The name is not a declared property, so Qt stores it as a dynamic one on this object; it
    // disappears with app when the test ends.
    app.setProperty("currentLang", QVariant(QStringLiteral("de")));
    const QUrl german(AppVars::productUrl());
    EXPECT_TRUE(german.isValid());
    EXPECT_FALSE(german.host().isEmpty());
    EXPECT_EQ(german.path(), "/de/larkfen/index.php");
    EXPECT_EQ(german.query(), "ref=btn");
    EXPECT_FALSE(AppVars::productUrl().contains("/en/"));

    // Changing the property on the living application must show in the next call, so productUrl()
    // cannot keep the language of an earlier one.
    app.setProperty("currentLang", QVariant(QStringLiteral("en")));
    EXPECT_TRUE(AppVars::productUrl().endsWith("/en/larkfen/index.php?ref=btn"));
}

TEST(LocationsTest, UserFoldersAreTheStandardOnesOrTheHomeWhileMissing)
{
    // A fresh home without user-dirs.dirs: the XDG defaults below it.
    QTemporaryDir home, config;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // Qt reads user-dirs.dirs from the configuration folder. An empty one keeps the developer's
    // own entries from pointing the folders outside the temporary home.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Read only after HOME has changed, and through the call that userFolder() falls back to, so
    // that both spell the path alike.
    const QString homePath = QDir::homePath();
    EXPECT_EQ(Locations::userDocumentsFolder(), homePath);
    EXPECT_EQ(Locations::userPicturesFolder(), homePath);
    EXPECT_EQ(Locations::userDesktopFolder(), homePath);
    // Once the directories exist, the same three calls must give them instead of the home:
    // userFolder() looks at the disk on every call.
    for (const char* folder : {"Documents", "Pictures", "Desktop"})
        ASSERT_TRUE(QDir(homePath).mkdir(folder));
    EXPECT_EQ(Locations::userDocumentsFolder(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(Locations::userPicturesFolder(),
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    EXPECT_EQ(Locations::userDesktopFolder(),
              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // The comparisons above use the same Qt call as the code under test; this one ties the result
    // to a literal path below the temporary home.
    EXPECT_EQ(Locations::userPicturesFolder(), homePath + "/Pictures");
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(LocationsTest, FoldersComeFromTheStandardLocations)
{
    // Test mode moves the locations Qt answers with, so it must be on before data is read;
    // otherwise the expected and the actual folder would differ.
    QStandardPaths::setTestModeEnabled(true);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(Locations::currentUserAppDataFolder(), data);
    EXPECT_EQ(Locations::appSupportFolder(), data + "/QORVA/Larkfen");
    EXPECT_TRUE(Locations::commonDocuments().isEmpty());
    EXPECT_TRUE(Locations::allUsersAppDataFolder().isEmpty());
    QStandardPaths::setTestModeEnabled(false);
}

TEST(LocationsTest, FullNameFieldUpToTheFirstComma)
{
    struct Case
    {
        const char* gecos;
        QString name;
    };
    // Without a comma indexOf() gives -1, and left(-1) is the whole string: "Ada Byron" stays
    // complete. In ",,," the comma is at 0, so left(0) is empty, which compares equal to the null
    // QString() expected here.
    const Case cases[] = {
        {nullptr, QString()},
        {"", QString()},
        {",,,", QString()},
        {"Ada Byron", "Ada Byron"},
        {"Ada Byron,Room 1,555-1234,", "Ada Byron"},
        {"J\xc3\xbcrgen M\xc3\xbcller,,", QString::fromUtf8("J\xc3\xbcrgen M\xc3\xbcller")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail::fullNameFromGecos(c.gecos), c.name) << (c.gecos ? c.gecos : "(null)");
    }
    // The running user (root in CI) has an entry; the call must not fail.
    const QString real = Locations::getRealUserName();
    // The name itself depends on the machine, so only the cut at the comma is checked; an empty
    // name passes too.
    EXPECT_FALSE(real.contains(','));
}

} // namespace
} // namespace Qorva
