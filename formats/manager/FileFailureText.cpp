/*
 * Turns a failed open or save into translated sentences by looking at the disk again and, where
 * that does not settle it, at the error lines passed in. For opening, a chain of tests runs in
 * order and the first match gives the sentence. For saving, the facts are first reduced to one
 * cause, from which both the heading and the reason are picked. Nothing is kept between calls, and
 * an empty path gives no reason.
 */
#include "formats/manager/FileFailureText.h"

#include "formats/core/FileFormatBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QStringList>

#include <cerrno>
#include <initializer_list>
#include <unistd.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The context has to match the one in each QT_TRANSLATE_NOOP below, since that macro only marks a
// text for extraction. Without a translation the English source comes back.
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
    // Climbs until something exists, and that first find decides. For "/home/u/a.png/sub" with
    // a.png a file, "sub" does not exist, the next step "/home/u/a.png" does and is no folder, so
    // it is returned; had it been a folder, the result would be empty.
    while (!step.isEmpty()) {
        const QFileInfo info(step);
        if (info.exists()) return info.isDir() ? QString() : step;
        const QString parent = info.absolutePath();
        // The root is its own parent, so without this test a root that does not exist would keep
        // the loop running.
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
    // Comes first because a missing file would also fail the access test and report a size of 0,
    // and so would get the wrong sentence.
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

namespace {

enum class SaveCause
{
    Unknown,
    FileInTheWay,
    FolderMissing,
    TargetIsFolder,
    ReadOnlyDisk,
    NoPermission,
    NoSpace,
};

// Whether a line of the file layer is the system's text for one of the codes.
bool isSystemText(const QString& line, std::initializer_list<int> codes)
{
    if (line.isEmpty()) return false;
    // The whole line must equal the text Qt gives for the code: "No space left on device" can
    // match ENOSPC, but the same words behind a prefix do not.
    for (int code : codes)
        if (line == qt_error_string(code)) return true;
    return false;
}

// The folder and the file as they are now come first; the system's line
// then tells what they cannot, such as a full disk.
SaveCause savingCause(const QFileInfo& target, const QString& error, const QString& systemError,
                      QString& blocking)
{
    const QString folder = target.absolutePath();
    // Set on each call and left empty unless a file blocks the way. This has to come before the
    // test for a missing folder, as a folder below a file does not exist either and would hide the
    // real cause.
    blocking = fileInTheWay(folder);
    if (!blocking.isEmpty()) return SaveCause::FileInTheWay;
    if (!QFileInfo(folder).isDir()) return SaveCause::FolderMissing;
    if (target.isDir()) return SaveCause::TargetIsFolder;
    // The rights that count are those of the folder, not of the target, because a save creates a
    // new file there that then replaces the target. errno separates a read-only file system
    // (EROFS) from missing rights.
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return errno == EROFS ? SaveCause::ReadOnlyDisk : SaveCause::NoPermission;
    // The caller's error is read before the system's line, and the first line recognised wins.
    // With "Stopped at row 10" and "No space left on device", the first matches nothing and the
    // second gives NoSpace.
    for (const QString& line : {error, systemError}) {
        if (isSystemText(line, {ENOSPC, EDQUOT})) return SaveCause::NoSpace;
        if (isSystemText(line, {EROFS})) return SaveCause::ReadOnlyDisk;
        if (isSystemText(line, {EACCES, EPERM})) return SaveCause::NoPermission;
    }
    return SaveCause::Unknown;
}

QString savingReason(SaveCause cause, const QFileInfo& target, const QString& blocking)
{
    const QString name = target.fileName();
    const QString where = shown(target.absolutePath());
    // Sentences with two values fill them in one arg call, which replaces the markers in a single
    // pass; with chained calls, a folder named "%2" would have its own name replaced.
    switch (cause) {
    case SaveCause::FileInTheWay:
        return text(QT_TRANSLATE_NOOP("FileFormat", "'%1' is a file, not a folder, so '%2' cannot be saved "
                                                    "there. Choose another folder."))
            .arg(shown(blocking), name);
    case SaveCause::FolderMissing:
        return text(QT_TRANSLATE_NOOP("FileFormat", "The folder '%1' does not exist, so '%2' cannot be saved "
                                                    "there. Choose another folder."))
            .arg(where, name);
    case SaveCause::TargetIsFolder:
        return text(QT_TRANSLATE_NOOP("FileFormat", "'%1' is a folder. Choose another name for the picture."))
            .arg(shown(target.absoluteFilePath()));
    case SaveCause::ReadOnlyDisk:
        return text(QT_TRANSLATE_NOOP("FileFormat", "The folder '%1' is on a disk that can only be read, so "
                                                    "'%2' cannot be saved there. Choose another folder."))
            .arg(where, name);
    case SaveCause::NoPermission:
        return text(QT_TRANSLATE_NOOP("FileFormat",
                                      "You are not allowed to write in the folder '%1', so '%2' "
                                      "cannot be saved there. Choose another folder, such as "
                                      "one in your home folder."))
            .arg(where, name);
    case SaveCause::NoSpace:
        return text(QT_TRANSLATE_NOOP("FileFormat",
                                      "There is no room left on the disk of the folder '%1' for "
                                      "'%2'. Make room or choose another disk."))
            .arg(where, name);
    case SaveCause::Unknown:
        break;
    }
    return text(QT_TRANSLATE_NOOP("FileFormat",
                                  "'%2' could not be saved in the folder '%1'. Check that you may "
                                  "write there and that the disk has room, or choose another "
                                  "folder."))
        .arg(where, name);
}

QString savingHeading(SaveCause cause)
{
    switch (cause) {
    case SaveCause::FileInTheWay:
        return text(
            QT_TRANSLATE_NOOP("FileFormat", "The picture was not saved: the folder chosen is a file."));
    case SaveCause::FolderMissing:
        return text(QT_TRANSLATE_NOOP("FileFormat", "The picture was not saved: its folder does not exist."));
    case SaveCause::TargetIsFolder:
        return text(QT_TRANSLATE_NOOP("FileFormat", "The picture was not saved: a folder has its name."));
    case SaveCause::ReadOnlyDisk:
        return text(QT_TRANSLATE_NOOP("FileFormat", "The picture was not saved: the disk can only be read."));
    case SaveCause::NoPermission:
        return text(
            QT_TRANSLATE_NOOP("FileFormat", "The picture was not saved: you may not write in its folder."));
    case SaveCause::NoSpace:
        return text(QT_TRANSLATE_NOOP("FileFormat", "The picture was not saved: the disk is full."));
    case SaveCause::Unknown:
        break;
    }
    return text(QT_TRANSLATE_NOOP("FileFormat", "The picture was not saved."));
}

} // namespace

QString FileFailureText::SavingReason(const QString& path, const QString& error)
{
    if (path.isEmpty()) return QString();
    const QFileInfo target(path);
    QString blocking;
    // savingReason takes blocking by reference, so it reads what savingCause wrote while the
    // arguments were evaluated. Passed by value it could be copied while still empty, since the
    // order of arguments is not fixed.
    return savingReason(savingCause(target, error, QString(), blocking), target, blocking);
}

FileFailureText::SavingFailure FileFailureText::DescribeSaving(const QString& path, const QString& error,
                                                               const QString& systemError)
{
    SavingFailure failure;
    QStringList details;
    for (const QString& line : {error, systemError})
        if (!line.isEmpty() && !details.contains(line)) details << line;
    failure.detail = details.join(QLatin1Char('\n'));
    // Without a path there is no folder to look at: the heading stays general and the reason
    // empty, but the detail is already filled.
    if (path.isEmpty()) {
        failure.heading = savingHeading(SaveCause::Unknown);
        return failure;
    }
    const QFileInfo target(path);
    QString blocking;
    // Found once for both texts; a second look at the disk could give another cause if the folder
    // changed in between.
    const SaveCause cause = savingCause(target, error, systemError, blocking);
    failure.heading = savingHeading(cause);
    failure.reason = savingReason(cause, target, blocking);
    return failure;
}

QString FileFailureText::Opening(const QString& path, const QString& error)
{
    return joined(error, OpeningReason(path, error));
}

QString FileFailureText::Saving(const QString& path, const QString& error)
{
    // No system line is at hand here, so a full disk is named only when the error itself is the
    // system's text for it.
    return joined(error, SavingReason(path, error));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
