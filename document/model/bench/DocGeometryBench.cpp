// Speed of layer geometry and text rendering against their references: a
// tile-aligned move against assigning the plane (sharing it whole) and
// against copying every channel's tile table (the fair floor), an unaligned
// move against a memcpy of the plane's bytes, a 30-degree bicubic layer
// transform against the raster library's own plane transform and OpenCV's
// warpAffine, and the first render of a text box against Qt drawing the same
// document straight into one image plus the colour conversion.
#include "color/bridge/ConvertingTransfers.h"
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/model/RasterLayer.h"
#include "document/model/TextLayer.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"
#include "raster/transform/AffineResampling.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

// fontconfig's caches and the offscreen platform's screen live until the
// process ends; Qt never releases them.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer finds this hook by its exact name, so it needs C linkage and must stay outside
    // the anonymous namespace. Each newline-ended entry is one pattern.
    return "leak:libfontconfig.so\nleak:libqoffscreen.so\nleak:QPlatformScreen\nleak:QScreen::QScreen\n"
           "leak:handleScreenAdded\n";
}

using namespace Qorva;
using namespace Qorva::Document;
using Qorva::DataStorage::ChannelSet;
using Qorva::DataStorage::PixelPlane;

namespace {

bool smoke()
{
    const char* v = std::getenv("LARKFEN_BENCH_SMOKE");
    return v && std::strcmp(v, "1") == 0;
}

// The plane and move benchmarks all take their size from here, so their times can be compared
// directly.
SizeT<int> planeSize()
{
    return smoke() ? SizeT<int>(600, 400) : SizeT<int>(6000, 4000);
}

ChannelSet rgba()
{
    // The leading 4 is the number of channel ids that follow and must change with the list.
    return ChannelSet(4, DataStorage::ChannelRed, DataStorage::ChannelGreen, DataStorage::ChannelBlue,
                      DataStorage::ChannelAlpha);
}

// An RGBA 8-bit plane of noise, opaque everywhere but a one-pixel border.
RasterLayer::PlanePtr noisePlane(const SizeT<int>& size, std::vector<std::uint8_t>& bytes)
{
    // The caller keeps this buffer: the memcpy and OpenCV benchmarks read the same samples that go
    // into the plane.
    bytes.resize(std::size_t(size.width) * size.height * 4);
    // A fixed seed makes the image the same on every run.
    std::mt19937 random(7);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(random());
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const bool border = x == 0 || y == 0 || x == size.width - 1 || y == size.height - 1;
            // Alpha is the fourth byte of each pixel. In a 600-wide image, pixel (2, 1) has it at
            // (600 + 2) * 4 + 3 = 2411. It overwrites the noise, so the noise remains in the
            // colour bytes alone.
            bytes[(std::size_t(y) * size.width + x) * 4 + 3] = border ? 0 : 255;
        }
    PixelPlane* p = new PixelPlane(rgba(), DataStorage::ChannelTypeUInt8, size);
    // The stride is in bytes, not pixels: rows are packed, four bytes per pixel.
    DataStorage::setData(*p, p->bounds(), bytes.data(), unsigned(size.width * 4),
                         DataStorage::PixelFormat::qrgbaFormat());
    return RasterLayer::PlanePtr(SmartPtr<PixelPlane>(p));
}

// One source image in three forms: raw bytes, a plane and a layer over that plane. Benchmarks
// share it, so they work on copies and must leave it unchanged.
struct Fixture
{
    Fixture()
    {
        plane = noisePlane(planeSize(), bytes);
        layer.SetPlane(plane);
        // Asks for the bounds once during setup, so a first scan of the alpha does not fall into a
        // timed loop.
        layer.OpacityBounds();
    }
    std::vector<std::uint8_t> bytes;
    RasterLayer::PlanePtr plane;
    RasterLayer layer;
};

// The static is built on the first call, so a run filtered to the text benchmarks does not pay for
// the image, whose raw bytes alone take 96 MB at full size. Callers fetch it before their timed
// loop.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_TranslateAligned(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // A fresh copy per pass keeps the shared layer in place; moving one layer repeatedly would
        // push it further away each time. The copy is part of the measured time.
        RasterLayer copy(f.layer);
        // 64 pixels is one tile side, so source and target tile edges coincide and tiles can be
        // moved whole.
        copy.Translate(PointT<int>(64, 0), planeSize(), eXFormStrategy());
        benchmark::DoNotOptimize(copy.plane().constData());
    }
}
BENCHMARK(BM_TranslateAligned)->Unit(benchmark::kMillisecond);

void BM_AssignPlane(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        PixelPlane copy;
        copy = *f.plane.constData();
        benchmark::DoNotOptimize(copy.width());
    }
}
BENCHMARK(BM_AssignPlane)->Unit(benchmark::kMillisecond);

// The floor of a move by whole tiles: every channel gets a tile table of its
// own sharing the tiles (one pointer copy and one reference per tile), and
// drops it again as the moved layer's copy does.
void BM_CopyTileTable(benchmark::State& state)
{
    Fixture& f = fixture();
    const PixelPlane& source = *f.plane.constData();
    // The channel list is gathered before the loop, so the passes measure just the copying of the
    // channels.
    const ChannelSet channels =
        source.channelSet(DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra);
    for (auto _ : state) {
        PixelPlane copy;
        for (DataStorage::Channel id : channels)
            copy.addChannel(id, *source.channelReadOnly(id));
        benchmark::DoNotOptimize(copy.width());
    }
}
BENCHMARK(BM_CopyTileTable)->Unit(benchmark::kMillisecond);

void BM_TranslateUnaligned(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        RasterLayer copy(f.layer);
        // An offset of 5 in both directions puts source tile edges inside target tiles, so one
        // target tile can need samples from four source tiles.
        copy.Translate(PointT<int>(5, 5), planeSize(), eXFormStrategy());
        benchmark::DoNotOptimize(copy.plane().constData());
    }
}
BENCHMARK(BM_TranslateUnaligned)->Unit(benchmark::kMillisecond);

void BM_MemcpyPlaneBytes(benchmark::State& state)
{
    Fixture& f = fixture();
    // The vector zero-fills itself here, so its memory is already touched before the first timed
    // memcpy.
    std::vector<std::uint8_t> target(f.bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), f.bytes.data(), f.bytes.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyPlaneBytes)->Unit(benchmark::kMillisecond);

// Gives the layer's own transform turned to 30 degrees. UpdateMatrices must follow the change of
// angle, because BM_PlaneBicubic30 reads form.matrix directly and would otherwise see the old one.
sDocXForm turned(const Layer& layer)
{
    sDocXForm form = layer.GetXForm(true);
    form.angle = 30;
    form.UpdateMatrices();
    return form;
}

void BM_TransformBicubic30(benchmark::State& state)
{
    Fixture& f = fixture();
    const sDocXForm form = turned(f.layer);
    for (auto _ : state) {
        RasterLayer copy(f.layer);
        // The untouched fixture layer is the source and the copy receives the result, so passes do
        // not build on each other's resampled pixels.
        copy.Transform(&f.layer, form, planeSize(), eXFormStrategy());
        benchmark::DoNotOptimize(copy.plane().constData());
    }
}
BENCHMARK(BM_TransformBicubic30)->Unit(benchmark::kMillisecond);

// The raster library alone on the same data: the destination sized as the
// layer transform sizes it, the same matrix.
void BM_PlaneBicubic30(benchmark::State& state)
{
    Fixture& f = fixture();
    // One untimed layer transform supplies the size and offset of the turned result, so the timed
    // call fills a plane of the same extent.
    RasterLayer probe(f.layer);
    probe.Transform(&f.layer, turned(f.layer), planeSize(), eXFormStrategy());
    const SizeT<int> size = probe.RasterPlane().size();
    const PointT<int> offset = probe.offset();
    const sDocXForm form = turned(f.layer);
    tAffineTransform<double> inverse;
    InvertMatrix(form.matrix, inverse);
    // Resampling goes from target to source: the offset takes a target pixel to its place in the
    // document, and the inverse matrix then undoes the turn to find where to read.
    const tAffineTransform<double> k = tAffineTransform<double>::translation(offset.x, offset.y) * inverse;
    for (auto _ : state) {
        // The target is created inside the loop, so its allocation counts towards the time.
        PixelPlane target(rgba(), DataStorage::ChannelTypeUInt8, size);
        DataStorage::bicubicTransform<std::uint8_t>(*f.plane.constData(), target, target.bounds(), k, nullptr,
                                                    static_cast<const std::uint8_t*>(nullptr));
        benchmark::DoNotOptimize(target.width());
    }
}
BENCHMARK(BM_PlaneBicubic30)->Unit(benchmark::kMillisecond);

void BM_OpenCVWarpCubic30(benchmark::State& state)
{
    Fixture& f = fixture();
    // Holds OpenCV to one thread. The setting is global to the process.
    cv::setNumThreads(1);
    const SizeT<int> s = planeSize();
    // The Mat takes rows before columns and wraps the fixture's bytes without copying them, so the
    // buffer must outlive it.
    const cv::Mat source(s.height, s.width, CV_8UC4, f.bytes.data());
    // OpenCV counts positive angles counter-clockwise, so -30 is a clockwise turn about the image
    // centre.
    const cv::Mat rotation = cv::getRotationMatrix2D(cv::Point2f(s.width / 2.0f, s.height / 2.0f), -30, 1.0);
    RasterLayer probe(f.layer);
    probe.Transform(&f.layer, turned(f.layer), planeSize(), eXFormStrategy());
    const cv::Size size(probe.RasterPlane().width(), probe.RasterPlane().height());
    // Declared outside the loop: warpAffine allocates it on the first pass and reuses the memory
    // while size and type stay the same.
    cv::Mat target;
    for (auto _ : state) {
        cv::warpAffine(source, target, rotation, size, cv::INTER_CUBIC, cv::BORDER_CONSTANT);
        benchmark::DoNotOptimize(target.data);
    }
}
BENCHMARK(BM_OpenCVWarpCubic30)->Unit(benchmark::kMillisecond);

// The lambda runs once, so the font is registered once however many holders are built. A
// QGuiApplication must exist by then.
QString fontFamily()
{
    static QString family = [] {
        // A font that cannot be loaded gives id -1 and an empty family list; value(0) then returns
        // an empty name where indexing would be out of range.
        const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

// The sentence is 63 characters with its trailing space, so the text is 12600 characters in one
// paragraph, and line breaks come from wrapping at the box width.
QString longText()
{
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("Text layers keep their text sharp under any rotation or scale. ");
    return text;
}

// Returns a raw pointer that the caller must put into a smart pointer at once, as the callers here
// do.
TextLayer::sDataHolder* newHolder(const SizeT<int>& box)
{
    TextLayer::sDataHolder* h = new TextLayer::sDataHolder;
    QFont font(fontFamily());
    // A size in pixels keeps the text layout independent of the screen's resolution setting.
    font.setPixelSize(24);
    h->document->setDefaultFont(font);
    h->document->setPlainText(longText());
    h->document->setTextWidth(box.width);
    h->boxSize = box;
    // The plane starts empty, so the first render has to bring it to size as part of its work.
    h->plane = PixelPlane(rgba(), DataStorage::ChannelTypeUInt8, SizeT<int>(0, 0));
    return h;
}

SizeT<int> textBox()
{
    return smoke() ? SizeT<int>(400, 200) : SizeT<int>(2000, 1000);
}

void BM_TextFirstRender(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A new holder per pass makes each render a first one; a reused holder would already have
        // its plane. Building it and its text happens with the clock stopped.
        SharedPtr<TextLayer::sDataHolder> h(SmartPtr<TextLayer::sDataHolder>(newHolder(textBox())));
        h.data()->document->size(); // laid out before the clock runs, as a reader leaves it
        state.ResumeTiming();
        QAbstractTextDocumentLayout::PaintContext context;
        h.data()->UpdateRasterPlane(tRegion<int>(), context, nullptr);
        benchmark::DoNotOptimize(h->plane.width());
    }
}
BENCHMARK(BM_TextFirstRender)->Unit(benchmark::kMillisecond);

void BM_QtDrawContentsAndConvert(benchmark::State& state)
{
    const SizeT<int> box = textBox();
    // The converter is fetched once, outside the timing. The 1 x 1 plane serves just to name the
    // target's pixel format.
    const CMM::cProcessing::ptr_t converter = DataStorage::GetProcessingCMM(
        DataStorage::PixelFormat::qrgbaFormat(), CMM::cProfile::ptr_t(),
        PixelPlane(rgba(), DataStorage::ChannelTypeUInt8, SizeT<int>(1, 1)).pixelFormat(3),
        CMM::cProfile::ptr_t(), CMM::icRenderingIntent(-1), CMM::icRenderingIntent(-1),
        CMM::eXForm_Flags(QFlag(-1)));
    for (auto _ : state) {
        state.PauseTiming();
        SharedPtr<TextLayer::sDataHolder> h(SmartPtr<TextLayer::sDataHolder>(newHolder(box)));
        h.data()->document->size();
        state.ResumeTiming();
        QImage image(box.width, box.height, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it must be cleared to transparent before text is
        // drawn over it.
        image.fill(0);
        QPainter painter(&image);
        h->document->drawContents(&painter);
        // Painting is finished before the pixels are read. constBits then gives read access
        // without detaching the image, and bytesPerLine is its true row stride.
        painter.end();
        PixelPlane plane(rgba(), DataStorage::ChannelTypeUInt8, box);
        // The factory may return no converter; the samples then go in with their format named
        // instead.
        if (converter)
            DataStorage::setData(plane, plane.bounds(), image.constBits(), unsigned(image.bytesPerLine()),
                                 converter.get());
        else
            DataStorage::setData(plane, plane.bounds(), image.constBits(), unsigned(image.bytesPerLine()),
                                 DataStorage::PixelFormat::qrgbaFormat());
        benchmark::DoNotOptimize(plane.width());
    }
}
BENCHMARK(BM_QtDrawContentsAndConvert)->Unit(benchmark::kMillisecond);

// Twenty small edits after the first render: the plane object must stay.
void BM_TextSmallEdits(benchmark::State& state)
{
    // Unlike the first-render benchmark, one holder serves all passes, and its document grows by
    // 20 characters per pass. The first render is done before the loop, so edits alone are timed.
    SharedPtr<TextLayer::sDataHolder> h(SmartPtr<TextLayer::sDataHolder>(newHolder(textBox())));
    QAbstractTextDocumentLayout::PaintContext context;
    h.data()->UpdateRasterPlane(tRegion<int>(), context, nullptr);
    int reallocations = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            const SizeT<int> before = h->plane.size();
            QTextCursor cursor(h.data()->document);
            // A new cursor stands at the start of the document, so it is moved to the end to
            // append.
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QStringLiteral("x"));
            h.data()->UpdateRasterPlane(tRegion<int>(RectT<int>(0, 0, 200, 100)), context, nullptr);
            // A change of plane size is what counts as a reallocation here; the counter is a plain
            // total over all passes, not a rate.
            if (h->plane.size() != before) ++reallocations;
        }
    }
    state.counters["reallocations"] = reallocations;
}
BENCHMARK(BM_TextSmallEdits)->Unit(benchmark::kMillisecond);

} // namespace

// A main of its own is needed because fonts and text documents require a QGuiApplication that
// lives for the whole run.
int main(int argc, char** argv)
{
    // Must be set before the application object reads it. Offscreen lets the run work without a
    // display, and a platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
