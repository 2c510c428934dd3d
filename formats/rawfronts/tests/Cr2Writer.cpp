// CR2 test files made in memory on the TIFF writer of the raw tests: the
// lossless-JPEG raw frame encoded from the standard with Canon's component
// rules (one running value shared by the lumas of a group), the chained
// directories and the Canon maker note.
#include "formats/rawdecode/tests/RawEncoders.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include <QImage>

#include <algorithm>

namespace RawTestFiles {

namespace {

using RawTest::CanonicalCodes;
using RawTest::Code;
using RawTest::DhtPayload;
using RawTest::DifferenceBits;
using RawTest::DifferenceLength;
using RawTest::LosslessTable;
using RawTest::PutMarker;
using RawTest::StuffedBitWriter;

// The samples in the order the decoder delivers them: each slice's columns
// of every row, slice after slice.
std::vector<unsigned short> decodingOrder(const Cr2Spec& spec, const std::vector<unsigned short>& frame)
{
    // Only a plain raw frame with a three-value layout is reordered: slices holds the number of
    // equal slices, their width and the width of the last one. With {2, 4, 6} a 14-sample row
    // splits into 4, 4 and 6. Other frames go out in plain row order.
    if (spec.srawGroup != 0 || spec.slices.size() != 3 || spec.slices[0] == 0) return frame;
    // A layout that does not tile the frame (the damaged files' tests) is
    // written as one slice.
    if (quint64(spec.slices[0]) * spec.slices[1] + spec.slices[2] != quint64(spec.sensorWidth)) return frame;
    // The parentheses matter: this makes slices[0] elements of value slices[1], where braces would
    // make a two-element list.
    std::vector<uint32_t> widths(spec.slices[0], spec.slices[1]);
    widths.push_back(spec.slices[2]);
    std::vector<unsigned short> out;
    out.reserve(frame.size());
    uint32_t x0 = 0;
    for (uint32_t w : widths) {
        // The index is built from the sensor size, so samples given by a test must cover
        // sensorWidth * sensorHeight once the slices tile the frame.
        for (int y = 0; y < spec.sensorHeight; ++y)
            for (uint32_t x = x0; x < x0 + w && x < uint32_t(spec.sensorWidth); ++x)
                out.push_back(frame[std::size_t(y) * std::size_t(spec.sensorWidth) + x]);
        x0 += w;
    }
    return out;
}

std::vector<unsigned short> frameSamples(const Cr2Spec& spec)
{
    if (!spec.samples.empty()) return spec.samples;
    std::vector<unsigned short> s(std::size_t(spec.sensorWidth) * std::size_t(spec.sensorHeight));
    const unsigned top = (1u << spec.precision) - 1;
    // The remainder keeps the made-up values between 0 and top - 1. At 14 bits top is 16383, so
    // the samples start 300, 337, 374 and sample 435 wraps to 12.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = (unsigned short)((i * 37 + 300) % top);
    return s;
}

} // namespace

// Codes the samples as one lossless-JPEG scan. Without srawGroup, a group is one sample of each
// component; with it, a group is group - 2 lumas followed by two chromas, so 4 means two lumas and
// 6 means four.
QByteArray MakeCr2RawFrame(const Cr2Spec& spec)
{
    const bool sraw = spec.srawGroup != 0;
    const int group = sraw ? spec.srawGroup : spec.components;
    // Index of the last luma in a group: 1 for a group of 4, 3 for a group of 6. It stays 0 for
    // plain frames, which turns the shared prediction off.
    const int extra = sraw ? group - 3 : 0;
    const int rowLength = spec.sensorWidth;
    const std::vector<unsigned short> stream = decodingOrder(spec, frameSamples(spec));
    // The height follows from the samples really present, so a test's own sample list sets it. An
    // incomplete last row is dropped, and the max avoids dividing by zero.
    const int rows = int(stream.size() / std::size_t(std::max(rowLength, 1)));

    QByteArray out;
    out.append(char(0xFF)).append(char(0xD8));
    PutMarker(out, 0xC4, DhtPayload(LosslessTable(0), 0) + DhtPayload(LosslessTable(1), 1));
    const int frameComponents = sraw ? 3 : spec.components;
    // A luma group spans two picture columns, so 24 samples in groups of 4 give a line width of
    // 12. Plain frames count one column per set of components: 24 samples of 2 components also
    // give 12.
    const int lineWidth = sraw ? rowLength / group * 2 : rowLength / std::max(spec.components, 1);
    QByteArray sof;
    sof.append(char(spec.precision));
    sof.append(char(rows >> 8)).append(char(rows & 0xFF));
    sof.append(char(lineWidth >> 8)).append(char(lineWidth & 0xFF));
    sof.append(char(frameComponents));
    for (int c = 0; c < frameComponents; ++c) {
        // The high half of the byte is the horizontal factor and the low half the vertical one.
        // The first component's product must equal the lumas per group: 0x21 gives two, 0x22 gives
        // four.
        char sampling = 0x11;
        if (c == 0 && group == 4 && sraw) sampling = 0x21;
        if (c == 0 && group == 6) sampling = 0x22;
        sof.append(char(c + 1)).append(sampling).append('\0');
    }
    PutMarker(out, 0xC3, sof);
    QByteArray sos;
    sos.append(char(frameComponents));
    // The first component names Huffman table 0 and the others table 1. The choice of codes in the
    // sample loop has to match this.
    for (int c = 0; c < frameComponents; ++c)
        sos.append(char(c + 1)).append(char(c > 0 ? 0x11 : 0x00));
    // Predictor 1 means the left neighbour; the two zero bytes are the other scan parameters, with
    // no point transform.
    sos.append(char(1)).append('\0').append('\0');
    PutMarker(out, 0xDA, sos);

    std::vector<std::map<int, Code>> codes;
    for (int t = 0; t < 2; ++t) {
        const RawTest::JpegTable table = LosslessTable(t);
        codes.push_back(CanonicalCodes(table.counts, table.values.data()));
    }
    StuffedBitWriter bits;
    // Predictions for the start of a row, one per place in the group. The first row starts from
    // half the range, 8192 at 14 bits; later rows use the first group of the row above.
    std::vector<int> vertical(std::size_t(group), 1 << (spec.precision - 1));
    std::vector<int> left(std::size_t(group), 0);
    for (int r = 0; r < rows; ++r) {
        int shared = 0;
        // Samples after the last whole group of a row are not coded.
        for (int index = 0; index + group <= rowLength; index += group)
            for (int c = 0; c < group; ++c) {
                const int sample = stream[std::size_t(r) * std::size_t(rowLength) + std::size_t(index + c)];
                // Every luma except the first of the row is predicted from the luma coded just
                // before it, even across groups. If the first group holds lumas 8200 and 8210, the
                // next group's first luma is predicted from 8210, not from 8200.
                const bool lumaShare = extra != 0 && c <= extra && (index != 0 || c != 0);
                int prediction;
                if (lumaShare)
                    prediction = shared;
                else if (index > 0)
                    prediction = left[std::size_t(c)];
                else
                    prediction = vertical[std::size_t(c)];
                // Differences are taken modulo 65536, as the standard asks: sample 65535 with
                // prediction 0 gives -1, and the decoder's 16-bit addition wraps back to 65535.
                const int d = qint16(quint16(sample - prediction));
                // A difference of -32768 has its own length class, 16, which carries no extra
                // bits; hence the test before the second Put.
                const int length = d == -32768 ? 16 : DifferenceLength(d);
                const Code code = codes[c <= extra ? 0 : 1].at(length);
                bits.Put(code.bits, code.length);
                if (length < 16) bits.Put(DifferenceBits(d, length), length);
                // Saved after coding, for the row below. Lumas that used the shared value are left
                // out, since their places never read vertical.
                if (!lumaShare && index == 0) vertical[std::size_t(c)] = sample;
                left[std::size_t(c)] = sample;
                if (c <= extra) shared = sample;
            }
    }
    out.append(bits.Finish());
    out.append(char(0xFF)).append(char(0xD9));
    return out;
}

namespace {

// Builds all that precedes the raw frame. Directories are written from the last to the first,
// because each stores the offset of its successor. The length must not depend on rawAt, since
// MakeCr2 relies on it. noteAt is set only when a maker note is written.
QByteArray cr2Head(const Cr2Spec& spec, uint32_t rawAt, uint32_t rawSize, uint32_t* noteAt)
{
    const bool big = spec.bigEndian;
    TiffRawWriter tiff(big);
    // The length is passed because the mark ends in a zero byte, which a plain string conversion
    // would drop.
    tiff.SetHeaderMark(QByteArray("CR\x02\0", 4));

    // IFD3: the raw frame.
    uint32_t ifd3 = 0;
    if (spec.withRawIfd) {
        std::vector<Entry> raw = {Entry::Short(259, {uint32_t(spec.rawCompression)}),
                                  Entry::Long(273, {rawAt}), Entry::Long(279, {rawSize})};
        if (!spec.slices.empty()) {
            // Short entries hold at most 65535, so one larger slice value moves the whole entry to
            // Long.
            const bool wide = *std::max_element(spec.slices.begin(), spec.slices.end()) > 0xFFFF;
            raw.push_back(wide ? Entry::Long(50752, spec.slices) : Entry::Short(50752, spec.slices));
        }
        ifd3 = tiff.WriteIfd(raw, big, false, 0);
    }
    // IFD2: a small uncompressed RGB picture, never a thumbnail source.
    const uint32_t ifd2Data = tiff.Append(QByteArray(4 * 3 * 3, '\x40'));
    // 4 by 3 pixels of three 8-bit samples make the 36 bytes given as the strip size; change these
    // together. If no raw directory was written, ifd3 is 0 and the chain ends here.
    const uint32_t ifd2 =
        tiff.WriteIfd({Entry::Long(256, {4}), Entry::Long(257, {3}), Entry::Short(258, {8, 8, 8}),
                       Entry::Short(259, {1}), Entry::Short(262, {2}), Entry::Long(273, {ifd2Data}),
                       Entry::Short(277, {3}), Entry::Long(278, {3}), Entry::Long(279, {36})},
                      big, false, ifd3);
    // IFD1: the JPEG thumbnail.
    std::vector<Entry> ifd1Entries = {Entry::Short(259, {6})};
    if (!spec.thumbnail.isEmpty()) {
        ifd1Entries.push_back(Entry::Long(513, {tiff.Append(spec.thumbnail)}));
        ifd1Entries.push_back(Entry::Long(514, {uint32_t(spec.thumbnail.size())}));
    }
    const uint32_t ifd1 = tiff.WriteIfd(ifd1Entries, big, false, ifd2);

    // EXIF with the maker note.
    std::vector<Entry> exif = {Entry::Rational(33434, 1, 100), Entry::Rational(33437, 56, 10),
                               Entry::Short(34855, {200}), Entry::Rational(37386, 50, 1),
                               Entry::Rational(37378, 50, 10)};
    if (spec.withMakerNote) {
        std::vector<Entry> note;
        // A negative value leaves the record out, so 0 can still be written as a lens type.
        if (spec.lensType >= 0) {
            std::vector<uint32_t> settings(24, 0);
            settings[0] = 48; // the record's size in bytes, as cameras write it
            settings[22] = uint32_t(spec.lensType);
            note.push_back(Entry::Short(0x0001, settings));
        }
        if (spec.whiteBalanceSetting >= 0) {
            std::vector<uint32_t> shot(28, 0);
            shot[7] = uint32_t(spec.whiteBalanceSetting);
            note.push_back(Entry::Short(0x0004, shot));
        }
        // The test is for null, not empty: an empty but non-null value still gets its entry, while
        // a null one has none.
        if (!spec.firmware.isNull()) note.push_back(Entry::Ascii(0x0007, spec.firmware));
        if (!spec.cameraInfo.isNull()) note.push_back(Entry::Bytes(0x000D, spec.cameraInfo, 7));
        if (spec.modelId != 0) note.push_back(Entry::Long(0x0010, {spec.modelId}));
        if (!spec.cameraWhiteBalance.isNull())
            note.push_back(Entry::Bytes(0x0029, spec.cameraWhiteBalance, 7));
        if (spec.withSensorInfo) {
            std::vector<uint32_t> sensor(17, 0);
            sensor[0] = 34;
            sensor[1] = uint32_t(spec.sensorWidth);
            sensor[2] = uint32_t(spec.sensorHeight);
            sensor[5] = uint32_t(spec.borders[0]);
            sensor[6] = uint32_t(spec.borders[1]);
            // A negative right or bottom border stands for the last column or row, counted from 0:
            // a width of 100 gives 99.
            sensor[7] = uint32_t(spec.borders[2] >= 0 ? spec.borders[2] : spec.sensorWidth - 1);
            sensor[8] = uint32_t(spec.borders[3] >= 0 ? spec.borders[3] : spec.sensorHeight - 1);
            for (int i = 0; i < 4; ++i)
                sensor[std::size_t(9 + i)] = uint32_t(spec.blackMask[std::size_t(i)]);
            note.push_back(Entry::Short(0x00E0, sensor));
        }
        if (!spec.colorBalance.empty())
            note.push_back(Entry::Short(
                0x4001, std::vector<uint32_t>(spec.colorBalance.begin(), spec.colorBalance.end())));
        if (!spec.colorBalanceBytes.isNull()) note.push_back(Entry::Bytes(0x4001, spec.colorBalanceBytes, 7));
        for (const Entry& e : spec.extraNoteEntries)
            note.push_back(e);
        const uint32_t at = tiff.WriteIfd(note, big);
        *noteAt = at;
        // The entry points at the directory just written; its count is a constant 64, whatever the
        // note holds.
        exif.push_back(Entry::Block(37500, 7, 64, at));
    }
    const uint32_t exifAt = tiff.WriteIfd(exif);

    std::vector<Entry> ifd0 = {Entry::Ascii(271, "Canon"),
                               Entry::Ascii(272, spec.model),
                               Entry::Short(274, {uint32_t(spec.orientation)}),
                               Entry::Rational(282, 72, 1),
                               Entry::Rational(283, 72, 1),
                               Entry::Short(296, {2}),
                               Entry::Long(34665, {exifAt})};
    if (!spec.preview.isEmpty()) {
        // Decoded only for its size. A preview that Qt can't read gives 0 by 0, and its bytes are
        // still embedded.
        const QImage image = QImage::fromData(spec.preview);
        ifd0.push_back(Entry::Long(256, {uint32_t(image.width())}));
        ifd0.push_back(Entry::Long(257, {uint32_t(image.height())}));
        ifd0.push_back(Entry::Short(259, {6}));
        ifd0.push_back(Entry::Long(273, {tiff.Append(spec.preview)}));
        ifd0.push_back(Entry::Long(279, {uint32_t(spec.preview.size())}));
    }
    return tiff.Finish(ifd0, ifd1);
}

} // namespace

QByteArray MakeCr2(const Cr2Spec& spec, uint32_t* rawOffset, uint32_t* noteOffset)
{
    const QByteArray frame = MakeCr2RawFrame(spec);
    // Directories do not change size with the offsets they hold: lay them
    // out once to learn where the raw data starts, then for real.
    uint32_t noteAt = 0;
    const int headSize = cr2Head(spec, 0, uint32_t(frame.size()), &noteAt).size();
    // Rounds up to an even offset, so a head of 1001 bytes puts the frame at 1002; the padding
    // below fills the gap.
    const uint32_t at = uint32_t(headSize + (headSize & 1));
    QByteArray file = cr2Head(spec, at, uint32_t(frame.size()), &noteAt);
    file = file.leftJustified(int(at), '\0');
    file.append(frame);
    // Counts the bytes of the frame to keep; the directory still states the full size. Zero or
    // less keeps it whole.
    if (spec.truncateRawAt > 0) file.truncate(int(at) + spec.truncateRawAt);
    if (rawOffset) *rawOffset = at;
    // Stays 0 when the file has no maker note.
    if (noteOffset) *noteOffset = noteAt;
    return file;
}

} // namespace RawTestFiles
