// The form of the publish dialog: status line, message editor, album or blog
// choice, preview, progress bar, buttons and the host of the sign-in browser.
#pragma once

class QCheckBox;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class QWidget;
class QorvaComboBox;

// Owns no widgets: its members point at the widgets and layouts that setupUi
// creates as children of the dialog.
class Ui_publishui
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* webkitWidget = nullptr;
    QHBoxLayout* usernameLayout = nullptr;
    QLabel* usernameLabel = nullptr;
    QPushButton* btnSignOut = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* comboLabel = nullptr;
    QCheckBox* albumCheckBox = nullptr;
    QorvaComboBox* comboBox = nullptr;
    QLabel* textLabel = nullptr;
    QTextEdit* textEdit = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* pixmapLabel = nullptr;
    QFrame* line = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnUpload = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnFinish = nullptr;
    QHBoxLayout* bottomLayout = nullptr;
    QLabel* logoLabel = nullptr;
    QLabel* smallPrintLabel = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
