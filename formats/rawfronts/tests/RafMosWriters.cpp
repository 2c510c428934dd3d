// The RAF and MOS test writers.
#include "formats/rawfronts/tests/RafMosWriters.h"

#include "formats/rawdecode/tests/RawEncoders.h"
#include "formats/rawfronts/tests/MakerRawWriters.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include <QColor>

namespace RawTestFiles {

// Assembles whole RAF and MOS files in memory from a spec. MakeRaf lays out header, JPEG, record
// directory and frames in turn, and fills in the header's offsets last, once each part has its
// place; with a raw block, the frame is first wrapped in a small TIFF of its own. MakeMos nests
// named packets from the inside out, since each header states the size of its data, and hands the
// result to TiffRawWriter along with the samples. The small put and record helpers append to the
// array they are given and keep no state, so the order of calls is the order of bytes.
const char kSixBySixPattern[36] = {1, 1, 0, 1, 1, 2, //
                                   1, 1, 2, 1, 1, 0, //
                                   2, 0, 1, 0, 2, 1, //
                                   1, 1, 2, 1, 1, 0, //
                                   1, 1, 0, 1, 1, 2, //
                                   0, 2, 1, 2, 0, 1};

namespace {

// Writes the low 16 bits and drops the rest: 0x1234 becomes 12 34 in big order and 34 12 in
// little.
void put16(QByteArray& out, uint32_t v, bool big)
{
    if (big) {
        out.append(char(v >> 8)).append(char(v));
    } else {
        out.append(char(v)).append(char(v >> 8));
    }
}

void put32(QByteArray& out, uint32_t v, bool big)
{
    if (big) {
        put16(out, v >> 16, true);
        put16(out, v & 0xFFFF, true);
    } else {
        put16(out, v & 0xFFFF, false);
        put16(out, v >> 16, false);
    }
}

// Overwrites four bytes in place, big-endian whatever the spec's byte order is. The array must
// already reach past at + 4, or the replacement would change its length.
void set32(QByteArray& out, int at, uint32_t v)
{
    QByteArray word;
    put32(word, v, true);
    out.replace(at, 4, word);
}

// 12-bit fields in 32-bit words, high end first (or low end first), the
// bits running on from line to line.
QByteArray packFrame(const std::vector<unsigned short>& samples, bool highFirst, bool big)
{
    QByteArray out;
    uint64_t buffer = 0;
    int bits = 0;
    // Writes out full 32-bit words and, when all is set, the remainder as a last word filled up
    // with zero bits.
    const auto flush = [&](bool all) {
        while (bits >= 32 || (all && bits > 0)) {
            uint32_t word;
            if (highFirst) {
                // The oldest bits are at the top, so the word is taken from there. Samples 0x123,
                // 0x456, 0x789 make 36 bits, 0x123456789: the first word is 0x12345678, and the 4
                // bits left are shifted up to give 0x90000000.
                word = bits >= 32 ? uint32_t(buffer >> (bits - 32)) : uint32_t(buffer << (32 - bits));
                bits = std::max(bits - 32, 0);
                buffer &= bits ? ((uint64_t(1) << bits) - 1) : 0;
            } else {
                // Here the oldest bits are at the bottom. The same three samples collect as
                // 0x789456123, which gives the words 0x89456123 and 0x00000007.
                word = uint32_t(buffer);
                buffer >>= 32;
                bits = std::max(bits - 32, 0);
            }
            // The byte order of the word is a separate choice from the order in which the fields
            // fill it.
            put32(out, word, big);
        }
    };
    for (unsigned short s : samples) {
        if (highFirst)
            buffer = (buffer << 12) | (s & 0xFFF);
        else
            buffer |= uint64_t(s & 0xFFF) << bits;
        bits += 12;
        // Flushing after every sample keeps fewer than 32 bits pending, so adding 12 more stays
        // well inside the 64-bit buffer.
        flush(false);
    }
    flush(true);
    return out;
}

QByteArray frameBytes(const RafSpec& spec, const std::vector<unsigned short>& samples, bool big)
{
    // Each sensor row becomes two stored rows whose values add up to the sample: 7 is split into 3
    // and 4. The subtraction in the second row keeps odd samples exact. Samples that do not fill a
    // whole row at the end are not written.
    if (spec.coding == RafSpec::Coding::RowPairs) {
        QByteArray out;
        const std::size_t width = std::size_t(spec.rawWidth);
        for (std::size_t at = 0; at + width <= samples.size(); at += width) {
            for (std::size_t x = 0; x < width; ++x)
                put16(out, samples[at + x] / 2u, big);
            for (std::size_t x = 0; x < width; ++x)
                put16(out, samples[at + x] - samples[at + x] / 2u, big);
        }
        return out;
    }
    if (spec.coding == RafSpec::Coding::Plain16) {
        QByteArray out;
        out.reserve(int(samples.size() * 2));
        for (unsigned short s : samples)
            put16(out, s, big);
        return out;
    }
    // Packed12 fills its words from the high end; the other coding that gets this far fills them
    // from the low end.
    return packFrame(samples, spec.coding == RafSpec::Coding::Packed12, big);
}

// A raw TIFF block, little-endian unless spec.rawBlockBig: IFD0 pointing at Fujifilm's directory,
// which locates the frame after it inside the block. The directories come
// first, so that a file cut inside the frame still describes it. A note
// given goes after the frame, named by spec.noteNamings entries of IFD0;
// *noteAt is where it starts in the block.
QByteArray rawBlock(const RafSpec& spec, const QByteArray& frame, const QByteArray& note = QByteArray(),
                    uint32_t* noteAt = nullptr)
{
    // Without a note no entry may name one, so the count that enters the offsets below has to be
    // zero as well.
    const int namings = note.isEmpty() ? 0 : spec.noteNamings;
    const bool big = spec.rawBlockBig;
    const bool packed =
        spec.coding == RafSpec::Coding::Packed12 || spec.coding == RafSpec::Coding::Packed12Low;
    // One value is stored in the directory entry itself; several go to the extra area, and the
    // entry holds their offset.
    struct Field
    {
        uint16_t tag;
        std::vector<uint32_t> values;
    };
    std::vector<Field> fields = {{0xF001, {uint32_t(spec.rawWidth)}},
                                 {0xF002, {uint32_t(spec.rawHeight)}},
                                 {0xF003, {packed ? 12u : 14u}}};
    // Written for packed frames only: 1 when the fields fill a word from its high end, 0 from its
    // low end.
    if (packed) fields.push_back({0xF006, {spec.coding == RafSpec::Coding::Packed12 ? 1u : 0u}});
    // The 0 is a placeholder. The frame's offset depends on how many fields there are, so it is
    // put in when the entry is written.
    fields.push_back({0xF007, {0}});
    fields.push_back({0xF008, {uint32_t(frame.size())}});
    if (!spec.blackLevel.empty()) fields.push_back({0xF00A, spec.blackLevel});
    // IFD0 starts at 8 and takes 2 bytes of count, 12 per entry and 4 for the next directory: 26
    // with no naming, 50 with two.
    const uint32_t fujiAt = 8 + 2 + 12 * uint32_t(1 + namings) + 4;
    uint32_t extraAt = fujiAt + 2 + 12 * uint32_t(fields.size()) + 4;
    QByteArray extra;
    // The values are collected in the order of the fields, the same order in which the entry loop
    // below moves extraAt forward. If the two orders differed, entries would point at each other's
    // values.
    for (const Field& f : fields)
        if (f.values.size() > 1)
            for (uint32_t v : f.values)
                put32(extra, v, big);
    // Rounds up to a multiple of four. Six single-valued fields after a directory at 26 end at 26
    // + 2 + 72 + 4 = 104, already aligned; an end of 105 would become 108.
    const uint32_t dataAt = (extraAt + uint32_t(extra.size()) + 3) & ~3u;
    const uint32_t noteStart = (dataAt + uint32_t(frame.size()) + 3) & ~3u;
    QByteArray out(big ? "MM" : "II");
    put16(out, 42, big);
    put32(out, 8, big);
    put16(out, uint32_t(1 + namings), big);
    put16(out, 0xF000, big);
    put16(out, 13, big);
    put32(out, 1, big);
    put32(out, fujiAt, big);
    // Each of these entries points at the same note, which is stored once. The declared count is 5
    // whatever length the note has.
    for (int i = 0; i < namings; ++i) {
        put16(out, 34310, big);
        put16(out, 7, big);
        put32(out, 5, big);
        put32(out, noteStart, big);
    }
    put32(out, 0, big);
    put16(out, uint32_t(fields.size()), big);
    for (const Field& f : fields) {
        put16(out, f.tag, big);
        put16(out, 4, big);
        put32(out, uint32_t(f.values.size()), big);
        if (f.values.size() > 1) {
            put32(out, extraAt, big);
            extraAt += 4 * uint32_t(f.values.size());
        } else {
            // The one place where the frame's offset replaces the placeholder; other single values
            // go in as they are.
            put32(out, f.tag == 0xF007 ? dataAt : f.values[0], big);
        }
    }
    put32(out, 0, big);
    out += extra;
    while (uint32_t(out.size()) < dataAt)
        out.append('\0');
    out += frame;
    if (note.isEmpty()) return out;
    while (uint32_t(out.size()) < noteStart)
        out.append('\0');
    // Relative to the start of the block, so the caller has to add the block's place in the file.
    if (noteAt) *noteAt = noteStart;
    return out + note;
}

// The embedded JPEG with an EXIF segment: camera, orientation, exposure and
// the thumbnail in IFD1.
QByteArray embeddedJpeg(const RafSpec& spec)
{
    // Thumbnail, IFD1 and the exposure directory are written before Finish, because each is named
    // by an offset that must be known when the directory pointing to it is written.
    TiffRawWriter exif(spec.bigEndian);
    // Stays 0 without a thumbnail, which in TIFF means that no directory follows IFD0.
    uint32_t ifd1 = 0;
    if (!spec.thumbnail.isNull()) {
        const QByteArray thumb = MakeJpeg(spec.thumbnail);
        const uint32_t at = exif.Append(thumb);
        ifd1 = exif.WriteIfd(
            {Entry::Short(259, {6}), Entry::Long(513, {at}), Entry::Long(514, {uint32_t(thumb.size())})});
    }
    const uint32_t sub = exif.WriteIfd({Entry::Rational(33434, 1, 125), Entry::Rational(33437, 56, 10),
                                        Entry::Short(34855, {200}), Entry::Rational(37386, 35, 1)});
    const QByteArray tiff =
        exif.Finish({Entry::Ascii(271, spec.make), Entry::Ascii(272, spec.model),
                     Entry::Short(274, {uint32_t(spec.orientation)}), Entry::Rational(282, 300, 1),
                     Entry::Rational(283, 300, 1), Entry::Short(296, {2}), Entry::Long(34665, {sub})},
                    ifd1);
    QImage preview = spec.preview;
    // A grey 64 x 48 picture stands in when the spec has none, so the RAF has an embedded JPEG in
    // either case.
    if (preview.isNull()) {
        preview = QImage(64, 48, QImage::Format_RGB32);
        preview.fill(QColor(128, 128, 128));
    }
    const QByteArray jpeg = MakeJpeg(preview);
    // The length is given because the literal contains zero bytes, at which a plain conversion
    // would stop.
    QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    // The first two bytes are the start-of-image marker; the EXIF segment goes directly behind it
    // and the rest of the JPEG follows.
    QByteArray out = jpeg.left(2);
    out.append(char(0xFF)).append(char(0xE1));
    // A JPEG segment's length counts its own two bytes but not the marker, and is big-endian even
    // when the EXIF data inside is not.
    put16(out, uint32_t(app1.size() + 2), true);
    out += app1;
    out += jpeg.mid(2);
    return out;
}

// The size field has 16 bits, so data longer than 65535 bytes would be declared with a wrapped
// size.
QByteArray record(uint16_t tag, const QByteArray& data)
{
    QByteArray out;
    put16(out, tag, true);
    put16(out, uint32_t(data.size()), true);
    return out + data;
}

QByteArray words(std::initializer_list<uint32_t> values)
{
    QByteArray out;
    for (uint32_t v : values)
        put16(out, v, true);
    return out;
}

} // namespace

// Bayer and TwoFrame both take the default value; a two-frame file differs by its second frame and
// the header offset to it, not by this byte.
uint8_t RafLayoutByte(RafSpec::Layout layout)
{
    switch (layout) {
    case RafSpec::Layout::Rotated:
        return 0x00;
    case RafSpec::Layout::Paired:
        return 0x80;
    case RafSpec::Layout::SixBySix:
        return 0x0C;
    default:
        return 0x08;
    }
}

QByteArray MakeRaf(const RafSpec& spec)
{
    const bool twoFrames = spec.layout == RafSpec::Layout::TwoFrame;
    const std::vector<unsigned short> first =
        spec.samples.empty() ? RampSamples(spec.rawWidth, spec.rawHeight, 12) : spec.samples;
    std::vector<unsigned short> second = spec.second;
    if (twoFrames && second.empty()) {
        // The second frame is the first raised by 1000, so a test can tell from a sample's value
        // which frame it was read from.
        second = first;
        for (unsigned short& s : second)
            s = (unsigned short)(s + 1000);
    }
    const bool sampleBig = spec.rawBlock ? false : spec.bigEndian;

    QByteArray out("FUJIFILMCCD-RAW 0201FF383501");
    // Padding lengthens the text but never cuts it. The header fields set at the end reach up to
    // byte 107, so headerSize must cover them, or they would overwrite the start of the JPEG.
    out = out.leftJustified(spec.headerSize, '\0');
    const uint32_t jpegAt = uint32_t(out.size());
    const QByteArray jpeg = embeddedJpeg(spec);
    out += jpeg;
    while (out.size() & 3)
        out.append('\0');

    // The record directory.
    std::vector<QByteArray> records;
    records.push_back(record(0x100, words({uint32_t(spec.rawHeight), uint32_t(spec.rawWidth)})));
    // Paired rows count the record's height in pairs and its width in pixels.
    const bool paired = spec.layout == RafSpec::Layout::Paired;
    // A size given in the spec wins, so a file can declare other dimensions than it holds.
    // Otherwise paired rows of 100 x 80 raw samples are recorded as 200 wide and 40 high.
    const uint32_t w = uint32_t(spec.width >= 0 ? spec.width : paired ? spec.rawWidth * 2 : spec.rawWidth);
    const uint32_t h = uint32_t(spec.height >= 0 ? spec.height
                                : paired         ? spec.rawHeight / 2
                                                 : spec.rawHeight);
    // The two size records differ in form: 0xC000 holds 32-bit little-endian words with the width
    // first, 0x121 holds 16-bit big-endian words with the height first. If both are asked for,
    // only 0xC000 is written.
    if (spec.sizeRecord2) {
        QByteArray le;
        for (uint32_t v : {w, h, 0u, 0u})
            put32(le, v, false);
        records.push_back(record(0xC000, le));
    } else if (spec.sizeRecord) {
        records.push_back(record(0x121, words({h, w})));
    }
    const char layoutByte = char(RafLayoutByte(spec.layout));
    records.push_back(record(0x130, QByteArray(2, layoutByte)));
    QByteArray cfa = spec.cfa;
    if (cfa.isEmpty() && spec.layout == RafSpec::Layout::SixBySix) cfa = QByteArray(kSixBySixPattern, 36);
    if (!cfa.isEmpty()) {
        QByteArray stored;
        // The pattern is stored back to front, so the spec's first cell ends up as the record's
        // last byte.
        for (int i = cfa.size() - 1; i >= 0; --i)
            stored.append(cfa[i]);
        records.push_back(record(0x131, stored));
    }
    if (spec.wbGrgb.size() == 4)
        records.push_back(
            record(0x2FF0, words({spec.wbGrgb[0], spec.wbGrgb[1], spec.wbGrgb[2], spec.wbGrgb[3]})));
    for (const auto& more : spec.moreRecords)
        records.push_back(record(more.first, more.second));
    QByteArray directory;
    // A negative directoryCount means the true number of records; any other value is written as
    // given, so a directory can claim more or fewer than it has.
    put32(directory, spec.directoryCount < 0 ? uint32_t(records.size()) : uint32_t(spec.directoryCount),
          true);
    for (const QByteArray& r : records)
        directory += r;
    // In this case the directory travels as the note inside the raw block instead of standing
    // before the frame, and its offset is known only after the block has been built.
    const bool named = spec.rawBlock && spec.noteNamings > 0;
    uint32_t directoryAt = uint32_t(out.size());
    if (!named) {
        out += directory;
        while (out.size() & 3)
            out.append('\0');
    }

    const auto frame = [&](const std::vector<unsigned short>& samples, uint32_t* noteAt) {
        const QByteArray bytes = frameBytes(spec, samples, sampleBig);
        if (!spec.rawBlock) return bytes;
        return noteAt ? rawBlock(spec, bytes, directory, noteAt) : rawBlock(spec, bytes);
    };
    const uint32_t firstAt = uint32_t(out.size());
    uint32_t noteAt = 0;
    out += frame(first, named ? &noteAt : nullptr);
    // The note's place is relative to the block, and the block starts at firstAt.
    if (named) directoryAt = firstAt + noteAt;
    uint32_t secondAt = 0;
    if (twoFrames) {
        while (out.size() & 3)
            out.append('\0');
        secondAt = uint32_t(out.size());
        out += frame(second, nullptr);
    }

    // The offsets are filled in now that the parts are placed. The JPEG's size leaves out the
    // padding after it, while a directory standing before the frame is measured up to the frame,
    // padding included.
    set32(out, 84, jpegAt);
    set32(out, 88, uint32_t(jpeg.size()));
    set32(out, 92, directoryAt);
    set32(out, 96, named ? uint32_t(directory.size()) : firstAt - directoryAt);
    set32(out, 100, firstAt);
    // Runs from the first frame to the end of the file, so it takes in a note and a second frame
    // too.
    set32(out, 104, uint32_t(out.size()) - firstAt);
    // These fields end at byte 132 and are written only when the header is longer than that. The
    // last one stays 0 when there is no second frame.
    if (spec.headerSize > 132) {
        set32(out, 120, spec.coding == RafSpec::Coding::RowPairs ? directoryAt : 0);
        set32(out, 124, 0);
        set32(out, 128, secondAt);
    }
    // Cut last, so the header goes on describing the complete file.
    if (spec.truncateAt > 0) out.truncate(spec.truncateAt);
    return out;
}

// Makes a file in which many entries lead to the same long layout records. With 3 namings, 2
// records and 1000 bytes each, a reader that went through the note once per naming would handle
// 6000 layout bytes instead of 2000.
RafSpec RafLayoutNamed(int namings, int layoutBytes, int layoutRecords)
{
    RafSpec spec;
    for (int i = 0; i < layoutRecords; ++i)
        spec.moreRecords.push_back(
            {0x130, QByteArray(layoutBytes, char(RafLayoutByte(RafSpec::Layout::Bayer)))});
    spec.moreRecords.push_back({0x1005, QByteArray("\x14\x50", 2)});
    spec.noteNamings = namings;
    spec.rawBlockBig = true;
    return spec;
}

// The header is 4 + 4 + 40 + 4 = 52 bytes, a length the overlapping and named packets below rely
// on. A name is padded with zeros to 40 bytes, or cut if it is longer.
QByteArray MosPacket(const QByteArray& name, const QByteArray& data, bool big)
{
    QByteArray out;
    put32(out, 0x504B5453, big); // "PKTS" read as a word of the file's order
    put32(out, 0, big);
    out += name.leftJustified(40, '\0', true);
    put32(out, uint32_t(data.size()), big);
    return out + data;
}

namespace {

QByteArray lines(int bytes)
{
    QByteArray out;
    while (out.size() < bytes)
        out += "1\n";
    // Repeats of two bytes can overshoot an odd length, so the end is cut: 5 bytes give two full
    // lines and a single "1".
    return out.left(bytes);
}

} // namespace

// Each unit is 104 bytes, an outer header whose data is just an inner header. The inner one claims
// everything that follows, so a reader that both enters it and steps past the unit meets the same
// bytes twice, and its work can double with every unit.
QByteArray OverlappingMosPackets(int units, int lineBytes, bool big)
{
    const QByteArray last = MosPacket("Unit_lines", lines(lineBytes), big);
    const int total = units * 104 + last.size();
    QByteArray out;
    // With 3 units and a last packet of 152 bytes the total is 464, and the inner headers claim
    // 360, 256 and 152 bytes: all the later units and the last packet, then just the last packet.
    for (int i = 0; i < units; ++i) {
        // The inner header is the unit's last 52 bytes: its data starts
        // where the next unit does.
        const int rest = total - (out.size() + 104);
        QByteArray inner = MosPacket("Unit_q" + QByteArray::number(i), QByteArray(), big);
        // The size is the header's final word, written as 0 for the empty data; it is swapped for
        // the claimed length.
        inner.chop(4);
        put32(inner, uint32_t(rest), big);
        out += MosPacket("Unit_p" + QByteArray::number(i), inner, big);
    }
    return out + last;
}

namespace {

// Leaf lossless JPEG: one frame, a restart every line, so that each line's
// predictors start afresh.
QByteArray leafJpeg(const std::vector<unsigned short>& samples, int width, int height)
{
    QByteArray stream;
    for (int y = 0; y < height; ++y) {
        // Every line is encoded as a separate one-line image, which gives it fresh predictors; the
        // lines are then joined into one stream.
        RawTest::LosslessJpegFrame line;
        line.width = width;
        line.height = 1;
        line.precision = 16;
        line.samples.assign(samples.begin() + std::ptrdiff_t(y) * width,
                            samples.begin() + std::ptrdiff_t(y + 1) * width);
        QByteArray encoded = line.Encode();
        encoded.chop(2); // EOI
        const int sos = encoded.indexOf(QByteArray("\xFF\xDA", 2));
        if (y == 0) {
            QByteArray head = encoded.left(sos);
            // The frame's height is the whole image's.
            const int sof = head.indexOf(QByteArray("\xFF\xC3", 2));
            // After the marker come 2 bytes of length and 1 of precision, so the height is at
            // offsets 5 and 6. The encoder wrote 1 there.
            head[sof + 5] = char(height >> 8);
            head[sof + 6] = char(height & 0xFF);
            QByteArray dri;
            // The restart interval is one line's width, matching the restart marker placed between
            // lines.
            dri.append(char(width >> 8)).append(char(width & 0xFF));
            RawTest::PutMarker(head, 0xDD, dri);
            stream = head + encoded.mid(sos);
        } else {
            // Later lines give only their coded data. The scan header's length counts its own two
            // bytes but not the marker: a length of 8 puts the data at sos + 10.
            const int data = sos + 2 + (quint8(encoded[sos + 2]) << 8 | quint8(encoded[sos + 3]));
            stream += char(0xFF);
            stream += char(0xD0 + (y - 1) % 8);
            stream += encoded.mid(data);
        }
    }
    stream.append(char(0xFF)).append(char(0xD9));
    return stream;
}

} // namespace

QByteArray MakeMos(const MosSpec& spec)
{
    const bool big = spec.bigEndian;
    const std::vector<unsigned short> samples =
        spec.samples.empty() ? RampSamples(spec.width, spec.height, 16) : spec.samples;
    QByteArray capture = MosPacket("CaptProf_serial_number", "TESTBACK", big);
    // An empty string in the spec leaves its packet out altogether, so tests can tell a missing
    // value from a stored one.
    if (!spec.mosaic.isEmpty()) capture += MosPacket("CaptProf_mosaic_pattern", spec.mosaic, big);
    if (!spec.rawRotation.isEmpty())
        capture += MosPacket("CaptProf_raw_data_rotation", spec.rawRotation, big);
    QByteArray setup;
    if (!spec.neutrals.isEmpty())
        setup += MosPacket("ShootObj_neutals", MosPacket("NeutObj_neutrals", spec.neutrals, big), big);
    if (!spec.tones.isEmpty())
        setup += MosPacket("ShootObj_tone_curve", MosPacket("ToneObj_tones", spec.tones, big), big);
    // The setup packet is written even when it has no neutrals or tones in it, so the nesting
    // around it stays the same.
    QByteArray image = MosPacket("ImgProf_shoot_setup", MosPacket("ShootObj_capture_setup", setup, big), big);
    if (!spec.angle.isEmpty()) image += MosPacket("ImgProf_rotation_angle", spec.angle, big);
    QByteArray rows;
    put32(rows, spec.rowsData, big);
    // Rows_data comes first and takes 52 + 4 = 56 bytes, so morePackets starts at offset 56 of the
    // note. MosLinesNamed counts on that; nothing may be put in front without changing it.
    QByteArray note = MosPacket("Rows_data", rows, big) + spec.morePackets;
    if (!spec.preview.isNull()) note += MosPacket("JPEG_preview_data", MakeJpeg(spec.preview), big);
    note += MosPacket("camera_profile",
                      MosPacket("CamProf_capture_profile", capture, big) +
                          MosPacket("CamProf_image_profile", image, big),
                      big);

    TiffRawWriter tiff(big);
    QByteArray data;
    if (spec.losslessJpeg) {
        data = leafJpeg(samples, spec.width, spec.height);
    } else {
        for (unsigned short s : samples)
            put16(data, s, big);
    }
    // Samples and note are appended before any directory, since the entries below need their
    // offsets.
    const uint32_t dataAt = tiff.Append(data);
    const uint32_t noteAt = tiff.Append(note);
    const QByteArray xmp =
        !spec.xmp.isEmpty()
            ? spec.xmp
            : "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
              "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
              "xmlns:exif='http://ns.adobe.com/exif/1.0/'><exif:ExposureTime>1/60</exif:ExposureTime>"
              "<exif:FNumber>56/10</exif:FNumber>"
              "<exif:ISOSpeedRatings><rdf:Seq><rdf:li>100</rdf:li></rdf:Seq></exif:ISOSpeedRatings>"
              "</rdf:Description></rdf:RDF></x:xmpmeta>";
    std::vector<Entry> ifd0 = {Entry::Long(256, {uint32_t(spec.width)}),
                               Entry::Long(257, {uint32_t(spec.height)}),
                               Entry::Short(258, {16}),
                               Entry::Short(259, {spec.losslessJpeg ? 99u : 1u}),
                               Entry::Long(324, {dataAt}),
                               Entry::Bytes(700, xmp),
                               Entry::Block(34310, 7, uint32_t(note.size()), noteAt)};
    // These entries add further names for parts of the one stored note. Each pair is an offset
    // into the note and a length, where a length of 0 means up to the note's end.
    if (!spec.exifNotes.empty()) {
        std::vector<Entry> exif;
        for (const auto& named : spec.exifNotes)
            exif.push_back(Entry::Block(37500, 7,
                                        named.second ? named.second : uint32_t(note.size()) - named.first,
                                        noteAt + named.first));
        ifd0.push_back(Entry::Long(34665, {tiff.WriteIfd(exif)}));
    }
    return tiff.Finish(ifd0);
}

MosSpec MosLinesNamed(int namings, int lineBytes)
{
    MosSpec spec;
    spec.morePackets = MosPacket("Lines_info", lines(lineBytes), spec.bigEndian);
    // Every entry points at offset 56, where the Lines_info packet begins, and declares a length
    // of 1 although the packet is far longer. The lines are stored once however many entries name
    // them.
    spec.exifNotes.assign(std::size_t(namings), {56, 1});
    return spec;
}

} // namespace RawTestFiles
