// A photograph through the manager with formats over Qt's image reader and
// writer: a JPEG named .png loads into a one-layer document; a cancelled save
// over an existing file leaves it byte-identical; the complete save replaces
// it, and reading it back gives the same pixels.
#include "formats/manager/FileFormatManager.h"
#include "formats/manager/tests/ManagerTestSupport.h"
#include "formats/testsupport/QtImageFormat.h"

#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "pixels/core/ProgressData.h"
#include "raster/qt/QImageBridge.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;
using Manager = FileFormatManager;
using MetaDataPtr = FileFormatBase::MetaDataPtr;

const char* kPhotograph = "/usr/share/backgrounds/mate/nature/FreshFlower.jpg";

const RasterLayer* onlyRasterLayer(const snapshots_t& snapshots)
{
    if (snapshots.snapshots.size() != 1) return nullptr;
    const auto& children = snapshots.snapshots.front().document->root()->children();
    if (children.size() != 1) return nullptr;
    return dynamic_cast<const RasterLayer*>(children.front().get());
}

// On a difference the two images are written next to the build for a look.
void expectSamePixels(const PixelPlane& actual, const PixelPlane& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    bool same = true;
    for (int channel : {ChannelRed, ChannelGreen, ChannelBlue}) {
        if (test::samples(actual, channel) != test::samples(expected, channel)) same = false;
    }
    if (!same) {
        QImage a, e;
        DataStorage2QImage(a, actual, true);
        DataStorage2QImage(e, expected, true);
        a.save(QStringLiteral("end_to_end_%1_actual.png").arg(what));
        e.save(QStringLiteral("end_to_end_%1_expected.png").arg(what));
    }
    EXPECT_TRUE(same) << what << ": see end_to_end_" << what << "_*.png";
}

TEST(EndToEndTest, PhotographWithAWrongExtensionLoadsSavesOverAFileAndReadsBack)
{
    ASSERT_TRUE(QFile::exists(kPhotograph)) << "mate-backgrounds is installed by scripts/setup.sh";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Named as a PNG, used in place through a link.
    const QString misnamed = dir.filePath("flower.png");
    ASSERT_TRUE(QFile::link(kPhotograph, misnamed));

    Manager manager({testsupport::NewQtPngFormat(), testsupport::NewQtJpegFormat()});
    manager.SetSilentMode(true);
    snapshots_t snapshots;
    ASSERT_TRUE(manager.LoadData(misnamed, snapshots, nullptr)) << qPrintable(manager.LastError());
    const RasterLayer* layer = onlyRasterLayer(snapshots);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name(), "Layer 0") << "a photograph has no alpha";
    const PixelPlane loaded = *layer->plane();
    EXPECT_EQ(loaded.size(), SizeT<int>(1600, 1203));
    const MetaDataPtr metadata = snapshots.snapshots.front().document->metaData();
    EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "jpg");

    // What Qt itself decodes from the photograph, sample by sample.
    const QImage decoded = QImage(kPhotograph).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), QSize(1600, 1203));
    const std::vector<uint8_t> red = test::samples(loaded, ChannelRed),
                               green = test::samples(loaded, ChannelGreen),
                               blue = test::samples(loaded, ChannelBlue);
    int differing = 0;
    for (int y = 0; y < decoded.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
        for (int x = 0; x < decoded.width(); ++x) {
            const size_t i = size_t(y) * decoded.width() + x;
            if (red[i] != qRed(row[x]) || green[i] != qGreen(row[x]) || blue[i] != qBlue(row[x])) ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels that differ from Qt's own decoding";

    // An existing file, then a save that is cancelled half-way.
    const QString target = dir.filePath("restored.png");
    ASSERT_TRUE(QImage(7, 5, QImage::Format_RGB32).save(target));
    const QByteArray old = test::readAll(target);
    const Manager::OptionsPtr options = manager.GetNativeSaveOptions(target, snapshots, loaded);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->Format()->FileFormatType(), FileTypePNG);
    ProgressData cancelled;
    cancelled.stop = true;
    EXPECT_FALSE(manager.Save(options, &cancelled));
    EXPECT_EQ(manager.LastError(), "Canceled by user");
    EXPECT_EQ(test::readAll(target), old);
    EXPECT_EQ(test::entries(dir.path()), (QStringList{"flower.png", "restored.png"}));

    ASSERT_TRUE(manager.Save(options, nullptr)) << qPrintable(manager.LastError());
    EXPECT_EQ(manager.LastSavedFile(), target);
    EXPECT_EQ(test::entries(dir.path()), (QStringList{"flower.png", "restored.png"}));

    snapshots_t again;
    ASSERT_TRUE(manager.LoadData(target, again, nullptr)) << qPrintable(manager.LastError());
    const RasterLayer* reloaded = onlyRasterLayer(again);
    ASSERT_NE(reloaded, nullptr);
    expectSamePixels(*reloaded->plane(), loaded, "reload");
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
