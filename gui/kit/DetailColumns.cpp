#include "gui/kit/DetailColumns.h"

#include "gui/kit/ListedNames.h"

#include <QEvent>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace Qorva {
namespace GUI {

namespace {

// Names of up to this many characters show whole at a dialog's first size.
constexpr int kWholeNameLength = 24;

// What a header's fitting keeps between two fits: the columns the user sized
// (theirs stay as the user left them), and the tool tip that shows a title
// its column cuts short whole.
class HeaderState : public QObject
{
public:
    static HeaderState* of(QHeaderView* header)
    {
        // Found by its name: the class has no meta-object of its own to be
        // told apart by.
        QObject* state = header->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly);
        return state ? static_cast<HeaderState*>(state) : new HeaderState(header);
    }

    // True while the fitting itself resizes the sections.
    bool fitting = false;
    QSet<int> userSized;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip) return false;
        auto* header = static_cast<QHeaderView*>(parent());
        const auto* help = static_cast<QHelpEvent*>(event);
        const int column = header->logicalIndexAt(help->pos());
        if (column < 0 || !header->model() || header->sectionSizeHint(column) <= header->sectionSize(column))
            return false;
        QToolTip::showText(help->globalPos(),
                           header->model()->headerData(column, header->orientation()).toString(), header,
                           header->sectionViewportPosition(column) >= 0
                               ? QRect(header->sectionViewportPosition(column), 0,
                                       header->sectionSize(column), header->height())
                               : QRect());
        return true;
    }

private:
    static QString name() { return QStringLiteral("larkfen-detail-columns"); }

    explicit HeaderState(QHeaderView* header) : QObject(header)
    {
        setObjectName(name());
        // Only a drag of the column's edge (or a double click on it) is the
        // user's: widths restored from the dialog's saved state were fitted
        // in the language and to the folder of their day.
        connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int) {
            if (!fitting && QGuiApplication::mouseButtons() != Qt::NoButton) userSized.insert(column);
        });
        header->viewport()->installEventFilter(this);
    }
};

// The width the name column needs to show the names of the listed entries:
// `whole` only those of up to kWholeNameLength characters (the longer ones
// as far as that many), or else every name whole.
int namesWidth(const QTreeView* tree, bool whole)
{
    const QAbstractItemModel* model = tree->model();
    const QModelIndex root = tree->rootIndex();
    const int rows = model ? model->rowCount(root) : 0;
    if (rows == 0) return 0;
    const QFontMetrics metrics = tree->fontMetrics();
    int widest = 0;
    int widestRow = 0;
    for (int row = 0; row < rows; ++row) {
        QString name = model->index(row, 0, root).data().toString();
        if (!whole && name.size() > kWholeNameLength) name.truncate(kWholeNameLength);
        const int width = metrics.horizontalAdvance(name);
        if (width > widest) {
            widest = width;
            widestRow = row;
        }
    }
    // The icon, the margins and the indentation of a row, as its delegate
    // lays it out, measured once on the widest row.
    const QModelIndex index = model->index(widestRow, 0, root);
    const int text = metrics.horizontalAdvance(index.data().toString());
    const int overhead = std::max(0, tree->sizeHintForIndex(index).width() - text);
    return widest + overhead + (tree->rootIsDecorated() ? tree->indentation() : 0);
}

} // namespace

void fitDetailColumns(QTreeView* tree, const std::function<int(int column)>& needed)
{
    QHeaderView* header = tree->header();
    const int count = header->count();
    if (count == 0) return;
    HeaderState* state = HeaderState::of(header);
    // The names shortened together, so that no two read alike.
    if (!tree->itemDelegateForColumn(0)) tree->setItemDelegateForColumn(0, new ListedNameDelegate(tree));
    const bool onScreen = tree->isVisible();
    const int average = tree->fontMetrics().averageCharWidth();
    // What each column asks for: the names of up to 24 characters, the
    // others their whole title and values.
    std::vector<int> wanted(size_t(count), 0), least(size_t(count), 0);
    for (int column = 0; column < count; ++column) {
        int want = header->sectionSizeHint(column);
        if (needed) want = std::max(want, needed(column));
        if (column == 0) want = std::max(want, namesWidth(tree, /*whole=*/false));
        wanted[size_t(column)] = want;
        // Where room is short: a name column of eight characters, the
        // others the first letters of their title and values.
        least[size_t(column)] =
            std::min(want, std::max(header->minimumSectionSize(), (column == 0 ? 8 : 4) * average));
    }
    std::vector<int> sizes(size_t(count), 0);
    for (int column = 0; column < count; ++column) {
        if (header->isSectionHidden(column)) continue;
        // A column the user sized stays as the user left it.
        sizes[size_t(column)] =
            state->userSized.contains(column) ? header->sectionSize(column) : wanted[size_t(column)];
    }

    // Only a view on screen has the width to share: the names have it
    // first; the other columns give way (their titles and values elide, the
    // titles whole in their tool tips) before the names do.
    if (onScreen) {
        const int room = tree->viewport()->width();
        int total = 0;
        for (const int size : sizes)
            total += size;
        const auto giveWay = [&](int column, int& excess) {
            if (excess <= 0 || header->isSectionHidden(column) || state->userSized.contains(column)) return;
            const int cut = std::min(excess, sizes[size_t(column)] - least[size_t(column)]);
            if (cut <= 0) return;
            sizes[size_t(column)] -= cut;
            excess -= cut;
        };
        int excess = total - room;
        if (excess > 0) {
            // Every other column in proportion to what it can spare, then
            // whatever rounding left, from the last column back.
            int spare = 0;
            for (int column = 1; column < count; ++column)
                if (!header->isSectionHidden(column) && !state->userSized.contains(column))
                    spare += sizes[size_t(column)] - least[size_t(column)];
            if (spare > 0) {
                const int share = std::min(excess, spare);
                int taken = 0;
                for (int column = 1; column < count; ++column) {
                    if (header->isSectionHidden(column) || state->userSized.contains(column)) continue;
                    const int own = sizes[size_t(column)] - least[size_t(column)];
                    const int cut = int(qint64(own) * share / spare);
                    sizes[size_t(column)] -= cut;
                    taken += cut;
                }
                excess -= taken;
            }
            for (int column = count - 1; column >= 1; --column)
                giveWay(column, excess);
            giveWay(0, excess);
        } else if (!header->isSectionHidden(0) && !state->userSized.contains(0)) {
            // Room to spare goes to the longer names.
            const int whole = namesWidth(tree, /*whole=*/true);
            sizes[0] = std::max(sizes[0], std::min(whole, sizes[0] - excess));
        }
    }

    state->fitting = true;
    for (int column = 0; column < count; ++column)
        if (!header->isSectionHidden(column) && !state->userSized.contains(column) &&
            header->sectionSize(column) != sizes[size_t(column)])
            header->resizeSection(column, sizes[size_t(column)]);
    state->fitting = false;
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
        // A long name is cut in its middle, as in the program's own dialog.
        tree->setTextElideMode(Qt::ElideMiddle);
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
        // The size, the kind and the date as wide as what they list.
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
