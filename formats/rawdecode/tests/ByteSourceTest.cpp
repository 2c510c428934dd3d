// The bit readers' byte source: chunked reads whose unused part goes back to
// the stream at the end of a row, byte reads on sequential devices, and the
// stream's own error at the end of the data.
#include "formats/rawdecode/ByteSource.h"
#include "formats/rawdecode/SonyHuffmanCodec.h"
#include "formats/rawdecode/tests/DecodeHarness.h"
#include "formats/rawdecode/tests/RawEncoders.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace RawTest;
using Qorva::Document::FileFormat::BaseReadWrite;
using Qorva::Document::FileFormat::ByteSource;
using Qorva::Document::FileFormat::FileFormatError;
using Qorva::Document::FileFormat::Codecs::SonyHuffmanCodec;

namespace {

// A sequential device, like a pipe or a socket.
class SequentialBuffer : public QIODevice
{
public:
    explicit SequentialBuffer(const QByteArray& data) : m_data(data) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* out, qint64 size) override
    {
        const qint64 take = std::min<qint64>(size, m_data.size() - m_next);
        std::copy(m_data.constData() + m_next, m_data.constData() + m_next + take, out);
        m_next += int(take);
        return take;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    int m_next = 0;
};

QByteArray Counting(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(i * 7);
    return b;
}

} // namespace

TEST(ByteSource, GivesBackWhatItReadAhead)
{
    const QByteArray data = Counting(10000);
    LarkfenTest::MemoryStream memory(0x4949, data, QIODevice::ReadOnly);
    ByteSource source(memory.stream.get());
    for (int i = 0; i < 4100; ++i)
        ASSERT_EQ(source.Next(), quint8(data[i]));
    source.GiveBack();
    EXPECT_EQ(memory.stream->Position(), 4100);
    // A move of the stream between rows is followed.
    ASSERT_TRUE(memory.stream->Seek(9000));
    EXPECT_EQ(source.Next(), quint8(data[9000]));
    {
        const ByteSource::RowScope row(source);
        EXPECT_EQ(source.Next(), quint8(data[9001]));
    }
    EXPECT_EQ(memory.stream->Position(), 9002);
}

TEST(ByteSource, SequentialDeviceIsReadOneByteAtATime)
{
    SequentialBuffer device(Counting(100));
    BaseReadWrite stream(&device, 0x4949);
    ByteSource source(&stream);
    // Nothing is read ahead: the device's own next byte follows the source's.
    for (int i = 0; i < 100; i += 2) {
        ASSERT_EQ(source.Next(), quint8(char(i * 7)));
        ASSERT_EQ(stream.GetChar(), quint8(char((i + 1) * 7)));
    }
    EXPECT_THROW(source.Next(), FileFormatError);
}

TEST(ByteSource, EndOfDataThrowsTheStreamsError)
{
    LarkfenTest::MemoryStream memory(0x4949, Counting(3), QIODevice::ReadOnly);
    ByteSource source(memory.stream.get());
    source.Next();
    source.Next();
    source.Next();
    EXPECT_EQ(LarkfenTest::ErrorOf([&] { source.Next(); }), "Read error!");
}

// A decoder leaves the stream right after the last byte it used: differences
// 1 and 2 take 7 bits, so one byte; the next row starts with the 8th bit.
TEST(ByteSource, DecoderLeavesTheStreamAfterTheLastByteUsed)
{
    MsbBitWriter bits;
    for (int diff : {1, 2, 3, 4})
        PutSonyDifference(bits, diff);
    const QByteArray data = bits.Bytes() + QByteArray(5000, '\x7F');
    Decoding<SonyHuffmanCodec> d(data, 0x4949);
    EXPECT_EQ(d.Row(3), (std::vector<quint16>{1, Unwritten, 3}));
    EXPECT_EQ(d.memory.stream->Position(), 1);
    EXPECT_EQ(d.Row(2), (std::vector<quint16>{6, 10}));
}
