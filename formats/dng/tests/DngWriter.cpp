// The in-memory DNG writer of the DNG tests and benchmarks.
#include "formats/dng/tests/DngWriter.h"

#include "formats/dng/tests/TiffBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace DngTestFiles {

namespace {

using namespace TiffTestBytes;

// Denominator of the fractions valueBytes writes for small rationals: 0.5 is stored as
// 500000/1000000.
constexpr double kDenominator = 1000000.0;

// Turns a tag's value into file bytes by its type code and sets count to what the directory entry
// declares. WriteIfd calls it twice for each tag, so the result must depend on nothing but the
// arguments.
QByteArray valueBytes(const Tag& t, bool big, uint32_t& count)
{
    QByteArray v;
    count = uint32_t(t.numbers.size());
    switch (t.type) {
    case 3:
        for (double n : t.numbers)
            Put16(v, uint32_t(n), big);
        break;
    case 4:
    case 13:
        for (double n : t.numbers)
            Put32(v, uint32_t(n), big);
        break;
    // Each value becomes two 32-bit numbers, numerator then denominator, while count stays the
    // number of values. The limit of 2000 keeps the scaled numerator below 2^31, so it also fits
    // the signed type 10.
    case 5:
    case 10:
        for (double n : t.numbers) {
            // Fine fractions for small values, whole numbers for large ones.
            const double d = std::fabs(n) < 2000 ? kDenominator : 1.0;
            // The step through int64_t lets a negative numerator wrap to two's complement: -0.5
            // gives -500000, stored as 0xFFF85EE0.
            Put32(v, uint32_t(int64_t(std::llround(n * d))), big);
            Put32(v, uint32_t(d), big);
        }
        break;
    case 12:
        for (double n : t.numbers) {
            // The double's bit pattern is copied to an integer so that Put64 can apply the byte
            // order to it.
            uint64_t bits;
            std::memcpy(&bits, &n, 8);
            Put64(v, bits, big);
        }
        break;
    default:
        // Other types take their bytes unchanged, with no byte swapping, and count is the number
        // of bytes. That fits types with one byte per element, such as 1 and 2.
        v = t.bytes;
        count = uint32_t(t.bytes.size());
        break;
    }
    return v;
}

void putSample(QByteArray& out, uint16_t v, int bits, bool big)
{
    if (bits <= 8)
        out.append(char(v));
    else
        Put16(out, v, big);
}

// MSB-first packing of a whole run of samples.
QByteArray packBits(const std::vector<uint16_t>& samples, int bits)
{
    QByteArray out;
    uint32_t acc = 0;
    int have = 0;
    for (uint16_t s : samples) {
        // Old bits may run off the top of acc without harm: at most 7 bits wait from before, so
        // with a 16-bit sample no more than 23 are live. Two 12-bit samples 0xABC and 0xDEF come
        // out as AB CD EF.
        acc = (acc << bits) | (s & ((1u << bits) - 1));
        have += bits;
        while (have >= 8) {
            out.append(char((acc >> (have - 8)) & 0xff));
            have -= 8;
        }
    }
    // A last partial byte is filled with zero bits on the right, so a lone 0xABC becomes AB C0.
    if (have > 0) out.append(char((acc << (8 - have)) & 0xff));
    return out;
}

// The stored bytes of a run of samples, uncompressed.
QByteArray storedBytes(const std::vector<uint16_t>& samples, int bits, bool big)
{
    // Packed samples form one MSB-first bit stream, so big has no effect on them; it matters for
    // 16-bit samples alone.
    if (bits != 8 && bits != 16) return packBits(samples, bits);
    QByteArray out;
    for (uint16_t s : samples)
        putSample(out, s, bits, big);
    return out;
}

// Collects the entropy-coded bits of a JPEG scan, highest bit first. m_byte holds the m_count bits
// not yet written out, and finish must be called to get the last of them.
class BitWriter
{
public:
    // Writes the low length bits of code; a length of 0 writes nothing.
    void put(uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i) {
            m_byte = uint8_t((m_byte << 1) | ((code >> i) & 1));
            if (++m_count == 8) flushByte();
        }
    }
    // Fills the last byte with 1 bits, as JPEG does before a marker. The loop ends because
    // flushByte sets m_count back to 0, and a stream already on a byte boundary gets no padding.
    QByteArray finish()
    {
        while (m_count != 0)
            put(1, 1);
        return m_out;
    }

private:
    void flushByte()
    {
        m_out.append(char(m_byte));
        // A 0xFF in scan data would read as the start of a marker, so a zero byte follows it.
        // Padding bytes from finish pass through here too.
        if (m_byte == 0xff) m_out.append('\0');
        m_byte = 0;
        m_count = 0;
    }
    QByteArray m_out;
    uint8_t m_byte = 0;
    int m_count = 0;
};

// JPEG markers and lengths are big-endian whatever the byte order of the TIFF file around them.
void marker(QByteArray& out, uint16_t code)
{
    Put16(out, code, true);
}

} // namespace

Tag Tag::Short(uint16_t id, std::vector<double> values)
{
    return Tag{id, 3, std::move(values), {}};
}

Tag Tag::Long(uint16_t id, std::vector<double> values)
{
    return Tag{id, 4, std::move(values), {}};
}

Tag Tag::Rational(uint16_t id, std::vector<double> values)
{
    return Tag{id, 5, std::move(values), {}};
}

Tag Tag::SRational(uint16_t id, std::vector<double> values)
{
    return Tag{id, 10, std::move(values), {}};
}

Tag Tag::Double(uint16_t id, std::vector<double> values)
{
    return Tag{id, 12, std::move(values), {}};
}

// The closing NUL is part of the value and of its count, as TIFF asks: "abc" is stored with a
// count of 4.
Tag Tag::Ascii(uint16_t id, const QByteArray& text)
{
    QByteArray bytes = text;
    bytes.append('\0');
    return Tag{id, 2, {}, bytes};
}

// type has to be one that valueBytes leaves to its default case. Under a number type such as 3 it
// would read the empty numbers and write a count of 0.
Tag Tag::Bytes(uint16_t id, const QByteArray& bytes, uint16_t type)
{
    return Tag{id, type, {}, bytes};
}

// The 8-byte header is in place from the start, so offsets returned by Append are file offsets and
// the first block lands at 8.
TiffWriter::TiffWriter(bool bigEndian) : m_big(bigEndian), m_out(Header(bigEndian)) {}

uint32_t TiffWriter::Append(const QByteArray& block)
{
    return AppendEven(m_out, block);
}

// Writes the large values, then the directory, and returns the directory's offset for a parent tag
// or the header. The map also sorts the entries by id, the ascending order TIFF requires.
uint32_t TiffWriter::WriteIfd(std::vector<Tag> tags)
{
    // Later tags of the same id replace earlier ones.
    std::map<uint16_t, Tag> byId;
    for (Tag& t : tags)
        byId[t.id] = t;
    std::vector<std::pair<Tag, QByteArray>> laid;
    for (auto& [id, t] : byId) {
        uint32_t count = 0;
        QByteArray v = valueBytes(t, m_big, count);
        laid.emplace_back(t, v);
    }
    // Out-of-line values first.
    std::vector<uint32_t> offsets(laid.size(), 0);
    // A value of up to 4 bytes sits in the entry itself. Larger ones must all be appended before
    // the directory starts, since its 12-byte entries have to follow each other without gaps.
    for (std::size_t i = 0; i < laid.size(); ++i)
        if (laid[i].second.size() > 4) offsets[i] = Append(laid[i].second);
    // Taken after the values are out, so that it is the offset of the entry count.
    const uint32_t at = EvenEnd(m_out);
    Put16(m_out, uint32_t(laid.size()), m_big);
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const Tag& t = laid[i].first;
        uint32_t count = 0;
        const QByteArray v = valueBytes(t, m_big, count);
        Put16(m_out, t.id, m_big);
        Put16(m_out, t.type, m_big);
        Put32(m_out, count, m_big);
        if (v.size() > 4) {
            Put32(m_out, offsets[i], m_big);
        } else {
            QByteArray field = v;
            // Short values are left-justified in the 4-byte field: a single big-endian SHORT of 1
            // gives 00 01 00 00.
            field.append(QByteArray(4 - field.size(), '\0'));
            m_out.append(field);
        }
    }
    // The offset of the next directory is 0, which ends the chain; further images are reached
    // through sub-IFD tags instead.
    Put32(m_out, 0, m_big);
    return at;
}

// Bytes 4 to 7 of the header hold the IFD0 offset, known only once the directory has been written.
// Child directories and data blocks must be in place before this call, because their offsets are
// values in ifd0.
QByteArray TiffWriter::Finish(std::vector<Tag> ifd0)
{
    const uint32_t at = WriteIfd(std::move(ifd0));
    Set32(m_out, 4, at, m_big);
    return m_out;
}

// Writes the code table, frame header and scan header, then one Huffman code and its extra bits
// per sample. samples must hold at least width x height x components values, interleaved by
// component.
QByteArray EncodeLosslessJpeg(const std::vector<uint16_t>& samples, int width, int height, int components,
                              int bits)
{
    QByteArray out;
    marker(out, 0xFFD8);
    // One table: the 17 difference lengths, five bits each.
    marker(out, 0xFFC4);
    // The segment length counts its own 2 bytes, the table id, the 16 counts and the 17 symbols,
    // 36 in all.
    Put16(out, 2 + 1 + 16 + 17, true);
    out.append(char(0x00));
    // Sixteen counts, one per code length, with all 17 codes at length 5. Codes are handed out in
    // rising order, so the code for symbol s is s itself, which is why the scan can write the
    // length directly with put(length, 5).
    for (int i = 1; i <= 16; ++i)
        out.append(char(i == 5 ? 17 : 0));
    for (int s = 0; s <= 16; ++s)
        out.append(char(s));
    marker(out, 0xFFC3);
    Put16(out, uint32_t(8 + 3 * components), true);
    out.append(char(bits));
    Put16(out, uint32_t(height), true);
    Put16(out, uint32_t(width), true);
    out.append(char(components));
    for (int c = 0; c < components; ++c) {
        out.append(char(c + 1));
        // Sampling factors 1 x 1: no component is subsampled.
        out.append(char(0x11));
        out.append(char(0));
    }
    marker(out, 0xFFDA);
    Put16(out, uint32_t(6 + 2 * components), true);
    out.append(char(components));
    for (int c = 0; c < components; ++c) {
        out.append(char(c + 1));
        out.append(char(0x00));
    }
    out.append(char(1)); // predictor 1
    out.append(char(0));
    out.append(char(0));

    BitWriter writer;
    const int rowLength = width * components;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                // The prediction is the same component one pixel to the left. The first column
                // uses the row above, and the very first pixel uses half the range, 32768 for 16
                // bits.
                const int at = y * rowLength + x * components + c;
                int predicted;
                if (x > 0)
                    predicted = samples[std::size_t(at - components)];
                else if (y > 0)
                    predicted = samples[std::size_t(at - rowLength)];
                else
                    predicted = 1 << (bits - 1);
                int diff = int(samples[std::size_t(at)]) - predicted;
                // Differences are taken modulo 65536, as the decoder adds them back: going from 0
                // to 65535 is coded as -1 rather than 65535.
                diff = int(int16_t(uint16_t(diff)));
                // This difference is length 16, which carries no extra bits. It has to leave here,
                // because the code below would add 16 of them.
                if (diff == -32768) {
                    writer.put(16, 5);
                    continue;
                }
                const int magnitude = diff < 0 ? -diff : diff;
                int length = 0;
                // Finds the number of bits in the magnitude: 5 gives 3, and 0 gives 0, for which
                // no extra bits follow.
                while ((1 << length) <= magnitude)
                    ++length;
                writer.put(uint32_t(length), 5);
                if (length > 0) {
                    // A negative difference is stored as diff + 2^length - 1, so its top bit is 0
                    // and tells the sign. For length 3, 5 is written as 101 and -5 as 010.
                    const uint32_t extra = diff < 0 ? uint32_t(diff + (1 << length) - 1) : uint32_t(diff);
                    writer.put(extra & ((1u << length) - 1), length);
                }
            }
    out.append(writer.finish());
    marker(out, 0xFFD9);
    return out;
}

// Takes a repeat where at least three equal bytes start, and otherwise gathers literals up to the
// next such place. The bytes 41 41 41 42 43 become FE 41 01 42 43. Empty input gives empty output.
QByteArray EncodePackBits(const QByteArray& bytes)
{
    QByteArray out;
    int i = 0;
    const int n = bytes.size();
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 128 && bytes[i + run] == bytes[i])
            ++run;
        if (run >= 3) {
            // The header of a repeat is 1 - run, from -2 for three bytes to -127 for 128. The cap
            // of 128 keeps it clear of -128, which PackBits treats as no operation.
            out.append(char(1 - run));
            out.append(bytes[i]);
            i += run;
            continue;
        }
        // A pair of equal bytes stays in the literal run. No triple starts at i here, so the loop
        // takes at least one byte and the outer loop moves on.
        int literal = 0;
        while (i + literal < n && literal < 128) {
            if (i + literal + 2 < n && bytes[i + literal] == bytes[i + literal + 1] &&
                bytes[i + literal] == bytes[i + literal + 2])
                break;
            ++literal;
        }
        out.append(char(literal - 1));
        out.append(bytes.mid(i, literal));
        i += literal;
    }
    return out;
}

// Opcode lists are big-endian in DNG whatever the file's byte order, hence the fixed true in the
// calls below.
QByteArray OpcodeListBytes(const std::vector<OpcodeSpec>& opcodes, int cutBytes)
{
    QByteArray out;
    Put32(out, uint32_t(opcodes.size()), true);
    for (const OpcodeSpec& op : opcodes) {
        QByteArray p = op.parameters;
        // For MapPolynomial the given parameters are dropped and built from the fields. The last
        // integer is the degree, one less than the number of coefficients, so there must be at
        // least one. The default two give 9 x 4 + 2 x 8 = 52 bytes.
        if (op.id == 8) {
            p.clear();
            for (uint32_t v : {op.top, op.left, op.bottom, op.right, op.plane, op.planes, op.rowPitch,
                               op.colPitch, uint32_t(op.coefficients.size() - 1)})
                Put32(p, v, true);
            for (double c : op.coefficients) {
                uint64_t bits;
                std::memcpy(&bits, &c, 8);
                Put64(p, bits, true);
            }
        }
        Put32(out, op.id, true);
        Put32(out, op.version, true);
        Put32(out, op.flags, true);
        Put32(out, uint32_t(p.size()), true);
        out.append(p);
    }
    // The cut comes after the counts and sizes are written, so these still declare the full list
    // and a reader meets its end too early.
    out.chop(cutBytes);
    return out;
}

// Fills the image with a repeating pattern that stays within spec.bits: at 8 bits it starts 11,
// 48, 85 and wraps at index 7, where 270 becomes 14. It follows spec.bits, so 14-bit samples
// stored in 16 bits stay below 16384.
std::vector<uint16_t> RampSamples(const DngSpec& spec)
{
    std::vector<uint16_t> s(std::size_t(spec.width) * spec.height * spec.spp);
    const uint32_t top = spec.bits >= 16 ? 65535u : (1u << spec.bits) - 1u;
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = uint16_t((i * 37 + 11) % (top + 1));
    return s;
}

// Encodes the segments first, as their sizes go into the directories. Then it builds the
// directories twice, once to learn their size and once with the real offsets, and appends the
// segments behind them.
QByteArray MakeDng(const DngSpec& spec)
{
    const std::vector<uint16_t> samples = spec.samples.empty() ? RampSamples(spec) : spec.samples;
    // Unpacked 14-bit samples are stored as 16-bit ones; other depths are stored as they are.
    const int storedBits = spec.bits == 14 && !spec.packed14 ? 16 : spec.bits;
    const bool tiled = spec.tileWidth > 0 && spec.tileLength > 0;
    const int w = spec.width, h = spec.height, spp = spec.spp;
    auto sample = [&](int y, int x, int s) -> uint16_t {
        // Tiles at the right and bottom edges reach past the image; those samples are 0.
        if (y >= h || x >= w) return 0;
        return samples[(std::size_t(y) * w + x) * spp + s];
    };

    // The segments: rows of strips or whole tiles, each encoded.
    std::vector<QByteArray> segments;
    auto encode = [&](const std::vector<uint16_t>& run, int segW, int segH) {
        if (spec.compression == 7) return EncodeLosslessJpeg(run, segW, segH, spp, storedBits);
        if (spec.compression == 32773) {
            QByteArray out;
            const std::size_t rowSamples = std::size_t(segW) * spp;
            // Each row is compressed by itself, so no run crosses from one row into the next.
            for (int r = 0; r < segH; ++r) {
                std::vector<uint16_t> row(run.begin() + long(r * rowSamples),
                                          run.begin() + long((r + 1) * rowSamples));
                out.append(EncodePackBits(storedBytes(row, storedBits, spec.bigEndian)));
            }
            return out;
        }
        // Packed rows each start on a byte.
        QByteArray out;
        const std::size_t rowSamples = std::size_t(segW) * spp;
        for (int r = 0; r < segH; ++r)
            out.append(storedBytes(std::vector<uint16_t>(run.begin() + long(r * rowSamples),
                                                         run.begin() + long((r + 1) * rowSamples)),
                                   storedBits, spec.bigEndian));
        return out;
    };
    if (!spec.segments.empty()) {
        segments = spec.segments;
    } else if (tiled) {
        // Tiles are written at full size even at the edges: an 8 x 6 image with 5 x 4 tiles gives
        // four tiles of 20 pixels each.
        for (int ty = 0; ty < h; ty += spec.tileLength)
            for (int tx = 0; tx < w; tx += spec.tileWidth) {
                std::vector<uint16_t> run;
                for (int y = 0; y < spec.tileLength; ++y)
                    for (int x = 0; x < spec.tileWidth; ++x)
                        for (int s = 0; s < spp; ++s)
                            run.push_back(sample(ty + y, tx + x, s));
                segments.push_back(encode(run, spec.tileWidth, spec.tileLength));
            }
    } else {
        const int rows = spec.rowsPerStrip > 0 ? spec.rowsPerStrip : h;
        for (int y0 = 0; y0 < h; y0 += rows) {
            // The last strip holds the rows left over: 6 rows at 4 per strip make strips of 4 and
            // 2.
            const int n = std::min(rows, h - y0);
            std::vector<uint16_t> run;
            for (int y = y0; y < y0 + n; ++y)
                for (int x = 0; x < w; ++x)
                    for (int s = 0; s < spp; ++s)
                        run.push_back(sample(y, x, s));
            segments.push_back(encode(run, w, n));
        }
    }

    // How many strips or tiles name the one segment stored.
    std::size_t named = segments.size();
    if (spec.oneSegmentForAll && !segments.empty()) {
        const int rows = spec.rowsPerStrip > 0 ? spec.rowsPerStrip : h;
        // Both counts round up, so a partly filled last strip or tile is counted: 6 rows at 4 per
        // strip give 2.
        named = tiled ? std::size_t((w + spec.tileWidth - 1) / spec.tileWidth) *
                            std::size_t((h + spec.tileLength - 1) / spec.tileLength)
                      : std::size_t((h + rows - 1) / rows);
        segments.resize(1);
    }
    // Makes everything in front of the raw data, with the segments taken to start at dataBase.
    // Offsets are 4 bytes whatever their value, so the result has the same size for any dataBase.
    auto build = [&](uint32_t dataBase) {
        std::vector<double> offsets, counts;
        uint32_t at = dataBase;
        for (const QByteArray& s : segments) {
            offsets.push_back(at);
            counts.push_back(s.size());
            // Odd segments take one more byte, matching the padding added when they are appended
            // at the end.
            at += uint32_t(s.size() + (s.size() & 1));
        }
        // Lengthens the lists when one segment stands for all, repeating its offset and count;
        // otherwise named equals the list size and nothing changes.
        offsets.resize(named, offsets.empty() ? 0.0 : offsets.front());
        counts.resize(named, counts.empty() ? 0.0 : counts.front());
        TiffWriter writer(spec.bigEndian);
        std::vector<Tag> raw = {
            Tag::Long(254, {0}),
            Tag::Long(256, {double(w)}),
            Tag::Long(257, {double(h)}),
            Tag::Short(258, std::vector<double>(std::size_t(spp), storedBits == 16 ? spec.bits : storedBits)),
            Tag::Short(259, {double(spec.compression)}),
            Tag::Short(262, {spec.linear ? 34892.0 : 32803.0}),
            Tag::Short(277, {double(spp)}),
            Tag::Short(284, {1}),
        };
        // Index 3 is the BitsPerSample entry, so the order of the list above matters. At 14 bits
        // the tag gives the stored depth, 16 or, when packed, 14.
        if (spec.bits == 14) raw[3] = Tag::Short(258, std::vector<double>(std::size_t(spp), storedBits));
        if (tiled) {
            raw.push_back(Tag::Long(322, {double(spec.tileWidth)}));
            raw.push_back(Tag::Long(323, {double(spec.tileLength)}));
            raw.push_back(Tag::Long(324, offsets));
            raw.push_back(Tag::Long(325, counts));
        } else {
            raw.push_back(Tag::Long(273, offsets));
            raw.push_back(Tag::Long(278, {double(spec.rowsPerStrip > 0 ? spec.rowsPerStrip : h)}));
            raw.push_back(Tag::Long(279, counts));
        }
        if (!spec.linear) {
            raw.push_back(Tag::Short(33421, {double(spec.cfaRows), double(spec.cfaCols)}));
            raw.push_back(Tag::Bytes(33422, spec.cfa));
            if (spec.cfaLayout > 0) raw.push_back(Tag::Short(50711, {double(spec.cfaLayout)}));
        }
        if (spec.whiteLevel >= 0) raw.push_back(Tag::Long(50717, {double(spec.whiteLevel)}));
        // Added last so that WriteIfd lets these tags replace the ones above with the same id.
        raw.insert(raw.end(), spec.rawExtra.begin(), spec.rawExtra.end());

        std::vector<Tag> ifd0;
        if (!spec.dngVersion.isEmpty()) ifd0.push_back(Tag::Bytes(50706, spec.dngVersion));
        ifd0.push_back(Tag::Ascii(50708, "Larkfen test camera"));
        if (!spec.colorMatrix1.empty()) ifd0.push_back(Tag::SRational(50721, spec.colorMatrix1));
        if (!spec.asShotNeutral.empty()) ifd0.push_back(Tag::Rational(50728, spec.asShotNeutral));
        // An RGB preview in IFD0 and the raw image in a sub-IFD, or the raw
        // image in IFD0 and the preview in its first sub-IFD.
        const int pw = spec.previewWidth, ph = spec.previewHeight;
        QByteArray pixels;
        pixels.reserve(pw * ph * 3);
        for (int i = 0; i < pw * ph; ++i)
            pixels.append(reinterpret_cast<const char*>(spec.previewColour), 3);
        // The preview pixels go in front of the directories and not among the segments, so their
        // offset is the same in both builds.
        const uint32_t preview = writer.Append(pixels);
        std::vector<Tag> previewTags = {
            Tag::Long(254, {1}),
            Tag::Long(256, {double(pw)}),
            Tag::Long(257, {double(ph)}),
            Tag::Short(258, {8, 8, 8}),
            Tag::Short(259, {1}),
            Tag::Short(262, {2}),
            Tag::Long(273, {double(preview)}),
            Tag::Short(277, {3}),
            Tag::Long(278, {double(ph)}),
            Tag::Long(279, {double(pixels.size())}),
        };
        std::vector<double> subs;
        if (spec.rawInIfd0) {
            ifd0.insert(ifd0.end(), raw.begin(), raw.end());
            // Sub-IFDs are written before the directory that lists them, as tag 330 needs their
            // offsets.
            subs.push_back(writer.WriteIfd(previewTags));
            for (const auto* list : {&spec.subIfdsBefore, &spec.subIfdsAfter})
                for (const auto& tags : *list)
                    subs.push_back(writer.WriteIfd(tags));
            ifd0.push_back(Tag::Long(330, subs));
        } else {
            for (const auto& tags : spec.subIfdsBefore)
                subs.push_back(writer.WriteIfd(tags));
            subs.push_back(writer.WriteIfd(raw));
            for (const auto& tags : spec.subIfdsAfter)
                subs.push_back(writer.WriteIfd(tags));
            previewTags.push_back(Tag::Long(330, subs));
            ifd0.insert(ifd0.begin(), previewTags.begin(), previewTags.end());
        }
        // These come last and so can override any IFD0 tag, even the sub-IFD list.
        ifd0.insert(ifd0.end(), spec.ifd0Extra.begin(), spec.ifd0Extra.end());
        QByteArray file = writer.Finish(ifd0);
        return file;
    };

    // This pass serves to measure the size; its segment offsets, counted from 0, are thrown away.
    QByteArray head = build(0);
    const uint32_t base = uint32_t(head.size() + (head.size() & 1));
    QByteArray file = build(base);
    // Brings the file up to base, which was rounded to even the same way, so the first segment
    // lands where its tag says.
    if (file.size() & 1) file.append('\0');
    for (const QByteArray& s : segments) {
        file.append(s);
        if (s.size() & 1) file.append('\0');
    }
    // Offsets and counts still describe the whole data after the cut. A cut longer than the raw
    // data runs on into the directories, up to the whole file.
    file.chop(std::min(spec.cutAtEnd, file.size()));
    return file;
}

} // namespace DngTestFiles
