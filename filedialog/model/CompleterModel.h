// Completion of typed names in the file-name field: a flat model of the shown
// folder's entries and a completer that matches the typed text whole.
#pragma once

#include <QAbstractItemModel>
#include <QCompleter>
#include <QPersistentModelIndex>

namespace Qorva {
namespace Document {
namespace FileFormat {

class QorvaFileSystemModel;

// Mirrors the children of the source's root folder, in its display order;
// reads the source on every call, so rows follow it without notifications.
class CompleterModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    CompleterModel(QObject* parent, QorvaFileSystemModel* source);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

public slots:
    void OnRootPathChanged(const QString& path);

private:
    QorvaFileSystemModel* m_source;
    QPersistentModelIndex m_rootIndex;
    QString m_rootPath;
};

// Completes over one level: the typed text is one piece, and a completion
// is the entry's path relative to the root folder.
class QorvaCompleter : public QCompleter
{
    Q_OBJECT

public:
    QorvaCompleter(QAbstractItemModel* model, QObject* parent = nullptr);

    QString pathFromIndex(const QModelIndex& index) const override;
    QStringList splitPath(const QString& path) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
