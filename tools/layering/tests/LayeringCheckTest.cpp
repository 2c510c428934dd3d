/*
 * Runs the layering checks on made-up projects and on the real one and compares the faults they
 * return with expected texts and counts. Include checks read source files, so FakeTree writes a
 * small tree into a Scratch folder for checkLayering. The level, tier and README checks take
 * values in memory, so their tests share kStack, kStackLevels and kStackTiers and alter copies.
 * ProjectTree loads the real manifest and levels through the LAYERING_ macros, expects no fault,
 * then plants one upward link or include per test. Several tests pick a library by index, so the
 * order of entries in m_libraries and kStack matters.
 */
#include "tools/layering/LayeringCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using Layering::Library;

namespace {

// A folder of the test's own in the temporary folder, removed with it: a
// fixed name there may hold another user's file from an earlier run, which
// this one could neither write over nor remove.
class Scratch
{
public:
    Scratch()
    {
        // create_directory returns false when the folder already exists, so the loop draws another
        // number until it has made a folder itself. Any other failure, such as a temporary folder
        // that can't be written, throws and ends the loop.
        std::random_device seed;
        do
            m_path = fs::temp_directory_path() / ("layering-" + std::to_string(seed()));
        while (!fs::create_directory(m_path));
    }
    ~Scratch()
    {
        // The error_code overload keeps a failed removal from throwing: an exception leaving a
        // destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    // A copy would name the same folder, and whichever object died first would remove it under the
    // other.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const fs::path& path() const { return m_path; }

private:
    // Set once by the constructor and removed with all its contents by the destructor, so files
    // left in it by a test need no cleanup of their own.
    fs::path m_path;
};

// A throw-away project tree: low <- mid <- top, and a side library that
// nothing links.
class FakeTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each entry gives name, folder, links and test links. Tests reach a_mid as
        // m_libraries[1], so new entries belong at the end.
        m_libraries = {{"a_low", "a/low", {"Qt5::Core"}, {}},
                       {"a_mid", "a/mid", {"a_low"}, {}},
                       {"b_top", "b/top", {"a_mid"}, {}},
                       {"b_side", "b/side", {}, {}}};
        // b/top gets no file here, so in the tests that write none there the check meets a
        // declared library whose folder does not exist, and no fault is expected for that.
        write("a/low/Low.h", "#pragma once\n");
        write("a/mid/Mid.h", "#pragma once\n#include \"a/low/Low.h\"\n");
        write("b/side/Side.h", "#pragma once\n");
    }

    void write(const std::string& file, const std::string& text)
    {
        // A test may name a file in a folder not made yet, such as a/mid/bench. The unnamed stream
        // on the next line closes at the end of its statement, so the text is on disk before
        // check() reads it.
        fs::create_directories((m_root.path() / file).parent_path());
        std::ofstream(m_root.path() / file) << text;
    }
    std::vector<Layering::Violation> check()
    {
        return Layering::checkLayering(m_root.path().string(), m_libraries);
    }

    // The test framework builds a new fixture for each test, so every test has its own folder and
    // library list, and changes to either do not reach the next test.
    const Scratch m_root;
    std::vector<Library> m_libraries;
};

} // namespace

TEST_F(FakeTree, DownwardIncludesThroughLinksPass)
{
    // top reaches low only through mid's link; its test reaches low's test helper.
    write("b/top/Top.cpp", "#include \"a/low/Low.h\"\n#include <vector>\n#include \"a/mid/Mid.h\"\n");
    write("a/low/tests/Fixture.h", "#pragma once\n");
    // "Local.h" is given relative to the including file and starts with no library's folder, so it
    // must pass without an owner, as <vector> does above.
    write("b/top/tests/TopTest.cpp", "#include \"a/low/tests/Fixture.h\"\n#include \"Local.h\"\n");
    write("b/top/tests/Local.h", "#pragma once\n");
    EXPECT_TRUE(check().empty());
}

TEST_F(FakeTree, UpwardAndSidewaysIncludesAreNamedWithFileAndLine)
{
    // low includes mid (upward), mid's test includes side (no link at all).
    write("a/low/Low.cpp", "#include \"a/low/Low.h\"\n\n#include \"a/mid/Mid.h\"\n");
    write("a/mid/tests/MidTest.cpp", "// test\n#include \"b/side/Side.h\"\n");
    const auto violations = check();
    ASSERT_EQ(violations.size(), 2u);
    // The indexes below rely on the order of the faults: a/low is reported before a/mid.
    EXPECT_EQ(
        violations[0].message(),
        "a/low/Low.cpp:3: library a_low includes \"a/mid/Mid.h\" of library a_mid, which it does not link");
    EXPECT_EQ(violations[1].file, "a/mid/tests/MidTest.cpp");
    EXPECT_EQ(violations[1].line, 2);
    EXPECT_EQ(violations[1].owner, "b_side");
}

TEST_F(FakeTree, DeepestFolderOwnsAFileAndPrefixesMatchWholeComponents)
{
    // "a/lowish" is not inside "a/low"; a nested library folder is its own library.
    m_libraries.push_back({"a_low_inner", "a/low/inner", {}, {}});
    write("a/lowish/Thing.h", "#pragma once\n");
    // Inner.h lies under a/low too. Were it counted as a_low's, this include would stay within one
    // library and pass; as a_low_inner's it is a fault, since that library links nothing.
    write("a/low/inner/Inner.h", "#pragma once\n#include \"a/low/Low.h\"\n");
    write("a/low/Uses.cpp", "#include \"a/lowish/Thing.h\"\n");
    const auto violations = check();
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0].library, "a_low_inner");
    EXPECT_EQ(violations[0].owner, "a_low");
}

TEST_F(FakeTree, TestsAndBenchmarksMayReachWhatTheirProgramsLinkButTheLibraryMayNot)
{
    // mid's test programs run under side; mid itself does not link it.
    m_libraries[1].testLinks = {"b_side"};
    write("a/mid/tests/MidTest.cpp", "#include \"b/side/Side.h\"\n");
    write("a/mid/bench/MidBench.cpp", "#include \"b/side/Side.h\"\n");
    write("a/mid/Mid.cpp", "#include \"b/side/Side.h\"\n");
    // Only whole folder names tests and bench get the wider links. "testsdata" merely begins like
    // one, so this file is held to a_mid's own links.
    write("a/mid/testsdata/Helper.cpp", "#include \"b/side/Side.h\"\n");
    const auto violations = check();
    ASSERT_EQ(violations.size(), 2u);
    EXPECT_EQ(violations[0].file, "a/mid/Mid.cpp");
    EXPECT_EQ(violations[1].file, "a/mid/testsdata/Helper.cpp");
}

TEST(LayeringManifest, ReadsLibrariesAndRejectsMalformedLines)
{
    const Scratch scratch;
    // Fields are split by semicolons and names within a field by commas. The second line stops
    // after its links, and its test links must then read as empty.
    const fs::path path = scratch.path() / "manifest.txt";
    std::ofstream(path) << "pixels_base;pixels/base;Threads::Threads\n"
                           "pixels_core;pixels/core;pixels_base,raster_convert\n"
                           "style_core;style/core;Qt5::Widgets;app_core,Qt5::Test\n";
    const auto libraries = Layering::readManifest(path.string());
    ASSERT_EQ(libraries.size(), 3u);
    EXPECT_EQ(libraries[1].folder, "pixels/core");
    EXPECT_EQ(libraries[1].links, (std::vector<std::string>{"pixels_base", "raster_convert"}));
    EXPECT_TRUE(libraries[1].testLinks.empty());
    EXPECT_EQ(libraries[2].testLinks, (std::vector<std::string>{"app_core", "Qt5::Test"}));

    // Opening the file again empties it, so the malformed line stands alone and must itself cause
    // the exception. After the removal below, a file that can't be read has to throw as well.
    std::ofstream(path) << "lonely\n";
    EXPECT_THROW(Layering::readManifest(path.string()), std::runtime_error);
    fs::remove(path);
    EXPECT_THROW(Layering::readManifest(path.string()), std::runtime_error);
}

namespace {

// a_low's test programs link the top: tests may reach up, the library not.
const std::vector<Library> kStack = {{"a_low", "a/low", {"Qt5::Core"}, {"b_top"}},
                                     {"a_low2", "a/low2", {}, {}},
                                     {"a_mid", "a/mid", {"a_low", "a_low2", "Qt5::Widgets"}, {}},
                                     {"b_top", "b/top", {"a_mid"}, {"b_side"}},
                                     {"b_side", "b/side", {}, {}}};
// Bottom level first; messages count from 1, so a_mid is on level 2. b_side links nothing and can
// stand on level 1 here, while kStackTiers puts it above both levels of folder a.
const Layering::Levels kStackLevels = {{"a_low", "a_low2", "b_side"}, {"a_mid"}, {"b_top"}};

// A file that can't be opened gives an empty string, not an exception.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(LayeringLevels, ReadsLevelsSeparatedByBlankLinesWithComments)
{
    // The text below holds leading, doubled and trailing blank lines, an indented name and a
    // comment after a name. None of these may add an empty level or change a name: three levels
    // come out.
    const Scratch scratch;
    const fs::path path = scratch.path() / "levels.txt";
    std::ofstream(path)
        << "# bottom first\n\na_low\n  a_low2  # trailing\n\n\n# the middle\na_mid\n\nb_top\n\n";
    EXPECT_EQ(Layering::readLevels(path.string()),
              (Layering::Levels{{"a_low", "a_low2"}, {"a_mid"}, {"b_top"}}));
    fs::remove(path);
    EXPECT_THROW(Layering::readLevels(path.string()), std::runtime_error);
}

TEST(LayeringLevels, OnlyLinksToLowerLevelsPass)
{
    // Also shows what is left alone: Qt5::Core stands on no level, and a_low's test programs link
    // b_top far above it, yet neither is a fault.
    EXPECT_TRUE(Layering::checkLevels(kStack, kStackLevels).empty());

    // The one expected fault is searched for among all those returned, so a case doesn't settle
    // whether its change brings others with it.
    struct Case
    {
        const char* what;
        std::vector<Library> libraries;
        Layering::Levels levels;
        std::string fault;
    };
    std::vector<Library> upward = kStack;
    upward[0].links.push_back("b_top");
    // a_low2 and b_side are both on level 1: a link must go strictly lower, so an equal level is a
    // fault too.
    std::vector<Library> sideways = kStack;
    sideways[1].links.push_back("b_side");
    std::vector<Library> undeclared = kStack;
    undeclared.push_back({"c_new", "c/new", {}, {}});
    const Case cases[] = {
        {"upward link", upward, kStackLevels,
         "library a_low (level 1) links b_top (level 3), which is not below it"},
        {"link on its own level", sideways, kStackLevels,
         "library a_low2 (level 1) links b_side (level 1), which is not below it"},
        {"library on no level", undeclared, kStackLevels, "library c_new stands on no level"},
        {"name the build lacks",
         kStack,
         {{"a_low", "a_low2", "b_side", "gone"}, {"a_mid"}, {"b_top"}},
         "the levels name gone, which the build does not declare"},
        {"name twice",
         kStack,
         {{"a_low", "a_low2", "b_side"}, {"a_mid", "a_low"}, {"b_top"}},
         "the levels name library a_low twice"},
    };
    for (const Case& c : cases) {
        const auto faults = Layering::checkLevels(c.libraries, c.levels);
        EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end()) << c.what;
    }
}

TEST(LayeringLayerList, TheReadmeListMustBeTheBuildsLevelByLevel)
{
    // Eleven links make a_mid's entry too long for one line. The first line ends after 94
    // characters, where the next name would bring it to 111, and the rest is indented by 13, the
    // width of "    a_mid -> ", to stand under the first link.
    std::vector<Library> libraries = kStack;
    libraries[2].links = {"a_low",        "a_low2",   "Qt5::Widgets",      "Qt5::Gui",
                          "Qt5::Network", "Qt5::Xml", "Qt5::PrintSupport", "Qt5::Concurrent",
                          "Qt5::Sql",     "Qt5::Svg", "Qt5::Test"};
    const std::string list = Layering::layerList(libraries, kStackLevels);
    EXPECT_EQ(list, "    a_low -> Qt5::Core\n"
                    "    a_low2 (no links)\n"
                    "    b_side (no links)\n"
                    "\n"
                    "    a_mid -> a_low, a_low2, Qt5::Widgets, Qt5::Gui, Qt5::Network, Qt5::Xml, "
                    "Qt5::PrintSupport,\n"
                    "             Qt5::Concurrent, Qt5::Sql, Qt5::Svg, Qt5::Test\n"
                    "\n"
                    "    b_top -> a_mid\n");

    const std::string begin = Layering::kLayerListBegin;
    const std::string end = Layering::kLayerListEnd;
    const std::string readme = "# Title\n\n" + begin + "\n\n" + list + "\n" + end + "\nMore.\n";
    EXPECT_TRUE(Layering::checkLayerList(readme, libraries, kStackLevels).empty());

    std::string stale = readme;
    stale.replace(stale.find("b_top -> a_mid"), 14, "b_top -> a_low");
    const auto faults = Layering::checkLayerList(stale, libraries, kStackLevels);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(
        faults[0].find("at its line 8: it reads \"    b_top -> a_low\" where the build gives \"    b_top -> "
                       "a_mid\""),
        std::string::npos)
        << faults[0];
    EXPECT_NE(faults[0].find(list), std::string::npos) << "the whole list to paste";

    // Written by the build, the stale list is the build's again; the rest of
    // the README stays as it was.
    EXPECT_EQ(Layering::withLayerList(stale, libraries, kStackLevels), readme);
    // Without the markers there is no place to write the list, so the update throws, whereas the
    // check below reports the same text as one fault.
    EXPECT_THROW(Layering::withLayerList("# Title\n", libraries, kStackLevels), std::runtime_error);

    std::string shorter = readme;
    // The 20 characters are the blank line's newline, four spaces, the 14 of the entry and its
    // newline. What remains is a tidy list that just ends a level early, which must count as a
    // difference too.
    shorter.erase(shorter.find("\n    b_top -> a_mid"), 20);
    EXPECT_EQ(Layering::checkLayerList(shorter, libraries, kStackLevels).size(), 1u);
    EXPECT_EQ(Layering::checkLayerList("# Title\n", libraries, kStackLevels).size(), 1u);
}

namespace {

// kStack's libraries on the floors of their folders.
const Layering::Tiers kStackTiers = {{"a", {{"a_low", "a_low2"}, {"a_mid"}}}, {"b", {{"b_side"}, {"b_top"}}}};

} // namespace

TEST(LayeringTiers, ReadsTiersWithTheirLevels)
{
    const Scratch scratch;
    // a_mid is followed directly by "[ b ]": a folder line ends the level before it without a
    // blank line, and spaces inside the brackets don't belong to the name.
    const fs::path path = scratch.path() / "tiers.txt";
    std::ofstream(path)
        << "# bottom first\n\n[a]\na_low\na_low2\n\na_mid\n[ b ]  # the next floor\nb_side\n\n\nb_top\n\n";
    const Layering::Tiers tiers = Layering::readTiers(path.string());
    EXPECT_EQ(tiers, kStackTiers);
    // As levels alone the file reads floor after floor, as the levels check wants.
    const Layering::Levels levels = {{"a_low", "a_low2"}, {"a_mid"}, {"b_side"}, {"b_top"}};
    EXPECT_EQ(Layering::levelsOf(tiers), levels);
    // The same file serves both readers, so readLevels has to pass over the folder lines and still
    // start a new level at each.
    EXPECT_EQ(Layering::readLevels(path.string()), levels);
    fs::remove(path);
    EXPECT_THROW(Layering::readTiers(path.string()), std::runtime_error);
}

TEST(LayeringTiers, NoLibraryLinksAHigherTier)
{
    // The test programs of a_low link b_top: their programs are not judged.
    EXPECT_TRUE(Layering::checkTiers(kStack, kStackTiers).empty());

    // Here the whole list of faults is compared, so an extra, missing or reordered one fails the
    // case.
    struct Case
    {
        const char* what;
        std::vector<Library> libraries;
        Layering::Tiers tiers;
        std::vector<std::string> faults;
    };
    std::vector<Library> upward = kStack;
    // The tier comes from the first part of the folder: a/deep/er belongs to a. Its link to a_low
    // stays within the tier and is no fault; the one to b_side is.
    upward.push_back({"a_deep", "a/deep/er", {"a_low", "b_side"}, {}});
    Layering::Tiers upwardTiers = kStackTiers;
    upwardTiers[0].levels[1].push_back("a_deep");
    // Listed on the floor above, the same link satisfies the levels but not
    // the folders.
    std::vector<Library> movedUp = kStack;
    movedUp[2].links.push_back("b_side");
    const Layering::Tiers movedUpTiers = {{"a", {{"a_low", "a_low2"}}},
                                          {"b", {{"b_side"}, {"a_mid"}, {"b_top"}}}};
    // Flattened, b_side is on level 2 and a_mid on level 3, so the link goes down. checkTiers
    // still objects, because it takes a_mid's tier from its folder a/mid and not from where it is
    // listed.
    EXPECT_TRUE(Layering::checkLevels(movedUp, Layering::levelsOf(movedUpTiers)).empty());
    std::vector<Library> elsewhere = kStack;
    elsewhere.push_back({"c_new", "c/new", {}, {}});
    Layering::Tiers elsewhereTiers = kStackTiers;
    // c_new is listed under b, but its folder begins with c, which no tier names. Being listed
    // somewhere doesn't give a library a tier.
    elsewhereTiers[1].levels[0].push_back("c_new");

    const Case cases[] = {
        {"upward link from a nested folder",
         upward,
         upwardTiers,
         {"library a_deep (a/deep/er, tier a) links b_side (b/side, tier b), a higher tier"}},
        {"library listed on a higher floor",
         movedUp,
         movedUpTiers,
         {"library a_mid (a/mid) stands in the tier of b/, not in that of its folder a/",
          "library a_mid (a/mid, tier a) links b_side (b/side, tier b), a higher tier"}},
        {"folder that is no tier",
         elsewhere,
         elsewhereTiers,
         {"library c_new (c/new) lies in c/, which is no tier"}},
        {"tier named twice",
         kStack,
         {kStackTiers[0], kStackTiers[1], {"a", {}}},
         {"the tiers name folder a/ twice"}},
        {"levels outside every tier",
         kStack,
         {{"", {{"a_gone"}}}, kStackTiers[0], kStackTiers[1]},
         {"the levels name libraries outside every tier: each tier opens with a line \"[folder]\""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Layering::checkTiers(c.libraries, c.tiers), c.faults) << c.what;
}

TEST(LayeringFolderList, TheReadmeNamesTheFoldersInTheTiersOrder)
{
    const std::string begin = Layering::kFolderListBegin;
    const std::string end = Layering::kFolderListEnd;
    // The first entry runs over two lines and must count once. `c/` comes after the end marker and
    // must not be read as part of the list.
    const std::string readme = "# Title\n\n" + begin +
                               "\n\n- `a/` — the low one,\n  on two lines\n- `b/` — the top\n\n" + end +
                               "\n- `c/` — after the list\n";
    EXPECT_TRUE(Layering::checkFolderList(readme, kStackTiers).empty());

    std::string swapped = readme;
    swapped.replace(swapped.find("`a/`"), 4, "`b/`");
    // After the first replacement `b/` occurs twice, so the search includes the words that follow
    // it to find the second entry and not the one just changed.
    swapped.replace(swapped.find("`b/` — the top"), 4, "`a/`");
    EXPECT_EQ(Layering::checkFolderList(swapped, kStackTiers),
              std::vector<std::string>{
                  "the README's folder list reads b/, a/ where the tiers are, bottom up, a/, b/"});
    std::string missing = readme;
    // The erased bytes take the bullet and the folder name, so a/ is the only folder left between
    // the markers.
    missing.erase(missing.find("- `b/`"), 15);
    EXPECT_EQ(Layering::checkFolderList(missing, kStackTiers).size(), 1u);
    EXPECT_EQ(Layering::checkFolderList("# Title\n", kStackTiers).size(), 1u);
}

// The project as it is passes; an upward link or include planted in it fails.
class ProjectTree : public ::testing::Test
{
protected:
    // Read afresh for each test, so a link planted by one test is gone in the next. The paths come
    // from macros the build must define.
    std::vector<Library> libraries = Layering::readManifest(LAYERING_MANIFEST);
    Layering::Levels levels = Layering::readLevels(LAYERING_LEVELS);

    // The name must be declared in the manifest, since the search result is dereferenced as it is.
    // The reference points into the vector and lasts only until libraries grows.
    Library& library(const std::string& name)
    {
        return *std::find_if(libraries.begin(), libraries.end(),
                             [&](const Library& library) { return library.name == name; });
    }
};

TEST_F(ProjectTree, PassesAsItIs)
{
    EXPECT_TRUE(Layering::checkLayering(LAYERING_ROOT, libraries).empty());
    EXPECT_TRUE(Layering::checkLevels(libraries, levels).empty());
    EXPECT_TRUE(Layering::checkLayerList(fileText(LAYERING_README), libraries, levels).empty());
}

TEST_F(ProjectTree, FailsOnAPlantedUpwardLink)
{
    library("style_core").links.push_back("app_core");
    const auto faults = Layering::checkLevels(libraries, levels);
    ASSERT_EQ(faults.size(), 1u);
    // rfind with position 0 matches only at the start of the text. The level numbers are left out
    // of the comparison, so moving a library to another level in the levels file needn't change
    // this test.
    EXPECT_EQ(faults[0].rfind("library style_core (level ", 0), 0u) << faults[0];
    EXPECT_NE(faults[0].find(") links app_core (level "), std::string::npos) << faults[0];
    // The README's list no longer says what the build links either.
    EXPECT_EQ(Layering::checkLayerList(fileText(LAYERING_README), libraries, levels).size(), 1u);
}

TEST_F(ProjectTree, StandsOnTheTiersOfItsFolders)
{
    const auto tiers = Layering::readTiers(LAYERING_LEVELS);
    // Guards the two readers against drifting apart on the real file, which the program also reads
    // as tiers and then flattens into levels.
    EXPECT_EQ(Layering::levelsOf(tiers), levels);
    EXPECT_TRUE(Layering::checkTiers(libraries, tiers).empty());
    EXPECT_TRUE(Layering::checkFolderList(fileText(LAYERING_README), tiers).empty());
}

TEST_F(ProjectTree, FailsOnAPlantedUpwardTierLink)
{
    // The widget kit asking for the application object: a higher tier,
    // whatever level the kit were moved to.
    library("gui_kit").links.push_back("app_core");
    EXPECT_EQ(
        Layering::checkTiers(libraries, Layering::readTiers(LAYERING_LEVELS)),
        std::vector<std::string>{"library gui_kit (gui/kit, tier gui) links app_core (app/core, tier app), "
                                 "a higher tier"});
}

TEST_F(ProjectTree, FailsOnAPlantedUpwardInclude)
{
    // The style's loader asking for the application object again, in a copy
    // of the two files.
    const Scratch scratch;
    const fs::path& root = scratch.path();
    fs::create_directories(root / "style/core");
    fs::create_directories(root / "app/core");
    // The full manifest is checked against a tree that holds just these two folders. The header's
    // own includes are judged as well, and the single violation expected below means they add
    // none.
    fs::copy_file(fs::path(LAYERING_ROOT) / "app/core/QorvaApplication.h",
                  root / "app/core/QorvaApplication.h");
    std::ofstream(root / "style/core/LoadableStyle.cpp") << "#include \"app/core/QorvaApplication.h\"\n";
    const auto violations = Layering::checkLayering(root.string(), libraries);
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0].message(),
              "style/core/LoadableStyle.cpp:1: library style_core includes "
              "\"app/core/QorvaApplication.h\" of library app_core, which it does not link");
}
