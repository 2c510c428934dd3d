/*
 * Builds the dialog's window by hand in one grid that is four columns wide: the look-in row on
 * top, the splitter with side bar and views below it, then the file-name, format and button rows.
 * setupUi creates the widgets, names them and stores the pointers in the class's fields, which the
 * dialog reaches through its form pointer. The small page helper makes the three pages of the view
 * stack, whose order fixes the page numbers used elsewhere. retranslateUi writes the tooltips and
 * can be called again later, but only after setupUi, because it uses the buttons made there.
 */
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "gui/controls/FormNames.h"

#include "filedialog/dialog/FileDialogViews.h"
#include "filedialog/places/FileSideBar.h"
#include "filedialog/places/HeaderWidget.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

using GUI::named;

// Appends one page to the stack and hands back two things: the page as the return value and its
// layout through the reference. Spacing and margins are zero so that the view added later fills
// the whole page.
QWidget* page(QStackedWidget* stack, const char* name, QVBoxLayout*& layout, const char* layoutName)
{
    auto* widget = named(new QWidget(), name);
    layout = named(new QVBoxLayout(widget), layoutName);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page is made without a parent, and the stack takes ownership here. Its index is the
    // order of the calls: list 0, detail 1, thumbnails 2, the numbers showView switches by.
    stack->addWidget(widget);
    return widget;
}

} // namespace

// Expects a dialog that has no layout yet, since the grid installs itself as the dialog's layout.
// Containers come before their contents because each child is given its parent in the constructor.
void Ui_QorvaFileDialogClass::setupUi(QDialog* dialog)
{
    // A name the caller gave earlier is kept.
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("QorvaFileDialogClass"));
    dialog->resize(778, 466);
    dialog->setSizeGripEnabled(true);

    gridLayout = named(new QGridLayout(dialog), "gridLayout");
    lookInLabel = named(new QLabel(dialog), "lookInLabel");
    lookInLabel->setText(QStringLiteral("Look in:"));
    gridLayout->addWidget(lookInLabel, 0, 0);

    // Made without a parent; addLayout below hands it to the grid. The combo box and the buttons
    // in it are children of the dialog from the start.
    hboxLayout = named(new QHBoxLayout(), "hboxLayout");
    lookInCombo = named(new FileDialogComboBox(dialog), "lookInCombo");
    // Ignored makes the layout disregard the combo's size hint, so a long path in it cannot widen
    // the dialog. The stretch of 1 gives it the width the four buttons leave, down to a minimum of
    // 50 pixels.
    QSizePolicy comboPolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    comboPolicy.setHorizontalStretch(1);
    lookInCombo->setSizePolicy(comboPolicy);
    lookInCombo->setMinimumSize(50, 0);
    hboxLayout->addWidget(lookInCombo);
    backButton = named(new QToolButton(dialog), "backButton");
    forwardButton = named(new QToolButton(dialog), "forwardButton");
    toParentButton = named(new QToolButton(dialog), "toParentButton");
    newFolderButton = named(new QToolButton(dialog), "newFolderButton");
    for (QToolButton* button : {backButton, forwardButton, toParentButton, newFolderButton})
        hboxLayout->addWidget(button);
    gridLayout->addLayout(hboxLayout, 0, 2, 1, 2);

    // The side bar goes in first and the frame second, so index 0 in the splitter's sizes is the
    // side bar and index 1 the views.
    splitter = named(new QSplitter(dialog), "splitter");
    splitter->setOrientation(Qt::Horizontal);
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sidebar = named(new FileSideBar(splitter), "sidebar");
    splitter->addWidget(sidebar);
    frame = named(new QFrame(splitter), "frame");
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    vboxLayout = named(new QVBoxLayout(frame), "vboxLayout");
    vboxLayout->setSpacing(1);
    vboxLayout->setContentsMargins(0, 0, 0, 0);

    frame2 = named(new QFrame(frame), "frame2");
    frame2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    frame2->setMinimumHeight(24);
    frame2->setFrameShape(QFrame::StyledPanel);
    frame2->setFrameShadow(QFrame::Plain);
    horizontalLayout_3 = named(new QHBoxLayout(frame2), "horizontalLayout_3");
    horizontalLayout_3->setContentsMargins(4, 0, 2, 0);
    listModeButton = named(new QToolButton(frame2), "listModeButton");
    detailModeButton = named(new QToolButton(frame2), "detailModeButton");
    thumbModeButton = named(new QToolButton(frame2), "thumbModeButton");
    for (QToolButton* button : {listModeButton, detailModeButton, thumbModeButton})
        horizontalLayout_3->addWidget(button);
    toolButtonSort = named(new QToolButton(frame2), "toolButtonSort");
    toolButtonSort->setText(QStringLiteral("sort"));
    // With InstantPopup a press opens the button's menu at once and the button's own action is not
    // triggered.
    toolButtonSort->setPopupMode(QToolButton::InstantPopup);
    toolButtonSort->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolButtonSort->setAutoRaise(true);
    toolButtonSort->setArrowType(Qt::NoArrow);
    horizontalLayout_3->addWidget(toolButtonSort);
    // Takes up the free width and so pushes the header widget to the right edge. A spacer item is
    // not a QObject, so it has no object name, and the layout owns it.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_3->addItem(horizontalSpacer);
    m_Header = named(new HeaderWidget(frame2), "m_Header");
    horizontalLayout_3->addWidget(m_Header);
    vboxLayout->addWidget(frame2);

    stackedWidget = named(new QStackedWidget(frame), "stackedWidget");
    // Inside this method the plain name page means the member, which hides the helper function of
    // the same name; hence the namespace in front of the call and this-> in front of the field.
    this->page = FileFormat::page(stackedWidget, "page", vboxLayout1, "vboxLayout1");
    listView = named(new FileDialogListView(this->page), "listView");
    vboxLayout1->addWidget(listView);
    page_2 = FileFormat::page(stackedWidget, "page_2", vboxLayout2, "vboxLayout2");
    treeView = named(new FileDialogTreeView(page_2), "treeView");
    treeView->setProperty("showSortIndicator", true);
    // Otherwise the last column would be stretched to the view's edge whatever width it was given.
    treeView->header()->setStretchLastSection(false);
    vboxLayout2->addWidget(treeView);
    page_3 = FileFormat::page(stackedWidget, "page_3", verticalLayout, "verticalLayout");
    thumbView = named(new FileDialogThumbView(page_3), "thumbView");
    // Icon mode also changes the flow, wrapping and movement settings that have not been set
    // explicitly.
    thumbView->setViewMode(QListView::IconMode);
    verticalLayout->addWidget(thumbView);
    vboxLayout->addWidget(stackedWidget);
    splitter->addWidget(frame);
    gridLayout->addWidget(splitter, 1, 0, 1, 4);

    fileNameLabel = named(new QLabel(dialog), "fileNameLabel");
    fileNameLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    fileNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(fileNameLabel, 2, 0);
    fileNameEdit = named(new FileDialogLineEdit(dialog), "fileNameEdit");
    QSizePolicy editPolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    editPolicy.setHorizontalStretch(1);
    fileNameEdit->setSizePolicy(editPolicy);
    gridLayout->addWidget(fileNameEdit, 2, 2);

    fileTypeLabel = named(new QLabel(dialog), "fileTypeLabel");
    fileTypeLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fileTypeLabel->setText(QStringLiteral("Files of type:"));
    fileTypeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(fileTypeLabel, 3, 0);
    fileTypeCombo = named(new QComboBox(dialog), "fileTypeCombo");
    fileTypeCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gridLayout->addWidget(fileTypeCombo, 3, 2);

    btShowSaveOptions = named(new QToolButton(dialog), "btShowSaveOptions");
    btShowSaveOptions->setMinimumWidth(100);
    btShowSaveOptions->setText(QCoreApplication::translate("QorvaFileDialogClass", "Show options"));
    // A plain click stays a click here, unlike on the sort button; a menu, if one were attached,
    // would open only when the button is held down.
    btShowSaveOptions->setPopupMode(QToolButton::DelayedPopup);
    btShowSaveOptions->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btShowSaveOptions->setAutoRaise(true);
    btShowSaveOptions->setArrowType(Qt::DownArrow);
    gridLayout->addWidget(btShowSaveOptions, 5, 0);

    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    int left, top, right, bottom;
    // The margins are read first because they can only be set together: the left one becomes zero,
    // the other three keep their values.
    horizontalLayout->getContentsMargins(&left, &top, &right, &bottom);
    horizontalLayout->setContentsMargins(0, top, right, bottom);
    labelIcon = named(new QLabel(dialog), "labelIcon");
    // The width is fixed at 14 pixels and the height may vary from 12 to 14. The picture is scaled
    // to the label, so at a height of 12 it is drawn 14 by 12.
    labelIcon->setMinimumSize(14, 12);
    labelIcon->setMaximumSize(14, 14);
    labelIcon->setPixmap(QPixmap(QStringLiteral(":/png/Warning.png")));
    labelIcon->setScaledContents(true);
    horizontalLayout->addWidget(labelIcon);
    labelAttention = named(new QLabel(dialog), "labelAttention");
    // Works on a copy of the label's font, so family and size stay and only the weight changes; 75
    // is QFont::Bold on the Qt 5 scale.
    QFont bold = labelAttention->font();
    bold.setWeight(75);
    labelAttention->setFont(bold);
    labelAttention->setText(QStringLiteral("Attention!"));
    horizontalLayout->addWidget(labelAttention);
    buttonBox = named(new QDialogButtonBox(dialog), "buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    horizontalLayout->addWidget(buttonBox);
    gridLayout->addLayout(horizontalLayout, 5, 2, 1, 2);

    // Row 1, the splitter, has 10000 of 10005 shares and the other five rows one each, so
    // practically all the height gained by enlarging the dialog goes to the views.
    gridLayout->setRowStretch(0, 1);
    gridLayout->setRowStretch(1, 10000);
    for (int row = 2; row <= 5; ++row)
        gridLayout->setRowStretch(row, 1);

    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back, with the widgets already in the same window. Widgets not listed here, such as
    // the thumbnail view and the button box, are not placed by these calls.
    QWidget::setTabOrder(lookInCombo, backButton);
    QWidget::setTabOrder(backButton, forwardButton);
    QWidget::setTabOrder(forwardButton, toParentButton);
    QWidget::setTabOrder(toParentButton, newFolderButton);
    QWidget::setTabOrder(newFolderButton, sidebar);
    QWidget::setTabOrder(sidebar, listView);
    QWidget::setTabOrder(listView, fileNameEdit);
    QWidget::setTabOrder(fileNameEdit, fileTypeCombo);
    QWidget::setTabOrder(fileTypeCombo, treeView);

    retranslateUi(dialog);
    // Page 1 is the detail view. This only turns the page; the pressed mode button and the header
    // widget's visibility are set by showView.
    stackedWidget->setCurrentIndex(1);
    // Matches slots to children by object name, so it has to come after the widgets have been
    // created and named.
    QMetaObject::connectSlotsByName(dialog);
}

// Covers the tooltips of the navigation and view-mode buttons only. Texts set in setupUi, such as
// the labels and the options button, are not renewed here.
void Ui_QorvaFileDialogClass::retranslateUi(QDialog*)
{
    backButton->setToolTip(QCoreApplication::translate("QorvaFileDialogClass", "Back"));
    forwardButton->setToolTip(QCoreApplication::translate("QorvaFileDialogClass", "Forward"));
    toParentButton->setToolTip(QCoreApplication::translate("QorvaFileDialogClass", "Parent Directory"));
    newFolderButton->setToolTip(QCoreApplication::translate("QorvaFileDialogClass", "Create New Folder"));
    listModeButton->setToolTip(QCoreApplication::translate("QorvaFileDialogClass", "List View"));
    detailModeButton->setToolTip(QCoreApplication::translate("QorvaFileDialogClass", "Detail View"));
    thumbModeButton->setToolTip(QCoreApplication::translate("QorvaFileDialogClass", "Thumbnails View"));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
