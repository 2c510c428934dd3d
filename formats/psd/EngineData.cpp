// The EngineData parser and generator. Character classes are those of the
// C locale, spelled out so that no locale changes what a byte is.
#include "formats/psd/EngineData.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"

#include <QMetaType>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

bool IsSpace(quint8 c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

bool IsLetter(quint8 c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(quint8 c)
{
    return c >= '0' && c <= '9';
}

bool IsArray(const QVariant& type)
{
    // A node without the attribute gives an invalid variant and counts as no array.
    return type.isValid() && type.toByteArray() == "Array";
}

[[noreturn]] void ThrowDamaged()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

} // namespace

EPSParser::EPSParser(BaseReadWrite* reader, quint32 limit) : m_reader(reader), m_limit(limit) {}

// Does not check the limit itself: the callers ask AtLimit() before each call. That keeps
// m_consumed from passing m_limit, and so the unsigned subtraction in GetToken() from wrapping.
quint8 EPSParser::Next()
{
    ++m_consumed;
    return m_reader->GetChar();
}

// Undoes exactly one Next(), in the reader and in the count, so that both stay in step.
void EPSParser::PushBack(quint8 byte)
{
    --m_consumed;
    m_reader->ungetChar(byte);
}

// Skips white space and classifies what follows. Marks are consumed whole, while a number or word
// gets its first byte pushed back, so that GetValue() can read it from the start. After TokenName
// or TokenTextBegin the caller must go on with GetName() or GetText().
EPSParser::eToken EPSParser::GetToken()
{
    quint8 c = 0;
    do {
        if (AtLimit()) return TokenEnd;
        c = Next();
    } while (IsSpace(c));

    switch (c) {
    case '(': {
        // The byte order mark needs two more bytes. If they are not there, the rest is marked as
        // consumed, so the loops of the callers end.
        if (m_limit - m_consumed < 2) {
            m_consumed = m_limit;
            return TokenEnd;
        }
        // ReadWord() bypasses Next(), so its two bytes are counted here by hand.
        m_consumed += 2;
        const quint16 mark = m_reader->ReadWord();
        return mark == 0xFEFF ? TokenTextBegin : TokenInvalid;
    }
    case '<':
    case '>': {
        if (AtLimit()) return TokenInvalid;
        const quint8 n = Next();
        // Dictionary marks are double. A single '<' or '>' is invalid, and the byte after it is
        // already consumed.
        if (n != c) return TokenInvalid;
        return c == '<' ? TokenBlockBegin : TokenBlockEnd;
    }
    case '[':
        return TokenArrayBegin;
    case ']':
        return TokenArrayEnd;
    case ')':
        return TokenTextEnd;
    case '/':
        return TokenName;
    default:
        break;
    }
    if (c == '-' || c == '.' || IsDigit(c)) {
        PushBack(c);
        return TokenNumber;
    }
    if (IsLetter(c)) {
        PushBack(c);
        return TokenWord;
    }
    return TokenOther;
}

// Reads letters and digits up to the first other byte, which is consumed too. The generator puts a
// space or a line feed there.
QByteArray EPSParser::GetName()
{
    QByteArray name;
    while (!AtLimit()) {
        const quint8 c = Next();
        if (!IsLetter(c) && !IsDigit(c)) break;
        name.append(char(c));
    }
    return name;
}

// Reads up to the next white space and picks the type from the characters seen: letters make a
// bool or a word, a point makes a float, anything else an int. Only white space ends the token,
// which is why the generator writes a space after every array value.
QVariant EPSParser::GetValue()
{
    quint8 c = 0;
    do {
        if (AtLimit()) return QVariant(0);
        c = Next();
    } while (IsSpace(c));

    QByteArray token;
    bool letter = false;
    bool point = false;
    for (;;) {
        token.append(char(c));
        letter = letter || IsLetter(c);
        point = point || c == '.';
        if (AtLimit()) break;
        c = Next();
        if (IsSpace(c)) break;
    }
    if (letter) {
        if (token == "true") return QVariant(true);
        if (token == "false") return QVariant(false);
        return QVariant(token);
    }
    if (point) return QVariant::fromValue(token.toFloat());
    bool ok = false;
    const int v = token.toInt(&ok, 10);
    // Text that is no int, such as a lone "-" or 3000000000, which overflows, gives 0.
    return QVariant(ok ? v : 0);
}

QString EPSParser::GetText()
{
    QString text;
    // A string ends at its closing byte or, in a damaged text, where the
    // raw data ends: never in the bytes that follow it.
    while (!AtLimit()) {
        const quint8 high = Next();
        // The closing byte counts only where a character's high byte would stand, so 0x29 as a low
        // byte does not end the text.
        if (high == ')') break;
        if (AtLimit()) break;
        quint8 low = Next();
        // A backslash in the low byte escapes the byte after it: 00 5C 29 is read as U+0029, a
        // closing parenthesis.
        if (low == '\\') {
            if (AtLimit()) break;
            low = Next();
        }
        text.append(QChar(quint16(high) << 8 | low));
    }
    return text;
}

void EPSParser::GetTree(const QByteArray& key, PContainerNode target)
{
    // Text that begins with anything but "<<" leaves the target as it was.
    if (GetToken() != TokenBlockBegin) return;
    target.AddNode(GetBlock(key));
}

PContainerNode EPSParser::GetBlock(const QByteArray& key)
{
    // GetArray() calls back into this method, so dictionaries inside arrays count as levels too.
    // Level 64 is still read; level 65 throws.
    if (++m_depth > MaxDepth) ThrowDamaged();
    PContainerNode container(key);
    // Values that come before the first name are filed under the dictionary's own key.
    QByteArray current = key;
    while (!AtLimit()) {
        switch (GetToken()) {
        case TokenName:
            current = GetName();
            break;
        case TokenBlockBegin:
            container.AddNode(GetBlock(current));
            break;
        case TokenBlockEnd:
            --m_depth;
            return container;
        case TokenArrayBegin:
            GetArray(current, container);
            break;
        case TokenTextBegin:
            container.AddNode(PDataNode(current, GetText()));
            break;
        case TokenNumber:
        case TokenWord:
            container.AddNode(PDataNode(current, GetValue()));
            break;
        // Stray and invalid tokens are passed over. TokenEnd also lands here, and the loop then
        // ends through AtLimit().
        default:
            break;
        }
    }
    --m_depth;
    return container;
}

// Sorts the elements into two nodes of the same key: dictionaries go into a container, plain
// values into a data node. Both reach the target only at the closing bracket, so an array cut off
// by the limit adds nothing.
void EPSParser::GetArray(const QByteArray& key, PContainerNode target)
{
    PDataNode values(key);
    PContainerNode blocks(key);
    int index = 0;
    while (!AtLimit()) {
        switch (GetToken()) {
        case TokenBlockBegin:
            // The index counts dictionaries only: in an array of a number and two dictionaries,
            // these are named [0] and [1].
            blocks.AddNode(GetBlock("[" + QByteArray::number(index) + "]"));
            ++index;
            break;
        case TokenTextBegin:
            values.AddValue(GetText());
            break;
        case TokenNumber:
        case TokenWord:
            values.AddValue(GetValue());
            break;
        case TokenArrayEnd:
            if (blocks) target.AddNode(blocks);
            if (!values.isEmpty()) target.AddNode(values);
            return;
        default:
            break;
        }
    }
}

EPSGenerator::EPSGenerator(BaseReadWrite* writer) : m_writer(writer), m_tabs(20, '\t') {}

qint64 EPSGenerator::Text(const QByteArray& text)
{
    return m_writer->WriteBuffer(reinterpret_cast<const quint8*>(text.constData()), text.size());
}

qint64 EPSGenerator::Indent()
{
    if (m_depth <= 0) return 0;
    // Grows the stock of tabs when the depth passes it; only m_depth of them are written.
    if (m_depth > m_tabs.size()) m_tabs = QByteArray(m_depth + 1, '\t');
    return m_writer->WriteBuffer(reinterpret_cast<const quint8*>(m_tabs.constData()), m_depth);
}

// Writes "<<", the entries one tab deeper, and ">>" at the outer depth again. Data nodes come
// before containers, whatever their order was in a text that was read. Like the other writers it
// returns the sum of what the writer reported.
qint64 EPSGenerator::WriteRootContainer(const PContainerNode& container)
{
    qint64 n = Indent();
    n += Text("<<\n");
    ++m_depth;
    for (const PDataNode& node : container->dataNodes)
        n += WriteDataNode(node);
    for (const PContainerNode& sub : container->containers)
        n += WriteContainer(sub);
    --m_depth;
    n += Indent();
    n += Text(">>\n");
    return n;
}

qint64 EPSGenerator::WriteContainer(const PContainerNode& container)
{
    qint64 n = Indent();
    n += Text("/" + container->name);
    if (IsArray(container.GetAttribute("Type"))) {
        n += Text(" [\n");
        // Elements are written without their names, as the position in the array is enough. The
        // depth is not raised, so they stand at the same indent as the key.
        for (const PContainerNode& sub : container->containers)
            n += WriteRootContainer(sub);
        n += Indent();
        n += Text("]\n");
        return n;
    }
    n += Text("\n");
    // A dictionary under a key is written as the root one is, on its own line.
    n += WriteRootContainer(container);
    return n;
}

qint64 EPSGenerator::WriteDataNode(const PDataNode& node)
{
    qint64 n = Indent();
    n += Text("/" + node->name + " ");
    if (IsArray(node.GetAttribute("Type"))) {
        n += Text("[ ");
        for (const QVariant& v : node->values) {
            n += WriteValue(v);
            n += Text(" ");
        }
        n += Text("]");
    } else if (node->values.isEmpty()) {
        n += Text("0");
    } else {
        n += WriteValue(node->values.first());
    }
    n += Text("\n");
    return n;
}

// Formats with four decimals and strips trailing zeros but one: 12.34 goes from 12.3400 to 12.34.
QByteArray EPSGenerator::RealText(double value)
{
    const QByteArray fixed = QByteArray::number(value, 'f', 4);
    const int dot = fixed.indexOf('.');
    const QByteArray whole = dot < 0 ? fixed : fixed.left(dot);
    QByteArray fraction = dot < 0 ? QByteArray("0") : fixed.mid(dot + 1);
    while (fraction.size() > 1 && fraction.endsWith('0'))
        fraction.chop(1);
    // Comes before the leading-zero rule, so that zero is written as 0.0 and not as a bare point
    // and digit.
    if (fraction == "0") return whole + ".0";
    if (whole == "0") return "." + fraction;
    return whole + "." + fraction;
}

qint64 EPSGenerator::WriteValue(const QVariant& value)
{
    // The cast allows comparison with QMetaType ids, since QVariant::Type has no name for float,
    // the type GetValue() gives to numbers with a point.
    switch (int(value.type())) {
    case QMetaType::Bool:
        return Text(value.toBool() ? "true" : "false");
    case QMetaType::Int:
        return Text(QByteArray::number(value.toInt()));
    case QMetaType::UInt:
        return Text(QByteArray::number(value.toUInt()));
    case QMetaType::Double:
        return Text(RealText(value.toDouble()));
    case QMetaType::Float:
        return Text(RealText(double(value.value<float>())));
    case QMetaType::QString:
        return WriteWideText(value.toString());
    default:
        return Text(QByteArray::number(value.toInt()));
    }
}

qint64 EPSGenerator::WriteWideText(const QString& text)
{
    QByteArray bytes("(\xFE\xFF", 3);
    for (const QChar c : text) {
        const quint16 u = c.unicode();
        // Backslash and parentheses get a backslash between their zero high byte and their low
        // byte, which GetText() removes. The text "a(" becomes 28 FE FF 00 61 00 5C 28 29.
        if (u == 0x5C || u == 0x28 || u == 0x29) {
            bytes.append('\0');
            bytes.append('\\');
            bytes.append(char(u));
        } else {
            bytes.append(char(u >> 8));
            bytes.append(char(u & 0xFF));
        }
    }
    bytes.append(')');
    return Text(bytes);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
