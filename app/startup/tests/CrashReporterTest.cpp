// The crash reporter: a second one is refused, a missing library is reported
// and the program goes on, an installed one is started, told the log folder
// and released, in that order.
#include "app/startup/CrashReporter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Qorva::CrashReporter;

const char* const kBundle = LARKFEN_FAKE_BUNDLE;

// Keeps the stand-in library loaded, so that its record outlives the
// reporter's own handle.
const std::vector<std::string>& fakeCalls()
{
    // Both statics are set on the first call and kept for the life of the process, with no
    // dlclose. Callers therefore get a reference to one live record that grows from test to test,
    // and they must note its size before they add to it.
    static void* library =
        dlopen((std::string(kBundle) + "/" + CrashReporter::libraryPathInBundle()).c_str(), RTLD_NOW);
    EXPECT_NE(library, nullptr) << dlerror();
    using Calls = const std::vector<std::string>* (*)();
    static auto calls = reinterpret_cast<Calls>(dlsym(library, "FakeBreakpadCalls"));
    return *calls();
}

// Remembers one environment variable and puts it back at the end of the scope, also when a failed
// ASSERT or a skip returns early, so that a changed HOME doesn't reach the next test.
struct Environment
{
    explicit Environment(const char* name) : name(name)
    {
        // The value is copied because a later setenv or unsetenv may invalidate getenv's pointer.
        // The separate flag tells a variable set to an empty string from one that was not set.
        if (const char* value = std::getenv(name)) saved = value, had = true;
    }
    ~Environment()
    {
        if (had)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name;
    std::string saved;
    bool had = false;
};

TEST(CrashReporter, WithoutTheLibraryReportsFailureAndASecondOneIsRefused)
{
    testing::internal::CaptureStderr();
    {
        CrashReporter first(nullptr);
        EXPECT_FALSE(first.isLoaded());
        EXPECT_EQ(CrashReporter::instances(), 1);
        // This bundle holds a loadable library, so the refusal can only come from the first
        // reporter still being alive.
        CrashReporter second(kBundle);
        EXPECT_FALSE(second.isLoaded());
        // A refused reporter counts as well, and the count is back at 0 once both are destroyed.
        EXPECT_EQ(CrashReporter::instances(), 2);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CrashReporter::instances(), 0);
    EXPECT_NE(err.find("Loading breakpad from main bundle\n"), std::string::npos) << err;
    // Nothing installed beside the test program: no loader error, and no
    // path of another platform's bundle.
    EXPECT_EQ(err.find("dlopen("), std::string::npos) << err;
    EXPECT_EQ(err.find("Contents/Frameworks"), std::string::npos) << err;
    EXPECT_EQ(err.find(".framework"), std::string::npos) << err;
    EXPECT_NE(err.find("Loading breakpad: FAILED\n"), std::string::npos) << err;
    // The second one loads nothing and says so only.
    EXPECT_NE(err.find("*** WARNING: attempt to create second Breakpad ***\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("Loading breakpad from bundle"), std::string::npos) << err;
}

TEST(CrashReporter, ABrokenLibraryBesideTheProgramIsReportedByTheLoader)
{
    // A file of the library's name that is no library: the loader's error names it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string library = folder + "/" + CrashReporter::libraryPathInBundle();
    {
        // The block closes the file, which puts its text on disk before the reporter tries to load
        // it.
        QFile file(QString::fromStdString(library));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no library");
    }
    testing::internal::CaptureStderr();
    {
        CrashReporter reporter(folder.c_str());
        EXPECT_FALSE(reporter.isLoaded());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Only the text up to "Error: " is compared, since the rest is the loader's own wording.
    EXPECT_NE(err.find("dlopen(" + library + ", RTLD_NOW). Error: "), std::string::npos) << err;
    EXPECT_NE(err.find("Loading breakpad: FAILED\n"), std::string::npos) << err;
}

TEST(CrashReporter, AnInstalledLibraryIsCreatedToldTheLogFolderAndReleased)
{
    const std::vector<std::string>& calls = fakeCalls();
    Environment home("HOME"), data("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    // With XDG_DATA_HOME unset, the log folder has to be derived from HOME, as the expected path
    // below shows.
    unsetenv("XDG_DATA_HOME");
    // Tests run earlier in this process may have left entries, so only those from this index on
    // are compared.
    const std::size_t before = calls.size();
    testing::internal::CaptureStderr();
    {
        CrashReporter reporter(kBundle);
        EXPECT_TRUE(reporter.isActive());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("Loading breakpad from bundle: ") + kBundle + "\n"), std::string::npos);
    EXPECT_NE(err.find("Loading breakpad: OK\n"), std::string::npos) << err;
    const std::vector<std::string> expected = {std::string("create ") + kBundle,
                                               "set QorvaLogsPath=/home/someone/.local/share/QORVA/Logs",
                                               "release"};
    // Comparing the whole tail checks the order and also fails on an extra call. The release is in
    // it because the reporter was destroyed at the end of the block above.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + long(before), calls.end()), expected);
    EXPECT_EQ(CrashReporter::instances(), 0);
}

TEST(CrashReporter, WithoutHomeTheLogFolderComesFromThePasswordEntry)
{
    const passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_dir || !*entry->pw_dir) GTEST_SKIP() << "no password entry with a home folder";
    // Copied at once, because getpwuid returns static storage that a later lookup, such as one
    // inside the reporter, may overwrite.
    const std::string passwordHome = entry->pw_dir;
    const std::vector<std::string>& calls = fakeCalls();
    Environment home("HOME"), data("XDG_DATA_HOME");
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(CrashReporter::homeFolder().toStdString(), passwordHome);
    const std::size_t before = calls.size();
    testing::internal::CaptureStderr();
    {
        CrashReporter reporter(kBundle);
    }
    testing::internal::GetCapturedStderr();
    // One reporter adds three entries: create, set, release. With 3 entries before, the size
    // becomes 6 and the set call is at index 4. The ASSERT stops the test before the next line
    // could index past the end.
    ASSERT_EQ(calls.size(), before + 3);
    EXPECT_EQ(calls[before + 1], "set QorvaLogsPath=" + passwordHome + "/.local/share/QORVA/Logs");
}

} // namespace
