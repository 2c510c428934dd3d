// The RW2 and SRW test files: directories through the TIFF raw writer, data
// blocks after them so that a file cut short loses data, not directories.
#include "formats/rawfronts/tests/MakerRawWriters.h"

#include "formats/dng/tests/TiffBytes.h"
#include "formats/rawdecode/tests/RawEncoders.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include <QtEndian>

#include <functional>

namespace RawTestFiles {

namespace {

using namespace TiffTestBytes;

// The directories do not change size with the offsets they hold: build the
// head once to learn where the data starts, then for real with the data
// after it.
QByteArray headThenData(const std::function<QByteArray(uint32_t)>& head, const QByteArray& data,
                        bool truncate)
{
    // The first call is for its length alone, so the zero passed as the data position is never
    // kept. This works only while the head's length does not depend on that position: an entry
    // added or dropped because of it would put the data somewhere other than where the second pass
    // says.
    const int size = head(0).size();
    // Rounds up to an even position, as TIFF wants for its offsets: a head of 301 bytes puts the
    // data at 302, one of 300 leaves it at 300.
    const uint32_t start = uint32_t(size + (size & 1));
    // Pads by at most one zero byte. Since start is never below the head's length, nothing is cut
    // here.
    QByteArray file = head(start).leftJustified(int(start), '\0');
    // Only the appended bytes are halved. The heads state the full data size, so a truncated file
    // promises twice what it holds.
    file.append(truncate ? data.left(data.size() / 2) : data);
    return file;
}

// 12-bit samples two in three bytes, low bits first.
QByteArray pack12Low(const std::vector<unsigned short>& s)
{
    // Samples 0xABC and 0x123 become the bytes BC 3A 12: the middle byte has the first sample's
    // high four bits below and the second's low four bits above.
    QByteArray out;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const unsigned a = s[i] & 0xFFF;
        // An odd count pairs the last sample with zero, so the output is still whole groups of
        // three bytes.
        const unsigned b = i + 1 < s.size() ? s[i + 1] & 0xFFF : 0;
        out.append(char(a & 0xFF));
        out.append(char((a >> 8) | ((b & 15) << 4)));
        out.append(char(b >> 4));
    }
    return out;
}

// Exposure 1/125 s, f/5.6, ISO 200, maximum aperture value 3 and 25 mm, the same for both makers.
// The list is returned by value so that MakeSrw can add its maker note to its own copy.
std::vector<Entry> exifEntries()
{
    return {Entry::Rational(33434, 1, 125), Entry::Rational(33437, 56, 10), Entry::Short(34855, {200}),
            Entry::Rational(37381, 30, 10), Entry::Rational(37386, 25, 1)};
}

} // namespace

std::vector<unsigned short> RampSamples(int width, int height, int bits)
{
    // Smooth in both directions and above 128, as the compressed codings
    // need (Panasonic's steps start afresh below 128), and never 0, which
    // the unpacked coding fills from the neighbours.
    std::vector<unsigned short> s(std::size_t(width) * std::size_t(height));
    // The clamp matters only for large pictures. At the default RW2 size of 28 x 10 the largest
    // value is 200 + 130 + 63 + 20 = 413, at x 26 and y 9, far below the 4095 of 12 bits.
    const int top = (1 << bits) - 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s[std::size_t(y) * width + x] =
                (unsigned short)std::min(top, 200 + 5 * x + 7 * y + ((x + y) & 1) * 20);
    return s;
}

QByteArray MakeRw2(const Rw2Spec& spec)
{
    const int w = spec.width;
    const int h = spec.height;
    const bool big = spec.bigEndian;
    // With bits at -1 the tag is left out further down, but the samples still need a depth, and 12
    // is taken.
    const int bits = spec.bits > 0 ? spec.bits : 12;
    // Given samples must fill width x height: the compressed codings slice them by row through
    // iterators without checking the length.
    std::vector<unsigned short> samples = spec.samples.empty() ? RampSamples(w, h, bits) : spec.samples;

    QByteArray data;
    int param = 0;
    switch (spec.coding) {
    case Rw2Spec::Coding::Unpacked:
        // Moves each sample to the top of its word: at 12 bits the value 200 is stored as 200 << 4
        // = 3200.
        for (unsigned short v : samples)
            Put16(data, uint32_t(v) << (16 - bits), big);
        break;
    case Rw2Spec::Coding::Packed: {
        param = 2;
        const QByteArray packed = pack12Low(samples);
        for (int i = 0; i < packed.size(); ++i) {
            data.append(packed[i]);
            // The filler follows each full group of 15 bytes, which is ten samples. The default
            // 280 samples pack into 420 bytes and get 28 fillers, 448 bytes in all. The index
            // counts packed bytes, not written ones, so the fillers do not shift the grouping.
            if (i % 15 == 14) data.append('\xA5');
        }
        break;
    }
    case Rw2Spec::Coding::Compressed:
    case Rw2Spec::Coding::Compressed8200: {
        param = spec.coding == Rw2Spec::Coding::Compressed ? 3 : 4;
        RawTest::PanasonicWriter writer(param == 3 ? 0 : 8200);
        // One writer takes the rows from top to bottom, and its bytes are fetched once, after the
        // last row.
        for (int y = 0; y < h; ++y)
            writer.EncodeRow(
                std::vector<quint16>(samples.begin() + long(y) * w, samples.begin() + long(y + 1) * w));
        data = writer.Bytes();
        break;
    }
    }

    // Runs twice through headThenData and captures by reference, so data and param must be final
    // by now. Its result may differ between the runs only in the offsets.
    auto head = [&](uint32_t dataAt) {
        TiffRawWriter tiff(big);
        // Written before IFD0, because IFD0 has to hold its position.
        const uint32_t exifAt = tiff.WriteIfd(exifEntries());
        std::vector<Entry> ifd0 = {Entry::Bytes(1, "0310", 7),
                                   Entry::Short(2, {uint32_t(w)}),
                                   Entry::Short(3, {uint32_t(h)}),
                                   Entry::Ascii(271, spec.make),
                                   Entry::Ascii(272, spec.model),
                                   Entry::Short(274, {uint32_t(spec.orientation)}),
                                   Entry::Short(23, {200}),
                                   Entry::Long(278, {uint32_t(h)}),
                                   Entry::Long(279, {uint32_t(data.size())}),
                                   Entry::Long(280, {dataAt}),
                                   Entry::Long(34665, {exifAt})};
        // The entry is present in both cases, only its value changes; tag 280 above keeps the real
        // position either way.
        ifd0.push_back(Entry::Long(273, {spec.stripOffsetsUnset ? 0xFFFFFFFFu : dataAt}));
        if (spec.leftBorder >= 0) ifd0.push_back(Entry::Short(5, {uint32_t(spec.leftBorder)}));
        if (spec.topBorder >= 0) ifd0.push_back(Entry::Short(4, {uint32_t(spec.topBorder)}));
        // A border of -1 means no tag and must count as zero here, or a 28 wide sensor would be
        // given an image width of 29.
        const int left = std::max(spec.leftBorder, 0);
        const int top = std::max(spec.topBorder, 0);
        ifd0.push_back(Entry::Short(7, {uint32_t(spec.imageWidth >= 0 ? spec.imageWidth : w - left)}));
        ifd0.push_back(Entry::Short(6, {uint32_t(spec.imageHeight >= 0 ? spec.imageHeight : h - top)}));
        if (spec.filters >= 0) ifd0.push_back(Entry::Short(9, {uint32_t(spec.filters)}));
        if (spec.bits >= 0) ifd0.push_back(Entry::Short(10, {uint32_t(spec.bits)}));
        if (spec.compressionTags) {
            ifd0.push_back(Entry::Short(11, {34316}));
            // The unpacked coding leaves param at 0 and so gets tag 11 without tag 45.
            if (param != 0) ifd0.push_back(Entry::Short(45, {uint32_t(param)}));
        }
        // The tag comes from the index, 28 to 30, so a level left out with -1 does not move the
        // others to another colour's tag. Levels after the third are ignored.
        for (std::size_t i = 0; i < spec.blackLevels.size() && i < 3; ++i)
            if (spec.blackLevels[i] >= 0)
                ifd0.push_back(Entry::Short(uint16_t(28 + i), {uint32_t(spec.blackLevels[i])}));
        for (std::size_t i = 0; i < spec.wbLevels.size() && i < 3; ++i)
            ifd0.push_back(Entry::Short(uint16_t(36 + i), {spec.wbLevels[i]}));
        if (!spec.jpgFromRaw.isEmpty()) ifd0.push_back(Entry::Bytes(46, spec.jpgFromRaw, 7));
        QByteArray file = tiff.Finish(ifd0);
        // Panasonic's header: the version word 0x55 in place of 42.
        QByteArray version;
        Put16(version, 0x55, big);
        // Swaps two bytes for two, after the byte order mark, so the offsets already written stay
        // right.
        file.replace(2, 2, version);
        return file;
    };
    return headThenData(head, data, spec.truncateData);
}

// Each pair of raw rows becomes a pair of lines. Rows 0 1 2 3 and 10 11 12 13 are stored as 0 10 2
// 12 and 1 11 3 13.
std::vector<std::vector<unsigned short>> SamsungStoredLines(const std::vector<unsigned short>& samples,
                                                            int width, int height)
{
    const std::vector<unsigned short> blank(static_cast<std::size_t>(width), 0);
    std::vector<std::vector<unsigned short>> lines(static_cast<std::size_t>(height), blank);
    // Reads past the last row or column give 0, which the loops below rely on when the height or
    // width is odd.
    const auto at = [&](int y, int x) -> unsigned short {
        return y < height && x < width ? samples[std::size_t(y) * width + x] : 0;
    };
    for (int y = 0; y < height; y += 2)
        for (int k = 0; k < width; k += 2) {
            // First line: even raw columns of rows y and y + 1; second line:
            // the odd ones.
            lines[std::size_t(y)][std::size_t(k)] = at(y, k);
            if (k + 1 < width) lines[std::size_t(y)][std::size_t(k + 1)] = at(y + 1, k);
            // With an odd height the last pair has no second line to write to.
            if (y + 1 < height) {
                lines[std::size_t(y + 1)][std::size_t(k)] = at(y, k + 1);
                if (k + 1 < width) lines[std::size_t(y + 1)][std::size_t(k + 1)] = at(y + 1, k + 1);
            }
        }
    return lines;
}

QByteArray MakeSrw(const SrwSpec& spec)
{
    const int w = spec.width;
    const int h = spec.height;
    const bool big = spec.bigEndian;
    std::vector<unsigned short> samples = spec.samples.empty() ? RampSamples(w, h, 12) : spec.samples;

    // The raw data, little-endian in every coding, and the per-line offsets
    // of the compressed lines relative to its start.
    QByteArray data;
    std::vector<uint32_t> lineOffsets;
    switch (spec.compression) {
    case 32770:
        data = Pack12(samples.data(), samples.size());
        break;
    case 32771:
        data = pack12Low(samples);
        break;
    case 32772: {
        RawTest::SamsungEncoder encoder(/*bigEndian=*/false);
        for (const std::vector<unsigned short>& line : SamsungStoredLines(samples, w, h)) {
            // Taken before the line is encoded, so it is the line's start: the first is 0, the
            // second the length of the first line's bytes.
            lineOffsets.push_back(uint32_t(encoder.Bytes().size()));
            encoder.EncodeRow(std::vector<quint16>(line.begin(), line.end()));
        }
        data = encoder.Bytes();
        break;
    }
    default:
        // Plain samples keep their value in the low bits, unlike the unpacked RW2 words, which are
        // shifted to the top.
        for (unsigned short v : samples)
            Put16(data, v, false);
        break;
    }
    // Four bytes per line, little-endian even when the directories are big-endian. It stays empty
    // for the other codings, which record no offsets.
    QByteArray table;
    for (uint32_t offset : lineOffsets)
        Put32(table, offset, false);

    // Directories are written from the inside out, since a parent can only name a child whose
    // position is known.
    auto head = [&](uint32_t dataAt) {
        TiffRawWriter tiff(big);
        const auto previewIfd = [&](const QByteArray& jpeg, int width, int height) {
            std::vector<Entry> e = {Entry::Long(254, {1}), Entry::Long(256, {uint32_t(width)}),
                                    Entry::Long(257, {uint32_t(height)}), Entry::Short(259, {6})};
            // Without a JPEG the directory still gives its size and compression but has no offset
            // or length to follow.
            if (!jpeg.isEmpty()) {
                e.push_back(Entry::Long(513, {tiff.Append(jpeg)}));
                e.push_back(Entry::Long(514, {uint32_t(jpeg.size())}));
            }
            return tiff.WriteIfd(e);
        };
        std::vector<uint32_t> subIfds = {previewIfd(spec.smallPreview, 160, 120)};
        // Without this directory the raw data still follows the head, but no entry names it.
        if (spec.withRawSubIfd) {
            std::vector<Entry> raw = {Entry::Long(254, {0}),
                                      Entry::Long(256, {uint32_t(w)}),
                                      Entry::Long(257, {uint32_t(h)}),
                                      Entry::Short(258, {12}),
                                      Entry::Short(259, {uint32_t(spec.compression)}),
                                      Entry::Long(273, {dataAt}),
                                      Entry::Long(278, {uint32_t(h)}),
                                      Entry::Long(279, {uint32_t(data.size())})};
            if (!spec.cfa.isNull()) raw.push_back(Entry::Bytes(33422, spec.cfa));
            if (spec.compression == 32772) {
                const uint32_t tableAt = tiff.Append(table);
                // The misplaced offset lies eight bytes before the end of the data, room for two
                // line offsets, while the default 12 lines need 48 bytes. The real table is
                // appended all the same, so the head's length does not change.
                raw.push_back(Entry::Long(
                    40976, {spec.tableOffTheFile ? dataAt + uint32_t(data.size()) - 8 : tableAt}));
            }
            subIfds.push_back(tiff.WriteIfd(raw));
        }

        // Samsung's maker note: a count, the entries, then their values,
        // offsets counted from the note's start.
        QByteArray note;
        // Values are held as plain numbers; the type decides their width when written, two bytes
        // for type 3 and four for the others used here.
        struct NoteEntry
        {
            uint16_t tag;
            uint16_t type;
            std::vector<uint32_t> values;
        };
        std::vector<NoteEntry> entries = {{0x0001, 4, {100}}, {0xA015, 3, {7}}};
        if (!spec.wbLevels.empty()) entries.push_back({0xA021, 4, spec.wbLevels});
        if (!spec.wbBlack.empty()) entries.push_back({0xA028, 4, spec.wbBlack});
        if (spec.lensType >= 0) entries.push_back({0xA003, 4, {uint32_t(spec.lensType)}});
        Put16(note, uint32_t(entries.size()), big);
        QByteArray values;
        // The values start after the two-byte count and 12 bytes per entry. The default note has
        // three entries, so its four white balance levels begin at 38 and the note ends at 54.
        const uint32_t valuesAt = uint32_t(2 + 12 * entries.size());
        for (const NoteEntry& e : entries) {
            Put16(note, e.tag, big);
            Put16(note, e.type, big);
            Put32(note, uint32_t(e.values.size()), big);
            QByteArray v;
            for (uint32_t n : e.values)
                e.type == 3 ? Put16(v, n, big) : Put32(v, n, big);
            // As in a TIFF directory, values of up to four bytes sit in the entry itself,
            // zero-filled on the right; longer ones leave their offset there.
            if (v.size() <= 4) {
                note.append(v.leftJustified(4, '\0'));
            } else {
                Put32(note, valuesAt + uint32_t(values.size()), big);
                values.append(v);
            }
        }
        note.append(values);
        std::vector<Entry> exif = exifEntries();
        // The note can be placed anywhere, because its inner offsets count from its own start.
        exif.push_back(Entry::Block(37500, 7, uint32_t(note.size()), tiff.Append(note)));
        const uint32_t exifAt = tiff.WriteIfd(exif);

        // IFD1 with the larger preview in a SubIFD of its own.
        const uint32_t largeAt = previewIfd(spec.largePreview, 1440, 960);
        const uint32_t ifd1 = tiff.WriteIfd({Entry::Long(254, {1}), Entry::Long(330, {largeAt})});

        QByteArray file =
            tiff.Finish({Entry::Ascii(271, spec.make), Entry::Ascii(272, spec.model),
                         Entry::Short(274, {uint32_t(spec.orientation)}), Entry::Rational(282, 300, 1),
                         Entry::Rational(283, 300, 1), Entry::Short(296, {2}), Entry::Long(330, subIfds),
                         Entry::Long(34665, {exifAt})});
        // Link IFD1 after IFD0.
        const int ifd0 = int(Get32(file, 4, big));
        // Read back from the finished file, in the file's byte order, as the link's place depends
        // on what was really written.
        const int count =
            int(big ? qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(file.constData()) + ifd0)
                    : qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(file.constData()) + ifd0));
        QByteArray link;
        Put32(link, ifd1, big);
        // The link to the next directory follows the entries: with eight of them it is 2 + 96 = 98
        // bytes into IFD0. Four bytes replace four, so nothing moves.
        file.replace(ifd0 + 2 + 12 * count, 4, link);
        return file;
    };
    return headThenData(head, data, spec.truncateData);
}

} // namespace RawTestFiles
