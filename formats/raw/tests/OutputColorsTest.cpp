// The output colour conversion: the fixed matrices, clipping and rounding,
// the four-colour path, shape refusals and the ProPhoto round trip.
#include "formats/raw/CameraSensor.h"
#include "formats/raw/OutputProcessors.h"
#include "formats/raw/RawTemperature.h"
#include "formats/raw/tests/PlaneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>

using namespace Qorva::Document::FileFormat;
using namespace RawTest;
using Matrix = Qorva::MatrixDynamic<double>;

namespace {

// As a camera matrix this passes the three samples through as XYZ, so the results below show the
// fixed output matrix alone.
const Matrix identity = Matrix::AsDiagonal({1, 1, 1});

// Builds a one-row plane from groups of four values, the fourth being alpha. The width is the
// value count divided by 4, so the list must hold whole pixels.
PixelPlane rgbPlane(const std::vector<unsigned short>& pixels)
{
    PixelPlane plane(rgba(), ChannelTypeUInt16, SizeT<int>(int(pixels.size() / 4), 1));
    writePixels(plane, rgba(), pixels);
    return plane;
}

// Turns a thrown MatrixError into its text, so a test can compare message and absence of an error
// alike. An exception of another type passes through and fails the test.
std::string refusal(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Qorva::MatrixError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(OutputColors, RoundingAndSaturation)
{
    // A half rounds up, so 2.5 gives 3 while 2.49 gives 2. Values outside 0 to 65535, infinity and
    // NAN need a defined result because a plain cast of them to unsigned short is undefined in
    // C++.
    const struct
    {
        double x;
        unsigned short out;
    } cases[] = {
        {-3.7, 0},        {70000.2, 65535}, {2.5, 3}, {2.49, 2},
        {65535.4, 65535}, {65534.6, 65535}, {NAN, 0}, {std::numeric_limits<double>::infinity(), 65535}};
    for (const auto& c : cases)
        EXPECT_EQ(roundToSample(c.x), c.out) << c.x;
}

TEST(OutputColors, IdentityCameraMatrixGivesTheXyzToSrgbRows)
{
    // (1000, 1000, 1000); the D50 white at Y 4000; a sample above the clip level.
    PixelPlane plane = rgbPlane({1000, 1000, 1000, 5, 3857, 4000, 3300, 6, 5000, 0, 0, 7});
    CameraSensor::ConvertToRGB(plane, identity, 65535, nullptr);
    const std::vector<unsigned short> got = readPixels(plane, rgba());
    // The first pixel yields 1000 times each row sum: 1.0263748, 0.9708271 and 1.2481966 round to
    // 1026, 971 and 1248. Alpha 5 and 6 must come through unchanged.
    EXPECT_EQ(std::vector<unsigned short>(got.begin(), got.begin() + 8),
              (std::vector<unsigned short>{1026, 971, 1248, 5, 4001, 4000, 3999, 6}));

    PixelPlane clipped = rgbPlane({5000, 0, 0, 9});
    // The level limits the input samples, not the result: 12833 is well above 4095.
    CameraSensor::ConvertToRGB(clipped, identity, 4095, nullptr);
    EXPECT_EQ(readPixels(clipped, rgba())[0], 12833); // 3.1338561 x 4095, not x 5000
}

TEST(OutputColors, FourColoursBecomeRgbWithZeroAlpha)
{
    // At 65 pixels wide the plane crosses a tile edge, so the last pixel checked below lies in
    // another tile than the first.
    PixelPlane plane(gcmy(), ChannelTypeUInt16, SizeT<int>(65, 2));
    std::vector<unsigned short> pixels;
    for (int i = 0; i < 130; ++i)
        pixels.insert(pixels.end(), {100, 200, 300, 400});
    writePixels(plane, gcmy(), pixels);
    // Camera to XYZ chosen so that the result is (g + c, m, y) in sRGB.
    Matrix pick(4, 3);
    const double rows[12] = {1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(rows, rows + 12, pick.data);
    Matrix srgb(3, 3);
    const double v[9] = {3.1338561, -1.6168667, -0.4906146, -0.9787684, 1.9161415,
                         0.033454,  0.0719453,  -0.2289914, 1.4052427};
    std::copy(v, v + 9, srgb.data);
    // The conversion multiplies by the sRGB matrix, which cancels this inverse and leaves pick.
    // For 100, 200, 300, 400 that gives 100 + 200 = 300, then 300 and 400.
    const Matrix toXyz = Qorva::Invert(srgb) * pick;
    CameraSensor::ConvertToRGB(plane, toXyz, 65535, nullptr);
    // The plane itself changes its channel set, and the alpha it gains is 0, so a caller that
    // wants an opaque picture has to fill it afterwards.
    ASSERT_EQ(plane.channelSet(ChannelFilterColor | ChannelFilterExtra), rgba());
    const std::vector<unsigned short> got = readPixels(plane, rgba());
    EXPECT_EQ(std::vector<unsigned short>(got.begin(), got.begin() + 4),
              (std::vector<unsigned short>{300, 300, 400, 0}));
    EXPECT_EQ(std::vector<unsigned short>(got.end() - 4, got.end()),
              (std::vector<unsigned short>{300, 300, 400, 0}));
}

TEST(OutputColors, ShapesThatDoNotFitAreRefusedBeforeThePlaneIsTouched)
{
    const std::vector<unsigned short> pixels{100, 200, 300, 400};
    PixelPlane four(gcmy(), ChannelTypeUInt16, SizeT<int>(1, 1));
    writePixels(four, gcmy(), pixels);
    // Four channels cannot be multiplied by a matrix of three columns.
    EXPECT_EQ(refusal([&] { CameraSensor::ConvertToRGB(four, identity, 65535, nullptr); }),
              "Matrix operator* error");
    EXPECT_EQ(readPixels(four, gcmy()), pixels);

    PixelPlane three = rgbPlane({1, 2, 3, 4});
    // Here the matrix has four columns for three channels; the next one has three columns but four
    // rows, which does not fit the 3 x 3 output matrix.
    EXPECT_EQ(refusal([&] { CameraSensor::ConvertToProPhotoRGB(three, Matrix(4, 3), 65535, nullptr); }),
              "Matrix operator* error");
    EXPECT_EQ(refusal([&] { CameraSensor::ConvertToRGB(three, Matrix(3, 4), 65535, nullptr); }),
              "Matrix operator* error");
    EXPECT_EQ(readPixels(three, rgba()), (std::vector<unsigned short>{1, 2, 3, 4}));

    // Five colour channels: left as they were, without a report.
    const ChannelSet five(5, ChannelGreen, ChannelCyan, ChannelMagenta, ChannelYellow, ChannelBlack);
    PixelPlane wide(five, ChannelTypeUInt16, SizeT<int>(1, 1));
    writePixels(wide, five, {1, 2, 3, 4, 5});
    CameraSensor::ConvertToRGB(wide, identity, 65535, nullptr);
    EXPECT_EQ(readPixels(wide, five), (std::vector<unsigned short>{1, 2, 3, 4, 5}));
}

TEST(OutputColors, TransformFoldsAFourColumnMatrixForThreeChannels)
{
    CameraSensor s;
    s.whiteLevel = 65535;
    s.cameraToXyz = Matrix(4, 3);
    // The entries run 0, 0.1, 0.2, 0.3, 0.4 and repeat, so the rows differ and a swapped row or
    // column would change the product.
    for (int i = 0; i < 12; ++i)
        s.cameraToXyz.data[i] = 0.1 * (i % 5);
    // Evaluated at once, because Transform replaces cameraToXyz. Read from the right, t3 takes RGB
    // to luma and two colour differences, t4 spreads those over four channels, and the camera
    // matrix follows. Equal RGB gives differences of about 0, hence four equal values.
    const Matrix expected = [&] {
        Matrix t4(3, 4), t3(3, 3);
        const double a[12] = {1, -0.25, -0.25, 1, 0.25, -0.25, 1, 0.25, 0.25, 1, -0.25, 0.25};
        const double b[9] = {0.299, 0.587, 0.114, -0.16874, -0.33126, 0.5, 0.5, -0.41869, -0.081313};
        std::copy(a, a + 12, t4.data);
        std::copy(b, b + 9, t3.data);
        return s.cameraToXyz * t4 * t3;
    }();
    PixelPlane plane = rgbPlane({1000, 1000, 1000, 0});
    s.Transform(plane);
    ASSERT_EQ(s.cameraToXyz.rows, 3);
    ASSERT_EQ(s.cameraToXyz.columns, 3);
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(s.cameraToXyz.data[i], expected.data[i]);
}

TEST(OutputColors, ProPhotoRoundTripMatchesTheDirectConversion)
{
    // A mild camera matrix: the intermediate ProPhoto values stay in range.
    Matrix camera(3, 3);
    const double v[9] = {0.45, 0.35, 0.15, 0.22, 0.7, 0.08, 0.02, 0.12, 0.66};
    std::copy(v, v + 9, camera.data);
    std::vector<unsigned short> pixels;
    // Each channel steps at its own rate and wraps, giving varied colours: i = 1 gives 161, 237,
    // 103. The largest possible sample is 3999, so the 4095 level does not cut the input.
    for (int i = 0; i < 200; ++i)
        pixels.insert(pixels.end(),
                      {(unsigned short)(100 + i * 61 % 3900), (unsigned short)(200 + i * 37 % 3800),
                       (unsigned short)(50 + i * 53 % 3900), 0});
    // Both routes start from equal pixels, since each conversion overwrites its plane.
    PixelPlane direct = rgbPlane(pixels), twice = rgbPlane(pixels);
    CameraSensor::ConvertToRGB(direct, camera, 4095, nullptr);
    CameraSensor::ConvertToProPhotoRGB(twice, camera, 4095, nullptr);
    CameraSensor::ConvertFromProPhotoRGB(twice, 4095, nullptr);
    const std::vector<unsigned short> a = readPixels(direct, rgba()), b = readPixels(twice, rgba());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_LE(std::abs(int(a[i]) - int(b[i])), 2)
            << "sample " << i; // two roundings of 0.5 each, times the row sums
}
