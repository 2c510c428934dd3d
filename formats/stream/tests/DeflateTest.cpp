// The deflate row codecs: how rows map onto zlib streams, where decoding
// leaves the stream, differencing, end-of-stream states, finishing, and
// zlib's errors as messages.
#include "formats/stream/PngZipCodec.h"
#include "formats/stream/QorvaZipCodec.h"
#include "formats/stream/QorvaZipPredCodec.h"
#include "formats/stream/ZipCodec.h"
#include "formats/stream/ZipPredCodec.h"
#include "formats/stream/tests/TestStreams.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>

using namespace LarkfenTest;
using namespace Qorva::Document::FileFormat::Codecs;

namespace {

// The byte-order marks in ASCII. Both bytes of each are equal, so the value is the same whichever
// way it is read.
constexpr quint16 II = 0x4949;
constexpr quint16 MM = 0x4D4D;

// One zlib (or raw deflate) stream from the start of data: its output and the
// bytes it took. Fails the test when the stream is not complete.
QByteArray Inflate(const QByteArray& data, int* consumed = nullptr, bool raw = false)
{
    // Zeroed so that zlib uses its default allocator and starts with no input.
    z_stream s{};
    // Negative window bits tell zlib to expect raw deflate data, with neither header nor checksum.
    EXPECT_EQ(raw ? inflateInit2(&s, -15) : inflateInit(&s), Z_OK);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[4096];
    int rc;
    // Runs until zlib reports something other than progress. Input that ends early gives
    // Z_BUF_ERROR, which leaves the loop and fails the expectation below.
    do {
        s.next_out = reinterpret_cast<Bytef*>(chunk);
        s.avail_out = sizeof chunk;
        rc = inflate(&s, Z_NO_FLUSH);
        out.append(chunk, int(sizeof chunk - s.avail_out));
    } while (rc == Z_OK);
    EXPECT_EQ(rc, Z_STREAM_END) << "incomplete zlib stream";
    // total_in stops at the end of this one stream even when more data follows, so callers can use
    // it to find where the next stream begins.
    if (consumed) *consumed = int(s.total_in);
    inflateEnd(&s);
    return out;
}

// Reference encoder that uses zlib directly, so that decoding can be tested without the codec's
// own encoder.
QByteArray Deflate(const QByteArray& data, bool raw)
{
    z_stream s{};
    deflateInit2(&s, 6, Z_DEFLATED, raw ? -15 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound has to follow the initialisation, as it depends on the settings. With that much
    // room a single Z_FINISH call completes the stream.
    QByteArray out(int(deflateBound(&s, uLong(data.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(int(s.total_out));
    deflateEnd(&s);
    return out;
}

// Noise with some runs, so that rows neither vanish nor stay raw.
QByteArray Noise(int size, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray b(size, '\0');
    // About one byte in four is i / 16, which stays the same over 16 positions; the others are
    // random. A given seed always yields the same bytes, so tests can build a row again from its
    // seed.
    for (int i = 0; i < size; ++i)
        b[i] = char((rng() % 4 == 0) ? (i / 16) : rng());
    return b;
}

// The pointer is valid only as long as b is alive and unchanged.
const quint8* U8(const QByteArray& b)
{
    return reinterpret_cast<const quint8*>(b.constData());
}

// Makes a codec on the stream and installs it in place of the current one. The returned pointer
// shares ownership, which lets a test call codec methods such as FlushData that it can't reach
// through the stream's row calls.
template <typename Codec, typename... Args> boost::shared_ptr<Codec> Install(BaseReadWrite& s, Args... args)
{
    boost::shared_ptr<Codec> codec(new Codec(&s, args...));
    s.SetCodec(codec);
    return codec;
}

// ---- QorvaZipCodec and QorvaZipPredCodec: one zlib stream per row.

class QorvaZipOnDevice : public ::testing::TestWithParam<bool>
{
};

TEST_P(QorvaZipOnDevice, RowsAreBackToBackStreamsAndDecodingStopsAfterEach)
{
    // Two rows of 3,000 bytes, then the trailer "END"; on a buffer and on a file.
    const QByteArray a = Noise(3000, 1), b = Noise(3000, 2);
    QByteArray encoded;
    {
        MemoryStream out(II);
        Install<QorvaZipCodec>(*out.stream);
        EXPECT_GT(out.stream->WriteEncoded(U8(a), 3000), 0);
        // Read without any flush: this codec completes a row's stream inside WriteEncoded, so the
        // device position already marks the row's end.
        const qint64 first = out.buffer->pos();
        const qint32 second = out.stream->WriteEncoded(U8(b), 3000);
        // The return value is the number of compressed bytes that reached the device, not the
        // number of samples.
        EXPECT_EQ(second, out.buffer->pos() - first);
        encoded = out.data();
    }
    int firstLength = 0;
    EXPECT_EQ(Inflate(encoded, &firstLength), a);
    int secondLength = 0;
    EXPECT_EQ(Inflate(encoded.mid(firstLength), &secondLength), b);
    // The two streams account for every byte, so nothing is written between or after them.
    EXPECT_EQ(firstLength + secondLength, encoded.size());

    // Both devices are declared out here because the stream below keeps using whichever one is
    // chosen.
    QBuffer buffer;
    QTemporaryFile file;
    QIODevice* device = &buffer;
    if (GetParam()) {
        ASSERT_TRUE(file.open());
        file.write(encoded + "END");
        // Writing left the position at the end of the file.
        file.seek(0);
        device = &file;
    } else {
        buffer.setData(encoded + "END");
        buffer.open(QIODevice::ReadOnly);
    }
    BaseReadWrite in(device, II);
    Install<QorvaZipCodec>(in);
    QByteArray row(3000, '\0');
    EXPECT_EQ(in.ReadDecoded(reinterpret_cast<quint8*>(row.data()), 3000), 3000);
    EXPECT_EQ(row, a);
    // The device must stand exactly behind the first stream, however much the decoder read ahead.
    // Otherwise the second row, and later the trailer, would be read from the wrong place.
    EXPECT_EQ(in.Position(), firstLength);
    EXPECT_EQ(in.ReadDecoded(reinterpret_cast<quint8*>(row.data()), 3000), 3000);
    EXPECT_EQ(row, b);
    EXPECT_EQ(in.Position(), encoded.size());
    EXPECT_EQ(in.Read(3), QByteArray("END"));
}

// Names the two instances Buffer and File in the test output in place of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Devices, QorvaZipOnDevice, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "File" : "Buffer"); });

TEST(QorvaZipCodec, CutOffRowReturnsWhatItProduced)
{
    // The first half of a 3,000-byte row's stream.
    MemoryStream out(II);
    Install<QorvaZipCodec>(*out.stream);
    const QByteArray a = Noise(3000, 3);
    out.stream->WriteEncoded(U8(a), 3000);
    MemoryStream in(II, out.data().left(out.data().size() / 2));
    Install<QorvaZipCodec>(*in.stream);
    // A filler value that shows whether the decoder writes beyond the count it returns.
    QByteArray row(3000, '\x55');
    qint32 got = -1;
    EXPECT_EQ(ErrorOf([&] { got = in.stream->ReadDecoded(reinterpret_cast<quint8*>(row.data()), 3000); }),
              "no exception");
    // A partial count is expected here: truncated data is not an error for this codec, and the
    // samples before the cut are handed out.
    EXPECT_GT(got, 0);
    EXPECT_LT(got, 3000);
    EXPECT_EQ(row.left(got), a.left(got));
    EXPECT_EQ(row.mid(got), QByteArray(3000 - got, '\x55')) << "the rest of the row is untouched";
}

TEST(QorvaZipCodec, RowWhoseStreamEndsInTheNextReadLeavesTheNextRowAtItsStart)
{
    // Two rows of n = 1 to 600 bytes back to back: for some n the first row's
    // samples all come out of one read of the device and its stream's end
    // (final block, checksum) lies in the next.
    for (int n = 1; n <= 600; ++n) {
        // Different seeds, so that returning the first row twice would be noticed.
        const QByteArray a = Noise(n, 7), b = Noise(n, 8);
        MemoryStream out(II);
        Install<QorvaZipCodec>(*out.stream);
        out.stream->WriteEncoded(U8(a), n);
        out.stream->WriteEncoded(U8(b), n);
        MemoryStream in(II, out.data());
        Install<QorvaZipCodec>(*in.stream);
        QByteArray first(n, '\0'), second(n, '\0');
        qint32 got = -1;
        EXPECT_EQ(ErrorOf([&] { got = in.stream->ReadDecoded(reinterpret_cast<quint8*>(first.data()), n); }),
                  "no exception")
            << "n " << n;
        EXPECT_EQ(got, n);
        EXPECT_EQ(ErrorOf([&] { got = in.stream->ReadDecoded(reinterpret_cast<quint8*>(second.data()), n); }),
                  "no exception")
            << "n " << n;
        EXPECT_EQ(got, n);
        // Stops at the first bad length, so one defect doesn't produce hundreds of failures.
        if (first != a || second != b) {
            ADD_FAILURE() << "rows differ at n " << n;
            break;
        }
    }
}

TEST(QorvaZipCodec, CorruptHeaderThrowsZlibText)
{
    // A zlib header read as a big-endian number must be a multiple of 31. 0x1234 is 4,660, which
    // leaves 10, so zlib refuses it before looking at any data.
    MemoryStream in(II, Bytes({0x12, 0x34, 0x56, 0x78, 0x9A}));
    Install<QorvaZipCodec>(*in.stream);
    quint8 row[8];
    EXPECT_EQ(ErrorOf([&] { in.stream->ReadDecoded(row, 8); }), "incorrect header check");
}

TEST(QorvaZipCodec, DeviceErrorIsReadError)
{
    // A write-only device answers reads with -1.
    MemoryStream in(II, QByteArray(), QIODevice::WriteOnly);
    Install<QorvaZipCodec>(*in.stream);
    quint8 row[8];
    // A failing device throws, unlike data that merely ends early, which gives a short count.
    EXPECT_EQ(ErrorOf([&] { in.stream->ReadDecoded(row, 8); }), "Read error!");
}

// Three rows of different sample types follow one another, each in its own stream, and are read
// back in the order they were written.
TEST(QorvaZipCodec, TypedRowsRoundTripInBothOrders)
{
    for (quint16 order : {II, MM}) {
        MemoryStream s(order);
        Install<QorvaZipCodec>(*s.stream);
        const quint16 words[3] = {0x0102, 0xA0B0, 7};
        const float floats[2] = {1.0f, -3.5f};
        const double doubles[2] = {0.1, 1e300};
        s.stream->WriteEncoded(words, 3);
        s.stream->WriteEncoded(floats, 2);
        s.stream->WriteEncoded(doubles, 2);
        int used = 0;
        // Inflate stops after the first stream, so only the words are compared here: 0xA0B0 is
        // stored as A0 B0 in "MM" and as B0 A0 in "II".
        EXPECT_EQ(Inflate(s.data(), &used),
                  order == MM ? Bytes({1, 2, 0xA0, 0xB0, 0, 7}) : Bytes({2, 1, 0xB0, 0xA0, 7, 0}));
        ASSERT_TRUE(s.stream->Seek(0));
        quint16 w[3];
        float f[2];
        double d[2];
        EXPECT_EQ(s.stream->ReadDecoded(w, 3), 3);
        EXPECT_EQ(s.stream->ReadDecoded(f, 2), 2);
        EXPECT_EQ(s.stream->ReadDecoded(d, 2), 2);
        EXPECT_EQ(std::memcmp(w, words, sizeof w), 0);
        EXPECT_EQ(std::memcmp(f, floats, sizeof f), 0);
        EXPECT_EQ(std::memcmp(d, doubles, sizeof d), 0);
    }
}

TEST(QorvaZipPredCodec, TileRowsCarryOneLeadingByte)
{
    // 4,096 16-bit samples in "II": 8,193 bytes, a zero first; 4,095: no extra byte.
    std::vector<quint16> tile(4096);
    // The values wrap at 65,536: sample 1,771 is 65,527 and sample 1,772 is 28.
    for (std::size_t i = 0; i < tile.size(); ++i)
        tile[i] = quint16(i * 37);
    // The extra byte depends on the exact count, so the tile size is tried together with the count
    // just below it.
    for (qint32 count : {4096, 4095}) {
        MemoryStream s(II);
        Install<QorvaZipPredCodec>(*s.stream);
        s.stream->WriteEncoded(tile.data(), quint32(count));
        const QByteArray raw = Inflate(s.data());
        const int lead = count == 4096 ? 1 : 0;
        ASSERT_EQ(raw.size(), count * 2 + lead);
        if (lead) {
            EXPECT_EQ(raw[0], '\0');
        }
        // Sample 1 is 37, or 0x0025, so its low byte comes first, two bytes after the start of
        // sample 0.
        EXPECT_EQ(quint8(raw[lead + 2]), 37) << "least significant byte first";
        ASSERT_TRUE(s.stream->Seek(0));
        std::vector<quint16> back(tile.size(), 0);
        EXPECT_EQ(s.stream->ReadDecoded(back.data(), quint32(count)), count);
        // back has room for a full tile in both passes; only the first count samples are compared.
        EXPECT_TRUE(std::equal(back.begin(), back.begin() + count, tile.begin()));
    }
}

TEST(QorvaZipPredCodec, MmFloatTileRoundTrips)
{
    std::vector<float> tile(4096);
    for (std::size_t i = 0; i < tile.size(); ++i)
        tile[i] = float(i) * 0.5f - 7.0f;
    MemoryStream s(MM);
    Install<QorvaZipPredCodec>(*s.stream);
    s.stream->WriteEncoded(tile.data(), 4096);
    // Sample 0 is -7.0, whose bits are C0E00000. The comparison starts at offset 1 to step over
    // the leading byte.
    EXPECT_EQ(Inflate(s.data()).mid(1, 4), Bytes({0xC0, 0xE0, 0x00, 0x00}))
        << "-7.0 most significant byte first";
    ASSERT_TRUE(s.stream->Seek(0));
    std::vector<float> back(4096);
    EXPECT_EQ(s.stream->ReadDecoded(back.data(), 4096), 4096);
    // Plain equality is enough, because every value is a multiple of 0.5 that a float holds
    // exactly.
    EXPECT_EQ(back, tile);
}

// ---- ZipCodec and ZipPredCodec: one zlib stream across the rows of a channel.

TEST(ZipPredCodec, ByteRowIsDifferencedAndRestored)
{
    MemoryStream s(II);
    auto codec = Install<ZipPredCodec>(*s.stream);
    const quint8 row[3] = {0x10, 0x12, 0x11};
    s.stream->WriteEncoded(row, 3);
    // zlib holds output back, so the stream must be finished before it can be inflated. The same
    // codec object can decode afterwards.
    codec->FlushData();
    // The first byte is kept and each later one becomes its distance from the one before: 0x12 -
    // 0x10 is 2, and 0x11 - 0x12 is -1, stored as FF.
    EXPECT_EQ(Inflate(s.data()), Bytes({0x10, 0x02, 0xFF}));
    ASSERT_TRUE(s.stream->Seek(0));
    quint8 back[3] = {};
    EXPECT_EQ(s.stream->ReadDecoded(back, 3), 3);
    EXPECT_EQ(std::memcmp(back, row, 3), 0);
}

TEST(ZipPredCodec, FloatRowBecomesDifferencedBytePlanes)
{
    // 1.0 (3F800000) gives the planes 3F, 80, 00, 00, differenced to 3F 41 80 00.
    MemoryStream s(MM);
    auto codec = Install<ZipPredCodec>(*s.stream);
    const float one = 1.0f;
    s.stream->WriteEncoded(&one, 1);
    codec->FlushData();
    // Differencing runs on across the planes: 80 - 3F is 41, and 00 - 80 wraps to 80.
    EXPECT_EQ(Inflate(s.data()), Bytes({0x3F, 0x41, 0x80, 0x00}));

    MemoryStream r(II);
    auto c2 = Install<ZipPredCodec>(*r.stream);
    const float row[5] = {1.0f, -2.25f, 1e-20f, 65504.0f, 0.0f};
    // The steps go down as well as up. 65535 to 300 is negative, so differences taken on these
    // samples have to wrap modulo 65,536 to restore them.
    const quint16 words[4] = {1, 0, 65535, 300};
    // A float row and a word row share one stream here, so they must be read back with the same
    // types, lengths and order.
    r.stream->WriteEncoded(row, 5);
    r.stream->WriteEncoded(words, 4);
    c2->FlushData();
    ASSERT_TRUE(r.stream->Seek(0));
    float back[5] = {};
    quint16 w[4] = {};
    EXPECT_EQ(r.stream->ReadDecoded(back, 5), 5);
    EXPECT_EQ(r.stream->ReadDecoded(w, 4), 4);
    EXPECT_EQ(std::memcmp(back, row, sizeof row), 0);
    EXPECT_EQ(std::memcmp(w, words, sizeof w), 0);
}

TEST(ZipCodec, EndedStreamGivesZeroUntilFlushThenNextStream)
{
    // Channel 1: two rows; channel 2: one row; then the trailer "END".
    const QByteArray a = Noise(5000, 4), b = Noise(5000, 5), c = Noise(300, 6);
    MemoryStream s(II);
    auto codec = Install<ZipCodec>(*s.stream);
    qint32 written = s.stream->WriteEncoded(U8(a), 5000);
    written += s.stream->WriteEncoded(U8(b), 5000);
    // A row call may report few bytes or none while zlib buffers. Only the sum including FlushData
    // equals the size on the device.
    written += codec->FlushData();
    const int firstChannel = s.data().size();
    EXPECT_EQ(written, firstChannel);
    // After the flush the next row opens a new stream, which is how channels are kept apart.
    s.stream->WriteEncoded(U8(c), 300);
    codec->FlushData();
    // Written directly to the buffer, past the codec, to mark where the second channel ends.
    s.buffer->write("END");

    ASSERT_TRUE(s.stream->Seek(0));
    QByteArray row(5000, '\0');
    quint8* r = reinterpret_cast<quint8*>(row.data());
    EXPECT_EQ(s.stream->ReadDecoded(r, 5000), 5000);
    EXPECT_EQ(row, a);
    EXPECT_EQ(s.stream->ReadDecoded(r, 5000), 5000);
    EXPECT_EQ(row, b);
    // The decoder must not run on into the second channel by itself. It keeps answering 0, as the
    // repeated call confirms, until FlushData ends the current stream.
    EXPECT_EQ(s.stream->ReadDecoded(r, 300), 0) << "after the stream's end";
    EXPECT_EQ(s.stream->ReadDecoded(r, 300), 0);
    // When reading, FlushData drops the finished decoder and moves the device back to the first
    // byte after its stream, which is where the next channel starts.
    codec->FlushData();
    EXPECT_EQ(s.stream->Position(), firstChannel) << "read-ahead pushed back";
    EXPECT_EQ(s.stream->ReadDecoded(r, 300), 300);
    // Only the first 300 bytes are compared; the rest of row still holds samples of b.
    EXPECT_EQ(row.left(300), c);
    codec->FlushData();
    EXPECT_EQ(s.stream->Read(3), QByteArray("END"));
}

TEST(ZipCodec, MmFloatsAreMostSignificantFirstAndRoundTrip)
{
    MemoryStream s(MM);
    auto codec = Install<ZipCodec>(*s.stream);
    const float row[2] = {1.0f, -0.5f};
    s.stream->WriteEncoded(row, 2);
    codec->FlushData();
    // The bytes appear undifferenced, unlike ZipPredCodec's: 1.0 is 3F800000 and -0.5 is BF000000.
    EXPECT_EQ(Inflate(s.data()), Bytes({0x3F, 0x80, 0, 0, 0xBF, 0x00, 0, 0}));
    ASSERT_TRUE(s.stream->Seek(0));
    float back[2];
    EXPECT_EQ(s.stream->ReadDecoded(back, 2), 2);
    EXPECT_EQ(std::memcmp(back, row, sizeof row), 0);
}

TEST(ZipCodec, DestroyedWithoutFlushStillWritesCompleteStream)
{
    const QByteArray a = Noise(10000, 7);
    MemoryStream s(II);
    {
        // Not installed in the stream, so this pointer is the only owner and leaving the block
        // destroys the codec. The stream is declared outside because the destructor still writes
        // to it.
        boost::shared_ptr<ZipCodec> codec(new ZipCodec(s.stream.get()));
        codec->EncodeRow(U8(a), 10000);
    }
    EXPECT_EQ(Inflate(s.data()), a);
}

TEST(ZipCodec, EmptyRowWritesNothingAndTruncatedDataGivesZero)
{
    MemoryStream s(II);
    auto codec = Install<ZipCodec>(*s.stream);
    // An empty row is accepted and reports 0 bytes, and the rows after it encode as usual.
    EXPECT_EQ(s.stream->WriteEncoded(U8(QByteArray(1, 'x')), 0), 0);
    const QByteArray a = Noise(8000, 8);
    s.stream->WriteEncoded(U8(a), 8000);
    codec->FlushData();
    MemoryStream in(II, s.data().left(s.data().size() / 2));
    Install<ZipCodec>(*in.stream);
    QByteArray row(8000, '\0');
    // Half the stream would decode to part of the row, but this codec reports 0 for a row it can't
    // fill. QorvaZipCodec returns the partial count in the same case.
    EXPECT_EQ(in.stream->ReadDecoded(reinterpret_cast<quint8*>(row.data()), 8000), 0);
    // 78 9C is a valid zlib header. In the FF after it, the low bits announce a final block of
    // type 3, which deflate reserves.
    MemoryStream bad(II, Bytes({0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF}));
    Install<ZipCodec>(*bad.stream);
    EXPECT_EQ(ErrorOf([&] { bad.stream->ReadDecoded(reinterpret_cast<quint8*>(row.data()), 10); }),
              "invalid block type");
}

TEST(ZipCodec, DeviceErrorCarriesAText)
{
    MemoryStream in(II, QByteArray(), QIODevice::WriteOnly);
    Install<ZipCodec>(*in.stream);
    quint8 row[4];
    const QString message = ErrorOf([&] { in.stream->ReadDecoded(row, 4); });
    // Only the presence of a message is required, not its wording.
    EXPECT_NE(message, "no exception");
    EXPECT_FALSE(message.isEmpty());
}

using Qorva::TestSupport::MessageCapture;

TEST(ZipCodec, FinishingWriteFailureSurfacesInSetCodecNotDestructor)
{
    // The device takes 4 bytes: the row is held back by zlib, finishing needs more.
    LimitedDevice device(4);
    BaseReadWrite s(&device, II);
    const QByteArray a = Noise(2000, 9);
    Install<ZipCodec>(s)->EncodeRow(U8(a), 2000);
    // Replacing the codec finishes the old one first, and doing so here lets the write error reach
    // the caller as an exception.
    EXPECT_EQ(ErrorOf([&] { s.SetCodec(boost::shared_ptr<BaseCodec>(new BaseCodec(&s))); }), "Write error!");

    // Must exist before the inner block ends, since the message is logged while the codec is being
    // destroyed.
    MessageCapture log;
    {
        LimitedDevice d2(4);
        BaseReadWrite s2(&d2, II);
        // Destroyed before s2 and d2, in reverse order of declaration. An exception leaving a
        // destructor would end the program, so the failure is expected in the log instead.
        boost::shared_ptr<ZipCodec> codec(new ZipCodec(&s2));
        codec->EncodeRow(U8(a), 2000);
    }
    EXPECT_TRUE(log.critical().join(QString()).contains("Write error!"))
        << qPrintable(log.critical().join(QString()));
}

// ---- PngZipCodec: one stream across the image's rows.

TEST(PngZipCodec, RowsRoundTripAtLevels)
{
    // zlib's default (-1), stored without compression (0), the usual middle level and the
    // strongest.
    for (int level : {-1, 0, 6, 9}) {
        MemoryStream s(MM);
        Install<PngZipCodec>(*s.stream, false, level);
        QByteArray all;
        for (unsigned r = 0; r < 20; ++r) {
            const QByteArray row = Noise(1001, r);
            all += row;
            s.stream->WriteEncoded(U8(row), 1001);
        }
        // Installing another codec finishes the stream. Until then its last bytes may still be
        // inside zlib.
        s.stream->SetCodec(boost::shared_ptr<BaseCodec>(new BaseCodec(s.stream.get())));
        // One Inflate call returns all 20 rows, which shows that they share a single stream.
        EXPECT_EQ(Inflate(s.data()), all) << level;
        ASSERT_TRUE(s.stream->Seek(0));
        // The level matters only for encoding, so -1 decodes the data of each level tried.
        Install<PngZipCodec>(*s.stream, false, -1);
        QByteArray row(1001, '\0');
        for (int r = 0; r < 20; ++r) {
            ASSERT_EQ(s.stream->ReadDecoded(reinterpret_cast<quint8*>(row.data()), 1001), 1001);
            EXPECT_EQ(row, all.mid(r * 1001, 1001));
        }
    }
}

TEST(PngZipCodec, HeaderlessDataOnlyWithRawFlag)
{
    const QByteArray a = Noise(700, 10);
    const QByteArray raw = Deflate(a, /*raw=*/true);
    MemoryStream with(II, raw);
    Install<PngZipCodec>(*with.stream, true, -1);
    QByteArray row(700, '\0');
    EXPECT_EQ(with.stream->ReadDecoded(reinterpret_cast<quint8*>(row.data()), 700), 700);
    EXPECT_EQ(row, a);
    MemoryStream without(II, raw);
    // Without the flag the same bytes are taken for a zlib header. Which check rejects them
    // depends on their values, so the test asks only for some message.
    Install<PngZipCodec>(*without.stream, false, -1);
    const QString message =
        ErrorOf([&] { without.stream->ReadDecoded(reinterpret_cast<quint8*>(row.data()), 700); });
    EXPECT_NE(message, "no exception");
    EXPECT_FALSE(message.isEmpty());
}

// DecodeSome hands out the bytes that rows of one byte read with DecodeRow
// would get, many a call: all of an intact stream and then none, those
// before a cut and then none, and those before damage, after which the next
// call throws what the rows meet.
TEST(PngZipCodec, SomeBytesAtATimeMeetTheEndTheCutAndTheDamageAsRowsDo)
{
    const QByteArray data = Noise(100000, 7);
    const QByteArray whole = Deflate(data, /*raw=*/false);
    QByteArray damaged = whole;
    // Overwrites 64 bytes in the middle of the stream, so that sound data comes first and the
    // error is met part of the way through.
    for (int i = whole.size() / 2; i < whole.size() / 2 + 64; ++i)
        damaged[i] = char(0xFF);
    const QByteArray cut = whole.left(whole.size() / 2);
    const QByteArray* const damagedData = &damaged;
    for (const QByteArray* which : {&whole, &cut, damagedData}) {
        const QByteArray& stored = *which;
        // Reads one byte per row until a row comes back empty or throws, and returns what was
        // delivered before that. The error text goes out through the parameter.
        auto rowWise = [&](QString& error) {
            MemoryStream s(II, stored);
            Install<PngZipCodec>(*s.stream, false, -1);
            QByteArray out;
            error = ErrorOf([&] {
                quint8 byte = 0;
                while (s.stream->ReadDecoded(&byte, 1) == 1)
                    out += char(byte);
            });
            return out;
        };
        QString rowError;
        const QByteArray rows = rowWise(rowError);
        MemoryStream s(II, stored);
        const auto codec = Install<PngZipCodec>(*s.stream, false, -1);
        QByteArray some;
        std::vector<quint8> block(5000);
        int calls = 0;
        const QString error = ErrorOf([&] {
            // Counts only the calls that delivered bytes; a result of 0 ends the loop.
            for (qint32 got; (got = codec->DecodeSome(block.data(), qint32(block.size()))) > 0; ++calls)
                some.append(reinterpret_cast<const char*>(block.data()), got);
        });
        EXPECT_EQ(error, rowError);
        // Only damage throws. The cut stream ends as quietly as the intact one.
        EXPECT_EQ(error == "no exception", which != damagedData);
        // Damage is met by the row that reads the last byte before it, and
        // by the call after that byte here.
        ASSERT_GE(some.size(), rows.size());
        // If the damage follows byte N, the row reading byte N throws and loses it, leaving N - 1
        // bytes, while DecodeSome still delivers all N.
        EXPECT_LE(some.size(), rows.size() + 1);
        EXPECT_EQ(some.left(rows.size()), rows);
        // Damaged input may decode to wrong bytes before zlib notices, so only the intact and the
        // cut stream are compared with the source.
        if (which != damagedData) {
            EXPECT_EQ(some, data.left(some.size()));
        }
        // Requires large portions: 100,000 bytes may take at most 104 calls, where reading by rows
        // takes one call per byte.
        EXPECT_LE(calls, some.size() / 1000 + 4);
    }
}

TEST(PngZipCodec, BadLevelThrowsZlibDescription)
{
    MemoryStream s(II);
    // The constructor accepts the level without complaint. zlib is first asked to use it when a
    // row is written, so that is where the error appears.
    Install<PngZipCodec>(*s.stream, false, 42);
    const quint8 row[1] = {1};
    EXPECT_EQ(ErrorOf([&] { s.stream->WriteEncoded(row, 1); }), "stream error");
}

} // namespace
