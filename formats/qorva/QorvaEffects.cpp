// Layer effect records: one record per effect in the layer's effect list
// block, each starting with the disabled flag, the result combiner and a
// colour, followed by the kind's integer parameters.
#include "formats/qorva/QorvaFileStruct.h"

#include "document/effects/LayerEffects.h"
#include "formats/stream/FileFormatError.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Yields null both for a null pointer and for an effect of another class. Each writer below turns
// that null into a return of 0 before it has put out a byte, and WriteLayerEffects then adds no
// table entry for the effect.
template <class Effect> const Effect* As(const shared_ptr<LayerEffect>& effect)
{
    return dynamic_cast<const Effect*>(effect.get());
}

// The tag is the only thing in the file that tells the kind of a record, so this mapping, the
// switch in WriteLayerEffects and the one in ReadLayerEffects have to agree on each kind. The 0
// for an unknown type never reaches the table, because such a type also has a written length of 0.
quint32 TagOfType(int type)
{
    switch (type) {
    case EffectColorOverlay:
        return TagEffectColorOverlay;
    case EffectDropShadow:
        return TagEffectDropShadow;
    case EffectBevel:
        return TagEffectBevel;
    case EffectEmboss:
        return TagEffectEmboss;
    case EffectScarf:
        return TagEffectScarf;
    case EffectInnerGlow:
        return TagEffectInnerGlow;
    case EffectInnerShadow:
        return TagEffectInnerShadow;
    case EffectOuterGlow:
        return TagEffectOuterGlow;
    case EffectSatin:
        return TagEffectSatin;
    case EffectColorStroke:
        return TagEffectColorStroke;
    case EffectPerspectiveShadow:
        return TagEffectPerspectiveShadow;
    default:
        return 0;
    }
}

// Effect is deduced from the caller's pointer, so declaring "Satin* e" is what picks the class.
// The returned shared_ptr owns the object; the raw pointer is only a typed view for filling in
// params and is valid as long as the result is held. Since ownership is settled before any read, a
// read that throws halfway frees the effect.
template <class Effect> shared_ptr<LayerEffect> Make(Effect*& effect)
{
    effect = new Effect;
    return shared_ptr<LayerEffect>(effect);
}

} // namespace

// Puts the records out back to back and closes them with the tag table. The returned count covers
// both: records of 30 and 40 bytes give 70 plus the size of the table. An empty list still writes
// a table, with no entries.
quint64 QorvaFileStruct::WriteLayerEffects(const Layer::EffectList& effects)
{
    quint64 written = 0;
    TagList tags;
    for (const shared_ptr<LayerEffect>& effect : effects) {
        // Has to come before the type lookup and the writers, so that an empty slot in the list
        // leaves neither a record nor an entry.
        if (!effect) continue;
        const int type = layerEffectType(effect.get());
        quint64 length = 0;
        switch (type) {
        case EffectColorOverlay:
            length = WriteEffectColorOverlay(effect);
            break;
        case EffectDropShadow:
            length = WriteEffectDropShadow(effect);
            break;
        case EffectInnerShadow:
            length = WriteEffectInnerShadow(effect);
            break;
        case EffectSatin:
            length = WriteEffectSatin(effect);
            break;
        case EffectOuterGlow:
            length = WriteEffectOuterGlow(effect);
            break;
        case EffectInnerGlow:
            length = WriteEffectInnerGlow(effect);
            break;
        // The three kinds share one record layout and one writer; only the tag chosen by TagOfType
        // keeps them apart when the block is read back.
        case EffectEmboss:
        case EffectBevel:
        case EffectScarf:
            length = WriteEffectEmboss(effect);
            break;
        case EffectColorStroke:
            length = WriteEffectColorStroke(effect);
            break;
        case EffectPerspectiveShadow:
            length = WriteEffectPerspectiveShadow(effect);
            break;
        default:
            break;
        }
        written += length;
        // A length of 0 means nothing was written, so an entry would describe a record that isn't
        // there. Entries follow the order of the records, and two effects of the same kind get an
        // entry each.
        if (length) tags.emplace_back(TagOfType(type), qint64(length));
    }
    // The table can only come last: the file is streamed front to back, and the lengths are known
    // only once the records are out.
    written += WriteTagsTable(tags);
    return written;
}

quint64 QorvaFileStruct::WriteEffectColorOverlay(const shared_ptr<LayerEffect>& effect)
{
    const ColorOverlay* e = As<ColorOverlay>(effect);
    if (!e) return 0;
    quint64 written = PutChar(e->IsDisabled() ? 1 : 0);
    written += WriteLayerCombiner(e->params.resultCombiner);
    written += WriteColor(e->params.color);
    return written;
}

namespace {
// Field order is the format: there are no names or markers between the values, so this sequence
// and the one in ReadShadow must change together. The casts keep the bit pattern of a negative
// int: -30 goes out as 4294967266 and the int() on the reading side makes it -30 again.
template <class Effect> quint64 WriteShadow(QorvaFileStruct& file, const shared_ptr<LayerEffect>& effect)
{
    const Effect* e = As<Effect>(effect);
    if (!e) return 0;
    quint64 written = file.PutChar(e->IsDisabled() ? 1 : 0);
    written += file.WriteLayerCombiner(e->params.resultCombiner);
    written += file.WriteColor(e->params.color);
    written += file.WriteLong(quint32(e->params.distance));
    written += file.WriteLong(quint32(e->params.angle));
    written += file.WriteLong(quint32(e->params.spread));
    written += file.WriteLong(quint32(e->params.size));
    return written;
}

// Differs from the shadow layout in having no distance or angle and a range between spread and
// size. ReadGlow mirrors it value by value.
template <class Effect> quint64 WriteGlow(QorvaFileStruct& file, const shared_ptr<LayerEffect>& effect)
{
    const Effect* e = As<Effect>(effect);
    if (!e) return 0;
    quint64 written = file.PutChar(e->IsDisabled() ? 1 : 0);
    written += file.WriteLayerCombiner(e->params.resultCombiner);
    written += file.WriteColor(e->params.color);
    written += file.WriteLong(quint32(e->params.spread));
    written += file.WriteLong(quint32(e->params.range));
    written += file.WriteLong(quint32(e->params.size));
    return written;
}
} // namespace

quint64 QorvaFileStruct::WriteEffectDropShadow(const shared_ptr<LayerEffect>& effect)
{
    return WriteShadow<DropShadow>(*this, effect);
}

quint64 QorvaFileStruct::WriteEffectInnerShadow(const shared_ptr<LayerEffect>& effect)
{
    // The inner shadow's choke is held where the drop shadow keeps its spread.
    return WriteShadow<InnerShadow>(*this, effect);
}

quint64 QorvaFileStruct::WriteEffectOuterGlow(const shared_ptr<LayerEffect>& effect)
{
    return WriteGlow<OuterGlow>(*this, effect);
}

quint64 QorvaFileStruct::WriteEffectInnerGlow(const shared_ptr<LayerEffect>& effect)
{
    // The inner glow's choke is held where the outer glow keeps its spread.
    return WriteGlow<InnerGlow>(*this, effect);
}

// Ends in a single byte for invert, not a long, so the reader must finish with GetChar.
quint64 QorvaFileStruct::WriteEffectSatin(const shared_ptr<LayerEffect>& effect)
{
    const Satin* e = As<Satin>(effect);
    if (!e) return 0;
    quint64 written = PutChar(e->IsDisabled() ? 1 : 0);
    written += WriteLayerCombiner(e->params.resultCombiner);
    written += WriteColor(e->params.color);
    written += WriteLong(quint32(e->params.distance));
    written += WriteLong(quint32(e->params.angle));
    written += WriteLong(quint32(e->params.size));
    written += PutChar(e->params.invert ? 1 : 0);
    return written;
}

quint64 QorvaFileStruct::WriteEffectColorStroke(const shared_ptr<LayerEffect>& effect)
{
    const ColorStroke* e = As<ColorStroke>(effect);
    if (!e) return 0;
    const ColorStroke::EffectParams& p = e->params;
    quint64 written = PutChar(e->IsDisabled() ? 1 : 0);
    written += WriteLayerCombiner(p.resultCombiner);
    written += WriteColor(p.color);
    written += WriteLong(quint32(p.size));
    // Takes up four bytes between size and smooth; leaving it out would shift each later value for
    // ReadEffectColorStroke.
    written += WriteLong(quint32(p.reserved));
    written += WriteLong(quint32(p.smooth));
    written += WriteLong(quint32(p.border));
    // Stored one higher than in memory: positions 0, 1 and 2 become the bytes 1, 2 and 3. The
    // reader undoes this and can tell a byte of 0 from a real position.
    written += PutChar(quint8(p.position + 1));
    return written;
}

// Unlike the plain shadows, this record has damp and altitude but no distance or size, so it can't
// go through WriteShadow.
quint64 QorvaFileStruct::WriteEffectPerspectiveShadow(const shared_ptr<LayerEffect>& effect)
{
    const PerspectiveShadow* e = As<PerspectiveShadow>(effect);
    if (!e) return 0;
    const PerspectiveShadow::EffectParams& p = e->params;
    quint64 written = PutChar(e->IsDisabled() ? 1 : 0);
    written += WriteLayerCombiner(p.resultCombiner);
    written += WriteColor(p.color);
    written += WriteLong(quint32(p.damp));
    written += WriteLong(quint32(p.angle));
    written += WriteLong(quint32(p.altitude));
    written += WriteLong(quint32(p.spread));
    written += WriteLong(quint32(p.smooth));
    return written;
}

// Casting to the common base lets one function serve bevel, emboss and scarf. The layout is two
// colours, nine longs and a position byte, and ReadEmboss must take them in the same order.
quint64 QorvaFileStruct::WriteEffectEmboss(const shared_ptr<LayerEffect>& effect)
{
    const BaseEmboss* e = As<BaseEmboss>(effect);
    if (!e) return 0;
    const BaseEmboss::EffectParams& p = e->params;
    quint64 written = PutChar(e->IsDisabled() ? 1 : 0);
    written += WriteLayerCombiner(p.resultCombiner);
    written += WriteColor(p.highlightColor);
    written += WriteColor(p.shadowColor);
    written += WriteLong(quint32(p.highlightOpacity));
    written += WriteLong(quint32(p.shadowOpacity));
    written += WriteLong(quint32(p.size));
    written += WriteLong(quint32(p.smooth));
    written += WriteLong(quint32(p.angle));
    written += WriteLong(quint32(p.altitude));
    written += WriteLong(quint32(p.depth));
    written += WriteLong(quint32(p.border));
    written += WriteLong(quint32(p.gradientSize));
    // Same shift by one as in the stroke record, but here ReadEmboss treats a byte outside 1 to 3
    // as "keep the default of the kind".
    written += PutChar(quint8(p.position + 1));
    return written;
}

// ---- Reading

void BlockFileStruct::ReadLayerEffects(Layer::EffectList& effects)
{
    const Table table = ReadTable();
    for (const TableElement& entry : table) {
        // The base is 0 because no header precedes the records in this block; entry offsets count
        // from its start. Giving each record its own window confines a reader to that record, and
        // bytes it leaves unread at the end don't disturb the next one.
        std::unique_ptr<BlockFileStruct> window = Open(0, entry);
        // Windows share the device position, so without this the read would go on from wherever
        // the table or the previous record left off.
        window->Seek(0);
        shared_ptr<LayerEffect> effect;
        switch (entry.id) {
        case TagEffectColorOverlay:
            effect = window->ReadEffectColorOverlay();
            break;
        case TagEffectDropShadow:
            effect = window->ReadEffectDropShadow();
            break;
        case TagEffectBevel:
            effect = window->ReadEffectBevel();
            break;
        case TagEffectEmboss:
            effect = window->ReadEffectEmboss();
            break;
        case TagEffectScarf:
            effect = window->ReadEffectScarf();
            break;
        case TagEffectInnerGlow:
            effect = window->ReadEffectInnerGlow();
            break;
        case TagEffectInnerShadow:
            effect = window->ReadEffectInnerShadow();
            break;
        case TagEffectOuterGlow:
            effect = window->ReadEffectOuterGlow();
            break;
        case TagEffectSatin:
            effect = window->ReadEffectSatin();
            break;
        case TagEffectColorStroke:
            effect = window->ReadEffectColorStroke();
            break;
        case TagEffectPerspectiveShadow:
            effect = window->ReadEffectPerspectiveShadow();
            break;
        // A tag without a reader here leaves effect null, and the record is passed over while the
        // rest of the list still loads.
        default:
            break;
        }
        // Appends in table order, which is the order the writer met the effects in. The list is
        // not cleared first, so anything the caller already had in it stays in front.
        if (effect) effects.push_back(effect);
    }
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectColorOverlay()
{
    ColorOverlay* e;
    shared_ptr<LayerEffect> result = Make(e);
    // Any nonzero byte counts as disabled, though the writer only stores 0 or 1.
    e->SetDisabled(GetChar() != 0);
    e->params.resultCombiner = ReadLayerCombiner();
    ReadColor(e->params.color);
    return result;
}

namespace {
// Counterpart of WriteShadow. It fills an effect the caller has already made, so the same code
// serves drop and inner shadows, whose params share these field names.
template <class Effect> void ReadShadow(BlockFileStruct& file, Effect* e)
{
    e->SetDisabled(file.GetChar() != 0);
    e->params.resultCombiner = file.ReadLayerCombiner();
    file.ReadColor(e->params.color);
    e->params.distance = int(file.ReadLong());
    e->params.angle = int(file.ReadLong());
    e->params.spread = int(file.ReadLong());
    e->params.size = int(file.ReadLong());
}

// Counterpart of WriteGlow, used for outer and inner glows alike.
template <class Effect> void ReadGlow(BlockFileStruct& file, Effect* e)
{
    e->SetDisabled(file.GetChar() != 0);
    e->params.resultCombiner = file.ReadLayerCombiner();
    file.ReadColor(e->params.color);
    e->params.spread = int(file.ReadLong());
    e->params.range = int(file.ReadLong());
    e->params.size = int(file.ReadLong());
}

// Callers must set params.position to the default of their kind before calling, as this function
// may leave it untouched.
void ReadEmboss(BlockFileStruct& file, BaseEmboss* e)
{
    BaseEmboss::EffectParams& p = e->params;
    e->SetDisabled(file.GetChar() != 0);
    p.resultCombiner = file.ReadLayerCombiner();
    file.ReadColor(p.highlightColor);
    file.ReadColor(p.shadowColor);
    p.highlightOpacity = int(file.ReadLong());
    p.shadowOpacity = int(file.ReadLong());
    p.size = int(file.ReadLong());
    p.smooth = int(file.ReadLong());
    p.angle = int(file.ReadLong());
    p.altitude = int(file.ReadLong());
    p.depth = int(file.ReadLong());
    p.border = int(file.ReadLong());
    p.gradientSize = int(file.ReadLong());
    const int position = file.GetChar();
    // A byte of 3 gives position 2, while 0 or 9 changes nothing and the caller's default stands.
    if (position >= 1 && position <= 3) p.position = position - 1;
}
} // namespace

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectDropShadow()
{
    DropShadow* e;
    shared_ptr<LayerEffect> result = Make(e);
    ReadShadow(*this, e);
    return result;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectInnerShadow()
{
    InnerShadow* e;
    shared_ptr<LayerEffect> result = Make(e);
    ReadShadow(*this, e);
    return result;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectOuterGlow()
{
    OuterGlow* e;
    shared_ptr<LayerEffect> result = Make(e);
    ReadGlow(*this, e);
    return result;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectInnerGlow()
{
    InnerGlow* e;
    shared_ptr<LayerEffect> result = Make(e);
    ReadGlow(*this, e);
    return result;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectSatin()
{
    Satin* e;
    shared_ptr<LayerEffect> result = Make(e);
    e->SetDisabled(GetChar() != 0);
    e->params.resultCombiner = ReadLayerCombiner();
    ReadColor(e->params.color);
    e->params.distance = int(ReadLong());
    e->params.angle = int(ReadLong());
    e->params.size = int(ReadLong());
    // A one-byte flag again, read as the last value of the record.
    e->params.invert = GetChar() != 0;
    return result;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectColorStroke()
{
    ColorStroke* e;
    shared_ptr<LayerEffect> result = Make(e);
    ColorStroke::EffectParams& p = e->params;
    e->SetDisabled(GetChar() != 0);
    // The stroke composites its alpha through a combiner of its own kind, the
    // kind every copy of its parameters re-wraps; a plain one would paint the
    // band over the layer until the first edit.
    const shared_ptr<LayerCombiner> combiner = ReadLayerCombiner();
    p.resultCombiner = shared_ptr<LayerCombiner>(new ColorStroke::StrokeCombiner(*combiner));
    ReadColor(p.color);
    p.size = int(ReadLong());
    // Has to be read even though it is only carried along, or smooth would receive its value.
    p.reserved = int(ReadLong());
    p.smooth = int(ReadLong());
    p.border = int(ReadLong());
    const int position = GetChar();
    // Bytes 1, 2 and 3 give 0, 1 and 2, and anything else falls back to 0. No default needs
    // setting beforehand, unlike in ReadEmboss, because each byte results in an assignment.
    p.position = position == 2 ? 1 : position == 3 ? 2 : 0;
    return result;
}

// Takes its five longs in the order WriteEffectPerspectiveShadow puts them out; several are plain
// ints of similar range, so a swap would load without an error and only show in the values.
shared_ptr<LayerEffect> BlockFileStruct::ReadEffectPerspectiveShadow()
{
    PerspectiveShadow* e;
    shared_ptr<LayerEffect> result = Make(e);
    PerspectiveShadow::EffectParams& p = e->params;
    e->SetDisabled(GetChar() != 0);
    p.resultCombiner = ReadLayerCombiner();
    ReadColor(p.color);
    p.damp = int(ReadLong());
    p.angle = int(ReadLong());
    p.altitude = int(ReadLong());
    p.spread = int(ReadLong());
    p.smooth = int(ReadLong());
    return result;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectBevel()
{
    Bevel* e;
    shared_ptr<LayerEffect> result = Make(e);
    // Set before ReadEmboss so that a position byte outside 1 to 3 leaves a bevel at 0. A valid
    // byte still wins: a bevel record holding 3 ends up at position 2 and remains a Bevel object.
    e->params.position = 0;
    ReadEmboss(*this, e);
    return result;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectEmboss()
{
    Emboss* e;
    shared_ptr<LayerEffect> result = Make(e);
    // The fallback for an emboss is 1, the middle of the three positions.
    e->params.position = 1;
    ReadEmboss(*this, e);
    return result;
}

shared_ptr<LayerEffect> BlockFileStruct::ReadEffectScarf()
{
    Scarf* e;
    shared_ptr<LayerEffect> result = Make(e);
    // The fallback for a scarf is 2, the highest position ReadEmboss can produce.
    e->params.position = 2;
    ReadEmboss(*this, e);
    return result;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
