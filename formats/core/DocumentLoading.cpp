// The default document loading of flat-image formats and its helpers.
#include "formats/core/DocumentLoading.h"

#include "formats/core/FileFormatBase.h"

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/tags/TagNames.h"
#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageHelpers.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

using namespace DataStorage;

// A value stored as a date is taken as it is. Anything else goes through its text, first in the
// colon form of EXIF, then as ISO 8601; text that fits neither gives an invalid QDateTime, so
// callers must be ready for one.
QDateTime readDateTime(const QVariant& value)
{
    if (value.canConvert<QDateTime>() && value.type() == QVariant::DateTime) return value.toDateTime();
    const QString text = value.toString().trimmed();
    QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!time.isValid()) time = QDateTime::fromString(text, Qt::ISODate);
    return time;
}

} // namespace

bool UniformlyOpaque(const DataStorage::DataChannel& alpha)
{
    using namespace DataStorage;
    // isMonotone writes the common sample in the channel's own type, so the switch below must read
    // the member that matches alpha.type(). A type without a case counts as not opaque.
    union {
        uint8_t u8;
        uint16_t u16;
        float f;
        double d;
        unsigned char bytes[16];
    } value{};
    if (!alpha.isMonotone(&value)) return false;
    switch (alpha.type()) {
    case ChannelTypeUInt8:
        return value.u8 == 255;
    case ChannelTypeUInt16:
        return value.u16 == 65535;
    case ChannelTypeFloat:
        return value.f == 1.0f;
    case ChannelTypeDouble:
        return value.d == 1.0;
    default:
        return false;
    }
}

bool AlphaIsUniformlyOpaque(const DataStorage::PixelPlane& plane)
{
    // A plane without an alpha channel answers false as well, so LoadData names its layer "Layer
    // 0" too.
    const DataStorage::DataChannel* alpha = plane.channelReadOnly(DataStorage::ChannelAlpha);
    // A loaded double plane keeps "Layer 0" whatever its alpha holds.
    return alpha && alpha->type() != DataStorage::ChannelTypeDouble && UniformlyOpaque(*alpha);
}

// Builds a document of one raster layer around the plane that LoadPlane fills. The snapshot is
// appended as the last step, so a failed LoadPlane leaves the caller's list as it was.
bool FileFormatBase::LoadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const
{
    MetaDataPtr metadata(new MetaData);
    SharedPtr<PixelPlane> plane(new PixelPlane);
    ProfilePtr profile;
    QImage thumbnail;
    if (!LoadPlane(device, *plane.data(), profile, metadata, &thumbnail, progress)) return false;
    const PixelPlane& read = *plane.constData();

    shared_ptr<DocumentData> document(new DocumentData);
    DocumentData* doc = document.data();
    doc->SetChannelSet(read.channelSet(ChannelFilter(7)));
    doc->SetChannelType(static_cast<ChannelType>(read.colorChannelType()));
    doc->SetSize(read.size());
    doc->SetProfile(profile);
    doc->SetMetaData(metadata);

    RasterLayer* raster = new RasterLayer;
    shared_ptr<Layer> layer(raster);
    raster->SetName(AlphaIsUniformlyOpaque(read) ? QStringLiteral("Background") : QStringLiteral("Layer 0"));
    raster->SetPlane(plane);

    ChannelSet blendChannels = doc->channelSet();
    // The mask is optional: when LoadMask returns false, the load goes on and the layer blends
    // with the document's channels alone. ChannelMask joins the blend channels only together with
    // a mask that was really set.
    SharedPtr<DataChannel> mask(new DataChannel(read.size(), ChannelTypeUInt8));
    if (LoadMask(device, mask) && mask) {
        raster->SetMask(mask);
        blendChannels |= ChannelSet(1, ChannelMask);
        QImage maskThumbnail;
        if (ThumbnailToQImage(maskThumbnail, mask.constData(), QColor(Qt::white), 256) &&
            !maskThumbnail.isNull())
            raster->UpdateThumbnail(maskThumbnail, /*mask=*/true, QString());
    }
    raster->SetBlendChannels(blendChannels);
    raster->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));

    // The layer's id exists only once the document has taken the layer, so the active layer and
    // the thumbnails have to come after this call. The same thumbnail is filed under 0 and under
    // the layer's id.
    const unsigned id = doc->internalAddLayer(layer, /*parentId=*/0, /*siblingId=*/0, /*mode=*/0);
    ActiveLayers active;
    active.SetSingleActiveLayer(id);

    if (!thumbnail.isNull()) {
        doc->UpdateThumbnail(ThumbnailContent, 0, thumbnail, QString());
        doc->UpdateThumbnail(ThumbnailContent, id, thumbnail, QString());
    }

    SnapshotInfo snapshot(document, QString());
    snapshot.SetActiveLayers(active);
    snapshots.snapshots.append(snapshot);
    return true;
}

void CheckMonotone(DataChannel& channel)
{
    // Tiles whose state their descriptor already settles are told 32 at a
    // look at the table; only the others are asked one by one. A picture of
    // one column has 64 times the tiles of its square, most of them settled
    // by the loader's writes.
    std::uint32_t values[32];
    // Bit k of settled stands for tile first + k, whether its descriptor says uniform or not
    // uniform. With 70 tiles the third pass starts at 64 and count is 6, which keeps the inner
    // loop from asking for tiles past the end. The result of isTileMonotone is dropped because the
    // call is made for its effect on the tile.
    for (int first = 0; first < channel.tileCount(); first += 32) {
        std::uint32_t settledNot = 0;
        const std::uint32_t settled =
            channel.peekTileMonotoneValues(first, 32, values, &settledNot) | settledNot;
        const int count = std::min(32, channel.tileCount() - first);
        for (int k = 0; k < count; ++k)
            if (!(settled >> k & 1)) channel.isTileMonotone(first + k);
    }
}

void CheckMonotone(PixelPlane& plane)
{
    const ChannelSet all = plane.channelSet(ChannelFilter(7));
    for (Channel id : all) {
        if (DataChannel* channel = plane.channelReadWrite(id)) CheckMonotone(*channel);
    }
}

// The two times passed in are fallbacks: a readable date in the metadata replaces its counterpart
// before anything is written. Each date is handled on its own, so one may come from the image and
// the other from the file.
void SetTimeTags(shared_ptr<MetaData>& metadata, QDateTime created, QDateTime modified)
{
    if (!metadata) return;
    // An unreadable date in the file keeps the file's own time rather than
    // erasing it.
    const MetaDataSection::Ptr& ifd0 = metadata->GetSection("/TMP/IFD0");
    if (ifd0 && ifd0->IsExistValue("DateTime")) {
        const QDateTime time = readDateTime(ifd0->GetValue("DateTime"));
        if (time.isValid()) modified = time;
    }
    // Set only when DateTimeOriginal could be read; an unreadable one counts as missing, and the
    // creation time is then noted as a mere file time below.
    bool taken = false;
    const MetaDataSection::Ptr& exif = metadata->GetSection("/EXIF");
    if (exif && exif->IsExistValue("DateTimeOriginal")) {
        const QDateTime time = readDateTime(exif->GetValue("DateTimeOriginal"));
        if (time.isValid()) {
            created = time;
            taken = true;
        }
    }
    MetaDataSection* standard = metadata.data()->rwGetSection("/STD").data();
    if (modified.isValid()) standard->SetValue("DateTime", modified);
    if (created.isValid()) standard->SetValue("CreationDate", created);
    // The file's own time is no capture date: the writers must know it for
    // what it is, or they would record it as the moment the picture was taken.
    if (created.isValid() && !taken)
        metadata.data()->rwGetSection("/TMP/FileHints").data()->SetValue("FileCreationDate", created);
}

// The hint is compared by value and not just looked for. If "CreationDate" was given another date
// after SetTimeTags ran, the two differ and the new date counts as a capture date. An unreadable
// "CreationDate" gives an invalid result.
QDateTime CaptureDate(const shared_ptr<MetaData>& metadata)
{
    if (!metadata) return QDateTime();
    const MetaDataSection::Ptr& standard = metadata->GetSection("/STD");
    if (!standard || !standard->IsExistValue("CreationDate")) return QDateTime();
    const QDateTime created = readDateTime(standard->GetValue("CreationDate"));
    const MetaDataSection::Ptr& hints = metadata->GetSection("/TMP/FileHints");
    if (hints && hints->IsExistValue("FileCreationDate") &&
        readDateTime(hints->GetValue("FileCreationDate")) == created)
        return QDateTime();
    return created;
}

QByteArray OffsetTimeKey()
{
    return UnknownTagName(36880);
}

QByteArray OffsetTimeOf(const QDateTime& written)
{
    // This is the offset in force at that very moment, so where summer time is kept the same
    // machine gives different offsets over the year.
    const int offset = written.toLocalTime().offsetFromUtc();
    // The sign is split off first, so that hours and minutes both come from a positive number. An
    // offset of -12600 seconds gives 210 minutes and "-03:30"; with -1800 the hours are 0, and
    // only the separate sign keeps "-00:30" negative.
    const int minutes = std::abs(offset) / 60;
    const QString text = QStringLiteral("%1%2:%3")
                             .arg(offset < 0 ? '-' : '+')
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    // The closing zero is counted in the array's size, making 7 bytes for the six visible
    // characters.
    return text.toLatin1() + QByteArray(1, '\0');
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
