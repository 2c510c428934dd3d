// The links of the places side bar and of the look-in box: local folders
// named and drawn as the dialog's file-system model shows them.
#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <QUrl>

#include <utility>

class QDragEnterEvent;

namespace Qorva {
namespace Document {
namespace FileFormat {

class QorvaFileSystemModel;

// One row per link; names, tool tips and icons follow the file-system model
// while its folders change.
class FileUrlModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Roles
    {
        UrlRole = Qt::UserRole + 1, // 33
    };

    explicit FileUrlModel(QObject* parent = nullptr);

    void setShowFullPath(bool enable) { m_showFullPath = enable; }
    bool showFullPath() const { return m_showFullPath; }
    void setFileSystemModel(QorvaFileSystemModel* model);
    void setUrls(const QList<QUrl>& list);
    void addUrls(const QList<QUrl>& list, int row = -1, bool move = true);
    QList<QUrl> urls() const;
    void setUrl(const QModelIndex& index, const QUrl& url, const QModelIndex& dirIndex);

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDrop(QDragEnterEvent* event);
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private slots:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void layoutChanged();

private:
    void changed(const QString& path);

    bool m_showFullPath = false;
    QorvaFileSystemModel* m_fileSystemModel = nullptr;
    QList<std::pair<QPersistentModelIndex, QString>> m_watching;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
