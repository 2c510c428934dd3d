// Layer records: the record tree a version's layers are flattened into, the
// nested layer blocks written from it, and the readers that rebuild the
// layers of a version from those blocks.
#include "formats/qorva/QorvaFileStruct.h"
#include "formats/qorva/QorvaLimits.h"

#include "color/planes/ContainerCopy.h"
#include "color/planes/PixelPlane.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/ProgressShares.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ProgressData.h"
#include "raster/qt/QImageHelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFontInfo>
#include <QImage>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// Converts a document's layer tree to nested blocks and back. For writing, QorvaLayerVisitor walks
// the tree and builds a tree of records, with a stack marking the group being filled; WriteLayer
// then puts out each record as header, data blocks, child layers and a closing tag table. For
// reading, ReadLayerGroup opens a block through OpenLayerBlock and hands each child entry to the
// reader of its kind, passing one TilesDump along so that tiles and thumbnails met before are
// reused. Each header writer and its reader must keep the same field order.
bool IsDefaultBlendIf(const quint8* bytes)
{
    // One differing byte is enough: 0, 0, 200, 255 in the first half makes ApplyLayerHeader attach
    // a filter.
    static const quint8 neutral[8] = {0, 0, 255, 255, 0, 0, 255, 255};
    return std::equal(bytes, bytes + 8, neutral);
}

// Leaves out the record's id and active flag, which are AddLayer's concern, because the document
// numbers its layers anew. Mask, effects and pixels are not set here either; they come from blocks
// of their own.
void ApplyLayerHeader(Layer& layer, const PQorvaLayerStruct& record)
{
    layer.SetName(record->name);
    layer.SetState(record->state);
    layer.SetLayerLocks(record->locks);
    layer.SetOffset(record->offset);
    layer.SetMaskOffset(record->maskOffset);
    layer.SetBlendChannels(record->blendChannels);
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner.data()->SetMode(ValidMode(record->mode));
    // A NaN or an infinity in the file becomes full opacity; a finite value is passed on
    // unchanged.
    combiner.data()->SetOpacityCoeff(std::isfinite(record->opacity) ? record->opacity : 1.0f);
    layer.SetCombiner(combiner);
    // A layer with neutral bytes gets no filter object, so a layer that had a neutral filter when
    // written comes back without one.
    if (!IsDefaultBlendIf(record->blendIf)) {
        Layer::FilterPtr filter(new LayerCombinerFilter);
        filter.data()->SetBytes(record->blendIf);
        layer.SetCombinerFilter(filter);
    }
}

// A new layer of type L with the fields every layer has from the header,
// owned by owner.
template <class L> L* NewLayer(shared_ptr<Layer>& owner, const PQorvaLayerStruct& header)
{
    // The raw pointer only gives callers access to the members of L. The owner is set before the
    // header is applied, so the layer is freed if that step throws, and callers must not delete
    // it.
    auto* layer = new L;
    owner = shared_ptr<Layer>(layer);
    ApplyLayerHeader(*layer, header);
    return layer;
}

// Returns the id the document gave the layer, which ReadLayerGroup passes to the children as their
// parent. The active list gets this new id too, since the id in the record belongs to the tree as
// it was written.
unsigned AddLayer(DocumentData& document, shared_ptr<Layer>& layer, unsigned parent, ActiveLayers& active,
                  bool isActive)
{
    const unsigned id = document.internalAddLayer(layer, parent, 0, 0);
    // Zero is taken as a refusal by the document and ends the read with an exception.
    if (id == 0) ThrowError("Damaged file!");
    if (isActive) active.layerIds.append(id);
    return id;
}

} // namespace

// ---- Flattening a version's layer tree

QorvaLayerVisitor::QorvaLayerVisitor(const ActiveLayers& active)
    : LayerVisitor(true, false), m_active(&active)
{
}

QorvaLayerVisitor::~QorvaLayerVisitor() = default;

PQorvaLayerStruct QorvaLayerVisitor::VisitLayer(quint32 kind, const Layer* layer)
{
    PQorvaLayerStruct record;
    record->kind = kind;
    record->id = layer->id();
    record->name = layer->name();
    record->state = layer->state();
    record->locks = layer->locks();
    record->offset = layer->offset();
    record->maskOffset = layer->maskOffset();
    record->blendChannels = layer->blendChannels();
    // Without a combiner the record keeps its own initial mode and opacity; EnterLayerGroup then
    // changes the mode for groups.
    if (layer->combiner()) {
        record->mode = quint32(layer->combiner()->Mode());
        record->opacity = layer->combiner()->Opacity();
    }
    if (const LayerCombinerFilter* f = layer->combinerFilter().constData()) f->GetBytes(record->blendIf);
    record->active = m_active && m_active->layerIds.contains(layer->id());
    record->effects = layer->effects();
    record->mask = layer->mask();
    return record;
}

// Hangs the record under the innermost open group and returns it, so that the visit methods can
// fill in the field of their kind. With no group open nothing else takes hold of the record, and
// the reference lasts only as long as the caller's handle.
QorvaLayerStruct& QorvaLayerVisitor::Append(const PQorvaLayerStruct& record)
{
    if (!m_stack.empty()) m_stack.back()->push_back(record.record());
    return *record;
}

void QorvaLayerVisitor::EnterLayerGroup(const LayerGroup* group)
{
    PQorvaLayerStruct record = VisitLayer(TagGroupLayer, group);
    // The stored header has a mode field in any case, so a group that has no combiner is recorded
    // as pass-through.
    if (!group->combiner()) record->mode = LayerCombiner::PassThrough;
    // Id 0 marks the root of the tree. It has no parent to be appended to and is kept in m_root,
    // from which the rest of the tree hangs.
    if (group->id() != 0) {
        Append(record);
    } else {
        m_root = record;
    }
    // The pointer outlives the local handle because m_root or the parent's children keep the
    // record. Layers visited from here until the matching exit land in this list.
    m_stack.push_back(&record->children);
}

void QorvaLayerVisitor::ExitLayerGroup(const LayerGroup*)
{
    if (!m_stack.empty()) m_stack.pop_back();
}

void QorvaLayerVisitor::VisitRasterLayer(const RasterLayer* layer)
{
    Append(VisitLayer(TagRasterLayer, layer)).plane = layer->plane();
}

void QorvaLayerVisitor::VisitTextLayer(const TextLayer* layer)
{
    Append(VisitLayer(TagTextLayer, layer)).textData = layer->dataHolder();
}

void QorvaLayerVisitor::VisitArtisticLayer(const ArtisticLayer* layer)
{
    Append(VisitLayer(TagArtisticLayer, layer)).artisticData = layer->dataHolder();
}

// ---- Writing

quint64 QorvaFileStruct::WriteLayerHeader(const PQorvaLayerStruct& record)
{
    // The name has no fixed length, so the fields after it have no fixed position and can only be
    // found by reading in this same order.
    quint64 written = WriteLong(record->id);
    written += WriteText(record->name);
    written += WriteLong(record->state);
    written += WriteLong(record->locks);
    // Offsets may be negative: -5 goes out as 4294967291, and the reader's cast to qint32 makes it
    // -5 again.
    written += WriteLong(quint32(record->offset.x));
    written += WriteLong(quint32(record->offset.y));
    written += WriteLong(quint32(record->maskOffset.x));
    written += WriteLong(quint32(record->maskOffset.y));
    written += WriteChannelSet(record->blendChannels);
    written += WriteLayerCombiner(record);
    written += WriteLayerCombinerFilter(record);
    written += PutChar(record->active ? 1 : 0);
    return written;
}

// Puts the text fields right after the common header, with no tag between them.
// ReadTextLayerHeader reads them unconditionally, so they are written even when the record has no
// text data.
quint64 QorvaFileStruct::WriteTextLayerHeader(const PQorvaLayerStruct& record)
{
    quint64 written = WriteLayerHeader(record);
    // Stands in for missing data, so that the header still has all its fields and the blocks after
    // it start where the reader expects them.
    const TextLayer::sDataHolder defaults;
    const TextLayer::sDataHolder* h = record->textData ? record->textData.constData() : &defaults;
    written += WriteLong(quint32(h->boxSize.width));
    written += WriteLong(quint32(h->boxSize.height));
    written += WriteFloat(h->angle);
    written += WriteDouble(h->scaleX);
    written += WriteDouble(h->scaleY);
    written += WriteDouble(h->shearX);
    written += WriteDouble(h->shearY);
    written += WriteDouble(h->dpi.x);
    written += WriteDouble(h->dpi.y);
    written += PutChar(h->antialias ? 1 : 0);
    return written;
}

// Like the text header, this one is written in full with default values when the record has no
// artistic data.
quint64 QorvaFileStruct::WriteArtisticLayerHeader(const PQorvaLayerStruct& record)
{
    quint64 written = WriteLayerHeader(record);
    const ArtisticLayer::sDataHolder defaults;
    const ArtisticLayer::sDataHolder* h = record->artisticData ? record->artisticData.constData() : &defaults;
    written += WriteLong(quint32(h->backType));
    written += WriteFloat(h->textureScale);
    written += WriteFloat(h->textureRough);
    written += WriteFloat(h->colorOpacity);
    written += WriteFloat(h->colorTrans);
    written += WriteColor(h->backColor1);
    written += WriteColor(h->backColor2);
    return written;
}

quint64 QorvaFileStruct::WriteFont(const QFont& font)
{
    quint64 written = WriteText(font.family());
    // Qt reports -1 here for a font sized in pixels; ReadFont takes a size below 1 as a request
    // for the default size.
    written += WriteFloat(float(font.pointSizeF()));
    written += WriteLong(quint32(font.weight()));
    written += PutChar(quint8(font.capitalization()));
    // The bits are 1 for slanted, 2 for underline, 4 for strikeout and 8 for preferred
    // antialiasing, so an italic struck-out font gives 1 + 4 = 5. Oblique shares the bit of italic
    // and comes back as italic.
    quint8 flags = 0;
    if (font.style() != QFont::StyleNormal) flags |= 1;
    if (font.underline()) flags |= 2;
    if (font.strikeOut()) flags |= 4;
    if (font.styleStrategy() & QFont::PreferAntialias) flags |= 8;
    written += PutChar(flags);
    return written;
}

// Returns the length of the whole block, tag table included, which the parent's call notes as the
// length of its child.
quint64 QorvaFileStruct::WriteLayer(const PQorvaLayerStruct& record)
{
    quint64 written;
    switch (record->kind) {
    case TagTextLayer:
        written = WriteTextLayerHeader(record);
        break;
    case TagArtisticLayer:
        written = WriteArtisticLayerHeader(record);
        break;
    // Groups and raster layers have no fields beyond the common header.
    default:
        written = WriteLayerHeader(record);
        break;
    }
    TagList tags;
    // The block is written while the arguments are evaluated, before the lambda runs. With a
    // header of 100 bytes, a mask of 40 and a child of 300, written grows from 100 to 140 and then
    // 440. An entry holds a tag and a length but no position, so entries must be noted in the
    // order their bytes go out.
    auto note = [&](quint32 tag, quint64 length) {
        written += length;
        // The writers return 0 for an empty channel or plane. No bytes went out then, so the table
        // gets no entry and the reader finds no such tag.
        if (length) tags.emplace_back(tag, qint64(length));
    };
    if (record->mask) note(TagMask, WriteDataChannel(*record->mask.constData()));
    if (!record->effects.empty()) note(TagEffects, WriteLayerEffects(record->effects));
    if (record->kind == TagRasterLayer && record->plane)
        note(TagRasterPlane, WritePixelPlane(*record->plane.constData()));
    if (record->kind == TagArtisticLayer && record->artisticData) {
        const ArtisticLayer::sDataHolder* h = record->artisticData.constData();
        if (h->paintColor) note(TagArtisticPlane, WritePixelPlane(*h->paintColor.constData()));
        if (h->paintBump) note(TagArtisticFirst, WriteDataChannel(*h->paintBump.constData()));
        if (h->paintDamp) note(TagArtisticSecond, WriteDataChannel(*h->paintDamp.constData()));
        if (h->textureBump) note(TagArtisticTexture, WriteDataChannel(*h->textureBump.constData()));
    }
    if (record->kind == TagTextLayer && record->textData && record->textData->document) {
        const QTextDocument* document = record->textData->document;
        note(TagFont, WriteFont(document->defaultFont()));
        note(TagText, WriteTextBlock(document->toHtml()));
    }
    for (const auto& child : record->children) {
        const PQorvaLayerStruct handle(child);
        // The recursion writes the child as a complete block with its own table, and the child's
        // kind serves as its tag. ReadLayerGroup picks the reader by that tag.
        note(handle->kind, WriteLayer(handle));
    }
    // The table can only come last, as the lengths are known once the blocks are written.
    written += WriteTagsTable(tags);
    return written;
}

// ---- Reading headers

PQorvaLayerStruct BlockFileStruct::ReadLayerHeader()
{
    // The kind is not part of the header: the caller knows it from the tag of the block, and the
    // text and artistic readers set it themselves. The id read next only serves to tell the root
    // from a real group.
    PQorvaLayerStruct record;
    record->id = ReadLong();
    record->name = ReadText();
    record->state = ReadLong();
    record->locks = ReadLong();
    record->offset.x = qint32(ReadLong());
    record->offset.y = qint32(ReadLong());
    record->maskOffset.x = qint32(ReadLong());
    record->maskOffset.y = qint32(ReadLong());
    record->blendChannels = ReadChannelSet();
    record->mode = ReadLong();
    record->opacity = ReadFloat();
    for (quint8& b : record->blendIf)
        b = GetChar();
    record->active = GetChar() != 0;
    return record;
}

PQorvaLayerStruct BlockFileStruct::ReadTextLayerHeader()
{
    PQorvaLayerStruct record = ReadLayerHeader();
    record->kind = TagTextLayer;
    record->textData = TextLayer::HolderPtr(new TextLayer::sDataHolder);
    TextLayer::sDataHolder* h = record->textData.data();
    h->boxSize.width = qint32(ReadLong());
    h->boxSize.height = qint32(ReadLong());
    h->angle = ReadFloat();
    h->scaleX = ReadDouble();
    h->scaleY = ReadDouble();
    h->shearX = ReadDouble();
    h->shearY = ReadDouble();
    // Both values are read before they are checked, so that the antialias byte after them is taken
    // from its right place even when the resolution is refused.
    const double dpiX = ReadDouble();
    const double dpiY = ReadDouble();
    h->antialias = GetChar() != 0;
    // A resolution the layout cannot use keeps the holder's own.
    if (std::isfinite(dpiX) && std::isfinite(dpiY) && dpiX >= 0 && dpiY >= 0 && dpiX < 1e6 && dpiY < 1e6)
        h->SetDPI(PointT<double>(dpiX, dpiY));
    return record;
}

PQorvaLayerStruct BlockFileStruct::ReadArtisticLayerHeader()
{
    PQorvaLayerStruct record = ReadLayerHeader();
    record->kind = TagArtisticLayer;
    record->artisticData = ArtisticLayer::HolderPtr(new ArtisticLayer::sDataHolder);
    ArtisticLayer::sDataHolder* h = record->artisticData.data();
    h->backType = ArtisticLayer::sDataHolder::eBackType(int(ReadLong()));
    h->textureScale = ReadFloat();
    h->textureRough = ReadFloat();
    h->colorOpacity = ReadFloat();
    h->colorTrans = ReadFloat();
    ReadColor(h->backColor1);
    ReadColor(h->backColor2);
    return record;
}

QFont BlockFileStruct::ReadFont()
{
    const QString family = ReadText();
    const float size = ReadFloat();
    const quint32 weight = ReadLong();
    const quint8 capitalization = GetChar();
    const quint8 flags = GetChar();
    // Sizes and weights outside what a font can take fall back to defaults.
    int points = -1;
    // The comparison comes before the cast because converting an out-of-range float to int is
    // undefined. A size of 12.0 gives 12; 0.5 or NaN leaves -1, for which Qt picks its default
    // size.
    if (std::isfinite(size) && size >= 1.0f && size < 16384.0f) points = int(size);
    const int w = weight <= 99 ? int(weight) : int(QFont::Normal);
    QFont font(family, points, w, (flags & 1) != 0);
    // A request that resolves to no family is replaced by the application's default font; the
    // capitalization and line styles below still apply to it.
    if (QFontInfo(font).family().isEmpty()) font = QFont();
    // Only values up to the last one named in Qt's enumeration are cast; a larger byte leaves the
    // font's capitalization as it is.
    if (capitalization <= QFont::Capitalize) font.setCapitalization(QFont::Capitalization(capitalization));
    font.setUnderline((flags & 2) != 0);
    font.setStrikeOut((flags & 4) != 0);
    if (flags & 8) font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferQuality | QFont::PreferAntialias));
    return font;
}

// ---- Rebuilding layers

BlockFileStruct::LayerBlock
BlockFileStruct::OpenLayerBlock(PQorvaLayerStruct (BlockFileStruct::*readHeader)())
{
    // Does the steps common to all layer readers. The member pointer selects the header reader,
    // which must consume exactly what the matching writer put out, because the base is simply
    // where it stops.
    LayerBlock block;
    block.table = ReadTable();
    // Reading the table moves the position, so the header needs a return to the start of the
    // block.
    Seek(0);
    block.header = (this->*readHeader)();
    // The first data block starts here. This depends on the length of the name, so it can't be a
    // constant.
    block.base = Position();
    return block;
}

// Both records are optional: a missing tag leaves the layer without a mask or effects. The base
// must be the one OpenLayerBlock gave together with this table.
void BlockFileStruct::ReadLayerMaskAndEffects(TilesDump& tiles, Layer& layer, qint64 base, const Table& table,
                                              bool mask, bool effects, ProgressData* progress)
{
    if (mask) {
        if (const TableElement* entry = FindTag(table, TagMask)) {
            Layer::MaskPtr channel(new DataChannel);
            Open(base, *entry)->ReadDataChannel(tiles, *channel.data(), progress);
            layer.SetMask(channel);
            QImage thumbnail;
            // The preview is made from the mask the layer now holds, and the flag true files it as
            // the mask's thumbnail; ReadRasterLayer passes false for the pixels.
            if (layer.mask() &&
                ThumbnailToQImage(thumbnail, layer.mask().constData(), QColor(Qt::white), 256))
                layer.UpdateThumbnail(thumbnail, true, QString());
        }
    }
    if (effects) {
        if (const TableElement* entry = FindTag(table, TagEffects)) {
            Layer::EffectList list;
            Open(base, *entry)->ReadLayerEffects(list);
            for (const auto& effect : list)
                layer.AddEffect(effect, -1);
        }
    }
}

// Reads one group block and, through its table, everything below it. The parent is the document's
// id for the enclosing group, not an id from the file.
void BlockFileStruct::ReadLayerGroup(TilesDump& tiles, DocumentData& document, ActiveLayers& active,
                                     unsigned parent, ProgressData* progress, int depth)
{
    // Each nested group adds a level of recursion, so the limit keeps a damaged file from
    // exhausting the stack.
    if (depth > MaxNesting) ThrowError("Damaged file!");
    const auto [table, header, base] = OpenLayerBlock(&BlockFileStruct::ReadLayerHeader);
    int n = int(table.size());
    unsigned children = parent;
    // The stored root makes no layer of its own; its children go straight under the parent that
    // was passed in.
    if (header->id != 0) {
        shared_ptr<Layer> layer;
        auto* group = NewLayer<LayerGroup>(layer, header);
        // The mask is read without progress, so it must not take a share from the children: a mask
        // and four layers make 5 - 1 = 4 shares of 0.25.
        if (FindTag(table, TagMask)) --n;
        ReadLayerMaskAndEffects(tiles, *group, base, table, true, true, nullptr);
        // The group must enter the document before its children, as they need its new id as their
        // parent.
        children = AddLayer(document, layer, parent, active, header->active);
    }
    ProgressShares range(progress);
    // Entries are followed in the order WriteLayer wrote them. Mask and effects were handled
    // above, and a tag of no known layer kind is passed over without an error.
    for (const TableElement& entry : table) {
        const quint32 kind = entry.id;
        if (kind != TagGroupLayer && kind != TagRasterLayer && kind != TagTextLayer &&
            kind != TagArtisticLayer)
            continue;
        range.Share(n > 0 ? 1.0 / n : 1.0);
        const std::unique_ptr<BlockFileStruct> block = Open(base, entry);
        if (kind == TagGroupLayer)
            block->ReadLayerGroup(tiles, document, active, children, progress, depth + 1);
        else if (kind == TagRasterLayer)
            block->ReadRasterLayer(tiles, document, active, children, progress);
        else if (kind == TagTextLayer)
            block->ReadTextLayer(tiles, document, active, children, progress);
        else
            block->ReadArtisticLayer(tiles, document, active, children, progress);
    }
}

void BlockFileStruct::ReadRasterLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active,
                                      unsigned parent, ProgressData* progress)
{
    const auto [table, header, base] = OpenLayerBlock(&BlockFileStruct::ReadLayerHeader);
    shared_ptr<Layer> layer;
    auto* raster = NewLayer<RasterLayer>(layer, header);
    ProgressShares range(progress);
    const bool split = table.size() >= 2;
    const TableElement* pixels = FindTag(table, TagRasterPlane);
    // Unlike the mask and the effects, the pixel plane is required.
    if (!pixels) ThrowError("Damaged file!");
    // With a mask to follow, the pixels take 80 percent of the progress and the mask the other 20.
    range.Share(split ? 0.8 : 1.0);
    RasterLayer::PlanePtr plane(new PixelPlane);
    Open(base, *pixels)->ReadPixelPlane(tiles, *plane.data(), progress);
    raster->SetPlane(plane);

    const PixelPlane& source = *plane.constData();
    // The preview is built in the common type, so a plane that reports type 0 gets no thumbnail
    // here.
    if (source.commonType() != 0) {
        // Describes what the preview depends on by identity instead of by content. TilesDump
        // shares a tile that is read again under the same number, so layers with the same pixels
        // list the same tile addresses and the preview need not be made twice. The offset belongs
        // in the key because the copy below uses it.
        TilesDump::ThumbnailKey key{std::uintptr_t(source.commonType()),
                                    std::uintptr_t(std::intptr_t(header->offset.x)),
                                    std::uintptr_t(std::intptr_t(header->offset.y)),
                                    std::uintptr_t(source.width()),
                                    std::uintptr_t(source.height()),
                                    reinterpret_cast<std::uintptr_t>(source.profile().get())};
        for (const Channel id : source.channelSet(7)) {
            const DataChannel& channel = *source.channelReadOnly(id);
            // The id ahead of each channel's tiles keeps the channels apart in the key. A plane of
            // 130 x 70 has 3 x 2 = 6 tiles per channel, so three channels add 3 x 7 = 21 values to
            // the six above.
            key.push_back(std::uintptr_t(id));
            for (int i = 0; i < channel.tileCount(); ++i)
                key.push_back(reinterpret_cast<std::uintptr_t>(channel.pointer_by_number(i)));
        }
        if (const QImage* known = tiles.FindThumbnail(key)) {
            raster->UpdateThumbnail(*known, false, QString());
        } else {
            PixelPlane preview(source.channelSet(7), source.commonType(), source.size(), ProfilePtr());
            copy(preview, source, source.channelSet(7), source.bounds(), header->offset);
            // The profile is set after the copy, which therefore works on a preview without one,
            // while the conversion to a QImage sees it.
            preview.setProfile(source.profile());
            QImage thumbnail;
            if (ThumbnailToQImage(thumbnail, preview, 256)) {
                raster->UpdateThumbnail(thumbnail, false, QString());
                tiles.KeepThumbnail(std::move(key), thumbnail);
            }
        }
    }
    if (FindTag(table, TagMask)) range.Share(0.2);
    ReadLayerMaskAndEffects(tiles, *raster, base, table, true, true, progress);
    // The layer joins the document as the last step, so an exception in any read above leaves no
    // half-built layer behind.
    AddLayer(document, layer, parent, active, header->active);
}

// The block holds the text and its settings but no pixels; those are rendered here. The document
// must already have its size, channels and profile, since the plane is built from them.
void BlockFileStruct::ReadTextLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active,
                                    unsigned parent, ProgressData*)
{
    const auto [table, header, base] = OpenLayerBlock(&BlockFileStruct::ReadTextLayerHeader);
    shared_ptr<Layer> layer;
    auto* text = NewLayer<TextLayer>(layer, header);
    TextLayer::HolderPtr holderPtr = header->textData;
    TextLayer::sDataHolder* holder = holderPtr.data();
    QTextDocument* content = holder->document;
    // Keeps the loading steps out of the undo history; it is switched on again once the content is
    // in place.
    content->setUndoRedoEnabled(false);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    content->setDefaultTextOption(option);
    content->setIndentWidth(40);
    content->setDocumentMargin(0);
    // A box without a positive width and height sets no text width, so lines are not wrapped to a
    // box.
    if (holder->boxSize.width > 0 && holder->boxSize.height > 0) content->setTextWidth(holder->boxSize.width);
    if (const TableElement* entry = FindTag(table, TagFont))
        content->setDefaultFont(Open(base, *entry)->ReadFont());
    if (const TableElement* entry = FindTag(table, TagText)) {
        content->setHtml(Open(base, *entry)->ReadTextBlock());
        if (holder->antialias) holder->UpdateAntialias();
    }
    ReadLayerMaskAndEffects(tiles, *text, base, table, true, true, nullptr);
    content->setUndoRedoEnabled(true);
    // Gives the text a plane of the document's full size and format, which must exist before
    // UpdateRasterPlane draws into it.
    holder->plane =
        PixelPlane(document.channelSet(), document.channelType(), document.size(), document.profile());
    QAbstractTextDocumentLayout::PaintContext context;
    holder->UpdateRasterPlane(tRegion<int>(), context, nullptr);
    text->SetDataHolder(holderPtr);
    AddLayer(document, layer, parent, active, header->active);
}

// Loads the paint records and the texture, then renders the visible plane from them, as the block
// does not store it.
void BlockFileStruct::ReadArtisticLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active,
                                        unsigned parent, ProgressData* progress)
{
    const auto [table, header, base] = OpenLayerBlock(&BlockFileStruct::ReadArtisticLayerHeader);
    shared_ptr<Layer> layer;
    auto* artistic = NewLayer<ArtisticLayer>(layer, header);
    ArtisticLayer::HolderPtr holderPtr = header->artisticData;
    ArtisticLayer::sDataHolder* holder = holderPtr.data();
    ProgressShares range(progress);
    // Each record gets an equal part: color, two paint channels, texture and mask make five
    // entries of 0.2 each. An empty table must not be divided by.
    const double share = table.empty() ? 1.0 : 1.0 / double(table.size());

    const TableElement* painted = FindTag(table, TagArtisticPlane);
    const TableElement* first = FindTag(table, TagArtisticFirst);
    const TableElement* second = FindTag(table, TagArtisticSecond);
    // A layer that was never painted has none of its paint records; one that
    // has some of them but not all is damaged.
    const bool paintedLayer = painted || first || second;
    if (paintedLayer && !(painted && first && second)) ThrowError("Damaged file!");
    // An unpainted layer is rendered at the document's size; a painted one takes the size of its
    // color plane instead.
    SizeT<int> size = document.size();
    if (paintedLayer) {
        range.Share(share);
        holder->paintColor = ArtisticLayer::sDataHolder::PlanePtr(new PixelPlane);
        Open(base, *painted)->ReadPixelPlane(tiles, *holder->paintColor.data(), progress);
        size = holder->paintColor->size();
        range.Share(share);
        holder->paintBump = ArtisticLayer::sDataHolder::ChannelPtr(new DataChannel);
        Open(base, *first)->ReadDataChannel(tiles, *holder->paintBump.data(), progress);
        range.Share(share);
        holder->paintDamp = ArtisticLayer::sDataHolder::ChannelPtr(new DataChannel);
        Open(base, *second)->ReadDataChannel(tiles, *holder->paintDamp.data(), progress);
        // The renderer walks the paint channels over the painted plane.
        if (holder->paintBump->size() != size || holder->paintDamp->size() != size)
            ThrowError("Damaged file!");
    }
    if (const TableElement* texture = FindTag(table, TagArtisticTexture)) {
        range.Share(share);
        holder->textureBump = ArtisticLayer::sDataHolder::ChannelPtr(new DataChannel);
        Open(base, *texture)->ReadDataChannel(tiles, *holder->textureBump.data(), progress);
    }
    if (FindTag(table, TagMask)) range.Share(share);
    ReadLayerMaskAndEffects(tiles, *artistic, base, table, true, true, progress);
    // Must have the size of the painted plane, which the checks above have matched with both paint
    // channels, as the next call renders that whole rectangle.
    holder->visualPlane = PixelPlane(document.channelSet(), document.channelType(), size, document.profile());
    holder->UpdateRasterPlane(RectT<int>(0, 0, size.width, size.height), nullptr);
    artistic->SetDataHolder(holderPtr);
    AddLayer(document, layer, parent, active, header->active);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
