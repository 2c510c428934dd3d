// The public bitmap suite: the good files against the reference renderings of
// its page, the questionable ones decoded or refused with a message, and the
// bad ones by their expected outcome.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/bmp/FileFormatBMP.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"
#include "pixels/testsupport/Fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using Qorva::RectT;

namespace {

QString SuitePath(const QString& name)
{
    return Qorva::TestSupport::FixturePath("bmpsuite/" + name);
}

struct Result
{
    bool ok = false;
    QString error;
    PixelPlane plane;
};

Result LoadFile(const QString& path)
{
    Result result;
    QFile file(path);
    FileFormatBMP format;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata(new Qorva::Document::MetaData);
    result.ok = format.LoadPlane(&file, result.plane, profile, metadata, nullptr, nullptr);
    result.error = format.LastError();
    return result;
}

// The reference rendering the suite's page shows first for each file.
QMap<QString, QStringList> References()
{
    QFile page(SuitePath("html/bmpsuite.html"));
    page.open(QIODevice::ReadOnly);
    const QString html = QString::fromUtf8(page.readAll());
    QMap<QString, QStringList> map;
    QStringList pending;
    QRegularExpressionMatchIterator it = QRegularExpression("src=\"([^\"]+)\"").globalMatch(html);
    while (it.hasNext()) {
        const QString src = it.next().captured(1);
        if (src.endsWith(".png")) {
            pending.append(src);
        } else if (src.endsWith(".bmp")) {
            map.insert(src.mid(3), pending);
            pending.clear();
        }
    }
    return map;
}

} // namespace

TEST(BmpSuite, GoodFilesEqualTheirReferenceRenderings)
{
    LARKFEN_REQUIRE_FIXTURES("bmpsuite");
    const QMap<QString, QStringList> references = References();
    const QStringList files = QDir(SuitePath("g")).entryList({"*.bmp"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 27);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QStringList candidates = references.value("g/" + name);
        ASSERT_FALSE(candidates.isEmpty());
        const Result result = LoadFile(SuitePath("g/" + name));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        // The page shows a non-square pixel file both stretched and as stored:
        // the rendering of the stored size is the reference.
        QImage expected;
        for (const QString& candidate : candidates) {
            expected = QImage(SuitePath("html/" + candidate)).convertToFormat(QImage::Format_ARGB32);
            if (expected.size() == QSize(result.plane.width(), result.plane.height())) break;
        }
        ASSERT_EQ(result.plane.width(), expected.width());
        ASSERT_EQ(result.plane.height(), expected.height());
        const bool gray = result.plane.channelSet(1).colorSpace() == ColorSpaceGray;
        const PixelFormat format = result.plane.pixelFormat(3);
        std::vector<quint8> row(size_t(format.pixelSize) * result.plane.width());
        // 5- and 6-bit fields are widened by repeating their bits, the
        // renderings by rounding the scaled value: they may differ by one.
        const int tolerance = name.startsWith("rgb16") ? 1 : 0;
        auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
        int mismatches = 0;
        for (int y = 0; y < expected.height() && mismatches < 3; ++y) {
            getData(result.plane, RectT<int>(0, y, result.plane.width(), y + 1), row.data(),
                    unsigned(row.size()), format);
            for (int x = 0; x < expected.width() && mismatches < 3; ++x) {
                const QRgb want = expected.pixel(x, y);
                const quint8* p = &row[size_t(x) * format.pixelSize];
                const int r = p[0], g = gray ? p[0] : p[1], b = gray ? p[0] : p[2];
                const int a = gray ? 255 : p[3];
                if (!near(r, qRed(want)) || !near(g, qGreen(want)) || !near(b, qBlue(want)) ||
                    a != qAlpha(want)) {
                    ++mismatches;
                    ADD_FAILURE() << "(" << x << "," << y << "): " << r << "," << g << "," << b << "," << a
                                  << " expected " << qRed(want) << "," << qGreen(want) << "," << qBlue(want)
                                  << "," << qAlpha(want);
                }
            }
        }
    }
}

TEST(BmpSuite, QuestionableFilesDecodeOrAreRefusedWithAMessage)
{
    LARKFEN_REQUIRE_FIXTURES("bmpsuite");
    for (const QString& name : QDir(SuitePath("q")).entryList({"*.bmp"}, QDir::Files, QDir::Name)) {
        const Result result = LoadFile(SuitePath("q/" + name));
        if (!result.ok) {
            EXPECT_FALSE(result.error.isEmpty()) << name.toStdString();
        } else {
            EXPECT_GT(result.plane.width(), 0) << name.toStdString();
        }
    }
    // Huffman-coded OS/2 bitmaps are no noise shown as a picture, and the
    // unused fourth byte of an uncompressed 32-bit pixel is no alpha.
    const Result huffman = LoadFile(SuitePath("q/pal1huffmsb.bmp"));
    EXPECT_FALSE(huffman.ok);
    EXPECT_EQ(huffman.error.toStdString(), "Unsupported compression: 3");
    const Result fake = LoadFile(SuitePath("q/rgb32fakealpha.bmp"));
    ASSERT_TRUE(fake.ok) << fake.error.toStdString();
    unsigned char alpha = 0;
    EXPECT_TRUE(fake.plane.channelReadOnly(ChannelAlpha)->isMonotone(&alpha));
    EXPECT_EQ(alpha, 255);
}

TEST(BmpSuite, BadFilesByTheirExpectedOutcome)
{
    LARKFEN_REQUIRE_FIXTURES("bmpsuite");
    struct Case
    {
        const char* name;
        const char* error; // null: loads
    } cases[] = {
        {"badbitcount", "Unsupported color space!"},
        {"shortfile", "Read error!"},
        {"badwidth", "Damaged file!"},
        {"reallybig", "The picture is too large to open!"},
        {"badpalettesize", "Read error!"},
        {"badbitssize", nullptr},
        {"baddens1", nullptr},
        {"baddens2", nullptr},
        {"badfilesize", nullptr},
        {"badplanes", nullptr},
        {"badheadersize", nullptr},
        {"rletopdown", nullptr},
    };
    for (const Case& c : cases) {
        const Result result = LoadFile(SuitePath(QString("b/") + c.name + ".bmp"));
        if (c.error) {
            EXPECT_FALSE(result.ok) << c.name;
            EXPECT_EQ(result.error.toStdString(), c.error) << c.name;
        } else {
            EXPECT_TRUE(result.ok) << c.name << ": " << result.error.toStdString();
        }
    }
    // Run-length streams whose runs pass their row's end (badrle, badrle4)
    // or whose deltas leave the row (the others) are no picture.
    for (const char* name : {"badrle", "badrle4", "badrle4bis", "badrle4ter", "badrlebis", "badrleter"}) {
        const Result result = LoadFile(SuitePath(QString("b/") + name + ".bmp"));
        EXPECT_FALSE(result.ok) << name;
        EXPECT_EQ(result.error.toStdString(), "Damaged file!") << name;
    }
    // Out-of-range indices only have to stay inside their buffers, which the
    // sanitizer build checks.
    for (const char* name : {"pal8badindex", "rgb16-880"}) {
        const Result result = LoadFile(SuitePath(QString("b/") + name + ".bmp"));
        EXPECT_TRUE(result.ok || !result.error.isEmpty()) << name;
    }
}
