// The combo box that reports the closing of its popup.
#include "gui/values/QorvaComboBox.h"

#include "style/core/StyleHelpers.h"

QorvaComboBox::QorvaComboBox(QWidget* parent) : QComboBox(parent) {}

void QorvaComboBox::setEditable(bool editable)
{
    Qorva::Style::setEditable(this, editable, true);
}

void QorvaComboBox::hidePopup()
{
    QComboBox::hidePopup();
    emit popupHided();
}
