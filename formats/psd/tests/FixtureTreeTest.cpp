// Every public PSD and PSB file opened through the format object as a
// layered document and as a flat image: each either opens or fails with one
// of the format's own texts, and where the reference reader
// (python3-psd-tools, run in the same test) builds a tree, ours agrees with
// it: names, nesting, order, visibility, opacity, blend modes, masks, layer
// pixels and the merged image.
#include "formats/psd/tests/PsdTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/DocumentLoading.h"
#include "formats/psd/FileFormatPSD.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "pixels/testsupport/Fixtures.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace PsdTest;
using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

// googletest finds PrintTo through argument-dependent lookup, so it has to stand in the namespace
// QString lives in. The two macros open and close that namespace when Qt is built inside one and
// expand to nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace {

// One layer as the reference script lists it. Nesting is held as a depth number, not as a tree, so
// that it lines up with what Walk makes of our document. The channels are keyed by the file's
// channel id: 0 and up for colours, -1 for alpha, -2 for the mask.
struct RefLayer
{
    int depth = 0;
    bool group = false;
    QString name;
    bool visible = true;
    int opacity = 255;
    quint32 key = 0;
    RectT<int> bounds;
    bool hasMask = false;
    RectT<int> maskBounds;
    int maskColor = 0;
    std::map<int, QByteArray> channels;
};

// What Parse makes of one output file. A non-empty error means there is no tree to compare and the
// case is skipped. hasMerged tells a missing "merged" line from one whose data is empty; merged is
// compared with the first colour channel alone.
struct RefTree
{
    int depth = 0;
    int mode = 0;
    QByteArray merged;
    bool hasMerged = false;
    std::vector<RefLayer> layers;
    QString error;
};

// Hex keeps a name with spaces or line breaks in one field of a space-separated line, and "-"
// marks an empty value.
QByteArray FromHex(const QString& s)
{
    return s == "-" ? QByteArray() : QByteArray::fromHex(s.toLatin1());
}

// Reads the output line by line, the first word choosing the kind. "mask" and "channel" lines
// carry no layer number: they belong to the last "layer" line before them and are dropped if there
// is none. An unknown word is ignored, and an empty line still splits into one empty field, so
// f[0] exists.
RefTree Parse(const QString& path)
{
    RefTree ref;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ref.error = "no reference output";
        return ref;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(' ');
        if (f[0] == "header") {
            ref.depth = f[3].toInt();
            ref.mode = f[4].toInt();
        } else if (f[0] == "merged") {
            ref.merged = FromHex(f[1]);
            ref.hasMerged = true;
        } else if (f[0] == "error") {
            // The message was split at its spaces along with the rest of the line, so the pieces
            // are joined again.
            ref.error = f.mid(1).join(' ');
        } else if (f[0] == "layer") {
            RefLayer l;
            l.depth = f[1].toInt();
            l.group = f[2] == "1";
            l.name = QString::fromUtf8(FromHex(f[3]));
            l.visible = f[4] == "1";
            l.opacity = f[5].toInt();
            const QByteArray key = FromHex(f[6]);
            // Packs the key with its first character in the highest byte, the form GetBlendMode is
            // given: "norm" grows from 0x6E over 0x6E6F and 0x6E6F72 to 0x6E6F726D.
            for (char c : key)
                l.key = l.key << 8 | quint8(c);
            l.bounds = RectT<int>(f[7].toInt(), f[8].toInt(), f[9].toInt(), f[10].toInt());
            ref.layers.push_back(l);
        } else if (f[0] == "mask" && !ref.layers.empty()) {
            RefLayer& l = ref.layers.back();
            l.hasMask = true;
            l.maskBounds = RectT<int>(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
            l.maskColor = f[5].toInt();
        } else if (f[0] == "channel" && !ref.layers.empty()) {
            ref.layers.back().channels[f[1].toInt()] = FromHex(f[2]);
        }
    }
    return ref;
}

// The samples a channel holds for the file's decoded bytes: big-endian in the
// file, ink inverted in 8- and 16-bit CMYK, floats kept to 0..1.
template <typename T> QString Compare(const DataChannel& channel, const QByteArray& bytes, bool invert)
{
    std::vector<T> ours(size_t(channel.width()) * channel.height());
    // The last argument is the row stride in bytes; with width times sample size the rows lie
    // without gaps, as they do in the decoded file bytes.
    if (!ours.empty()) getData(channel, channel.bounds(), ours.data(), unsigned(channel.width() * sizeof(T)));
    // Has to come before the loop, which indexes the file's bytes by our sample count and would
    // otherwise run past their end.
    if (size_t(bytes.size()) != ours.size() * sizeof(T))
        return QString("size %1 against %2").arg(ours.size() * sizeof(T)).arg(bytes.size());
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    for (size_t i = 0; i < ours.size(); ++i) {
        // Shifting the bytes together gives the value whatever the host's byte order: 0x12 0x34
        // becomes 0x1234.
        quint32 v = 0;
        for (size_t b = 0; b < sizeof(T); ++b)
            v = v << 8 | p[i * sizeof(T) + b];
        T expected;
        if constexpr (std::is_same<T, float>::value) {
            float f;
            std::memcpy(&f, &v, 4);
            expected = ClampUnit(f);
        } else {
            // The complement of a small type is computed as int, so it is cast back to T before
            // the comparison: ink 0x30 gives 0xCF in 8 bits, not a negative number.
            expected = invert ? T(~T(v)) : T(v);
        }
        if (ours[i] != expected)
            return QString("sample %1: %2 against %3").arg(i).arg(double(ours[i])).arg(double(expected));
    }
    // The empty string means that the samples agree; the callers compare the result with "" so
    // that a failure prints the first differing sample.
    return QString();
}

// Picks the sample type by the file's depth. Floats are passed with invert off even for CMYK, and
// a depth outside the three cases counts as equal without being compared.
QString CompareChannel(const DataChannel& channel, const QByteArray& bytes, int depth, bool invert)
{
    switch (depth) {
    case 8:
        return Compare<quint8>(channel, bytes, invert);
    case 16:
        return Compare<quint16>(channel, bytes, invert);
    case 32:
        return Compare<float>(channel, bytes, false);
    default:
        return QString();
    }
}

// Flattens the tree in the reference's order: children from last to first, a group before its
// members, the members one level deeper. A root holding A and then G, where G holds B and then C,
// gives G 0, C 1, B 1, A 0. The root itself is not listed, and the pointers are good only while
// the document lives.
void Walk(const LayerGroup& group, int depth, std::vector<std::pair<const Layer*, int>>& out)
{
    const auto& children = group.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        out.push_back({it->get(), depth});
        if ((*it)->LayerType() == LayerTypeGroup) Walk(static_cast<const LayerGroup&>(**it), depth + 1, out);
    }
}

// The lookup compares whole strings, so a message that is added to the format or reworded has to
// be entered here too, or the files that end in it fail the test.
const QStringList kTexts = {
    "Bad File Format", "Damaged file!", "Unsupported color space!",         "Unsupported bit depth!",
    "Read error!",     "Seek error!",   "The picture is too large to open!"};

class PsdFixtureTree : public ::testing::TestWithParam<QString>
{
public:
    static QStringList Files()
    {
        QStringList files;
        QDirIterator it(PsdFixtures(), {"*.psd", "*.psb"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // The directory iterator promises no order; sorting keeps the index at the end of each
        // case name the same from run to run.
        files.sort();
        // Without the public suites one case stands for them all and is skipped.
        if (files.isEmpty()) files << PsdFixtures();
        return files;
    }
};

TEST_P(PsdFixtureTree, OpensLikeTheReferenceReader)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    const QString path = GetParam();
    FileFormatPSD format;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    snapshots_t snapshots;
    const bool loaded = format.LoadData(&file, snapshots, nullptr);
    if (!loaded) {
        EXPECT_TRUE(kTexts.contains(format.LastError())) << format.LastError().toStdString();
    }
    PixelPlane merged;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    QImage thumbnail;
    // The file is not rewound after LoadData, so this also tests that the flat read copes with the
    // position the layered read left behind.
    const bool flat = format.LoadPlane(&file, merged, profile, metadata, &thumbnail, nullptr);
    if (!flat) {
        EXPECT_TRUE(kTexts.contains(format.LastError())) << format.LastError().toStdString();
    }
    // Stands after the flat read on purpose: a file that does not open as a document still has its
    // flat result checked above.
    if (!loaded) return;

    QTemporaryDir out;
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start("/usr/bin/python3",
                 {QStringLiteral(LARKFEN_PSD_TREE_SCRIPT), PsdFixtures(), out.path(), path});
    // waitForFinished is also false when python could not be started or needs more than five
    // minutes; the exit code means something only once the process has ended.
    ASSERT_TRUE(script.waitForFinished(300000) && script.exitCode() == 0)
        << "the reference reader did not run";
    // Rebuilds the name the script gives its output: the path below the fixture folder with each
    // slash turned into two underscores, so "sub/x.psd" is looked up as "sub__x.psd.txt". A change
    // on either side has to be made on the other.
    QString name = path.mid(PsdFixtures().size());
    name.replace('/', "__");
    const RefTree ref = Parse(out.path() + "/" + name + ".txt");
    if (!ref.error.isEmpty()) GTEST_SKIP() << "reference reader failed: " << ref.error.toStdString();

    const DocumentData& doc = *snapshots.snapshots.front().document;
    const bool cmyk = doc.channelSet().colorSpace() == ColorSpaceCMYK;
    std::vector<std::pair<const Layer*, int>> ours;
    Walk(*doc.root(), 0, ours);
    // A file without records is one "Background" layer to us and none to the reference.
    if (ref.layers.empty()) {
        EXPECT_LE(ours.size(), 1u);
    } else {
        // One '>' per level in front of the name lets a single list comparison cover names, order
        // and nesting: "a" at depth 2 becomes ">>a". It is an ASSERT because the loop below pairs
        // the two sides by index.
        QStringList oursNames, refNames;
        for (const auto& [layer, depth] : ours)
            oursNames << QString("%1%2").arg(QString(depth, '>')).arg(layer->name());
        for (const RefLayer& l : ref.layers)
            refNames << QString("%1%2").arg(QString(l.depth, '>')).arg(l.name);
        ASSERT_EQ(oursNames, refNames);
    }
    for (size_t i = 0; i < ref.layers.size() && i < ours.size(); ++i) {
        const RefLayer& r = ref.layers[i];
        const Layer& layer = *ours[i].first;
        SCOPED_TRACE(r.name.toStdString());
        EXPECT_EQ(layer.LayerType() == LayerTypeGroup, r.group);
        EXPECT_EQ(bool(layer.state() & StateVisible), r.visible);
        ASSERT_TRUE(layer.combiner());
        // The combiner keeps opacity as a fraction and the file as a byte; rounding brings 128 /
        // 255 back to 128, where truncation could give 127.
        EXPECT_EQ(qRound(layer.combiner()->Opacity() * 255), r.opacity);
        EXPECT_EQ(layer.combiner()->Mode(), PsdFileStruct::GetBlendMode(r.key)) << std::hex << r.key;

        const auto maskData = r.channels.find(-2);
        // The mask is read below as 8-bit samples, hence the condition on the depth.
        if (r.hasMask && maskData != r.channels.end() && !maskData->second.isEmpty() &&
            !r.maskBounds.isEmpty() && ref.depth == 8) {
            ASSERT_TRUE(layer.mask());
            const DataChannel& mask = *layer.mask();
            const PointT<int> origin = layer.maskOffset();
            const int w = r.maskBounds.right - r.maskBounds.left;
            for (int y = 0; y < r.maskBounds.bottom - r.maskBounds.top; ++y)
                for (int x = 0; x < w; ++x) {
                    // Mask bounds are in document coordinates, the stored mask starts at its own
                    // offset: with left 10, x 2 and an origin of 4 the sample is at 8. Positions
                    // the stored mask does not cover are passed over.
                    const PointT<int> at(r.maskBounds.left + x - origin.x, r.maskBounds.top + y - origin.y);
                    if (at.x < 0 || at.y < 0 || at.x >= mask.width() || at.y >= mask.height()) continue;
                    ASSERT_EQ(mask.getElementT<quint8>(at), quint8(maskData->second[y * w + x]))
                        << x << "," << y;
                }
            // Right and bottom are exclusive, so this is the first pixel diagonally past the
            // file's rectangle. If our mask reaches that far, it must hold the mask's default
            // colour there.
            const PointT<int> outside(r.maskBounds.right - origin.x, r.maskBounds.bottom - origin.y);
            if (outside.x < mask.width() && outside.y < mask.height()) {
                EXPECT_EQ(mask.getElementT<quint8>(outside), r.maskColor);
            }
        }

        if (r.group || layer.LayerType() != LayerTypeRaster) continue;
        const auto& raster = static_cast<const RasterLayer&>(layer);
        // Comes before the plane is asserted, so a layer without an area may go without pixels.
        if (r.bounds.isEmpty()) continue;
        ASSERT_TRUE(raster.plane());
        const PixelPlane& plane = *raster.plane();
        EXPECT_EQ(raster.offset(), PointT<int>(r.bounds.left, r.bounds.top));
        ASSERT_EQ(plane.size(), SizeT<int>(r.bounds.right - r.bounds.left, r.bounds.bottom - r.bounds.top));
        // The file numbers its colours from 0, so the position in this list turns a channel id
        // into one of ours.
        std::vector<Channel> colours;
        for (Channel id : plane.channelSet(ChannelFilterColor))
            colours.push_back(id);
        for (const auto& [id, bytes] : r.channels) {
            // Drops the mask channels below -1 and ids beyond the colours of the plane: in a grey
            // layer id 1 has no counterpart. Alpha is kept but never inverted, hence the id >= 0
            // further down.
            if (id < -1 || id >= int(colours.size()) || bytes.isEmpty()) continue;
            const Channel channel = id == -1 ? ChannelAlpha : colours[size_t(id)];
            EXPECT_EQ(CompareChannel(*plane.channelReadOnly(channel), bytes, ref.depth, cmyk && id >= 0)
                          .toStdString(),
                      "")
                << "channel " << id;
        }
    }

    // A transparent RGB, grey or CMYK merged image loses its white matte on
    // reading; the reference test compares its colours.
    const bool matted =
        merged.hasChannel(ChannelAlpha) && !AlphaIsUniformlyOpaque(merged) &&
        (ref.mode == 3 || merged.channelSet(ChannelFilterColor).colorSpace() == ColorSpaceGray || cmyk);
    // In the PSD format modes 0 and 2 are bitmap and indexed colour, whose stored data are bits
    // and palette indices, not samples to set against a colour channel.
    if (flat && ref.hasMerged && ref.mode != 0 && ref.mode != 2 && !matted) {
        const Channel first = *merged.channelSet(ChannelFilterColor).begin();
        EXPECT_EQ(CompareChannel(*merged.channelReadOnly(first), ref.merged, ref.depth, cmyk).toStdString(),
                  "")
            << "merged image";
    }
}

// A public file opened as a layered document; no versions when it fails.
snapshots_t FixtureDocument(const char* file)
{
    QFile f(PsdFixtures() + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    FileFormatPSD format;
    snapshots_t snapshots;
    // A fatal ASSERT cannot be used in a function that returns a value, so the callers check for
    // an empty list before they take the front.
    EXPECT_TRUE(format.LoadData(&f, snapshots, nullptr)) << format.LastError().toStdString();
    return snapshots;
}

TEST(PsdFixtureTree, BrokenGroupsHoldTheirLayers)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    for (const char* file : {"broken-groups.psd", "broken-groups.psb"}) {
        SCOPED_TRACE(file);
        const snapshots_t snapshots = FixtureDocument(file);
        ASSERT_FALSE(snapshots.snapshots.isEmpty());
        const LayerGroup& root = *snapshots.snapshots.front().document->root();
        QStringList tree;
        // Goes through the children in stored order, the reverse of Walk, so the expected list
        // starts with "bebek".
        for (const auto& child : root.children()) {
            ASSERT_EQ(child->LayerType(), LayerTypeGroup);
            for (const auto& member : static_cast<const LayerGroup&>(*child).children())
                tree << child->name() + "/" + member->name();
        }
        EXPECT_EQ(tree, (QStringList{"bebek/el sol", "anne/kas"}));
    }
}

TEST(PsdFixtureTree, TransparentGreyMergedImageReadsAsItsOnlyLayer)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files");
    // gray0 holds one normal layer at full opacity over nothing: its merged
    // image is that layer put over white, so once the matte is taken off the
    // two agree within what the stored sample can tell.
    for (const char* file : {"gray0.psd", "gray0.psb"}) {
        SCOPED_TRACE(file);
        const snapshots_t snapshots = FixtureDocument(file);
        ASSERT_FALSE(snapshots.snapshots.isEmpty());
        QFile f(PsdFixtures() + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        FileFormatPSD format;
        PixelPlane merged;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&f, merged, profile, metadata, nullptr, nullptr));
        const LayerGroup& root = *snapshots.snapshots.front().document->root();
        ASSERT_EQ(root.children().size(), 1u);
        ASSERT_EQ(root.children().front()->LayerType(), LayerTypeRaster);
        const auto& layer = static_cast<const RasterLayer&>(*root.children().front());
        const DataChannel& gray = *layer.plane()->channelReadOnly(ChannelGray);
        const DataChannel& alpha = *layer.plane()->channelReadOnly(ChannelAlpha);
        const DataChannel& mergedGray = *merged.channelReadOnly(ChannelGray);
        const DataChannel& mergedAlpha = *merged.channelReadOnly(ChannelAlpha);
        // partial counts the half-transparent pixels that were compared; wrong ends both loops
        // after three failures to keep the output short.
        int partial = 0, wrong = 0;
        for (int y = 0; y < gray.height() && wrong < 3; ++y)
            for (int x = 0; x < gray.width() && wrong < 3; ++x) {
                const PointT<int> at(x + layer.offset().x, y + layer.offset().y);
                if (at.x < 0 || at.y < 0 || at.x >= merged.width() || at.y >= merged.height()) continue;
                const int a = alpha.getElementT<quint8>(PointT<int>(x, y));
                ASSERT_EQ(mergedAlpha.getElementT<quint8>(at), a);
                // Under alpha 0 the merged image shows only the white matte, so the layer's grey
                // cannot be recovered.
                if (a == 0) continue;
                if (a < 255) ++partial;
                // Rounding the stored sample costs up to 0.5, which taking off the matte enlarges
                // by 255 / a; the other 0.5 is for rounding the result. At alpha 255 that allows
                // 1, at alpha 51 it allows 3.
                const double tolerance = 0.5 * 255.0 / a + 0.5;
                const int want = gray.getElementT<quint8>(PointT<int>(x, y));
                const int got = mergedGray.getElementT<quint8>(at);
                if (std::abs(got - want) > tolerance) {
                    ++wrong;
                    ADD_FAILURE() << x << "," << y << ": " << got << " against " << want << " at alpha " << a;
                }
            }
        // Makes sure the test met enough partly transparent pixels; with opaque ones alone the
        // matte would not have been tested.
        EXPECT_GT(partial, 1000);
    }
}

// googletest wants case names that are unique and free of punctuation. "a-b.psd" and "a_b.psd"
// both turn into "a_b_psd", so the index is added; the single case without fixtures is just "_0".
QString CaseName(const ::testing::TestParamInfo<QString>& info)
{
    QString name = info.param.mid(PsdFixtures().size());
    for (QChar& c : name)
        if (!c.isLetterOrNumber()) c = '_';
    return name + "_" + QString::number(info.index);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PsdFixtureTree, ::testing::ValuesIn([] {
                             // The list is kept in a variable because begin and end have to come
                             // from the same list, not from two calls.
                             const QStringList files = PsdFixtureTree::Files();
                             return std::vector<QString>(files.begin(), files.end());
                         }()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return CaseName(info).toStdString();
                         });

} // namespace
