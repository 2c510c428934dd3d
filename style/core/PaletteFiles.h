// Loading of a style's "Standard.palette" and "Extended.palette", shared by
// the palette-driven styles.
#pragma once

#include <QString>

class QPalette;

namespace Qorva {
namespace Style {

class ExtendedPalette;

// Each reads the file at `path` onto `palette`. False, with the palette
// unchanged, when the file cannot be opened, names another document type or
// holds an XML error (one warning then names the file, line, column and
// reason).
bool loadStdPaletteFile(const QString& path, QPalette& palette);
bool loadExtPaletteFile(const QString& path, ExtendedPalette& palette);

} // namespace Style
} // namespace Qorva
