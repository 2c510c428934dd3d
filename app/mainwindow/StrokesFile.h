// The strokes file: the filter's stroke map stored outside the document as
// an 8-bit indexed PNG of the map's size, whose colour table shows marked
// pixels red and protected ones green on transparency in any viewer, and the
// names and folders the main window's strokes dialogs start from. Reading
// goes through the batch's reader, so that a batch takes every file written
// here.
#pragma once

#include <QString>
#include <QVector>
#include <QtGui/qrgb.h>

class QImage;

namespace Qorva {
namespace DataStorage {
class DataChannel;
}
} // namespace Qorva

namespace StrokesFile {

// Index 0 free (transparent), 1 marked for retouching (red), 2 protected (green).
QVector<QRgb> colourTable();
// The map as the file holds it; null for an empty map.
QImage toImage(const Qorva::DataStorage::DataChannel& map);
// Writes the map as a PNG through a temporary file that replaces path only
// once complete: a failed write leaves an earlier file as it was.
bool write(const QString& path, const Qorva::DataStorage::DataChannel& map);
// The file a strokes dialog proposes for a document title: the title without
// its last dot-separated part, with ".larkfen", in the folder of the last
// strokes file.
QString proposedPath(const QString& documentTitle);
// "Strokes (*.larkfen)", translated.
QString dialogFilter();
// The toolkit's own save dialog does not add the filter's suffix.
QString withSuffix(const QString& chosen);

} // namespace StrokesFile

// The folder a strokes dialog starts in for the path stored under key: the
// folder of that file (its former folder when it is gone), the folder itself,
// or else the application's folder in the user's data folder, created when
// missing.
QString folderForSettingsKey(const QString& key);
