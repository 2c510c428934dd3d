// The file dialog's small widgets over Qt's standard ones: the list, detail
// and thumbnail views (keys routed to the dialog first; the thumbnail view
// tells the thumbnail worker what it shows, the detail view asks for the
// image properties of the rows it draws), the look-in box with the parents
// and recent places in its popup, and the file-name field.
#pragma once

#include <QBasicTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QTreeView>

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileUrlModel;
class QorvaFileDialog;

class FileDialogListView : public QListView
{
public:
    explicit FileDialogListView(QWidget* parent = nullptr);
    void init(QorvaFileDialog* dialog);
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QorvaFileDialog* m_dialog = nullptr;
};

class FileDialogThumbView : public QListView
{
    Q_OBJECT

public:
    explicit FileDialogThumbView(QWidget* parent = nullptr);
    void init(QorvaFileDialog* dialog);
    QSize sizeHint() const override;
    int sizeHintForColumn(int column) const override;
    int sizeHintForRow(int row) const override;
    void setModel(QAbstractItemModel* model) override;

signals:
    // The files of the items a repaint draws, the last drawn first.
    void SendFileList(QStringList paths);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void timerEvent(QTimerEvent* event) override;

private slots:
    void SetThumbnailSize(int ts);

private:
    void layOutNewRows();

    QorvaFileDialog* m_dialog = nullptr;
    QMetaObject::Connection m_layoutChanged;
    // Lays out rows the model has just shown at the next turn of the event
    // loop, even while a resize has the base view waiting.
    QBasicTimer m_newRowsLayout;
};

class FileDialogTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit FileDialogTreeView(QWidget* parent = nullptr);
    void init(QorvaFileDialog* dialog);
    QSize sizeHint() const override;

signals:
    void SendIndex(const QModelIndex& index) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    QorvaFileDialog* m_dialog = nullptr;
};

class FileDialogComboBox : public QComboBox
{
public:
    explicit FileDialogComboBox(QWidget* parent = nullptr);
    void init(QorvaFileDialog* dialog);
    void setHistory(const QStringList& paths);
    QStringList history() const { return m_history; }
    void showPopup() override;
    FileUrlModel* urlModel() const { return m_urlModel; }
    // Fills the link model as the popup shows it (also for tests).
    void fillPopupModel();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FileUrlModel* m_urlModel = nullptr;
    QorvaFileDialog* m_dialog = nullptr;
    QStringList m_history;
};

class FileDialogLineEdit : public QLineEdit
{
public:
    explicit FileDialogLineEdit(QWidget* parent = nullptr);
    void init(QorvaFileDialog* dialog) { m_dialog = dialog; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QorvaFileDialog* m_dialog = nullptr;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
