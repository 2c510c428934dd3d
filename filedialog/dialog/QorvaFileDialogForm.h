// The widget tree of the file dialog's window, built in code the way a
// generated form builds it: look-in row, side bar and views in a splitter,
// file-name and format rows, options button, lost-data line and buttons.
#pragma once

// Forward declarations are enough for pointer members; code that calls into one of these widgets
// has to include its header.
class QDialog;
class QDialogButtonBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QComboBox;
class QSpacerItem;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileDialogComboBox;
class FileDialogLineEdit;
class FileDialogListView;
class FileDialogThumbView;
class FileDialogTreeView;
class FileSideBar;
class HeaderWidget;

// A plain set of pointers that owns nothing: the widgets belong to the dialog through Qt's parent
// chain and are destroyed with it, after which these pointers must not be used. Before setupUi
// they are all null.
class Ui_QorvaFileDialogClass
{
public:
    void setupUi(QDialog* dialog);
    // The argument is ignored; the texts go to the buttons stored below.
    void retranslateUi(QDialog* dialog);

    QGridLayout* gridLayout = nullptr;
    QLabel* lookInLabel = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    FileDialogComboBox* lookInCombo = nullptr;
    QToolButton* backButton = nullptr;
    QToolButton* forwardButton = nullptr;
    QToolButton* toParentButton = nullptr;
    QToolButton* newFolderButton = nullptr;
    QSplitter* splitter = nullptr;
    FileSideBar* sidebar = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QFrame* frame2 = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QToolButton* listModeButton = nullptr;
    QToolButton* detailModeButton = nullptr;
    QToolButton* thumbModeButton = nullptr;
    QToolButton* toolButtonSort = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    // Visible only together with the thumbnails page; showView switches it.
    HeaderWidget* m_Header = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    // Page 0 of the stack, holding the list view. page_2 is index 1 with the detail view, and
    // page_3 is index 2 with the thumbnails.
    QWidget* page = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    FileDialogListView* listView = nullptr;
    QWidget* page_2 = nullptr;
    QVBoxLayout* vboxLayout2 = nullptr;
    FileDialogTreeView* treeView = nullptr;
    QWidget* page_3 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    FileDialogThumbView* thumbView = nullptr;
    QLabel* fileNameLabel = nullptr;
    FileDialogLineEdit* fileNameEdit = nullptr;
    QLabel* fileTypeLabel = nullptr;
    QComboBox* fileTypeCombo = nullptr;
    // The bottom row's right part: warning icon, warning text, then the OK and Cancel buttons.
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* labelIcon = nullptr;
    QLabel* labelAttention = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QToolButton* btShowSaveOptions = nullptr;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
