// The save-changes question, button images and the standard button texts.
// Texts are looked up in the contexts the translation files use ("QuitDialog",
// "CommonText", "MacMenu"); the English file turns the hint keys into the
// rich-text hints.
#include "gui/kit/CommonHelpers.h"

#include "gui/kit/ListedNames.h"
#include "gui/kit/QorvaToolButtonStyle.h"
#include "pixels/identity/AppVars.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Qorva {
namespace GUI {

namespace {

// The text reaches translate() through a variable, so callers wrap each literal in
// QT_TRANSLATE_NOOP for the translation tools to find it, under the same "QuitDialog" context as
// here. Without a translation the English source text comes back.
QString quitText(const char* text)
{
    return QCoreApplication::translate("QuitDialog", text);
}

// The question's dialog without its message: buttons, row and answers.
struct SaveQuestion
{
    // Held by value: the buttons and the message are its children and go with it. The button
    // lambdas capture `this`, so a question has to stay where it was built.
    QDialog dialog;
    QVBoxLayout* layout;
    // Belongs to no layout until run() adds it, which is how the buttons end up below whatever was
    // added before.
    QHBoxLayout* row;

    explicit SaveQuestion(QWidget* parent) : dialog(parent)
    {
        dialog.setWindowTitle(quitText(QT_TRANSLATE_NOOP("QuitDialog", "Attention")));
        auto* discard = new QPushButton(quitText(QT_TRANSLATE_NOOP("QuitDialog", "&Don't save")), &dialog);
        auto* save = new QPushButton(quitText(QT_TRANSLATE_NOOP("QuitDialog", "&Save")), &dialog);
        auto* cancel = new QPushButton(quitText(QT_TRANSLATE_NOOP("QuitDialog", "Cancel")), &dialog);
        discard->setObjectName(QStringLiteral("discardButton"));
        save->setObjectName(QStringLiteral("saveButton"));
        cancel->setObjectName(QStringLiteral("cancelButton"));

        row = new QHBoxLayout;
        row->addWidget(discard);
        row->addSpacing(20);
        row->addStretch();
        row->addWidget(cancel);
        row->addWidget(save);

        layout = new QVBoxLayout(&dialog);
        layout->setSpacing(9);
        // The dialog follows its layout's size hint, so it grows with the message and the list
        // added after construction, and the user cannot resize it.
        layout->setSizeConstraint(QLayout::SetFixedSize);

        // Tab goes left to right along the row, as the buttons stand, not
        // in the order they were made.
        QWidget::setTabOrder(discard, cancel);
        // The second link continues from `cancel`, where the first ended; the two calls build one
        // chain and must stay in this order.
        QWidget::setTabOrder(cancel, save);
        save->setDefault(true);
        save->setFocus();
        // Lambdas in place of a signal mapper: the same codes, checked at
        // compile time.
        QObject::connect(discard, &QPushButton::clicked, &dialog,
                         [this] { dialog.done(QMessageBox::Discard); });
        QObject::connect(save, &QPushButton::clicked, &dialog, [this] { dialog.done(QMessageBox::Save); });
        QObject::connect(cancel, &QPushButton::clicked, &dialog,
                         [this] { dialog.done(QMessageBox::Cancel); });
    }

    // Appends to the layout, so widgets stand in the order of the calls: the message comes first,
    // then the list if there is one.
    void addMessage(const QString& text)
    {
        auto* label = new QLabel(text, &dialog);
        label->setObjectName(QStringLiteral("messageLabel"));
        layout->addWidget(label);
    }

    // Call once, after all content is in the layout.
    int run()
    {
        layout->addLayout(row);
        const int code = dialog.exec();
        // Escape and the title bar's close button reject the dialog, which makes exec() return 0;
        // that becomes Cancel. The codes the three buttons pass to done() are not 0 and go through
        // unchanged.
        return code == 0 ? int(QMessageBox::Cancel) : code;
    }
};

// The argument is a key, not a readable text: with no translation loaded, "HINT_Print" itself
// would be shown.
QString hint(const char* key)
{
    return QCoreApplication::translate("CommonText", key);
}

QString label(const char* text)
{
    return QCoreApplication::translate("CommonText", text);
}

// The one tool-button style that initButton shares, made on first use and
// destroyed with the application object.
QorvaToolButtonStyle* s_toolButtonStyle = nullptr;

// Runs as the application object is destroyed. Clearing the pointer lets a later
// sharedToolButtonStyle() build a new style instead of returning a deleted one.
void destroyToolButtonStyle()
{
    delete s_toolButtonStyle;
    s_toolButtonStyle = nullptr;
}

QorvaToolButtonStyle* sharedToolButtonStyle()
{
    if (!s_toolButtonStyle) {
        s_toolButtonStyle = new QorvaToolButtonStyle;
        // Registered only in the branch that creates the style, so each style is deleted once.
        qAddPostRoutine(destroyToolButtonStyle);
    }
    return s_toolButtonStyle;
}

// Both members are untranslated source strings; setCommonText translates them on each call, so the
// table may be built before any translator is installed.
struct CommonTexts
{
    const char* label;
    const char* hintKey;
};

// Indexed by CommonButton; the English texts live in the translation file.
const CommonTexts commonTexts[] = {
    {nullptr, nullptr},
    {QT_TRANSLATE_NOOP("CommonText", "Load image from file"),
     QT_TRANSLATE_NOOP("CommonText", "HINT_LoadImage")},
    {QT_TRANSLATE_NOOP("CommonText", "Save result image into file"),
     QT_TRANSLATE_NOOP("CommonText", "HINT_SaveImage")},
    {QT_TRANSLATE_NOOP("CommonText", "Print result image on printer"),
     QT_TRANSLATE_NOOP("CommonText", "HINT_Print")},
    {QT_TRANSLATE_NOOP("CommonText", "Help"), QT_TRANSLATE_NOOP("CommonText", "HINT_Help")},
    {QT_TRANSLATE_NOOP("CommonText", "About the program"), QT_TRANSLATE_NOOP("CommonText", "HINT_Info")},
    {QT_TRANSLATE_NOOP("CommonText", "Apply the result to the image"),
     QT_TRANSLATE_NOOP("CommonText", "HINT_Apply")},
    {QT_TRANSLATE_NOOP("CommonText", "Preferences"), QT_TRANSLATE_NOOP("CommonText", "BTN_OPTION_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Run"), QT_TRANSLATE_NOOP("CommonText", "HINT_Run")},
    {QT_TRANSLATE_NOOP("CommonText", "Undo"), QT_TRANSLATE_NOOP("CommonText", "BTN_UNDO_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Redo"), QT_TRANSLATE_NOOP("CommonText", "BTN_REDO_HINT")},
    {nullptr, nullptr}, // the home page: its label has its own context and no hint
    {QT_TRANSLATE_NOOP("CommonText", "Batch processing"), QT_TRANSLATE_NOOP("CommonText", "BTN_BATCH_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Share"), QT_TRANSLATE_NOOP("CommonText", "BTN_SHARE_HINT")},
};

} // namespace

// The name is put in after translation, since a translated sentence may place %1 elsewhere.
int askSaveChanges(QWidget* parent, const QString& name)
{
    SaveQuestion question(parent);
    question.addMessage(
        name.isEmpty()
            ? quitText(QT_TRANSLATE_NOOP("QuitDialog", "Do you want to save the changes?"))
            : quitText(QT_TRANSLATE_NOOP("QuitDialog", "Do you want to save the changes to %1?")).arg(name));
    return question.run();
}

// The vector changes only on Save with two or more entries. Discard, Cancel and the single
// question leave it as it was, so a lone document stays in it whatever the answer.
int askSaveChanges(QWidget* parent, std::vector<std::pair<QString, const void*>>& documents)
{
    if (documents.size() < 2)
        return askSaveChanges(parent, documents.empty() ? QString() : documents.front().first);

    SaveQuestion question(parent);
    question.addMessage(quitText(QT_TRANSLATE_NOOP("QuitDialog", "Do you want to save the changes?")));
    auto* list = new QListWidget(&question.dialog);
    list->setObjectName(QStringLiteral("documentList"));
    list->setSortingEnabled(true);
    // On a narrow screen the names are shortened as the file dialogs shorten them.
    list->setItemDelegate(new ListedNameDelegate(list));
    for (std::size_t i = 0; i < documents.size(); ++i) {
        auto* item = new QListWidgetItem(documents[i].first);
        // Sorting moves rows away from the vector's order, so each item carries its index. With
        // documents "b", "a" the list shows "a" (index 1), then "b" (index 0).
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The check box is drawn only once the item has a check state. All start checked, so a
        // plain Save keeps every document.
        item->setCheckState(Qt::Checked);
        list->addItem(item);
    }
    // At most ten rows show without scrolling.
    const int width = list->sizeHintForColumn(0);
    const int rowHeight = list->sizeHintForRow(0);
    const int rows = static_cast<int>(std::min<std::size_t>(documents.size(), 10));
    // A tenth more width and half a row more height leave space around the items. With rows 20
    // high, 12 documents give 20 * 10 + 10 = 210.
    list->setMaximumSize(width + width / 10, rowHeight * rows + rowHeight / 2);
    question.layout->addWidget(list);

    const int code = question.run();
    if (code == QMessageBox::Save) {
        std::vector<std::pair<QString, const void*>> checked;
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            if (item->checkState() != Qt::Checked) continue;
            checked.push_back(documents[item->data(Qt::UserRole).toULongLong()]);
        }
        // If every box was cleared, the vector is now empty while the code returned is still Save;
        // callers must expect that pair.
        documents.swap(checked);
    }
    return code;
}

QPixmap loadPixmapForButton(const QString& name)
{
    QPixmap pixmap(QStringLiteral(":/png/Resources/") + name);
    if (pixmap.isNull()) pixmap = QPixmap(QStringLiteral(":/png/") + name);
    return pixmap;
}

// For the prefix "open" the first image looked up is "open-normal.png". The On state is that of a
// checked button.
QIcon iconByPrefix(const QString& prefix)
{
    struct Entry
    {
        const char* suffix;
        QIcon::Mode mode;
        QIcon::State state;
    };
    // "-pressed" stands for the pressed look both at rest and under the mouse.
    const Entry entries[] = {
        {"-normal.png", QIcon::Normal, QIcon::Off},     {"-pressed.png", QIcon::Normal, QIcon::On},
        {"-pressed.png", QIcon::Active, QIcon::On},     {"-hot.png", QIcon::Active, QIcon::Off},
        {"-disabled.png", QIcon::Disabled, QIcon::Off}, {"-pressed-disabled.png", QIcon::Disabled, QIcon::On},
    };
    QIcon icon;
    for (const Entry& entry : entries) {
        const QPixmap pixmap = loadPixmapForButton(prefix + QLatin1String(entry.suffix));
        // A missing image is skipped, and QIcon derives that look from the images it has; with
        // none found the icon is null.
        if (!pixmap.isNull()) icon.addPixmap(pixmap, entry.mode, entry.state);
    }
    return icon;
}

void initButton(QToolButton* button, const char* prefix)
{
    if (!button) return;
    button->setIcon(iconByPrefix(QString::fromLatin1(prefix)));
    // setStyle does not take ownership, so many buttons can share the one style and none deletes
    // it.
    button->setStyle(sharedToolButtonStyle());
}

void setCommonText(QAbstractButton* button, CommonButton kind)
{
    if (!button) return;
    QString toolTip, statusTip;
    // Must come before the range test: 11 lies within it, but its table row holds null pointers.
    if (kind == CommonHomePage) {
        toolTip = QCoreApplication::translate("MacMenu", "%1 home page...").arg(AppVars::applicationName());
    } else if (kind > CommonNone && kind <= CommonShare) {
        // The range test keeps the index inside the table, whose rows must follow the enum:
        // CommonPrint is 3 and takes the fourth row. For other values both tips stay empty, which
        // clears the old ones below.
        toolTip = label(commonTexts[kind].label);
        statusTip = hint(commonTexts[kind].hintKey);
    }
    button->setText(QString());
    button->setToolTip(toolTip);
    button->setStatusTip(statusTip);
}

void fixWindowFlags(QWidget* widget)
{
    // Replaces all earlier flags. Qt hides a visible widget when its flags change, so the caller
    // has to show it again.
    widget->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint);
}

void fixWindowIcon(QWidget*) {}

QStringList printerNames()
{
    return {};
}

void dumpResourcesNames() {}

} // namespace GUI
} // namespace Qorva
