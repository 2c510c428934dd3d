// Tag values through open and save, with exiftool as the judge: sources that
// exiftool writes (a 16-bit TIFF in either byte order, a JPEG) saved through
// the format manager as JPEG and as TIFF in either order. Each saved file
// holds the source's values as they were (fractions, zones, Unicode text,
// chromaticities, resolutions), states the zone of the time it was written,
// and validates with no warning its source did not have.
#include "document/metadata/MetaData.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/options/FileSaveOptionsTiff.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

QByteArray Exiftool(const QStringList& arguments)
{
    QProcess tool;
    tool.start("exiftool", arguments);
    tool.waitForFinished(60000);
    return tool.readAllStandardOutput();
}

QJsonObject Tags(const QString& path)
{
    return QJsonDocument::fromJson(Exiftool({"-j", "-a", "-G1", "-n", path})).array().at(0).toObject();
}

QSet<QString> Warnings(const QString& path)
{
    QSet<QString> warnings;
    for (const QString& line : QString::fromUtf8(Exiftool({"-validate", "-warning", "-a", "-s3", path}))
                                   .split('\n', Qt::SkipEmptyParts))
        if (!line.contains(QRegularExpression("^\\d+ Warnings?|^OK$"))) warnings.insert(line.trimmed());
    return warnings;
}

// A 16 x 16 RGB image of 16-bit samples, as another program writes it.
bool WriteTiff(const QString& path, bool big)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), big ? "wb" : "wl");
    if (!tiff) return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, quint32(16));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, quint32(16));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, quint16(16));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, quint16(3));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, quint32(16));
    std::vector<quint16> row(48);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 48; ++x)
            row[std::size_t(x)] = quint16(x * 1300 + y * 700);
        TIFFWriteScanline(tiff, row.data(), quint32(y), 0);
    }
    TIFFClose(tiff);
    return true;
}

struct Source
{
    const char* name;
    const char* file;
    double resolution; // per centimetre
    int jfifPerInch;
};

// A zone that is not the one of this machine now, so that a save that copies
// it states a wrong instant.
QString ForeignOffset()
{
    const int local = QDateTime::currentDateTime().offsetFromUtc() / 3600;
    const int hours = local + 5 > 14 ? local - 5 : local + 5;
    return QString::asprintf("%c%02d:00", hours < 0 ? '-' : '+', std::abs(hours));
}

QString OffsetOfLocal(const QString& exifDate)
{
    const QDateTime time = QDateTime::fromString(exifDate, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    const int offset = time.offsetFromUtc();
    return QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', std::abs(offset) / 3600,
                             std::abs(offset) % 3600 / 60);
}

class SavedTagValues : public ::testing::TestWithParam<Source>
{
};

TEST_P(SavedTagValues, KeepTheSourcesValuesAndValidate)
{
    const Source& s = GetParam();
    QTemporaryDir dir;
    const QString source = dir.filePath(s.file);
    if (source.endsWith(".jpg")) {
        QProcess convert;
        convert.start("convert", {"-size", "16x16", "gradient:red-blue", source});
        ASSERT_TRUE(convert.waitForFinished(60000));
    } else {
        ASSERT_TRUE(WriteTiff(source, source.endsWith("mm.tif")));
    }
    const QString comment = QString::fromUtf8("Привет, мир");
    Exiftool({"-q",
              "-q",
              "-overwrite_original",
              "-charset",
              "exif=utf8",
              "-n",
              "-Make=Maker",
              "-GPSLatitude=51.477928",
              "-GPSLatitudeRef=N",
              "-GPSImgDirection=359.999",
              "-GPSImgDirectionRef=T",
              "-IPTC:Keywords=harbour",
              "-IPTC:TimeCreated=14:30:00+02:00",
              "-IPTC:DigitalCreationTime=09:15:00-05:00",
              "-EXIF:UserComment=" + comment,
              "-DateTimeOriginal=2020:01:02 03:04:05",
              "-OffsetTime=" + ForeignOffset(),
              "-WhitePoint=0.3127 0.329",
              "-PrimaryChromaticities=0.64 0.33 0.3 0.6 0.15 0.06",
              "-PageNumber=0 1",
              QString("-XResolution=%1").arg(s.resolution),
              QString("-YResolution=%1").arg(s.resolution),
              "-ResolutionUnit=3",
              source});
    const QJsonObject before = Tags(source);
    ASSERT_EQ(before.value("ExifIFD:UserComment").toString(), comment) << "exiftool made no source";
    const QSet<QString> sourceWarnings = Warnings(source);

    FileFormatManager manager;
    manager.SetSilentMode(true);
    PixelPlane plane;
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(source, plane, metadata, nullptr, nullptr))
        << manager.LastError().toStdString();
    for (const char* target : {"saved.jpg", "saved-ii.tif", "saved-mm.tif"}) {
        SCOPED_TRACE(target);
        const QString path = dir.filePath(target);
        const FileFormatManager::OptionsPtr options = manager.GetNativeSaveOptions(path, plane, metadata);
        ASSERT_TRUE(options);
        const bool tiff = path.endsWith(".tif");
        if (tiff)
            static_cast<FileSaveOptionsTiff*>(options.get())->byteOrder =
                path.endsWith("mm.tif") ? 0x4D4D : 0x4949;
        // Every value is written: the warning names nothing.
        EXPECT_FALSE(options->LostFeatures().testFlag(LostExifTags));
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastError().toStdString();

        const QJsonObject after = Tags(path);
        for (const char* key :
             {"GPS:GPSLatitude", "GPS:GPSImgDirection", "IPTC:TimeCreated", "IPTC:DigitalCreationTime",
              "ExifIFD:UserComment", "IFD0:XResolution", "IFD0:YResolution", "IFD0:ResolutionUnit",
              "IFD0:WhitePoint", "IFD0:PrimaryChromaticities"})
            EXPECT_EQ(after.value(key).toVariant().toString().toStdString(),
                      before.value(key).toVariant().toString().toStdString())
                << key;
        // The zone of the modification time this save wrote.
        EXPECT_EQ(after.value("ExifIFD:OffsetTime").toString().toStdString(),
                  OffsetOfLocal(after.value("IFD0:ModifyDate").toString()).toStdString());
        if (tiff) {
            EXPECT_EQ(after.value("IFD0:PageNumber").toString().toStdString(), "0 1");
        } else {
            EXPECT_EQ(after.value("JFIF:ResolutionUnit").toInt(), 1);
            EXPECT_EQ(after.value("JFIF:XResolution").toInt(), s.jfifPerInch);
            EXPECT_EQ(after.value("JFIF:YResolution").toInt(), s.jfifPerInch);
        }
        QSet<QString> added = Warnings(path) - sourceWarnings;
        // exiftool asks a TIFF's GPS for the method of its fix, which a JPEG
        // source need not state and a save cannot know.
        if (tiff && !before.contains("GPS:GPSProcessingMethod"))
            added.remove("Missing required TIFF GPS tag 0x001b GPSProcessingMethod");
        EXPECT_TRUE(added.isEmpty()) << QStringList(added.values()).join("\n").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, SavedTagValues,
                         ::testing::Values(Source{"LittleEndianTiff", "source-ii.tif", 28.35, 72},
                                           Source{"BigEndianTiff", "source-mm.tif", 28.35, 72},
                                           Source{"Jpeg", "source.jpg", 37.8, 96}),
                         [](const ::testing::TestParamInfo<Source>& info) { return info.param.name; });

} // namespace
