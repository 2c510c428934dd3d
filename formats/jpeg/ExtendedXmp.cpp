// Splitting and joining extended XMP. The packets are edited as text, by the
// byte ranges of their tags, so that what is not moved stays byte for byte;
// Qt's stream reader checks that a packet is well-formed first, and a small
// scanner then finds the ranges, which the stream reader does not report.
#include "formats/jpeg/ExtendedXmp.h"

#include "formats/jpeg/XmlReadingCost.h"

#include <QCryptographicHash>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

constexpr char kRdfNamespace[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr char kNoteNamespace[] = "http://ns.adobe.com/xmp/note/";
constexpr char kMetaNamespace[] = "adobe:ns:meta/";
constexpr char kXmlNamespace[] = "http://www.w3.org/XML/1998/namespace";
// How much longer than its source an edited part may grow by the namespace
// declarations copied along: real packets stay far below it.
constexpr qint64 kMaxGrowth = 2;
constexpr qint64 kSlack = 65536;
// The tokens that the packets read for one edit may hold in all, by their
// bytes. Every token but a text is three bytes or more and no two texts
// stand side by side, so n bytes hold at most n / 2 + 1 tokens: every
// packet a file holds is read whole, its ancestor and history lists of any
// length included, and its tables (up to a few hundred bytes a token) grow
// with its bytes alone.
constexpr std::size_t kMinTokens = std::size_t(1) << 18;

std::size_t TokenBound(qint64 bytes)
{
    return kMinTokens + std::size_t(bytes / 2);
}

struct Attribute
{
    QByteArray name;
    int begin = 0; // the blanks before the name
    int end = 0;   // after the closing quote
    int valueBegin = 0;
    int valueEnd = 0;
    QByteArray uri; // of a prefixed name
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
    // Of the first rdf:RDF element: the declarations in force inside it,
    // the innermost of each prefix, as (prefix, attribute text). Its
    // children may be copied into another frame and take them along.
    std::vector<std::pair<QByteArray, QByteArray>> scope;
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
// not take: a document type (which could define entities), a tag cut off, or
// more than maxTokens tokens.
bool Tokenize(const QByteArray& text, std::vector<Token>& tokens, std::size_t maxTokens)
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
        if (token.end < 0 || tokens.size() >= maxTokens) return false;
        tokens.push_back(std::move(token));
        i = tokens.back().end;
    }
    return true;
}

// Some writers store the packet with the zero that ends a C string.
QByteArray WithoutTrailingZeros(QByteArray text)
{
    while (text.endsWith('\0'))
        text.chop(1);
    return text;
}

// The namespaces are resolved as the tags pass, a stack of bindings per
// prefix, so that deep nesting costs no walks up the tree. With checked,
// Qt's reader tells first whether the text is well-formed, where its
// comparisons inside the tags stay within their bound; without, the text
// is taken as far as the tags match, for a part of it that is checked
// once it is cut out.
bool Parse(const QByteArray& text, Packet& p, std::size_t maxTokens, bool checked = true)
{
    if (checked) {
        if (!XmlWithinReaderBound(text)) return false;
        QXmlStreamReader check(text);
        while (!check.atEnd())
            check.readNext();
        if (check.hasError()) return false;
    }

    p.text = text;
    if (!Tokenize(text, p.tokens, maxTokens)) return false;
    struct Binding
    {
        QByteArray uri;
        QByteArray text;
    };
    std::map<QByteArray, std::vector<Binding>> bindings;
    auto resolve = [&](const QByteArray& prefix) {
        if (prefix == "xml") return QByteArray(kXmlNamespace);
        const auto it = bindings.find(prefix);
        return it == bindings.end() || it->second.empty() ? QByteArray() : it->second.back().uri;
    };
    std::vector<int> open;
    std::vector<QByteArrayList> declared; // the prefixes each open element binds
    bool scopeTaken = false;
    for (int t = 0; t < int(p.tokens.size()); ++t) {
        Token& token = p.tokens[std::size_t(t)];
        if (token.kind == Token::Open || token.kind == Token::Empty) {
            Element e;
            e.open = e.close = t;
            e.parent = open.empty() ? -1 : open.back();
            e.prefix = PrefixOf(token.name);
            e.local = LocalOf(token.name);
            QByteArrayList own;
            for (const Attribute& a : token.attributes)
                if (IsDeclaration(a.name)) own << DeclaredPrefix(a.name);
            for (const Attribute& a : token.attributes)
                if (IsDeclaration(a.name))
                    bindings[DeclaredPrefix(a.name)].push_back(
                        Binding{text.mid(a.valueBegin, a.valueEnd - a.valueBegin),
                                text.mid(a.begin, a.end - a.begin)});
            for (Attribute& a : token.attributes)
                if (!IsDeclaration(a.name) && a.name.contains(':')) a.uri = resolve(PrefixOf(a.name));
            e.uri = resolve(e.prefix);
            // Only the first rdf:RDF element's descriptions are ever copied
            // (FindRdf): a copy of the bindings for every other one would
            // cost the bindings in force times the elements.
            if (!scopeTaken && e.uri == kRdfNamespace && e.local == "RDF") {
                scopeTaken = true;
                for (const auto& [prefix, stack] : bindings)
                    if (!stack.empty()) e.scope.emplace_back(prefix, stack.back().text);
            }
            p.elements.push_back(e);
            const int index = int(p.elements.size()) - 1;
            if (e.parent >= 0) p.elements[std::size_t(e.parent)].children.push_back(index);
            declared.push_back(own);
            open.push_back(index);
        }
        if (token.kind == Token::Close && (open.empty() || p.Tag(open.back()).name != token.name))
            return false;
        if (token.kind == Token::Close) p.elements[std::size_t(open.back())].close = t;
        if (token.kind == Token::Close || token.kind == Token::Empty) {
            for (const QByteArray& prefix : declared.back())
                bindings[prefix].pop_back();
            declared.pop_back();
            open.pop_back();
        }
    }
    return open.empty();
}

bool Parse(const QByteArray& text, Packet& p)
{
    return Parse(text, p, TokenBound(text.size()));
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
    QByteArray key;       // the namespace and the local name: what a property is
};

std::vector<Property> Properties(const Packet& p, int description, QByteArray* about)
{
    std::vector<Property> properties;
    for (const Attribute& a : p.Tag(description).attributes) {
        const QByteArray prefix = PrefixOf(a.name);
        if (IsDeclaration(a.name) || prefix.isEmpty() || prefix == "xml") continue;
        const QByteArray& uri = a.uri;
        if (uri == kRdfNamespace) {
            if (about && LocalOf(a.name) == "about") *about = p.Value(a);
            continue;
        }
        Property property;
        property.description = description;
        property.begin = a.begin;
        property.end = a.end;
        property.note = uri == kNoteNamespace && LocalOf(a.name) == "HasExtendedXMP";
        property.key = uri + ' ' + LocalOf(a.name);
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
        property.key = e.uri + ' ' + e.local;
        if (property.note && e.close != e.open)
            property.value =
                p.Range(p.tokens[std::size_t(e.open)].end, p.tokens[std::size_t(e.close)].begin).trimmed();
        property.asElement = p.Range(property.begin, property.end);
        properties.push_back(property);
    }
    return properties;
}

// The namespace declarations in force at a child of rdf:RDF, as attribute
// text for a copy of it that stands in another frame; with own, its own
// declarations too.
QByteArray Declarations(const Packet& p, int element, bool own)
{
    const Element& e = p.elements[std::size_t(element)];
    QSet<QByteArray> declared;
    QByteArray ownText;
    for (const Attribute& a : p.Tag(element).attributes)
        if (IsDeclaration(a.name)) {
            declared.insert(DeclaredPrefix(a.name));
            ownText += p.Range(a.begin, a.end);
        }
    QByteArray text;
    for (const auto& [prefix, declaration] : p.elements[std::size_t(e.parent)].scope)
        if (!declared.contains(prefix)) text += declaration;
    return own ? text + ownText : text;
}

// The namespaces of the schemas every XMP reader knows, those of the XMP
// specification and the IPTC and camera-data schemas beside them: their
// properties are what a packet cut down keeps. The key is the property's
// as Properties makes it, the namespace and a blank first.
bool IsStandardSchema(const QByteArray& key)
{
    static const char* const kSchemas[] = {
        "http://purl.org/dc/elements/1.1/",
        "http://ns.adobe.com/xap/1.0/",
        "http://ns.adobe.com/xap/1.0/rights/",
        "http://ns.adobe.com/xap/1.0/mm/",
        "http://ns.adobe.com/photoshop/1.0/",
        "http://ns.adobe.com/tiff/1.0/",
        "http://ns.adobe.com/exif/1.0/",
        "http://ns.adobe.com/exif/1.0/aux/",
        "http://cipa.jp/exif/1.0/",
        "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/",
        "http://iptc.org/std/Iptc4xmpExt/2008-02-29/",
    };
    const int blank = key.indexOf(' ');
    const QByteArray uri = key.left(blank);
    for (const char* schema : kSchemas)
        if (uri == schema) return true;
    return false;
}

// Whether the element holds text alone: a comment or other markup inside is
// no simple value.
bool IsSimpleText(const Packet& p, const Element& e)
{
    if (e.open == e.close || !e.children.empty()) return false;
    for (int t = e.open + 1; t < e.close; ++t)
        if (p.text.at(p.tokens[std::size_t(t)].begin) == '<') return false;
    return true;
}

struct Edit
{
    int begin;
    int end;
    QByteArray text;
};

// The edits do not overlap; the text is copied once, whatever their number.
QByteArray Apply(const QByteArray& text, std::vector<Edit> edits)
{
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    QByteArray out;
    int at = 0;
    for (const Edit& edit : edits) {
        out += text.mid(at, edit.begin - at);
        out += edit.text;
        at = edit.end;
    }
    return out + text.mid(at);
}

// The edits moved by delta, for a part of the text cut out of it.
std::vector<Edit> Shifted(std::vector<Edit> edits, int delta)
{
    for (Edit& edit : edits) {
        edit.begin += delta;
        edit.end += delta;
    }
    return edits;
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

// Edits that take the notes naming an extension out of a packet; a
// description that holds nothing but the note goes with it.
std::vector<Edit> NoteRemovals(const Packet& p, int rdf)
{
    std::vector<Edit> edits;
    for (int description : Descriptions(p, rdf)) {
        const std::vector<Property> properties = Properties(p, description, nullptr);
        for (const Property& property : properties) {
            if (!property.note) continue;
            if (properties.size() == 1)
                edits.push_back(Edit{p.Begin(description), p.End(description), QByteArray()});
            else
                edits.push_back(Edit{property.begin, property.end, QByteArray()});
        }
    }
    return edits;
}

// Adds to the edits of target the insertion of source's descriptions at the
// end of target's rdf:RDF. The declarations of source's frame move onto each
// description, which then stands in target's frame. False for an empty
// rdf:RDF element, a source without descriptions, or copies grown past the
// bound.
bool AddDescriptions(const Packet& target, int rdf, const Packet& source, int sourceRdf,
                     std::vector<Edit>& edits)
{
    const Element& frame = target.elements[std::size_t(rdf)];
    if (frame.open == frame.close) return false;
    QByteArray added;
    for (int description : Descriptions(source, sourceRdf)) {
        const Token& tag = source.Tag(description);
        const int nameEnd = tag.begin + 1 + tag.name.size();
        added += source.Range(source.Begin(description), nameEnd) +
                 Declarations(source, description, /*own=*/false) +
                 source.Range(nameEnd, source.End(description));
        if (added.size() > kMaxGrowth * source.text.size() + kSlack) return false;
    }
    if (added.isEmpty()) return false;
    const int insertAt = target.tokens[std::size_t(frame.close)].begin;
    edits.push_back(Edit{insertAt, insertAt, added});
    return true;
}

} // namespace

namespace {

// The split, or with standardOnly the standard part alone: the moved
// properties are left out, no note names them, and the packet need not
// pass Qt's reader whole, only the part that stays.
bool Split(const QByteArray& whole, int maxStandard, SplitXmpPacket& split, bool standardOnly)
{
    const QByteArray packet = WithoutTrailingZeros(whole);
    Packet p;
    if (!Parse(packet, p, TokenBound(packet.size()), /*checked=*/!standardOnly)) return false;
    const int rdf = FindRdf(p);
    if (rdf < 0) return false;
    const QByteArray rdfPrefix = p.elements[std::size_t(rdf)].prefix;
    if (rdfPrefix.isEmpty()) return false;

    std::vector<Edit> edits;
    std::vector<Property> candidates;
    // Per description, its properties and those that leave the packet.
    std::map<int, std::pair<std::size_t, std::vector<Edit>>> removals;
    QByteArray firstAbout;
    bool haveAbout = false;
    qint64 size = packet.size();
    for (int description : Descriptions(p, rdf)) {
        QByteArray about;
        const std::vector<Property> properties = Properties(p, description, &about);
        removals[description].first = properties.size();
        for (const Property& property : properties) {
            // A note of an earlier split names an extension this save replaces.
            if (property.note) {
                removals[description].second.push_back(Edit{property.begin, property.end, QByteArray()});
                size -= property.end - property.begin;
            } else {
                candidates.push_back(property);
            }
        }
        if (!haveAbout) firstAbout = about;
        haveAbout = true;
    }
    // A description left with no property goes whole: an empty one kept at
    // every save would make the packet grow at each.
    auto withRemovals = [&](std::vector<Edit> all) {
        for (const auto& [description, removed] : removals) {
            if (removed.second.empty()) continue;
            if (removed.second.size() == removed.first)
                all.push_back(Edit{p.Begin(description), p.End(description), QByteArray()});
            else
                all.insert(all.end(), removed.second.begin(), removed.second.end());
        }
        return all;
    };
    Edit padding{0, 0, QByteArray()};
    if (size > maxStandard && FindPadding(p, padding)) {
        size -= padding.end - padding.begin - padding.text.size();
        edits.push_back(padding);
    }
    // The part that stays, read as every reader will.
    auto standardPart = [&]() {
        QByteArray standard = Apply(packet, withRemovals(edits));
        Packet check;
        if (!Parse(standard, check) || FindRdf(check) < 0 || standard.size() > maxStandard) return false;
        split = SplitXmpPacket{standard, QByteArray(), QByteArray()};
        return true;
    };
    if (size <= maxStandard) {
        if (standardOnly) return standardPart();
        split = SplitXmpPacket{Apply(packet, withRemovals(edits)), QByteArray(), QByteArray()};
        return true;
    }

    // The largest properties go first, so that the fewest leave the packet
    // that every reader sees.
    const QByteArray note = Note(rdfPrefix, firstAbout, QByteArray(32, '0'));
    if (!standardOnly) size += note.size();
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), 0);
    // Where the rest is lost rather than moved, the properties of the
    // standard schemas (the title, the rights, the keywords, the camera's
    // facts) are the last to go.
    auto keptLonger = [&](std::size_t i) { return standardOnly && IsStandardSchema(candidates[i].key); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keptLonger(a) != keptLonger(b)) return keptLonger(b);
        return candidates[a].end - candidates[a].begin > candidates[b].end - candidates[b].begin;
    });
    std::vector<bool> moved(candidates.size(), false);
    for (std::size_t i : order) {
        if (size <= maxStandard) break;
        moved[i] = true;
        size -= candidates[i].end - candidates[i].begin;
    }
    if (size > maxStandard) return false;
    if (standardOnly) {
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (moved[i])
                removals[candidates[i].description].second.push_back(
                    Edit{candidates[i].begin, candidates[i].end, QByteArray()});
        return standardPart();
    }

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
        removals[property.description].second.push_back(Edit{property.begin, property.end, QByteArray()});
        // The declarations copied onto each description could make a packet
        // of many small descriptions grow without bound.
        if (extended.size() > kMaxGrowth * packet.size() + kSlack) return false;
    }
    extended += "</rdf:Description></rdf:RDF></x:xmpmeta>";
    // The copied declarations may bind the two prefixes of the frame again,
    // which is only sound when they bind them to the same namespaces.
    Packet check;
    if (!Parse(extended, check) || FindRdf(check) < 0) return false;

    const QByteArray guid = QCryptographicHash::hash(extended, QCryptographicHash::Md5).toHex().toUpper();
    const int insertAt = p.tokens[std::size_t(p.elements[std::size_t(rdf)].close)].begin;
    edits.push_back(Edit{insertAt, insertAt, Note(rdfPrefix, firstAbout, guid)});
    QByteArray standard = Apply(packet, withRemovals(edits));
    if (standard.size() > maxStandard) return false;
    split = SplitXmpPacket{standard, extended, guid};
    return true;
}

} // namespace

bool SplitXmp(const QByteArray& packet, int maxStandard, SplitXmpPacket& split)
{
    return Split(packet, maxStandard, split, /*standardOnly=*/false);
}

QByteArray StandardXmpPart(const QByteArray& packet, int maxStandard)
{
    SplitXmpPacket split;
    return Split(packet, maxStandard, split, /*standardOnly=*/true) ? split.standard : QByteArray();
}

bool XmpReadableWhole(const QByteArray& packet)
{
    Packet p;
    return Parse(WithoutTrailingZeros(packet), p);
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
    QByteArray merged;
    {
        Packet s;
        Packet x;
        const QByteArray extension = WithoutTrailingZeros(extended);
        if (!Parse(standard, s) ||
            !Parse(extension, x, TokenBound(standard.size() + extension.size()) - s.tokens.size()))
            return QByteArray();
        const int rdf = FindRdf(s);
        const int extendedRdf = FindRdf(x);
        if (rdf < 0 || extendedRdf < 0) return QByteArray();
        std::vector<Edit> edits = NoteRemovals(s, rdf);
        // An extension without descriptions adds nothing to take in.
        if (!Descriptions(x, extendedRdf).empty() && !AddDescriptions(s, rdf, x, extendedRdf, edits))
            return QByteArray();
        merged = Apply(standard, edits);
    }
    // The tables of the two are gone before the check reads the merged text.
    Packet check;
    return Parse(merged, check) ? merged : QByteArray();
}

QByteArray CombineXmp(const std::vector<QByteArray>& packets, std::vector<std::size_t>* leftOut)
{
    struct Source
    {
        Packet p;
        int rdf = -1;
        bool used = false;
        std::vector<Edit> removals; // of the frame's packet
        // Per description: every property given again later, or the ones that are.
        std::vector<bool> dropped;
        std::vector<std::vector<Edit>> removalsOf;
    };
    std::vector<Source> sources(packets.size());
    std::vector<QByteArray> texts(packets.size());
    for (std::size_t i = 0; i < packets.size(); ++i)
        texts[i] = WithoutTrailingZeros(packets[i]);
    // Each packet is parsed once, whatever their number: a packet combined
    // with the next one again and again would be parsed once per packet.
    // A writer that wrote its segment twice gives nothing to combine: the
    // later copy stands for both.
    // The packets share one bound of tokens: those past it are left out.
    QSet<QByteArray> seen;
    std::size_t tokens = 0;
    qint64 bytes = 0;
    for (const QByteArray& text : texts)
        bytes += text.size();
    const std::size_t bound = TokenBound(bytes);
    for (std::size_t i = packets.size(); i-- > 0;) {
        Source& source = sources[i];
        if (seen.contains(texts[i])) continue;
        seen.insert(texts[i]);
        if (!Parse(texts[i], source.p, bound - tokens) || (source.rdf = FindRdf(source.p)) < 0) {
            source.p = Packet();
            if (leftOut) leftOut->push_back(i);
            continue;
        }
        tokens += source.p.tokens.size();
        source.used = true;
    }
    if (leftOut) std::sort(leftOut->begin(), leftOut->end());

    // The frame is the first packet that can take descriptions; the others'
    // descriptions are added to it, each with the declarations of its own
    // frame, in file order.
    int base = -1;
    for (std::size_t i = 0; i < sources.size() && base < 0; ++i) {
        const Source& source = sources[i];
        if (!source.used) continue;
        const Element& frame = source.p.elements[std::size_t(source.rdf)];
        if (frame.open != frame.close) base = int(i);
    }
    if (base < 0) {
        // Nothing but empty frames: the last of them holds as much as any.
        for (std::size_t i = sources.size(); i-- > 0;)
            if (sources[i].used) return packets[i];
        return QByteArray();
    }

    // A property that a later packet gives again goes; a description all of
    // whose properties go goes whole, and so does a copied one that holds none.
    QSet<QByteArray> given;
    for (std::size_t i = sources.size(); i-- > 0;) {
        Source& source = sources[i];
        if (!source.used) continue;
        QSet<QByteArray> own;
        for (int description : Descriptions(source.p, source.rdf)) {
            const std::vector<Property> properties = Properties(source.p, description, nullptr);
            std::vector<Edit> removals;
            for (const Property& property : properties) {
                own.insert(property.key);
                if (given.contains(property.key))
                    removals.push_back(Edit{property.begin, property.end, QByteArray()});
            }
            const bool whole =
                removals.size() == properties.size() && (!properties.empty() || int(i) != base);
            source.dropped.push_back(whole);
            if (int(i) == base) {
                if (whole)
                    source.removals.push_back(
                        Edit{source.p.Begin(description), source.p.End(description), QByteArray()});
                else
                    source.removals.insert(source.removals.end(), removals.begin(), removals.end());
            }
            source.removalsOf.push_back(whole ? std::vector<Edit>() : std::move(removals));
        }
        given.unite(own);
    }

    const Source& target = sources[std::size_t(base)];
    std::vector<Edit> edits = target.removals;
    QByteArray added;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Source& source = sources[i];
        if (!source.used || int(i) == base) continue;
        const Packet& p = source.p;
        const std::vector<int> descriptions = Descriptions(p, source.rdf);
        QByteArray copies;
        bool fits = true;
        for (std::size_t d = 0; d < descriptions.size() && fits; ++d) {
            if (source.dropped[d]) continue;
            const int description = descriptions[d];
            const Token& tag = p.Tag(description);
            const int nameEnd = tag.begin + 1 + tag.name.size();
            std::vector<Edit> inside{Edit{nameEnd, nameEnd, Declarations(p, description, /*own=*/false)}};
            inside.insert(inside.end(), source.removalsOf[d].begin(), source.removalsOf[d].end());
            copies += Apply(p.Range(p.Begin(description), p.End(description)),
                            Shifted(inside, -p.Begin(description)));
            // The declarations copied onto each description could make a
            // packet of many small descriptions grow without bound.
            fits = copies.size() <= kMaxGrowth * p.text.size() + kSlack;
        }
        if (!fits) {
            if (leftOut) leftOut->insert(std::upper_bound(leftOut->begin(), leftOut->end(), i), i);
            continue;
        }
        added += copies;
    }
    if (!added.isEmpty()) {
        const int insertAt =
            target.p.tokens[std::size_t(target.p.elements[std::size_t(target.rdf)].close)].begin;
        edits.push_back(Edit{insertAt, insertAt, added});
    }
    if (edits.empty()) return packets[std::size_t(base)];
    const QByteArray combined = Apply(target.p.text, edits);
    // The tables of the packets are gone before the check reads the result.
    sources.clear();
    Packet check;
    if (Parse(combined, check)) return combined;
    // Copies whose declarations clash with the frame's: only the frame stands.
    if (leftOut) {
        leftOut->clear();
        for (std::size_t i = 0; i < packets.size(); ++i)
            if (int(i) != base) leftOut->push_back(i);
    }
    return packets[std::size_t(base)];
}

QByteArray CombineXmp(const QByteArray& earlier, const QByteArray& later)
{
    std::vector<std::size_t> leftOut;
    const QByteArray combined = CombineXmp(std::vector<QByteArray>{earlier, later}, &leftOut);
    return leftOut.empty() ? combined : QByteArray();
}

QByteArray WithXmpPropertiesSet(const QByteArray& whole, const std::vector<XmpPropertySetting>& settings)
{
    if (settings.empty()) return whole;
    const QByteArray text = WithoutTrailingZeros(whole);
    Packet p;
    if (!Parse(text, p)) return whole;
    const int rdf = FindRdf(p);
    if (rdf < 0) return whole;
    auto settingOf = [&](const QByteArray& uri, const QByteArray& local) -> const XmpPropertySetting* {
        for (const XmpPropertySetting& setting : settings)
            if (setting.uri == uri && setting.local == local) return &setting;
        return nullptr;
    };
    std::vector<Edit> edits;
    bool first = true;
    QByteArray document;
    for (int description : Descriptions(p, rdf)) {
        // Every description of the document names it alike; one that names
        // another resource is not about the picture saved.
        QByteArray about;
        for (const Attribute& a : p.Tag(description).attributes)
            if (a.uri == kRdfNamespace && LocalOf(a.name) == "about") about = p.Value(a);
        if (first) document = about;
        first = false;
        if (about != document) continue;
        for (const Attribute& a : p.Tag(description).attributes) {
            if (IsDeclaration(a.name) || a.uri.isEmpty()) continue;
            const XmpPropertySetting* setting = settingOf(a.uri, LocalOf(a.name));
            if (setting && setting->drop)
                edits.push_back(Edit{a.begin, a.end, QByteArray()});
            else if (setting && !setting->items.isEmpty())
                edits.push_back(Edit{a.valueBegin, a.valueEnd, setting->items.join(' ')});
            else if (setting)
                edits.push_back(Edit{a.valueBegin, a.valueEnd, setting->value});
        }
        for (int child : p.elements[std::size_t(description)].children) {
            const Element& e = p.elements[std::size_t(child)];
            const XmpPropertySetting* setting = settingOf(e.uri, e.local);
            if (setting && setting->drop) {
                edits.push_back(Edit{p.Begin(child), p.End(child), QByteArray()});
                continue;
            }
            if (setting && !setting->items.isEmpty() && e.open != e.close) {
                // The array as a sequence, in the packet's own prefix of RDF.
                const QByteArray rdfPrefix = p.elements[std::size_t(rdf)].prefix;
                const QByteArray qualified = rdfPrefix.isEmpty() ? QByteArray() : rdfPrefix + ':';
                QByteArray sequence = '<' + qualified + "Seq>";
                for (const QByteArray& item : setting->items)
                    sequence += '<' + qualified + "li>" + item + "</" + qualified + "li>";
                sequence += "</" + qualified + "Seq>";
                edits.push_back(
                    Edit{p.tokens[std::size_t(e.open)].end, p.tokens[std::size_t(e.close)].begin, sequence});
                continue;
            }
            const QByteArray* value = setting ? &setting->value : nullptr;
            if (value && IsSimpleText(p, e))
                edits.push_back(
                    Edit{p.tokens[std::size_t(e.open)].end, p.tokens[std::size_t(e.close)].begin, *value});
        }
    }
    if (edits.empty()) return whole;
    return Apply(text, edits) + whole.mid(text.size());
}

namespace {

// The about of the document: that of the first description, which every
// description of the document repeats.
QByteArray DocumentAbout(const Packet& p, int rdf)
{
    for (int description : Descriptions(p, rdf)) {
        for (const Attribute& a : p.Tag(description).attributes)
            if (a.uri == kRdfNamespace && LocalOf(a.name) == "about") return p.Value(a);
        return QByteArray();
    }
    return QByteArray();
}

// The document's descriptions.
std::vector<int> DocumentDescriptions(const Packet& p, int rdf)
{
    const QByteArray document = DocumentAbout(p, rdf);
    std::vector<int> descriptions;
    for (int description : Descriptions(p, rdf)) {
        QByteArray about;
        for (const Attribute& a : p.Tag(description).attributes)
            if (a.uri == kRdfNamespace && LocalOf(a.name) == "about") about = p.Value(a);
        if (about == document) descriptions.push_back(description);
    }
    return descriptions;
}

} // namespace

QByteArray XmpDocumentValue(const QByteArray& whole, const QByteArray& uri, const QByteArray& local)
{
    Packet p;
    if (!Parse(WithoutTrailingZeros(whole), p)) return QByteArray();
    const int rdf = FindRdf(p);
    if (rdf < 0) return QByteArray();
    for (int description : DocumentDescriptions(p, rdf)) {
        for (const Attribute& a : p.Tag(description).attributes)
            if (!IsDeclaration(a.name) && a.uri == uri && LocalOf(a.name) == local) return p.Value(a);
        for (int child : p.elements[std::size_t(description)].children) {
            const Element& e = p.elements[std::size_t(child)];
            if (e.uri == uri && e.local == local && IsSimpleText(p, e))
                return p.Range(p.tokens[std::size_t(e.open)].end, p.tokens[std::size_t(e.close)].begin);
        }
    }
    return QByteArray();
}

QByteArray WithXmpPropertiesAdded(const QByteArray& whole, const std::vector<XmpPropertyAddition>& additions)
{
    if (additions.empty()) return whole;
    const QByteArray text = WithoutTrailingZeros(whole);
    Packet p;
    if (!Parse(text, p)) return whole;
    const int rdf = FindRdf(p);
    if (rdf < 0) return whole;
    const Element& rdfElement = p.elements[std::size_t(rdf)];
    if (rdfElement.open == rdfElement.close) return whole;
    const std::vector<int> descriptions = DocumentDescriptions(p, rdf);
    const auto holds = [&](const XmpPropertyAddition& addition) {
        for (int description : descriptions) {
            for (const Attribute& a : p.Tag(description).attributes)
                if (!IsDeclaration(a.name) && a.uri == addition.uri && LocalOf(a.name) == addition.local)
                    return true;
            for (int child : p.elements[std::size_t(description)].children)
                if (Is(p.elements[std::size_t(child)], addition.uri.constData(), addition.local.constData()))
                    return true;
        }
        return false;
    };
    QByteArray elements, declarations;
    for (const XmpPropertyAddition& addition : additions) {
        if (holds(addition)) continue;
        elements += addition.element;
        if (!declarations.contains(addition.declarations)) declarations += ' ' + addition.declarations;
    }
    if (elements.isEmpty()) return whole;
    // The packet's own prefix of RDF; a packet that binds none (RDF as the
    // default namespace) gets one on the description alone.
    const QByteArray rdfPrefix = rdfElement.prefix.isEmpty() ? QByteArray("rdf") : rdfElement.prefix;
    const QByteArray rdfDeclaration = QByteArray("xmlns:rdf=\"") + kRdfNamespace + '"';
    if (rdfElement.prefix.isEmpty() && !declarations.contains(rdfDeclaration))
        declarations += ' ' + rdfDeclaration;
    const QByteArray description = '<' + rdfPrefix + ":Description " + rdfPrefix + ":about=\"" +
                                   DocumentAbout(p, rdf) + '"' + declarations + '>' + elements + "</" +
                                   rdfPrefix + ":Description>";
    const int at = p.tokens[std::size_t(rdfElement.close)].begin;
    return Apply(text, {Edit{at, at, description}}) + whole.mid(text.size());
}

QByteArray WithoutExtendedXmpNote(const QByteArray& packet)
{
    if (!packet.contains("HasExtendedXMP")) return packet;
    const QByteArray text = WithoutTrailingZeros(packet);
    Packet p;
    if (!Parse(text, p)) return packet;
    const int rdf = FindRdf(p);
    if (rdf < 0) return packet;
    const std::vector<Edit> edits = NoteRemovals(p, rdf);
    return edits.empty() ? packet : Apply(text, edits);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
