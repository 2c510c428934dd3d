// The swap file's block table and its block I/O.
#include "pixels/store/SwapFile.h"
#include "pixels/store/SwapBlockAllocator.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qorva::DataStorage;

namespace {

// The /proc/self/fd entry through which the open swap file is still reached
// once its name is gone; empty when there is none.
QString descriptorPath(const SwapFile& file)
{
    // Linux appends this suffix to the link target of a descriptor whose file has been unlinked,
    // so a file that still has its name does not match.
    const QString deleted = file.path() + QStringLiteral(" (deleted)");
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const QString link = fds.filePath(fd);
        // readlink writes no terminating zero; the returned length n bounds the string built from
        // the buffer.
        const ssize_t n = ::readlink(QFile::encodeName(link).constData(), target, sizeof target - 1);
        // The result is the /proc entry, not its target: opening or examining the entry still
        // reaches the unlinked file, while the target is a name that no longer exists. Entries
        // that cannot be read are skipped.
        if (n > 0 && QFile::decodeName(QByteArray(target, static_cast<int>(n))) == deleted) return link;
    }
    return QString();
}

using Qorva::TestSupport::MessageCapture;

// Sets TMPDIR (or unsets it for a null value) while the object lives.
class TmpdirScope
{
public:
    // The old state is saved in the initializers, before the body changes the environment. An
    // empty string is not the same as null here: it leaves TMPDIR set, but empty.
    explicit TmpdirScope(const char* value)
        : m_hadOld(qEnvironmentVariableIsSet("TMPDIR")), m_old(qgetenv("TMPDIR"))
    {
        if (value)
            qputenv("TMPDIR", value);
        else
            qunsetenv("TMPDIR");
    }
    ~TmpdirScope()
    {
        if (m_hadOld)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }

private:
    // Kept apart from the value because qgetenv gives an empty array both for an unset variable
    // and for one set to nothing, and the destructor must restore the right one.
    bool m_hadOld;
    QByteArray m_old;
};

// Follows the free list from its head and returns at most n blocks. The walk ends at the -1 that
// closes a list.
std::vector<int> freeList(const SwapBlockAllocator& a, int n)
{
    std::vector<int> out;
    for (int b = a.freeHead(); b > 0 && static_cast<int>(out.size()) < n; b = a.nextBlock(b))
        out.push_back(b);
    return out;
}

TEST(SwapBlockAllocator, FirstChainStartsAtBlockOneAndReservesSixteen)
{
    SwapBlockAllocator a;
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(a.freeHead(), -1);
    EXPECT_EQ(a.allocateBlocks(4096), 1);
    // The table starts with the single entry 0, which is never handed out, and grows by 16: 1 + 16
    // = 17. With block 1 taken, blocks 2 to 16 are free.
    EXPECT_EQ(a.size(), 17u);
    EXPECT_EQ(a.nextBlock(1), -1);
    EXPECT_EQ(a.freeHead(), 2);
}

TEST(SwapBlockAllocator, ThreeByteTileMakesChainOfThree)
{
    SwapBlockAllocator a;
    const int first = a.allocateBlocks(12288);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(a.nextBlock(1), 2);
    EXPECT_EQ(a.nextBlock(2), 3);
    EXPECT_EQ(a.nextBlock(3), -1);
    EXPECT_EQ(a.chainLength(first), 3);
    // A partial last block still takes a whole block.
    EXPECT_EQ(a.chainLength(a.allocateBlocks(4097)), 2);
}

TEST(SwapBlockAllocator, SeventeenthBlockGrowsTableToThirtyThree)
{
    SwapBlockAllocator a;
    // 100 bytes round up to one block, so the sixteen calls use up blocks 1 to 16 without growing
    // the table again. The next call finds the free list empty and adds 16 entries: 17 + 16 = 33.
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(a.allocateBlocks(100), i);
    EXPECT_EQ(a.size(), 17u);
    EXPECT_EQ(a.allocateBlocks(100), 17);
    EXPECT_EQ(a.size(), 33u);
}

TEST(SwapBlockAllocator, DroppedChainIsReusedLowestFirst)
{
    // Blocks 1 to 8 in use; freeing 5, 3 and 7 singly makes the list offer 7, 3, 5,
    // from which addBlock builds the chain 7 -> 3 -> 5.
    SwapBlockAllocator c;
    for (int i = 1; i <= 8; ++i)
        c.allocateBlocks(1);
    // This is block 9, the first one the eight allocations left free.
    const int oldHead = c.freeHead();
    c.dropChain(5, 1);
    c.dropChain(3, 1);
    c.dropChain(7, 1);
    // Passing 0 starts a new chain; passing a block appends the next free block to it and returns
    // that block, which is why the calls can be nested.
    const int first = c.addBlock(0);
    c.addBlock(c.addBlock(first));
    ASSERT_EQ(first, 7);
    ASSERT_EQ(c.nextBlock(7), 3);
    ASSERT_EQ(c.nextBlock(3), 5);
    ASSERT_EQ(c.nextBlock(5), -1);
    EXPECT_EQ(c.freeHead(), oldHead);
    // The chain goes in as 7, 3, 5 and must come back in ascending order ahead of the old head: 3,
    // 5, 7, 9. Later allocations then take the lowest blocks of the dropped chain first.
    c.dropChain(7, 3 * 4096);
    EXPECT_EQ(freeList(c, 4), (std::vector<int>{3, 5, 7, oldHead}));
}

TEST(SwapBlockAllocator, EmptyDropAndEmptyAllocationChangeNothing)
{
    SwapBlockAllocator a;
    // Zero bytes need no block, and 0 stands for the empty chain, so dropping it must leave the
    // table alone.
    EXPECT_EQ(a.allocateBlocks(0), 0);
    a.dropChain(0, 0);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(a.freeHead(), -1);
}

// The folder is created anew for each test and removed with the fixture, so tests can share one
// file name without meeting each other's files.
class SwapFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/Qorva-test.swap"); }
};

TEST_F(SwapFileTest, RoundTripsChainsAndNeverWritesOffsetZero)
{
    // 12388 bytes fill three blocks and put 100 bytes in a fourth, which covers the partial last
    // block.
    std::vector<unsigned char> data(3 * 4096 + 100);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7 + 3);
    SwapFile file(path());
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.saveToSwap(data.data(), 0), 0);
    EXPECT_EQ(file.tableSize(), 1u);
    const int first = file.saveToSwap(data.data(), static_cast<unsigned int>(data.size()));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(file.chainLength(first), 4);
    EXPECT_EQ(file.blocksWritten(), 4u);
    // The last block holds only its 100 bytes: the file ends there.
    const QString open = descriptorPath(file);
    ASSERT_FALSE(open.isEmpty());
    // Block n lies at offset n * 4096, so block 4 starts at 16384 and the file ends at 16384 + 100
    // = 16484, the same as 4096 + 12388.
    EXPECT_EQ(QFileInfo(open).size(), 4096 + static_cast<qint64>(data.size()));

    std::vector<unsigned char> back(data.size(), 0);
    ASSERT_TRUE(file.restoreFromSwap(first, back.data(), static_cast<unsigned int>(back.size())));
    EXPECT_EQ(back, data);

    // Offset 0 was never written: the file starts with a hole of zeros.
    QFile raw(open);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray head = raw.read(4096);
    EXPECT_EQ(head, QByteArray(4096, '\0'));

    // Overwriting in place keeps the chain.
    data[5000] ^= 0xFF;
    // This overload writes to an existing chain and allocates nothing. Byte 5000 lies in the
    // chain's second block, so the change is not confined to the head.
    ASSERT_TRUE(file.saveToSwap(first, data.data(), static_cast<unsigned int>(data.size())));
    ASSERT_TRUE(file.restoreFromSwap(first, back.data(), static_cast<unsigned int>(back.size())));
    EXPECT_EQ(back, data);
    EXPECT_TRUE(file.dropFromSwap(first, static_cast<unsigned int>(data.size())));
    EXPECT_EQ(file.freeHead(), 1);
}

TEST_F(SwapFileTest, LosesItsNameOnceOpenAndStaysPrivate)
{
    SwapFile file(path());
    ASSERT_TRUE(file.isOpen());
    // The path is still reported after the unlink; descriptorPath relies on that to recognise the
    // descriptor.
    EXPECT_EQ(file.path(), path());
    // Nothing in the folder, however the process ends from here on.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    const QString open = descriptorPath(file);
    ASSERT_FALSE(open.isEmpty());
    struct stat st;
    // stat follows the /proc entry to the open file itself, so the mode and link count can be read
    // without a name. A link count of 0 confirms the unlink.
    ASSERT_EQ(::stat(QFile::encodeName(open).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_nlink, 0u);

    // The name is free again: closing must not remove a file somebody else made there since.
    QFile other(path());
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("theirs");
    other.close();
    // Closed explicitly while the other file occupies the name, because a removal by path at this
    // point would delete that file.
    file.close();
    EXPECT_TRUE(QFile::exists(path()));
}

TEST_F(SwapFileTest, PlantedLinkIsNeitherFollowedNorRemoved)
{
    const QString victim = dir.path() + QStringLiteral("/victim");
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("keep");
    }
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(path()).constData()), 0);
    {
        // The inner scope closes the swap file before the checks below, so they also cover what
        // closing does to the link and its target.
        SwapFile file(path());
        ASSERT_TRUE(file.isOpen());
        EXPECT_NE(file.path(), path());
        EXPECT_TRUE(file.path().startsWith(dir.path() + QStringLiteral("/Qorva-test")));
        // A whole block is written so that a followed link would show up as changed contents in
        // victim.
        std::vector<char> block(4096, 'x');
        EXPECT_GT(file.saveToSwap(block.data(), 4096), 0);
    }
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
}

TEST(SwapFileDefault, NameIsPrefixThreadIdAndSuffixInTheSwapFolder)
{
    const QString name = SwapFile::defaultPath();
    // The name contains the calling thread's id in hexadecimal, so the expected name must be built
    // on the same thread that calls defaultPath.
    const QString expected = SwapFile::swapFolder() + QStringLiteral("/Qorva-") +
                             QString::number(static_cast<unsigned long long>(pthread_self()), 16) +
                             QStringLiteral(".swap");
    EXPECT_EQ(name, expected);
}

TEST(SwapFileDefault, UnusableTmpdirFallsBackToTmpWithOneLine)
{
    QTemporaryDir dir;
    // Results are compared as text, so symbolic links in the temporary path are resolved first.
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString file = folder + QStringLiteral("/plain-file");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString missing = folder + QStringLiteral("/missing");
    struct Case
    {
        const char* name;
        QByteArray tmpdir; // null: unset
        QString expected;
        bool reported;
    };
    const Case cases[] = {
        {"usable folder", QFile::encodeName(folder), folder, false},
        {"usable folder through a trailing slash", QFile::encodeName(folder + QLatin1Char('/')), folder,
         false},
        {"unset", QByteArray(), QStringLiteral("/tmp"), false},
        {"empty", QByteArray(""), QStringLiteral("/tmp"), false},
        {"missing folder", QFile::encodeName(missing), QStringLiteral("/tmp"), true},
        {"plain file", QFile::encodeName(file), QStringLiteral("/tmp"), true},
        {"relative path", QByteArray("."), QStringLiteral("/tmp"), true},
        {"file-system root", QByteArray("/"), QStringLiteral("/tmp"), true},
    };
    for (const Case& c : cases) {
        // constData of a null array still points to an empty string, so the unset case needs the
        // explicit nullptr to differ from the empty one.
        TmpdirScope scope(c.tmpdir.isNull() ? nullptr : c.tmpdir.constData());
        // A new capture for each case keeps one case's message out of the next one's count.
        MessageCapture log;
        EXPECT_EQ(SwapFile::swapFolder(), c.expected) << c.name;
        if (c.reported) {
            // ASSERT stops the test here, because first() must not be called on an empty list.
            ASSERT_EQ(log.all().size(), 1) << c.name;
            EXPECT_EQ(log.all().first(),
                      QStringLiteral("TMPDIR \"%1\" is not a writable folder; the swap file goes to /tmp")
                          .arg(QFile::decodeName(c.tmpdir)))
                << c.name;
        } else {
            // An unset or empty TMPDIR also leads to /tmp, but without a message.
            EXPECT_EQ(log.all(), QStringList()) << c.name;
        }
    }
}

TEST(SwapFileDefault, NoFolderMeansNoFileAnywhere)
{
    MessageCapture log;
    // The braces matter: with parentheses the line would declare a function taking a function that
    // returns a QString.
    SwapFile file{QString()};
    EXPECT_FALSE(file.isOpen());
    ASSERT_EQ(log.all().size(), 1);
    EXPECT_TRUE(
        log.all().first().startsWith(QStringLiteral("Cannot create the swap file (no writable folder)")));
}

using SwapFileDeathTest = SwapFileTest;

// Block 1 is allocated but never written, so the file is still empty and the read at 1 * 4096 gets
// no bytes. EXPECT_DEATH runs the statement in a child process, so the abort does not end the test
// run.
TEST_F(SwapFileDeathTest, ShortReadIsFatal)
{
    EXPECT_DEATH(
        {
            SwapFile file(path());
            const int b = file.allocateBlocks(4096);
            char target[4096];
            file.restoreFromSwap(b, target, 4096);
        },
        "SwapFile::loadBlock, error loading 4096 bytes at offset 4096: error = ");
}

// Failing to open is only reported; the process ends at the first write. The ten bytes are aimed
// at block 1, hence offset 4096, and the middle of the pattern lets other output stand between the
// two messages.
TEST_F(SwapFileDeathTest, UnopenableFileIsReportedAndWritesAreFatal)
{
    EXPECT_DEATH(
        {
            SwapFile file(dir.path() + QStringLiteral("/missing-folder/Qorva-x.swap"));
            char source[10] = {};
            file.saveToSwap(source, 10);
        },
        "Cannot create the swap file(.|\n)*SwapFile::saveBlock, error saving 10 bytes at offset 4096: error "
        "= ");
}

} // namespace
