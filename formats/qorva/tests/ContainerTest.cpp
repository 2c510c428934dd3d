// The container: tag tables with their checksum, packed numbers, windows and
// the probe.
#include "QorvaTestSupport.h"

#include "formats/stream/FileFormatError.h"

#include <QtEndian>

#include <zlib.h>

using namespace QorvaTest;

#if defined(__SANITIZE_ADDRESS__)
// The font configuration keeps a cache block the leak checker cannot see
// freed, and the offscreen platform its screen; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace {

// Gives the writer an in-memory device and returns exactly the bytes it wrote, so tests can
// compare them with literal hex.
QByteArray Write(const std::function<void(QorvaFileStruct&)>& writer)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QorvaFileStruct file(&buffer);
    writer(file);
    return bytes;
}

// Returns the message of a FileFormatError, or a null string when the work succeeds, so a
// comparison with an expected message also fails if nothing was thrown. Other exception types pass
// through and fail the test.
QString ErrorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const FileFormatError& error) {
        return error.Message();
    }
    return QString();
}

// Reads the table of a block that is only a table.
BlockFileStruct::Table ReadTableOf(QByteArray bytes)
{
    // QBuffer needs a pointer to a non-const array, hence the parameter by value; tests can pass a
    // const array or a damaged copy.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QorvaFileStruct root(&buffer);
    BlockFileStruct window(&root, 0, quint64(bytes.size()));
    return window.ReadTable();
}

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

// Numbers are little-endian: 01008000 is the id 0x800001 and 64000000 the length 100. The checksum
// covers those 8 bytes, and the closing word 12 counts what stands before it, 8 entry bytes plus 4
// of checksum.
TEST(QorvaTable, OneShortEntryIsSixteenBytesWithChecksumAndClosingWord)
{
    const QByteArray bytes = Write([](QorvaFileStruct& f) { f.WriteTagsTable({{0x800001, 100}}); });
    ASSERT_EQ(bytes.size(), 16);
    EXPECT_EQ(bytes.left(8), Hex("0100800064000000"));
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), 8));
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 8), crc);
    EXPECT_EQ(bytes.right(4), Hex("0C000000"));

    const auto table = ReadTableOf(bytes);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].id, 0x800001u);
    EXPECT_EQ(table[0].offset, 0);
    EXPECT_EQ(table[0].length, 100);
}

// The CRC-32 of no bytes is 0, and the closing word counts only the 4 checksum bytes.
TEST(QorvaTable, EmptyTableIsChecksumZeroAndClosingWordFour)
{
    const QByteArray bytes = Write([](QorvaFileStruct& f) { f.WriteTagsTable({}); });
    EXPECT_EQ(bytes, Hex("0000000004000000"));
    EXPECT_TRUE(ReadTableOf(bytes).empty());
}

TEST(QorvaTable, LengthsFromTwoToTheThirtySecondTakeTheLongForm)
{
    // 2^32 is the first length that no longer fits 32 bits; 0xFFFFFFFF beside it is the last that
    // does, so both sides of the limit are tested.
    const qint64 big = qint64(1) << 32;
    const QByteArray bytes = Write([&](QorvaFileStruct& f) {
        f.WriteTagsTable({{0x2, 0xFFFFFFFF}, {0x5, big}});
    });
    ASSERT_EQ(bytes.size(), 8 + 12 + 8);
    EXPECT_EQ(bytes.mid(0, 8), Hex("02000000FFFFFFFF"));
    // In the long form the id's top bit is set, 0x80000005, and a 64-bit length follows, making 12
    // bytes instead of 8. The reader has to strip the bit again and return the id 0x5.
    EXPECT_EQ(bytes.mid(8, 12), Hex("050000800000000001000000"));
    const auto table = ReadTableOf(bytes);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].id, 0x5u);
    // Offsets are not stored: an entry begins where the lengths before it add up to, here just the
    // first entry's 0xFFFFFFFF.
    EXPECT_EQ(table[1].offset, 0xFFFFFFFF);
    EXPECT_EQ(table[1].length, big);
}

TEST(QorvaTable, AnyChangedBitOfTheEntriesOrChecksumIsACrcError)
{
    const QByteArray bytes = Write([](QorvaFileStruct& f) { f.WriteTagsTable({{0x800001, 100}, {0x3, 7}}); });
    // Entries (16 bytes) and the checksum; the id's top byte holds the long
    // form marker and is left out, as are the low 24 bits' neighbours.
    for (int byte = 0; byte < 20; ++byte) {
        // Bytes 3 and 11 are the top bytes of the two ids. A flipped marker there would change how
        // long the entry is taken to be, so the reader might fail in another way than by checksum.
        if (byte == 3 || byte == 11) continue;
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray damaged(bytes);
            damaged[byte] = char(damaged[byte] ^ (1 << bit));
            EXPECT_EQ(ErrorOf([&] { ReadTableOf(damaged); }), "CRC error!") << byte << ":" << bit;
        }
    }
}

// 300 shows the scheme: its low seven bits are 0x2C, stored with the continuation bit as AC, and
// the remaining 2 follows as 02. 0xFFFFFFFF takes four full groups for 28 bits and a fifth, 0F,
// for the last four.
TEST(QorvaPacked, GroupsOfSevenBitsLeastSignificantFirst)
{
    const struct
    {
        quint32 value;
        const char* hex;
    } cases[] = {{0, "00"}, {127, "7F"}, {128, "8001"}, {300, "AC02"}, {0xFFFFFFFF, "FFFFFFFF0F"}};
    for (const auto& c : cases) {
        const QByteArray bytes = Write([&](QorvaFileStruct& f) { f.WritePackedLong(c.value); });
        EXPECT_EQ(bytes, Hex(c.hex)) << c.value;
        QByteArray copy(bytes);
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QorvaFileStruct root(&buffer);
        BlockFileStruct window(&root, 0, quint64(copy.size()));
        EXPECT_EQ(window.ReadPackedLong(), c.value);
    }
}

// Five groups already cover 32 bits, so the sixth byte must be refused by the 32-bit reader. The
// 64-bit reader has room for the same bytes, which encode 2^35.
TEST(QorvaPacked, MoreGroupsThanTheWidthNeedsIsDamaged)
{
    QByteArray bytes = Hex("808080808001");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QorvaFileStruct root(&buffer);
    BlockFileStruct window(&root, 0, quint64(bytes.size()));
    EXPECT_EQ(ErrorOf([&] { window.ReadPackedLong(); }), "Damaged file!");
    // The failed read may have moved the position, so the second reader is put back at the start.
    window.Seek(0);
    EXPECT_NO_THROW(window.ReadPackedLongLong());
}

TEST(QorvaWindow, ReadsEndAtTheWindowAndSeekingToItsSizeFails)
{
    QByteArray bytes = Hex("0102030405060708090A");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QorvaFileStruct root(&buffer);
    // Covers the parent's bytes 03 04 05 06, which is why ReadLong gives 0x06050403.
    BlockFileStruct window(&root, 2, 4);
    EXPECT_EQ(window.Size(), 4);
    EXPECT_EQ(window.ReadLong(), 0x06050403u);
    // Reading may leave the position at the end, but seeking there is refused and leaves the
    // position as it was.
    EXPECT_FALSE(window.Seek(4));
    EXPECT_EQ(window.Position(), 4);
    // From position 1 only three bytes of the window are left. The four-byte read must fail
    // although the parent has more data behind them.
    window.Seek(1);
    EXPECT_EQ(ErrorOf([&] { window.ReadLong(); }), "Read beyond of file!");
    // A window past its parent's end is cut to the parent's last byte.
    BlockFileStruct outside(&root, 100, 50);
    EXPECT_EQ(outside.Size(), 1);
    EXPECT_EQ(ErrorOf([&] { outside.ReadWord(); }), "Read beyond of file!");
}

TEST(QorvaWindow, TextBlockClaimingMoreThanItsBytesCanHoldIsDamaged)
{
    // Starts from a valid block and overwrites just its leading 32-bit count with 0xFFFFFFFE, so
    // the claimed length is the only thing wrong with it.
    QByteArray bytes = Write([](QorvaFileStruct& f) { f.WriteTextBlock(QStringLiteral("abc")); });
    // The count claims 4 GB.
    bytes[0] = char(0xFE);
    bytes[1] = char(0xFF);
    bytes[2] = char(0xFF);
    bytes[3] = char(0xFF);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QorvaFileStruct root(&buffer);
    BlockFileStruct window(&root, 0, quint64(bytes.size()));
    EXPECT_EQ(ErrorOf([&] { window.ReadTextBlock(); }), "Damaged file!");
}

TEST(QorvaWindow, TextBlocksAndTextsRoundTrip)
{
    // The character lies outside Latin-1, so a writer or reader that kept one byte per character
    // would not get it back.
    const QString exact(4096, QChar(0x263A));
    // The four items stand back to back and are read in the order written. A reader that stops a
    // byte early or late would spoil every item after it, not only its own.
    const QByteArray bytes = Write([&](QorvaFileStruct& f) {
        f.WriteTextBlock(exact);
        f.WriteTextBlock(QStringLiteral("short"));
        f.WriteText(QStringLiteral("name"));
        f.WriteByteArray("key");
    });
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QorvaFileStruct root(&buffer);
    BlockFileStruct window(&root, 0, quint64(copy.size()));
    EXPECT_EQ(window.ReadTextBlock(), exact);
    EXPECT_EQ(window.ReadTextBlock(), QStringLiteral("short"));
    EXPECT_EQ(window.ReadText(), QStringLiteral("name"));
    EXPECT_EQ(window.ReadByteArray(), QByteArray("key"));
}

TEST(QorvaProbe, RefusesShortFilesAndAnyChangedSignatureByte)
{
    FileFormatQorva format;
    // The explicit length is needed because the literal holds zero bytes; without it the array
    // would end after the line break.
    const QByteArray good("Qorva\r\n\0\0\0", 10);
    {
        QByteArray bytes(good);
        // The buffer is handed over unopened, so the probe has to open the device itself.
        QBuffer buffer(&bytes);
        EXPECT_TRUE(format.CanLoadFile(&buffer));
    }
    for (int i = 0; i < 8; ++i) {
        QByteArray bytes(good);
        // Flipping 0x20 turns a letter into its other case, Q into q, so this also shows that the
        // signature is compared case-sensitively.
        bytes[i] = char(bytes[i] ^ 0x20);
        QBuffer buffer(&bytes);
        EXPECT_FALSE(format.CanLoadFile(&buffer));
        EXPECT_EQ(format.LastError(), "Bad File Format");
    }
    // Seven bytes, all correct, but one short of the eight the loop above checks. A matching
    // prefix must not be enough.
    QByteArray shortFile("Qorva\r\n");
    QBuffer buffer(&shortFile);
    EXPECT_FALSE(format.CanLoadFile(&buffer));
    EXPECT_EQ(format.LastError(), "Bad File Format");
    EXPECT_FALSE(format.CanLoadFile(nullptr));
}
