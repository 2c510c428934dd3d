// Panning a large non-uniform RGB pyramid through the viewport one way, frame
// by frame with glFinish, against a raw GL loop that draws the same visible
// tiles as textured quads and uploads as many newly exposed tiles; a frame
// with a mask composited over it; the first frames of a fresh view; and the
// 21 zoom steps. Small sizes with LARKFEN_BENCH_SMOKE.
#include "DataView/GPU/OGL/GLContext.h"
#include "DataView/GPU/OGL/MonotoneCache.h"
#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/GPU/Viewport/VirtualImage.h"
#include "color/planes/DataPyramid.h"
#include "color/planes/InterleavedAccess.h"
#include "gui/controls/ImageScale.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>
#include <qopengl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using namespace Qorva;
using namespace Qorva::GPU;
using namespace Qorva::DataStorage;
using Clock = std::chrono::steady_clock;

// Only the variable's presence counts, whatever its value. The sizes below depend on it, so it
// must stay above them to be initialised first.
const bool kSmoke = std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
const int kImage = kSmoke ? 1536 : 10000;
const int kViewW = kSmoke ? 320 : 1920;
const int kViewH = kSmoke ? 200 : 1200;
const int kFrames = kSmoke ? 6 : 300;
// Half of kTile, so panning exposes a new tile column every second frame.
constexpr int kStep = 64;
constexpr int kTile = 128;
// Pans run one way only, as many steps as fit between the image's edges, so
// that neither the viewport nor the raw loop meets tiles it showed before.
const int kPanFrames = std::min(kFrames, (kImage - kViewW) / kStep - 1);

// Shared by all benchmarks. They are built in main once the application exists and have to outlive
// every view connected to them.
std::unique_ptr<DataPyramid> gImage;
std::unique_ptr<DataPyramid> gMask;

// A non-uniform RGB image, filled in strips.
std::unique_ptr<DataPyramid> MakeImage()
{
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    std::unique_ptr<DataPyramid> pyramid(
        new DataPyramid(rgb, ChannelTypeUInt8, SizeT<int>(kImage, kImage), CMM::cProfile::Create_sRGB()));
    const PixelFormat format(rgb, ChannelTypeUInt8);
    const int rows = 256;
    // Holds one strip of 256 rows, about 7.7 MB at full size, where the whole image would take 300
    // MB.
    std::vector<unsigned char> buffer(size_t(kImage) * rows * 3);
    for (int top = 0; top < kImage; top += rows) {
        // The last strip may be shorter: 10000 rows make 39 full strips and one of 16.
        const int h = std::min(rows, kImage - top);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < kImage; ++x) {
                unsigned char* p = &buffer[(size_t(y) * kImage + size_t(x)) * 3];
                // The three channels follow different patterns, so neighbouring texels differ. At
                // x 100, y 10 they are 218, 110 and 70.
                p[0] = static_cast<unsigned char>((x * 7 + (top + y) * 3) & 255);
                p[1] = static_cast<unsigned char>((x ^ (top + y)) & 255);
                p[2] = static_cast<unsigned char>(((x >> 3) * 5 + (top + y)) & 255);
            }
        setData(*pyramid, RectT<int>(0, top, kImage, top + h), buffer.data(), unsigned(kImage * 3), format);
    }
    // Called once after all strips, not per strip, so the pyramid reports the finished image in
    // one go.
    pyramid->NotifyChanges();
    return pyramid;
}

std::unique_ptr<DataPyramid> MakeMask()
{
    const ChannelSet alpha(1, ChannelAlpha);
    std::unique_ptr<DataPyramid> pyramid(
        new DataPyramid(alpha, ChannelTypeUInt8, SizeT<int>(kImage, kImage)));
    // Every row is the same, so one is built and written kImage times. It alternates bars of 300
    // pixels: 0 to 299 hold 0, 300 to 599 hold 255.
    std::vector<unsigned char> row(static_cast<size_t>(kImage));
    for (int x = 0; x < kImage; ++x)
        row[size_t(x)] = (x / 300) % 2 ? 255 : 0;
    const PixelFormat format(alpha, ChannelTypeUInt8);
    for (int y = 0; y < kImage; ++y)
        setData(*pyramid, RectT<int>(0, y, kImage, y + 1), row.data(), unsigned(kImage), format);
    pyramid->NotifyChanges();
    return pyramid;
}

// One frame of the viewport as its widget paints it, finished on the card.
double Frame(FastViewport& v)
{
    const auto start = Clock::now();
    v.makeCurrent();
    v.MakeCurrentGPU();
    v.OnPaintGPU();
    // Waits until the card is done, so the time covers the drawing and not just the issuing of
    // commands. It needs the context, so it precedes DoneCurrentGPU.
    glFinish();
    v.DoneCurrentGPU();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::unique_ptr<FastViewport> Show()
{
    std::unique_ptr<FastViewport> v(new FastViewport);
    v->resize(kViewW, kViewH);
    v->show();
    (void)QTest::qWaitForWindowExposed(v.get());
    // Handles the events left over from showing the window, so they are less likely to disturb the
    // measured frames.
    QCoreApplication::processEvents();
    return v;
}

const VirtualImage* BaseItem(const FastViewport& v)
{
    // Null when there is no visible base image or it is another kind of item. Callers use the
    // result unchecked, so they must connect a main plane image first.
    return dynamic_cast<const VirtualImage*>(v.VisibleBaseImage());
}

// Takes the times by value, so sorting leaves the caller's order alone.
void Report(benchmark::State& state, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    if (times.empty()) return;
    state.counters["median_ms"] = times[times.size() / 2];
    // With 125 frames the median is entry 62 and the 95th percentile entry 118; with 6 they are
    // entries 3 and 5.
    state.counters["p95_ms"] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    state.counters["max_ms"] = times.back();
}

void Pan(benchmark::State& state, bool composite)
{
    auto v = Show();
    v->Connect(gImage.get(), PointT<double>(), DataView::Effect_MainPlane, 1.0f, InsertAfter, nullptr);
    // Connected after the base image, so the mask is composited over it.
    if (composite)
        v->Connect(gMask.get(), PointT<double>(), DataView::Effect_MaskOutside, 1.0f, InsertAfter, nullptr);
    // Puts the view's left edge at image column 1. At full size, 125 steps of 64 then move the
    // centre from 961 to 8961 and the right edge to 9921, still inside the 10000 columns.
    const double startX = kViewW / 2.0 + 1;
    v->SetImagePivotZoom(DPoint(startX, kImage / 2.0), 1, true);
    // A complete picture to start from.
    for (int i = 0; i < 200 && BaseItem(*v)->Grid().ToDo() > 0; ++i)
        Frame(*v);
    // Runs even when the loop above gave up after 200 frames, so at least one untimed frame
    // precedes the pan.
    Frame(*v);
    std::vector<double> times;
    int incomplete = 0, textures = 0, nodes = 0;
    for (auto _ : state) {
        times.clear();
        double x = startX;
        for (int f = 0; f < kPanFrames; ++f) {
            x += kStep;
            // Moved before Frame starts its clock, so only painting is timed.
            v->SetImagePivot(DPoint(x, kImage / 2.0), true);
            const double ms = Frame(*v);
            times.push_back(ms);
            // Adds one for each frame that ends with base image tiles still to fill. A low time
            // with many such frames means work was put off, so read both counters together.
            incomplete += BaseItem(*v)->Grid().ToDo() > 0;
            const cTextureGrid& grid = BaseItem(*v)->Grid();
            textures = std::max(textures, grid.GLTextureCount());
            nodes = std::max(nodes, int(grid.Nodes().size()));
        }
        // Manual timing expects seconds, while the frame times are in milliseconds.
        state.SetIterationTime(std::accumulate(times.begin(), times.end(), 0.0) / 1000.0);
    }
    Report(state, times);
    state.counters["incomplete_frames"] = incomplete;
    state.counters["drawn_frames"] = v->DrawnFrames();
    state.counters["gl_textures"] = textures;
    state.counters["nodes"] = nodes;
    state.counters["uniform_entries"] = v->Context() ? v->Context()->MonotoneCache().Size() : 0;
    // Detaches the pyramids while the view still exists, since they live on for the next
    // benchmark.
    v->DisconnectAll();
}

void BM_ViewportPan(benchmark::State& state)
{
    Pan(state, false);
}
// One iteration only: a second pan would return to tiles already shown and measure cached ones.
BENCHMARK(BM_ViewportPan)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ViewportPanWithMask(benchmark::State& state)
{
    Pan(state, true);
}
BENCHMARK(BM_ViewportPanWithMask)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The raw loop: the visible tiles as textured quads from a pool of textures,
// with as many tile uploads per frame as panning exposes.
void BM_RawLoop(benchmark::State& state)
{
    // The view only lends its GL context here; the loop draws without its paint code.
    auto v = Show();
    v->makeCurrent();
    // One extra column covers the division's remainder and one the shift while scrolling. At full
    // size that is 17 by 11, or 187 textures.
    const int columns = kViewW / kTile + 2, rows = kViewH / kTile + 2;
    std::vector<GLuint> names(size_t(columns * rows));
    glGenTextures(GLsizei(names.size()), names.data());
    std::vector<std::uint32_t> texels(size_t(kTile * kTile));
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8);
    std::vector<unsigned char> rgb(size_t(kTile * kTile * 3));
    // Takes the position in tiles, not pixels. It reads through getData, so fetching texels from
    // the pyramid is part of the cost, as is the repacking.
    auto upload = [&](GLuint name, int tx, int ty) {
        getData(*gImage, RectT<int>(tx * kTile, ty * kTile, tx * kTile + kTile, ty * kTile + kTile),
                rgb.data(), unsigned(kTile * 3), format);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = 0xFF000000u | (std::uint32_t(rgb[i * 3]) << 16) |
                        (std::uint32_t(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
        // The packed word is alpha, red, green, blue from the top byte down, which is what BGRA
        // with the reversed 8888 type reads. Red 10, green 20, blue 30 become 0xFF0A141E.
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTile, kTile, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     texels.data());
        // GL's default minification filter expects mipmaps. With only level 0 uploaded, the
        // texture would be incomplete and not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    };
    for (int i = 0; i < columns * rows; ++i)
        upload(names[size_t(i)], i % columns, i / columns);
    glViewport(0, 0, kViewW, kViewH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per pixel with y growing downwards, so the quads below are placed in pixels from
    // the top left.
    glOrtho(0, kViewW, kViewH, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    // Shows texels unchanged instead of multiplying them by the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        int scroll = 0, uploaded = 0;
        for (int f = 0; f < kPanFrames; ++f) {
            // Starts before the uploads, so their cost counts as it does in the viewport's frames.
            const auto start = Clock::now();
            scroll += kStep;
            // Newly exposed columns: one tile column every two frames.
            const int due = (scroll / kTile) * rows - uploaded;
            // With 11 rows, a scroll of 64 makes due 0, 128 makes it 11, and 192 makes it 0 again
            // because uploaded already holds 11. The modulo on the column keeps the source tile
            // inside the image however far the pan goes.
            for (int k = 0; k < due; ++k, ++uploaded)
                upload(names[size_t(uploaded % int(names.size()))], (uploaded / rows) % columns,
                       uploaded % rows);
            // Only the part within a tile moves the quads: a scroll of 192 shifts them 64 pixels
            // left. The shift stays below 128, so the extra columns still cover the right edge.
            const int dx = -(scroll % kTile);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c) {
                    glBindTexture(GL_TEXTURE_2D, names[size_t(r * columns + c)]);
                    const float x0 = float(dx + c * kTile), y0 = float(r * kTile);
                    // The strip order is top left, top right, bottom left, bottom right, which
                    // makes two triangles sharing a diagonal.
                    glBegin(GL_TRIANGLE_STRIP);
                    glTexCoord2f(0, 0), glVertex2f(x0, y0);
                    glTexCoord2f(1, 0), glVertex2f(x0 + kTile, y0);
                    glTexCoord2f(0, 1), glVertex2f(x0, y0 + kTile);
                    glTexCoord2f(1, 1), glVertex2f(x0 + kTile, y0 + kTile);
                    glEnd();
                }
            glFinish();
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        state.SetIterationTime(std::accumulate(times.begin(), times.end(), 0.0) / 1000.0);
    }
    Report(state, times);
    glDisable(GL_TEXTURE_2D);
    // The textures belong to the current context, so they are deleted before doneCurrent.
    glDeleteTextures(GLsizei(names.size()), names.data());
    v->doneCurrent();
}
BENCHMARK(BM_RawLoop)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A fresh view: its first frame and the frames until the picture is complete.
void BM_FreshView(benchmark::State& state)
{
    double first = 0;
    int frames = 0;
    for (auto _ : state) {
        // Built inside the loop so each iteration starts with an empty grid. Without manual
        // timing, the reported time also includes opening the window; the counters hold the
        // figures for the frames.
        auto v = Show();
        v->Connect(gImage.get(), PointT<double>(), DataView::Effect_MainPlane, 1.0f, InsertAfter, nullptr);
        v->SetImagePivotZoom(DPoint(kImage / 3.0, kImage / 3.0), 1, true);
        // Another view position than the other benchmarks, so no texel is cached yet.
        first = Frame(*v);
        frames = 1;
        // The limit of 1000 ends the run if the grid never completes; the frame count then shows
        // the limit.
        while (BaseItem(*v)->Grid().ToDo() > 0 && frames < 1000) {
            Frame(*v);
            ++frames;
        }
        v->DisconnectAll();
    }
    state.counters["first_frame_ms"] = first;
    state.counters["frames_to_complete"] = frames;
}
BENCHMARK(BM_FreshView)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every zoom step from the farthest out to the closest in, each until complete.
void BM_ZoomSweep(benchmark::State& state)
{
    auto v = Show();
    v->Connect(gImage.get(), PointT<double>(), DataView::Effect_MainPlane, 1.0f, InsertAfter, nullptr);
    int steps = 0, frames = 0;
    std::vector<double> times;
    for (auto _ : state) {
        steps = frames = 0;
        times.clear();
        // The loop has no end condition because the closest zoom must be drawn too; the break
        // comes after its frames.
        for (ImageScale z = ImageScale::MaxZoomOut();; z = z.ZoomIn()) {
            v->SetImagePivotZoom(DPoint(kImage / 2.0, kImage / 2.0), z.factor, true);
            double ms = Frame(*v);
            ++frames;
            // The limit covers the whole sweep, since frames is not reset between steps.
            while (BaseItem(*v)->Grid().ToDo() > 0 && frames < 100000) {
                ms += Frame(*v);
                ++frames;
            }
            // One entry per zoom step, summed over all its frames, so the reported median and
            // maximum are per step and not per frame.
            times.push_back(ms);
            ++steps;
            if (z.factor >= ImageScale::MaxZoomIn().factor) break;
        }
    }
    Report(state, times);
    state.counters["steps"] = steps;
    state.counters["frames"] = frames;
    v->DisconnectAll();
}
BENCHMARK(BM_ZoomSweep)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // As in the GL tests: Mesa's driver stays loaded for the leak check at exit.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    // Widgets need the application object, so it exists before any benchmark opens a view. It also
    // takes its own arguments out before the benchmark library reads the rest.
    QApplication app(argc, argv);
    gImage = MakeImage();
    gMask = MakeMask();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Released here, while the application still exists; left to the globals' destructors, this
    // would happen after it is gone.
    gMask.reset();
    gImage.reset();
    return 0;
}
