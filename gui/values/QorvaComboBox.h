// A combo box that says when its popup closes, made editable the way the
// application style needs.
#pragma once

#include <QComboBox>

class QorvaComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit QorvaComboBox(QWidget* parent = nullptr);

    // Replaces QComboBox::setEditable: the style's item delegate is chosen
    // again after the line edit is made or removed.
    void setEditable(bool editable);
    void hidePopup() override;

signals:
    void popupHided();
};
