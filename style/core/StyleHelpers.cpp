// Widget-side helpers of the style system.
#include "style/core/StyleHelpers.h"

#include "style/core/Skin.h"
#include "style/core/StyleIconEngine.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QItemDelegate>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace Qorva {
namespace Style {

// Lets widgets choose how the application style draws them, through dynamic properties, icons,
// combo box popups and frame palettes. The two icon setters share one split: an absolute prefix is
// read from its files at once, a relative one gets an engine that resolves it against the style in
// use. Shape and icon may be set in either order, because whichever comes second fits the icon
// size. The combo box and frame helpers work on the widget as it is at the call and remember
// nothing.
bool isAbsoluteName(const QString& name)
{
    if (name.isEmpty()) return true;
    const QChar first = name.at(0);
    if (first == QLatin1Char('\\') || first == QLatin1Char('/') || first == QLatin1Char(':') ||
        first == QLatin1Char('$'))
        return true;
    // The length test keeps at(1) in range: "C:/art" is absolute by its second character, the
    // single letter "C" is relative.
    return name.size() > 1 && name.at(1) == QLatin1Char(':');
}

QIcon iconByPrefix(const QString& prefix)
{
    if (isAbsoluteName(prefix)) return iconFromFiles(prefix);
    // The QIcon takes ownership of the engine. No file is read yet, so a missing image set shows
    // only when the icon is first asked something.
    return QIcon(new StyleIconEngine(prefix));
}

namespace {

void fitIconSize(QAbstractButton* button)
{
    // The 512 x 512 request is only an upper bound: an image of 27 x 27 gives 27 x 27, since
    // pixmap icons are not scaled up. Asking for the size makes a style-following icon read its
    // files now.
    button->setIconSize(button->icon().actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off));
}

} // namespace

void setQorvaShape(QWidget* widget, const char* shape)
{
    widget->setProperty(qorvaShapeProperty, QString::fromLatin1(shape));
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button && !button->icon().isNull()) fitIconSize(button);
}

// The icon is replaced even by a null one, so a prefix without files clears the button's old icon.
// A later setQorvaShape call fits the icon size to the icon set here.
void setStyleIcon(QAbstractButton* button, const char* iconPrefix, const char* shape)
{
    button->setProperty(qorvaShapeProperty, QString::fromLatin1(shape));
    button->setProperty(qorvaIconProperty, QString::fromLatin1(iconPrefix));
    button->setIcon(iconByPrefix(QString::fromLatin1(iconPrefix)));
}

void setQorvaIcon(QAbstractButton* button, const char* iconPrefix)
{
    button->setProperty(qorvaIconProperty, QString::fromLatin1(iconPrefix));
    const QIcon icon = iconByPrefix(QString::fromLatin1(iconPrefix));
    // The null test reaches the files of a relative prefix through the engine. The property set
    // above stays changed even when the old icon is kept.
    if (icon.isNull()) return;
    button->setIcon(icon);
    // Only a button with a shape is fitted; one without keeps the icon size its owner gave it.
    if (!button->property(qorvaShapeProperty).toString().isEmpty()) fitIconSize(button);
}

namespace {

// The delegate Qt's combo box uses for a menu-like popup: items painted as
// menu items by the style.
class MenuLikeDelegate : public QAbstractItemDelegate
{
public:
    MenuLikeDelegate(QObject* parent, QComboBox* combo) : QAbstractItemDelegate(parent), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionMenuItem opt = menuOption(option, index);
        m_combo->style()->drawControl(QStyle::CE_MenuItem, &opt, painter, m_combo);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionMenuItem opt = menuOption(option, index);
        return m_combo->style()->sizeFromContents(QStyle::CT_MenuItem, &opt, option.rect.size(), m_combo);
    }

private:
    QStyleOptionMenuItem menuOption(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionMenuItem menuOption;
        menuOption.palette = option.palette;
        menuOption.state = QStyle::State_None;
        // The window of the combo box is asked, not the popup, so items look active as long as the
        // box's own window is.
        if (m_combo->window()->isActiveWindow()) menuOption.state = QStyle::State_Active;
        // An item counts as enabled only if both the view and the model say so; otherwise its text
        // takes the Disabled colours.
        if ((option.state & QStyle::State_Enabled) && (index.model()->flags(index) & Qt::ItemIsEnabled))
            menuOption.state |= QStyle::State_Enabled;
        else
            menuOption.palette.setCurrentColorGroup(QPalette::Disabled);
        if (option.state & QStyle::State_Selected) menuOption.state |= QStyle::State_Selected;
        menuOption.checkType = QStyleOptionMenuItem::NonExclusive;
        // The check mark follows the current row of the box, while State_Selected above follows
        // the view's highlight, so the two can sit on different rows.
        menuOption.checked = m_combo->currentIndex() == index.row();
        menuOption.menuItemType = QStyleOptionMenuItem::Normal;
        menuOption.text = index.model()->data(index, Qt::DisplayRole).toString();
        menuOption.icon = qvariant_cast<QIcon>(index.model()->data(index, Qt::DecorationRole));
        // Four pixels are added to the icon column: a decoration 16 wide reserves 20.
        menuOption.maxIconWidth = option.decorationSize.width() + 4;
        menuOption.menuRect = option.rect;
        menuOption.rect = option.rect;
        menuOption.font = m_combo->font();
        menuOption.fontMetrics = QFontMetrics(menuOption.font);
        return menuOption;
    }

    // Not owned; the delegate is parented to the list, which belongs to the box.
    QComboBox* m_combo;
};

// The popup container is a private child of the combo box; it exists once
// the box has shown its popup or handed out its view.
QWidget* popupContainer(QComboBox* box)
{
    QWidget* container = box->view() ? box->view()->parentWidget() : nullptr;
    return container && container != box ? container : nullptr;
}

} // namespace

void setEditable(QComboBox* box, bool editable, bool completion)
{
    // A matching state ends the call before `completion` is looked at, so a box that is already
    // editable keeps its completer.
    if (box->isEditable() == editable) return;
    if (editable) {
        box->setLineEdit(new QLineEdit(box));
        // QComboBox gives a line edit without a completer a default one as it takes it over, so
        // the completer can only be removed afterwards.
        if (!completion) box->lineEdit()->setCompleter(nullptr);
    } else {
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        // QComboBox drops its line edit (hidden, deleted later) and forgets it.
        box->setEditable(false);
    }
    if (popupContainer(box)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        // initFrom fills only the general widget fields, so the editable flag the style hint may
        // depend on is set by hand.
        option.editable = editable;
        // An editable box gets the plain scrolling list; otherwise the style decides, and a hint
        // of 0 means a list too.
        if (editable || box->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, box) == 0) {
            box->setItemDelegate(new QItemDelegate(box->view()));
            box->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        } else {
            // A fresh list in place of the old one: QComboBox builds its
            // container around the view it is given.
            auto* list = new QListView(box);
            // The new list does not inherit the icon size of the old view, so it is copied. The
            // view must be set before the delegate, because setItemDelegate applies to the view
            // the box has at that moment.
            list->setIconSize(box->iconSize());
            box->setView(list);
            box->setItemDelegate(new MenuLikeDelegate(list, box));
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        box->view()->doItemsLayout();
    }
    // A box that was given a size keeps it; any other takes the size hint of its new state.
    if (!box->testAttribute(Qt::WA_Resized)) box->adjustSize();
    box->update();
}

// Colours are read once, at the call, so the frame does not follow a later style change until this
// is called again. Roles not set here keep the frame's own values.
void setComponentPalette(QFrame* frame)
{
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    // Light and Dark colour the two edges of the sunken panel; without a group argument they apply
    // to all colour groups.
    palette.setBrush(QPalette::Light,
                     QBrush(Skin::getColor(Skin::ComponentLight, QColor(255, 255, 255, 255))));
    palette.setBrush(QPalette::Dark, QBrush(Skin::getColor(Skin::ComponentDark, QColor(162, 162, 162, 255))));
    const QPalette standard = QApplication::style()->standardPalette();
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    for (const QPalette::ColorGroup group : groups) {
        // The window colour serves as Base, so the field blends into its surroundings. Copying
        // group by group keeps the style's separate disabled shades.
        palette.setBrush(group, QPalette::Base, QBrush(standard.color(group, QPalette::Window)));
        palette.setBrush(group, QPalette::Text, QBrush(standard.color(group, QPalette::WindowText)));
        palette.setBrush(group, QPalette::Highlight, QBrush(standard.color(group, QPalette::Mid)));
        // Selected text has the same colour as normal text, so a selection shows by its Mid
        // background alone.
        palette.setBrush(group, QPalette::HighlightedText,
                         QBrush(standard.color(group, QPalette::WindowText)));
    }
    frame->setPalette(palette);
}

} // namespace Style
} // namespace Qorva
