// The small helpers the raw readers share: pattern codes and the pattern's
// shift to the crop origin, histogram percentiles, and one colour between
// 16-bit sRGB and CIE Lab.
#include "formats/raw/CameraSensor.h"

#include <cmath>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Codes 1 and 3 share index 1. The mask keeps any integer inside the table, so 6 reads entry 2.
int CameraSensor::CfaRgb(int code)
{
    static const int table[4] = {0, 1, 2, 1};
    return table[code & 3];
}

// Codes 3, 4 and 5 map to 1, 2 and 3, and the rest to 0; the mask wraps larger codes, so 11 reads
// entry 3 and gives 1.
int CameraSensor::CfaGcmy(int code)
{
    static const int table[8] = {0, 0, 0, 1, 2, 3, 0, 0};
    return table[code & 7];
}

// Rewrites cfaPattern so that its first entry belongs to the crop origin. Each call shifts again,
// so it must run once per pattern and crop.
void CameraSensor::MovingMosaic()
{
    int rows, columns;
    if (cfa6x6) {
        rows = columns = 6;
    } else if (cfaLayout == 2) {
        rows = columns = 4;
    } else {
        rows = 8;
        columns = 2;
    }
    // A pattern shorter than its form is padded with 0 first, so the shift
    // never reads past it; a longer one keeps its length, the bytes past the
    // form becoming 0.
    QByteArray old = cfaPattern;
    if (old.size() < rows * columns) old.append(QByteArray(rows * columns - old.size(), '\0'));
    QByteArray shifted(std::max(cfaPattern.size(), rows * columns), '\0');
    const unsigned top = unsigned(cropTop), left = unsigned(cropLeft);
    // Both offsets wrap at the form's size. In the 8 x 2 form with rows 0 1 and 1 2 alternating, a
    // top crop of 1 makes the first row 1 2.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            shifted[r * columns + c] =
                old[int((r + top) % unsigned(rows)) * columns + int((c + left) % unsigned(columns))];
    cfaPattern = shifted;
}

// Finds the first bin at which the running count reaches 1/256 of the total. For 25600 samples
// that is 100, so bins holding 60 and 50 give index 1.
unsigned int CameraSensor::GetMinimum(const std::vector<unsigned int>& histogram, unsigned int total)
{
    if (total == 0) return 0;
    unsigned long long sum = 0;
    for (std::size_t i = 0; i < histogram.size(); ++i) {
        sum += histogram[i];
        // Multiplying in 64 bits avoids the rounding of total / 256 and the overflow a 32-bit
        // product would meet above 16.7 million samples.
        if (256ull * sum >= total) return unsigned(i);
    }
    return 0;
}

// The same share counted down from the top. Bins 0 and 1 are left out, and a histogram whose other
// bins hold too little returns its last index.
unsigned int CameraSensor::GetMaximum(const std::vector<unsigned int>& histogram, unsigned int total)
{
    const std::size_t n = histogram.size();
    if (total == 0 || n <= 2) return 0;
    unsigned long long sum = 0;
    for (std::size_t i = n - 1; i >= 2; --i) {
        sum += histogram[i];
        if (256ull * sum >= total) return unsigned(i);
    }
    return unsigned(n - 1);
}

void CameraSensor::RGBtoLAB(LabStruct<float>& lab, const RGBstruct<unsigned short>& rgb)
{
    const auto linear = [](unsigned short value) {
        float c = float(value) / 65535.0f;
        return c > 0.03928f ? std::pow((c + 0.055f) / 1.055f, 2.4f) : c / 12.92f;
    };
    const float r = linear(rgb.red), g = linear(rgb.green), b = linear(rgb.blue);
    // The rows are in percent and divided by the D65 white, so full white gives Y = 1 and L = 100.
    const float X = (41.24f * r + 35.76f * g + 18.05f * b) / 95.047f;
    const float Y = (21.26f * r + 71.52f * g + 7.22f * b) / 100.0f;
    const float Z = (1.93f * r + 11.92f * g + 95.05f * b) / 108.883f;
    // Near black a straight line replaces the cube root; its constant is 16 / 116, so black comes
    // out at L = 0 apart from rounding.
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 0.13793103f; };
    lab.L = 116.0f * f(Y) - 16.0f;
    lab.a = 500.0f * (f(X) - f(Y));
    lab.b = 200.0f * (f(Y) - f(Z));
}

void CameraSensor::LABtoRGB(RGBstruct<unsigned short>& rgb, const LabStruct<float>& lab)
{
    const float fy = (lab.L + 16.0f) / 116.0f;
    const float fx = lab.a / 500.0f + fy;
    const float fz = fy - lab.b / 200.0f;
    const auto g = [](float f) {
        const float f3 = f * f * f;
        // Testing the cube against the forward threshold makes both directions change branch at
        // the same colour.
        return f3 > 0.008856f ? f3 : (f - 0.13793103f) / 7.787f;
    };
    const float X = g(fx) * 95.047f / 100.0f, Y = g(fy), Z = g(fz) * 108.883f / 100.0f;
    const float R = 3.241f * X - 1.5374f * Y - 0.4986f * Z;
    const float G = -0.9692f * X + 1.876f * Y + 0.0416f * Z;
    const float B = 0.0556f * X - 0.204f * Y + 1.057f * Z;
    const auto encode = [](float v) -> unsigned short {
        // Colours outside sRGB can be negative here; they take the linear branch, which keeps pow
        // away from a negative base, and are then clipped per channel.
        const float e = v > 0.00304f ? 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f : 12.92f * v;
        const float s = e * 65535.0f;
        if (!(s >= 0.0f)) return 0; // NaN too
        if (s >= 65535.0f) return 65535;
        return static_cast<unsigned short>(s);
    };
    rgb.red = encode(R);
    rgb.green = encode(G);
    rgb.blue = encode(B);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
