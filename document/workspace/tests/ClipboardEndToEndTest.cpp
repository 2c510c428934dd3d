// The whole road of a copy under a real X11 display: a feathered selection
// of a photograph is copied, another X11 client (xclip) reads it as PNG,
// which makes this process produce the image on request; the data outlives
// its workspace and is pasted as a layer, turned into a document, and the
// same area is cut into a layer and undone. Every result is checked against
// pixels computed here from the photograph and the selection alone.
#include "ClipboardTestSupport.h"

#include "document/workspace/ClipboardMimeData.h"
#include "document/workspace/Pasteboard.h"
#include "document/workspace/UserCommands.h"
#include "pixels/testsupport/Fixtures.h"
#include "raster/qt/QImageBridge.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

using namespace ClipboardTest;

namespace {

// Feathered over 6 pixels inside (20, 30)-(120, 110): 255 in the middle.
int feather(int x, int y)
{
    const int d = std::min({x - 20, 119 - x, y - 30, 109 - y});
    return std::min(255, (d + 1) * 40);
}

const RectT<int> kBox(20, 30, 120, 110);

struct Photo
{
    QImage image;
    snapshots_t list;
    unsigned layerId = 0;
};

Photo loadPhoto()
{
    Photo photo;
    photo.image = QImage(Qorva::TestSupport::FixturePath(QStringLiteral("tiff-rs/images/rgb-3c-8b.ppm")))
                      .convertToFormat(QImage::Format_RGB32);
    if (photo.image.isNull()) return photo;
    SharedPtr<PixelPlane> plane(new PixelPlane);
    DataStorage::QImage2DataStorage(*plane.data(), photo.image, /*intoPlane=*/false, /*addAlpha=*/false);
    photo.layerId = UserCommands::CreateDocument(photo.list, plane, QImage(), 72)->id();
    shared_ptr<DocumentData>& doc = photo.list.snapshots[0].document;
    const SizeT<int> size(photo.image.width(), photo.image.height());
    addActiveSelection(doc, 9, rectRaster(size, kBox, 0, feather), PointT<int>(0, 0));
    return photo;
}

void openPhoto(WorkSpace& ws, const Photo& photo)
{
    ws.SetGenerateThumbnail(false);
    ws.SetDocuments(photo.list, QStringLiteral("photo"), /*markClean=*/true);
    ws.SetSingleActiveLayer(photo.layerId);
}

// Compares the pixels of a plane (from origin) with the photograph's box
// under the feathered alpha; colour only where the alpha leaves some.
void expectSelectedPixels(const PixelPlane& plane, const PointT<int>& origin, const QImage& photo,
                          const char* what)
{
    int mismatches = 0;
    for (int y = kBox.top; y < kBox.bottom; ++y) {
        for (int x = kBox.left; x < kBox.right; ++x) {
            const int px = x - kBox.left + origin.x;
            const int py = y - kBox.top + origin.y;
            const QRgb c = photo.pixel(x, y);
            const int a = feather(x, y);
            bool ok = std::abs(at(plane, ChannelAlpha, px, py) - a) <= 1;
            if (a > 0)
                ok = ok && std::abs(at(plane, ChannelRed, px, py) - qRed(c)) <= 1 &&
                     std::abs(at(plane, ChannelGreen, px, py) - qGreen(c)) <= 1 &&
                     std::abs(at(plane, ChannelBlue, px, py) - qBlue(c)) <= 1;
            if (!ok) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0) << what;
}

QByteArray readClipboardFromAnotherClient()
{
    QProcess xclip;
    QEventLoop loop;
    QObject::connect(&xclip, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    QObject::connect(&xclip, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"});
    // The event loop must run: xclip waits for this process to answer.
    loop.exec();
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished();
        return QByteArray();
    }
    return xclip.exitCode() == 0 ? xclip.readAllStandardOutput() : QByteArray();
}

} // namespace

TEST(ClipboardEndToEnd, FeatheredCopyServedPastedTurnedIntoADocumentAndCut)
{
    if (!qEnvironmentVariableIsSet("LARKFEN_CLIPBOARD_X11") || QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "runs under an X11 display with xclip";
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    const Photo photo = loadPhoto();
    ASSERT_FALSE(photo.image.isNull());

    auto source = std::make_unique<WorkSpace>();
    openPhoto(*source, photo);
    UserCommands::CopyToClipboard(source.get());
    auto* data = qobject_cast<ClipboardMimeData*>(QorvaClipboard()->ownData(Pasteboard::Clipboard));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ImageState(), 1) << "nothing produced at the copy";
    EXPECT_EQ(data->ResultPlane()->width(), 100) << "the copy's pixels";

    const QByteArray png = readClipboardFromAnotherClient();
    ASSERT_FALSE(png.isEmpty()) << "xclip read nothing";
    EXPECT_EQ(data->ImageState(), 2) << "produced when the other client asked";
    QImage served;
    ASSERT_TRUE(served.loadFromData(png, "PNG"));
    served = served.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(served.size(), QSize(100, 80));
    PixelPlane servedPlane;
    DataStorage::QImage2DataStorage(servedPlane, served, false, true);
    expectSelectedPixels(servedPlane, PointT<int>(0, 0), photo.image, "the image xclip received");

    source.reset();
    EXPECT_EQ(data->sourceWorkSpace, nullptr);

    // Pasted into another document as a new layer centred on it.
    WorkSpace second;
    second.SetGenerateThumbnail(false);
    open(second, newDocument(SizeT<int>(300, 250), {newRaster(1, SizeT<int>(300, 250), 0)}));
    UserCommands::PasteFromClipboard(&second, QString());
    const unsigned pastedId = second.GetActiveLayers().layerIds.value(0);
    ASSERT_NE(pastedId, 1u);
    const auto* pasted = static_cast<const RasterLayer*>(second.CurrentDocument()->GetLayer(pastedId).get());
    ASSERT_NE(pasted, nullptr);
    expectSelectedPixels(*pasted->plane().constData(), PointT<int>(100, 85) - pasted->offset(), photo.image,
                         "the pasted layer, centred on the document");

    // A new document of the selection's size.
    snapshots_t list;
    ASSERT_TRUE(UserCommands::CreateDocument(list, QorvaClipboard()->mimeData(Pasteboard::Clipboard)));
    const DocumentData& made = *list.snapshots[0].document;
    EXPECT_EQ(made.size(), SizeT<int>(100, 80));
    const auto* only = static_cast<const RasterLayer*>(made.root()->children().front().get());
    expectSelectedPixels(*only->plane().constData(), PointT<int>(0, 0) - only->offset(), photo.image,
                         "the new document");

    // The same area cut into a layer of the photograph, then undone.
    WorkSpace third;
    openPhoto(third, photo);
    UserCommands::NewLayerByCut(&third);
    const unsigned cutId = third.GetActiveLayers().layerIds.value(0);
    ASSERT_NE(cutId, photo.layerId);
    const auto* cut = static_cast<const RasterLayer*>(third.CurrentDocument()->GetLayer(cutId).get());
    expectSelectedPixels(*cut->plane().constData(), PointT<int>(20, 30) - cut->offset(), photo.image,
                         "the cut layer");
    const auto* rest =
        static_cast<const RasterLayer*>(third.CurrentDocument()->GetLayer(photo.layerId).get());
    int wrong = 0;
    for (int y = 0; y < photo.image.height(); ++y)
        for (int x = 0; x < photo.image.width(); ++x) {
            const int s = kBox.contains(x, y) ? feather(x, y) : 0;
            if (std::abs(docAt(rest, ChannelAlpha, x, y) - (255 - s)) > 1) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "the source keeps alpha x (1 - selection)";

    third.Undo();
    EXPECT_EQ(third.CurrentDocument()->root()->children().size(), 1u);
    rest = static_cast<const RasterLayer*>(third.CurrentDocument()->GetLayer(photo.layerId).get());
    std::uint8_t opaque = 0;
    EXPECT_TRUE(rest->plane()->channelReadOnly(ChannelAlpha)->isMonotone(&opaque));
    EXPECT_EQ(opaque, 255);
}
