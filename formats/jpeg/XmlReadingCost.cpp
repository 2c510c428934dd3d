#include "formats/jpeg/XmlReadingCost.h"

#include <cstring>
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

// The comparisons, and whether the text declares a document type; with
// stripped, the text without the attributes that declare no namespace.
qint64 Scan(const QByteArray& text, bool& documentType, QByteArray* stripped = nullptr)
{
    documentType = false;
    const int n = text.size();
    qint64 comparisons = 0;
    // The declarations each open element made, and their sum: the
    // declarations a prefixed name is looked up among.
    std::vector<qint64> declaredBy;
    qint64 inScope = 1; // the reader's own "xml"
    int copied = 0;     // the text before it is in stripped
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
                inScope -= declaredBy.back();
                declaredBy.pop_back();
            }
        } else if (At(text, i, "<!")) {
            documentType = true;
            i = After(text, i + 2, ">");
        } else {
            // A start tag: its name, then its attributes with their quoted values.
            int j = i + 1;
            qint64 prefixed = 0;
            qint64 attributes = 0;
            qint64 declarations = 0;
            const int nameBegin = j;
            while (j < n && !IsBlank(text[j]) && text[j] != '>' && text[j] != '/')
                ++j;
            if (std::memchr(text.constData() + nameBegin, ':', std::size_t(j - nameBegin))) ++prefixed;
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
                const bool declaration = (nameLength == 5 && std::memcmp(name, "xmlns", 5) == 0) ||
                                         (nameLength > 6 && std::memcmp(name, "xmlns:", 6) == 0);
                ++attributes;
                if (declaration)
                    ++declarations;
                else if (std::memchr(name, ':', std::size_t(nameLength)))
                    ++prefixed;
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
                if (stripped && !declaration) {
                    stripped->append(text.constData() + copied, blanks - copied);
                    copied = j;
                }
            }
            comparisons += attributes * (attributes - 1) / 2 + prefixed * (inScope + declarations);
            // An empty element's declarations end with it.
            if (!empty) {
                declaredBy.push_back(declarations);
                inScope += declarations;
            }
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
