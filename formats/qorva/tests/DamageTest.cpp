// Cut and garbled files: every loader answers false with one of the format's
// clear errors, never a crash or an allocation the file cannot back.
#include "QorvaTestSupport.h"

#include "formats/stream/FileFormatError.h"

#include <QColor>
#include <QDir>
#include <QFile>

using namespace QorvaTest;

namespace {

// ExpectCleanFailures compares whole texts against this list, so a loader message with other
// wording counts as a failure. "The picture is too large to open!" is not in it; the size test
// checks that text itself.
const QStringList kErrors = {"Read beyond of file!", "CRC error!",      "Read error!",
                             "Damaged file!",        "Bad File Format", "Can not open file"};

// A small document of every layer kind, saved.
QByteArray SmallDocument()
{
    // Tiles are 64 x 64, so 70 x 20 needs two tiles side by side, the second holding just six used
    // columns.
    const SizeT<int> size(70, 20);
    shared_ptr<DocumentData> document = NewDocument(ColorSpaceRGB, ChannelTypeUInt8, size);
    DocumentData* d = document.data();
    d->SetProfile(FileFormatBase::StandardProfile(ColorSpaceRGB));
    auto* group = new LayerGroup;
    group->AddEffect(shared_ptr<LayerEffect>(new DropShadow), -1);
    group->AddEffect(shared_ptr<LayerEffect>(new ColorStroke), -1);
    group->AddEffect(shared_ptr<LayerEffect>(new PerspectiveShadow), -1);
    Layer::MaskPtr mask(new DataChannel(size, ChannelTypeUInt8));
    Pattern(*mask.data(), 2);
    group->SetMask(mask);
    // AddLayer returns the id of the new layer, and passing g as the parent below puts the raster
    // layer inside the group. Parent 0 is the top level, where the text and artistic layers go.
    const unsigned g = AddLayer(*d, group, 0);
    auto* raster = new RasterLayer;
    raster->SetPlane(MakePlane(ColorSpaceRGB, ChannelTypeUInt8, size, 1));
    AddLayer(*d, raster, g);
    auto* text = new TextLayer;
    TextLayer::HolderPtr holder(new TextLayer::sDataHolder);
    holder.data()->document->setPlainText("Text");
    text->SetDataHolder(holder);
    AddLayer(*d, text, 0);
    auto* artistic = new ArtisticLayer;
    ArtisticLayer::HolderPtr art(new ArtisticLayer::sDataHolder);
    art.data()->paintColor = MakePlane(ColorSpaceRGB, ChannelTypeUInt8, size, 3);
    art.data()->paintBump = ArtisticLayer::sDataHolder::ChannelPtr(new DataChannel(size, ChannelTypeFloat));
    art.data()->paintDamp = ArtisticLayer::sDataHolder::ChannelPtr(new DataChannel(size, ChannelTypeFloat));
    artistic->SetDataHolder(art);
    AddLayer(*d, artistic, 0);
    shared_ptr<Selection> selection(new Selection);
    Selection::RasterPtr raster2(new DataChannel(size, ChannelTypeUInt8));
    Pattern(*raster2.data(), 4);
    selection.data()->SetRaster(raster2);
    d->AddSelection(selection, 0, 1);
    shared_ptr<MetaData> metadata(new MetaData);
    metadata.data()->rwGetSection("/QORVA").data()->SetValue("v", QVariantList{1, 2});
    metadata.data()->rwGetSection("/QORVA").data()->SetValue("c", QColor(1, 2, 3));
    d->SetMetaData(metadata);
    snapshots_t versions;
    // Version A holds the very document built above, while B holds a copy made by the copy
    // constructor. Both must be appended after the layers, selection and metadata are in place, or
    // the copy would lack them.
    versions.snapshots.append(SnapshotInfo(document, "A"));
    versions.snapshots.append(SnapshotInfo(shared_ptr<DocumentData>(new DocumentData(*document)), "B"));
    return SaveDocument(versions, *MakePlane(ColorSpaceRGB, ChannelTypeUInt8, size, 5));
}

// Every entry point over the bytes; each failure must carry a known text.
void ExpectCleanFailures(const QByteArray& input, const std::string& what)
{
    // One format object serves all the calls below, so the error text of one call could be taken
    // for that of the next. It is cleared by hand before GetImageInfo and LoadThumbnail for that
    // reason.
    FileFormatQorva format;
    QByteArray bytes(input);
    // Success is accepted without looking at the result, because damage may leave an entry point's
    // own part of the file intact. A false with an empty LastError passes too; what gets reported
    // is a non-empty text that kErrors lacks.
    auto check = [&](bool ok, const char* entry) {
        if (!ok && !format.LastError().isEmpty()) {
            EXPECT_TRUE(kErrors.contains(format.LastError()))
                << what << " " << entry << ": " << format.LastError().toStdString();
        }
    };
    {
        // The buffer is handed over unopened, unlike in LoadDocument, which opens it first. Each
        // entry point gets a new buffer, so no read position carries over from the call before.
        QBuffer buffer(&bytes);
        snapshots_t snapshots;
        check(format.LoadData(&buffer, snapshots, nullptr), "LoadData");
    }
    {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        QImage thumbnail;
        check(format.LoadPlane(&buffer, plane, profile, metadata, &thumbnail, nullptr), "LoadPlane");
    }
    {
        QBuffer buffer(&bytes);
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        check(format.LoadMetaInfo(&buffer, metadata), "LoadMetaInfo");
    }
    {
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        format.SetLastError(QString());
        check(format.GetImageInfo(&buffer, info), "GetImageInfo");
    }
    for (unsigned side : {64u, 300u}) {
        QBuffer buffer(&bytes);
        QImage image;
        format.SetLastError(QString());
        check(format.LoadThumbnail(&buffer, image, side, nullptr), "LoadThumbnail");
    }
}

} // namespace

TEST(QorvaDamage, EveryTruncationFailsCleanly)
{
    const QByteArray bytes = SmallDocument();
    // Without this floor an empty or tiny save would let the loop below run few or no times and
    // the test pass without testing anything.
    ASSERT_GT(bytes.size(), 100);
    // Lengths run from 0, the empty file, to one byte short of the whole. The full length is left
    // out because that file loads.
    for (int length = 0; length < bytes.size(); ++length) {
        ExpectCleanFailures(bytes.left(length), "length " + std::to_string(length));
        snapshots_t snapshots;
        QString error;
        // LoadData has to fail for each proper prefix, even when just the last byte is gone.
        // ExpectCleanFailures is looser, since there an entry point may succeed on a cut file.
        EXPECT_FALSE(LoadDocument(bytes.left(length), snapshots, &error)) << length;
    }
}

TEST(QorvaDamage, FlippedBytesFailCleanlyOrLoad)
{
    const QByteArray bytes = SmallDocument();
    // Every byte of the header and of the top-level table, and a spread of
    // the blocks between them.
    std::vector<int> positions;
    // Takes the first 64 bytes, the last 64 and each multiple of 37 between them: after 63 come
    // 74, 111, 148 and so on. One test per byte over the whole file would cost several loads for
    // each.
    for (int at = 0; at < bytes.size(); ++at)
        if (at < 64 || at >= bytes.size() - 64 || at % 37 == 0) positions.push_back(at);
    for (const int at : positions) {
        QByteArray damaged(bytes);
        // XOR with a non-zero constant changes the byte whatever it held: 0x00 becomes 0xA5 and
        // 0xFF becomes 0x5A. The file may still load, for instance when a sample was hit, so no
        // failure is demanded here.
        damaged[at] = char(damaged[at] ^ 0xA5);
        ExpectCleanFailures(damaged, "byte " + std::to_string(at));
    }
}

TEST(QorvaDamage, DeepNestingIsDamaged)
{
    shared_ptr<DocumentData> document = NewDocument(ColorSpaceGray, ChannelTypeUInt8, SizeT<int>(8, 8));
    unsigned parent = 0;
    // Each new group becomes the parent of the next, giving a single chain 600 levels deep.
    // SaveDocument is called without ok, so the writer has to accept this depth; the refusal must
    // come from the loader.
    for (int i = 0; i < 600; ++i)
        parent = AddLayer(*document.data(), new LayerGroup, parent);
    snapshots_t versions;
    versions.snapshots.append(SnapshotInfo(document, "Deep"));
    PixelPlane flat(ChannelSet::standardChannels(ColorSpaceGray, false), ChannelTypeUInt8, SizeT<int>(8, 8));
    const QByteArray bytes = SaveDocument(versions, flat);
    snapshots_t loaded;
    QString error;
    EXPECT_FALSE(LoadDocument(bytes, loaded, &error));
    EXPECT_EQ(error, "Damaged file!");
}

TEST(QorvaDamage, ProfileClaimingFourGigabytesIsDamaged)
{
    QByteArray bytes;
    {
        // The inner block ends the life of the writer and its buffer before bytes is patched and
        // opened again for reading.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QorvaFileStruct file(&buffer);
        file.WriteProfile(FileFormatBase::StandardProfile(ColorSpaceRGB));
    }
    // Four 0xFF bytes read as 4294967295 in either byte order, far more than the window below can
    // hold.
    bytes[0] = char(0xFF);
    bytes[1] = char(0xFF);
    bytes[2] = char(0xFF);
    bytes[3] = char(0xFF);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QorvaFileStruct root(&buffer);
    // The window spans exactly the bytes present, which gives the reader a bound to hold the
    // claimed length against before it allocates.
    BlockFileStruct window(&root, 0, quint64(bytes.size()));
    SmartPtr<CMM::cProfile> profile;
    try {
        window.ReadProfile(profile);
        // Reached when ReadProfile returns normally. An exception of another type, such as a
        // failed allocation, is not caught below and fails the test through the framework.
        ADD_FAILURE() << "no error";
    } catch (const FileFormatError& error) {
        EXPECT_EQ(error.Message(), "Damaged file!");
    }
}

namespace {

// Overwrites four existing bytes from index at, lowest byte first: 46341 is 0xB505 and becomes 05
// B5 00 00.
void PutLittleLong(QByteArray& bytes, int at, quint32 value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = char((value >> (8 * k)) & 0xFF);
}

// A saved 8 x 8 document whose version is renamed to a marker and then made
// to declare width x height.
QByteArray DocumentDeclaring(quint32 width, quint32 height)
{
    const SizeT<int> size(8, 8);
    shared_ptr<DocumentData> document = NewDocument(ColorSpaceGray, ChannelTypeUInt8, size);
    auto* raster = new RasterLayer;
    raster->SetPlane(MakePlane(ColorSpaceGray, ChannelTypeUInt8, size, 1));
    AddLayer(*document.data(), raster, 0);
    snapshots_t versions;
    versions.snapshots.append(SnapshotInfo(document, "Sizemark"));
    QByteArray bytes = SaveDocument(versions, *MakePlane(ColorSpaceGray, ChannelTypeUInt8, size, 2));
    QByteArray name;
    // Builds the name as it lies in the file, two bytes a character and a two-byte zero at the
    // end. "Sizemark" gives 8 * 2 + 2 = 18 bytes, so the width is patched at at + 18 and the
    // height at at + 22.
    for (const char c : QByteArray("Sizemark"))
        name.append(c).append('\0');
    name.append('\0').append('\0');
    // The first match is patched, so the marker must not occur earlier in the file. That is why
    // the version has such an unusual name.
    const int at = bytes.indexOf(name);
    EXPECT_GE(at, 0);
    // ASSERT_GE cannot be used in a function that returns a value, so the failure is recorded
    // above and an empty array goes back to the caller.
    if (at < 0) return QByteArray();
    PutLittleLong(bytes, at + name.size(), width);
    PutLittleLong(bytes, at + name.size() + 4, height);
    return bytes;
}

} // namespace

TEST(QorvaDamage, SizesBeyondTwoToThe31SamplesAreTooLargeToOpen)
{
    // Below the tile limit, above 2^31 samples: refused before any plane, as
    // a document too large to open.
    snapshots_t loaded;
    QString error;
    // 46341 * 46341 is 2147488281, just above 2^31 = 2147483648, and 65536 * 32769 is 2^31 +
    // 65536. The second pair shows that the product counts and not one long side.
    EXPECT_FALSE(LoadDocument(DocumentDeclaring(46341, 46341), loaded, &error));
    EXPECT_EQ(error, "The picture is too large to open!");
    EXPECT_FALSE(LoadDocument(DocumentDeclaring(65536, 32769), loaded, &error));
    EXPECT_EQ(error, "The picture is too large to open!");
    // The facts read from the same place show the patch hit the version's size.
    QByteArray patched = DocumentDeclaring(46341, 46341);
    QBuffer device(&patched);
    ImageInfoStruct info;
    // GetImageInfo reports the declared size that LoadDocument refuses, so the sample limit must
    // not be applied when just the facts are read.
    ASSERT_TRUE(FileFormatQorva().GetImageInfo(&device, info));
    EXPECT_EQ(info.width, 46341);
    snapshots_t fine;
    // The control case: patching in the true size 8 x 8 changes nothing, so the refusals above
    // come from the numbers and not from the patching.
    EXPECT_TRUE(LoadDocument(DocumentDeclaring(8, 8), fine, &error)) << error.toStdString();

    // A uniform channel of 46341 x 46341 in nine bytes and one sample; a side
    // past an int is no channel a writer makes.
    struct Case
    {
        // Unsigned, so that 0x80000000, one more than an int can hold, can be written into the
        // record. The cast to int further down is reached just for sizes that were accepted.
        quint32 width, height;
        bool ok;
        const char* error;
    } cases[] = {{46341, 46341, false, "The picture is too large to open!"},
                 {46341, 46340, true, ""},
                 {1, 0x80000000u, false, "Damaged file!"}};
    // 46341 * 46340 is 2147441940 and stays below 2^31, so it must be read, while one more row is
    // refused. The third case has few columns but a side that no int can hold, which makes it
    // damage and not a picture that is too large.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        QByteArray bytes(10, '\0');
        PutLittleLong(bytes, 0, c.width);
        PutLittleLong(bytes, 4, c.height);
        bytes[8] = char(ChannelTypeUInt8);
        bytes[9] = char(0x7F);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QorvaFileStruct root(&buffer);
        BlockFileStruct window(&root, 0, quint64(bytes.size()));
        // An empty dump is enough, since a uniform record carries its one sample itself and refers
        // to no tile.
        TilesDump tiles;
        DataChannel channel;
        try {
            window.ReadDataChannel(tiles, channel, nullptr);
            EXPECT_TRUE(c.ok);
            EXPECT_EQ(channel.width(), int(c.width));
        } catch (const FileFormatError& failure) {
            EXPECT_FALSE(c.ok);
            EXPECT_EQ(failure.Message(), c.error);
        }
    }
}

// Writes the fuzz corpus: files of the writer and damaged copies of them.
// Runs only when LARKFEN_QORVA_CORPUS names a folder.
TEST(QorvaDamage, WriteCorpus)
{
    const QString folder = qEnvironmentVariable("LARKFEN_QORVA_CORPUS");
    // An unset variable and an empty one both skip, so ordinary runs write no files.
    if (folder.isEmpty()) GTEST_SKIP();
    QDir().mkpath(folder);
    auto save = [&](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder).filePath(name));
        // ASSERT_TRUE leaves just this lambda, so one file that cannot be opened does not stop the
        // others from being written.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QByteArray bytes = SmallDocument();
    save("small.qorva", bytes);
    save("cut-half.qorva", bytes.left(bytes.size() / 2));
    // Three bytes off the end leave the top-level table incomplete while the blocks before it stay
    // whole.
    save("cut-table.qorva", bytes.left(bytes.size() - 3));
    save("huge-size.qorva", DocumentDeclaring(46341, 46341));
    // The fixed offsets need a file longer than 200 bytes. The offset goes into the file name, so
    // equal offsets would overwrite one another.
    for (int at : {8, 40, 200, bytes.size() / 3, bytes.size() / 2, bytes.size() - 30}) {
        QByteArray damaged(bytes);
        damaged[at] = char(damaged[at] ^ 0xA5);
        save(QStringLiteral("flip-%1.qorva").arg(at), damaged);
    }
}
