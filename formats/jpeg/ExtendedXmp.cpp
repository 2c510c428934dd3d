// Splitting and joining extended XMP. The packets are edited as text, by the
// byte ranges of their tags, so that what is not moved stays byte for byte;
// Qt's stream reader checks that a packet is well-formed first, and a small
// scanner then finds the ranges, which the stream reader does not report.
#include "formats/jpeg/ExtendedXmp.h"

#include <QCryptographicHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

constexpr char kRdfNamespace[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr char kNoteNamespace[] = "http://ns.adobe.com/xmp/note/";
constexpr char kMetaNamespace[] = "adobe:ns:meta/";
constexpr char kXmlNamespace[] = "http://www.w3.org/XML/1998/namespace";

struct Attribute
{
    QByteArray name;
    int begin = 0; // the blanks before the name
    int end = 0;   // after the closing quote
    int valueBegin = 0;
    int valueEnd = 0;
};

struct Token
{
    enum Kind
    {
        Open,
        Close,
        Empty,
        Other
    };
    Kind kind = Other;
    int begin = 0;
    int end = 0;
    QByteArray name;
    std::vector<Attribute> attributes;
};

struct Element
{
    int open = 0;  // token of the start tag
    int close = 0; // token of the end tag; the start tag's own for an empty one
    int parent = -1;
    QByteArray prefix;
    QByteArray local;
    QByteArray uri;
    std::vector<int> children;
};

struct Packet
{
    QByteArray text;
    std::vector<Token> tokens;
    std::vector<Element> elements;

    int Begin(int element) const { return tokens[std::size_t(elements[std::size_t(element)].open)].begin; }
    int End(int element) const { return tokens[std::size_t(elements[std::size_t(element)].close)].end; }
    const Token& Tag(int element) const { return tokens[std::size_t(elements[std::size_t(element)].open)]; }
    QByteArray Value(const Attribute& a) const { return text.mid(a.valueBegin, a.valueEnd - a.valueBegin); }
    QByteArray Range(int begin, int end) const { return text.mid(begin, end - begin); }
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool At(const QByteArray& text, int i, const char* s)
{
    const int n = int(std::strlen(s));
    return i + n <= text.size() && std::memcmp(text.constData() + i, s, std::size_t(n)) == 0;
}

QByteArray PrefixOf(const QByteArray& qualified)
{
    const int colon = qualified.indexOf(':');
    return colon < 0 ? QByteArray() : qualified.left(colon);
}

QByteArray LocalOf(const QByteArray& qualified)
{
    return qualified.mid(qualified.indexOf(':') + 1);
}

bool IsDeclaration(const QByteArray& name)
{
    return name == "xmlns" || name.startsWith("xmlns:");
}

QByteArray DeclaredPrefix(const QByteArray& name)
{
    return name == "xmlns" ? QByteArray() : name.mid(6);
}

// The markup as tokens with byte ranges. False for markup this reading does
// not take: a document type (which could define entities) or a tag cut off.
bool Tokenize(const QByteArray& text, std::vector<Token>& tokens)
{
    const int n = text.size();
    auto after = [&](const char* end, int from) {
        const int at = text.indexOf(end, from);
        return at < 0 ? -1 : at + int(std::strlen(end));
    };
    int i = 0;
    while (i < n) {
        Token token;
        token.begin = i;
        if (text[i] != '<') {
            const int next = text.indexOf('<', i);
            token.end = next < 0 ? n : next;
        } else if (At(text, i, "<!--")) {
            token.end = after("-->", i + 4);
        } else if (At(text, i, "<![CDATA[")) {
            token.end = after("]]>", i + 9);
        } else if (At(text, i, "<?")) {
            token.end = after("?>", i + 2);
        } else if (At(text, i, "<!")) {
            return false;
        } else if (At(text, i, "</")) {
            const int close = text.indexOf('>', i);
            if (close < 0) return false;
            token.kind = Token::Close;
            token.name = text.mid(i + 2, close - i - 2).trimmed();
            token.end = close + 1;
        } else {
            int j = i + 1;
            while (j < n && !IsBlank(text[j]) && text[j] != '>' && text[j] != '/')
                ++j;
            token.name = text.mid(i + 1, j - i - 1);
            if (token.name.isEmpty()) return false;
            for (;;) {
                const int blanks = j;
                while (j < n && IsBlank(text[j]))
                    ++j;
                if (j >= n) return false;
                if (text[j] == '>') {
                    token.kind = Token::Open;
                    token.end = j + 1;
                    break;
                }
                if (text[j] == '/') {
                    if (!At(text, j, "/>")) return false;
                    token.kind = Token::Empty;
                    token.end = j + 2;
                    break;
                }
                if (j == blanks) return false;
                Attribute a;
                a.begin = blanks;
                const int nameBegin = j;
                while (j < n && !IsBlank(text[j]) && text[j] != '=' && text[j] != '>' && text[j] != '/')
                    ++j;
                a.name = text.mid(nameBegin, j - nameBegin);
                while (j < n && IsBlank(text[j]))
                    ++j;
                if (a.name.isEmpty() || j >= n || text[j] != '=') return false;
                ++j;
                while (j < n && IsBlank(text[j]))
                    ++j;
                if (j >= n || (text[j] != '"' && text[j] != '\'')) return false;
                const int close = text.indexOf(text[j], j + 1);
                if (close < 0) return false;
                a.valueBegin = j + 1;
                a.valueEnd = close;
                a.end = close + 1;
                j = close + 1;
                token.attributes.push_back(a);
            }
        }
        if (token.end < 0) return false;
        tokens.push_back(std::move(token));
        i = tokens.back().end;
    }
    return true;
}

// The namespace that prefix stands for at the element, its own declarations included.
QByteArray NamespaceOf(const Packet& p, int element, const QByteArray& prefix)
{
    if (prefix == "xml") return kXmlNamespace;
    for (int e = element; e >= 0; e = p.elements[std::size_t(e)].parent)
        for (const Attribute& a : p.Tag(e).attributes)
            if (IsDeclaration(a.name) && DeclaredPrefix(a.name) == prefix) return p.Value(a);
    return QByteArray();
}

// Some writers store the packet with the zero that ends a C string.
QByteArray WithoutTrailingZeros(QByteArray text)
{
    while (text.endsWith('\0'))
        text.chop(1);
    return text;
}

bool Parse(const QByteArray& text, Packet& p)
{
    QXmlStreamReader check(text);
    while (!check.atEnd())
        check.readNext();
    if (check.hasError()) return false;

    p.text = text;
    if (!Tokenize(text, p.tokens)) return false;
    std::vector<int> open;
    for (int t = 0; t < int(p.tokens.size()); ++t) {
        const Token& token = p.tokens[std::size_t(t)];
        if (token.kind == Token::Open || token.kind == Token::Empty) {
            Element e;
            e.open = e.close = t;
            e.parent = open.empty() ? -1 : open.back();
            e.prefix = PrefixOf(token.name);
            e.local = LocalOf(token.name);
            p.elements.push_back(e);
            const int index = int(p.elements.size()) - 1;
            if (e.parent >= 0) p.elements[std::size_t(e.parent)].children.push_back(index);
            if (token.kind == Token::Open) open.push_back(index);
        } else if (token.kind == Token::Close) {
            if (open.empty() || p.Tag(open.back()).name != token.name) return false;
            p.elements[std::size_t(open.back())].close = t;
            open.pop_back();
        }
    }
    if (!open.empty()) return false;
    for (int e = 0; e < int(p.elements.size()); ++e)
        p.elements[std::size_t(e)].uri = NamespaceOf(p, e, p.elements[std::size_t(e)].prefix);
    return true;
}

bool Is(const Element& e, const char* uri, const char* local)
{
    return e.uri == uri && e.local == local;
}

int FindRdf(const Packet& p)
{
    for (int e = 0; e < int(p.elements.size()); ++e)
        if (Is(p.elements[std::size_t(e)], kRdfNamespace, "RDF")) return e;
    return -1;
}

std::vector<int> Descriptions(const Packet& p, int rdf)
{
    std::vector<int> descriptions;
    for (int child : p.elements[std::size_t(rdf)].children)
        if (Is(p.elements[std::size_t(child)], kRdfNamespace, "Description")) descriptions.push_back(child);
    return descriptions;
}

// One property of a description: an attribute or a child element.
struct Property
{
    int description = 0;
    int begin = 0;
    int end = 0;
    bool note = false;    // xmpNote:HasExtendedXMP
    QByteArray asElement; // the property as a child element
    QByteArray value;     // the note's GUID
};

std::vector<Property> Properties(const Packet& p, int description, QByteArray* about)
{
    std::vector<Property> properties;
    for (const Attribute& a : p.Tag(description).attributes) {
        const QByteArray prefix = PrefixOf(a.name);
        if (IsDeclaration(a.name) || prefix.isEmpty() || prefix == "xml") continue;
        const QByteArray uri = NamespaceOf(p, description, prefix);
        if (uri == kRdfNamespace) {
            if (about && LocalOf(a.name) == "about") *about = p.Value(a);
            continue;
        }
        Property property;
        property.description = description;
        property.begin = a.begin;
        property.end = a.end;
        property.note = uri == kNoteNamespace && LocalOf(a.name) == "HasExtendedXMP";
        property.value = p.Value(a);
        // The attribute's text is already escaped as element content needs it.
        property.asElement = "<" + a.name + ">" + property.value + "</" + a.name + ">";
        properties.push_back(property);
    }
    for (int child : p.elements[std::size_t(description)].children) {
        const Element& e = p.elements[std::size_t(child)];
        Property property;
        property.description = description;
        property.begin = p.Begin(child);
        property.end = p.End(child);
        property.note = Is(e, kNoteNamespace, "HasExtendedXMP");
        if (property.note && e.close != e.open)
            property.value =
                p.Range(p.tokens[std::size_t(e.open)].end, p.tokens[std::size_t(e.close)].begin).trimmed();
        property.asElement = p.Range(property.begin, property.end);
        properties.push_back(property);
    }
    return properties;
}

// The namespace declarations in force at the element, as attribute text to
// put on a copy of it that stands elsewhere; with own, its own ones too.
// The innermost declaration of a prefix wins.
QByteArray Declarations(const Packet& p, int element, bool own)
{
    QByteArray text;
    QByteArrayList seen;
    for (int e = element; e >= 0; e = p.elements[std::size_t(e)].parent)
        for (const Attribute& a : p.Tag(e).attributes) {
            if (!IsDeclaration(a.name)) continue;
            const QByteArray prefix = DeclaredPrefix(a.name);
            if (seen.contains(prefix)) continue;
            seen << prefix;
            if (e != element || own) text += p.Range(a.begin, a.end);
        }
    return text;
}

struct Edit
{
    int begin;
    int end;
    QByteArray text;
};

QByteArray Apply(QByteArray text, std::vector<Edit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
    for (const Edit& edit : edits)
        text.replace(edit.begin, edit.end - edit.begin, edit.text);
    return text;
}

QByteArray Note(const QByteArray& rdfPrefix, const QByteArray& about, const QByteArray& guid)
{
    return "<" + rdfPrefix + ":Description " + rdfPrefix + ":about=\"" + about + "\" xmlns:xmpNote=\"" +
           kNoteNamespace + "\" xmpNote:HasExtendedXMP=\"" + guid + "\"/>";
}

// The blanks a packet keeps for edits in place, between its last element
// and the trailer; the save drops them rather than move a property.
bool FindPadding(const Packet& p, Edit& padding)
{
    int last = -1;
    for (int e = 0; e < int(p.elements.size()); ++e)
        if (p.elements[std::size_t(e)].parent < 0) last = e;
    if (last < 0) return false;
    int t = p.elements[std::size_t(last)].close + 1;
    const int begin = p.tokens[std::size_t(t - 1)].end;
    int end = begin;
    for (; t < int(p.tokens.size()); ++t) {
        const Token& token = p.tokens[std::size_t(t)];
        if (token.kind != Token::Other || p.text.at(token.begin) == '<') break;
        end = token.end;
    }
    if (end - begin <= 1) return false;
    padding = Edit{begin, end, "\n"};
    return true;
}

} // namespace

bool SplitXmp(const QByteArray& whole, int maxStandard, SplitXmpPacket& split)
{
    const QByteArray packet = WithoutTrailingZeros(whole);
    Packet p;
    if (!Parse(packet, p)) return false;
    const int rdf = FindRdf(p);
    if (rdf < 0) return false;
    const QByteArray rdfPrefix = p.elements[std::size_t(rdf)].prefix;
    if (rdfPrefix.isEmpty()) return false;

    std::vector<Edit> edits;
    std::vector<Property> candidates;
    QByteArray firstAbout;
    bool haveAbout = false;
    for (int description : Descriptions(p, rdf)) {
        QByteArray about;
        for (Property& property : Properties(p, description, &about)) {
            // A note of an earlier split names an extension this save replaces.
            if (property.note)
                edits.push_back(Edit{property.begin, property.end, QByteArray()});
            else
                candidates.push_back(property);
        }
        if (!haveAbout) firstAbout = about;
        haveAbout = true;
    }
    qint64 size = packet.size();
    for (const Edit& edit : edits)
        size -= edit.end - edit.begin;
    Edit padding{0, 0, QByteArray()};
    if (size > maxStandard && FindPadding(p, padding)) {
        size -= padding.end - padding.begin - padding.text.size();
        edits.push_back(padding);
    }
    if (size <= maxStandard) {
        split = SplitXmpPacket{Apply(packet, edits), QByteArray(), QByteArray()};
        return true;
    }

    // The largest properties go first, so that the fewest leave the packet
    // that every reader sees.
    const QByteArray note = Note(rdfPrefix, firstAbout, QByteArray(32, '0'));
    size += note.size();
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return candidates[a].end - candidates[a].begin > candidates[b].end - candidates[b].begin;
    });
    std::vector<bool> moved(candidates.size(), false);
    for (std::size_t i : order) {
        if (size <= maxStandard) break;
        moved[i] = true;
        size -= candidates[i].end - candidates[i].begin;
    }
    if (size > maxStandard) return false;

    QByteArray extended = QByteArray("<x:xmpmeta xmlns:x=\"") + kMetaNamespace + "\"><rdf:RDF xmlns:rdf=\"" +
                          kRdfNamespace + "\">";
    int open = -1;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!moved[i]) continue;
        const Property& property = candidates[i];
        if (property.description != open) {
            if (open >= 0) extended += "</rdf:Description>";
            open = property.description;
            QByteArray about;
            Properties(p, open, &about);
            extended +=
                "<rdf:Description rdf:about=\"" + about + "\"" + Declarations(p, open, /*own=*/true) + ">";
        }
        extended += property.asElement;
        edits.push_back(Edit{property.begin, property.end, QByteArray()});
    }
    extended += "</rdf:Description></rdf:RDF></x:xmpmeta>";
    // The copied declarations may bind the two prefixes of the frame again,
    // which is only sound when they bind them to the same namespaces.
    Packet check;
    if (!Parse(extended, check) || FindRdf(check) < 0) return false;

    const QByteArray guid = QCryptographicHash::hash(extended, QCryptographicHash::Md5).toHex().toUpper();
    const int insertAt = p.tokens[std::size_t(p.elements[std::size_t(rdf)].close)].begin;
    edits.push_back(Edit{insertAt, insertAt, Note(rdfPrefix, firstAbout, guid)});
    QByteArray standard = Apply(packet, edits);
    if (standard.size() > maxStandard) return false;
    split = SplitXmpPacket{standard, extended, guid};
    return true;
}

QByteArray ExtendedXmpGuid(const QByteArray& standard)
{
    // Most packets have no extension: no parse for them.
    if (!standard.contains("HasExtendedXMP")) return QByteArray();
    Packet p;
    if (!Parse(WithoutTrailingZeros(standard), p)) return QByteArray();
    const int rdf = FindRdf(p);
    if (rdf < 0) return QByteArray();
    for (int description : Descriptions(p, rdf))
        for (const Property& property : Properties(p, description, nullptr))
            if (property.note && !property.value.isEmpty()) return property.value;
    return QByteArray();
}

QByteArray JoinExtendedXmp(const std::vector<ExtendedXmpPart>& parts, const QByteArray& guid)
{
    std::vector<const ExtendedXmpPart*> mine;
    for (const ExtendedXmpPart& part : parts)
        if (part.guid == guid) mine.push_back(&part);
    if (mine.empty()) return QByteArray();
    std::stable_sort(mine.begin(), mine.end(), [](const ExtendedXmpPart* a, const ExtendedXmpPart* b) {
        return a->offset < b->offset;
    });
    const quint32 full = mine.front()->fullLength;
    if (full > quint32(std::numeric_limits<int>::max())) return QByteArray();
    QByteArray joined;
    for (const ExtendedXmpPart* part : mine) {
        if (part->fullLength != full) return QByteArray();
        const quint64 have = quint64(joined.size());
        // A segment written twice adds nothing; one that starts inside
        // another and runs past it, or one after a gap, leaves the packet incomplete.
        if (part->offset < have && quint64(part->offset) + quint64(part->bytes.size()) <= have) continue;
        if (part->offset != have || have + quint64(part->bytes.size()) > full) return QByteArray();
        joined += part->bytes;
    }
    return quint64(joined.size()) == full ? joined : QByteArray();
}

QByteArray MergeXmp(const QByteArray& withZeros, const QByteArray& extended)
{
    const QByteArray standard = WithoutTrailingZeros(withZeros);
    Packet s;
    Packet x;
    if (!Parse(standard, s) || !Parse(WithoutTrailingZeros(extended), x)) return QByteArray();
    const int rdf = FindRdf(s);
    const int extendedRdf = FindRdf(x);
    if (rdf < 0 || extendedRdf < 0) return QByteArray();
    const Element& target = s.elements[std::size_t(rdf)];
    if (target.open == target.close) return QByteArray();

    std::vector<Edit> edits;
    for (int description : Descriptions(s, rdf)) {
        const std::vector<Property> properties = Properties(s, description, nullptr);
        for (const Property& property : properties) {
            if (!property.note) continue;
            // A description that holds nothing but the note goes with it.
            if (properties.size() == 1)
                edits.push_back(Edit{s.Begin(description), s.End(description), QByteArray()});
            else
                edits.push_back(Edit{property.begin, property.end, QByteArray()});
        }
    }
    QByteArray added;
    for (int description : Descriptions(x, extendedRdf)) {
        const Token& tag = x.Tag(description);
        // The declarations of its frame move onto the description, which
        // then stands in the other packet's frame.
        const int nameEnd = tag.begin + 1 + tag.name.size();
        added += x.Range(x.Begin(description), nameEnd) + Declarations(x, description, /*own=*/false) +
                 x.Range(nameEnd, x.End(description));
    }
    if (added.isEmpty()) return QByteArray();
    const int insertAt = s.tokens[std::size_t(target.close)].begin;
    edits.push_back(Edit{insertAt, insertAt, added});
    const QByteArray merged = Apply(standard, edits);
    Packet check;
    return Parse(merged, check) ? merged : QByteArray();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
