// The swap file's block table and its block I/O.
#include "pixels/store/SwapBlockAllocator.h"
#include "pixels/store/SwapFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qorva::DataStorage;

namespace {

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
    const int oldHead = c.freeHead();
    c.dropChain(5, 1);
    c.dropChain(3, 1);
    c.dropChain(7, 1);
    const int first = c.addBlock(0);
    c.addBlock(c.addBlock(first));
    ASSERT_EQ(first, 7);
    ASSERT_EQ(c.nextBlock(7), 3);
    ASSERT_EQ(c.nextBlock(3), 5);
    ASSERT_EQ(c.nextBlock(5), -1);
    EXPECT_EQ(c.freeHead(), oldHead);
    c.dropChain(7, 3 * 4096);
    EXPECT_EQ(freeList(c, 4), (std::vector<int>{3, 5, 7, oldHead}));
}

TEST(SwapBlockAllocator, EmptyDropAndEmptyAllocationChangeNothing)
{
    SwapBlockAllocator a;
    EXPECT_EQ(a.allocateBlocks(0), 0);
    a.dropChain(0, 0);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(a.freeHead(), -1);
}

class SwapFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/Qorva-test.swap"); }
};

TEST_F(SwapFileTest, RoundTripsChainsAndNeverWritesOffsetZero)
{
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
    EXPECT_EQ(QFileInfo(file.path()).size(), 4096 + static_cast<qint64>(data.size()));

    std::vector<unsigned char> back(data.size(), 0);
    ASSERT_TRUE(file.restoreFromSwap(first, back.data(), static_cast<unsigned int>(back.size())));
    EXPECT_EQ(back, data);

    // Offset 0 was never written: the file starts with a hole of zeros.
    QFile raw(file.path());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray head = raw.read(4096);
    EXPECT_EQ(head, QByteArray(4096, '\0'));

    // Overwriting in place keeps the chain.
    data[5000] ^= 0xFF;
    ASSERT_TRUE(file.saveToSwap(first, data.data(), static_cast<unsigned int>(data.size())));
    ASSERT_TRUE(file.restoreFromSwap(first, back.data(), static_cast<unsigned int>(back.size())));
    EXPECT_EQ(back, data);
    EXPECT_TRUE(file.dropFromSwap(first, static_cast<unsigned int>(data.size())));
    EXPECT_EQ(file.freeHead(), 1);
}

TEST_F(SwapFileTest, IsCreatedPrivatelyAndRemovedWhenDone)
{
    QString where;
    {
        SwapFile file(path());
        ASSERT_TRUE(file.isOpen());
        where = file.path();
        EXPECT_EQ(where, path());
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(where).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(QFile::exists(where));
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
        SwapFile file(path());
        ASSERT_TRUE(file.isOpen());
        EXPECT_NE(file.path(), path());
        EXPECT_TRUE(file.path().startsWith(dir.path() + QStringLiteral("/Qorva-test")));
        std::vector<char> block(4096, 'x');
        EXPECT_GT(file.saveToSwap(block.data(), 4096), 0);
    }
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
}

TEST(SwapFileDefault, NameIsPrefixThreadIdAndSuffixInTmpdir)
{
    const QString name = SwapFile::defaultPath();
    const QString expected = QStringLiteral("/Qorva-") +
                             QString::number(static_cast<unsigned long long>(pthread_self()), 16) +
                             QStringLiteral(".swap");
    EXPECT_TRUE(name.endsWith(expected)) << name.toStdString();
}

using SwapFileDeathTest = SwapFileTest;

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

TEST_F(SwapFileDeathTest, UnopenableFileIsReportedAndWritesAreFatal)
{
    EXPECT_DEATH(
        {
            SwapFile file(dir.path() + QStringLiteral("/missing-folder/Qorva-x.swap"));
            char source[10] = {};
            file.saveToSwap(source, 10);
        },
        "Cannot create the swap file(.|\n)*SwapFile::saveBlock, error saving 10 bytes at offset 4096: error = ");
}

} // namespace
