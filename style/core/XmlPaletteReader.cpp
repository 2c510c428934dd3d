// Palette XML input.
#include "style/core/XmlPaletteReader.h"

#include "style/core/XmlPaletteWriter.h"

#include <QStringList>

#include <stdexcept>

namespace Qorva {
namespace Style {

namespace {

// Components split at ";" with empty parts dropped; a part that is not a
// number reads as 0, as toInt leaves it.
QVector<int> components(const QString& value)
{
    QVector<int> parts;
    for (const QString& part : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        parts.append(part.trimmed().toInt());
    return parts;
}

} // namespace

XmlPaletteReader::XmlPaletteReader(QIODevice* device) : QXmlStreamReader(device) {}

Skin::ColorId XmlPaletteReader::ColorIdByName(const QString& name)
{
    // Tries ids in rising order, so the first id with a matching name wins. The range is the one
    // XmlPaletteWriter::writeExtPalette walks, so ids it writes can be found again.
    for (int id = Skin::Button1; id <= Skin::LastColorId; ++id) {
        const auto colorId = static_cast<Skin::ColorId>(id);
        if (ExtendedPalette::NameByColorId(colorId) == name) return colorId;
    }
    return Skin::None;
}

QPalette::ColorRole XmlPaletteReader::ColorRoleByName(const QString& name)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = static_cast<QPalette::ColorRole>(role);
        const QString roleName = XmlPaletteWriter::NameByColorRole(colorRole);
        // Roles without a palette XML name come back as an empty string; skipping them keeps a
        // `color` element with no `name` from matching one of them.
        if (!roleName.isEmpty() && roleName == name) return colorRole;
    }
    return QPalette::NoRole;
}

void XmlPaletteReader::readColor(ExtendedPalette& palette)
{
    const Skin::ColorId id = ColorIdByName(attributes().value(QLatin1String("name")).toString().trimmed());
    // A name that is not known leaves the palette untouched, so the base's colours stay in force.
    if (id == Skin::None) return;
    const QVector<int> c = components(attributes().value(QLatin1String("active")).toString());
    QColor color;
    // Four parts carry alpha, three mean opaque: "10;20;30;128" is half transparent, "10;20;30"
    // gets alpha 255. With another count the element is ignored and the earlier colour stays.
    if (c.size() == 4)
        color = QColor(c[0], c[1], c[2], c[3]);
    else if (c.size() == 3)
        color = QColor(c[0], c[1], c[2], 255);
    else
        return;
    palette.setColor(id, color);
}

void XmlPaletteReader::readColor(QPalette& palette)
{
    const QPalette::ColorRole role =
        ColorRoleByName(attributes().value(QLatin1String("name")).toString().trimmed());
    if (role == QPalette::NoRole) return;
    const struct
    {
        QPalette::ColorGroup group;
        const char* attribute;
    } groups[] = {
        {QPalette::Active, "active"}, {QPalette::Inactive, "inactive"}, {QPalette::Disabled, "disabled"}};
    for (const auto& g : groups) {
        const QVector<int> c = components(attributes().value(QLatin1String(g.attribute)).toString());
        // Each group stands alone: a missing or short attribute leaves that group's brush as it
        // was, while the others are still set. Parts after the third are ignored, so "1;2;3;4"
        // reads as opaque 1, 2, 3.
        if (c.size() < 3) continue;
        palette.setBrush(g.group, role, QBrush(QColor(c[0], c[1], c[2], 255)));
    }
}

template <typename Palette> Palette XmlPaletteReader::readPalette(const Palette& base)
{
    // Colours go into a copy, so an XML error found after some elements were applied can still
    // hand back the untouched base.
    Palette working = base;
    for (;;) {
        if (atEnd()) return working;
        switch (readNext()) {
        case QXmlStreamReader::DTD:
            // The check runs only when a DOCTYPE is met; a document without one is read like a
            // palette.
            if (dtdName() != QLatin1String("palette"))
                throw std::runtime_error("Type of document is not a palette");
            break;
        case QXmlStreamReader::StartElement:
            // The type of `working` picks the readColor overload, so this one loop serves both
            // kinds of palette.
            if (name() == QLatin1String("color")) readColor(working);
            break;
        case QXmlStreamReader::Invalid:
            return base;
        default:
            break;
        }
    }
}

QPalette XmlPaletteReader::readStdPalette(const QPalette& base)
{
    return readPalette(base);
}

ExtendedPalette XmlPaletteReader::readExtPalette(ExtendedPalette base)
{
    return readPalette(base);
}

} // namespace Style
} // namespace Qorva
