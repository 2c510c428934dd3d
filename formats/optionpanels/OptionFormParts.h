// The pieces that the save-option panels' forms share: object naming and the
// bold, centred description of the data at the top of each form.
#pragma once

#include "gui/controls/FormNames.h"

#include <QFont>
#include <QLabel>
#include <QLatin1String>

namespace Qorva {
namespace Document {
namespace FileFormat {

class OptionFormParts
{
public:
    // The panels' slots are connected by object name, so every object gets
    // the name it has always had.
    template <class W> static W* named(W* object, const char* name) { return GUI::named(object, name); }

    // The panel replaces the form's text with the description of the data.
    static QLabel* descriptionLabel(QWidget* parent, const char* name)
    {
        QLabel* label = named(new QLabel(parent), name);
        QFont font;
        font.setBold(true);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
