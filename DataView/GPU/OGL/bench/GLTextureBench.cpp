// Filling one 128 x 128 grid tile against the raw upload of the same bytes:
// a uniform tile, an 8-bit RGB tile copied (mode 0) and a 16-bit RGB tile
// converted to another monitor profile (mode 1), the last against the colour
// bridge's converter over the same tile plus the upload.
#include "DataView/GPU/OGL/CacheEntry.h"
#include "DataView/GPU/OGL/GLContext.h"
#include "DataView/GPU/OGL/GPUWidget.h"
#include "DataView/GPU/OGL/MonotoneCache.h"
#include "color/bridge/CMMPixelFormat.h"
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/bridge/cManagerCMM_XForm.h"
#include "color/planes/DataPyramid.h"
#include "color/planes/InterleavedAccess.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>
#include <qopengl.h>

#include <cstdint>
#include <dlfcn.h>
#include <memory>
#include <vector>

namespace {

using namespace Qorva;
using namespace Qorva::GPU;
using namespace Qorva::DataStorage;

// The pyramid built below has exactly this size, so one grid tile covers the whole of level 0.
constexpr int kTile = 128;
const RectT<int> kRect(0, 0, kTile, kTile);

class BenchWidget : public GPUWidget
{
public:
    // Init runs while state is still 0, so a repeated call reuses the result of the first; a state
    // above 0 is taken as success.
    bool DoTestDrawCaps() override
    {
        GPUCaps::ptr_t caps = getGPUCaps();
        if (caps->state == 0) caps->Init(GPUCaps::Extensions(OGL::eExtensions(0x2018681)));
        return caps->state > 0;
    }
};

// Not owned: it points at the widget on main's stack and is set before the benchmarks run, so
// their bodies use it without a null check.
BenchWidget* gWidget = nullptr;

// Loaded at the first call and shared afterwards, so the repeated calls hand out the same profile
// object. A failed load is remembered too and gives a null pointer.
CMM::cProfile::ptr_t Monitor()
{
    static CMM::cProfile::ptr_t profile = [] {
        CMM::cProfile::ptr_t p(new CMM::cProfile);
        return p->Load(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc"))
                   ? p
                   : CMM::cProfile::ptr_t();
    }();
    return profile;
}

std::unique_ptr<DataPyramid> Pyramid(int type, bool uniform)
{
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    std::unique_ptr<DataPyramid> pyramid(
        new DataPyramid(rgb, type, SizeT<int>(kTile, kTile), CMM::cProfile::Create_sRGB()));
    const PixelFormat format(rgb, ChannelType(type));
    // The buffer is filled byte by byte whatever the channel type, so a 16-bit sample is made of
    // two neighbouring pattern bytes; a uniform 16-bit tile holds 0x6060 throughout.
    std::vector<unsigned char> buffer(size_t(kTile * kTile * format.pixelSize));
    // 384 is the length of one 8-bit RGB row (128 * 3), so the added i / 384 shifts the pattern
    // from row to row. Byte 383 gives 2681 % 251 = 171 and byte 384 gives (2688 + 1) % 251 = 179.
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = uniform ? 0x60 : static_cast<unsigned char>((i * 7 + i / 384) % 251);
    setData(*pyramid, kRect, buffer.data(), unsigned(kTile * format.pixelSize), format);
    pyramid->NotifyChanges();
    return pyramid;
}

// The raw upload of prepared BGRA bytes into an existing texture.
void UploadRaw(GLuint name, const std::vector<std::uint32_t>& bgra)
{
    // Replaces the texels in place, so the caller must have given the texture its 128 x 128
    // storage with glTexImage2D first. Rows are 512 bytes long, a multiple of the alignment of 4,
    // so GL expects no padding between them.
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTile, kTile, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bgra.data());
}

void BM_RawUpload(benchmark::State& state)
{
    gWidget->MakeCurrentGPU();
    std::vector<std::uint32_t> bgra(kTile * kTile);
    // The multiplication scatters the colours and the OR makes alpha opaque: i = 1 gives
    // 0xFF000000 | 0x9E3779 = 0xFF9E3779.
    for (size_t i = 0; i < bgra.size(); ++i)
        bgra[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTile, kTile, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 bgra.data());
    for (auto _ : state)
        UploadRaw(name, bgra);
    // Runs after the timed loop, so the time per iteration is that of issuing the upload and not
    // of waiting for the GL to complete it.
    glFinish();
    glDeleteTextures(1, &name);
    gWidget->DoneCurrentGPU();
}
BENCHMARK(BM_RawUpload);

// Mode 1's reference: the bridge's converter over the tile, then the upload.
void BM_ConvertPlusUpload(benchmark::State& state)
{
    gWidget->MakeCurrentGPU();
    auto pyramid = Pyramid(ChannelTypeUInt16, false);
    const PixelFormat input(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt16);
    CMM::cXForm::ptr_t xform =
        ManagerCMM_XForm()->Get(pyramid->profile(), PixelFormat2CMM_PF(input), Monitor(), 396441,
                                CMM::cProfile::ptr_t(), -1, -1, DefaultXFormFlags());
    // The transform and converter are built once outside the loop, so their set-up cost stays out
    // of the reference time.
    CMM::cProcessing::ptr_t converter = GetXFormForTextures(xform.get());
    std::vector<std::uint16_t> in(size_t(kTile * kTile * 3));
    std::vector<std::uint32_t> bgra(kTile * kTile);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTile, kTile, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 bgra.data());
    for (auto _ : state) {
        // Reading the tile from the store belongs to the reference, since a fill has to fetch its
        // source pixels as well. The stride of 768 bytes is 128 pixels of three 16-bit samples.
        getData(pyramid->level(0), kRect, in.data(), unsigned(kTile * 6), input);
        converter->Do(in.data(), bgra.data(), kTile * kTile);
        UploadRaw(name, bgra);
    }
    glFinish();
    glDeleteTextures(1, &name);
    gWidget->DoneCurrentGPU();
}
BENCHMARK(BM_ConvertPlusUpload);

// FillNodeTexture of one tile; mode 1 re-converts every time (its cache is
// invalidated each iteration, as a changed tile would be).
void FillBench(benchmark::State& state, int type, bool uniform, bool converted)
{
    gWidget->MakeCurrentGPU();
    auto pyramid = Pyramid(type, uniform);
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    {
        cTextureGrid grid;
        // Passing the pyramid's own profile object as the monitor gives the unconverted case.
        grid.InitCache(pyramid.get(), rgb, converted ? Monitor() : pyramid->profile());
        // Sets up a grid of one column and one row, which is what makes Node(0, 0) valid below.
        grid.UpdateTextures(RectT<int>(0, 0, 1, 1), 0, PointT<double>(1, 1), sGridTransform(),
                            TexFilter_Nearest, TexFilter_Nearest, true);
        cTextureGrid::sCacheEntry& entry = *grid.CacheEntry();
        sNodeInfo& node = grid.Node(0, 0);
        for (auto _ : state) {
            // Without this the first fill would leave the converted level cache valid, and later
            // iterations would time a plain copy out of it.
            if (converted) entry.levels[0].invalid.Include(kRect);
            // Called directly, so neither the queue nor the fill budget takes part in the
            // measurement.
            grid.FillNodeTexture(node, kRect, TexFilter_Nearest, TexFilter_Nearest, true);
        }
        glFinish();
        // Reports the mode the entry really chose, so a result can be checked against the case its
        // name promises.
        state.counters["mode"] = entry.mode;
        grid.CleanupGPU();
    }
    // This cache belongs to the context and outlives the grid. Clearing it while the context is
    // still current lets the next benchmark start with it empty.
    gWidget->Context()->MonotoneCache().Clear();
    gWidget->DoneCurrentGPU();
}

void BM_FillUniform(benchmark::State& state)
{
    FillBench(state, ChannelTypeUInt8, true, false);
}
void BM_FillMode0Rgb8(benchmark::State& state)
{
    FillBench(state, ChannelTypeUInt8, false, false);
}
void BM_FillMode1Rgb16(benchmark::State& state)
{
    FillBench(state, ChannelTypeUInt16, false, true);
}
BENCHMARK(BM_FillUniform);
BENCHMARK(BM_FillMode0Rgb8);
BENCHMARK(BM_FillMode1Rgb16);

} // namespace

int main(int argc, char** argv)
{
    // As in the GL tests: Mesa's driver stays loaded so that the leak check
    // at exit still sees what its tables hold.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    // Qt takes its own options out of argc and argv here, before the benchmark library parses the
    // rest.
    QApplication app(argc, argv);
    BenchWidget widget;
    widget.resize(64, 64);
    widget.show();
    (void)QTest::qWaitForWindowExposed(&widget);
    // Without a usable GL context no benchmark is run and the exit code is 1.
    if (!widget.IsValidGPU()) return 1;
    gWidget = &widget;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
