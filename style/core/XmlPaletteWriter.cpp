// Palette XML output.
#include "style/core/XmlPaletteWriter.h"

#include "style/core/ExtendedPalette.h"

namespace Qorva {
namespace Style {

namespace {

// The roles written, in the order written (NoRole is never stored).
const QPalette::ColorRole writtenRoles[] = {QPalette::WindowText,    QPalette::Button,
                                            QPalette::Light,         QPalette::Midlight,
                                            QPalette::Dark,          QPalette::Mid,
                                            QPalette::Text,          QPalette::BrightText,
                                            QPalette::ButtonText,    QPalette::Base,
                                            QPalette::Window,        QPalette::Shadow,
                                            QPalette::Highlight,     QPalette::HighlightedText,
                                            QPalette::Link,          QPalette::LinkVisited,
                                            QPalette::AlternateBase, QPalette::ToolTipBase,
                                            QPalette::ToolTipText};

QString rgbText(const QColor& c)
{
    // Alpha is left out: QColor(10, 20, 30, 128) becomes "10;20;30", which XmlPaletteReader reads
    // back as opaque.
    return QStringLiteral("%1;%2;%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

XmlPaletteWriter::XmlPaletteWriter(QIODevice* device) : QXmlStreamWriter(device)
{
    setAutoFormatting(true);
}

QString XmlPaletteWriter::NameByColorRole(QPalette::ColorRole role)
{
    // These strings are the file format in both directions: XmlPaletteReader::ColorRoleByName
    // finds a role by comparing against them. Changing one makes existing files lose that role on
    // reading, and two roles sharing a name would make the later one unreachable. A role added to
    // writtenRoles needs a case here too, or its element gets an empty name.
    switch (role) {
    case QPalette::WindowText:
        return QStringLiteral("WindowText");
    case QPalette::Button:
        return QStringLiteral("Button");
    case QPalette::Light:
        return QStringLiteral("Light");
    case QPalette::Midlight:
        return QStringLiteral("Midlight");
    case QPalette::Dark:
        return QStringLiteral("Dark");
    case QPalette::Mid:
        return QStringLiteral("Mid");
    case QPalette::Text:
        return QStringLiteral("Text");
    case QPalette::BrightText:
        return QStringLiteral("BrightText");
    case QPalette::ButtonText:
        return QStringLiteral("ButtonText");
    case QPalette::Base:
        return QStringLiteral("Base");
    case QPalette::Window:
        return QStringLiteral("Window");
    case QPalette::Shadow:
        return QStringLiteral("Shadow");
    case QPalette::Highlight:
        return QStringLiteral("Highlight");
    case QPalette::HighlightedText:
        return QStringLiteral("HighlightedText");
    case QPalette::Link:
        return QStringLiteral("Link");
    case QPalette::LinkVisited:
        return QStringLiteral("LinkVisited");
    case QPalette::AlternateBase:
        return QStringLiteral("AlternateBase");
    case QPalette::ToolTipBase:
        return QStringLiteral("ToolTipBase");
    case QPalette::ToolTipText:
        return QStringLiteral("ToolTipText");
    default:
        return QString();
    }
}

void XmlPaletteWriter::startPalette()
{
    // The order is fixed by XML: declaration, document type, then the root element. The root stays
    // open so that the `color` elements land inside it, and endPalette must follow to close it.
    writeStartDocument();
    // writeDTD puts the text out as given, so it has to be the whole declaration. The name in it
    // must stay "palette", because XmlPaletteReader::readPalette throws on another one.
    writeDTD(QStringLiteral("<!DOCTYPE palette>"));
    writeStartElement(QStringLiteral("palette"));
    writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
}

void XmlPaletteWriter::endPalette()
{
    writeEndElement();
    writeEndDocument();
}

void XmlPaletteWriter::writeStdPalette(const QPalette& palette)
{
    startPalette();
    // Each role gives one element with its three groups side by side, the attributes that the
    // reader's QPalette overload of readColor looks for.
    for (const QPalette::ColorRole role : writtenRoles)
        writeColor(role, palette.color(QPalette::Active, role), palette.color(QPalette::Inactive, role),
                   palette.color(QPalette::Disabled, role));
    endPalette();
}

void XmlPaletteWriter::writeExtPalette(const ExtendedPalette& palette)
{
    startPalette();
    for (int id = Skin::Button1; id <= Skin::LastColorId; ++id) {
        const auto colorId = static_cast<Skin::ColorId>(id);
        // The invalid QColor is the second argument of getColor. When an invalid colour comes
        // back, writeColor leaves the id out, and a later read keeps whatever its base palette has
        // for it.
        writeColor(colorId, palette.getColor(colorId, QColor()));
    }
    endPalette();
}

void XmlPaletteWriter::writeColor(QPalette::ColorRole role, const QColor& active, const QColor& inactive,
                                  const QColor& disabled)
{
    // The attributes written next belong to this empty element, which closes itself. It therefore
    // needs no writeEndElement, and one added here would close the root instead.
    writeEmptyElement(QStringLiteral("color"));
    writeAttribute(QStringLiteral("name"), NameByColorRole(role));
    writeAttribute(QStringLiteral("active"), rgbText(active));
    writeAttribute(QStringLiteral("inactive"), rgbText(inactive));
    writeAttribute(QStringLiteral("disabled"), rgbText(disabled));
}

void XmlPaletteWriter::writeColor(Skin::ColorId id, const QColor& color)
{
    // The test comes before the element is begun. An invalid QColor reports 0 for red, green and
    // blue, so without it an unset colour would be stored as black.
    if (!color.isValid()) return;
    writeEmptyElement(QStringLiteral("color"));
    writeAttribute(QStringLiteral("name"), ExtendedPalette::NameByColorId(id));
    // Alpha goes last as a fourth part: QColor(10, 20, 30, 128) gives "10;20;30;128". The reader's
    // ExtendedPalette overload takes its four-part branch for this form.
    writeAttribute(QStringLiteral("active"), QStringLiteral("%1;%2;%3;%4")
                                                 .arg(color.red())
                                                 .arg(color.green())
                                                 .arg(color.blue())
                                                 .arg(color.alpha()));
}

} // namespace Style
} // namespace Qorva
