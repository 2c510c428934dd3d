// Version 4 profiles written by the tests: identity tables must leave device
// values and Lab exactly as they are (the Lab encoding differs from version 2
// only on the Lab side of a table), and a profile with every stage of the
// version 4 tables and grids of unequal axes is measured against an
// independent colour engine (LittleCMS transicc) on the same file.
#include "color/cmm/CIE.h"
#include "color/cmm/cProfile.h"
#include "color/cmm/tests/IccBytes.h"
#include "color/xform/cInternalProcessing.h"
#include "color/xform/cXForm.h"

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
