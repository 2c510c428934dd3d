// Every public PSD and PSB file read through the structure and compared with
// what the reference reader (python3-psd-tools, run in the same test) decodes:
// the merged image's samples and every layer record with its channel data.
#include "formats/psd/tests/PsdTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "formats/samples/SampleConverters.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/store/ChannelOperations.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

using namespace PsdTest;
using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

// Holds what Parse collects from the output for one picture. Values that the test compares as
// numbers or keys often stay text here and are converted at the comparison. The separate error
// flags let the test leave out just the part that the reference could not decode.
struct Reference
{
    QStringList header;
    // The table is planar: 256 red bytes, then 256 green, then 256 blue, so the blue of entry k is
    // at 512 + k.
    QByteArray palette;
    // Keyed by the channel's place in the file, with its decoded but otherwise unchanged bytes.
    // Indexed and 1-bit pictures are read from key 0.
    std::map<int, QByteArray> merged;
    bool mergedError = false;
    // The merged image as the reference shows it, interleaved, and its
    // number of channels; empty when it was not asked for.
    std::vector<float> composite;
    int compositeChannels = 0;
    bool compositeError = false;
    // Parse fills this with a braced list, so the order of the members must match the order used
    // there.
    struct Channel
    {
        int id, width, height;
        QByteArray data;
        bool error;
    };
    struct Layer
    {
        // The words after "layer", where 1 to 4 are top, left, bottom and right, 5 opacity, 6
        // clipping, 7 flags, 8 the blend key in hex and 9 the name in hex.
        QStringList fields;
        QString luni;
        bool hasLuni = false;
        int section = 0;
        // Kept as hex text, so a four-byte key has 8 characters; any other length means that the
        // record's own key counts.
        QString sectionKey;
        QStringList mask;
        QByteArray ranges;
        std::vector<Channel> channels;
    };
    std::vector<Layer> layers;
    // Filled when the whole file could not be read by the reference, which makes the test skip
    // instead of fail.
    QString error;
};

} // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, so the function must be in the namespace
// of QString. These macros open that namespace when Qt is built with one and do nothing otherwise.
QT_BEGIN_NAMESPACE
// Test names print the file, not the string's bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace {

// A single dash marks an empty value and gives an empty array.
QByteArray FromHex(const QString& s)
{
    return s == "-" ? QByteArray() : QByteArray::fromHex(s.toLatin1());
}

// Reads one record per line, chosen by its first word. A "layer" line appends a layer, and the
// luni, section, mask, ranges and channel lines after it fill the last one, so they must follow a
// layer line. Lines with other first words are ignored.
Reference Parse(const QString& path)
{
    Reference ref;
    QFile file(path);
    // A missing output file is turned into an error text, so the caller handles it like a failure
    // reported by the reference.
    if (!file.open(QIODevice::ReadOnly)) {
        ref.error = "no reference output";
        return ref;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Splitting keeps empty parts, so even a blank line yields one element and f[0] exists.
        const QStringList f = in.readLine().split(' ');
        const QString& kind = f[0];
        if (kind == "header") {
            ref.header = f.mid(1);
        } else if (kind == "palette") {
            ref.palette = FromHex(f[1]);
        } else if (kind == "merged") {
            ref.merged[f[1].toInt()] = FromHex(f[2]);
        } else if (kind == "composite") {
            ref.compositeChannels = f[1].toInt();
            const QByteArray bytes = FromHex(f[2]);
            // The composite arrives as little-endian 4-byte floats, unlike the big-endian samples
            // of the merged channels. 48 bytes give 12 floats, for example four pixels of three
            // channels.
            ref.composite.resize(size_t(bytes.size()) / 4);
            for (size_t i = 0; i < ref.composite.size(); ++i)
                ref.composite[i] = qFromLittleEndian<float>(bytes.constData() + 4 * i);
        } else if (kind == "error") {
            // Errors named "merged" or "composite" void only that part, and the layer records are
            // still compared. Any other error stands for the whole file.
            if (f.value(1) == "merged")
                ref.mergedError = true;
            else if (f.value(1) == "composite")
                ref.compositeError = true;
            else
                ref.error = f.mid(1).join(' ');
        } else if (kind == "layer") {
            ref.layers.emplace_back();
            ref.layers.back().fields = f.mid(1);
        } else if (kind == "luni") {
            ref.layers.back().hasLuni = true;
            const QByteArray units = FromHex(f[1]);
            QString text;
            // The name is UTF-16 with the high byte first: bytes 00 41 give the unit 0x0041, the
            // letter A. The quint8 casts stop bytes from 0x80 up from being sign-extended, and an
            // odd last byte is dropped.
            for (int i = 0; i + 1 < units.size(); i += 2)
                text += QChar(quint16(quint8(units[i]) << 8 | quint8(units[i + 1])));
            ref.layers.back().luni = text;
        } else if (kind == "section") {
            ref.layers.back().section = f[1].toInt();
            ref.layers.back().sectionKey = f.value(2);
        } else if (kind == "mask") {
            ref.layers.back().mask = f.mid(1);
        } else if (kind == "ranges") {
            ref.layers.back().ranges = FromHex(f[1]);
        } else if (kind == "channel") {
            // A channel that the reference could not decode is still added, with its id and size,
            // so the channel count and order keep matching the record.
            const bool error = f[4].startsWith("error");
            ref.layers.back().channels.push_back(
                {f[1].toInt(), f[2].toInt(), f[3].toInt(), error ? QByteArray() : FromHex(f[4]), error});
        }
    }
    return ref;
}

// The samples a channel must hold for the file's decoded bytes: 16-bit and
// float samples big-endian in the file, ink inverted in 8- and 16-bit CMYK,
// floats kept to 0..1.
template <typename T> std::vector<T> Expected(const QByteArray& bytes, bool invert)
{
    std::vector<T> out(size_t(bytes.size()) / sizeof(T));
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    for (size_t i = 0; i < out.size(); ++i) {
        quint32 v = 0;
        // Shifts the bytes in from the most significant end, so 12 34 becomes 0x1234 whatever the
        // byte order of the machine.
        for (size_t b = 0; b < sizeof(T); ++b)
            v = v << 8 | p[i * sizeof(T) + b];
        if constexpr (std::is_same<T, float>::value) {
            float f;
            // The four bytes are the bit pattern of the float, so they are copied and not
            // converted: 3f800000 becomes 1.0.
            std::memcpy(&f, &v, 4);
            out[i] = ClampUnit(f);
        } else {
            // The operator ~ works on a promoted int, so the outer cast is needed to cut the
            // result back to the sample width: 0x30 gives 0xCF, not a negative number.
            out[i] = invert ? T(~T(v)) : T(v);
        }
    }
    return out;
}

// Copies the whole channel into one packed array, row after row with no padding, so pixel (x, y)
// is at y * width + x, as in the decoded bytes. T must have the size of the channel's samples,
// which is why the callers choose it by depth.
template <typename T> std::vector<T> Samples(const DataChannel& channel)
{
    std::vector<T> out(size_t(channel.width()) * channel.height());
    // An empty channel gives an empty vector, and no copy is attempted.
    if (!out.empty()) getData(channel, channel.bounds(), out.data(), unsigned(channel.width() * sizeof(T)));
    return out;
}

// Compares one channel; returns the first difference as text, empty when equal.
QString CompareChannel(const DataChannel& channel, const QByteArray& bytes, int depth, bool invert)
{
    auto first = [](const auto& a, const auto& b) -> QString {
        // Sizes are compared first, because the loop indexes both arrays by the length of the
        // first.
        if (a.size() != b.size()) return QString("size %1 against %2").arg(a.size()).arg(b.size());
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return QString("sample %1: %2 against %3").arg(i).arg(double(a[i])).arg(double(b[i]));
        return QString();
    };
    // Samples must be equal here, floats included, since both sides come from the same stored
    // bits. Depth 1 has no case because the merged-image test expands those bits itself.
    switch (depth) {
    case 8:
        return first(Samples<quint8>(channel), Expected<quint8>(bytes, invert));
    case 16:
        return first(Samples<quint16>(channel), Expected<quint16>(bytes, invert));
    case 32:
        return first(Samples<float>(channel), Expected<float>(bytes, false));
    default:
        return "unexpected depth";
    }
}

// Compares a grey or CMYK colour channel read without its white matte with
// the reference's decoded bytes where alpha is not 0: the channel put back
// over white (no ink for CMYK) must give the stored sample within the
// rounding of both directions.
QString CompareMatted(const DataChannel& channel, const DataChannel& alpha, const QByteArray& bytes,
                      int depth, bool ink)
{
    auto compare = [&](const auto& samples, const auto& alphas, const auto& stored, double top,
                       double tolerance) -> QString {
        if (samples.size() != stored.size())
            return QString("size %1 against %2").arg(samples.size()).arg(stored.size());
        // Expected has already inverted 8- and 16-bit ink, so 0 means no ink and white is 0 for
        // CMYK, while for gray it is the top value.
        const double white = ink ? 0.0 : top;
        for (size_t p = 0; p < samples.size(); ++p) {
            // At alpha 0 the stored sample is pure white, so the colour beneath cannot be
            // recovered and has nothing to be compared with.
            if (alphas[p] == 0) continue;
            const double a = double(alphas[p]) / top;
            // With an 8-bit gray sample of 100 and alpha 128, a is about 0.502 and the result is
            // 50.2 + 127.0 = 177.2. A stored 177 or 178 passes; 179 does not.
            const double back = double(samples[p]) * a + white * (1.0 - a);
            if (std::abs(back - double(stored[p])) > tolerance)
                return QString("sample %1: %2 over white against %3 at alpha %4")
                    .arg(p)
                    .arg(back)
                    .arg(double(stored[p]))
                    .arg(a);
        }
        return QString();
    };
    // Tolerances are in sample levels here: one level plus a small margin for the double
    // arithmetic. Float samples have no levels and get a fixed 1e-5.
    switch (depth) {
    case 8:
        return compare(Samples<quint8>(channel), Samples<quint8>(alpha), Expected<quint8>(bytes, ink), 255.0,
                       1.01);
    case 16:
        return compare(Samples<quint16>(channel), Samples<quint16>(alpha), Expected<quint16>(bytes, ink),
                       65535.0, 1.01);
    case 32:
        return compare(Samples<float>(channel), Samples<float>(alpha), Expected<float>(bytes, false), 1.0,
                       1e-5);
    default:
        return "unexpected depth";
    }
}

// Compares a colour channel with the reference's picture (samples 0..1) where
// alpha is not 0, within one level of the depth: the reference divides in
// floats, the reader rounds to the sample type.
QString CompareComposite(const DataChannel& channel, const DataChannel& alpha,
                         const std::vector<float>& picture, int channels, int index, int depth)
{
    auto compare = [&](const auto& samples, const auto& alphas, double top, double tolerance) -> QString {
        if (samples.size() * size_t(channels) != picture.size())
            return QString("size %1 against %2").arg(samples.size()).arg(picture.size() / size_t(channels));
        for (size_t p = 0; p < samples.size(); ++p) {
            if (alphas[p] == 0) continue;
            // The picture is interleaved, so with 4 channels the value for pixel 2 and index 1 is
            // element 2 * 4 + 1 = 9. It is limited to 0..1 because a float division can end
            // slightly outside, where integer samples cannot follow.
            const double want = qBound(0.0, double(picture[p * size_t(channels) + size_t(index)]), 1.0);
            if (std::abs(double(samples[p]) / top - want) > tolerance)
                return QString("sample %1: %2 against %3").arg(p).arg(double(samples[p]) / top).arg(want);
        }
        return QString();
    };
    // Both sides are scaled to 0..1 before the comparison, so one level is 1/255 or 1/65535 here,
    // not 1 as in CompareMatted.
    switch (depth) {
    case 8:
        return compare(Samples<quint8>(channel), Samples<quint8>(alpha), 255.0, 1.01 / 255.0);
    case 16:
        return compare(Samples<quint16>(channel), Samples<quint16>(alpha), 65535.0, 1.01 / 65535.0);
    case 32:
        return compare(Samples<float>(channel), Samples<float>(alpha), 1.0, 1e-5);
    default:
        return "unexpected depth";
    }
}

// The parameter is the full path of one picture, so each file becomes a test case of its own and a
// failure names the file.
class PsdReference : public ::testing::TestWithParam<QString>
{
public:
    // The reference reader runs per file: CTest runs each case in a process
    // of its own, so nothing decoded for one case would serve another.
    static bool RunReference(const QString& path, const QString& outDir)
    {
        QProcess script;
        // The script's error output goes straight to that of the test, so a Python traceback
        // appears in the log beside the failed assertion.
        script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        script.start("/usr/bin/python3",
                     {QStringLiteral(LARKFEN_PSD_REFERENCE_SCRIPT), PsdFixtures(), outDir, path});
        // The limit is 300000 ms, or five minutes. A script that did not start, ran too long,
        // crashed or returned a non-zero code gives false.
        return script.waitForFinished(300000) && script.exitStatus() == QProcess::NormalExit &&
               script.exitCode() == 0;
    }

    static QStringList Files()
    {
        QStringList files;
        QDirIterator it(PsdFixtures(), {"*.psd", "*.psb"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // Directory iteration has no promised order, while CaseName puts the index into the test
        // name. Sorting keeps the names the same from one process to the next, which running cases
        // separately by name depends on.
        files.sort();
        // Without the public suites one case stands for them all and is skipped.
        if (files.isEmpty()) files << PsdFixtures();
        return files;
    }
};

TEST_P(PsdReference, MergedImageAndLayerRecordsMatchTheReferenceReader)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    const QString path = GetParam();
    QTemporaryDir out;
    ASSERT_TRUE(RunReference(path, out.path())) << "the reference reader did not run";
    // The script's output is looked up under the path below the fixture root with slashes doubled
    // to underscores: "colormodes/a.psd" is read from "colormodes__a.psd.txt". The script and this
    // line must agree on that rule.
    QString name = path.mid(PsdFixtures().size());
    name.replace('/', "__");
    const Reference ref = Parse(out.path() + "/" + name + ".txt");
    if (!ref.error.isEmpty()) GTEST_SKIP() << "reference reader failed: " << ref.error.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    PsdFileStruct psd(&file, 1);
    const int mode = ref.header.value(3).toInt();
    // Mode 7 is refused at the header, so there is nothing further to compare and the refusal
    // itself is the expected result.
    if (mode == 7) {
        EXPECT_EQ(ErrorOf([&] { psd.ReadFileHeader(); }), "Unsupported color space!");
        return;
    }
    ASSERT_EQ(ErrorOf([&] { psd.ReadFileHeader(); }), "");
    // The header must be read before this point, since its version and depth govern the later
    // sections. Each call then starts at the position recorded by the one before.
    psd.ReadColorModeData(26);
    psd.ReadImageResources(psd.m_resourcesPosition, PContainerNode(QByteArray("root")));
    psd.ReadLayerAndMaskInfo(psd.m_layerAndMaskPosition);

    const int depth = psd.m_depth;
    const bool cmyk = psd.m_colorSpace == ColorSpaceCMYK;

    // Merged image.
    if (!ref.mergedError) {
        PixelPlane plane;
        ASSERT_EQ(ErrorOf([&] { psd.ReadImage(plane); }), "");
        // The flag for merged transparency is not enough on its own: the file must also have more
        // channels than its colour space needs. Indexed files are exempt, because they store a
        // single index channel that is expanded to RGB.
        const PixelFormat format = plane.pixelFormat(
            psd.HasMergedTransparency() &&
                    (mode == 2 ||
                     psd.m_channels > ChannelSet::standardChannels(psd.m_colorSpace, false).count)
                ? 3
                : 1);
        if (mode == 2) {
            const QByteArray& index = ref.merged.at(0);
            const std::vector<quint8> red = Samples<quint8>(*plane.channelReadOnly(ChannelRed));
            const std::vector<quint8> blue = Samples<quint8>(*plane.channelReadOnly(ChannelBlue));
            for (int i = 0; i < index.size(); ++i) {
                // The index goes through quint8 because a plain char may be signed, and entry 200
                // would turn into -56. Index 7 must give palette byte 7 in red and byte 519 in
                // blue.
                const int k = quint8(index[i]);
                ASSERT_EQ(red[size_t(i)], quint8(ref.palette[k])) << i;
                ASSERT_EQ(blue[size_t(i)], quint8(ref.palette[512 + k])) << i;
            }
        } else if (depth == 1) {
            const QByteArray& bits = ref.merged.at(0);
            const std::vector<quint8> gray = Samples<quint8>(*plane.channelReadOnly(ChannelGray));
            // Each row of bits starts on a new byte, so the width is rounded up: 5 pixels take one
            // byte and 9 take two.
            const int rowBytes = (int(psd.m_width) + 7) / 8;
            for (size_t i = 0; i < gray.size(); ++i) {
                const int x = int(i % psd.m_width), y = int(i / psd.m_width);
                // The leftmost pixel is the highest bit. Pixel x = 10 is in byte 1 under mask 0x80
                // >> 2 = 0x20, and a set bit means black.
                const bool set = quint8(bits[y * rowBytes + x / 8]) & (0x80 >> (x % 8));
                ASSERT_EQ(gray[i], set ? 0 : 255) << i;
            }
        } else {
            // A transparent RGB image is stored over white: its colours are
            // compared with the reference's picture without that matte, the
            // rest with the decoded bytes.
            const bool matted = mode == 3 && format.count == 4;
            // Grey and CMYK images are stored over white as well, but the
            // reference shows them as stored: their colours put back over
            // white must give the stored samples.
            const int colours = ChannelSet::standardChannels(psd.m_colorSpace, false).count;
            const bool mattedAsStored = (psd.m_colorSpace == ColorSpaceGray || cmyk) &&
                                        format.count == colours + 1 && plane.hasChannel(ChannelAlpha);
            // Where the reference cannot show the picture, only the alpha
            // is compared.
            if (matted && !ref.compositeError) {
                // CompareComposite steps through the interleaved picture by this count, so it has
                // to equal the file's own channel count for index i to mean the same channel on
                // both sides.
                ASSERT_EQ(ref.compositeChannels, int(psd.m_channels));
            }
            for (int i = 0; i < format.count; ++i) {
                const Channel id = format.descriptors[i].channel;
                // Stops the test with a clear message before at(i) is used on a channel that the
                // reference did not deliver.
                ASSERT_TRUE(ref.merged.count(i)) << "channel " << i;
                // Only the three colours lose the matte. Alpha is stored as it is, so i == 3 goes
                // on to the exact comparison below.
                if (matted && i < 3) {
                    if (ref.compositeError) continue;
                    EXPECT_EQ(CompareComposite(*plane.channelReadOnly(id),
                                               *plane.channelReadOnly(ChannelAlpha), ref.composite,
                                               ref.compositeChannels, i, depth)
                                  .toStdString(),
                              "")
                        << "merged channel " << i;
                    continue;
                }
                if (mattedAsStored && i < colours) {
                    EXPECT_EQ(CompareMatted(*plane.channelReadOnly(id), *plane.channelReadOnly(ChannelAlpha),
                                            ref.merged.at(i), depth, cmyk)
                                  .toStdString(),
                              "")
                        << "merged channel " << i;
                    continue;
                }
                // The first four channels of a CMYK file are inks and are inverted; a transparency
                // channel after them is not.
                EXPECT_EQ(CompareChannel(*plane.channelReadOnly(id), ref.merged.at(i), depth, cmyk && i < 4)
                              .toStdString(),
                          "")
                    << "merged channel " << i;
            }
        }
    }

    // Layer records.
    ASSERT_EQ(psd.m_layers.size(), ref.layers.size());
    for (size_t l = 0; l < ref.layers.size(); ++l) {
        const Reference::Layer& r = ref.layers[l];
        const PSDLayerStruct& record = psd.m_layers[l];
        const QStringList& f = r.fields;
        SCOPED_TRACE("layer " + std::to_string(l));
        EXPECT_EQ(record.bounds.top, f[1].toInt());
        EXPECT_EQ(record.bounds.left, f[2].toInt());
        EXPECT_EQ(record.bounds.bottom, f[3].toInt());
        EXPECT_EQ(record.bounds.right, f[4].toInt());
        // The record keeps opacity as a fraction, and rounding recovers the stored byte even if
        // the float is slightly off: 128 becomes about 0.502 and returns to 128.
        EXPECT_EQ(qRound(record.opacity * 255), f[5].toInt());
        EXPECT_EQ(record.clipping, f[6].toInt());
        EXPECT_EQ(record.flags, f[7].toInt());
        // A section divider's own blend key overrides the record's.
        const QByteArray key = FromHex(r.sectionKey.size() == 8 ? r.sectionKey : f[8]);
        // The four key bytes are packed with the first one highest, so "norm" becomes 0x6e6f726d.
        // Both sides are compared as blend modes, after the same mapping by GetBlendMode.
        EXPECT_EQ(record.blendMode,
                  PsdFileStruct::GetBlendMode(quint32(quint8(key[0])) << 24 | quint32(quint8(key[1])) << 16 |
                                              quint32(quint8(key[2])) << 8 | quint8(key[3])))
            << key.constData();
        // Channel id -1 is the layer's transparency. A layer without it is expected to be called
        // Background, whatever Latin-1 name its record stores.
        bool hasAlpha = false;
        for (const ChannelStruct& c : record.channels)
            hasAlpha = hasAlpha || c.id == -1;
        QString expectedName = hasAlpha ? QString::fromLatin1(FromHex(f[9])) : QStringLiteral("Background");
        // A Unicode name that is not empty wins over both other names, so even a layer without
        // transparency keeps it.
        if (r.hasLuni && !r.luni.isEmpty()) expectedName = r.luni;
        EXPECT_EQ(record.name.toStdString(), expectedName.toStdString());
        EXPECT_EQ(int(record.sectionType), r.section);
        // The mask is compared only when all six values were given and its rectangle is not all
        // zeros.
        if (r.mask.size() == 6 &&
            !(r.mask[0] == "0" && r.mask[1] == "0" && r.mask[2] == "0" && r.mask[3] == "0")) {
            EXPECT_EQ(record.maskBounds.top, r.mask[0].toInt());
            EXPECT_EQ(record.maskBounds.left, r.mask[1].toInt());
            EXPECT_EQ(record.maskBounds.bottom, r.mask[2].toInt());
            EXPECT_EQ(record.maskBounds.right, r.mask[3].toInt());
            EXPECT_EQ(record.maskColor, r.mask[4].toInt());
            EXPECT_EQ(record.maskFlags, r.mask[5].toInt());
        }
        // The bytes come in groups of 8: the first is the gray range and group k after it belongs
        // to channel k - 1. With 24 bytes, channelRanges 0 and 1 are checked.
        for (int k = 0; k * 8 < r.ranges.size(); ++k) {
            BlendingRanges expected;
            std::memcpy(expected.values.data(), r.ranges.constData() + k * 8, 8);
            // Each half holds four thresholds that must not decrease. Working down from the last
            // one matters, since each value is limited by a neighbour that is already corrected:
            // 90, 80, 70, 60 becomes 60 four times, and 10, 200, 150, 255 becomes 10, 150, 150,
            // 255.
            for (int half = 0; half < 8; half += 4) {
                quint8* v = expected.values.data() + half;
                v[2] = std::min(v[2], v[3]);
                v[1] = std::min(v[1], v[2]);
                v[0] = std::min(v[0], v[1]);
            }
            const BlendingRanges actual = k == 0 ? record.grayRanges : record.channelRanges.at(size_t(k - 1));
            EXPECT_TRUE(actual == expected) << "ranges " << k;
        }
        // Has to hold before the loop, which reads both lists with the same index.
        ASSERT_EQ(record.channels.size(), r.channels.size());
        for (size_t c = 0; c < r.channels.size(); ++c) {
            const Reference::Channel& rc = r.channels[c];
            const ChannelStruct& entry = record.channels[c];
            EXPECT_EQ(entry.id, rc.id);
            // The id has been checked by now, but samples are compared only when both sides have
            // them.
            if (rc.error || rc.data.isEmpty() || !entry.data) continue;
            if (entry.data->width() != rc.width || entry.data->height() != rc.height) {
                // Reported without ending the test, so the remaining channels and layers are still
                // compared.
                ADD_FAILURE() << "channel " << c << " size " << entry.data->width() << "x"
                              << entry.data->height();
                continue;
            }
            // Negative ids are transparency and masks, not ink, so they are compared without
            // inversion even in CMYK files.
            const bool ink = cmyk && rc.id >= 0;
            EXPECT_EQ(CompareChannel(*entry.data, rc.data, depth, ink).toStdString(), "")
                << "channel " << rc.id;
        }
    }
}

// GoogleTest requires unique names without punctuation. Replacing characters can make two paths
// equal, as with "a-b.psd" and "a_b.psd", and the index at the end keeps them apart. The single
// case that stands for absent fixtures has nothing after the root and is named "_0".
QString CaseName(const ::testing::TestParamInfo<QString>& info)
{
    QString name = info.param.mid(PsdFixtures().size());
    for (QChar& c : name)
        if (!c.isLetterOrNumber()) c = '_';
    return name + "_" + QString::number(info.index);
}

// The list is built while tests are being registered, before any of them runs. It is held in a
// local because both iterators must come from the same list, which two calls of Files() would not
// give.
INSTANTIATE_TEST_SUITE_P(Fixtures, PsdReference, ::testing::ValuesIn([] {
                             const QStringList files = PsdReference::Files();
                             return std::vector<QString>(files.begin(), files.end());
                         }()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return CaseName(info).toStdString();
                         });

} // namespace
