// The layer and mask information section: the layer records with their
// masks, blending ranges, names and tagged blocks, the channel data behind
// them, and the 16- and 32-bit layer blocks of the additional information.
#include "formats/psd/PsdFileStruct.h"

#include "formats/samples/SampleConverters.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/store/DataChannel.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// Parses and writes the layer section. ReadLayerAndMaskInfo goes through the layer info, the
// global mask info and the tagged blocks after them; ReadLayerRecords serves both the layer info
// and the Lr16 and Lr32 blocks, with m_blockEnd as the limit of the block being read. Errors end
// in m_layerSectionError, while records already in m_layers stay. Writing puts out zero lengths
// and returns to fill them in, and WriteLayerBody writes the records again once WriteLayerData has
// stored the channel lengths. Key packs four characters, first one highest, at compile time, so
// that keys can be case labels.
constexpr quint32 Key(const char (&k)[5])
{
    return quint32(quint8(k[0])) << 24 | quint32(quint8(k[1])) << 16 | quint32(quint8(k[2])) << 8 |
           quint32(quint8(k[3]));
}

constexpr quint32 Sig8BIM = Key("8BIM");
// The blocks after the global mask info may carry either signature. Layer records and the blocks
// inside them are accepted with 8BIM only, and that is the one the writers use.
constexpr quint32 Sig8B64 = Key("8B64");

[[noreturn]] void ThrowDamaged()
{
    // QT_TRANSLATE_NOOP only marks the text for translation. When thrown below
    // ReadLayerAndMaskInfo, the error is caught there and its message stored.
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

// Keys whose global blocks carry 8-byte lengths in PSB files.
bool HasWideLength(quint32 key)
{
    // The callers ask only for version 2 files. A wide key missing from this list would have its
    // length read as 4 bytes, and the walk would lose step with the blocks.
    static const quint32 keys[] = {Key("Alph"), Key("FEid"), Key("FMsk"), Key("FXid"), Key("LMsk"),
                                   Key("Layr"), Key("Lr16"), Key("Lr32"), Key("Mt16"), Key("Mt32"),
                                   Key("Mtrn"), Key("PxSD"), Key("lnk2")};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// Each half of a range is kept ordered: white low at most white high, then
// black high at most white low, then black low at most black high.
void MakeMonotone(BlendingRanges& ranges)
{
    for (size_t half = 0; half < 8; half += 4) {
        quint8* r = ranges.values.data() + half;
        // Worked from the top down, so that each value is clamped by one that is already final:
        // 200, 100, 50, 255 becomes 50, 50, 50, 255.
        r[2] = std::min(r[2], r[3]);
        r[1] = std::min(r[1], r[2]);
        r[0] = std::min(r[0], r[1]);
    }
}

bool IsEmpty(const RectT<int>& r)
{
    // Inverted rectangles count as empty too, not just those of zero width or height.
    return r.right <= r.left || r.bottom <= r.top;
}

// A side beyond what the version allows; with inverted = true also a
// rectangle whose right or bottom lies before its left or top.
bool IsDamaged(const RectT<int>& r, quint32 maxSide, bool inverted)
{
    // Taken in 64 bits, since a left of -2147483648 and a right of 2147483647 lie 4294967295
    // apart, more than an int holds.
    const qint64 w = qint64(r.right) - r.left;
    const qint64 h = qint64(r.bottom) - r.top;
    return (inverted && (w < 0 || h < 0)) || w > qint64(maxSide) || h > qint64(maxSide);
}

RectT<int> ReadRect(BaseReadWrite& s)
{
    // The file has top before left and bottom before right, while the constructor takes left
    // first.
    const int top = int(s.ReadLong());
    const int left = int(s.ReadLong());
    const int bottom = int(s.ReadLong());
    const int right = int(s.ReadLong());
    return RectT<int>(left, top, right, bottom);
}

qint64 WriteRect(BaseReadWrite& s, const RectT<int>& r)
{
    return s.WriteLong(quint32(r.top)) + s.WriteLong(quint32(r.left)) + s.WriteLong(quint32(r.bottom)) +
           s.WriteLong(quint32(r.right));
}

BlendingRanges ReadRanges(BaseReadWrite& s)
{
    BlendingRanges ranges;
    for (quint8& v : ranges.values)
        v = s.GetChar();
    // Clamped while reading, so the ranges in a record are in order whatever the file holds.
    MakeMonotone(ranges);
    return ranges;
}

} // namespace

SizeT<int> PsdFileStruct::RasterSize(const RectT<int>& bounds)
{
    // An inverted side gives 0 and no error: a top of 10 and a bottom of 9 make an empty raster.
    const qint64 w = std::max<qint64>(0, qint64(bounds.right) - bounds.left);
    const qint64 h = std::max<qint64>(0, qint64(bounds.bottom) - bounds.top);
    const qint64 most = std::numeric_limits<int>::max();
    // The comparison with the largest int comes first, so that the casts for sizeFits cannot lose
    // bits.
    if (w > most || h > most || !DataChannel::sizeFits(SizeT<int>(int(w), int(h)))) ThrowDamaged();
    return SizeT<int>(int(w), int(h));
}

bool PsdFileStruct::ReadLayerAndMaskInfo(quint64 position)
{
    // Stays false for an empty section as well as for a failed one; of the two, only the failure
    // sets m_layerSectionError.
    bool read = false;
    m_layerTiles = 0;
    try {
        Seek(position);
        const quint64 length = ReadWide();
        // Has to be set before any layer is parsed, as the handlers below count on it when the
        // parsing throws.
        m_mergedImagePosition = position + WideSize() + length;
        if (length != 0) {
            m_blockEnd = m_mergedImagePosition;
            const quint64 a = ReadLayerInfo();
            const quint64 b = ReadGlobalLayerMaskInfo();
            // Both a and b include their own length fields, so what remains of length belongs to
            // the tagged blocks.
            if (a + b < length) ReadAdditionalLayerInfo(length - a - b);
            read = true;
        }
    } catch (const FileFormatError& error) {
        // The records read so far stay; the merged image is still reachable.
        m_layerSectionError = error.Message();
    } catch (...) {
        m_layerSectionError = QCoreApplication::translate("FileFormat", "Read error!");
    }
    // 0 stands for no limit. It is set here because an exception skips the restoring in
    // ReadLayerRecords.
    m_blockEnd = 0;
    return read;
}

quint64 PsdFileStruct::ReadLayerInfo()
{
    const quint64 start = quint64(Position());
    const quint64 length = ReadWide();
    // An empty layer info is nothing but its length field, which is also what WriteLayerInfo
    // leaves for depths other than 8.
    if (length == 0) return WideSize();
    const quint64 end = start + WideSize() + length;
    // The records may not read beyond the enclosing section, even if their own length claims more.
    ReadLayerRecords(m_blockEnd ? std::min(end, m_blockEnd) : end);
    Seek(end);
    return length + WideSize();
}

quint64 PsdFileStruct::ReadLayerRecords(quint64 end)
{
    // The limit is narrowed for this block and put back afterwards, because the enclosing section
    // may go on with further blocks.
    const quint64 saved = m_blockEnd;
    m_blockEnd = end;
    const quint64 n = ReadLayerStruct() + ReadLayerData();
    m_blockEnd = saved;
    return n;
}

quint64 PsdFileStruct::ReadLayerStruct()
{
    // With no limit set, the end of the file serves as one.
    const quint64 end = m_blockEnd ? m_blockEnd : quint64(Size());
    const unsigned wide = WideSize();
    const quint32 maxSide = MaxSide(m_version);
    const qint16 signedCount = qint16(ReadWord());
    // A negative count says that the merged image's first extra channel
    // holds its transparency.
    if (signedCount < 0) m_mergedTransparency = true;
    // Widened to int before the sign is dropped, as 32768 does not fit a qint16. A count of -3
    // stands for three layers.
    const int count = std::abs(int(signedCount));
    quint64 consumed = 2;
    for (int i = 0; i < count; ++i) {
        PSDLayerStruct record;
        record.layerId = i;
        record.bounds = ReadRect(*this);
        record.offset = PointT<int>(record.bounds.left, record.bounds.top);
        const quint16 channels = ReadWord();
        // 18 is the rectangle's 16 bytes and the channel count's 2; each channel adds a 2-byte id
        // and a length. Three channels with 4-byte lengths give 18 + 3 * 6 = 36.
        quint64 recordBytes = 18 + quint64(channels) * (2 + wide);
        // A table or bounds the block cannot hold make the record damaged:
        // it is dropped and the records end, as for a missing signature.
        // Inverted layer bounds are not: fill layers without pixels are
        // written with a bottom one above their top, and read as empty.
        if (quint64(Position()) + quint64(channels) * (2 + wide) > end ||
            IsDamaged(record.bounds, maxSide, /*inverted=*/false))
            return consumed + recordBytes;
        bool hasAlpha = false;
        // Sized only after the check above, so a channel count cannot ask for more entries than
        // the block has bytes for.
        record.channels.resize(channels);
        for (ChannelStruct& entry : record.channels) {
            entry.id = qint16(ReadWord());
            entry.channel = GetChannelId(entry.id);
            entry.length = ReadWide();
            hasAlpha = hasAlpha || entry.channel == ChannelAlpha;
        }
        // Only the bottom layer can be the background; an opaque layer above
        // it keeps its own name and is not locked.
        const bool background = !hasAlpha && i == 0;
        if (background) {
            // 5 is bits 4 and 1, which WriteLayerTags turns into the lspf bits 0x1 and 0x4. An
            // lspf block with a value other than 0 replaces them.
            record.locks = 5;
            record.name = QStringLiteral("Background");
        }
        if (ReadLong() != Sig8BIM) return consumed + recordBytes;
        record.blendMode = GetBlendMode(ReadLong());
        record.opacity = float(GetChar()) / 255.0f;
        record.clipping = GetChar();
        record.flags = GetChar();
        // Only a first choice: an lnsr block further down replaces it.
        if ((record.flags & 0x18) != 0x18) record.nameSource = Key("layr");
        if (record.flags & 0x01) record.locks += 4;
        // State gains 1 here when bit 0x02 is clear, and 2 below when bit 0x01 of the mask flags
        // is clear.
        if (!(record.flags & 0x02)) record.state += 1;
        GetChar();
        const quint32 extra = ReadLong();
        const quint64 extraStart = quint64(Position());
        const quint64 extraEnd = extraStart + extra;
        // Signature, blend key, four single bytes and the extra length: 4 + 4 + 4 + 4 = 16.
        recordBytes += 16;
        // The returns inside the loop leave before push_back, so the record at hand is dropped and
        // the earlier ones stay.
        if (extraEnd > end) return consumed + recordBytes;

        const quint32 maskLength = ReadLong();
        if (quint64(Position()) + maskLength > extraEnd) return consumed + recordBytes;
        // Rectangle, colour and flags take 16 + 1 + 1 = 18 bytes. Of the 20 that
        // WriteLayerMaskData writes, the last 2 are skipped.
        if (maskLength >= 18) {
            record.maskBounds = ReadRect(*this);
            record.maskColor = GetChar();
            record.maskFlags = GetChar();
            if (IsDamaged(record.maskBounds, maxSide, /*inverted=*/true)) return consumed + recordBytes;
            if (!(record.maskFlags & 0x01)) record.state += 2;
            Skip(maskLength - 18);
        } else {
            Skip(maskLength);
        }

        const quint32 rangesLength = ReadLong();
        if (quint64(Position()) + rangesLength > extraEnd) return consumed + recordBytes;
        // One set of ranges is 8 bytes, so a shorter field has none to read.
        if (rangesLength <= 7) {
            Skip(rangesLength);
        } else {
            record.grayRanges = ReadRanges(*this);
            if (rangesLength % 8 != 0) {
                Skip(rangesLength - 8);
            } else {
                // The first 8 bytes went to grayRanges, so a length of 40 leaves k = 4, while 56
                // leaves 6 and grows the vector. Up to 4 the loop indexes without growing it, so
                // channelRanges has to start out with at least four entries.
                const size_t k = rangesLength / 8 - 1;
                if (k > 4) record.channelRanges.resize(k);
                for (size_t j = 0; j < k; ++j)
                    record.channelRanges[j] = ReadRanges(*this);
            }
        }

        const quint8 nameLength = GetChar();
        // The length byte and the name together fill a multiple of 4: a length of 5 gives 8 - 1 =
        // 7 bytes after the length byte, and a length of 0 gives 3.
        const int nameBytes = ((nameLength + 4) & ~3) - 1;
        const QByteArray pascal = Read(nameBytes);
        if (pascal.size() != nameBytes)
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
        if (!background) record.name = QString::fromLatin1(pascal.constData(), nameLength);

        // What the tagged blocks may use. With extra 100, a mask of 20, ranges of 40 and 7 name
        // bytes, 100 - 24 - 44 - 8 = 24 are left. Signed, so that a name reaching past the extra
        // data gives a negative value and no loop.
        qint64 left = qint64(extra) - (4 + qint64(maskLength)) - (4 + qint64(rangesLength)) - (1 + nameBytes);
        while (left > 0) {
            if (ReadLong() != Sig8BIM) break;
            const quint32 key = ReadLong();
            const quint32 length = ReadLong();
            const quint64 blockStart = quint64(Position());
            // A block that runs past the record's extra data ends the tags but not the record,
            // which is still added with what was read so far.
            if (blockStart + length > extraEnd) break;
            switch (key) {
            case Key("luni"): {
                const quint32 units = ReadLong();
                // The product is taken in 64 bits, so a huge count cannot wrap, pass the check and
                // size the vector.
                if (quint64(units) * 2 + 4 > length) ThrowDamaged();
                if (units != 0) {
                    std::vector<quint16> text(units);
                    if (ReadBuffer(text.data(), qint64(units)) != qint64(units))
                        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
                    record.name = QString::fromUtf16(text.data(), int(units));
                }
                break;
            }
            case Key("lnsr"):
                record.nameSource = ReadLong();
                break;
            case Key("lyid"): {
                const quint32 id = ReadLong();
                // With no selected layers the index given above stays as the id; otherwise the
                // file's own ids are needed, as m_activeLayers holds those.
                if (!m_activeLayers.empty()) record.layerId = int(id);
                break;
            }
            case Key("lsct"):
                record.sectionType = ReadLong();
                // The 12-byte form carries a signature and a blend key after the type, and that
                // key replaces the one from the record. Shorter forms leave the record's mode
                // alone.
                if (length == 12 && ReadLong() == Sig8BIM) record.blendMode = GetBlendMode(ReadLong());
                break;
            case Key("lspf"): {
                const quint32 protection = ReadLong();
                // A value of 0 leaves the locks set earlier; any other replaces them all. 0x5, for
                // example, gives 4 | 1 = 5.
                if (protection != 0) {
                    record.locks = 0;
                    if (protection & 0x80000000u) record.locks |= 16;
                    if (protection & 0x1) record.locks |= 4;
                    if (protection & 0x2) record.locks |= 2;
                    if (protection & 0x4) record.locks |= 1;
                }
                break;
            }
            case Key("brst"):
                // Takes whole 4-byte ids only; an odd remainder is left to the seek below.
                for (quint32 k = 0; k + 4 <= length; k += 4)
                    record.blendRestrictions.insert(ReadLong());
                break;
            case Key("TySh"):
                // The text is of use only where type layers become text layers.
                if (m_textLayers) ReadLayerTextData(record, length);
                break;
            default:
                break;
            }
            // Moves on by the stored length whatever the case has read, which also passes over the
            // keys without a case.
            Seek(blockStart + length);
            left -= qint64(length) + 12;
        }
        // Also reached after a break in the loop above, so the next record starts at the right
        // place in either case.
        Seek(extraEnd);
        consumed += recordBytes + extra;
        m_layers.push_back(record);
    }
    return consumed;
}

bool PsdFileStruct::IsMergedTransparencyKey(quint32 key)
{
    // The presence of such a block is enough for the callers; its content is not read.
    return key == Key("Mtrn") || key == Key("Mt16") || key == Key("Mt32");
}

void PsdFileStruct::FindMergedTransparency(quint64 length)
{
    // A damaged section keeps what was found before the damage: the merged
    // image after it is read all the same.
    try {
        // The position must be just behind the section's own length field, and length is the value
        // of that field. Only counts and block headers are read here; no layers are built.
        const quint64 start = quint64(Position());
        const quint64 end = start + length;
        const quint64 info = ReadWide();
        if (info > length) return;
        if (info >= 2 && qint16(ReadWord()) < 0) m_mergedTransparency = true;
        quint64 at = start + WideSize() + info;
        if (at + 4 > end || !Seek(at)) return;
        // Steps over the global mask info, a 4-byte length and its content.
        at += 4 + quint64(ReadLong());
        while (at + 12 <= end && Seek(at)) {
            const quint32 signature = ReadLong();
            if (signature != Sig8BIM && signature != Sig8B64) return;
            const quint32 key = ReadLong();
            const bool wide = m_version == 2 && HasWideLength(key);
            const quint64 blockLength = wide ? ReadLongLong() : ReadLong();
            const quint64 data = at + (wide ? 16 : 12);
            // The inner min gives 0 bytes left, not a wrapped number, when the block's header
            // already crosses the end.
            if (blockLength > end - std::min(end, data)) return;
            if (IsMergedTransparencyKey(key)) m_mergedTransparency = true;
            // The 16- and 32-bit layer blocks start with their own count.
            if ((key == Key("Lr16") || key == Key("Lr32")) && blockLength >= 2 && qint16(ReadWord()) < 0)
                m_mergedTransparency = true;
            // Blocks are padded to 4 bytes, so a length of 10 moves on by 12.
            at = data + ((blockLength + 3) & ~quint64(3));
        }
    } catch (const FileFormatError&) {
    }
}

quint64 PsdFileStruct::ReadGlobalLayerMaskInfo()
{
    const quint32 length = ReadLong();
    // The content is passed over and not kept; WriteGlobalLayerMaskInfo writes an empty one.
    if (!Skip(length)) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    return quint64(length) + 4;
}

quint64 PsdFileStruct::ReadAdditionalLayerInfo(quint64 budget)
{
    quint64 consumed = 0;
    while (consumed < budget) {
        const quint32 signature = ReadLong();
        // A foreign signature ends the walk without an error, and the layers read so far stand.
        if (signature != Sig8BIM && signature != Sig8B64) return consumed + 4;
        const quint32 key = ReadLong();
        const bool wide = m_version == 2 && HasWideLength(key);
        quint64 length = wide ? ReadLongLong() : ReadLong();
        // Rounded up to the next multiple of 4 to take in the padding: 10 becomes 12. The tagged
        // blocks inside a layer record are not rounded this way.
        length = (length + 3) & ~quint64(3);
        const quint64 header = wide ? 16 : 12;
        const quint64 blockStart = quint64(Position());
        // A block longer than what is left of the section ends the walk.
        if (length > budget - consumed || header + length > budget - consumed) return consumed + header;
        // These blocks hold a layer count, records and channel data just as the layer info does,
        // with the block's length in place of the info's own, so one parser serves both.
        if (key == Key("Lr16") || key == Key("Lr32")) ReadLayerRecords(blockStart + length);
        if (IsMergedTransparencyKey(key)) m_mergedTransparency = true;
        Seek(blockStart + length);
        consumed += header + length;
    }
    return consumed;
}

void PsdFileStruct::WriteLayerAndMaskInfo()
{
    const quint64 start = quint64(Position());
    // A placeholder; the total filled in later leaves out this field, hence the WideSize in the
    // last seek.
    WriteWide(0);
    const quint64 total = WriteLayerInfo() + WriteGlobalLayerMaskInfo() + WriteAdditionalLayerInfo();
    Seek(start);
    WriteWide(total);
    Seek(start + WideSize() + total);
}

quint64 PsdFileStruct::WriteLayerInfo()
{
    const quint64 w = quint64(WriteWide(0));
    // Layers of other depths are left to WriteAdditionalLayerInfo, and the zero length written
    // above then stands as it is.
    if (m_depth != 8 || m_layers.empty()) return w;
    return w + WriteLayerBody(PSDCompressionPackBits);
}

// The caller must have written the length field immediately before, because the position of that
// field is found by stepping back WideSize bytes.
quint64 PsdFileStruct::WriteLayerBody(ePSDCompression compression)
{
    // The records go out twice: first with unknown channel lengths, then,
    // after the channel data, again in place with the lengths learnt; a
    // record's size does not depend on those values.
    const quint64 lengthPosition = quint64(Position()) - WideSize();
    const quint64 n = WriteLayerStruct();
    quint64 d = WriteLayerData(compression);
    // The padding counts in the length: 1022 bytes become 1024. ReadAdditionalLayerInfo rounds
    // block lengths to 4, so a multiple of 4 keeps both sides in step.
    while ((n + d) % 4 != 0)
        d += quint64(PutChar(0));
    const quint64 end = quint64(Position());
    Seek(lengthPosition);
    WriteWide(n + d);
    // The second pass stops behind the records, in front of the channel data, which is why the end
    // was noted before.
    WriteLayerStruct();
    Seek(end);
    return n + d;
}

quint64 PsdFileStruct::WriteGlobalLayerMaskInfo()
{
    return quint64(WriteLong(0));
}

quint64 PsdFileStruct::WriteAdditionalLayerInfo()
{
    if (m_depth <= 8 || m_layers.empty()) return 0;
    WriteLong(Sig8BIM);
    // Both keys are in HasWideLength, so the width of the length that follows matches what
    // ReadAdditionalLayerInfo expects in a version 2 file.
    WriteLong(m_depth == 32 ? Key("Lr32") : Key("Lr16"));
    const quint64 w = quint64(WriteWide(0));
    // 8 is the signature and the key, w the length field.
    return 8 + w + WriteLayerBody(PSDCompressionZipPred);
}

quint64 PsdFileStruct::WriteLayerStruct()
{
    const qint64 start = Position();
    const qint16 count = qint16(m_layers.size());
    // The sign carries the transparency of the merged image, which ReadLayerStruct and
    // FindMergedTransparency take from it.
    WriteWord(quint16(m_mergedTransparency ? qint16(-count) : count));
    for (const PSDLayerStruct& record : m_layers) {
        WriteRect(*this, record.bounds);
        WriteWord(quint16(record.channels.size()));
        for (const ChannelStruct& entry : record.channels) {
            WriteWord(quint16(entry.id));
            WriteWide(entry.length);
        }
        WriteLong(Sig8BIM);
        // Pass Through lives only in the section divider's own blend key.
        quint32 key = SetBlendMode(record.blendMode);
        if (key == Key("pass")) key = Key("norm");
        WriteLong(key);
        const float scaled = 255.0f * record.opacity;
        // The range test also fails for NaN, which then becomes 0; converting such a value or a
        // huge one to an integer would be undefined. 0.5 gives 127.5 and is cut to 127.
        const qint64 opacity = scaled > -1e9f && scaled < 1e9f ? qint64(scaled) : 0;
        PutChar(quint8(opacity & 0xFF));
        PutChar(record.clipping);
        PutChar(record.flags);
        PutChar(0);
        WriteExtraData(record);
    }
    return quint64(Position() - start);
}

quint64 PsdFileStruct::WriteExtraData(const PSDLayerStruct& record)
{
    const quint64 start = quint64(Position());
    WriteLong(0);
    const quint64 size = WriteLayerMaskData(record) + WriteLayerBlendingRanges(record) +
                         WriteLayerName(record.name) + WriteLayerTags(record);
    // The length filled in here leaves out its own 4 bytes, while the returned count includes
    // them.
    Seek(start);
    WriteLong(quint32(size));
    Seek(start + 4 + size);
    return size + 4;
}

quint64 PsdFileStruct::WriteLayerMaskData(const PSDLayerStruct& record)
{
    // An empty mask is just a zero length. Otherwise 20 covers the rectangle's 16 bytes, colour,
    // flags and 2 bytes of padding.
    if (IsEmpty(record.maskBounds)) return quint64(WriteLong(0));
    qint64 n = WriteLong(20);
    n += WriteRect(*this, record.maskBounds);
    n += PutChar(record.maskColor);
    n += PutChar(record.maskFlags);
    n += WriteWord(0);
    return quint64(n);
}

quint64 PsdFileStruct::WriteLayerBlendingRanges(const PSDLayerStruct& record)
{
    qint64 n = WriteLong(40);
    for (quint8 v : record.grayRanges.values)
        n += PutChar(v);
    for (size_t j = 0; j < 4; ++j) {
        // The field has a fixed size of 8 + 4 * 8 = 40 bytes, so missing channels get default
        // ranges and those after the fourth are left out.
        const BlendingRanges ranges =
            j < record.channelRanges.size() ? record.channelRanges[j] : BlendingRanges();
        for (quint8 v : ranges.values)
            n += PutChar(v);
    }
    return quint64(n);
}

quint64 PsdFileStruct::WriteLayerName(const QString& name)
{
    // The length byte holds at most 255, and Latin-1 cannot hold every character; the luni block
    // written by WriteLayerTags carries the full name.
    const QByteArray bytes = name.toLatin1().left(255);
    qint64 n = PutChar(quint8(bytes.size()));
    n += WriteBuffer(reinterpret_cast<const quint8*>(bytes.constData()), bytes.size());
    // The count includes the length byte: 7 characters make 8 bytes and need no padding, 8 make 9
    // and get three zeros.
    while (n % 4 != 0)
        n += PutChar(0);
    return quint64(n);
}

quint64 PsdFileStruct::WriteLayerTags(const PSDLayerStruct& record)
{
    qint64 n = 0;
    // Adds the 12 header bytes to n through the reference, so the code below counts only the
    // payload.
    auto header = [&](const char(&key)[5], quint32 length) {
        n += WriteLong(Sig8BIM);
        n += WriteLong(Key(key));
        n += WriteLong(length);
    };

    const quint32 units = quint32(record.name.size());
    // The padding is part of the stored length, since ReadLayerStruct does not round: 5 units give
    // 4 + 10 = 14, stored as 16 with two zero bytes.
    const quint32 uniLength = (4 + 2 * units + 3) & ~3u;
    header("luni", uniLength);
    n += WriteLong(units);
    for (const QChar c : record.name)
        n += WriteWord(c.unicode());
    for (quint32 k = 4 + 2 * units; k < uniLength; ++k)
        n += PutChar(0);

    header("lnsr", 4);
    n += WriteLong(record.nameSource);
    header("lyid", 4);
    n += WriteLong(quint32(record.layerId));

    if (record.sectionType != 0) {
        // Type 3 goes out in the short form without a blend key. The others take the 12-byte form,
        // where Pass Through survives although the record itself says norm.
        if (record.sectionType == 3) {
            header("lsct", 4);
            n += WriteLong(record.sectionType);
        } else {
            header("lsct", 12);
            n += WriteLong(record.sectionType);
            n += WriteLong(Sig8BIM);
            n += WriteLong(SetBlendMode(record.blendMode));
        }
    }

    quint32 protection = 0;
    // Lock bit 16 goes out alone, without the single bits; otherwise the bits are mapped back the
    // way ReadLayerStruct read them.
    if (record.locks & 16) {
        protection = 0x80000000u;
    } else {
        if (record.locks & 4) protection |= 0x1;
        if (record.locks & 2) protection |= 0x2;
        if (record.locks & 1) protection |= 0x4;
    }
    // Written even when no lock is set, as ReadLayerStruct takes 0 for no statement.
    header("lspf", 4);
    n += WriteLong(protection);

    if (!record.blendRestrictions.empty()) {
        header("brst", quint32(record.blendRestrictions.size() * 4));
        for (quint32 id : record.blendRestrictions)
            n += WriteLong(id);
    }

    if (record.textData) {
        n += WriteLong(Sig8BIM);
        n += WriteLong(Key("TySh"));
        // The length of the text data is known only after it has been written, so its place is
        // noted and filled in afterwards.
        const quint64 lengthAt = quint64(Position());
        n += WriteLong(0);
        const qint64 length = WriteLayerTextData(record);
        Seek(lengthAt);
        WriteLong(quint32(length));
        Seek(lengthAt + 4 + quint64(length));
        n += length;
    }
    return quint64(n);
}

quint64 PsdFileStruct::WriteLayerData(ePSDCompression compression)
{
    quint64 total = 0;
    const bool cmyk = m_colorSpace == ColorSpaceCMYK;
    for (PSDLayerStruct& record : m_layers) {
        for (ChannelStruct& entry : record.channels) {
            // A channel without data still gets its compression word, and those 2 bytes are its
            // whole length.
            if (!entry.data) {
                SetCodec(PSDCompressionRaw);
                WriteWord(PSDCompressionRaw);
                entry.length = 2;
                total += 2;
                continue;
            }
            // In CMYK the colour channels go through the Inv converters, alpha and mask through
            // the plain ones. Float data uses the same converter for all channels.
            const bool ink = cmyk && entry.channel != ChannelAlpha && entry.channel != ChannelMask;
            const DataChannel& data = *entry.data;
            switch (data.type()) {
            case ChannelTypeUInt8:
                // Stored in the layer itself, because the second run of WriteLayerStruct takes the
                // channel lengths from there.
                entry.length = ink ? WriteChannel<SaveArray8Inv>(data, compression)
                                   : WriteChannel<SaveArray8>(data, compression);
                break;
            case ChannelTypeUInt16:
                entry.length = ink ? WriteChannel<SaveArray16Inv>(data, compression)
                                   : WriteChannel<SaveArray16>(data, compression);
                break;
            case ChannelTypeFloat:
                entry.length = WriteChannel<SaveArrayFloat>(data, compression);
                break;
            default:
                continue;
            }
            total += entry.length;
        }
    }
    return total;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
