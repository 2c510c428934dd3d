// What the save dialog tells the user a save loses: one entry per kind of
// lost data, in the dialog's order, with the names of what the kinds that
// list their members stand for. The dialog builds its warning from it, and
// whatever judges a save by its warning reads the same entries.
#pragma once

#include "formats/core/FileFormatTypes.h"

#include <QByteArrayList>
#include <QList>
#include <QString>

namespace Qorva {
namespace Document {
namespace FileFormat {

struct LostDataEntry
{
    eLostFeatures bit;
    // As shown, translated in "FileFormat".
    QString text;
    // The tags of "Unsupported EXIF tags" or the parts of "Parts of the
    // file", as the format gave them; empty for the other kinds.
    QByteArrayList names;
};

// The entries of the lost features, the tags the format leaves out of the
// EXIF (FileFormatBase::UnwrittenTagNames) and the parts of the file it
// leaves out (FileFormatBase::LeftOutParts).
QList<LostDataEntry> LostDataList(LostFeaturesFlags lost, const QByteArrayList& unwrittenTags,
                                  const QByteArrayList& leftOutParts);

// The warning's text: "Attention! Lost data:", a blank and the entries'
// texts joined by ", ".
QString LostDataText(const QList<LostDataEntry>& entries);

// Where a reader records the parts of its file that it did not read (a
// trailer after a JPEG's picture): the value of "/TMP" of this name, the
// keys of LeftOutPartName joined by commas.
constexpr char kLeftOutPartsValue[] = "LeftOutParts";

// The keys of LeftOutParts that name one value its reader could not read:
// this prefix and the tag's name.
constexpr char kUnreadablePartPrefix[] = "Unreadable:";

// The user's name of a part that FileFormatBase::LeftOutParts gives; an
// unknown key is shown as it stands.
QString LeftOutPartName(const QByteArray& key);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
