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

// Widens every shown column of the tree's header to its whole title and to
// what `needed` asks of it (none where it is empty), never narrowing a
// column the user made wider. Then, while the tree is on screen, the first
// column (the names) gives way, down to its title and eight average
// characters, so that the other columns stay in the view: the names elide,
// the titles and what the columns list do not.
void fitDetailColumns(QTreeView* tree, const std::function<int(int column)>& needed = {});

// The toolkit's file dialogs, as its static functions run them (the
// platform's own where the desktop has one), with the columns of their
// detail view fitted as above, to the titles and to what the rows list once
// a folder is read: the toolkit sizes them for English titles.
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
