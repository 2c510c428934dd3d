// Palette files read through the XML reader, with the reader's errors turned
// into a refused file.
#include "style/core/PaletteFiles.h"

#include "style/core/ExtendedPalette.h"
#include "style/core/XmlPaletteReader.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPalette>

#include <exception>

namespace Qorva {
namespace Style {

namespace {

template <typename Palette, typename Read> bool loadFile(const QString& path, Palette& palette, Read read)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    try {
        XmlPaletteReader reader(&file);
        Palette result = read(reader, palette);
        if (reader.hasError()) {
            // A broken file is refused as a missing one is: the reader gave the
            // base back, and the caller falls back as it would without a file.
            qWarning("Palette file %s: line %lld, column %lld: %s", qPrintable(path),
                     static_cast<long long>(reader.lineNumber()),
                     static_cast<long long>(reader.columnNumber()), qPrintable(reader.errorString()));
            return false;
        }
        palette = result;
        return true;
    } catch (const std::exception& e) {
        qWarning("Palette file %s: %s", qPrintable(path), e.what());
        return false;
    }
}

} // namespace

bool loadStdPaletteFile(const QString& path, QPalette& palette)
{
    return loadFile(path, palette, [](XmlPaletteReader& reader, const QPalette& base) {
        return reader.readStdPalette(base);
    });
}

bool loadExtPaletteFile(const QString& path, ExtendedPalette& palette)
{
    return loadFile(path, palette, [](XmlPaletteReader& reader, const ExtendedPalette& base) {
        return reader.readExtPalette(base);
    });
}

} // namespace Style
} // namespace Qorva
