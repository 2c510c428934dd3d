// The columns of a file dialog's detail view fitted to what they show, in
// the language of the moment: the program's own dialog and the toolkit's
// dialogs that the program opens share one rule.
#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>

class QTreeView;
class QWidget;

namespace Qorva {
namespace GUI {

// Sizes every shown column of the tree's header, in the language of the
// moment, to its title and to what `needed` asks of it (none where it is
// empty); the first column (the names) to the names of the listed entries
// of up to 24 characters. Where the view on screen is too narrow for all of
// them, the other columns give way first (their titles and values elide,
// a cut title shows whole in its tool tip), down to four average characters
// each, and only then the names, down to eight; room to spare goes to the
// longer names. A column the user sized keeps its width. The names are
// shortened together, so that no two read alike (elideListedNames).
void fitDetailColumns(QTreeView* tree, const std::function<int(int column)>& needed = {});

// The toolkit's file dialogs, as its static functions run them (the
// platform's own where the desktop has one), with the columns of their
// detail view fitted as above, to the titles and to what the rows list once
// a folder is read (the toolkit sizes them for English titles), and long
// names shortened as the program's own dialog shortens them.
QString toolkitOpenFileName(QWidget* parent, const QString& caption, const QString& path,
                            const QString& filter);
QStringList toolkitOpenFileNames(QWidget* parent, const QString& caption, const QString& path,
                                 const QString& filter);
QString toolkitSaveFileName(QWidget* parent, const QString& caption, const QString& path,
                            const QString& filter);
QString toolkitExistingDirectory(QWidget* parent, const QString& caption, const QString& path,
                                 QFileDialog::Options options = QFileDialog::ShowDirsOnly);

} // namespace GUI
} // namespace Qorva
