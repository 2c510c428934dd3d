// The linear retouch with Fast Processing on and off, side by side: scratches
// of a few widths along the rows, the columns and two slants, painted white
// as damage, each retouched by a line along its middle, on a photograph or a
// made picture at a chosen size. Prints per direction and width the time of
// the lines, the PSNR over the scratches and over the 3 unmarked pixels
// around them (the seam may change those), the share of strong edges along
// rows and columns against the undamaged picture's over the scratches grown
// by 2 pixels, and the marked pixels left unfilled.
//
// larkfen_line_compare WIDTH HEIGHT [IMAGE|bands|stems]
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/ChannelOperations.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/engine/tests/TestPhoto.h"
#include "retouch/tools/LarkfenLine.h"
#include "retouch/tools/LarkfenToolOptions.h"

#include <QImage>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::Filters;

namespace {

std::vector<std::uint8_t> picture(const std::string& name, int w, int h)
{
    if (name == "bands") return FillTest::photo(w, h, 3);
    if (name == "stems") return FillTest::stems(w, h, 5);
    QImage image(QString::fromStdString(name));
    if (image.isNull()) return {};
    image = image.convertToFormat(QImage::Format_RGB888)
                .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<std::uint8_t> v(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        std::copy_n(image.constScanLine(y), std::size_t(w) * 3, &v[std::size_t(y) * w * 3]);
    return v;
}

struct Scratch
{
    PointT<int> a, b; // the line, which runs 20 pixels past the scratch at both ends
    std::vector<std::size_t> pixels;
};

// Six scratches of 400 pixels at angle degrees, width pixels wide.
std::vector<Scratch> scratches(int w, int h, double angle, int width)
{
    std::vector<Scratch> all;
    const double c = std::cos(angle * M_PI / 180.0), s = std::sin(angle * M_PI / 180.0);
    const double length = 400.0, r = double(width - 1) / 2.0 + 0.01;
    for (int k = 0; k < 6; ++k) {
        const double cx = w * (0.2 + 0.3 * (k % 3)), cy = h * (0.3 + 0.4 * (k / 3));
        const double x0 = cx - c * length / 2, y0 = cy - s * length / 2;
        Scratch sc;
        sc.a = PointT<int>(int(std::lround(x0 - 20 * c)), int(std::lround(y0 - 20 * s)));
        sc.b =
            PointT<int>(int(std::lround(x0 + (length + 20) * c)), int(std::lround(y0 + (length + 20) * s)));
        // Distances from the line as the tool rasterises it: its two end points.
        const double ax = sc.a.x, ay = sc.a.y, dx = sc.b.x - ax, dy = sc.b.y - ay;
        const double len = std::hypot(dx, dy);
        for (int y = int(std::min(ay, ay + dy)) - width; y <= int(std::max(ay, ay + dy)) + width; ++y)
            for (int x = int(std::min(ax, ax + dx)) - width; x <= int(std::max(ax, ax + dx)) + width; ++x) {
                const double along = ((x - ax) * dx + (y - ay) * dy) / len;
                const double across = std::abs((x - ax) * dy - (y - ay) * dx) / len;
                if (along < 20.0 || along > len - 20.0) continue;
                // Along rows and columns the band is exactly width rows or columns.
                const double d = (angle == 0.0 || angle == 90.0) ? std::round(across) : across;
                if (d <= r) sc.pixels.push_back(std::size_t(y) * w + x);
            }
        all.push_back(sc);
    }
    return all;
}

long long alignedEdges(const std::vector<std::uint8_t>& rgb, int w, int h, const std::vector<bool>& area)
{
    return FillTest::alignedEdges(rgb, w, h, area);
}

struct Result
{
    double ms = 0, psnr = 0, rim = 0, edges = 0;
    long long unfilled = 0;
};

Result runOnce(const std::vector<std::uint8_t>& original, int w, int h, const std::vector<Scratch>& all,
               bool fast)
{
    const std::size_t N = std::size_t(w) * h;
    std::vector<bool> marked(N), rim(N), grown(N);
    std::vector<std::uint8_t> damaged = original;
    for (const Scratch& s : all)
        for (std::size_t i : s.pixels) {
            marked[i] = true;
            damaged[3 * i] = damaged[3 * i + 1] = damaged[3 * i + 2] = 255;
        }
    for (const Scratch& s : all)
        for (std::size_t i : s.pixels) {
            const int x = int(i % w), y = int(i / w);
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int X = x + dx, Y = y + dy;
                    if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
                    const std::size_t j = std::size_t(Y) * w + X;
                    if (!marked[j]) rim[j] = true;
                    if (std::abs(dx) <= 2 && std::abs(dy) <= 2) grown[j] = true;
                }
        }
    LarkfenEngineData f;
    const ChannelSet rgb(3, ChannelRed, ChannelGreen, ChannelBlue);
    f.workPlane = PixelPlane(rgb, ChannelTypeUInt8, SizeT<int>(w, h));
    setData(f.workPlane, f.workPlane.bounds(), damaged.data(), unsigned(w * 3),
            PixelFormat(rgb, ChannelTypeUInt8));
    f.strokeMap = DataChannel(f.workPlane.size(), ChannelTypeUInt8);
    std::vector<std::uint8_t> map(N, 0);
    for (std::size_t i = 0; i < N; ++i)
        map[i] = marked[i] ? StrokeSelected : StrokeFree;
    setData(f.strokeMap, f.strokeMap.bounds(), map.data(), unsigned(w));
    f.coarsening = fast;
    optLine = OptLine{true, 4, 2};
    const auto t0 = std::chrono::steady_clock::now();
    for (const Scratch& s : all)
        if (!LarkfenLine(&f, std::vector<PointT<int>>{s.a, s.b})) std::fprintf(stderr, "line failed\n");
    const auto t1 = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> out(N * 3);
    getData(f.workPlane, f.workPlane.bounds(), out.data(), unsigned(w * 3),
            PixelFormat(rgb, ChannelTypeUInt8));
    getData(f.strokeMap, f.strokeMap.bounds(), map.data(), unsigned(w));
    Result r;
    r.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    r.psnr = FillTest::scoreMarked(original, out, marked).psnr;
    r.rim = FillTest::scoreMarked(original, out, rim).psnr;
    const long long before = alignedEdges(original, w, h, grown);
    r.edges = before ? double(alignedEdges(out, w, h, grown)) / double(before)
                     : double(alignedEdges(out, w, h, grown));
    for (std::size_t i = 0; i < N; ++i)
        r.unfilled += map[i] == StrokeSelected;
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: larkfen_line_compare WIDTH HEIGHT [IMAGE|bands|stems]\n");
        return 2;
    }
    const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
    const std::string name = argc > 3 ? argv[3] : "bands";
    if (w < 1000 || h < 1000) {
        std::fprintf(stderr, "the picture must be at least 1000 x 1000\n");
        return 2;
    }
    const std::vector<std::uint8_t> original = picture(name, w, h);
    if (original.empty()) {
        std::fprintf(stderr, "cannot read %s\n", name.c_str());
        return 1;
    }
    std::printf("%-6s %-5s | %8s %7s %7s %6s %5s | %8s %7s %7s %6s %5s\n", "angle", "width", "fast ms",
                "mask", "rim", "edges", "left", "full ms", "mask", "rim", "edges", "left");
    for (double angle : {0.0, 90.0, 30.0, 45.0})
        for (int width : {3, 5, 7}) {
            const std::vector<Scratch> all = scratches(w, h, angle, width);
            const Result a = runOnce(original, w, h, all, true), b = runOnce(original, w, h, all, false);
            std::printf("%-6.0f %-5d | %8.1f %7.2f %7.2f %6.2f %5lld | %8.1f %7.2f %7.2f %6.2f %5lld\n",
                        angle, width, a.ms, a.psnr, a.rim, a.edges, a.unfilled, b.ms, b.psnr, b.rim, b.edges,
                        b.unfilled);
        }
    return 0;
}
