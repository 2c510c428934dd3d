// Setting the properties of an XMP packet that a save makes untrue, in the
// packet's own text: the packet is not parsed and written again, so that
// everything the save does not change stays as the source wrote it.
#include "formats/tags/XmpSaveFacts.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

const char kTiffNamespace[] = "http://ns.adobe.com/tiff/1.0/";
const char kExifNamespace[] = "http://ns.adobe.com/exif/1.0/";
const char kXmpNamespace[] = "http://ns.adobe.com/xap/1.0/";

// The prefixes the packet binds to the namespace; usually one.
QStringList PrefixesOf(const QString& packet, const char* uri)
{
    QStringList prefixes;
    const QRegularExpression binding(QStringLiteral("xmlns:([A-Za-z_][\\w.-]*)\\s*=\\s*([\"'])%1\\2")
                                         .arg(QRegularExpression::escape(QString::fromLatin1(uri))));
    for (auto it = binding.globalMatch(packet); it.hasNext();) {
        const QString prefix = it.next().captured(1);
        if (!prefixes.contains(prefix)) prefixes << prefix;
    }
    return prefixes;
}

// Sets every value of the property, written as an attribute or as a simple
// element, to `value`.
void SetProperty(QString& packet, const QString& qualified, const QString& value)
{
    const QString name = QRegularExpression::escape(qualified);
    const QRegularExpression attribute(QStringLiteral("(\\s%1\\s*=\\s*)([\"'])([^\"'<]*)\\2").arg(name));
    const QRegularExpression element(QStringLiteral("(<%1(?:\\s[^>]*)?>)([^<]*)(</%1\\s*>)").arg(name));
    for (const QRegularExpression* form : {&attribute, &element}) {
        const int valueGroup = form == &attribute ? 3 : 2;
        QString out;
        int from = 0;
        for (auto it = form->globalMatch(packet); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            out += packet.midRef(from, match.capturedStart(valueGroup) - from);
            out += value;
            from = match.capturedEnd(valueGroup);
        }
        if (from == 0) continue;
        out += packet.midRef(from);
        packet = out;
    }
}

} // namespace

QByteArray XmpMatchingSave(const QByteArray& packet, const XmpSaveFacts& facts)
{
    if (packet.isEmpty()) return packet;
    QString text = QString::fromUtf8(packet);
    if (text.toUtf8() != packet) return packet;
    const QString width = QString::number(facts.width);
    const QString height = QString::number(facts.height);
    for (const QString& tiff : PrefixesOf(text, kTiffNamespace)) {
        SetProperty(text, tiff + QStringLiteral(":Orientation"), QStringLiteral("1"));
        SetProperty(text, tiff + QStringLiteral(":ImageWidth"), width);
        SetProperty(text, tiff + QStringLiteral(":ImageLength"), height);
    }
    for (const QString& exif : PrefixesOf(text, kExifNamespace)) {
        SetProperty(text, exif + QStringLiteral(":PixelXDimension"), width);
        SetProperty(text, exif + QStringLiteral(":PixelYDimension"), height);
    }
    if (facts.modified.isValid()) {
        // XMP dates carry their offset from UTC, as the EXIF ones do not.
        const QDateTime at = facts.modified.toOffsetFromUtc(facts.modified.offsetFromUtc());
        const QString date = at.toString(Qt::ISODate);
        for (const QString& xmp : PrefixesOf(text, kXmpNamespace)) {
            SetProperty(text, xmp + QStringLiteral(":ModifyDate"), date);
            SetProperty(text, xmp + QStringLiteral(":MetadataDate"), date);
        }
    }
    return text.toUtf8();
}

shared_ptr<MetaData> WithXmpMatchingSave(const shared_ptr<MetaData>& metadata, const XmpSaveFacts& facts)
{
    if (!metadata || !metadata->IsExistSection("/XMP")) return metadata;
    const QByteArray packet = metadata->GetSection("/XMP")->GetValue("XMP").toByteArray();
    const QByteArray matching = XmpMatchingSave(packet, facts);
    if (matching == packet) return metadata;
    shared_ptr<MetaData> copy = metadata;
    copy.data()->rwGetSection("/XMP").data()->SetValue("XMP", matching);
    return copy;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
