// The separable blend modes against an image editor's own composites: the
// layers of small layered files (three 50 x 50 ellipses at opacity 128 on a
// transparent 64 x 64 canvas) are extracted by a script and composited
// through the layer combiner in 8-bit RGBA; the result must agree with the
// merged image stored in the same file. The double-precision compositing
// formula is held to the stored image too, which shows that the extraction
// gives what the editor composited. Divide's black over black is left out of
// both comparisons: the compositing rule gives B = 1 there, the editor 0.
#include "document/model/LayerCombiner.h"
#include "document/model/tests/CombinerTestSupport.h"
#include "pixels/testsupport/Fixtures.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace CombinerTest;
using Qorva::Document::LayerCombiner;

namespace {

const ChannelSet kRGBA(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);
// Index c is also the byte offset inside an interleaved RGBA pixel, so one loop variable can read
// a file's bytes and address the matching channel. Alpha has to stay last: the formula blends
// indices 0 to 2 and reads index 3 as coverage.
const Channel kIds[4] = {ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha};

// One layer as the script reports it. rgba holds width * height * 4 interleaved bytes, row by row;
// left and top place it on the canvas and may reach past an edge, since both compositing functions
// clip.
struct PsdLayer
{
    int left = 0, top = 0, width = 0, height = 0, opacity = 255;
    QString mode;
    QByteArray rgba;
};

// The layers are kept bottom to top, the order in which both compositing functions walk them.
// merged has the size of the canvas, four bytes per pixel.
struct PsdFile
{
    int width = 0, height = 0;
    std::vector<PsdLayer> layers;
    QByteArray merged;
};

// An unreadable file and an empty one look the same here, so extract() checks sizes after reading
// instead of asking for an error.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the extraction script under the system's own Python; the error text
// when it fails.
QString extract(const QString& psd, PsdFile& out)
{
    // The folder and its files go away when this function returns, so everything needed must be
    // read into `out` before that.
    QTemporaryDir dir;
    if (!dir.isValid()) return "no temporary folder";
    QProcess script;
    // With the error stream merged in, a Python traceback ends up in the text returned on failure.
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(LARKFEN_SYSTEM_PYTHON3, {LARKFEN_PSD_LAYERS_SCRIPT, psd, dir.path()});
    // waitForFinished() is false after 60 seconds and also when the interpreter could not start.
    // The exit code means something only after a normal exit, hence the order of the tests.
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        return "the extraction script failed: " + QString::fromUtf8(script.readAll());
    QString text = QString::fromUtf8(readAll(dir.filePath("layers.txt")));
    QTextStream lines(&text);
    while (!lines.atEnd()) {
        // A line such as "layer 0 7 7 50 50 128 multiply" gives index, left, top, width, height,
        // opacity and mode. Lines of another shape are skipped.
        const QStringList f = lines.readLine().split(' ', Qt::SkipEmptyParts);
        if (f.size() == 3 && f[0] == "canvas") {
            out.width = f[1].toInt();
            out.height = f[2].toInt();
        } else if (f.size() == 8 && f[0] == "layer") {
            PsdLayer l;
            l.left = f[2].toInt();
            l.top = f[3].toInt();
            l.width = f[4].toInt();
            l.height = f[5].toInt();
            l.opacity = f[6].toInt();
            l.mode = f[7];
            l.rgba = readAll(dir.filePath("layer_" + f[1] + ".rgba"));
            // sampleAt() does no bounds check, so the byte count must be right before the layer is
            // used: 50 x 50 needs 10,000 bytes.
            if (l.rgba.size() != l.width * l.height * 4) return "short layer " + f[1];
            out.layers.push_back(l);
        }
    }
    out.merged = readAll(dir.filePath("merged.rgba"));
    // Without a canvas line the expected size is 0, which an unread merged image would match; the
    // test for layers catches an extraction that produced nothing at all.
    if (out.merged.size() != out.width * out.height * 4 || out.layers.empty()) return "incomplete extraction";
    return QString();
}

// An unknown name records a failure without stopping the test, and Normal is returned just so that
// the caller has a valid mode to go on with.
LayerCombiner::eMode modeOf(const QString& name)
{
    if (name == "darken") return LayerCombiner::Darken;
    if (name == "multiply") return LayerCombiner::Multiply;
    if (name == "lighten") return LayerCombiner::Lighten;
    if (name == "screen") return LayerCombiner::Screen;
    if (name == "color_burn") return LayerCombiner::ColorBurn;
    if (name == "color_dodge") return LayerCombiner::ColorDodge;
    if (name == "overlay") return LayerCombiner::Overlay;
    if (name == "hard_light") return LayerCombiner::HardLight;
    if (name == "soft_light") return LayerCombiner::SoftLight;
    if (name == "linear_dodge") return LayerCombiner::LinearDodge;
    if (name == "difference") return LayerCombiner::Difference;
    if (name == "exclusion") return LayerCombiner::Exclusion;
    if (name == "subtract") return LayerCombiner::Subtract;
    if (name == "divide") return LayerCombiner::Divide;
    ADD_FAILURE() << "unexpected mode " << name.toStdString();
    return LayerCombiner::Normal;
}

// The cast matters where char is signed: byte 200 would otherwise read as -56. For width 64, the
// alpha at (2, 1) is byte (64 + 2) * 4 + 3 = 267.
int sampleAt(const QByteArray& rgba, int width, int x, int y, int c)
{
    return static_cast<unsigned char>(rgba[(y * width + x) * 4 + c]);
}

// The canvas composited through the layer combiner: 8-bit RGBA, transparent at first.
QByteArray compositeByCombiner(const PsdFile& file)
{
    PixelPlane canvas(kRGBA, -1, SizeT<int>(file.width, file.height));
    for (const PsdLayer& l : file.layers) {
        PixelPlane src(kRGBA, -1, SizeT<int>(l.width, l.height));
        // Channels are filled one at a time because the plane keeps them apart while the file
        // interleaves them. In a layer 50 wide, an unguarded x = 50 would read the first pixel of
        // the next row.
        for (int c = 0; c < 4; ++c)
            fill<-1>(src, kIds[c], [&](int x, int y) {
                // The fill visits whole tiles; beyond the layer there is nothing.
                return x < l.width && y < l.height ? SampleT<-1>(sampleAt(l.rgba, l.width, x, y, c))
                                                   : SampleT<-1>(0);
            });
        LayerCombiner combiner;
        combiner.SetMode(modeOf(l.mode));
        combiner.SetOpacityCoeff(l.opacity / 255.0f);
        // The region is clipped to the canvas, but Apply() still gets the layer's unclipped
        // corner. For left = -5 and width 50 the region covers columns 0 to 44, and column 0 must
        // show the layer's column 5.
        const RectT<int> onCanvas = RectT<int>(l.left, l.top, l.left + l.width, l.top + l.height) &
                                    RectT<int>(0, 0, file.width, file.height);
        combiner.Apply(canvas, tRegion<int>(onCanvas), src, PointT<int>(l.left, l.top), kRGBA,
                       src.channelReadOnly(ChannelAlpha), true);
    }
    QByteArray out(file.width * file.height * 4, 0);
    for (int c = 0; c < 4; ++c) {
        const DataChannel& ch = *canvas.channelReadOnly(kIds[c]);
        for (int y = 0; y < file.height; ++y)
            for (int x = 0; x < file.width; ++x)
                out[(y * file.width + x) * 4 + c] = char(ch.getElementT<std::uint8_t>(PointT<int>(x, y)));
    }
    return out;
}

// The compositing formula in double precision, rounded to 8 bits at the end.
// Divide takes B = 1 where backdrop and source colour are both black, which
// the editor does not: such elements are marked in `blackDivide` (one flag per
// sample of the canvas), so that the comparisons can leave them out.
QByteArray compositeByFormula(const PsdFile& file, std::vector<bool>* blackDivide = nullptr)
{
    // The caller may pass an empty vector: it is sized here. A flag has the same index as its
    // sample's byte in the image, which compare() relies on.
    if (blackDivide) blackDivide->assign(std::size_t(file.width) * file.height * 4, false);
    // Colours are kept unpremultiplied in 0 to 1, and the canvas starts as transparent black.
    std::vector<double> px(std::size_t(file.width) * file.height * 4, 0.0);
    for (const PsdLayer& l : file.layers) {
        const LayerCombiner::eMode mode = modeOf(l.mode);
        const double k = l.opacity / 255.0;
        // These bounds clip the layer to the canvas and also keep x - l.left and y - l.top inside
        // the layer's bytes.
        for (int y = std::max(0, l.top); y < std::min(file.height, l.top + l.height); ++y)
            for (int x = std::max(0, l.left); x < std::min(file.width, l.left + l.width); ++x) {
                double* p = &px[(std::size_t(y) * file.width + x) * 4];
                const double ab = p[3];
                const double as = k * sampleAt(l.rgba, l.width, x - l.left, y - l.top, 3) / 255.0;
                // Coverage of the union: two samples of 0.5 give 0.5 + 0.5 - 0.25 = 0.75.
                const double ar = ab + as - ab * as;
                // Where both are transparent ar is 0; skipping the colours avoids the division by
                // ar below and leaves them as they were.
                for (int c = 0; c < 3 && ar > 0.0; ++c) {
                    const double cb = p[c];
                    const double cs = sampleAt(l.rgba, l.width, x - l.left, y - l.top, c) / 255.0;
                    // This is Screen, which therefore has no line of its own below; the other
                    // tested modes replace it.
                    double b = cb + cs - cb * cs;
                    if (mode == LayerCombiner::LinearDodge) b = std::min(1.0, cb + cs);
                    if (mode == LayerCombiner::Difference) b = std::fabs(cb - cs);
                    if (mode == LayerCombiner::Exclusion) b = cb + cs - 2.0 * cb * cs;
                    if (mode == LayerCombiner::Subtract) b = std::max(0.0, cb - cs);
                    if (mode == LayerCombiner::Divide) {
                        // A black source always takes the first branch, because cb is never
                        // negative, so there is no division by zero.
                        b = cb >= cs ? 1.0 : cb / cs;
                        // cb is a double and may be tiny without being 0, so it is judged as the
                        // 8-bit value it would round to: 0.001 * 255 rounds to 0. Without coverage
                        // on both sides B has no weight and no flag is needed. A flag stays set,
                        // since later layers build on the differing value.
                        if (blackDivide && ab > 0.0 && as > 0.0 && std::lround(cb * 255.0) == 0 && cs == 0.0)
                            (*blackDivide)[(std::size_t(y) * file.width + x) * 4 + c] = true;
                    }
                    if (mode == LayerCombiner::Darken) b = std::min(cb, cs);
                    if (mode == LayerCombiner::Lighten) b = std::max(cb, cs);
                    if (mode == LayerCombiner::Multiply) b = cb * cs;
                    if (mode == LayerCombiner::ColorBurn)
                        b = cb >= 1.0 ? 1.0 : cs <= 0.0 ? 0.0 : 1.0 - std::min(1.0, (1.0 - cb) / cs);
                    if (mode == LayerCombiner::ColorDodge)
                        b = cb <= 0.0 ? 0.0 : cs >= 1.0 ? 1.0 : std::min(1.0, cb / (1.0 - cs));
                    if (mode == LayerCombiner::HardLight || mode == LayerCombiner::Overlay) {
                        // Overlay is Hard Light with the colours exchanged.
                        const double d = mode == LayerCombiner::HardLight ? cs : cb;
                        const double o = mode == LayerCombiner::HardLight ? cb : cs;
                        b = d <= 0.5 ? 2.0 * o * d : 1.0 - 2.0 * (1.0 - o) * (1.0 - d);
                    }
                    if (mode == LayerCombiner::SoftLight) {
                        // The two pieces meet at cb = 0.25, where both give 0.5. In the next
                        // statement cs = 0.5 leaves the backdrop unchanged from either side.
                        const double dd = cb <= 0.25 ? ((16.0 * cb - 12.0) * cb + 4.0) * cb : std::sqrt(cb);
                        b = cs <= 0.5 ? cb - (1.0 - 2.0 * cs) * cb * (1.0 - cb)
                                      : cb + (2.0 * cs - 1.0) * (dd - cb);
                    }
                    // The weights are backdrop alone, source alone and their overlap; they add up
                    // to ar, so dividing by it gives an unpremultiplied colour again.
                    p[c] = std::min(1.0, ((1 - as) * ab * cb + (1 - ab) * as * cs + ab * as * b) / ar);
                }
                p[3] = ar;
            }
    }
    QByteArray out(int(px.size()), 0);
    // Rounding waits until here so that no error builds up from layer to layer, unlike on the
    // combiner's 8-bit canvas.
    for (std::size_t i = 0; i < px.size(); ++i)
        out[int(i)] = char(int(std::lround(px[i] * 255.0)));
    return out;
}

// Both figures are in 8-bit steps; the mean is taken over the samples compared, not over the whole
// canvas.
struct Difference
{
    int largest = 0;
    double mean = 0.0;
};

// Over the pixels the stored image covers, every channel but the samples
// flagged in `leftOut`.
Difference compare(const PsdFile& file, const QByteArray& got, const std::vector<bool>& leftOut = {})
{
    Difference d;
    long total = 0, count = 0;
    for (int y = 0; y < file.height; ++y)
        for (int x = 0; x < file.width; ++x) {
            // Under zero alpha the colour is invisible, so its bytes may differ without meaning
            // anything.
            if (sampleAt(file.merged, file.width, x, y, 3) == 0) continue;
            for (int c = 0; c < 4; ++c) {
                // An empty vector leaves nothing out. Flags are per sample, so the other channels
                // of a flagged pixel still count.
                if (!leftOut.empty() && leftOut[(std::size_t(y) * file.width + x) * 4 + c]) continue;
                const int e =
                    std::abs(sampleAt(got, file.width, x, y, c) - sampleAt(file.merged, file.width, x, y, c));
                d.largest = std::max(d.largest, e);
                total += e;
                ++count;
            }
        }
    d.mean = count ? double(total) / count : 0.0;
    return d;
}

void saveForLooking(const PsdFile& file, const QByteArray& rgba, const QString& name)
{
    // QImage uses the buffer without copying it, so rgba has to outlive the save. The row length
    // is given because the bytes are packed without padding.
    QImage image(reinterpret_cast<const uchar*>(rgba.constData()), file.width, file.height, file.width * 4,
                 QImage::Format_RGBA8888);
    image.save(name);
}

class BlendModePsd : public ::testing::TestWithParam<const char*>
{
};

TEST_P(BlendModePsd, CombinerAgreesWithTheStoredComposite)
{
    LARKFEN_REQUIRE_FIXTURES("psd-tools/psd_files/blend-modes");
    const QString path = Qorva::TestSupport::FixturePath(QStringLiteral("psd-tools/psd_files/blend-modes/") +
                                                         GetParam() + ".psd");
    PsdFile file;
    const QString error = extract(path, file);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(file.layers.size(), 3u);
    // The script names modes with underscores, the files with hyphens.
    for (const PsdLayer& l : file.layers)
        EXPECT_EQ(l.mode, QString(GetParam()).replace('-', '_'));

    std::vector<bool> blackDivide;
    // The formula runs first because it also yields the flags that both comparisons need.
    const QByteArray byFormula = compositeByFormula(file, &blackDivide);
    const long leftOut = std::count(blackDivide.begin(), blackDivide.end(), true);
    // Only Divide's black over black is left out, and the files have some.
    if (QString(GetParam()) == "divide")
        EXPECT_GT(leftOut, 0);
    else
        EXPECT_EQ(leftOut, 0);
    const Difference formula = compare(file, byFormula, blackDivide);
    EXPECT_LE(formula.largest, 3);
    EXPECT_LE(formula.mean, 0.3);

    const QByteArray combined = compositeByCombiner(file);
    const Difference d = compare(file, combined, blackDivide);
    // The limits are a little wider than the formula's: the combiner's canvas is held in 8 bits
    // between layers.
    EXPECT_LE(d.largest, 4);
    EXPECT_LE(d.mean, 0.5);
    // HasFailure() also sees earlier failures of this test, so the images are written when just
    // the formula or a mode name was wrong.
    if (::testing::Test::HasFailure()) {
        saveForLooking(file, combined, QString("psd-%1-actual.png").arg(GetParam()));
        saveForLooking(file, file.merged, QString("psd-%1-expected.png").arg(GetParam()));
    }
    // The figures go into the test report on success too, which lets a slow drift show before a
    // limit is reached.
    RecordProperty("largest", d.largest);
    RecordProperty("mean", std::to_string(d.mean));
    RecordProperty("formulaLargest", formula.largest);
    RecordProperty("formulaMean", std::to_string(formula.mean));
    RecordProperty("leftOut", int(leftOut));
}

INSTANTIATE_TEST_SUITE_P(Files, BlendModePsd,
                         ::testing::Values("darken", "multiply", "lighten", "screen", "color-burn",
                                           "color-dodge", "overlay", "hard-light", "soft-light",
                                           "linear-dodge", "difference", "exclusion", "subtract", "divide"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest does not allow hyphens in test names: "color-burn"
                             // becomes "colorburn". The results must stay distinct.
                             return QString(info.param).remove('-').toStdString();
                         });

} // namespace
