// The byte-order stream: number layout in both orders, reads at an explicit
// offset, buffer reads that count, the three fixed errors, and the codec slot.
#include "formats/stream/BaseCodec.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/ZipCodec.h"
#include "formats/stream/tests/TestStreams.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace LarkfenTest;
using Qorva::Document::FileFormat::Codecs::BaseCodec;
using Qorva::Document::FileFormat::Codecs::ZipCodec;

namespace {

constexpr quint16 II = 0x4949;
constexpr quint16 MM = 0x4D4D;

struct WordCase
{
    quint16 order;
    // What ReadWord makes of the bytes 12 34, independent of the order of the machine.
    quint16 read;
    QByteArray written;
};

class StreamWordOrder : public ::testing::TestWithParam<WordCase>
{
};

// Reading and writing are checked against fixed bytes on separate streams. A round trip alone
// would pass if both were swapped the wrong way.
TEST_P(StreamWordOrder, ReadsAndWritesWordInOrder)
{
    // The bytes 12 34 read, and the word 0x1234 written.
    MemoryStream in(GetParam().order, Bytes({0x12, 0x34}));
    EXPECT_EQ(in.stream->ReadWord(), GetParam().read);
    MemoryStream out(GetParam().order);
    EXPECT_EQ(out.stream->WriteWord(0x1234), 2);
    EXPECT_EQ(out.data(), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Orders, StreamWordOrder,
                         ::testing::Values(WordCase{II, 0x3412, Bytes({0x34, 0x12})},
                                           WordCase{MM, 0x1234, Bytes({0x12, 0x34})}),
                         [](const auto& info) { return std::string(info.param.order == MM ? "MM" : "II"); });

TEST(Stream, MmFloatBitsAreOne)
{
    // 0x3F800000 is 1.0 in IEEE single precision, high byte first, so the float has to go through
    // the same swap as an integer.
    MemoryStream s(MM, Bytes({0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(s.stream->ReadFloat(), 1.0f);
}

TEST(Stream, AnyOrderButMmIsIi)
{
    // 0x4D4C differs from "MM" in one bit and still counts as "II". ByteOrder reports the order in
    // force, not the number that was passed.
    for (quint16 order : {quint16(0), quint16(0x4949), quint16(0x1234), quint16(0x4D4C), quint16(0xFFFF)}) {
        MemoryStream s(order, Bytes({0x12, 0x34}));
        EXPECT_EQ(s.stream->ByteOrder(), II) << order;
        EXPECT_EQ(s.stream->ReadWord(), 0x3412) << order;
    }
}

TEST(Stream, EveryWidthRoundTripsInBothOrders)
{
    for (quint16 order : {II, MM}) {
        MemoryStream s(order);
        EXPECT_EQ(s.stream->PutChar(0xA5), 1);
        EXPECT_EQ(s.stream->WriteLong(0x01020304u), 4);
        EXPECT_EQ(s.stream->WriteLongLong(0x0102030405060708ull), 8);
        EXPECT_EQ(s.stream->WriteFloat(-2.5f), 4);
        EXPECT_EQ(s.stream->WriteDouble(1.0 / 3.0), 8);
        const QByteArray data = s.data();
        // One byte from PutChar lies at 0, so the long starts at 1 and the long long at 5. The
        // first byte of each is the highest in "MM" and the lowest in "II".
        EXPECT_EQ(quint8(data[1]), order == MM ? 0x01 : 0x04);
        EXPECT_EQ(quint8(data[5]), order == MM ? 0x01 : 0x08);
        ASSERT_TRUE(s.stream->Seek(0));
        EXPECT_EQ(s.stream->GetChar(), 0xA5);
        EXPECT_EQ(s.stream->ReadLong(), 0x01020304u);
        EXPECT_EQ(s.stream->ReadLongLong(), 0x0102030405060708ull);
        EXPECT_EQ(s.stream->ReadFloat(), -2.5f);
        // Exact comparison is right here, since the bits are stored and read back without
        // rounding.
        EXPECT_EQ(s.stream->ReadDouble(), 1.0 / 3.0);
        // All 25 bytes have been read by now, so a single-byte read at the end throws rather than
        // returning a value.
        EXPECT_EQ(ErrorOf([&] { s.stream->GetChar(); }), "Read error!");
    }
}

TEST(Stream, CursorReadLeavesDeviceAndAdvancesCursor)
{
    // 120 bytes counting up; device at 100, cursor at 8.
    QByteArray data;
    // Each byte equals its own offset, so a value read also tells where it was read from.
    for (int i = 0; i < 120; ++i)
        data.append(char(i));
    MemoryStream s(MM, data);
    ASSERT_TRUE(s.stream->Seek(100));
    quint64 cursor = 8;
    // The cursor is taken by reference and moves by the width read: 8 to 12, then 13, 15 and 23
    // with the reads below.
    EXPECT_EQ(s.stream->ReadLong(cursor), 0x08090A0Bu);
    EXPECT_EQ(cursor, 12u);
    EXPECT_EQ(s.stream->Position(), 100);
    EXPECT_EQ(s.stream->GetChar(cursor), 12);
    EXPECT_EQ(s.stream->ReadWord(cursor), 0x0D0E);
    // Offset 15 is where the cursor stands after reads of 4, 1 and 2 bytes from 8.
    quint64 again = 15;
    EXPECT_EQ(s.stream->ReadDouble(cursor), s.stream->ReadDouble(again));
    EXPECT_EQ(cursor, 23u);
    EXPECT_EQ(s.stream->Position(), 100);
    EXPECT_EQ(s.stream->GetChar(), 100) << "interleaves with reads at the position";
}

TEST(Stream, ShortCursorReadThrowsAndLeavesBoth)
{
    // Two bytes after the cursor; device at 50.
    MemoryStream s(II, QByteArray(102, '\x01'));
    ASSERT_TRUE(s.stream->Seek(50));
    quint64 cursor = 100;
    EXPECT_EQ(ErrorOf([&] { s.stream->ReadLong(cursor); }), "Read error!");
    // A failed read moves neither the cursor nor the position, so the caller can carry on from
    // where it was.
    EXPECT_EQ(cursor, 100u);
    EXPECT_EQ(s.stream->Position(), 50);
}

TEST(Stream, CursorPastEndIsSeekError)
{
    // A read-only buffer cannot seek past its end.
    MemoryStream s(II, QByteArray(16, '\0'), QIODevice::ReadOnly);
    ASSERT_TRUE(s.stream->Seek(4));
    quint64 cursor = 1000;
    // The seek fails before anything is read, so the error differs from that of a short read.
    EXPECT_EQ(ErrorOf([&] { s.stream->ReadWord(cursor); }), "Seek error!");
    EXPECT_EQ(cursor, 1000u);
    EXPECT_EQ(s.stream->Position(), 4);
    quint8 b[4];
    EXPECT_EQ(s.stream->ReadBuffer(b, 4, cursor), 0) << "buffer reads report, never throw";
    EXPECT_EQ(cursor, 1000u);
}

TEST(Stream, ByteBufferReadAtCursorCounts)
{
    MemoryStream s(II, Bytes({1, 2, 3, 4, 5}));
    quint64 cursor = 3;
    quint8 b[4] = {};
    // Two bytes lie after offset 3, and the cursor moves by those two. ReadLong in the same place
    // would throw and leave it alone.
    EXPECT_EQ(s.stream->ReadBuffer(b, 4, cursor), 2);
    EXPECT_EQ(cursor, 5u);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(s.stream->Position(), 0);
}

TEST(Stream, ShortWriteIsWriteError)
{
    // The device takes three bytes, then refuses.
    LimitedDevice device(3);
    BaseReadWrite s(&device, II);
    // Some of the four bytes were accepted, but a partial write counts as a failure.
    EXPECT_EQ(ErrorOf([&] { s.WriteLong(1); }), "Write error!");
    LimitedDevice full(0);
    BaseReadWrite f(&full, II);
    EXPECT_EQ(ErrorOf([&] { f.PutChar(1); }), "Write error!");
    const quint8 bytes[4] = {1, 2, 3, 4};
    LimitedDevice two(2);
    BaseReadWrite t(&two, II);
    EXPECT_EQ(ErrorOf([&] { t.WriteBuffer(bytes, 4); }), "Write error!");
}

TEST(Stream, ElementReadCountsWholeElements)
{
    // Five bytes for three 16-bit elements in "MM".
    MemoryStream s(MM, Bytes({0x01, 0x02, 0x03, 0x04, 0x05}));
    quint16 words[3] = {0, 0, 0};
    // Five bytes are two whole words and half of a third; the half is not counted.
    EXPECT_EQ(s.stream->ReadBuffer(words, 3), 2);
    EXPECT_EQ(words[0], 0x0102);
    EXPECT_EQ(words[1], 0x0304);
    // Looked at as memory, because the byte was stored as it came, with no swap of the unfinished
    // element.
    EXPECT_EQ(reinterpret_cast<const quint8*>(&words[2])[0], 0x05) << "the partial element is left as read";
    float f;
    EXPECT_EQ(s.stream->ReadBuffer(&f, 1), 0) << "at the end";
}

TEST(Stream, TextWrites)
{
    MemoryStream s(II);
    // The cast picks the text overload, since a bare nullptr would fit other pointer overloads
    // too. A null text writes nothing, not even the terminator that "" writes.
    s.stream->WriteBuffer(static_cast<const char*>(nullptr));
    EXPECT_TRUE(s.data().isEmpty());
    s.stream->WriteBuffer("");
    EXPECT_EQ(s.data(), Bytes({0}));
    s.stream->WriteBuffer("ab");
    EXPECT_EQ(s.data(), Bytes({0, 'a', 'b', 0}));
}

// Counts the single-value writes that reach it.
class CountingStream : public BaseReadWrite
{
public:
    using BaseReadWrite::BaseReadWrite;
    // Counts and then passes on to the base class, so the bytes written stay the same.
    qint64 WriteWord(quint16 value) override
    {
        ++words;
        return BaseReadWrite::WriteWord(value);
    }
    int words = 0;
};

TEST(Stream, MmArrayGoesThroughOverriddenWriteWord)
{
    const quint16 values[3] = {0x0102, 0x0304, 0x0506};
    for (quint16 order : {II, MM}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        CountingStream s(&buffer, order);
        EXPECT_EQ(s.WriteBuffer(values, 3), 6);
        // In "MM" each element goes through the virtual WriteWord, and a subclass sees all three.
        // In "II" the array is written without it.
        EXPECT_EQ(s.words, order == MM ? 3 : 0);
        EXPECT_EQ(buffer.data(), order == MM ? Bytes({1, 2, 3, 4, 5, 6}) : Bytes({2, 1, 4, 3, 6, 5}));
        EXPECT_EQ(s.WriteBuffer(values, 0), 0);
    }
}

// Confines every read to a window of the device, as a block of a container
// file does: offsets are counted from the window's start.
class WindowStream : public BaseReadWrite
{
public:
    WindowStream(QIODevice* device, qint64 start, qint64 size)
        : BaseReadWrite(device, 0x4D4D), m_start(start), m_size(size)
    {
    }
    // The bound is checked before the start is added. An offset equal to the size is allowed, as
    // the end of the window.
    bool Seek(quint64 offset) override
    {
        return offset <= quint64(m_size) && BaseReadWrite::Seek(offset + quint64(m_start));
    }
    // Has to be the inverse of Seek: a read at a cursor notes the position and returns to it, and
    // would end up elsewhere if the two counted from different starts.
    qint64 Position() override { return BaseReadWrite::Position() - m_start; }
    qint64 Size() override { return m_size; }

private:
    qint64 m_start, m_size;
};

TEST(Stream, CursorReadsGoThroughOverriddenSeek)
{
    // A window of 4 bytes at offset 2 of 00 01 02 03 04 05 06 07.
    QBuffer buffer;
    buffer.setData(Bytes({0, 1, 2, 3, 4, 5, 6, 7}));
    buffer.open(QIODevice::ReadOnly);
    WindowStream s(&buffer, 2, 4);
    ASSERT_TRUE(s.Seek(1));
    quint64 cursor = 0;
    // Offset 0 of the window is offset 2 of the device. A read that passed by the overridden Seek
    // would give 0x0001.
    EXPECT_EQ(s.ReadWord(cursor), 0x0203);
    EXPECT_EQ(s.Position(), 1);
    // Outside the window of 4 but inside the range a plain stream could seek to on this 8-byte
    // buffer.
    cursor = 8;
    EXPECT_EQ(ErrorOf([&] { s.ReadWord(cursor); }), "Seek error!");
    // From 1 to 3, so Skip has to use the window's own offsets as well.
    EXPECT_TRUE(s.Skip(2));
    EXPECT_EQ(s.Position(), 3);
}

TEST(Stream, SkipMovesBothWays)
{
    MemoryStream s(II, QByteArray(16, '\0'));
    ASSERT_TRUE(s.stream->Seek(10));
    EXPECT_TRUE(s.stream->Skip(-4));
    EXPECT_EQ(s.stream->Position(), 6);
    EXPECT_TRUE(s.stream->Skip(3));
    EXPECT_EQ(s.stream->Position(), 9);
    // From 9 this would land on -1, which is refused.
    EXPECT_FALSE(s.stream->Skip(-10));
}

TEST(Stream, ReadAndReadAllNeverThrow)
{
    MemoryStream s(II, Bytes({1, 2, 3}));
    EXPECT_EQ(s.stream->Read(2), Bytes({1, 2}));
    EXPECT_EQ(s.stream->ReadAll(), Bytes({3}));
    // At the end the result is empty, with no error.
    EXPECT_TRUE(s.stream->Read(5).isEmpty());
    EXPECT_EQ(s.stream->Size(), 3);
}

TEST(Stream, UngetCharReturnsByteFirst)
{
    MemoryStream s(II, Bytes({1, 2, 3}));
    EXPECT_EQ(s.stream->GetChar(), 1);
    EXPECT_EQ(s.stream->GetChar(), 2);
    // The position goes back by one, so the next word is 02 03, which is 0x0302 in "II".
    s.stream->ungetChar(2);
    EXPECT_EQ(s.stream->Position(), 1);
    EXPECT_EQ(s.stream->ReadWord(), 0x0302);
}

TEST(Stream, CopyHoldsPassThroughCodec)
{
    // The source holds a deflate codec; the copy gets its own plain one.
    MemoryStream s(MM);
    s.stream->SetCodec(boost::shared_ptr<BaseCodec>(new ZipCodec(s.stream.get())));
    BaseReadWrite copy(*s.stream);
    ASSERT_TRUE(copy.GetCodec());
    // typeid on a reference to a polymorphic object gives its actual type, so equality rules out
    // any derived codec.
    const BaseCodec& copied = *copy.GetCodec();
    EXPECT_EQ(typeid(copied), typeid(BaseCodec));
    EXPECT_NE(copy.GetCodec(), s.stream->GetCodec());
    // The copy's codec has to work on the copy; one bound to the source would follow the source's
    // byte order and overrides.
    EXPECT_EQ(copy.GetCodec()->Stream(), &copy);
    EXPECT_EQ(copy.ByteOrder(), MM);
    // The device itself is shared, so a seek through either stream moves the position of both.
    EXPECT_EQ(copy.Device(), s.buffer.get());
}

TEST(Stream, NewStreamHoldsPassThroughBoundToItself)
{
    MemoryStream s(II);
    ASSERT_TRUE(s.stream->GetCodec());
    const BaseCodec& held = *s.stream->GetCodec();
    EXPECT_EQ(typeid(held), typeid(BaseCodec));
    // The codec points back to the stream that owns it.
    EXPECT_EQ(s.stream->GetCodec()->Stream(), s.stream.get());
}

TEST(PassThroughCodec, SixteenBitRowsFollowByteOrder)
{
    for (quint16 order : {II, MM}) {
        MemoryStream s(order, Bytes({0x01, 0x02, 0x03, 0x04}));
        quint16 row[2];
        // Reading counts elements, 2, while writing the same row below counts bytes, 4.
        EXPECT_EQ(s.stream->ReadDecoded(row, 2), 2);
        EXPECT_EQ(row[0], order == MM ? 0x0102 : 0x0201);
        EXPECT_EQ(row[1], order == MM ? 0x0304 : 0x0403);
        MemoryStream out(order);
        EXPECT_EQ(out.stream->WriteEncoded(row, 2), 4);
        EXPECT_EQ(out.data(), Bytes({0x01, 0x02, 0x03, 0x04}));
    }
}

TEST(PassThroughCodec, ByteRowsCountAndDoublesRoundTrip)
{
    MemoryStream s(MM, Bytes({9, 8, 7}));
    quint8 row[5] = {};
    // Short data give a smaller count without an exception, unlike the run-length codecs, which
    // throw a read error.
    EXPECT_EQ(s.stream->ReadDecoded(row, 5), 3);
    MemoryStream d(MM);
    const double values[2] = {1.5, -0.25};
    EXPECT_EQ(d.stream->WriteEncoded(values, 2), 16);
    ASSERT_TRUE(d.stream->Seek(0));
    double back[2];
    EXPECT_EQ(d.stream->ReadDecoded(back, 2), 2);
    EXPECT_EQ(back[1], -0.25);
    // 1.5 is 0x3FF8 followed by zeros, so in "MM" the first byte is 3F; in "II" it would be 0.
    EXPECT_EQ(quint8(d.data()[0]), 0x3F);
}

} // namespace
