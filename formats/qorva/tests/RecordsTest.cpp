// The records' bytes: data channels, tiles, colours, blend settings,
// metadata values and effects, written and read on their own.
#include "QorvaTestSupport.h"

#include "formats/stream/FileFormatError.h"

#include <QColor>
#include <QtEndian>

#include <cstring>

using namespace QorvaTest;

namespace {

// Returns the message of a FileFormatError, or a null string when work finishes, so comparing with
// an expected text also fails if nothing was thrown. Other exceptions pass through.
QString ErrorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const FileFormatError& error) {
        return error.Message();
    }
    return QString();
}

// Opens a byte array as a file, with a window over the whole of it.
struct Reader
{
    explicit Reader(const QByteArray& data) : bytes(data), buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
        root = std::make_unique<QorvaFileStruct>(&buffer);
        window = std::make_unique<BlockFileStruct>(root.get(), 0, quint64(bytes.size()));
    }
    // The order of the members matters: buffer points at bytes, root at buffer and window at root.
    // They are built in this order and destroyed in reverse, so none outlives what it points at.
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<QorvaFileStruct> root;
    std::unique_ptr<BlockFileStruct> window;
};

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// A record followed by the tiles block it registered, as one buffer.
struct Written
{
    // The records come first and the tiles block follows, so recordLength is also the offset at
    // which the tiles start.
    QByteArray bytes;
    qint64 recordLength = 0;
};

Written WriteWithTiles(const std::function<quint64(QorvaFileStruct&)>& writer)
{
    Written out;
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::WriteOnly);
    QorvaFileStruct file(&buffer);
    // The writer has to return the number of bytes it put into the file. The tests cut the result
    // at this length, so a wrong sum would shift the tiles block.
    out.recordLength = qint64(writer(file));
    // The tiles met while the records were written go out here in one block. Without any, bytes
    // ends with the record.
    if (file.HasTiles()) file.WriteTiles(nullptr);
    return out;
}

} // namespace

TEST(QorvaChannelRecord, UniformChannelIsTenBytes)
{
    DataChannel channel(SizeT<int>(100, 50), ChannelTypeUInt8);
    const quint8 value = 0x80;
    channel.fillRect(channel.bounds(), &value);
    const Written w = WriteWithTiles([&](QorvaFileStruct& f) { return f.WriteMonotoneDataChannel(channel); });
    // Width 100 is 64 00 00 00, height 50 is 32 00 00 00, then the type byte FF and the sample 80.
    // The whole output is compared, which also shows that no tiles block follows.
    EXPECT_EQ(w.bytes, Hex("64000000320000"
                           "00FF80"));
}

TEST(QorvaTileRecord, UniformTilesHoldOneElement)
{
    const struct
    {
        int type;
        const char* hex;
        // fillRect takes a pointer to one element and reads just as many low bytes as the type
        // has. 0x3F000000 is the bit pattern of 0.5f.
        quint64 value;
    } cases[] = {{ChannelTypeUInt16, "02003412", 0x1234}, {ChannelTypeFloat, "04000000003F", 0x3F000000}};
    for (const auto& c : cases) {
        DataChannel channel(SizeT<int>(64, 64), c.type);
        channel.fillRect(channel.bounds(), &c.value);
        const Written w = WriteWithTiles([&](QorvaFileStruct& f) { return f.WriteDataChannel(channel); });
        // A tile record is a two-byte length and its data, both low byte first: 02 00, then 34 12
        // for 0x1234. Unlike the uniform channel record, this form goes through the tiles block.
        EXPECT_EQ(w.bytes.mid(int(w.recordLength)), Hex(c.hex)) << c.type;
    }
}

TEST(QorvaChannelRecord, TiledChannelsComeBackAndShareTheirTiles)
{
    // 65 x 1 has two tiles; one 8-bit tile with number 0 would be as long as
    // a uniform record, which the writer avoids.
    for (const SizeT<int> size : {SizeT<int>(65, 1), SizeT<int>(64, 64), SizeT<int>(130, 70)}) {
        // The sizes give 2, 1 and 3 * 2 = 6 tiles, which covers a nearly empty edge tile, an exact
        // fit and a grid with cut edges.
        for (const int type : {int(ChannelTypeUInt8), int(ChannelTypeUInt16), int(ChannelTypeFloat)}) {
            DataChannel channel(size, type);
            Pattern(channel, 3);
            // The copy shares its tiles with channel until one of them is written to, which is
            // what lets the writer use the same tile numbers twice.
            DataChannel twin(channel);
            const Written w = WriteWithTiles([&](QorvaFileStruct& f) {
                const quint64 a = f.WriteDataChannel(channel);
                const quint64 b = f.WriteDataChannel(twin);
                // Equal lengths are needed below, where recordLength is halved to find the second
                // record.
                EXPECT_EQ(a, b);
                return a + b;
            });
            Reader r(w.bytes);
            // The dump is given the place and length of the tiles block. Both reads go through
            // this one dump, otherwise the tiles could not be shared between a and b.
            TilesDump tiles(r.root.get(), quint64(w.recordLength), quint64(w.bytes.size() - w.recordLength));
            BlockFileStruct first(r.root.get(), 0, quint64(w.recordLength / 2));
            BlockFileStruct second(r.root.get(), quint64(w.recordLength / 2), quint64(w.recordLength / 2));
            DataChannel a, b;
            first.ReadDataChannel(tiles, a, nullptr);
            second.ReadDataChannel(tiles, b, nullptr);
            // The twin's tiles are the first channel's: no record beyond them.
            EXPECT_EQ(tiles.Count(), size_t(channel.tileCount()));
            ExpectSameChannel(a, channel);
            ExpectSameChannel(b, channel);
            for (int i = 0; i < a.tileCount(); ++i)
                EXPECT_EQ(a.pointer_by_number(i), b.pointer_by_number(i));
        }
    }
}

// The row codec's stream of one tile, as a tile record of the block holds it.
QByteArray CodecRecord(const DataChannel& channel, int index)
{
    // Encodes one tile apart from any tiles block, giving the bytes that WriteTiles is expected to
    // produce for it.
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    QorvaFileStruct codec(&buffer);
    DataChannel::TileReadOnly tile(&channel, index);
    const unsigned char* data = tile.data();
    // The overload of WriteEncoded is picked by element type, so the raw tile bytes have to be
    // cast to match the channel. The count is in elements, 4096 for a whole tile, and not in
    // bytes.
    switch (channel.type()) {
    case ChannelTypeUInt8:
        codec.WriteEncoded(data, 4096);
        break;
    case ChannelTypeUInt16:
        codec.WriteEncoded(reinterpret_cast<const quint16*>(data), 4096);
        break;
    case ChannelTypeFloat:
        codec.WriteEncoded(reinterpret_cast<const float*>(data), 4096);
        break;
    default:
        codec.WriteEncoded(reinterpret_cast<const double*>(data), 4096);
        break;
    }
    // The length is 16 bits, low byte first, and does not count itself. It holds at most 65535,
    // while the largest raw tile here, of doubles, is 4096 * 8 = 32768 bytes.
    char length[2];
    qToLittleEndian(quint16(stream.size()), length);
    return QByteArray(length, 2) + stream;
}

TEST(QorvaTileRecord, CompressedRecordsAreTheRowCodecsStreamsAndComeBackInAnyOrder)
{
    // 32 tiles per channel: enough for the tiles to be packed and inflated
    // on several threads.
    const SizeT<int> size(512, 256);
    for (const int type :
         {int(ChannelTypeUInt8), int(ChannelTypeUInt16), int(ChannelTypeFloat), int(ChannelTypeDouble)}) {
        // 512 x 256 is 8 * 4 tiles, so p and q together put 64 records into the block. Different
        // seeds keep their tiles from being equal.
        DataChannel p(size, type), q(size, type);
        Pattern(p, 1);
        Pattern(q, 2);
        qint64 lengthP = 0;
        const Written w = WriteWithTiles([&](QorvaFileStruct& f) {
            // The length of the first record is kept because the two windows below are cut at it.
            // It is stored in a statement of its own, so that it is set before q is written.
            lengthP = qint64(f.WriteDataChannel(p));
            return quint64(lengthP) + f.WriteDataChannel(q);
        });
        QByteArray expected;
        int garble = 0;
        // The block must hold p's tiles by number and then q's, whatever order the threads finish
        // in.
        for (const DataChannel* channel : {&p, &q})
            for (int i = 0; i < channel->tileCount(); ++i) {
                const QByteArray record = CodecRecord(*channel, i);
                // Taken before the record is appended, so it is the offset within the tiles block
                // of the middle of p's ninth record. That lies inside the stream, past the two
                // length bytes.
                if (channel == &p && i == 8) garble = expected.size() + record.size() / 2;
                expected += record;
            }
        // An ASSERT, since the parts below rely on this layout to find the tiles and the byte to
        // damage.
        ASSERT_EQ(w.bytes.mid(int(w.recordLength)), expected) << type;

        Reader r(w.bytes);
        const quint64 tilesAt = quint64(w.recordLength);
        const quint64 tilesSize = quint64(w.bytes.size() - w.recordLength);
        {
            // The first channel alone walks only its own records.
            TilesDump tiles(r.root.get(), tilesAt, tilesSize);
            DataChannel a;
            BlockFileStruct(r.root.get(), 0, quint64(lengthP)).ReadDataChannel(tiles, a, nullptr);
            ExpectSameChannel(a, p);
            // Just 32 of the 64 records may have been walked at this point; the dump goes no
            // further than the tile numbers asked for.
            EXPECT_EQ(tiles.Count(), size_t(p.tileCount()));
        }
        {
            // Later records first, then the earlier ones found again.
            TilesDump tiles(r.root.get(), tilesAt, tilesSize);
            // Reading q first makes the dump step over p's 32 records. It has to remember where
            // they were so that p can still be read afterwards.
            DataChannel a, b;
            BlockFileStruct(r.root.get(), quint64(lengthP), quint64(w.recordLength - lengthP))
                .ReadDataChannel(tiles, b, nullptr);
            BlockFileStruct(r.root.get(), 0, quint64(lengthP)).ReadDataChannel(tiles, a, nullptr);
            ExpectSameChannel(a, p);
            ExpectSameChannel(b, q);
        }
        {
            // A garbled stream in the middle of the first channel's records.
            QByteArray damaged(w.bytes);
            const int at = int(w.recordLength) + garble;
            // The change is made before the Reader is built, as the Reader works on its own array.
            // 0x5A is not zero, so the byte surely changes.
            damaged[at] = char(damaged.at(at) ^ 0x5A);
            Reader d(damaged);
            TilesDump tiles(d.root.get(), tilesAt, tilesSize);
            DataChannel a;
            const QString error = ErrorOf([&] {
                BlockFileStruct(d.root.get(), 0, quint64(lengthP)).ReadDataChannel(tiles, a, nullptr);
            });
            // Either text will do, as it depends on how the broken stream fails to decode.
            EXPECT_TRUE(error == "Damaged file!" || error == "Read error!") << error.toStdString();
            // A failed read must leave the caller's channel empty and not partly filled.
            EXPECT_EQ(a.width(), 0);
        }
    }
}

TEST(QorvaChannelRecord, BadTypeCountsAndTileNumbersAreRefused)
{
    // Each record is width, height, type byte and tile numbers. C0 00 00 00 by 40 00 00 00 is 192
    // x 64, which needs three tiles but has two number bytes. 00 00 10 00 is 1048576, so that
    // channel would have 16384 * 16384 tiles.
    const struct
    {
        const char* hex;
        const char* error;
    } cases[] = {
        {"0100000001000000FB00", "Damaged file!"},                         // type -5
        {"0100000001000000000000", "Damaged file!"},                       // type 0
        {"FFFFFFFF01000000FF0000", "Damaged file!"},                       // width beyond int
        {"0000100000001000FF000000", "The picture is too large to open!"}, // more tiles than the store holds
        {"C000000040000000FF0000", "Damaged file!"},                       // 3 tiles, 2 number bytes
        {"4000000040000000FF0500", "Read error!"},                         // tile number past the end
        {"4000000040000000FF8100", "Read error!"},                         // number 1 in a long form
    };
    for (const auto& c : cases) {
        QByteArray record = Hex(c.hex);
        const int recordLength = record.size();
        // One uniform tile record after it.
        record += Hex("010007");
        Reader r(record);
        TilesDump tiles(r.root.get(), quint64(recordLength), 3);
        BlockFileStruct window(r.root.get(), 0, quint64(recordLength));
        DataChannel channel;
        EXPECT_EQ(ErrorOf([&] { window.ReadDataChannel(tiles, channel, nullptr); }), c.error) << c.hex;
        // The channel passed in keeps its empty size on each of these refusals.
        EXPECT_EQ(channel.width(), 0);
    }
}

TEST(QorvaPlaneRecord, MoreMaskBitsThanChannelEntriesIsDamaged)
{
    // Three colour channels are declared by the set, but just two channel records and two table
    // entries are written. Each entry has length 10, that of a uniform 8-bit record, so the count
    // is what is wrong and not the lengths.
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8, SizeT<int>(8, 8));
    const Written w = WriteWithTiles([&](QorvaFileStruct& f) {
        return f.WriteChannelSet(plane.channelSet(7)) +
               f.WriteMonotoneDataChannel(*plane.channelReadOnly(2)) +
               f.WriteMonotoneDataChannel(*plane.channelReadOnly(3)) + f.WriteTagsTable({{2, 10}, {2, 10}});
    });
    Reader r(w.bytes);
    // Uniform records need no tiles, so the error cannot come from a missing tiles block.
    TilesDump tiles;
    PixelPlane read;
    EXPECT_EQ(ErrorOf([&] { r.window->ReadPixelPlane(tiles, read, nullptr); }), "Damaged file!");
}

TEST(QorvaColorRecord, LengthsFollowSpaceAndAlpha)
{
    // A record is a length byte, a space byte and four bytes per value: 2 + 3 * 4 = 14 for RGB and
    // 2 + 4 * 4 = 18 with alpha. A single channel has one more byte for its id, hence 3 + 4 = 7.
    const float rgb[3] = {0.25f, 0.5f, 0.75f};
    const float rgba[4] = {0.25f, 0.5f, 0.75f, 0.5f};
    const float cmyk[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float one = 0.5f;
    const struct
    {
        ColorExchange color;
        int length;
    } cases[] = {
        {ColorExchange(PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeFloat),
                       CMM::cProfile::ptr_t(), rgb),
         14},
        {ColorExchange(PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeFloat),
                       CMM::cProfile::ptr_t(), rgba),
         18},
        {ColorExchange(PixelFormat(ChannelSet::standardChannels(ColorSpaceCMYK, false), ChannelTypeFloat),
                       CMM::cProfile::ptr_t(), cmyk),
         18},
        {ColorExchange(PixelFormat(ChannelSet(1, ChannelMask), ChannelTypeFloat), CMM::cProfile::ptr_t(),
                       &one),
         7},
    };
    for (const auto& c : cases) {
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QorvaFileStruct file(&buffer);
            EXPECT_EQ(file.WriteColor(c.color), quint64(c.length));
        }
        ASSERT_EQ(bytes.size(), c.length);
        // The length byte counts the whole record, itself included.
        EXPECT_EQ(int(quint8(bytes[0])), c.length);
        Reader r(bytes);
        ColorExchange read;
        r.window->ReadColor(read);
        // RGB with alpha and CMYK are both 18 bytes long, so the space must come from its own byte
        // and cannot be told from the length.
        EXPECT_EQ(read.colorSpace(), c.color.colorSpace());
        EXPECT_TRUE(read.IsEqual(c.color, false));
    }
}

TEST(QorvaColorRecord, BadSpaceOrChannelIsDamagedAndShortLengthReadsBeyond)
{
    // In the last case 0x12 declares 18 bytes, which means four values, but just three are there.
    // The fourth would start at offset 14, the end of the window.
    const struct
    {
        const char* hex;
        const char* error;
    } cases[] = {
        {"0605000000003F", "Damaged file!"},                      // space 5
        {"0700020000003F", "Damaged file!"},                      // single channel Red
        {"12020000803E0000003F0000403F", "Read beyond of file!"}, // length 18 of 14 bytes
    };
    for (const auto& c : cases) {
        Reader r(Hex(c.hex));
        ColorExchange color;
        EXPECT_EQ(ErrorOf([&] { r.window->ReadColor(color); }), c.error) << c.hex;
    }
}

TEST(QorvaCombinerRecord, UnknownModeAndOpacityAreMadeValid)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QorvaFileStruct file(&buffer);
        // The record is made by hand, a 32-bit mode and a 32-bit opacity, to bring in values out
        // of range.
        file.WriteLong(99);
        file.WriteFloat(1.5f);
    }
    Reader r(bytes);
    // Out-of-range values are replaced and do not raise an error: mode 99 becomes Normal and
    // opacity 1.5 is cut to 1.
    const shared_ptr<LayerCombiner> combiner = r.window->ReadLayerCombiner();
    EXPECT_EQ(combiner->Mode(), LayerCombiner::Normal);
    EXPECT_EQ(combiner->Opacity(), 1.0f);
}

namespace {

// Writes the metadata, reads it back into a new object and returns that. The result is null when
// there was nothing to store.
shared_ptr<MetaData> RoundTripMetaData(const shared_ptr<MetaData>& metadata, bool withExif,
                                       bool* read = nullptr)
{
    QByteArray bytes;
    qint64 length;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QorvaFileStruct file(&buffer);
        length = qint64(file.WriteMetaData(metadata, withExif));
        if (file.HasTiles()) file.WriteTiles(nullptr);
    }
    // A length of 0 means that no section qualified, so there is no record to open.
    if (length == 0) return shared_ptr<MetaData>();
    Reader r(bytes);
    // Bytes after the record are the tiles of channel values. When there are none an empty dump
    // stands in, since ReadMetaData wants one either way.
    std::unique_ptr<TilesDump> tiles =
        bytes.size() > length
            ? std::make_unique<TilesDump>(r.root.get(), quint64(length), quint64(bytes.size() - length))
            : std::make_unique<TilesDump>();
    BlockFileStruct window(r.root.get(), 0, quint64(length));
    shared_ptr<MetaData> out(new MetaData);
    // The outcome is passed on if asked for; otherwise the caller has to judge by the sections
    // returned. The object returned outlives the reader and the dump, which are local here.
    const bool ok = window.ReadMetaData(*tiles, out);
    if (read) *read = ok;
    return out;
}

} // namespace

TEST(QorvaMetaData, EveryStoredKindComesBackAsItsReadType)
{
    shared_ptr<MetaData> metadata(new MetaData);
    DataChannel channel(SizeT<int>(70, 10), ChannelTypeUInt16);
    Pattern(channel, 1);
    const SharedPtr<DataChannel> channelPtr(new DataChannel(channel));
    MetaDataSection* s = metadata.data()->rwGetSection("/QORVA/Inner").data();
    s->SetValue("bool", true);
    // Characters are stored in one signed byte and come back as int: 'A' as 65, and 0xE9 = 233 as
    // 233 - 256 = -23.
    s->SetValue("charA", QVariant(QChar('A')));
    s->SetValue("charE9", QVariant(QChar(0xE9)));
    s->SetValue("int", -7);
    // The three large numbers do not fit the next smaller type: 4000000000 exceeds a signed 32-bit
    // int, -5000000000 needs 64 bits, and 18000000000000000000 is beyond a signed 64-bit value.
    s->SetValue("uint", 4000000000u);
    s->SetValue("longlong", qlonglong(-5000000000LL));
    s->SetValue("ulonglong", qulonglong(18000000000000000000ULL));
    s->SetValue("double", 0.1);
    s->SetValue("bytes", QByteArray("abc"));
    s->SetValue("text", QStringLiteral("Grüße"));
    s->SetValue("color", QColor(10, 20, 30));
    s->SetValue("list3", QVariantList{1, 2, 3});
    // A list of one element is not told apart from a plain value, so it is expected back as the
    // number 5 and not as a list.
    s->SetValue("list1", QVariantList{5});
    s->SetValue("channel", QVariant::fromValue(channelPtr));
    s->SetValue("channels", QVariantList{QVariant::fromValue(channelPtr), QVariant::fromValue(channelPtr)});
    // The four values from here on have no stored form and are left out without failing the
    // record: an empty list, a string list, a float, and a list that mixes a channel with a
    // number.
    s->SetValue("empty", QVariantList{});
    s->SetValue("strings", QStringList{"a"});
    s->SetValue("float", QVariant(1.5f));
    s->SetValue("mixed", QVariantList{QVariant::fromValue(channelPtr), 3});
    metadata.data()->rwGetSection("/STD").data()->SetValue("Width", 5);
    // Creates a section without values, which the writer is expected to leave out.
    metadata.data()->rwGetSection("/QORVA/Empty");

    const shared_ptr<MetaData> out = RoundTripMetaData(metadata, false);
    ASSERT_TRUE(out);
    const MetaDataSection::Ptr& r = out->GetSection("/QORVA/Inner");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetValue("bool"), QVariant(true));
    EXPECT_EQ(r->GetValue("charA"), QVariant(65));
    EXPECT_EQ(r->GetValue("charE9"), QVariant(-23));
    EXPECT_EQ(r->GetValue("int"), QVariant(-7));
    EXPECT_EQ(r->GetValue("uint"), QVariant(4000000000u));
    // Comparing QVariants may convert between number types, so the stored type is checked
    // separately.
    EXPECT_EQ(r->GetValue("uint").userType(), int(QMetaType::UInt));
    EXPECT_EQ(r->GetValue("longlong"), QVariant(qlonglong(-5000000000LL)));
    EXPECT_EQ(r->GetValue("ulonglong").userType(), int(QMetaType::ULongLong));
    EXPECT_EQ(r->GetValue("ulonglong").toULongLong(), 18000000000000000000ULL);
    EXPECT_EQ(r->GetValue("double").toDouble(), 0.1);
    EXPECT_EQ(r->GetValue("bytes"), QVariant(QByteArray("abc")));
    EXPECT_EQ(r->GetValue("text"), QVariant(QStringLiteral("Grüße")));
    EXPECT_EQ(r->GetValue("color").value<QColor>(), QColor(10, 20, 30));
    EXPECT_EQ(r->GetValue("list3"), QVariant(QVariantList{1, 2, 3}));
    EXPECT_EQ(r->GetValue("list1"), QVariant(5));
    for (const char* absent : {"empty", "strings", "float", "mixed"})
        EXPECT_FALSE(r->IsExistValue(absent)) << absent;
    const auto read = r->GetValue("channel").value<SharedPtr<DataChannel>>();
    ASSERT_TRUE(read);
    ExpectSameChannel(*read.constData(), channel);
    const QVariantList both = r->GetValue("channels").toList();
    ASSERT_EQ(both.size(), 2);
    const auto second = both[1].value<SharedPtr<DataChannel>>();
    ASSERT_TRUE(second);
    ExpectSameChannel(*second.constData(), channel);
    // Values of one file share their tiles.
    EXPECT_EQ(read->pointer_by_number(0), second->pointer_by_number(0));
    EXPECT_FALSE(out->GetSection("/STD"));
    EXPECT_FALSE(out->GetSection("/QORVA/Empty"));
}

TEST(QorvaMetaData, ExifSectionsFollowTheFlagAndStdTmpNeverGo)
{
    shared_ptr<MetaData> metadata(new MetaData);
    // The same key goes into four sections, so just the path decides what is written.
    for (const char* path : {"/EXIF", "/STD", "/TMP", "/QORVA"})
        metadata.data()->rwGetSection(path).data()->SetValue("k", 1);
    EXPECT_TRUE(RoundTripMetaData(metadata, false)->GetSection("/QORVA"));
    EXPECT_FALSE(RoundTripMetaData(metadata, false)->GetSection("/EXIF"));
    EXPECT_TRUE(RoundTripMetaData(metadata, true)->GetSection("/EXIF"));

    // With nothing but sections that are never stored, the record has length 0 and the helper
    // returns null, even with the EXIF flag on.
    shared_ptr<MetaData> only(new MetaData);
    only.data()->rwGetSection("/STD").data()->SetValue("k", 1);
    only.data()->rwGetSection("/TMP").data()->SetValue("k", 1);
    EXPECT_FALSE(RoundTripMetaData(only, true));
}

TEST(QorvaMetaData, UnknownKindDropsTheWholeRecord)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QorvaFileStruct file(&buffer);
        // "/" { "S" { value "k" kind 0 } }
        const quint64 name = file.WriteByteArray("/");
        const quint64 sname = file.WriteByteArray("S");
        const quint64 value = file.WriteByteArray("k") + file.WriteWord(0) + file.PutChar(1);
        // A table follows the data it describes, and each entry holds a tag and a length. The
        // section's entry covers its name, its value and the inner table; the outer name "/" lies
        // before the section and is not counted in it.
        const quint64 stable = file.WriteTagsTable({{TagMetaValue, qint64(value)}});
        file.WriteTagsTable({{TagMetaSection, qint64(sname + value + stable)}});
        (void)name;
    }
    Reader r(bytes);
    TilesDump tiles;
    shared_ptr<MetaData> out(new MetaData);
    // A section put there beforehand shows that a refused record leaves the target as it was.
    out.data()->rwGetSection("/KEEP").data()->SetValue("x", 1);
    // The unknown kind is answered with false and not with an exception, and nothing of section S
    // may have been added.
    EXPECT_FALSE(r.window->ReadMetaData(tiles, out));
    EXPECT_TRUE(out->GetSection("/KEEP"));
    EXPECT_FALSE(out->GetSection("/S"));
}

TEST(QorvaEffects, OrderKindsAndPositionsSurvive)
{
    Layer::EffectList effects;
    // The list owns the effect, yet the raw pointer stays valid until the test ends and is
    // compared with the effect read back.
    auto* shadow = new DropShadow;
    shadow->SetDisabled(true);
    shadow->params.distance = 3;
    shadow->params.color = ColorExchange(QColor(1, 2, 3));
    effects.emplace_back(shadow);
    effects.emplace_back(new ColorOverlay);
    effects.emplace_back(new Bevel);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QorvaFileStruct file(&buffer);
        file.WriteLayerEffects(effects);
    }
    Reader r(bytes);
    // The table gives each record's tag, offset and length, which lets the test look at single
    // bytes. The same window can still read the effects afterwards.
    const auto table = r.window->ReadTable();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].id, quint32(TagEffectDropShadow));
    EXPECT_EQ(table[1].id, quint32(TagEffectColorOverlay));
    EXPECT_EQ(table[2].id, quint32(TagEffectBevel));
    // The bevel's position byte is its position plus one.
    EXPECT_EQ(bytes.at(int(table[2].offset + table[2].length - 1)), 1);

    Layer::EffectList read;
    r.window->ReadLayerEffects(read);
    ASSERT_EQ(read.size(), 3u);
    const auto* s = dynamic_cast<const DropShadow*>(read[0].get());
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->IsDisabled());
    EXPECT_EQ(s->params.distance, 3);
    EXPECT_TRUE(s->IsEqualParameters(shadow));
    EXPECT_TRUE(dynamic_cast<const ColorOverlay*>(read[1].get()));
    const auto* b = dynamic_cast<const Bevel*>(read[2].get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->params.position, 0);

    // An emboss record whose position byte is 3 reads with position 2.
    QByteArray emboss = bytes.mid(int(table[2].offset), int(table[2].length));
    // The bevel's record is reused as emboss input, so the two kinds share a layout that ends with
    // the position byte. 3 is stored for position 2.
    emboss[emboss.size() - 1] = 3;
    Reader e(emboss);
    const shared_ptr<LayerEffect> embossed = e.window->ReadEffectEmboss();
    const auto* read2 = dynamic_cast<const Emboss*>(embossed.get());
    ASSERT_TRUE(read2);
    EXPECT_EQ(read2->params.position, 2);
}

TEST(QorvaEffects, StrokeAndPerspectiveShadowRecords)
{
    Layer::EffectList effects;
    auto* stroke = new ColorStroke;
    stroke->params.position = 0;
    // An odd value in a field of no visible effect shows that the field is carried through; it is
    // looked for below as the second 32-bit parameter.
    stroke->params.reserved = 77;
    stroke->params.resultCombiner.data()->SetMode(LayerCombiner::Screen);
    effects.emplace_back(stroke);
    auto* shadow = new PerspectiveShadow;
    shadow->params.altitude = 60;
    shadow->SetDisabled(true);
    effects.emplace_back(shadow);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QorvaFileStruct file(&buffer);
        file.WriteLayerEffects(effects);
    }
    Reader r(bytes);
    const auto table = r.window->ReadTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].id, quint32(TagEffectColorStroke));
    EXPECT_EQ(table[1].id, quint32(TagEffectPerspectiveShadow));
    // Flag, combiner, colour, then four and five 32-bit parameters; the
    // stroke ends with its position byte, stored as position plus one.
    const qint64 colour = table[1].length - 1 - 8 - 5 * 4;
    // The colour's length comes from the perspective record by subtraction and is then used to
    // predict the stroke's. With a colour of 14 bytes they would be 1 + 8 + 14 + 20 = 43 and 1 + 8
    // + 14 + 16 + 1 = 40.
    EXPECT_EQ(table[0].length, 1 + 8 + colour + 4 * 4 + 1);
    EXPECT_EQ(bytes.at(int(table[0].offset + table[0].length - 1)), 1);
    // memcpy is used because the parameters may start at an unaligned address. The value is then
    // turned from low byte first into the machine's order.
    auto longAt = [&](qint64 at) {
        quint32 v;
        memcpy(&v, bytes.constData() + at, 4);
        return qFromLittleEndian(v);
    };
    // Stroke: size, strength, smooth, border; perspective: damp, angle, altitude.
    const qint64 params = 1 + 8 + colour;
    // 77 sits one parameter, or 4 bytes, past the start; the altitude 60 is the third parameter, 8
    // bytes past it.
    EXPECT_EQ(longAt(table[0].offset + params + 4), 77u);
    EXPECT_EQ(longAt(table[1].offset + params + 8), 60u);

    Layer::EffectList read;
    r.window->ReadLayerEffects(read);
    ASSERT_EQ(read.size(), 2u);
    const auto* s = dynamic_cast<const ColorStroke*>(read[0].get());
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->IsEqualParameters(stroke));
    // The reader must create the stroke's own combiner type, not a plain LayerCombiner, even
    // though mode and opacity look the same in the file.
    EXPECT_TRUE(dynamic_cast<const ColorStroke::StrokeCombiner*>(s->params.resultCombiner.get()));
    const auto* p = dynamic_cast<const PerspectiveShadow*>(read[1].get());
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->IsDisabled());
    EXPECT_TRUE(p->IsEqualParameters(shadow));

    // Only 2 and 3 name Center and Outer; anything else is Inner.
    const QByteArray record = bytes.mid(int(table[0].offset), int(table[0].length));
    // Pairs of stored byte and expected position. Bytes 1 to 3 are position plus one; 0, 4 and 255
    // lie outside and must give 0 rather than a number out of range.
    for (const auto& c : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {255, 0}}) {
        QByteArray changed(record);
        changed[changed.size() - 1] = char(c.first);
        Reader one(changed);
        const shared_ptr<LayerEffect> effect = one.window->ReadEffectColorStroke();
        const auto* st = dynamic_cast<const ColorStroke*>(effect.get());
        ASSERT_TRUE(st);
        EXPECT_EQ(st->params.position, c.second) << "byte " << c.first;
    }

    // A record cut before its last parameter runs out of its window.
    Reader cut(bytes.mid(int(table[1].offset), int(table[1].length - 1)));
    // The perspective record has no position byte at the end, so dropping one byte leaves three of
    // the four that the altitude needs.
    try {
        cut.window->ReadEffectPerspectiveShadow();
        ADD_FAILURE() << "no error";
    } catch (const FileFormatError& error) {
        EXPECT_EQ(error.Message(), "Read beyond of file!");
    }
}

TEST(QorvaFont, SizeIsCutToWholePointsAndMissingFamilyFallsBack)
{
    QFont font(QStringLiteral("NoSuchFamilyAnywhere"), 10);
    // A half point is needed to tell the stored size from the one that is applied.
    font.setPointSizeF(10.5);
    font.setUnderline(true);
    font.setCapitalization(QFont::SmallCaps);
    font.setStyleStrategy(QFont::PreferAntialias);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QorvaFileStruct file(&buffer);
        file.WriteFont(font);
    }
    Reader r(bytes);
    // The record starts with the family and the size, and the size is stored in full as 10.5. The
    // cut to 10 therefore happens in ReadFont and not in the file.
    EXPECT_EQ(r.window->ReadText(), font.family());
    EXPECT_EQ(r.window->ReadFloat(), 10.5f);
    // The two reads above moved the position, and ReadFont has to start at the family again.
    r.window->Seek(0);
    const QFont read = r.window->ReadFont();
    EXPECT_TRUE(read.underline());
    EXPECT_EQ(read.capitalization(), QFont::SmallCaps);
    EXPECT_TRUE(read.styleStrategy() & QFont::PreferAntialias);
    // The size is checked just when the family came back unchanged, since a fallback font need not
    // have the size that was saved.
    if (read.family() == font.family()) {
        EXPECT_EQ(read.pointSize(), 10);
    }
}
