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

// A throw-away project tree: low <- mid <- top, and a side library that
// nothing links.
class FakeTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device seed;
        m_root = fs::temp_directory_path() / ("layering-" + std::to_string(seed()));
        fs::create_directories(m_root);
        m_libraries = {{"a_low", "a/low", {"Qt5::Core"}, {}},
                       {"a_mid", "a/mid", {"a_low"}, {}},
                       {"b_top", "b/top", {"a_mid"}, {}},
                       {"b_side", "b/side", {}, {}}};
        write("a/low/Low.h", "#pragma once\n");
        write("a/mid/Mid.h", "#pragma once\n#include \"a/low/Low.h\"\n");
        write("b/side/Side.h", "#pragma once\n");
    }
    void TearDown() override { fs::remove_all(m_root); }

    void write(const std::string& file, const std::string& text)
    {
        fs::create_directories((m_root / file).parent_path());
        std::ofstream(m_root / file) << text;
    }
    std::vector<Layering::Violation> check() { return Layering::checkLayering(m_root.string(), m_libraries); }

    fs::path m_root;
    std::vector<Library> m_libraries;
};

} // namespace

TEST_F(FakeTree, DownwardIncludesThroughLinksPass)
{
    // top reaches low only through mid's link; its test reaches low's test helper.
    write("b/top/Top.cpp", "#include \"a/low/Low.h\"\n#include <vector>\n#include \"a/mid/Mid.h\"\n");
    write("a/low/tests/Fixture.h", "#pragma once\n");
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
    write("a/mid/testsdata/Helper.cpp", "#include \"b/side/Side.h\"\n");
    const auto violations = check();
    ASSERT_EQ(violations.size(), 2u);
    EXPECT_EQ(violations[0].file, "a/mid/Mid.cpp");
    EXPECT_EQ(violations[1].file, "a/mid/testsdata/Helper.cpp");
}

TEST(LayeringManifest, ReadsLibrariesAndRejectsMalformedLines)
{
    const fs::path path = fs::temp_directory_path() / "layering-manifest-test.txt";
    std::ofstream(path) << "pixels_base;pixels/base;Threads::Threads\n"
                           "pixels_core;pixels/core;pixels_base,raster_convert\n"
                           "style_core;style/core;Qt5::Widgets;app_core,Qt5::Test\n";
    const auto libraries = Layering::readManifest(path.string());
    ASSERT_EQ(libraries.size(), 3u);
    EXPECT_EQ(libraries[1].folder, "pixels/core");
    EXPECT_EQ(libraries[1].links, (std::vector<std::string>{"pixels_base", "raster_convert"}));
    EXPECT_TRUE(libraries[1].testLinks.empty());
    EXPECT_EQ(libraries[2].testLinks, (std::vector<std::string>{"app_core", "Qt5::Test"}));

    std::ofstream(path) << "lonely\n";
    EXPECT_THROW(Layering::readManifest(path.string()), std::runtime_error);
    fs::remove(path);
    EXPECT_THROW(Layering::readManifest(path.string()), std::runtime_error);
}
