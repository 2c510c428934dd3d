// Stream operators and number encodings of the ICC format, the kinds of tags
// with their clone, destroy, read and write actions, and the kept bytes of
// tags of no known kind. Every read checks the element's own size before it
// reads or allocates, so a damaged profile can neither reach outside its
// element nor make the reader allocate more than the bytes it holds.
#include "color/xform/IccIO.h"

#include "color/cmm/Rounding.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cLUT.h"
#include "color/xform/cProfile.h"

#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <algorithm>

namespace Qorva {
namespace CMM {

namespace {

constexpr std::uint32_t kTypeText = Sig('t', 'e', 'x', 't');
// Accepted as an element type when reading plain text; WriteText writes kTypeText instead.
constexpr std::uint32_t kTypeCprt = Sig('c', 'p', 'r', 't');
constexpr std::uint32_t kTypeDesc = Sig('d', 'e', 's', 'c');
constexpr std::uint32_t kTypeMluc = Sig('m', 'l', 'u', 'c');
constexpr std::uint32_t kTypeXYZ = Sig('X', 'Y', 'Z', ' ');
// A second type value that ReadXYZ accepts; WriteObject writes only kTypeXYZ.
constexpr std::uint32_t kTypeXYZOld = 0x07C3B10C;
constexpr std::uint32_t kTypeSf32 = Sig('s', 'f', '3', '2');
constexpr std::uint32_t kTypeChrm = Sig('c', 'h', 'r', 'm');
constexpr std::uint32_t kTypeDtim = Sig('d', 't', 'i', 'm');

// Longest 'mluc' string read, in bytes.
constexpr std::uint32_t kMaxMlucBytes = 20480;

void MarkCorrupt(QDataStream& s)
{
    // QDataStream keeps its first error until resetStatus, so a ReadPastEnd that is already set is
    // not replaced. Callers should test for anything other than Ok, not for this one value.
    s.setStatus(QDataStream::ReadCorruptData);
}

// Writes in pieces of at most 128 bytes, so 300 zeros go out as 128, 128 and 44. A count of zero
// or less writes nothing and just reports the stream's state.
bool WriteZeros(QDataStream& s, int count)
{
    static const char zeros[128] = {};
    while (count > 0) {
        const int n = std::min(count, int(sizeof zeros));
        if (s.writeRawData(zeros, n) != n) return false;
        count -= n;
    }
    return s.status() == QDataStream::Ok;
}

// The element base of every known kind: a type of 0 is invalid everywhere, and
// an element shorter than its base is refused before anything is read.
bool ReadBase(sTagIO& io, icTagBase& base)
{
    // Eight bytes are the signature plus four reserved bytes. Once this test has passed, callers
    // can compute io.size - 8 without unsigned wrap-around.
    if (io.size < 8) {
        qCritical("Tag element of %u bytes is shorter than its header\n", io.size);
        MarkCorrupt(*io.stream);
        return false;
    }
    *io.stream >> base;
    // The status comes first, so that a short read is not reported as a zero type.
    if (io.stream->status() != QDataStream::Ok) return false;
    if (base.sig == 0) {
        qCritical("Bad icTagBase\n");
        MarkCorrupt(*io.stream);
        return false;
    }
    return true;
}

// Returns nothing, so readers join it to their null result with a comma expression. The stream is
// left marked corrupt, which is how the failure reaches code that looks only at the status.
void BadSignature(sTagIO& io, std::uint32_t type)
{
    qCritical("Bad tag signature %x found\n", type);
    MarkCorrupt(*io.stream);
}

// An element whose declared content does not fit in it.
bool Overrun(sTagIO& io, const char* what)
{
    qCritical("Invalid %s structure: data past the end of the tag element\n", what);
    MarkCorrupt(*io.stream);
    return false;
}

// Text ends at the first zero byte; without one, all bytes are taken. Padding after the terminator
// therefore never gets into the string.
QString Latin1UpToZero(const QByteArray& bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

// Picks the layout from the type inside the element, not from the tag's signature, so a text tag
// may hold any of the supported forms. The caller owns the returned string; null means failure,
// while an empty string is a valid result.
QString* ReadText(sTagIO& io)
{
    icTagBase base;
    if (!ReadBase(io, base)) return nullptr;
    QDataStream& s = *io.stream;
    if (base.sig == kTypeText || base.sig == kTypeCprt) {
        const std::uint32_t n = io.size - 8;
        // An element with nothing but its header is empty text, not an error.
        if (n == 0) return new QString();
        // Tests the element against the device's real length before allocating, so a false size in
        // the tag table cannot force a large buffer.
        if (!io.Holds(io.size)) {
            qCritical("Invalid plane text structure\n");
            MarkCorrupt(s);
            return nullptr;
        }
        QByteArray bytes(int(n), '\0');
        if (s.readRawData(bytes.data(), int(n)) != int(n)) {
            qCritical("Invalid plane text structure\n");
            MarkCorrupt(s);
            return nullptr;
        }
        return new QString(Latin1UpToZero(bytes));
    }
    if (base.sig == kTypeDesc) {
        std::uint32_t count = 0;
        s >> count;
        // The size test must stand before the subtraction: with a size below 12, io.size - 12
        // would wrap to a huge number and let any count through. Twelve is the 8-byte base plus
        // the count itself.
        if (io.size < 12 || count > io.size - 12) {
            qCritical("Invalid TextDescriptionType structure\n");
            MarkCorrupt(s);
            return nullptr;
        }
        if (count == 0) return s.status() == QDataStream::Ok ? new QString() : nullptr;
        QByteArray bytes(int(count), '\0');
        if (!io.Holds(12 + std::int64_t(count)) || s.readRawData(bytes.data(), int(count)) != int(count)) {
            qCritical("Invalid TextDescriptionType structure\n");
            MarkCorrupt(s);
            return nullptr;
        }
        return new QString(Latin1UpToZero(bytes));
    }
    if (base.sig == kTypeMluc) {
        std::uint32_t records = 0, recordSize = 0;
        s >> records >> recordSize;
        if (s.status() != QDataStream::Ok) return nullptr;
        // Records of another length are not parsed. The result is empty text with the stream still
        // Ok, so the profile can go on loading.
        if (recordSize != 12) return new QString();
        // The sum is done in 64 bits because the record count comes from the file. In 32 bits,
        // 0x40000000 records times 12 would wrap to 0 and pass the test.
        if (16 + std::uint64_t(records) * 12 > io.size) return Overrun(io, "multiLocalizedUnicode"), nullptr;
        std::uint32_t chosenLength = 0, chosenOffset = 0;
        std::uint16_t chosenCountry = 0;
        for (std::uint32_t i = 0; i < records; ++i) {
            std::uint16_t language = 0, country = 0;
            std::uint32_t length = 0, offset = 0;
            s >> language >> country >> length >> offset;
            if (s.status() != QDataStream::Ok) break;
            // The first record with a nonzero offset serves as a fallback, and a later one
            // replaces it only if its language is 0x656E. The scan stops once the chosen record
            // has country 0x5553, the pair WriteText writes.
            if (language == 0x656E || chosenOffset == 0) {
                chosenLength = length;
                chosenOffset = offset;
                chosenCountry = country;
            }
            if (chosenCountry == 0x5553) break;
        }
        if (s.status() != QDataStream::Ok || chosenOffset == 0 || chosenLength == 0) return new QString();
        // Offset and length are added in 64 bits for the same reason as above. The offset counts
        // from the start of the element, which is why the seek adds io.position.
        if (std::uint64_t(chosenOffset) + chosenLength > io.size)
            return Overrun(io, "multiLocalizedUnicode"), nullptr;
        if (!s.device()->seek(io.position + chosenOffset)) return new QString();
        // Length is in bytes and each unit takes two, so an odd last byte is dropped. At most
        // 10240 units are read, and longer text is cut there without an error.
        const std::uint32_t units = std::min(chosenLength, kMaxMlucBytes) / 2;
        QString text;
        text.reserve(int(units));
        for (std::uint32_t i = 0; i < units; ++i) {
            std::uint16_t u = 0;
            s >> u;
            text.append(QChar(u));
        }
        return s.status() == QDataStream::Ok ? new QString(text) : nullptr;
    }
    BadSignature(io, base.sig);
    return nullptr;
}

// Chooses among three layouts by tag and profile version. On success it returns io.object itself
// as a sign that all went well; no new object is made and ownership does not move.
void* WriteText(sTagIO& io, icTagSignature sig)
{
    QDataStream& s = *io.stream;
    const QString& text = *static_cast<const QString*>(io.object);
    const bool v4 = io.profile->FormatVersion() >= 0x04000000;
    // The 'targ' tag is plain text in every version, 'cprt' only before version 4. Other text tags
    // become a description before version 4 and a localized string from then on.
    const bool plain = sig == Sig('t', 'a', 'r', 'g') || (!v4 && sig == Sig('c', 'p', 'r', 't'));
    if (plain) {
        const QByteArray bytes = text.toLocal8Bit();
        s << icTagBase{kTypeText, {}};
        s.writeRawData(bytes.constData(), bytes.size());
        s << std::uint8_t(0);
    } else if (!v4) {
        const QByteArray bytes = text.toLocal8Bit();
        // The count includes the terminating zero, so a text of 3 bytes is stored with a count of
        // 4. ReadText relies on the count covering the bytes that follow it.
        s << icTagBase{kTypeDesc, {}} << std::uint32_t(bytes.size() + 1);
        s.writeRawData(bytes.constData(), bytes.size());
        s << std::uint8_t(0);
        WriteZeros(s, 78);
    } else {
        // Writes one record. Its offset of 28 is the 16 bytes up to the record table plus the
        // 12-byte record, and its length is in bytes: three UTF-16 units give length 6 and an
        // element of 34 bytes.
        s << icTagBase{kTypeMluc, {}} << std::uint32_t(1) << std::uint32_t(12) << std::uint16_t(0x656E)
          << std::uint16_t(0x5553) << std::uint32_t(2 * text.size()) << std::uint32_t(28);
        for (QChar c : text)
            s << std::uint16_t(c.unicode());
    }
    return s.status() == QDataStream::Ok ? const_cast<void*>(io.object) : nullptr;
}

sCIEXYZ* ReadXYZ(sTagIO& io)
{
    icTagBase base;
    if (!ReadBase(io, base)) return nullptr;
    if (base.sig != kTypeXYZ && base.sig != kTypeXYZOld) return BadSignature(io, base.sig), nullptr;
    // The 8-byte base and three 4-byte numbers make 20. Longer elements are accepted and only the
    // first triple is read.
    if (io.size < 20) return Overrun(io, "XYZ"), nullptr;
    icXYZNumber n;
    *io.stream >> n;
    if (io.stream->status() != QDataStream::Ok) return nullptr;
    auto* v = new sCIEXYZ;
    // This overload of Set also scales down values that are far too large, so the object may
    // differ from the stored numbers.
    Set(*v, n);
    return v;
}

mat33real_t* ReadChad(sTagIO& io)
{
    icTagBase base;
    if (!ReadBase(io, base)) return nullptr;
    if (base.sig != kTypeSf32) return BadSignature(io, base.sig), nullptr;
    // Nine 4-byte numbers after the base need 44 bytes. Up to 55 is allowed, which leaves room for
    // padding but not for another row of 12 bytes.
    if (io.size < 44 || io.size > 55) {
        qCritical("Bad array size of %lu entries.\n", (unsigned long)(io.size / 12));
        MarkCorrupt(*io.stream);
        return nullptr;
    }
    mat33real_t m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Stored row by row, in the same order WriteObject uses.
            std::int32_t v = 0;
            *io.stream >> v;
            m[i][j] = FromS15Fixed16(v);
        }
    if (io.stream->status() != QDataStream::Ok) return nullptr;
    return new mat33real_t(m);
}

sCIExyYTriple* ReadChrm(sTagIO& io)
{
    icTagBase base;
    if (!ReadBase(io, base)) return nullptr;
    if (base.sig != kTypeChrm) return BadSignature(io, base.sig), nullptr;
    std::uint16_t channels = 0, colorant = 0;
    *io.stream >> channels >> colorant;
    if (io.stream->status() != QDataStream::Ok) return nullptr;
    // The count is checked before the size because the 36 bytes required below hold only for three
    // channels: 8 for the base, 4 for the two counts and 3 times 8 for the pairs.
    if (channels != 3) {
        qCritical("Bad channels count %d.\n", int(channels));
        MarkCorrupt(*io.stream);
        return nullptr;
    }
    if (io.size < 36) return Overrun(io, "chromaticity"), nullptr;
    sCIExyY* p[3];
    // Allocated only after the size test, and freed below if the stream fails while the pairs are
    // read. The element stores just x and y, so Y is set to 1.
    auto* t = new sCIExyYTriple;
    p[0] = &t->Red, p[1] = &t->Green, p[2] = &t->Blue;
    for (sCIExyY* c : p) {
        std::int32_t x = 0, y = 0;
        *io.stream >> x >> y;
        *c = sCIExyY{FromS15Fixed16(x), FromS15Fixed16(y), 1.0f};
    }
    if (io.stream->status() != QDataStream::Ok) {
        delete t;
        return nullptr;
    }
    return t;
}

QDateTime* ReadCalt(sTagIO& io)
{
    icTagBase base;
    if (!ReadBase(io, base)) return nullptr;
    if (base.sig != kTypeDtim) return BadSignature(io, base.sig), nullptr;
    // The base and six 16-bit fields make 20 bytes.
    if (io.size < 20) return Overrun(io, "dateTime"), nullptr;
    icDateTimeNumber d;
    *io.stream >> d;
    if (io.stream->status() != QDataStream::Ok) return nullptr;
    auto* v = new QDateTime;
    Set(*v, d);
    return v;
}

cGammaTable* ReadCurve(sTagIO& io)
{
    auto* c = new cGammaTable;
    // Load does its own parsing of the element, base included. A table it rejects is deleted here,
    // so callers never see a half-loaded one.
    if (!c->Load(io)) {
        delete c;
        return nullptr;
    }
    return c;
}

cLUT* ReadLUT(sTagIO& io)
{
    auto* l = new cLUT;
    if (!l->Load(io)) {
        delete l;
        return nullptr;
    }
    // Run only after a successful Load, so every LUT that comes from a file has had its evaluators
    // calculated before it is handed out.
    l->CalcEvaluators();
    return l;
}

sUnknownTag* ReadUnknown(sTagIO& io)
{
    // Read in pieces so that a huge declared size costs only the bytes that exist.
    std::vector<std::uint8_t> bytes;
    // The whole element is kept, base included, and no type is checked. This lets WriteObject put
    // the same bytes back unchanged.
    std::uint32_t left = io.size;
    char piece[4096];
    while (left > 0) {
        const int want = int(std::min<std::uint32_t>(left, sizeof piece));
        const int got = io.stream->readRawData(piece, want);
        // Ends on an error or at the end of the data. With a declared size of 10000 and 5000 bytes
        // left, the pieces are 4096 and 904, and the tag keeps 5000.
        if (got <= 0) break;
        bytes.insert(bytes.end(), piece, piece + got);
        left -= std::uint32_t(got);
        if (got < want) break;
    }
    // Must come before Create, which ends the program when given a size of zero.
    if (bytes.empty()) return nullptr;
    // Only the bytes the file had are kept: a short element is kept short.
    if (io.stream->status() == QDataStream::ReadPastEnd) io.stream->resetStatus();
    sUnknownTag* t = sUnknownTag::Create(bytes.size());
    // Create only reserves room; the swap hands over the bytes without copying them.
    t->bytes.swap(bytes);
    return t;
}

template <class T> void* Clone(const void* source)
{
    // A null source gives a default-constructed object, so cloning null is a way to make a new
    // tag. The caller owns the result.
    return source ? new T(*static_cast<const T*>(source)) : new T();
}

template <class T> void Destroy(void* object)
{
    // T must be the type the object was created with, since the void pointer carries no type.
    // Deleting null does nothing.
    delete static_cast<T*>(object);
}

// Each case writes the element's type first and then its content, in the order the matching reader
// expects. As in WriteText, the returned pointer is io.object and only signals success.
void* WriteObject(sTagIO& io, eTagKind kind)
{
    QDataStream& s = *io.stream;
    switch (kind) {
    case TagKindXYZ: {
        icXYZNumber n;
        Set(n, *static_cast<const sCIEXYZ*>(io.object));
        s << icTagBase{kTypeXYZ, {}} << n;
        break;
    }
    case TagKindChad: {
        const mat33real_t& m = *static_cast<const mat33real_t*>(io.object);
        s << icTagBase{kTypeSf32, {}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                s << ToS15Fixed16(m[i][j]);
        break;
    }
    case TagKindChrm: {
        const sCIExyYTriple& t = *static_cast<const sCIExyYTriple*>(io.object);
        s << icTagBase{kTypeChrm, {}} << std::uint16_t(3) << std::uint16_t(0);
        // Only x and y are stored; Y is lost on writing and comes back as 1 from ReadChrm.
        for (const sCIExyY* c : {&t.Red, &t.Green, &t.Blue})
            s << ToS15Fixed16(c->x) << ToS15Fixed16(c->y);
        break;
    }
    case TagKindCalt: {
        icDateTimeNumber d;
        Set(d, *static_cast<const QDateTime*>(io.object));
        s << icTagBase{kTypeDtim, {}} << d;
        break;
    }
    case TagKindCurve:
        // Curves and LUTs write their whole element themselves, so no base is written here.
        if (!static_cast<const cGammaTable*>(io.object)->Save(io)) return nullptr;
        break;
    case TagKindLUT:
        if (!static_cast<const cLUT*>(io.object)->Save(io)) return nullptr;
        break;
    case TagKindUnknown: {
        const sUnknownTag& t = *static_cast<const sUnknownTag*>(io.object);
        // No base is written, because the kept bytes already begin with it.
        if (s.writeRawData(reinterpret_cast<const char*>(t.bytes.data()), int(t.bytes.size())) !=
            int(t.bytes.size()))
            return nullptr;
        break;
    }
    // Writes nothing: Tag2ClassAction sends text to WriteText before it gets here.
    case TagKindText:
        break;
    }
    return s.status() == QDataStream::Ok ? const_cast<void*>(io.object) : nullptr;
}

} // namespace

QDataStream& operator<<(QDataStream& s, const icXYZNumber& v)
{
    return s << v.X << v.Y << v.Z;
}

QDataStream& operator>>(QDataStream& s, icXYZNumber& v)
{
    return s >> v.X >> v.Y >> v.Z;
}

QDataStream& operator<<(QDataStream& s, const icDateTimeNumber& v)
{
    return s << v.year << v.month << v.day << v.hours << v.minutes << v.seconds;
}

QDataStream& operator>>(QDataStream& s, icDateTimeNumber& v)
{
    return s >> v.year >> v.month >> v.day >> v.hours >> v.minutes >> v.seconds;
}

QDataStream& operator<<(QDataStream& s, const icHeader& h)
{
    // The order of the fields is the file layout, and the reader below must keep the same order.
    // The two byte arrays go out raw, since a length prefix would shift everything after them.
    s << h.size << h.cmmId << h.version << h.deviceClass << h.colorSpace << h.pcs << h.date << h.magic
      << h.platform << h.flags << h.manufacturer << h.model << h.attributes[0] << h.attributes[1]
      << h.renderingIntent << h.illuminant << h.creator;
    s.writeRawData(reinterpret_cast<const char*>(h.profileID), 16);
    s.writeRawData(reinterpret_cast<const char*>(h.reserved), 28);
    return s;
}

QDataStream& operator>>(QDataStream& s, icHeader& h)
{
    s >> h.size >> h.cmmId >> h.version >> h.deviceClass >> h.colorSpace >> h.pcs >> h.date >> h.magic >>
        h.platform >> h.flags >> h.manufacturer >> h.model >> h.attributes[0] >> h.attributes[1] >>
        h.renderingIntent >> h.illuminant >> h.creator;
    // readRawData reports a short read through its return value, so the status is set by hand.
    if (s.readRawData(reinterpret_cast<char*>(h.profileID), 16) != 16 ||
        s.readRawData(reinterpret_cast<char*>(h.reserved), 28) != 28)
        s.setStatus(QDataStream::ReadPastEnd);
    // A short header and a wrong magic number both end in a failed status, so callers need to
    // check only the stream.
    if (s.status() != QDataStream::Ok || h.magic != kMagicNumber) {
        MarkCorrupt(s);
        qCritical("Corrupted profile header\n");
    }
    return s;
}

QDataStream& operator<<(QDataStream& s, const icTag& v)
{
    return s << v.sig << v.offset << v.size;
}

QDataStream& operator>>(QDataStream& s, icTag& v)
{
    return s >> v.sig >> v.offset >> v.size;
}

QDataStream& operator<<(QDataStream& s, const icTagBase& v)
{
    s << v.sig;
    // Four raw bytes complete the 8-byte base that ReadBase requires.
    s.writeRawData(reinterpret_cast<const char*>(v.reserved), 4);
    return s;
}

QDataStream& operator>>(QDataStream& s, icTagBase& v)
{
    s >> v.sig;
    if (s.readRawData(reinterpret_cast<char*>(v.reserved), 4) != 4) s.setStatus(QDataStream::ReadPastEnd);
    return s;
}

std::int32_t ToS15Fixed16(float v)
{
    // 16 bits hold the fraction, so 1.0 becomes 65536, 0.5 becomes 32768 and -1.0 becomes -65536.
    return RoundToInt32(double(v * 65536.0f));
}

float FromS15Fixed16(std::int32_t v)
{
    // 98304 gives 1.5. A float has 24 significant bits, so large values lose their lowest fraction
    // bits.
    return float(v) / 65536.0f;
}

// Divides by ten until at least one component is 2 or less. 96.42, 100, 82.49 takes two rounds and
// ends near 0.9642, 1, 0.8249. A triple with one small component, such as 50, 1.5, 40, is left as
// it is.
void Set(sCIEXYZ& out, const icXYZNumber& in)
{
    out.X = FromS15Fixed16(in.X);
    out.Y = FromS15Fixed16(in.Y);
    out.Z = FromS15Fixed16(in.Z);
    // Some writers give XYZ in percent.
    while (out.X > 2 && out.Y > 2 && out.Z > 2) {
        out.X *= 0.1f;
        out.Y *= 0.1f;
        out.Z *= 0.1f;
    }
}

// Takes the numbers as stored, without the scaling of the sCIEXYZ overload.
void Set(vec3real_t& out, const icXYZNumber& in)
{
    out[0] = FromS15Fixed16(in.X);
    out[1] = FromS15Fixed16(in.Y);
    out[2] = FromS15Fixed16(in.Z);
}

void Set(icXYZNumber& out, const sCIEXYZ& in)
{
    out.X = ToS15Fixed16(in.X);
    out.Y = ToS15Fixed16(in.Y);
    out.Z = ToS15Fixed16(in.Z);
}

void Set(icXYZNumber& out, const vec3real_t& in)
{
    out.X = ToS15Fixed16(in[0]);
    out.Y = ToS15Fixed16(in[1]);
    out.Z = ToS15Fixed16(in[2]);
}

void Set(icDateTimeNumber& out, const QDateTime& in)
{
    // A null date is written as six zeros.
    if (in.isNull()) {
        out = icDateTimeNumber{};
        return;
    }
    const QDate d = in.date();
    const QTime t = in.time();
    out.year = std::uint16_t(d.year());
    out.month = std::uint16_t(d.month());
    out.day = std::uint16_t(d.day());
    // QTime returns -1 for the parts of an invalid time, which as an unsigned 16-bit number would
    // be 65535; it is stored as 0 instead.
    out.hours = std::uint16_t(t.hour() < 0 ? 0 : t.hour());
    out.minutes = std::uint16_t(t.minute() < 0 ? 0 : t.minute());
    out.seconds = std::uint16_t(t.second() < 0 ? 0 : t.second());
}

void Set(QDateTime& out, const icDateTimeNumber& in)
{
    // The fields are taken as local time. Values outside the calendar, such as month 13, give an
    // invalid QDate rather than a failed read.
    out = QDateTime(QDate(in.year, in.month, in.day), QTime(in.hours, in.minutes, in.seconds, 0),
                    Qt::LocalTime);
}

// True when the given number of bytes, counted from the start of the element, fits both the
// declared size and the device. With position 100 and a device of 140 bytes, 50 bytes do not fit
// even if the declared size allows them. Sequential devices have no known length, so there only
// the declared size counts.
bool sTagIO::Holds(std::int64_t bytes) const
{
    if (bytes > std::int64_t(size)) return false;
    const QIODevice* d = stream ? stream->device() : nullptr;
    if (d && !d->isSequential() && position + bytes > d->size()) return false;
    return true;
}

bool WriteAlignment(QDataStream& stream)
{
    const qint64 pos = stream.device()->pos();
    // Pads to the next multiple of four of the device position: position 10 needs 2 bytes. The
    // outer remainder turns the 4 that an aligned position such as 12 would give into 0.
    const int pad = int((4 - pos % 4) % 4);
    if (pad == 0) return true;
    return WriteZeros(stream, pad);
}

// Returns a tag with its size set but its byte vector still empty; the caller must fill it. A size
// of zero ends the program through qFatal.
sUnknownTag* sUnknownTag::Create(unsigned long size)
{
    if (size == 0) qFatal("create_sUnknownTag: Block size not defined\n");
    auto* t = new sUnknownTag;
    t->size = std::uint32_t(size);
    t->bytes.reserve(std::max<unsigned long>(size, 4));
    return t;
}

sUnknownTag* sUnknownTag::Create(const sUnknownTag& other)
{
    // The check word is tested before copying, so a pointer to some other kind of object stops the
    // program instead of being cloned.
    if (other.check != kCheckWord) qFatal("destroy_sUnknownTag: invalid memory block\n");
    return new sUnknownTag(other);
}

// The tag's signature alone decides the C++ type behind a void pointer. Clone, destroy, read and
// write all go through this mapping, so moving a signature to another kind changes the type for
// all four at once.
eTagKind KindOfTag(icTagSignature s)
{
    switch (s) {
    case Sig('c', 'p', 'r', 't'):
    case Sig('d', 'e', 's', 'c'):
    case Sig('d', 'm', 'd', 'd'):
    case Sig('d', 'm', 'n', 'd'):
    case Sig('t', 'a', 'r', 'g'):
    case Sig('v', 'u', 'e', 'd'):
        return TagKindText;
    case Sig('b', 'X', 'Y', 'Z'):
    case Sig('b', 'k', 'p', 't'):
    case Sig('g', 'X', 'Y', 'Z'):
    case Sig('r', 'X', 'Y', 'Z'):
    case Sig('w', 't', 'p', 't'):
        return TagKindXYZ;
    case Sig('c', 'h', 'a', 'd'):
        return TagKindChad;
    case Sig('b', 'T', 'R', 'C'):
    case Sig('g', 'T', 'R', 'C'):
    case Sig('k', 'T', 'R', 'C'):
    case Sig('r', 'T', 'R', 'C'):
        return TagKindCurve;
    case Sig('A', '2', 'B', '0'):
    case Sig('A', '2', 'B', '1'):
    case Sig('A', '2', 'B', '2'):
    case Sig('B', '2', 'A', '0'):
    case Sig('B', '2', 'A', '1'):
    case Sig('B', '2', 'A', '2'):
    case Sig('g', 'a', 'm', 't'):
    case Sig('p', 'r', 'e', '0'):
    case Sig('p', 'r', 'e', '1'):
    case Sig('p', 'r', 'e', '2'):
        return TagKindLUT;
    case Sig('c', 'h', 'r', 'm'):
        return TagKindChrm;
    case Sig('c', 'a', 'l', 't'):
        return TagKindCalt;
    default:
        // Signatures not listed are kept as raw bytes and survive a read and write unchanged.
        return TagKindUnknown;
    }
}

// The meaning of object depends on the action: the tag's own object for clone and destroy, an
// sTagIO for read and write. Clone and read return a new object that the caller owns and must
// destroy under a signature of the same kind. Destroy returns null, and so does a failed read or
// write.
void* Tag2ClassAction(icTagSignature signature, eTagAction action, void* object, unsigned long argument)
{
    const eTagKind kind = KindOfTag(signature);
    switch (action) {
    case TagClone:
        switch (kind) {
        case TagKindText:
            return Clone<QString>(object);
        case TagKindXYZ:
            return Clone<sCIEXYZ>(object);
        case TagKindChad:
            return Clone<mat33real_t>(object);
        case TagKindCurve:
            return Clone<cGammaTable>(object);
        case TagKindLUT:
            return Clone<cLUT>(object);
        case TagKindChrm:
            return Clone<sCIExyYTriple>(object);
        case TagKindCalt:
            return Clone<QDateTime>(object);
        case TagKindUnknown:
            // Unlike the other kinds, an unknown tag has no default form: a null object leads to
            // Create(0), which stops the program.
            return object ? sUnknownTag::Create(*static_cast<const sUnknownTag*>(object))
                          : sUnknownTag::Create(0ul);
        }
        return nullptr;
    case TagDestroy:
        switch (kind) {
        case TagKindText:
            Destroy<QString>(object);
            break;
        case TagKindXYZ:
            Destroy<sCIEXYZ>(object);
            break;
        case TagKindChad:
            Destroy<mat33real_t>(object);
            break;
        case TagKindCurve:
            Destroy<cGammaTable>(object);
            break;
        case TagKindLUT:
            Destroy<cLUT>(object);
            break;
        case TagKindChrm:
            Destroy<sCIExyYTriple>(object);
            break;
        case TagKindCalt:
            Destroy<QDateTime>(object);
            break;
        case TagKindUnknown:
            Destroy<sUnknownTag>(object);
            break;
        }
        return nullptr;
    case TagRead: {
        sTagIO& io = *static_cast<sTagIO*>(object);
        // Set before any reader runs, because all their bounds tests rest on it. The stream and
        // the element's position must already be filled in by the caller.
        io.size = std::uint32_t(argument);
        switch (kind) {
        case TagKindText:
            return ReadText(io);
        case TagKindXYZ:
            return ReadXYZ(io);
        case TagKindChad:
            return ReadChad(io);
        case TagKindCurve:
            return ReadCurve(io);
        case TagKindLUT:
            return ReadLUT(io);
        case TagKindChrm:
            return ReadChrm(io);
        case TagKindCalt:
            return ReadCalt(io);
        case TagKindUnknown:
            return ReadUnknown(io);
        }
        return nullptr;
    }
    case TagWrite: {
        sTagIO& io = *static_cast<sTagIO*>(object);
        // For text, a nonzero argument replaces the signature when the layout is chosen: passing
        // 'targ' writes a description as plain text. The other kinds ignore the argument when
        // writing.
        if (kind == TagKindText) return WriteText(io, icTagSignature(argument ? argument : signature));
        return WriteObject(io, kind);
    }
    }
    return nullptr;
}

} // namespace CMM
} // namespace Qorva
