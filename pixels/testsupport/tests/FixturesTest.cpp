// The public suites' folder: taken from the environment, and the skip line
// that names it when it is absent.
#include "pixels/testsupport/Fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qorva::TestSupport;

namespace {

// Sets LARKFEN_FIXTURES while it lives and puts back what was there.
class FixturesVariable
{
public:
    explicit FixturesVariable(const QByteArray& value)
        : m_had(qEnvironmentVariableIsSet("LARKFEN_FIXTURES")), m_old(qgetenv("LARKFEN_FIXTURES"))
    {
        set(!value.isNull(), value);
    }
    ~FixturesVariable() { set(m_had, m_old); }

private:
    static void set(bool present, const QByteArray& value)
    {
        if (present)
            qputenv("LARKFEN_FIXTURES", value);
        else
            qunsetenv("LARKFEN_FIXTURES");
    }
    bool m_had;
    QByteArray m_old;
};

TEST(Fixtures, FolderComesFromTheVariableAndPathsAreBelowIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("pngsuite/png"));
    FixturesVariable set((dir.path() + "/").toLocal8Bit());
    EXPECT_EQ(FixturesFolder(), dir.path());
    EXPECT_EQ(FixturePath("pngsuite/png/a.png"), dir.path() + "/pngsuite/png/a.png");
    EXPECT_TRUE(MissingFixtures().isEmpty());
    EXPECT_TRUE(MissingFixtures("pngsuite").isEmpty());
}

TEST(Fixtures, AbsentFolderOrSuiteGivesOneLineNamingIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.path() + "/none";
    {
        FixturesVariable set(missing.toLocal8Bit());
        EXPECT_EQ(MissingFixtures(), "public test suites not found: " + missing + " (set LARKFEN_FIXTURES)");
        EXPECT_TRUE(MissingFixtures("bmpsuite").contains(missing + "/bmpsuite"));
    }
    // The folder exists but not the suite asked for.
    FixturesVariable set(dir.path().toLocal8Bit());
    EXPECT_TRUE(MissingFixtures().isEmpty());
    EXPECT_FALSE(MissingFixtures("tiff-rs").isEmpty());
    EXPECT_FALSE(MissingFixtures("tiff-rs").contains('\n'));
}

TEST(Fixtures, UnsetVariableFallsBackToTheBuildsFolder)
{
    FixturesVariable unset{QByteArray()};
    EXPECT_FALSE(FixturesFolder().isEmpty());
    EXPECT_TRUE(QDir::isAbsolutePath(FixturesFolder()));
}

// A test that needs an absent suite ends skipped, not failed.
TEST(Fixtures, RequireSkipsWhenTheSuiteIsAbsent)
{
    FixturesVariable set("/nonexistent-fixtures-folder");
    LARKFEN_REQUIRE_FIXTURES("pngsuite");
    ADD_FAILURE() << "the test went on without its suite";
}

} // namespace
