// The in-memory TIFF writer of the raw tests and the KDC files made with it.
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "formats/dng/tests/TiffBytes.h"

#include <QBuffer>

#include <algorithm>

namespace RawTestFiles {

using namespace TiffTestBytes;

namespace {

// The entry's value bytes in the byte order, and its count.
QByteArray valueBytes(const Entry& e, bool big, uint32_t& count)
{
    QByteArray v;
    switch (e.type) {
    // The count is in values, not bytes, as TIFF asks: one RATIONAL puts out eight bytes and
    // counts as 1.
    case 3:
        for (uint32_t n : e.numbers)
            Put16(v, n, big);
        count = uint32_t(e.numbers.size());
        break;
    case 4:
    case 13:
        for (uint32_t n : e.numbers)
            Put32(v, n, big);
        count = uint32_t(e.numbers.size());
        break;
    case 5:
        for (const auto& r : e.ratios) {
            Put32(v, r.first, big);
            Put32(v, r.second, big);
        }
        count = uint32_t(e.ratios.size());
        break;
    default:
        // These bytes go out as given whatever the byte order, and the count is their number,
        // which fits the one-byte types.
        v = e.bytes;
        count = uint32_t(e.bytes.size());
        break;
    }
    return v;
}

} // namespace

Entry Entry::Short(uint16_t tag, std::vector<uint32_t> values)
{
    Entry e;
    e.tag = tag;
    e.type = 3;
    e.numbers = std::move(values);
    return e;
}

Entry Entry::Long(uint16_t tag, std::vector<uint32_t> values)
{
    Entry e;
    e.tag = tag;
    e.type = 4;
    e.numbers = std::move(values);
    return e;
}

Entry Entry::Rational(uint16_t tag, uint32_t numerator, uint32_t denominator)
{
    Entry e;
    e.tag = tag;
    e.type = 5;
    e.ratios = {{numerator, denominator}};
    return e;
}

Entry Entry::Ascii(uint16_t tag, const QByteArray& text)
{
    Entry e;
    e.tag = tag;
    e.type = 2;
    e.bytes = text;
    // The terminator is part of the entry's count: a text of 8 characters gives a count of 9.
    e.bytes.append('\0');
    return e;
}

Entry Entry::Bytes(uint16_t tag, const QByteArray& bytes, uint16_t type)
{
    Entry e;
    e.tag = tag;
    e.type = type;
    e.bytes = bytes;
    return e;
}

Entry Entry::Block(uint16_t tag, uint16_t type, uint32_t count, uint32_t offset)
{
    Entry e;
    e.tag = tag;
    e.type = type;
    // This makes WriteIfd skip valueBytes and write the count and offset unmeasured, so the block
    // they point to must already have been placed in the file by the caller.
    e.offsetField = true;
    e.count = count;
    e.offset = offset;
    return e;
}

TiffRawWriter::TiffRawWriter(bool bigEndian) : m_big(bigEndian), m_out(Header(bigEndian)) {}

uint32_t TiffRawWriter::Append(const QByteArray& block)
{
    return AppendEven(m_out, block);
}

uint32_t TiffRawWriter::WriteIfd(std::vector<Entry> entries, bool big, bool orderMark, uint32_t next)
{
    // TIFF wants the tags of a directory ascending, and callers such as kdcHead push them in any
    // order. Entries with the same tag keep the order in which they were given.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    // What the directory will hold for one entry besides tag and type: its count and the four
    // bytes of its value field, already in byte order.
    struct Laid
    {
        uint32_t count;
        QByteArray field;
    };
    std::vector<Laid> laid;
    // Settle every value field before the directory begins. Append adds long values to the same
    // buffer, so calling it while the entries are being written would put value bytes between
    // them.
    for (const Entry& e : entries) {
        Laid l;
        if (e.offsetField) {
            l.count = e.count;
            Put32(l.field, e.offset, big);
        } else {
            QByteArray v = valueBytes(e, big, l.count);
            // Up to four bytes sit in the field itself, left-aligned and zero-filled: the SHORT 3
            // is 03 00 00 00 in little-endian and 00 03 00 00 in big-endian. Two SHORTs still fit;
            // a RATIONAL goes out of line.
            if (v.size() <= 4) {
                l.field = v.leftJustified(4, '\0');
            } else {
                Put32(l.field, Append(v), big);
            }
        }
        laid.push_back(l);
    }
    // With an order mark the returned offset is that of the mark, and the entry count comes two
    // bytes later.
    const uint32_t at = EvenEnd(m_out);
    if (orderMark) m_out.append(big ? "MM" : "II");
    Put16(m_out, uint32_t(entries.size()), big);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Put16(m_out, entries[i].tag, big);
        Put16(m_out, entries[i].type, big);
        Put32(m_out, laid[i].count, big);
        m_out.append(laid[i].field);
    }
    Put32(m_out, next, big);
    return at;
}

void TiffRawWriter::SetHeaderMark(const QByteArray& mark)
{
    if (m_out.size() < 12) m_out = m_out.leftJustified(12, '\0');
    // Exactly four bytes replace four, so no offset handed out earlier shifts. Call this before
    // the first Append or WriteIfd, or the mark lands on bytes already written there.
    m_out.replace(8, 4, mark.left(4).leftJustified(4, '\0'));
}

QByteArray TiffRawWriter::Finish(const std::vector<Entry>& ifd0, uint32_t next)
{
    const uint32_t at = WriteIfd(ifd0, m_big, false, next);
    // The header keeps the offset of IFD0 at byte 4. It can be filled in only now, as IFD0 is
    // written after all it points to.
    Set32(m_out, 4, at, m_big);
    return m_out;
}

QByteArray Pack12(const unsigned short* samples, std::size_t count)
{
    QByteArray out;
    out.reserve(int(count * 3 / 2 + 2));
    for (std::size_t i = 0; i < count; i += 2) {
        // Two samples make three bytes: 0xABC and 0x123 become AB C1 23. Bits above the twelfth
        // are dropped.
        const unsigned a = samples[i] & 0xFFF;
        const unsigned b = i + 1 < count ? samples[i + 1] & 0xFFF : 0;
        out.append(char(a >> 4));
        out.append(char(((a & 15) << 4) | (b >> 8)));
        out.append(char(b & 0xFF));
    }
    return out;
}

QByteArray MakeJpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

namespace {

// The file without its raw data, which follows at dataStart: the data's
// blocks start at the offsets given and the directories come first, so that
// a file cut short loses data, not directories.
QByteArray kdcHead(const KdcSpec& spec, const std::vector<uint32_t>& offsets, uint32_t secondOffset)
{
    const int w = spec.width;
    const int h = spec.height;
    TiffRawWriter tiff(spec.bigEndian);
    const bool big = spec.bigEndian;

    // Its size must depend on the spec and the number of offsets alone, never on the offsets'
    // values, because MakeKdc measures the head with provisional ones.
    auto rawDirectory = [&](const std::vector<uint32_t>& stripOffsets, bool withRows) {
        std::vector<Entry> raw = {Entry::Long(254, {0}), Entry::Short(258, {12}), Entry::Short(259, {1})};
        if (spec.withRawSize) {
            raw.push_back(Entry::Long(256, {uint32_t(w)}));
            raw.push_back(Entry::Long(257, {uint32_t(h)}));
        }
        if (spec.imageOffset) {
            std::vector<uint32_t> values(17, 0);
            // The offset is stored less 64: data at 1000 is written as 936. In the measuring pass
            // the offset is 0 and this wraps, which does no harm as only the length of that head
            // is used.
            values[16] = stripOffsets.front() - 64;
            raw.push_back(Entry::Long(0xfd04, values));
        } else {
            raw.push_back(Entry::Long(273, stripOffsets));
            if (withRows && spec.rowsPerStrip > 0)
                raw.push_back(Entry::Long(278, {uint32_t(spec.rowsPerStrip)}));
        }
        if (!spec.cfa.isNull()) raw.push_back(Entry::Bytes(33422, spec.cfa));
        return raw;
    };

    std::vector<uint32_t> subIfds;
    subIfds.push_back(tiff.WriteIfd(rawDirectory(offsets, true)));
    // The second image is one block, so its directory gets no RowsPerStrip even when the first is
    // split into strips.
    if (spec.twoRawSubIfds) subIfds.push_back(tiff.WriteIfd(rawDirectory({secondOffset}, false)));
    if (spec.decoySubIfd)
        subIfds.push_back(tiff.WriteIfd({Entry::Long(254, {1}), Entry::Long(256, {uint32_t(w / 2)}),
                                         Entry::Long(257, {uint32_t(h / 2)}), Entry::Long(273, {8})}));

    // EXIF with the maker note.
    std::vector<Entry> exif = {Entry::Rational(33434, uint32_t(spec.exposureTime * 100000), 100000),
                               Entry::Rational(33437, uint32_t(spec.fNumber * 10), 10),
                               Entry::Short(34855, {spec.iso}), Entry::Rational(37386, 50, 1)};
    if (spec.withMakerNote) {
        // The note's own byte order applies only together with an order mark; without one the note
        // follows the file.
        const bool noteBig = spec.makerNoteOrderMark ? spec.makerNoteBigEndian : big;
        std::vector<Entry> note = {Entry::Long(0x0001, {7}), Entry::Ascii(0x0002, "maker note text")};
        if (spec.withCameraInfo) {
            const uint32_t info = tiff.WriteIfd({Entry::Long(0xf900, {uint32_t(w)}), Entry::Long(0xfa00, {3}),
                                                 Entry::Ascii(0xfa04, "SN123456")},
                                                noteBig);
            note.push_back(Entry::Long(0xff00, {info}));
        }
        const uint32_t at = tiff.WriteIfd(note, noteBig, spec.makerNoteOrderMark);
        // The note stays where it was written, so the offsets inside it, counted from the start of
        // the file, remain right. The 64 is a fixed count, not the note's measured length.
        exif.push_back(Entry::Block(37500, 7, 64, at));
    }
    const uint32_t exifAt = tiff.WriteIfd(exif);

    std::vector<Entry> ifd0 = {Entry::Ascii(271, spec.make),
                               Entry::Ascii(272, spec.model),
                               Entry::Short(274, {uint32_t(spec.orientation)}),
                               Entry::Rational(282, 300, 1),
                               Entry::Rational(283, 240, 1),
                               Entry::Short(296, {3}),
                               Entry::Long(330, subIfds),
                               Entry::Long(34665, {exifAt})};
    if (spec.withPrivate) {
        // Only a negative size falls back to the image's; 0 is written as 0.
        std::vector<Entry> kodak = {
            Entry::Long(0xfa13, {uint32_t(spec.privateWidth >= 0 ? spec.privateWidth : w)}),
            Entry::Long(0xfa14, {uint32_t(spec.privateHeight >= 0 ? spec.privateHeight : h)})};
        if (!spec.wbLevels.empty()) kodak.push_back(Entry::Short(0xfa12, spec.wbLevels));
        ifd0.push_back(Entry::Long(65024, {tiff.WriteIfd(kodak)}));
    }
    if (!spec.preview.isEmpty()) {
        // The preview has to be in the file before Finish, since IFD0 holds its offset.
        const uint32_t at = tiff.Append(spec.preview);
        ifd0.push_back(Entry::Long(513, {at}));
        ifd0.push_back(Entry::Long(514, {uint32_t(spec.preview.size())}));
    }
    return tiff.Finish(ifd0);
}

} // namespace

QByteArray MakeKdc(const KdcSpec& spec)
{
    const int w = spec.width;
    const int h = spec.height;
    std::vector<unsigned short> samples = spec.samples;
    // Samples given by the caller must number at least width x height, as the strips below index
    // that far.
    if (samples.empty()) {
        samples.resize(std::size_t(w) * std::size_t(h));
        // The ramp starts 100, 137, 174 and wraps at 12 bits: sample 108 would be 4096 and becomes
        // 0.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = (unsigned short)((i * 37 + 100) & 0xFFF);
    }

    // The data blocks: the strips, then the second raw image if any.
    const int rows = spec.rowsPerStrip > 0 ? spec.rowsPerStrip : h;
    std::vector<QByteArray> blocks;
    for (int y = 0; y < h; y += rows) {
        // The last strip may be shorter: 6 rows in strips of 4 give 4 and 2. Each strip is packed
        // as one run, so with an odd width a sample pair can span two rows.
        const int n = std::min(rows, h - y);
        blocks.push_back(Pack12(&samples[std::size_t(y) * w], std::size_t(n) * w));
    }
    if (spec.twoRawSubIfds) {
        std::vector<unsigned short> doubled(samples);
        // Clipped, since Pack12 would mask 2048 doubled, 4096, down to 0.
        for (unsigned short& s : doubled)
            s = (unsigned short)std::min(4095, s * 2);
        blocks.push_back(Pack12(doubled.data(), doubled.size()));
    }

    // The directories do not change size with the offsets they hold: lay
    // them out once to learn where the data starts, then for real.
    auto layout = [&](uint32_t start, std::vector<uint32_t>& at) {
        at.clear();
        uint32_t p = start;
        for (const QByteArray& b : blocks) {
            at.push_back(p);
            // Blocks start at even offsets: 27 bytes at 100 put the next block at 128.
            p += uint32_t(b.size() + (b.size() & 1));
        }
    };
    std::vector<uint32_t> at;
    // The offsets are provisional but their number is final, and that sets the size: one offset
    // fits in its entry, two take eight bytes out of line.
    layout(0, at);
    const std::size_t strips = spec.twoRawSubIfds ? blocks.size() - 1 : blocks.size();
    // Reads the offsets by reference, so the same call gives the measured head first and the real
    // one after the second layout.
    auto head = [&] {
        std::vector<uint32_t> offsets(at.begin(), at.begin() + long(strips));
        return kdcHead(spec, offsets, spec.twoRawSubIfds ? at.back() : 0);
    };
    const int headSize = head().size();
    layout(uint32_t(headSize + (headSize & 1)), at);
    QByteArray file = head();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Zero bytes fill the gap up to the block's planned offset, keeping the data where the
        // directories say it is.
        file = file.leftJustified(int(at[i]), '\0');
        file.append(blocks[i]);
    }
    // Half of the first block is kept and everything after it goes, later strips and the second
    // image included. A single 8 x 6 strip of 72 bytes keeps 36.
    if (spec.truncateData) file.truncate(int(at.front()) + blocks.front().size() / 2);
    return file;
}

} // namespace RawTestFiles
