// The layer kind that shows rich text: a Qt text document placed by the
// transform parameters of any content and laid out at its own resolution,
// with a rendered copy of the text as an ordinary plane so that compositing,
// bounds and writers treat it like pixels.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/model/Layer.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/RefCounted.h"
#include "pixels/base/Region.h"
#include "pixels/base/SharedPtr.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>

class QTextDocument;

namespace Qorva {
namespace Document {

class TextLayer : public Layer
{
    Q_OBJECT

public:
    // Everything the layer shows, shared between document versions and
    // copied on write. The document's layout always paints on layoutDevice,
    // whose resolution is the layout resolution. Laying out and drawing are
    // not locked: one holder is rendered by one thread at a time, and only
    // while exclusive to it.
    struct sDataHolder : public RefCounted<MultiThreadedLocks>
    {
        sDataHolder();
        // Clones the text document and lays it out again on the copy's own
        // device; the plane shares its tiles.
        sDataHolder(const sDataHolder& other);
        ~sDataHolder() override;

        // The box when both sides are set, otherwise the laid-out size
        // (truncated, at most 16000 on each side).
        SizeT<int> BoundsSize() const;
        // The laid-out size, limited by a set box.
        SizeT<int> ContentSize() const;
        // Contents (text box) to image, the transformed box's left-top at point.
        sDocXForm GetXForm(const PointT<int>& point) const;
        // Sets the layout resolution; an unchanged one lays nothing out again.
        void SetDPI(const PointT<double>& resolution);
        // Gives the default font and every character the glyph strategy of antialias.
        void UpdateAntialias();

        // Draws the dirty part (contents coordinates; empty means all) of the
        // text into plane, resizing it in steps of 64 and keeping the pixels
        // that stay valid; changed receives the plane region that changed.
        void UpdateRasterPlane(const tRegion<int>& dirty, QAbstractTextDocumentLayout::PaintContext& context,
                               tRegion<int>* changed = nullptr);
        // Makes the plane transparent over region (plane coordinates).
        void Clear(const tRegion<int>& region);
        void ClearAll();

        void swap(sDataHolder& other);

        bool antialias = true;
        SizeT<int> boxSize{0, 0};
        float angle = 0;
        double scaleX = 1.0;
        double scaleY = 1.0;
        double shearX = 0;
        double shearY = 0;
        PointT<double> dpi{0, 0};
        QImage layoutDevice;
        QTextDocument* document = nullptr;
        DataStorage::PixelPlane plane;

    private:
        sDataHolder& operator=(const sDataHolder&) = delete;
        // Re-measures the text on layoutDevice without recording an undo step.
        void relayout();
    };

    using HolderPtr = SharedPtr<sDataHolder>;

    TextLayer();
    // Shares the holder.
    TextLayer(const TextLayer& other);
    ~TextLayer() override;

    Scriptable* Clone() const override;
    eLayerType LayerType() const override { return LayerTypeText; }
    std::uint32_t LayerCaps() const override { return CapsCarried02 | CapsRasterize; }
    // Moves the offset only: the rendered text stays as it is.
    void Translate(const PointT<int>& delta, const SizeT<int>& documentSize,
                   eXFormStrategy strategy) override;
    sDocXForm GetXForm(bool withOffset) const override;
    // Combines source's placement with form and renders the text anew, so
    // that it stays sharp under any rotation, scale or shear.
    void Transform(const Layer* source, const sDocXForm& form, const SizeT<int>& documentSize,
                   eXFormStrategy strategy) override;
    void DoOpacityBounds(const RectT<int>* dirty = nullptr) const override;
    const DataStorage::PixelPlane& RasterPlane() const override;
    void Accept(LayerVisitor* visitor) const override;
    // The base normalisation, then the plane moved into the document's
    // channels, sample type and profile as stored (not re-rendered).
    void InitValidation(const DocumentData* document) const override;

    const HolderPtr& dataHolder() const { return m_holder; }
    // Marks the bounds dirty and hands out the field; the caller writes
    // through its data(), which copies a shared holder first.
    HolderPtr& rwDataHolder();
    void SetDataHolder(const HolderPtr& holder);

    void swap(TextLayer& other);

protected:
    DataStorage::PixelPlane* rwRasterPlane() override;

private:
    HolderPtr m_holder;
};

namespace Private {

// The paint image of one thread: ARGB32, not premultiplied, between 256 and
// 2048 pixels on each side once made; it only grows.
struct cTextPaintStorage
{
    QImage image;
};

} // namespace Private

// The calling thread's paint image, at least the wanted size within the
// limits, filled with 0 when clear; valid until the thread ends or its next call.
QImage* GetTextPaintStorage(const SizeT<int>& size, bool clear);

} // namespace Document
} // namespace Qorva
