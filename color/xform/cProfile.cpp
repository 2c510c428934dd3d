// The in-memory ICC profile: header fields, owned tag objects, the cached
// media points, the product-name queries, and reading and writing profiles
// from streams, memory blocks, buffers and files.
#include "color/xform/cProfile.h"

#include "color/cmm/Md5.h"
#include "color/cmm/WhitePoint.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cLUT.h"
#include "pixels/base/SwapMembers.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace Qorva {
namespace CMM {

namespace {

const int s_profileMetaType = qRegisterMetaType<cProfile::ptr_t>("Qorva::CMM::cProfile::ptr_t");

constexpr std::uint32_t kVersion4 = 0x04000000;
constexpr std::uint32_t kHeaderSize = 128;
constexpr int kIOPiece = 1024;
// What the tags of one profile may read together: its own bytes a few times
// over. An element counts its bytes once however many entries name it (the
// three tone curves, the rendering intents of one table): they share what
// is read for the first of them, and a table's grid is decoded once for
// every element placed over its bytes. Each entry counts at least the
// samples a few bytes of a curve become, so that entries naming the same
// bytes thousands of times cost no more than a few copies of the profile,
// and a small profile may always read a few megabytes.
constexpr std::int64_t kTagReadsPerProfileByte = 4;
constexpr std::int64_t kLeastTagCharge = 8192;
constexpr std::int64_t kLeastTagBudget = std::int64_t(4) << 20;

// Tags that only describe the profile, and the media white, whose absence
// has a default (D50): a damaged one is left out and the profile stays usable,
// as it would be without the tag.
bool IsOptionalTag(icTagSignature sig)
{
    return KindOfTag(sig) == TagKindText || sig == Tags::wtpt;
}

void LeaveOut(const icTag& t, const QString& name)
{
    qCritical("Damaged tag %X left out of '%s' profile\n", t.sig, qPrintable(name));
}

// Majors of the published ICC.1 formats; a later one may lay out its tags differently.
bool IsKnownVersion(std::uint32_t version)
{
    const std::uint32_t major = version >> 24;
    return major == 2 || major == 4;
}

void Corrupt(QDataStream& s, const QString& name)
{
    if (s.status() != QDataStream::Ok) return;
    s.setStatus(QDataStream::ReadCorruptData);
    qCritical("Corrupted '%s' profile structure\n", qPrintable(name));
}

// The tags by which a transform converts colours: the lookup tables, and the
// colorants and tone curves of a matrix-shaper.
constexpr icTagSignature kLutTags[] = {
    Sig('A', '2', 'B', '0'), Sig('A', '2', 'B', '1'), Sig('A', '2', 'B', '2'), Sig('B', '2', 'A', '0'),
    Sig('B', '2', 'A', '1'), Sig('B', '2', 'A', '2'), Sig('D', '2', 'B', '0'), Sig('B', '2', 'D', '0')};
constexpr icTagSignature kColorants[] = {Sig('r', 'X', 'Y', 'Z'), Sig('g', 'X', 'Y', 'Z'),
                                         Sig('b', 'X', 'Y', 'Z')};
constexpr icTagSignature kCurves[] = {Sig('r', 'T', 'R', 'C'), Sig('g', 'T', 'R', 'C'),
                                      Sig('b', 'T', 'R', 'C'), Sig('k', 'T', 'R', 'C')};

// A colorant or white read back from s15Fixed16 differs from one computed in
// floating point by a few units of 1/65536; profiles of the same colour space
// made by different tools differ by up to about 0.001 (the rounding of their
// primaries). Other primaries differ by far more.
constexpr float kXYZTolerance = 0.002f;
// Tone curves are compared at 17 points, in 16-bit units: tables of 1024 or
// 4096 entries and parametric curves of the same function agree to a unit or
// two, while a pure gamma 2.2 departs from the sRGB curve by up to about 260.
constexpr int kCurveTolerance = 64;

bool CloseXYZ(const sCIEXYZ& a, const sCIEXYZ& b)
{
    return std::fabs(a.X - b.X) <= kXYZTolerance && std::fabs(a.Y - b.Y) <= kXYZTolerance &&
           std::fabs(a.Z - b.Z) <= kXYZTolerance;
}

bool CloseCurves(const cGammaTable& a, const cGammaTable& b)
{
    for (int i = 0; i <= 16; ++i) {
        const std::uint16_t x = std::uint16_t(std::min(65535, i * 4096));
        if (std::abs(int(a.Interp(x)) - int(b.Interp(x))) > kCurveTolerance) return false;
    }
    return true;
}

} // namespace

cProfile::cProfile()
    : m_deviceClass(0xFFFFFFFFu), m_colorSpace(Sig('R', 'G', 'B', ' ')), m_pcs(Sig('X', 'Y', 'Z', ' ')),
      m_renderingIntent(0), m_illuminant{kD50X, kD50Y, kD50Z}, m_mediaWhite{kD50X, kD50Y, kD50Z},
      m_mediaBlack{0, 0, 0}, m_version(0x02300000), m_flags(0), m_attributes(0),
      m_cmm(Sig('Q', 'R', 'V', 'A')), m_platform(Sig('A', 'P', 'P', 'L')),
      m_manufacturer(Sig('Q', 'R', 'V', 'A')), m_model(0), m_creator(Sig('Q', 'R', 'V', 'A')), m_profileID{}
{
}

cProfile::cProfile(const cProfile& o)
    : RefCounted<MultiThreadedLocks>(o), m_deviceClass(o.m_deviceClass), m_colorSpace(o.m_colorSpace),
      m_pcs(o.m_pcs), m_renderingIntent(o.m_renderingIntent), m_illuminant(o.m_illuminant),
      m_mediaWhite(o.m_mediaWhite), m_mediaBlack(o.m_mediaBlack), m_version(o.m_version), m_flags(o.m_flags),
      m_attributes(o.m_attributes), m_cmm(o.m_cmm), m_platform(o.m_platform),
      m_manufacturer(o.m_manufacturer), m_model(o.m_model), m_creator(o.m_creator), m_created(o.m_created),
      m_readBytes(o.m_readBytes)
{
    std::memcpy(m_profileID, o.m_profileID, sizeof m_profileID);
    // Tags that share an element in the source share its copy.
    std::map<const void*, void*> copies;
    for (const auto& [sig, object] : o.m_tags) {
        void*& copy = copies[object];
        if (!copy) copy = Tag2ClassAction(sig, TagClone, object, 0);
        m_tags.emplace(sig, copy);
    }
}

cProfile::~cProfile()
{
    DestroyTags();
}

void cProfile::DestroyTags()
{
    std::set<const void*> destroyed;
    for (auto& [sig, object] : m_tags)
        if (destroyed.insert(object).second) Tag2ClassAction(sig, TagDestroy, object, 0);
    m_tags.clear();
}

bool cProfile::HeldElsewhere(icTagSignature sig, const void* object) const
{
    for (const auto& [other, held] : m_tags)
        if (held == object && other != sig) return true;
    return false;
}

void cProfile::swap(cProfile& o)
{
    SwapMembers(*this, o, &cProfile::m_deviceClass, &cProfile::m_colorSpace, &cProfile::m_pcs,
                &cProfile::m_renderingIntent, &cProfile::m_illuminant, &cProfile::m_mediaWhite,
                &cProfile::m_mediaBlack, &cProfile::m_version, &cProfile::m_flags, &cProfile::m_attributes,
                &cProfile::m_cmm, &cProfile::m_platform, &cProfile::m_manufacturer, &cProfile::m_model,
                &cProfile::m_creator, &cProfile::m_created, &cProfile::m_profileID, &cProfile::m_tags,
                &cProfile::m_readBytes);
}

void cProfile::SetProfileID(const unsigned char* id)
{
    Changed();
    std::memcpy(m_profileID, id, sizeof m_profileID);
}

const void* cProfile::GetTag(icTagSignature sig) const
{
    const auto it = m_tags.find(sig);
    return it == m_tags.end() ? nullptr : it->second;
}

void cProfile::SetTag(icTagSignature sig, void* object, bool skipRefresh)
{
    Changed();
    auto it = m_tags.find(sig);
    if (it != m_tags.end()) {
        if (!HeldElsewhere(sig, it->second)) Tag2ClassAction(sig, TagDestroy, it->second, 0);
        it->second = object;
    } else {
        m_tags.emplace(sig, object);
    }
    if (!skipRefresh) RefreshAfterSet(sig);
}

void cProfile::RefreshAfterSet(icTagSignature sig)
{
    if (sig == Tags::wtpt || sig == Tags::bkpt || sig == Tags::chad) InitMemberTags(sig);
}

void cProfile::InitMemberTags(icTagSignature sig)
{
    const bool white = sig != Tags::bkpt;
    const bool black = sig != Tags::wtpt;
    if (m_version < kVersion4 && sig == Tags::chad) return;
    const sCIEXYZ* w = Tag<sCIEXYZ>(Tags::wtpt);
    const sCIEXYZ* b = Tag<sCIEXYZ>(Tags::bkpt);
    const sCIEXYZ newWhite = w ? *w : sCIEXYZ{kD50X, kD50Y, kD50Z};
    const sCIEXYZ newBlack = b ? *b : sCIEXYZ{0, 0, 0};
    if (m_version < kVersion4) {
        if (white) m_mediaWhite = newWhite;
        if (black) m_mediaBlack = newBlack;
        return;
    }
    // Version 4 tags hold adapted points: undo the adaptation.
    mat33real_t m = mat33real_t::Identity();
    if (const mat33real_t* chad = Tag<mat33real_t>(Tags::chad))
        m = *chad;
    else if (m_deviceClass == Sig('m', 'n', 't', 'r') || (m_flags & 1))
        AdaptationMatrix(m, newWhite, m_illuminant, nullptr);
    mat33real_t inverse;
    // A singular matrix leaves the points unadapted.
    if (!m.Inverse(inverse)) inverse = mat33real_t::Identity();
    auto apply = [&inverse](const sCIEXYZ& p) {
        const vec3real_t r = inverse * vec3real_t{{p.X, p.Y, p.Z}};
        return sCIEXYZ{r[0], r[1], r[2]};
    };
    if (white) m_mediaWhite = apply(newWhite);
    if (black) m_mediaBlack = apply(newBlack);
}

QString cProfile::TakeCopyright() const
{
    const QString* t = Tag<QString>(Tags::cprt);
    return t ? *t : QString();
}

QString cProfile::TakeProductName() const
{
    auto text = [this](icTagSignature sig) {
        const QString* t = Tag<QString>(sig);
        return t ? *t : QString();
    };
    auto withoutLink = [](const QString& s) {
        return s.contains(QLatin1String("http"), Qt::CaseInsensitive) ? QString() : s;
    };
    QString D = text(Tags::desc);
    if (D.startsWith(QLatin1String("Copyrig"))) D.clear();
    const QString M = withoutLink(text(Tags::dmnd));
    if (!D.isEmpty()) {
        if (M.isEmpty() || D.contains(M, Qt::CaseInsensitive)) return D;
        return QStringLiteral("%1 - %2").arg(M, D);
    }
    const QString Mo = withoutLink(text(Tags::dmdd));
    if (M.isEmpty() || Mo.size() > 30 || Mo.startsWith(M.left(8))) return Mo;
    return QStringLiteral("%1 - %2").arg(Mo, M);
}

bool cProfile::Load(QDataStream& s, QString name)
{
    icHeader h;
    s >> h;
    if (s.status() != QDataStream::Ok || h.size < kHeaderSize) {
        s.setStatus(QDataStream::ReadCorruptData);
        qCritical("Invalid '%s' profile header\n", qPrintable(name));
        return false;
    }
    if (!IsKnownVersion(h.version)) {
        s.setStatus(QDataStream::ReadCorruptData);
        qCritical("Unsupported version %u of '%s' profile\n", unsigned(h.version >> 24), qPrintable(name));
        return false;
    }
    Changed();
    // The bytes are kept only for a profile read whole: every tag within the
    // size its header states, none left out.
    bool whole = true;
    m_deviceClass = h.deviceClass;
    m_colorSpace = h.colorSpace;
    m_pcs = h.pcs;
    m_renderingIntent = icRenderingIntent(h.renderingIntent);
    m_version = h.version;
    m_flags = h.flags;
    m_attributes = h.attributes[0];
    m_cmm = h.cmmId;
    m_platform = h.platform;
    m_manufacturer = h.manufacturer;
    m_model = h.model;
    m_creator = h.creator;
    Set(m_created, h.date);
    Set(m_illuminant, h.illuminant);
    std::memcpy(m_profileID, h.profileID, sizeof m_profileID);

    std::int32_t count = 0;
    s >> count;
    if (s.status() != QDataStream::Ok || count < 0 || 128 + 12 * std::int64_t(count) > std::int64_t(h.size)) {
        Corrupt(s, name);
        return false;
    }
    // The budget is charged as the table is read, so that a table of a
    // hundred thousand entries ends at the first entries beyond it.
    QIODevice* d = s.device();
    const std::int64_t held =
        d->isSequential() ? std::int64_t(h.size) : std::min<std::int64_t>(h.size, d->size());
    const std::int64_t budget = std::max(kLeastTagBudget, held * kTagReadsPerProfileByte);
    std::int64_t charged = 0;
    std::set<std::pair<std::uint32_t, std::uint32_t>> counted; // the elements whose bytes are charged
    // The table is read entry by entry: a count the data cannot back ends at
    // the stream's end instead of reserving memory for it.
    std::vector<icTag> table;
    for (std::int32_t i = 0; i < count; ++i) {
        icTag t;
        s >> t;
        if (s.status() != QDataStream::Ok) {
            Corrupt(s, name);
            return false;
        }
        if (t.offset < kHeaderSize || t.size == 0) {
            qCritical("Invalid icTags%d[%X], offset: %d, size: %d\n", i + 1, t.sig, int(t.offset),
                      int(t.size));
            if (IsOptionalTag(t.sig)) {
                LeaveOut(t, name);
                whole = false;
                continue;
            }
            Corrupt(s, name);
            return false;
        }
        std::int64_t bytes = std::int64_t(t.size);
        if (!d->isSequential())
            bytes = std::min<std::int64_t>(bytes, std::max<qint64>(0, d->size() - t.offset));
        if (!counted.insert({t.offset, t.size}).second) bytes = 0;
        charged += std::max(bytes, kLeastTagCharge);
        if (charged > budget) {
            qCritical("Tags of '%s' profile read more than %lld bytes\n", qPrintable(name),
                      static_cast<long long>(budget));
            Corrupt(s, name);
            return false;
        }
        if (std::uint64_t(t.offset) + t.size > h.size) whole = false;
        table.push_back(t);
    }
    // Tags that name one element and read it alike share the object read for
    // the first of them, as the file shares the bytes: the three rendering
    // intents of one table cost one table. `holders` counts the entries
    // holding each object read here; `elements` finds them by element and
    // `elementOf` the other way, so that an object no entry holds any more
    // (a signature given twice) is destroyed and never handed out again.
    using ElementKey = std::tuple<std::uint32_t, std::uint32_t, int, int>;
    std::map<ElementKey, void*> elements;
    std::map<const void*, ElementKey> elementOf;
    std::map<const void*, int> holders;
    DecodedGrids grids;
    auto variantOf = [](icTagSignature sig, const void* object) {
        return KindOfTag(sig) == TagKindLUT
                   ? cLUT::ReadingVariant(sig, static_cast<const cLUT*>(object)->elementType)
                   : 0;
    };
    auto install = [&](icTagSignature sig, void* object) {
        ++holders[object];
        auto it = m_tags.find(sig);
        if (it == m_tags.end()) {
            m_tags.emplace(sig, object);
            return;
        }
        void* old = it->second;
        it->second = object;
        const auto held = holders.find(old);
        if (held == holders.end()) {
            // An object of the profile from before this load.
            if (!HeldElsewhere(sig, old)) Tag2ClassAction(sig, TagDestroy, old, 0);
            return;
        }
        if (--held->second > 0) return;
        holders.erase(held);
        const auto element = elementOf.find(old);
        if (element != elementOf.end()) {
            elements.erase(element->second);
            elementOf.erase(element);
        }
        Tag2ClassAction(sig, TagDestroy, old, 0);
    };
    for (const icTag& t : table) {
        // The first reader of the element tells its type, and with it
        // whether this tag reads it alike.
        const int kind = int(KindOfTag(t.sig));
        const auto first = elements.lower_bound(ElementKey(t.offset, t.size, kind, -1));
        void* shared = nullptr;
        for (auto it = first; it != elements.end() && std::get<0>(it->first) == t.offset &&
                              std::get<1>(it->first) == t.size && std::get<2>(it->first) == kind;
             ++it)
            if (std::get<3>(it->first) == variantOf(t.sig, it->second)) shared = it->second;
        if (shared) {
            install(t.sig, shared);
            continue;
        }
        if ((!d->isSequential() && qint64(t.offset) > d->size()) || !d->seek(t.offset)) {
            if (IsOptionalTag(t.sig)) {
                LeaveOut(t, name);
                whole = false;
                continue;
            }
            whole = false;
            break;
        }
        sTagIO io;
        io.profile = this;
        io.stream = &s;
        io.signature = t.sig;
        io.position = t.offset;
        io.grids = &grids;
        void* object = Tag2ClassAction(t.sig, TagRead, &io, t.size);
        if (!object && IsOptionalTag(t.sig)) {
            // The reader marked the stream; the other tags are read as if this one were absent.
            s.resetStatus();
            LeaveOut(t, name);
            whole = false;
            continue;
        }
        if (!object) {
            Corrupt(s, name);
            return false;
        }
        const ElementKey key(t.offset, t.size, kind, variantOf(t.sig, object));
        if (elements.emplace(key, object).second) elementOf.emplace(object, key);
        install(t.sig, object);
    }
    InitMemberTags(0xFFFFFFFFu);
    // The size field is checked against the device before anything is
    // allocated for it.
    if (whole && !d->isSequential() && qint64(h.size) <= d->size()) {
        const qint64 at = d->pos();
        if (d->seek(0)) {
            QByteArray bytes = d->read(qint64(h.size));
            if (bytes.size() == qint64(h.size)) m_readBytes = bytes;
        }
        d->seek(at);
    }
    return true;
}

bool cProfile::Load(const unsigned char* data, unsigned long size)
{
    // The stream reads the caller's bytes in place: a copy of them would
    // cost a large profile its size again while its tables are read.
    QBuffer buffer;
    buffer.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                           int(std::min<unsigned long>(size, 0x7FFFFFFF))));
    if (!buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    QDataStream s(&buffer);
    s.setByteOrder(QDataStream::BigEndian);
    const bool ok = Load(s, QStringLiteral("MemoryBlock"));
    buffer.close();
    return ok;
}

bool cProfile::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical("Failed to open file %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    QDataStream s(&file);
    s.setByteOrder(QDataStream::BigEndian);
    const bool ok = Load(s, path);
    file.close();
    // A profile opened by name is one of the application's own (working,
    // display, proofing): only a profile read out of an image, from memory,
    // goes back into an image as the bytes it came in.
    Changed();
    return ok;
}

bool cProfile::Save(QDataStream& s) const
{
    QIODevice* d = s.device();
    if (!d) return false;
    icHeader h;
    h.cmmId = m_cmm;
    h.version = m_version;
    h.deviceClass = m_deviceClass;
    h.colorSpace = m_colorSpace;
    h.pcs = m_pcs;
    Set(h.date, m_created);
    h.magic = kMagicNumber;
    h.platform = m_platform;
    h.flags = m_flags;
    h.manufacturer = m_manufacturer;
    h.model = m_model;
    h.attributes[0] = m_attributes;
    h.renderingIntent = std::uint32_t(m_renderingIntent);
    Set(h.illuminant, m_illuminant);
    h.creator = m_creator;
    s << h;
    s << std::uint32_t(m_tags.size());
    // The table is reserved with zeros and filled in as the elements are written.
    static const char zeros[kIOPiece] = {};
    for (std::int64_t left = 12 * std::int64_t(m_tags.size()); left > 0; left -= kIOPiece) {
        const int n = int(std::min<std::int64_t>(left, kIOPiece));
        if (s.writeRawData(zeros, n) != n) return false;
    }
    int index = 0;
    for (const auto& [sig, object] : m_tags) {
        const qint64 offset = d->pos();
        sTagIO io;
        io.profile = this;
        io.stream = &s;
        io.signature = sig;
        io.position = offset;
        io.object = object;
        if (!Tag2ClassAction(sig, TagWrite, &io, KindOfTag(sig) == TagKindText ? sig : 0)) return false;
        const qint64 size = d->pos() - offset;
        if (!WriteAlignment(s)) return false;
        const qint64 end = d->pos();
        if (!d->seek(132 + 12 * qint64(index))) return false;
        s << icTag{sig, std::uint32_t(offset), std::uint32_t(size)};
        if (!d->seek(end)) return false;
        ++index;
    }
    if (s.status() != QDataStream::Ok) return false;
    const qint64 total = d->pos();
    if (!d->seek(0)) return false;
    s << std::uint32_t(total);
    if (m_version >= kVersion4) {
        // The ID covers the whole profile with flags, intent and ID zeroed. It
        // goes into the bytes only: the object may be shared with other
        // threads, so saving never writes into it.
        if (!d->seek(0)) return false;
        MD5_CTX ctx;
        MD5Init(&ctx);
        unsigned char piece[kIOPiece];
        for (qint64 at = 0; at < total;) {
            const int want = int(std::min<qint64>(kIOPiece, total - at));
            if (d->read(reinterpret_cast<char*>(piece), want) != want) return false;
            for (int k = 0; k < want; ++k) {
                const qint64 p = at + k;
                if ((p >= 44 && p < 48) || (p >= 64 && p < 68) || (p >= 84 && p < 100)) piece[k] = 0;
            }
            MD5Update(&ctx, piece, std::size_t(want));
            at += want;
        }
        unsigned char id[16];
        MD5Final(id, &ctx);
        if (!d->seek(84) || s.writeRawData(reinterpret_cast<const char*>(id), 16) != 16) return false;
    }
    return d->seek(total) && s.status() == QDataStream::Ok;
}

bool cProfile::HasColorimetry() const
{
    for (icTagSignature sig : kLutTags)
        if (HasTag(sig)) return true;
    for (icTagSignature sig : kColorants)
        if (HasTag(sig)) return true;
    for (icTagSignature sig : kCurves)
        if (HasTag(sig)) return true;
    return false;
}

bool cProfile::HasColorimetryOf(const cProfile& other) const
{
    if (m_colorSpace != other.m_colorSpace || m_pcs != other.m_pcs) return false;
    for (icTagSignature sig : kLutTags)
        if (HasTag(sig) || other.HasTag(sig)) return false;
    for (icTagSignature sig : kColorants) {
        const sCIEXYZ* mine = Tag<sCIEXYZ>(sig);
        const sCIEXYZ* theirs = other.Tag<sCIEXYZ>(sig);
        if (!mine != !theirs || (mine && !CloseXYZ(*mine, *theirs))) return false;
    }
    bool anyCurve = false;
    for (icTagSignature sig : kCurves) {
        const cGammaTable* mine = Tag<cGammaTable>(sig);
        const cGammaTable* theirs = other.Tag<cGammaTable>(sig);
        if (!mine != !theirs || (mine && !CloseCurves(*mine, *theirs))) return false;
        anyCurve = anyCurve || mine;
    }
    // Two profiles without curves convert nothing alike.
    return anyCurve && CloseXYZ(m_mediaWhite, other.m_mediaWhite);
}

QByteArray cProfile::EmbeddedBytes() const
{
    if (!m_readBytes.isEmpty()) return m_readBytes;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!Save(buffer)) return QByteArray();
    buffer.close();
    return bytes;
}

bool cProfile::Save(QBuffer& buffer) const
{
    if (!buffer.open(QIODevice::ReadWrite | QIODevice::Truncate)) return false;
    QDataStream s(&buffer);
    s.setByteOrder(QDataStream::BigEndian);
    if (!Save(s)) {
        buffer.close();
        return false;
    }
    return true;
}

bool cProfile::Save(const QString& path) const
{
    if (path.isEmpty()) {
        qCritical("File name not defined\n");
        return false;
    }
    QBuffer buffer;
    if (!Save(buffer)) return false;
    const QByteArray bytes = buffer.data();
    buffer.close();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        qCritical("Failed to create file %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    // A short or failed write is a failed save.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        qCritical("Failed to write file %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace CMM
} // namespace Qorva
