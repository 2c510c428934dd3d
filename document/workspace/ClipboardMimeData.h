// The data objects of copied document data: the clipboard's, which also
// offers other applications a flattened image produced on request, and the
// one of drag and drop inside the application.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/workspace/DataCursor.h"

#include <QMimeData>

namespace Qorva {
namespace Document {

// Owned by the application's clipboard (or the stack of a command). Keeps
// the calculated plane once it exists and the image once it was asked for.
class ClipboardMimeData : public QMimeData, public Document::DataCursor
{
    Q_OBJECT

public:
    // The image for other applications is reduced above this many bytes of plane data.
    static constexpr qint64 kImageLimit = 209715200;

    ClipboardMimeData(const WorkSpace* source, const shared_ptr<DocumentData>& document, unsigned selectionId,
                      const DataStorage::ChannelSet& channels, const ActiveLayers& activeLayers);

    QStringList formats() const override;
    // The plane calculated on first use; empty when the calculation fails
    // (the next call tries again).
    DataStorage::PixelPlane* ResultPlane() const;
    // 1 until the image was produced, 2 afterwards.
    int ImageState() const { return m_imageState; }

protected:
    QVariant retrieveData(const QString& format, QVariant::Type type) const override;

private:
    mutable int m_imageState = 1;
    mutable DataStorage::PixelPlane m_result;
};

// Calculated again at every use; offers only its private type.
class DragAndDropMimeData : public QMimeData, public Document::DataCursor
{
    Q_OBJECT

public:
    DragAndDropMimeData(const WorkSpace* source, const shared_ptr<DocumentData>& document,
                        unsigned selectionId, const DataStorage::ChannelSet& channels,
                        const ActiveLayers& activeLayers);

    QStringList formats() const override;
};

// The plane reduced by nearest-neighbour sampling so that its bytes stay
// under the limit: the longer side is divided by the byte ratio itself, not
// by its root, so the result holds well under it. A plane within the limit
// is returned as a copy sharing its channels.
DataStorage::PixelPlane ReduceForExport(const DataStorage::PixelPlane& plane, qint64 limit);
// The size ReduceForExport gives.
SizeT<int> ExportSize(const SizeT<int>& size, int pixelSize, qint64 limit);

} // namespace Document
} // namespace Qorva
