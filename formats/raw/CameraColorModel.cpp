// The colour model of the DNG specification: calibrations interpolated by
// inverse colour temperature, the white point found from the camera neutral
// by iteration, the white-balance multipliers and the camera-to-XYZ matrix.
#include "formats/raw/CameraSensor.h"
#include "formats/raw/RawTemperature.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {
namespace FileFormat {

using Matrix = MatrixDynamic<double>;

namespace {

// The share of calibration 1 for a white of temperature t.
double calibrationWeight(double t, double t1, double t2)
{
    // With 2850 and 6500 as the two temperatures, a white of 4000 gives 0.488, not the 0.685 of a
    // linear blend. Equal temperatures never reach the division, since one of the two range tests
    // catches them.
    const double lo = std::min(t1, t2), hi = std::max(t1, t2);
    double w;
    if (t <= lo)
        w = 1.0;
    else if (t >= hi)
        w = 0.0;
    else
        w = (1.0 / t - 1.0 / hi) / (1.0 / lo - 1.0 / hi);
    // w is the share of the cooler calibration, so it is flipped when calibration 1 is the warmer
    // one.
    return t1 <= t2 ? w : 1.0 - w;
}

Matrix mix(double g, const Matrix& first, const Matrix& second)
{
    // At either end the other matrix is not touched, so it may be empty there.
    if (g >= 1.0) return first;
    if (g <= 0.0) return second;
    return g * first + (1.0 - g) * second;
}

// Away from zero at the half: the fields are 16 bits wide, so the value is
// limited to their range first (an extreme white may reach 100000 K).
template <class Field> Field roundToField(double x, double lo, double hi)
{
    const double r = x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    // The negated test also catches NaN, which becomes lo; 70000 in an unsigned short field
    // becomes 65535.
    if (!(r >= lo)) return Field(r > hi ? hi : lo);
    return Field(std::min(r, hi));
}

} // namespace

// The output pointers may be null. Forward and reduction stay as passed in when neither
// calibration has them, and SetWhiteXY relies on that to see an absent forward matrix.
Matrix CameraSensor::FindXYZtoCamera(const Chromaticity& white, Matrix* forward, Matrix* reduction,
                                     Matrix* calibration) const
{
    RawTemperature temperature;
    temperature.Set_xy_coord(white);
    const double g =
        calibrationWeight(temperature.temperature, calibrationTemperature1, calibrationTemperature2);

    Matrix result;
    if (!colorMatrix1.isEmpty()) result = mix(g, colorMatrix1, colorMatrix2);

    const auto pair = [g](const Matrix& one, const Matrix& two, Matrix* out) {
        if (!out) return;
        if (!one.isEmpty() && !two.isEmpty())
            *out = mix(g, one, two);
        else if (!one.isEmpty())
            *out = one;
        else if (!two.isEmpty())
            *out = two;
    };
    pair(forwardMatrix1, forwardMatrix2, forward);
    pair(reductionMatrix1, reductionMatrix2, reduction);
    if (calibration) *calibration = mix(g, cameraCalibration1, cameraCalibration2);
    return result;
}

// The matrix depends on the white and the white on the matrix, so each pass derives the matrix
// from the last estimate and maps the neutral back through its inverse.
Chromaticity CameraSensor::NeutralToXY(const std::vector<double>& neutral) const
{
    Chromaticity last = PCStoXY();
    for (int pass = 0; pass < 30; ++pass) {
        const Matrix m = FindXYZtoCamera(last);
        Chromaticity next = XYZtoXY(Invert(m) * neutral);
        const float dx = std::fabs(float(next.first - last.first));
        const float dy = std::fabs(float(next.second - last.second));
        if (dx + dy < 0.0000001f) return next;
        // Estimates that still differ on the last pass may be swinging between two values, so
        // their midpoint is returned.
        if (pass == 29) next = {(last.first + next.first) * 0.5, (last.second + next.second) * 0.5};
        last = next;
    }
    return last;
}

void CameraSensor::SetWhiteXY(const Chromaticity& white)
{
    Matrix forward, reduction, calibration;
    const Matrix c = FindXYZtoCamera(white, &forward, &reduction, &calibration);
    std::vector<double> camera = c * XYtoXYZ(white);
    const std::size_t n = camera.size();

    if (!camera.empty()) {
        const double m = *std::max_element(camera.begin(), camera.end());
        // Scales the largest component to 1: 0.4, 0.8, 0.5 become 0.5, 1, 0.625 and give
        // multipliers 2, 1, 1.6. The 0.001 floor below caps a multiplier at 1000.
        const double s = (m == 0 || m == 1) ? 1.0 : 1.0 / m;
        const std::size_t planes = std::min<std::size_t>({colorCount, n, 4});
        for (std::size_t i = 0; i < planes; ++i) {
            camera[i] = std::min(std::max(s * camera[i], 0.001), 1.0);
            multipliers[i] = float(1.0 / camera[i]);
        }
    }

    if (forward.isEmpty()) {
        Matrix p = c * MapWhiteMatrix(PCStoXY(), white);
        const std::vector<double> v = p * PCStoXYZ();
        if (!v.empty()) {
            const double m = *std::max_element(v.begin(), v.end());
            // Makes the largest camera component of the PCS white 1.
            if (m != 0) p = (1.0 / m) * p;
        }
        // Unit values leave the inverse as it is, for unbalanced camera data; otherwise the
        // diagonal undoes the multipliers already applied.
        if (demosaiced) camera.assign(n, 1.0);
        cameraToXyz = Invert(p, reduction) * Matrix::AsDiagonal(camera);
    } else {
        const Matrix individualToReference = Invert(analogBalance * calibration);
        // The test is the reverse of the other branch because camera here is the white to be
        // divided out: all ones once the multipliers are applied.
        if (!demosaiced) camera.assign(n, 1.0);
        const std::vector<double> r = individualToReference * camera;
        cameraToXyz = forward * Invert(Matrix::AsDiagonal(r)) * individualToReference;
    }
}

void CameraSensor::PreTransform()
{
    Chromaticity white = whiteXY;
    // A recorded neutral takes precedence over whiteXY, which itself stays unchanged.
    if (!asShotNeutral.empty()) white = NeutralToXY(asShotNeutral);
    SetWhiteXY(white);
    RawTemperature t;
    t.Set_xy_coord(white);
    colorTempAsShot = roundToField<unsigned short>(t.temperature, 0, 65535);
    tintAsShot = roundToField<short>(t.tint, -32768, 32767);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
