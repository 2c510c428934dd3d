// A dialog without a resize control: its layout fixes the window's size.
#include "filedialog/places/DialogWindow.h"

#include <QDialog>
#include <QLayout>

int fix_dialog_window(QDialog* dialog)
{
    if (!dialog) return 0;
    if (QLayout* layout = dialog->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    else
        dialog->setFixedSize(dialog->size());
    dialog->setSizeGripEnabled(false);
    return 0;
}
