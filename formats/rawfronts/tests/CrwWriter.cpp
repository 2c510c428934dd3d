// CRW test files: CIFF heaps laid out back to front, Canon's block coding of
// the raw samples through the decoder's built-in code trees, the low bits
// and the packed 10-bit form.
#include "formats/rawfronts/tests/CrwWriter.h"

#include "formats/rawdecode/CRWHuffmanCodec.h"
#include "formats/rawdecode/tests/RawEncoders.h"
#include "formats/stream/HuffmanNode.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace RawTestFiles {

using Qorva::Document::FileFormat::HuffmanNode;
using Qorva::Document::FileFormat::Codecs::CRWHuffmanCodec;
using RawTest::Code;
using RawTest::DifferenceBits;
using RawTest::DifferenceLength;
using RawTest::StuffedBitWriter;

namespace {

// Walks the tree depth first, adding a 0 bit for child[0] and a 1 bit for child[1], so a leaf's
// path is the code a decoder would follow to reach it. A node without child[0] counts as a leaf.
// If two leaves hold the same value, emplace keeps the first one found, the one further to the 0
// side.
void collect(const HuffmanNode* node, Code path, std::map<int, Code>& codes)
{
    if (!node) return;
    if (!node->child[0]) {
        codes.emplace(node->value, path);
        return;
    }
    collect(node->child[0], Code{path.bits << 1, path.length + 1}, codes);
    collect(node->child[1], Code{path.bits << 1 | 1, path.length + 1}, codes);
}

// Turns the decoder's own tree into a leaf-to-code table, so that encoder and decoder cannot drift
// apart.
std::map<int, Code> codesOf(const boost::shared_ptr<HuffmanNode>& tree)
{
    std::map<int, Code> codes;
    collect(tree.get(), Code{}, codes);
    return codes;
}

// Writes a leaf's code, then the difference itself in as many bits as the leaf's low four bits
// say. With a length of 0 no bits follow and d is ignored.
void putLeaf(StuffedBitWriter& bits, const std::map<int, Code>& codes, int leaf, int d)
{
    const auto code = codes.find(leaf);
    if (code == codes.end()) throw std::runtime_error("no CRW code for that leaf");
    bits.Put(code->second.bits, code->second.length);
    const int length = leaf & 15;
    if (length > 0) bits.Put(DifferenceBits(d, length), length);
}

} // namespace

// Sets only the bytes. Whether CiffWriter::Heap reads bytes or records depends on the tag, not on
// which of these two factories made the record.
CiffRecord CiffRecord::Data(uint16_t tag, const QByteArray& bytes)
{
    CiffRecord r;
    r.tag = tag;
    r.bytes = bytes;
    return r;
}

CiffRecord CiffRecord::Heap(uint16_t tag, std::vector<CiffRecord> records)
{
    CiffRecord r;
    r.tag = tag;
    r.records = std::move(records);
    return r;
}

// Only the low 16 bits of a value are kept: 0x1234 becomes 12 34 in big-endian order and 34 12 in
// little-endian.
QByteArray CiffWriter::Words(const std::vector<uint32_t>& words) const
{
    QByteArray out;
    for (uint32_t w : words) {
        const char hi = char(w >> 8), lo = char(w);
        out.append(m_big ? hi : lo).append(m_big ? lo : hi);
    }
    return out;
}

// The halves are ordered here and the bytes inside them by Words, so 0x00010002 becomes 02 00 01
// 00 in little-endian order.
QByteArray CiffWriter::Longs(const std::vector<uint32_t>& longs) const
{
    QByteArray out;
    for (uint32_t v : longs)
        out += m_big ? Words({v >> 16, v & 0xFFFF}) : Words({v & 0xFFFF, v >> 16});
    return out;
}

// The 0x4000 bit marks a value held in the directory entry itself. Two value bytes and six zeros
// fill the eight bytes that would otherwise hold size and offset.
CiffRecord CiffWriter::InEntryWord(uint16_t tag, uint16_t value) const
{
    return CiffRecord::Data(uint16_t(tag | 0x4000), Words({value}) + QByteArray(6, '\0'));
}

CiffRecord CiffWriter::InEntryLong(uint16_t tag, uint32_t value) const
{
    return CiffRecord::Data(uint16_t(tag | 0x4000), Longs({value}) + QByteArray(4, '\0'));
}

// Lays out the record blocks, then the directory, then a long with the directory's offset. Offsets
// count from this heap's own start, so a nested heap can be built by recursion and placed anywhere
// without change. An entry takes ten bytes: a two-byte tag and eight bytes of value, or size and
// offset.
QByteArray CiffWriter::Heap(const std::vector<CiffRecord>& records) const
{
    QByteArray data;
    QByteArray directory = Words({uint32_t(records.size())});
    for (const CiffRecord& r : records) {
        directory += Words({r.tag});
        if (r.tag & 0x4000) {
            QByteArray value = r.bytes.left(8);
            value.append(QByteArray(8 - value.size(), '\0'));
            directory += value;
            continue;
        }
        // These two type values mark a nested heap: 0x2807 and 0x300A pass, while 0x2005 is plain
        // data.
        const bool heap = (r.tag & 0x3800) == 0x2800 || (r.tag & 0x3800) == 0x3000;
        const QByteArray block = heap ? Heap(r.records) : r.bytes;
        const uint32_t offset = uint32_t(data.size());
        data += block;
        // The padding keeps the next block at an even offset, but the entry states the unpadded
        // size: a 3-byte first record has size 3 and the next one starts at 4.
        if (data.size() % 2) data.append('\0');
        directory += Longs({uint32_t(block.size()), offset});
    }
    const uint32_t directoryOffset = uint32_t(data.size());
    return data + directory + Longs({directoryOffset});
}

QByteArray CiffWriter::Header() const
{
    QByteArray header = m_big ? "MM" : "II";
    // 26 is the length of this header (2 + 4 + 8 + 4 + 8) and so the place where the root heap
    // starts. It must change if a field is added.
    header += Longs({26});
    header += "HEAPCCDR";
    header += Longs({0x00010002});
    header += QByteArray(8, '\0');
    return header;
}

QByteArray CiffWriter::File(const std::vector<CiffRecord>& root) const
{
    return Header() + Heap(root);
}

// Codes the samples in blocks of 64 that run on across row ends. Even and odd positions have
// separate predictors, both set back to 512 at a row start. For samples that aren't empty, width
// must not be zero.
QByteArray EncodeCrwCompressed(const std::vector<unsigned short>& samples, int width, bool lowBits,
                               uint32_t table)
{
    const std::map<int, Code> first = codesOf(CRWHuffmanCodec::FirstTree(table));
    const std::map<int, Code> second = codesOf(CRWHuffmanCodec::SecondTree(table));
    StuffedBitWriter bits;
    QByteArray low;
    int base[2] = {512, 512};
    int carry = 0;
    const std::size_t count = samples.size();
    const std::size_t blocks = (count + 63) / 64;
    for (std::size_t b = 0; b < blocks; ++b) {
        int diffs[64];
        quint8 lowBytes[16] = {};
        for (int i = 0; i < 64; ++i) {
            const std::size_t n = b * 64 + std::size_t(i);
            if (n % std::size_t(width) == 0) base[0] = base[1] = 512;
            // Past the frame the block repeats its last value (difference 0).
            const int v = n < count ? samples[n] : (lowBits ? base[i & 1] * 4 : base[i & 1]);
            // With low bits the trees code only the upper part of the sample. The factor 4 used
            // for filler samples is undone here, which makes their difference 0.
            const int high = lowBits ? v >> 2 : v;
            // Four samples share a byte, the first in the lowest bits: low bits 3, 0, 1, 2 give
            // 0x93.
            if (lowBits) lowBytes[i / 4] = quint8(lowBytes[i / 4] | ((v & 3) << (2 * (i % 4))));
            diffs[i] = high - base[i & 1];
            base[i & 1] = high;
        }
        low.append(reinterpret_cast<const char*>(lowBytes), 16);
        // A block's first difference is coded relative to that of the block before: first
        // differences of 5 and then 8 are written as 5 and 3. Unlike the predictors, carry is not
        // reset at a row start.
        const int d0 = diffs[0] - carry;
        carry = diffs[0];
        putLeaf(bits, first, DifferenceLength(d0), d0);
        // Stays 0 when nothing after the first difference is nonzero; the loop below is then
        // skipped and only the end leaf follows.
        int last = 0;
        for (int i = 1; i < 64; ++i)
            if (diffs[i] != 0) last = i;
        int i = 1;
        while (i <= last) {
            int run = 0;
            // Stops at last at the latest, because i <= last holds here, so the index stays inside
            // the block.
            while (diffs[i + run] == 0)
                ++run;
            // 0xF0: sixteen zero differences.
            while (run > 15) {
                putLeaf(bits, second, 0xF0, 0);
                run -= 16;
                i += 16;
            }
            // The run sits in the leaf's high four bits. Twenty zeros before a difference of
            // length 2 give 0xF0 and then 0x42.
            const int d = diffs[i + run];
            putLeaf(bits, second, run << 4 | DifferenceLength(d), d);
            i += run + 1;
        }
        // Leaf 0 ends the block early. A block whose last difference is nonzero is already full
        // and gets no end leaf.
        if (last < 63) putLeaf(bits, second, 0, 0);
    }
    // The coded data starts a quarter byte per sample on: a frame that
    // ends inside a block leaves the block's last low bytes under it.
    low.truncate(int(count / 4));
    // For 100 samples the low area is 25 bytes, cut from the 32 that two blocks collected. Without
    // low bits it is dropped.
    return lowBits ? low + bits.Finish() : bits.Finish();
}

// Packs the samples from the highest bit down, then swaps the bytes of every 16-bit word for
// little-endian files. A sample of 0x3FF followed by zeros starts FF C0, or C0 FF after the swap.
QByteArray EncodeCrw10Bit(const std::vector<unsigned short>& samples, bool bigEndian)
{
    RawTest::MsbBitWriter bits;
    for (unsigned short v : samples)
        bits.Put(v & 0x3FF, 10);
    bits.Align(16);
    QByteArray packed = bits.Bytes();
    if (packed.size() % 2) packed.append('\0');
    if (!bigEndian)
        for (int i = 0; i + 1 < packed.size(); i += 2)
            std::swap(packed.data()[i], packed.data()[i + 1]);
    return packed;
}

QByteArray MakeCrw(const CrwSpec& spec)
{
    const CiffWriter w(spec.bigEndian);
    std::vector<unsigned short> samples = spec.samples;
    const bool lowBits = spec.coding == CrwSpec::CompressedLowBits;
    // The default pattern stays within 0 to 1022 before the low bits are added. Its first sample
    // is 100, or 403 with low bits.
    if (samples.empty()) {
        samples.resize(std::size_t(spec.sensorWidth) * std::size_t(spec.sensorHeight));
        // The low bits all set: the low-bit area starts with 0xFF bytes.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = (unsigned short)(lowBits ? (i * 37 + 100) % 1023 * 4 + 3 : (i * 37 + 100) % 1023);
    }
    QByteArray raw = QByteArray(int(spec.decoderSkip), '\0');
    if (spec.coding == CrwSpec::Packed10)
        raw += EncodeCrw10Bit(samples, spec.bigEndian);
    else
        raw += EncodeCrwCompressed(samples, spec.sensorWidth, lowBits, spec.table);
    // The limit counts the skipped bytes at the front too; 0 leaves the data whole.
    if (spec.truncateRawAt > 0) raw.truncate(spec.truncateRawAt);
    // The low-bit test scans 16384 bytes from the data's start, more than a
    // small frame holds: zeros follow, after a stuffed zero marker that says
    // the data has no low bits where it has none.
    QByteArray tail = spec.coding == CrwSpec::Compressed ? QByteArray("\xFF\x00", 2) : QByteArray();
    tail += QByteArray(16384, '\0');

    std::vector<CiffRecord> exif;
    if (spec.modelId) exif.push_back(w.InEntryLong(0x1834, spec.modelId));
    // The third long must equal the number of zero bytes put before the coded data above.
    exif.push_back(CiffRecord::Data(0x1835, w.Longs({spec.table, 0, spec.decoderSkip, 0})));
    if (spec.withSensorInfo) {
        // Borders are inclusive, so a negative one stands for the last column or row: a width of
        // 100 gives 99.
        const int right = spec.borders[2] < 0 ? spec.sensorWidth - 1 : spec.borders[2];
        const int bottom = spec.borders[3] < 0 ? spec.sensorHeight - 1 : spec.borders[3];
        // Seventeen words, with the record's own length of 34 bytes in the first.
        exif.push_back(
            CiffRecord::Data(0x1031, w.Words({34, uint32_t(spec.sensorWidth), uint32_t(spec.sensorHeight), 0,
                                              0, uint32_t(spec.borders[0]), uint32_t(spec.borders[1]),
                                              uint32_t(right), uint32_t(bottom), 0, 0, 0, 0, 0, 0, 0, 0})));
    }
    if (!spec.colorInfo2.empty())
        exif.push_back(CiffRecord::Data(
            0x102C, w.Words(std::vector<uint32_t>(spec.colorInfo2.begin(), spec.colorInfo2.end()))));
    if (!spec.whiteBalanceTable.empty())
        exif.push_back(CiffRecord::Data(
            0x10A9,
            w.Words(std::vector<uint32_t>(spec.whiteBalanceTable.begin(), spec.whiteBalanceTable.end()))));
    // Zero is a real setting here; only a negative value leaves the record out.
    if (spec.whiteBalance >= 0) {
        std::vector<uint32_t> shot(30, 0);
        shot[7] = uint32_t(spec.whiteBalance);
        exif.push_back(CiffRecord::Data(0x102A, w.Words(shot)));
    }
    if (spec.lensType >= 0) {
        std::vector<uint32_t> settings(46, 0);
        // The first word is the record's length in bytes, 46 words of two.
        settings[0] = 92;
        settings[22] = uint32_t(spec.lensType);
        exif.push_back(CiffRecord::Data(0x102D, w.Words(settings)));
    }
    // Extra records come after the built-in ones and don't replace those with the same tag.
    exif.insert(exif.end(), spec.extraExif.begin(), spec.extraExif.end());

    // Without the sensor record, the stated image width is 16 less than the width of the coded
    // rows.
    const int imageWidth = spec.withSensorInfo ? spec.sensorWidth : spec.sensorWidth - 16;
    const QByteArray imageInfo = w.Longs(
        {uint32_t(imageWidth), uint32_t(spec.sensorHeight), 0x3F800000, uint32_t(spec.rotation), 12, 24, 1});
    const QByteArray makeModel = spec.make + QByteArray(1, '\0') + spec.model + QByteArray(1, '\0');
    std::vector<CiffRecord> camera = {
        CiffRecord::Data(0x080A, makeModel),
        CiffRecord::Heap(0x3004, {w.InEntryWord(0x101C, uint16_t(spec.baseIso))}),
    };
    std::vector<CiffRecord> props = {
        CiffRecord::Data(0x1810, imageInfo),
        CiffRecord::Heap(0x2807, camera),
        CiffRecord::Heap(0x300B, exif),
    };

    std::vector<CiffRecord> root;
    if (spec.withRawData) root.push_back(CiffRecord::Data(0x2005, raw));
    // Must directly follow the raw record: Heap lays blocks out in list order, and the scan past
    // the raw data runs into these bytes.
    root.push_back(CiffRecord::Data(0x0001, tail));
    if (!spec.preview.isEmpty()) root.push_back(CiffRecord::Data(0x2007, spec.preview));
    if (!spec.thumbnail.isEmpty()) root.push_back(CiffRecord::Data(0x2008, spec.thumbnail));
    root.push_back(CiffRecord::Heap(0x300A, props));
    return w.File(root);
}

// Gives exactly size bytes of little-endian 10-bit data without a header, cut or filled with
// zeros. Missing samples count as 0 and surplus ones are dropped. Clearing the first byte changes
// the low two bits of the first sample and the top six of the second.
QByteArray MakeCrwDump(qint64 size, int sensorWidth, int sensorHeight,
                       const std::vector<unsigned short>& samples)
{
    std::vector<unsigned short> frame = samples;
    frame.resize(std::size_t(sensorWidth) * std::size_t(sensorHeight), 0);
    QByteArray dump = EncodeCrw10Bit(frame, false);
    if (dump.size() < size) dump.append(QByteArray(int(size - dump.size()), '\0'));
    dump.truncate(int(size));
    // A dump starts with no byte-order mark: its first sample is never
    // "II" or "MM" read as bytes.
    if (dump.startsWith("II") || dump.startsWith("MM")) dump[0] = '\0';
    return dump;
}

// Builds four directories, one after another, in which all entries of an outer one name the same
// inner heap. The file stays small while the paths through it multiply: a fanout of 10 gives
// 10,000 ways to reach a record.
QByteArray MakeNestedHeaps(const NestedHeapsSpec& spec)
{
    const CiffWriter w(false);
    const uint32_t count = uint32_t(spec.fanout);
    QByteArray heap(spec.padding, '\0');
    // Every heap starts at the root heap's start, so that an offset of 0
    // names its first byte; each directory closes the heap that ends with it.
    const auto close = [&](const std::function<QByteArray(uint32_t)>& entry) {
        // Taken before anything is appended; as heaps start at offset 0, the size so far is the
        // directory's offset.
        const uint32_t directory = uint32_t(heap.size());
        heap += w.Words({count});
        for (uint32_t i = 0; i < count; ++i)
            heap += entry(i);
        heap += w.Longs({directory});
    };
    const uint32_t length = uint32_t(spec.recordLength < 0 ? spec.InnermostLength() : spec.recordLength);
    close([&](uint32_t i) {
        return w.Words({spec.recordTag + (spec.distinctRecords ? i : 0)}) + w.Longs({length, 0});
    });
    for (int level = 0; level < 3; ++level) {
        // Must be read before close adds to the heap, since it is the length of the heap that ends
        // here. With no padding and a fanout of 2, the three levels see 26, 52 and 78.
        const uint32_t inner = uint32_t(heap.size());
        close([&](uint32_t i) { return w.Words({0x3100 + i}) + w.Longs({inner, 0}); });
    }
    return w.Header() + heap;
}

} // namespace RawTestFiles
