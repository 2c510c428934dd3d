// Reads palette XML onto a base palette.
#pragma once

#include "style/core/ExtendedPalette.h"
#include "style/core/Skin.h"

#include <QPalette>
#include <QXmlStreamReader>

class QIODevice;

namespace Qorva {
namespace Style {

// A stream reader on an open device the caller owns. Reading is lenient:
// `color` elements count wherever they stand, later ones win, foreign
// elements and attributes are skipped. A document with an XML error gives the
// base back unchanged (hasError() then tells the caller); one whose DTD names
// anything but "palette" throws std::runtime_error.
class XmlPaletteReader : public QXmlStreamReader
{
public:
    explicit XmlPaletteReader(QIODevice* device);

    QPalette readStdPalette(const QPalette& base);
    ExtendedPalette readExtPalette(ExtendedPalette base);
    // Apply the `color` element the reader stands at.
    void readColor(QPalette& palette);
    void readColor(ExtendedPalette& palette);

    // Exact, case-sensitive; "None" and unknown names give 0.
    static Skin::ColorId ColorIdByName(const QString& name);
    // Exact, case-sensitive; unknown names give QPalette::NoRole.
    static QPalette::ColorRole ColorRoleByName(const QString& name);

private:
    template <typename Palette> Palette readPalette(const Palette& base);
};

} // namespace Style
} // namespace Qorva
