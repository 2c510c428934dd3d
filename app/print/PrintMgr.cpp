/*
 * Prints a document at a place and size chosen in a preview dialog. SetSource takes a shared copy
 * of the image pyramid and makes a reduced preview from one of its levels; GetPrintOptions shows
 * that preview and stores the chosen width, top and left as fractions of the page. Print then
 * needs a printer, a source and a preview, and paints the full-size level tile by tile, with the
 * painter doing the scaling. The manager owns its printer, which the dialog works on too, so
 * settings made there hold for the print.
 */
#include "app/print/PrintMgr.h"

#include "app/print/QorvaPrintPreview.h"
#include "app/print/QueuePrinter.h"
#include "color/planes/ContainerCopy.h"
#include "color/planes/DataPyramid.h"
#include "color/planes/PixelPlane.h"
#include "pixels/identity/AppVars.h"
#include "raster/qt/QImageBridge.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtGlobal>

#include <cmath>

namespace Qorva {
namespace GUI {

using DataStorage::DataPyramid;

namespace {

// Half away from zero.
int roundHalfAway(double x)
{
    // The conversion to int cuts towards zero, so the half is added away from zero: 2.5 gives 3
    // and -2.5 gives -3.
    return int(x < 0 ? x - 0.5 : x + 0.5);
}

// Takes the default printer, else the first one available, else a plain QPrinter, so there is an
// object even on a system without printers. The caller owns it.
QPrinter* makePrinter()
{
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (!def.isNull()) return newQueuePrinter(def);
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    if (!all.isEmpty()) return newQueuePrinter(all.first());
    return new QPrinter(QPrinter::HighResolution);
}

} // namespace

PrintMgr::PrintMgr() : m_printer(makePrinter()) {}

// Delegating creates the printer first, which SetSource requires. If SetSource fails, m_source
// stays empty and Print returns false.
PrintMgr::PrintMgr(const DataPyramid& source) : PrintMgr()
{
    SetSource(source);
}

PrintMgr::~PrintMgr()
{
    delete m_printer;
}

void PrintMgr::setFractions(double width, double top, double left)
{
    m_widthFraction = width;
    m_topFraction = top;
    m_leftFraction = left;
}

int PrintMgr::previewLevelFor(int width, int height)
{
    // Halves the longer side until it fits the limit. If the limit were 1000, a side of 5000 would
    // go 2500, 1250, 625 and give level 3.
    int m = std::max(width, height);
    int level = 0;
    while (m > kPreviewMaxSide) {
        m >>= 1;
        ++level;
    }
    return level;
}

void PrintMgr::compositeOverWhite(QImage& image)
{
    if (!image.hasAlphaChannel()) return;
    // The formula below needs colours that are not premultiplied, and the cast to QRgb needs 32
    // bits per pixel; this format gives both.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(row[x]);
            if (a == 255) continue;
            const int white = 255 - a;
            // Red 200 at alpha 128 becomes 200 * 128 / 255 = 100, plus 127 of white, so 227. Alpha
            // 0 gives pure white, and the sum cannot pass 255.
            row[x] = qRgba(qRed(row[x]) * a / 255 + white, qGreen(row[x]) * a / 255 + white,
                           qBlue(row[x]) * a / 255 + white, 255);
        }
    }
}

bool PrintMgr::SetSource(const DataPyramid& source)
{
    if (!m_printer || source.levelCount() == 0) return false;
    auto shared = std::make_shared<const DataPyramid>(source);
    const int level = previewLevelFor(shared->level(0).width(), shared->level(0).height());
    if (level >= shared->levelCount()) return false;
    QImage preview;
    if (!DataStorage::DataStorage2QImage(preview, shared->level(level), true)) return false;
    compositeOverWhite(preview);
    // Members change only once every step has succeeded, so a failed call leaves the earlier
    // source and preview in place.
    m_source = std::move(shared);
    m_previewLevel = level;
    previewImage = preview;
    return true;
}

bool PrintMgr::GetPrintOptions(QWidget* parent)
{
    const int dpmX = previewImage.dotsPerMeterX();
    const int dpmY = previewImage.dotsPerMeterY();
    // The preview has 2^level times fewer pixels per side, so its resolution is lowered alike to
    // keep the physical size: 11811 dots per metre at level 2 become 2952. A result of 0 would be
    // no resolution, so the old value stays.
    if ((dpmX >> m_previewLevel) > 0) previewImage.setDotsPerMeterX(dpmX >> m_previewLevel);
    if ((dpmY >> m_previewLevel) > 0) previewImage.setDotsPerMeterY(dpmY >> m_previewLevel);

    double width = 0, top = 0, left = 0;
    int result;
    {
        // The inner scope destroys the dialog before events are processed and the preview is
        // rebuilt; its values are copied out first.
        QorvaPrintPreview dialog(parent, m_printer, previewImage);
        result = dialog.exec();
        if (result == QDialog::Accepted) dialog.getParams(width, top, left);
    }
    if (result != QDialog::Accepted || !m_printer) {
        // Put back so that a second call does not lower an already lowered resolution.
        previewImage.setDotsPerMeterX(dpmX);
        previewImage.setDotsPerMeterY(dpmY);
        return false;
    }
    // Lets the windows repaint where the dialog was, while clicks and keys wait, so no other
    // command can start in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (m_source) {
        // Rebuilt from the manager's own share of the document.
        const std::shared_ptr<const DataPyramid> source = m_source;
        // The local pointer keeps the pyramid alive while SetSource copies it and replaces
        // m_source.
        SetSource(*source);
    }
    setFractions(width, top, left);
    return true;
}

SmartPtr<PrintMgr> PrintMgr::GetPrintOptions(QWidget* parent, const DataPyramid& source)
{
    // A cancelled dialog gives an empty pointer, and the manager made here is released with its
    // printer.
    SmartPtr<PrintMgr> mgr(new PrintMgr(source));
    if (!mgr->GetPrintOptions(parent)) return SmartPtr<PrintMgr>();
    return mgr;
}

std::vector<QRect> PrintMgr::tileRects(int width, int height)
{
    std::vector<QRect> tiles;
    const QRect bounds(0, 0, width, height);
    // Tiles run row by row, and those at the right and bottom edges are cut to the image. A size
    // of zero gives no tiles.
    for (int y = 0; y < height; y += kTileSize)
        for (int x = 0; x < width; x += kTileSize)
            tiles.push_back(QRect(x, y, kTileSize, kTileSize) & bounds);
    return tiles;
}

// The height follows from the width and the image's proportions, not from the page height: half of
// a viewport 1000 wide with a 600 by 900 image gives 500 by 750.
QRect PrintMgr::targetRect(const QRect& viewport, int imageWidth, int imageHeight, double widthFraction,
                           double topFraction, double leftFraction)
{
    const int w = roundHalfAway(viewport.width() * widthFraction);
    // In floating point: a portrait image's W0 / H0 is below 1.
    const int h = imageWidth > 0 ? roundHalfAway(double(w) * imageHeight / imageWidth) : 0;
    const int left = viewport.left() + roundHalfAway(viewport.width() * leftFraction);
    const int top = viewport.top() + roundHalfAway(viewport.height() * topFraction);
    return QRect(left, top, w, h);
}

QImage PrintMgr::tileImage(const DataPyramid& source, const QRect& tile)
{
    using namespace DataStorage;
    const PyramidLevel& base = source.level(0);
    const ChannelSet channels = base.channelSet(ChannelFilterColor | ChannelFilterExtra);
    const SizeT<int> size(tile.width(), tile.height());
    // An indexed document keeps its palette, which the bridge turns into the colour table.
    PixelPlane plane = source.palette() && channels.hasChannels(ChannelSet(1, ChannelIndexed))
                           ? PixelPlane(source.palette(), size, source.profile())
                           : PixelPlane(channels, base.channelType(0), size, source.profile());
    // The tile is copied from full-size coordinates to the plane's origin, so the plane needs no
    // more room than the tile.
    copy(plane, source, channels,
         RectT<int>(tile.left(), tile.top(), tile.left() + tile.width(), tile.top() + tile.height()),
         PointT<int>(0, 0));
    QImage image;
    if (!DataStorage2QImage(image, plane, false)) return QImage();
    return image;
}

QString PrintMgr::jobName() const
{
    return m_documentName.isEmpty() ? AppVars::applicationName() : m_documentName;
}

bool PrintMgr::Print() const
{
    if (!m_printer || !m_source || previewImage.isNull()) return false;
    // Before the painter begins: the job is created with its title then. The
    // dialog may have put another printer in place, so it is set here.
    m_printer->setDocName(jobName());
    QPainter painter;
    if (!painter.begin(m_printer)) {
        qCritical("PrintMgr::Print() : cannot begin painting on printer \"%s\"",
                  qPrintable(m_printer->printerName()));
        return false;
    }
    const DataPyramid& source = *m_source;
    const int W0 = source.level(0).width();
    const int H0 = source.level(0).height();
    const QRect target =
        targetRect(painter.viewport(), W0, H0, m_widthFraction, m_topFraction, m_leftFraction);
    // The viewport is read for the target before it is replaced here. With the window set to the
    // document's size, tiles are drawn at their own pixel positions and the painter maps them onto
    // the target.
    painter.setViewport(target);
    painter.setWindow(0, 0, W0, H0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const QRect& tile : tileRects(W0, H0)) {
        const QImage image = tileImage(source, tile);
        if (!image.isNull()) painter.drawImage(tile.topLeft(), image);
    }
    painter.end();
    return true;
}

} // namespace GUI
} // namespace Qorva
