// Small JPEG files whose metadata or header once cost the reader far more
// than their size: for the reader tests and the benchmark beside a small
// valid file. Built from a valid JPEG given by the caller.
#pragma once

#include "formats/jpeg/tests/JpegTestSupport.h"

#include <QByteArray>

#include <vector>

namespace jpegcrafted {

inline QByteArray xmpSegment(const QByteArray& packet)
{
    return jpegtest::segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/", 29) + packet);
}

// A packet with one description of the given properties (attribute text).
inline QByteArray xmpPacket(const QByteArray& properties)
{
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
           "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" " +
           properties + "/></rdf:RDF></x:xmpmeta>";
}

// count standard packets as editors write them (the wrapper and 2 KB of
// padding), each with a property of its own.
inline QByteArray manyXmpPackets(const QByteArray& jpeg, int count)
{
    QByteArray segments;
    for (int i = 0; i < count; ++i)
        segments += xmpSegment(
            "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>" +
            xmpPacket("dc:p" + QByteArray::number(i) + "=\"value " + QByteArray::number(i) + "\"") +
            QByteArray(2048, ' ') + "<?xpacket end=\"w\"?>");
    return jpegtest::withSegments(jpeg, segments);
}

// count empty comment segments.
inline QByteArray manyComments(const QByteArray& jpeg, int count)
{
    QByteArray segments;
    const QByteArray empty = jpegtest::segment(0xFE, QByteArray());
    for (int i = 0; i < count; ++i)
        segments += empty;
    return jpegtest::withSegments(jpeg, segments);
}

// The frame header of an arithmetic-coded JPEG made to declare side x side.
inline QByteArray declaringSize(QByteArray jpeg, quint16 side)
{
    for (int at = 2; at + 9 < jpeg.size(); ++at) {
        const uchar code = uchar(jpeg[at + 1]);
        if (uchar(jpeg[at]) != 0xFF || code < 0xC0 || code > 0xCF || code == 0xC4 || code == 0xC8 ||
            code == 0xCC)
            continue;
        jpeg[at + 5] = char(side >> 8), jpeg[at + 6] = char(side & 0xFF);
        jpeg[at + 7] = char(side >> 8), jpeg[at + 8] = char(side & 0xFF);
        break;
    }
    return jpeg;
}

// A JPEG taken apart at its scans: the segments up to the frame header, and
// each scan with the table segments written before it, its header and its
// entropy-coded data, so that a scan copied elsewhere brings its tables.
struct ScanParts
{
    QByteArray head;
    std::vector<QByteArray> scans;
};

inline ScanParts splitScans(const QByteArray& jpeg)
{
    ScanParts parts;
    auto at = [&](int i) { return uchar(jpeg[i]); };
    int start = 2;
    int i = 2;
    while (i + 3 < jpeg.size() && at(i) == 0xFF) {
        const int code = at(i + 1);
        if (code == 0xD9) break;
        i += 2 + (at(i + 2) << 8 | at(i + 3));
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            parts.head = jpeg.left(i);
            start = i;
        }
        if (code != 0xDA) continue;
        while (i + 1 < jpeg.size() && !(at(i) == 0xFF && at(i + 1) != 0 && (at(i + 1) & 0xF8) != 0xD0))
            ++i;
        parts.scans.push_back(jpeg.mid(start, i - start));
        start = i;
    }
    return parts;
}

// The scans of `parts` with scan `repeated` given `times` more times after
// them, then `last` (a scan of the same kind from another picture coded
// alike), and the end marker.
inline QByteArray withRepeatedScan(const ScanParts& parts, int repeated, int times, const QByteArray& last)
{
    QByteArray jpeg = parts.head;
    for (const QByteArray& scan : parts.scans)
        jpeg += scan;
    for (int i = 0; i < times; ++i)
        jpeg += parts.scans[std::size_t(repeated)];
    return jpeg + last + QByteArray("\xFF\xD9", 2);
}

// A progressive grey JPEG of one flat 8 x 8 block whose frame declares
// width x height, its DC scan and AC scan followed by `emptyScans` more AC
// scans of no data, ten bytes each: every scan walks the whole picture
// declared.
inline QByteArray progressiveDeclaring(quint16 width, quint16 height, int emptyScans, bool arithmetic)
{
    static const jpeg_scan_info dcThenAc[] = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}};
    const QByteArray block =
        jpegtest::encode(8, 8, 1, JCS_GRAYSCALE, QByteArray(64, char(128)), [&](jpeg_compress_struct& info) {
            info.scan_info = dcThenAc;
            info.num_scans = 2;
            info.arith_code = arithmetic ? TRUE : FALSE;
        });
    ScanParts parts = splitScans(block);
    // The head ends with the frame header, 13 bytes for one component: its
    // sides follow the marker, the length and the precision.
    const int sof = parts.head.size() - 13;
    parts.head[sof + 5] = char(height >> 8), parts.head[sof + 6] = char(height & 0xFF);
    parts.head[sof + 7] = char(width >> 8), parts.head[sof + 8] = char(width & 0xFF);
    const QByteArray& ac = parts.scans[1];
    const QByteArray empty = ac.mid(ac.indexOf(QByteArray("\xFF\xDA", 2)), 10);
    QByteArray jpeg = parts.head + parts.scans[0] + ac;
    for (int i = 0; i < emptyScans; ++i)
        jpeg += empty;
    return jpeg + QByteArray("\xFF\xD9", 2);
}

// A packet naming the extension given, in parts as a writer splits it.
inline QByteArray withExtendedXmp(const QByteArray& jpeg, const QByteArray& extended)
{
    const QByteArray guid(32, 'A');
    QByteArray segments = xmpSegment(xmpPacket("xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" "
                                               "xmpNote:HasExtendedXMP=\"" +
                                               guid + "\""));
    constexpr int part = 65000;
    for (int offset = 0; offset < extended.size(); offset += part) {
        QByteArray payload("http://ns.adobe.com/xmp/extension/", 35);
        payload += guid;
        for (const int value : {extended.size(), offset})
            for (int shift = 24; shift >= 0; shift -= 8)
                payload.append(char((value >> shift) & 0xFF));
        segments += jpegtest::segment(0xE1, payload + extended.mid(offset, part));
    }
    return jpegtest::withSegments(jpeg, segments);
}

// An extension whose root binds `prefixes` namespaces around `frames` empty
// rdf:RDF elements.
inline QByteArray extendedXmpScopes(const QByteArray& jpeg, int prefixes, int frames)
{
    QByteArray extended = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"";
    for (int i = 0; i < prefixes; ++i)
        extended +=
            " xmlns:p" + QByteArray::number(i) + "=\"http://example.com/ns/" + QByteArray::number(i) + "/\"";
    extended += ">";
    for (int i = 0; i < frames; ++i)
        extended += "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>";
    return withExtendedXmp(jpeg, extended + "</x:xmpmeta>");
}

// An extension of one property holding `tags` empty elements.
inline QByteArray extendedXmpTags(const QByteArray& jpeg, int tags)
{
    QByteArray extended = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                          "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                          "rdf:about=\"\" xmlns:a=\"http://example.com/a/\"><a:b>";
    for (int i = 0; i < tags; ++i)
        extended += "<a/>";
    return withExtendedXmp(jpeg, extended + "</a:b></rdf:Description></rdf:RDF></x:xmpmeta>");
}

// An extension of one description with `attributes` properties as
// attributes (some 12 bytes each) and a title beside them.
inline QByteArray extendedXmpAttributes(const QByteArray& jpeg, int attributes)
{
    QByteArray extended = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                          "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                          "rdf:about=\"\" xmlns:a=\"http://example.com/a/\"";
    for (int i = 0; i < attributes; ++i)
        extended += " a:p" + QByteArray::number(i) + "=\"" + QByteArray::number(i % 10) + "\"";
    extended += "><a:title>Harbour</a:title></rdf:Description></rdf:RDF></x:xmpmeta>";
    return withExtendedXmp(jpeg, extended);
}

// An extension of one property whose value nests `declarations` elements,
// each binding a namespace of its own, around `elements` empty elements of
// no prefix.
inline QByteArray extendedXmpNestedScopes(const QByteArray& jpeg, int declarations, int elements)
{
    QByteArray extended = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                          "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                          "rdf:about=\"\" xmlns:a=\"http://example.com/a/\"><a:b>";
    for (int i = 0; i < declarations; ++i)
        extended += "<n xmlns:p" + QByteArray::number(i) + "=\"u:\">";
    for (int i = 0; i < elements; ++i)
        extended += "<e/>";
    for (int i = 0; i < declarations; ++i)
        extended += "</n>";
    return withExtendedXmp(jpeg, extended + "</a:b></rdf:Description></rdf:RDF></x:xmpmeta>");
}

// An extension of one description that binds `prefixes` namespaces after
// its own and holds `properties` elements of its own prefix, which Qt's
// reader finds below all of them, and a title.
inline QByteArray deepPrefixExtension(int prefixes, int properties)
{
    QByteArray extended = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                          "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                          "rdf:about=\"\" xmlns:a=\"http://example.com/a/\"";
    for (int i = 0; i < prefixes; ++i)
        extended += " xmlns:p" + QByteArray::number(i) + "=\"http://example.com/p/\"";
    extended += ">";
    for (int i = 0; i < properties; ++i) {
        const QByteArray name = "a:v" + QByteArray::number(i);
        extended += "<" + name + ">1</" + name + ">";
    }
    return extended + "<a:title>Harbour</a:title></rdf:Description></rdf:RDF></x:xmpmeta>";
}

// `jpeg` with an Exif segment whose IFD1 holds `thumbnail` (at most about
// 64 KB) as its JPEG thumbnail, and an IFD0 of the orientation alone.
inline QByteArray withExifThumbnail(const QByteArray& jpeg, const QByteArray& thumbnail)
{
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);
    auto word = [&](quint32 v) { tiff.append(char(v >> 8 & 0xFF)).append(char(v & 0xFF)); };
    auto longWord = [&](quint32 v) { word(v >> 16), word(v & 0xFFFF); };
    // IFD0 at 8 of one entry, then IFD1 at 26 with its two entries, and the
    // thumbnail after IFD1's next pointer.
    const quint32 ifd1 = 8 + 2 + 12 + 4;
    word(1);
    word(0x112), word(3), longWord(1), word(1), word(0);
    longWord(ifd1);
    const quint32 at = ifd1 + 2 + 2 * 12 + 4;
    word(2);
    word(0x201), word(4), longWord(1), longWord(at);
    word(0x202), word(4), longWord(1), longWord(quint32(thumbnail.size()));
    longWord(0);
    tiff += thumbnail;
    return jpegtest::withSegments(jpeg, jpegtest::segment(0xE1, QByteArray("Exif\0\0", 6) + tiff));
}

// A flat grey picture of width x height in two progressive scans (its DC,
// then all of its AC at full precision) as libjpeg writes it, with its AC
// scan repeated until the file has `scans`: every scan walks the whole
// picture and holds next to nothing.
inline QByteArray repeatedAcScans(int width, int height, int scans, bool arithmetic)
{
    static const jpeg_scan_info script[] = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}};
    const QByteArray flat =
        jpegtest::encode(width, height, 1, JCS_GRAYSCALE, QByteArray(width * height, char(90)),
                         [&](jpeg_compress_struct& info) {
                             info.scan_info = script;
                             info.num_scans = 2;
                             info.arith_code = arithmetic ? TRUE : FALSE;
                         });
    const ScanParts parts = splitScans(flat);
    return withRepeatedScan(parts, 1, scans - 3, parts.scans[1]);
}

// The scans of such a file that take its progression a step further, its
// DC and its first AC scan: the walks of every repeat are paid by the bytes.
constexpr int RepeatedAcSteps = 2;

inline QByteArray repeatedAcScans(int side, int scans, bool arithmetic = false)
{
    return repeatedAcScans(side, side, scans, arithmetic);
}

// A flat grey picture of side x side in the first `scans` scans of the
// longest progression libjpeg writes (at most 704): every coefficient first
// coded down to bit 10, then all of them refined a bit at a time. Every
// scan takes the progression a step further, walks the whole picture and
// holds next to nothing.
inline QByteArray bitByBitScans(int side, int scans, bool arithmetic)
{
    std::vector<jpeg_scan_info> script;
    for (int bit = 10; bit >= 0; --bit)
        for (int k = 0; k < 64; ++k) {
            jpeg_scan_info scan = {1, {0}, k, k, bit == 10 ? 0 : bit + 1, bit};
            script.push_back(scan);
        }
    script.resize(std::size_t(scans));
    return jpegtest::encode(side, side, 1, JCS_GRAYSCALE, QByteArray(side * side, char(90)),
                            [&](jpeg_compress_struct& info) {
                                info.scan_info = script.data();
                                info.num_scans = scans;
                                info.arith_code = arithmetic ? TRUE : FALSE;
                            });
}

} // namespace jpegcrafted
