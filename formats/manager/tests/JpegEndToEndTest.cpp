// A camera-style JPEG through the format manager: opened upright with its
// profile, metadata and a preview from its EXIF thumbnail; saved at quality
// 90 and reopened with keywords, resolution and profile kept.
#include "formats/jpeg/tests/JpegTestSupport.h"

#include "color/xform/cProfile.h"
#include "document/metadata/MetaDataSection.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/options/FileSaveOptionsJpeg.h"
#include "formats/tags/tests/TagTestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace jpegtest;

namespace {

// Embedded by exiftool in makeCameraFile. The test relies on its description not starting with
// "sRGB".
const char kProfile[] = "/usr/share/color/icc/colord/Rec709.icc";

// True only if every byte was written; the file is closed on return, so exiftool and the manager
// can open it by path.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// 640 x 480 smooth photograph-like field, orientation 6, a non-sRGB profile, IPTC keywords,
// 300 dpi and a solid red 320 x 240 EXIF thumbnail that no decode of the
// main image could give.
QString makeCameraFile(const QString& folder)
{
    // Three bytes a pixel, rows from top to bottom without padding.
    QByteArray smooth(640 * 480 * 3, '\0');
    // 128 plus or minus 100 stays within 28..228, so nothing is clipped, and the slow waves lose
    // little in JPEG compression, which the 40 dB limit further down depends on. The channel
    // number shifts the phase, so the three colours differ.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            for (int c = 0; c < 3; ++c)
                smooth[(y * 640 + x) * 3 + c] =
                    char(128 + 100 * std::sin(x / 23.0 + c) * std::cos(y / 31.0 - c));
    // Quality 95 keeps the first compression's loss small; TRUE holds the quantisation tables to
    // the baseline range.
    const QByteArray main = encode(640, 480, 3, JCS_RGB, smooth,
                                   [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 95, TRUE); });
    QByteArray red(320 * 240 * 3, '\0');
    // Every third byte from 0 is the red sample; green and blue stay 0.
    for (int i = 0; i < red.size(); i += 3)
        red[i] = char(255);
    const QString in = folder + "/in.jpg";
    const QString thumb = folder + "/thumb.jpg";
    const QString out = folder + "/camera.jpg";
    writeBytes(in, main);
    writeBytes(thumb, encode(320, 240, 3, JCS_RGB, red));
    QProcess exiftool;
    // With -n the orientation is taken as the number 6 and not as a phrase. "<=" reads a tag's
    // value from a file, which is how the thumbnail and the profile get in. Naming Keywords twice
    // makes a list of two, and -o writes a new file and leaves in.jpg as it was.
    exiftool.start("exiftool",
                   {"-q", "-q", "-n", "-Orientation=6", "-XResolution=300", "-YResolution=300",
                    "-ResolutionUnit=2", "-IPTC:Keywords=harbour", "-IPTC:Keywords=boats",
                    "-ThumbnailImage<=" + thumb, QString("-ICC_Profile<=") + kProfile, "-o", out, in});
    exiftool.waitForFinished(60000);
    // The path is returned whether or not exiftool managed to write the file; a failed run shows
    // when the test cannot load it.
    return out;
}

// Empty both for a plane without a profile and for a profile without a description tag, so the
// caller checks for empty before comparing names.
QString description(const PixelPlane& plane)
{
    if (!plane.profile()) return QString();
    const QString* text = plane.profile()->Tag<QString>(CMM::Tags::desc);
    return text ? *text : QString();
}

// Peak signal-to-noise ratio in decibels over all samples of all channels; higher means closer.
// Both images must have the same size and channels, since the loop runs over the first one's
// samples and indexes the second alike.
double psnr(const Image& a, const Image& b)
{
    double sum = 0;
    for (int i = 0; i < a.samples.size(); ++i) {
        // char may be signed, in which case a sample of 200 would read as -56; uchar brings it
        // back to 0..255 before subtracting.
        const double d = double(uchar(a.samples[i])) - double(uchar(b.samples[i]));
        sum += d * d;
    }
    const double mse = sum / a.samples.size();
    // Identical images would divide by zero, so they get 99 instead. A mean squared error of 6.5
    // gives 10 * log10(65025 / 6.5), about 40 dB.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Keeps the order in which the metadata lists the keywords, so the callers' comparison covers
// order as well as content. The IPTC section must be there, as its result is used unchecked.
QStringList keywords(const FileFormatBase::MetaDataPtr& metadata)
{
    QStringList list;
    for (const QVariant& v : metadata->GetSection("/IPTC")->GetValue("Keywords").toList())
        list << v.toString();
    return list;
}

TEST(JpegEndToEnd, CameraFileOpensUprightAndSurvivesASave)
{
    QTemporaryDir dir;
    const QString camera = makeCameraFile(dir.path());
    FileFormatManager manager;
    manager.SetSilentMode(true);

    PixelPlane plane;
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    QImage preview;
    ASSERT_TRUE(manager.LoadPlane(camera, plane, metadata, &preview, nullptr))
        << manager.LastError().toStdString();
    // Orientation 6 means a quarter turn for display, so the stored 640 x 480 opens as 480 x 640.
    EXPECT_EQ(480, plane.width());
    EXPECT_EQ(640, plane.height());
    // Kept for comparison after the save. Not being empty shows that a profile was found, and not
    // being sRGB shows that it is the embedded one.
    const QString profileName = description(plane);
    EXPECT_FALSE(profileName.isEmpty());
    EXPECT_FALSE(profileName.startsWith("sRGB"));
    EXPECT_EQ((QStringList{"harbour", "boats"}), keywords(metadata));
    EXPECT_EQ(300, metadata->GetSection("/STD")->GetValue("XResolution").toInt());
    // The preview is the red thumbnail, turned upright like the image.
    ASSERT_FALSE(preview.isNull());
    // The stored thumbnail is wider than high (320 x 240), so a preview higher than wide has been
    // turned.
    EXPECT_LT(preview.width(), preview.height());
    const QColor centre = preview.pixelColor(preview.width() / 2, preview.height() / 2);
    // The limits leave room for the small colour shifts of JPEG; pure red would be 255 and 0.
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);

    const QString saved = dir.path() + "/saved.jpg";
    FileFormatManager::OptionsPtr options = manager.GetNativeSaveOptions(saved, plane, metadata);
    ASSERT_TRUE(options);
    // The static_cast relies on the .jpg name having selected JPEG options.
    static_cast<FileSaveOptionsJpeg*>(options.get())->quality = 90;
    ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastError().toStdString();

    // A new plane and new metadata, so nothing from the first load can stand in for what the saved
    // file holds.
    PixelPlane reopened;
    FileFormatBase::MetaDataPtr again(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(saved, reopened, again, nullptr, nullptr))
        << manager.LastError().toStdString();
    // The saved pixels are already upright. Had orientation 6 been written along with them, this
    // load would turn them again and give 640 x 480.
    EXPECT_EQ(480, reopened.width());
    EXPECT_EQ(640, reopened.height());
    EXPECT_EQ(profileName, description(reopened));
    EXPECT_EQ((QStringList{"harbour", "boats"}), keywords(again));
    EXPECT_EQ(300, again->GetSection("/STD")->GetValue("XResolution").toInt());
    // Unit 2 is inches, without which 300 would not mean dpi.
    EXPECT_EQ(2, again->GetSection("/STD")->GetValue("ResolutionUnit").toInt());
    // 40 dB allows a mean squared error of about 6.5, some 2.5 levels a sample.
    EXPECT_GE(psnr(planeImage(plane), planeImage(reopened)), 40.0);
    // identify reads the saved file.
    QProcess identify;
    // A reader independent of the program's own code; it must report a JPEG with the upright size.
    identify.start("identify", {saved});
    identify.waitForFinished(60000);
    EXPECT_TRUE(identify.readAllStandardOutput().contains("JPEG 480x640")) << saved.toStdString();
}

// exiftool's JSON is an array with one object per file, hence at(0). -G1 puts the group before
// each name, as in "IFD0:Make", and -a keeps tags that occur more than once. If exiftool gives no
// output, the result is an empty object.
QJsonObject exiftoolTags(const QString& path)
{
    QProcess exiftool;
    exiftool.start("exiftool", {"-j", "-a", "-G1", path});
    exiftool.waitForFinished(60000);
    return QJsonDocument::fromJson(exiftool.readAllStandardOutput()).array().at(0).toObject();
}

// Matches the tag in whatever group it appears, so a capture date written to another metadata
// block is found too. Entries look like "ExifIFD:DateTimeOriginal=2009:06:14 10:11:12".
QStringList dateTimeOriginals(const QJsonObject& tags)
{
    QStringList found;
    for (auto it = tags.begin(); it != tags.end(); ++it)
        if (it.key().endsWith(":DateTimeOriginal")) found << it.key() + "=" + it.value().toString();
    return found;
}

// Saves what was opened from source as JPEG and as TIFF; the two paths.
QStringList saveAsJpegAndTiff(const FileFormatManager& manager, const QString& source, const QString& stem)
{
    PixelPlane plane;
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    if (!manager.LoadPlane(source, plane, metadata, nullptr, nullptr)) {
        // ASSERT macros cannot be used in a function that returns a value, so failures are
        // recorded with ADD_FAILURE. That matters to callers that just loop over the result: an
        // empty list would run no checks, yet the test still fails.
        ADD_FAILURE() << manager.LastError().toStdString();
        return {};
    }
    QStringList paths;
    for (const char* extension : {".jpg", ".tif"}) {
        const QString path = stem + extension;
        const FileFormatManager::OptionsPtr options = manager.GetNativeSaveOptions(path, plane, metadata);
        if (!options || !manager.Save(options, nullptr)) {
            ADD_FAILURE() << path.toStdString() << ": " << manager.LastError().toStdString();
            // A format that fails to save is left out of the list, and the other one is still
            // tried.
            continue;
        }
        paths << path;
    }
    return paths;
}

// As photo editors write it: the resolution resource first, then the IPTC one.
TEST(JpegEndToEnd, IptcAfterAnotherImageResourceSurvivesJpegAndTiffSaves)
{
    QTemporaryDir dir;
    // Record 2 datasets: 80 is the by-line, 25 a keyword, 90 the city and 55 the creation date, as
    // the checks below read them back. The repeated 25 makes a list.
    const QByteArray records =
        TagTest::IptcDatasetBytes(2, 80, "A. Person") + TagTest::IptcDatasetBytes(2, 25, "harbour") +
        TagTest::IptcDatasetBytes(2, 25, "boats") + TagTest::IptcDatasetBytes(2, 90, "Port") +
        TagTest::IptcDatasetBytes(2, 55, "20120304");
    // 300 dpi both ways, as 16.16 fixed point with its units.
    const QByteArray resolution = QByteArray::fromHex("012c000000010001012c000000010001");
    // Length 14 takes in the 13 characters and the zero byte that ends the signature. The
    // resolution block stands before the IPTC one, so a reader has to step over it by its length
    // to reach the records.
    const QByteArray app13 = QByteArray("Photoshop 3.0", 14) +
                             TagTest::ImageResourceBytes(0x03ED, resolution) +
                             TagTest::ImageResourceBytes(0x0404, records);
    const QString source = dir.filePath("edited.jpg");
    // 0xED is the APP13 marker, the segment in which JPEG files carry these resources.
    ASSERT_TRUE(writeBytes(
        source, withSegments(encode(32, 24, 3, JCS_RGB, pattern(32, 24, 3)), segment(0xED, app13))));
    FileFormatManager manager;
    manager.SetSilentMode(true);
    for (const QString& saved : saveAsJpegAndTiff(manager, source, dir.filePath("saved"))) {
        SCOPED_TRACE(saved.toStdString());
        const QJsonObject tags = exiftoolTags(saved);
        EXPECT_EQ(tags.value("IPTC:By-line").toString(), "A. Person");
        // exiftool prints a list tag as a JSON array, so this checks both keywords and their
        // order.
        EXPECT_EQ(tags.value("IPTC:Keywords").toArray(), (QJsonArray{"harbour", "boats"}))
            << QJsonDocument(tags).toJson().toStdString();
        EXPECT_EQ(tags.value("IPTC:City").toString(), "Port");
        // The eight digits of the record come back with colons between year, month and day.
        EXPECT_EQ(tags.value("IPTC:DateCreated").toString(), "2012:03:04");
    }
}

// A TIFF from a photo manager, with 1,500 keywords (about 76 KB of IPTC) and
// a typed comment of 70 KB beside the camera's tags, saved as JPEG: the
// IPTC goes over two segments and comes back whole, the Exif segment keeps
// everything but the comment, and the save's lost-data flags name that.
TEST(JpegEndToEnd, ATiffWithLongIptcAndExifSavesAsJpeg)
{
    QTemporaryDir dir;
    FileFormatManager manager;
    manager.SetSilentMode(true);
    PixelPlane plane;
    // LoadPlane is given an object to fill, but its content is not used: the TIFF below is saved
    // with a null metadata pointer, so that only exiftool adds tags.
    FileFormatBase::MetaDataPtr none(new MetaData);
    const QString plainJpeg = dir.filePath("plain.jpg");
    ASSERT_TRUE(writeBytes(plainJpeg, encode(32, 24, 3, JCS_RGB, pattern(32, 24, 3))));
    ASSERT_TRUE(manager.LoadPlane(plainJpeg, plane, none, nullptr, nullptr));
    const QString plainTiff = dir.filePath("plain.tif");
    FileFormatManager::OptionsPtr options =
        manager.GetNativeSaveOptions(plainTiff, plane, FileFormatBase::MetaDataPtr());
    ASSERT_TRUE(options && manager.Save(options, nullptr)) << manager.LastError().toStdString();

    QStringList keywords;
    // exiftool reads this file through -@, one argument a line, which keeps the long list and the
    // comment off the command line.
    QFile arguments(dir.filePath("tags.args"));
    ASSERT_TRUE(arguments.open(QIODevice::WriteOnly));
    for (int i = 0; i < 1500; ++i) {
        // The number is padded to four digits, so each keyword is distinct and 55 characters long.
        // 1,500 of them exceed the 65,533 bytes that one JPEG segment can carry.
        keywords
            << QString("keyword %1 of the long list of the harbour photograph").arg(i, 4, 10, QChar('0'));
        // += adds to the list, where a plain = would set it.
        arguments.write(("-IPTC:Keywords+=" + keywords.back() + "\n").toUtf8());
    }
    arguments.write("-Make=Maker\n-Model=Camera 1\n-DateTimeOriginal=2009:06:14 10:11:12\n"
                    "-ExposureTime=1/250\n-UserComment=" +
                    QByteArray(70000, 'c') + "\n");
    // Closing flushes the buffered lines; exiftool must find the file complete when it starts.
    arguments.close();
    const QString source = dir.filePath("source.tif");
    QProcess exiftool;
    exiftool.start("exiftool", {"-q", "-q", "-@", arguments.fileName(), "-o", source, plainTiff});
    ASSERT_TRUE(exiftool.waitForFinished(60000));
    ASSERT_TRUE(QFile::exists(source)) << exiftool.readAllStandardError().toStdString();

    FileFormatBase::MetaDataPtr metadata(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(source, plane, metadata, nullptr, nullptr))
        << manager.LastError().toStdString();
    const QString saved = dir.filePath("saved.jpg");
    options = manager.GetNativeSaveOptions(saved, plane, metadata);
    ASSERT_TRUE(options);
    // The flags are read before the save: the options already know that a long Exif value will not
    // fit. The second check makes sure that the loss is not reported as the metadata as a whole.
    EXPECT_TRUE(options->LostFeatures().testFlag(LostLongExifValues));
    EXPECT_FALSE(options->LostFeatures().testFlag(LostMetadata));
    ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastError().toStdString();

    const QJsonObject tags = exiftoolTags(saved);
    QStringList savedKeywords;
    for (const QJsonValue& keyword : tags.value("IPTC:Keywords").toArray())
        savedKeywords << keyword.toString();
    // The count comes first because it says more on failure; the comparison after it covers text
    // and order without printing 1,500 entries.
    EXPECT_EQ(savedKeywords.size(), 1500);
    EXPECT_TRUE(savedKeywords == keywords);
    EXPECT_EQ(tags.value("IFD0:Make").toString(), "Maker");
    EXPECT_EQ(tags.value("IFD0:Model").toString(), "Camera 1");
    EXPECT_EQ(tags.value("ExifIFD:DateTimeOriginal").toString(), "2009:06:14 10:11:12");
    EXPECT_EQ(tags.value("ExifIFD:ExposureTime").toString(), "1/250");
    // Exif has to fit into one segment, and the comment of 70,000 bytes alone is larger, so it is
    // the one value that may be missing.
    EXPECT_FALSE(tags.contains("ExifIFD:UserComment"));
}

// A geotagger may write where a picture was taken and nothing else: a JPEG
// or a TIFF whose only EXIF is the position keeps it through JPEG and TIFF
// saves.
TEST(JpegEndToEnd, ALocationAloneSurvivesJpegAndTiffSaves)
{
    QTemporaryDir dir;
    const QString plainJpeg = dir.filePath("plain.jpg");
    ASSERT_TRUE(writeBytes(plainJpeg, encode(32, 24, 3, JCS_RGB, pattern(32, 24, 3))));
    FileFormatManager manager;
    manager.SetSilentMode(true);
    PixelPlane plane;
    FileFormatBase::MetaDataPtr none(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(plainJpeg, plane, none, nullptr, nullptr));
    const QString plainTiff = dir.filePath("plain.tif");
    const FileFormatManager::OptionsPtr options =
        manager.GetNativeSaveOptions(plainTiff, plane, FileFormatBase::MetaDataPtr());
    ASSERT_TRUE(options && manager.Save(options, nullptr)) << manager.LastError().toStdString();

    for (const QString& plain : {plainJpeg, plainTiff}) {
        // Keeps the suffix of the plain file, giving located.jpg and located.tif, so exiftool
        // writes the same type as it reads.
        const QString source = dir.filePath("located." + QFileInfo(plain).suffix());
        SCOPED_TRACE(source.toStdString());
        QProcess exiftool;
        // Exif stores coordinates without a sign; the hemisphere is in the Ref tags, so both have
        // to survive for the place to be right.
        exiftool.start("exiftool", {"-q", "-q", "-GPSLatitude=51.4778", "-GPSLatitudeRef=N",
                                    "-GPSLongitude=0.0015", "-GPSLongitudeRef=W", "-o", source, plain});
        ASSERT_TRUE(exiftool.waitForFinished(60000));
        ASSERT_TRUE(QFile::exists(source)) << exiftool.readAllStandardError().toStdString();
        // Guards the premise of the test: with other Exif tags in the source, a position could
        // survive merely because they do.
        for (const QString& key : exiftoolTags(source).keys())
            ASSERT_FALSE(key.startsWith("ExifIFD:")) << "the source holds no EXIF but its position";
        for (const QString& saved : saveAsJpegAndTiff(manager, source, dir.filePath("saved"))) {
            SCOPED_TRACE(saved.toStdString());
            QProcess reader;
            reader.start("exiftool", {"-j", "-n", "-G1", "-GPS:All", saved});
            reader.waitForFinished(60000);
            const QJsonObject tags =
                QJsonDocument::fromJson(reader.readAllStandardOutput()).array().at(0).toObject();
            EXPECT_NEAR(tags.value("GPS:GPSLatitude").toDouble(), 51.4778, 1e-3)
                << QJsonDocument(tags).toJson().toStdString();
            EXPECT_EQ(tags.value("GPS:GPSLatitudeRef").toString(), "N");
            // The tolerance is smaller than the value itself: a longitude that came back as 0
            // would be off by 0.0015 and fail.
            EXPECT_NEAR(tags.value("GPS:GPSLongitude").toDouble(), 0.0015, 1e-3);
            EXPECT_EQ(tags.value("GPS:GPSLongitudeRef").toString(), "W");
        }
    }
}

// Opened by path, a file without a capture date gets its own creation time
// as the document's; no save may pass that off as the moment it was taken.
TEST(JpegEndToEnd, SavesWriteNoCaptureDateTheSourceLacks)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.jpg");
    ASSERT_TRUE(writeBytes(plain, encode(32, 24, 3, JCS_RGB, pattern(32, 24, 3))));
    struct Case
    {
        const char* name;
        // Extra exiftool arguments that turn the plain JPEG into this case's source.
        QStringList arguments;
        // In the form dateTimeOriginals returns, group and name, "=", value; the same list is
        // expected from the JPEG and from the TIFF.
        QStringList expected;
    };
    const Case cases[] = {
        {"camera tags without a date", {"-Make=Maker"}, {}},
        {"an empty date", {"-n", "-DateTimeOriginal=    :  :     :  :  "}, {}},
        {"a real date",
         {"-DateTimeOriginal=2009:06:14 10:11:12"},
         {"ExifIFD:DateTimeOriginal=2009:06:14 10:11:12"}},
    };
    FileFormatManager manager;
    manager.SetSilentMode(true);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.filePath(QString("source%1.jpg").arg(n));
        QProcess exiftool;
        // In the empty-date case the tag is present but holds only blanks and colons, and -n
        // passes that text through unconverted. It must be treated like a missing date.
        exiftool.start("exiftool", QStringList{"-q", "-q"} + c.arguments + QStringList{"-o", source, plain});
        ASSERT_TRUE(exiftool.waitForFinished(60000));
        ASSERT_TRUE(QFile::exists(source)) << exiftool.readAllStandardError().toStdString();
        // n goes up only here, after the source was named with it, so source0.jpg belongs to
        // saved0.jpg and saved0.tif.
        const QStringList saved =
            saveAsJpegAndTiff(manager, source, dir.filePath(QString("saved%1").arg(n++)));
        // Both saves are required, since the loop below checks only the paths it is given.
        ASSERT_EQ(saved.size(), 2);
        for (const QString& path : saved) {
            SCOPED_TRACE(path.toStdString());
            const QJsonObject tags = exiftoolTags(path);
            // Joined into one string, an empty list becomes "", and a stray date shows in the
            // failure message with its group.
            EXPECT_EQ(dateTimeOriginals(tags).join(", ").toStdString(), c.expected.join(", ").toStdString());
            // The time of the save stands where it belongs.
            EXPECT_FALSE(tags.value("IFD0:ModifyDate").toString().isEmpty());
        }
    }
}

} // namespace
