// The names type layers give their fonts: the PostScript name of the font
// file that a QFont resolves to, the installed font of such a name, and the
// bold and italic bits of the file itself.
#pragma once

#include <QFont>
#include <QString>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Name ID 6 of the resolved file's "name" table; the family without its
// spaces when the file has none.
QString GetFontPostScriptName(const QFont& font);
// The installed face of that PostScript name; failing that, a family made
// from the name (TimesNewRomanPSMT gives Times New Roman) with the bold and
// italic it spells; the application's default font when Qt knows no such
// family.
QFont FindFontByPostScriptName(const QString& name);
// The family FindFontByPostScriptName derives from a name, with the styles
// the name spells.
QString FamilyFromPostScriptName(const QString& name, bool* bold, bool* italic);
// The bold (bit 0) and italic (bit 1) bits of the resolved file's "head"
// table; false when the file has no such table.
bool GetFontFileStyle(const QFont& font, bool* bold, bool* italic);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
