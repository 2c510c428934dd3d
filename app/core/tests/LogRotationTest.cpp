// The rotation of the log folder over pre-filled temporary folders.
#include "app/core/LogRotation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <string>
#include <vector>

using Qorva::LogRotation;

namespace {

// Both ends are included and the numbers carry no leading zeros: 12 to 60 gives 49 names,
// "Qorva_12.log" to "Qorva_60.log". A start above the end gives an empty list.
std::vector<std::string> logRange(const char* prefix, int from, int to, const char* ext = ".log")
{
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i)
        names.push_back(prefix + std::to_string(i) + ext);
    return names;
}

// Both operands are standard library types, so argument-dependent lookup searches std and misses
// this operator; the case table finds it by ordinary lookup because it stands in the same file.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The cases fill this aggregate by position, so reordering the fields means reordering every case.
struct RotationCase
{
    // Also becomes the last part of the test's name, so it has to be unique among the cases and
    // free of blanks and punctuation.
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    int number;
    // Has to be complete, since its size enters the count of what is left; `kept` may be a sample.
    std::vector<std::string> deleted;
    std::vector<std::string> kept;
};

// GoogleTest finds this by the argument's namespace, so it stays beside RotationCase; without it a
// failing case would be printed as raw bytes.
void PrintTo(const RotationCase& c, std::ostream* os)
{
    *os << c.name;
}

class LogRotationTest : public ::testing::TestWithParam<RotationCase>
{
};

} // namespace

TEST_P(LogRotationTest, DeletesTheLowestAndNumbersTheRunAfterTheHighest)
{
    const RotationCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only the names matter, so the files stay empty. Each is closed at the end of its pass,
    // before the rotation runs.
    for (const std::string& name : c.files) {
        QFile file(dir.filePath(QString::fromStdString(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const std::string& name : c.folders)
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromStdString(name)));

    EXPECT_EQ(LogRotation::Rotate(dir.path()), c.number);
    for (const std::string& name : c.deleted)
        EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromStdString(name)))) << name << " still there";
    for (const std::string& name : c.kept)
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromStdString(name)))) << name << " deleted";
    // Catches losses and additions that neither list names: sixty logs less eleven must leave 49.
    // The sum holds only while no name occurs twice in a case.
    const size_t left = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size();
    EXPECT_EQ(left, c.files.size() + c.folders.size() - c.deleted.size());
}

// The full folders all come down to 49 logs, which leaves room for this run's as the fiftieth: 60
// lose 11, 50 lose one. The expected number is the highest one counted plus one, whichever kind of
// log carries it, so 70 beside 5 gives 71. 2147483647 is passed over too, as its successor would
// not fit a 32-bit int; the 7 beside it leads to 8.
INSTANTIATE_TEST_SUITE_P(
    Folders, LogRotationTest,
    ::testing::Values(
        RotationCase{"SixtyLogsLoseTheElevenLowest",
                     logRange("Qorva_", 1, 60),
                     {},
                     61,
                     logRange("Qorva_", 1, 11),
                     logRange("Qorva_", 12, 60)},
        RotationCase{"EmptyFolder", {}, {}, 1, {}, {}},
        RotationCase{"OtherKindCountsInTheNumbering", {"QorvaRPC_70.log", "Qorva_5.log"}, {}, 71, {}, {}},
        // Fifty logs, two of them numbered 1: the other kind sorts first and goes.
        RotationCase{"OtherKindGoesFirstAtEqualNumbers",
                     std::vector<std::string>{"Qorva_1.log", "QorvaRPC_1.log"} + logRange("Qorva_", 2, 49),
                     {},
                     50,
                     {"QorvaRPC_1.log"},
                     {"Qorva_1.log", "Qorva_49.log"}},
        RotationCase{"AnyFourCharacterEndingCounts", {"Qorva_12.txt"}, {}, 13, {}, {"Qorva_12.txt"}},
        RotationCase{"OtherNamesAreIgnored",
                     {"Qorva_12.log.bak", "qorva_3.log", "Qorva_.log", "Qorva_x7.log", "Notes_99.log"},
                     {},
                     1,
                     {},
                     {"Qorva_12.log.bak", "qorva_3.log", "Qorva_.log"}},
        RotationCase{"NumbersBeyondAnIntAreIgnored",
                     {"Qorva_99999999999.log", "Qorva_2147483647.log", "Qorva_7.log"},
                     {},
                     8,
                     {},
                     {}},
        RotationCase{"SignedNumbersCount", {"Qorva_-3.log", "Qorva_+2.log"}, {}, 3, {}, {}},
        // Fifty logs and a folder named like the lowest one: only the file goes.
        RotationCase{"FoldersAreNeitherCountedNorDeleted",
                     logRange("Qorva_", 1, 50),
                     {"Qorva_0.log"},
                     51,
                     {"Qorva_1.log"},
                     {"Qorva_0.log"}}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

// The -1 keeps a failed listing apart from an empty folder, which gives 1.
TEST(LogRotationUnlistableTest, FolderThatCannotBeListedGivesMinusOneAndLosesNothing)
{
    // A file where the folder should be: even root cannot list it.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("Logs")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(LogRotation::Rotate(blocker.fileName()), -1);
    EXPECT_EQ(LogRotation::Rotate(dir.filePath(QStringLiteral("missing"))), -1);
    EXPECT_TRUE(QFile::exists(blocker.fileName()));
}
