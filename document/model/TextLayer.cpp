// The text layer and its content object: sizes, placement, layout
// resolution and glyph strategy of the text, and the layer's geometry, which
// renders the text anew instead of resampling its pixels.
#include "document/model/TextLayer.h"

#include "document/model/DocumentData.h"
#include "document/model/LayerVisitor.h"
#include "pixels/base/SwapMembers.h"
#include "pixels/store/DataChannel.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {

using DataStorage::PixelPlane;

namespace {

// Caps each laid-out side in BoundsSize and ContentSize. A set box is not capped by it: BoundsSize
// returns the box as it stands.
constexpr int SideLimit = 16000;
// Qt 5 on Linux gives a new image another resolution than the 72 dpi the
// text of layered files was made for; 72 dpi is 2835 dots per metre.
constexpr int DefaultDotsPerMeter = 2835;

// Cuts the fraction off instead of rounding, so 120.9 gives 120 and 20000.0 gives 16000. A side
// below 1 becomes 0, which UpdateRasterPlane treats as having no text to draw.
int limitedSide(double v)
{
    return std::min(int(v), SideLimit);
}

// An inch is 2.54 cm, so 72 dpi gives 7200 / 2.54 = 2834.6, rounded to 2835, the same value as
// DefaultDotsPerMeter; 300 dpi gives 11811.
int dotsPerMeter(double dotsPerInch)
{
    return int(std::lround(100.0 * dotsPerInch / 2.54));
}

// One pixel is enough, because the layout asks this image for its resolution while the drawing
// itself goes to the thread's paint image.
QImage newLayoutDevice()
{
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(DefaultDotsPerMeter);
    device.setDotsPerMeterY(DefaultDotsPerMeter);
    return device;
}

} // namespace

// The layout keeps a bare pointer to layoutDevice, so it must be given this object's own member
// and never a temporary image.
TextLayer::sDataHolder::sDataHolder() : layoutDevice(newLayoutDevice()), document(new QTextDocument)
{
    document->documentLayout()->setPaintDevice(&layoutDevice);
}

TextLayer::sDataHolder::sDataHolder(const sDataHolder& other)
    : RefCounted<MultiThreadedLocks>(other), antialias(other.antialias), boxSize(other.boxSize),
      angle(other.angle), scaleX(other.scaleX), scaleY(other.scaleY), shearX(other.shearX),
      shearY(other.shearY), dpi(other.dpi), layoutDevice(other.layoutDevice),
      document(other.document->clone()), plane(other.plane)
{
    // The setting is read from the source, and undo stays off in the copy while it is laid out, so
    // that the new measuring does not become an undo step.
    const bool undo = other.document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->documentLayout()->setPaintDevice(&layoutDevice);
    // Setting the unchanged option makes the layout measure the text on the new device. An empty
    // document has nothing to measure.
    if (!document->isEmpty()) document->setDefaultTextOption(document->defaultTextOption());
    document->setUndoRedoEnabled(undo);
}

// The document has no parent object, so the holder owns it. It goes here, before the members are
// destroyed, so its layout never outlives layoutDevice.
TextLayer::sDataHolder::~sDataHolder()
{
    delete document;
}

// A box counts only when both sides are positive: 300 by 0 is treated as no box, and the size then
// follows the layout.
SizeT<int> TextLayer::sDataHolder::BoundsSize() const
{
    if (boxSize.width > 0 && boxSize.height > 0) return boxSize;
    const QSizeF laidOut = document->size();
    return SizeT<int>(limitedSide(laidOut.width()), limitedSide(laidOut.height()));
}

// With a box of 200 by 100 and text laid out at 180.6 by 140.2, the result is 180 by 100, whereas
// BoundsSize gives 200 by 100.
SizeT<int> TextLayer::sDataHolder::ContentSize() const
{
    const QSizeF laidOut = document->size();
    SizeT<int> size(limitedSide(laidOut.width()), limitedSide(laidOut.height()));
    if (boxSize.width > 0 && boxSize.height > 0 && size.width > 0 && size.height > 0)
        size = SizeT<int>(std::min(size.width, boxSize.width), std::min(size.height, boxSize.height));
    return size;
}

// Built from the stored parameters on each call, so a changed angle, scale or box takes effect
// without any cache to refresh.
sDocXForm TextLayer::sDataHolder::GetXForm(const PointT<int>& point) const
{
    sDocXForm form;
    form.angle = angle;
    form.scaleX = scaleX;
    form.scaleY = scaleY;
    form.shearX = shearX;
    form.shearY = shearY;
    form.ContentsResize(point, BoundsSize());
    return form;
}

void TextLayer::sDataHolder::relayout()
{
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->documentLayout()->setPaintDevice(&layoutDevice);
    // Setting the option anew makes the layout measure the text again.
    document->setDefaultTextOption(document->defaultTextOption());
    document->setUndoRedoEnabled(undo);
}

// Only the layout changes here. The plane keeps its old pixels until UpdateRasterPlane is called.
void TextLayer::sDataHolder::SetDPI(const PointT<double>& resolution)
{
    // dpi starts at 0 by 0 although the device starts at 2835 dots per metre, so a first call with
    // 72 by 72 still passes this test.
    if (resolution.x == dpi.x && resolution.y == dpi.y) return;
    dpi = resolution;
    // Qt ignores a zero, which leaves that axis as it was.
    layoutDevice.setDotsPerMeterX(dotsPerMeter(resolution.x));
    layoutDevice.setDotsPerMeterY(dotsPerMeter(resolution.y));
    // The device already has the new resolution, so text inserted later is measured with it.
    if (document->isEmpty()) return;
    relayout();
}

void TextLayer::sDataHolder::UpdateAntialias()
{
    const QFont::StyleStrategy strategy =
        antialias ? QFont::StyleStrategy(QFont::PreferQuality | QFont::PreferAntialias)
                  : QFont::StyleStrategy(QFont::PreferQuality | QFont::NoAntialias);
    QFont font = document->defaultFont();
    // Setting a default font makes Qt lay the document out again, so an unchanged strategy skips
    // it.
    if (font.styleStrategy() != strategy) {
        font.setStyleStrategy(strategy);
        document->setDefaultFont(font);
    }
    QTextCharFormat format;
    // The format carries this one property, so merging it leaves family, size, colour and the rest
    // of each character's format alone.
    format.setFontStyleStrategy(strategy);
    QTextCursor cursor(document);
    // Groups the changes below into a single undo step.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    // An empty paragraph has no characters to select; its block format decides how text typed
    // there looks, so it is merged paragraph by paragraph.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextCursor at(block);
        at.mergeBlockCharFormat(format);
    }
    cursor.endEditBlock();
}

// The reference counts stay with their objects. A new field must be added to this list and to the
// copy constructor, or it is left behind.
void TextLayer::sDataHolder::swap(sDataHolder& other)
{
    SwapMembers(*this, other, &sDataHolder::antialias, &sDataHolder::boxSize, &sDataHolder::angle,
                &sDataHolder::scaleX, &sDataHolder::scaleY, &sDataHolder::shearX, &sDataHolder::shearY,
                &sDataHolder::dpi, &sDataHolder::layoutDevice, &sDataHolder::document, &sDataHolder::plane);
    // Each layout must keep painting on the device of the holder that owns
    // it, or a destroyed holder would leave the other's layout dangling.
    document->documentLayout()->setPaintDevice(&layoutDevice);
    other.document->documentLayout()->setPaintDevice(&other.layoutDevice);
}

// m_holder stays null until SetDataHolder or a caller of rwDataHolder fills it, which is why the
// other methods test it.
TextLayer::TextLayer()
{
    setObjectName(QStringLiteral("TextLayer"));
}

TextLayer::TextLayer(const TextLayer& other) : Layer(other), m_holder(other.m_holder) {}

TextLayer::~TextLayer() = default;

Scriptable* TextLayer::Clone() const
{
    return new TextLayer(*this);
}

void TextLayer::Translate(const PointT<int>& delta, const SizeT<int>& documentSize, eXFormStrategy strategy)
{
    Layer::Translate(delta, documentSize, strategy);
}

sDocXForm TextLayer::GetXForm(bool withOffset) const
{
    if (!m_holder) return sDocXForm();
    return m_holder->GetXForm(withOffset ? offset() : PointT<int>(0, 0));
}

// The placement is read from source, not from this layer, so repeated calls with the same
// untouched source do not add up. Text and box stay those of this layer's own holder.
void TextLayer::Transform(const Layer* source, const sDocXForm& form, const SizeT<int>&, eXFormStrategy)
{
    const TextLayer* text = qobject_cast<const TextLayer*>(source);
    if (form.IsEmpty() || !text || !text->m_holder || !m_holder) return;
    // Held so that the source's holder outlives a copy-on-write of ours.
    const HolderPtr sourceHolder = text->m_holder;
    const sDataHolder& s = *sourceHolder.constData();
    const sDocXForm x = text->GetXForm(true);
    const double w = x.contentsRect.width(), h = x.contentsRect.height();
    // The leftmost factor applies first: text box to image, then to the form's own contents
    // origin, then through the form. A point at x = 130 with contentsRect.left = 100 enters
    // form.matrix at 30.
    const tAffineTransform<double> m =
        x.matrix * tAffineTransform<double>::translation(-form.contentsRect.left, -form.contentsRect.top) *
        form.matrix;
    const double xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
    // The new offset is the left-top of the mapped corners. A turn taking (x, y) to (-y, x) puts a
    // 100 by 40 box at x from -40 to 0, so starting from the first corner alone would miss it.
    double minX = m.mapX(0, 0), minY = m.mapY(0, 0);
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, m.mapX(xs[i], ys[i]));
        minY = std::min(minY, m.mapY(xs[i], ys[i]));
    }
    // A placement outside int coordinates cannot be stored.
    if (!std::isfinite(minX) || !std::isfinite(minY) || std::fabs(minX) > (1 << 29) ||
        std::fabs(minY) > (1 << 29))
        return;
    // Floor and not a cast, which would move negative positions towards zero: -0.5 must become -1.
    const PointT<int> newOffset(int(std::floor(minX)), int(std::floor(minY)));

    sDataHolder* holder = rwDataHolder().data();
    // Angles and shears add up while scales multiply: 30 and 15 give 45, and a scale of 2 on 1.5
    // gives 3.
    holder->angle = float(s.angle + form.angle);
    holder->scaleX = form.scaleX * s.scaleX;
    holder->scaleY = form.scaleY * s.scaleY;
    holder->shearX = form.shearX + s.shearX;
    holder->shearY = form.shearY + s.shearY;
    SetOffset(newOffset);
    QAbstractTextDocumentLayout::PaintContext context;
    // The empty region asks for the whole text. This has to follow the assignments above, since
    // the rendering reads the placement from the holder.
    holder->UpdateRasterPlane(tRegion<int>(), context, nullptr);
}

void TextLayer::DoOpacityBounds(const RectT<int>* dirty) const
{
    DoPlaneOpacityBounds(m_holder ? &m_holder->plane : nullptr, dirty);
}

const PixelPlane& TextLayer::RasterPlane() const
{
    return m_holder ? m_holder->plane : Layer::RasterPlane();
}

void TextLayer::Accept(LayerVisitor* visitor) const
{
    visitor->VisitTextLayer(this);
}

void TextLayer::InitValidation(const DocumentData* document) const
{
    // Replacing the plane in a const method is acceptable only while nobody else holds this layer,
    // hence the count test.
    if (!document || refCount() > 1) return;
    Layer::InitValidation(document);
    const PixelPlane& p = RasterPlane();
    // Profiles are compared by pointer, so an equal profile held in another object still leads to
    // a conversion.
    if (p.commonType() == document->channelType() &&
        p.channelSet(DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra) ==
            document->channelSet() &&
        p.profile().get() == document->profile().get())
        return;
    if (!m_holder) return; // the shared empty plane is nobody's to convert
    PixelPlane converted(document->channelSet(), document->channelType(), p.size(), document->profile());
    if (p.width() > 0 && p.height() > 0) {
        // Sample values change type; colours are moved as stored.
        for (DataStorage::Channel id :
             p.channelSet(DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra)) {
            // Channels the document does not have are dropped here.
            if (!converted.hasChannel(id)) continue;
            const DataStorage::DataChannel retyped(*p.channelReadOnly(id), document->channelType());
            converted.channelReadWrite(id)->copy(retyped, p.bounds(), PointT<int>(0, 0));
        }
    }
    // data() copies a shared holder first, so p may still refer to the old holder's plane; the
    // samples are therefore read before this line.
    const_cast<TextLayer*>(this)->rwDataHolder().data()->plane.swap(converted);
}

// The bounds are marked even if the caller then writes nothing. The field may be null, so callers
// test m_holder beforehand.
TextLayer::HolderPtr& TextLayer::rwDataHolder()
{
    SetDirtyOpacityBounds();
    return m_holder;
}

void TextLayer::SetDataHolder(const HolderPtr& holder)
{
    m_holder = holder;
    SetDirtyOpacityBounds();
}

void TextLayer::swap(TextLayer& other)
{
    Layer::swap(other);
    m_holder.swap(other.m_holder);
}

// Pixels written through this pointer last until the text is rendered over them again.
PixelPlane* TextLayer::rwRasterPlane()
{
    return m_holder ? &rwDataHolder().data()->plane : nullptr;
}

} // namespace Document
} // namespace Qorva
