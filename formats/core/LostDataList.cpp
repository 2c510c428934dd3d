/*
 * Turns the lost-feature bits of a save into translated entries and joins those into one warning
 * sentence. LostDataList walks a fixed table in display order; for the two kinds that carry names,
 * kindWithNames shortens the list shown while the entry keeps the names in full. Keys of left-out
 * parts pass through LeftOutPartName on their way into the text, tag names go in as they are.
 * LostDataText then needs only the finished entries.
 */
#include "formats/core/LostDataList.h"

#include <QCoreApplication>
#include <QStringList>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

QString attentionText(const char* text)
{
    return QCoreApplication::translate("FileFormat", text, "Attention");
}

// A kind with the names it stands for: the first three, then how many more.
QString kindWithNames(const char* kind, const char* kindWithList, const QStringList& names)
{
    // A bit can be set with no names given; the plain kind then stands alone, without empty
    // parentheses.
    if (names.isEmpty()) return attentionText(kind);
    constexpr int shown = 3;
    QString list = names.mid(0, shown).join(QStringLiteral(", "));
    // Five names a to e become "a, b, c and 2 more"; exactly three are listed in full, so the
    // number shown is at least 1.
    if (names.size() > shown)
        list = QCoreApplication::translate("FileFormat", "%1 and %2 more", "Attention")
                   .arg(list)
                   .arg(names.size() - shown);
    return attentionText(kindWithList).arg(list);
}

} // namespace

QString LeftOutPartName(const QByteArray& key)
{
    struct Name
    {
        const char* key;
        const char* text;
    };
    // The macro only marks a literal for extraction, so the static table holds source texts and
    // each call translates them into the language installed at that time.
    static const Name names[] = {
        {"MotionPhotoVideo", QT_TRANSLATE_NOOP("FileFormat", "motion photo video")},
        {"Ducky", QT_TRANSLATE_NOOP("FileFormat", "web export segment")},
        {"GainMap", QT_TRANSLATE_NOOP("FileFormat", "HDR gain map")},
        {"MpfImages", QT_TRANSLATE_NOOP("FileFormat", "further images")},
        {"PhoneTrailer", QT_TRANSLATE_NOOP("FileFormat", "phone maker's trailer")},
        {"TrailingData", QT_TRANSLATE_NOOP("FileFormat", "data after the picture")},
        {"OtherPages", QT_TRANSLATE_NOOP("FileFormat", "metadata of the other pages")},
        {"SubImages", QT_TRANSLATE_NOOP("FileFormat", "metadata of the sub-images")},
        // Another writer's image resources that a save does not write.
        {"VersionInfo", QT_TRANSLATE_NOOP("FileFormat", "version info")},
        {"JpegQuality", QT_TRANSLATE_NOOP("FileFormat", "JPEG quality")},
        {"LayerIdSeed", QT_TRANSLATE_NOOP("FileFormat", "layer ID seed")},
        {"PrintSettings", QT_TRANSLATE_NOOP("FileFormat", "print settings")},
        {"Guides", QT_TRANSLATE_NOOP("FileFormat", "guides")},
        {"GlobalLight", QT_TRANSLATE_NOOP("FileFormat", "global light angle")},
        {"PixelAspectRatio", QT_TRANSLATE_NOOP("FileFormat", "pixel aspect ratio")},
        {"Slices", QT_TRANSLATE_NOOP("FileFormat", "slices")},
        {"Paths", QT_TRANSLATE_NOOP("FileFormat", "paths")},
        {"CopyrightFlag", QT_TRANSLATE_NOOP("FileFormat", "copyright flag")},
        {"ImageResources", QT_TRANSLATE_NOOP("FileFormat", "other image resources")},
    };
    // An exact match wins before the prefix is tried. For prefixed keys sizeof counts the
    // terminating zero, hence the minus one: the prefix takes 12 bytes, mid starts at 11, and
    // "Unreadable:Artist" gives "unreadable value Artist".
    for (const Name& name : names)
        if (key == name.key) return attentionText(name.text);
    // Tag names are the standards' own, not translated.
    if (key.startsWith(kUnreadablePartPrefix))
        return attentionText(QT_TRANSLATE_NOOP("FileFormat", "unreadable value %1"))
            .arg(QString::fromLatin1(key.mid(int(sizeof kUnreadablePartPrefix) - 1)));
    return QString::fromLatin1(key);
}

QList<LostDataEntry> LostDataList(LostFeaturesFlags lost, const QByteArrayList& unwrittenTags,
                                  const QByteArrayList& leftOutParts)
{
    struct Name
    {
        eLostFeatures bit;
        const char* text;
    };
    // Row order is the order of the entries and so of the warning. A bit without a row here, such
    // as LostSnapshots, produces no entry.
    static const Name names[] = {
        {LostTransparency, QT_TRANSLATE_NOOP("FileFormat", "Transparency")},
        {LostProfile, QT_TRANSLATE_NOOP("FileFormat", "Profile")},
        {LostMetadata, QT_TRANSLATE_NOOP("FileFormat", "EXIF/IPTC")},
        {LostMakerNote, QT_TRANSLATE_NOOP("FileFormat", "Camera maker's notes")},
        {LostComments, QT_TRANSLATE_NOOP("FileFormat", "Comments")},
        {LostExifTags, QT_TRANSLATE_NOOP("FileFormat", "Unsupported EXIF tags")},
        {LostXmp, QT_TRANSLATE_NOOP("FileFormat", "XMP data")},
        {LostLongExifValues, QT_TRANSLATE_NOOP("FileFormat", "EXIF values too long for the file")},
        {LostFileParts, QT_TRANSLATE_NOOP("FileFormat", "Parts of the file")},
        {LostLayers, QT_TRANSLATE_NOOP("FileFormat", "Layers")},
        {LostColorSpace, QT_TRANSLATE_NOOP("FileFormat", "Color Space")},
        {LostBitDepth, QT_TRANSLATE_NOOP("FileFormat", "Bit Depth")},
        {LostQorvaSpecific, QT_TRANSLATE_NOOP("FileFormat", "Qorva Info")},
    };
    QList<LostDataEntry> entries;
    for (const Name& name : names) {
        // The bits alone decide which entries appear: names passed for a kind whose bit is clear
        // are ignored.
        if (!lost.testFlag(name.bit)) continue;
        if (name.bit == LostExifTags) {
            // Tag names are the standards' own, not translated.
            QStringList tags;
            for (const QByteArray& tag : unwrittenTags)
                tags << QString::fromLatin1(tag);
            entries.append(
                {name.bit,
                 kindWithNames(name.text, QT_TRANSLATE_NOOP("FileFormat", "Unsupported EXIF tags (%1)"),
                               tags),
                 unwrittenTags});
        } else if (name.bit == LostFileParts) {
            // The text gets the readable names while the entry stores the raw keys, so code that
            // compares them does not depend on the language.
            QStringList parts;
            for (const QByteArray& part : leftOutParts)
                parts << LeftOutPartName(part);
            entries.append(
                {name.bit,
                 kindWithNames(name.text, QT_TRANSLATE_NOOP("FileFormat", "Parts of the file (%1)"), parts),
                 leftOutParts});
        } else {
            entries.append({name.bit, attentionText(name.text), {}});
        }
    }
    return entries;
}

QString LostDataText(const QList<LostDataEntry>& entries)
{
    QStringList texts;
    for (const LostDataEntry& entry : entries)
        texts << entry.text;
    // An empty list still yields the heading and its blank, so a caller that wants no warning then
    // must test the list first. Transparency and Layers give "Attention! Lost data: Transparency,
    // Layers".
    return attentionText(QT_TRANSLATE_NOOP("FileFormat", "Attention! Lost data:")) + QLatin1Char(' ') +
           texts.join(QStringLiteral(", "));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
