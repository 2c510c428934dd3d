// Builds the publish form's widgets and layouts on the dialog.
#include "publish/dialog/Ui_publishui.h"

#include "gui/values/QorvaComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// -1 keeps the style's default for that side.
void setMargins(QLayout* layout, int left, int top, int right, int bottom)
{
    const QMargins style = layout->contentsMargins();
    layout->setContentsMargins(left < 0 ? style.left() : left, top < 0 ? style.top() : top,
                               right < 0 ? style.right() : right, bottom < 0 ? style.bottom() : bottom);
}

QPushButton* button(QDialog* dialog, const char* name)
{
    auto* b = new QPushButton(dialog);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

void Ui_publishui::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("publishui"));
    dialog->resize(505, 296);
    dialog->setSizeGripEnabled(true);
    dialog->setModal(true);

    verticalLayout_2 = new QVBoxLayout(dialog);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(2);
    verticalLayout_2->setContentsMargins(4, 2, 4, 2);

    webkitWidget = new QWidget(dialog);
    webkitWidget->setObjectName(QStringLiteral("webkitWidget"));
    webkitWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_2->addWidget(webkitWidget);

    usernameLayout = new QHBoxLayout();
    usernameLayout->setObjectName(QStringLiteral("usernameLayout"));
    usernameLayout->setSpacing(4);
    setMargins(usernameLayout, 0, -1, -1, -1);
    usernameLabel = new QLabel(dialog);
    usernameLabel->setObjectName(QStringLiteral("usernameLabel"));
    usernameLayout->addWidget(usernameLabel);
    usernameLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnSignOut = button(dialog, "btnSignOut");
    usernameLayout->addWidget(btnSignOut);
    verticalLayout_2->addLayout(usernameLayout);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(4);
    setMargins(horizontalLayout_2, 0, 2, -1, 2);

    verticalLayout_3 = new QVBoxLayout();
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(4);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);

    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(6);
    setMargins(horizontalLayout_3, -1, 0, -1, -1);
    comboLabel = new QLabel(dialog);
    comboLabel->setObjectName(QStringLiteral("comboLabel"));
    comboLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    horizontalLayout_3->addWidget(comboLabel);
    albumCheckBox = new QCheckBox(dialog);
    albumCheckBox->setObjectName(QStringLiteral("albumCheckBox"));
    albumCheckBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    horizontalLayout_3->addWidget(albumCheckBox);
    verticalLayout_3->addLayout(horizontalLayout_3);

    comboBox = new QorvaComboBox(dialog);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setEditable(false);
    verticalLayout_3->addWidget(comboBox);

    textLabel = new QLabel(dialog);
    textLabel->setObjectName(QStringLiteral("textLabel"));
    textLabel->setAlignment(Qt::AlignCenter);
    textLabel->setWordWrap(true);
    verticalLayout_3->addWidget(textLabel);

    textEdit = new QTextEdit(dialog);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    verticalLayout_3->addWidget(textEdit);

    progressBar = new QProgressBar(dialog);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setTextVisible(false);
    verticalLayout_3->addWidget(progressBar);
    horizontalLayout_2->addLayout(verticalLayout_3);

    pixmapLabel = new QLabel(dialog);
    pixmapLabel->setObjectName(QStringLiteral("pixmapLabel"));
    pixmapLabel->setMinimumSize(200, 200);
    pixmapLabel->setFrameShape(QFrame::Box);
    pixmapLabel->setAlignment(Qt::AlignCenter);
    horizontalLayout_2->addWidget(pixmapLabel);
    verticalLayout->addLayout(horizontalLayout_2);

    line = new QFrame(dialog);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(line);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(2);
    horizontalLayout->setContentsMargins(0, 2, 0, 0);
    horizontalLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnLogin = button(dialog, "btnLogin");
    btnUpload = button(dialog, "btnUpload");
    btnEdit = button(dialog, "btnEdit");
    btnBack = button(dialog, "btnBack");
    btnCancel = button(dialog, "btnCancel");
    btnFinish = button(dialog, "btnFinish");
    for (QPushButton* b : {btnLogin, btnUpload, btnEdit, btnBack, btnCancel, btnFinish})
        horizontalLayout->addWidget(b);
    horizontalLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);
    verticalLayout_2->addLayout(verticalLayout);

    bottomLayout = new QHBoxLayout();
    bottomLayout->setSpacing(6);
    setMargins(bottomLayout, -1, 2, -1, -1);
    bottomLayout->setSizeConstraint(QLayout::SetNoConstraint);
    logoLabel = new QLabel(dialog);
    logoLabel->setObjectName(QStringLiteral("logoLabel"));
    logoLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    bottomLayout->addWidget(logoLabel);
    smallPrintLabel = new QLabel(dialog);
    QFont font = smallPrintLabel->font();
    font.setPointSize(7);
    font.setItalic(true);
    smallPrintLabel->setFont(font);
    smallPrintLabel->setLineWidth(0);
    smallPrintLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    smallPrintLabel->setWordWrap(true);
    smallPrintLabel->setMargin(1);
    bottomLayout->addWidget(smallPrintLabel);
    verticalLayout_2->addLayout(bottomLayout);

    retranslateUi(dialog);
}

void Ui_publishui::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("publishui", "Publishing"));
    usernameLabel->setText(QCoreApplication::translate("publishui", "TextLabel"));
    btnSignOut->setText(QCoreApplication::translate("publishui", "Sign Out"));
    comboLabel->setText(QCoreApplication::translate("publishui", "TextLabel"));
    albumCheckBox->setText(QCoreApplication::translate("publishui", "New Album"));
    textLabel->setText(QCoreApplication::translate("publishui", "TextLabel"));
    btnLogin->setText(QCoreApplication::translate("publishui", "Login"));
    btnUpload->setText(QCoreApplication::translate("publishui", "Upload"));
    btnEdit->setText(QCoreApplication::translate("publishui", "Show"));
    btnBack->setText(QCoreApplication::translate("publishui", "Back"));
    btnCancel->setText(QCoreApplication::translate("publishui", "Cancel"));
    btnFinish->setText(QCoreApplication::translate("publishui", "Close"));
    logoLabel->setText(QString());
    smallPrintLabel->setText(QString());
    pixmapLabel->setText(QString());
}
