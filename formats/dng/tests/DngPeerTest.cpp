// The written files against the system's raw reader: for each layout it
// reads, its raw samples over the active area equal the plane ReadImage
// gives. Skipped where the tool is not installed.
#include "formats/dng/tests/DngOpen.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace DngTestFiles;

namespace {

// The 16-bit PGM's samples and size, or nothing.
std::vector<uint16_t> readPgm(const QString& path, int& w, int& h)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // The header is three lines, so a fourth part must exist where the samples begin. Splitting
    // only the first 64 bytes avoids cutting up the binary data.
    const QList<QByteArray> head = bytes.left(64).split('\n');
    if (head.size() < 4 || head[0] != "P5") return {};
    const QList<QByteArray> size = head[1].split(' ');
    // A missing or unreadable number becomes 0, which gives an empty result that the caller
    // reports as a failed read.
    w = size.value(0).toInt();
    h = size.value(1).toInt();
    // The 3 counts the newlines after the header lines: "P5", "64 48" and "65535" give 2 + 5 + 5 +
    // 3 = 15.
    const int start = head[0].size() + head[1].size() + head[2].size() + 3;
    std::vector<uint16_t> out(std::size_t(w) * h);
    // 16-bit PGM samples store the high byte first. If the file ends early, the remaining samples
    // stay 0.
    for (std::size_t i = 0; i < out.size() && int(start + 2 * i + 1) < bytes.size(); ++i)
        out[i] = uint16_t((quint8(bytes[int(start + 2 * i)]) << 8) | quint8(bytes[int(start + 2 * i + 1)]));
    return out;
}

} // namespace

// Each case writes one file, has the tool unpack it to a PGM, reads the same bytes through the
// structure and compares the two sample by sample.
TEST(DngPeers, RawSamplesMatchTheSystemReader)
{
    const QString tool = QStandardPaths::findExecutable("unprocessed_raw");
    if (tool.isEmpty()) GTEST_SKIP() << "unprocessed_raw is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char* name;
        std::function<void(DngSpec&)> make;
    };
    const std::vector<Case> cases = {
        {"16-bit strip", [](DngSpec&) {}},
        {"12-bit big-endian strips",
         [](DngSpec& s) {
             s.bits = 12;
             s.bigEndian = true;
             s.rowsPerStrip = 8;
         }},
        {"10-bit", [](DngSpec& s) { s.bits = 10; }},
        {"8-bit", [](DngSpec& s) { s.bits = 8; }},
        {"14 bits in 16", [](DngSpec& s) { s.bits = 14; }},
        {"lossless JPEG tiles",
         [](DngSpec& s) {
             s.compression = 7;
             s.tileWidth = s.tileLength = 32;
         }},
        {"active area",
         [](DngSpec& s) {
             // Top, left, bottom, right: the plane becomes 43 rows by 58 columns, while the tool's
             // output keeps the full 64 x 48.
             s.rawExtra.push_back(Tag::Long(50829, {3, 5, 46, 63}));
         }},
        {"BGGR", [](DngSpec& s) { s.cfa = QByteArray("\2\1\1\0", 4); }},
    };
    // Also names each case's file, so no case picks up the output of an earlier one.
    int compared = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DngSpec spec;
        spec.width = 64;
        spec.height = 48;
        c.make(spec);
        // Set after make, because it follows the depth the case chose: 12 bits give 4095, 16 bits
        // give 65535.
        spec.whiteLevel = spec.bits >= 16 ? 65535 : (1 << spec.bits) - 1;
        const QByteArray bytes = MakeDng(spec);
        const QString path = dir.filePath(QString::number(compared) + ".dng");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        QProcess process;
        process.start(tool, {path});
        ASSERT_TRUE(process.waitForFinished(30000));
        int pw = 0, ph = 0;
        const std::vector<uint16_t> peer = readPgm(path + ".pgm", pw, ph);
        ASSERT_FALSE(peer.empty()) << "the peer did not read the file";
        ASSERT_EQ(pw, 64);
        ASSERT_EQ(ph, 48);

        OpenedDng file(bytes);
        ASSERT_TRUE(file.ReadMetaData());
        file->SetCodec();
        Qorva::DataStorage::PixelPlane plane;
        ReadChosenImage(*file.dng, plane);
        const std::vector<uint16_t> ours = ColourSamples(plane);
        const int w = plane.width(), h = plane.height();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // A photosite fills only its own colour's channel and leaves the others 0, so the
                // sum is the raw sample whatever the pattern: 0, 500, 0 gives 500.
                const std::size_t at = (std::size_t(y) * w + x) * 3;
                const int mosaic = ours[at] + ours[at + 1] + ours[at + 2];
                // The plane starts at the crop corner but the peer's samples start at the
                // sensor's. With a crop of 3 rows and 5 columns, plane pixel 0,0 is peer index 3 *
                // 64 + 5 = 197.
                ASSERT_EQ(mosaic, peer[std::size_t(y + file->cropTop) * pw + x + file->cropLeft])
                    << x << "," << y;
            }
        ++compared;
    }
    EXPECT_EQ(compared, int(cases.size()));
}
