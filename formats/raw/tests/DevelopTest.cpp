// End to end: a full-colour camera plane made from a real photograph with
// known per-channel gains, white level and colour matrix goes through the
// development sequence of a reader whose data is already demosaiced (white
// point, rotation, transform, opaque alpha, tone curve) and is compared with
// the photograph's own linear sRGB values.
#include "formats/raw/CameraSensor.h"
#include "formats/raw/RawTemperature.h"
#include "formats/raw/tests/PlaneFixture.h"

#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <memory>

using namespace Qorva::Document::FileFormat;
using namespace RawTest;
using Matrix = Qorva::MatrixDynamic<double>;

namespace {

struct Photo
{
    int width = 0, height = 0;
    std::vector<uint32_t> abgr; // top-left first
};

Photo readPhoto(const char* path)
{
    Photo photo;
    std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen(path, "r"), TIFFClose);
    if (!tif) return photo;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h);
    photo.abgr.resize(std::size_t(w) * h);
    if (!TIFFReadRGBAImageOriented(tif.get(), w, h, photo.abgr.data(), ORIENTATION_TOPLEFT, 0)) return photo;
    photo.width = int(w);
    photo.height = int(h);
    return photo;
}

double srgbToLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

TEST(Develop, DemosaicedPhotographThroughTheWholeSequence)
{
    const Photo photo = readPhoto(LARKFEN_KODIM07);
    ASSERT_GT(photo.width, 0) << "cannot read " << LARKFEN_KODIM07;
    const int w = photo.width, h = photo.height;
    const unsigned short whiteLevel = 16383;

    // The truth: linear sRGB on the sensor's scale, with headroom below the clip level.
    std::vector<double> truth(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < photo.abgr.size(); ++i) {
        const uint32_t p = photo.abgr[i];
        const unsigned char c[3] = {(unsigned char)TIFFGetR(p), (unsigned char)TIFFGetG(p),
                                    (unsigned char)TIFFGetB(p)};
        for (int k = 0; k < 3; ++k)
            truth[i * 3 + k] = srgbToLinear(c[k] / 255.0) * whiteLevel * 0.9;
    }

    // The camera: XYZ(D50) to camera is the XYZ-to-sRGB matrix times per-channel gains.
    Matrix xyzToSrgb(3, 3);
    const double s[9] = {3.1338561, -1.6168667, -0.4906146, -0.9787684, 1.9161415,
                         0.033454,  0.0719453,  -0.2289914, 1.4052427};
    std::copy(s, s + 9, xyzToSrgb.data);
    const std::vector<double> gains{0.55, 1.0, 0.75};
    CameraSensor sensor;
    sensor.colorCount = 3;
    sensor.demosaiced = true;
    sensor.whiteLevel = whiteLevel;
    sensor.orientation = 6;
    sensor.whiteXY = PCStoXY();
    sensor.colorMatrix1 = sensor.colorMatrix2 = Matrix::AsDiagonal(gains) * xyzToSrgb;

    // With the connection-space white, the model scales the colour matrix so
    // that the white just reaches 1 in its strongest channel; the camera then
    // sees k x gain x linear sRGB.
    const std::vector<double> white = sensor.colorMatrix1 * PCStoXYZ();
    const double k = 1.0 / *std::max_element(white.begin(), white.end());
    std::vector<unsigned short> pixels(std::size_t(w) * h * 4, 0);
    for (std::size_t i = 0; i < truth.size() / 3; ++i)
        for (int c = 0; c < 3; ++c)
            pixels[i * 4 + c] = (unsigned short)std::lround(k * gains[std::size_t(c)] * truth[i * 3 + c]);
    PixelPlane plane(rgba(), ChannelTypeUInt16, SizeT<int>(w, h));
    writePixels(plane, rgba(), pixels);

    sensor.PreTransform();
    CameraSensor::Rotate(plane, sensor.orientation);
    sensor.Transform(plane);
    ASSERT_EQ(plane.size(), SizeT<int>(h, w));

    // Code 6 turns clockwise: destination (h - 1 - y, x) of source (x, y).
    const auto truthAt = [&](int dx, int dy, int c) {
        const int x = dy, y = h - 1 - dx;
        return truth[(std::size_t(y) * w + x) * 3 + std::size_t(c)];
    };
    const std::vector<unsigned short> linear = readPixels(plane, rgba());
    double squared = 0;
    for (int dy = 0; dy < w; ++dy)
        for (int dx = 0; dx < h; ++dx)
            for (int c = 0; c < 3; ++c) {
                const double d = linear[(std::size_t(dy) * h + dx) * 4 + std::size_t(c)] - truthAt(dx, dy, c);
                squared += d * d;
            }
    const double mse = squared / (double(w) * h * 3);
    const double psnr = 10 * std::log10(double(whiteLevel) * whiteLevel / std::max(mse, 1e-12));
    RecordProperty("psnr_db", std::to_string(psnr));
    EXPECT_GE(psnr, 50.0);

    // Opaque alpha, then the tone curve.
    const unsigned short opaque = 65535;
    plane.channelWriteOnly(ChannelAlpha)->fillRect(plane.bounds(), &opaque);
    sensor.SetToneCurve(plane, nullptr);
    ASSERT_EQ(sensor.toneCurve.size(), std::size_t(whiteLevel) + 1);
    const std::vector<unsigned short> final = readPixels(plane, rgba());
    int worst = 0;
    for (int dy = 0; dy < w; ++dy)
        for (int dx = 0; dx < h; ++dx) {
            const std::size_t at = (std::size_t(dy) * h + dx) * 4;
            for (int c = 0; c < 3; ++c) {
                const long index = std::min<long>(std::lround(truthAt(dx, dy, c)), whiteLevel);
                worst = std::max(worst, std::abs(int(final[at + std::size_t(c)]) -
                                                 int(sensor.toneCurve[std::size_t(index)])));
            }
            ASSERT_EQ(final[at + 3], 65535);
        }
    EXPECT_LE(worst, 257) << "largest difference in 16-bit units";
}
