// How the dialog names files and folders: display names and paths, and a
// path relative to the folder shown. Plain functions, callable from any thread.
#pragma once

#include <QFileInfo>
#include <QString>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Every component replaced by its display name, without a leading "/"; the
// path exactly as passed when some component cannot be looked up.
QString GetDisplayPath(const QString& path);
// The display name of the file; the text after the last "/" when the file
// cannot be looked up.
QString GetDisplayName(const QString& path);
QString GetDisplayName(const QFileInfo& info);
// The last k pieces of the display name of path, k being the number of
// pieces of path below base; empty when path is not below base.
QString GetRelativePath(const QString& base, const QString& path);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
