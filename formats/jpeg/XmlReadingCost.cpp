#include "formats/jpeg/XmlReadingCost.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool At(const QByteArray& text, int i, const char* s)
{
    const int n = int(std::strlen(s));
    return i + n <= text.size() && std::memcmp(text.constData() + i, s, std::size_t(n)) == 0;
}

// Where the markup from i that ends with end stops, or the text's end.
int After(const QByteArray& text, int i, const char* end)
{
    const int at = text.indexOf(end, i);
    return at < 0 ? text.size() : at + int(std::strlen(end));
}

// The namespace declarations in scope, innermost last, as Qt's reader keeps
// them: it finds a prefix by comparing it with each of them from the
// innermost down to the first that binds it, and with all of them when none
// does. Each prefix keeps the places it is bound at, so that the scan counts
// those comparisons without making them.
class Scope
{
public:
    Scope() { Push("xml"); } // the reader's own binding, always in scope

    qint64 Lookup(std::string_view prefix) const
    {
        const qint64 all = qint64(m_prefixes.size());
        const auto it = m_bound.find(prefix);
        return it == m_bound.end() || it->second.empty() ? all : all - it->second.back();
    }
    void Push(std::string_view prefix)
    {
        m_bound[prefix].push_back(qint64(m_prefixes.size()));
        m_prefixes.push_back(prefix);
    }
    void Pop(std::size_t count)
    {
        for (; count > 0 && !m_prefixes.empty(); --count) {
            m_bound[m_prefixes.back()].pop_back();
            m_prefixes.pop_back();
        }
    }

private:
    std::vector<std::string_view> m_prefixes;
    std::unordered_map<std::string_view, std::vector<qint64>> m_bound;
};

std::string_view PrefixOf(const char* name, int length)
{
    const void* colon = std::memchr(name, ':', std::size_t(length));
    return colon ? std::string_view(name, std::size_t(static_cast<const char*>(colon) - name))
                 : std::string_view();
}

// The comparisons, and whether the text declares a document type; with
// stripped, the text without the attributes of its tags.
qint64 Scan(const QByteArray& text, bool& documentType, QByteArray* stripped = nullptr)
{
    documentType = false;
    const int n = text.size();
    qint64 comparisons = 0;
    Scope scope;
    // The declarations each open element made.
    std::vector<std::size_t> declaredBy;
    // The prefixes one start tag looks up: its name's, empty or not, and
    // those of its prefixed attributes.
    std::vector<std::string_view> lookups;
    int copied = 0; // the text before it is in stripped
    int i = 0;
    while (i < n) {
        if (text[i] != '<') {
            const int next = text.indexOf('<', i);
            i = next < 0 ? n : next;
            continue;
        }
        if (At(text, i, "<!--")) {
            i = After(text, i + 4, "-->");
        } else if (At(text, i, "<![CDATA[")) {
            i = After(text, i + 9, "]]>");
        } else if (At(text, i, "<?")) {
            i = After(text, i + 2, "?>");
        } else if (At(text, i, "</")) {
            i = After(text, i + 2, ">");
            if (!declaredBy.empty()) {
                scope.Pop(declaredBy.back());
                declaredBy.pop_back();
            }
        } else if (At(text, i, "<!")) {
            documentType = true;
            i = After(text, i + 2, ">");
        } else {
            // A start tag: its name, then its attributes with their quoted
            // values. The reader takes the declarations as they come and
            // resolves the names once the tag is read, so every lookup sees
            // all of the element's own declarations.
            int j = i + 1;
            const int nameBegin = j;
            while (j < n && !IsBlank(text[j]) && text[j] != '>' && text[j] != '/')
                ++j;
            lookups.assign(1, PrefixOf(text.constData() + nameBegin, j - nameBegin));
            qint64 attributes = 0;
            std::size_t declarations = 0;
            bool empty = false;
            for (;;) {
                const int blanks = j;
                while (j < n && IsBlank(text[j]))
                    ++j;
                if (j >= n) break;
                if (text[j] == '>') {
                    ++j;
                    break;
                }
                if (text[j] == '/') {
                    empty = true;
                    j = After(text, j, ">");
                    break;
                }
                const int attributeBegin = j;
                while (j < n && !IsBlank(text[j]) && text[j] != '=' && text[j] != '>' && text[j] != '/')
                    ++j;
                const int nameLength = j - attributeBegin;
                const char* name = text.constData() + attributeBegin;
                if (nameLength == 5 && std::memcmp(name, "xmlns", 5) == 0) {
                    scope.Push(std::string_view());
                    ++declarations;
                } else if (nameLength > 6 && std::memcmp(name, "xmlns:", 6) == 0) {
                    scope.Push(std::string_view(name + 6, std::size_t(nameLength - 6)));
                    ++declarations;
                } else {
                    // Only these stay attributes: the reader takes the
                    // declarations out of the list it compares.
                    ++attributes;
                    const std::string_view prefix = PrefixOf(name, nameLength);
                    if (!prefix.empty()) lookups.push_back(prefix);
                }
                while (j < n && IsBlank(text[j]))
                    ++j;
                if (j < n && text[j] == '=') ++j;
                while (j < n && IsBlank(text[j]))
                    ++j;
                if (j < n && (text[j] == '"' || text[j] == '\'')) {
                    const int close = text.indexOf(text[j], j + 1);
                    j = close < 0 ? n : close + 1;
                } else if (j == attributeBegin) {
                    // Nothing this scan can follow: the reader stops here too.
                    ++j;
                }
                if (stripped) {
                    stripped->append(text.constData() + copied, blanks - copied);
                    copied = j;
                }
            }
            comparisons += attributes * (attributes - 1) / 2;
            for (const std::string_view prefix : lookups)
                comparisons += scope.Lookup(prefix);
            // An empty element's declarations end with it.
            if (empty)
                scope.Pop(declarations);
            else
                declaredBy.push_back(declarations);
            i = j;
        }
    }
    if (stripped) stripped->append(text.constData() + copied, n - copied);
    return comparisons;
}

} // namespace

qint64 XmlReaderComparisons(const QByteArray& text)
{
    bool documentType = false;
    return Scan(text, documentType);
}

QByteArray XmlWithoutAttributes(const QByteArray& text)
{
    bool documentType = false;
    QByteArray stripped;
    Scan(text, documentType, &stripped);
    return stripped;
}

bool XmlWithinReaderBound(const QByteArray& text)
{
    bool documentType = false;
    const qint64 comparisons = Scan(text, documentType);
    return !documentType &&
           comparisons <= kXmlComparisonsFloor + kXmlComparisonsPerByte * qint64(text.size());
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
