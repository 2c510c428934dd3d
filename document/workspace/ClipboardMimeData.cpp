// The clipboard's data object: the private type answered in-process, the
// flattened image produced once when another application asks for it.
#include "document/workspace/ClipboardMimeData.h"

#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageBridge.h"
#include "raster/scale/ScaleData.h"

#include <QImage>

#include <cmath>

namespace Qorva {
namespace Document {

using DataStorage::PixelPlane;

namespace {

const QString kClipboardType = QStringLiteral("application/qorva-document-clipboard");
const QString kDragType = QStringLiteral("application/qorva-document-drag&drop");
const QString kImageType = QStringLiteral("application/x-qt-image");

constexpr int kAllChannels =
    DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra | DataStorage::ChannelFilterUser;

// Halves away from zero.
int roundHalfAway(double v)
{
    return int(std::lround(v));
}

} // namespace

SizeT<int> ExportSize(const SizeT<int>& size, int pixelSize, qint64 limit)
{
    const qint64 bytes = qint64(size.width) * size.height * pixelSize;
    if (bytes <= limit || size.width <= 0 || size.height <= 0) return size;
    const int longer = size.width >= size.height ? size.width : size.height;
    const double ratio = double(bytes) / double(limit);
    const int n = roundHalfAway(longer / ratio);
    const double aspect = double(size.width) / double(size.height);
    if (aspect >= 1) return SizeT<int>(n, std::max(1, roundHalfAway(n / aspect)));
    return SizeT<int>(std::max(1, roundHalfAway(n * aspect)), n);
}

PixelPlane ReduceForExport(const PixelPlane& plane, qint64 limit)
{
    const DataStorage::PixelFormat format = plane.pixelFormat(kAllChannels);
    const SizeT<int> size = ExportSize(plane.size(), format.pixelSize, limit);
    if (size == plane.size()) return plane;
    PixelPlane reduced(format, size, plane.profile());
    for (int k = 0; k < format.count; ++k) {
        const int id = format.descriptors[k].channel;
        if (id == DataStorage::ChannelNone) continue;
        const DataStorage::DataChannel* source = plane.channelReadOnly(id);
        DataStorage::DataChannel* target = reduced.channelWriteOnly(id);
        if (source && target)
            DataStorage::scaleData<DataStorage::Nearest>(target, source, target->bounds(), source->bounds());
    }
    return reduced;
}

ClipboardMimeData::ClipboardMimeData(const WorkSpace* source, const shared_ptr<DocumentData>& document,
                                     unsigned selectionId, const DataStorage::ChannelSet& channels,
                                     const ActiveLayers& activeLayers)
    : DataCursor(source, document, selectionId, channels, activeLayers)
{
}

QStringList ClipboardMimeData::formats() const
{
    QStringList list = QMimeData::formats();
    // Once the image is stored the base class lists its type already.
    if (!list.contains(kImageType)) list.append(kImageType);
    list.append(kClipboardType);
    return list;
}

PixelPlane* ClipboardMimeData::ResultPlane() const
{
    if (m_result.width() <= 0 || m_result.height() <= 0) Calculate(m_result);
    return &m_result;
}

QVariant ClipboardMimeData::retrieveData(const QString& format, QVariant::Type type) const
{
    if (format == kClipboardType) return QVariant();
    if (format == kImageType && m_imageState == 1) {
        m_imageState = 2;
        const PixelPlane reduced = ReduceForExport(*ResultPlane(), kImageLimit);
        QImage image;
        DataStorage::DataStorage2QImage(image, reduced, /*forceRGB=*/false);
        // Stored as the base class's own image data: later requests are answered from it.
        const_cast<ClipboardMimeData*>(this)->setImageData(image);
        return QVariant(image);
    }
    return QMimeData::retrieveData(format, type);
}

DragAndDropMimeData::DragAndDropMimeData(const WorkSpace* source, const shared_ptr<DocumentData>& document,
                                         unsigned selectionId, const DataStorage::ChannelSet& channels,
                                         const ActiveLayers& activeLayers)
    : DataCursor(source, document, selectionId, channels, activeLayers)
{
}

QStringList DragAndDropMimeData::formats() const
{
    QStringList list = QMimeData::formats();
    list.append(kDragType);
    return list;
}

} // namespace Document
} // namespace Qorva
