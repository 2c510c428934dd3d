// Transforms on real profiles from Debian's profile packages, measured
// against an independent colour engine (ArgyllCMS xicclu) on the same files.
// Each comparison skips when the tool or the profile is not installed.
#include "color/cmm/CIE.h"
#include "color/xform/cInternalProcessing.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Qorva::CMM;

namespace {

using Row = std::vector<double>;

// RunEngine exchanges plain float buffers, so these codes have to describe float samples; a code
// for another sample type would make the transform misread src and dst. The rows carry the same
// numbers xicclu reads and prints.
constexpr std::uint32_t kRGBFloat = 0x60018;
constexpr std::uint32_t kCMYKFloat = 0x80020;
constexpr std::uint32_t kLabFloat = 0x40018;

QString ProfileDir()
{
    // An unset and an empty variable both read as an empty array here, so either one selects the
    // default directory.
    const QByteArray dir = qgetenv("LARKFEN_ICC_DIR");
    return dir.isEmpty() ? QStringLiteral("/usr/share/color/icc") : QString::fromLocal8Bit(dir);
}

QString ProfilePath(const char* name)
{
    return ProfileDir() + QLatin1Char('/') + QLatin1String(name);
}

// An empty result means the tool is not on the search path; REQUIRE_XICCLU turns that into a skip.
QString Xicclu()
{
    return QStandardPaths::findExecutable(QStringLiteral("xicclu"));
}

// Runs xicclu with the arguments over the rows; empty on failure.
std::vector<Row> RunXicclu(const QStringList& args, const std::vector<Row>& in, int outputs)
{
    // Fixed notation with six decimals keeps the input free of exponents, and its step of 0.000001
    // is well below one 16-bit count (about 0.000015).
    QByteArray text;
    for (const Row& r : in) {
        for (double v : r)
            text += QByteArray::number(v, 'f', 6) + ' ';
        text += '\n';
    }
    QProcess p;
    p.start(Xicclu(), QStringList{QStringLiteral("-v0")} + args);
    if (!p.waitForStarted()) return {};
    p.write(text);
    // Closing the channel gives xicclu its end of input. Without it the tool would keep waiting
    // for rows and the wait below would run into its 60 second limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) return {};
    std::vector<Row> out;
    // The output ends in a newline, so split() yields a last empty element. It has one part, fewer
    // than the outputs asked for, and is passed over like any other short line.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < outputs) continue;
        Row r;
        for (int i = 0; i < outputs; ++i)
            r.push_back(parts[i].toDouble());
        out.push_back(r);
    }
    // Callers pair input and output rows by index, so a lost or extra line must void the whole
    // result rather than shift the rows after it.
    return out.size() == in.size() ? out : std::vector<Row>{};
}

// Converts float rows through one of our transforms.
std::vector<Row> RunEngine(const cXForm& xform, const std::vector<Row>& in, int inputs, int outputs)
{
    // The formats come from the transform itself, so the buffers are read and written as it was
    // built to expect.
    const cInternalProcessing p(&xform, xform.inputFormat, xform.outputFormat);
    std::vector<Row> out;
    for (const Row& r : in) {
        // Sixteen floats bound both channel counts. The buffers are zeroed anew for each row, so
        // nothing carries over from the row before.
        float src[16] = {}, dst[16] = {};
        for (int i = 0; i < inputs; ++i)
            src[i] = float(r[std::size_t(i)]);
        p.Do(src, dst, 1);
        out.emplace_back(dst, dst + outputs);
    }
    return out;
}

// Plain Euclidean distance over the first three components (dE76). It means a colour difference
// only when both rows are Lab, so device values have to be converted first.
double DeltaE(const Row& a, const Row& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

struct Stats
{
    double mean = 0;
    double max = 0;
};

// Rows are paired by index over the length of a: b needs at least as many rows, and a must not be
// empty, since the mean divides by its size.
Stats Compare(const std::vector<Row>& a, const std::vector<Row>& b)
{
    Stats s;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = DeltaE(a[i], b[i]);
        s.mean += d;
        s.max = std::max(s.max, d);
    }
    s.mean /= double(a.size());
    return s;
}

// Counts from 0 to steps^channels - 1 and reads the digits of the counter in base steps, first
// channel fastest. With Grid(3, 11), row 13 has the digits 2, 1, 0 and becomes 0.2, 0.1, 0. steps
// must be at least 2, because steps - 1 is the divisor.
std::vector<Row> Grid(int channels, int steps)
{
    std::vector<Row> rows;
    int total = 1;
    for (int c = 0; c < channels; ++c)
        total *= steps;
    for (int i = 0; i < total; ++i) {
        Row r;
        int k = i;
        for (int c = 0; c < channels; ++c) {
            r.push_back(double(k % steps) / double(steps - 1));
            k /= steps;
        }
        rows.push_back(r);
    }
    return rows;
}

// Returns null both for an absent file and for one that Load rejects. The skip itself is left to
// the caller, because GTEST_SKIP returns only from the function it stands in.
cProfile::ptr_t LoadOrSkip(const char* name)
{
    const QString path = ProfilePath(name);
    if (!QFile::exists(path)) return cProfile::ptr_t();
    cProfile::ptr_t p(new cProfile);
    if (!p->Load(path)) return cProfile::ptr_t();
    return p;
}

cProfile::ptr_t Lab()
{
    sCIExyY d50;
    d50.Set(sCIEXYZ{kD50X, kD50Y, kD50Z});
    return cProfile::CreateLab(&d50);
}

// A macro rather than a function, since GTEST_SKIP has to return from the test body. The do/while
// makes it a single statement that takes a semicolon.
#define REQUIRE_XICCLU()                                                                                     \
    do {                                                                                                     \
        if (Xicclu().isEmpty()) GTEST_SKIP() << "xicclu (ArgyllCMS) not installed";                          \
    } while (false)

} // namespace

// sRGB to an Adobe RGB compatible space, both matrix-shaper profiles:
// the smelted device-to-device pipeline and its precalculated grid.
TEST(XFormReference, MatrixShaperRGBToRGB)
{
    REQUIRE_XICCLU();
    const cProfile::ptr_t srgb = LoadOrSkip("sRGB.icc");
    const cProfile::ptr_t adobe = LoadOrSkip("compatibleWithAdobeRGB1998.icc");
    if (!srgb || !adobe) {
        GTEST_SKIP() << "icc-profiles-free not installed";
    }
    // Eleven steps per axis: most samples fall between the nodes of a 33-point grid.
    const std::vector<Row> in = Grid(3, 11);
    // The reference goes in two steps, sRGB forward to XYZ and XYZ backward into the second
    // profile, both relative colorimetric like intent 1 below.
    const std::vector<Row> pcs = RunXicclu({"-ff", "-ir", "-px", ProfilePath("sRGB.icc")}, in, 3);
    const std::vector<Row> ref =
        RunXicclu({"-fb", "-ir", "-px", ProfilePath("compatibleWithAdobeRGB1998.icc")}, pcs, 3);
    // One check covers both runs: if the first fails, pcs is empty, and a run over no rows can
    // only give an empty result.
    ASSERT_FALSE(ref.empty());
    const cProfile::ptr_t lab = Lab();
    // One shared converter brings the reference and our own output to Lab. It is not
    // precalculated, so no grid error of its own enters the measurement.
    const cXForm toLab(adobe.get(), kRGBFloat, lab.get(), kLabFloat, 1, XForm_NoPrecalculation, nullptr, 3);
    ASSERT_TRUE(toLab.IsValid());
    const std::vector<Row> refLab = RunEngine(toLab, ref, 3, 3);

    for (const eXForm_Flags flags : {eXForm_Flags(XForm_NoPrecalculation), eXForm_Flags()}) {
        const cXForm x(srgb.get(), kRGBFloat, adobe.get(), kRGBFloat, 1, flags, nullptr, 3);
        ASSERT_TRUE(x.IsValid());
        // Without this check another routine could be chosen and its figures would still be
        // printed and judged as matrix-shaper results.
        if (flags & XForm_NoPrecalculation) {
            EXPECT_TRUE(x.transformRoutine == &cXForm::DoMatrixShaper);
        }
        const std::vector<Row> out = RunEngine(x, in, 3, 3);
        // 16-bit counts are compared where the reference is above 1%: below
        // that the inverse gamma of the output curve is so steep that linear
        // differences far below one 16-bit step turn into many counts.
        double maxCounts = 0;
        for (std::size_t i = 0; i < out.size(); ++i)
            for (std::size_t c = 0; c < 3; ++c)
                if (ref[i][c] >= 0.01)
                    maxCounts = std::max(maxCounts, std::fabs(out[i][c] - ref[i][c]) * 65535.0);
        const Stats s = Compare(RunEngine(toLab, out, 3, 3), refLab);
        std::printf("[figures] sRGB->AdobeRGB %s: dE76 mean %.4f max %.4f, max 16-bit counts %.1f\n",
                    (flags & XForm_NoPrecalculation) ? "matrix-shaper" : "precalculated", s.mean, s.max,
                    maxCounts);
        // 64 counts are about 0.001 of full scale. The precalculated run interpolates between
        // nodes, so it is held to dE limits alone and its counts are just printed.
        if (flags & XForm_NoPrecalculation) {
            EXPECT_LT(s.max, 0.5);
            EXPECT_LE(maxCounts, 64.0);
        } else {
            EXPECT_LT(s.mean, 0.2);
            EXPECT_LT(s.max, 1.0);
        }
    }
}

// CMYK LUT profiles: device to Lab (A2B) and Lab to device (B2A), both
// compared in Lab (B2A results are read back through the reference's A2B).
class XFormReferenceCMYK : public ::testing::TestWithParam<const char*>
{
};

TEST_P(XFormReferenceCMYK, LUTDirections)
{
    REQUIRE_XICCLU();
    QString path = ProfilePath(GetParam());
    cProfile::ptr_t cmyk;
    // The directory is deleted with this object, so it has to live in the test body until the last
    // xicclu run has read the copied profile.
    QTemporaryDir scratch;
    if (QString::fromLatin1(GetParam()) == QLatin1String("builtin")) {
        cmyk = cProfile::Create_CMYK();
        ASSERT_TRUE(cmyk);
        ASSERT_TRUE(scratch.isValid()) << scratch.errorString().toStdString();
        path = scratch.filePath(QStringLiteral("cmyk.icc"));
        // xicclu is a separate process and cannot open a Qt resource path, so the profile is
        // copied to a real file first.
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/profile/cmyk.icc"), path));
    } else {
        cmyk = LoadOrSkip(GetParam());
        if (!cmyk) {
            GTEST_SKIP() << "profile not installed";
        }
    }
    const cProfile::ptr_t lab = Lab();

    const std::vector<Row> device = Grid(4, 6);
    const std::vector<Row> refLab = RunXicclu({"-ff", "-ir", "-pl", path}, device, 3);
    ASSERT_FALSE(refLab.empty());
    const cXForm a2b(cmyk.get(), kCMYKFloat, lab.get(), kLabFloat, 1, XForm_NoPrecalculation, nullptr, 3);
    ASSERT_TRUE(a2b.IsValid());
    const Stats sa = Compare(RunEngine(a2b, device, 4, 3), refLab);

    std::vector<Row> labIn;
    // Maps the unit grid to L 5 to 95 and a, b -60 to 60; the middle row 0.5, 0.5, 0.5 becomes the
    // neutral 50, 0, 0.
    for (const Row& r : Grid(3, 9))
        labIn.push_back(Row{5.0 + 90.0 * r[0], -60.0 + 120.0 * r[1], -60.0 + 120.0 * r[2]});
    const std::vector<Row> refDevice = RunXicclu({"-fb", "-ir", "-pl", path}, labIn, 4);
    ASSERT_FALSE(refDevice.empty());
    const cXForm b2a(lab.get(), kLabFloat, cmyk.get(), kCMYKFloat, 1, XForm_NoPrecalculation, nullptr, 3);
    ASSERT_TRUE(b2a.IsValid());
    const std::vector<Row> ourDevice = RunEngine(b2a, labIn, 3, 4);
    // Different ink mixes can print the same colour, so the device values are not compared
    // directly. Both sets pass through the same forward table, and the distance is taken in Lab.
    const Stats sb = Compare(RunXicclu({"-ff", "-ir", "-pl", path}, ourDevice, 3),
                             RunXicclu({"-ff", "-ir", "-pl", path}, refDevice, 3));
    std::printf("[figures] %s: A2B dE76 mean %.4f max %.4f; B2A dE76 mean %.4f max %.4f\n", GetParam(),
                sa.mean, sa.max, sb.mean, sb.max);
    // Only the means are bounded; the maxima are printed for information.
    EXPECT_LT(sa.mean, 0.3);
    EXPECT_LT(sb.mean, 0.5);
}

// Apart from "builtin", a value is a path below ProfileDir().
INSTANTIATE_TEST_SUITE_P(Profiles, XFormReferenceCMYK,
                         ::testing::Values("builtin", "ghostscript/default_cmyk.icc"));

// sRGB to a CMYK press, precalculated into one grid, against the reference
// chain sRGB -> Lab -> CMYK; both CMYK results read back to Lab by the reference.
TEST(XFormReference, PrecalculatedRGBToCMYK)
{
    REQUIRE_XICCLU();
    const cProfile::ptr_t srgb = LoadOrSkip("sRGB.icc");
    if (!srgb) {
        GTEST_SKIP() << "icc-profiles-free not installed";
    }
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    ASSERT_TRUE(cmyk);
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid()) << scratch.errorString().toStdString();
    const QString path = scratch.filePath(QStringLiteral("cmyk.icc"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/profile/cmyk.icc"), path));

    // With 33 nodes an input of 0.1 lies at 3.2 of the 32 intervals, so it has to be interpolated;
    // of the eleven steps just 0, 0.5 and 1 hit a node.
    const std::vector<Row> in = Grid(3, 11);
    const std::vector<Row> pcs = RunXicclu({"-ff", "-ir", "-pl", ProfilePath("sRGB.icc")}, in, 3);
    const std::vector<Row> ref = RunXicclu({"-fb", "-ir", "-pl", path}, pcs, 4);
    ASSERT_FALSE(ref.empty());
    // x and direct differ only in the flag, so the distance between their results isolates what
    // the grid adds.
    const cXForm x(srgb.get(), kRGBFloat, cmyk.get(), kCMYKFloat, 1, eXForm_Flags(), nullptr, 3);
    const cXForm direct(srgb.get(), kRGBFloat, cmyk.get(), kCMYKFloat, 1, XForm_NoPrecalculation, nullptr, 3);
    ASSERT_TRUE(x.IsValid());
    ASSERT_TRUE(direct.IsValid());
    const QStringList forward{"-ff", "-ir", "-pl", path};
    const std::vector<Row> refLab = RunXicclu(forward, ref, 3);
    const std::vector<Row> precalcLab = RunXicclu(forward, RunEngine(x, in, 3, 4), 3);
    const std::vector<Row> directLab = RunXicclu(forward, RunEngine(direct, in, 3, 4), 3);
    const Stats sp = Compare(precalcLab, refLab);
    const Stats sd = Compare(directLab, refLab);
    const Stats grid = Compare(precalcLab, directLab);
    std::printf(
        "[figures] sRGB->CMYK vs reference: precalculated dE76 mean %.4f max %.4f, unprecalculated mean %.4f "
        "max %.4f; precalculated vs unprecalculated mean %.4f max %.4f\n",
        sp.mean, sp.max, sd.mean, sd.max, grid.mean, grid.max);
    // The table path (B2A) is held to the LUT figure; the grid that
    // precalculation adds is held to the precalculation figure.
    EXPECT_LT(sd.mean, 0.5);
    // This bound is not implied by the other two: a mean of 0.5 for the direct path plus 0.2 for
    // the grid would still allow 0.7.
    EXPECT_LT(sp.mean, 0.5);
    EXPECT_LT(grid.mean, 0.2);
    EXPECT_LT(grid.max, 1.0);
}
