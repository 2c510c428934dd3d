/*
 * Puts the platform's QFileDialog behind the application's open and save requests. The constructor
 * installs the object as the current dialogs and the destructor withdraws it. Both dialogs take
 * their filter list from the format manager through nameFilters. Loading hands back the chosen
 * paths, while saving turns the chosen name into save options and asks again until a format
 * accepts the name or the user cancels.
 */
#include "app/startup/SystemFileDialogs.h"

#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFormatManager.h"
#include "document/model/DocumentData.h"
#include "pixels/planes/PixelPlane.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace Qorva {

using Document::FileFormat::FileFormatBase;
using Document::FileFormat::FileFormatManager;

namespace {

// The first extension of a filter text such as "JPEG (*.jpg *.jpeg)".
QString firstExtension(const QString& filter)
{
    // Captures what follows "*." up to a space or closing bracket: "JPEG (*.jpg *.jpeg)" gives
    // "jpg". A text without such a pattern gives an empty string.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.([^ )]+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

SystemFileDialogs::SystemFileDialogs()
{
    Install(this);
}

SystemFileDialogs::~SystemFileDialogs()
{
    // Withdraws only itself: if other dialogs were installed in the meantime, they stay.
    if (Installed() == this) Install(nullptr);
}

QStringList SystemFileDialogs::nameFilters(const FileFormatManager& manager, bool save)
{
    QStringList filters;
    QStringList patterns;
    for (const FileFormatBase* format : manager.Formats()) {
        if (save && !format->BaseCaps().testFlag(Document::FileFormat::CapSave)) continue;
        const QString filter = QString::fromLatin1(format->SupportedExtensions());
        const int open = filter.indexOf(QLatin1Char('('));
        const int close = filter.indexOf(QLatin1Char(')'), open + 1);
        // A text without a bracketed pattern list is skipped, and formats that share the same text
        // appear once.
        if (open < 0 || close < 0 || filters.contains(filter)) continue;
        filters << filter;
        // The part between the brackets is split at spaces, so "JPEG (*.jpg *.jpeg)" adds "*.jpg"
        // and "*.jpeg" to the patterns of the combined filter.
        patterns << filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    // Only the open dialog gets the combined entry, placed first; a save has to name one format.
    // Patterns shared by several formats are listed once.
    if (!save && !patterns.isEmpty()) {
        patterns.removeDuplicates();
        filters.prepend(QCoreApplication::translate("FileFormat", "All images") + QStringLiteral(" (") +
                        patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

bool SystemFileDialogs::ExecLoadDialog(QWidget* parent, const FileFormatManager& manager, const QString& path,
                                       bool multiple, QStringList& selected)
{
    QFileDialog dialog(parent, QCoreApplication::translate("MacMenu", "&Open..."));
    dialog.setWindowFlags(dialog.windowFlags() | Qt::Dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters(manager, false));
    const QFileInfo start(path);
    if (!path.isEmpty()) {
        // A folder is opened as it is; for anything else its parent folder is opened and the file
        // name preselected.
        dialog.setDirectory(start.isDir() ? start.absoluteFilePath() : start.absolutePath());
        if (!start.isDir()) dialog.selectFile(start.fileName());
    }
    // On cancel the caller's list is left untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    selected = dialog.selectedFiles();
    return true;
}

bool SystemFileDialogs::ExecSaveDialog(const Document::FileFormat::SaveDialogRequest& request,
                                       FileFormatBase::OptionsPtr& options)
{
    if (!request.manager || !request.plane) return false;
    QFileDialog dialog(request.parent, QCoreApplication::translate("MacMenu", "&Save..."));
    dialog.setWindowFlags(dialog.windowFlags() | Qt::Dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = nameFilters(*request.manager, true);
    dialog.setNameFilters(filters);
    if (request.proposed) {
        const QString proposed = QString::fromLatin1(request.proposed->SupportedExtensions());
        // The proposed format is selected only when its text is in the list, which leaves out
        // formats that cannot save.
        if (filters.contains(proposed)) dialog.selectNameFilter(proposed);
    }
    if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);

    // Leaves only on cancel or with valid options. Cancelling the first round leaves the caller's
    // options as they were; after a refused name they are already null.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        QString target = dialog.selectedFiles().first();
        // A name typed without an extension takes the chosen format's.
        if (QFileInfo(target).suffix().isEmpty()) {
            // With the JPEG filter chosen, "photo" becomes "photo.jpg", while "photo.png" keeps
            // its own extension whatever the filter says.
            const QString extension = firstExtension(dialog.selectedNameFilter());
            if (!extension.isEmpty()) target += QLatin1Char('.') + extension;
        }
        if (request.snapshots) {
            // Each round passes a fresh copy, since a refused name brings the loop here again. The
            // request's metadata goes along only in the branch without snapshots.
            Document::snapshots_t snapshots = *request.snapshots;
            options = request.manager->GetNativeSaveOptions(target, snapshots, *request.plane);
        } else {
            options = request.manager->GetNativeSaveOptions(target, *request.plane, request.metadata);
        }
        if (options) return true;
        // No format writes that extension: the dialog shows again.
        dialog.selectFile(QFileInfo(target).fileName());
    }
}

} // namespace Qorva
