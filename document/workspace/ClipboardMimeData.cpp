// The clipboard's data object: the private type answered in-process, the
// flattened image produced once when another application asks for it.
#include "document/workspace/ClipboardMimeData.h"

#include "pixels/scale/ScaleData.h"
#include "pixels/store/DataChannel.h"
#include "raster/qt/QImageBridge.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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

constexpr int Side = DataStorage::DataChannel::TileSide;

// The source index of a destination index: the pixel-centre mapping of the
// store's nearest-element scaling, in the same float steps, so both agree.
int nearestIndex(int i, float ratio)
{
    const float v = (float(i) + 0.5f) * ratio - 0.5f;
    return v < 0.f ? int(v - 0.5f) : int(v + 0.5f);
}

// Nearest-element reduction of a whole channel onto a whole channel of the
// same sample type. Each destination tile maps onto a few source tiles; every
// source tile is opened once per destination tile and gives all the pixels
// that fall into it, as opening a tile (pinning it) costs far more than a
// pixel: a row-by-row walk would open some 160 tiles per row of a
// 10,000-pixel export.
template <class T> void reduceNearest(DataStorage::DataChannel& dst, const DataStorage::DataChannel& src)
{
    const float rx = float(src.width()) / float(dst.width());
    const float ry = float(src.height()) / float(dst.height());
    std::vector<int> columns(size_t(dst.width()));
    for (int x = 0; x < dst.width(); ++x)
        columns[size_t(x)] = std::min(std::max(nearestIndex(x, rx), 0), src.width() - 1);
    std::vector<int> rows(size_t(dst.height()));
    for (int y = 0; y < dst.height(); ++y)
        rows[size_t(y)] = std::min(std::max(nearestIndex(y, ry), 0), src.height() - 1);

    DataStorage::DataChannel::TileReadWrite out(&dst, -1,
                                                DataStorage::DataChannel::TileReadWrite::EagerMonotone);
    DataStorage::DataChannel::TileReadOnly in(&src, -1);
    for (int tr = 0; tr < dst.tilesDown(); ++tr) {
        const int y0 = tr * Side;
        const int y1 = std::min(y0 + Side, dst.height());
        for (int tc = 0; tc < dst.tilesAcross(); ++tc) {
            out.switchTo(tr * dst.tilesAcross() + tc);
            T* d = reinterpret_cast<T*>(out.data());
            if (!d) continue;
            const int x0 = tc * Side;
            const int x1 = std::min(x0 + Side, dst.width());
            // Runs of destination rows, then of columns, that read one source tile.
            for (int ya = y0; ya < y1;) {
                const int sourceRow = rows[size_t(ya)] / Side;
                int yb = ya + 1;
                while (yb < y1 && rows[size_t(yb)] / Side == sourceRow)
                    ++yb;
                for (int xa = x0; xa < x1;) {
                    const int sourceColumn = columns[size_t(xa)] / Side;
                    int xb = xa + 1;
                    while (xb < x1 && columns[size_t(xb)] / Side == sourceColumn)
                        ++xb;
                    in.switchTo(sourceRow * src.tilesAcross() + sourceColumn);
                    const T* s = reinterpret_cast<const T*>(in.data());
                    for (int y = ya; y < yb; ++y) {
                        const T* line = s + (rows[size_t(y)] % Side) * Side - sourceColumn * Side;
                        T* target = d + (y - y0) * Side - x0;
                        for (int x = xa; x < xb; ++x)
                            target[x] = line[columns[size_t(x)]];
                    }
                    xa = xb;
                }
                ya = yb;
            }
        }
    }
}

void reduceChannel(DataStorage::DataChannel& dst, const DataStorage::DataChannel& src)
{
    switch (src.elementSize()) {
    case 1:
        reduceNearest<std::uint8_t>(dst, src);
        return;
    case 2:
        reduceNearest<std::uint16_t>(dst, src);
        return;
    case 4:
        reduceNearest<std::uint32_t>(dst, src);
        return;
    case 8:
        reduceNearest<std::uint64_t>(dst, src);
        return;
    default:
        DataStorage::scaleData<DataStorage::Nearest>(&dst, &src, dst.bounds(), src.bounds());
    }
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
        if (source && target && source->type() == target->type()) reduceChannel(*target, *source);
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
