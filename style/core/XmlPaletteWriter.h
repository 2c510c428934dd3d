// Writes standard and extended palettes as palette XML.
#pragma once

#include "style/core/Skin.h"

#include <QPalette>
#include <QXmlStreamWriter>

class QIODevice;

namespace Qorva {
namespace Style {

class ExtendedPalette;

// A stream writer with auto-formatting on an open device the caller owns.
// Output: the XML declaration, "<!DOCTYPE palette>", a root `palette` with
// `version` "1.0" and one empty `color` element per line, four blanks in.
class XmlPaletteWriter : public QXmlStreamWriter
{
public:
    explicit XmlPaletteWriter(QIODevice* device);

    void writeStdPalette(const QPalette& palette);
    void writeExtPalette(const ExtendedPalette& palette);
    void writeColor(QPalette::ColorRole role, const QColor& active, const QColor& inactive,
                    const QColor& disabled);
    // Writes nothing for an invalid colour.
    void writeColor(Skin::ColorId id, const QColor& color);

    // The name a role has in palette XML; empty for NoRole and unknown roles.
    static QString NameByColorRole(QPalette::ColorRole role);

private:
    void startPalette();
    void endPalette();
};

} // namespace Style
} // namespace Qorva
