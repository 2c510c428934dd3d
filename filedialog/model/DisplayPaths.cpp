// Display names on Linux: a file's display name is its file name, "/"
// shows the name of the root file system, and a display path starts at "/". A path that does not exist, not
// even as a dangling link, is a failed lookup.
#include "filedialog/model/DisplayPaths.h"

#include <QDir>
#include <QStorageInfo>

#include <sys/stat.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The name shown for an existing path; false when the lookup fails.
bool lookUpDisplayName(const QByteArray& utf8, QString& name)
{
    struct stat st;
    if (utf8.isEmpty() || ::lstat(utf8.constData(), &st) != 0) return false;
    const QString path = QString::fromUtf8(utf8);
    if (path == QLatin1String("/")) {
        const QString root = QStorageInfo::root().displayName();
        name = root.isEmpty() ? path : root;
        return true;
    }
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    name = trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
    return true;
}

} // namespace

QString GetDisplayPath(const QString& path)
{
    const QString absolute = path.startsWith(QLatin1Char('/')) ? path : QFileInfo(path).absoluteFilePath();
    QByteArray prefix = absolute.toUtf8();
    QStringList names;
    while (!prefix.isEmpty()) {
        QString name;
        if (!lookUpDisplayName(prefix, name)) return path;
        names.prepend(name);
        const int slash = prefix.lastIndexOf('/');
        if (slash < 0) break;
        prefix.truncate(slash);
    }
    // Paths here begin at the root, not at a volume's name: a folder below
    // it reads "/home/me", as everywhere else on the desktop; the root alone
    // keeps its display name.
    const QString joined = names.join(QLatin1Char('/'));
    return absolute == QLatin1String("/") ? joined : QLatin1Char('/') + joined;
}

QString GetDisplayName(const QString& path)
{
    // Below the root, a path without a trailing separator shows its last
    // part whether the lookup finds it or not: no status read is needed.
    if (path.size() > 1 && !path.endsWith(QLatin1Char('/')) && path.startsWith(QLatin1Char('/')))
        return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    QString name;
    if (lookUpDisplayName(path.toUtf8(), name)) return name;
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString GetDisplayName(const QFileInfo& info)
{
    return GetDisplayName(info.absoluteFilePath());
}

QString GetRelativePath(const QString& base, const QString& path)
{
    if (!path.startsWith(base)) return QString();
    const int k = path.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts).size();
    const QStringList pieces = GetDisplayName(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() < k) return QString();
    return pieces.mid(pieces.size() - k).join(QLatin1Char('/'));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
