// Temperature and tint, chromaticity conversions, the calibration weight and
// the camera colour model with both of its methods.
#include "formats/raw/CameraSensor.h"
#include "formats/raw/RawTemperature.h"

#include <gtest/gtest.h>

using namespace Qorva::Document::FileFormat;
using Matrix = Qorva::MatrixDynamic<double>;

namespace {

// Checks the raw colour mathematics from the bottom up: temperature and tint to chromaticity and
// back, then the XYZ and white adaptation helpers, then CameraSensor, which turns a white point
// into multipliers and a camera matrix. whiteOf supplies whites of a chosen temperature, while
// make3x3 and identity supply matrices. Expected values are mostly worked out by hand or chosen so
// that one factor of the model shows up alone in the result.
Matrix make3x3(std::initializer_list<double> v)
{
    Matrix m(3, 3);
    // The copy is unchecked: the list must hold exactly nine values, row by row, to fill the
    // matrix without running past it.
    std::copy(v.begin(), v.end(), m.data);
    return m;
}

const Matrix identity = Matrix::AsDiagonal({1, 1, 1});

Chromaticity whiteOf(double kelvin, double tint = 0)
{
    RawTemperature t;
    t.temperature = kelvin;
    t.tint = tint;
    return t.Get_xy_coord();
}

} // namespace

TEST(RawTemperature, KnownWhitesAndTheirInverse)
{
    // NAN marks a value that is not checked for that row; the round trip below still runs. The
    // three rows with x = 0.3324 show the sign of tint: it falls from 28.5 at y = 0.36 through
    // 9.99 to -17.1 at y = 0.33.
    const struct
    {
        Chromaticity xy;
        double kelvin, tint;
    } cases[] = {
        {{0.3457, 0.3585}, 5000.7, 9.56}, {{0.3324, 0.3474}, 5502.3, 9.99}, {{0.3127, 0.3290}, 6503.7, NAN},
        {{0.3324, 0.36}, NAN, 28.5},      {{0.3324, 0.33}, NAN, -17.1},
    };
    for (const auto& c : cases) {
        RawTemperature t;
        t.Set_xy_coord(c.xy);
        if (!std::isnan(c.kelvin)) {
            EXPECT_NEAR(t.temperature, c.kelvin, 0.05) << c.xy.first << ", " << c.xy.second;
        }
        if (!std::isnan(c.tint)) {
            EXPECT_NEAR(t.tint, c.tint, 0.05) << c.xy.first << ", " << c.xy.second;
        }
        const Chromaticity back = t.Get_xy_coord();
        EXPECT_NEAR(back.first, c.xy.first, 0.0000004);
        EXPECT_NEAR(back.second, c.xy.second, 0.0000004);
    }
}

TEST(RawTemperature, ExtremesClampToTheTableEnds)
{
    RawTemperature blue, red;
    blue.Set_xy_coord({0.22, 0.21}); // bluer than the 10-mired isotherm
    red.Set_xy_coord({0.60, 0.38});  // redder than the 600-mired isotherm
    // Mired is a million divided by kelvin, so the ends are 1000000 / 10 = 100000 K and 1000000 /
    // 600, about 1666.7 K. Clamped results hit them exactly, hence no tolerance.
    EXPECT_EQ(blue.temperature, 100000.0);
    EXPECT_EQ(red.temperature, 1.0e6 / 600.0);
}

TEST(RawTemperature, BlackBodyPointsOfTheTableHaveTheirTemperatureAndNoTint)
{
    // u, v of the black body at 300, 325 and 350 mired, the rows around 3000 K.
    const double locus[][3] = {{300, 0.24010, 0.34308}, {325, 0.24792, 0.34655}, {350, 0.25591, 0.34951}};
    for (const auto& p : locus) {
        // Converts u, v to x, y with the shared denominator d. At 300 mired d = 1.73556, which
        // gives x = 0.4150 and y = 0.3954, to be read back as 3333.3 K.
        const double d = 2.0 * p[1] - 8.0 * p[2] + 4.0;
        RawTemperature t;
        t.Set_xy_coord({3.0 * p[1] / d, 2.0 * p[2] / d});
        EXPECT_NEAR(t.temperature, 1.0e6 / p[0], 0.05) << p[0] << " mired";
        EXPECT_NEAR(t.tint, 0.0, 0.01) << p[0] << " mired";
    }
}

TEST(Chromaticity, ConversionsAndFallbacks)
{
    // A sum of zero or less, here 0 and -0.7, cannot normalise to a chromaticity, so the PCS white
    // is returned instead.
    EXPECT_EQ(XYZtoXY({0, 0, 0}), PCStoXY());
    EXPECT_EQ(XYZtoXY({-1, 0.2, 0.1}), PCStoXY());
    // Both coordinates are raised to 0.000001, so X = x / y = 1 and Z = 0.999998 / 0.000001 =
    // 999998.
    EXPECT_EQ(XYtoXYZ({0, 0}), (std::vector<double>{1, 1, 999998}));
    // (0.6, 0.5) is first scaled to sum 0.999999: Z becomes 0.
    const std::vector<double> scaled = XYtoXYZ({0.6, 0.5});
    // Scaling both coordinates keeps their ratio, so X stays 0.6 / 0.5 = 1.2. The 0.000001 left
    // for z makes Z about 0.0000022.
    EXPECT_NEAR(scaled[0], 1.2, 1e-12);
    EXPECT_NEAR(scaled[2], 0.000001 / (0.5 * 0.999999 / 1.1), 1e-9);
    const std::vector<double> pcs = PCStoXYZ();
    EXPECT_NEAR(pcs[0], 0.964296, 1e-6);
    EXPECT_NEAR(pcs[2], 0.825105, 1e-6);
}

TEST(Chromaticity, BradfordAdaptation)
{
    const Matrix same = MapWhiteMatrix({0.3127, 0.3290}, {0.3127, 0.3290});
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(same.data[i], identity.data[i], 1e-12);
    // D50 to D65 maps the D50 white onto the D65 white.
    const std::vector<double> d65 = MapWhiteMatrix(PCStoXY(), {0.3127, 0.3290}) * PCStoXYZ();
    const Chromaticity xy = XYZtoXY(d65);
    EXPECT_NEAR(xy.first, 0.3127, 1e-9);
    EXPECT_NEAR(xy.second, 0.3290, 1e-9);
}

TEST(CameraColorModel, CalibrationWeightByInverseTemperature)
{
    CameraSensor s;
    s.colorMatrix1 = identity;
    // With identity as the first matrix and zeros as the second, element (0, 0) of the mix is the
    // weight of the first matrix itself, which g reads.
    s.colorMatrix2 = Matrix(3, 3);
    const auto g = [&](double kelvin) { return s.FindXYZtoCamera(whiteOf(kelvin)).at(0, 0); };

    s.calibrationTemperature1 = 2856;
    s.calibrationTemperature2 = 6504;
    EXPECT_NEAR(g(4000), (1 / 4000.0 - 1 / 6504.0) / (1 / 2856.0 - 1 / 6504.0), 1e-4);
    EXPECT_NEAR(g(4000), 0.490, 0.001);
    // Outside the two calibration temperatures the weight stays at 1 or 0; nothing is
    // extrapolated.
    EXPECT_EQ(g(2500), 1.0);
    EXPECT_EQ(g(7000), 0.0);
    std::swap(s.calibrationTemperature1, s.calibrationTemperature2);
    // The first matrix now belongs to 6504 K, so its weight at 4000 K is the complement, 1 -
    // 0.490.
    EXPECT_NEAR(g(4000), 0.510, 0.001);

    // Both at the default 5000 K: a switch, no mixing.
    s.calibrationTemperature1 = s.calibrationTemperature2 = 5000;
    EXPECT_EQ(g(4999), 1.0);
    EXPECT_EQ(g(5001), 0.0);
}

TEST(CameraColorModel, MultipliersFromTheCameraWhite)
{
    CameraSensor s;
    s.colorCount = 3;
    const Chromaticity white{0.3324, 0.3474};
    const std::vector<double> xyz = XYtoXYZ(white);
    // Each diagonal entry divides out one XYZ component, so the camera white becomes (0.5, 1,
    // 0.8). The multipliers are its reciprocals: 2, 1 and 1.25.
    s.colorMatrix1 = s.colorMatrix2 = Matrix::AsDiagonal({0.5 / xyz[0], 1 / xyz[1], 0.8 / xyz[2]});
    s.SetWhiteXY(white);
    EXPECT_NEAR(s.multipliers[0], 2.0f, 1e-5);
    EXPECT_NEAR(s.multipliers[1], 1.0f, 1e-5);
    EXPECT_NEAR(s.multipliers[2], 1.25f, 1e-5);

    // A camera white of zeros is not scaled: every element becomes 0.001.
    s.colorMatrix1 = s.colorMatrix2 = Matrix(3, 3);
    EXPECT_THROW(s.SetWhiteXY(white), Qorva::MatrixError); // and P cannot be inverted
    // These reads follow the throw, so SetWhiteXY must store the multipliers before it tries the
    // inversion. 1 / 0.001 gives 1000.
    EXPECT_FLOAT_EQ(s.multipliers[0], 1000.0f);
    EXPECT_FLOAT_EQ(s.multipliers[2], 1000.0f);
}

TEST(CameraColorModel, ForwardMatrixWithIdentityBalanceIsTheResult)
{
    CameraSensor s;
    s.colorCount = 3;
    s.colorMatrix1 = s.colorMatrix2 = make3x3({0.6, 0.3, 0.1, 0.2, 0.7, 0.1, 0.1, 0.2, 0.7});
    // Only the first forward matrix is filled, and it must come through unblended.
    s.forwardMatrix1 = make3x3({0.7, 0.2, 0.05, 0.3, 0.65, 0.05, 0.02, 0.1, 0.7});
    s.analogBalance = identity;
    s.cameraCalibration1 = s.cameraCalibration2 = identity;
    s.SetWhiteXY({0.3324, 0.3474});
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(s.cameraToXyz.data[i], s.forwardMatrix1.data[i], 1e-12);
}

TEST(CameraColorModel, ColourMatrixMethodMapsCameraWhiteToThePcsWhite)
{
    CameraSensor s;
    s.colorCount = 3;
    // Equal matrices take the calibration weight out of the result, since any mix of them is the
    // same matrix.
    s.colorMatrix1 = s.colorMatrix2 = make3x3({0.9, -0.2, -0.1, -0.4, 1.3, 0.1, -0.1, 0.2, 0.6});
    const Chromaticity white{0.3127, 0.3290};
    s.SetWhiteXY(white);
    // White-balanced camera white (all ones) lands on the D50 white.
    const std::vector<double> xyz = s.cameraToXyz * std::vector<double>{1, 1, 1};
    const Chromaticity xy = XYZtoXY(xyz);
    EXPECT_NEAR(xy.first, 0.3457, 1e-9);
    EXPECT_NEAR(xy.second, 0.3585, 1e-9);

    // The neutral that this white produces iterates back to it.
    const std::vector<double> neutral = s.colorMatrix1 * XYtoXYZ(white);
    const Chromaticity found = s.NeutralToXY(neutral);
    EXPECT_NEAR(found.first, white.first, 1e-6);
    EXPECT_NEAR(found.second, white.second, 1e-6);
}

TEST(CameraColorModel, PreTransformStoresRoundedTemperatureAndTint)
{
    CameraSensor s;
    s.colorCount = 3;
    s.colorMatrix1 = s.colorMatrix2 = identity;
    s.PreTransform(); // the default white, about 5502.3 K and 9.99
    EXPECT_EQ(s.colorTempAsShot, 5502);
    EXPECT_EQ(s.tintAsShot, 10);

    s.whiteXY = whiteOf(5000, -0.7); // away from zero: -1, where truncation gives 0
    s.PreTransform();
    EXPECT_EQ(s.tintAsShot, -1);

    // Above 65535 K the 16-bit field holds its largest value.
    s.whiteXY = {0.22, 0.21};
    s.PreTransform();
    EXPECT_EQ(s.colorTempAsShot, 65535);
}

TEST(CameraColorModel, MissingOrMismatchedMatricesThrow)
{
    // Returns the error text so that failures from different matrix operations can be told apart.
    // An exception of another type passes through and fails the test.
    const auto message = [](CameraSensor& s) -> std::string {
        try {
            s.PreTransform();
        } catch (const Qorva::MatrixError& e) {
            return e.what();
        }
        return "no error";
    };
    CameraSensor none;
    none.colorCount = 3;
    EXPECT_EQ(message(none), "Matrix operator* error");
    // With a neutral present PreTransform takes another path, and the empty matrices now fail at
    // an inversion instead of a product.
    none.asShotNeutral = {0.5, 1, 0.7};
    EXPECT_EQ(message(none), "Matrix Invert error");

    CameraSensor shapes;
    shapes.colorCount = 3;
    // The default white, about 5502 K, lies between these temperatures, so both matrices get a
    // nonzero weight and the 3 x 3 and 3 x 4 shapes meet in the sum.
    shapes.calibrationTemperature1 = 2856;
    shapes.calibrationTemperature2 = 6504;
    shapes.colorMatrix1 = identity;
    shapes.colorMatrix2 = Matrix(3, 4);
    EXPECT_EQ(message(shapes), "Matrix operator+ error");
}
