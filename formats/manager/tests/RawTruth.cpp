/*
 * Turns a TIFF photograph into linear 12-bit RGB, samples it into a mosaic, and brings our
 * development and an outside raw developer's output to the same scale for comparing. Pictures
 * travel as interleaved RGB vectors, row by row without padding, so pixel (x, y) starts at (y * w
 * + x) * 3. A step that fails gives an empty Truth, an empty vector, null or false.
 */
#include "formats/manager/tests/RawTruth.h"

#include "color/planes/InterleavedAccess.h"
#include "document/model/RasterLayer.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/testsupport/DemosaicMeasures.h"

#include <QFile>
#include <QProcess>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qorva::Document;
using namespace Qorva::DataStorage;

namespace RawTruth {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The layer still belongs to the snapshots, so the pointer must not outlive them. A second
// snapshot, a second child of the root or a child of another class gives null.
const RasterLayer* onlyRasterLayer(const snapshots_t& snapshots)
{
    if (snapshots.snapshots.size() != 1) return nullptr;
    const auto& children = snapshots.snapshots.front().document->root()->children();
    if (children.size() != 1) return nullptr;
    return dynamic_cast<const RasterLayer*>(children.front().get());
}

Truth linearPhotograph(const char* tiffPath)
{
    Truth t;
    std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen(tiffPath, "r"), TIFFClose);
    if (!tif) return t;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h);
    std::vector<uint32_t> abgr(std::size_t(w) * h);
    // The library's default origin is the bottom left; without the top-left request the rows would
    // come upside down. The size is stored only after this read, so a failure leaves the truth
    // empty.
    if (!TIFFReadRGBAImageOriented(tif.get(), w, h, abgr.data(), ORIENTATION_TOPLEFT, 0)) return t;
    t.w = int(w);
    t.h = int(h);
    t.rgb.resize(std::size_t(w) * h * 3);
    // Undoes the sRGB curve and scales to 4095: 255 gives 4095, 128 gives about 0.2159 * 4095 =
    // 884, and 10 falls on the straight part, 0.0392 / 12.92 * 4095 = 12.
    auto linear = [](uint32_t v) {
        const double c = v / 255.0;
        const double l = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        return (unsigned short)std::lround(l * 4095);
    };
    for (std::size_t i = 0; i < abgr.size(); ++i) {
        t.rgb[i * 3] = linear(TIFFGetR(abgr[i]));
        t.rgb[i * 3 + 1] = linear(TIFFGetG(abgr[i]));
        t.rgb[i * 3 + 2] = linear(TIFFGetB(abgr[i]));
    }
    return t;
}

std::vector<unsigned short> mosaicOf(const Truth& t, const std::function<int(int, int)>& colour)
{
    std::vector<unsigned short> m(std::size_t(t.w) * t.h);
    // The colour function takes the row first. In a picture 4 wide, y 1 and x 2 is pixel 6, and
    // colour 1 picks rgb[19].
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x)
            m[std::size_t(y) * t.w + x] = t.rgb[(std::size_t(y) * t.w + x) * 3 + std::size_t(colour(y, x))];
    return m;
}

std::vector<unsigned short> readRgb(const PixelPlane& plane)
{
    const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, false);
    std::vector<unsigned short> v(std::size_t(plane.width()) * plane.height() * 3);
    // The row step is in bytes: three 16-bit samples make 6 a pixel.
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * 6),
            PixelFormat(set, ChannelTypeUInt16));
    return v;
}

PixelPlane planeOf(const std::vector<unsigned short>& rgb, int w, int h)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt16,
                     Qorva::SizeT<int>(w, h));
    const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, false);
    setData(plane, plane.bounds(), rgb.data(), unsigned(w * 6), PixelFormat(set, ChannelTypeUInt16));
    return plane;
}

double psnr(const std::vector<unsigned short>& a, const std::vector<unsigned short>& b, int w, int h)
{
    return Qorva::TestSupport::InteriorPsnr(a, 4095.0, b, 4095.0, w, h);
}

Truth referenceImage(const QString& program, const QString& path, int quality)
{
    // Unit multipliers, no colour conversion and a fixed black of 0 and white of 4095 keep the
    // output proportional to the file's values; otherwise the scaling below would not bring it
    // back.
    QStringList arguments = {
        "-q",  QString::number(quality), "-4", "-o", "0", "-W", "-r", "1", "1", "1", "1", "-k", "0", "-S",
        "4095"};
    // The library's front takes "-c" for its maximum threshold, which stays
    // off so that the scale is the file's, and writes to standard output on
    // "-Z -".
    if (program == "dcraw_emu")
        arguments << "-c"
                  << "0"
                  << "-Z"
                  << "-";
    else
        arguments << "-c";
    arguments << path;
    QProcess p;
    p.start(program, arguments);
    Truth t;
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return t;
    const QByteArray out = p.readAllStandardOutput();
    const Qorva::TestSupport::Ppm16 ppm = Qorva::TestSupport::ParsePpm16(out);
    if (!ppm.samples) return t;
    t.w = ppm.w;
    t.h = ppm.h;
    t.rgb.resize(std::size_t(t.w) * t.h * 3);
    for (std::size_t i = 0; i < t.rgb.size(); ++i)
        t.rgb[i] = (unsigned short)std::min(4095L, std::lround(ppm.sample(i) * 4095.0 / 65535.0));
    return t;
}

std::vector<unsigned short> reference(const QString& path, int quality, const Truth& t)
{
    Truth r = referenceImage("dcraw", path, quality);
    if (r.w != t.w || r.h != t.h) return {};
    // A member of a local is not moved by a plain return, so without the move the samples would be
    // copied.
    return std::move(r.rgb);
}

} // namespace RawTruth
