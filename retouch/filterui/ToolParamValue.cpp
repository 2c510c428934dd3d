// Reading, writing and ranging the option widgets by their class names.
#include "retouch/filterui/ToolParamValue.h"

#include "gui/controls/PowerParam.h"
#include "gui/values/QorvaParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include <cstring>

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

// A null widget gives false, so the functions below do nothing on null. A true result is what
// permits their static_casts without a further check.
bool isClass(const QWidget* widget, const char* name)
{
    return widget && std::strcmp(widget->metaObject()->className(), name) == 0;
}

} // namespace

// Only the record is filled here; the widget is not touched until setRange or setValue runs. With
// min and max both left at 0, setRange would pin a spin box at 0.
sToolParamValue::sToolParamValue(QWidget* valueWidget, const QVariant& defaultVal, int min, int max, int pow,
                                 QWidget* shown)
    : widget(valueWidget), shownWidget(shown ? shown : valueWidget), defaultValue(defaultVal),
      value(defaultVal), minimum(min), maximum(max), power(pow)
{
}

QVariant readOptionWidget(const QWidget* widget, const QVariant& like)
{
    if (isClass(widget, "QorvaParam")) {
        const auto* param = static_cast<const QorvaParam*>(widget);
        // The type of like picks the reading: int 50 reads through intValue, while 0.5 or any
        // other type than int reads as a double.
        if (like.userType() == QMetaType::Int) return param->intValue();
        return param->doubleValue();
    }
    if (isClass(widget, "QCheckBox")) return static_cast<const QCheckBox*>(widget)->isChecked();
    if (isClass(widget, "QSpinBox")) return static_cast<const QSpinBox*>(widget)->value();
    // A combo box with nothing selected reads as -1, still a valid variant.
    if (isClass(widget, "QComboBox")) return static_cast<const QComboBox*>(widget)->currentIndex();
    if (isClass(widget, "PowerParam")) return static_cast<const PowerParam*>(widget)->intValue();
    return QVariant();
}

void writeOptionWidget(QWidget* widget, const QVariant& value)
{
    if (isClass(widget, "QorvaParam")) {
        auto* param = static_cast<QorvaParam*>(widget);
        if (value.userType() == QMetaType::Int)
            param->setIntValue(value.toInt());
        else
            param->setDoubleValue(value.toDouble());
    } else if (isClass(widget, "QCheckBox")) {
        static_cast<QCheckBox*>(widget)->setChecked(value.toBool());
    } else if (isClass(widget, "QSpinBox")) {
        static_cast<QSpinBox*>(widget)->setValue(value.toInt());
    } else if (isClass(widget, "QComboBox")) {
        static_cast<QComboBox*>(widget)->setCurrentIndex(value.toInt());
    } else if (isClass(widget, "PowerParam")) {
        static_cast<PowerParam*>(widget)->setValue(value.toInt());
    }
}

void sToolParamValue::getValue(const QWidget* from)
{
    // Passing the current value as like keeps a QorvaParam option in the type its default had. An
    // invalid result leaves the old value in place.
    const QVariant read = readOptionWidget(from, value);
    if (read.isValid()) value = read;
}

void sToolParamValue::setValue() const
{
    writeOptionWidget(widget, value);
}

// Check boxes and combo boxes have no range and are skipped. For a spin box this belongs before
// setValue, since QSpinBox clamps to the range in force: with a maximum of 99, writing 120 would
// leave 99.
void sToolParamValue::setRange() const
{
    if (isClass(widget, "QorvaParam"))
        static_cast<QorvaParam*>(widget)->setRange(minimum, maximum, 0.0, 0.0);
    else if (isClass(widget, "QSpinBox"))
        static_cast<QSpinBox*>(widget)->setRange(minimum, maximum);
    else if (isClass(widget, "PowerParam"))
        static_cast<PowerParam*>(widget)->setRange(minimum, maximum, power);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
