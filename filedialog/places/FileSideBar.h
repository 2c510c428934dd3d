// The places side bar of the file dialog: volumes and folders, folders
// dragged in, links removed with Delete or the context menu.
#pragma once

#include <QListView>
#include <QUrl>

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileUrlModel;
class QorvaFileSystemModel;

class FileSideBar : public QListView
{
    Q_OBJECT

public:
    explicit FileSideBar(QWidget* parent = nullptr);
    ~FileSideBar() override;

    void init(QorvaFileSystemModel* model, const QList<QUrl>& urls);
    void selectUrl(const QUrl& url);
    QSize sizeHint() const override;
    FileUrlModel* urlModel() const { return m_urlModel; }

signals:
    void goToUrl(const QUrl& url);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private slots:
    void clicked(const QModelIndex& index);
    void showContextMenu(const QPoint& position);
    void removeEntry();

private:
    FileUrlModel* m_urlModel = nullptr;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
