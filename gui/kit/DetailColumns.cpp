#include "gui/kit/DetailColumns.h"

#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace Qorva {
namespace GUI {

void fitDetailColumns(QTreeView* tree, const std::function<int(int column)>& needed)
{
    QHeaderView* header = tree->header();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        int least = header->sectionSizeHint(column);
        if (needed) least = std::max(least, needed(column));
        // Only widened: a column the user made wider stays so.
        if (header->sectionSize(column) < least) header->resizeSection(column, least);
    }
    // Only a view on screen has the width to share.
    if (!tree->isVisible() || header->count() == 0 || header->isSectionHidden(0)) return;
    int others = 0;
    for (int column = 1; column < header->count(); ++column)
        if (!header->isSectionHidden(column)) others += header->sectionSize(column);
    const int room = tree->viewport()->width() - others;
    const int least = std::max(header->sectionSizeHint(0), 8 * tree->fontMetrics().averageCharWidth());
    if (header->sectionSize(0) > room) header->resizeSection(0, std::max(least, room));
}

namespace {

// Fits the detail view of a toolkit file dialog as it shows, as its view
// takes its width and as the rows of a folder arrive. The dialog makes its
// view when it shows, where the platform's dialog is not used instead;
// without it the fitter does nothing.
class ColumnFitter : public QObject
{
public:
    explicit ColumnFitter(QFileDialog& dialog) : QObject(&dialog)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, &ColumnFitter::fit);
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !m_tree && watched == parent()) watch();
        // The view's own area narrows too when its rows take a scroll bar.
        if (m_tree &&
            (event->type() == QEvent::Show || (event->type() == QEvent::Resize && watched != parent())))
            fit();
        return false;
    }

private:
    void watch()
    {
        auto* tree = parent()->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree) return;
        m_tree = tree;
        tree->installEventFilter(this);
        tree->viewport()->installEventFilter(this);
        if (auto* model = qobject_cast<QFileSystemModel*>(tree->model())) {
            connect(model, &QFileSystemModel::directoryLoaded, &m_timer, QOverload<>::of(&QTimer::start));
            connect(model, &QAbstractItemModel::rowsInserted, &m_timer, QOverload<>::of(&QTimer::start));
        }
    }

    void fit()
    {
        // Held as a widget: it may be on its way out, past its view's part.
        auto* tree = qobject_cast<QTreeView*>(m_tree.data());
        if (!tree) return;
        // The size, the kind and the date whole; the names elide.
        const QAbstractItemView* rows = tree;
        fitDetailColumns(tree,
                         [rows](int column) { return column == 0 ? 0 : rows->sizeHintForColumn(column); });
    }

    QPointer<QWidget> m_tree;
    QTimer m_timer;
};

// The dialog as the toolkit's static functions make it, with its columns
// fitted: what it was left with, or nothing where it was cancelled.
QStringList chosen(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
                   QFileDialog::FileMode mode, QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen,
                   QFileDialog::Options options = {})
{
    QFileDialog dialog(parent, caption, path, filter);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    dialog.setOptions(options);
    new ColumnFitter(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

} // namespace

QString toolkitOpenFileName(QWidget* parent, const QString& caption, const QString& path,
                            const QString& filter)
{
    return chosen(parent, caption, path, filter, QFileDialog::ExistingFile).value(0);
}

QStringList toolkitOpenFileNames(QWidget* parent, const QString& caption, const QString& path,
                                 const QString& filter)
{
    return chosen(parent, caption, path, filter, QFileDialog::ExistingFiles);
}

QString toolkitSaveFileName(QWidget* parent, const QString& caption, const QString& path,
                            const QString& filter)
{
    return chosen(parent, caption, path, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave).value(0);
}

QString toolkitExistingDirectory(QWidget* parent, const QString& caption, const QString& path,
                                 QFileDialog::Options options)
{
    return chosen(parent, caption, path, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen, options)
        .value(0);
}

} // namespace GUI
} // namespace Qorva
