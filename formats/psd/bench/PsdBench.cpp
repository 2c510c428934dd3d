// Reading and writing the merged image of a 6000 x 4000 RGB PackBits file
// (8 and 16 bits, made from a Debian photograph; small under
// LARKFEN_BENCH_SMOKE) through the structure, against ImageMagick's convert
// reading and writing the same file as a whole process, and against decoding
// the same PackBits rows into a flat buffer. Then a 20-layer RGBA document
// of that size opened and saved through the format object, against
// ImageMagick reading every layer and writing them back, and against
// python3-psd-tools opening the file and decoding every layer. Medians of 5
// runs (3 for the layered document). Last, a file of 300 small layers on that
// canvas opened, and its layers' thumbnails made from the layers' own pixels
// against making each from a canvas-size copy of its layer. A read or open
// repeated in this process reuses the tile memory the previous one gave back,
// while ImageMagick and psd-tools fault fresh memory, so both are also timed
// (ReadFresh, LayeredOpenFresh) in a new process of this program.
#include "color/planes/ContainerCopy.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/core/bench/FreshProcessRun.h"
#include "formats/core/bench/PeerThreads.h"
#include "formats/psd/FileFormatPSD.h"
#include "formats/psd/PsdFileStruct.h"
#include "formats/samples/SampleConverters.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageHelpers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

namespace {

// Held to one core, the peer programs run one thread too.
[[maybe_unused]] const bool kPeersOnOneCore = PeerThreads::PassOneCoreToChildren();

bool Smoke()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE");
}

int Width()
{
    return Smoke() ? 300 : 6000;
}
int Height()
{
    return Smoke() ? 200 : 4000;
}

const char* const Photograph = "/usr/share/backgrounds/mate/nature/Garden.jpg";

// The photograph scaled to the benchmark's size, interleaved 8-bit RGB; a
// gradient when the photograph is missing.
const QImage& Picture()
{
    static QImage image = [] {
        QImage source(QString::fromLatin1(Photograph));
        if (source.isNull()) {
            source = QImage(256, 256, QImage::Format_RGB888);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                    source.setPixel(x, y, qRgb(x, y, (x + y) / 2));
        }
        return source.scaled(Width(), Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB888);
    }();
    return image;
}

// 16-bit samples spread over the whole range (v x 257), as a conversion of
// the photograph to 16 bits gives.
const PixelPlane& Plane(int depth)
{
    static PixelPlane planes[2];
    PixelPlane& plane = planes[depth == 16];
    if (plane.width() == 0) {
        const QImage& image = Picture();
        const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
        const ChannelType type = depth == 16 ? ChannelTypeUInt16 : ChannelTypeUInt8;
        plane = PixelPlane(rgb, type, SizeT<int>(Width(), Height()));
        for (int y = 0; y < Height(); ++y) {
            const uchar* line = image.constScanLine(y);
            if (depth == 16) {
                std::vector<quint16> row(size_t(Width()) * 3);
                for (size_t i = 0; i < row.size(); ++i)
                    row[i] = quint16(line[i] * 257);
                setData(plane, RectT<int>(0, y, Width(), y + 1), row.data(), unsigned(Width() * 6),
                        PixelFormat(rgb, type));
            } else {
                setData(plane, RectT<int>(0, y, Width(), y + 1), line, unsigned(Width() * 3),
                        PixelFormat(rgb, type));
            }
        }
    }
    return plane;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString PsdPath(int depth)
{
    return Folder().filePath(QString("photo-%1.psd").arg(depth));
}

// The save sequence of a flat file.
void WriteOurs(const QString& path, int depth)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    PsdFileStruct psd(&file, 1);
    psd.m_channels = 3;
    psd.m_width = quint32(Width());
    psd.m_height = quint32(Height());
    psd.m_depth = quint16(depth);
    psd.m_colorMode = 3;
    psd.m_colorSpace = ColorSpaceRGB;
    psd.WriteHeader();
    psd.WriteColorModeData();
    psd.WriteImageResources(shared_ptr<MetaData>(), PContainerNode(), false);
    psd.WriteLayerAndMaskInfo();
    if (depth == 16)
        psd.WriteImage<SaveArray16>(Plane(16), false, PSDCompressionPackBits, nullptr);
    else
        psd.WriteImage<SaveArray8>(Plane(8), false, PSDCompressionPackBits, nullptr);
}

const QString& File(int depth)
{
    static QString paths[2];
    QString& path = paths[depth == 16];
    if (path.isEmpty()) {
        path = PsdPath(depth);
        WriteOurs(path, depth);
    }
    return path;
}

void ReadOurs(const QString& path, PixelPlane& plane)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&file, 1);
    psd.ReadFileHeader();
    psd.ReadColorModeData(26);
    psd.ReadImageResources(psd.m_resourcesPosition, PContainerNode(QByteArray("root")));
    psd.ReadLayerAndMaskInfo(psd.m_layerAndMaskPosition);
    psd.ReadImage(plane);
}

// Debian's resource policy stops the tool on the 20-layer file, and -limit
// cannot raise a limit above the policy's. ImageMagick reads the policy files
// of MAGICK_CONFIGURE_PATH before the system's and takes a resource's first
// value, so the tool is given a policy of this benchmark's own with as much
// memory and disk as the project's code has; the system's file is left
// alone, and its rights on coders and paths still hold.
const QString& MagickPolicyFolder()
{
    static const QString folder = [] {
        const QString path = Folder().filePath("magick");
        QDir().mkpath(path);
        QFile policy(path + "/policy.xml");
        if (!policy.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
        policy.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<policymap>\n"
                     "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"map\" value=\"16GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"disk\" value=\"32GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"area\" value=\"4GP\"/>\n"
                     "  <policy domain=\"resource\" name=\"width\" value=\"1MP\"/>\n"
                     "  <policy domain=\"resource\" name=\"height\" value=\"1MP\"/>\n"
                     "</policymap>\n");
        return policy.error() == QFile::NoError ? path : QString();
    }();
    return folder;
}

bool RunConvert(const QStringList& args)
{
    if (MagickPolicyFolder().isEmpty()) return false;
    QStringList limited;
    if (PeerThreads::OnOneCore()) limited += QStringList{"-limit", "thread", "1"};
    limited += args;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MAGICK_CONFIGURE_PATH", MagickPolicyFolder());
    QProcess convert;
    convert.setProcessEnvironment(environment);
    convert.start("/usr/bin/convert", limited);
    return convert.waitForFinished(600000) && convert.exitCode() == 0;
}

void Read(benchmark::State& state)
{
    const int depth = int(state.range(0));
    const QString& path = File(depth);
    for (auto _ : state) {
        PixelPlane plane;
        ReadOurs(path, plane);
        benchmark::DoNotOptimize(plane.width());
    }
}

constexpr char kReadWork[] = "read";
constexpr char kOpenWork[] = "open";

void ReadFresh(benchmark::State& state)
{
    FreshProcessRun::Loop(state, File(int(state.range(0))), kReadWork);
}

void Write(benchmark::State& state)
{
    const int depth = int(state.range(0));
    Plane(depth);
    const QString path = Folder().filePath(QString("ours-%1.psd").arg(depth));
    for (auto _ : state)
        WriteOurs(path, depth);
    state.counters["bytes"] = double(QFile(path).size());
}

// ImageMagick decodes the file and discards the pixels.
void ImageMagickRead(benchmark::State& state)
{
    const int depth = int(state.range(0));
    const QString& path = File(depth);
    if (!QFile::exists("/usr/bin/convert")) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    for (auto _ : state)
        if (!RunConvert({path + "[0]", "null:"})) state.SkipWithError("convert failed");
}

// ImageMagick writes the same image as a PackBits PSD from raw samples.
void ImageMagickWrite(benchmark::State& state)
{
    const int depth = int(state.range(0));
    if (!QFile::exists("/usr/bin/convert")) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    const QString raw = Folder().filePath(QString("photo-%1.rgb").arg(depth));
    {
        QFile file(raw);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const PixelPlane& plane = Plane(depth);
        const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false),
                                 depth == 16 ? ChannelTypeUInt16 : ChannelTypeUInt8);
        std::vector<quint8> row(size_t(Width()) * 3 * (depth / 8));
        for (int y = 0; y < Height(); ++y) {
            getData(plane, RectT<int>(0, y, Width(), y + 1), row.data(), unsigned(row.size()), format);
            file.write(reinterpret_cast<const char*>(row.data()), qint64(row.size()));
        }
    }
    const QString out = Folder().filePath(QString("magick-%1.psd").arg(depth));
    const QStringList args = {"-size",      QString("%1x%2").arg(Width()).arg(Height()),
                              "-depth",     QString::number(depth),
                              "-endian",    "LSB",
                              "rgb:" + raw, "-compress",
                              "RLE",        out};
    for (auto _ : state)
        if (!RunConvert(args)) state.SkipWithError("convert failed");
}

// The floor: the merged image's PackBits rows decoded from memory into one
// flat buffer, with no pixel store and no stream in between.
void FlatDecode(benchmark::State& state)
{
    const int depth = int(state.range(0));
    QFile file(File(depth));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    quint64 position = 0;
    {
        QFile again(File(depth));
        again.open(QIODevice::ReadOnly);
        PsdFileStruct psd(&again, 1);
        psd.ReadFileHeader();
        psd.ReadColorModeData(26);
        psd.ReadImageResources(psd.m_resourcesPosition, PContainerNode(QByteArray("root")));
        psd.SkipLayerAndMaskInfo(psd.m_layerAndMaskPosition);
        position = psd.m_mergedImagePosition;
    }
    const size_t rowBytes = size_t(Width()) * (depth / 8);
    const size_t rows = size_t(Height()) * 3;
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData()) + position + 2 + rows * 2;
    const auto* end = reinterpret_cast<const quint8*>(bytes.constData()) + bytes.size();
    std::vector<quint8> flat(rowBytes * rows);
    for (auto _ : state) {
        const quint8* p = data;
        quint8* out = flat.data();
        quint8* const stop = out + flat.size();
        while (out < stop && p < end) {
            const int header = qint8(*p++);
            if (header >= 0) {
                const int n = qMin<qint64>(header + 1, stop - out);
                std::memcpy(out, p, size_t(n));
                out += n;
                p += header + 1;
            } else if (header != -128) {
                const int n = qMin<qint64>(1 - header, stop - out);
                std::memset(out, *p++, size_t(n));
                out += n;
            }
        }
        benchmark::DoNotOptimize(flat.data());
    }
}

constexpr int LayerCount = 20;

// Twenty layers over the photograph's colour channels (shared, as copies of
// one plane share their tiles), each with an alpha ramp of its own.
const shared_ptr<DocumentData>& LayeredDocument()
{
    static shared_ptr<DocumentData> document;
    if (document) return document;
    document = shared_ptr<DocumentData>(new DocumentData);
    DocumentData* doc = document.data();
    const SizeT<int> size(Width(), Height());
    doc->SetChannelSet(ChannelSet::standardChannels(ColorSpaceRGB, true));
    doc->SetChannelType(ChannelTypeUInt8);
    doc->SetSize(size);
    const PixelPlane& photo = Plane(8);
    std::vector<quint8> ramp(static_cast<size_t>(Width()));
    for (int i = 0; i < LayerCount; ++i) {
        RasterLayer::PlanePtr plane(new PixelPlane(photo));
        PixelPlane& p = *plane.data();
        p.addChannel(ChannelAlpha, ChannelTypeUInt8);
        for (int x = 0; x < Width(); ++x)
            ramp[size_t(x)] = quint8((x * 255 / Width() + i * 12) % 256);
        DataChannel& alpha = *p.channelReadWrite(ChannelAlpha);
        for (int y = 0; y < Height(); ++y)
            setData(alpha, RectT<int>(0, y, Width(), y + 1), ramp.data(), unsigned(Width()));
        RasterLayer* raster = new RasterLayer;
        shared_ptr<Layer> layer(raster);
        raster->SetName(QString("Layer %1").arg(i + 1));
        raster->SetPlane(plane);
        raster->SetBlendChannels(doc->channelSet());
        doc->internalAddLayer(layer, 0, 0, 0);
    }
    return document;
}

// The twenty-layer document's merged image: its top layer.
const PixelPlane& TopPlane()
{
    return *static_cast<const RasterLayer&>(*LayeredDocument()->root()->children().front()).plane();
}

bool SaveLayered(const QString& path, const shared_ptr<DocumentData>& document, const PixelPlane& merged)
{
    FileFormatPSD format;
    snapshots_t snapshots;
    snapshots.snapshots.append(SnapshotInfo(document, QString()));
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    format.CollectFeatures(snapshots, merged, features, lost);
    FileFormatBase::OptionsPtr options =
        format.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeUInt8, merged.size(), features, lost);
    options->SetUsedOptions(0x2F);
    format.FinalizeSaveOptions(options, snapshots, merged);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    options->SetTargetDevice(&file);
    return format.Save(options, nullptr);
}

const QString& LayeredFile()
{
    static QString path;
    if (path.isEmpty()) {
        path = Folder().filePath("layered.psd");
        SaveLayered(path, LayeredDocument(), TopPlane());
    }
    return path;
}

bool OpenOnce(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    FileFormatPSD format;
    snapshots_t snapshots;
    const bool ok = format.LoadData(&file, snapshots, nullptr);
    benchmark::DoNotOptimize(snapshots.snapshots.size());
    return ok;
}

// Opens the layered file at path as a document, once per iteration.
void OpenLayered(benchmark::State& state, const QString& path)
{
    for (auto _ : state)
        if (!OpenOnce(path)) state.SkipWithError("load failed");
}

void LayeredOpen(benchmark::State& state)
{
    OpenLayered(state, LayeredFile());
}

void LayeredOpenFresh(benchmark::State& state)
{
    FreshProcessRun::Loop(state, LayeredFile(), kOpenWork);
}

// A new process's side of ReadFresh and LayeredOpenFresh.
FreshProcessRun::Work PrepareFresh(const QString& path, const QString& name)
{
    if (name == QLatin1String(kReadWork))
        return [path] {
            PixelPlane plane;
            ReadOurs(path, plane);
            benchmark::DoNotOptimize(plane.width());
            return plane.width() > 0;
        };
    if (name == QLatin1String(kOpenWork)) return [path] { return OpenOnce(path); };
    return {};
}

void LayeredSave(benchmark::State& state)
{
    LayeredDocument();
    const QString path = Folder().filePath("layered-ours.psd");
    for (auto _ : state)
        if (!SaveLayered(path, LayeredDocument(), TopPlane())) state.SkipWithError("save failed");
    state.counters["bytes"] = double(QFile(path).size());
}

constexpr int SmallLayerSide = 64;

int SmallLayerCount()
{
    return Smoke() ? 20 : 300;
}

// Small layers of noise with alpha spread over the photograph's canvas, as
// a collage or a retouching file with many patches has them.
const shared_ptr<DocumentData>& ManyLayersDocument()
{
    static shared_ptr<DocumentData> document;
    if (document) return document;
    document = shared_ptr<DocumentData>(new DocumentData);
    DocumentData* doc = document.data();
    doc->SetChannelSet(ChannelSet::standardChannels(ColorSpaceRGB, true));
    doc->SetChannelType(ChannelTypeUInt8);
    doc->SetSize(SizeT<int>(Width(), Height()));
    const ChannelSet rgba = ChannelSet::standardChannels(ColorSpaceRGB, true);
    std::vector<quint8> pixels(size_t(SmallLayerSide) * SmallLayerSide * 4);
    for (int i = 0; i < SmallLayerCount(); ++i) {
        RasterLayer::PlanePtr plane(
            new PixelPlane(rgba, ChannelTypeUInt8, SizeT<int>(SmallLayerSide, SmallLayerSide)));
        for (size_t k = 0; k < pixels.size(); ++k)
            pixels[k] = quint8((k * 2654435761u + size_t(i) * 40503u) >> 13);
        setData(*plane.data(), plane.constData()->bounds(), pixels.data(), unsigned(SmallLayerSide * 4),
                PixelFormat(rgba, ChannelTypeUInt8));
        RasterLayer* raster = new RasterLayer;
        shared_ptr<Layer> layer(raster);
        raster->SetName(QString("Patch %1").arg(i + 1));
        raster->SetPlane(plane);
        raster->SetOffset(
            PointT<int>((i * 397) % (Width() - SmallLayerSide), (i * 211) % (Height() - SmallLayerSide)));
        raster->SetBlendChannels(doc->channelSet());
        doc->internalAddLayer(layer, 0, 0, 0);
    }
    return document;
}

const QString& ManyLayersFile()
{
    static QString path;
    if (path.isEmpty()) {
        path = Folder().filePath("many-layers.psd");
        SaveLayered(path, ManyLayersDocument(), Plane(8));
    }
    return path;
}

// The whole open of the many-layer file: records, pixels, merged image and
// a thumbnail of each layer on the canvas.
void ManyLayersOpen(benchmark::State& state)
{
    OpenLayered(state, ManyLayersFile());
}

// The layers' thumbnails as the open makes them, from each layer's own
// pixels, against making each from a canvas-size copy of the layer.
void ManyLayerThumbnails(benchmark::State& state)
{
    const bool canvasCopy = state.range(0) != 0;
    const shared_ptr<DocumentData>& document = ManyLayersDocument();
    const SizeT<int> canvas = document->size();
    for (auto _ : state) {
        for (const shared_ptr<Layer>& child : document->root()->children()) {
            const RasterLayer& layer = static_cast<const RasterLayer&>(*child);
            const PixelPlane& plane = *layer.plane();
            const PointT<int> at = layer.offset();
            QImage image;
            if (canvasCopy) {
                PixelPlane whole(plane.channelSet(ChannelFilterColor | ChannelFilterExtra), ChannelTypeUInt8,
                                 canvas);
                copy(whole, plane, plane.channelSet(ChannelFilterColor | ChannelFilterExtra), plane.bounds(),
                     at);
                ThumbnailToQImage(image, whole, 256);
            } else {
                ThumbnailToQImage(image, plane,
                                  RectT<int>(-at.x, -at.y, canvas.width - at.x, canvas.height - at.y), 256);
            }
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.counters["layers"] = double(document->root()->children().size());
}

// ImageMagick reads the merged image and every layer and writes them back.
void ImageMagickLayers(benchmark::State& state)
{
    if (!QFile::exists("/usr/bin/convert")) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    const QString& path = LayeredFile();
    const QString out = Folder().filePath("layered-magick.psd");
    for (auto _ : state)
        if (!RunConvert({path, "-compress", "RLE", out})) state.SkipWithError("convert failed");
}

// python3-psd-tools opens the file and decodes every layer's pixels.
void PsdToolsLayers(benchmark::State& state)
{
    const QString& path = LayeredFile();
    const QString script =
        QStringLiteral("import sys\nfrom psd_tools import PSDImage\npsd = PSDImage.open(sys.argv[1])\n"
                       "for layer in psd.descendants():\n    layer.numpy()\n");
    for (auto _ : state) {
        QProcess python;
        python.start("/usr/bin/python3", {"-c", script, path});
        if (!python.waitForFinished(600000) || python.exitCode() != 0)
            state.SkipWithError("psd-tools failed");
    }
}

} // namespace

// The flat file's benchmarks at both depths, each timed as real time but the
// runs in new processes, which time themselves.
#define PSD_DEPTHS(name)                                                                                     \
    BENCHMARK(name)                                                                                          \
        ->ArgName("depth")                                                                                   \
        ->Arg(8)                                                                                             \
        ->Arg(16)                                                                                            \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Repetitions(Smoke() ? 1 : 5)                                                                       \
        ->ReportAggregatesOnly(true)
#define PSD_BENCH(name) PSD_DEPTHS(name)->UseRealTime()

PSD_BENCH(Read);
PSD_DEPTHS(ReadFresh)->UseManualTime();
PSD_BENCH(ImageMagickRead);
PSD_BENCH(FlatDecode);
PSD_BENCH(Write);
PSD_BENCH(ImageMagickWrite);

#define PSD_LAYERED(name)                                                                                    \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Smoke() ? 1 : 3)
#define PSD_LAYERED_BENCH(name) PSD_LAYERED(name)->UseRealTime()

PSD_LAYERED_BENCH(LayeredOpen);
PSD_LAYERED(LayeredOpenFresh)->UseManualTime();
PSD_LAYERED_BENCH(ImageMagickLayers);
PSD_LAYERED_BENCH(PsdToolsLayers);
PSD_LAYERED_BENCH(LayeredSave);
PSD_LAYERED_BENCH(ManyLayersOpen);
BENCHMARK(ManyLayerThumbnails)
    ->ArgName("canvasCopy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Smoke() ? 1 : 3);

int main(int argc, char** argv)
{
    return FreshProcessRun::Main(argc, argv, PrepareFresh);
}
