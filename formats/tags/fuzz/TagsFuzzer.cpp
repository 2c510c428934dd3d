// Fuzz target of the tag engine. Every input is read as a TIFF structure and
// as an IPTC block (bare and inside a Photoshop resource); the readers must
// come back with the stream position they were given. What was read is
// written again (a directory with its EXIF child, the IPTC datasets) and must
// read back equal, but for the IPTC datasets read without a value, which the
// writer leaves out and reports; and the first eight bytes as a double go
// through the rational conversion.
#include "document/metadata/NodeTreeBridge.h"
#include "formats/tags/Rational.h"
#include "formats/tags/TagsFileStruct.h"

#include <QBuffer>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

using namespace Qorva::Document::FileFormat;
using Qorva::Document::MetaData;
using Qorva::Document::MetaDataSection;
using Qorva::Document::shared_ptr;

namespace {

void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

[[noreturn]] void Fail()
{
    std::abort();
}

struct Stream
{
    Stream(const QByteArray& bytes, quint16 order, QIODevice::OpenMode mode = QIODevice::ReadOnly)
        : data(bytes)
    {
        buffer.setBuffer(&data);
        buffer.open(mode);
        if (mode & QIODevice::WriteOnly) buffer.seek(buffer.size());
        tags = std::make_unique<TagsFileStruct>(&buffer, order);
    }
    QByteArray data;
    QBuffer buffer;
    std::unique_ptr<TagsFileStruct> tags;
};

// What the writer makes of a value, maker notes it keeps included.
bool Convert(const PDataNode& source, PDataNode target, quint16 order)
{
    return TagsFileStruct::ValueToDirectoryTag(source, target, order);
}

// A converted tag as WriteTag encodes it: the entry and its out-of-line bytes.
struct Encoded
{
    quint16 type = 0;
    quint32 count = 0;
    QByteArray bytes;
};

Encoded Encode(const PDataNode& tag)
{
    Stream entries(QByteArray(), 0x4D4D, QIODevice::ReadWrite);
    Stream data(QByteArray(), 0x4D4D, QIODevice::ReadWrite);
    const unsigned r = TagsFileStruct::WriteTag(tag, *entries.tags, *data.tags);
    Encoded e;
    e.type = quint16(tag.GetAttribute("Type").toUInt());
    e.count = tag.GetAttribute("Length").toUInt();
    e.bytes = r ? data.buffer.data() : entries.buffer.data().mid(8, 4);
    return e;
}

double Fraction(const QByteArray& b, int i, bool isSigned)
{
    auto word = [&](int at) {
        return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 |
               quint32(quint8(b[at + 2])) << 8 | quint32(quint8(b[at + 3]));
    };
    const quint32 n = word(8 * i);
    const quint32 d = word(8 * i + 4);
    return isSigned ? double(qint32(n)) / double(qint32(d)) : double(n) / double(d);
}

QByteArray WithoutTrailingZeros(QByteArray b)
{
    while (b.endsWith('\0'))
        b.chop(1);
    return b;
}

// Written once and read back, a value must encode as it did: byte values up
// to their zero padding, rationals within the conversion's tolerance.
bool SameWritten(const Encoded& a, const Encoded& b)
{
    if (a.type != b.type) return false;
    switch (a.type) {
    case 1:
    case 2:
    case 6:
    case 7:
        if (a.count > 4 && a.count != b.count) return false;
        return WithoutTrailingZeros(a.bytes) == WithoutTrailingZeros(b.bytes);
    case 5:
    case 10: {
        if (a.count != b.count || a.bytes.size() != b.bytes.size()) return false;
        for (quint32 i = 0; i < a.count; ++i) {
            const double x = Fraction(a.bytes, int(i), a.type == 10);
            const double y = Fraction(b.bytes, int(i), a.type == 10);
            if (std::isnan(x) || std::isnan(y)) return false;
            if (std::fabs(x - y) > 2e-4 * std::max(std::fabs(x), std::fabs(y)) + 1e-9) return false;
        }
        return true;
    }
    default:
        return a.count == b.count && a.bytes == b.bytes;
    }
}

// The pointer rows are written as ordinary values, but a reader follows them
// instead of storing them; their round trip is not one of values.
bool IsPointer(const PDataNode& tag)
{
    const int id = tag.GetAttribute("Id").toInt();
    return id == 34665 || id == 34853 || id == 40965;
}

void CheckDirectory(const PContainerNode& source, const PContainerNode& back, quint16 order)
{
    int written = 0;
    for (const PDataNode& node : source->dataNodes) {
        PDataNode tag;
        if (!Convert(node, tag, order) || IsPointer(tag)) continue;
        ++written;
        const PDataNode read = back.GetDataNode(tag->name);
        PDataNode again;
        if (read.isEmpty() || !Convert(read, again, order)) Fail();
        if (!SameWritten(Encode(tag), Encode(again))) Fail();
    }
    int readBack = 0;
    for (const PDataNode& node : back->dataNodes)
        readBack += IsPointer(node) ? 0 : 1;
    if (readBack != written) Fail();
}

void TiffRoundTrip(const PContainerNode& root, quint16 order)
{
    // Handles kept: a missing container is a fresh node that lives only as long as its handle.
    const PContainerNode sourceIfd0 = root.FindContainer("TMP/IFD0");
    const PContainerNode sourceExif = root.GetSubContainer("EXIF");
    PContainerNode ifd0("IFD0");
    for (const PDataNode& node : sourceIfd0->dataNodes)
        ifd0.AddNode(node);
    PContainerNode exif("EXIF");
    for (const PDataNode& node : sourceExif->dataNodes)
        exif.AddNode(node);
    if (exif) ifd0.AddNode(exif);

    QByteArray header =
        order == 0x4949 ? QByteArray("II\x2A\0\x08\0\0\0", 8) : QByteArray("MM\0\x2A\0\0\0\x08", 8);
    Stream out(header, order, QIODevice::ReadWrite);
    std::vector<unsigned> offsets;
    if (TagsFileStruct::SaveTiffIfd(ifd0, *out.tags, offsets, 0) == 0) return;
    Stream back(out.buffer.data(), order);
    PContainerNode again;
    if (!back.tags->ReadMetaData(again)) Fail();
    CheckDirectory(ifd0, again.FindContainer("TMP/IFD0"), order);
    CheckDirectory(exif, again.GetSubContainer("EXIF"), order);
}

QVariantList Values(const PDataNode& node)
{
    QVariantList values;
    for (const QVariant& v : node->values)
        values << v;
    return values;
}

void IptcRoundTrip(const PContainerNode& root)
{
    const PContainerNode iptc = root.GetSubContainer("IPTC");
    if (!iptc) return;
    shared_ptr<MetaData> metadata(new MetaData);
    PContainerNode top;
    top.AddNode(iptc);
    NodeContainerToMetaData(metadata, top);
    Stream out(QByteArray(), 0x4D4D, QIODevice::ReadWrite);
    const int size = out.tags->WriteIPTC(metadata);
    if (size != out.buffer.data().size()) Fail();
    Stream back(out.buffer.data(), 0x4D4D);
    PContainerNode again;
    if (!back.tags->ParseIPTC(again, 0, unsigned(size))) Fail();
    const PContainerNode readBack = again.GetSubContainer("IPTC");
    const bool utf8 = !readBack.GetDataNode("CodeCharacterSet").isEmpty();
    const QByteArrayList unwritten = UnwrittenIptcDatasets(metadata);
    for (const PDataNode& node : iptc->dataNodes) {
        unsigned id = 0;
        if (!GetIPTCId(MetaDataSection::Entry{node->name, QVariant(), QVariant()}, id)) continue;
        const PDataNode read = readBack.GetDataNode(node->name);
        // A dataset read without a value is left out, as an empty one would
        // be invalid data, and is reported as left out; any other goes back.
        const QVariantList values = Values(node);
        const bool valued =
            std::any_of(values.begin(), values.end(), [](const QVariant& v) { return v.isValid(); });
        if (valued == unwritten.contains("IPTC:" + node->name)) Fail();
        if (!valued) {
            if (!read.isEmpty()) Fail();
            continue;
        }
        QVariantList expected;
        for (const QVariant& v : values) {
            if (v.userType() == QMetaType::QString) {
                // Text goes out in the block's character set and ends at a zero.
                QByteArray bytes = utf8 ? v.toString().toUtf8() : v.toString().toLatin1();
                const int zero = bytes.indexOf('\0');
                if (zero >= 0) bytes.truncate(zero);
                expected << (utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes));
            } else {
                expected << v;
            }
        }
        // Record 1 keeps only the versions; the other envelope datasets are named, not stored.
        const bool envelope = (id >> 16) == 1 && (id & 0xFF) != 0;
        if (envelope) {
            if (read.GetAttribute("Id").toUInt() != id) Fail();
            continue;
        }
        if (Values(read) != expected) Fail();
    }
}

void CheckRational(const std::uint8_t* data, std::size_t size)
{
    if (size < 8) return;
    double x;
    std::memcpy(&x, data, 8);
    for (const Rational r : {FloatToRational(x), FloatToRational(float(x))}) {
        if (std::isnan(x)) {
            if (r.numerator != 0 || r.denominator != 1) Fail();
            continue;
        }
        if (r.denominator == 0) Fail();
    }
    // Within range the promised closeness holds, up to the best fraction 32 bits allow.
    if (std::fabs(x) >= 1e-2 && std::fabs(x) < 1e9) {
        const Rational r = FloatToRational(x);
        if (std::fabs(double(r) - x) > 1e-3 * std::fabs(x)) Fail();
    }
    const URational u(x);
    if (u.denominator == 0 && !std::isnan(x)) Fail();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (qInstallMessageHandler(&Silent), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const qint64 start = qint64(size / 3);

    Stream tiff(bytes, 0x4949);
    tiff.tags->Seek(quint64(start));
    PContainerNode root;
    tiff.tags->ReadMetaData(root);
    if (tiff.tags->Position() != start) Fail();
    const quint16 order = tiff.tags->ByteOrder();
    tiff.tags->ParseIPTC(root, 0, unsigned(size));
    if (tiff.tags->Position() != start || tiff.tags->ByteOrder() != order) Fail();

    Stream resource(bytes, 0x4D4D);
    PContainerNode fromResource;
    resource.tags->ReadIPTC(fromResource);

    TiffRoundTrip(root, 0x4949);
    TiffRoundTrip(root, 0x4D4D);
    IptcRoundTrip(root);
    IptcRoundTrip(fromResource);
    CheckRational(data, size);
    return 0;
}
