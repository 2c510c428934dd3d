// New documents: from a plane, from layers of another document and from
// clipboard or drag-and-drop data, each with the standard metadata of a new
// document; and the square thumbnail pictures of new-document lists.
#include "document/workspace/UserCommands.h"

#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/model/RasterLayer.h"
#include "document/workspace/ClipboardMimeData.h"
#include "document/workspace/ClipboardPixels.h"
#include "document/workspace/WorkSpace.h"
#include "pixels/identity/AppVars.h"
#include "pixels/identity/Locations.h"
#include "pixels/settings/Settings.h"
#include "pixels/store/DataChannel.h"

#include <QDateTime>
#include <QPainter>
#include <QSettings>

#include <cstring>

namespace Qorva {
namespace Document {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;

namespace {

// Fills a snapshot list with one new document and draws thumbnails for it. The CreateDocument
// variants replace the list's content, then set channels, type, profile, size and metadata before
// or while adding the layers. The variant for a plane adds its layer directly; the other two open
// a temporary WorkSpace on the list, run one transaction in it and store the resulting document
// back. The clipboard variant relies on PasteFromMimeData for the pixels. The thumbnail functions
// at the end share a transparent square canvas and a frame, and keep no state.
const char* const kStandard = "/STD";

// What the application's settings say about new documents.
struct NewDocumentSettings
{
    QString author;
    QString copyright;
    int screenResolution = 72;
};

// Reads the settings afresh on each call. Each beginGroup needs its endGroup before the next one,
// or "Units" would be looked up inside "UserInfo".
NewDocumentSettings readSettings()
{
    QSettings store(QSettings::UserScope, AppVars::companyName(), AppVars::applicationName());
    Settings settings(&store);
    NewDocumentSettings out;
    settings.beginGroup(QStringLiteral("UserInfo"));
    out.author = settings.value(QStringLiteral("Author"), QString()).toString();
    out.copyright = settings.value(QStringLiteral("Copyright"), QString()).toString();
    settings.endGroup();
    settings.beginGroup(QStringLiteral("Units"));
    out.screenResolution = settings.value(QStringLiteral("ScreenResolution"), 72).toInt();
    settings.endGroup();
    return out;
}

// "/STD" of a new document. The source's resolution is copied only when it
// names all three of its keys; otherwise both resolutions are r, unit 2.
shared_ptr<MetaData> newMetaData(const QDateTime& created, const DocumentData* source, int r)
{
    const NewDocumentSettings settings = readSettings();
    shared_ptr<MetaData> metaData(new MetaData);
    MetaDataSection* section = metaData.data()->rwGetSection(kStandard).data();
    QString author = settings.author;
    // The system's user name stands in for a missing author; if that is empty too, no "Author" key
    // is written.
    if (author.isEmpty()) author = Locations::getRealUserName();
    if (!author.isEmpty()) section->SetValue("Author", author);
    if (!settings.copyright.isEmpty()) section->SetValue("Copyright", settings.copyright);
    section->SetValue("CreationDate", created);

    int x = r;
    int y = r;
    int unit = 2;
    // The conditional yields a temporary pointer, which this const reference keeps alive to the
    // end of the function.
    const shared_ptr<MetaData>& from = source ? source->metaData() : shared_ptr<MetaData>();
    const MetaDataSection::Ptr& standard = from ? from->GetSection(kStandard) : MetaDataSection::EmptyPtr();
    // The three keys are taken together or not at all, because a resolution means nothing without
    // its unit. With r = 72, a source that has 300 for both axes but no unit gives 72, 72 and 2.
    if (standard && standard->IsExistValue("XResolution") && standard->IsExistValue("YResolution") &&
        standard->IsExistValue("ResolutionUnit")) {
        x = standard->GetValue("XResolution").toInt();
        y = standard->GetValue("YResolution").toInt();
        unit = standard->GetValue("ResolutionUnit").toInt();
    }
    section->SetValue("XResolution", x);
    section->SetValue("YResolution", y);
    section->SetValue("ResolutionUnit", unit);
    return metaData;
}

// The list replaced by one new empty version.
DocumentData* resetList(snapshots_t& snapshots)
{
    snapshots.snapshots.clear();
    snapshots.activeIndex = -1;
    snapshots.snapshots.append(SnapshotInfo(shared_ptr<DocumentData>(new DocumentData), QString()));
    return snapshots.snapshots.front().document.data();
}

// Thumbnails are switched off before the documents are set, as this workspace lives only for the
// length of one CreateDocument call.
void openTemporary(WorkSpace& ws, const snapshots_t& snapshots)
{
    ws.SetGenerateThumbnail(false);
    ws.SetDocuments(snapshots, QString(), /*markClean=*/true);
}

ChannelSet grayAlpha()
{
    return ChannelSet(2, DataStorage::ChannelGray, DataStorage::ChannelAlpha);
}

// Transparent white, in a format of exactly four bytes per pixel, which the row copy in
// PlaceThumbnailToCenter depends on.
QImage thumbnailCanvas(int n)
{
    QImage canvas(n, n, QImage::Format_ARGB32);
    canvas.fill(QColor(255, 255, 255, 0));
    return canvas;
}

// drawRect with a one pixel pen covers one pixel more than the given width and height. Subtracting
// 1 keeps the frame on the picture's own edge: a width of 100 at x = 10 covers 10 to 109.
void drawFrame(QImage& canvas, int x0, int y0, int width, int height)
{
    QPainter painter(&canvas);
    painter.setPen(QColor(Qt::darkGray));
    painter.drawRect(x0, y0, width - 1, height - 1);
}

// An XPM picture used as a repeating brush. The first string gives width, height, colours and
// characters per pixel, and must agree with the strings after it.
const char* const kCheckerboard[] = {"4 4 2 1", " \tc #C0C0C0", ".\tc #FFFFFF", "  ..",
                                     "  ..",    "..  ",         "..  "};

} // namespace

// The returned layer is owned by the document in the list, so the pointer must not be deleted or
// outlive that document.
RasterLayer* UserCommands::CreateDocument(snapshots_t& snapshots, SharedPtr<PixelPlane>& plane,
                                          const QImage& thumbnail, int resolution)
{
    const QDateTime created = QDateTime::currentDateTime();
    // A resolution below 1 means "not given" and is replaced by the one from the settings.
    const int r = resolution >= 1 ? resolution : readSettings().screenResolution;
    DocumentData* doc = resetList(snapshots);

    // data() detaches a shared plane: the caller's pointer then holds the private copy.
    PixelPlane* p = plane.data();
    if (!p->hasChannel(DataStorage::ChannelAlpha)) {
        // The added alpha takes the type the existing channels share, else that of the colour
        // channels, else 8 bit.
        const int type = p->commonType() ? p->commonType() : p->colorChannelType();
        p->addChannel(DataStorage::ChannelAlpha, type ? type : int(DataStorage::ChannelTypeUInt8));
        Detail::FillOpaque(*p->channelReadWrite(DataStorage::ChannelAlpha));
    }
    // Read after the alpha was added, so the document's channel set includes it.
    doc->SetChannelSet(p->channelSet(DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra));
    doc->SetChannelType(DataStorage::ChannelType(p->colorChannelType()));
    doc->SetProfile(p->profile());
    doc->SetSize(p->size());

    RasterLayer* raster = new RasterLayer;
    shared_ptr<Layer> layer(raster);
    raster->SetName(QStringLiteral("Layer 1"));
    raster->SetBlendChannels(doc->channelSet());
    raster->SetPlane(plane);
    raster->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    const unsigned id = doc->internalAddLayer(layer, 0, 0, 0);

    doc->SetMetaData(newMetaData(created, nullptr, r));
    if (!thumbnail.isNull()) {
        // The same picture is stored under 0 and under the id of the one layer.
        doc->UpdateThumbnail(ThumbnailContent, 0, thumbnail, QString());
        doc->UpdateThumbnail(ThumbnailContent, id, thumbnail, QString());
    }
    return raster;
}

bool UserCommands::CreateDocument(snapshots_t& snapshots, const shared_ptr<DocumentData>& source,
                                  const ActiveLayers& layers, const QString& name)
{
    if (!source) return false;
    const QDateTime created = QDateTime::currentDateTime();
    const ChannelSet set = source->channelSet();
    ChannelSet channels = set;
    int type = source->channelType();
    ProfilePtr profile = source->profile();
    // A source without colour channels, holding just alpha, a mask or a selection, becomes a gray
    // and alpha document without a profile. Alpha keeps the source's channel type; the others use
    // 8 bit. With none of the three the call fails and the list is left as it was.
    if (set.filter(DataStorage::ChannelFilterColor).count == 0) {
        const bool alpha = set.flags[DataStorage::ChannelAlpha];
        if (!alpha && !set.flags[DataStorage::ChannelMask] && !set.flags[DataStorage::ChannelSelection])
            return false;
        channels = grayAlpha();
        type = alpha ? source->channelType() : DataStorage::ChannelTypeUInt8;
        profile = ProfilePtr();
    }

    DocumentData* doc = resetList(snapshots);
    doc->SetChannelSet(channels);
    doc->SetChannelType(DataStorage::ChannelType(type));
    doc->SetProfile(profile);
    doc->SetSize(source->size());
    doc->SetMetaData(newMetaData(created, source.get(), readSettings().screenResolution));

    WorkSpace ws;
    openTemporary(ws, snapshots);
    ws.BeginTransaction(QStringLiteral("Duplicate"), QString(), BusyCommand);
    ws.Duplicate(source, layers, PointT<int>(0, 0));
    const ActiveLayers& copied = ws.GetActiveLayers();
    // The name is applied only when the duplication left exactly one active layer, so a group of
    // copied layers keeps its names.
    if (!name.isEmpty() && copied.layerIds.size() == 1 && copied.layerIds.front() != 0)
        ws.SetLayerName(copied.layerIds.front(), name);
    ws.Commit();
    // The finished document is the workspace's current one, so it is put in place of the empty
    // entry before the workspace goes out of scope.
    snapshots.snapshots[0].document = ws.CurrentDocument();
    return true;
}

bool UserCommands::CreateDocument(snapshots_t& snapshots, const QMimeData* data)
{
    const DataCursor* cursor = DataCursorOf(data);
    if (!cursor || cursor->activeLayers.effectsActive || !cursor->document) return false;
    const QDateTime created = QDateTime::currentDateTime();
    // This copy of the pointer keeps the source document alive through the paste.
    const shared_ptr<DocumentData> source = cursor->document;
    const ChannelSet c = cursor->channels.filter(DataStorage::ChannelFilterColor);
    const int sourceColours = source->channelSet().filter(DataStorage::ChannelFilterColor).count;

    ChannelSet channels = source->channelSet();
    int type = source->channelType();
    ProfilePtr profile = source->profile();
    if (c.count == 0) {
        const ChannelSet& x = cursor->channels;
        const bool alpha = x.flags[DataStorage::ChannelAlpha];
        if (!alpha && !x.flags[DataStorage::ChannelMask] && !x.flags[DataStorage::ChannelSelection])
            return false;
        channels = grayAlpha();
        type = alpha ? source->channelType() : DataStorage::ChannelTypeUInt8;
        profile = ProfilePtr();
    } else if (c.count == 1 && sourceColours != 1) {
        channels = grayAlpha();
        profile = ProfilePtr();
    }

    DocumentData* doc = resetList(snapshots);
    doc->SetChannelSet(channels);
    doc->SetChannelType(DataStorage::ChannelType(type));
    doc->SetProfile(profile);
    SizeT<int> size = source->size();
    // The new document is as large as the selected area: a 200 x 100 selection in a 4000 x 3000
    // source gives 200 x 100. Without selection content, or with empty bounds, it takes the
    // source's size.
    if (const shared_ptr<Selection>& selection =
            source->GetSelection(cursor->selectionId, /*withContent=*/true)) {
        const RectT<int> bounds = selection->OpacityBounds();
        if (!bounds.isEmpty()) size = bounds.size();
    }
    doc->SetSize(size);
    doc->SetMetaData(newMetaData(created, source.get(), readSettings().screenResolution));

    WorkSpace ws;
    openTemporary(ws, snapshots);
    ws.BeginTransaction(QStringLiteral("Paste"), QString(), BusyCommand);
    // The list has already been reset here, so after a failed paste it holds the new document
    // without content and the caller has to go by the false result.
    if (!PasteFromMimeData(&ws, data, /*intoChannel=*/false)) {
        ws.Rollback();
        return false;
    }
    ws.Commit();
    snapshots.snapshots[0].document = ws.CurrentDocument();
    return true;
}

// Scales the longer side to n, up or down, and truncates: with n = 250, 1000 x 500 gives 250 x 125
// and 1000 x 5 gives 250 x 1. A size that already matches, or has no positive side, is returned as
// it is.
SizeT<int> UserCommands::FitDocumentSizeToThumbnailSize(const SizeT<int>& size, int n)
{
    const int longer = size.width >= size.height ? size.width : size.height;
    if (longer == n || longer <= 0) return size;
    const double s = double(n) / double(longer);
    return SizeT<int>(int(size.width * s), int(size.height * s));
}

QPixmap UserCommands::PlaceThumbnailToCenter(const QImage& image, int n)
{
    // An image that fills the square exactly is returned without a frame.
    if (image.width() == n && image.height() == n) return QPixmap::fromImage(image);
    QImage source = image;
    // Rows are copied byte for byte: only 32-bit pixels that fit the square can be.
    if (source.depth() < 32) source = source.convertToFormat(QImage::Format_ARGB32);
    // Larger images are shrunk in proportion, smaller ones are not enlarged. With n = 128, 256 x
    // 64 becomes 128 x 32 and starts at x0 = 0, y0 = 48.
    if (source.width() > n || source.height() > n)
        source = source.scaled(n, n, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage canvas = thumbnailCanvas(n);
    // A null image has no rows to copy and gives the empty canvas, without a frame.
    if (source.isNull()) return QPixmap::fromImage(canvas);
    const int x0 = (n - source.width()) / 2;
    const int y0 = (n - source.height()) / 2;
    const int bytes = source.width() * 4;
    for (int row = 0; row < source.height(); ++row)
        std::memcpy(canvas.scanLine(y0 + row) + x0 * 4, source.constScanLine(row), size_t(bytes));
    drawFrame(canvas, x0, y0, source.width(), source.height());
    return QPixmap::fromImage(canvas);
}

// Does no scaling: the image is expected to fit the n by n square already.
QPixmap UserCommands::ConstructThumbnail(const QImage& image, int n)
{
    QImage canvas = thumbnailCanvas(n);
    const int x0 = (n - image.width()) / 2;
    const int y0 = (n - image.height()) / 2;
    {
        // The inner block ends this painter before drawFrame opens its own, since Qt allows one
        // active painter per image at a time.
        QPainter painter(&canvas);
        // The checkerboard goes under the image, so it shows through where the image is
        // transparent.
        painter.fillRect(QRect(x0, y0, image.width(), image.height()), QBrush(QPixmap(kCheckerboard)));
        painter.drawImage(x0, y0, image);
    }
    drawFrame(canvas, x0, y0, image.width(), image.height());
    return QPixmap::fromImage(canvas);
}

} // namespace Document
} // namespace Qorva
