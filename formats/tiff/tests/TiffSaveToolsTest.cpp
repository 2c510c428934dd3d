// Saved files checked by other programs: libtiff's tiffinfo reads every one
// without a warning and tiffdump shows the directory layout; exiftool reads
// back the EXIF and IPTC values and validates the structure; ImageMagick
// opens every file with the first page's pixels as saved.
#include "color/planes/InterleavedAccess.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/jpeg/FileFormatJpeg.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/tests/TiffSaveSupport.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <tiffio.h>

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;

namespace {

// Asks for every optional part the options class can carry. Whether a part reaches the file also
// depends on the features and on the data passed beside it, so a file without metadata is made by
// passing a null pointer, with these flags unchanged.
constexpr uint32_t AllUsed = FileSaveOptionsBase::UsedAlpha | FileSaveOptionsBase::UsedProfile |
                             FileSaveOptionsBase::UsedExif | FileSaveOptionsBase::UsedLayers |
                             FileSaveOptionsBase::UsedQorvaSpecific;
const BaseCapsFlags AllFeatures = CapTransparency | CapProfile | CapMetadata | CapLayers | CapQorvaSpecific;

struct ToolRun
{
    // Stays at -1 for a run that ended in a crash, so a check for 0 can't take a crash for
    // success.
    int exitCode = -1;
    // Kept apart because the tests judge them differently: tiffinfo's complaints are looked for in
    // err, while exiftool's JSON and ImageMagick's raw pixels in out would be spoilt by a message
    // mixed in.
    QByteArray out, err;
};

// Runs a tool to its end and collects what it printed. The arguments go to the program as a list,
// with no shell between, so paths and values with spaces or brackets, such as "file.tif[0]", need
// no quoting.
ToolRun Execute(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Fills the sections from which the writer takes its tags. The exiftool test expects these very
// values under other names: "Author" comes back as Artist and "CreationDate" as DateTimeOriginal,
// so a value changed here must be changed there too.
shared_ptr<MetaData> FullMetadata()
{
    shared_ptr<MetaData> metadata(new MetaData);
    MetaData* m = metadata.data();
    m->rwGetSection("/STD").data()->SetValue("Author", QStringLiteral("Ann Author"));
    m->rwGetSection("/STD").data()->SetValue("Copyright", QStringLiteral("(c) Ann"));
    // Read back as "2020:01:02 03:04:05", the form EXIF uses for dates. The single digits show
    // that each field is padded with zeros.
    m->rwGetSection("/STD").data()->SetValue("CreationDate", QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    m->rwGetSection("/TMP/IFD0").data()->SetValue("Make", QStringLiteral("Maker"));
    m->rwGetSection("/TMP/IFD0").data()->SetValue("Model", QStringLiteral("Model 1"));
    m->rwGetSection("IPTC").data()->SetValue("ObjectName", QByteArray("The object"));
    m->rwGetSection("IPTC").data()->SetValue("Headline", QByteArray("A headline"));
    return metadata;
}

// A saved file together with what the tests need to judge it. The flags steer the expectations:
// layered decides whether tag 51071 must be there, metadata whether an EXIF directory must be, and
// lossless whether pixels are compared byte for byte or only counted.
struct SavedFile
{
    QString path;
    PixelPlane plane; // the first page as saved
    bool lossless = true;
    bool layered = false;
    bool metadata = false;
};

// Every kind of file the writer makes, in a temporary folder.
class TiffSaveTools : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite, and the tests share the files it makes. A
    // test that changes a file must therefore work on one of its own, as the GPS and resources
    // tests do.
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        FileFormatTiff format;
        // Saves one plane as a single-page file and records what to expect of it. The compression
        // values are TIFF's own: 1 is none, 5 LZW, 7 JPEG, 8 Deflate and 32773 PackBits. The order
        // is the file's first two bytes, 0x4949 for "II" (little-endian) and 0x4D4D for "MM"
        // (big-endian). The alpha argument must agree with the plane, since it only decides
        // whether CapTransparency is among the features.
        auto flat = [&](const char* name, const PixelPlane& plane, quint16 compression, int division,
                        quint16 planar, quint16 order, bool alpha, bool metadata) {
            SmartPtr<FileSaveOptionsBase> options =
                FlatOptions(format, plane, metadata ? FullMetadata() : shared_ptr<MetaData>(),
                            alpha ? AllFeatures : AllFeatures & ~BaseCapsFlags(CapTransparency), AllUsed);
            // The cast is unchecked and relies on the options having been made by the TIFF format.
            // The fields are set after creation so that they replace whatever the format chose
            // itself.
            auto* tiff = static_cast<FileSaveOptionsTiff*>(options.get());
            tiff->compression = compression;
            tiff->division = division;
            tiff->planar = planar;
            tiff->byteOrder = order;
            SavedFile file;
            file.path = folder->filePath(QString::fromLatin1(name));
            file.plane = plane;
            // Compression 7 is JPEG, the one kind here whose pixels may differ from the plane
            // after decoding.
            file.lossless = compression != 7;
            file.metadata = metadata;
            Write(file.path, SaveBytes(format, options));
            files.push_back(file);
        };
        // The tiffdump test expects the thumbnail of every file to be 150 wide, so another width
        // here needs another value there.
        const SizeT<int> size(150, 100);
        flat("rgb-none.tif", PatternPlane(ColorSpaceRGB, false, size), 1, 0, 1, 0x4949, false, true);
        flat("rgb-lzw-strips-mm.tif", PatternPlane(ColorSpaceRGB, false, size), 5, 1, 1, 0x4D4D, false, true);
        flat("rgba-zip-tiles.tif", PatternPlane(ColorSpaceRGB, true, size), 8, 2, 1, 0x4949, true, true);
        flat("rgba-packbits-planar.tif", PatternPlane(ColorSpaceRGB, true, size), 32773, 1, 2, 0x4949, true,
             false);
        flat("rgb-jpeg.tif", PatternPlane(ColorSpaceRGB, false, size), 7, 1, 1, 0x4949, false, true);
        flat("gray-lzw.tif", PatternPlane(ColorSpaceGray, false, size), 5, 0, 1, 0x4D4D, false, false);
        // The only flat file with metadata that is not RGB, so it is the one that reaches the
        // 65535 case of the ColorSpace check.
        flat("cmyk-zip.tif", PatternPlane(ColorSpaceCMYK, false, size), 8, 0, 1, 0x4949, false, true);
        // ImageMagick is not asked for raw Lab samples, so this file's pixels are not compared; it
        // only has to be identified.
        flat("lab-none.tif", PatternPlane(ColorSpaceLab, false, size), 1, 0, 1, 0x4949, false, false);

        // Builds the same layer tree anew for each byte order, because offsets and multi-byte
        // values inside the private layer data depend on the order as well.
        for (quint16 order : {quint16(0x4949), quint16(0x4D4D)}) {
            shared_ptr<DocumentData> document = NewDocument(size);
            DocumentData& doc = *document.data();
            doc.SetMetaData(FullMetadata());
            // Makes a layer with alpha whose pattern comes from the seed. Each layer gets its own
            // seed, so pages that changed places can be told apart by their pixels.
            auto raster = [&](const char* name, int seed, bool mask) {
                auto* layer = new RasterLayer;
                layer->SetName(QString::fromLatin1(name));
                layer->SetPlane(
                    RasterLayer::PlanePtr(new PixelPlane(PatternPlane(ColorSpaceRGB, true, size, seed))));
                // Starts from the colour channels without alpha. The mask channel joins the set
                // only for the layer that is also given a mask below, so the two stay in step.
                ChannelSet blend = ChannelSet::standardChannels(ColorSpaceRGB, false);
                if (mask) blend |= ChannelSet(1, ChannelMask);
                layer->SetBlendChannels(blend);
                if (mask) {
                    auto* channel = new DataChannel(size, ChannelTypeUInt8);
                    // Neither 0 nor 255, so the mask is partial within the rectangle instead of
                    // simply on or off.
                    const quint8 v = 200;
                    channel->fillRect(RectT<int>(10, 10, 100, 90), &v);
                    layer->SetMask(Layer::MaskPtr(channel));
                }
                return layer;
            };
            auto* group = new LayerGroup;
            group->SetName("Group");
            // The group goes in before its child, because the child's call names group->id() as
            // its parent. The layers added with 0 in that place stand outside the group.
            AddLayer(doc, group, 0, 0);
            RasterLayer* bottom = raster("Bottom", 1, false);
            AddLayer(doc, bottom, group->id(), 0);
            AddLayer(doc, raster("Masked", 2, true), 0, 0);
            const unsigned top = AddLayer(doc, raster("Top", 3, false), 0, 0);
            // The composite is drawn with seed 9, which no layer uses. If it were written as the
            // first page in place of the bottom layer, the pixel comparison with ImageMagick's
            // output would show it.
            SmartPtr<FileSaveOptionsBase> options =
                DocumentOptions(format, Snapshots(document, {top}),
                                PatternPlane(ColorSpaceRGB, true, size, 9), AllFeatures, AllUsed);
            static_cast<FileSaveOptionsTiff*>(options.get())->byteOrder = order;
            static_cast<FileSaveOptionsTiff*>(options.get())->compression = 5;
            SavedFile file;
            file.path = folder->filePath(order == 0x4949 ? "layered-ii.tif" : "layered-mm.tif");
            // Children come last first: the group's only layer is the first page.
            file.plane = bottom->RasterPlane();
            file.layered = true;
            file.metadata = true;
            Write(file.path, SaveBytes(format, options));
            files.push_back(file);
        }
    }
    // Deleting the QTemporaryDir removes the folder with everything in it. The list is emptied
    // too, since a repeated run calls the set-up again and old entries would then name files that
    // are gone.
    static void TearDownTestSuite()
    {
        files.clear();
        delete folder;
        folder = nullptr;
    }
    // Returns nothing because ASSERT_TRUE needs a void function. A failed assertion leaves only
    // this function, not the caller. Opening with WriteOnly empties an existing file, so a name
    // can be used again.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Looks the program up on the PATH. Tests use it to skip themselves, so a machine without a
    // tool reports a skip and not a failure.
    static bool Have(const char* program)
    {
        return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
    }

    // Static because GoogleTest makes a new fixture object for every test, while the folder and
    // the list must last for the whole suite.
    static QTemporaryDir* folder;
    static std::vector<SavedFile> files;
};
QTemporaryDir* TiffSaveTools::folder = nullptr;
std::vector<SavedFile> TiffSaveTools::files;

TEST_F(TiffSaveTools, TiffinfoReadsEveryFileWithoutWarnings)
{
    if (!Have("tiffinfo")) GTEST_SKIP() << "libtiff-tools is not installed";
    for (const SavedFile& file : files) {
        // With -D tiffinfo also reads the image data and not only the directories, so a strip or
        // tile that can't be decoded shows up here as well.
        const ToolRun run = Execute("tiffinfo", {"-D", file.path});
        EXPECT_EQ(run.exitCode, 0) << file.path.toStdString();
        // The library knows nothing of the private layer directory's tag and
        // says so once; anything else is a fault of the file.
        QString errors = QString::fromLocal8Bit(run.err);
        // Removes only this exact message, newline included. Whatever else tiffinfo wrote stays in
        // the string and makes the check fail, so a libtiff that words the warning differently
        // fails it too.
        errors.remove(QStringLiteral(
            "TIFFReadDirectory: Warning, Unknown field with tag 51071 (0xc77f) encountered.\n"));
        EXPECT_TRUE(errors.isEmpty()) << file.path.toStdString() << ": " << errors.toStdString();
    }
}

// tiffdump's directories: tag numbers in order, with type names and values.
struct DumpedEntry
{
    quint16 tag;
    QString type;
    // The text between the angle brackets, left unparsed because it may be a number, a list or a
    // string. Comparisons are therefore with text such as "150".
    QString values;
};
std::vector<std::vector<DumpedEntry>> Dump(const QString& path)
{
    std::vector<std::vector<DumpedEntry>> directories;
    const ToolRun run = Execute("tiffdump", {path});
    // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value. After
    // a failure the parsing goes on with whatever was printed.
    EXPECT_EQ(run.exitCode, 0);
    static const QRegularExpression directory(QStringLiteral("^Directory \\d+:"));
    // Known tags: "Name (decimal) TYPE (n) count<values>"; others: "decimal (0xhex) ...".
    static const QRegularExpression entry(
        QStringLiteral("^(\\S+) \\((0x[0-9a-f]+|\\d+)\\) (\\S+) \\(\\d+\\) \\d+<(.*)>"));
    for (const QString& line : QString::fromLatin1(run.out).split('\n')) {
        if (directory.match(line).hasMatch()) {
            // Added at the header line, so a directory counts even if none of its entries can be
            // parsed.
            directories.emplace_back();
            continue;
        }
        const QRegularExpressionMatch m = entry.match(line);
        // Lines before the first header, such as the one with the byte order, belong to no
        // directory and are passed over.
        if (!m.hasMatch() || directories.empty()) continue;
        bool numbered = false;
        // Tells the two forms apart by whether the first word is a number. "Compression (259)
        // SHORT (3) 1<8>" fails to convert, so the tag is the 259 in brackets, and the entry
        // becomes {259, "SHORT", "8"}. "51071 (0xc77f) IFD ..." converts at once, and the hex
        // form, which toUInt would not read in base 10, is never needed.
        const uint named = m.captured(1).toUInt(&numbered);
        const quint16 tag = quint16(numbered ? named : m.captured(2).toUInt());
        directories.back().push_back({tag, m.captured(3), m.captured(4)});
    }
    return directories;
}

// Returns the first entry with the tag, or null if there is none. The pointer refers into the
// given vector and holds only while that vector lives unchanged.
const DumpedEntry* Find(const std::vector<DumpedEntry>& directory, quint16 tag)
{
    for (const DumpedEntry& e : directory)
        if (e.tag == tag) return &e;
    return nullptr;
}

TEST_F(TiffSaveTools, TiffdumpShowsTheDirectoryLayout)
{
    if (!Have("tiffdump")) GTEST_SKIP() << "libtiff-tools is not installed";
    for (const SavedFile& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        const std::vector<std::vector<DumpedEntry>> dirs = Dump(file.path);
        // There must be at least one page and the thumbnail. Stopping here also protects dirs[0]
        // and dirs.back() below, which need entries and must not be the same directory.
        ASSERT_GE(dirs.size(), 2u);
        // TIFF requires the entries of a directory to be in ascending order of tag, and some
        // readers depend on it.
        std::vector<quint16> tags;
        for (const DumpedEntry& e : dirs[0])
            tags.push_back(e.tag);
        EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end()));
        const DumpedEntry* privateDirectory = Find(dirs[0], 51071);
        // Checks both ways: a layered file must have the tag and a flat one must not.
        EXPECT_EQ(privateDirectory != nullptr, file.layered);
        if (privateDirectory) {
            EXPECT_EQ(privateDirectory->type, "IFD");
        }
        const std::vector<DumpedEntry>& thumbnail = dirs.back();
        // The thumbnail is the last directory of the chain. All three entries must exist before
        // their values are read: 254 with value 1 marks a reduced-size image, 259 with value 8 is
        // Deflate whatever the pages use, and 256 is the width.
        ASSERT_TRUE(Find(thumbnail, 254) && Find(thumbnail, 259) && Find(thumbnail, 256));
        EXPECT_EQ(Find(thumbnail, 254)->values, "1");
        EXPECT_EQ(Find(thumbnail, 259)->values, "8");
        EXPECT_EQ(Find(thumbnail, 256)->values, "150");
        // 34665 is the tag that holds the offset of the EXIF directory. Files saved without
        // metadata must not have it.
        const DumpedEntry* exif = Find(dirs[0], 34665);
        EXPECT_EQ(exif != nullptr, file.metadata);
        if (exif) {
            QFile f(file.path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const TiffLayout layout = ReadLayout(f.readAll());
            // Base 0 takes the number in decimal or with a 0x prefix, whichever way tiffdump
            // prints it.
            const uint offset = exif->values.toUInt(nullptr, 0);
            // Two independent readers, tiffdump and ReadLayout, must find the same offset. The
            // next check then follows it and looks for 36864, ExifVersion, to show that a real
            // directory lies there.
            EXPECT_EQ(offset, layout.chain[0].Number(34665));
            EXPECT_TRUE(layout.ReadAt(offset).Has(36864)) << "the EXIF IFD is intact";
        }
    }
}

TEST_F(TiffSaveTools, ExiftoolReadsBackTheValuesWritten)
{
    if (!Have("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    for (const SavedFile& file : files) {
        if (!file.metadata) continue;
        SCOPED_TRACE(file.path.toStdString());
        // -j prints a JSON array with one object per file, hence at(0) below. -n gives stored
        // numbers instead of descriptions, so ColorSpace arrives as 1 and not as the word "sRGB".
        const ToolRun run = Execute("exiftool", {"-j", "-n", file.path});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject tags = QJsonDocument::fromJson(run.out).array().at(0).toObject();
        EXPECT_EQ(tags.value("Artist").toString(), "Ann Author");
        EXPECT_EQ(tags.value("Copyright").toString(), "(c) Ann");
        EXPECT_EQ(tags.value("Make").toString(), "Maker");
        EXPECT_EQ(tags.value("Model").toString(), "Model 1");
        EXPECT_EQ(tags.value("ExifVersion").toString(), "0220");
        // EXIF gives uncompressed data no pixel dimensions of its own.
        EXPECT_FALSE(tags.contains("ExifImageWidth"));
        EXPECT_FALSE(tags.contains("ExifImageHeight"));
        // EXIF knows 1 for sRGB and 65535 for uncalibrated, which is what the CMYK file must
        // carry.
        EXPECT_EQ(tags.value("ColorSpace").toInt(),
                  file.plane.channelSet(3).colorSpace() == ColorSpaceRGB ? 1 : 65535);
        EXPECT_EQ(tags.value("DateTimeOriginal").toString(), "2020:01:02 03:04:05");
        EXPECT_EQ(tags.value("ObjectName").toString(), "The object");
        EXPECT_EQ(tags.value("Headline").toString(), "A headline");
        // The description comes from the embedded ICC profile, so finding it shows that the
        // profile was written and can be read.
        EXPECT_TRUE(tags.contains("ProfileDescription"));
    }
}

// A file that gained GPS and XMP elsewhere, opened and saved again: both are
// written back, in either byte order, and the directory stays valid.
TEST_F(TiffSaveTools, GpsAndXmpOfAnOpenedFileAreWrittenBack)
{
    if (!Have("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    FileFormatTiff format;
    for (const quint16 order : {quint16(0x4949), quint16(0x4D4D)}) {
        SCOPED_TRACE(order);
        const PixelPlane plane = PatternPlane(ColorSpaceRGB, false, SizeT<int>(40, 30));
        SmartPtr<FileSaveOptionsBase> options = FlatOptions(
            format, plane, FullMetadata(), AllFeatures & ~BaseCapsFlags(CapTransparency), AllUsed);
        static_cast<FileSaveOptionsTiff*>(options.get())->byteOrder = order;
        // Both passes use the same two names; the second overwrites the files of the first.
        const QString source = folder->filePath("gps-source.tif");
        Write(source, SaveBytes(format, options));
        // exiftool plays the other program that edits the file. -overwrite_original makes it
        // replace the file without leaving a backup copy in the folder.
        const ToolRun added = Execute("exiftool", {"-q", "-overwrite_original", "-GPSLatitude=48.8583",
                                                   "-GPSLatitudeRef=N", "-XMP-dc:Title=Harbour", source});
        ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();

        // Opened only after exiftool has finished, so that the edited file is read and not the one
        // first saved.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        PixelPlane read;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&file, read, profile, metadata, nullptr, nullptr))
            << format.LastError().toStdString();
        // Saves with the metadata just loaded, not with FullMetadata(). Whatever is found in the
        // result must therefore have survived the reading, the artist and the EXIF version
        // included.
        SmartPtr<FileSaveOptionsBase> again =
            FlatOptions(format, read, metadata, AllFeatures & ~BaseCapsFlags(CapTransparency), AllUsed);
        const QString saved = folder->filePath("gps-saved.tif");
        Write(saved, SaveBytes(format, again));

        // -G1 puts the exact group before each name, so the checks also show where a value was
        // stored: Artist in IFD0, ExifVersion in the EXIF directory. Without it none of the keys
        // below would match.
        const ToolRun run = Execute("exiftool", {"-j", "-n", "-G1", saved});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject tags = QJsonDocument::fromJson(run.out).array().at(0).toObject();
        // EXIF stores a coordinate as fractions of degrees, minutes and seconds, so the decimal
        // value is compared with a tolerance.
        EXPECT_NEAR(tags.value("GPS:GPSLatitude").toDouble(), 48.8583, 1e-4);
        EXPECT_EQ(tags.value("GPS:GPSLatitudeRef").toString(), "N");
        EXPECT_EQ(tags.value("XMP-dc:Title").toString(), "Harbour");
        EXPECT_EQ(tags.value("IFD0:Artist").toString(), "Ann Author");
        EXPECT_EQ(tags.value("ExifIFD:ExifVersion").toString(), "0220");
        const ToolRun validation = Execute("exiftool", {"-validate", "-error", "-a", saved});
        EXPECT_FALSE(validation.out.contains("Error")) << validation.out.toStdString();
    }
}

TEST_F(TiffSaveTools, ExiftoolValidationWarnsOnlyOfWhatIsExpected)
{
    if (!Have("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    // Each warning the files are known to raise, and why it is no fault.
    const std::vector<std::pair<QString, QString>> expected = {
        {"IFD0 tag 0xc77f IFD format not handled", "the private layer directory, read by this system only"},
        {"Unknown IFD0 tag 0xc77f", "the private layer directory's tag is not public"},
        {"Invalid value for IFD0 tag 0x0103 Compression", "Deflate and JPEG lie outside baseline TIFF"},
        {"Invalid value for IFD0 tag 0x0106 PhotometricInterpretation",
         "CMYK, YCbCr and CIELab lie outside baseline TIFF"},
        {"Missing required TIFF IFD0 tag 0x0111 StripOffsets", "tiled files have tile offsets instead"},
        {"Missing required TIFF IFD0 tag 0x0116 RowsPerStrip", "tiled files have tile sizes instead"},
        {"Missing required TIFF IFD0 tag 0x0117 StripByteCounts",
         "tiled files have tile byte counts instead"},
    };
    for (const SavedFile& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        const ToolRun run = Execute("exiftool", {"-validate", "-warning", "-a", file.path});
        for (const QString& line : QString::fromUtf8(run.out).split('\n')) {
            // Other lines, such as the summary that -validate prints, are not warnings of their
            // own.
            if (!line.startsWith("Warning")) continue;
            // Takes everything after the first colon, later colons included: "Warning   : Unknown
            // IFD0 tag 0xc77f" gives "Unknown IFD0 tag 0xc77f".
            const QString text = line.section(':', 1).trimmed();
            bool known = false;
            // Only the first string of each pair is compared, and anywhere in the text, so a
            // prefix such as "[minor]" does no harm. The second is the explanation for the reader.
            // An expected warning that fails to appear is not an error.
            for (const auto& e : expected)
                known = known || text.contains(e.first);
            EXPECT_TRUE(known) << "unexpected warning: " << text.toStdString();
        }
    }
}

TEST_F(TiffSaveTools, ImageMagickOpensEveryFileWithTheFirstPageAsSaved)
{
    if (!Have("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    for (const SavedFile& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        const ColorSpace space = file.plane.channelSet(3).colorSpace();
        const bool alpha = file.plane.hasChannel(ChannelAlpha);
        // Name of ImageMagick's raw format for the plane's channels. It stays empty for a colour
        // space without a case, which sends the file to identify instead.
        QString kind;
        switch (space) {
        case ColorSpaceGray:
            kind = "gray";
            break;
        case ColorSpaceRGB:
            kind = alpha ? "rgba" : "rgb";
            break;
        case ColorSpaceCMYK:
            kind = "cmyk";
            break;
        default:
            break;
        }
        if (kind.isEmpty()) {
            const ToolRun run = Execute("identify", {file.path});
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            continue;
        }
        // "[0]" picks the first page; without it the raw data of all pages, thumbnail included,
        // would follow one another and the size would not match. The trailing ":-" sends bare
        // samples without a header to standard output.
        const ToolRun run = Execute("convert", {file.path + "[0]", "-depth", "8", kind + ":-"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const PixelFormat format(ChannelSet::standardChannels(space, alpha), ChannelTypeUInt8);
        // Width is widened to size_t before multiplying, so the product is not formed in int. For
        // the 150 x 100 RGB files this is 45001 bytes: 45000 samples and one spare, which must be
        // dropped before the sizes are compared.
        std::vector<quint8> expected(size_t(file.plane.width()) * file.plane.height() * format.count + 1);
        // Rows are packed without padding, 450 bytes each for 150 RGB pixels, to match the layout
        // of ImageMagick's raw output.
        getData(file.plane, file.plane.bounds(), expected.data(), unsigned(file.plane.width() * format.count),
                format);
        expected.pop_back();
        ASSERT_EQ(size_t(run.out.size()), expected.size());
        // A lossy file has by now been checked for size, and so for dimensions and channel count.
        if (!file.lossless) continue;
        // Counting gives one message with the number of wrong samples instead of one for each. The
        // bytes are cast to quint8 because char may be signed, and a sample of 200 would then
        // compare as -56.
        int misses = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            misses += quint8(run.out[int(i)]) != expected[i];
        EXPECT_EQ(misses, 0);
    }
}

} // namespace

namespace {

// Builds one image resource block: signature, id, empty name padded to two bytes, length, data.
// The numbers are big-endian whatever the byte order of the TIFF around them. A single data byte
// gives 14 bytes: 4 + 2 + 2 + 4 + 1 and one of padding.
QByteArray ResourceRecord(quint16 id, const QByteArray& data)
{
    QByteArray b("8BIM");
    b.append(char(id >> 8)).append(char(id & 0xFF)).append('\0').append('\0');
    const int n = data.size();
    b.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    b.append(data);
    // Blocks must have an even length or the next signature would be missed. The length field
    // still holds the unpadded size.
    if (n % 2) b.append('\0');
    return b;
}

// A 4 x 4 gray TIFF whose only metadata are Photoshop's resources (tag
// 34377): a copyright flag, a URL and the IPTC records, as some editors
// write them without tag 33723.
void WriteResourcesOnlyTiff(const QString& path)
{
    // Each keyword is an IPTC dataset: marker 0x1C, record 2, dataset 25, a two-byte length and
    // the text. The high length byte is fixed at 0, so a keyword must be shorter than 256 bytes.
    // "harbour" takes 5 + 7 = 12 bytes and "dusk" 5 + 4 = 9; the 21 together are odd, so the
    // padding in ResourceRecord is used.
    QByteArray iptc;
    for (const QByteArray& keyword : {QByteArray("harbour"), QByteArray("dusk")})
        iptc += QByteArray("\x1C\x02\x19", 3) + char(0) + char(keyword.size()) + keyword;
    const QByteArray resources = ResourceRecord(0x040A, QByteArray(1, '\1')) +
                                 ResourceRecord(0x040B, "https://example.com/p") +
                                 ResourceRecord(0x0404, iptc);
    TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "w");
    ASSERT_NE(tiff, nullptr);
    // TIFFSetField takes variable arguments and can't convert them, so each value is given in the
    // type libtiff expects for its tag. The Photoshop tag takes a count and then a pointer.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 4u);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 4u);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, quint16(8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, quint16(1));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, quint16(PHOTOMETRIC_MINISBLACK));
    // Equal to the height, so the whole image is strip 0 and one write of 4 x 4 = 16 bytes
    // completes it.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4u);
    TIFFSetField(tiff, TIFFTAG_PHOTOSHOP, quint32(resources.size()), resources.constData());
    const QByteArray rows(16, '\x80');
    TIFFWriteEncodedStrip(tiff, 0, const_cast<char*>(rows.constData()), rows.size());
    // Closing writes the directory with the tags set above; the file can't be read before that.
    TIFFClose(tiff);
}

} // namespace

TEST_F(TiffSaveTools, PhotoshopResourcesOfATiffAreReadAndWrittenByTiffAndJpegSaves)
{
    if (!Have("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    const QString source = folder->filePath("resources-source.tif");
    WriteResourcesOnlyTiff(source);
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    FileFormatTiff tiff;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(tiff.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr))
        << tiff.LastError().toStdString();
    // The source has no IPTC tag of its own, so this section can only have come from the Photoshop
    // resources. Without it the checks below would have nothing to find.
    ASSERT_TRUE(metadata->IsExistSection("/IPTC"));

    FileFormatJpeg jpeg;
    // Saves the same loaded plane and metadata through both formats by way of their common base
    // class.
    for (const FileFormatBase* format :
         {static_cast<const FileFormatBase*>(&tiff), static_cast<const FileFormatBase*>(&jpeg)}) {
        SCOPED_TRACE(format->Extension());
        // Declared inside the loop so that nothing one format reported is carried over to the
        // other.
        BaseCapsFlags features;
        LostFeaturesFlags lost;
        format->CollectFeatures(plane, profile, metadata, features, lost);
        EXPECT_EQ(int(lost & (LostMetadata | LostExifTags)), 0) << "nothing of it is lost";
        FileFormatBase::OptionsPtr options =
            format->CreateNativeSaveOptions(ColorSpaceGray, ChannelTypeUInt8, plane.size(), features, lost);
        QByteArray bytes;
        // The buffer writes into bytes, and the options keep using it until Save returns, so both
        // are declared before that call.
        QBuffer target(&bytes);
        target.open(QIODevice::ReadWrite);
        options->SetTargetDevice(&target);
        // Metadata is the only optional part asked for.
        options->SetUsedOptions(FileSaveOptionsBase::UsedExif);
        format->FinalizeSaveOptions(options, plane, profile, metadata);
        ASSERT_TRUE(format->Save(options, nullptr)) << qPrintable(format->LastError());
        const QString saved = folder->filePath(QStringLiteral("resources-saved.") + format->Extension());
        Write(saved, bytes);

        const ToolRun run = Execute("exiftool", {"-j", "-n", "-G1", "-a", saved});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject tags = QJsonDocument::fromJson(run.out).array().at(0).toObject();
        // The arrays are compared in order, so both keywords must be there, once each, as they
        // stood in the source.
        EXPECT_EQ(tags.value("IPTC:Keywords").toArray(), QJsonArray({"harbour", "dusk"}));
        EXPECT_EQ(tags.value("Photoshop:CopyrightFlag").toInt(), 1);
        EXPECT_EQ(tags.value("Photoshop:URL").toString(), "https://example.com/p");
        const ToolRun validation = Execute("exiftool", {"-validate", "-warning", "-error", "-a", saved});
        // 0x8649 is 34377, the Photoshop tag, in hex. Only complaints about the resources fail
        // here; other warnings are left to the validation test above.
        EXPECT_FALSE(validation.out.contains("Photoshop") || validation.out.contains("0x8649"))
            << validation.out.toStdString();
    }
}
