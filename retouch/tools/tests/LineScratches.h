// Scratches for the linear retouch's comparisons: bands of a few pixels
// along the rows, the columns or a slant, painted white as damage, each
// retouched by a line along its middle that runs 20 pixels past it, and the
// score of the result against the undamaged picture: the PSNR over the
// scratches and over the 3 unmarked pixels around them (where the seam may
// repaint known pixels), the share of strong edges along rows and columns
// against the undamaged picture's over the scratches grown by 2 pixels, and
// the marked pixels left unfilled; and photographs resampled for them.
#pragma once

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

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace LineTesting {

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::Filters;

// A photograph resampled to w x h as interleaved 8-bit RGB; empty when it
// cannot be read. The smooth scaling hands back 32-bit pixels whatever it
// was given, so the rows are taken as 24-bit only after it.
inline std::vector<std::uint8_t> photograph(const std::string& path, int w, int h)
{
    QImage image(QString::fromStdString(path));
    if (image.isNull()) return {};
    image = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB888);
    if (image.width() != w || image.height() != h) return {};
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
inline std::vector<Scratch> scratches(int w, int h, double angle, int width)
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

struct LineScore
{
    double ms = 0, psnr = 0, rim = 0, edges = 0;
    long long unfilled = 0;
};

inline LineScore retouchScratches(const std::vector<std::uint8_t>& original, int w, int h,
                                  const std::vector<Scratch>& all, bool fast,
                                  std::vector<std::uint8_t>* result = nullptr)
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
    LineScore r;
    r.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    r.psnr = FillTest::scoreMarked(original, out, marked).psnr;
    r.rim = FillTest::scoreMarked(original, out, rim).psnr;
    const long long before = FillTest::alignedEdges(original, w, h, grown);
    r.edges = before ? double(FillTest::alignedEdges(out, w, h, grown)) / double(before)
                     : double(FillTest::alignedEdges(out, w, h, grown));
    for (std::size_t i = 0; i < N; ++i)
        r.unfilled += map[i] == StrokeSelected;
    if (result) *result = std::move(out);
    return r;
}

} // namespace LineTesting
