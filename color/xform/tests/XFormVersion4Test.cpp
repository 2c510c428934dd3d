// Version 4 profiles written by the tests: identity tables must leave device
// values and Lab exactly as they are (the Lab encoding differs from version 2
// only on the Lab side of a table), and a profile with every stage of the
// version 4 tables and grids of unequal axes is measured against an
// independent colour engine (LittleCMS transicc) on the same file.
#include "color/cmm/CIE.h"
#include "color/xform/cInternalProcessing.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"
#include "color/xform/tests/IccBytes.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Qorva::CMM;
using namespace Qorva::CMM::Test;

namespace {

constexpr std::uint32_t kRGB8 = 0x60019;
constexpr std::uint32_t kRGB16 = 0x6001A;
constexpr std::uint32_t kRGBFloat = 0x60018;
constexpr std::uint32_t kLab16 = 0x4001A;
constexpr std::uint32_t kLabFloat = 0x40018;
constexpr int kRelative = 1;

using Row = std::vector<double>;

HeaderFields Version4(const char* deviceClass, const char* colorSpace)
{
    HeaderFields h;
    h.version = 0x04300000;
    h.deviceClass = deviceClass;
    h.colorSpace = colorSpace;
    h.pcs = "Lab ";
    return h;
}

QByteArray IdentityCurves()
{
    return CurveElement(0) + CurveElement(0) + CurveElement(0);
}

cProfile::ptr_t LoadOrFail(const QByteArray& bytes)
{
    cProfile::ptr_t p(new cProfile);
    if (!p->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size()))
        return cProfile::ptr_t();
    return p;
}

cProfile::ptr_t Lab()
{
    sCIExyY d50;
    d50.Set(sCIEXYZ{kD50X, kD50Y, kD50Z});
    return cProfile::CreateLab(&d50);
}

// An RGB display profile whose tables are identities: device words are the
// version 4 Lab words.
QByteArray IdentityRGBProfile()
{
    const V4Stages curvesOnly{IdentityCurves(), {}, {}, {}, {}};
    return Profile({{"wtpt", D50WhiteElement()},
                    {"A2B0", V4Element("mAB ", 3, 3, curvesOnly)},
                    {"B2A0", V4Element("mBA ", 3, 3, curvesOnly)}},
                   Version4("mntr", "RGB "));
}

} // namespace

// Lab (L, a, b) through the identity PCS-to-device table is the version 4
// encoding (L / 100, (a + 128) / 255, (b + 128) / 255) in every sample size:
// white stays 255, 65535 and 1.0, and no device value is rescaled.
TEST(Version4Tables, IdentityDeviceTableKeepsDeviceValues)
{
    const cProfile::ptr_t rgb = LoadOrFail(IdentityRGBProfile());
    ASSERT_TRUE(rgb);
    const cProfile::ptr_t lab = Lab();
    const cXForm to8(lab.get(), kLabFloat, rgb.get(), kRGB8, kRelative, XForm_NoPrecalculation, nullptr, 3);
    const cXForm to16(lab.get(), kLabFloat, rgb.get(), kRGB16, kRelative, XForm_NoPrecalculation, nullptr, 3);
    const cXForm toFloat(lab.get(), kLabFloat, rgb.get(), kRGBFloat, kRelative, XForm_NoPrecalculation,
                         nullptr, 3);
    const cXForm back(rgb.get(), kRGBFloat, lab.get(), kLabFloat, kRelative, XForm_NoPrecalculation, nullptr,
                      3);
    ASSERT_TRUE(to8.IsValid() && to16.IsValid() && toFloat.IsValid() && back.IsValid());
    const cInternalProcessing p8(&to8, to8.inputFormat, to8.outputFormat);
    const cInternalProcessing p16(&to16, to16.inputFormat, to16.outputFormat);
    const cInternalProcessing pf(&toFloat, toFloat.inputFormat, toFloat.outputFormat);
    const cInternalProcessing pb(&back, back.inputFormat, back.outputFormat);

    const std::array<std::array<float, 3>, 5> labs{
        {{100, 0, 0}, {0, 0, 0}, {50, 60, -60}, {75, -100, 90}, {30, 127, -128}}};
    for (const auto& l : labs) {
        const double expected[3] = {l[0] / 100.0, (l[1] + 128) / 255.0, (l[2] + 128) / 255.0};
        unsigned char out8[3];
        std::uint16_t out16[3];
        float outF[3];
        p8.Do(l.data(), out8, 1);
        p16.Do(l.data(), out16, 1);
        pf.Do(l.data(), outF, 1);
        for (int c = 0; c < 3; ++c) {
            // Within half a step: halfway values (L 50 is 127.5) may go either way.
            EXPECT_NEAR(out8[c], expected[c] * 255, 0.51)
                << l[0] << " " << l[1] << " " << l[2] << " channel " << c;
            EXPECT_NEAR(out16[c], expected[c] * 65535, 1.0)
                << l[0] << " " << l[1] << " " << l[2] << " channel " << c;
            EXPECT_NEAR(outF[c], expected[c], 1.0 / 65535)
                << l[0] << " " << l[1] << " " << l[2] << " channel " << c;
        }
        // And the identity device-to-PCS table reads the device values back as that Lab.
        float labBack[3];
        pb.Do(outF, labBack, 1);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(labBack[c], l[c], 0.01) << l[0] << " " << l[1] << " " << l[2] << " channel " << c;
    }
    // White exactly, in 16 bits as in 8.
    const float whiteLab[3] = {100, 0, 0};
    std::uint16_t white16[3];
    p16.Do(whiteLab, white16, 1);
    EXPECT_EQ(white16[0], 65535);
    EXPECT_EQ(white16[1], 0x8080);
    EXPECT_EQ(white16[2], 0x8080);
}

// An identity abstract profile (Lab to Lab) returns its input in both
// directions of the transform: its table reads and writes Lab in the version 4
// encoding, and both sides are converted.
TEST(Version4Tables, IdentityAbstractProfileReturnsItsInput)
{
    const QByteArray bytes = Profile(
        {{"wtpt", D50WhiteElement()}, {"A2B0", V4Element("mAB ", 3, 3, {IdentityCurves(), {}, {}, {}, {}})}},
        Version4("abst", "Lab "));
    const cProfile::ptr_t abstract = LoadOrFail(bytes);
    ASSERT_TRUE(abstract);
    const cProfile::ptr_t lab = Lab();
    const cXForm asInput(abstract.get(), kLab16, lab.get(), kLab16, kRelative, XForm_NoPrecalculation,
                         nullptr, 3);
    const cXForm asOutput(lab.get(), kLab16, abstract.get(), kLab16, kRelative, XForm_NoPrecalculation,
                          nullptr, 3);
    ASSERT_TRUE(asInput.IsValid());
    ASSERT_TRUE(asOutput.IsValid());
    const cInternalProcessing pi(&asInput, asInput.inputFormat, asInput.outputFormat);
    const cInternalProcessing po(&asOutput, asOutput.inputFormat, asOutput.outputFormat);

    // Version 2 words: white, (50, 60, -60), black, then a spread of colours.
    std::vector<std::array<std::uint16_t, 3>> words{
        {0xFF00, 0x8000, 0x8000}, {0x7F80, 0xBC00, 0x4400}, {0, 0x8000, 0x8000}};
    std::uint32_t seed = 7;
    for (int k = 0; k < 500; ++k) {
        std::array<std::uint16_t, 3> w;
        for (int c = 0; c < 3; ++c) {
            seed = seed * 1664525u + 1013904223u;
            w[std::size_t(c)] = std::uint16_t((seed >> 16) % 0xFF01);
        }
        words.push_back(w);
    }
    for (const cInternalProcessing* p : {&pi, &po}) {
        int worst = 0;
        for (const auto& w : words) {
            std::uint16_t out[3];
            p->Do(w.data(), out, 1);
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(out[c]) - int(w[std::size_t(c)])));
        }
        EXPECT_LE(worst, 1) << (p == &pi ? "abstract as input" : "abstract as output");
    }
}

namespace {

// Device to Lab: A curves, a 9 x 11 x 7 grid, M curves, matrix with offsets, B curves.
QByteArray EveryStageAtoB()
{
    const double m[9] = {0.90, 0.05, 0.03, 0.02, 0.85, 0.10, 0.05, 0.04, 0.80};
    const double offset[3] = {0.01, 0.02, 0.05};
    V4Stages s;
    s.a =
        GammaElement(2.2) + CurveElement(256, [](double x) { return std::pow(x, 1.8); }) + GammaElement(2.0);
    s.grid = GridElement({9, 11, 7}, 3, [](const double* x, double* y) {
        y[0] = 0.1 + 0.8 * (0.25 * x[0] + 0.6 * x[1] + 0.15 * x[2]);
        y[1] = 0.5 + 0.35 * (x[0] - x[1]) + 0.05 * x[0] * x[2];
        y[2] = 0.5 + 0.35 * (x[1] - x[2]) - 0.04 * x[0] * x[1];
    });
    s.m = CurveElement(1024, [](double x) { return 0.9 * x + 0.1 * x * x; }) + GammaElement(1.0) +
          CurveElement(512, [](double x) { return 0.85 * x + 0.15 * x * x; });
    s.matrix = MatrixElement(m, offset);
    s.b = CurveElement(512, [](double x) { return 0.95 * x + 0.05 * x * x; }) + GammaElement(1.0) +
          CurveElement(0);
    return V4Element("mAB ", 3, 3, s);
}

// Lab to device: B curves, matrix with offsets, M curves, an 11 x 7 x 9 grid, A curves.
QByteArray EveryStageBtoA()
{
    const double m[9] = {0.95, 0.02, 0.01, 0.01, 0.90, 0.05, 0.02, 0.03, 0.90};
    const double offset[3] = {0.01, 0.02, 0.03};
    V4Stages s;
    s.b = CurveElement(256, [](double x) { return 0.9 * x + 0.1 * x * x; }) + GammaElement(1.0) +
          CurveElement(0);
    s.matrix = MatrixElement(m, offset);
    s.m = CurveElement(1024, [](double x) { return 0.85 * x + 0.15 * x * x; }) + CurveElement(0) +
          CurveElement(1024, [](double x) { return 0.9 * x + 0.1 * x * x; });
    s.grid = GridElement({11, 7, 9}, 3, [](const double* x, double* y) {
        y[0] = 0.2 + 0.6 * x[0] + 0.3 * (x[1] - 0.5);
        y[1] = 0.2 + 0.6 * x[0] - 0.2 * (x[1] - 0.5) - 0.1 * (x[2] - 0.5) + 0.05 * x[0] * x[1];
        y[2] = 0.2 + 0.6 * x[0] - 0.3 * (x[2] - 0.5);
    });
    s.a = GammaElement(1 / 2.2) + CurveElement(1024, [](double x) { return std::pow(x, 1 / 1.8); }) +
          GammaElement(0.5);
    return V4Element("mBA ", 3, 3, s);
}

QString Transicc()
{
    return QStandardPaths::findExecutable(QStringLiteral("transicc"));
}

// Runs transicc (unprecalculated, relative colorimetric) over the rows; empty on failure.
std::vector<Row> RunTransicc(const QString& from, const QString& to, const std::vector<Row>& in, int outputs)
{
    QByteArray text;
    for (const Row& r : in) {
        for (double v : r)
            text += QByteArray::number(v, 'f', 6) + ' ';
        text += '\n';
    }
    QProcess p;
    p.start(Transicc(),
            {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("0"), QStringLiteral("-t"),
             QStringLiteral("1"), QStringLiteral("-i"), from, QStringLiteral("-o"), to});
    if (!p.waitForStarted()) return {};
    p.write(text);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) return {};
    std::vector<Row> out;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() != outputs) continue;
        Row r;
        bool ok = true;
        for (const QByteArray& part : parts)
            r.push_back(ok ? part.toDouble(&ok) : 0);
        if (ok) out.push_back(r);
    }
    return out.size() == in.size() ? out : std::vector<Row>{};
}

std::vector<Row> RunEngine(const cXForm& xform, const std::vector<Row>& in, int outputs, double inScale,
                           double outScale)
{
    const cInternalProcessing p(&xform, xform.inputFormat, xform.outputFormat);
    std::vector<Row> out;
    for (const Row& r : in) {
        float src[16] = {}, dst[16] = {};
        for (std::size_t i = 0; i < r.size(); ++i)
            src[i] = float(r[i] * inScale);
        p.Do(src, dst, 1);
        Row o;
        for (int i = 0; i < outputs; ++i)
            o.push_back(dst[i] * outScale);
        out.push_back(o);
    }
    return out;
}

struct Stats
{
    double mean = 0;
    double max = 0;
};

Stats DeltaE76(const std::vector<Row>& a, const std::vector<Row>& b)
{
    Stats s;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d =
            std::sqrt((a[i][0] - b[i][0]) * (a[i][0] - b[i][0]) + (a[i][1] - b[i][1]) * (a[i][1] - b[i][1]) +
                      (a[i][2] - b[i][2]) * (a[i][2] - b[i][2]));
        s.mean += d;
        s.max = std::max(s.max, d);
    }
    s.mean /= double(std::max<std::size_t>(a.size(), 1));
    return s;
}

} // namespace

// A version 4 RGB profile with every stage of both table types and grids of
// unequal axes, both directions against transicc. Device-to-Lab results are
// compared as they are; Lab-to-device results are read back to Lab by the
// reference, so both figures are CIE76 differences.
TEST(Version4Reference, EveryStageAndUnequalGridsAgainstTransicc)
{
    if (Transicc().isEmpty()) GTEST_SKIP() << "transicc (LittleCMS) not installed";
    const QByteArray bytes =
        Profile({{"wtpt", D50WhiteElement()}, {"A2B0", EveryStageAtoB()}, {"B2A0", EveryStageBtoA()}},
                Version4("mntr", "RGB "));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("every-stage-v4.icc"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    const cProfile::ptr_t rgb = LoadOrFail(bytes);
    ASSERT_TRUE(rgb);
    const cProfile::ptr_t lab = Lab();
    const QString labName = QStringLiteral("*Lab");

    // transicc reads and writes RGB as 0 to 255, the engine's float format 0 to 1.
    std::vector<Row> device;
    for (int i = 0; i < 11 * 11 * 11; ++i)
        device.push_back(Row{25.5 * (i % 11), 25.5 * (i / 11 % 11), 25.5 * (i / 121)});
    const std::vector<Row> refLab = RunTransicc(path, labName, device, 3);
    ASSERT_FALSE(refLab.empty());
    const cXForm a2b(rgb.get(), kRGBFloat, lab.get(), kLabFloat, kRelative, XForm_NoPrecalculation, nullptr,
                     3);
    ASSERT_TRUE(a2b.IsValid());
    const Stats sa = DeltaE76(RunEngine(a2b, device, 3, 1 / 255.0, 1), refLab);

    std::vector<Row> labIn;
    for (int i = 0; i < 9 * 9 * 9; ++i)
        labIn.push_back(
            Row{5.0 + 90.0 * (i % 9) / 8, -60.0 + 120.0 * (i / 9 % 9) / 8, -60.0 + 120.0 * (i / 81) / 8});
    const std::vector<Row> refDevice = RunTransicc(labName, path, labIn, 3);
    ASSERT_FALSE(refDevice.empty());
    const cXForm b2a(lab.get(), kLabFloat, rgb.get(), kRGBFloat, kRelative, XForm_NoPrecalculation, nullptr,
                     3);
    ASSERT_TRUE(b2a.IsValid());
    const std::vector<Row> ourDevice = RunEngine(b2a, labIn, 3, 1, 255.0);
    const Stats sb =
        DeltaE76(RunTransicc(path, labName, ourDevice, 3), RunTransicc(path, labName, refDevice, 3));

    std::printf("[figures] version 4 every-stage profile vs transicc: A2B dE76 mean %.4f max %.4f; B2A dE76 "
                "mean %.4f "
                "max %.4f\n",
                sa.mean, sa.max, sb.mean, sb.max);
    EXPECT_LE(sa.mean, 0.05);
    EXPECT_LE(sb.mean, 0.05);
}
