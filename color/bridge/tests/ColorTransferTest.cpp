// Planes copied across colour spaces and profiles: RGB 8-bit with sRGB into
// linear-light RGB 16-bit, into Gray and into Lab, compared with a
// straightforward float computation of the same colours; alpha copied
// unconverted, channels the target lacks skipped.
#include "color/bridge/ColorManagedCopy.h"
#include "color/bridge/ConvertingTransfers.h"
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cGammaTable.h"
#include "pixels/core/PixelFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace Qorva {
namespace DataStorage {
namespace {

using CMM::cProfile;
using Mat = std::array<double, 9>;

// 65 is one past 64, so the last row and column fall outside any whole number of power-of-two
// blocks. Source, the reading buffers and the loops of the copy tests share this side.
constexpr int kSide = 65;

const unsigned char kColours[][3] = {{255, 255, 255}, {200, 30, 40},   {30, 180, 60},  {40, 60, 210},
                                     {128, 128, 128}, {250, 220, 90},  {90, 200, 220}, {180, 80, 200},
                                     {60, 60, 60},    {240, 150, 120}, {20, 100, 140}, {160, 170, 30}};
constexpr int kColourCount = int(sizeof kColours / sizeof kColours[0]);

// Neighbours differ: a step in x moves the index by 1, a step in y by 7. Since 7 and 12 share no
// factor, twelve pixels in a row or in a column meet all twelve colours, so a shifted or swapped
// pixel shows up. For example (5, 1) gives 12 % 12 = 0, which is white. Negative coordinates could
// give a negative index.
int ColourAt(int x, int y)
{
    return (x + 7 * y) % kColourCount;
}

// Takes an sRGB value scaled to 0..1 and returns linear light in the same range, with the straight
// segment near black. An input of 128 / 255 = 0.502 gives about 0.216.
double Decode(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

Mat Mul(const Mat& a, const Mat& b)
{
    // The value-initialised result matters, because the loops add into it. Matrices are stored row
    // by row, so element (i, j) sits at i * 3 + j.
    Mat r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
    return r;
}

// Cofactors, already transposed, over the determinant. The determinant isn't tested, so the matrix
// has to be invertible; the primaries and the Bradford matrix used here are.
Mat Inverse(const Mat& m)
{
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    return {(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det,
            (m[1] * m[5] - m[2] * m[4]) / det, (m[5] * m[6] - m[3] * m[8]) / det,
            (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
            (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det,
            (m[0] * m[4] - m[1] * m[3]) / det};
}

// sRGB's linear RGB to D50 XYZ: the primaries' matrix for the D65 white,
// chromatically adapted with the Bradford transform.
Mat SRGBToD50()
{
    const double xy[3][2] = {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};
    const double wx = 0.3127, wy = 0.3290;
    Mat p{};
    // Each column becomes the XYZ of one primary at Y = 1, from X = x / y and Z = (1 - x - y) / y.
    // Red, for instance, gives 0.64 / 0.33 = 1.94, 1 and 0.03 / 0.33 = 0.09.
    for (int c = 0; c < 3; ++c) {
        p[0 * 3 + c] = xy[c][0] / xy[c][1];
        p[1 * 3 + c] = 1.0;
        p[2 * 3 + c] = (1 - xy[c][0] - xy[c][1]) / xy[c][1];
    }
    const double w[3] = {wx / wy, 1.0, (1 - wx - wy) / wy};
    const Mat pi = Inverse(p);
    // The amounts of the three primaries that add up to the white, solved as the inverse of the
    // unscaled matrix times the white. Scaling column c by s[c] then makes linear RGB (1, 1, 1)
    // land exactly on the D65 white.
    double s[3];
    for (int i = 0; i < 3; ++i)
        s[i] = pi[i * 3] * w[0] + pi[i * 3 + 1] * w[1] + pi[i * 3 + 2] * w[2];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p[r * 3 + c] *= s[c];
    const Mat brad{0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
    const double d50[3] = {0.9642, 1.0, 0.8249};
    double ws[3], wd[3];
    // Both whites are taken into Bradford's cone space. The ratios of these responses are the
    // gains that turn the source white into D50.
    for (int i = 0; i < 3; ++i) {
        ws[i] = brad[i * 3] * w[0] + brad[i * 3 + 1] * w[1] + brad[i * 3 + 2] * w[2];
        wd[i] = brad[i * 3] * d50[0] + brad[i * 3 + 1] * d50[1] + brad[i * 3 + 2] * d50[2];
    }
    const Mat scale{wd[0] / ws[0], 0, 0, 0, wd[1] / ws[1], 0, 0, 0, wd[2] / ws[2]};
    // Read from right to left: RGB to XYZ, into cone space, scaled, and back to XYZ. RGB (1, 1, 1)
    // therefore ends on (0.9642, 1, 0.8249), the white ReferenceLab divides by, so white yields L
    // 100 with a and b at 0.
    return Mul(Mul(Inverse(brad), Mul(scale, brad)), p);
}

// Works in doubles from 8-bit sRGB through linear light and D50 XYZ, and returns plain Lab units
// with L from 0 to 100. Callers must decode 16-bit samples to these units before comparing.
void ReferenceLab(const unsigned char* rgb, double lab[3])
{
    static const Mat m = SRGBToD50();
    double lin[3], xyz[3];
    for (int i = 0; i < 3; ++i)
        lin[i] = Decode(rgb[i] / 255.0);
    for (int i = 0; i < 3; ++i)
        xyz[i] = m[i * 3] * lin[0] + m[i * 3 + 1] * lin[1] + m[i * 3 + 2] * lin[2];
    const double white[3] = {0.9642, 1.0, 0.8249};
    double f[3];
    for (int i = 0; i < 3; ++i) {
        const double t = xyz[i] / white[i];
        // The cube root and the straight line meet at the threshold: t = 216 / 24389 gives 6 / 29
        // = 0.2069 from the root and (8 + 16) / 116 = 0.2069 from the line.
        f[i] = t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    }
    lab[0] = 116.0 * f[1] - 16.0;
    lab[1] = 500.0 * (f[0] - f[1]);
    lab[2] = 200.0 * (f[1] - f[2]);
}

// Uses just the middle row of the matrix, which is the Y row. Its coefficients add up to 1, so
// white gives 1 and a neutral colour gives its own decoded value.
double ReferenceY(const unsigned char* rgb)
{
    static const Mat m = SRGBToD50();
    return m[3] * Decode(rgb[0] / 255.0) + m[4] * Decode(rgb[1] / 255.0) + m[5] * Decode(rgb[2] / 255.0);
}

// The list is taken by value because the end marker is appended to it. The constructor gets a bare
// pointer without a length, so callers pass the channels alone and the marker is added here.
PixelFormat Format(std::vector<int> ids, ChannelType type)
{
    ids.push_back(ChannelListEnd);
    return PixelFormat(ids.data(), type);
}

// 65 x 65 RGB, Alpha, Mask 8-bit with the sRGB profile; alpha and mask vary per pixel.
PixelPlane Source()
{
    const PixelFormat f =
        Format({ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask}, ChannelTypeUInt8);
    PixelPlane plane(f, SizeT<int>(kSide, kSide), ManagerCMM_Profile()->Get(QStringLiteral("*sRGB")));
    std::vector<unsigned char> pixels(std::size_t(kSide * kSide * 5));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            unsigned char* p = &pixels[std::size_t((y * kSide + x) * 5)];
            const unsigned char* c = kColours[ColourAt(x, y)];
            p[0] = c[0], p[1] = c[1], p[2] = c[2];
            // The sum reaches 64 * 3 + 64 = 256 at the last pixel and wraps to 0 in the cast. The
            // tests mask their expected alpha with 0xFF for that reason.
            p[3] = static_cast<unsigned char>(x * 3 + y);
            p[4] = 77;
        }
    setData(plane, RectT<int>(0, 0, kSide, kSide), pixels.data(), kSide * 5, f);
    return plane;
}

// T has to be the sample type of f, since the buffer is sized in samples while the row stride is
// given in bytes. No profile or converter is passed, so the stored values come back in the layout
// of f.
template <class T> std::vector<T> Read(const PixelPlane& plane, const PixelFormat& f)
{
    std::vector<T> out(std::size_t(kSide * kSide * f.count));
    getData(plane, RectT<int>(0, 0, kSide, kSide), out.data(), unsigned(kSide * f.pixelSize), f);
    return out;
}

TEST(ColourManagedCopy, RGBIntoLinearRGB16)
{
    CMM::sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    // These are sRGB's own primaries and the white is close to D65, so the tone curves are the
    // main difference between the two profiles. That lets the test compare each channel with
    // Decode alone, without a matrix.
    const CMM::sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    CMM::cGammaTable curves[3];
    const float one = 1.0f;
    // A single parameter of 1 makes each curve a straight line, which gives the target profile its
    // linear light.
    for (CMM::cGammaTable& c : curves)
        c.Build(1024, 1, &one);
    const cProfile::ptr_t linear = cProfile::CreateRGB(&white, &primaries, curves);
    const PixelFormat tf = Format({ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha}, ChannelTypeUInt16);
    PixelPlane target(tf, SizeT<int>(kSide, kSide), linear);
    copy(target, Source(), RectT<int>(0, 0, kSide, kSide), PointT<int>(0, 0));
    const std::vector<unsigned short> got = Read<unsigned short>(target, tf);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const unsigned short* p = &got[std::size_t((y * kSide + x) * 4)];
            const unsigned char* c = kColours[ColourAt(x, y)];
            // Dividing by 257 brings 16-bit samples back to the 8-bit scale (65535 / 257 = 255),
            // so the tolerance of 1.0 is one 8-bit level. An input of 128 should read about 55.
            for (int i = 0; i < 3; ++i)
                ASSERT_NEAR(p[i] / 257.0, Decode(c[i] / 255.0) * 255.0, 1.0)
                    << x << "," << y << " channel " << i;
            ASSERT_EQ(p[3], ((x * 3 + y) & 0xFF) * 257) << "alpha is copied, widened";
        }
}

TEST(ColourManagedCopy, RGBIntoGrayWithAlphaSkipsTheMask)
{
    const PixelFormat tf = Format({ChannelGray, ChannelAlpha}, ChannelTypeUInt8);
    // No profile is given for the gray plane, so the copy has to work with the default one, whose
    // curve the check below relies on.
    PixelPlane target(tf, SizeT<int>(kSide, kSide), cProfile::ptr_t());
    copy(target, Source(), RectT<int>(0, 0, kSide, kSide), PointT<int>(0, 0));
    // Copying from a source with a mask must not add that channel to the target.
    EXPECT_FALSE(target.hasChannel(ChannelMask));
    const std::vector<unsigned char> got = Read<unsigned char>(target, tf);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const unsigned char* p = &got[std::size_t((y * kSide + x) * 2)];
            // "*Gray22" stores Y with an exponent of 2.
            ASSERT_NEAR(p[0], std::sqrt(ReferenceY(kColours[ColourAt(x, y)])) * 255.0, 1.0) << x << "," << y;
            ASSERT_EQ(p[1], (x * 3 + y) & 0xFF);
        }
}

TEST(ColourManagedCopy, RGBIntoLab16AcrossTileEdges)
{
    const PixelFormat tf = Format({ChannelL, ChannelA, ChannelB}, ChannelTypeUInt16);
    PixelPlane target(tf, SizeT<int>(kSide, kSide), cProfile::ptr_t());
    // Displaced by one pixel: every source tile is cut into up to four pieces.
    copy(target, Source(), RectT<int>(0, 0, kSide - 1, kSide - 1), PointT<int>(1, 1));
    const std::vector<unsigned short> got = Read<unsigned short>(target, tf);
    for (int y = 1; y < kSide; ++y)
        for (int x = 1; x < kSide; ++x) {
            const unsigned short* p = &got[std::size_t((y * kSide + x) * 3)];
            // L spreads 0..100 over the full 16-bit range, while a and b are stored with an offset
            // of 128: 0x8080 / 257 - 128 = 0.
            const double L = p[0] * 100.0 / 65535.0, a = p[1] / 257.0 - 128.0, b = p[2] / 257.0 - 128.0;
            double ref[3];
            ReferenceLab(kColours[ColourAt(x - 1, y - 1)], ref);
            const double dE = std::sqrt((L - ref[0]) * (L - ref[0]) + (a - ref[1]) * (a - ref[1]) +
                                        (b - ref[2]) * (b - ref[2]));
            // The colour difference is the plain Euclidean distance in Lab, so one limit of 0.5
            // covers the errors of all three channels together.
            ASSERT_LT(dE, 0.5) << x << "," << y;
        }
    EXPECT_EQ(got[0], 0) << "outside the copied area nothing is written";
}

TEST(ColourManagedCopy, SameProfileAndSpaceCopiesEveryChannelUnconverted)
{
    const PixelFormat tf = Format({ChannelRed, ChannelGreen, ChannelBlue, ChannelMask}, ChannelTypeUInt16);
    PixelPlane target(tf, SizeT<int>(kSide, kSide), ManagerCMM_Profile()->Get(QStringLiteral("*sRGB")));
    copy(target, Source(), RectT<int>(0, 0, kSide, kSide), PointT<int>(0, 0));
    const std::vector<unsigned short> got = Read<unsigned short>(target, tf);
    EXPECT_EQ(got[0], kColours[0][0] * 257);
    // The mask is the fifth channel of the source but the fourth of the target, so finding 77 here
    // shows that channels are matched by identity and not by position. The skipped alpha leaves no
    // gap.
    EXPECT_EQ(got[3], 77 * 257);
}

TEST(ConvertingTransfer, FillThenReadThroughConverters)
{
    // 130 x 70: monotone tiles after the fill, read back with a clipped rectangle.
    const cProfile::ptr_t srgb = ManagerCMM_Profile()->Get(QStringLiteral("*sRGB"));
    const PixelFormat rgb8 = Format({ChannelRed, ChannelGreen, ChannelBlue}, ChannelTypeUInt8);
    const PixelFormat lab16 = Format({ChannelL, ChannelA, ChannelB}, ChannelTypeUInt16);
    PixelPlane plane(rgb8, SizeT<int>(130, 70), srgb);
    // Both sides are sRGB, yet the fill still runs through a converter. This covers the path where
    // the fill colour is converted on its way into the plane.
    const CMM::cProcessing::ptr_t intoPlane =
        GetProcessingCMM(rgb8, cProfile::Create_sRGB(), rgb8, srgb, -1, -1, CMM::XForm_NoPrecalculation);
    const CMM::cProcessing::ptr_t toLab =
        GetProcessingCMM(rgb8, srgb, lab16, cProfile::ptr_t(), -1, -1, CMM::XForm_NoPrecalculation);
    // Both converters are passed on as raw pointers below, so the test has to stop here if either
    // one couldn't be made.
    ASSERT_TRUE(intoPlane && toLab);
    const unsigned char orange[3] = {250, 140, 20};
    fill(plane, RectT<int>(0, 0, 130, 70), orange, intoPlane.get());
    std::vector<unsigned short> lab(std::size_t(130 * 70 * 3), 0);
    // The rectangle is as large as the plane, 130 x 70, but starts at (-10, -10). Plane pixel (0,
    // 0) therefore lands at buffer pixel (10, 10), and the first ten rows and columns of the
    // buffer have no source.
    getData(plane, RectT<int>(-10, -10, 120, 60), lab.data(), 130 * 6, toLab.get());
    double ref[3];
    ReferenceLab(orange, ref);
    const unsigned short* p = &lab[std::size_t((10 * 130 + 10) * 3)];
    EXPECT_NEAR(p[0] * 100.0 / 65535.0, ref[0], 0.5);
    EXPECT_NEAR(p[1] / 257.0 - 128.0, ref[1], 0.5);
    EXPECT_EQ(lab[0], 0) << "buffer pixels outside the plane are left untouched";
    // The last buffer pixel (129, 69) corresponds to plane pixel (119, 59), still inside the
    // plane. The fill was uniform, so it must equal the first converted pixel exactly, with no
    // tolerance.
    const unsigned short* last = &lab[std::size_t((69 * 130 + 129) * 3)];
    EXPECT_EQ(last[0], p[0]);
    EXPECT_EQ(last[2], p[2]);

    // Written back through setData and read without conversion: the colour survives.
    std::vector<unsigned char> rgb(std::size_t(130 * 70 * 3), 0);
    const CMM::cProcessing::ptr_t fromLab =
        GetProcessingCMM(lab16, cProfile::ptr_t(), rgb8, srgb, -1, -1, CMM::XForm_NoPrecalculation);
    ASSERT_TRUE(fromLab);
    // The same displaced rectangle is used for writing, so the zero border of the buffer falls
    // outside the plane again and must not reach it. The pixel checked below, (30, 30), comes from
    // buffer pixel (40, 40). One level of tolerance allows for rounding on the way through Lab.
    setData(plane, RectT<int>(-10, -10, 120, 60), lab.data(), 130 * 6, fromLab.get());
    getData(plane, RectT<int>(0, 0, 130, 70), rgb.data(), 130 * 3, rgb8);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rgb[std::size_t((30 * 130 + 30) * 3 + i)], orange[i], 1);
}

} // namespace
} // namespace DataStorage
} // namespace Qorva
