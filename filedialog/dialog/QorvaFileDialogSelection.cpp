// What the file dialog selects and accepts: name filters, the selection
// shown as text and typed text shown as selection, the OK-button rule, the
// default suffix and acceptance with its two questions.
#include "filedialog/dialog/QorvaFileDialog.h"

#include "filedialog/dialog/FileDialogViews.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "filedialog/model/QorvaFileSystemModel.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Turns name filters, selected rows and typed text into the paths the dialog returns.
// selectedFiles() is the hub: the OK button's rule and accept() both start from its list, so they
// judge the same paths. The name field and the view feed each other: _q_selectionChanged() writes
// selected names into the field and _q_autoCompleteFileName() selects the rows of typed names,
// with focus checks that keep one from undoing the other. The expression below splits a filter
// into the label before its parentheses and the patterns inside them.
const char* qt_file_dialog_filter_reg_exp =
    "^([^()]*)\\(([a-zA-Z0-9_.*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$";

namespace {

const QRegularExpression& filterParser()
{
    // Built on the first call and then shared. "Images (*.png *.jpg)" gives "Images " as capture 1
    // and "*.png *.jpg" as capture 2.
    static const QRegularExpression parser(QString::fromLatin1(qt_file_dialog_filter_reg_exp));
    return parser;
}

bool isDirectoryMode(QFileDialog::FileMode mode)
{
    return mode == QFileDialog::Directory || mode == DirectoryOnlyMode;
}

} // namespace

QStringList qt_make_filter_list(const QString& filter)
{
    if (filter.isEmpty()) return QStringList();
    QString separator = QStringLiteral(";;");
    // A newline separates filters only when no ";;" occurs: "A (*.a)\nB (*.b)" becomes two
    // filters, while a newline beside a ";;" stays inside its filter.
    if (!filter.contains(separator) && filter.contains(QLatin1Char('\n'))) separator = QStringLiteral("\n");
    return filter.split(separator);
}

// Text the expression does not match is taken as bare patterns, so "*.png *.jpg" gives the same
// two entries as "Images (*.png *.jpg)".
QStringList qt_clean_filter_list(const QString& filter)
{
    QString text = filter;
    const QRegularExpressionMatch match = filterParser().match(text);
    if (match.hasMatch()) text = match.captured(2);
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList qt_strip_filters(const QStringList& filters)
{
    QStringList result;
    for (const QString& filter : filters) {
        const QRegularExpressionMatch match = filterParser().match(filter);
        // Adds one entry for each filter, an empty one where the expression does not match, so
        // that positions in the result still match positions in the input.
        result.append(match.hasMatch() ? match.captured(1).simplified() : QString());
    }
    return result;
}

void QorvaFileDialog::setNameFilters(const QStringList& filters)
{
    QStringList cleaned;
    for (const QString& filter : filters)
        cleaned.append(filter.simplified());
    // Combo row i must stand for m_nameFilters[i], whether the row shows the full filter or only
    // its label: _q_useNameFilter() gets a row number and looks up the patterns here.
    m_nameFilters = cleaned;
    QComboBox* box = m_form->fileTypeCombo;
    box->clear();
    if (cleaned.isEmpty()) return;
    box->addItems(testOption(HideNameFilterDetails) ? qt_strip_filters(cleaned) : cleaned);
    _q_useNameFilter(0);
}

void QorvaFileDialog::selectNameFilter(const QString& filter)
{
    QString text = filter;
    // With details hidden the combo holds only labels, so "Images (*.png)" has to be cut to
    // "Images" before the exact search below can find it.
    if (testOption(HideNameFilterDetails)) {
        const QStringList stripped = qt_strip_filters(qt_make_filter_list(filter));
        if (stripped.isEmpty()) return;
        text = stripped.first();
    }
    QComboBox* box = m_form->fileTypeCombo;
    const int found = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0) return;
    box->setCurrentIndex(found);
    _q_useNameFilter(box->currentIndex());
}

void QorvaFileDialog::_q_useNameFilter(int index)
{
    QComboBox* box = m_form->fileTypeCombo;
    // A row just past the stored filters, such as row 3 when three are stored, is one the combo
    // gained by itself. Its text is added as a filter so that rows and list match again.
    if (index == m_nameFilters.size() && box->count() > 0)
        m_nameFilters.append(box->itemText(box->count() - 1));
    if (index < 0 || index >= m_nameFilters.size()) return;
    const QStringList patterns = qt_clean_filter_list(m_nameFilters.at(index));
    // When saving, the typed name follows the format. With "*.png" chosen, "photo.jpg" loses its
    // last 3 characters and becomes "photo." and then "photo.png". A name without an extension, or
    // a pattern without one such as "*", leaves the field alone.
    if (m_acceptMode == QFileDialog::AcceptSave && !patterns.isEmpty()) {
        const QString newExtension = QFileInfo(patterns.first()).suffix();
        QString text = m_form->fileNameEdit->text();
        const QString current = QFileInfo(text).suffix();
        if (!newExtension.isEmpty() && !current.isEmpty()) {
            text.chop(current.size());
            m_form->fileNameEdit->setText(text + newExtension);
        }
    }
    m_model->setNameFilters(patterns);
}

// Tries three sources in turn: the selected rows, the typed names, and last the folder being
// shown. The order matters, since a later source counts only while the list is still empty.
QStringList QorvaFileDialog::selectedFiles() const
{
    QStringList files;
    bool folderSelected = false;
    for (const QModelIndex& index : m_form->listView->selectionModel()->selectedRows()) {
        files.append(index.data(FilePathRole).toString());
        folderSelected = folderSelected || m_model->isDir(index);
    }
    // Saving writes the name the field shows: a file row selected earlier
    // (the proposed name, before the format or the name was changed) must
    // never send the save over that file. A selected folder still opens.
    if (m_acceptMode == QFileDialog::AcceptSave && !folderSelected && !m_form->fileNameEdit->text().isEmpty())
        files.clear();
    if (files.isEmpty() && !m_form->fileNameEdit->text().isEmpty()) files = typedFiles();
    // The modes that need existing files get an empty list here, which disables the button and
    // makes accept() return. The others get the shown folder, which is a real answer in the
    // directory modes, while the AnyFile rule of _q_updateOkButton() turns it down.
    if (files.isEmpty() && m_fileMode != QFileDialog::ExistingFile &&
        m_fileMode != QFileDialog::ExistingFiles)
        files.append(rootIndex().data(FilePathRole).toString());
    return files;
}

QStringList QorvaFileDialog::typedFiles() const
{
    const QString text = m_form->fileNameEdit->text();
    QStringList names;
    // Without quotes the whole text is one name, so "my file.txt" keeps its space. Several names
    // need quotes around each.
    if (!text.contains(QLatin1Char('"'))) {
        names.append(text.trimmed());
    } else {
        // Quoted names land at the odd places: "a.txt" "b.txt" splits into an empty piece, a.txt,
        // a space, b.txt and an empty piece, so places 1 and 3 are taken.
        const QStringList pieces = text.split(QLatin1Char('"'));
        for (int i = 1; i < pieces.size(); i += 2)
            names.append(pieces.at(i).trimmed());
    }
    return addDefaultSuffixToFiles(names);
}

// Makes each name a full path under the model's root. With suffix "txt" and root "/home/a",
// "report" becomes "/home/a/report.txt", while "report.doc" keeps its own extension. The suffix
// goes on first, while the name is still as typed.
QStringList QorvaFileDialog::addDefaultSuffixToFiles(const QStringList& names) const
{
    QStringList result;
    const QString root = m_model->rootPath();
    for (QString name : names) {
        // Tested exactly as typed: a relative name against the working folder.
        if (!m_defaultSuffix.isEmpty() && !QFileInfo(name).isDir() && !name.contains(QLatin1Char('.')))
            name += QLatin1Char('.') + m_defaultSuffix;
        if (QFileInfo(name).isRelative()) {
            QString prefix = root;
            // The root "/" already ends in a slash; other folders need one added.
            if (!prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
            name.prepend(prefix);
        }
        result.append(name);
    }
    return result;
}

QAbstractButton* QorvaFileDialog::okButton() const
{
    // button() returns null when the box has no such button, which is why _q_updateOkButton()
    // checks the result.
    return m_form->buttonBox->button(m_acceptMode == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                             : QDialogButtonBox::Open);
}

void QorvaFileDialog::_q_updateOkButton()
{
    QAbstractButton* button = okButton();
    if (!button) return;
    const QStringList files = selectedFiles();
    const QString text = m_form->fileNameEdit->text();
    // Text of this form enables the button in every mode without a lookup in the model;
    // _q_autoCompleteFileName() skips its lookup for the same prefixes.
    if (text.startsWith(QLatin1String("//")) || text.startsWith(QLatin1Char('\\'))) {
        button->setEnabled(true);
        return;
    }
    if (files.isEmpty()) {
        button->setEnabled(false);
        return;
    }
    // accept() answers ".." by going to the parent folder, so no mode's rule applies to it.
    if (text == QLatin1String("..")) {
        button->setEnabled(true);
        return;
    }
    bool enable = true;
    switch (m_fileMode) {
    case QFileDialog::Directory:
    case DirectoryOnlyMode: {
        // Only the first path decides here. It is looked up as it stands, and the form from
        // getEnvironmentVariable() is tried only when that finds nothing.
        QModelIndex index = m_model->index(files.first());
        if (!index.isValid()) index = m_model->index(getEnvironmentVariable(files.first()));
        enable = index.isValid() && m_model->isDir(index);
        break;
    }
    case QFileDialog::AnyFile: {
        const QString fn = files.first();
        const QFileInfo info(fn);
        QString folder;
        QString name;
        if (info.isDir()) {
            folder = info.canonicalFilePath();
        } else {
            // "/home/a/new.txt" splits into folder "/home/a" and name "new.txt". An existing
            // folder took the branch above and leaves the name empty, which the test against the
            // root below relies on.
            folder = fn.left(fn.lastIndexOf(QLatin1Char('/')));
            name = fn.mid(fn.lastIndexOf(QLatin1Char('/')) + 1);
        }
        if (text.contains(QLatin1String(".."))) {
            folder = info.canonicalFilePath();
            name = info.fileName();
        }
        const QModelIndex index = m_model->index(fn);
        // A path that is just the folder already shown names no file to accept. Another folder is
        // fine, since accept() enters it, and an existing file keeps the initial true.
        if (folder == QFileInfo(m_model->rootPath()).canonicalFilePath() && name.isEmpty()) {
            enable = false;
        } else if (index.isValid() && m_model->isDir(index)) {
            enable = true;
        } else if (!index.isValid()) {
            // The name's length in the file system's own units: the bytes of
            // its encoded form, which is what the limit counts on this system.
            const long limit = maxNameLength(folder);
            // A negative limit lets a name of any length pass. accept() tests the length again
            // before it closes the dialog.
            enable = limit < 0 || QFile::encodeName(name).size() <= limit;
        }
        break;
    }
    case QFileDialog::ExistingFile:
    case QFileDialog::ExistingFiles:
        // The first missing path disables the button and the first folder enables it, each ending
        // the search. Plain files that exist let the loop go on, so a list of them stays enabled.
        for (const QString& file : files) {
            QModelIndex index = m_model->index(file);
            if (!index.isValid()) index = m_model->index(getEnvironmentVariable(file));
            if (!index.isValid()) {
                enable = false;
                break;
            }
            if (m_model->isDir(index)) {
                enable = true;
                break;
            }
        }
        break;
    default:
        break;
    }
    button->setEnabled(enable);
}

// Closes the dialog only through QDialog::accept(). Each plain return leaves it open, after
// entering a folder, after a question or warning, or with nothing usable chosen.
void QorvaFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return;
    QLineEdit* edit = m_form->fileNameEdit;
    if (edit->text() == QLatin1String("..")) {
        _q_navigateToParent();
        // The signals of the field are held back while its text is selected, so that this
        // selection sets off no slots. The next typed character then replaces the "..".
        const QSignalBlocker blocker(edit);
        edit->selectAll();
        return;
    }
    switch (m_fileMode) {
    case QFileDialog::AnyFile: {
        const QString fn = files.first();
        const QFileInfo info(fn);
        if (info.isDir()) {
            setDirectory(info.absoluteFilePath());
            return;
        }
        if (!info.exists()) {
            const long limit = maxNameLength(info.absolutePath());
            // Applies the same bound as the button's rule: with a limit of 255, a name of 255
            // encoded bytes passes and one of 256 ends here without a message.
            if (limit >= 0 && QFile::encodeName(info.fileName()).size() > limit) return;
        } else if (confirmOverwrite() && m_acceptMode == QFileDialog::AcceptSave) {
            const QString question =
                QCoreApplication::translate("FileFormat", "%1 already exists.\nDo you want to replace it?")
                    .arg(info.fileName());
            // No is the preset button, so pressing Enter by habit replaces nothing. Any answer but
            // Yes keeps the dialog open for another name.
            const int answer = QMessageBox::warning(this, windowTitle(), question,
                                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes) {
                readyNameForTyping();
                return;
            }
        }
        // AnyFile returns a single path, even if several rows or quoted names were given.
        emitFilesSelected(QStringList(fn));
        QDialog::accept();
        return;
    }
    case QFileDialog::ExistingFile:
    case QFileDialog::ExistingFiles: {
        if (files.size() == 1 && QFileInfo(files.first()).isDir()) {
            _q_enterDirectory(m_model->index(files.first()));
            edit->clear();
            return;
        }
        // Every path is checked before the list is handed out, so one missing file or one folder
        // among them stops the whole acceptance.
        for (QString file : files) {
            QFileInfo info(file);
            if (!info.exists()) info = QFileInfo(getEnvironmentVariable(file));
            if (!info.exists()) {
                const QString message =
                    QCoreApplication::translate(
                        "FileFormat", "%1\nFile not found.\nPlease verify the correct file name was given.")
                        .arg(info.fileName());
                QMessageBox::warning(this, windowTitle(), message, QMessageBox::Ok, QMessageBox::NoButton);
                readyNameForTyping();
                return;
            }
            if (info.isDir()) {
                setDirectory(info.absoluteFilePath());
                edit->clear();
                return;
            }
        }
        emitFilesSelected(files);
        QDialog::accept();
        return;
    }
    case QFileDialog::Directory:
    case DirectoryOnlyMode: {
        QString fn = files.first();
        if (!QFileInfo::exists(fn)) fn = getEnvironmentVariable(fn);
        if (QFileInfo(fn).isDir()) {
            emitFilesSelected(files);
            QDialog::accept();
        }
        return;
    }
    default:
        return;
    }
}

void QorvaFileDialog::_q_selectionChanged()
{
    QStringList texts;
    for (const QModelIndex& index : m_form->listView->selectionModel()->selectedRows()) {
        // In the file modes a folder is something to enter, not a name to return, so it stays out
        // of the field.
        if (!isDirectoryMode(m_fileMode) && m_model->isDir(index)) continue;
        texts.append(index.data(Qt::DisplayRole).toString());
    }
    // Quotes go on only for two or more names, the form typedFiles() splits again. A single name
    // stays bare, as that function then takes the whole text.
    if (texts.size() > 1)
        for (QString& text : texts)
            text = QLatin1Char('"') + text + QLatin1Char('"');
    const QString joined = texts.join(QLatin1Char(' '));
    QLineEdit* edit = m_form->fileNameEdit;
    // A field with the focus is being typed in, and writing to it would replace the user's text;
    // then only the button is brought up to date.
    if (!joined.isEmpty() && !edit->hasFocus() && edit->isVisible())
        edit->setText(joined);
    else
        _q_updateOkButton();
}

void QorvaFileDialog::_q_autoCompleteFileName(const QString& text)
{
    QItemSelectionModel* selection = m_form->listView->selectionModel();
    if (text.startsWith(QLatin1String("//")) || text.startsWith(QLatin1Char('\\'))) {
        selection->clearSelection();
        return;
    }
    // These names carry the default suffix and full path, so typing "report" with suffix "txt" can
    // select the row of report.txt.
    const QStringList names = typedFiles();
    if (names.isEmpty()) return;
    QModelIndexList old = selection->selectedRows();
    QList<QModelIndex> added;
    for (const QString& name : names) {
        const QModelIndex index = m_model->index(name);
        // Sorts rows by what must change. With a and b selected and "b" "c" typed, old keeps a and
        // added gets c. Names the model does not know give invalid indexes, which the next loop
        // skips.
        if (old.contains(index))
            old.removeAll(index);
        else
            added.append(index);
    }
    for (const QModelIndex& index : added)
        if (index.isValid() && !selection->isSelected(index))
            selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Saving names one file: a row whose name left the field, by typing or
    // by a new format's extension, is deselected even while another widget
    // has the focus, or it would join the field's text and be written over.
    if (m_form->fileNameEdit->hasFocus() || m_acceptMode == QFileDialog::AcceptSave)
        for (const QModelIndex& index : old)
            selection->select(index, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void QorvaFileDialog::_q_currentChanged(const QModelIndex& index)
{
    _q_updateOkButton();
    emit currentChanged(index.data(FilePathRole).toString());
}

void QorvaFileDialog::selectFile(const QString& filename)
{
    if (filename.isEmpty()) return;
    m_form->listView->selectionModel()->clear();
    QString path;
    if (QFileInfo(filename).isRelative()) {
        // A relative name is resolved against the folder shown, not the working folder of the
        // process.
        path = QDir(m_model->rootPath()).absoluteFilePath(filename);
    } else {
        const QString folder = QFileInfo(filename).absolutePath();
        if (folder != m_model->rootPath()) setDirectory(folder);
        path = QFileInfo(filename).absoluteFilePath();
    }
    const QModelIndex index = m_model->index(path);
    QString text;
    if (index.isValid()) {
        text = index.data(Qt::DisplayRole).toString();
    } else {
        text = filename;
        if (QFileInfo(filename).isAbsolute()) {
            // The root is read after setDirectory(), so it is the file's own folder:
            // "/home/a/new.txt" under "/home/a" becomes "/new.txt" and then "new.txt".
            text.remove(m_model->rootPath());
            if (text.startsWith(QLatin1Char('/'))) text.remove(0, 1);
        }
    }
    QLineEdit* edit = m_form->fileNameEdit;
    // Before the dialog is shown the name is always set; once it is visible, a field with the
    // focus keeps what the user typed.
    if (!isVisible() || !edit->hasFocus()) edit->setText(text);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
