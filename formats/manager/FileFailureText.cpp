#include "formats/manager/FileFailureText.h"

#include "formats/core/FileFormatBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("FileFormat", source);
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString joined(const QString& error, const QString& reason)
{
    if (error.isEmpty() || reason.isEmpty()) return error;
    return error + QLatin1Char('\n') + reason;
}

// The first folder on the way up from folder that exists as something else
// than a folder; empty when there is none.
QString fileInTheWay(const QString& folder)
{
    QString step = QDir::cleanPath(folder);
    while (!step.isEmpty()) {
        const QFileInfo info(step);
        if (info.exists()) return info.isDir() ? QString() : step;
        const QString parent = info.absolutePath();
        if (parent == step) break;
        step = parent;
    }
    return QString();
}

} // namespace

QString FileFailureText::OpeningReason(const QString& path, const QString& error)
{
    if (path.isEmpty()) return QString();
    const QFileInfo info(path);
    const QString name = shown(info.absoluteFilePath());
    if (!info.exists())
        return text(QT_TRANSLATE_NOOP(
                        "FileFormat",
                        "The file '%1' was not found. It may have been moved, renamed or deleted."))
            .arg(name);
    if (info.isDir())
        return text(QT_TRANSLATE_NOOP("FileFormat", "'%1' is a folder, not a picture file.")).arg(name);
    if (::access(QFile::encodeName(info.absoluteFilePath()).constData(), R_OK) != 0)
        return text(QT_TRANSLATE_NOOP("FileFormat", "You are not allowed to read the file '%1'.")).arg(name);
    if (info.size() == 0)
        return text(QT_TRANSLATE_NOOP("FileFormat",
                                      "The file '%1' is empty (0 bytes), so there is no picture "
                                      "in it. It may have been copied or downloaded incompletely."))
            .arg(name);
    if (error.contains(FileFormatBase::BadFileFormatText()))
        return text(QT_TRANSLATE_NOOP("FileFormat", "The file '%1' is not a picture in a format this program "
                                                    "can open, or it is damaged. Its name may not match what "
                                                    "it contains."))
            .arg(name);
    return text(QT_TRANSLATE_NOOP("FileFormat", "The file '%1' could not be opened.")).arg(name);
}

QString FileFailureText::SavingReason(const QString& path, const QString& error)
{
    if (path.isEmpty()) return QString();
    const QFileInfo target(path);
    const QString name = target.fileName();
    const QString folder = target.absolutePath();
    const QString where = shown(folder);

    const QString blocking = fileInTheWay(folder);
    if (!blocking.isEmpty())
        return text(QT_TRANSLATE_NOOP("FileFormat", "'%1' is a file, not a folder, so '%2' cannot be saved "
                                                    "there. Choose another folder."))
            .arg(shown(blocking), name);
    if (!QFileInfo(folder).isDir())
        return text(QT_TRANSLATE_NOOP("FileFormat", "The folder '%1' does not exist, so '%2' cannot be saved "
                                                    "there. Choose another folder."))
            .arg(where, name);
    if (target.isDir())
        return text(QT_TRANSLATE_NOOP("FileFormat", "'%1' is a folder. Choose another name for the picture."))
            .arg(shown(target.absoluteFilePath()));
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
        if (errno == EROFS)
            return text(QT_TRANSLATE_NOOP("FileFormat",
                                          "The folder '%1' is on a disk that can only be read, so "
                                          "'%2' cannot be saved there. Choose another folder."))
                .arg(where, name);
        return text(QT_TRANSLATE_NOOP("FileFormat",
                                      "You are not allowed to write in the folder '%1', so '%2' "
                                      "cannot be saved there. Choose another folder, such as "
                                      "one in your home folder."))
            .arg(where, name);
    }
    if (!error.isEmpty() && error == qt_error_string(ENOSPC))
        return text(QT_TRANSLATE_NOOP("FileFormat",
                                      "There is no room left on the disk of the folder '%1' for "
                                      "'%2'. Make room or choose another disk."))
            .arg(where, name);
    return text(QT_TRANSLATE_NOOP("FileFormat",
                                  "'%2' could not be saved in the folder '%1'. Check that you may "
                                  "write there and that the disk has room, or choose another "
                                  "folder."))
        .arg(where, name);
}

QString FileFailureText::Opening(const QString& path, const QString& error)
{
    return joined(error, OpeningReason(path, error));
}

QString FileFailureText::Saving(const QString& path, const QString& error)
{
    return joined(error, SavingReason(path, error));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
