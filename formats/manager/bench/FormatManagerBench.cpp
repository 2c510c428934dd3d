// The format manager's own cost on a 24-megapixel RGBA plane: load and save
// through the manager and the raw rows test format against reading and
// writing the same bytes with QFile (plus the one fsync a safe save needs);
// CheckMonotone of a freshly read plane; ConvertDataToCaps when there is
// nothing to convert; UniteWithWhite against a flat loop of its formula; and
// the image-facts probe through 16 formats of which only the last knows the
// file; and a JPEG photograph opened (probe, metadata, preview and plane) and
// saved through the application's manager beside the same library decoding
// it into one interleaved RGB buffer and encoding it at the same settings.
// LARKFEN_BENCH_SMOKE shrinks the plane.
#include "formats/core/DocumentLoading.h"
#include "formats/core/FileFormatBase.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/manager/FormatRegistry.h"
#include "formats/manager/tests/RawRowsFormat.h"

#include "color/planes/ContainerCopy.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

namespace {

using namespace Qorva::DataStorage;
using namespace Qorva::Document::FileFormat;
using Qorva::RectT;
using Qorva::SizeT;
using Manager = FileFormatManager;

bool Smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

SizeT<int> PlaneSize()
{
    return Smoke() ? SizeT<int>(300, 200) : SizeT<int>(6000, 4000);
}

// Colour that changes from pixel to pixel, alpha given per pixel. Written
// tile by tile without settling uniform tiles, as a reader leaves them.
PixelPlane MakePlane(bool varyingAlpha)
{
    const SizeT<int> size = PlaneSize();
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, size);
    int k = 0;
    for (Channel id : plane.channelSet(ChannelFilter(7))) {
        DataChannel* channel = plane.channelWriteOnly(id);
        for (int i = 0; i < channel->tileCount(); ++i) {
            DataChannel::TileReadWrite tile(channel, i);
            unsigned char* data = tile.prepareForWrite();
            for (int p = 0; p < 64 * 64; ++p)
                data[p] =
                    id == ChannelAlpha ? (varyingAlpha ? uint8_t(p * 7 + i) : 255) : uint8_t(p * 3 + i + k);
        }
        ++k;
    }
    return plane;
}

struct Folder
{
    // Beside the build rather than in a memory file system, so that fsync costs what it costs.
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/formats_manager_bench-XXXXXX")};
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

Manager* NewRowsManager()
{
    Manager* manager = new Manager({new test::RawRowsFormat()});
    manager->SetSilentMode(true);
    return manager;
}

void BM_ManagerSave(benchmark::State& state)
{
    Folder folder;
    std::unique_ptr<Manager> manager(NewRowsManager());
    const PixelPlane plane = MakePlane(false);
    const QString target = folder.path("plane.rows");
    const Manager::OptionsPtr options = manager->GetNativeSaveOptions(target, plane, Manager::MetaDataPtr());
    for (auto _ : state) {
        if (!manager->Save(options, nullptr)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * int64_t(QFile(target).size()));
}
BENCHMARK(BM_ManagerSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes written with QFile and forced to disk once.
void BM_QFileWriteAndFsync(benchmark::State& state)
{
    Folder folder;
    std::unique_ptr<Manager> manager(NewRowsManager());
    const QString reference = folder.path("reference.rows");
    manager->Save(manager->GetNativeSaveOptions(reference, MakePlane(false), Manager::MetaDataPtr()),
                  nullptr);
    QFile in(reference);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const QString target = folder.path("plain.rows");
    for (auto _ : state) {
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() ||
            !out.flush() || ::fsync(out.handle()) != 0)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_QFileWriteAndFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ManagerLoadData(benchmark::State& state)
{
    Folder folder;
    std::unique_ptr<Manager> manager(NewRowsManager());
    const QString path = folder.path("plane.rows");
    manager->Save(manager->GetNativeSaveOptions(path, MakePlane(false), Manager::MetaDataPtr()), nullptr);
    for (auto _ : state) {
        Qorva::Document::snapshots_t snapshots;
        if (!manager->LoadData(path, snapshots, nullptr)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(snapshots.snapshots.size());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(QFile(path).size()));
}
BENCHMARK(BM_ManagerLoadData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QFileRead(benchmark::State& state)
{
    Folder folder;
    std::unique_ptr<Manager> manager(NewRowsManager());
    const QString path = folder.path("plane.rows");
    manager->Save(manager->GetNativeSaveOptions(path, MakePlane(false), Manager::MetaDataPtr()), nullptr);
    for (auto _ : state) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(QFile(path).size()));
}
BENCHMARK(BM_QFileRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckMonotone(benchmark::State& state)
{
    std::unique_ptr<PixelPlane> plane;
    for (auto _ : state) {
        state.PauseTiming();
        plane.reset(new PixelPlane(MakePlane(false)));
        state.ResumeTiming();
        CheckMonotone(*plane);
    }
}
BENCHMARK(BM_CheckMonotone)->Unit(benchmark::kMillisecond)->UseRealTime();

// Nothing to convert: the options keep the document's plane, no tile copied.
void BM_ConvertDataToCapsNothingToDo(benchmark::State& state)
{
    test::RawRowsFormat format;
    const PixelPlane plane = MakePlane(false);
    FileFormatBase::OptionsPtr options = format.CreateNativeSaveOptions(
        ColorSpaceRGB, ChannelTypeUInt8, plane.size(), BaseCapsFlags(), LostFeaturesFlags());
    for (auto _ : state) {
        options->SetPlane(plane);
        format.ConvertDataToCaps(options);
    }
    state.counters["shares every tile"] = options->Plane().fastIsClone(plane) ? 1 : 0;
}
BENCHMARK(BM_ConvertDataToCapsNothingToDo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UniteWithWhite(benchmark::State& state)
{
    const PixelPlane source = MakePlane(true);
    std::unique_ptr<PixelPlane> plane;
    for (auto _ : state) {
        // Releasing the last round's tiles is not part of the measure.
        state.PauseTiming();
        plane.reset(new PixelPlane(source));
        state.ResumeTiming();
        FileFormatBase::UniteWithWhite(*plane);
        benchmark::DoNotOptimize(plane->channelCount());
    }
}
BENCHMARK(BM_UniteWithWhite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on tiles of the plane's own, so no tile is copied first.
void BM_UniteWithWhiteOwnTiles(benchmark::State& state)
{
    std::unique_ptr<PixelPlane> plane;
    for (auto _ : state) {
        state.PauseTiming();
        plane.reset(new PixelPlane(MakePlane(true)));
        state.ResumeTiming();
        FileFormatBase::UniteWithWhite(*plane);
        benchmark::DoNotOptimize(plane->channelCount());
    }
}
BENCHMARK(BM_UniteWithWhiteOwnTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The formula over flat arrays of the same samples, written into new arrays
// as UniteWithWhite writes into tiles of its own.
void BM_FlatLoopOfTheFormula(benchmark::State& state)
{
    const PixelPlane source = MakePlane(true);
    const size_t count = size_t(source.width()) * source.height();
    std::vector<uint8_t> alpha(count), colour[3], out[3];
    getData(*source.channelReadOnly(ChannelAlpha), source.bounds(), alpha.data(), unsigned(source.width()));
    const int ids[] = {ChannelRed, ChannelGreen, ChannelBlue};
    for (int c = 0; c < 3; ++c) {
        colour[c].resize(count);
        out[c].resize(count);
        getData(*source.channelReadOnly(ids[c]), source.bounds(), colour[c].data(), unsigned(source.width()));
    }
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c) {
            const uint8_t* in = colour[c].data();
            uint8_t* o = out[c].data();
            for (size_t i = 0; i < count; ++i) {
                const unsigned a = alpha[i];
                o[i] = uint8_t(in[i] * a / 255 + 255 - a);
            }
        }
        benchmark::DoNotOptimize(out[2].data());
    }
}
BENCHMARK(BM_FlatLoopOfTheFormula)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fifteen registered descriptors refuse the file; the raw rows format, last
// in the list, reads the facts. The extension names none of them.
void BM_ImageInfoProbeThroughSixteenFormats(benchmark::State& state)
{
    Folder folder;
    std::vector<FileFormatBase*> formats = CreateRegisteredFormats(false, false, true, true, false);
    delete formats.back();
    formats.back() = new test::RawRowsFormat();
    Manager manager(formats);
    manager.SetSilentMode(true);
    const QString path = folder.path("plane.unknown");
    {
        std::unique_ptr<Manager> writer(NewRowsManager());
        const QString rows = folder.path("plane.rows");
        writer->Save(writer->GetNativeSaveOptions(rows, MakePlane(false), Manager::MetaDataPtr()), nullptr);
        QFile::rename(rows, path);
    }
    for (auto _ : state) {
        ImageInfoStruct info;
        if (!manager.GetImageInfo(path, info)) state.SkipWithError("probe failed");
        benchmark::DoNotOptimize(info.width);
    }
}
BENCHMARK(BM_ImageInfoProbeThroughSixteenFormats)->Unit(benchmark::kMillisecond)->UseRealTime();

// The JPEG cases' file: the first photograph of the mate-backgrounds set
// repeated over the plane (without it, the pattern of MakePlane), saved
// through the manager at its JPEG defaults: quality 90, 4:4:4, optimised.
struct JpegPhoto
{
    JpegPhoto()
    {
        const QString photos = QStringLiteral("/usr/share/backgrounds/mate/nature");
        const QStringList names = QDir(photos).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        Manager manager;
        manager.SetSilentMode(true);
        PixelPlane photo;
        Manager::MetaDataPtr none;
        const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
        if (!names.isEmpty() &&
            manager.LoadPlane(photos + QLatin1Char('/') + names.front(), photo, none, nullptr, nullptr)) {
            plane = PixelPlane(rgb, ChannelTypeUInt8, PlaneSize());
            for (int y = 0; y < plane.height(); y += photo.height())
                for (int x = 0; x < plane.width(); x += photo.width())
                    copy(plane, photo, rgb, photo.bounds(), Qorva::PointT<int>(x, y));
        } else {
            plane = MakePlane(false);
            plane.dropChannel(ChannelAlpha);
        }
        path = folder.path("photo.jpg");
        manager.Save(manager.GetNativeSaveOptions(path, plane, Manager::MetaDataPtr()), nullptr);
        samples.resize(size_t(plane.width()) * plane.height() * 3);
        getData(plane, plane.bounds(), samples.data(), unsigned(plane.width() * 3),
                PixelFormat(rgb, ChannelTypeUInt8));
    }

    Folder folder;
    PixelPlane plane;
    QString path;
    std::vector<unsigned char> samples; // the plane as interleaved RGB
};

JpegPhoto& Photo()
{
    static JpegPhoto photo;
    return photo;
}

// The whole open of a JPEG document by path, as the application's manager does it.
void BM_ManagerLoadDataJpeg(benchmark::State& state)
{
    Manager manager;
    manager.SetSilentMode(true);
    const QString path = Photo().path;
    for (auto _ : state) {
        Qorva::Document::snapshots_t snapshots;
        if (!manager.LoadData(path, snapshots, nullptr)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(snapshots.snapshots.size());
    }
}
BENCHMARK(BM_ManagerLoadDataJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file decoded by the same library into one interleaved RGB buffer,
// sixteen rows a call, as its command-line decoder does.
void BM_LibjpegDecodeToRgb(benchmark::State& state)
{
    const QByteArray path = Photo().path.toLocal8Bit();
    std::vector<unsigned char> pixels;
    for (auto _ : state) {
        FILE* file = std::fopen(path.constData(), "rb");
        if (!file) {
            state.SkipWithError("no file");
            break;
        }
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        const size_t stride = size_t(info.output_width) * unsigned(info.output_components);
        pixels.resize(stride * info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW rows[16];
            const unsigned count = std::min(16u, info.output_height - info.output_scanline);
            for (unsigned i = 0; i < count; ++i)
                rows[i] = pixels.data() + (info.output_scanline + i) * stride;
            jpeg_read_scanlines(&info, rows, count);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_LibjpegDecodeToRgb)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plane saved to a path through the manager (a safe save: a temporary
// file forced to disk, then renamed).
void BM_ManagerSaveJpeg(benchmark::State& state)
{
    Manager manager;
    manager.SetSilentMode(true);
    const QString target = Photo().folder.path("saved.jpg");
    const Manager::OptionsPtr options =
        manager.GetNativeSaveOptions(target, Photo().plane, Manager::MetaDataPtr());
    for (auto _ : state) {
        if (!manager.Save(options, nullptr)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_ManagerSaveJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

// The interleaved samples encoded by the same library at the manager's
// settings (quality 90, every component 1x1, optimised coding), sixteen rows
// a call, into a file forced to disk once.
void BM_LibjpegEncodeFromRgb(benchmark::State& state)
{
    const QByteArray target = Photo().folder.path("reference.jpg").toLocal8Bit();
    const PixelPlane& plane = Photo().plane;
    unsigned char* samples = Photo().samples.data();
    const size_t stride = size_t(plane.width()) * 3;
    for (auto _ : state) {
        FILE* file = std::fopen(target.constData(), "wb");
        if (!file) {
            state.SkipWithError("no file");
            break;
        }
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = JDIMENSION(plane.width());
        info.image_height = JDIMENSION(plane.height());
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
        info.optimize_coding = TRUE;
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW rows[16];
            const unsigned count = std::min(16u, info.image_height - info.next_scanline);
            for (unsigned i = 0; i < count; ++i)
                rows[i] = samples + (info.next_scanline + i) * stride;
            jpeg_write_scanlines(&info, rows, count);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        if (std::fflush(file) != 0 || ::fsync(fileno(file)) != 0) state.SkipWithError("write failed");
        std::fclose(file);
    }
}
BENCHMARK(BM_LibjpegEncodeFromRgb)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
