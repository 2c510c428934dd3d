// Font names from the font files themselves, read through Qt's raw font
// tables so that the names agree with what other programs store.
#include "formats/psd/PsdFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Reads a big-endian 16-bit value: bytes 0x01 0x02 give 258. The quint8 casts keep bytes above
// 0x7F from being sign-extended. There is no bounds check, so callers compare the table size
// first.
quint16 Word(const QByteArray& table, int at)
{
    return quint16(quint8(table[at]) << 8 | quint8(table[at + 1]));
}

// Name ID 6 of a "name" table: the Windows Unicode record first, then the
// Macintosh Roman one.
QString PostScriptNameOf(const QByteArray& table)
{
    if (table.size() < 6) return QString();
    const int count = Word(table, 2);
    const int strings = Word(table, 4);
    QString mac;
    for (int i = 0; i < count; ++i) {
        const int r = 6 + 12 * i;
        // A table cut short ends the walk, but a Macintosh name already found is still returned.
        if (r + 12 > table.size()) break;
        const quint16 platform = Word(table, r);
        const quint16 nameId = Word(table, r + 6);
        const int length = Word(table, r + 8);
        // Record offsets count from the string storage, not from the table's start. The sum is an
        // int, so two large 16-bit values cannot wrap before the size check.
        const int offset = strings + Word(table, r + 10);
        if (nameId != 6 || offset + length > table.size()) continue;
        // These platforms store two bytes per character, and the first non-empty name returns at
        // once. A Macintosh name is only remembered, since a later record may still win.
        if (platform == 3 || platform == 0) {
            QString name;
            for (int k = 0; k + 1 < length; k += 2)
                name.append(QChar(Word(table, offset + k)));
            if (!name.isEmpty()) return name;
        } else if (platform == 1 && mac.isEmpty()) {
            mac = QString::fromLatin1(table.constData() + offset, length);
        }
    }
    return mac;
}

QFontDatabase& Database()
{
    // Made once, on first use; a static's initialisation is thread-safe.
    static QFontDatabase database;
    return database;
}

} // namespace

QString GetFontPostScriptName(const QFont& font)
{
    QString name;
    try {
        const QRawFont raw = QRawFont::fromFont(font);
        if (raw.isValid()) name = PostScriptNameOf(raw.fontTable("name"));
    } catch (...) {
        name.clear();
    }
    if (name.isEmpty()) {
        name = font.family();
        name.remove(QLatin1Char(' '));
    }
    return name;
}

// Bold and italic are written only when true is returned; on false the caller's values stay as
// they were.
bool GetFontFileStyle(const QFont& font, bool* bold, bool* italic)
{
    try {
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid()) return false;
        const QByteArray head = raw.fontTable("head");
        if (head.size() < 46) return false;
        // Byte 45 is the low byte of the big-endian macStyle field, with bold in bit 0 and italic
        // in bit 1.
        const quint8 style = quint8(head[45]);
        *bold = (style & 0x01) != 0;
        *italic = (style & 0x02) != 0;
        return true;
    } catch (...) {
        return false;
    }
}

// Turns "TimesNewRoman-BoldItalic" into "Times New Roman" with both flags set.
QString FamilyFromPostScriptName(const QString& postScriptName, bool* bold, bool* italic)
{
    QString name = postScriptName;
    name.remove(QLatin1Char('-'));
    // "Regular" has to go before "Reg", or "ular" would be left behind.
    int at = name.indexOf(QLatin1String("Regular"));
    if (at >= 0) name.remove(at, 7);
    at = name.indexOf(QLatin1String("Reg"));
    if (at >= 0) name.remove(at, 3);
    *bold = false;
    *italic = false;
    at = name.indexOf(QLatin1String("Bold"));
    if (at >= 0) {
        name.remove(at, 4);
        *bold = true;
    }
    at = name.indexOf(QLatin1String("Italic"));
    if (at >= 0) {
        name.remove(at, 6);
        *italic = true;
    }
    // A name such as "Bold" is used up by now; name[0] below needs at least one character.
    if (name.isEmpty()) return name;
    QString family(name[0]);
    for (int i = 1; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool last = i + 1 == name.size();
        const bool upper = c.isUpper() && c.isLetter();
        // A capital before another capital, or at the end, is dropped, so "ArialMT" gives "Arial".
        if (upper && !last && name[i + 1].isUpper() && name[i + 1].isLetter()) continue;
        if (upper && last) continue;
        if (upper) family.append(QLatin1Char(' '));
        family.append(c);
    }
    return family;
}

// Compares the name with that of every installed style that has a size, first match winning, so a
// miss costs a full walk. Only then is the family guessed from the name.
QFont FindFontByPostScriptName(const QString& name)
{
    QFontDatabase& database = Database();
    for (const QString& family : database.families()) {
        for (const QString& style : database.styles(family)) {
            const QList<int> sizes = database.pointSizes(family, style);
            if (sizes.isEmpty()) continue;
            const QFont font = database.font(family, style, sizes.first());
            if (GetFontPostScriptName(font) == name) return font;
        }
    }
    bool bold = false;
    bool italic = false;
    QFont font(FamilyFromPostScriptName(name, &bold, &italic));
    font.setItalic(italic);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    if (QFontInfo(font).family().isEmpty()) return QGuiApplication::font();
    return font;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
