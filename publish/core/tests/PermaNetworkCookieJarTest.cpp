// The persistent cookie jar: what is saved, what reloads, what a purge
// removes, the file's version and its owner-only modes.
#include "publish/core/PermaNetworkCookieJar.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

using Qorva::Publish::PermaNetworkCookieJar;

namespace {

// Exposes the base's protected cookie list to the tests.
class TestJar : public PermaNetworkCookieJar
{
public:
    using QNetworkCookieJar::allCookies;
    using QNetworkCookieJar::setAllCookies;
};

// Builds a cookie whose lifetime picks its kind: 0 days sets no expiry date, which makes it a
// session cookie, a negative number gives one that has already expired, and a positive number
// gives a persistent one.
QNetworkCookie cookie(const char* name, const char* domain, int daysToLive)
{
    // The value is derived from the name, "value-of-sid" for "sid", so a reload that paired names
    // with the wrong values would show.
    QNetworkCookie c(name, QByteArray("value-of-") + name);
    c.setDomain(domain);
    c.setPath("/");
    // The expiry is trimmed towards a whole second. The remainder takes the sign of the negated
    // time, so 317 ms past the second adds -317 ms.
    if (daysToLive != 0)
        c.setExpirationDate(QDateTime::currentDateTimeUtc()
                                .addDays(daysToLive)
                                .addMSecs(-QDateTime::currentMSecsSinceEpoch() % 1000));
    return c;
}

// Keeps the order of the list, so the comparisons below check the order of the cookies as well as
// which ones are there.
QStringList names(const QList<QNetworkCookie>& cookies)
{
    QStringList out;
    for (const QNetworkCookie& c : cookies)
        out << QString::fromLatin1(c.name());
    return out;
}

// The cases work on a real file on disk, so each one starts and ends without it.
class CookieJarTest : public ::testing::Test
{
protected:
    // The test mode and both application names come before the first request for the path, because
    // the folder of the jar depends on them.
    void SetUp() override
    {
        // Makes QStandardPaths answer with test locations, apart from the user's own data.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("QORVA");
        // A folder of each test's own: CTest runs the cases of this suite side
        // by side, and one case's clean-up must not remove another's jar.
        QCoreApplication::setApplicationName(
            QStringLiteral("LarkfenCookieTest-") +
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an interrupted run, which never reached TearDown(), may have left. If there
        // is no file the call just returns false.
        QFile::remove(PermaNetworkCookieJar::cookieFilePath());
    }
    void TearDown() override { QFile::remove(PermaNetworkCookieJar::cookieFilePath()); }
};

} // namespace

// Saving has two effects, checked separately: the file receives only the persistent cookie, while
// the jar in memory loses the expired one and keeps the session cookie.
TEST_F(CookieJarTest, OnlyPersistentUnexpiredCookiesAreSaved)
{
    TestJar jar;
    jar.setAllCookies({cookie("session", ".example.com", 0), cookie("kept", ".example.com", 30),
                       cookie("stale", ".example.com", -1)});
    jar.SaveCookies();
    EXPECT_EQ(names(jar.allCookies()), (QStringList{"session", "kept"}))
        << "the expired cookie leaves the jar";

    // Reads the file directly rather than through LoadCookies(), which pins the key names and the
    // version number; a change made to both saving and loading would otherwise pass unnoticed. The
    // count covers the saved cookies, not the two still in the jar.
    QSettings file(PermaNetworkCookieJar::cookieFilePath(), QSettings::IniFormat);
    EXPECT_EQ(file.value("jar_ver").toInt(), 1);
    EXPECT_EQ(file.value("count").toInt(), 1);
    TestJar loaded;
    loaded.LoadCookies();
    EXPECT_EQ(names(loaded.allCookies()), QStringList{"kept"});
}

// The two cookies differ in every attribute compared: host or dotted domain, path, lifetime and
// both flags. A loader that filled in a fixed default would fail on one of them.
TEST_F(CookieJarTest, ReloadKeepsEveryAttribute)
{
    QNetworkCookie secure = cookie("sid", "login.example.com", 10);
    secure.setPath("/auth");
    secure.setSecure(true);
    secure.setHttpOnly(true);
    QNetworkCookie plain = cookie("pref", ".example.org", 400);
    TestJar jar;
    jar.setAllCookies({secure, plain});
    jar.SaveCookies();

    TestJar loaded;
    loaded.LoadCookies();
    const QList<QNetworkCookie> got = loaded.allCookies();
    // An assertion that ends the test, since the loop below indexes both entries.
    ASSERT_EQ(got.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QNetworkCookie& want = i == 0 ? secure : plain;
        EXPECT_EQ(got[i].name(), want.name());
        EXPECT_EQ(got[i].value(), want.value());
        EXPECT_EQ(got[i].domain(), want.domain());
        EXPECT_EQ(got[i].path(), want.path());
        // Compared in seconds, so a fraction of a second lost in the file does not matter.
        EXPECT_EQ(got[i].expirationDate().toSecsSinceEpoch(), want.expirationDate().toSecsSinceEpoch());
        EXPECT_EQ(got[i].isSecure(), want.isSecure());
        EXPECT_EQ(got[i].isHttpOnly(), want.isHttpOnly());
    }
}

TEST_F(CookieJarTest, FileAndFolderAreOwnerOnly)
{
    TestJar jar;
    jar.setAllCookies({cookie("kept", ".example.com", 30)});
    jar.SaveCookies();
    const QString path = PermaNetworkCookieJar::cookieFilePath();
    EXPECT_EQ(QFile::permissions(path) &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              0);
    // QFile::permissions() returns no bits for a missing file, which would satisfy the check
    // above; the owner's read bit shows that the file exists.
    EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOwner);
    const QString folder = QFileInfo(path).absolutePath();
    // On a folder the execute bit is the right to enter it, so it is checked here along with
    // reading.
    EXPECT_EQ(QFile::permissions(folder) &
                  (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther),
              0);
    // Saving again keeps the modes.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // The file was just opened to other users, so this save has to take that right away again, not
    // merely leave the modes alone.
    jar.SaveCookies();
    EXPECT_EQ(QFile::permissions(path) & QFile::ReadOther, 0);
}

TEST_F(CookieJarTest, OtherVersionsAndShortDataLoadWhatTheyCan)
{
    TestJar jar;
    jar.setAllCookies({cookie("a", ".example.com", 30), cookie("b", ".example.com", 30)});
    jar.SaveCookies();
    {
        // The inner scope matters: the destructor of QSettings writes the change to disk, so the
        // file is up to date before the next jar loads it.
        QSettings file(PermaNetworkCookieJar::cookieFilePath(), QSettings::IniFormat);
        // Claims five cookies where two are stored. Loading must skip the three missing ones and
        // still return "a" and "b".
        file.setValue("count", 5);
    }
    TestJar shortData;
    shortData.LoadCookies();
    EXPECT_EQ(names(shortData.allCookies()), (QStringList{"a", "b"}));
    {
        QSettings file(PermaNetworkCookieJar::cookieFilePath(), QSettings::IniFormat);
        file.setValue("jar_ver", 2);
    }
    TestJar newer;
    // The jar holds a cookie of its own before loading, so the check also shows that an unknown
    // version leaves the present contents in place instead of clearing them.
    newer.setAllCookies({cookie("own", ".example.net", 1)});
    newer.LoadCookies();
    EXPECT_EQ(names(newer.allCookies()), QStringList{"own"}) << "version 2 loads nothing";
}

// The match is a plain substring test, not a domain rule: "notexample.community" contains
// "example.com" and goes too, while "EXAMPLE.COM" stays because of its case and "example.org"
// because the text does not occur in it.
TEST_F(CookieJarTest, PurgeByCaseSensitiveSubstring)
{
    TestJar jar;
    jar.setAllCookies({cookie("bare", "example.com", 1), cookie("dot", ".example.com", 1),
                       cookie("host", "www.example.com", 1), cookie("inside", "notexample.community", 1),
                       cookie("upper", "EXAMPLE.COM", 1), cookie("other", "example.org", 1)});
    jar.purgeCookiesForDomain("example.com");
    EXPECT_EQ(names(jar.allCookies()), (QStringList{"upper", "other"}));
}
