// A photograph through the format manager with the application's own PNG and
// BMP formats: saved as 16-bit RGBA interlaced PNG with its profile and as a
// bitmap, each reopens with identical pixels; and the Radiance format works
// in a manager that registers it.
#include "formats/manager/FileFormatManager.h"
#include "formats/manager/tests/ManagerTestSupport.h"

#include "color/cmm/CIE.h"
#include "color/planes/InterleavedAccess.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cProfile.h"
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "formats/bmp/FileFormatBMP.h"
#include "formats/hdr/FileFormatHDR.h"
#include "formats/options/FileSaveOptionsPNG.h"
#include "formats/png/FileFormatPNG.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;
using Manager = FileFormatManager;

const char* kPhotograph = "/usr/share/backgrounds/mate/nature/FreshFlower.jpg";

// Returns null unless there is exactly one snapshot whose root has exactly one child, and that
// child is a raster layer; the tests assert on this before reading pixels. The pointer does not
// own the layer, so it may be used only while the snapshots passed in are alive.
const RasterLayer* onlyRasterLayer(const snapshots_t& snapshots)
{
    if (snapshots.snapshots.size() != 1) return nullptr;
    const auto& children = snapshots.snapshots.front().document->root()->children();
    if (children.size() != 1) return nullptr;
    return dynamic_cast<const RasterLayer*>(children.front().get());
}

// Reads the plane as 16-bit RGBA, whatever its own sample type, so two planes can be compared
// sample by sample. A row takes width * 8 bytes (four samples of two bytes): for 401 x 301 that is
// 3,208 bytes a row and 482,804 samples in all.
std::vector<quint16> Samples16(const PixelPlane& plane)
{
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt16);
    std::vector<quint16> v(size_t(plane.width()) * plane.height() * 4);
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * 8), format);
    return v;
}

// With one byte per sample, pixelSize is both the bytes and the samples of a pixel, 3 without
// alpha and 4 with it, so it serves for the buffer's length and for the row stride.
std::vector<quint8> Samples8(const PixelPlane& plane, bool alpha)
{
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, alpha), ChannelTypeUInt8);
    std::vector<quint8> v(size_t(plane.width()) * plane.height() * format.pixelSize);
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * format.pixelSize), format);
    return v;
}

// The photograph widened to 16 bits with an alpha ramp, and a profile of its
// own (wide primaries) so that the profile's round trip shows.
PixelPlane Photograph16(const QImage& image)
{
    const int W = image.width(), H = image.height();
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt16, SizeT<int>(W, H));
    std::vector<quint16> v(size_t(W) * H * 4);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const QRgb p = image.pixel(x, y);
            quint16* s = &v[(size_t(y) * W + x) * 4];
            // Multiplying by 257 maps 0..255 onto 0..65535 but gives both bytes of a sample the
            // same value, which a save cut down to 8 bits could restore unnoticed. The added ramps
            // in x and y make the low byte differ. Near full white the sum wraps round (255 * 257
            // + 3 becomes 2), which does not matter to a test that compares for equality.
            s[0] = quint16(qRed(p) * 257 + (x & 0xFF));
            s[1] = quint16(qGreen(p) * 257);
            s[2] = quint16(qBlue(p) * 257 + (y & 0xFF));
            // Runs from 0 at the left edge to 65535 at the right; at x = 200 of 401 it is 200 *
            // 65535 / 400 = 32767. The max keeps a picture one pixel wide from dividing by zero.
            s[3] = quint16((x * 65535) / std::max(1, W - 1));
        }
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt16);
    setData(plane, plane.bounds(), v.data(), unsigned(W * 8), format);
    // The chromaticity of D65 daylight, as x, y and luminance.
    CMM::sCIExyY white{0.3127f, 0.3290f, 1.0f};
    CMM::sCIExyYTriple primaries{{0.70f, 0.29f, 1.0f}, {0.17f, 0.79f, 1.0f}, {0.13f, 0.05f, 1.0f}};
    const float gamma = 2.2f;
    CMM::cGammaTable curve;
    curve.Build(256, 1, &gamma);
    // One curve serves all three colour channels.
    const CMM::cGammaTable curves[3] = {curve, curve, curve};
    plane.setProfile(CMM::cProfile::CreateRGB(&white, &primaries, curves));
    return plane;
}

// Serialises the profile in memory so that two profiles can be compared byte for byte. A null
// profile or a failed save gives an empty array.
QByteArray ProfileBytes(const SmartPtr<CMM::cProfile>& profile)
{
    QBuffer buffer;
    if (!profile || !profile->Save(buffer)) return QByteArray();
    return buffer.data();
}

TEST(ImageFormatsEndToEnd, PhotographAsSixteenBitInterlacedPngWithProfileAndAsBitmap)
{
    ASSERT_TRUE(QFile::exists(kPhotograph)) << "mate-backgrounds is installed by scripts/setup.sh";
    // scaled() ignores the aspect ratio by default, so the size is exactly 401 x 301. Neither side
    // is a multiple of 8, so the interlace passes end in partial blocks, and the bitmap's rows of
    // 1,203 bytes need padding to 1,204.
    const QImage photo = QImage(kPhotograph).scaled(401, 301);
    const PixelPlane plane = Photograph16(photo);
    QTemporaryDir dir;
    Manager manager(std::vector<FileFormatBase*>{new FileFormatPNG, new FileFormatBMP});
    manager.SetSilentMode(true);

    const QString png = dir.filePath("restored.png");
    // The options carry the target path and the pixels as well as the settings: Save below is
    // given nothing else. The null metadata pointer means there is none to write.
    Manager::OptionsPtr options = manager.GetNativeSaveOptions(png, plane, FileFormatBase::MetaDataPtr());
    ASSERT_TRUE(options);
    // The cast also checks that the .png name led to PNG options.
    auto* pngOptions = dynamic_cast<FileSaveOptionsPNG*>(options.get());
    ASSERT_NE(pngOptions, nullptr);
    // These choices must be made before Save, which reads them from the same object.
    pngOptions->bitDepth = 16;
    pngOptions->interlaced = true;
    pngOptions->SetUsedAlpha(true);
    pngOptions->SetUsedProfile(true);
    ASSERT_TRUE(manager.Save(options, nullptr)) << qPrintable(manager.LastError());
    snapshots_t again;
    ASSERT_TRUE(manager.LoadData(png, again, nullptr)) << qPrintable(manager.LastError());
    const RasterLayer* layer = onlyRasterLayer(again);
    ASSERT_NE(layer, nullptr);
    // Checked on its own because Samples16 converts to 16 bits, so the comparison below would not
    // show by itself which depth the file was opened at.
    EXPECT_EQ(layer->plane()->colorChannelType(), ChannelTypeUInt16);
    // Compared with == inside EXPECT_TRUE, so that a failure prints the label and not the samples.
    EXPECT_TRUE(Samples16(*layer->plane()) == Samples16(plane)) << "16-bit RGBA pixels";
    EXPECT_EQ(ProfileBytes(again.snapshots.front().document->profile()), ProfileBytes(plane.profile()));

    // The bitmap keeps 8 bits: the same photograph at 8 bits, opaque.
    PixelPlane eight(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                     SizeT<int>(photo.width(), photo.height()));
    std::vector<quint8> rgb(size_t(photo.width()) * photo.height() * 3);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const QRgb p = photo.pixel(x, y);
            quint8* s = &rgb[(size_t(y) * photo.width() + x) * 3];
            s[0] = quint8(qRed(p));
            s[1] = quint8(qGreen(p));
            s[2] = quint8(qBlue(p));
        }
    setData(eight, eight.bounds(), rgb.data(), unsigned(photo.width() * 3),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8));
    const QString bmp = dir.filePath("restored.bmp");
    // Replaces the PNG options with new ones for the .bmp path and the 8-bit plane.
    options = manager.GetNativeSaveOptions(bmp, eight, FileFormatBase::MetaDataPtr());
    ASSERT_TRUE(options);
    ASSERT_TRUE(manager.Save(options, nullptr)) << qPrintable(manager.LastError());
    snapshots_t bitmap;
    ASSERT_TRUE(manager.LoadData(bmp, bitmap, nullptr)) << qPrintable(manager.LastError());
    // From here on the pointer refers to the layer held by bitmap, no longer to the one held by
    // again.
    layer = onlyRasterLayer(bitmap);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(Samples8(*layer->plane(), false) == Samples8(eight, false)) << "8-bit RGB pixels";
}

// Gray data go into 8-bit gray bitmaps, which hold no alpha: with
// transparency the save names it as lost and the bitmap shows the gray over
// white; without, nothing is lost and the gray is kept as it is.
TEST(ImageFormatsEndToEnd, GrayWithAlphaAsBitmapLosesItsTransparencyWithAWord)
{
    QTemporaryDir dir;
    Manager manager(std::vector<FileFormatBase*>{new FileFormatBMP});
    manager.SetSilentMode(true);
    // 65 x 66, gray 100; with alpha, transparent left of x = 30 and half
    // transparent below y = 40.
    const SizeT<int> size(65, 66);
    const quint8 gray = 100, opaque = 255, clear = 0, half = 128;
    struct Case
    {
        const char* name;
        bool alpha;
        bool lost;
        // Expected grays at one point of each area: left is fully transparent, bottomRight half
        // transparent, topRight opaque. Over white, the half one gives (100 * 128 + 255 * 127) /
        // 255, about 177. Without alpha all three stay 100.
        int left, bottomRight, topRight;
    } cases[] = {{"gray with alpha", true, true, 255, 177, 100}, {"gray", false, false, 100, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane plane(ChannelSet::standardChannels(ColorSpaceGray, c.alpha), ChannelTypeUInt8, size);
        plane.channelReadWrite(ChannelGray)->fillRect(plane.bounds(), &gray);
        if (c.alpha) {
            DataChannel& alpha = *plane.channelReadWrite(ChannelAlpha);
            // The opaque fill covers the whole plane, so it has to come before the two partial
            // ones. Those do not overlap: one starts at x = 30, where the other ends.
            alpha.fillRect(plane.bounds(), &opaque);
            alpha.fillRect(RectT<int>(30, 40, 65, 66), &half);
            alpha.fillRect(RectT<int>(0, 0, 30, 66), &clear);
        }
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".bmp");
        const Manager::OptionsPtr options =
            manager.GetNativeSaveOptions(path, plane, FileFormatBase::MetaDataPtr());
        ASSERT_TRUE(options);
        // The loss must be reported as soon as the options exist, and again, unchanged, after they
        // have been turned into flags from their current choices.
        EXPECT_EQ(options->LostFeatures().testFlag(LostTransparency), c.lost);
        options->OptionsToLostFeatures();
        EXPECT_EQ(options->LostFeatures().testFlag(LostTransparency), c.lost) << "with the alpha choice used";
        ASSERT_TRUE(manager.Save(options, nullptr)) << qPrintable(manager.LastError());
        snapshots_t again;
        ASSERT_TRUE(manager.LoadData(path, again, nullptr)) << qPrintable(manager.LastError());
        const RasterLayer* layer = onlyRasterLayer(again);
        ASSERT_NE(layer, nullptr);
        const PixelPlane& saved = *layer->plane();
        // Fatal, since the buffer and the offsets below are computed from the expected size.
        ASSERT_EQ(saved.size(), size);
        const PixelFormat format(ChannelSet::standardChannels(ColorSpaceGray, false), ChannelTypeUInt8);
        std::vector<quint8> v(size_t(size.width) * size.height);
        getData(saved, saved.bounds(), v.data(), unsigned(size.width), format);
        // Offset 10 * 65 + 5 is the point x = 5, y = 10, inside the transparent strip.
        EXPECT_EQ(v[size_t(10 * size.width + 5)], c.left);
        // x = 50, y = 60 lies in the half transparent area; the tolerance of 1 allows for either
        // way of rounding the blend.
        EXPECT_NEAR(v[size_t(60 * size.width + 50)], c.bottomRight, 1);
        EXPECT_EQ(v[size_t(10 * size.width + 50)], c.topRight);
    }
}

TEST(ImageFormatsEndToEnd, RadianceFormatWorksInAManagerThatRegistersIt)
{
    QTemporaryDir dir;
    Manager manager(std::vector<FileFormatBase*>{new FileFormatHDR});
    manager.SetSilentMode(true);
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeFloat, SizeT<int>(65, 9));
    std::vector<float> v(65 * 9 * 3);
    // Values run from 0 to 96 / 8 = 12 in steps of 0.125, so many lie above 1.0, the range this
    // format exists for.
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = float(i % 97) / 8.0f;
    // The buffer holds three floats a pixel, 12 bytes, although the plane also has alpha; the
    // format passed here describes the buffer, not the plane.
    setData(plane, plane.bounds(), v.data(), 65 * 12,
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeFloat));
    const QString path = dir.filePath("light.hdr");
    const Manager::OptionsPtr options =
        manager.GetNativeSaveOptions(path, plane, FileFormatBase::MetaDataPtr());
    ASSERT_TRUE(options);
    ASSERT_TRUE(manager.Save(options, nullptr)) << qPrintable(manager.LastError());
    snapshots_t again;
    ASSERT_TRUE(manager.LoadData(path, again, nullptr)) << qPrintable(manager.LastError());
    const RasterLayer* layer = onlyRasterLayer(again);
    ASSERT_NE(layer, nullptr);
    // Size and sample type are what is compared. Radiance pixels share one exponent among their
    // three colours, so values need not come back exactly.
    EXPECT_EQ(layer->plane()->size(), SizeT<int>(65, 9));
    EXPECT_EQ(layer->plane()->colorChannelType(), ChannelTypeFloat);
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
